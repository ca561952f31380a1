/*
 * Shows a page's width and height in the chosen display unit and writes them back, rounded to
 * document units, once the user confirms. The form takes the page and document as const and edits
 * only its own boxes; EditPageSize runs it, asks ShouldApply, and then lets Apply do the writing.
 * Typing, flipping and reading a printer's paper all end in SizeChanged, which records the change
 * and enables OK only while both texts are valid.
 */
#include "dialogs/PageProperties.h"

#include "expr/widgets/ValueEdits.h"
#include "model/DiagramContainer.h"
#include "model/DocumentUnits.h"
#include "services/DialogUnits.h"
#include "services/DisplayUnits.h"
#include "services/UiText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

namespace vt {

namespace {

// The lower bound lies just above zero, so zero and negative sizes are out of range for the boxes.
constexpr long double SmallestSize = 1e-10L;
constexpr long double LargestSize = 1e100L;
// The width of the text prompts, in dialog units.
constexpr int PromptWidth = 180;

TFloatEdit* SizeEdit(const QString& name, double documentUnits, const TDisplayUnit& unit, QWidget* parent)
{
  auto* edit = new TFloatEdit(parent);
  edit->setObjectName(name);
  edit->SetFormatString(QString::fromStdString(unit.NumberPicture()));
  edit->SetMin(SmallestSize);
  // A size beyond this would not fit the page's 32-bit width once scaled, or not leave room for a position.
  edit->SetMax(std::min(LargestSize, StoredUnitsLimit(unit.UnitsPerUnit)));
  edit->SetValue(documentUnits / unit.UnitsPerUnit);
  return edit;
}

// Turns a shown size into whole document units, never below 1: a product of 0.3 rounds to 0 and is
// stored as 1. Where the rounding yields no value, MaxStoredUnits is used.
int32_t StoredSize(long double value, double unitsPerUnit)
{
  return std::max<int32_t>(1, CheckedRoundToInt32(value * unitsPerUnit).value_or(MaxStoredUnits));
}

} // namespace

std::optional<QSizeF> AskPrinterPaperSize(QWidget& parent)
{
  QPrinter printer;
  QPageSetupDialog dialog(&printer, &parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The dialog was given the printer, so the accepted choice is read back from it. fullRect is the
  // whole sheet with its margins, not just the printable part.
  return printer.pageLayout().fullRect(QPageLayout::Inch).size();
}

TPagePropertiesForm::TPagePropertiesForm(const TDiagramPage& page, const TDiagramContainer& document,
                                         bool cancelAllowed, int displayUnits, TPaperSizeQuery paperSize,
                                         QWidget* owner)
    : TStyleForm(owner), unitsPerUnit_(DisplayUnit(displayUnits).UnitsPerUnit), paperSize_(std::move(paperSize))
{
  setObjectName(QStringLiteral("PagePropertiesForm"));
  setWindowTitle(UiText("Page properties"));
  auto* grid = new QGridLayout(this);
  const TDisplayUnit& unit = DisplayUnit(displayUnits);
  // The label keeps its leading blank: it is the translated text as the catalogue has it, and a gap
  // after the box.
  const QString label = UiText(unit.Label);
  widthEdit_ = SizeEdit(QStringLiteral("WidthEdit"), page.Width, unit, this);
  heightEdit_ = SizeEdit(QStringLiteral("HeightEdit"), page.Height, unit, this);
  int row = 0;
  for (const auto& [caption, edit] : {std::pair{UiText("Width:"), widthEdit_}, std::pair{UiText("Height:"), heightEdit_}}) {
    auto* captionLabel = new QLabel(caption, this);
    captionLabel->setBuddy(edit);
    grid->addWidget(captionLabel, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(label, this), row, 2);
    // Connected only after SizeEdit has set the starting values, so filling the boxes does not
    // count as a change and changed_ stays false.
    connect(edit, &TValueEdit::OnChangeValue, this, [this] { SizeChanged(); });
    ++row;
  }
  auto* flip = new QPushButton(UiText("&Flip"), this);
  flip->setObjectName(QStringLiteral("FlipButton"));
  connect(flip, &QPushButton::clicked, this, [this] { Flip(); });
  auto* printer = new QPushButton(UiText("&Get printer page format"), this);
  printer->setObjectName(QStringLiteral("PrinterButton"));
  connect(printer, &QPushButton::clicked, this, [this] { GetPrinterPageFormat(); });
  grid->addWidget(flip, row, 1);
  grid->addWidget(printer, row + 1, 1, 1, 2);
  applyToAllBox_ = new QCheckBox(UiText("&Apply to all pages"), this);
  applyToAllBox_->setObjectName(QStringLiteral("ApplyToAllBox"));
  applyToAllBox_->setChecked(true);
  // With a single page the box stays checked but is disabled, which is why ShouldApply and Apply
  // test isEnabled as well as isChecked.
  applyToAllBox_->setEnabled(document.Count() > 1);
  grid->addWidget(applyToAllBox_, row + 2, 0, 1, 3);

  auto* buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(UiText("OK"), QDialogButtonBox::AcceptRole);
  okButton_->setObjectName(QStringLiteral("OKBtn"));
  okButton_->setDefault(true);
  if (cancelAllowed) buttons->addButton(UiText("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelBtn"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, row + 3, 0, 1, 3);
  widthEdit_->setFocus();
  // As wide as the prompts, so that the title is not cut short.
  setFixedSize(std::max(sizeHint().width(), TDialogUnits(font()).X(PromptWidth)), sizeHint().height());
}

// Flip and GetPrinterPageFormat call this directly too, so changed_ is set whether or not their
// SetValue calls raised OnChangeValue.
void TPagePropertiesForm::SizeChanged()
{
  changed_ = true;
  okButton_->setEnabled(widthEdit_->TextValid() && heightEdit_->TextValid());
}

void TPagePropertiesForm::Flip()
{
  // Held aside because the next line overwrites the width box: 8 by 11 becomes 11 by 8.
  const long double width = widthEdit_->Value();
  widthEdit_->SetValue(heightEdit_->Value());
  heightEdit_->SetValue(width);
  SizeChanged();
}

void TPagePropertiesForm::GetPrinterPageFormat()
{
  const std::optional<QSizeF> paper = paperSize_(*this);
  if (!paper) return;
  // Inches become document units, then shown units: if a shown unit is an inch, unitsPerUnit_
  // equals UnitsPerInch and 8.5 inches shows as 8.5.
  widthEdit_->SetValue(paper->width() * UnitsPerInch / unitsPerUnit_);
  heightEdit_->SetValue(paper->height() * UnitsPerInch / unitsPerUnit_);
  SizeChanged();
}

void TPagePropertiesForm::accept()
{
  // Enter presses the default button even while it is disabled for an invalid size.
  if (!okButton_->isEnabled()) return;
  TStyleForm::accept();
}

bool TPagePropertiesForm::ShouldApply() const
{
  return changed_ || (applyToAllBox_->isEnabled() && applyToAllBox_->isChecked());
}

void TPagePropertiesForm::Apply(TDiagramPage& page, TDiagramContainer& document) const
{
  const int32_t width = StoredSize(widthEdit_->Value(), unitsPerUnit_);
  const int32_t height = StoredSize(heightEdit_->Value(), unitsPerUnit_);
  // The page is set on its own first, so it gets the size whether or not the loop below runs or
  // document contains it.
  page.Width = width;
  page.Height = height;
  if (!applyToAllBox_->isEnabled() || !applyToAllBox_->isChecked()) return;
  for (TDiagramPage* other : document) {
    other->Width = width;
    other->Height = height;
  }
}

bool EditPageSize(TDiagramPage& page, TDiagramContainer& document, bool cancelAllowed, int displayUnits)
{
  TPagePropertiesForm form(page, document, cancelAllowed, displayUnits);
  if (form.exec() != QDialog::Accepted || !form.ShouldApply()) return false;
  form.Apply(page, document);
  return true;
}

} // namespace vt
