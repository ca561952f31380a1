/*
 * Turns canvas calls into metafile records appended to out_, and wraps them in a header and an end
 * record on Finish. A call that depends on pen, brush, font or a mode first runs the Sync methods,
 * which compare the canvas's settings with state_ and write records just for what differs. Those
 * run before the call opens its own record, since out_ holds one open record at a time. Saving
 * pushes state_ and transform_ onto stacks and restoring pops them, so the recorder's idea of the
 * context follows what a player of the records will have.
 */
#include "platform/EmfRecorder.h"

#include "platform/EmfBytes.h"
#include "platform/EmfDib.h"
#include "platform/EmfFormat.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vt {

using namespace emf;

namespace {

// The reference device: 96 pixels per inch, 9600 pixels on 2540 millimetres.
constexpr int32_t DevicePixels = 9600;
constexpr int32_t DeviceMillimetres = 2540;

// Starts from an inverted rectangle so that the first point sets all four sides. With no points it
// stays inverted, so callers pass at least one. The result is inclusive: points (2, 5) and (7, 1)
// give 2, 1, 7, 5.
TRect BoundsOf(std::span<const TPoint> points)
{
  TRect r{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
          std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
  for (const TPoint& p : points) {
    r.Left = std::min(r.Left, p.X), r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X), r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

// The offsets and sizes of a bitmap's information header and bits, stored from the record's fixed part on.
void WriteBitmapFields(TEmfWriter& out, size_t at, size_t fixedBytes, size_t infoBytes, size_t bitsBytes)
{
  using emr::BitmapFields;
  const auto info = static_cast<uint32_t>(infoBytes), bits = static_cast<uint32_t>(bitsBytes);
  const auto infoAt = static_cast<uint32_t>(fixedBytes);
  // Without an information header both offsets are written as 0, which is how PatternFill says
  // there is no bitmap. Otherwise the bits follow the header directly: a header of 48 bytes puts
  // them at fixedBytes + 48, so callers must append the two in that order with nothing between.
  out.At(at + BitmapFields::InfoOffset).U32(info ? infoAt : 0);
  out.At(at + BitmapFields::InfoBytes).U32(info);
  out.At(at + BitmapFields::BitsOffset).U32(info ? infoAt + info : 0);
  out.At(at + BitmapFields::BitsBytes).U32(bits);
}

// A single coordinate outside -32768 to 32767 is enough to make the whole figure take the 32-bit
// record.
bool Fits16(std::span<const TPoint> points)
{
  return std::all_of(points.begin(), points.end(), [](const TPoint& p) {
    return p.X >= INT16_MIN && p.X <= INT16_MAX && p.Y >= INT16_MIN && p.Y <= INT16_MAX;
  });
}

} // namespace

TEmfRecorder::TEmfRecorder(TSize size) : TRecordingCanvas(size) {}

TEmfRecorder::~TEmfRecorder() = default;

// Leaves out_ untouched and builds the header in a writer of its own, because the file size,
// record count and handle count it states are known only once the drawing is recorded. Being
// const, it can be called, drawn on further and called again.
TMetafile TEmfRecorder::Finish() const
{
  using emr::Header, emr::Eof;
  TEmfWriter header;
  header.Begin(EMR_HEADER);
  // Bounds are inclusive, so a width of 100 gives a right edge of 99; a size of 0 is held at 0
  // instead of becoming -1.
  header.At(Header::Bounds).Rect({0, 0, std::max(0, size_.Width - 1), std::max(0, size_.Height - 1)});
  // The frame in hundredths of a millimetre.
  auto frame = [](int32_t pixels) { return static_cast<int32_t>(int64_t{pixels} * DeviceMillimetres * 100 / DevicePixels); };
  header.At(Header::Frame).Rect({0, 0, frame(size_.Width), frame(size_.Height)});
  header.At(Header::Signature).U32(EmfSignature);
  header.At(Header::Version).U32(0x10000);
  // The size covers all three parts, and the record count below adds 2 for the header and the end
  // record, which are not in out_.
  header.At(Header::FileBytes).U32(Header::Bytes + static_cast<uint32_t>(out_.Data().size()) + Eof::Bytes);
  header.At(Header::Records).U32(out_.Records() + 2);
  // The count includes the reserved handle 0, since handleCount_ starts at 1. It is the highest
  // number ever in use at once, not the number of objects created, as freed handles are reused.
  // The field has 16 bits, hence the cap.
  header.At(Header::Handles).U16(static_cast<uint16_t>(std::min<uint32_t>(handleCount_, 0xFFFF)));
  header.At(Header::Reserved).U16(0);
  header.At(Header::DescriptionChars).U32(0), header.U32(0); // no description
  header.At(Header::PaletteEntries).U32(0);
  header.At(Header::DevicePixels).I32(DevicePixels), header.I32(DevicePixels);
  header.At(Header::DeviceMillimetres).I32(DeviceMillimetres), header.I32(DeviceMillimetres);
  header.At(Header::PixelFormatBytes).U32(0), header.U32(0); // no pixel format
  header.At(Header::OpenGL).U32(0);
  header.At(Header::DeviceMicrometres).I32(DeviceMillimetres * 1000), header.I32(DeviceMillimetres * 1000);
  // Ending at Header::Bytes checks that the fields above add up to exactly the length already
  // counted into FileBytes.
  header.At(Header::Bytes).End();

  std::vector<uint8_t> bytes = header.Data();
  bytes.insert(bytes.end(), out_.Data().begin(), out_.Data().end());
  TEmfWriter eof;
  eof.Begin(EMR_EOF);
  eof.At(Eof::PaletteEntries).U32(0);
  // There is no palette, so its offset points at where it would stand, just before the closing
  // size field. That last field repeats the record's size, which lets a reader find the record
  // from the end of the file.
  eof.At(Eof::PaletteOffset).U32(Eof::LastSize);
  eof.At(Eof::LastSize).U32(Eof::Bytes);
  eof.At(Eof::Bytes).End();
  bytes.insert(bytes.end(), eof.Data().begin(), eof.Data().end());
  return TMetafile(std::move(bytes));
}

// Takes the most recently freed handle before a fresh one, which keeps the handle table small. The
// handle is entered in CreatedHere at once, so that either Replace or RestoreDeviceState deletes
// it later.
uint32_t TEmfRecorder::NewHandle()
{
  uint32_t handle = handleCount_;
  if (!freeHandles_.empty()) {
    handle = freeHandles_.back();
    freeHandles_.pop_back();
  } else {
    ++handleCount_;
  }
  state_.CreatedHere.push_back(handle);
  return handle;
}

// The new object is selected before the old one is deleted, as a device context must not lose an
// object it still has selected. The caller has already written the creation record. Example: pen 1
// is replaced by pen 2, so 2 is created and selected, 1 is deleted and goes to freeHandles_, and
// the next object of any kind gets 1.
void TEmfRecorder::Replace(uint32_t& recordedHandle, uint32_t newHandle, uint32_t stockObject)
{
  out_.Begin(EMR_SELECTOBJECT);
  out_.At(emr::Value).U32(newHandle != 0 ? newHandle : StockObjectFlag | stockObject);
  out_.End();
  const uint32_t old = std::exchange(recordedHandle, newHandle);
  auto made = std::find(state_.CreatedHere.begin(), state_.CreatedHere.end(), old);
  // An old handle missing from CreatedHere belongs to an outer saved level, whose restore will
  // select it again, so it must stay alive. Handle 0 means a stock object, which is not deleted.
  if (old == 0 || made == state_.CreatedHere.end()) return;
  state_.CreatedHere.erase(made);
  out_.Begin(EMR_DELETEOBJECT);
  out_.At(emr::Value).U32(old);
  out_.End();
  freeHandles_.push_back(old);
}

void TEmfRecorder::SyncPen()
{
  // The raster operation is kept apart from the pen and is checked first, since it can change
  // while the pen stays the same.
  SyncValue(state_.Rop2, Rop2Code(RasterOp()), EMR_SETROP2);
  if (state_.Pen == Pen()) return;
  state_.Pen = Pen();
  uint32_t handle = 0;
  if (Pen().Style != TPenStyle::Clear) {
    handle = NewHandle();
    using emr::CreatePen;
    out_.Begin(EMR_CREATEPEN);
    out_.At(CreatePen::Handle).U32(handle);
    out_.At(CreatePen::Style).U32(PenStyleCode(Pen().Style));
    // Widths of 1 or less are written as 0, which the platform draws one pixel wide under any
    // world transform; a width of 1 would be scaled with it. The width is stored as a point, of
    // which y is unused.
    out_.At(CreatePen::Width).I32(Pen().Width > 1 ? Pen().Width : 0), out_.I32(0);
    out_.At(CreatePen::Color).U32(Pen().Color & 0xFFFFFF);
    out_.At(CreatePen::Bytes).End();
  }
  Replace(state_.PenHandle, handle, NULL_PEN);
}

void TEmfRecorder::SyncBrush()
{
  // state_.Brush is empty at first, so the first use always gets through here, even for a brush
  // equal to a default one.
  if (state_.Brush == Brush()) return;
  state_.Brush = Brush();
  uint32_t handle = 0;
  if (Brush().Style == TBrushStyle::Solid) {
    handle = NewHandle();
    using emr::CreateBrush;
    out_.Begin(EMR_CREATEBRUSHINDIRECT);
    out_.At(CreateBrush::Handle).U32(handle);
    out_.At(CreateBrush::Style).U32(BS_SOLID);
    out_.At(CreateBrush::Color).U32(Brush().Color & 0xFFFFFF);
    out_.At(CreateBrush::Hatch).U32(0);
    out_.End();
  } else if (Brush().Style == TBrushStyle::Pattern) {
    // An 8 x 8 two-colour bitmap: set bits take the brush colour (the table's second entry).
    handle = NewHandle();
    // This writer serves as a plain byte buffer: no record is begun in it, so no type or size gets
    // into the bitmap.
    TEmfWriter dib;
    for (uint32_t v : {40u, 8u, 8u, 1u | 1u << 16, 0u, 32u, 0u, 0u, 2u, 0u}) dib.U32(v);
    for (TColor c : {Brush().PatternBackground, Brush().Color}) dib.U8(ColorBlue(c)), dib.U8(ColorGreen(c)), dib.U8(ColorRed(c)), dib.U8(0);
    // Rows are stored bottom-up, so row 7 goes first. One row is 8 pixels of one bit, a single
    // byte, but bitmap rows are padded to 32 bits; eight of them make the 32 bytes of bitsBytes.
    for (int row = 7; row >= 0; --row) dib.U32(Brush().Pattern[row]);
    using emr::PatternBrush;
    constexpr uint32_t infoBytes = 40 + 2 * 4, bitsBytes = 8 * 4;
    out_.Begin(EMR_CREATEDIBPATTERNBRUSHPT);
    out_.At(PatternBrush::Handle).U32(handle);
    out_.At(PatternBrush::Usage).U32(DIB_RGB_COLORS);
    WriteBitmapFields(out_, PatternBrush::Bitmap, PatternBrush::Bytes, infoBytes, bitsBytes);
    out_.At(PatternBrush::Bytes).Bytes(dib.Data());
    out_.End();
  }
  Replace(state_.BrushHandle, handle, NULL_BRUSH);
}

// For figures with an interior. FillRect calls SyncBrush alone, because a rectangle's fill does
// not depend on the polygon fill mode.
void TEmfRecorder::SyncFill()
{
  SyncBrush();
  SyncValue(state_.FillMode, PolyFillMode() == TPolyFillMode::Winding ? WINDING : ALTERNATE, EMR_SETPOLYFILLMODE);
}

void TEmfRecorder::SyncFont()
{
  TFont font = Font();
  SyncValue(state_.TextColor, font.Color & 0xFFFFFF, EMR_SETTEXTCOLOR);
  // With the colour neutralised before the comparison, text that changes only its colour costs one
  // record and no new font object.
  font.Color = clBlack; // colour is the context's, not the font's
  if (state_.Font == font) return;
  state_.Font = font;
  const uint32_t handle = NewHandle();
  using emr::CreateFont;
  constexpr size_t at = CreateFont::LogFont;
  out_.Begin(EMR_EXTCREATEFONTINDIRECTW);
  out_.At(CreateFont::Handle).U32(handle);
  out_.At(at + CreateFont::Height).I32(font.Height);
  out_.At(at + CreateFont::Width).I32(0);
  out_.At(at + CreateFont::Escapement).I32(font.Escapement);
  out_.At(at + CreateFont::Orientation).I32(font.Escapement);
  out_.At(at + CreateFont::Weight).I32(font.Bold ? 700 : 400);
  out_.At(at + CreateFont::Italic).U8(font.Italic), out_.U8(font.Underline), out_.U8(font.StrikeOut);
  out_.At(at + CreateFont::CharSet).U8(IsSymbolFont(font.Name) ? 2 : 0); // SYMBOL_CHARSET, ANSI_CHARSET
  out_.U8(0), out_.U8(0), out_.U8(0), out_.U8(0);
  // The name is cut one short of the field so that at least one zero unit remains to end it; Utf16
  // fills the rest with zeros.
  const std::u16string faceName = Utf16FromCp1252(font.Name.substr(0, CreateFont::FaceNameChars - 1), false);
  out_.At(at + CreateFont::FaceName).Utf16(faceName, CreateFont::FaceNameChars);
  out_.End();
  Replace(state_.FontHandle, handle, SYSTEM_FONT);
}

// An empty optional equals no value, so a mode the recorder has not yet set is written on first
// use instead of relying on the player's default. Serves records whose whole content is one 32-bit
// value.
void TEmfRecorder::SyncValue(std::optional<uint32_t>& recorded, uint32_t value, uint32_t recordType)
{
  if (recorded == value) return;
  recorded = value;
  out_.Begin(recordType);
  out_.At(emr::Value).U32(value);
  out_.At(emr::ValueRecordBytes).End();
}

// Needs at least one point for the bounds. Both record types share one layout up to the points,
// which then take 4 bytes each in the small form and 8 in the large. Negative coordinates keep
// their two's complement bits: -1 is stored as 0xFFFF.
void TEmfRecorder::PolyRecord(uint32_t type32, uint32_t type16, std::span<const TPoint> points)
{
  const bool small = Fits16(points);
  out_.Begin(small ? type16 : type32);
  out_.At(emr::Poly::Bounds).Rect(BoundsOf(points));
  out_.At(emr::Poly::Count).U32(static_cast<uint32_t>(points.size()));
  out_.At(emr::Poly::Points);
  for (const TPoint& p : points) {
    if (small) {
      out_.U16(static_cast<uint16_t>(p.X)), out_.U16(static_cast<uint16_t>(p.Y));
    } else {
      out_.Point(p);
    }
  }
  out_.End();
}

// The start is written for every line, so no line depends on the position an earlier record left
// behind.
void TEmfRecorder::DrawLine(TPoint from, TPoint to)
{
  SyncPen();
  out_.Begin(EMR_MOVETOEX);
  out_.At(emr::Point).Point(from);
  out_.End();
  out_.Begin(EMR_LINETO);
  out_.At(emr::Point).Point(to);
  out_.End();
}

void TEmfRecorder::Polyline(std::span<const TPoint> points)
{
  if (points.size() < 2) return;
  SyncPen();
  PolyRecord(EMR_POLYLINE, EMR_POLYLINE16, points);
}

void TEmfRecorder::Polygon(std::span<const TPoint> points)
{
  if (points.size() < 2) return;
  SyncPen();
  SyncFill();
  PolyRecord(EMR_POLYGON, EMR_POLYGON16, points);
}

void TEmfRecorder::PolyBezier(std::span<const TPoint> points)
{
  if (points.size() < 4) return;
  SyncPen();
  // A chain of curves needs 1 + 3n points, so a remainder is dropped: 9 points give 8 / 3 * 3 + 1
  // = 7, two curves, and the last two points are left out.
  PolyRecord(EMR_POLYBEZIER, EMR_POLYBEZIER16, points.first((points.size() - 1) / 3 * 3 + 1));
}

// Leaves the record open after the box: the caller appends its extra fields, if any, and must call
// End.
void TEmfRecorder::BoxRecord(uint32_t type, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  SyncPen();
  SyncFill();
  out_.Begin(type);
  out_.At(emr::Box).Rect({left, top, right, bottom});
}

void TEmfRecorder::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  BoxRecord(EMR_RECTANGLE, left, top, right, bottom);
  out_.End();
}

void TEmfRecorder::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  BoxRecord(EMR_ELLIPSE, left, top, right, bottom);
  out_.End();
}

void TEmfRecorder::RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                             int32_t cornerHeight)
{
  BoxRecord(EMR_ROUNDRECT, left, top, right, bottom);
  out_.At(emr::Corner).I32(cornerWidth), out_.I32(cornerHeight);
  out_.End();
}

void TEmfRecorder::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX, int32_t startY,
                       int32_t endX, int32_t endY)
{
  BoxRecord(EMR_ARC, left, top, right, bottom);
  out_.At(emr::ArcStart).Point({startX, startY});
  out_.At(emr::ArcEnd).Point({endX, endY});
  out_.End();
}

// A blit without a source: the rectangle takes the brush (or black or white) exactly, without an outline.
void TEmfRecorder::PatternFill(const TRect& rect, uint32_t rop)
{
  using emr::Blt;
  out_.Begin(EMR_BITBLT);
  out_.At(Blt::Bounds).Rect({rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1});
  out_.At(Blt::Dest).I32(rect.Left), out_.I32(rect.Top);
  out_.At(Blt::DestWidth).I32(rect.Width());
  out_.At(Blt::DestHeight).I32(rect.Height());
  out_.At(Blt::Rop).U32(rop);
  out_.At(Blt::Source).I32(0), out_.I32(0);
  out_.At(Blt::SourceXForm).XForm(TXForm{});
  out_.At(Blt::BackgroundColor).U32(0);
  out_.At(Blt::Usage).U32(DIB_RGB_COLORS);
  WriteBitmapFields(out_, Blt::Bitmap, 0, 0, 0); // no bitmap
  out_.At(Blt::BitBltBytes).End();
}

// Empty and inverted rectangles write nothing, nor does a clear brush. The pen is not
// synchronised, as no outline is drawn.
void TEmfRecorder::FillRect(const TRect& rect)
{
  if (rect.Width() <= 0 || rect.Height() <= 0 || Brush().Style == TBrushStyle::Clear) return;
  SyncBrush();
  PatternFill(rect, PATCOPY);
}

// Needs no Sync call because the record carries its own colour.
void TEmfRecorder::SetPixel(int32_t x, int32_t y, TColor color)
{
  out_.Begin(EMR_SETPIXELV);
  out_.At(emr::SetPixel::Point).Point({x, y});
  out_.At(emr::SetPixel::Color).U32(color & 0xFFFFFF);
  out_.End();
}

void TEmfRecorder::TextOut(int32_t x, int32_t y, std::string_view text)
{
  if (text.empty()) return;
  SyncFont();
  SyncValue(state_.TextAlign, TextAlignCode(TextAlign()), EMR_SETTEXTALIGN);
  // The canvas paints the text's cell with a solid brush; the format does that with an opaque background.
  const bool opaque = Brush().Style == TBrushStyle::Solid;
  SyncValue(state_.BackgroundMode, opaque ? OPAQUE : TRANSPARENT, EMR_SETBKMODE);
  if (opaque) SyncValue(state_.BackgroundColor, Brush().Color & 0xFFFFFF, EMR_SETBKCOLOR);
  // Advances of every character, as the platform's fonts lay the text out here.
  std::vector<int32_t> advances = PrefixWidths(text);
  // Turns running widths into single advances, from the back so that each subtraction still sees
  // its neighbour's running width: 5, 11, 18 becomes 5, 6, 7. The record needs one advance per
  // character, so the list must be as long as units.
  for (size_t i = advances.size(); i-- > 1;) advances[i] -= advances[i - 1];
  using emr::ExtTextOut;
  const std::u16string units = Utf16FromCp1252(text, IsSymbolFont(Font().Name));
  const uint32_t chars = static_cast<uint32_t>(units.size());
  const uint32_t stringAt = ExtTextOut::Bytes;
  // The advances start on a 32-bit boundary after the string: 3 characters take 6 bytes, rounded
  // up to 8, and the loop below writes the 2 bytes between.
  const uint32_t dxAt = stringAt + (chars * 2 + 3) / 4 * 4;
  out_.Begin(EMR_EXTTEXTOUTW);
  // An inclusive rectangle with right and bottom at -1 is empty, so no bounds are claimed for the
  // text.
  out_.At(ExtTextOut::Bounds).Rect({0, 0, -1, -1});
  out_.At(ExtTextOut::GraphicsMode).U32(1); // compatible graphics mode
  out_.At(ExtTextOut::XScale).F32(0);
  out_.At(ExtTextOut::YScale).F32(0);
  out_.At(ExtTextOut::Reference).Point({x, y});
  out_.At(ExtTextOut::Chars).U32(chars);
  out_.At(ExtTextOut::StringOffset).U32(stringAt);
  out_.At(ExtTextOut::Options).U32(0);
  out_.At(ExtTextOut::Rect).Rect({0, 0, 0, 0});
  out_.At(ExtTextOut::DxOffset).U32(dxAt);
  out_.At(stringAt).Utf16(units, units.size());
  while (out_.RecordBytes() < dxAt) out_.U8(0);
  for (int32_t advance : advances) out_.I32(advance);
  out_.End();
}

void TEmfRecorder::StretchDraw(const TRect& dest, const TPixelBufferView& picture, bool smooth)
{
  StretchDraw(dest, picture, TRect{0, 0, picture.Width, picture.Height}, smooth);
}

void TEmfRecorder::StretchDraw(const TRect& dest, const TPixelBufferView& picture, const TRect& source, bool smooth)
{
  // Only a zero extent is refused. A negative width or height passes and mirrors the picture,
  // which is why the bounds below sort the edges while the destination fields keep their signs.
  if (picture.IsEmpty() || dest.Width() == 0 || dest.Height() == 0) return;
  SyncValue(state_.StretchMode, smooth ? HALFTONE : COLORONCOLOR, EMR_SETSTRETCHBLTMODE);
  using emr::DibBits;
  const TEncodedDib dib = EncodeDib(picture);
  out_.Begin(EMR_STRETCHDIBITS);
  out_.At(DibBits::Bounds).Rect({std::min(dest.Left, dest.Right), std::min(dest.Top, dest.Bottom),
                                 std::max(dest.Left, dest.Right) - 1, std::max(dest.Top, dest.Bottom) - 1});
  out_.At(DibBits::Dest).I32(dest.Left), out_.I32(dest.Top);
  // The source is counted from the bottom row, as the rows are stored bottom-up.
  out_.At(DibBits::Source).I32(source.Left), out_.I32(picture.Height - source.Bottom);
  out_.At(DibBits::SourceWidth).I32(source.Width());
  out_.At(DibBits::SourceHeight).I32(source.Height());
  WriteBitmapFields(out_, DibBits::Bitmap, DibBits::StretchBytes, dib.Info.size(), dib.Bits.size());
  out_.At(DibBits::Usage).U32(DIB_RGB_COLORS);
  out_.At(DibBits::Rop).U32(SRCCOPY);
  out_.At(DibBits::DestWidth).I32(dest.Width());
  out_.At(DibBits::DestHeight).I32(dest.Height());
  out_.At(DibBits::StretchBytes).Bytes(dib.Info);
  out_.Bytes(dib.Bits);
  out_.End();
}

void TEmfRecorder::AlphaBlend(const TRect& dest, const TPixelBufferView& picture, uint8_t opacity, bool premultiplied)
{
  if (picture.IsEmpty() || dest.Width() == 0 || dest.Height() == 0) return;
  using emr::Blt;
  const TEncodedDib dib = EncodeDib(picture);
  out_.Begin(EMR_ALPHABLEND);
  out_.At(Blt::Bounds).Rect({dest.Left, dest.Top, dest.Right - 1, dest.Bottom - 1});
  out_.At(Blt::Dest).I32(dest.Left), out_.I32(dest.Top);
  out_.At(Blt::DestWidth).I32(dest.Width());
  out_.At(Blt::DestHeight).I32(dest.Height());
  // The four blend bytes are in the place where the other blits have their raster operation. With
  // an alpha format of 0 the pixels' own alpha is ignored and the opacity alone counts.
  out_.At(Blt::BlendOperation).U8(0);
  out_.At(Blt::BlendFlags).U8(0);
  out_.At(Blt::Opacity).U8(opacity);
  out_.At(Blt::AlphaFormat).U8(premultiplied ? uint8_t{AC_SRC_ALPHA} : uint8_t{0});
  out_.At(Blt::Source).I32(0), out_.I32(0);
  out_.At(Blt::SourceXForm).XForm(TXForm{});
  out_.At(Blt::BackgroundColor).U32(0);
  out_.At(Blt::Usage).U32(DIB_RGB_COLORS);
  WriteBitmapFields(out_, Blt::Bitmap, Blt::StretchBltBytes, dib.Info.size(), dib.Bits.size());
  out_.At(Blt::SourceWidth).I32(picture.Width);
  out_.At(Blt::SourceHeight).I32(picture.Height);
  out_.At(Blt::StretchBltBytes).Bytes(dib.Info);
  out_.Bytes(dib.Bits);
  out_.End();
}

void TEmfRecorder::SetWorldTransform(const TXForm& transform)
{
  // Repeated transforms are dropped. This holds across saved states because RestoreDeviceState
  // puts transform_ back together with the context.
  if (transform == transform_) return;
  transform_ = transform;
  out_.Begin(EMR_SETWORLDTRANSFORM);
  out_.At(emr::Transform::XForm).XForm(transform);
  out_.End();
}

// Clip records are written on every call without comparison, since each one narrows the clip left
// by those before.
void TEmfRecorder::IntersectClipRect(const TRect& rect)
{
  out_.Begin(EMR_INTERSECTCLIPRECT);
  out_.At(emr::Box).Rect(rect);
  out_.End();
}

void TEmfRecorder::ExcludeClipRect(const TRect& rect)
{
  out_.Begin(EMR_EXCLUDECLIPRECT);
  out_.At(emr::Box).Rect(rect);
  out_.End();
}

// A path of the polygons becomes the clip, intersected with the one before. An empty path would leave the
// clip alone, so polygons without an area take an empty rectangle instead.
void TEmfRecorder::IntersectClipPolygons(std::span<const std::vector<TPoint>> polygons, TPolyFillMode rule)
{
  if (std::none_of(polygons.begin(), polygons.end(), [](const auto& polygon) { return polygon.size() >= 3; })) {
    IntersectClipRect({});
    return;
  }
  // Written before the path because the clip's inside is decided by the fill mode in force. It
  // shares state_.FillMode with Polygon, so a later figure with another mode writes its own again.
  SyncValue(state_.FillMode, rule == TPolyFillMode::Winding ? WINDING : ALTERNATE, EMR_SETPOLYFILLMODE);
  out_.Begin(EMR_BEGINPATH);
  out_.End();
  // Within the path bracket the polygons are collected, not painted, so neither pen nor brush is
  // synchronised.
  for (const std::vector<TPoint>& polygon : polygons)
    if (polygon.size() >= 3) PolyRecord(EMR_POLYGON, EMR_POLYGON16, polygon);
  out_.Begin(EMR_ENDPATH);
  out_.End();
  out_.Begin(EMR_SELECTCLIPPATH);
  out_.At(emr::Value).U32(RGN_AND);
  out_.End();
}

// After the copy, clear and swap, the saved entry owns the handles made so far and the new level
// starts with none. Replace therefore cannot delete an object the saved context still has
// selected.
void TEmfRecorder::SaveDeviceState()
{
  out_.Begin(EMR_SAVEDC);
  out_.End();
  saved_.push_back(state_);
  saved_.back().CreatedHere.clear();
  std::swap(saved_.back().CreatedHere, state_.CreatedHere);
  savedTransforms_.push_back(transform_);
}

// Example: pen 1 is made, the state saved and pen 2 selected, which leaves 1 alive. The restore
// selects 1 again, deletes 2 and frees its number. The restore record must come first, as 2 is
// still selected until then. Without a saved state nothing is written.
void TEmfRecorder::RestoreDeviceState()
{
  if (saved_.empty()) return;
  out_.Begin(EMR_RESTOREDC);
  out_.At(emr::Value).I32(-1);
  out_.End();
  // Objects made since the save are no longer selected once it is restored.
  for (uint32_t handle : state_.CreatedHere) {
    out_.Begin(EMR_DELETEOBJECT);
    out_.At(emr::Value).U32(handle);
    out_.End();
    freeHandles_.push_back(handle);
  }
  // Brings back the outer level's handle list along with its settings, so the next Sync compares
  // with what the player holds again. The transform needs no record, as the restore record covers
  // it.
  state_ = std::move(saved_.back());
  saved_.pop_back();
  transform_ = savedTransforms_.back();
  savedTransforms_.pop_back();
}

} // namespace vt
