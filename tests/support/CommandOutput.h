// What a shell command writes to its standard output, for tests that read files back with other programs
// (poppler's pdfinfo, pdftotext and pdftoppm).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace vt::test {

inline std::string CommandOutput(const std::string& command)
{
  std::string output;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  return output;
}

} // namespace vt::test
