/*
 * Turns QPainter calls into SVG text written straight to a stream, through a paint engine that
 * TSvgDevice owns. The engine keeps the current pen, brush, transform, opacity and clip from
 * updateState, and the draw calls build their elements from them as strings. Each shape carries
 * its own transform and opacity, while the clip is a surrounding group that SetClip closes and
 * opens anew. Writing to the stream happens inside Guarded, which keeps the first exception and
 * skips all later steps, so the caller has to call Rethrow once painting has ended.
 */
#include "export/SvgOutput.h"

#include "foundation/Errors.h"
#include "foundation/Streams.h"
#include "foundation/TextFormat.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace vt {

namespace {

constexpr double MillimetresPerInch = 25.4;
// Coordinates beyond this are clamped; the canvas keeps figures far within it.
constexpr double CoordinateLimit = 1e9;

// A number with at most three decimals and no trailing zeros, whatever the process's locale says.
void AppendNumber(std::string& out, double value)
{
  // NaN and infinities become 0, since an SVG number cannot express them. The clamp keeps the text
  // short: a limit value such as -1000000000.000 takes 15 of the 32 characters.
  value = std::isfinite(value) ? std::clamp(value, -CoordinateLimit, CoordinateLimit) : 0.0;
  char text[32];
  // Three decimals are always written, so the point stops the stripping of zeros: 100 goes from
  // "100.000" through "100." to "100", and 2.5 ends as "2.5".
  char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  // A tiny negative value such as -0.0004 rounds to "-0.000" and is stripped to "-0"; it is
  // written as plain 0.
  if (end - text == 2 && text[0] == '-' && text[1] == '0') {
    out += '0';
    return;
  }
  out.append(text, end);
}

void AppendAttribute(std::string& out, const char* name, double value)
{
  out += ' ';
  out += name;
  out += "=\"";
  AppendNumber(out, value);
  out += '"';
}

// Copies value as it is, so the caller must pass text without quotes, ampersands or angle
// brackets; free text goes through AppendEscaped instead.
void AppendAttribute(std::string& out, const char* name, std::string_view value)
{
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

// Text as XML character data or an attribute value. Characters that XML cannot carry are left out.
void AppendEscaped(std::string& out, const QString& text)
{
  const QByteArray utf8 = text.toUtf8();
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character are
        // 0x80 or above and would otherwise count as negative and be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
}

std::string ColorText(const QColor& color)
{
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text = "#";
  for (const int channel : {color.red(), color.green(), color.blue()}) {
    // Two hex digits per channel: 200 gives 12 and 8, so "c8". Alpha has no place in this form.
    text += Hex[channel >> 4];
    text += Hex[channel & 15];
  }
  return text;
}

void AppendPoints(std::string& out, const QPointF* points, int count)
{
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    AppendNumber(out, points[i].x());
    out += ',';
    AppendNumber(out, points[i].y());
  }
}

// Qt stores a cubic curve as one CurveToElement followed by two CurveToDataElements, so the letter
// C is followed by three points, as in "M0 0C1 1 2 2 3 3". The letters are the absolute commands,
// and each also separates its number from the one before.
std::string PathData(const QPainterPath& path)
{
  std::string d;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement: d += 'M'; break;
      case QPainterPath::LineToElement: d += 'L'; break;
      case QPainterPath::CurveToElement: d += 'C'; break;
      case QPainterPath::CurveToDataElement: d += ' '; break;
    }
    AppendNumber(d, e.x);
    d += ' ';
    AppendNumber(d, e.y);
  }
  return d;
}

QByteArray PngBase64(const QImage& image)
{
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // QImage reports failure by its return value; raising here lets Guarded keep it like a stream
  // error.
  if (!image.save(&buffer, "PNG")) throw Exception(LookupString("The picture cannot be drawn"));
  return png.toBase64();
}

} // namespace

// Calls come in the order begin, then updates of the state and draw calls, then end. Qt reports
// only what changed, so the members hold the state between updates. The stream is held by
// reference and must outlive the painting.
class TSvgPaintEngine : public QPaintEngine {
public:
  TSvgPaintEngine(TBaseStream& out, const TSvgPage& page)
      : QPaintEngine(AllFeatures & ~(PerspectiveTransform | PorterDuff | BlendModes | RasterOpModes)),
        out_(out), page_(page)
  {
  }

  Type type() const override { return QPaintEngine::SVG; }

  bool begin(QPaintDevice*) override
  {
    Guarded([&] {
      std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"";
      // Width and height give the physical size, while the viewBox makes one user unit one pixel:
      // 960 pixels at 96 dpi give a width of 254mm and a viewBox 960 wide.
      AppendNumber(header, Millimetres(page_.Width));
      header += "mm\" height=\"";
      AppendNumber(header, Millimetres(page_.Height));
      header += "mm\" viewBox=\"0 0 ";
      AppendNumber(header, page_.Width);
      header += ' ';
      AppendNumber(header, page_.Height);
      header += "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\">\n";
      header += "<title>";
      AppendEscaped(header, QString::fromStdString(page_.Title));
      header += "</title>\n";
      Write(header);
    });
    // True even after a failure: painting goes on with its steps skipped, and the error waits for
    // Rethrow.
    return true;
  }

  bool end() override
  {
    Guarded([&] {
      // An open clip group has to be closed before the root element, or the XML would not be well
      // formed.
      CloseClipGroup();
      Write("</svg>\n");
    });
    return true;
  }

  void updateState(const QPaintEngineState& state) override
  {
    Guarded([&] {
      const DirtyFlags flags = state.state();
      if (flags & DirtyPen) pen_ = state.pen();
      if (flags & DirtyBrush) brush_ = state.brush();
      if (flags & DirtyBrushOrigin) brushOrigin_ = state.brushOrigin();
      if (flags & DirtyTransform) transform_ = state.transform();
      if (flags & DirtyOpacity) opacity_ = state.opacity();
      if (flags & DirtyHints) smoothPictures_ = state.renderHints() & QPainter::SmoothPixmapTransform;
      // The transform of this update applies to its clip, so it is taken first.
      if (flags & DirtyClipEnabled && !state.isClipEnabled()) SetClip(std::nullopt);
      if (flags & DirtyClipRegion) {
        QPainterPath area;
        area.addRegion(state.clipRegion());
        CombineClip(state.clipOperation(), area);
      }
      if (flags & DirtyClipPath) CombineClip(state.clipOperation(), state.clipPath());
    });
  }

  void drawPath(const QPainterPath& path) override
  {
    Guarded([&] {
      std::string element = "<path";
      AppendAttribute(element, "d", PathData(path));
      AppendFill(element, path.fillRule());
      AppendStroke(element);
      Emit(element);
    });
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
  {
    Guarded([&] {
      std::string element = mode == PolylineMode ? "<polyline points=\"" : "<polygon points=\"";
      AppendPoints(element, points, count);
      element += '"';
      if (mode == PolylineMode) {
        element += " fill=\"none\"";
      } else {
        AppendFill(element, mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
      }
      AppendStroke(element);
      Emit(element);
    });
  }

  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
  {
    const std::vector<QPointF> converted(points, points + std::max(count, 0));
    drawPolygon(converted.data(), count, mode);
  }

  void drawRects(const QRectF* rects, int count) override
  {
    Guarded([&] {
      for (int i = 0; i < count; ++i) {
        std::string element = "<rect";
        AppendAttribute(element, "x", rects[i].x());
        AppendAttribute(element, "y", rects[i].y());
        AppendAttribute(element, "width", rects[i].width());
        AppendAttribute(element, "height", rects[i].height());
        AppendFill(element, Qt::WindingFill);
        AppendStroke(element);
        Emit(element);
      }
    });
  }

  void drawRects(const QRect* rects, int count) override
  {
    std::vector<QRectF> converted(rects, rects + std::max(count, 0));
    drawRects(converted.data(), count);
  }

  void drawLines(const QLineF* lines, int count) override
  {
    Guarded([&] {
      QPainterPath path;
      for (int i = 0; i < count; ++i) {
        path.moveTo(lines[i].p1());
        path.lineTo(lines[i].p2());
      }
      std::string element = "<path";
      AppendAttribute(element, "d", PathData(path));
      // SVG fills shapes with black by default, so a path made of lines has to refuse the fill.
      element += " fill=\"none\"";
      AppendStroke(element);
      Emit(element);
    });
  }

  void drawLines(const QLine* lines, int count) override
  {
    std::vector<QLineF> converted(lines, lines + std::max(count, 0));
    drawLines(converted.data(), count);
  }

  void drawEllipse(const QRectF& r) override
  {
    Guarded([&] {
      std::string element = "<ellipse";
      AppendAttribute(element, "cx", r.center().x());
      AppendAttribute(element, "cy", r.center().y());
      AppendAttribute(element, "rx", r.width() / 2);
      AppendAttribute(element, "ry", r.height() / 2);
      AppendFill(element, Qt::WindingFill);
      AppendStroke(element);
      Emit(element);
    });
  }

  void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }

  // Points are squares of the pen's width in its colour.
  void drawPoints(const QPointF* points, int count) override
  {
    Guarded([&] {
      if (pen_.style() == Qt::NoPen) return;
      // Even a zero-width pen leaves a mark of one unit, centred on the point: at (10, 10) with
      // width 4 the square runs from 8 to 12 in both directions.
      const double size = std::max(1.0, pen_.widthF());
      for (int i = 0; i < count; ++i) {
        std::string element = "<rect";
        AppendAttribute(element, "x", points[i].x() - size / 2);
        AppendAttribute(element, "y", points[i].y() - size / 2);
        AppendAttribute(element, "width", size);
        AppendAttribute(element, "height", size);
        AppendAttribute(element, "fill", ColorText(pen_.color()));
        Emit(element);
      }
    });
  }

  void drawPoints(const QPoint* points, int count) override
  {
    std::vector<QPointF> converted(points, points + std::max(count, 0));
    drawPoints(converted.data(), count);
  }

  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override
  {
    drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
  }

  void drawImage(const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
  {
    Guarded([&] {
      // Only the part inside the image can be copied; toAlignedRect widens fractional edges
      // outwards to whole pixels, and an empty part draws nothing.
      const QRect part = source.toAlignedRect().intersected(image.rect());
      if (part.isEmpty()) return;
      std::string element = "<image";
      AppendAttribute(element, "x", r.x());
      AppendAttribute(element, "y", r.y());
      AppendAttribute(element, "width", r.width());
      AppendAttribute(element, "height", r.height());
      // SVG keeps the aspect ratio by default; without this, the picture would not fill a
      // rectangle of another shape.
      element += " preserveAspectRatio=\"none\"";
      if (!smoothPictures_) element += " image-rendering=\"optimizeSpeed\" style=\"image-rendering:pixelated\"";
      // Emit adds the transform and opacity for the plain shapes; this element does not end
      // through it, so they are added here.
      AppendCommon(element);
      element += " xlink:href=\"data:image/png;base64,";
      Write(element);
      const QByteArray data = PngBase64(part == image.rect() ? image : image.copy(part));
      Write({data.constData(), static_cast<size_t>(data.size())});
      Write("\"/>\n");
    });
  }

  void drawTextItem(const QPointF& p, const QTextItem& item) override
  {
    Guarded([&] {
      const QFont font = item.font();
      // pixelSize is -1 for a font sized in points, which is then converted, since a user unit is
      // a pixel: 12 points at 96 dpi give 16.
      const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * page_.Dpi / 72;
      std::string element = "<text";
      AppendAttribute(element, "x", p.x());
      AppendAttribute(element, "y", p.y());
      element += " font-family=\"";
      AppendEscaped(element, font.family());
      element += '"';
      AppendAttribute(element, "font-size", size);
      if (font.bold()) element += " font-weight=\"bold\"";
      if (font.italic()) element += " font-style=\"italic\"";
      std::string decoration;
      if (item.renderFlags() & QTextItem::Underline || font.underline()) decoration += " underline";
      if (item.renderFlags() & QTextItem::Overline || font.overline()) decoration += " overline";
      if (item.renderFlags() & QTextItem::StrikeOut || font.strikeOut()) decoration += " line-through";
      // Each word was added with a space in front, so the first character is cut off: " underline
      // overline" becomes "underline overline".
      if (!decoration.empty()) AppendAttribute(element, "text-decoration", std::string_view(decoration).substr(1));
      AppendAttribute(element, "fill", ColorText(pen_.color()));
      if (pen_.color().alpha() < 255) AppendAttribute(element, "fill-opacity", pen_.color().alphaF());
      AppendCommon(element);
      // Without this, SVG collapses runs of spaces and trims the ends.
      element += " xml:space=\"preserve\">";
      AppendEscaped(element, item.text());
      element += "</text>\n";
      Write(element);
    });
  }

  void Rethrow() const
  {
    if (failure_) std::rethrow_exception(failure_);
  }

private:
  // Runs a step unless an earlier one failed, and keeps what it throws. It is noexcept because
  // Qt's painter code, which lies between the caller and this engine, is not made for exceptions
  // passing through it. A return inside a step leaves only that step.
  template <class TStep>
  void Guarded(TStep&& step) noexcept
  {
    if (failure_) return;
    try {
      step();
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  // A resolution of zero or less falls back to 96, which keeps the division valid and the size
  // positive.
  double Millimetres(int pixels) const { return pixels * MillimetresPerInch / (page_.Dpi > 0 ? page_.Dpi : 96); }

  void Write(std::string_view text) { out_.Write(text.data(), static_cast<int64_t>(text.size())); }

  // Closes an element whose attributes are complete.
  void Emit(std::string& element)
  {
    AppendCommon(element);
    element += "/>\n";
    Write(element);
  }

  // The geometry is written untransformed, so the element needs the matrix. The order m11, m12,
  // m21, m22, dx, dy is that of SVG's a to f. Each number is followed by a space, and the last
  // space is overwritten by the closing parenthesis.
  void AppendCommon(std::string& element) const
  {
    if (!transform_.isIdentity()) {
      element += " transform=\"matrix(";
      for (const double v : {transform_.m11(), transform_.m12(), transform_.m21(), transform_.m22(), transform_.dx(),
                             transform_.dy()}) {
        AppendNumber(element, v);
        element += ' ';
      }
      element.back() = ')';
      element += '"';
    }
    if (opacity_ < 1) AppendAttribute(element, "opacity", opacity_);
  }

  // Must run while the element is still only a string: for a texture, PatternOf writes the
  // definition to the stream, which so lands before the element that refers to it.
  void AppendFill(std::string& element, Qt::FillRule rule)
  {
    switch (brush_.style()) {
      case Qt::NoBrush: element += " fill=\"none\""; return;
      case Qt::TexturePattern: AppendAttribute(element, "fill", "url(#" + PatternOf(brush_) + ")"); break;
      default: AppendAttribute(element, "fill", ColorText(brush_.color())); break;
    }
    if (brush_.style() != Qt::TexturePattern && brush_.color().alpha() < 255)
      AppendAttribute(element, "fill-opacity", brush_.color().alphaF());
    // Non-zero winding is SVG's default, so only even-odd needs saying.
    if (rule == Qt::OddEvenFill) element += " fill-rule=\"evenodd\"";
  }

  void AppendStroke(std::string& element) const
  {
    if (pen_.style() == Qt::NoPen) {
      element += " stroke=\"none\"";
      return;
    }
    AppendAttribute(element, "stroke", ColorText(pen_.color()));
    if (pen_.color().alpha() < 255) AppendAttribute(element, "stroke-opacity", pen_.color().alphaF());
    // Qt draws a pen of width 0 one pixel wide, while SVG draws nothing for a stroke width of
    // zero.
    const double width = pen_.widthF() > 0 ? pen_.widthF() : 1.0;
    AppendAttribute(element, "stroke-width", width);
    // One-pixel lines stay one pixel wide under any transform, as on the screen.
    if (pen_.isCosmetic()) element += " vector-effect=\"non-scaling-stroke\"";
    switch (pen_.capStyle()) {
      case Qt::SquareCap: element += " stroke-linecap=\"square\""; break;
      case Qt::RoundCap: element += " stroke-linecap=\"round\""; break;
      default: break;
    }
    switch (pen_.joinStyle()) {
      case Qt::RoundJoin: element += " stroke-linejoin=\"round\""; break;
      case Qt::BevelJoin: element += " stroke-linejoin=\"bevel\""; break;
      default: element += " stroke-linejoin=\"miter\""; break;
    }
    if (pen_.style() != Qt::SolidLine) {
      std::string dashes;
      for (const qreal length : pen_.dashPattern()) {
        // Qt gives dash lengths in pen widths, SVG wants user units: the pattern 4, 2 with a width
        // of 3 becomes "12,6".
        AppendNumber(dashes, length * width);
        dashes += ',';
      }
      if (!dashes.empty()) {
        dashes.pop_back();
        AppendAttribute(element, "stroke-dasharray", dashes);
      }
    }
  }

  // The pattern of a texture brush, defined the first time it is used; it repeats from the brush origin.
  std::string PatternOf(const QBrush& brush)
  {
    const QImage tile = brush.textureImage();
    // The origin is part of the key because it is baked into the definition's x and y; the same
    // tile at another origin needs a pattern of its own.
    const auto key = std::make_tuple(tile.cacheKey(), brushOrigin_.x(), brushOrigin_.y());
    if (const auto known = patterns_.find(key); known != patterns_.end()) return known->second;
    const std::string id = "p" + std::to_string(patterns_.size() + 1);
    std::string pattern = "<defs><pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\"";
    AppendAttribute(pattern, "x", brushOrigin_.x());
    AppendAttribute(pattern, "y", brushOrigin_.y());
    AppendAttribute(pattern, "width", tile.width());
    AppendAttribute(pattern, "height", tile.height());
    pattern += "><image";
    AppendAttribute(pattern, "width", tile.width());
    AppendAttribute(pattern, "height", tile.height());
    pattern += " image-rendering=\"optimizeSpeed\" style=\"image-rendering:pixelated\" xlink:href=\"data:image/png;base64,";
    pattern += PngBase64(tile).toStdString();
    pattern += "\"/></pattern></defs>\n";
    Write(pattern);
    patterns_.emplace(key, id);
    return id;
  }

  void CombineClip(Qt::ClipOperation operation, const QPainterPath& area)
  {
    if (operation == Qt::NoClip) return SetClip(std::nullopt);
    // The clip is kept in device coordinates because its group stands outside the elements'
    // transforms and has none of its own, and because the transform may have changed by the time
    // another clip is intersected with it.
    const QPainterPath device = transform_.map(area);
    // With no clip yet, intersecting gives the area itself, so that case falls through to the
    // replacement.
    if (operation == Qt::IntersectClip && clip_) return SetClip(clip_->intersected(device));
    SetClip(device);
  }

  // Ends the group of the old clip and opens one for the new.
  void SetClip(std::optional<QPainterPath> clip)
  {
    CloseClipGroup();
    clip_ = std::move(clip);
    if (!clip_) return;
    const std::string id = "c" + std::to_string(++clipCount_);
    std::string group = "<defs><clipPath id=\"" + id + "\"><path";
    // An empty clip hides everything, unlike no clip at all; the lone move encloses no area, so
    // nothing shows through it.
    AppendAttribute(group, "d", clip_->isEmpty() ? std::string("M0 0") : PathData(*clip_));
    if (clip_->fillRule() == Qt::OddEvenFill) group += " clip-rule=\"evenodd\"";
    group += "/></clipPath></defs>\n<g clip-path=\"url(#" + id + ")\">\n";
    Write(group);
    clipGroupOpen_ = true;
  }

  void CloseClipGroup()
  {
    if (!clipGroupOpen_) return;
    clipGroupOpen_ = false;
    Write("</g>\n");
  }

  TBaseStream& out_;
  TSvgPage page_;
  std::exception_ptr failure_;

  QPen pen_;
  QBrush brush_;
  QPointF brushOrigin_;
  QTransform transform_;
  double opacity_ = 1;
  bool smoothPictures_ = false;
  std::optional<QPainterPath> clip_; // device coordinates; none while nothing is clipped
  bool clipGroupOpen_ = false;
  int clipCount_ = 0;
  std::map<std::tuple<qint64, double, double>, std::string> patterns_;
};

TSvgDevice::TSvgDevice(TBaseStream& out, const TSvgPage& page)
    : page_(page), engine_(std::make_unique<TSvgPaintEngine>(out, page))
{
}

TSvgDevice::~TSvgDevice() = default;

QPaintEngine* TSvgDevice::paintEngine() const { return engine_.get(); }

void TSvgDevice::Rethrow() const { engine_->Rethrow(); }

int TSvgDevice::metric(PaintDeviceMetric metric) const
{
  // Qt asks for whole numbers, so the resolution is rounded, and the lower bound of 1 keeps the
  // divisions below valid. At 96 dpi, 960 pixels are reported as 254 mm.
  const int dpi = static_cast<int>(std::clamp(std::nearbyint(page_.Dpi), 1.0, 1e6));
  switch (metric) {
    case PdmWidth: return page_.Width;
    case PdmHeight: return page_.Height;
    case PdmWidthMM: return static_cast<int>(std::lround(page_.Width * MillimetresPerInch / dpi));
    case PdmHeightMM: return static_cast<int>(std::lround(page_.Height * MillimetresPerInch / dpi));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi;
    case PdmNumColors: return 0xFFFFFF;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
  }
}

} // namespace vt
