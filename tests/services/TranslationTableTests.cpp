// The readers of the string-table map and of translation tables, on small files written here.
#include "services/LanguageModule.h"
#include "services/TranslationManager.h"

#include "foundation/Errors.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace {

// Three entries with a gap at identifier 12.
constexpr char GoodMap[] =
    "// made from the catalogue\n"
    "#define sSave 10\n"
    "#define sPage 11\n"
    "#define sPercent 13\n"
    "BEGIN\n"
    "10,\t\"Save\"\n"
    "11,\t\"Page %d of %s\"\n"
    "13,\t\"Scale in %\\nnext\"\n";

// Returns the message instead of letting the exception end the test, so that a loop can go on to
// its next case. If nothing is thrown, "no error" matches none of the expected texts and the case
// fails. Exceptions of other types pass through.
std::string ErrorOf(const std::function<void()>& load)
{
  try {
    load();
  } catch (const Exception& error) {
    return error.Message();
  }
  return "no error";
}

// The map is loaded before the table, because table lines refer to entries by names such as sSave,
// which the map ties to identifiers and source texts.
TTranslationManager Loaded(const std::string& table)
{
  TTranslationManager manager;
  manager.LoadMap(GoodMap, "Vantrel.drc");
  manager.LoadTable(table, "0407_Deutsch.lrs.txt");
  return manager;
}

TEST(StringTableMap, ReadsEntriesAndGapsAndGuardsItsRange)
{
  TTranslationManager manager;
  // Line ends written on another system read the same.
  std::string crlf = GoodMap;
  // The insertion pushes the line feed to at + 1, so the search goes on at at + 2. Starting one
  // earlier would find the same line feed again and never end.
  for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) crlf.insert(at, "\r");
  manager.LoadMap(crlf, "Vantrel.drc");
  // The map covers 10 to 13. Inside that range an identifier without an entry gives an empty text,
  // while 9 and 14, just outside it, raise an error. The text of 13 also shows that a backslash
  // and an n in the file become a real line feed.
  EXPECT_EQ(manager.FirstId(), 10);
  EXPECT_EQ(manager.TextOf(11), "Page %d of %s");
  EXPECT_EQ(manager.TextOf(12), "") << "a gap";
  EXPECT_EQ(manager.TextOf(13), "Scale in %\nnext");
  EXPECT_THROW(manager.TextOf(9), Exception);
  EXPECT_THROW(manager.TextOf(14), Exception);
  EXPECT_EQ(manager.FindTranslation("Save"), nullptr) << "an untranslated entry keeps the program's text";
}

TEST(StringTableMap, BrokenMapsNameTheFileAndTheLine)
{
  struct TCase {
    const char* what;
    std::string map;
    std::string error;
  };
  const TCase cases[] = {
      {"descending identifiers", "#define sA 5\n#define sB 4\nBEGIN\n", "The identifiers must increase (line 2)"},
      {"an identifier above 65535", "#define sA 70000\nBEGIN\n70000,\t\"A\"\n", "from 1 to 65535 (line 1)"},
      {"a 2 GB jump", "#define sA 1\n#define sB 2147483647\nBEGIN\n", "from 1 to 65535 (line 2)"},
      {"identifier 0", "#define sA 0\nBEGIN\n", "from 1 to 65535 (line 1)"},
      {"no BEGIN", "#define sA 1\n1,\t\"A\"\n", "BEGIN not found (line 2)"},
      {"a text line of another entry", "#define sA 1\n#define sB 2\nBEGIN\n1,\t\"A\"\n3,\t\"B\"\n",
       "Expected the identifier 2, a comma, a tab and the text of sB in double quotes (line 5)\n3,\t\"B\""},
      {"a text without quotes", "#define sA 1\nBEGIN\n1,\tA\n", "(line 3)"},
      {"a missing text", "#define sA 1\n#define sB 2\nBEGIN\n1,\t\"A\"\n", "The text of sB is missing (line 4)"},
  };
  for (const TCase& c : cases) {
    TTranslationManager manager;
    const std::string error = ErrorOf([&] { manager.LoadMap(c.map, "/data/Vantrel.drc"); });
    EXPECT_TRUE(error.starts_with("Error reading \"/data/Vantrel.drc\": ")) << c.what << ": " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(TranslationTable, TranslatesEntriesAndWindowProperties)
{
  // A line holds the source text, the translation and then one or more keys, parted by tabs. A key
  // is either the name of a map entry or a window property. "Save" appears with both kinds and two
  // translations, and these must stay apart: FindTranslation gives "Speichern", FindKey gives
  // "Gem". The blank last line is accepted.
  const TTranslationManager manager = Loaded("DefaultCharset\t238\n"
                                             "Save\tSpeichern\tsSave\n"
                                             "Page %d of %s\tSeite %d von %s\tsPage\n"
                                             "Scale in %\\nnext\tMa\xc3\x9fstab in \\%\\tweiter\tsPercent\n"
                                             "Save\tGem\tTMainForm: SaveAction.Caption\n"
                                             "One\tZeile 1#013#010Zeile 2\tTForm: Items.Strings\n"
                                             "Kept\t\tTForm: Label.Caption\tsSave\n"
                                             "\n");
  EXPECT_EQ(manager.DefaultCharset(), 238);
  EXPECT_EQ(*manager.FindTranslation("Save"), "Speichern");
  EXPECT_EQ(*manager.FindTranslation("Page %d of %s"), "Seite %d von %s");
  // Escapes are resolved on both sides: the source is looked up with a real line feed, and in the
  // translation \% becomes a plain percent sign and \t a tab.
  EXPECT_EQ(*manager.FindTranslation("Scale in %\nnext"), "Ma\xc3\x9fstab in %\tweiter");
  EXPECT_EQ(manager.TextOf(10), "Speichern") << "an empty translation for an entry changes nothing";
  EXPECT_EQ(*manager.FindKey("TMainForm: SaveAction.Caption"), "Gem");
  // #013 and #010 are decimal character codes, here carriage return and line feed.
  EXPECT_EQ(*manager.FindKey("TForm: Items.Strings"), "Zeile 1\r\nZeile 2");
  EXPECT_EQ(*manager.FindKey("TForm: Label.Caption"), "Kept") << "a window property takes the source text";
  EXPECT_EQ(manager.FindTranslation("Gem"), nullptr);
  EXPECT_TRUE(manager.Rejected().empty());
}

TEST(TranslationTable, AChangedPlaceholderKeepsTheEnglishText)
{
  // "%d" and "%s" swapped would print a page count where the title belongs.
  const TTranslationManager manager = Loaded("Page %d of %s\tSeite %s von %d\tsPage\n"
                                             "Save\tSichern %s\tsSave\n");
  EXPECT_EQ(manager.FindTranslation("Page %d of %s"), nullptr);
  EXPECT_EQ(manager.FindTranslation("Save"), nullptr);
  EXPECT_EQ(manager.Rejected(), (std::vector<std::string>{"line 1: sPage", "line 2: sSave"}));
}

TEST(TranslationTable, BrokenLinesNameTheLine)
{
  struct TCase {
    const char* what;
    std::string table;
    std::string error;
  };
  const TCase cases[] = {
      {"no keys", "Save\tSpeichern\n", "Missing string ID: Save\tSpeichern (line 1)"},
      {"a single field", "\nSave\n", "Missing string ID: Save (line 2)"},
      {"a bad character set", "DefaultCharset\tmany\n", "Missing string ID: DefaultCharset\tmany (line 1)"},
      {"#000", "Save\tSp#000\tsSave\n", "#000 is not a character code from #001 to #255 (line 1)"},
      {"#300", "Save\tSp#300\tsSave\n", "#300 is not a character code from #001 to #255 (line 1)"},
      {"# alone", "x\tNr. #1\tTForm: A.Caption\n", "must be followed by a character code of three digits (line 1)"},
  };
  for (const TCase& c : cases) {
    TTranslationManager manager;
    manager.LoadMap(GoodMap, "Vantrel.drc");
    const std::string error = ErrorOf([&] { manager.LoadTable(c.table, "de.lrs.txt"); });
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(LanguageModule, CarriesTheTableBehindAVersionStamp)
{
  const std::string module = WriteLanguageModule("Save\tSpeichern\tsSave\n", {0, 1, 0, 7});
  const TLanguageModule read = ReadLanguageModule(module);
  EXPECT_EQ(read.Version.Major, 0);
  EXPECT_EQ(read.Version.Minor, 1);
  EXPECT_EQ(read.Version.Build, 7);
  EXPECT_EQ(read.Table, "Save\tSpeichern\tsSave\n");
  // Refused are an empty module, a bare table without a stamp, a version with two numbers only,
  // and one whose last part is not a number.
  for (const char* broken :
       {"", "Save\tSpeichern\tsSave\n", "VantrelLanguageModule\t1.2\n", "VantrelLanguageModule\t1.2.3.x\n"}) {
    EXPECT_THROW(ReadLanguageModule(broken), Exception) << broken;
  }
}

} // namespace
} // namespace vt
