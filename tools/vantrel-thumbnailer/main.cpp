/*
 * Passes on the arguments after the program name and returns RunThumbnailer's result as exit code.
 */
#include "tools/vantrel-thumbnailer/Thumbnailer.h"

#include <iostream>

int main(int argc, char** argv)
{
  return vt::RunThumbnailer(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
