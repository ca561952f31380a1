// The page commands that need a dialog: Page properties, the page properties step of New, and Rearrange
// pages.
//
// Page properties changes the document outside the active layer, so once a size is applied the undo
// history starts again from the layer as it is. Rearrange pages moves, renames and deletes pages at once;
// afterwards the window shows the page selected in the dialog, which switches the active layer and with it
// the history (a snapshot of one page's layer must never be restored into another page). Pages deleted in
// the dialog are destroyed only after that switch, so nothing that showed them is left pointing at them.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace vt {

class IEditorHost;
class TCanvasInteraction;
class TDocumentState;
class TDesignerSetup;
class TEditorActions;
class TFileCommands;
class TUserPrompts;

struct TPageCommandParts {
  IEditorHost& Host;
  TDocumentState& State;
  QWidget& Window;
  TEditorActions& Actions;
  TFileCommands& Files;
  TCanvasInteraction& Interaction;
  const TDesignerSetup& Options;
  TUserPrompts& Prompts;
};

class TPageCommands : public QObject {
public:
  // Attaches the commands to NewAction, PagePropertiesAction and ReorderPagesAction.
  TPageCommands(const TPageCommandParts& parts, QObject* parent);

  // New, then the page properties of the new page without a Cancel button.
  void NewActionExecute();
  // invokedByUser: the command (with Cancel) rather than the step of New (without).
  void PagePropertiesActionExecute(bool invokedByUser);
  void ReorderPagesActionExecute();

private:
  void Guarded(const std::function<void()>& command);

  TPageCommandParts parts_;
};

} // namespace vt
