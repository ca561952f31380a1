/*
 * Hands the spell check action to a window that reaches the document back through this class's
 * host methods. The window is made on demand, survives between checks, and goes when it has no
 * dictionaries, when the folder notice arrives or with the command itself. Only when Execute
 * answers true are the undo history, the modified count and the views brought up to date.
 */
#include "editor/SpellCheckCommand.h"

#include "dialogs/DesignerSetup.h"
#include "dialogs/SpellCheckFolders.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/EditorHost.h"
#include "editor/GuardedCommand.h"
#include "editor/UserPrompts.h"
#include "services/DesignerSetup.h"
#include "services/UiText.h"

namespace vt {

namespace {

// The command of the window that was made last receives the options dialog's notice.
TSpellCheckCommand* NoticeReceiver = nullptr;

} // namespace

TSpellCheckCommand::TSpellCheckCommand(const TSpellCheckCommandParts& parts, QObject* parent)
    : QObject(parent), parts_(parts)
{
  parts_.Actions.SetHandler(QStringLiteral("SpellCheckAction"), [this] {
    RunGuardedCommand(parts_.Window, parts_.Prompts, [this] { SpellCheckActionExecute(); });
  });
  NoticeReceiver = this;
  // The handler captures nothing and looks up NoticeReceiver when it is called, so it does not
  // depend on the command that installed it.
  SetDictionaryPathChangedHandler([] {
    if (NoticeReceiver) NoticeReceiver->DiscardForm();
  });
}

TSpellCheckCommand::~TSpellCheckCommand()
{
  // If a later command has taken over the notice, its handler must stay in place.
  if (NoticeReceiver == this) {
    NoticeReceiver = nullptr;
    SetDictionaryPathChangedHandler({});
  }
  DiscardForm();
}

// The QPointer turns null with the deletion, so the next check makes a new window; deleting null
// does nothing.
void TSpellCheckCommand::DiscardForm() { delete form_.data(); }

void TSpellCheckCommand::SpellCheckActionExecute()
{
  if (!form_) {
    form_ = new TSpellCheckForm(*this, parts_.Settings, SpellCheckFolders(parts_.Options.DictionaryPath), &parts_.Window);
  }
  if (!form_->HasDictionaries()) {
    DiscardForm();
    parts_.Prompts.ShowError(UiText("No dictionaries installed or dictionary path not set in the Options dialog."));
    return;
  }
  if (!form_->Execute()) return;
  parts_.Interaction.Undo().RestartHistory();
  parts_.Host.SetModifiedCount(1);
  parts_.Host.RefreshObjectTree();  // replaced words change the names of objects that had none
  parts_.Host.MarkUiStateDirty();
  parts_.Host.InvalidateCanvas();
}

TDiagramContainer& TSpellCheckCommand::Document() { return parts_.Host.Document(); }

TDiagramLayer* TSpellCheckCommand::ActiveLayer() { return parts_.Host.ActiveLayer(); }

void TSpellCheckCommand::ShowPage(int index)
{
  parts_.Host.SetActivePage(index);
  RepaintView();
}

void TSpellCheckCommand::RepaintView()
{
  parts_.Host.InvalidateCanvas();
  // Unlike update(), repaint() paints before it returns, without waiting for the event loop.
  parts_.Canvas.CanvasFrame()->repaint();
}

} // namespace vt
