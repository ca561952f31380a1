// What the object, layer, page and property commands of the main window work with: the document side
// through the editor host, the step recorder and history, the command table (for captions and check
// marks), the canvas (its font and view), the options, the status bar, the style of new objects and the
// questions put to the user. The window gives each command these parts and nothing else.
#pragma once

#include <QString>

class QWidget;

namespace vt {

class IEditorHost;
class TCanvasInteraction;
class TCanvasView;
class TEditorActions;
class TEditorStatusBar;
class TPropertyObject;
class TUserPrompts;
struct TDesignerSetup;

struct TCommandParts {
  IEditorHost& Host;
  TCanvasInteraction& Interaction;  // RecordUndoStep and the undo history
  TEditorActions& Actions;
  TCanvasView& Canvas;
  const TDesignerSetup& Options;
  TEditorStatusBar& StatusBar;
  TPropertyObject& DefaultProperties;
  TUserPrompts& Prompts;
  QWidget& Window;  // the owner of the dialogs the commands open

  // The caption of a command as an undo step names it: without access key and trailing "...".
  QString Caption(const char* actionName) const;
  // One step of the active layer, named after the command that made it.
  void RecordStep(const char* actionName, bool refreshTree) const;
};

} // namespace vt
