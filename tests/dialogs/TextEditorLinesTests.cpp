// The stored one-line texts as the editor's lines and back, and the codes the editor colours.
#include "dialogs/TextEditorLines.h"

#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(TextEditorLinesTest, StoredTextsOpenAsLinesAndJoinBackUnchanged)
{
  struct TCase {
    const char* stored;
    const char* lines;  // "|" between the lines
  };
  const TCase cases[] = {
      {R"(A\nB)", "A|B"},
      {R"(X\_Y)", R"(X\_|Y)"},                     // the separator stays on its line
      {R"(X\_\nY)", R"(X\_||Y)"},                  // a separator followed by a break of its own
      {R"(a\\nb)", R"(a\\nb)"},                    // an escaped backslash, then "nb"
      {R"(a\\_\nb)", R"(a\\_|b)"},                 // "_" after an escaped backslash is no separator
      {R"(ends with \)", R"(ends with \)"},         // a trailing backslash is kept
      {R"(\"Cour\nier\"x\ny)", R"(\"Cour\nier\"x|y)"},  // a break inside a quoted font name is part of the name
      {R"(\"open\nfont)", R"(\"open\nfont)"},      // an unclosed name runs to the end
      {R"(\C\n0000red)", R"(\C\n0000red)"},        // six colour digits, whatever they are
      {R"(\12\n\B bold\b\_)", R"(\12|\B bold\b\_|)"},
      {R"(Go\Apage\n2)", R"(Go\Apage|2)"},
      {"", ""},
      {R"(\n\n)", "||"},
  };
  for (const TCase& c : cases) {
    const QString stored = QString::fromUtf8(c.stored);
    const QString lines = StoredTextToEditLines(stored);
    EXPECT_EQ(lines, QString::fromUtf8(c.lines).replace(QLatin1Char('|'), QLatin1Char('\n'))) << c.stored;
    EXPECT_EQ(EditLinesToStoredText(lines.split(QLatin1Char('\n'))), stored) << c.stored;
  }
}

TEST(TextEditorLinesTest, CodesAreColouredWithTheirArguments)
{
  struct TCase {
    const char* text;
    std::vector<TMarkupCodeSpan> spans;
  };
  const TCase cases[] = {
      {R"(\C00FF00x)", {{0, 8}}},
      {R"(\C12)", {{0, 4}}},
      {R"(\1x\12x\123x\1234)", {{0, 2}, {3, 3}, {7, 4}, {12, 4}}},
      {R"(a\"Arial"b)", {{1, 8}}},
      {R"(\"Arial)", {{0, 7}}},
      {R"(\\\B)", {{0, 2}, {2, 2}}},
      {"x\\Alink\nnext line", {{1, 16}}},  // a link runs to the end, across lines
      {R"(\Nnote)", {{0, 6}}},
      {R"(ab\)", {}},
  };
  for (const TCase& c : cases) {
    const std::vector<TMarkupCodeSpan> spans = MarkupCodeSpans(QString::fromUtf8(c.text));
    ASSERT_EQ(spans.size(), c.spans.size()) << c.text;
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].Start, c.spans[i].Start) << c.text;
      EXPECT_EQ(spans[i].Length, c.spans[i].Length) << c.text;
    }
  }
}

} // namespace
} // namespace vt
