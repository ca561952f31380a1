/*
 * Prints the chosen pages of the document as one job. Print asks about an unusual scaling, turns
 * the paper to suit the active page, shows the dialog and hands the resulting page indexes to
 * PrintPages. All steps share one QPrinter, so what the dialog stores in it is what the job uses.
 * orientationLocked_ outlasts the call: once it is set, the shape of the page no longer turns the
 * paper. Errors during drawing end the job and are shown here rather than passed on.
 */
#include "editor/PrintCommands.h"

#include "editor/DocumentState.h"
#include "editor/OutputPrompts.h"
#include "editor/UserPrompts.h"
#include "export/PageExport.h"
#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "model/DocumentUnits.h"
#include "platform/QtCanvas.h"
#include "services/BusyCursor.h"
#include "services/DesignerSetup.h"
#include "services/UiText.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <exception>
#include <new>

namespace vt {

namespace {

// Whether the page of a number is in the range the print dialog left in the printer.
bool InChosenRange(const QPrinter& printer, int number)
{
  if (printer.printRange() != QPrinter::PageRange) return true;
  if (!printer.pageRanges().isEmpty()) return printer.pageRanges().contains(number);
  // Used when the printer holds no list of ranges; both ends are included.
  return number >= printer.fromPage() && number <= printer.toPage();
}

QString ErrorText(const std::exception& error)
{
  if (dynamic_cast<const std::bad_alloc*>(&error)) return UiText("Out of memory");
  return QString::fromUtf8(error.what());
}

} // namespace

// chosen is asked with page numbers from 1, while the result holds indexes from 0: of 4 pages in
// reverse with 2 and 3 chosen, it is 2, 1.
std::vector<int> PrintedPages(int pageCount, bool reverse, const std::function<bool(int number)>& chosen)
{
  std::vector<int> pages;
  for (int k = 0; k < pageCount; ++k) {
    const int index = reverse ? pageCount - 1 - k : k;
    if (chosen(index + 1)) pages.push_back(index);
  }
  return pages;
}

TPrintCommands::TPrintCommands(TDocumentState& state, const TDesignerSetup& options, TUserPrompts& messages,
                               TOutputPrompts& dialogs, std::function<void()> focus)
    : state_(state), options_(options), messages_(messages), dialogs_(dialogs), focus_(std::move(focus))
{
}

TPrintCommands::~TPrintCommands() = default;

QPrinter& TPrintCommands::Printer()
{
  // Created at the first use and then kept, so the settings of one job are still there for the
  // next.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

std::optional<QPageLayout::Orientation> TPrintCommands::ChooseOrientation()
{
  const TDiagramPage* page = state_.ActivePage();
  if (orientationLocked_ || !page) return std::nullopt;
  QPrinter& printer = Printer();
  // A square page passes neither test below and keeps the printer's present orientation.
  QPageLayout::Orientation orientation = printer.pageLayout().orientation();
  if (page->Width < page->Height) orientation = QPageLayout::Portrait;
  if (page->Height < page->Width) orientation = QPageLayout::Landscape;
  if (printer.setPageOrientation(orientation)) return orientation;
  // The printer refused the orientation, so later calls do not try again.
  orientationLocked_ = true;
  return std::nullopt;
}

void TPrintCommands::Print()
{
  const TDiagramContainer& doc = state_.Document();
  if (doc.Count() == 0) return;
  if (options_.PrintScaling != 1) {
    const QString percent = QString::number(RoundInt(options_.PrintScaling * 100));
    if (messages_.Ask(UiTextFormat("Print scaling set to %d%%", percent), TMsgDlgType::Warning, mbOKCancel) != mrOk)
      return;
  }
  // Before the dialog, so that it opens with this orientation; the value is kept to detect
  // afterwards whether the user changed it.
  const std::optional<QPageLayout::Orientation> orientation = ChooseOrientation();
  QPrinter& printer = Printer();
  if (!dialogs_.ChoosePrintPages(printer, doc.Count())) return;

  const std::vector<int> pages =
      PrintedPages(doc.Count(), options_.ReversePrint, [&](int number) { return InChosenRange(printer, number); });
  if (!pages.empty()) PrintPages(pages);
  // A user who picked another orientation in the dialog keeps it from now on.
  if (orientation && printer.pageLayout().orientation() != *orientation) orientationLocked_ = true;
  // Reached after a failed job too, since PrintPages reports its errors itself and returns
  // normally.
  focus_();
}

void TPrintCommands::PrintPages(const std::vector<int>& pages)
{
  QPrinter& printer = Printer();
  TDiagramContainer& doc = state_.Document();
  TBusyCursor busy;
  printer.setDocName(state_.FileName.isEmpty() ? QString() : QFileInfo(state_.FileName).completeBaseName());
  QPainter painter;
  if (!painter.begin(&printer)) {
    messages_.ShowError(UiText("The printer cannot start the job"));
    return;
  }
  try {
    // Document point (0, 0) is the corner of the paper, not of the printable area the painter starts at.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const TFont font = DocumentFont(doc);
    // The canvas belongs to the try block, so it is gone before the painter is ended on either
    // path.
    TQtCanvas canvas(painter);
    for (size_t i = 0; i < pages.size(); ++i) {
      // Starting the painter already supplies the first page; a new page at i = 0 would put out an
      // empty sheet.
      if (i > 0 && !printer.newPage()) throw Exception(LookupString("The printer cannot start a new page"));
      TDrawContext context = ExportContext(doc, font, pages[i], 0);
      // If the printable area starts 100 pixels from the paper's edge, the origin is -100, which
      // puts document x = 0 on that edge.
      context.OriginX = -RoundInt(printable.left() - paper.left());
      context.OriginY = -RoundInt(printable.top() - paper.top());
      // The scaling multiplies the resolution: at 600 dpi and 0.5, an inch of the document takes
      // 300 pixels.
      context.ScaleX = printer.logicalDpiX() / UnitsPerInch * options_.PrintScaling;
      context.ScaleY = printer.logicalDpiY() / UnitsPerInch * options_.PrintScaling;
      DrawPagePasses(*doc[pages[i]], canvas, context);
    }
  } catch (const std::exception& error) {
    // Whatever the job holds is thrown away rather than finished as if it were complete. Qt's PDF output
    // cannot abort and completes its file when the painter ends, so a file written by the job goes.
    const bool aborted = printer.abort();
    // Ended before the removal below, because Qt may still write the file until then.
    painter.end();
    if (!aborted && !printer.outputFileName().isEmpty()) QFile::remove(printer.outputFileName());
    messages_.ShowError(ErrorText(error));
    return;
  }
  if (!painter.end()) messages_.ShowError(UiText("The printer cannot finish the job"));
}

} // namespace vt
