/*
 * Plays an enhanced metafile onto a canvas. PlayEmf reads the header, derives the transform from
 * reference-device pixels to the canvas, and walks the records in file order, handing those
 * between the header and EMR_EOF to PlayRecord. PlayRecord reads fields at the emr offsets, with
 * small readers for points, fonts, regions and bitmaps, and turns them into calls on one
 * TGdiPainter. That painter's device context and object table carry modes, selections and handles
 * from record to record, so the records must be played in sequence. An EMetafileError from a
 * record is raised again with the record's index, type and offset.
 */
#include "platform/EmfPlayer.h"

#include "foundation/TextFormat.h"
#include "platform/EmfBytes.h"
#include "platform/EmfDib.h"
#include "platform/EmfFormat.h"
#include "platform/GdiPainter.h"

#include <cmath>
#include <string>
#include <vector>

namespace vt {

using namespace emf;

namespace {

// count points from pointsOffset, 8 bytes each or 4 in the 16-bit forms.
std::vector<TPoint> PointsAt(const TRecordBytes& r, size_t pointsOffset, uint64_t count, bool small)
{
  // Dividing the size, rather than multiplying the count, rules out overflow and bounds the vector
  // below. A 100-byte record can claim at most 25 points of the 16-bit form.
  const size_t each = small ? 4 : 8;
  if (count > r.Size() / each) throw EMetafileError("point count");
  // The result is dropped: the call is made for its range check, ahead of the allocation.
  r.Sub(pointsOffset, size_t(count) * each); // all present
  std::vector<TPoint> points(static_cast<size_t>(count));
  for (size_t i = 0; i < points.size(); ++i)
    points[i] = small ? r.Point16(pointsOffset + 4 * i) : r.Point32(pointsOffset + 8 * i);
  return points;
}

// Lines, polygons and Béziers share one layout, so only the width of the coordinates differs
// between callers.
std::vector<TPoint> PolyPoints(const TRecordBytes& r, bool small)
{
  return PointsAt(r, emr::Poly::Points, r.U32(emr::Poly::Count), small);
}

// The points follow the table of figure counts, so their place depends on the number of figures:
// with 3 figures the counts fill bytes 32 to 43 and the points start at 44.
void PlayPolyPoly(TGdiPainter& painter, const TRecordBytes& r, bool small, bool polygons)
{
  using emr::PolyPoly;
  const uint32_t figures = r.U32(PolyPoly::Figures);
  // Each figure has a four-byte count in the record, so a larger number is refused before the
  // table is allocated.
  if (figures > r.Size() / 4) throw EMetafileError("figure count");
  std::vector<uint32_t> counts(figures);
  for (uint32_t i = 0; i < figures; ++i) counts[i] = r.U32(PolyPoly::FigureCounts + 4 * size_t(i));
  const std::vector<TPoint> points =
      PointsAt(r, PolyPoly::FigureCounts + 4 * size_t(figures), r.U32(PolyPoly::Count), small);
  if (polygons) {
    painter.PolyPolygon(points, counts);
  } else {
    painter.PolyPolyline(points, counts);
  }
}

// Goes through SizedRect because a record can hold any corner and size, and their plain sum could
// overflow.
TRect RectAt(TPoint origin, int32_t width, int32_t height)
{
  return SizedRect(origin.X, origin.Y, width, height);
}

// Width, then height. Both are signed, since a negative window or viewport extent flips its axis.
TSize ExtentAt(const TRecordBytes& r, size_t offset)
{
  return {r.I32(offset), r.I32(offset + 4)};
}

// The four arc records have the same fields; the kind alone tells the painter how to join and fill
// the curve.
void PlayArc(TGdiPainter& painter, TGdiPainter::TArcKind kind, const TRecordBytes& r)
{
  painter.Arc(kind, r.Rect32(emr::Box), r.Point32(emr::ArcStart), r.Point32(emr::ArcEnd));
}

// Six floats in the order they are stored, 24 bytes in all, which is why the mode of
// EMR_MODIFYWORLDTRANSFORM lies at 32 when the transform starts at 8.
TXForm ReadXForm(const TRecordBytes& r, size_t offset)
{
  return {r.F32(offset), r.F32(offset + 4), r.F32(offset + 8), r.F32(offset + 12), r.F32(offset + 16),
          r.F32(offset + 20)};
}

// The rectangles of a clip region record's region data. When the count claims more than the data holds, the
// bounds stand for the region.
std::vector<TRect> RegionRects(const TRecordBytes& r, uint32_t dataBytes)
{
  using emr::ClipRegion;
  constexpr size_t RectsAt = ClipRegion::Region + ClipRegion::RegionHeaderBytes;
  const uint64_t count = r.U32(ClipRegion::Region + ClipRegion::RegionCount);
  // The caller must have checked that dataBytes covers the region header, or this unsigned
  // subtraction would wrap. The 64-bit count keeps the product exact. With 64 data bytes there is
  // room for two rectangles, so a count of 3 falls back to the bounds, as does a count that runs
  // past the record itself.
  if (count * 16 > dataBytes - ClipRegion::RegionHeaderBytes || !r.Has(RectsAt, static_cast<size_t>(count * 16)))
    return {r.Rect32(ClipRegion::Region + ClipRegion::RegionBounds)};
  // A count of zero gets here and gives an empty list, not the bounds.
  std::vector<TRect> rects;
  rects.reserve(static_cast<size_t>(count));
  for (size_t i = 0; i < count; ++i) rects.push_back(r.Rect32(RectsAt + 16 * i));
  return rects;
}

// The bitmap whose fields (emr::BitmapFields) start at bitmapAt, or nothing when the record holds none or
// one the player does not draw.
std::optional<TDibPicture> RecordBitmap(const TRecordBytes& r, size_t usageAt, size_t bitmapAt, const TRect* source)
{
  using emr::BitmapFields;
  const uint32_t infoBytes = r.U32(bitmapAt + BitmapFields::InfoBytes);
  // Tested before any bitmap bytes are taken, so a record without a bitmap, or with a colour table
  // that is not plain RGB, is passed over instead of failing on its offsets.
  if (infoBytes == 0 || r.U32(usageAt) != DIB_RGB_COLORS) return std::nullopt;
  // Both offsets count from the start of the record. A null source keeps the whole picture;
  // otherwise the result holds just the source part, so callers draw all of it.
  return DecodeDib(r.Sub(r.U32(bitmapAt + BitmapFields::InfoOffset), infoBytes),
                   r.Sub(r.U32(bitmapAt + BitmapFields::BitsOffset), r.U32(bitmapAt + BitmapFields::BitsBytes)),
                   source);
}

// The field offsets count from the LOGFONTW, not from the record: the face name at 28 lies 40
// bytes into the record.
TGdiFont LogFontW(const TRecordBytes& r)
{
  using emr::CreateFont;
  constexpr size_t at = CreateFont::LogFont;
  TGdiFont font;
  font.Font.Height = r.I32(at + CreateFont::Height);
  font.Font.Escapement = r.I32(at + CreateFont::Escapement);
  // The weight is a scale but the font has only a flag: 700 becomes bold, 500 does not.
  font.Font.Bold = r.I32(at + CreateFont::Weight) >= 600;
  font.Font.Italic = r.U8(at + CreateFont::Italic) != 0;
  font.Font.Underline = r.U8(at + CreateFont::Underline) != 0;
  font.Font.StrikeOut = r.U8(at + CreateFont::StrikeOut) != 0;
  font.Font.Name = Cp1252FromUtf16(r.Utf16(at + CreateFont::FaceName, CreateFont::FaceNameChars, true));
  if (font.Font.Name.empty()) font.Font.Name = "Arial";
  return font;
}

// Both text records end in the same painter call: 8-bit text is widened from code page 1252 first,
// so the painter sees UTF-16 only.
void PlayText(TGdiPainter& painter, const TRecordBytes& r, bool wide)
{
  using emr::ExtTextOut;
  const TPoint reference = r.Point32(ExtTextOut::Reference);
  const uint32_t chars = r.U32(ExtTextOut::Chars);
  const uint32_t stringAt = r.U32(ExtTextOut::StringOffset);
  const uint32_t options = r.U32(ExtTextOut::Options);
  const TRect rect = r.Rect32(ExtTextOut::Rect);
  const uint32_t dxAt = r.U32(ExtTextOut::DxOffset);
  // A character takes at least one byte of the record, so a larger count cannot be true. Checked
  // before the count is multiplied by the stride.
  if (chars > r.Size()) throw EMetafileError("character count");
  std::u16string text;
  if (wide) {
    text = r.Utf16(stringAt, chars);
  } else {
    const std::span<const uint8_t> bytes = r.Sub(stringAt, chars);
    text = Utf16FromCp1252(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), false);
  }
  std::vector<int32_t> dx;
  constexpr uint32_t ETO_PDY = 0x2000; // the array holds x and y advances
  // With x and y pairs the step is 8 bytes and only x is read: the advance of character 2 is at
  // dxAt + 16, and the y after it is skipped.
  const size_t stride = (options & ETO_PDY) ? 8 : 4;
  // Advances that are absent or do not fit the record leave dx empty; the text is still drawn.
  if (dxAt != 0 && r.Has(dxAt, chars * stride)) {
    for (size_t i = 0; i < chars; ++i) dx.push_back(r.I32(dxAt + i * stride));
  }
  painter.Text(reference, text, dx, options, rect);
}

// Offsets count from the start of r, which must hold exactly one record. Setters change the
// painter's state for the records after it, and types without a case leave everything as it was.
void PlayRecord(TGdiPainter& painter, uint32_t type, const TRecordBytes& r)
{
  using namespace emr;
  TDeviceContext& dc = painter.Dc();
  switch (type) {
    case EMR_POLYBEZIER: painter.PolyBezier(PolyPoints(r, false)); break;
    case EMR_POLYBEZIER16: painter.PolyBezier(PolyPoints(r, true)); break;
    case EMR_POLYGON: painter.Polygon(PolyPoints(r, false)); break;
    case EMR_POLYGON16: painter.Polygon(PolyPoints(r, true)); break;
    case EMR_POLYLINE: painter.Polyline(PolyPoints(r, false)); break;
    case EMR_POLYLINE16: painter.Polyline(PolyPoints(r, true)); break;
    case EMR_POLYBEZIERTO: painter.PolyBezierTo(PolyPoints(r, false)); break;
    case EMR_POLYBEZIERTO16: painter.PolyBezierTo(PolyPoints(r, true)); break;
    case EMR_POLYLINETO: painter.PolylineTo(PolyPoints(r, false)); break;
    case EMR_POLYLINETO16: painter.PolylineTo(PolyPoints(r, true)); break;
    case EMR_POLYPOLYLINE: PlayPolyPoly(painter, r, false, false); break;
    case EMR_POLYPOLYLINE16: PlayPolyPoly(painter, r, true, false); break;
    case EMR_POLYPOLYGON: PlayPolyPoly(painter, r, false, true); break;
    case EMR_POLYPOLYGON16: PlayPolyPoly(painter, r, true, true); break;

    case EMR_SETWINDOWEXTEX: painter.SetWindowExtent(ExtentAt(r, Point)); break;
    case EMR_SETWINDOWORGEX: painter.SetWindowOrigin(r.Point32(Point)); break;
    case EMR_SETVIEWPORTEXTEX: painter.SetViewportExtent(ExtentAt(r, Point)); break;
    case EMR_SETVIEWPORTORGEX: painter.SetViewportOrigin(r.Point32(Point)); break;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
      const int32_t xNum = r.I32(ScaleExtent::XNumerator), xDenom = r.I32(ScaleExtent::XDenominator);
      const int32_t yNum = r.I32(ScaleExtent::YNumerator), yDenom = r.I32(ScaleExtent::YDenominator);
      // A zero denominator leaves the extent unchanged instead of dividing by it.
      if (xDenom == 0 || yDenom == 0) break;
      const TSize old = type == EMR_SCALEVIEWPORTEXTEX ? dc.ViewportExtent : dc.WindowExtent;
      // Multiplied in 64 bits before dividing, so the ratio is not lost to integer division: 100
      // scaled by 1/3 gives 33, where 1/3 taken first would give 0.
      const TSize scaled{static_cast<int32_t>(int64_t{old.Width} * xNum / xDenom),
                         static_cast<int32_t>(int64_t{old.Height} * yNum / yDenom)};
      if (type == EMR_SCALEVIEWPORTEXTEX) painter.SetViewportExtent(scaled); else painter.SetWindowExtent(scaled);
      break;
    }
    case EMR_SETMAPMODE: painter.SetMapMode(r.U32(Value)); break;
    case EMR_SETWORLDTRANSFORM: painter.SetWorldTransform(ReadXForm(r, Transform::XForm)); break;
    case EMR_MODIFYWORLDTRANSFORM: {
      const TXForm given = ReadXForm(r, Transform::XForm);
      switch (r.U32(Transform::Mode)) {
        case MWT_IDENTITY: painter.SetWorldTransform(TXForm{}); break;
        // The order decides the result. With a given scale of 2 and a current shift of 10, x = 5
        // becomes 20 here, as the given transform comes first; the right multiply below shifts
        // first and gives 30.
        case MWT_LEFTMULTIPLY: painter.SetWorldTransform(Then(given, dc.World)); break;
        case MWT_RIGHTMULTIPLY: painter.SetWorldTransform(Then(dc.World, given)); break;
        case MWT_SET: painter.SetWorldTransform(given); break;
        default: break;
      }
      break;
    }

    case EMR_SETBKMODE: dc.OpaqueBackground = r.U32(Value) == OPAQUE; break;
    case EMR_SETBKCOLOR: dc.BackgroundColor = r.Color(Value); break;
    case EMR_SETTEXTCOLOR: dc.TextColor = r.Color(Value); break;
    case EMR_SETTEXTALIGN: dc.TextAlign = r.U32(Value); break;
    // Any value other than WINDING selects the alternate rule.
    case EMR_SETPOLYFILLMODE:
      dc.FillMode = r.U32(Value) == WINDING ? TPolyFillMode::Winding : TPolyFillMode::Alternate;
      break;
    case EMR_SETROP2: dc.Rop2 = r.U32(Value); break;
    case EMR_SETSTRETCHBLTMODE: dc.SmoothStretch = r.U32(Value) == HALFTONE; break;
    case EMR_SETARCDIRECTION: dc.Clockwise = r.U32(Value) == AD_CLOCKWISE; break;

    case EMR_SAVEDC: painter.SaveDc(); break;
    // Read as signed, because negative levels count back from the current state: -1 is the latest
    // save.
    case EMR_RESTOREDC: painter.RestoreDc(r.I32(Value)); break;

    case EMR_CREATEPEN: {
      const uint32_t style = r.U32(CreatePen::Style);
      // The width is a point in a LOGPEN; its y, between Width and Color, is not used. A negative
      // width becomes 0.
      const TGdiPen pen{PenStyleOf(style), std::max(0, r.I32(CreatePen::Width)), r.Color(CreatePen::Color)};
      painter.Objects().Put(r.U32(CreatePen::Handle), pen);
      break;
    }
    case EMR_EXTCREATEPEN: {
      const uint32_t style = r.U32(ExtCreatePen::Style);
      const bool geometric = (style & PS_GEOMETRIC) != 0;
      // The field is unsigned; the limit of 2^30 makes it fit the signed width of the pen.
      const uint32_t width = std::min<uint32_t>(r.U32(ExtCreatePen::Width), 1 << 30);
      // Only geometric pens keep their stored width; the others get 0.
      TGdiPen pen{PenStyleOf(style), geometric ? static_cast<int32_t>(width) : 0, r.Color(ExtCreatePen::Color)};
      // A pen with a null brush leaves no mark whatever its line style, so this overrides the
      // style set above.
      if (r.U32(ExtCreatePen::BrushStyle) == BS_NULL) pen.Style = TPenStyle::Clear;
      painter.Objects().Put(r.U32(ExtCreatePen::Handle), pen);
      break;
    }
    case EMR_CREATEBRUSHINDIRECT:
      painter.Objects().Put(r.U32(CreateBrush::Handle),
                            LogBrush(r.U32(CreateBrush::Style), r.Color(CreateBrush::Color), r.U32(CreateBrush::Hatch)));
      break;
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH:
      // The handle is filled even when the bitmap is one that is not drawn: BitmapBrush then
      // receives an empty optional.
      painter.Objects().Put(r.U32(PatternBrush::Handle),
                            BitmapBrush(RecordBitmap(r, PatternBrush::Usage, PatternBrush::Bitmap, nullptr)));
      break;
    case EMR_EXTCREATEFONTINDIRECTW: painter.Objects().Put(r.U32(CreateFont::Handle), LogFontW(r)); break;
    // Palettes are not applied, but the entry occupies its handle, so a later select or delete of
    // that index finds an object there.
    case EMR_CREATEPALETTE: painter.Objects().Put(r.U32(Handle), TGdiOther{}); break;
    case EMR_SELECTOBJECT: {
      const uint32_t index = r.U32(Value);
      // The top bit separates two number ranges: 0x80000005 is the stock NULL_BRUSH, while plain 5
      // is entry 5 of the file's own table.
      painter.Select(index & StockObjectFlag ? StockObject(index & ~StockObjectFlag) : painter.Objects().Get(index));
      break;
    }
    case EMR_DELETEOBJECT: painter.Objects().Delete(r.U32(Value)); break;

    case EMR_MOVETOEX: painter.MoveTo(r.Point32(Point)); break;
    case EMR_LINETO: painter.LineTo(r.Point32(Point)); break;
    case EMR_SETPIXELV: painter.SetPixel(r.Point32(SetPixel::Point), r.Color(SetPixel::Color)); break;
    case EMR_RECTANGLE: painter.Rectangle(r.Rect32(Box)); break;
    case EMR_ELLIPSE: painter.Ellipse(r.Rect32(Box)); break;
    case EMR_ROUNDRECT: painter.RoundRect(r.Rect32(Box), ExtentAt(r, Corner)); break;
    case EMR_ARC: PlayArc(painter, TGdiPainter::TArcKind::Arc, r); break;
    case EMR_ARCTO: PlayArc(painter, TGdiPainter::TArcKind::ArcTo, r); break;
    case EMR_CHORD: PlayArc(painter, TGdiPainter::TArcKind::Chord, r); break;
    case EMR_PIE: PlayArc(painter, TGdiPainter::TArcKind::Pie, r); break;
    case EMR_ANGLEARC:
      painter.AngleArc(r.Point32(AngleArc::Center), r.U32(AngleArc::Radius), r.F32(AngleArc::StartAngle),
                       r.F32(AngleArc::SweepAngle));
      break;

    case EMR_BEGINPATH: painter.BeginPath(); break;
    case EMR_ENDPATH: painter.EndPath(); break;
    case EMR_CLOSEFIGURE: painter.CloseFigure(); break;
    case EMR_ABORTPATH: painter.AbortPath(); break;
    case EMR_FILLPATH: painter.FillPath(); break;
    case EMR_STROKEPATH: painter.StrokePath(); break;
    case EMR_STROKEANDFILLPATH: painter.StrokeAndFillPath(); break;
    case EMR_SELECTCLIPPATH: painter.SelectClipPath(); break;

    case EMR_INTERSECTCLIPRECT: painter.IntersectClip(r.Rect32(Box)); break;
    case EMR_EXCLUDECLIPRECT: painter.ExcludeClip(r.Rect32(Box)); break;
    case EMR_EXTSELECTCLIPRGN: {
      const uint32_t dataBytes = r.U32(ClipRegion::DataBytes);
      const uint32_t mode = r.U32(ClipRegion::Mode);
      // Copying is done as a reset followed by the intersection below, while RGN_AND intersects
      // with the clip already there; other modes change nothing. The rectangles are in device
      // units, hence the device form of the intersection. The size test below also protects the
      // subtraction in RegionRects.
      if (mode == RGN_COPY) painter.ResetClip();
      // An empty region with the copy mode only resets the clip. A region whose rectangles do not fit its
      // data clips to its bounds.
      if (dataBytes >= ClipRegion::RegionHeaderBytes && (mode == RGN_COPY || mode == RGN_AND))
        painter.IntersectDeviceClip(RegionRects(r, dataBytes));
      break;
    }

    case EMR_EXTTEXTOUTW: PlayText(painter, r, true); break;
    case EMR_EXTTEXTOUTA: PlayText(painter, r, false); break;

    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
      const TRect dest = RectAt(r.Point32(Blt::Dest), r.I32(Blt::DestWidth), r.I32(Blt::DestHeight));
      const uint32_t rop = r.U32(Blt::Rop);
      // Without a bitmap the record is a pattern fill, for operations such as PATCOPY or BLACKNESS
      // that need no source.
      if (r.U32(Blt::Bitmap + BitmapFields::InfoBytes) == 0) {
        painter.PatternBlt(dest, rop);
        break;
      }
      const bool stretched = type == EMR_STRETCHBLT;
      // EMR_BITBLT has no source size, its fixed part ending at byte 100 where that field would
      // start, so the destination's size serves for both.
      const TRect source = RectAt(r.Point32(Blt::Source), r.I32(stretched ? Blt::SourceWidth : Blt::DestWidth),
                                     r.I32(stretched ? Blt::SourceHeight : Blt::DestHeight));
      if (auto picture = RecordBitmap(r, Blt::Usage, Blt::Bitmap, &source)) painter.DrawBitmap(dest, *picture, rop);
      break;
    }
    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE: {
      const bool stretched = type == EMR_STRETCHDIBITS;
      const int32_t sourceWidth = r.I32(DibBits::SourceWidth), sourceHeight = r.I32(DibBits::SourceHeight);
      // EMR_SETDIBITSTODEVICE has no destination size, as its layout matches only up to Usage; it
      // draws at the size of the source.
      const TRect dest = RectAt(r.Point32(DibBits::Dest), stretched ? r.I32(DibBits::DestWidth) : sourceWidth,
                                   stretched ? r.I32(DibBits::DestHeight) : sourceHeight);
      // These records count the source from the bottom row when rows are stored bottom-up, but
      // DecodeDib wants it from the top. In such a bitmap 100 rows high, a source at y = 10 with
      // height 20 starts at row 70.
      const TRect source = SourceFromBottom(r.From(r.U32(DibBits::Bitmap + BitmapFields::InfoOffset)),
                                            RectAt(r.Point32(DibBits::Source), sourceWidth, sourceHeight));
      // Only the stretching record carries a raster operation; the other is a plain copy.
      if (auto picture = RecordBitmap(r, DibBits::Usage, DibBits::Bitmap, &source))
        painter.DrawBitmap(dest, *picture, stretched ? r.U32(DibBits::Rop) : SRCCOPY);
      break;
    }
    case EMR_ALPHABLEND: {
      const TRect dest = RectAt(r.Point32(Blt::Dest), r.I32(Blt::DestWidth), r.I32(Blt::DestHeight));
      const TRect source = RectAt(r.Point32(Blt::Source), r.I32(Blt::SourceWidth), r.I32(Blt::SourceHeight));
      // The four bytes that hold the raster operation in the other records are the blend function
      // here. The opacity applies to the whole picture; the alpha stored in the pixels counts only
      // when the format byte has AC_SRC_ALPHA.
      if (auto picture = RecordBitmap(r, Blt::Usage, Blt::Bitmap, &source))
        painter.AlphaBlendBitmap(dest, *picture, r.U8(Blt::Opacity), (r.U8(Blt::AlphaFormat) & AC_SRC_ALPHA) != 0);
      break;
    }

    default: break; // comments, EMF+ inside them, escapes and records without a picture of their own
  }
}

} // namespace

// The length is tested first, so the two reads after it stay inside the bytes. The type alone is
// just the number 1; the signature settles the format.
bool IsEmf(std::span<const uint8_t> bytes)
{
  const TRecordBytes r(bytes);
  return r.Has(0, emr::Header::MinimumBytes) && r.U32(emr::Type) == EMR_HEADER &&
         r.U32(emr::Header::Signature) == EmfSignature;
}

TEmfHeader ReadEmfHeader(std::span<const uint8_t> bytes)
{
  if (!IsEmf(bytes)) throw EMetafileError(LookupString("Unknown metafile format"));
  const TRecordBytes r(bytes);
  using emr::Header;
  TEmfHeader header;
  header.Bounds = r.Rect32(Header::Bounds);
  header.Frame = r.Rect32(Header::Frame);
  header.Handles = r.U16(Header::Handles);
  header.Device = ExtentAt(r, Header::DevicePixels);
  header.Millimetres = ExtentAt(r, Header::DeviceMillimetres);
  // Both the stated size and the bytes present must reach 108. In a shorter header, the bytes at
  // 100 belong to whatever follows it, so the micrometres are left at their default.
  if (r.U32(emr::Size) >= Header::Bytes && r.Has(0, Header::Bytes))
    header.Micrometres = ExtentAt(r, Header::DeviceMicrometres);
  return header;
}

namespace {

// Reference-device pixels per millimetre, from the micrometres where given (whole millimetres are too coarse
// for small reference devices), with the screen's for headers that give no usable device.
double PixelsPerMillimetre(int32_t pixels, int32_t millimetres, int32_t micrometres)
{
  if (pixels <= 0) return DefaultPixelsPerMillimetre;
  // For 100 pixels across 26.458 mm this gives 3.78 pixels per millimetre, while the whole 26 mm
  // would give 3.85.
  if (micrometres > 0) return pixels * 1000.0 / micrometres;
  if (millimetres > 0) return double(pixels) / millimetres;
  return DefaultPixelsPerMillimetre;
}

} // namespace

// The frame is in hundredths of a millimetre, 2540 to the inch, and the size is for 96 pixels per
// inch whatever the reference device: a frame 2540 wide gives 96. Subtracting as doubles avoids
// integer overflow.
TSize EmfPictureSize(const TEmfHeader& header)
{
  const double toPixels = 96.0 / 2540.0;
  return {static_cast<int32_t>(std::lround((double(header.Frame.Right) - header.Frame.Left) * toPixels)),
          static_cast<int32_t>(std::lround((double(header.Frame.Bottom) - header.Frame.Top) * toPixels))};
}

// Records are played as they are reached, so those before a damaged one have already been played
// when the error is raised.
void PlayEmf(std::span<const uint8_t> bytes, TCanvas& canvas, const TRect& dest)
{
  const TEmfHeader header = ReadEmfHeader(bytes);
  TPageMapping mapping;
  mapping.PixelsPerMillimetreX =
      PixelsPerMillimetre(header.Device.Width, header.Millimetres.Width, header.Micrometres.Width);
  mapping.PixelsPerMillimetreY =
      PixelsPerMillimetre(header.Device.Height, header.Millimetres.Height, header.Micrometres.Height);
  // The frame in reference-device pixels; the bounds stand in for a frame that encloses nothing.
  double left = header.Frame.Left * mapping.PixelsPerMillimetreX / 100;
  // The frame counts hundredths of a millimetre, hence the division: 1000 at 4 pixels per
  // millimetre is 40 pixels.
  double top = header.Frame.Top * mapping.PixelsPerMillimetreY / 100;
  double width = (double(header.Frame.Right) - header.Frame.Left) * mapping.PixelsPerMillimetreX / 100;
  double height = (double(header.Frame.Bottom) - header.Frame.Top) * mapping.PixelsPerMillimetreY / 100;
  if (width <= 0 || height <= 0) {
    left = header.Bounds.Left, top = header.Bounds.Top;
    // The bounds include their last pixel, unlike the frame: 0 to 99 is 100 pixels wide.
    width = double(header.Bounds.Right) - header.Bounds.Left + 1;
    height = double(header.Bounds.Bottom) - header.Bounds.Top + 1;
  }
  // Nothing to show is not an error. Leaving here also keeps zero sizes out of the scaling below.
  if (width <= 0 || height <= 0 || dest.Width() == 0 || dest.Height() == 0) return;
  // The canvas's own transform comes last, so dest is given in the canvas's current coordinates.
  const TXForm deviceToCanvas = Then(RectangleOnto(left, top, width, height, dest), canvas.WorldTransform());

  TGdiPainter painter(canvas, deviceToCanvas, mapping);
  size_t offset = 0;
  // Running out of bytes exactly at a record boundary ends the playing quietly, even without an
  // EMR_EOF.
  for (uint32_t index = 0; offset < bytes.size(); ++index) {
    const TRecordBytes rest(bytes.subspan(offset));
    // With fewer than 8 bytes left, type and size become 0 and the size test below reports the
    // damage.
    const bool whole = rest.Has(0, emr::TypeAndSizeBytes);
    const uint32_t type = whole ? rest.U32(emr::Type) : 0;
    const uint32_t size = whole ? rest.U32(emr::Size) : 0;
    // The lower limit also guarantees progress: a record of size 0 would leave offset where it is
    // for ever.
    if (size < 8 || size > rest.Size()) throw DamagedRecord(index, type, offset, Translatable("its size does not fit the file"));
    if (type == EMR_EOF) return;
    // Record 0 is the header, already read above; only its size is used here, to step over it.
    if (index > 0) {
      try {
        // The record gets its own bytes only, so an offset stored in it cannot reach into its
        // neighbours.
        PlayRecord(painter, type, TRecordBytes(bytes.subspan(offset, size)));
      } catch (const EMetafileTooComplex&) {
        // Caught ahead of EMetafileError so that it reaches the caller under its own type, not
        // reported as a damaged record.
        throw;
      } catch (const EMetafileError& error) {
        throw DamagedRecord(index, type, offset, error.what());
      }
    }
    offset += size;
  }
}

} // namespace vt
