#include "editor/PageCommands.h"

#include "dialogs/PageProperties.h"
#include "dialogs/RearrangePages.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/DocumentState.h"
#include "editor/EditorHost.h"
#include "editor/FileCommands.h"
#include "editor/GuardedCommand.h"
#include "model/DiagramContainer.h"
#include "services/DesignerSetup.h"

namespace vt {

TPageCommands::TPageCommands(const TPageCommandParts& parts, QObject* parent) : QObject(parent), parts_(parts)
{
  parts_.Actions.SetHandler(QStringLiteral("NewAction"), [this] { Guarded([this] { NewActionExecute(); }); });
  parts_.Actions.SetHandler(QStringLiteral("PagePropertiesAction"),
                            [this] { Guarded([this] { PagePropertiesActionExecute(true); }); });
  parts_.Actions.SetHandler(QStringLiteral("ReorderPagesAction"),
                            [this] { Guarded([this] { ReorderPagesActionExecute(); }); });
}

void TPageCommands::Guarded(const std::function<void()>& command)
{
  RunGuardedCommand(parts_.Window, parts_.Prompts, command);
}

void TPageCommands::NewActionExecute()
{
  if (parts_.Files.New()) PagePropertiesActionExecute(false);
}

void TPageCommands::PagePropertiesActionExecute(bool invokedByUser)
{
  TDiagramPage* page = parts_.Host.ActivePage();
  if (!page) return;
  if (!EditPageSize(*page, parts_.Host.Document(), invokedByUser, parts_.Options.DisplayUnits)) return;
  // The snapshots hold layers, not page sizes; the history starts again from here.
  parts_.Interaction.Undo().RestartHistory();
  parts_.Host.SetModifiedCount(1);
  parts_.Host.InvalidateCanvas();
  parts_.Host.UpdateScrollRanges();
}

void TPageCommands::ReorderPagesActionExecute()
{
  // The active object lives on a page that may be deleted or moved.
  parts_.Host.SetActiveObject(nullptr);
  TPageArrangement arrangement = ArrangePages(parts_.Host.Document(), parts_.Host.ActivePageIndex());
  parts_.State.ActivePageIndex = -1;
  parts_.Host.SetActivePage(arrangement.SelectedPage);
  if (arrangement.Changed) parts_.Host.SetModifiedCount(1);
  // Only now, with the view on a page that exists, are the deleted pages destroyed.
  arrangement.RemovedPages.clear();
}

} // namespace vt
