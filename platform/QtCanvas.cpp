/*
 * Draws figures, text and pictures through a QPainter that is either borrowed or made here over a
 * pixel buffer. Simple shapes are first turned into horizontal spans, which PaintSpans writes
 * straight into the buffer when it can and otherwise hands to the painter; the remaining shapes
 * use Qt's own strokes and fills. Both routes paint the same surface, so the world transform and
 * the clip are tracked twice: in the painter and in transform_, clip_ and clipIsRect_. A change to
 * one must be made to the other, and saved and restored together with it.
 */
#include "platform/QtCanvas.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "platform/GuiSession.h"
#include "platform/QtColor.h"
#include "platform/QtPixels.h"
#include "platform/WideLines.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace vt {
namespace {

// Dash lengths in pen widths, the lengths the one-pixel dashed pens of the drawing code expect.
QList<qreal> DashPattern(TPenStyle style)
{
  // The numbers alternate dash and gap, so DashDot is 9 on, 6 off, 3 on, 6 off. An empty list
  // leaves the pen solid.
  switch (style) {
    case TPenStyle::Dash: return {18, 6};
    case TPenStyle::Dot: return {3, 3};
    case TPenStyle::DashDot: return {9, 6, 3, 6};
    case TPenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

QPen ToQPen(const TPen& pen)
{
  if (pen.Style == TPenStyle::Clear) return QPen(Qt::NoPen);
  QPen result(ToQColor(pen.Color));
  if (pen.Width <= 1) {
    result.setWidth(0); // cosmetic: one pixel at any transform
    result.setCapStyle(Qt::SquareCap); // both end pixels; DrawLine puts the last one back
    result.setJoinStyle(Qt::MiterJoin);
  } else {
    result.setWidth(pen.Width);
    result.setCapStyle(Qt::RoundCap);
    result.setJoinStyle(Qt::RoundJoin);
  }
  // Qt multiplies these lengths by the pen width: a Dash pen 3 wide has dashes of 54 and gaps of
  // 18.
  if (const QList<qreal> dashes = DashPattern(pen.Style); !dashes.isEmpty()) result.setDashPattern(dashes);
  return result;
}

QBrush ToQBrush(const TBrush& brush)
{
  switch (brush.Style) {
    case TBrushStyle::Clear: return QBrush(Qt::NoBrush);
    case TBrushStyle::Solid: return QBrush(ToQColor(brush.Color));
    case TBrushStyle::Pattern: break;
  }
  // The highest bit of a row is its leftmost pixel: a row byte of 0xA0 sets columns 0 and 2. The
  // tile has no transparency, so cleared bits paint the pattern background instead of letting the
  // surface show through.
  QImage tile(8, 8, QImage::Format_RGB32);
  const QRgb set = ToQColor(brush.Color).rgb();
  const QRgb clear = ToQColor(brush.PatternBackground).rgb();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tile.setPixel(x, y, (brush.Pattern[y] & (0x80 >> x)) ? set : clear);
  return QBrush(tile);
}

Qt::FillRule ToFillRule(TPolyFillMode mode)
{
  return mode == TPolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
}

QPolygonF Shifted(std::span<const TPoint> points, double offset)
{
  QPolygonF area;
  area.reserve(static_cast<qsizetype>(points.size()));
  for (const TPoint& p : points) area.append(QPointF(p.X + offset, p.Y + offset));
  return area;
}

// Figures are kept within this many pixels of the origin, far beyond any view, so that their sizes
// and Qt's fixed-point coordinates cannot overflow.
constexpr int32_t CoordinateLimit = 1 << 27;

// Two limited coordinates differ by at most 1 << 28, so widths and heights computed from them fit
// in 32 bits.
int32_t Limited(int32_t v)
{
  return std::clamp(v, -CoordinateLimit, CoordinateLimit);
}

TRect Limited(const TRect& r)
{
  return {Limited(r.Left), Limited(r.Top), Limited(r.Right), Limited(r.Bottom)};
}

// The angle of the ray from the centre of a box through a point, in degrees counter-clockwise on the screen.
double RayAngle(double cx, double cy, int32_t x, int32_t y)
{
  // The vertical difference is taken upwards because y grows downwards on the screen: from centre
  // (10, 10), the point (10, 0) lies at 90 degrees. Results run from -180 to 180, so Arc has to
  // bring differences into range itself.
  return std::atan2(cy - y, x - cx) * 180.0 / std::numbers::pi;
}

} // namespace

// The painter is borrowed: it must outlive the canvas, and the destructor does not end it.
TQtCanvas::TQtCanvas(QPainter& painter, TColorFidelity fidelity)
    : painter_(&painter), fidelity_(fidelity)
{
  Begin();
}

TQtCanvas::TQtCanvas(const TPixelBufferView& target, TColorFidelity fidelity) : fidelity_(fidelity)
{
  EnsureGuiApplication(); // the painter takes its initial font from the application
  if (target.BitsPerPixel != 24 && target.BitsPerPixel != 32)
    throw Exception(LookupString("Unsupported pixel format"));
  // Drawing on nothing still needs a device for text measurement; a scratch pixel takes it.
  scratch_ = target.IsEmpty();
  // target_ is the buffer that direct writes use, and it stays unset for a scratch canvas. The
  // view holds only a pointer, so the caller's pixels must outlive the canvas.
  if (!scratch_) target_ = target;
  ownImage_ = scratch_ ? std::make_unique<QImage>(1, 1, QImage::Format_RGB32)
                       : std::make_unique<QImage>(WrapPixels(target, false));
  ownPainter_ = std::make_unique<QPainter>(ownImage_.get());
  painter_ = ownPainter_.get();
  Begin();
}

TQtCanvas::~TQtCanvas()
{
  // Ending the painter here detaches it from ownImage_ before either member is destroyed, whatever
  // order they are declared in.
  if (ownPainter_) ownPainter_->end();
}

void TQtCanvas::Begin()
{
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, fidelity_ == TColorFidelity::Display);
  painter_->setBrushOrigin(0, 0);
  // What the painter brings along is kept as the base: SetWorldTransform composes with this
  // transform, and UseRasterOp returns to this composition mode.
  baseTransform_ = painter_->worldTransform();
  baseComposition_ = painter_->compositionMode();
  const QPaintEngine* engine = painter_->paintEngine();
  rasterDevice_ = engine != nullptr && engine->type() == QPaintEngine::Raster;
}

TSize TQtCanvas::Size() const
{
  // The scratch pixel is only a device to measure on, so the size is reported as zero and not as 1
  // by 1.
  if (scratch_) return {};
  const QPaintDevice* device = painter_->device();
  return {device->width(), device->height()};
}

// Converts the pen only when it differs from the cached key, but hands it to the painter on each
// call, because Polygon and TextOut set other pens in between. It also sets the raster operation.
// False means there is no outline to draw.
bool TQtCanvas::SelectPen()
{
  if (!penValid_ || !(penKey_ == Pen())) {
    penKey_ = Pen();
    qpen_ = ToQPen(Pen());
    penValid_ = true;
  }
  painter_->setPen(qpen_);
  UseRasterOp(RasterOp());
  return Pen().Style != TPenStyle::Clear;
}

// Caches like SelectPen but leaves the composition mode alone, so a caller that strokes nothing
// has to call UseRasterOp itself.
void TQtCanvas::SelectBrush()
{
  if (!brushValid_ || !(brushKey_ == Brush())) {
    brushKey_ = Brush();
    qbrush_ = ToQBrush(Brush());
    brushValid_ = true;
  }
  painter_->setBrush(qbrush_);
}

// Combining with the surface works only on a raster device with Display fidelity; elsewhere
// figures are painted as plain copies. The condition must match the one in UseRasterOp, since
// callers choose their drawing route by this answer.
TRasterOp TQtCanvas::EffectiveRasterOp() const
{
  return rasterDevice_ && fidelity_ == TColorFidelity::Display ? RasterOp() : TRasterOp::Copy;
}

void TQtCanvas::UseRasterOp(TRasterOp op)
{
  QPainter::CompositionMode mode = baseComposition_;
  if (rasterDevice_ && fidelity_ == TColorFidelity::Display) {
    if (op == TRasterOp::Not) mode = QPainter::RasterOp_NotDestination;
    if (op == TRasterOp::Xor) mode = QPainter::RasterOp_SourceXorDestination;
  }
  painter_->setCompositionMode(mode);
}

// Wide pens and vector devices stroke through the centre of a pixel, so the point 3 is drawn at
// 3.5. One-pixel pens on a raster device take whole coordinates.
double TQtCanvas::StrokeOffset() const
{
  return Pen().Width > 1 || !rasterDevice_ ? 0.5 : 0.0;
}

// On a raster device the area moves half a pixel up and left, so a vertex at 5 lands on 4.5, the
// centre of pixel 4. Fills and polygon clips share this shift and so cover the same pixels.
QPolygonF TQtCanvas::FillArea(std::span<const TPoint> points) const
{
  return Shifted(points, rasterDevice_ ? -0.5 : 0.0);
}

// Selects brush and pen as a side effect, so it must run before the figure is drawn. The right and
// bottom edges are exclusive: with a pen, a box from 10 to 20 gives a rectangle 9 wide, which puts
// the last outline column at 19. Without a pen the full width of 10 is filled.
QRectF TQtCanvas::FigureRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  SelectBrush();
  if (!SelectPen()) return QRectF(left, top, right - left, bottom - top);
  const double o = StrokeOffset();
  return QRectF(left + o, top + o, right - left - 1, bottom - top - 1);
}

// Gives the offset when transform_ does nothing but move by whole pixels, and nothing otherwise.
// The range check keeps the casts to 32 bits valid and turns infinities away; a NaN already fails
// the comparison with its floor.
std::optional<TPoint> TQtCanvas::PixelShift() const
{
  const TXForm& t = transform_;
  if (t.eM11 != 1 || t.eM12 != 0 || t.eM21 != 0 || t.eM22 != 1) return std::nullopt;
  if (t.eDx != std::floor(t.eDx) || t.eDy != std::floor(t.eDy)) return std::nullopt;
  if (std::abs(t.eDx) > 1e9 || std::abs(t.eDy) > 1e9) return std::nullopt;
  return TPoint{static_cast<int32_t>(t.eDx), static_cast<int32_t>(t.eDy)};
}

// The device rectangle mapped back into logical coordinates and cut to the clip, with one pixel to
// spare on each side. A 100 by 50 surface shifted right by 10 gives -11 to 91 across and -1 to 51
// down. Clamping comes before the cast, so extreme transforms stay within 32 bits.
TRect TQtCanvas::VisibleArea() const
{
  const QPaintDevice* device = painter_->device();
  QRectF area = painter_->worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
  if (painter_->hasClipping()) area = area.intersected(painter_->clipBoundingRect());
  auto edge = [](double v) { return static_cast<int32_t>(std::clamp(v, -double(CoordinateLimit), double(CoordinateLimit))); };
  return {edge(std::floor(area.left())) - 1, edge(std::floor(area.top())) - 1, edge(std::ceil(area.right())) + 1,
          edge(std::ceil(area.bottom())) + 1};
}

std::optional<TQtCanvas::TSavedPixel> TQtCanvas::SavePixel(TPoint logical) const
{
  if (!WritesOwnPixels()) return std::nullopt;
  // Dereferencing relies on WritesOwnPixels holding only under a whole-pixel shift. The sums below
  // are 64-bit because the point has not been limited and the shift alone may reach 1e9.
  const TPoint shift = *PixelShift();
  const int64_t x = int64_t{logical.X} + shift.X;
  const int64_t y = int64_t{logical.Y} + shift.Y;
  if (x < 0 || y < 0 || x >= target_.Width || y >= target_.Height) return std::nullopt;
  TSavedPixel saved{target_.Row(static_cast<int32_t>(y)) + x * (target_.BitsPerPixel / 8), {}};
  std::copy_n(saved.Address, target_.BitsPerPixel / 8, saved.Bytes);
  return saved;
}

// Paints half-open spans given in logical coordinates. The painter route lets Qt apply transform,
// clip and raster operation; the direct route has to apply shift and clip itself and can only
// copy.
void TQtCanvas::PaintSpans(const std::vector<TPixelSpan>& spans, const TBrush& paint)
{
  if (paint.Style == TBrushStyle::Clear || spans.empty()) return;
  if (!WritesOwnPixels() || EffectiveRasterOp() != TRasterOp::Copy) {
    UseRasterOp(RasterOp());
    const QBrush brush = ToQBrush(paint);
    for (const TPixelSpan& span : spans) painter_->fillRect(QRect(span.Left, span.Y, span.Right - span.Left, 1), brush);
    return;
  }
  const TPoint shift = *PixelShift();
  // From here on the coordinates are device pixels. clip_ is kept in the same space, so it can be
  // intersected with the surface directly.
  TRect bounds{0, 0, target_.Width, target_.Height};
  if (clip_) {
    bounds = {std::max(bounds.Left, clip_->Left), std::max(bounds.Top, clip_->Top),
              std::min(bounds.Right, clip_->Right), std::min(bounds.Bottom, clip_->Bottom)};
  }
  const int bytes = target_.BitsPerPixel / 8;
  // Indexed by pattern bit: 0 is the background, 1 the brush colour, which also serves solid
  // brushes. The bytes are in memory order; 24-bit targets take the first three.
  const uint8_t colors[2][4] = {
    {ColorBlue(paint.PatternBackground), ColorGreen(paint.PatternBackground), ColorRed(paint.PatternBackground), 0xFF},
    {ColorBlue(paint.Color), ColorGreen(paint.Color), ColorRed(paint.Color), 0xFF},
  };
  const bool patterned = paint.Style == TBrushStyle::Pattern;
  // Solid 32-bit spans are written word by word, a loop the compiler turns into vector stores. Solid
  // 24-bit spans are copied from a run of ready pixels as long as the widest span, kept between calls: it
  // is refilled only when the colour changes, and only lengthened when a span is wider.
  const bool solidWords = !patterned && bytes == 4;
  uint32_t solidWord;
  std::memcpy(&solidWord, colors[1], 4);
  if (!patterned && !solidWords) {
    int32_t widest = 0;
    for (const TPixelSpan& span : spans) widest = std::max(widest, span.Right - span.Left);
    if (solidRunColor_ != paint.Color) {
      solidRun_.clear();
      solidRunColor_ = paint.Color;
    }
    // If 10 pixels of this colour are ready and 25 are needed at 3 bytes each, only bytes 30 to 74
    // are written. Clipping can only shorten a span, so the copy in fill stays inside the run.
    const size_t filled = solidRun_.size();
    const size_t needed = static_cast<size_t>(widest) * bytes;
    if (needed > filled) {
      solidRun_.resize(needed);
      for (size_t i = filled; i < needed; i += bytes) std::memcpy(&solidRun_[i], colors[1], bytes);
    }
  }
  // The columns [left, right) of device row y, all within the surface and the clip.
  auto fill = [&](int32_t y, int32_t left, int32_t right) {
    uint8_t* pixel = target_.Row(y) + static_cast<ptrdiff_t>(left) * bytes;
    if (solidWords) {
      for (int32_t x = left; x < right; ++x, pixel += 4) std::memcpy(pixel, &solidWord, 4);
    } else if (!patterned) {
      std::memcpy(pixel, solidRun_.data(), static_cast<size_t>(right - left) * bytes);
    } else {
      // The pattern is anchored to the surface and not to the figure, so neighbouring figures
      // continue it without a seam. Device column 10 takes bit 7 - 2 = 5, which is the third pixel
      // from the left, the same bit order as in ToQBrush.
      const uint8_t patternRow = paint.Pattern[y & 7];
      for (int32_t x = left; x < right; ++x, pixel += bytes)
        std::memcpy(pixel, colors[(patternRow >> (7 - (x & 7))) & 1], bytes);
    }
  };
  for (const TPixelSpan& span : spans) {
    // Shifted in 64 bits and cut before narrowing: a span from 5 to 12 moved by -8 becomes -3 to 4
    // and is written as 0 to 4.
    const int64_t y = int64_t{span.Y} + shift.Y;
    if (y < bounds.Top || y >= bounds.Bottom) continue;
    const int64_t from = std::max<int64_t>(int64_t{span.Left} + shift.X, bounds.Left);
    const int64_t to = std::min<int64_t>(int64_t{span.Right} + shift.X, bounds.Right);
    if (from >= to) continue;
    fill(static_cast<int32_t>(y), static_cast<int32_t>(from), static_cast<int32_t>(to));
  }
}

// Draws a horizontal or vertical one-pixel solid line as spans. False means nothing was drawn and
// DrawLine must go on; true also covers a line that turned out empty or out of sight.
bool TQtCanvas::DrawAxisLine(TPoint from, TPoint to)
{
  const TPen& pen = Pen();
  if (pen.Width > 1 || pen.Style != TPenStyle::Solid || (from.X != to.X && from.Y != to.Y) || !rasterDevice_ ||
      !WritesOwnPixels() || EffectiveRasterOp() != TRasterOp::Copy)
    return false;
  // The pixels from the start up to the end, without it, and only as far as they can show.
  const TRect visible = VisibleArea();
  const bool horizontal = from.Y == to.Y;
  const int32_t a = Limited(horizontal ? from.X : from.Y);
  const int32_t b = Limited(horizontal ? to.X : to.Y);
  // The start is included and the end left out in both directions: 4 to 10 covers 4 to 9, and 10
  // to 4 covers 5 to 10. Equal ends give an empty range, so nothing is painted.
  const int32_t low = std::max(a < b ? a : b + 1, horizontal ? visible.Left : visible.Top);
  const int32_t high = std::min(a < b ? b : a + 1, horizontal ? visible.Right : visible.Bottom);
  lineSpans_.clear();
  if (horizontal) {
    if (low < high) lineSpans_.push_back({from.Y, low, high});
  } else {
    // A vertical line needs one span per row, so cutting it to the visible rows first also bounds
    // the length of the list.
    for (int32_t y = low; y < high; ++y) lineSpans_.push_back({y, from.X, from.X + 1});
  }
  PaintSpans(lineSpans_, TBrush::SolidBrush(pen.Color));
  return true;
}

// True means the stroke is finished and the caller must not draw it again; false leaves the
// surface untouched. The spans share lineSpans_ with DrawAxisLine, which is emptied before each
// use.
bool TQtCanvas::DrawWideLines(std::span<const TPoint> points, bool closed)
{
  const TPen& pen = Pen();
  // Only where the spans go straight into our pixels: through the painter, one fill per row would cost more
  // than Qt's stroker saves.
  if (pen.Width <= 1 || pen.Style != TPenStyle::Solid || !WritesOwnPixels() || EffectiveRasterOp() != TRasterOp::Copy)
    return false;
  lineSpans_.clear();
  RasteriseWideLines(points, closed, pen.Width, VisibleArea(), lineSpans_);
  PaintSpans(lineSpans_, TBrush::SolidBrush(pen.Color));
  return true;
}

void TQtCanvas::DrawLine(TPoint from, TPoint to)
{
  if (DrawAxisLine(from, to)) return;
  const TPoint ends[] = {from, to};
  if (DrawWideLines(ends, false)) return;
  if (!SelectPen()) return;
  if (Pen().Width > 1 || !rasterDevice_) {
    painter_->drawLine(QPointF(from.X + 0.5, from.Y + 0.5), QPointF(to.X + 0.5, to.Y + 0.5));
    return;
  }
  // The pixel must be read before the line covers it. Putting it back leaves the end point to a
  // following line, so a combining pen does not hit the shared pixel twice in a chain.
  const auto end = SavePixel(to);
  painter_->drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
  if (end) std::copy_n(end->Bytes, target_.BitsPerPixel / 8, end->Address);
}

void TQtCanvas::Polyline(std::span<const TPoint> points)
{
  if (points.size() < 2 || DrawWideLines(points, false) || !SelectPen()) return;
  const bool onePixel = Pen().Width <= 1 && Pen().Style == TPenStyle::Solid;
  // In a closed line the last pixel is also the first one, which has to stay painted, so nothing
  // is saved then.
  const auto end = !onePixel || points.back() == points.front() ? std::nullopt : SavePixel(points.back());
  if (!onePixel || !rasterDevice_ || EffectiveRasterOp() != TRasterOp::Copy) {
    // One path, so that round joins and dash patterns run on across the vertices and a combining pen
    // meets every pixel once.
    painter_->drawPolyline(Shifted(points, StrokeOffset()));
  } else {
    // Separate segments, each with both ends: a connected path would drop some vertex pixels.
    QList<QLine> segments;
    segments.reserve(static_cast<qsizetype>(points.size() - 1));
    // Neighbouring segments both paint their common vertex. That is harmless here only because
    // this branch is limited to plain copying; under Xor the second pass would undo the first.
    for (size_t i = 1; i < points.size(); ++i)
      segments.append(QLine(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y));
    painter_->drawLines(segments);
  }
  if (end) std::copy_n(end->Bytes, target_.BitsPerPixel / 8, end->Address);
}

void TQtCanvas::Polygon(std::span<const TPoint> points)
{
  if (points.size() < 2) return;
  const Qt::FillRule rule = ToFillRule(PolyFillMode());
  // The fill comes first and without a pen, so that the outline drawn afterwards lies on top of
  // it. SelectPen below replaces the empty pen again.
  if (Brush().Style != TBrushStyle::Clear) {
    SelectBrush();
    UseRasterOp(RasterOp());
    painter_->setPen(Qt::NoPen);
    painter_->drawPolygon(FillArea(points), rule);
  }
  if (DrawWideLines(points, true) || !SelectPen()) return;
  // Without this, drawPolygon would fill the area a second time along with the outline.
  painter_->setBrush(Qt::NoBrush);
  if (Pen().Width > 1 || Pen().Style != TPenStyle::Solid || !rasterDevice_ ||
      EffectiveRasterOp() != TRasterOp::Copy) {
    painter_->drawPolygon(Shifted(points, StrokeOffset()), rule);
    return;
  }
  QList<QLine> edges;
  edges.reserve(static_cast<qsizetype>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    const TPoint& a = points[i];
    // The modulo closes the figure: with three points the last edge runs from point 2 back to
    // point 0.
    const TPoint& b = points[(i + 1) % points.size()];
    edges.append(QLine(a.X, a.Y, b.X, b.Y));
  }
  painter_->drawLines(edges);
}

void TQtCanvas::PolyBezier(std::span<const TPoint> points)
{
  if (points.size() < 4 || !SelectPen()) return;
  const double o = StrokeOffset();
  auto at = [&](size_t i) { return QPointF(points[i].X + o, points[i].Y + o); };
  QPainterPath path(at(0));
  // The first point starts the curve and each further three make one segment: two control points
  // and an end. An incomplete group is ignored, so of six points only the first four are drawn.
  for (size_t i = 1; i + 2 < points.size(); i += 3) path.cubicTo(at(i), at(i + 1), at(i + 2));
  painter_->setBrush(Qt::NoBrush);
  painter_->drawPath(path);
}

void TQtCanvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  left = Limited(left), top = Limited(top), right = Limited(right), bottom = Limited(bottom);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right == left || bottom == top) return;
  // The argument is evaluated before the call, so FigureRect has selected brush, pen and raster
  // operation by the time the rectangle is drawn.
  painter_->drawRect(FigureRect(left, top, right, bottom));
}

// Ellipses and rounded rectangles: rasterised here when the pixels land on whole device pixels and the
// pen is solid (or absent), through Qt's curves otherwise (turned or scaled drawing, dashed outlines).
void TQtCanvas::DrawOutlinedFigure(int32_t left, int32_t top, int32_t right, int32_t bottom, double cornerWidth,
                                   double cornerHeight)
{
  left = Limited(left), top = Limited(top), right = Limited(right), bottom = Limited(bottom);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right == left || bottom == top) return;
  const bool hasPen = Pen().Style != TPenStyle::Clear;
  if (rasterDevice_ && PixelShift() && (!hasPen || Pen().Style == TPenStyle::Solid)) {
    // A pen width of -1 stands for no outline, as distinct from the narrow widths 0 and 1.
    // Interior and outline come back separately and are painted in that order, each with its own
    // colour.
    RasteriseFigure(left, top, right, bottom, cornerWidth, cornerHeight, hasPen ? Pen().Width : -1, VisibleArea(),
                    shapePixels_);
    PaintSpans(shapePixels_.Interior, Brush());
    PaintSpans(shapePixels_.Outline, TBrush::SolidBrush(Pen().Color));
    return;
  }
  QRectF rect = FigureRect(left, top, right, bottom);
  // Without an outline the figure is a pure fill and takes the same half-pixel shift as FillArea.
  if (!hasPen && rasterDevice_) rect.translate(-0.5, -0.5);
  // The radius is held to half the side of the rectangle actually drawn. An ellipse 10 wide with a
  // pen has a rectangle 9 wide, so its radius becomes 4.5 instead of 5.
  const double rx = std::min(cornerWidth / 2.0, rect.width() / 2.0);
  const double ry = std::min(cornerHeight / 2.0, rect.height() / 2.0);
  painter_->drawRoundedRect(rect, rx, ry, Qt::AbsoluteSize);
}

void TQtCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  // An ellipse is a rounded rectangle whose corners take up the whole box. The sizes are absolute
  // because the edges may still be in reverse order here.
  DrawOutlinedFigure(left, top, right, bottom, std::abs(double(right) - left), std::abs(double(bottom) - top));
}

void TQtCanvas::RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          int32_t cornerWidth, int32_t cornerHeight)
{
  if (cornerWidth <= 0 || cornerHeight <= 0) {
    Rectangle(left, top, right, bottom);
    return;
  }
  DrawOutlinedFigure(left, top, right, bottom, cornerWidth, cornerHeight);
}

void TQtCanvas::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int32_t startX, int32_t startY, int32_t endX, int32_t endY)
{
  left = Limited(left), top = Limited(top), right = Limited(right), bottom = Limited(bottom);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right == left || bottom == top || !SelectPen()) return;
  const double cx = (double(left) + right) / 2;
  const double cy = (double(top) + bottom) / 2;
  const double start = RayAngle(cx, cy, startX, startY);
  // The arc runs counter-clockwise from the start ray to the end ray, so the span is brought into
  // the range above 0 up to 360: from 90 to 0 degrees gives -90, which becomes 270.
  double span = RayAngle(cx, cy, endX, endY) - start;
  while (span <= 0) span += 360; // equal rays draw the whole ellipse
  if (rasterDevice_ && PixelShift() && Pen().Style == TPenStyle::Solid) {
    // The outline of the whole ellipse is rasterised and then cut to the angles, so an arc covers
    // exactly pixels that the full ellipse would have.
    RasteriseFigure(left, top, right, bottom, double(right) - left, double(bottom) - top, Pen().Width, VisibleArea(),
                    shapePixels_);
    PaintSpans(ClipToAngles(shapePixels_.Outline, cx, cy, start, span), TBrush::SolidBrush(Pen().Color));
    return;
  }
  const double o = StrokeOffset();
  const QRectF rect(left + o, top + o, right - left - 1, bottom - top - 1);
  painter_->setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, so 90 degrees are passed as 1440.
  painter_->drawArc(rect, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
}

void TQtCanvas::FillRect(const TRect& given)
{
  const TRect rect = Limited(given);
  // Unlike Rectangle, a box with its edges reversed is not turned round but paints nothing;
  // FrameRect relies on this for very small boxes. The raster operation is ignored and the fill is
  // a plain copy.
  if (rect.Width() <= 0 || rect.Height() <= 0 || Brush().Style == TBrushStyle::Clear) return;
  SelectBrush();
  UseRasterOp(TRasterOp::Copy);
  painter_->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), qbrush_);
}

void TQtCanvas::FrameRect(const TRect& given)
{
  const TRect rect = Limited(given);
  const int32_t w = rect.Width();
  const int32_t h = rect.Height();
  if (w <= 0 || h <= 0) return;
  FillRect({rect.Left, rect.Top, rect.Right, rect.Top + 1});
  FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
  // The sides leave out the rows already painted: a box 10 by 5 gets two strips of 10 by 1 and two
  // of 1 by 3. For a height of 1 or 2 the sides have no rows left and FillRect skips them.
  FillRect({rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom - 1});
  FillRect({rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom - 1});
}

void TQtCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
  UseRasterOp(TRasterOp::Copy);
  painter_->fillRect(QRect(Limited(x), Limited(y), 1, 1), ToQColor(color));
}

TColor TQtCanvas::GetPixel(int32_t x, int32_t y) const
{
  const auto* image = dynamic_cast<const QImage*>(painter_->device());
  // x and y are pixels of the image itself, with no world transform applied. A device that is not
  // an image, a scratch canvas and a position outside all give clNone.
  if (image == nullptr || scratch_ || !image->valid(x, y)) return clNone;
  const QRgb rgb = image->pixel(x, y);
  return RGBColor(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                  static_cast<uint8_t>(qBlue(rgb)));
}

TQtFace& TQtCanvas::CurrentFace()
{
  // The face is looked up only while face_ is null, so a change of font has to reset face_ or text
  // keeps its old face.
  if (face_ == nullptr) face_ = &faces_.Face(Font());
  return *face_;
}

void TQtCanvas::TextOut(int32_t x, int32_t y, std::string_view text)
{
  if (text.empty()) return;
  x = Limited(x);
  y = Limited(y);
  const bool turned = Font().Escapement != 0;
  // Cached glyphs draw what the string draws only under a shift (QtTextCache.h), and only onto pixels:
  // vector devices (SVG, PDF) keep text as text only when they are given the string.
  const QPaintEngine* engine = painter_->paintEngine();
  const bool shifted = !turned && painter_->worldTransform().type() <= QTransform::TxTranslate &&
                       engine != nullptr && engine->type() == QPaintEngine::Raster;
  TQtFace& face = CurrentFace();
  const TQtShapedText& shaped = shifted ? face.Shape(text) : face.Measure(text);
  const int width = shaped.Width;
  const int ascent = face.TextMetrics().Ascent;
  const int descent = face.TextMetrics().Descent;

  // Offsets of the left end of the baseline from the reference point, in the direction of the text.
  int dx = 0;
  const THorizontalTextAlign horizontal = TextAlign().Horizontal;
  // Integer division rounds towards zero: a width of 7 moves the text left by 3.
  if (horizontal == THorizontalTextAlign::Center) dx = -width / 2;
  if (horizontal == THorizontalTextAlign::Right) dx = -width;
  int dy = 0;
  // dy leads from the reference point to the baseline: down by the ascent when the point marks the
  // top, up by the descent when it marks the bottom, and zero otherwise.
  if (TextAlign().Vertical == TVerticalTextAlign::Top) dy = ascent;
  if (TextAlign().Vertical == TVerticalTextAlign::Bottom) dy = -descent;

  // Turned text moves the origin to the reference point and keeps dx and dy relative to it, so the
  // alignment turns with the text. Escapement is in tenths of a degree counter-clockwise while Qt
  // turns clockwise, so 900 becomes -90 and the text reads upwards.
  if (turned) {
    painter_->save();
    painter_->translate(x, y);
    painter_->rotate(-(Font().Escapement / 10.0));  // negated as a real: -INT_MIN is no integer
  } else {
    dx += x;
    dy += y;
  }
  UseRasterOp(TRasterOp::Copy);
  // A brush that is not clear paints the box behind the text, from the ascent above the baseline
  // to the descent below it.
  if (Brush().Style != TBrushStyle::Clear) {
    SelectBrush();
    painter_->fillRect(QRect(dx, dy - ascent, width, ascent + descent), qbrush_);
  }
  painter_->setPen(ToQColor(Font().Color));
  const QPointF baseline(dx, dy);
  // Empty glyph runs fall back to drawing the string, as turned text and vector devices do.
  if (shifted && !shaped.Glyphs.isEmpty()) {
    for (const QGlyphRun& run : shaped.Glyphs) painter_->drawGlyphRun(baseline, run);
  } else {
    painter_->setFont(face.Font());
    painter_->drawText(baseline, shaped.Unicode);
  }
  if (turned) painter_->restore();
}

TSize TQtCanvas::TextExtent(std::string_view text)
{
  TQtFace& face = CurrentFace();
  // The height comes from the face and not from the text, so an empty string still has the height
  // of a line.
  return {face.Measure(text).Width, face.LineHeight()};
}

TTextMetrics TQtCanvas::TextMetrics()
{
  return CurrentFace().TextMetrics();
}

void TQtCanvas::DrawPicture(const QRectF& dest, const QImage& picture, const QRectF& source, bool smooth)
{
  painter_->save();
  UseRasterOp(TRasterOp::Copy);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, smooth && fidelity_ == TColorFidelity::Display);
  // A target given right to left or bottom to top mirrors the picture.
  const QRectF target = dest.normalized();
  // Scaling by -1 about the centre maps the target onto itself: with a target from 10 to 30 the
  // centre is 20, and column 10 changes places with 30. The restore at the end undoes this
  // transform along with the smoothing hint and the raster operation.
  if (dest.width() < 0 || dest.height() < 0) {
    painter_->translate(target.center());
    painter_->scale(dest.width() < 0 ? -1 : 1, dest.height() < 0 ? -1 : 1);
    painter_->translate(-target.center());
  }
  painter_->drawImage(target, picture, source);
  painter_->restore();
}

void TQtCanvas::StretchDraw(const TRect& dest, const TPixelBufferView& picture, bool smooth)
{
  StretchDraw(dest, picture, TRect{0, 0, picture.Width, picture.Height}, smooth);
}

void TQtCanvas::StretchDraw(const TRect& given, const TPixelBufferView& picture, const TRect& source, bool smooth)
{
  const TRect dest = Limited(given);
  // Only zero sizes are turned away; negative ones go on to DrawPicture, which mirrors.
  if (picture.IsEmpty() || dest.Width() == 0 || dest.Height() == 0) return;
  const QImage image = WrapPixels(picture, false);
  DrawPicture(QRectF(dest.Left, dest.Top, dest.Width(), dest.Height()), image,
              QRectF(source.Left, source.Top, source.Width(), source.Height()), smooth);
}

// Blended pixels would decode as other objects on the hit canvas, so exact canvases leave these out.
void TQtCanvas::AlphaBlend(const TRect& given, const TPixelBufferView& picture, uint8_t opacity, bool premultiplied)
{
  const TRect dest = Limited(given);
  if (fidelity_ == TColorFidelity::Exact || picture.IsEmpty() || dest.Width() == 0 || dest.Height() == 0) return;
  if (premultiplied && picture.BitsPerPixel != 32) throw Exception(LookupString("Unsupported pixel format"));
  const QImage image = WrapPixels(picture, premultiplied);
  // This outer save is needed for the opacity, which is set before DrawPicture makes its own save
  // and so would outlast it.
  painter_->save();
  painter_->setOpacity(opacity / 255.0);
  DrawPicture(QRectF(dest.Left, dest.Top, dest.Width(), dest.Height()), image,
              QRectF(0, 0, picture.Width, picture.Height), false);
  painter_->restore();
}

void TQtCanvas::SetWorldTransform(const TXForm& transform)
{
  transform_ = transform;
  const QTransform world(transform.eM11, transform.eM12, transform.eM21, transform.eM22, transform.eDx, transform.eDy);
  // Qt applies the left factor first, so points go through the given transform and then through
  // the one the painter came with. transform_ holds the given part alone, and that is what
  // PixelShift tests.
  painter_->setWorldTransform(world * baseTransform_);
}

TXForm TQtCanvas::WorldTransform() const
{
  return transform_;
}

void TQtCanvas::IntersectClipRect(const TRect& rect)
{
  const QRect clip(rect.Left, rect.Top, std::max(0, rect.Width()), std::max(0, rect.Height()));
  painter_->setClipRect(clip, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  const auto shift = PixelShift();
  // A turned or scaled rectangle cannot be described by whole device pixels, so clip_ is left as
  // it was and marked unusable through clipIsRect_. Later calls here do not set the mark back;
  // only RestoreDeviceState can.
  if (!shift) {
    clipIsRect_ = false;
    return;
  }
  TRect device{rect.Left + shift->X, rect.Top + shift->Y, rect.Right + shift->X, rect.Bottom + shift->Y};
  if (clip_) {
    device = {std::max(device.Left, clip_->Left), std::max(device.Top, clip_->Top),
              std::min(device.Right, clip_->Right), std::min(device.Bottom, clip_->Bottom)};
  }
  // Rectangles that do not meet would leave right before left: 0 to 10 cut with 20 to 30 gives 20
  // to 10, which is stored as the empty range 20 to 20.
  device.Right = std::max(device.Right, device.Left);
  device.Bottom = std::max(device.Bottom, device.Top);
  clip_ = device;
}

// Qt clips only by intersecting or replacing, so the clip becomes everything that can still show minus the
// rectangle. The result is no longer one rectangle: figures then reach the pixels through the painter.
void TQtCanvas::ExcludeClipRect(const TRect& given)
{
  const TRect rect = Limited(given);
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  // The visible area holds only the bounding box of an existing clip, so the old clip has to be
  // intersected below; replacing it would bring back pixels that an irregular clip had removed.
  const TRect area = VisibleArea();
  const QRegion kept = QRegion(area.Left, area.Top, area.Width(), area.Height()) -
                       QRegion(rect.Left, rect.Top, rect.Width(), rect.Height());
  painter_->setClipRegion(kept, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  clipIsRect_ = false;
}

// The clip takes the pixels that a fill of the polygons would paint.
void TQtCanvas::IntersectClipPolygons(std::span<const std::vector<TPoint>> polygons, TPolyFillMode rule)
{
  QPainterPath area;
  area.setFillRule(ToFillRule(rule));
  for (const std::vector<TPoint>& polygon : polygons) {
    // addPolygon leaves the outline open, so the subpath is closed explicitly.
    area.addPolygon(FillArea(polygon));
    area.closeSubpath();
  }
  painter_->setClipPath(area, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  clipIsRect_ = false;
}

void TQtCanvas::SaveDeviceState()
{
  // The painter keeps its own transform and clip on its stack; the three fields that mirror them
  // go on a parallel one. Both stacks must grow and shrink together, or PaintSpans would write
  // with a shift or clip that the painter no longer has.
  painter_->save();
  savedDeviceStates_.push_back({transform_, clip_, clipIsRect_});
}

void TQtCanvas::RestoreDeviceState()
{
  painter_->restore();
  // With nothing saved, the tracked transform and clip stay as they are.
  if (savedDeviceStates_.empty()) return;
  transform_ = savedDeviceStates_.back().Transform;
  clip_ = savedDeviceStates_.back().Clip;
  clipIsRect_ = savedDeviceStates_.back().ClipIsRect;
  savedDeviceStates_.pop_back();
}

} // namespace vt
