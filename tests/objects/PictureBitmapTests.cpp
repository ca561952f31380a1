// TBitmapObject: the forms it keeps its picture and mask in, its properties, drawing with mask and
// opacity and its cache, the shadow strips, turning and mirroring with the mask, and its stored record.
#include "objects/BitmapObject.h"

#include "PictureTestSupport.h"

#include "tests/support/DocumentBytes.h"
#include "tests/support/ScopedLimits.h"
#include "tests/support/TestBitmap.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "model/DiagramPage.h"
#include "model/FileVersions.h"
#include "objects/PictureForms.h"
#include "platform/HitCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

namespace vt {
namespace {

using test::TBytes;

// Colour values hold red in the lowest byte and blue in the third, while 24-bit pixel rows store
// blue first: the red pixel in BitmapRecord below is the bytes 00 00 FF.
constexpr uint32_t Red = 0x0000FF;
constexpr uint32_t Blue = 0xFF0000;
// RotateFlip takes radians, and a positive angle turns clockwise on the screen, as
// QuarterTurnMovesPixelsAndSwapsTheSides checks.
constexpr double QuarterTurn = std::numbers::pi / 2;

// A gray mask whose left columns (x < split) are transparent and the rest opaque.
TLinearBitmap HalfMask(int width, int height, int split)
{
  // One byte per pixel is the coverage itself, 0 for hidden and 255 for shown. HalfMask(4, 4, 1)
  // gives four rows of 0, 255, 255, 255.
  TLinearBitmap mask;
  mask.New(width, height, 0, pf8bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) mask.ScanLine(y)[x] = x < split ? 0 : 255;
  return mask;
}

std::unique_ptr<TBitmapObject> PictureIn(const TRect& bounds, const TLinearBitmap& picture,
                                         const TLinearBitmap* mask = nullptr)
{
  // A null mask gives an unmasked object. Bounds are set apart from the pixel size, so a 2 by 2
  // picture can be stretched over any rectangle a test needs.
  auto object = std::make_unique<TBitmapObject>(picture, mask);
  object->Bounds = bounds;
  return object;
}

TEST(BitmapForms, PicturesAreKeptInAFormTheRecordHolds)
{
  // Gray of 16 bits is reduced to 8, and 32-bit colour loses its fourth byte; the other two forms
  // are kept as given.
  struct TCase {
    TPixelFormat Given, Kept;
  } cases[] = {{pf8bit, pf8bit}, {pf16bitGray, pf8bit}, {pf24bit, pf24bit}, {pf32bit, pf24bit}};
  for (const TCase& c : cases) {
    TLinearBitmap picture;
    picture.New(3, 2, 0, c.Given);
    // The same value in every byte makes the check independent of the form: a 16-bit gray sample
    // of 0x8080 is still 0x80 after the reduction to 8 bits, and so is the low channel of a colour
    // pixel.
    picture.Fill(0x80);
    TBitmapObject object(picture, nullptr);
    EXPECT_EQ(object.Name, "Bitmap");
    EXPECT_EQ(object.Bitmap->PixelFormat(), c.Kept) << int(c.Given);
    EXPECT_EQ(object.Bitmap->GetPixel(2, 1) & 0xFF, 0x80u) << int(c.Given);

    // The property setter has to convert just as the constructor does, or a replaced picture would
    // end up in a form the record cannot hold.
    TBitmapObject replaced;
    replaced.SetProperty(piBitmap, TPropertyValue::Bitmap(&picture));
    EXPECT_EQ(replaced.Bitmap->PixelFormat(), c.Kept) << int(c.Given);
  }
}

TEST(BitmapForms, MasksAreGrayCoverageOfThePicturesSize)
{
  const TLinearBitmap picture = test::SolidPicture(4, 4, Blue);
  // A colour source gives the gray level of its colour; a source of another size is scaled to fit.
  const TLinearBitmap redSource = test::SolidPicture(2, 2, Red);
  TBitmapObject object(picture, &redSource);
  ASSERT_TRUE(object.ColorKeyMask);
  EXPECT_EQ(object.ColorKeyMask->PixelFormat(), pf8bit);
  EXPECT_TRUE(object.ColorKeyMask->IsGray());
  EXPECT_EQ(object.ColorKeyMask->Width(), 4);
  EXPECT_EQ(object.ColorKeyMask->Height(), 4);
  // Pixel (3, 3) lies outside the 2 by 2 source, so it has the right level only if the source was
  // scaled up and not merely copied into the corner.
  EXPECT_EQ(object.ColorKeyMask->ScanLine(3)[3], GrayLevel(Red));

  // A gray source gives its levels as they are.
  const TLinearBitmap half = HalfMask(4, 4, 1);
  // The cast is there because a property value carries a pointer to a non-const bitmap; the test
  // itself goes on using the mask as a constant.
  object.SetProperty(piColorKeyMask, TPropertyValue::Bitmap(const_cast<TLinearBitmap*>(&half)));
  EXPECT_EQ(object.ColorKeyMask->ScanLine(0)[0], 0);
  EXPECT_EQ(object.ColorKeyMask->ScanLine(0)[1], 255);

  // A new picture of another size takes the mask along.
  TLinearBitmap larger = test::SolidPicture(8, 6, Red);
  object.SetProperty(piBitmap, TPropertyValue::Bitmap(&larger));
  EXPECT_EQ(object.ColorKeyMask->Width(), 8);
  EXPECT_EQ(object.ColorKeyMask->Height(), 6);

  // Its own mask handed back through the property.
  const uint8_t coverage = object.ColorKeyMask->ScanLine(0)[1];
  // The value handed in points at the very mask that is being replaced, so the setter must not
  // clear or resize its target before it has read the source. The picture property is put through
  // the same below.
  object.SetProperty(piColorKeyMask, object.GetProperty(piColorKeyMask));
  EXPECT_EQ(object.ColorKeyMask->ScanLine(0)[1], coverage);
  object.SetProperty(piBitmap, object.GetProperty(piBitmap));
  EXPECT_EQ(object.Bitmap->Width(), 8);

  // A null bitmap is how a caller removes the mask.
  object.SetProperty(piColorKeyMask, TPropertyValue::Bitmap(nullptr));
  EXPECT_FALSE(object.ColorKeyMask);
}

TEST(BitmapForms, PremultipliedFormWeightsEveryPixelAsTheCanvasConversionDoes)
{
  // Every coverage level against every channel value somewhere, over a 24-bit and a palette picture.
  constexpr int side = 256;
  // Row y has coverage y, and along a row each colour channel runs through all 256 values, because
  // x, 3x + y and 255 - x never repeat modulo 256. Together that is all 65,536 pairs of coverage
  // and value for every channel.
  TLinearBitmap mask;
  mask.New(side, side, 0, pf8bit);
  mask.SetGrayPalette();
  TLinearBitmap colour, paletted;
  colour.New(side, side, 0, pf24bit);
  paletted.New(side, side, 0, pf8bit);
  // A palette entry is three bytes. The factor 7 is odd, so i * 7 cut to a byte still takes every
  // value once.
  for (int i = 0; i < 256; ++i) {
    paletted.Palette()[3 * i] = uint8_t(i);
    paletted.Palette()[3 * i + 1] = uint8_t(255 - i);
    paletted.Palette()[3 * i + 2] = uint8_t(i * 7);
  }
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      mask.ScanLine(y)[x] = uint8_t(y);
      uint8_t* p = colour.ScanLine(y) + 3 * x;
      p[0] = uint8_t(x), p[1] = uint8_t(x * 3 + y), p[2] = uint8_t(255 - x);
      // The index wraps at 256, so every row uses each palette entry once, shifted by one from the
      // row above.
      paletted.ScanLine(y)[x] = uint8_t(x + y);
    }
  for (const TLinearBitmap* picture : {&colour, &paletted}) {
    // The expected result takes the long way: expand the picture to its opaque form, copy the mask
    // into an 8-bit canvas bitmap, then let the canvas conversion combine the two. The direct form
    // must match it to the byte, with no rounding difference allowed.
    TFastBitmap coverage(side, side, 8, clBlack);
    for (int y = 0; y < side; ++y) std::memcpy(coverage.Row(y), mask.ScanLine(y), side);
    const TFastBitmap expected = MakePremultiplied(OpaqueForm(*picture).View(), coverage.View());
    const TFastBitmap actual = PremultipliedForm(*picture, mask);
    ASSERT_EQ(actual.Width(), side);
    ASSERT_EQ(actual.Height(), side);
    // Comparing row by row, four bytes to the pixel, makes the check independent of how either
    // bitmap lays out its rows in memory.
    for (int y = 0; y < side; ++y)
      ASSERT_EQ(std::memcmp(actual.Row(y), expected.Row(y), 4 * side), 0) << picture->PixelFormat() << " row " << y;
  }
}

TEST(BitmapProperties, ForcedColourMakesOneOpaquePixel)
{
  const TLinearBitmap mask = HalfMask(4, 4, 2);
  TBitmapObject object(test::SolidPicture(4, 4, Blue), &mask);
  // Halftone is switched on first so that the last check can tell a reset to 0 from a value that
  // was 0 all along.
  object.SetProperty(piHalftone, TPropertyValue::Integer(1));
  object.SetProperty(piFillColor, TPropertyValue::Integer(Red));
  EXPECT_EQ(object.Bitmap->Width(), 1);
  EXPECT_EQ(object.Bitmap->Height(), 1);
  EXPECT_EQ(object.Bitmap->PixelFormat(), pf24bit);
  EXPECT_EQ(object.Bitmap->GetPixel(0, 0), Red);
  EXPECT_FALSE(object.ColorKeyMask) << "a one-pixel picture cannot keep a shaped mask";
  EXPECT_EQ(object.GetProperty(piHalftone).AsInteger(), 0);
}

TEST(BitmapProperties, ValuesAndMask)
{
  TBitmapObject object(test::SolidPicture(2, 2, Red), nullptr);
  // Written out as a literal, so that any change to the set of properties the class reports fails
  // here.
  EXPECT_EQ(object.GetPropertyMask(), 0x3620007u);
  EXPECT_EQ(object.GetProperty(piBitmap).AsBitmap(), object.Bitmap.get());
  EXPECT_EQ(object.GetProperty(piColorKeyMask).AsBitmap(), nullptr);
  EXPECT_EQ(object.GetProperty(piOpacity).AsInteger(), 255);
  // The value must be clamped, not cut to its low byte: 300 would otherwise become 44, and the -5
  // below would become 251.
  object.SetProperty(piOpacity, TPropertyValue::Integer(300));
  EXPECT_EQ(object.Opacity, 255) << "stored as one byte";
  object.SetProperty(piOpacity, TPropertyValue::Integer(-5));
  EXPECT_EQ(object.Opacity, 0);
  EXPECT_THROW(object.GetProperty(piLineWidth), Exception);

  // The picture handed out stays the object's picture through replacing, turning and loading.
  const TLinearBitmap* handedOut = object.GetProperty(piBitmap).AsBitmap();
  // A value other than 0, so that the check after the replacement shows that a new picture resets
  // the ratio.
  object.AspectRatio = 2;
  TLinearBitmap other = test::SolidPicture(3, 3, Blue);
  object.SetProperty(piBitmap, TPropertyValue::Bitmap(&other));
  EXPECT_EQ(object.AspectRatio, 0);
  // Half a radian is no quarter turn, so the picture gets new pixels and a new size. The object
  // must put them into the bitmap it already owns, or the pointer taken above would dangle.
  object.RotateFlip(false, false, {0, 0}, 0.5);
  // The record is saved in full before the load starts, so the object can safely be read back from
  // its own bytes.
  test::LoadRecord(object, test::SavedBytes(object), CurrentFileVersion);
  EXPECT_EQ(object.Bitmap.get(), handedOut);
  EXPECT_EQ(handedOut->Width(), object.Bitmap->Width());
}

TEST(BitmapProperties, CloneCopiesPictureMaskAndSettings)
{
  // Mask, opacity, halftone and link points all differ from those of a plain picture, so a clone
  // that forgot one of them would save other bytes.
  const TLinearBitmap mask = HalfMask(4, 2, 1);
  auto object = PictureIn({1, 2, 30, 40}, test::SolidPicture(4, 2, Red), &mask);
  object->Opacity = 100;
  object->Halftone = true;
  object->LinkPoints = {{0.5, 0}};
  const std::unique_ptr<TBaseObject> copy = object->Clone();
  auto& clone = dynamic_cast<TBitmapObject&>(*copy);
  // The clone must own a bitmap of its own; with a shared one, changing either object would change
  // the other.
  EXPECT_NE(clone.Bitmap.get(), object->Bitmap.get());
  EXPECT_EQ(test::SavedBytes(clone), test::SavedBytes(*object));
}

// Gives each test a fresh pair of 12 by 12 canvases, one for the picture and one for hits. The
// context holds a bare pointer to the hit canvas, so both must live equally long, which being
// members of one fixture ensures.
struct TDrawFixture : ::testing::Test {
  test::TTestBitmap target{12, 12};
  THitCanvas hit{12, 12};
  TDrawContext context;

  TDrawFixture() { context.HitCanvas = &hit.Canvas(); }
};

TEST_F(TDrawFixture, OpaquePictureIsStretchedDirectlyAndFillsItsHitArea)
{
  auto object = PictureIn({0, 0, 9, 9}, test::SolidPicture(2, 2, Red));
  object->Draw(target.Canvas(), context, 7);
  // The far edge is painted too: bounds from 0 to 9 cover ten pixels, and the ink rectangle states
  // its right and bottom sides one past the last of them.
  EXPECT_EQ(target.InkBounds(), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(target.At(9, 9), Red);
  EXPECT_EQ(hit.ColorAt(9, 9), 7u);
  EXPECT_EQ(hit.ColorAt(10, 10), HitNothing);
  // Without a mask and at full opacity there is nothing to blend, so no blended form is made.
  EXPECT_EQ(object->DrawCache(), nullptr);
}

TEST_F(TDrawFixture, MaskHidesThePictureAndTheBlendedFormIsCached)
{
  // Stretched over ten pixels, the transparent column hides x from 0 to 4. The samples at 2 and 7
  // stay well clear of the border at 5.
  const TLinearBitmap mask = HalfMask(2, 2, 1);
  auto object = PictureIn({0, 0, 9, 9}, test::SolidPicture(2, 2, Red), &mask);
  object->Draw(target.Canvas(), context, 1);
  EXPECT_EQ(target.At(2, 5), clWhite);
  EXPECT_EQ(target.At(7, 5), Red);
  EXPECT_EQ(hit.ColorAt(2, 5), 1u) << "the whole rectangle hits";

  const TFastBitmap* cache = object->DrawCache();
  ASSERT_NE(cache, nullptr);
  // The same pointer after a second draw shows that the blended form was reused.
  object->Draw(target.Canvas(), context, 1);
  EXPECT_EQ(object->DrawCache(), cache);
  object->SetProperty(piHalftone, TPropertyValue::Integer(1));
  EXPECT_EQ(object->DrawCache(), cache) << "halftone matters only for direct stretching";
  // Opacity is worked into the cached pixels, so a change must drop the cache, or the next draw
  // would show the old opacity.
  object->SetProperty(piOpacity, TPropertyValue::Integer(128));
  EXPECT_EQ(object->DrawCache(), nullptr);
}

TEST_F(TDrawFixture, OpacityBlendsOverWhatIsBelow)
{
  auto object = PictureIn({0, 0, 9, 9}, test::SolidPicture(2, 2, clBlack));
  object->Opacity = 128;
  object->Draw(target.Canvas(), context, 1);
  // Black at 128 of 255 over the white target leaves 255 - 128 = 127 in each channel; one level
  // either way is allowed for rounding.
  const TColor blended = target.At(5, 5);
  EXPECT_NEAR(ColorRed(blended), 127, 1);
  EXPECT_EQ(ColorRed(blended), ColorBlue(blended));
  EXPECT_NE(object->DrawCache(), nullptr);
}

TEST(BitmapShadow, OnlyOpaqueUnmaskedPicturesCastTheStrips)
{
  TDrawContext context;
  // This scale makes the shadow offset exactly two device pixels.
  context.ScaleX = context.ScaleY = 2.0 / ShadowOffset;
  const TLinearBitmap mask = HalfMask(2, 2, 1);
  // The two strips form an L along the top and left sides: 6 by 6 pixels less the free 4 by 4
  // gives 20, which is 2 * 6 for one strip and 2 * 4 for the other, with the shared corner counted
  // once.
  struct TCase {
    int32_t Opacity;
    bool Masked;
    int ShadowPixels;
  } cases[] = {{255, false, 2 * 6 + 2 * 4}, {200, false, 0}, {255, true, 0}};
  for (const TCase& c : cases) {
    // 5 device pixels wide and high, 6 with the far edge: the strips are 2 pixels thick.
    auto object = PictureIn({0, 0, 5 * 945, 5 * 945}, test::SolidPicture(2, 2, Red), c.Masked ? &mask : nullptr);
    object->Opacity = c.Opacity;
    test::TTestBitmap target(10, 10);
    object->DrawShadow(target.Canvas(), context);
    EXPECT_EQ(target.CountOf(0x505050), c.ShadowPixels) << c.Opacity << " " << c.Masked;
    if (c.ShadowPixels) {
      // One pixel from the top strip, one from the left strip, and one inside the L that must stay
      // white.
      EXPECT_EQ(target.At(5, 0), 0x505050u);
      EXPECT_EQ(target.At(0, 5), 0x505050u);
      EXPECT_EQ(target.At(3, 3), clWhite);
    }
  }
}

TEST(BitmapTurn, QuarterTurnMovesPixelsAndSwapsTheSides)
{
  TLinearBitmap picture = test::SolidPicture(4, 2, clWhite);
  picture.SetPixel(0, 0, Red);
  auto object = PictureIn({0, 0, 400, 200}, picture);
  object->LinkPoints = {{1, 0.5}};
  object->RotateFlip(false, false, {200, 100}, QuarterTurn);

  // A quarter turn fills its new rectangle completely, so no mask is needed to hide corners.
  EXPECT_FALSE(object->ColorKeyMask);
  EXPECT_EQ(object->Bitmap->Width(), 2);
  EXPECT_EQ(object->Bitmap->Height(), 4);
  EXPECT_EQ(object->Bitmap->GetPixel(1, 0), Red) << "clockwise on the screen: top left to top right";
  // The centre (200, 100) stays and the sides swap: 200 wide gives 100 to 300, and 400 high gives
  // -100 to 300.
  EXPECT_EQ(object->Bounds, (TRect{100, -100, 300, 300}));
  ASSERT_EQ(object->LinkPoints.size(), 1u);
  // Link points are fractions of the bounds, so the middle of the right side, (1, 0.5), moves to
  // the middle of the bottom, (0.5, 1).
  EXPECT_NEAR(object->LinkPoints[0].X, 0.5, 1e-12);
  EXPECT_NEAR(object->LinkPoints[0].Y, 1.0, 1e-12);
}

TEST(BitmapTurn, OddAngleAddsAMaskThatHidesTheUncoveredCorners)
{
  auto object = PictureIn({0, 0, 200, 200}, test::SolidPicture(20, 20, Red));
  object->RotateFlip(false, false, {100, 100}, std::numbers::pi / 4);

  const TLinearBitmap& picture = *object->Bitmap;
  ASSERT_TRUE(object->ColorKeyMask);
  const TLinearBitmap& mask = *object->ColorKeyMask;
  // The diagonal of a 20 by 20 square is about 28.3 pixels; the bound of 26 leaves room for
  // rounding.
  EXPECT_GT(picture.Width(), 26) << "the turned square's diagonal";
  EXPECT_EQ(mask.Width(), picture.Width());
  EXPECT_EQ(mask.Height(), picture.Height());
  EXPECT_EQ(mask.ScanLine(0)[0], 0);
  EXPECT_EQ(mask.ScanLine(mask.Height() / 2)[mask.Width() / 2], 255);
  // The scale of 200 / 20 = 10 units per pixel is kept, so the object grows with its picture: 28
  // pixels would make it 280 units wide.
  EXPECT_EQ(object->ObjectWidth(), RoundInt64(200.0 * picture.Width() / 20));
  EXPECT_EQ(object->ObjectHeight(), RoundInt64(200.0 * picture.Height() / 20));
  EXPECT_EQ((object->Bounds.Left + object->Bounds.Right) / 2, 100) << "the centre stays";
}

TEST(BitmapTurn, MaskTurnsWithThePictureAndKeepsItsSize)
{
  // Palette pictures are turned at their own resolution and masks at twice it, which can come out a
  // pixel apart; every size here must still end with a mask of the picture's size.
  for (int size = 3; size <= 9; ++size) {
    TLinearBitmap palette;
    palette.New(size, size + 1, 0, pf8bit);
    palette.Fill(1);
    palette.Palette()[3] = 0xFF;  // entry 1 blue: not a gray ramp
    const TLinearBitmap mask = HalfMask(size, size + 1, size / 2);
    for (double angle : {0.3, QuarterTurn, 2.0}) {
      auto object = PictureIn({0, 0, 1000, 1000}, palette, &mask);
      object->RotateFlip(false, false, {500, 500}, angle);
      ASSERT_TRUE(object->ColorKeyMask);
      EXPECT_EQ(object->ColorKeyMask->Width(), object->Bitmap->Width()) << size << " " << angle;
      EXPECT_EQ(object->ColorKeyMask->Height(), object->Bitmap->Height()) << size << " " << angle;
    }
  }
}

TEST(BitmapTurn, MirrorFlipsPictureAndMask)
{
  TLinearBitmap picture = test::SolidPicture(4, 2, clWhite);
  picture.SetPixel(0, 0, Red);
  const TLinearBitmap mask = HalfMask(4, 2, 1);
  auto object = PictureIn({0, 0, 40, 20}, picture, &mask);
  // The mirror axis runs through the centre, so the bounds stay as they are while column 0 of both
  // picture and mask moves to column 3. The mask row 0, 255, 255, 255 becomes 255, 255, 255, 0.
  object->RotateFlip(true, false, {20, 10}, 0);
  EXPECT_EQ(object->Bitmap->GetPixel(3, 0), Red);
  EXPECT_EQ(object->ColorKeyMask->ScanLine(0)[3], 0);
  EXPECT_EQ(object->ColorKeyMask->ScanLine(0)[0], 255);
  EXPECT_EQ(object->Bounds, (TRect{0, 0, 40, 20}));
}

TEST(BitmapTurn, LinkPointsOfAFlatObjectStayAsTheyWere)
{
  // The bounds have no height, so a position inside them cannot be worked out again as a fraction
  // without dividing by zero.
  auto object = PictureIn({0, 50, 100, 50}, test::SolidPicture(4, 2, Red));
  object->LinkPoints = {{0.25, 0.5}};
  object->RotateFlip(false, false, {50, 50}, QuarterTurn);
  EXPECT_EQ(object->LinkPoints, (TLinkPoints{{0.25, 0.5}}));
}

// The record of a 2 x 1 picture at a file version, up to the pixels.
TBytes BitmapRecord(int version, uint8_t bitsPerPixel, int32_t width = 2, int32_t height = 1)
{
  // Width, height and depth are written as given but the pixels are always the same six bytes, so
  // a caller can claim a size the data does not back. The opacity byte is left out: from
  // fvBitmapOpacity on, a record meant to load needs it appended.
  TBytes b;
  b.Short("pic").I32(0).I32(0).I32(20).I32(10);
  if (version >= fvObjectAnchors) b.U8(0);
  b.U16(0);          // link points
  b.U8(1).U8(0);     // Halftone, no mask
  b.I32(width).I32(height).U8(bitsPerPixel);
  // The explicit length is needed because the bytes start with zeros; taken as a C string, the
  // literal would be empty.
  b.Raw(std::string_view("\x00\x00\xFF\xFF\x00\x00", 6));  // red, then blue
  return b;
}

TEST(BitmapRecord, OlderFilesLoadOpaque)
{
  TBitmapObject object;
  test::LoadRecord(object, BitmapRecord(fvBitmapOpacity - 1, 24).Data(), fvBitmapOpacity - 1);
  EXPECT_EQ(object.Opacity, 255);
  EXPECT_TRUE(object.Halftone);
  EXPECT_EQ(object.Bitmap->PixelFormat(), pf24bit);
  EXPECT_EQ(object.Bitmap->GetPixel(0, 0), Red);
  EXPECT_EQ(object.Bitmap->GetPixel(1, 0), Blue);

  // The first version that stores opacity: the byte 9 appended after the pixels must be read as
  // such.
  TBitmapObject v17;
  test::LoadRecord(v17, BitmapRecord(fvBitmapOpacity, 24).Append(TBytes().U8(9)).Data(), fvBitmapOpacity);
  EXPECT_EQ(v17.Opacity, 9);
}

TEST(BitmapRecord, SavedAndLoadedAgainUnchanged)
{
  TLinearBitmap palette;
  palette.New(5, 3, 0, pf8bit);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) palette.ScanLine(y)[x] = uint8_t(x + 5 * y);
  // Changing one palette byte shows that the palette itself is stored and not rebuilt on loading.
  palette.Palette()[0] = 0x12;
  const TLinearBitmap mask = HalfMask(5, 3, 2);
  auto object = PictureIn({-5, 6, 70, 80}, palette, &mask);
  object->Opacity = 77;
  object->LinkPoints = {{0.5, 0.25}};
  const std::vector<uint8_t> saved = test::SavedBytes(*object);

  TBitmapObject loaded;
  test::LoadRecord(loaded, saved, CurrentFileVersion);
  EXPECT_EQ(loaded.Bitmap->PixelFormat(), pf8bit);
  EXPECT_EQ(loaded.Bitmap->Palette()[0], 0x12);
  // The last pixel, 4 + 5 * 2 = 14, is right only if every row before it was read at its full
  // length.
  EXPECT_EQ(loaded.Bitmap->ScanLine(2)[4], 14);
  ASSERT_TRUE(loaded.ColorKeyMask);
  EXPECT_TRUE(loaded.ColorKeyMask->IsGray());
  EXPECT_EQ(loaded.Opacity, 77);
  // Saving again compares everything at once, including the name, bounds and link points that are
  // not checked one by one.
  EXPECT_EQ(test::SavedBytes(loaded), saved);
}

TEST(BitmapRecord, PicturesChangedInPlaceAreStillSavedInAStoredForm)
{
  // A new object has a picture without pixels, which the loader would refuse, so it is saved as a
  // single white pixel.
  TBitmapObject empty;
  TBitmapObject loaded;
  test::LoadRecord(loaded, test::SavedBytes(empty), CurrentFileVersion);
  EXPECT_EQ(loaded.Bitmap->Width(), 1);
  EXPECT_EQ(loaded.Bitmap->GetPixel(0, 0), clWhite);

  // Through the references the properties hand out: a 32-bit picture and a mask of another size.
  const TLinearBitmap mask = HalfMask(3, 3, 1);
  TBitmapObject object(test::SolidPicture(3, 3, Red), &mask);
  // Changes made through these pointers bypass the setters and their conversions. Saving must
  // therefore bring the picture back to 24 bits and the 7 by 1 mask back to the picture's 3 by 3.
  object.GetProperty(piBitmap).AsBitmap()->ConvertTo(pf32bit);
  object.GetProperty(piColorKeyMask).AsBitmap()->SetSize(7, 1, 0);
  test::LoadRecord(loaded, test::SavedBytes(object), CurrentFileVersion);
  EXPECT_EQ(loaded.Bitmap->PixelFormat(), pf24bit);
  EXPECT_EQ(loaded.Bitmap->GetPixel(2, 2), Red);
  ASSERT_TRUE(loaded.ColorKeyMask);
  EXPECT_EQ(loaded.ColorKeyMask->Width(), 3);
}

TEST(BitmapRecord, BrokenRecordsAreNotDiagrams)
{
  // The last two sizes test the arithmetic: 100000 * 100000 pixels no longer fit 32 bits, and
  // 0x7FFFFFFF squared, times three bytes, no longer fits a signed 64-bit count. A wrapped result
  // could pass for a small picture.
  struct TCase {
    const char* What;
    TBytes Record;
  } cases[] = {
      {"16 bits per pixel", BitmapRecord(CurrentFileVersion, 16)},
      {"no width", BitmapRecord(CurrentFileVersion, 24, 0, 1)},
      {"negative height", BitmapRecord(CurrentFileVersion, 24, 2, -1)},
      {"beyond any picture", BitmapRecord(CurrentFileVersion, 24, 100000, 100000)},
      {"sides at the top of the range", BitmapRecord(CurrentFileVersion, 24, 0x7FFFFFFF, 0x7FFFFFFF)},
  };
  for (const TCase& c : cases) {
    TBitmapObject object;
    try {
      test::LoadRecord(object, c.Record.Data(), CurrentFileVersion);
      ADD_FAILURE() << c.What << " loaded";
    } catch (const Exception& e) {
      // The exact text matters: it shows that the header was refused, not that the six bytes of
      // pixels ran out.
      EXPECT_STREQ(e.what(), "Invalid diagram") << c.What;
    }
  }
}

TEST(BitmapRecord, AClaimedSizeWithoutThePixelsFailsWithoutTakingTheMemory)
{
  // 1.2 GB claimed, six bytes present: the pixels are read in growing steps, so the read fails after the
  // first step instead of allocating the claimed block up front.
  TBitmapObject object;
  EXPECT_THROW(test::LoadRecord(object, BitmapRecord(CurrentFileVersion, 24, 20000, 20000).Data(), CurrentFileVersion), Exception);
  // A new object's picture is 0 wide, so a width of 0 shows that nothing half read was put in its
  // place.
  EXPECT_EQ(object.Bitmap->Width(), 0) << "the object keeps its old picture";
}

TEST(BitmapRecord, APictureBeyondThePictureLimitIsRefusedBeforeItsPixelsAreRead)
{
  // 2 M pixels of 8 bits, every byte present: the palette (the record's six bytes and 762 more), the pixels
  // and the opacity.
  TBytes record = BitmapRecord(CurrentFileVersion, 8, 2048, 1024);
  // The palette is 256 entries of three bytes, 768 in all, of which the helper's six pixel bytes
  // serve as the first.
  record.Raw(std::string(762, '\0')).Raw(std::string(2048 * 1024, '\x07')).U8(255);
  const struct {
    int64_t limit;
    const char* error;
  } cases[] = {{LimitUnit, "Picture too large (limit 1 M pixels)"}, {2 * LimitUnit, "no error"}};
  // The same record is loaded under both limits, so the limit alone decides between refusal and
  // success. The start value "no error" lets both outcomes be compared in the same way.
  for (const auto& c : cases) {
    const test::TScopedLimits limits(c.limit, DefaultDocumentLimit);
    TBitmapObject object;
    std::string error = "no error";
    try {
      test::LoadRecord(object, record.Data(), CurrentFileVersion);
    } catch (const Exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.limit;
  }
}

TEST(BitmapRecord, PixelsCutShortOnALenientStreamFailTheLoad)
{
  // 120,000 bytes claimed, six present, on a stream that reports short reads instead of raising.
  const TBytes record = BitmapRecord(CurrentFileVersion, 24, 200, 200);
  TMemBlockStream stream(record.Data().data(), static_cast<int64_t>(record.Data().size()));
  // With strict reading off, the stream raises nothing when it runs dry, so the loader has to
  // notice the missing pixels itself and throw.
  stream.SetStrict(false);
  TBitmapObject object;
  EXPECT_THROW(object.LoadVersioned(stream, CurrentFileVersion), Exception);
  EXPECT_EQ(object.Bitmap->Width(), 0) << "the object keeps its old picture";
}

} // namespace
} // namespace vt
