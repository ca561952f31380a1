/*
 * Loads the image plug-ins, then runs RunConvert on the arguments after the program name.
 */
#include "imaging/ImageDLLFolders.h"
#include "tools/vantrel-convert/Convert.h"

#include <iostream>

int main(int argc, char** argv)
{
  vt::LoadImagePlugins();
  return vt::RunConvert(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
