// The "Page properties" dialog: the width and height of a page in the user's display unit, "&Flip" to turn
// it, the paper size of a printer, and "&Apply to all pages".
//
//   EditPageSize(page, document, cancelAllowed, displayUnits) -> true when a size was applied
//
// Nothing is applied unless OK is pressed and either something was changed or "&Apply to all pages" is
// enabled and checked (then OK alone gives every page the size of this one). OK is enabled only while both
// boxes hold valid sizes, so a size the user did not type (the bound an out-of-range text was clamped to)
// never reaches the page. Sizes are limited so that the stored value, and a position plus a size, fit
// the document's 32-bit coordinates. Without cancelAllowed (the page of a new document) the dialog has no
// "Cancel" button; closing it still applies nothing.
#pragma once

#include "services/StyleForm.h"

#include <QSizeF>

#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;

namespace vt {

class TDiagramContainer;
class TDiagramPage;
class TFloatEdit;

// Asks the user for a printer and its paper, and answers the paper's width and height in inches (in the
// orientation chosen); none when the user cancelled.
using TPaperSizeQuery = std::function<std::optional<QSizeF>(QWidget& parent)>;
// The platform's page setup dialog on the default printer.
std::optional<QSizeF> AskPrinterPaperSize(QWidget& parent);

// displayUnits indexes the display unit table (services/DisplayUnits.h).
bool EditPageSize(TDiagramPage& page, TDiagramContainer& document, bool cancelAllowed, int displayUnits);

class TPagePropertiesForm : public TStyleForm {
  Q_OBJECT
public:
  TPagePropertiesForm(const TDiagramPage& page, const TDiagramContainer& document, bool cancelAllowed,
                      int displayUnits, TPaperSizeQuery paperSize = AskPrinterPaperSize, QWidget* owner = nullptr);

  TFloatEdit* WidthEdit() const { return widthEdit_; }
  TFloatEdit* HeightEdit() const { return heightEdit_; }
  QCheckBox* ApplyToAllBox() const { return applyToAllBox_; }
  QPushButton* OKButton() const { return okButton_; }
  bool Changed() const { return changed_; }

  // After OK: whether to apply (something changed, or all pages are to get this size).
  bool ShouldApply() const;
  // Sets the size of page, and of every page of document when "&Apply to all pages" is checked.
  void Apply(TDiagramPage& page, TDiagramContainer& document) const;

  void accept() override;

private:
  void SizeChanged();
  void Flip();
  void GetPrinterPageFormat();

  double unitsPerUnit_;  // document units per unit shown
  TPaperSizeQuery paperSize_;
  TFloatEdit* widthEdit_;
  TFloatEdit* heightEdit_;
  QCheckBox* applyToAllBox_;
  QPushButton* okButton_;
  bool changed_ = false;
};

} // namespace vt
