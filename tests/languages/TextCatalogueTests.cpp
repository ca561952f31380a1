/*
 * Tests the scanner that pulls translatable literals out of C++ source, then uses it to keep the
 * project's own language files complete. The first test runs FindTexts on a small built-in source.
 * The next two read the catalogue and hold it against the source tree and against each language
 * file. The last loads the built map and one built language file into a translation manager and
 * looks up a text.
 */
#include "tools/text-catalogue/TextCatalogue.h"

#include "services/BuildSettings.h"
#include "services/LanguageModule.h"
#include "services/TranslationManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vt::catalogue {
namespace {

const std::filesystem::path SourceRoot = VT_SOURCE_DIR;
const std::filesystem::path CatalogueFile = SourceRoot / "languages" / "catalogue.txt";

// Reduces each find to its text, "@" and whatever follows the first colon of Where, so a find at
// "x.cpp:3" ends in "@3".
std::vector<std::string> Texts(std::string_view source)
{
  std::vector<std::string> texts;
  for (const TSourceText& text : FindTexts(source, "x.cpp", {"UiText", "LookupString", "Translatable"})) {
    texts.push_back(text.Text + "@" + text.Where.substr(text.Where.find(':') + 1));
  }
  return texts;
}

TEST(TextCatalogue, FindsTheLiteralsOfTextCallsAsTheCompilerReadsThem)
{
  const char source[] = R"src(#include "services/UiText.h"
// UiText("in a comment")
QString a = UiText("Two parts "
                   "joined\t\"quoted\"\n");
/* LookupString("in a block
   comment") */ auto b = vt::LookupString(u8"Grüße");
auto c = UiText(name);                       // no literal
auto d = UiText("plus" + suffix);            // not a literal alone
auto e = object.UiText("member");            // another class's function
char q = '"'; int n = 1'000; auto f = Translatable(R"(raw "text")");
auto g = UiTextFormat("%s", x);
)src";
  EXPECT_EQ(Texts(source),
            (std::vector<std::string>{"Two parts joined\t\"quoted\"\n@3", "Grüße@6", "raw \"text\"@10"}));
}

TEST(TextCatalogue, EveryTextOfTheSourcesIsInTheCatalogue)
{
  const TCatalogue catalogue = ReadCatalogue(CatalogueFile);
  std::string missing;
  for (const TSourceText& text : MissingTexts(catalogue, FindSourceTexts(catalogue, SourceRoot))) {
    missing += "\n  " + text.Where + ": " + text.Text;
  }
  EXPECT_TRUE(missing.empty()) << "Texts missing from languages/catalogue.txt (scripts/update-texts adds them):"
                               << missing;
}

TEST(TextCatalogue, EveryLanguageTranslatesEveryEntry)
{
  const TCatalogue catalogue = ReadCatalogue(CatalogueFile);
  int languages = 0;
  for (const auto& item : std::filesystem::directory_iterator(SourceRoot / "languages")) {
    if (!item.path().string().ends_with(".lrs.txt")) continue;
    ++languages;
    std::string lacking;
    for (const std::string& line : UntranslatedEntries(catalogue, item.path())) lacking += "\n" + line;
    EXPECT_TRUE(lacking.empty()) << item.path().filename() << " lacks these entries (scripts/update-texts lists "
                                 << "them; put the translation between the tabs):" << lacking;
  }
  // Without this count the test would pass if the folder held no language file.
  EXPECT_GE(languages, 1);
}

TEST(TextCatalogue, TheBuiltLanguageFilesLoad)
{
  const std::filesystem::path folder = VT_LANGUAGE_DIR;
  TTranslationManager manager;
  manager.LoadMap(ReadFile(folder / "Vantrel.drc"), "Vantrel.drc");
  const std::string content = ReadFile(folder / "0407_Deutsch.lrs");
  const TLanguageModule module = ReadLanguageModule(content);
  EXPECT_EQ(module.Version.Major, ProgramVersion().Major);
  EXPECT_EQ(module.Version.Minor, ProgramVersion().Minor);
  manager.LoadTable(module.Table, "0407_Deutsch.lrs", TLanguageModule::TableFirstLine);
  // Must stop the test on null, since the next line dereferences the result.
  ASSERT_NE(manager.FindTranslation("&File"), nullptr);
  EXPECT_EQ(*manager.FindTranslation("&File"), "&Datei");
}

} // namespace
} // namespace vt::catalogue
