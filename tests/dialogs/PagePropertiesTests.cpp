// The page properties dialog: what it applies, to which pages, and what it refuses.
#include "dialogs/PageProperties.h"

#include "expr/widgets/ValueEdits.h"
#include "model/DiagramContainer.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vt {
namespace {

// 210 mm and 297 mm at 2520 document units to the millimetre.
constexpr int32_t A4Width = 529200, A4Height = 748440;

// An A4 page, then pages of other widths.
std::unique_ptr<TDiagramContainer> DocumentOf(int pages)
{
  auto document = std::make_unique<TDiagramContainer>();
  document->New();
  // Starts at 1 because New already gives the document its first page. Page 1 gets the width
  // 100001, page 2 gets 100002, so a test can tell whether a page was overwritten.
  for (int i = 1; i < pages; ++i) {
    auto page = std::make_unique<TDiagramPage>();
    page->Reset(nullptr);
    page->Width = 100000 + i;
    document->Add(std::move(page));
  }
  return document;
}

void Type(TValueEdit& box, const QString& text)
{
  box.selectAll();
  box.insert(text);
}

// Runs the dialog on page 0 of document as EditPageSize does, with `edit` in the user's place before OK;
// whether anything was applied.
bool RunDialog(TDiagramContainer& document, const std::function<void(TPagePropertiesForm&)>& edit,
               TPaperSizeQuery paper = {})
{
  // The arguments after the document are whether Cancel is offered, the page's unit setting (0 for
  // millimetres, 2 for inches) and the query that stands in for the printer's page setup.
  TPagePropertiesForm form(*document[0], document, true, 0, std::move(paper));
  edit(form);
  if (form.OKButton()->isEnabled()) form.OKButton()->click();
  // The form is not run modally, so its result becomes Accepted through the click on OK alone. A
  // disabled OK leaves it at Rejected, and an accepted form without a change is held back by
  // ShouldApply.
  if (form.result() != QDialog::Accepted || !form.ShouldApply()) return false;
  form.Apply(*document[0], document);
  return true;
}

TEST(PagePropertiesTest, OKAppliesOnlyAChangeOrASizeForAllPages)
{
  const auto single = DocumentOf(1);
  EXPECT_FALSE(RunDialog(*single, [](TPagePropertiesForm& form) { EXPECT_FALSE(form.ApplyToAllBox()->isEnabled()); }));

  const auto three = DocumentOf(3);
  // Nothing is typed, yet there is work to do: the ticked box gives the A4 size to the two pages
  // of other widths.
  EXPECT_TRUE(RunDialog(*three, [](TPagePropertiesForm& form) {
    EXPECT_TRUE(form.ApplyToAllBox()->isEnabled());
    EXPECT_TRUE(form.ApplyToAllBox()->isChecked());
  }));
  for (const TDiagramPage* page : *three) {
    EXPECT_EQ(page->Width, A4Width);
    EXPECT_EQ(page->Height, A4Height);
  }

  const auto onlyThis = DocumentOf(3);
  EXPECT_TRUE(RunDialog(*onlyThis, [](TPagePropertiesForm& form) {
    form.ApplyToAllBox()->setChecked(false);
    Type(*form.HeightEdit(), QStringLiteral("148"));
  }));
  EXPECT_EQ((*onlyThis)[0]->Height, 148 * 2520);
  EXPECT_EQ((*onlyThis)[1]->Width, 100001) << "the other pages keep their size";
}

TEST(PagePropertiesTest, TypedSizesAreEvaluatedAndStoredInDocumentUnits)
{
  struct TCase {
    const char* width;
    bool applied;
    int32_t stored;
  };
  // "148 + 62" is 210 mm, or 529200 units. 0.00001 mm is 0.0252 units and is raised to 1. The
  // stored value counts for the applied cases; the others must keep the starting width.
  const TCase cases[] = {
      {"148 + 62", true, A4Width},
      {"0.00001", true, 1},       // less than a unit is still a page
      {"1e100", false, 0},        // would not fit: OK stays disabled
      {"1/0", false, 0},
      {"0", false, 0},
      {"wide", false, 0},
  };
  for (const TCase& c : cases) {
    const auto document = DocumentOf(1);
    (*document)[0]->Width = 1000;
    // Taken while the form exists, as RunDialog destroys it before returning.
    bool okEnabled = false;
    const bool applied = RunDialog(*document, [&](TPagePropertiesForm& form) {
      Type(*form.WidthEdit(), QString::fromUtf8(c.width));
      okEnabled = form.OKButton()->isEnabled();
    });
    EXPECT_EQ(applied, c.applied) << c.width;
    EXPECT_EQ(okEnabled, c.applied) << c.width;
    // The starting width of 1000 differs from A4, so typing 210 mm counts as a change and a
    // refused entry is seen to leave the page alone.
    EXPECT_EQ((*document)[0]->Width, c.applied ? c.stored : 1000) << c.width;
  }
}

TEST(PagePropertiesTest, FlipAndThePrinterPaperSetBothSizes)
{
  const auto flipped = DocumentOf(1);
  EXPECT_TRUE(RunDialog(*flipped, [](TPagePropertiesForm& form) { test::FindByText<QPushButton>(form, "Flip")->click(); }));
  EXPECT_EQ((*flipped)[0]->Width, A4Height);
  EXPECT_EQ((*flipped)[0]->Height, A4Width);

  // A5 landscape, as a printer's page setup answers it in inches.
  const auto printed = DocumentOf(1);
  // An inch is 64008 units: 210 / 25.4 inches come to 529200 units and 148 / 25.4 to 372960.
  const auto a5Landscape = [](QWidget&) -> std::optional<QSizeF> { return QSizeF(210 / 25.4, 148 / 25.4); };
  EXPECT_TRUE(RunDialog(*printed, [](TPagePropertiesForm& form) {
    test::FindByText<QPushButton>(form, "Get printer page format")->click();
  }, a5Landscape));
  EXPECT_EQ((*printed)[0]->Width, A4Width);
  EXPECT_EQ((*printed)[0]->Height, 148 * 2520);

  const auto cancelled = DocumentOf(1);
  // An empty answer means the page setup was cancelled. The sizes stay as they were, so OK finds
  // nothing to apply.
  EXPECT_FALSE(RunDialog(*cancelled, [](TPagePropertiesForm& form) {
    test::FindByText<QPushButton>(form, "Get printer page format")->click();
  }, [](QWidget&) -> std::optional<QSizeF> { return std::nullopt; }));
}

TEST(PagePropertiesTest, TheDialogOfANewDocumentHasNoCancel)
{
  const auto document = DocumentOf(1);
  for (const bool cancelAllowed : {true, false}) {
    TPagePropertiesForm form(*(*document)[0], *document, cancelAllowed, 0);
    EXPECT_EQ(test::FindByText<QPushButton>(form, "Cancel") != nullptr, cancelAllowed);
  }
  // In inches the boxes show two decimals.
  TPagePropertiesForm inches(*(*document)[0], *document, true, 2);
  // 529200 / 64008 is 8.268.
  EXPECT_EQ(inches.WidthEdit()->text(), QStringLiteral("8.27"));
}

} // namespace
} // namespace vt
