// vantrel-catalogue: keeps the catalogue of the program's texts and builds the language files from it.
//
//   vantrel-catalogue map CATALOGUE OUTPUT              the string-table map (Vantrel.drc)
//   vantrel-catalogue module TABLE VERSION OUTPUT       a compiled language module (hhhh_Name.lrs)
//   vantrel-catalogue check ROOT CATALOGUE [TABLE...]   lists texts of the sources missing from the
//                                                       catalogue and entries the tables do not translate;
//                                                       exits with 1 when there are any
//   vantrel-catalogue update ROOT CATALOGUE [TABLE...]  appends the missing texts to the catalogue, then
//                                                       lists what the tables still lack
#include "services/LanguageModule.h"
#include "tools/text-catalogue/TextCatalogue.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

using namespace vt;
using namespace vt::catalogue;

namespace {

int Usage()
{
  std::fputs("usage: vantrel-catalogue map CATALOGUE OUTPUT\n"
             "       vantrel-catalogue module TABLE MAJOR.MINOR.RELEASE.BUILD OUTPUT\n"
             "       vantrel-catalogue check|update ROOT CATALOGUE [TABLE...]\n",
             stderr);
  return 2;
}

TModuleVersion ParseVersion(const std::string& text)
{
  TModuleVersion version;
  if (std::sscanf(text.c_str(), "%d.%d.%d.%d", &version.Major, &version.Minor, &version.Release, &version.Build) != 4) {
    throw std::runtime_error("the version must be MAJOR.MINOR.RELEASE.BUILD, not " + text);
  }
  return version;
}

// Prints what the tables lack; true when they lack nothing.
bool ReportTables(const TCatalogue& catalogue, const std::vector<std::string>& tables)
{
  bool complete = true;
  for (const std::string& table : tables) {
    const std::vector<std::string> untranslated = UntranslatedEntries(catalogue, table);
    if (untranslated.empty()) continue;
    complete = false;
    std::printf("%s lacks %zu entries (English text, tab, translation, tab, name):\n", table.c_str(),
                untranslated.size());
    for (const std::string& line : untranslated) std::printf("%s\n", line.c_str());
  }
  return complete;
}

int Run(const std::vector<std::string>& args)
{
  if (args.size() == 3 && args[0] == "map") {
    WriteFile(args[2], MakeStringTableMap(ReadCatalogue(args[1])));
    return 0;
  }
  if (args.size() == 4 && args[0] == "module") {
    WriteFile(args[3], WriteLanguageModule(ReadFile(args[1]), ParseVersion(args[2])));
    return 0;
  }
  if (args.size() < 3 || (args[0] != "check" && args[0] != "update")) return Usage();
  const std::vector<std::string> tables(args.begin() + 3, args.end());
  TCatalogue catalogue = ReadCatalogue(args[2]);
  const std::vector<TSourceText> missing = MissingTexts(catalogue, FindSourceTexts(catalogue, args[1]));
  if (args[0] == "update") {
    for (const TSourceText& text : missing) {
      const TEntry& entry = catalogue.Add(text.Text);
      std::printf("added %d %s (%s)\n", entry.Id, entry.Name.c_str(), text.Where.c_str());
    }
    if (!missing.empty()) WriteCatalogue(catalogue, args[2]);
    return ReportTables(catalogue, tables) ? 0 : 1;
  }
  for (const TSourceText& text : missing) {
    std::printf("%s: not in the catalogue: %s\n", text.Where.c_str(), text.Text.c_str());
  }
  const bool complete = ReportTables(catalogue, tables);
  return missing.empty() && complete ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantrel-catalogue: %s\n", error.what());
    return 1;
  }
}
