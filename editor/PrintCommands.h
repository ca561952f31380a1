// Print: the document's pages on a printer at their true size, optionally scaled.
//
// One printer object lives as long as the window, so that the printer, the orientation and the other
// choices of the print dialog carry over from one job to the next. Unless the orientation is locked, each
// job first turns the printer to the active page (portrait when it is higher than wide, landscape when
// wider than high, else the printer's own); a printer that refuses locks it, and so does a user who picks
// another orientation in the dialog, so that later jobs keep the user's choice.
//
// The job draws each chosen page as output does (shadows first when the document casts them, then the
// global stencil and the layers) with document point (0, 0) at the corner of the paper. Pages are printed
// in order, or from the last one with "ReversePrint"; every printed page but the first starts a new
// sheet, so a range or a reversed job never begins with a blank one, and a range that holds no page
// starts no job. A job that fails is aborted, not ended as if complete (a PDF file it was writing is
// removed), and the error is shown.
#pragma once

#include <QPageLayout>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace vt {

class TDocumentState;
class TOutputPrompts;
class TUserPrompts;
struct TDesignerSetup;

// The 0-based indices of the pages a job prints, in the order it prints them: every page whose number
// (1-based) is chosen, from the last when reverse is set.
std::vector<int> PrintedPages(int pageCount, bool reverse, const std::function<bool(int number)>& chosen);

class TPrintCommands {
public:
  // focus takes the focus from any control after a job, so that keys reach the window again.
  TPrintCommands(TDocumentState& state, const TDesignerSetup& options, TUserPrompts& messages,
                 TOutputPrompts& dialogs, std::function<void()> focus);
  ~TPrintCommands();

  void Print();

  // The printer of every job, made at the first one (high resolution).
  QPrinter& Printer();
  bool OrientationLocked() const { return orientationLocked_; }

private:
  // Turns the printer to the active page; the orientation set, or none.
  std::optional<QPageLayout::Orientation> ChooseOrientation();
  void PrintPages(const std::vector<int>& pages);

  TDocumentState& state_;
  const TDesignerSetup& options_;
  TUserPrompts& messages_;
  TOutputPrompts& dialogs_;
  std::function<void()> focus_;
  std::unique_ptr<QPrinter> printer_;
  bool orientationLocked_ = false;
};

} // namespace vt
