// The players against hand-made records: the mapping from logical coordinates to the destination, and what
// damaged or hostile records do (end playback with an error naming the record, never read outside the data,
// never loop, leave the canvas as it was); records the player does not know are skipped.
#include "tests/support/TestBitmap.h"

#include "foundation/MemStream.h"
#include "platform/EmfBytes.h"
#include "platform/EmfFormat.h"
#include "platform/EmfRecorder.h"
#include "platform/EmfWriter.h"
#include "platform/FixedMetricsCanvas.h"
#include "platform/Metafile.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace vt {
namespace {

using namespace emf;
using test::TTestBitmap;

constexpr TColor Red = 0x0000FF;

// An enhanced metafile of the given size in pixels whose body the caller writes.
std::vector<uint8_t> MakeEmf(TSize size, const std::function<void(TEmfWriter&)>& body)
{
  std::vector<uint8_t> bytes = TEmfRecorder(size).Finish().Bytes();
  const std::vector<uint8_t> eof(bytes.end() - 20, bytes.end());
  bytes.resize(bytes.size() - 20);
  TEmfWriter records;
  body(records);
  bytes.insert(bytes.end(), records.Data().begin(), records.Data().end());
  bytes.insert(bytes.end(), eof.begin(), eof.end());
  return bytes;
}

void SolidRedBrushAndPen(TEmfWriter& w)
{
  w.Begin(EMR_CREATEBRUSHINDIRECT), w.U32(1), w.U32(BS_SOLID), w.U32(Red), w.U32(0), w.End();
  w.Begin(EMR_SELECTOBJECT), w.U32(1), w.End();
  w.Begin(EMR_SELECTOBJECT), w.U32(StockObjectFlag | NULL_PEN), w.End();
}

void RectangleRecord(TEmfWriter& w, const TRect& r)
{
  w.Begin(EMR_RECTANGLE), w.Rect(r), w.End();
}

std::optional<TRect> PlayedInk(const std::vector<uint8_t>& bytes, TSize canvasSize, const TRect& dest,
                               const TXForm& canvasTransform = {})
{
  TTestBitmap bitmap(canvasSize.Width, canvasSize.Height);
  bitmap.Canvas().SetWorldTransform(canvasTransform);
  TMetafile(bytes).Draw(bitmap.Canvas(), dest);
  return bitmap.InkBounds();
}

TEST(MetafilePlayer, MapsLogicalCoordinatesThroughWindowViewportWorldAndDestination)
{
  struct TCase {
    const char* Name;
    std::function<void(TEmfWriter&)> Mapping;
    TRect Dest;
    TXForm CanvasTransform;
    TRect ExpectedInk;
  };
  const TCase cases[] = {
    {"plain pixels", [](TEmfWriter&) {}, {0, 0, 100, 100}, {}, {10, 20, 30, 40}},
    {"anisotropic window onto viewport", [](TEmfWriter& w) {
       w.Begin(EMR_SETMAPMODE), w.U32(MM_ANISOTROPIC), w.End();
       w.Begin(EMR_SETWINDOWEXTEX), w.I32(10), w.I32(10), w.End();
       w.Begin(EMR_SETVIEWPORTEXTEX), w.I32(20), w.I32(10), w.End();
       w.Begin(EMR_SETVIEWPORTORGEX), w.I32(5), w.I32(0), w.End();
     }, {0, 0, 100, 100}, {}, {25, 20, 65, 40}},
    {"world transform scales first", [](TEmfWriter& w) {
       w.Begin(EMR_SETWORLDTRANSFORM), w.XForm({2, 0, 0, 2, 1, 0}), w.End();
     }, {0, 0, 100, 100}, {}, {21, 40, 61, 80}},
    {"stretched into half the size", [](TEmfWriter&) {}, {0, 0, 50, 50}, {}, {5, 10, 15, 20}},
    {"under the canvas's transform", [](TEmfWriter&) {}, {0, 0, 100, 100}, {1, 0, 0, 1, 30, 5}, {40, 25, 60, 45}},
    {"mirrored destination", [](TEmfWriter&) {}, {100, 0, 0, 100}, {}, {70, 20, 90, 40}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto bytes = MakeEmf({100, 100}, [&](TEmfWriter& w) {
      c.Mapping(w);
      SolidRedBrushAndPen(w);
      RectangleRecord(w, {10, 20, 30, 40});
    });
    const auto ink = PlayedInk(bytes, {120, 120}, c.Dest, c.CanvasTransform);
    ASSERT_TRUE(ink.has_value());
    EXPECT_NEAR(ink->Left, c.ExpectedInk.Left, 1);
    EXPECT_NEAR(ink->Top, c.ExpectedInk.Top, 1);
    EXPECT_NEAR(ink->Right, c.ExpectedInk.Right, 1);
    EXPECT_NEAR(ink->Bottom, c.ExpectedInk.Bottom, 1);
  }
}

// Pies and chords run counter-clockwise from the ray through the start point to the ray through the end
// point, or the other way round once the arc direction is set clockwise.
TEST(MetafilePlayer, PiesAndChordsFollowTheArcDirection)
{
  struct TCase {
    const char* Name;
    uint32_t Type;
    bool Clockwise;
    TPoint Inside;
    TPoint Outside;
  };
  const TCase cases[] = {
    {"pie, the top right quarter", EMR_PIE, false, {30, 10}, {10, 30}},
    {"pie, clockwise: three quarters", EMR_PIE, true, {10, 30}, {30, 10}},
    {"chord, above its chord", EMR_CHORD, false, {30, 5}, {25, 15}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto bytes = MakeEmf({40, 40}, [&](TEmfWriter& w) {
      if (c.Clockwise) w.Begin(EMR_SETARCDIRECTION), w.U32(AD_CLOCKWISE), w.End();
      SolidRedBrushAndPen(w);
      w.Begin(c.Type), w.Rect({0, 0, 40, 40}), w.Point({40, 20}), w.Point({20, 0}), w.End();
    });
    TTestBitmap bitmap(40, 40);
    TMetafile(bytes).Draw(bitmap.Canvas(), {0, 0, 40, 40});
    EXPECT_EQ(bitmap.At(c.Inside.X, c.Inside.Y), Red);
    EXPECT_EQ(bitmap.At(c.Outside.X, c.Outside.Y), clWhite);
  }
}

TEST(MetafilePlayer, SkipsCommentsEmfPlusAndUnknownRecords)
{
  const auto bytes = MakeEmf({50, 50}, [](TEmfWriter& w) {
    w.Begin(EMR_GDICOMMENT), w.U32(12), w.U32(0x2B464D45), w.U32(0xFFFFFFFF), w.U32(0xDEADBEEF), w.End(); // "EMF+"
    w.Begin(200), w.U32(0xFFFFFFFF), w.End();
    SolidRedBrushAndPen(w);
    RectangleRecord(w, {5, 5, 15, 15});
  });
  EXPECT_EQ(PlayedInk(bytes, {50, 50}, {0, 0, 50, 50}), (TRect{5, 5, 15, 15}));
}

// A metafile whose last record is damaged: what came before is drawn, the error names the record, and the
// canvas comes back with the transform and clip it had.
TEST(MetafilePlayer, DamagedRecordsEndPlaybackWithAnErrorNamingThem)
{
  struct TCase {
    const char* Name;
    std::function<void(TEmfWriter&)> Damage;
  };
  const TCase cases[] = {
    {"polyline claims more points than it holds", [](TEmfWriter& w) {
       w.Begin(EMR_POLYLINE), w.Rect({}), w.U32(1000000), w.Point({1, 1}), w.End();
     }},
    {"poly-polygon claims a billion figures", [](TEmfWriter& w) {
       w.Begin(EMR_POLYPOLYGON), w.Rect({}), w.U32(1000000000), w.U32(2), w.End();
     }},
    {"object index beyond the table", [](TEmfWriter& w) {
       w.Begin(EMR_CREATEPEN), w.U32(0x7FFFFFFF), w.U32(0), w.I32(1), w.I32(0), w.U32(0), w.End();
     }},
    {"text runs past its record", [](TEmfWriter& w) {
       w.Begin(EMR_EXTTEXTOUTW), w.Rect({}), w.U32(1), w.F32(0), w.F32(0), w.Point({0, 0});
       w.U32(500), w.U32(76), w.U32(0), w.Rect({}), w.U32(0), w.U32(0x00410041), w.End();
     }},
    {"bitmap rows missing", [](TEmfWriter& w) {
       w.Begin(EMR_STRETCHDIBITS), w.Rect({}), w.I32(0), w.I32(0), w.I32(0), w.I32(0), w.I32(100), w.I32(100);
       w.U32(80), w.U32(40), w.U32(120), w.U32(4), w.U32(DIB_RGB_COLORS), w.U32(SRCCOPY), w.I32(100), w.I32(100);
       for (uint32_t v : {40u, 100u, 100u, 1u | 24u << 16, 0u, 0u, 0u, 0u, 0u, 0u}) w.U32(v);
       w.U32(0), w.End();
     }},
    {"saved states nested without end", [](TEmfWriter& w) {
       for (int i = 0; i < 100000; ++i) w.Begin(EMR_SAVEDC), w.End();
     }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto bytes = MakeEmf({50, 50}, [&](TEmfWriter& w) {
      SolidRedBrushAndPen(w);
      RectangleRecord(w, {5, 5, 15, 15});
      c.Damage(w);
    });
    TTestBitmap bitmap(50, 50);
    try {
      TMetafile(bytes).Draw(bitmap.Canvas(), {0, 0, 50, 50});
      ADD_FAILURE() << "no error";
    } catch (const EMetafileError& error) {
      EXPECT_NE(std::string(error.what()).find("Damaged metafile: record"), std::string::npos) << error.what();
    }
    EXPECT_EQ(bitmap.InkBounds(), (TRect{5, 5, 15, 15}));
    EXPECT_EQ(bitmap.Canvas().WorldTransform(), TXForm{});
    bitmap.Canvas().SetBrush(TBrush::SolidBrush(Red));
    bitmap.Canvas().FillRect({40, 40, 45, 45}); // no clip was left behind
    EXPECT_EQ(bitmap.At(42, 42), Red);
  }
}

// Coordinates and angles from a file may lie anywhere in the integer range; playing them must not overflow
// (the sanitizers of the test build report any overflow as a failure).
TEST(MetafilePlayer, ValuesAtTheEndsOfTheIntegerRangePlayWithoutOverflow)
{
  constexpr int32_t Top = std::numeric_limits<int32_t>::max();
  constexpr int32_t Lowest = std::numeric_limits<int32_t>::min();
  const struct {
    const char* what;
    std::function<void(TEmfWriter&)> body;
  } cases[] = {
      {"an ellipse in a path at the top of the range", [](TEmfWriter& w) {
         w.Begin(EMR_BEGINPATH), w.End();
         w.Begin(EMR_ELLIPSE), w.Rect({Top - 100, Top - 100, Top, Top}), w.End();
         w.Begin(EMR_ENDPATH), w.End();
         w.Begin(EMR_STROKEPATH), w.Rect({}), w.End();
       }},
      {"text in a font turned by the lowest escapement", [](TEmfWriter& w) {
         w.Begin(EMR_EXTCREATEFONTINDIRECTW), w.U32(1), w.I32(-20), w.I32(0), w.I32(Lowest), w.I32(Lowest), w.I32(400);
         for (int i = 0; i < 2; ++i) w.U32(0);  // italic .. pitch and family
         w.U32(0x00720041), w.U32(0x00610069), w.U32(0x0000006C);  // "Arial"
         for (int i = 0; i < 13; ++i) w.U32(0);
         w.End();
         w.Begin(EMR_SELECTOBJECT), w.U32(1), w.End();
         w.Begin(EMR_EXTTEXTOUTW), w.Rect({}), w.U32(1), w.F32(0), w.F32(0), w.Point({10, 30});
         w.U32(2), w.U32(76), w.U32(0), w.Rect({}), w.U32(0), w.U32(0x00410041), w.End();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bytes = MakeEmf({50, 50}, c.body);
    TTestBitmap bitmap(50, 50);
    try {
      TMetafile(bytes).Draw(bitmap.Canvas(), {0, 0, 50, 50});
    } catch (const EMetafileError&) {
      // Refusing the record is as good as drawing it; only the overflow is a fault.
    }
  }
}

// The drawing budget, on a canvas that only records its calls: what lies outside the picture is never handed
// to the canvas, and a metafile whose records cover far more than the budget ends with its error.
TEST(MetafilePlayer, DrawsOnlyWhatShowsAndNoMoreThanTheBudget)
{
  const auto rectangles = [](const TRect& r, int count) {
    return MakeEmf({100, 100}, [&](TEmfWriter& w) {
      SolidRedBrushAndPen(w);
      for (int i = 0; i < count; ++i) RectangleRecord(w, r);
    });
  };
  const auto drawn = [](const TFixedMetricsCanvas& canvas) { return canvas.CallsOf(TCanvasCall::TKind::Rectangle).size(); };

  TFixedMetricsCanvas small({100, 100});
  TMetafile(rectangles({1000, 1000, 1100, 1100}, 1000)).Draw(small, {0, 0, 100, 100});
  EXPECT_EQ(drawn(small), 0u) << "a thousand rectangles outside the picture";
  TMetafile(rectangles({10, 10, 90, 90}, 1000)).Draw(small, {0, 0, 100, 100});
  EXPECT_EQ(drawn(small), 1000u) << "within the budget every one is drawn";

  // Each record covers 10^10 device pixels of this canvas: the budget allows no more than one.
  TFixedMetricsCanvas large({100000, 100000});
  try {
    TMetafile(rectangles({0, 0, 100, 100}, 1000)).Draw(large, {0, 0, 100000, 100000});
    ADD_FAILURE() << "no error";
  } catch (const EMetafileError& error) {
    EXPECT_STREQ(error.what(), "Metafile too complex to draw");
  }
  EXPECT_LE(drawn(large), 1u);
}

TEST(MetafilePlayer, RecordSizesThatDoNotFitTheFileAreErrors)
{
  const std::vector<uint8_t> valid = MakeEmf({20, 20}, [](TEmfWriter&) {});
  struct TCase {
    const char* Name;
    uint32_t Size; // of the record after the header
  };
  for (const TCase& c : {TCase{"zero size (would never advance)", 0}, TCase{"below the record header", 4},
                         TCase{"past the end of the file", 4000}}) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bytes = valid;
    const size_t at = bytes.size() - 20 + 4; // the size field of the end record
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(c.Size >> (8 * i));
    TTestBitmap bitmap(20, 20);
    EXPECT_THROW(TMetafile(bytes).Draw(bitmap.Canvas(), {0, 0, 20, 20}), EMetafileError);
  }
}

TEST(MetafilePlayer, KeepsTheBytesItWasGivenAndRefusesOtherData)
{
  const auto bytes = MakeEmf({30, 20}, [](TEmfWriter& w) { RectangleRecord(w, {1, 1, 5, 5}); });
  const TMetafile metafile(bytes);
  EXPECT_EQ(metafile.Format(), TMetafileFormat::Enhanced);
  EXPECT_EQ(metafile.Size(), (TSize{30, 20}));
  TMemStream stream;
  metafile.SaveToStream(stream);
  stream.Seek(0);
  TMetafile loaded;
  loaded.LoadFromStream(stream, stream.GetSize());
  EXPECT_EQ(loaded.Bytes(), bytes);

  EXPECT_TRUE(TMetafile(std::vector<uint8_t>{}).Empty());
  EXPECT_THROW(TMetafile(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}), EMetafileError);
}

struct TWmfRecord {
  uint16_t Function;
  std::vector<int16_t> Params;
};

// A Windows metafile of 16-bit words for a box of 0..200, with a placeable header at 200 units per inch (a
// picture of 96 x 96 pixels) or a window of that extent, whose records follow the selection of a solid red
// brush.
std::vector<uint8_t> MakeWmf(bool placeable, const std::vector<TWmfRecord>& body)
{
  std::vector<uint16_t> words;
  if (placeable) {
    words = {0xCDD7, 0x9AC6, 0, 0, 0, 200, 200, 200, 0, 0};
    uint16_t checksum = 0;
    for (uint16_t w : words) checksum ^= w;
    words.push_back(checksum);
  }
  auto record = [&words](uint16_t fn, std::vector<int16_t> p) {
    const uint32_t size = uint32_t(3 + p.size());
    words.push_back(uint16_t(size)), words.push_back(uint16_t(size >> 16)), words.push_back(fn);
    for (int16_t v : p) words.push_back(uint16_t(v));
  };
  words.insert(words.end(), {1, 9, 0x300, 0, 0, 2, 0, 0, 0});
  if (!placeable) record(META_SETWINDOWEXT, {200, 200});
  record(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0, 0});
  record(META_SELECTOBJECT, {0});
  for (const TWmfRecord& r : body) record(r.Function, r.Params);
  record(META_EOF, {});
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) bytes.push_back(uint8_t(w)), bytes.push_back(uint8_t(w >> 8));
  return bytes;
}

std::vector<uint8_t> MakeWmf(bool placeable, uint16_t function, std::vector<int16_t> params)
{
  return MakeWmf(placeable, {{function, std::move(params)}});
}

TEST(MetafilePlayer, WindowsMetafilesMapTheirWindowOntoTheDestination)
{
  for (bool placeable : {true, false}) {
    SCOPED_TRACE(placeable ? "placeable" : "window only");
    const auto bytes = MakeWmf(placeable, META_RECTANGLE, {150, 150, 50, 50});
    const TMetafile metafile(bytes);
    EXPECT_EQ(metafile.Format(), TMetafileFormat::Windows);
    const auto ink = PlayedInk(bytes, {100, 100}, {0, 0, 100, 100});
    ASSERT_TRUE(ink.has_value());
    EXPECT_NEAR(ink->Left, 25, 1);
    EXPECT_NEAR(ink->Right, 75, 1);
  }
  // A polygon claiming more points than its record holds.
  TTestBitmap bitmap(10, 10);
  EXPECT_THROW(TMetafile(MakeWmf(true, META_POLYGON, {30000, 1, 1})).Draw(bitmap.Canvas(), {0, 0, 10, 10}),
               EMetafileError);
}

// A filled square of 20 x 20 units with the rectangle 5..15 x 8..12 excluded from the clip beforehand.
void ExpectSquareWithHole(const std::vector<uint8_t>& bytes)
{
  TTestBitmap bitmap(20, 20);
  TMetafile(bytes).Draw(bitmap.Canvas(), {0, 0, 20, 20});
  EXPECT_EQ(bitmap.At(4, 10), Red);
  EXPECT_EQ(bitmap.At(5, 8), clWhite);
  EXPECT_EQ(bitmap.At(14, 11), clWhite);
  EXPECT_EQ(bitmap.At(15, 11), Red);
  EXPECT_EQ(bitmap.CountOf(Red), 20 * 20 - 10 * 4);
}

TEST(MetafilePlayer, ExcludedClipRectanglesLeaveHoles)
{
  {
    SCOPED_TRACE("enhanced metafile");
    ExpectSquareWithHole(MakeEmf({20, 20}, [](TEmfWriter& w) {
      SolidRedBrushAndPen(w);
      w.Begin(EMR_EXCLUDECLIPRECT), w.Rect({5, 8, 15, 12}), w.End();
      RectangleRecord(w, {0, 0, 21, 21});
    }));
  }
  {
    SCOPED_TRACE("our recorder");
    TEmfRecorder recorder({20, 20});
    recorder.SetPen({Red, 0, TPenStyle::Clear});
    recorder.SetBrush(TBrush::SolidBrush(Red));
    recorder.ExcludeClipRect({5, 8, 15, 12});
    recorder.FillRect({0, 0, 20, 20});
    ExpectSquareWithHole(recorder.Finish().Bytes());
  }
  {
    SCOPED_TRACE("windows metafile");
    ExpectSquareWithHole(MakeWmf(false, {
      {META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0}},
      {META_SELECTOBJECT, {1}},
      {META_EXCLUDECLIPRECT, {120, 150, 80, 50}},
      {META_RECTANGLE, {210, 210, 0, 0}},
    }));
  }
}

// Clip paths and regions that are not one rectangle clip to their own area, not to their bounds.
TEST(MetafilePlayer, ClipPathsAndRegionsKeepTheirShape)
{
  auto playedSquare = [](const std::function<void(TEmfWriter&)>& clip) {
    auto bitmap = std::make_unique<TTestBitmap>(20, 20);
    TMetafile(MakeEmf({20, 20}, [&](TEmfWriter& w) {
      SolidRedBrushAndPen(w);
      clip(w);
      RectangleRecord(w, {0, 0, 21, 21});
    })).Draw(bitmap->Canvas(), {0, 0, 20, 20});
    return bitmap;
  };
  {
    SCOPED_TRACE("a triangle path");
    const auto bitmap = playedSquare([](TEmfWriter& w) {
      w.Begin(EMR_BEGINPATH), w.End();
      w.Begin(EMR_POLYGON16), w.Rect({0, 0, 20, 20}), w.U32(3);
      w.U16(0), w.U16(0), w.U16(20), w.U16(0), w.U16(0), w.U16(20);
      w.End();
      w.Begin(EMR_ENDPATH), w.End();
      w.Begin(EMR_SELECTCLIPPATH), w.U32(RGN_AND), w.End();
    });
    EXPECT_EQ(bitmap->At(2, 2), Red);
    EXPECT_EQ(bitmap->At(17, 17), clWhite);
    EXPECT_EQ(bitmap->At(12, 12), clWhite);
    EXPECT_NEAR(bitmap->CountOf(Red), 20 * 20 / 2, 20);
  }
  {
    SCOPED_TRACE("a region of two rectangles");
    const auto bitmap = playedSquare([](TEmfWriter& w) {
      w.Begin(EMR_EXTSELECTCLIPRGN), w.U32(64), w.U32(RGN_AND);
      w.U32(32), w.U32(1), w.U32(2), w.U32(32), w.Rect({0, 0, 20, 20}); // header: size, type, count, bounds
      w.Rect({0, 0, 5, 5}), w.Rect({10, 10, 20, 20});
      w.End();
    });
    EXPECT_EQ(bitmap->CountOf(Red), 5 * 5 + 10 * 10);
    EXPECT_EQ(bitmap->At(7, 7), clWhite);
  }
  {
    SCOPED_TRACE("a region claiming more rectangles than it holds: its bounds");
    const auto bitmap = playedSquare([](TEmfWriter& w) {
      w.Begin(EMR_EXTSELECTCLIPRGN), w.U32(48), w.U32(RGN_AND);
      w.U32(32), w.U32(1), w.U32(0x10000000), w.U32(16), w.Rect({0, 0, 10, 20});
      w.Rect({0, 0, 5, 5});
      w.End();
    });
    EXPECT_EQ(bitmap->CountOf(Red), 10 * 20);
  }
  {
    SCOPED_TRACE("our recorder");
    TEmfRecorder recorder({20, 20});
    recorder.SetPen({Red, 0, TPenStyle::Clear});
    recorder.SetBrush(TBrush::SolidBrush(Red));
    const std::vector<std::vector<TPoint>> polygons = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}},
                                                       {{5, 8}, {15, 8}, {15, 12}, {5, 12}}};
    recorder.IntersectClipPolygons(polygons, TPolyFillMode::Alternate);
    recorder.FillRect({0, 0, 20, 20});
    ExpectSquareWithHole(recorder.Finish().Bytes());
  }
}

// A red square, then a black line across it in the given mix: inverting and exclusive-or lines change the
// pixels they cross, so the line is white outside the square and cyan over it (or red, for black xor red).
TEST(MetafilePlayer, InvertingAndExclusiveOrLinesCombineWithThePicture)
{
  constexpr TColor Cyan = 0xFFFF00;
  const struct {
    uint32_t Rop2;
    TColor OverRed;
    TColor OverWhite;
  } cases[] = {{R2_NOT, Cyan, clBlack}, {R2_XORPEN, Red, clWhite}, {R2_COPYPEN, clBlack, clBlack}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rop2);
    const auto bytes = MakeEmf({20, 20}, [&](TEmfWriter& w) {
      SolidRedBrushAndPen(w);
      RectangleRecord(w, {0, 0, 11, 21});
      w.Begin(EMR_SELECTOBJECT), w.U32(StockObjectFlag | BLACK_PEN), w.End();
      w.Begin(EMR_SETROP2), w.U32(c.Rop2), w.End();
      w.Begin(EMR_MOVETOEX), w.Point({0, 5}), w.End();
      w.Begin(EMR_LINETO), w.Point({20, 5}), w.End();
    });
    TTestBitmap bitmap(20, 20);
    TMetafile(bytes).Draw(bitmap.Canvas(), {0, 0, 20, 20});
    EXPECT_EQ(bitmap.At(3, 5), c.OverRed);
    EXPECT_EQ(bitmap.At(15, 5), c.OverWhite);
    EXPECT_EQ(bitmap.At(3, 6), Red);
  }
  // Our recorder writes the mix, and its playback matches drawing directly.
  TTestBitmap direct(20, 20);
  TEmfRecorder recorder({20, 20});
  for (TCanvas* canvas : {&direct.Canvas(), static_cast<TCanvas*>(&recorder)}) {
    canvas->SetPen({Red, 0, TPenStyle::Solid});
    canvas->SetBrush(TBrush::SolidBrush(Red));
    canvas->Rectangle(0, 0, 10, 20);
    canvas->SetRasterOp(TRasterOp::Not);
    canvas->MoveTo(0, 5);
    canvas->LineTo(20, 5);
  }
  TTestBitmap played(20, 20);
  recorder.Finish().Draw(played.Canvas(), {0, 0, 20, 20});
  EXPECT_EQ(direct.At(3, 5), Cyan);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(played.At(x, y), direct.At(x, y)) << x << ", " << y;
}

TEST(MetafilePlayer, DrawsRunLengthCompressedBitmaps)
{
  // A 2 x 2 bitmap of 8-bit runs: red, blue in the bottom row, blue, blue above it.
  constexpr TColor Blue = 0xFF0000;
  const std::vector<uint8_t> runs = {1, 0, 1, 1, 0, 0, 2, 1, 0, 1};
  constexpr uint32_t InfoAt = 80, InfoBytes = 40 + 2 * 4;
  const auto bytes = MakeEmf({4, 4}, [&runs](TEmfWriter& w) {
    w.Begin(EMR_STRETCHDIBITS);
    w.Rect({0, 0, 3, 3});
    w.I32(0), w.I32(0);                     // destination corner
    w.I32(0), w.I32(0), w.I32(2), w.I32(2); // source
    w.U32(InfoAt), w.U32(InfoBytes), w.U32(InfoAt + InfoBytes), w.U32(uint32_t(runs.size()));
    w.U32(0), w.U32(SRCCOPY);               // colours given by the table, copied
    w.I32(4), w.I32(4);                     // destination size
    w.U32(40), w.I32(2), w.I32(2), w.U32(1 | 8 << 16), w.U32(1); // header size, size, planes and bits, runs
    w.U32(0), w.U32(0), w.U32(0), w.U32(2), w.U32(0);           // image size, resolution, two colours
    w.U32(0x00FF0000), w.U32(0x000000FF);                      // red, blue (blue, green, red, 0)
    w.Bytes(runs);
    w.End();
  });
  TTestBitmap bitmap(4, 4);
  TMetafile(bytes).Draw(bitmap.Canvas(), {0, 0, 4, 4});
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) ASSERT_EQ(bitmap.At(x, y), y >= 2 && x < 2 ? Red : Blue) << x << ", " << y;
}

} // namespace
} // namespace vt
