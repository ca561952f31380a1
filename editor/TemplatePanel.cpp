/*
 * Keeps a scrolled picture of the template sheet and turns mouse input over it into an active
 * template, hints, menu requests and drags. The frame hit-tests and passes results to the panel,
 * which alone changes the active template and emits the hint and menu signals. Painting, hit
 * testing and drag pictures all use one drawing context, so they agree on positions. After a
 * change of scale or sheet, InvalidatePalette has to run before the frame's size fits again.
 */
#include "editor/TemplatePanel.h"

#include "model/TemplateObjects.h"
#include "platform/QtColor.h"
#include "platform/QtPixels.h"
#include "render/FastBitmap.h"
#include "services/StoredText.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// Templates are shown at half the screen scale.
constexpr double PaletteZoom = 0.5;
// How far beside a template's rectangle a press still hits it.
constexpr int HitTolerance = 2;

// Rounds up so that a partly covered last pixel still belongs to the frame: 64100 units at
// 48/64008 pixels per unit make 48.07, hence 49. The cap is applied while the value is still a
// double, because converting an oversized double to int is undefined.
int PixelsCovering(int32_t units, double scale)
{
  return static_cast<int>(std::min<double>(std::ceil(units * scale), QWIDGETSIZE_MAX));
}

} // namespace

// The drawing surface: as large as the sheet, painted where it is exposed.
class TTemplateFrame : public QWidget {
public:
  explicit TTemplateFrame(TTemplatePanel& panel) : panel_(panel)
  {
    setObjectName(QStringLiteral("TemplateFrame"));
    // Qt no longer erases the background, so paintEvent has to fill every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves with no button held would not arrive and Hover would never run.
    setMouseTracking(true);
  }

protected:
  void paintEvent(QPaintEvent* event) override
  {
    const QRect exposed = event->rect() & rect();
    if (exposed.isEmpty()) return;
    TFastBitmap picture;
    picture.SetSizeUnfilled(exposed.width(), exposed.height(), 32);
    const auto canvas = picture.CreateCanvas();
    canvas->SetBrush(TBrush::SolidBrush(ToTColor(palette().color(QPalette::Window))));
    canvas->FillRect({0, 0, exposed.width(), exposed.height()});
    // A copy, since the origin shift holds for this picture alone: with exposed.left() at 280, an
    // object at frame pixel 300 is drawn at 20.
    TDrawContext context = panel_.context_;
    context.OriginX -= exposed.left();
    context.OriginY -= exposed.top();
    panel_.sheet_.DrawObjects(*canvas, context);
    QPainter(this).drawImage(exposed.topLeft(), WrapPixels(picture.View(), false));
  }

  void mousePressEvent(QMouseEvent* event) override
  {
    // The drag start is settled before Press emits signals. A right press, or one beside the
    // templates, also discards an earlier start.
    TBaseObject* hit = panel_.TemplateAt(event->position().toPoint());
    dragFrom_ = hit && event->button() != Qt::RightButton ? std::optional(event->position().toPoint()) : std::nullopt;
    panel_.Press(*event, hit);
  }

  void mouseMoveEvent(QMouseEvent* event) override
  {
    const QPoint at = event->position().toPoint();
    if (dragFrom_ && event->buttons() != Qt::NoButton) {
      const QPoint moved = at - *dragFrom_;
      // The larger of the two distances counts: a move by (3, 3) is still a press, one by (4, 0)
      // starts the drag.
      if (std::max(std::abs(moved.x()), std::abs(moved.y())) >= TTemplatePanel::DragThreshold) {
        // Cleared before the call, because StartDrag does not return until the drag ends and a
        // move handled meanwhile must not start another.
        const QPoint from = *std::exchange(dragFrom_, std::nullopt);
        panel_.StartDrag(from);
      }
      return;
    }
    if (event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier) panel_.Hover(at);
  }

  void mouseReleaseEvent(QMouseEvent*) override
  {
    dragFrom_.reset();
    Q_EMIT panel_.Released();
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override
  {
    // Qt delivers the second press of a double click here and not to mousePressEvent, so the drag
    // start and the active template are updated again. A left double click beside the templates
    // emits the request too, with no template active.
    dragFrom_.reset();
    panel_.SetActiveTemplate(panel_.TemplateAt(event->position().toPoint()));
    if (event->button() == Qt::LeftButton) Q_EMIT panel_.PropertiesRequested();
  }

private:
  TTemplatePanel& panel_;
  std::optional<QPoint> dragFrom_;  // where a press on a template may become a drag
};

// The frame is created before context_ is constructed, so its constructor may keep the panel
// reference but not use it. SetView comes last because it resizes the frame.
TTemplatePanel::TTemplatePanel(TTemplateSheet& sheet, QWidget* parent)
    : QScrollArea(parent), sheet_(sheet), frame_(new TTemplateFrame(*this))
{
  setObjectName(QStringLiteral("TemplateScrollBox"));
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWidget(frame_);
  context_.Mode = rmOutput;
  SetView(96.0 / 64008, nullptr);
}

QWidget* TTemplatePanel::Frame() const { return frame_; }

void TTemplatePanel::SetView(double screenScale, const TFont* font)
{
  context_.ScaleX = context_.ScaleY = screenScale * PaletteZoom;
  context_.DefaultFont = font;
  InvalidatePalette();
}

void TTemplatePanel::InvalidatePalette()
{
  const TSize size = sheet_.ShownSize();
  frame_->setFixedSize(PixelsCovering(size.Width, context_.ScaleX), PixelsCovering(size.Height, context_.ScaleY));
  frame_->update();
}

TBaseObject* TTemplatePanel::ActiveTemplate() const
{
  // Looking the pointer up on each call makes a template removed from the sheet read as none,
  // although no ActiveTemplateChanged is emitted for the removal.
  return sheet_.IndexOf(activeTemplate_) >= 0 ? activeTemplate_ : nullptr;
}

void TTemplatePanel::SetActiveTemplate(TBaseObject* templ)
{
  if (templ == activeTemplate_) return;
  activeTemplate_ = templ;
  Q_EMIT ActiveTemplateChanged();
}

TBaseObject* TTemplatePanel::TemplateAt(const QPoint& pixel) const
{
  return sheet_.ObjectAt(pixel.x(), pixel.y(), HitTolerance, context_);
}

void TTemplatePanel::mousePressEvent(QMouseEvent* event)
{
  // Beside the sheet, in the part of the scroll box the frame does not cover.
  Press(*event, nullptr);
}

void TTemplatePanel::Press(QMouseEvent& event, TBaseObject* hit)
{
  // Set first, so that whoever handles MenuRequested already finds the template under the mouse
  // active.
  SetActiveTemplate(hit);
  if (event.button() == Qt::RightButton) {
    Q_EMIT MenuRequested(event.globalPosition().toPoint());
  } else if (hit) {
    Q_EMIT HintChanged(FromStoredText(hit->Name));
  }
}

void TTemplatePanel::Hover(const QPoint& pixel)
{
  const TBaseObject* hit = TemplateAt(pixel);
  Q_EMIT HintChanged(hit ? FromStoredText(hit->Name) : statusTip());
}

void TTemplatePanel::StartDrag(const QPoint& pressPixel)
{
  TBaseObject* templ = ActiveTemplate();
  if (!templ) return;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(TemplateMimeType), QByteArray::fromStdString(templ->Name));
  // The parent becomes the drag's source, by which the canvas recognises the palette. Qt deletes
  // the drag object when it is done.
  auto* drag = new QDrag(frame_);
  drag->setMimeData(data);
  // The template as the palette shows it, as far as it is in view.
  const QRect shown = QRect(QPoint(), viewport()->size()).translated(-frame_->pos());
  // Both rectangles are in frame pixels: a frame scrolled to y = -200 shows its part from y = 200
  // on. Intersecting them keeps the pixmap no larger than the view, whatever the template's size.
  const TRect r = DocRectToDevice(context_, NormalizedRect(templ->Bounds));
  const QRect picture = QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)) & shown;
  if (!picture.isEmpty()) {
    drag->setPixmap(frame_->grab(picture));
    drag->setHotSpot(pressPixel - picture.topLeft());
  }
  drag->exec(Qt::CopyAction);
}

} // namespace vt
