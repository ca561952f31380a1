/*
 * Runs the spell-check engine against real files in two temporary folders, one for the shared word
 * lists and one for the user's own words. Every test builds its engine from Folders(), loads a
 * dictionary by name and then asks about words. The tests that save compare the written files byte
 * for byte, which shows both what was stored and which folder was left alone.
 */
#include "spell/SpellCheck.h"

#include "foundation/Errors.h"
#include "tests/spell/SpellTestSupport.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

namespace fs = std::filesystem;

class SpellCheckTest : public testing::Test {
protected:
  void SetUp() override
  {
    // "World" is stored with a capital, so accepting "world" below shows that the list's words are
    // folded as well as the typed ones.
    dictionaries_.Write("english.1-0-0.dic", "hello\nWorld\ncaf\xE9\nthe\ncat\n");
    dictionaries_.Write("german.1-0-0.dic", "hallo\nwelt\n");
  }

  // The fixture does not create user_/dictionaries, so a successful save has to make that folder
  // itself.
  TDictionaryFolders Folders() const { return {{dictionaries_.Path().string()}, {}, (user_.Path() / "dictionaries").string()}; }

  test::TTempFolder dictionaries_, user_;
};

TEST_F(SpellCheckTest, WordsAreCheckedInLowerCase)
{
  TSynSpellCheck engine(Folders());
  engine.LoadDictionary("English");
  EXPECT_EQ(engine.Dictionary(), "English");
  // In Windows-1252 \xC9 is the capital of \xE9, so folding has to reach beyond ASCII for
  // "CAF\xC9" to match.
  for (const char* word : {"hello", "Hello", "HELLO", "world", "CAF\xC9", "Caf\xE9"}) EXPECT_TRUE(engine.CheckWord(word)) << word;
  // "cafe" fails because accents count, and "hallo" because it is only in the German list.
  for (const char* word : {"helo", "cafe", "hallo"}) EXPECT_FALSE(engine.CheckWord(word)) << word;
}

TEST_F(SpellCheckTest, IgnoredWordsLastUntilAnotherDictionaryIsLoaded)
{
  TSynSpellCheck engine(Folders());
  engine.LoadDictionary("English");
  engine.IgnoreWord("  Vantrel ");
  EXPECT_TRUE(engine.IsIgnored("vantrel"));
  EXPECT_TRUE(engine.IsIgnored("VANTREL"));
  EXPECT_FALSE(engine.CheckWord("Vantrel"));  // ignored, not known
  engine.LoadDictionary("German");
  EXPECT_FALSE(engine.IsIgnored("vantrel"));
}

TEST_F(SpellCheckTest, AddedWordsAreKnownAndWrittenToTheUserFolderOnly)
{
  const std::string before = test::ReadFile(dictionaries_ / "english.1-0-0.dic");
  // A shared dictionary folder is often read-only; the engine never writes there anyway.
  fs::permissions(dictionaries_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    TSynSpellCheck engine(Folders());
    engine.LoadDictionary("English");
    // Blanks and case are dropped before the word is compared, so the first two calls leave a
    // single "vantrel" in the file.
    engine.AddWord(" Vantrel\t");
    engine.AddWord("vantrel");
    engine.AddWord("Korrin");
    EXPECT_TRUE(engine.Modified());
    EXPECT_TRUE(engine.CheckWord("VANTREL"));
    // The word is stored as "vantrel"; the suggestion takes its capital from the typed "Vantral".
    EXPECT_EQ(engine.GetSuggestions("Vantral"), (std::vector<std::string>{"Vantrel"}));
    engine.SaveUserDictionary();
    EXPECT_FALSE(engine.Modified());
  }
  EXPECT_EQ(test::ReadFile(user_ / "dictionaries/english.user.dic"), "vantrel\nkorrin\n");
  EXPECT_FALSE(fs::exists(dictionaries_ / "english.user.dic"));
  EXPECT_EQ(test::ReadFile(dictionaries_ / "english.1-0-0.dic"), before);

  TSynSpellCheck again(Folders());
  again.LoadDictionary("English");
  EXPECT_TRUE(again.CheckWord("Korrin"));
  EXPECT_FALSE(again.Modified());
}

TEST_F(SpellCheckTest, AnOlderUserDictionaryBesideTheWordListIsKept)
{
  dictionaries_.Write("english.user.dic", "vantrel\n");
  TSynSpellCheck engine(Folders());
  engine.LoadDictionary("English");
  EXPECT_TRUE(engine.CheckWord("vantrel"));
  engine.AddWord("korrin");
  engine.SaveUserDictionary();
  // The save carries the older file's words along with the new one, while the older file keeps its
  // content.
  EXPECT_EQ(test::ReadFile(user_ / "dictionaries/english.user.dic"), "vantrel\nkorrin\n");
  EXPECT_EQ(test::ReadFile(dictionaries_ / "english.user.dic"), "vantrel\n");
}

TEST_F(SpellCheckTest, AFailedSaveIsReportedAndTheWordsStayUnsaved)
{
  // A plain file already has the folder's name, so the folder cannot be made and the save must
  // fail.
  user_.Write("dictionaries", "a file where the folder should be");
  TSynSpellCheck engine(Folders());
  engine.LoadDictionary("English");
  engine.AddWord("vantrel");
  EXPECT_THROW(engine.SaveUserDictionary(), EInOutError);
  EXPECT_TRUE(engine.Modified());
  EXPECT_TRUE(engine.CheckWord("vantrel"));
}

TEST_F(SpellCheckTest, AFailedLoadKeepsTheDictionaryThatWasLoaded)
{
  TSynSpellCheck engine(Folders());
  engine.LoadDictionary("English");
  engine.IgnoreWord("vantrel");
  // The length is passed because the literal holds a NUL; without it the string would end after
  // "a" and be an acceptable list.
  dictionaries_.Write("broken.1-0-0.dic", std::string("a\0b\n", 4));
  EXPECT_THROW(engine.LoadDictionary("Broken"), Exception);
  EXPECT_THROW(engine.LoadDictionary("Klingon"), Exception);
  EXPECT_EQ(engine.Dictionary(), "English");
  EXPECT_TRUE(engine.CheckWord("hello"));
  EXPECT_TRUE(engine.IsIgnored("vantrel"));
}

} // namespace
} // namespace vt
