/*
 * Checks how dictionaries are found in folders and which file wins when several offer the same
 * one. Small files are written to temporary folders, listed through ListDictionaries and turned
 * into short lines that can be compared as a whole. The names that count as word lists are also
 * tested by themselves.
 */
#include "spell/DictionaryList.h"

#include "tests/spell/SpellTestSupport.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Only the file name is kept, since the temporary folder's path is not a fixed text to compare
// with. The folder is checked separately where it matters.
std::string Describe(const TDictionaryEntry& entry)
{
  const std::string kind = entry.Kind == TDictionaryKind::WordList ? "list" : "hunspell";
  return entry.Name + " " + kind + " " + std::filesystem::path(entry.WordFile).filename().string() + " " +
         entry.UserName;
}

std::vector<std::string> Described(const std::vector<TDictionaryEntry>& entries)
{
  std::vector<std::string> described;
  for (const TDictionaryEntry& entry : entries) described.push_back(Describe(entry));
  return described;
}

TEST(DictionaryListTest, WordListsVersionsUserFilesAndSystemPairs)
{
  test::TTempFolder installed, user, system;
  installed.Write("english.1-0-0.dic", "a\n");
  installed.Write("English.1-2-0.dic", "a\n");        // the latest version, by lower-cased name
  installed.Write("english.user.dic", "a\n");         // a user dictionary, never listed
  installed.Write("german.user.1-0-0.dic", "a\n");    // nor this one
  installed.Write("french.1-0-0.DIC", "a\n");         // the extension in capitals
  installed.Write("notes.dic", "a\n");                // neither a word list nor a pair
  installed.Write("en_GB.aff", "SET UTF-8\n");        // a system dictionary a user put here
  installed.Write("en_GB.dic", "1\ncolour\n");
  installed.Write("fake.1-0-0.aff", "SET UTF-8\n");   // looks like a word list, but has an affix file
  installed.Write("fake.1-0-0.dic", "1\nword\n");
  user.Write("english.1-1-0.dic", "a\n");             // older than the installed 1-2-0
  user.Write("spanish.1-0-0.dic", "a\n");
  system.Write("en_US.aff", "SET UTF-8\n");
  system.Write("en_US.dic", "1\ncolor\n");
  system.Write("en_GB.aff", "SET UTF-8\n");           // the word-list folder's pair comes first
  system.Write("en_GB.dic", "1\ncolor\n");
  system.Write("de_DE.dic", "1\nFarbe\n");            // no affix file: not a dictionary

  // The user's folder is searched before the installed one, yet English 1-2-0 from the installed
  // folder beats the user's 1-1-0: the version counts for more than the folder order.
  const TDictionaryFolders folders{{user.Path().string(), installed.Path().string()}, {system.Path().string()},
                                   user.Path().string()};
  const std::vector<TDictionaryEntry> entries = ListDictionaries(folders);
  // Entries are sorted without regard to case. With lower-case letters "_" comes before "g", so
  // en_GB and en_US precede English. A word list's name gets a capital, as in "French", while its
  // user name keeps the file's spelling. The fake pair keeps its whole stem as name, because its
  // affix file makes it a Hunspell dictionary.
  EXPECT_EQ(Described(entries), (std::vector<std::string>{
                                    "en_GB hunspell en_GB.dic en_GB",
                                    "en_US hunspell en_US.dic en_US",
                                    "English list English.1-2-0.dic English",
                                    "fake.1-0-0 hunspell fake.1-0-0.dic fake.1-0-0",
                                    "French list french.1-0-0.DIC french",
                                    "Spanish list spanish.1-0-0.dic spanish",
                                }));
  // Both folders offer en_GB; the path shows which one was taken, which the described line cannot.
  EXPECT_EQ(std::filesystem::path(entries[0].WordFile).parent_path(), installed.Path());
  EXPECT_EQ(std::filesystem::path(entries[0].AffixFile).filename(), "en_GB.aff");
}

TEST(DictionaryListTest, MissingFoldersListNothing)
{
  EXPECT_TRUE(ListDictionaries({{"/nonexistent/vantrel"}, {"/nonexistent/hunspell"}, ""}).empty());
}

TEST(DictionaryListTest, WordListFileNames)
{
  // The version is three single characters parted by hyphens, and letters pass too. "10-0-0" fails
  // because its first part has two characters. The extension may be in mixed case but must be
  // complete.
  for (const char* name : {"english.1-0-0.dic", "x.a-b-c.dic", "en.1-0-0.DiC"}) EXPECT_TRUE(IsWordListFileName(name)) << name;
  for (const char* name : {"english.dic", "english.1-0.dic", "english.10-0-0.dic", ".1-0-0.di", "english.1-0-0.aff"}) {
    EXPECT_FALSE(IsWordListFileName(name)) << name;
  }
}

} // namespace
} // namespace vt
