// The Find text command: it shows the find dialog and runs one step of the text search (TDiagramTextSearch)
// each time the dialog's Find next is pressed. A match becomes the active object on its page and layer,
// which empties the undo history as every change of layer does, and the canvas scrolls to it when it lies
// outside. When nothing more is found the user is told "Text not found" and the next Find next starts again
// from the beginning. A new search begins when the text or the match case choice changes, and when the
// command is chosen again.
#pragma once

#include "editor/FindTextDialog.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace vt {

class IEditorHost;
class TCanvasView;
class TDiagramTextSearch;
class TEditorActions;
class TUserPrompts;
struct TTextSearchMatch;

struct TFindTextParts {
  IEditorHost& Host;
  TEditorActions& Actions;
  TCanvasView& Canvas;
  TUserPrompts& Prompts;
  QWidget& Window;  // the owner of the dialog
};

class TFindTextCommand : public QObject {
public:
  // Attaches the command to FindTextAction.
  explicit TFindTextCommand(const TFindTextParts& parts);
  ~TFindTextCommand() override;

  void FindTextActionExecute();
  // One step of the search for text, as the dialog's Find next runs it.
  void FindNext(const QString& text, bool matchCase);

  TFindTextDialog* Dialog() const { return dialog_; }
  const TDiagramTextSearch* TextSearch() const { return textSearch_.get(); }

private:
  void ShowMatch(const TTextSearchMatch& match);

  TFindTextParts parts_;
  QPointer<TFindTextDialog> dialog_;
  std::unique_ptr<TDiagramTextSearch> textSearch_;
};

} // namespace vt
