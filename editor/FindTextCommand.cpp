/*
 * One search object is kept between presses of the dialog's button, and that is how a press goes
 * on from the previous match. The action and the button both enter through RunGuardedCommand, so
 * an exception from a step is shown to the user and does not reach Qt's event loop. A match then
 * passes from the search to the host, which makes it active, and last to the canvas.
 */
#include "editor/FindTextCommand.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasView.h"
#include "editor/DiagramTextSearch.h"
#include "editor/EditorHost.h"
#include "editor/FindTextDialog.h"
#include "editor/GuardedCommand.h"
#include "editor/UserPrompts.h"
#include "model/BaseObject.h"
#include "services/UiText.h"

#include <QLineEdit>
#include <QScrollBar>

namespace vt {

namespace {

// Scrolls the canvas so that bounds (document units) lie in its middle, unless they are in view already.
void ScrollIntoView(TCanvasView& canvas, const TRect& bounds)
{
  // Scroll positions are the pixels of the view at origin (0, 0).
  TDrawContext unscrolled = canvas.ViewContext();
  unscrolled.OriginX = unscrolled.OriginY = 0;
  const TRect r = DocRectToDevice(unscrolled, bounds);
  // The corners are sorted because the rectangle may come with left and right, or top and bottom,
  // swapped.
  const int left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
  const int top = std::min(r.Top, r.Bottom), bottom = std::max(r.Top, r.Bottom);
  const int x = canvas.ScrollBarX()->value(), y = canvas.ScrollBarY()->value();
  const QWidget* frame = canvas.CanvasFrame();
  // With the bar at 100 and a frame 800 wide, 100 to 900 is in view. A match larger than the frame
  // never passes this test and is centred.
  if (left >= x && right <= x + frame->width() && top >= y && bottom <= y + frame->height()) return;
  // A match from 1000 to 1200 in a frame 800 wide gives 1100 - 400 = 700.
  canvas.SetScrollPosition((left + right) / 2 - frame->width() / 2, (top + bottom) / 2 - frame->height() / 2);
}

} // namespace

TFindTextCommand::TFindTextCommand(const TFindTextParts& parts) : parts_(parts)
{
  parts_.Actions.SetHandler(QStringLiteral("FindTextAction"), [this] {
    RunGuardedCommand(parts_.Window, parts_.Prompts, [this] { FindTextActionExecute(); });
  });
}

TFindTextCommand::~TFindTextCommand() = default;

void TFindTextCommand::FindTextActionExecute()
{
  textSearch_.reset();
  // The dialog is made once and shown again later, so it keeps its last text. The QPointer turns
  // null if the dialog is deleted, and a new one is then made.
  if (!dialog_) {
    dialog_ = new TFindTextDialog(&parts_.Window);
    connect(dialog_, &TFindTextDialog::FindNextClicked, this, [this] {
      RunGuardedCommand(parts_.Window, parts_.Prompts, [this] { FindNext(dialog_->SearchText(), dialog_->MatchCase()); });
    });
  }
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
  // With the old text selected, typing replaces it.
  dialog_->TextBox()->selectAll();
  dialog_->TextBox()->setFocus();
}

void TFindTextCommand::FindNext(const QString& text, bool matchCase)
{
  if (textSearch_ && (textSearch_->SearchText() != text || textSearch_->MatchCase() != matchCase)) textSearch_.reset();
  if (!textSearch_) textSearch_ = std::make_unique<TDiagramTextSearch>(parts_.Host.Document(), matchCase, text);
  if (const std::optional<TTextSearchMatch> match = textSearch_->FindNext()) {
    ShowMatch(*match);
    return;
  }
  textSearch_.reset();
  parts_.Prompts.Ask(UiText("Text not found"), TMsgDlgType::Information, mbOK);
}

void TFindTextCommand::ShowMatch(const TTextSearchMatch& match)
{
  IEditorHost& host = parts_.Host;
  // A change of layer, even to the one active already, also starts the undo history again.
  if (match.LayerIndex != GlobalStencilLayerIndex) host.SetActivePage(match.PageIndex);
  // The page is set before the layer and the layer before the object, since each is looked up
  // within the one before. A match in the global stencil leaves the page as it is.
  host.SetActiveLayer(match.LayerIndex);
  host.SetActiveObject(match.Object);
  ScrollIntoView(parts_.Canvas, match.Object->GetBounds());
}

} // namespace vt
