// The properties command of the main window and the property editor opened for objects of the document
// or of the palette (PropertyEditRequest.h).
#include "editor/MainWindow.h"

#include "dialogs/PropertyEditor.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/GuardedCommand.h"
#include "editor/ObjectTree.h"
#include "editor/PixmoraCoupling.h"
#include "editor/PropertyButtons.h"
#include "editor/PropertyEditRequest.h"
#include "model/DiagramLayer.h"
#include "objects/GroupObject.h"
#include "services/BuildSettings.h"
#include "services/UiText.h"

#include <QDir>

namespace vt {

void TMainForm::ConnectPropertyCommands()
{
  actions_->SetHandler(QStringLiteral("PropertiesAction"),
                       [this] { RunGuardedCommand(*this, *prompts_, [this] { PropertiesActionExecute(); }); });
}

void TMainForm::PropertiesActionExecute()
{
  TDiagramLayer* layer = ActiveLayer();
  if (!layer) return;
  TPropertyEditRequest request;
  const int selected = layer->SelectedCount();
  if (selected >= 2) {
    request.Selection = layer;
  } else if (selected == 1) {
    TBaseObject* active = ActiveObject();
    request.Object = active && active->Selected ? active : layer->LastSelected();
  } else {
    // Nothing selected on the canvas: the object chosen in the object tree, perhaps a member of groups.
    request.Object = TreeNodeObject();
    request.EnclosingGroups = objectTree_->EnclosingGroups();
  }
  EditProperties(request);
}

bool TMainForm::EditProperties(const TPropertyEditRequest& request)
{
  TPropertyEditorOptions options;
  options.DisplayUnits = editorOptions_.DisplayUnits;
  options.InsideGroup = !request.EnclosingGroups.empty();
  options.PictureEditor.Program = QDir(pixmoraFolder_).filePath(QString::fromLatin1(PixmoraExecutable));
  options.PictureEditor.DownloadAddress = PixmoraDownloadAddress();
  options.ImageFolder = imagePath_;

  const auto recordChange = [&] {
    for (TGroupObject* group : request.EnclosingGroups) group->UpdateBounds();
    if (request.RecordUndoStep) interaction_->RecordUndoStep(UiText("edit properties"), true);
    InvalidateCanvas();
    MarkUiStateDirty();
    propertyCommands_->UpdatePropertyButtons();
  };
  bool changed = false;
  try {
    if (request.Selection) {
      changed = EditSelectionProperties(*request.Selection, options);
    } else if (request.Object) {
      changed = EditObjectProperties(*request.Object, options);
    }
  } catch (...) {
    // Writing stopped at a value an object refused; what was written before it is a change like any other.
    recordChange();
    throw;
  }
  if (changed) recordChange();
  return changed;
}

} // namespace vt
