// The options command of the main window: the options dialog on the window's editing options, which the
// window applies at once and saves when it closes.
#include "editor/MainWindow.h"

#include "dialogs/DesignerSetup.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"

#include "editor/TemplatePanel.h"

namespace vt {

void TMainForm::ConnectOptionsCommand()
{
  actions_->SetHandler(QStringLiteral("OptionsAction"), [this] {
    if (EditOptions(editorOptions_)) {
      UpdateScrollRanges();
      InvalidateCanvas();
      MarkUiStateDirty();
      templatePanel_->InvalidatePalette();
      // A history switched on from nothing starts with the present state.
      if (editorOptions_.UndoHistory > 0 && interaction_->Undo().History().SnapshotCount() == 0) {
        interaction_->Undo().TakeUndoSnapshot();
      }
    }
    TakeFocusFromControls();
  });
}

} // namespace vt
