/*
 * Puts a version line in front of a translation table and takes it off again, checking the form of
 * that line strictly. The version is returned, not compared, so refusing another version is up to
 * the caller.
 */
#include "services/LanguageModule.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <charconv>

namespace vt {

namespace {

constexpr std::string_view StampField = "VantrelLanguageModule\t";

} // namespace

std::string WriteLanguageModule(std::string_view table, const TModuleVersion& version)
{
  std::string module(StampField);
  for (int part : {version.Major, version.Minor, version.Release, version.Build}) {
    module += std::to_string(part);
    module += '.';
  }
  module.back() = '\n';
  module += table;
  return module;
}

TLanguageModule ReadLanguageModule(std::string_view content)
{
  TLanguageModule module;
  const size_t end = content.find('\n');
  std::string_view stamp = content.substr(0, end);
  if (!stamp.empty() && stamp.back() == '\r') stamp.remove_suffix(1);
  bool valid = stamp.starts_with(StampField);
  const char* at = stamp.data() + StampField.size();
  const char* const stop = stamp.data() + stamp.size();
  for (int* part : {&module.Version.Major, &module.Version.Minor, &module.Version.Release, &module.Version.Build}) {
    if (!valid) break;
    const auto [next, error] = std::from_chars(at, stop, *part);
    const bool last = part == &module.Version.Build;
    // from_chars accepts a minus sign, hence the test for negatives, and reports overflow as an
    // error. "1.2.3" fails at its third part for want of a dot, "1.2.3.4.5" at its fourth for the
    // text left over.
    valid = error == std::errc() && *part >= 0 && (last ? next == stop : next < stop && *next == '.');
    at = next + 1;
  }
  if (!valid) throw Exception(LookupString("The file is not a language module of this program"));
  // A view into the content, which must outlive the module. A stamp without a line end gives an
  // empty table.
  module.Table = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
  return module;
}

} // namespace vt
