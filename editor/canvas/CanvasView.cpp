/*
 * Keeps an off-screen picture and its hit bitmap in step with the scene and copies the picture to
 * the screen. Changes only record damage and schedule an update; the painting happens later in the
 * frame's paintEvent, or at once when RepaintIfDirty is called. The scroll bars hold the scroll
 * position, and Paint derives the view's origin from them each time. Scale, page size and frame
 * size determine the scroll ranges, so UpdateScrollRanges has to follow a change of any of them.
 */
#include "editor/canvas/CanvasView.h"

#include "model/DiagramContainer.h"
#include "model/DocumentUnits.h"
#include "platform/QtPixels.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vt {

namespace {

// Two inches, the margin the scroll ranges leave around the page.
constexpr int32_t ScrollMargin = 128016;

// At 96 dpi this is 96 / 64008, about 0.0015 pixels per unit, so 64008 units cover 96 pixels.
double ScreenPixelsPerUnit(const QWidget& widget)
{
  const double dpi = widget.logicalDpiX();
  return (dpi > 0 ? dpi : 96) / UnitsPerInch;
}

} // namespace

// The drawing surface: shows the view's off-screen picture and repaints it first when it is dirty.
class TCanvasFrame : public QWidget {
public:
  explicit TCanvasFrame(TCanvasView& view) : QWidget(&view), view_(view)
  {
    setObjectName(QStringLiteral("CanvasFrame"));
    // Qt then skips erasing the background, which would only flicker before the picture covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports mouse moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
  }

protected:
  void paintEvent(QPaintEvent* event) override
  {
    view_.RepaintIfDirty();
    QPainter painter(this);
    const TPixelBufferView pixels = view_.picture_.View();
    // Only the exposed part is copied, at the same position in picture and frame, so nothing is
    // scaled.
    if (!pixels.IsEmpty()) painter.drawImage(event->rect().topLeft(), WrapPixels(pixels, false), event->rect());
  }

private:
  TCanvasView& view_;
};

TCanvasView::TCanvasView(std::function<TCanvasScene()> scene, QWidget* parent)
    : QWidget(parent), scene_(std::move(scene)), frame_(new TCanvasFrame(*this)),
      scrollX_(new QScrollBar(Qt::Horizontal, this)), scrollY_(new QScrollBar(Qt::Vertical, this)),
      screenScale_(ScreenPixelsPerUnit(*this)), hit_(std::make_unique<THitCanvas>(0, 0))
{
  setObjectName(QStringLiteral("DrawPanel"));
  scrollX_->setObjectName(QStringLiteral("ScrollBarX"));
  scrollY_->setObjectName(QStringLiteral("ScrollBarY"));
  for (QScrollBar* bar : {scrollX_, scrollY_}) {
    bar->setSingleStep(16);
    bar->setPageStep(128);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 0);
    // Scrolling moves the whole picture, so any new bar value invalidates everything, whether the
    // user or the program set it.
    connect(bar, &QScrollBar::valueChanged, this, [this] { InvalidateCanvas(); });
  }
  view_.ScaleX = view_.ScaleY = screenScale_;
  // The view keeps a pointer to the member, so SetDocumentFont can change the font in place
  // without setting it again.
  view_.DefaultFont = &documentFont_;
  SetDocumentFont("Arial", 10);
}

TCanvasView::~TCanvasView() = default;

QWidget* TCanvasView::CanvasFrame() const { return frame_; }

void TCanvasView::SetZoomFactor(double factor)
{
  zoomFactor_ = factor;
  // The scale must be set before the ranges are updated, as they are measured with it.
  view_.ScaleX = view_.ScaleY = factor * screenScale_;
  UpdateScrollRanges();
}

void TCanvasView::SetSurroundColor(TColor color)
{
  surround_ = color;
  InvalidateCanvas();
}

void TCanvasView::SetDocumentFont(const std::string& name, int pointSize)
{
  documentFont_.Name = name;
  const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  // Points become pixels with a negative sign: 10 points at 96 dpi are 13.33, stored as -13.
  documentFont_.Height = -static_cast<int32_t>(std::lrint(pointSize * dpi / 72));
  InvalidateCanvas();
}

void TCanvasView::UpdateScrollRanges()
{
  // With the origin at 0 the corners below come out as unscrolled pixels, which is what the bars
  // count in. Paint sets the real origin again.
  view_.OriginX = view_.OriginY = 0;
  const TCanvasScene scene = scene_();
  int32_t pageWidth = DefaultPageWidth, pageHeight = DefaultPageHeight;
  if (scene.Document && scene.ActivePageIndex >= 0 && scene.ActivePageIndex < scene.Document->Count()) {
    const TDiagramPage& page = *(*scene.Document)[scene.ActivePageIndex];
    pageWidth = page.Width;
    pageHeight = page.Height;
  }
  const TPoint low = DocToDevice(view_, -ScrollMargin, -ScrollMargin);
  const TPoint high = DocToDevice(view_, double(pageWidth) + ScrollMargin, double(pageHeight) + ScrollMargin);
  // At 96 dpi and 100 % a page 8 inches wide spans -192 to 960 pixels with its margins; a frame of
  // 800 gives the range -192 to 160. In a frame of 1200 the end would be -240, and the limit of 0
  // keeps the unscrolled position reachable.
  scrollX_->setRange(low.X, std::max(0, high.X - frame_->width()));
  scrollY_->setRange(low.Y, std::max(0, high.Y - frame_->height()));
  InvalidateCanvas();
}

void TCanvasView::SetScrollPosition(int x, int y)
{
  // QScrollBar clamps the value to its range, so callers may pass positions beyond the ends.
  scrollX_->setValue(x);
  scrollY_->setValue(y);
  InvalidateCanvas();
}

void TCanvasView::InvalidateCanvas()
{
  damage_.All();
  frame_->update();
}

void TCanvasView::InvalidateCanvasRect(const TRect& pixels)
{
  damage_.Add(pixels);
  // QRect built from two points includes both, so the pixels at Right and Bottom are repainted as
  // well.
  frame_->update(QRect(QPoint(pixels.Left, pixels.Top), QPoint(pixels.Right, pixels.Bottom)));
}

void TCanvasView::RepaintIfDirty()
{
  if (damage_.Dirty()) Paint();
}

void TCanvasView::Paint()
{
  std::optional<TRect> damage = damage_.Take();
  const TSize size{frame_->width(), frame_->height()};
  if (picture_.Width() != size.Width || picture_.Height() != size.Height) {
    picture_.SetSizeUnfilled(size.Width, size.Height, 32);
    // A new bitmap holds no earlier picture to add to. Dropping the damage rectangle makes the
    // scene paint in full, as parts outside it would otherwise stay unfilled.
    damage.reset();
  }
  if (hit_->Width() != size.Width || hit_->Height() != size.Height) {
    hit_ = std::make_unique<THitCanvas>(size.Width, size.Height);
    damage.reset();
  }
  if (size.Width <= 0 || size.Height <= 0) return;
  // A bar at 100 puts the document's origin at pixel -100, shifting the picture left; negative bar
  // values show the margin before the page.
  view_.OriginX = -scrollX_->value();
  view_.OriginY = -scrollY_->value();
  const auto canvas = picture_.CreateCanvas();
  TCanvasScene scene = scene_();
  scene.Damage = damage;
  scene.Index = &index_;
  PaintCanvas(*canvas, size, *hit_, view_, scene);
}

void TCanvasView::resizeEvent(QResizeEvent*)
{
  LayOut();
}

// The frame gets its new geometry before the ranges are updated, since they depend on its size.
// The sizes stop at 0 when the panel is smaller than its bars.
void TCanvasView::LayOut()
{
  const int barX = scrollX_->sizeHint().height();
  const int barY = scrollY_->sizeHint().width();
  const int width = std::max(0, this->width() - barY);
  const int height = std::max(0, this->height() - barX);
  frame_->setGeometry(0, 0, width, height);
  scrollX_->setGeometry(0, height, width, barX);
  scrollY_->setGeometry(width, 0, barY, height);
  const TCanvasScene scene = scene_();
  if (scene.Document && scene.Document->Count() > 0) UpdateScrollRanges();
  // Needed for a scene without pages, where UpdateScrollRanges, which also invalidates, is not
  // called.
  InvalidateCanvas();
}

} // namespace vt
