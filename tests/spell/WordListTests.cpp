#include "spell/WordList.h"

#include "foundation/Errors.h"
#include "tests/spell/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vt {
namespace {

using Words = std::vector<std::string>;

TEST(WordListTest, LinesBecomeWords)
{
  const std::pair<std::string, Words> cases[] = {
      {"alpha\nbeta\n", {"alpha", "beta"}},
      {"alpha\r\nbeta\r\n", {"alpha", "beta"}},        // CR LF
      {"alpha\rbeta", {"alpha", "beta"}},              // CR alone, no line end at the end
      {"  alpha \t\n\n\t\nbeta  ", {"alpha", "beta"}}, // blanks around words, empty and blank lines
      {"ice cream\n", {"ice cream"}},                  // blanks inside stay
      {"caf\xE9\n", {"caf\xE9"}},                      // Windows-1252 bytes as they are
      {"", {}},
  };
  for (const auto& [content, words] : cases) EXPECT_EQ(ParseWordList(content, "w.dic"), words) << content;
}

TEST(WordListTest, NonTextIsRefusedWithFileAndLine)
{
  const std::pair<std::string, std::string> cases[] = {
      {std::string("alpha\nbe\0ta\n", 12), "w.dic is not a word list: line 2 holds a control character"},
      {"alpha\n\x1B[31m\n", "w.dic is not a word list: line 2 holds a control character"},
      {"a\nb\nc\x7F", "w.dic is not a word list: line 3 holds a control character"},
      {"alpha\n" + std::string(MaxWordListLine + 1, 'x'), "w.dic is not a word list: line 2 is too long"},
  };
  for (const auto& [content, message] : cases) {
    try {
      ParseWordList(content, "w.dic");
      ADD_FAILURE() << "accepted " << message;
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), message);
    }
  }
  EXPECT_EQ(ParseWordList(std::string(MaxWordListLine, 'x'), "w.dic").size(), 1u);
}

TEST(WordListTest, FilesAreReadWithinTheirLimit)
{
  test::TTempFolder folder;
  EXPECT_EQ(ReadWordListFile(folder.Write("small.1-0-0.dic", "one\ntwo\n")), (Words{"one", "two"}));

  // A sparse file: large on paper, nothing read of it.
  const std::string large = folder / "large.1-0-0.dic";
  folder.Write("large.1-0-0.dic", "");
  std::filesystem::resize_file(large, MaxWordListBytes + 1);
  EXPECT_THROW(ReadWordListFile(large), Exception);
  EXPECT_THROW(ReadWordListFile(folder / "missing.1-0-0.dic"), EInOutError);
}

TEST(WordListTest, WritingMakesTheFolderAndReplacesTheFileWhole)
{
  test::TTempFolder folder;
  const std::string file = folder / "user/words/english.user.dic";
  WriteWordListFile(file, {"one", "caf\xE9"});
  EXPECT_EQ(test::ReadFile(file), "one\ncaf\xE9\n");
  WriteWordListFile(file, {"two"});
  EXPECT_EQ(test::ReadFile(file), "two\n");

  // A folder that cannot be made (a file stands in its place) is an error, and nothing else changes.
  folder.Write("blocked", "x");
  EXPECT_THROW(WriteWordListFile(folder / "blocked/english.user.dic", {"one"}), EInOutError);
  EXPECT_EQ(test::ReadFile(folder / "blocked"), "x");
}

} // namespace
} // namespace vt
