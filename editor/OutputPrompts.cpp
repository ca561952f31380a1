/*
 * Puts the questions of printing and export to the user and leaves the answers in the caller's
 * printer or dpi.
 */
#include "editor/OutputPrompts.h"

#include "expr/widgets/ValuePrompts.h"
#include "services/UiText.h"

#include <QPrintDialog>
#include <QPrinter>

namespace vt {

namespace {

// The prompt's width in dialog units, room for the prompt and a four-digit number.
constexpr int PromptWidth = 150;

class TOutputDialogs : public TOutputPrompts {
public:
  explicit TOutputDialogs(QWidget* owner) : owner_(owner) {}

  bool ChoosePrintPages(QPrinter& printer, int pageCount) override
  {
    QPrintDialog dialog(&printer, owner_);
    // Page numbers count from 1 here, and InChosenRange in PrintCommands.cpp compares them the
    // same way.
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // InChosenRange tells only a page range from the rest and takes the rest as the whole
    // document, so a selection or current page offered here would print every page.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
  }

  bool AskExportResolution(const QString& caption, int32_t& dpi) override
  {
    return AskInteger(caption, UiText("Export file DPI:"), dpi, 0, PromptWidth, MaxExportDpi, MinExportDpi);
  }

private:
  QWidget* owner_;
};

} // namespace

std::unique_ptr<TOutputPrompts> CreateOutputDialogs(QWidget* owner) { return std::make_unique<TOutputDialogs>(owner); }

} // namespace vt
