/*
 * Drives the options form in two ways: built directly, with Collect called on it, and opened
 * through EditOptions with a prepared answer to the modal window. Both ways compare the
 * TDesignerSetup that results with what was typed. The grid checks rest on 2520 document units to
 * the millimetre.
 */
#include "dialogs/DesignerSetup.h"

#include "expr/widgets/ValueEdits.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Serve both as the index in UnitsBox and as the DisplayUnits value.
constexpr int Millimetres = 0;
constexpr int Inches = 2;

// With everything selected, the first key replaces the old text.
void Type(TValueEdit& edit, const QString& text)
{
  edit.selectAll();
  QTest::keyClicks(&edit, text);
}

TEST(OptionsDialog, TheGridFollowsTheUnitAndKeepsItsDocumentUnits)
{
  TDesignerSetup setup;
  setup.GridX = 6300;  // 2.5 mm
  setup.GridY = 2520;
  TDesignerSetupForm form(setup);
  EXPECT_EQ(form.GridBox()->title(), "Grid (mm)");
  EXPECT_EQ(form.GridXEdit()->text(), "2.5");
  EXPECT_EQ(form.GridXEdit()->Max(), 1001);

  form.UnitsBox()->setCurrentIndex(Inches);
  EXPECT_EQ(form.GridBox()->title(), "Grid (\")");
  // 6300 units are 2.5 mm or 0.098 inch, shown as 0.10; 2520 units are 0.039 inch, shown as 0.04.
  EXPECT_EQ(form.GridXEdit()->text(), "0.10");
  EXPECT_EQ(form.GridYEdit()->text(), "0.04");
  TDesignerSetup result = setup;
  ASSERT_TRUE(form.Collect(result));
  EXPECT_EQ(result.DisplayUnits, Inches);
  EXPECT_EQ(result.GridX, 6300) << "the shown 0.10 inch is 6401 units; the grid was not touched";
  EXPECT_EQ(result.GridY, 2520);

  // Back through whole document units.
  form.UnitsBox()->setCurrentIndex(Millimetres);
  EXPECT_EQ(form.GridXEdit()->text(), "2.5");
  // 0.0001 mm is 0.252 units, which would round to 0.
  Type(*form.GridXEdit(), "0.0001");
  ASSERT_TRUE(form.Collect(result));
  EXPECT_EQ(result.GridX, 1) << "a grid never falls below one document unit";
}

TEST(OptionsDialog, OKCopiesTheControlsAndCancelLeavesTheOptions)
{
  TDesignerSetup setup;
  const TDesignerSetup original = setup;
  const auto change = [](TDesignerSetupForm& form) {
    Type(*form.UndoHistoryEdit(), "50");
    form.UnitsBox()->setCurrentIndex(Inches);
    form.ShowGridBox()->setChecked(true);
    form.AntialiasingBox()->setChecked(false);
    Type(*form.PrintScalingEdit(), "3/2");
    Type(*form.ClipboardScaleEdit(), "4");
  };
  // Set up before EditOptions, which does not return until the window is closed.
  test::AnswerNextModal([&](QWidget& window) {
    auto& form = static_cast<TDesignerSetupForm&>(window);
    EXPECT_EQ(form.windowTitle(), "Options");
    EXPECT_EQ(form.UndoHistoryEdit()->Value(), 5);
    change(form);
    static_cast<QDialog&>(form).reject();
  });
  EXPECT_FALSE(EditOptions(setup));
  EXPECT_EQ(setup, original);

  test::AnswerNextModal([&](QWidget& window) {
    auto& form = static_cast<TDesignerSetupForm&>(window);
    change(form);
    test::FindByText<QPushButton>(form, "OK")->click();
  });
  ASSERT_TRUE(EditOptions(setup));
  EXPECT_EQ(setup.UndoHistory, 50);
  EXPECT_EQ(setup.DisplayUnits, Inches);
  // Switching to inches without typing a grid leaves its document units alone.
  EXPECT_EQ(setup.GridX, 2520);
  EXPECT_TRUE(setup.ShowGrid);
  EXPECT_FALSE(setup.Antialiasing);
  // The box evaluates the typed "3/2".
  EXPECT_DOUBLE_EQ(setup.PrintScaling, 1.5);
  EXPECT_EQ(setup.ClipboardScale, 4);
}

TEST(OptionsDialog, TextThatIsNoNumberKeepsTheDialogOpen)
{
  TDesignerSetup setup;
  TDesignerSetupForm form(setup);
  Type(*form.UndoHistoryEdit(), "500");
  QString told;
  // Collect reports the refused 500 in a modal message, so the answer has to be waiting before the
  // call.
  test::AnswerNextModal([&](QWidget& message) {
    told = message.windowTitle();
    static_cast<QDialog&>(message).accept();
  });
  TDesignerSetup result;
  EXPECT_FALSE(form.Collect(result));
  EXPECT_FALSE(told.isEmpty());
}

} // namespace
} // namespace vt
