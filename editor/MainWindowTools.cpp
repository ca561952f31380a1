// The three smaller tools of the main window: the slide show, the object tree and the find command.
#include "editor/MainWindow.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasView.h"
#include "editor/FindTextCommand.h"
#include "editor/ObjectTree.h"
#include "editor/SlideShow.h"

namespace vt {

// Needs interaction_, the tree view, the splitter and the canvas to exist already, as both tools
// are built from them here.
void TMainForm::ConnectToolCommands()
{
  objectTree_ = std::make_unique<TObjectTree>(TObjectTreeParts{*this, *interaction_, *actions_, *treeView_, *splitter_, *this});
  findText_ = std::make_unique<TFindTextCommand>(TFindTextParts{*this, *actions_, *canvas_, *prompts_, *this});
  actions_->SetHandler(QStringLiteral("SlideShowAction"), [this] {
    RunGuarded([this] { SlideShowActionExecute(); });
    TakeFocusFromControls();
  });
}

// Valid only once ConnectToolCommands has created objectTree_, which is not checked.
TBaseObject* TMainForm::TreeNodeObject() { return objectTree_->SelectedObject(); }

void TMainForm::SlideShowActionExecute()
{
  if (state_.Document().Count() == 0) return;
  // The show receives the active page index and returns a page index, which then becomes the
  // editor's active page. An empty document has returned before this.
  const int shown = RunSlideShow(state_.Document(), state_.ActivePageIndex, canvas_->DocumentFont(),
                                 editorOptions_.Antialiasing, *this);
  SetActivePage(shown);
}

} // namespace vt
