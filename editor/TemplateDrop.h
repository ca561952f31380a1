// Dropping a template onto the canvas. The canvas frame accepts a drag only when it carries the palette's
// private type and comes from the palette's own frame, so that nothing another program (or another window
// of this one) drags is taken for a template. The drop inserts a copy of the active template into the
// active layer, centred on the drop point and snapped to the grid as a dragged object is, selects it alone
// and records the undo step "add NAME".
#pragma once

#include <QObject>

class QPoint;
class QWidget;

namespace vt {

class IEditorHost;
class TCanvasInteraction;
class TCanvasView;
class TTemplatePanel;
class TUserPrompts;
struct TDesignerSetup;

struct TTemplateDropParts {
  QWidget& Window;
  IEditorHost& Host;
  TCanvasView& Canvas;
  TCanvasInteraction& Interaction;
  TTemplatePanel& Panel;
  const TDesignerSetup& Options;
  TUserPrompts& Prompts;
};

class TTemplateDrop : public QObject {
public:
  TTemplateDrop(const TTemplateDropParts& parts, QObject* parent);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Inserts the copy with its centre at a pixel of the canvas frame; false (and nothing changes) when there
  // is no active template or no active layer. The drop runs it as a command: what it raises is shown.
  bool DropTemplate(const QPoint& pixel);

  TTemplateDropParts parts_;
};

} // namespace vt
