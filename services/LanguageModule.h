// The compiled language module, hhhh_Name.lrs: a translation table stamped with the version of the program
// it was made for, so that a program of another version refuses it instead of showing texts that no
// longer fit. The first line is "VantrelLanguageModule", a tab and the version as
// "major.minor.release.build"; the translation table follows from the second line on. It is data only.
#pragma once

#include <string>
#include <string_view>

namespace vt {

struct TModuleVersion {
  int Major = 0;
  int Minor = 0;
  int Release = 0;
  int Build = 0;
};

struct TLanguageModule {
  TModuleVersion Version;
  std::string_view Table;  // the translation table, a part of the content read
  static constexpr int TableFirstLine = 2;
};

std::string WriteLanguageModule(std::string_view table, const TModuleVersion& version);
// Raises when the content does not start with a version stamp.
TLanguageModule ReadLanguageModule(std::string_view content);

} // namespace vt
