/*
 * Checks the wrapper around Hunspell with tiny dictionaries, first alone and then through the
 * spell-check engine. Words go in and come out as Windows-1252 bytes, whatever character set the
 * affix file declares, so the tests use accented words to show the conversion both ways. The last
 * test follows a user's word from one engine through its file to the next.
 */
#include "spell/HunspellDictionary.h"

#include "foundation/Errors.h"
#include "spell/SpellCheck.h"
#include "tests/spell/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vt {
namespace {

// Looks for the word anywhere in the list, so the tests do not depend on the order in which
// Hunspell ranks its suggestions.
bool Has(const std::vector<std::string>& list, const std::string& word)
{
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Hunspell tries the letters of the TRY line when it looks for corrections of a misspelled word.
constexpr char Try[] = "TRY esianrtolcdugmphbyfvkwz\n";

TEST(HunspellDictionaryTest, Utf8DictionaryChecksAndSuggestsWindows1252Words)
{
  test::TTempFolder folder;
  const std::string aff = folder.Write("en_XX.aff", std::string("SET UTF-8\n") + Try);
  // The first line of a Hunspell word file gives the number of words. The accented letter is two
  // bytes here, C3 A9, but the single byte E9 in the words checked below.
  const std::string dic = folder.Write("en_XX.dic", "4\nhello\nworld\ncaf\xC3\xA9\nLondon\n");
  THunspellDictionary dictionary(aff, dic);
  for (const char* word : {"hello", "Hello", "HELLO", "London", "caf\xE9", "Caf\xE9"}) {
    EXPECT_TRUE(dictionary.Contains(word)) << word;
  }
  // A word listed in lower case also matches with capitals, but not the reverse: "London" is
  // listed, so "london" is wrong.
  for (const char* word : {"helo", "london", "cafe", "\x80uro"}) EXPECT_FALSE(dictionary.Contains(word)) << word;
  EXPECT_TRUE(Has(dictionary.Suggestions("helo"), "hello"));
  EXPECT_TRUE(Has(dictionary.Suggestions("cafe"), "caf\xE9"));
  // Looking up a known word lists the word itself.
  EXPECT_EQ(dictionary.Suggestions("world").front(), "world");
  dictionary.Add("vantrel");
  EXPECT_TRUE(dictionary.Contains("Vantrel"));
}

TEST(HunspellDictionaryTest, Latin1DictionaryIsConverted)
{
  test::TTempFolder folder;
  const std::string aff = folder.Write("fr_XX.aff", std::string("SET ISO8859-1\n") + Try);
  const std::string dic = folder.Write("fr_XX.dic", "2\ncaf\xE9\nna\xEFve\n");
  THunspellDictionary dictionary(aff, dic);
  EXPECT_TRUE(dictionary.Contains("caf\xE9"));
  EXPECT_TRUE(dictionary.Contains("na\xEFve"));
  // The euro sign of Windows-1252 has no place in Latin-1: not a word of this dictionary, and no error.
  EXPECT_FALSE(dictionary.Contains("\x80"));
  EXPECT_TRUE(Has(dictionary.Suggestions("cafe"), "caf\xE9"));
}

TEST(HunspellDictionaryTest, FilesThatCannotBeUsedAreRefused)
{
  test::TTempFolder folder;
  const std::string aff = folder.Write("xx.aff", "SET UTF-8\n");
  const std::string dic = folder.Write("xx.dic", "1\nword\n");
  EXPECT_THROW(THunspellDictionary(aff, folder / "missing.dic"), EInOutError);
  // A folder given as the affix file must be refused like a missing file.
  EXPECT_THROW(THunspellDictionary(folder.Path().string(), dic), EInOutError);
  // Lengthens the file to one byte over the limit without building a text of that size in memory.
  std::filesystem::resize_file(dic, MaxHunspellFileBytes + 1);
  EXPECT_THROW(THunspellDictionary(aff, dic), Exception);
}

TEST(HunspellDictionaryTest, TheEngineKeepsUserWordsOfASystemDictionaryInTheUserFolder)
{
  test::TTempFolder system, user;
  system.Write("en_XX.aff", std::string("SET UTF-8\n") + Try);
  system.Write("en_XX.dic", "2\nhello\nworld\n");
  // No word-list folders are given, so the system pair is the single entry in the list. The third
  // member is the folder where added words are saved.
  const TDictionaryFolders folders{{}, {system.Path().string()}, user.Path().string()};
  {
    TSynSpellCheck engine(folders);
    ASSERT_EQ(engine.GetDictionaryList().size(), 1u);
    engine.LoadDictionary("en_XX");
    EXPECT_TRUE(engine.CheckWord("Hello"));
    EXPECT_FALSE(engine.CheckWord("vantrel"));
    engine.AddWord("Vantrel");
    EXPECT_TRUE(engine.CheckWord("vantrel"));
    engine.SaveUserDictionary();
  }
  // The word was added as "Vantrel" but is saved in lower case, which is why both spellings are
  // accepted. The first engine is gone by now, so the second can know the word only from this
  // file.
  EXPECT_EQ(test::ReadFile(user / "en_XX.user.dic"), "vantrel\n");
  TSynSpellCheck engine(folders);
  engine.LoadDictionary("en_XX");
  EXPECT_TRUE(engine.CheckWord("Vantrel"));
}

} // namespace
} // namespace vt
