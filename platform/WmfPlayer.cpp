/*
 * Recognises 16-bit Windows metafiles, works out their frame and natural size, and replays their
 * records on a canvas through TGdiPainter. PlayWmf reads the header, builds the transform from
 * frame to canvas, then steps from record to record by the size each one declares and hands it to
 * PlayRecord. The device context, the object table and the clip live in the painter and carry over
 * between records, so records have to be played in file order. An EMetafileError raised while a
 * record is played is rethrown with that record's index, function and offset.
 */
#include "platform/WmfPlayer.h"

#include "foundation/TextFormat.h"
#include "platform/EmfBytes.h"
#include "platform/EmfDib.h"
#include "platform/EmfFormat.h"
#include "platform/GdiPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vt {

using namespace emf;

namespace {

constexpr size_t RecordHeaderBytes = 6; // size in 16-bit words, function

// The n-th 16-bit parameter of a record.
int16_t Param(const TRecordBytes& r, size_t n)
{
  // Parameter 0 sits at byte 6 and parameter 3 at byte 12. The value is signed, so callers cast
  // counts and flags to uint16_t; a 32-bit value at byte 6 takes up parameters 0 and 1.
  return r.I16(RecordHeaderBytes + 2 * n);
}

// Rectangles are stored bottom, right, top, left from parameter n on.
TRect ReversedRect(const TRecordBytes& r, size_t n)
{
  return {Param(r, n + 3), Param(r, n + 2), Param(r, n + 1), Param(r, n)};
}

std::vector<TPoint> PointsAt(const TRecordBytes& r, size_t offset, size_t count)
{
  // A point is two 16-bit coordinates, four bytes. The whole array is asked for before the vector
  // is sized by a count that comes from the file.
  r.Sub(offset, count * 4);
  std::vector<TPoint> points(count);
  for (size_t i = 0; i < count; ++i) points[i] = r.Point16(offset + 4 * i);
  return points;
}

TGdiFont LogFont(const TRecordBytes& r)
{
  TGdiFont font;
  font.Font.Height = Param(r, 0);
  font.Font.Escapement = Param(r, 2);
  // Weights run from 400 for normal to 700 for bold; 600 and above count as bold here.
  font.Font.Bold = Param(r, 4) >= 600;
  font.Font.Italic = r.U8(16) != 0;
  font.Font.Underline = r.U8(17) != 0;
  font.Font.StrikeOut = r.U8(18) != 0;
  std::string name;
  // The face name takes at most 32 bytes, 24 to 55, and ends earlier at a zero byte or at the end
  // of the record.
  for (size_t at = 24; at < std::min<size_t>(r.Size(), 56) && r.U8(at) != 0; ++at) name.push_back(char(r.U8(at)));
  font.Font.Name = name.empty() ? "Arial" : name;
  return font;
}

// The bytes of a string of count characters at offset, and the offset after it (strings are padded to words).
std::u16string StringAt(const TRecordBytes& r, size_t offset, size_t count, size_t& after)
{
  const std::span<const uint8_t> bytes = r.Sub(offset, count);
  // Five characters at offset 8 end at 13 and are padded to 14; four end at 12 and need no
  // padding.
  after = offset + (count + 1) / 2 * 2;
  return Utf16FromCp1252(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), false);
}

void PlayExtTextOut(TGdiPainter& painter, const TRecordBytes& r)
{
  const TPoint reference{Param(r, 1), Param(r, 0)};
  const size_t count = uint16_t(Param(r, 2));
  const uint16_t options = uint16_t(Param(r, 3));
  size_t at = 14;
  TRect rect;
  // The rectangle is stored only when one of these flags is set, and then moves the string from
  // byte 14 to byte 22.
  if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
    rect = {r.I16(14), r.I16(16), r.I16(18), r.I16(20)};
    at = 22;
  }
  size_t after = 0;
  const std::u16string text = StringAt(r, at, count, after);
  std::vector<int32_t> dx;
  // The character distances are optional: when the record is too short to hold one for every
  // character, dx stays empty.
  if (r.Has(after, count * 2))
    for (size_t i = 0; i < count; ++i) dx.push_back(r.I16(after + 2 * i));
  painter.Text(reference, text, dx, options, rect);
}

void DrawPackedBitmap(TGdiPainter& painter, const TRecordBytes& r, size_t dibAt, const TRect& source,
                      const TRect& dest, uint32_t rop)
{
  // The source rectangle is applied while decoding, so the picture fills the whole destination. If
  // no picture comes back, the record draws nothing and playback goes on.
  if (auto picture = DecodePackedDib(r.From(dibAt), &source))
    painter.DrawBitmap(dest, *picture, rop);
}

// Carries out one record, given as exactly its own bytes with the header included, so that
// r.Size() can tell apart forms of differing length. Parameters are stored last argument first: y
// comes before x, and a point is read as parameters n + 1 and n. Functions without a case are
// skipped.
void PlayRecord(TGdiPainter& painter, uint16_t function, const TRecordBytes& r, uint32_t declaredObjects)
{
  TDeviceContext& dc = painter.Dc();
  switch (function) {
    case META_SETWINDOWORG: painter.SetWindowOrigin({Param(r, 1), Param(r, 0)}); break;
    case META_SETWINDOWEXT: painter.SetWindowExtent({Param(r, 1), Param(r, 0)}); break;
    case META_OFFSETWINDOWORG: {
      // Offsets add up over records; the origin stays where coordinates of 16 bits can still reach.
      auto moved = [](int32_t origin, int16_t by) { return std::clamp(origin + by, -(1 << 20), 1 << 20); };
      painter.SetWindowOrigin({moved(dc.WindowOrigin.X, Param(r, 1)), moved(dc.WindowOrigin.Y, Param(r, 0))});
      break;
    }
    case META_SCALEWINDOWEXT: {
      const int32_t yDenom = Param(r, 0), yNum = Param(r, 1), xDenom = Param(r, 2), xNum = Param(r, 3);
      // A zero denominator on either axis leaves both extents alone. Multiplying first loses less
      // to truncation: 101 scaled by 3 / 2 gives 151, where dividing first would give 150.
      if (xDenom != 0 && yDenom != 0)
        painter.SetWindowExtent({dc.WindowExtent.Width * xNum / xDenom, dc.WindowExtent.Height * yNum / yDenom});
      break;
    }
    case META_SETBKCOLOR: dc.BackgroundColor = r.Color(6); break;
    case META_SETTEXTCOLOR: dc.TextColor = r.Color(6); break;
    case META_SETBKMODE: dc.OpaqueBackground = Param(r, 0) == OPAQUE; break;
    case META_SETPOLYFILLMODE:
      dc.FillMode = Param(r, 0) == WINDING ? TPolyFillMode::Winding : TPolyFillMode::Alternate;
      break;
    case META_SETROP2: dc.Rop2 = uint16_t(Param(r, 0)); break;
    case META_SETTEXTALIGN: dc.TextAlign = uint16_t(Param(r, 0)); break;
    case META_SETSTRETCHBLTMODE: dc.SmoothStretch = Param(r, 0) == HALFTONE; break;
    case META_SAVEDC: painter.SaveDc(); break;
    case META_RESTOREDC: painter.RestoreDc(Param(r, 0)); break;

    case META_CREATEPENINDIRECT:
      // The width is stored as a point, of which only x is used; the colour therefore starts at
      // byte 12. Negative widths become 0.
      painter.Objects().Add(TGdiPen{PenStyleOf(r.U16(6)), std::max<int32_t>(0, Param(r, 1)), r.Color(12)},
                            declaredObjects);
      break;
    case META_CREATEBRUSHINDIRECT:
      painter.Objects().Add(LogBrush(r.U16(6), r.Color(8), r.U16(12)), declaredObjects);
      break;
    case META_CREATEFONTINDIRECT: painter.Objects().Add(LogFont(r), declaredObjects); break;
    case META_DIBCREATEPATTERNBRUSH: {
      // Two 16-bit parameters precede the bitmap, which puts it at byte 10.
      painter.Objects().Add(BitmapBrush(DecodePackedDib(r.From(10))),
                            declaredObjects);
      break;
    }
    case META_CREATEPATTERNBRUSH: {
      painter.Objects().Add(BitmapBrush(std::nullopt), declaredObjects); // old device bitmaps are not read
      break;
    }
    // Select and delete records name objects by slot number, so even a palette or region with no
    // content here must take a slot, or later numbers would point at the wrong objects.
    case META_CREATEPALETTE:
    case META_CREATEREGION: painter.Objects().Add(TGdiOther{}, declaredObjects); break;
    case META_SELECTOBJECT: painter.Select(painter.Objects().Get(r.U16(6))); break;
    case META_DELETEOBJECT: painter.Objects().Delete(r.U16(6)); break;

    case META_MOVETO: painter.MoveTo({Param(r, 1), Param(r, 0)}); break;
    case META_LINETO: painter.LineTo({Param(r, 1), Param(r, 0)}); break;
    case META_SETPIXEL: painter.SetPixel({Param(r, 3), Param(r, 2)}, r.Color(6)); break;
    case META_RECTANGLE: painter.Rectangle(ReversedRect(r, 0)); break;
    case META_ELLIPSE: painter.Ellipse(ReversedRect(r, 0)); break;
    case META_ROUNDRECT: painter.RoundRect(ReversedRect(r, 2), {Param(r, 1), Param(r, 0)}); break;
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
      const auto kind = function == META_ARC ? TGdiPainter::TArcKind::Arc
                        : function == META_PIE ? TGdiPainter::TArcKind::Pie
                                               : TGdiPainter::TArcKind::Chord;
      // The end point comes first in the record, then the start point, then the rectangle from
      // parameter 4.
      painter.Arc(kind, ReversedRect(r, 4), {Param(r, 3), Param(r, 2)}, {Param(r, 1), Param(r, 0)});
      break;
    }
    case META_POLYGON: painter.Polygon(PointsAt(r, 8, uint16_t(Param(r, 0)))); break;
    case META_POLYLINE: painter.Polyline(PointsAt(r, 8, uint16_t(Param(r, 0)))); break;
    case META_POLYPOLYGON: {
      const size_t figures = uint16_t(Param(r, 0));
      std::vector<uint32_t> counts(figures);
      size_t total = 0;
      // The counts are filled in and added up in one pass. With counts 3 and 4 the points start at
      // byte 8 + 2 * 2 = 12, and 7 of them are read as one array.
      for (size_t i = 0; i < figures; ++i) total += counts[i] = uint16_t(Param(r, 1 + i));
      painter.PolyPolygon(PointsAt(r, 8 + 2 * figures, total), counts);
      break;
    }

    case META_INTERSECTCLIPRECT: painter.IntersectClip(ReversedRect(r, 0)); break;
    case META_EXCLUDECLIPRECT: painter.ExcludeClip(ReversedRect(r, 0)); break;
    // Region objects are kept without their shape, so selecting one, like selecting none, resets
    // the clip.
    case META_SELECTCLIPREGION: painter.ResetClip(); break;

    case META_TEXTOUT: {
      size_t after = 0;
      const std::u16string text = StringAt(r, 8, uint16_t(Param(r, 0)), after);
      // The position follows the padded string, y before x.
      painter.Text({r.I16(after + 2), r.I16(after)}, text, {}, 0, {});
      break;
    }
    case META_EXTTEXTOUT: PlayExtTextOut(painter, r); break;

    case META_PATBLT:
      painter.PatternBlt(SizedRect(Param(r, 5), Param(r, 4), Param(r, 3), Param(r, 2)), r.U32(6));
      break;
    case META_STRETCHDIB: {
      // Only bitmaps with RGB colours are drawn; those whose colours index a palette are skipped.
      // The eleven parameters before the bitmap end at byte 28.
      if (r.U16(10) != DIB_RGB_COLORS) break;
      const TRect source = SourceFromBottom(r.From(28), SizedRect(Param(r, 6), Param(r, 5), Param(r, 4), Param(r, 3)));
      DrawPackedBitmap(painter, r, 28, source, SizedRect(Param(r, 10), Param(r, 9), Param(r, 8), Param(r, 7)),
                       r.U32(6));
      break;
    }
    case META_SETDIBTODEV: {
      if (r.U16(6) != DIB_RGB_COLORS) break;
      const TRect dest = SizedRect(Param(r, 8), Param(r, 7), Param(r, 6), Param(r, 5));
      // This record has no source size of its own: the source takes the destination's size, so
      // nothing is stretched.
      const TRect source = SourceFromBottom(r.From(24), SizedRect(Param(r, 4), Param(r, 3), dest.Width(), dest.Height()));
      DrawPackedBitmap(painter, r, 24, source, dest, SRCCOPY);
      break;
    }
    case META_DIBSTRETCHBLT: {
      if (r.Size() <= 28) break; // the form without a bitmap
      const TRect source = SizedRect(Param(r, 5), Param(r, 4), Param(r, 3), Param(r, 2));
      DrawPackedBitmap(painter, r, 26, source, SizedRect(Param(r, 9), Param(r, 8), Param(r, 7), Param(r, 6)),
                       r.U32(6));
      break;
    }
    case META_DIBBITBLT: {
      // Without a bitmap the record holds nine parameters, 6 + 18 = 24 bytes, and fills with the
      // brush. Its extra unused parameter shifts the destination by one, so x is parameter 8 here
      // and 7 below.
      if (r.Size() <= 24) {
        painter.PatternBlt(SizedRect(Param(r, 8), Param(r, 7), Param(r, 6), Param(r, 5)), r.U32(6));
        break;
      }
      const TRect dest = SizedRect(Param(r, 7), Param(r, 6), Param(r, 5), Param(r, 4));
      DrawPackedBitmap(painter, r, 22, SizedRect(Param(r, 3), Param(r, 2), dest.Width(), dest.Height()), dest,
                       r.U32(6));
      break;
    }

    default: break; // escapes, palettes, map modes (the window is mapped onto the frame) and unknown records
  }
}

// The window the records set before they draw, for files without a placeable header.
TRect FrameFromRecords(std::span<const uint8_t> bytes, size_t offset)
{
  TPoint origin;
  TSize extent;
  while (offset + RecordHeaderBytes <= bytes.size()) {
    const TRecordBytes r(bytes.subspan(offset));
    // Sizes count 16-bit words; doubling in 64 bits keeps a huge value from wrapping round to a
    // small one.
    const uint64_t size = uint64_t(r.U32(0)) * 2;
    const uint16_t function = r.U16(4);
    // A bad size ends the search quietly, while PlayWmf throws if it reaches the same record.
    // Refusing sizes below the header also rules out 0, on which the loop would never advance.
    if (size < RecordHeaderBytes || size > r.Size() || function == META_EOF) break;
    const TRecordBytes record(bytes.subspan(offset, size_t(size)));
    if (function == META_SETWINDOWORG) origin = {Param(record, 1), Param(record, 0)};
    if (function == META_SETWINDOWEXT) {
      extent = {Param(record, 1), Param(record, 0)};
      // The first extent ends the search, so only an origin set before it counts. Origin (10, 20)
      // with extent 300 by 200 gives the frame 10, 20, 310, 220.
      break;
    }
    offset += size_t(size);
  }
  return {origin.X, origin.Y, origin.X + extent.Width, origin.Y + extent.Height};
}

} // namespace

bool IsWmf(std::span<const uint8_t> bytes)
{
  const TRecordBytes r(bytes);
  size_t at = 0;
  if (r.Has(0, 4) && r.U32(0) == PlaceableKey) at = PlaceableHeaderBytes;
  // Has comes first so that short input is refused before any field is read. The type must be 1 or
  // 2, and the header's own size 9 words.
  return r.Has(at, WmfHeaderBytes) && (r.U16(at) == 1 || r.U16(at) == 2) && r.U16(at + 2) == 9;
}

TWmfHeader ReadWmfHeader(std::span<const uint8_t> bytes)
{
  if (!IsWmf(bytes)) throw EMetafileError(LookupString("Unknown metafile format"));
  const TRecordBytes r(bytes);
  TWmfHeader header;
  // Reading without a length check relies on IsWmf having passed above.
  header.Placeable = r.U32(0) == PlaceableKey;
  const size_t at = header.Placeable ? PlaceableHeaderBytes : 0;
  header.RecordsOffset = at + WmfHeaderBytes;
  header.Objects = r.U16(at + 10);
  if (header.Placeable) {
    const TRect box{r.I16(6), r.I16(8), r.I16(10), r.I16(12)};
    // The corners may be stored in either order; sorting them keeps width and height from being
    // negative. A frame taken from the records keeps its sign instead.
    header.Frame = {std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::max(box.Left, box.Right),
                    std::max(box.Top, box.Bottom)};
    header.UnitsPerInch = r.U16(14);
  } else {
    header.Frame = FrameFromRecords(bytes, header.RecordsOffset);
  }
  return header;
}

TSize WmfPictureSize(const TWmfHeader& header)
{
  // At 1440 units per inch a frame 2880 units wide becomes 2880 * 96 / 1440 = 192 pixels. Without
  // a usable resolution one unit is one pixel.
  const double scale = header.Placeable && header.UnitsPerInch != 0 ? 96.0 / header.UnitsPerInch : 1.0;
  return {static_cast<int32_t>(std::lround(std::abs(header.Frame.Width()) * scale)),
          static_cast<int32_t>(std::lround(std::abs(header.Frame.Height()) * scale))};
}

void PlayWmf(std::span<const uint8_t> bytes, TCanvas& canvas, const TRect& dest)
{
  const TWmfHeader header = ReadWmfHeader(bytes);
  const TRect& frame = header.Frame;
  const TSize size = WmfPictureSize(header);
  // A picture size other than zero also means a frame size other than zero, which the divisions
  // below depend on.
  if (size.Width == 0 || size.Height == 0 || dest.Width() == 0 || dest.Height() == 0) return;
  TPageMapping mapping;
  mapping.WindowOntoFrame = true;
  mapping.Frame = frame;
  // The frame is laid out at the picture's size, so that playing it at that size lands on whole pixels.
  const TXForm frameToPicture{double(size.Width) / frame.Width(), 0, 0, double(size.Height) / frame.Height(),
                              -frame.Left * double(size.Width) / frame.Width(),
                              -frame.Top * double(size.Height) / frame.Height()};
  // Applied from the inside out: frame to picture, picture to dest, then the canvas's own
  // transform. If 2880 units make 192 pixels, unit 1440 is picture pixel 96, and lands at 10 + 192
  // = 202 in a dest that starts at 10 and is 384 wide.
  const TXForm deviceToCanvas =
      Then(Then(frameToPicture, RectangleOnto(0, 0, size.Width, size.Height, dest)), canvas.WorldTransform());

  TGdiPainter painter(canvas, deviceToCanvas, mapping);
  size_t offset = header.RecordsOffset;
  for (uint32_t index = 0; offset < bytes.size(); ++index) {
    const TRecordBytes rest(bytes.subspan(offset));
    // A tail too short for these fields reads as size 0 and is reported as damaged below.
    const uint64_t size = rest.Has(0, 4) ? uint64_t(rest.U32(0)) * 2 : 0;
    const uint16_t function = rest.Has(0, RecordHeaderBytes) ? rest.U16(4) : 0;
    if (size < RecordHeaderBytes || size > rest.Size())
      throw DamagedRecord(index, function, offset, Translatable("its size does not fit the file"));
    // Bytes after the end record are ignored; a file that stops exactly after a record without one
    // also ends normally.
    if (function == META_EOF) return;
    try {
      PlayRecord(painter, function, TRecordBytes(bytes.subspan(offset, size_t(size))), header.Objects);
    } catch (const EMetafileTooComplex&) {
      // Passed on unchanged, without the record's position added.
      throw;
    } catch (const EMetafileError& error) {
      throw DamagedRecord(index, function, offset, error.what());
    }
    // Advances by the declared size, however much of the record was read.
    offset += size_t(size);
  }
}

} // namespace vt
