/*
 * Turns a template dragged from the palette panel onto the canvas into a new object of the active
 * layer. The event filter on the canvas frame accepts the drag at each stage, and on the drop
 * DropTemplate does the work under the command guard. The MIME data is only tested for its format;
 * the object itself is cloned from the panel's active template.
 */
#include "editor/TemplateDrop.h"

#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/EditorHost.h"
#include "editor/GuardedCommand.h"
#include "editor/TemplatePanel.h"
#include "model/DiagramLayer.h"
#include "services/DesignerSetup.h"
#include "services/StoredText.h"
#include "services/UiText.h"

#include <QDropEvent>
#include <QMimeData>

namespace vt {

TTemplateDrop::TTemplateDrop(const TTemplateDropParts& parts, QObject* parent) : QObject(parent), parts_(parts)
{
  QWidget* frame = parts_.Canvas.CanvasFrame();
  frame->setAcceptDrops(true);
  frame->installEventFilter(this);
}

bool TTemplateDrop::eventFilter(QObject*, QEvent* event)
{
  switch (event->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop: {
    // Drag enter and move events derive from QDropEvent, so one cast serves all three cases.
    auto& drag = static_cast<QDropEvent&>(*event);
    // Anything else (files from the desktop) is left to the window.
    if (drag.source() != parts_.Panel.Frame() || !drag.mimeData()->hasFormat(QString::fromLatin1(TemplateMimeType)) ||
        !parts_.Panel.ActiveTemplate()) {
      return false;
    }
    drag.setDropAction(Qt::CopyAction);
    drag.accept();
    if (event->type() == QEvent::Drop) {
      const QPoint pixel = drag.position().toPoint();
      RunGuardedCommand(parts_.Window, parts_.Prompts, [&] { DropTemplate(pixel); });
    }
    return true;
  }
  default:
    return false;
  }
}

bool TTemplateDrop::DropTemplate(const QPoint& pixel)
{
  TBaseObject* templ = parts_.Panel.ActiveTemplate();
  TDiagramLayer* layer = parts_.Host.ActiveLayer();
  if (!templ || !layer) return false;
  // Cloned before anything is changed, so a failure leaves the selection and the active template
  // as they were.
  std::unique_ptr<TBaseObject> clone = templ->Clone();
  if (!clone) return false;
  parts_.Panel.SetActiveTemplate(nullptr);
  layer->DeselectAll();
  TBaseObject& copy = *(*layer)[layer->AddObject(std::move(clone))];
  parts_.Host.SetActiveObject(&copy);
  // The view's origin follows the scroll bars at the next paint.
  parts_.Canvas.RepaintIfDirty();
  const TPoint at = DocFromDevice(parts_.Canvas.ViewContext(), {pixel.x(), pixel.y()});
  const TRect bounds = NormalizedRect(copy.Bounds);
  const auto centred = [](int32_t target, int32_t low, int32_t high) {
    // Gives the shift that brings the middle of low..high onto target, in 64 bits so that extreme
    // coordinates cannot overflow. With target 100 and bounds 10 to 50 it is 100 - 10 - 20 = 70,
    // which moves the object to 80 to 120.
    return SaturatedInt32(int64_t(target) - low - (int64_t(high) - low) / 2);
  };
  TPoint applied;
  copy.MoveHandle(centred(at.X, bounds.Left, bounds.Right), centred(at.Y, bounds.Top, bounds.Bottom), applied, 0,
                  {parts_.Options.GridX, parts_.Options.GridY}, hdSnapMove);
  // Recorded after the move, so adding and placing the object make one undo step.
  parts_.Interaction.RecordUndoStep(UiTextFormat("add %s", FromStoredText(copy.Name)), true);
  return true;
}

} // namespace vt
