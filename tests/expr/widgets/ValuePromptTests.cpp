// The prompts for one number: confirmed values come back, invalid text is explained and never returned.
#include "expr/widgets/ValuePrompts.h"

#include "expr/widgets/ValueEdits.h"
#include "tests/support/WidgetTestSupport.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Drives AskInteger and AskFloat as a user would, although both block until their window closes.
// Handlers given to AnswerNextModal before the call run once the window is up, and fill in the box
// and press its buttons. A handler for a follow-up window is queued inside the one before it, so
// the nesting mirrors the order in which the windows appear. Results are copied to locals and
// compared after the prompt returns.
template <class Box>
Box* BoxOf(QWidget& window)
{
  Box* box = window.findChild<Box*>();
  EXPECT_NE(box, nullptr);
  return box;
}

void Replace(QWidget& window, const QString& text)
{
  auto* box = window.findChild<TValueEdit*>();
  box->selectAll();
  box->insert(text);
}

void Press(QWidget& window, const QString& caption) { test::FindByText<QPushButton>(window, caption)->click(); }

// The text of a message box (its one label with text; the icon is a label without).
QString MessageOf(QWidget& box)
{
  for (const QLabel* label : box.findChildren<QLabel*>())
    if (!label->text().isEmpty()) return label->text();
  return {};
}

TEST(ValuePromptTest, OutOfRangeAnswerIsExplainedAndAskedAgain)
{
  int32_t value = 4;
  QString shownText, message, secondText;
  test::AnswerNextModal([&](QWidget& prompt) {
    shownText = BoxOf<TIntegerEdit>(prompt)->text();
    // The old number is preselected, so typing replaces it.
    EXPECT_TRUE(BoxOf<TIntegerEdit>(prompt)->hasSelectedText());
    EXPECT_NE(test::FindByText<QLabel>(prompt, QStringLiteral("Copies:")), nullptr);
    Replace(prompt, QStringLiteral("0"));
    // This has to be queued before OK is pressed on the prompt, because that press opens the error
    // message.
    test::AnswerNextModal([&](QWidget& error) {
      message = MessageOf(error);
      Press(error, QStringLiteral("OK"));
      test::AnswerNextModal([&](QWidget& again) {
        secondText = BoxOf<TIntegerEdit>(again)->text();
        // An expression is accepted as an answer: 2*3 is 6, inside 1 to 10, so this time the
        // prompt closes and hands back 6.
        Replace(again, QStringLiteral("2*3"));
        Press(again, QStringLiteral("OK"));
      });
    });
    Press(prompt, QStringLiteral("OK"));
  });
  // The last two arguments are the upper bound and then the lower, so 10, 1 appears in the message
  // as [1 - 10]. Both are plain numbers, and the compiler would not notice a swap.
  EXPECT_TRUE(AskInteger(QStringLiteral("Print"), QStringLiteral("Copies:"), value, 1, 120, 10, 1));
  EXPECT_EQ(shownText, QStringLiteral("4"));
  EXPECT_EQ(message, QStringLiteral("Value not in allowed range: [1 - 10]"));
  EXPECT_EQ(secondText, QStringLiteral("0")) << "the same window, with the text as typed";
  EXPECT_EQ(value, 6);
}

TEST(ValuePromptTest, CancelAfterInvalidTextLeavesTheValueAlone)
{
  struct TCase {
    const char* text;
    const char* message;
  };
  const TCase cases[] = {
      {"1/0", "Value not in allowed range: [-1000 - 1000]"},
      {"2+", nullptr},  // the evaluator's own message
  };
  for (const TCase& c : cases) {
    // The 45 differs from both bounds, so a clamped result leaking out of the cancelled prompt
    // would show.
    long double value = 45;
    QString message;
    test::AnswerNextModal([&](QWidget& prompt) {
      Replace(prompt, QString::fromUtf8(c.text));
      test::AnswerNextModal([&](QWidget& error) {
        message = MessageOf(error);
        Press(error, QStringLiteral("OK"));
        test::AnswerNextModal([&](QWidget& again) { Press(again, QStringLiteral("Cancel")); });
      });
      Press(prompt, QStringLiteral("OK"));
    });
    EXPECT_FALSE(AskFloat(QStringLiteral("Rotate"), QStringLiteral("Rotation angle:"), value, 0, 180, 1000, -1000));
    EXPECT_EQ(value, 45) << c.text;
    EXPECT_FALSE(message.isEmpty()) << c.text;
    // A null entry means the wording belongs to the evaluator; then it is enough that some message
    // was shown.
    if (c.message) {
      EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
  }
}

TEST(ValuePromptTest, ConfirmedRealValueComesBack)
{
  long double value = 2;
  test::AnswerNextModal([](QWidget& prompt) {
    EXPECT_EQ(BoxOf<TFloatEdit>(prompt)->text(), QStringLiteral("2"));
    Replace(prompt, QStringLiteral("210/4"));
    Press(prompt, QStringLiteral("OK"));
  });
  EXPECT_TRUE(AskFloat(QStringLiteral("Corner radius"), QStringLiteral("Corner radius: (mm)"), value, 1, 180, 1e100L, 0));
  EXPECT_EQ(value, 52.5L);
}

} // namespace
} // namespace vt
