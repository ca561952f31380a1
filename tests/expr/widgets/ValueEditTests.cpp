// The entry boxes as the user drives them: typed and pasted text, the range, the colour, the spin steps,
// the keys, the wheel and the signal that tells dialogs about changes.
#include "expr/widgets/ValueEdits.h"

#include "expr/ExpressionEval.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>

namespace vt {
namespace {

// Replaces the whole text as a paste does: one user edit.
void Paste(TValueEdit& box, const QString& text)
{
  // With everything selected, the deletion or insertion below replaces the old text in one edit,
  // which the signal counts in these tests rely on.
  box.selectAll();
  if (text.isEmpty()) {
    box.del();
  } else {
    box.insert(text);
  }
}

bool ShowsInvalidColour(const TValueEdit& box)
{
  return box.palette().color(QPalette::Text) == box.InvalidTextColor();
}

// Two kinds of bad text are told apart. An integer outside the range moves the value to the nearer
// bound, so 20 gives 16, while text that yields no integer leaves the 5 in place, as 10/4 does
// with its 2.5. Both count as invalid and take the invalid colour.
TEST(ValueEditTest, IntegerBoxKeepsAValidValueInRange)
{
  struct TCase {
    const char* text;
    int32_t value;
    bool valid;
  };
  // From value 5 in the range 1..16.
  const TCase cases[] = {
      {"20", 16, false},   {"12/4", 3, true},  {"2.5", 5, false},  {"10/4", 5, false}, {"1e30", 16, false},
      {"-1e30", 1, false}, {"1/0", 5, false},  {"", 5, false},     {"0", 1, false},    {"16", 16, true},
      {"2*8", 16, true},   {"x+", 5, false},
  };
  TIntegerEdit box;
  box.SetMin(1);
  box.SetMax(16);
  for (const TCase& c : cases) {
    // Each row starts again from 5, so a value of 5 afterwards means that the text was not taken
    // over. The check that follows also shows that SetValue clears the invalid state left by the
    // row before.
    box.SetValue(5);
    ASSERT_TRUE(box.TextValid());
    Paste(box, QString::fromUtf8(c.text));
    EXPECT_EQ(box.Value(), c.value) << c.text;
    EXPECT_EQ(box.TextValid(), c.valid) << c.text;
    EXPECT_EQ(ShowsInvalidColour(box), !c.valid) << c.text;
    EXPECT_EQ(box.text(), QString::fromUtf8(c.text)) << "the text stays as typed";
  }
}

TEST(ValueEditTest, RealBoxClampsInfinityAndRejectsNotANumber)
{
  // The name goes into the global table because the box is given no table of its own here. It is
  // the way to get not-a-number into the box as the result of a plain symbol lookup.
  GlobalSymbolTable().Define("undefinedResult",
                             std::make_shared<TSymbolValue>(std::numeric_limits<long double>::quiet_NaN()));
  TFloatEdit box;
  box.SetMin(-10);
  box.SetMax(250);
  box.SetValue(3);
  Paste(box, QStringLiteral("1/0"));
  // Infinity counts as a number above the range, so it goes to the upper bound 250, yet the text
  // is still reported as out of range.
  EXPECT_EQ(box.Value(), 250);
  EXPECT_FALSE(box.TextValid());
  EXPECT_EQ(box.InvalidTextMessage(), QStringLiteral("Value not in allowed range: [-10 - 250]"));

  box.SetValue(3);
  Paste(box, QStringLiteral("undefinedResult"));
  EXPECT_EQ(box.Value(), 3) << "not-a-number is never clamped to a bound";
  EXPECT_FALSE(box.TextValid());
  EXPECT_FALSE(box.InvalidTextMessage().isEmpty());
  // The global table outlives this test, so the symbol is taken out again. The checks before this
  // line are all EXPECT, which lets the test run on to the removal even when one fails.
  RemoveSymbol(GlobalSymbolTable(), "undefinedResult");

  Paste(box, QStringLiteral("210/4"));
  // 210/4 is 52.5, which binary floating point holds exactly, so the comparison needs no
  // tolerance. The valid text must also clear the message left by the one before.
  EXPECT_EQ(box.Value(), 52.5L);
  EXPECT_TRUE(box.TextValid());
  EXPECT_TRUE(box.InvalidTextMessage().isEmpty());
}

TEST(ValueEditTest, OnChangeValueFiresAsTheTextChanges)
{
  TIntegerEdit box;
  box.SetMin(1);
  box.SetMax(16);
  box.SetValue(7);
  // The spy is attached after the range and the starting value are set, so it sees just the edits
  // that follow.
  QSignalSpy changes(&box, &TValueEdit::OnChangeValue);
  struct TStep {
    const char* text;
    int emitted;
  };
  // The steps depend on their order, since each starts from the value and validity the previous
  // one left. The text 30 is silent only because 20 has already moved the value to 16 and made the
  // text invalid.
  const TStep steps[] = {
      {"7", 1},   // valid and in range, even the same number
      {"9", 1},
      {"", 1},    // turns invalid: once
      {"x", 0},   // still invalid
      {"20", 1},  // out of range: moves to 16
      {"30", 0},  // still 16
      {"3", 1},
      {"0", 1},   // moves to 1
  };
  for (const TStep& step : steps) {
    changes.clear();
    Paste(box, QString::fromUtf8(step.text));
    EXPECT_EQ(changes.count(), step.emitted) << step.text;
  }
  Paste(box, QString());
  EXPECT_EQ(box.InvalidTextMessage(), QStringLiteral("Expression is empty"));

  changes.clear();
  // SetMax(3) pulls the 4 down to 3 and rewrites the text to match, whereas SetMin(-2) changes
  // nothing because 3 already lies above it.
  box.SetValue(4);
  box.SetMax(3);
  box.SetMin(-2);
  EXPECT_EQ(changes.count(), 0) << "the program's own changes are not reported";
  EXPECT_EQ(box.Value(), 3);
  EXPECT_EQ(box.text(), QStringLiteral("3"));
  EXPECT_TRUE(box.TextValid());
}

TEST(ValueEditTest, SpinStepsAddOrMultiply)
{
  TFloatEdit real;
  // A negative increment is a factor: -2 doubles 3 to 6 on the way up and halves 3 to 1.5 on the
  // way down. A positive one is added or subtracted.
  real.SetSpinIncrement(-2);
  real.SetValue(3);
  real.SpinUp();
  EXPECT_EQ(real.Value(), 6);
  real.SetValue(3);
  real.SpinDown();
  EXPECT_EQ(real.Value(), 1.5L);
  EXPECT_EQ(real.text(), QStringLiteral("1.5"));
  EXPECT_EQ(real.cursorPosition(), real.text().size());

  TIntegerEdit integer;
  // The range spans all of int32, so the bounds coincide with the limits of the type and a step
  // past them would not fit the stored value.
  integer.SetMin(std::numeric_limits<int32_t>::min());
  integer.SetMax(std::numeric_limits<int32_t>::max());
  integer.SetSpinIncrement(-1000);
  integer.SetValue(2000000000);
  QSignalSpy changes(&integer, &TValueEdit::OnChangeValue);
  // The step asks for 2000000000 * 1000, that is 2e12.
  integer.SpinUp();  // far beyond int32: stops at the bound
  EXPECT_EQ(integer.Value(), std::numeric_limits<int32_t>::max());
  integer.SetSpinIncrement(-2);
  integer.SetValue(5);
  // 5 / 2 is 2.5, which an integer box has to store as a whole number, here 2.
  integer.SpinDown();
  EXPECT_EQ(integer.Value(), 2);
  integer.SetSpinIncrement(7);
  integer.SetValue(std::numeric_limits<int32_t>::min() + 3);
  // Subtracting 7 from a value 3 above the smallest int32 would pass the bound by 4, so the value
  // stops at the bound.
  integer.SpinDown();
  EXPECT_EQ(integer.Value(), std::numeric_limits<int32_t>::min());
  // One signal for each of the three spins: a spin counts as a user's change, while the SetValue
  // and SetSpinIncrement calls between them add nothing.
  EXPECT_EQ(changes.count(), 3);
}

TEST(ValueEditTest, KeysAndWheelSpinOnlyBoxesWithButtons)
{
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* plain = new TIntegerEdit;
  auto* spinning = new TIntegerEdit;
  // Setting an increment is what makes this a spin box; the plain one never gets an increment and
  // so has to ignore the arrow keys.
  spinning->SetSpinIncrement(1);
  spinning->SetValue(10);
  plain->SetValue(10);
  layout->addWidget(plain);
  layout->addWidget(spinning);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  for (TIntegerEdit* box : {plain, spinning}) {
    box->setFocus();
    // Two steps up and one down leave a net step of +1, so 10 becomes 11 in the spin box.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
  }
  EXPECT_EQ(plain->Value(), 10);
  EXPECT_EQ(plain->text(), QStringLiteral("10")) << "Enter inserts nothing";
  EXPECT_EQ(spinning->Value(), 11);
  EXPECT_EQ(spinning->text(), QStringLiteral("11"));

  // A focused box turns with the wheel, one step per notch; half notches add up.
  const auto turn = [](QWidget& widget, int delta) {
    const QPointF at = QPointF(widget.rect().center());
    QWheelEvent wheel(at, widget.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&widget, &wheel);
  };
  spinning->setFocus();
  // A notch is 120 units, so 240 takes 11 to 13. The two turns of -60 together make one notch
  // back, which gives 12.
  turn(*spinning, 240);
  turn(*spinning, -60);
  turn(*spinning, -60);
  EXPECT_EQ(spinning->Value(), 12);
}

TEST(ValueEditTest, TheWheelGivesTheFocusToTheControlUnderTheMouse)
{
  QWidget window;
  window.resize(240, 260);
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QListWidget;
  for (int i = 0; i < 40; ++i) list->addItem(QString::number(i));
  auto* spinning = new TIntegerEdit;
  spinning->SetSpinIncrement(5);
  auto* other = new TIntegerEdit;
  layout->addWidget(list);
  layout->addWidget(spinning);
  layout->addWidget(other);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The focus starts on a box that is not turned first, so each later move of the focus is
  // visible.
  other->setFocus();

  // The wheel event goes where the mouse is, as the window system sends it.
  const auto turnOver = [](QWidget& widget, int delta) {
    const QPoint at = widget.rect().center();
    // The widget found may be a child, such as the list's viewport, so the position is mapped into
    // that widget before the event is sent. The ASSERT leaves only this lambda, not the test.
    QWidget* target = QApplication::widgetAt(widget.mapToGlobal(at));
    ASSERT_NE(target, nullptr);
    const QPointF local = QPointF(target->mapFromGlobal(widget.mapToGlobal(at)));
    QWheelEvent wheel(local, QPointF(widget.mapToGlobal(at)), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
  };
  turnOver(*list, -120);
  EXPECT_TRUE(list->hasFocus());
  EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "the first turn only focuses a list";

  turnOver(*spinning, 120);
  EXPECT_TRUE(spinning->hasFocus());
  // One notch from the initial 0 with an increment of 5.
  EXPECT_EQ(spinning->Value(), 5) << "focused and spun once";

  turnOver(*other, 120);
  EXPECT_TRUE(spinning->hasFocus()) << "a box without spin buttons does not take the focus from the wheel";
}

TEST(ValueEditTest, LongTextInARightAlignedSpinBoxIsShownFromTheLeft)
{
  TFloatEdit box;
  box.SetSpinIncrement(1);
  box.SetAlignment(Qt::AlignRight);
  // At a width of 60 pixels twenty digits do not fit, while a single 5 does.
  box.resize(60, box.sizeHint().height());
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  Paste(box, QStringLiteral("12345678901234567890"));
  EXPECT_TRUE(box.alignment() & Qt::AlignLeft);
  Paste(box, QStringLiteral("5"));
  EXPECT_TRUE(box.alignment() & Qt::AlignRight);
  // alignment() is what Qt currently applies and switches with the length of the text; Alignment()
  // still reports the side that was asked for.
  EXPECT_EQ(box.Alignment(), Qt::AlignRight);
}

} // namespace
} // namespace vt
