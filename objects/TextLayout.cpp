#include "objects/TextLayout.h"

#include "foundation/Rounding.h"
#include "model/DiagramContainer.h"
#include "model/DocumentUnits.h"
#include "objects/TextMarkup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace vt {

namespace {

constexpr int ScreenPixelsPerInch = 96;
constexpr int PointsPerInch = 72;

// Document units per point of the font size for the raised or lowered size (0.6 f) and the offsets of
// superscripts (0.55 f up) and subscripts (0.18 f down); the full size is UnitsPerPoint.
constexpr double ScriptUnitsPerPoint = 533.4;
constexpr double SuperscriptRisePerPoint = 488.95;
constexpr double SubscriptDropPerPoint = 160.02;

// Where an overline runs, as a part of the character height above the baseline.
constexpr double OverlineHeight = 0.95;

// Shown by "\o" when no overline is open.
constexpr std::string_view Bullet = "\x95";

constexpr std::string_view SymbolFontName = "Symbol";

// Used when a context comes without a default font: the program's default, Arial at 10 points.
const TFont& FallbackFont()
{
  static const TFont font{.Name = "Arial", .Height = FontHeightOfPoints(10)};
  return font;
}

// Positions are computed in 64 bits, so far-off objects cannot overflow; the canvas gets them saturated.
int32_t ToDevice(int64_t v) { return SaturatedInt32(v); }

// Keeps the canvas's pen, brush, font and alignment across a layout, also when drawing raises.
class TCanvasStateGuard {
public:
  explicit TCanvasStateGuard(TCanvas& canvas) : canvas_(canvas) { canvas_.SaveState(); }
  ~TCanvasStateGuard() { canvas_.RestoreState(); }
  TCanvasStateGuard(const TCanvasStateGuard&) = delete;
  TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;

private:
  TCanvas& canvas_;
};

} // namespace

// Integer rounding with halves up, as the platform's multiply-divide does for font sizes.
int32_t FontPointSize(const TFont& font)
{
  const int64_t pixels = std::abs(int64_t(font.Height));
  return SaturatedInt32((pixels * PointsPerInch + ScreenPixelsPerInch / 2) / ScreenPixelsPerInch);
}

int32_t FontHeightOfPoints(int32_t points)
{
  const int64_t p = std::abs(int64_t(points));
  return -SaturatedInt32((p * ScreenPixelsPerInch + PointsPerInch / 2) / PointsPerInch);
}

// One pass over the text. The state of the scan lives here; what both passes share lives in the layout.
class TTextLayout::TPass {
public:
  TPass(TTextLayout& layout, bool drawIt, int64_t top)
    : layout_(layout), canvas_(layout.canvas_), context_(layout.context_),
      defaultFont_(context_.DefaultFont ? *context_.DefaultFont : FallbackFont()), drawIt_(drawIt), top_(top)
  {
  }

  void Run(std::string_view text)
  {
    SetUp();
    if (text.find('\\') == std::string_view::npos) {
      RunPlain(text);
      return;
    }
    x_ = layout_.lineStartX_;
    baseline_ = drawIt_ ? top_ + canvas_.TextMetrics().Ascent : 0;
    lineBaseline_ = baseline_;
    lineHeight_ = canvas_.TextHeight("A");
    layout_.totalHeight_ = lineHeight_;

    TMarkupReader reader(text);
    TMarkupItem item;
    while (reader.Next(item)) Execute(item);

    if (overlineStart_) DrawOverline();
    EndLine();
  }

private:
  void SetUp()
  {
    points_ = FontPointSize(defaultFont_);
    font_ = defaultFont_;
    font_.Height = -Pixels(UnitsPerPoint);
    if (drawIt_) {
      font_.Color = layout_.style_.Color;
      layout_.lineStartX_ = layout_.LineStart(0);
      canvas_.SetTextAlign({THorizontalTextAlign::Left, TVerticalTextAlign::Baseline});
    }
    canvas_.SetFont(font_);
  }

  // A text without codes is measured and drawn in one piece.
  void RunPlain(std::string_view text)
  {
    const TSize extent = canvas_.TextExtent(text);
    layout_.widest_ = extent.Width;
    layout_.SetLineWidth(0, extent.Width);
    layout_.totalHeight_ = extent.Height;
    if (drawIt_)
      canvas_.TextOut(ToDevice(layout_.lineStartX_), ToDevice(top_ + canvas_.TextMetrics().Ascent), text);
  }

  // round(f x unitsPerPoint x ScaleY) in pixels, at least one: a font that small would otherwise vanish
  // or fall back to the platform's default size.
  int32_t Pixels(double unitsPerPoint) const
  {
    return std::max(1, RoundInt(std::abs(points_ * unitsPerPoint * context_.ScaleY)));
  }

  int64_t Offset(double unitsPerPoint) const { return RoundInt(points_ * unitsPerPoint * context_.ScaleY); }

  void SetFontHeight(int32_t height)
  {
    font_.Height = height;
    canvas_.SetFont(font_);
  }

  void ChangeFont(auto change)
  {
    change(font_);
    canvas_.SetFont(font_);
  }

  int64_t OverlineYAt(int64_t baseline) const { return RoundInt(font_.Height * OverlineHeight) + baseline; }

  bool LineHasText() const { return x_ > layout_.lineStartX_; }

  void Execute(const TMarkupItem& item)
  {
    switch (item.Kind) {
    case TMarkupKind::Text:
    case TMarkupKind::Literal: Emit(item.Text); break;
    case TMarkupKind::Symbol: EmitSymbol(item.Text); break;
    case TMarkupKind::Switch: Switch(item.Code); break;
    case TMarkupKind::FontSize: SetSize(item.Size); break;
    case TMarkupKind::FontName: ChangeFont([&](TFont& f) { f.Name = item.Text; }); break;
    case TMarkupKind::Color: ChangeFont([&](TFont& f) { f.Color = item.Color; }); break;
    case TMarkupKind::End: break;
    }
  }

  void Switch(char code)
  {
    switch (code) {
    case 'B': ChangeFont([](TFont& f) { f.Bold = true; }); break;
    case 'b': ChangeFont([](TFont& f) { f.Bold = false; }); break;
    case 'I': ChangeFont([](TFont& f) { f.Italic = true; }); break;
    case 'i': ChangeFont([](TFont& f) { f.Italic = false; }); break;
    case 'U': ChangeFont([](TFont& f) { f.Underline = true; }); break;
    case 'u': ChangeFont([](TFont& f) { f.Underline = false; }); break;
    case 'O': StartOverline(); break;
    case 'o':
      if (overlineStart_) DrawOverline();
      else Emit(Bullet);
      break;
    case 'H': Raise(-Offset(SuperscriptRisePerPoint), true); break;
    case 'L': Raise(Offset(SubscriptDropPerPoint), false); break;
    case 'h':
    case 'l':
      baseline_ = lineBaseline_;
      SetFontHeight(-Pixels(UnitsPerPoint));
      scriptStart_.reset();
      break;
    case 'S': ChangeFont([](TFont& f) { f.Name = SymbolFontName; }); break;
    case 's': ChangeFont([this](TFont& f) { f.Name = defaultFont_.Name; }); break;
    case 'n': NewLine(lineHeight_); break;
    case '_': Separator(); break;
    case 'p': Emit(std::to_string(int64_t(context_.PageIndex) + 1)); break;
    case 'c': Emit(context_.Document ? std::to_string(context_.Document->Count()) : std::string("?")); break;
    case 'P': EmitPageTitle(); break;
    default: break;
    }
  }

  void Emit(std::string_view s)
  {
    if (s.empty()) return;
    if (drawIt_) canvas_.TextOut(ToDevice(x_), ToDevice(baseline_), s);
    x_ += canvas_.TextWidth(s);
  }

  void EmitSymbol(std::string_view s)
  {
    std::string name = std::exchange(font_.Name, std::string(SymbolFontName));
    canvas_.SetFont(font_);
    Emit(s);
    font_.Name = std::move(name);
    canvas_.SetFont(font_);
  }

  // A page outside the document has no title to show.
  void EmitPageTitle()
  {
    const TDiagramContainer* document = context_.Document;
    const int32_t index = context_.PageIndex;
    if (document && index >= 0 && index < document->Count()) Emit((*document)[index]->GetTitle(index));
  }

  // Superscript (raised) or subscript: the baseline moves by offset from the line's baseline, the font
  // shrinks to 0.6 of the size. A script right after another one starts where the first one started, so a
  // subscript after a superscript stands under it.
  void Raise(int64_t offset, bool adjustOverline)
  {
    baseline_ = lineBaseline_ + offset;
    SetFontHeight(-Pixels(ScriptUnitsPerPoint));
    if (!scriptStart_) scriptStart_ = x_;
    else x_ = *scriptStart_;
    if (adjustOverline && overlineStart_) overlineY_ = std::min(overlineY_, OverlineYAt(baseline_));
  }

  void SetSize(int32_t points)
  {
    const bool atLineStart = !LineHasText();
    const int32_t oldAscent = drawIt_ && atLineStart ? canvas_.TextMetrics().Ascent : 0;
    points_ = points;
    SetFontHeight(-Pixels(UnitsPerPoint));
    if (overlineStart_) overlineY_ = std::min(overlineY_, OverlineYAt(baseline_));
    if (!atLineStart) return;
    // The first size of a line decides its height, and its baseline moves down to make room.
    if (drawIt_) {
      const int64_t growth = int64_t(canvas_.TextMetrics().Ascent) - oldAscent;
      baseline_ += growth;
      lineBaseline_ += growth;
    }
    layout_.totalHeight_ -= lineHeight_;
    lineHeight_ = canvas_.TextHeight("A");
    layout_.totalHeight_ += lineHeight_;
  }

  void StartOverline()
  {
    if (overlineStart_) return;
    overlineStart_ = x_;
    overlineY_ = OverlineYAt(baseline_);
    // The pen is fixed here, so that a separator drawn before the overline closes does not change it.
    overlinePen_ = TPen{font_.Color, -font_.Height / 16, TPenStyle::Solid};
  }

  void DrawOverline()
  {
    if (drawIt_) {
      canvas_.SetPen(overlinePen_);
      canvas_.MoveTo(ToDevice(*overlineStart_), ToDevice(overlineY_));
      canvas_.LineTo(ToDevice(x_), ToDevice(overlineY_));
    }
    overlineStart_.reset();
  }

  // A line across the whole rectangle, margins ignored: a quarter line height under the text on this line,
  // or half a line height above the baseline of an empty line.
  void Separator()
  {
    const bool hasText = LineHasText();
    if (drawIt_) {
      const TTextStyle& style = layout_.style_;
      const int32_t width = style.SeparatorWidth ? RoundInt(*style.SeparatorWidth * context_.ScaleX)
                                                 : -font_.Height / 8;
      canvas_.SetPen(TPen{style.SeparatorColor.value_or(font_.Color), width, TPenStyle::Solid});
      const int64_t y = lineBaseline_ + (hasText ? lineHeight_ / 4 : -2 * lineHeight_ / 4);
      canvas_.MoveTo(layout_.area_.Left, ToDevice(y));
      canvas_.LineTo(layout_.area_.Right, ToDevice(y));
    }
    NewLine(hasText ? 6 * lineHeight_ / 4 : 3 * lineHeight_ / 4);
  }

  void EndLine()
  {
    const int64_t width = x_ - layout_.lineStartX_;
    layout_.widest_ = std::max(layout_.widest_, width);
    layout_.SetLineWidth(line_, width);
  }

  void NewLine(int64_t advance)
  {
    EndLine();
    ++line_;
    if (drawIt_) layout_.lineStartX_ = layout_.LineStart(line_);
    x_ = layout_.lineStartX_;
    baseline_ += advance;
    lineBaseline_ = baseline_;
    layout_.totalHeight_ += lineHeight_;
  }

  TTextLayout& layout_;
  TCanvas& canvas_;
  const TDrawContext& context_;
  const TFont& defaultFont_;
  const bool drawIt_;
  const int64_t top_;

  TFont font_;
  int32_t points_ = 0;      // the current size, the base of the script sizes
  int64_t x_ = 0;
  int64_t baseline_ = 0;    // where text goes now, raised or lowered by scripts
  int64_t lineBaseline_ = 0; // the baseline of the line itself
  int64_t lineHeight_ = 0;
  size_t line_ = 0;
  std::optional<int64_t> scriptStart_;
  std::optional<int64_t> overlineStart_;
  int64_t overlineY_ = 0;
  TPen overlinePen_;
};

TTextLayout::TTextLayout(TCanvas& canvas, const TDrawContext& context, const TTextStyle& style, const TRect& area)
  : canvas_(canvas), context_(context), style_(style), area_(area)
{
}

void TTextLayout::Measure(std::string_view text)
{
  lineStartX_ = 0;
  TPass(*this, false, 0).Run(text);
}

void TTextLayout::Draw(std::string_view text, int64_t top)
{
  TPass(*this, true, top).Run(text);
}

TRect TTextLayout::Run(std::string_view text)
{
  const TCanvasStateGuard keepState(canvas_);
  canvas_.SetBrush(TBrush::ClearBrush());
  widest_ = 0;
  if (style_.HAlign != haLeft || style_.VAlign != vaTop) Measure(text);
  const int64_t top = BlockTop();
  Draw(text, top);
  const int64_t left = BlockLeft();
  return {ToDevice(left), ToDevice(top), ToDevice(left + widest_ + 1), ToDevice(top + totalHeight_ + 1)};
}

int64_t TTextLayout::MarginX() const { return RoundInt(style_.Margin * context_.ScaleX); }

int64_t TTextLayout::MarginY() const { return RoundInt(style_.Margin * context_.ScaleY); }

int64_t TTextLayout::LineStart(size_t line) const
{
  const int64_t left = area_.Left, right = area_.Right;
  switch (style_.HAlign) {
  case haLeft: return left + MarginX();
  case haRight: return right - MarginX() - LineWidth(line);
  case haCenter: return left + (right - left - LineWidth(line)) / 2;
  case haBlockRight: return right - (right - left - widest_) / 2 - LineWidth(line);
  default: return left + (right - left - widest_) / 2;
  }
}

int64_t TTextLayout::BlockTop() const
{
  const int64_t top = area_.Top, bottom = area_.Bottom;
  switch (style_.VAlign) {
  case vaTop: return top + MarginY();
  case vaBottom: return bottom - MarginY() - totalHeight_;
  default: return top + (bottom - top - totalHeight_) / 2;
  }
}

int64_t TTextLayout::BlockLeft() const
{
  const int64_t left = area_.Left, right = area_.Right;
  switch (style_.HAlign) {
  case haLeft: return left + MarginX();
  case haRight: return right - MarginX() - widest_;
  default: return left + (right - left - widest_) / 2;
  }
}

void TTextLayout::SetLineWidth(size_t line, int64_t width)
{
  if (line >= lineWidths_.size()) lineWidths_.resize(line + 1);
  lineWidths_[line] = width;
}

} // namespace vt
