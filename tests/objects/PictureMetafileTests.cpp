// TMetafileObject: its stored bytes (kept exactly until the picture is mirrored or replaced, kept also when
// the player cannot read them), turned drawing, the rotation knob, turning and mirroring, and its record.
#include "objects/MetafileObject.h"

#include "PictureTestSupport.h"

#include "tests/support/DocumentBytes.h"
#include "tests/support/TestBitmap.h"

#include "foundation/Errors.h"
#include "model/FileVersions.h"
#include "model/ObjectFieldVisitor.h"
#include "platform/EmfRecorder.h"
#include "platform/FixedMetricsCanvas.h"
#include "platform/HitCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace vt {
namespace {

using test::TBytes;

constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
// Angles are in radians. With y running down, a positive angle turns clockwise on the screen.
constexpr float QuarterTurn = float(std::numbers::pi / 2);

// A 20 x 10 picture: its left half red, its right half blue.
TMetafile TwoHalves()
{
  // The two halves differ in colour so that one pixel from each side tells whether the picture was
  // turned or mirrored.
  TEmfRecorder recorder({20, 10});
  recorder.SetBrush(TBrush::SolidBrush(Red));
  recorder.FillRect({0, 0, 10, 10});
  recorder.SetBrush(TBrush::SolidBrush(Blue));
  recorder.FillRect({10, 0, 20, 10});
  return recorder.Finish();
}

// A view of the same memory, not a copy: the vector must outlive it and stay unchanged.
std::string_view Chars(const std::vector<uint8_t>& bytes)
{
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A record at a version (common part without anchors below 13, no link points) holding these bytes.
TBytes MetafileRecord(int version, std::string_view bytes, int32_t storedSize)
{
  TBytes b;
  // The rectangle is 200 x 100, ten times the size of the TwoHalves picture.
  b.Short("mf").I32(0).I32(0).I32(200).I32(100);
  if (version >= fvObjectAnchors) b.U8(0);
  if (version >= fvPictureLinkPoints) b.U16(0);
  b.I32(storedSize).Raw(bytes);
  // The angle comes last and is not zero, so a loader that skips it or stops early is noticed.
  if (version >= fvMetafileRotation) b.Raw(test::BytesOf(0.5f));
  return b;
}

// The version must be the one the record was built for, since it decides which fields are read.
TMetafileObject& Loaded(TMetafileObject& object, const TBytes& record, int version)
{
  test::LoadRecord(object, record.Data(), version);
  return object;
}

// Catches the size in the "Metafile" record, and only if that is its single field. Size stays -1
// when no such record is described.
class TSizeRecorder : public TObjectFieldVisitor {
public:
  int64_t Size = -1;
  void Integer(std::string_view, int64_t) override {}
  void Points(std::string_view, const std::vector<TPoint>&) override {}
  void Links(std::string_view, const std::optional<TStoredLink>&, const std::optional<TStoredLink>&) override {}
  void Objects(std::string_view, const TBaseObjectList&) override {}
  void Record(std::string_view name, std::initializer_list<std::pair<std::string_view, int64_t>> fields) override
  {
    if (name == "Metafile" && fields.size() == 1 && fields.begin()->first == "size") Size = fields.begin()->second;
  }
};

TEST(MetafileRecord, LoadedBytesAreSavedAgainUntilTheyAreMirrored)
{
  const std::vector<uint8_t> picture = TwoHalves().Bytes();
  const TBytes record = MetafileRecord(CurrentFileVersion, Chars(picture), int32_t(picture.size()));
  TMetafileObject object;
  Loaded(object, record, CurrentFileVersion);
  EXPECT_EQ(object.RotationAngle, 0.5f);
  // The bytes match to the last one, so loading neither re-encodes the picture nor loses a field
  // around it.
  EXPECT_EQ(test::SavedBytes(object), record.Data());
  TSizeRecorder size;
  object.DescribeFields(size);
  EXPECT_EQ(size.Size, int64_t(picture.size()));

  // Turning changes only the angle; mirroring records a new picture.
  object.RotateFlip(false, false, {100, 50}, 0.25);
  EXPECT_EQ(object.Metafile->Bytes(), picture);
  object.RotateFlip(true, false, {100, 50}, 0);
  EXPECT_NE(object.Metafile->Bytes(), picture);
  // A mirrored picture is a newly recorded one, so it has to survive its own trip through a
  // record.
  TMetafileObject reloaded;
  test::LoadRecord(reloaded, test::SavedBytes(object), CurrentFileVersion);
  EXPECT_EQ(reloaded.Metafile->Bytes(), object.Metafile->Bytes());
}

TEST(MetafileRecord, OlderVersionsLoadUnturnedAndWithoutLinkPoints)
{
  const std::vector<uint8_t> picture = TwoHalves().Bytes();
  // The oldest version, and the last one whose records end without an angle.
  for (int version : {1, fvMetafileRotation - 1}) {
    TMetafileObject object;
    // Set beforehand, so that the zero below proves the loader resets the angle when the record
    // has none.
    object.RotationAngle = 2;
    Loaded(object, MetafileRecord(version, Chars(picture), int32_t(picture.size())), version);
    EXPECT_EQ(object.RotationAngle, 0) << version;
    EXPECT_TRUE(object.LinkPoints.empty());
    EXPECT_EQ(object.Metafile->Format(), TMetafileFormat::Enhanced);
  }
}

TEST(MetafileRecord, UnreadableBytesAreKeptSavedAndShownAsAPlaceholder)
{
  const std::string garbage = "not a metafile at all";
  const TBytes record = MetafileRecord(CurrentFileVersion, garbage, int32_t(garbage.size()));
  TMetafileObject object;
  Loaded(object, record, CurrentFileVersion);
  // Empty describes the playable picture, not the stored bytes, which are still there to be saved.
  EXPECT_TRUE(object.Metafile->Empty());
  EXPECT_EQ(test::SavedBytes(object), record.Data());
  object.RotateFlip(true, true, {100, 50}, 0);
  EXPECT_EQ(test::SavedBytes(object).size(), record.Data().size()) << "mirroring cannot lose them";
  const auto clone = object.Clone();
  EXPECT_EQ(dynamic_cast<TMetafileObject&>(*clone).StoredBytes(), object.StoredBytes());

  test::TTestBitmap target(30, 30);
  TDrawContext context;
  // The 200 x 100 rectangle becomes 20 x 10 pixels, so the frame runs from (0, 0) to (20, 10) and
  // (10, 2) lies in its unfilled inside.
  context.ScaleX = context.ScaleY = 0.1;
  object.Draw(target.Canvas(), context, 0);
  EXPECT_EQ(target.At(0, 0), 0x808080u);
  EXPECT_EQ(target.At(20, 10), 0x808080u) << "the inclusive far corner of the frame";
  EXPECT_EQ(target.At(10, 2), clWhite);
}

TEST(MetafileDrawing, APictureBeyondTheDrawingBudgetIsDrawnAsFarAsItGoesAndFramed)
{
  TEmfRecorder recorder({100, 100});
  recorder.SetBrush(TBrush::SolidBrush(Red));
  // Each record covers the whole picture, so the cost of playback grows by the full drawn area
  // every time.
  for (int i = 0; i < 1000; ++i) recorder.Rectangle(0, 0, 100, 100);
  TMetafileObject object(recorder.Finish());
  object.Bounds = {0, 0, 100000, 100000};
  // On this canvas every record covers 10^10 device pixels, beyond what one playback may draw.
  TFixedMetricsCanvas canvas({100000, 100000});
  TDrawContext context;
  context.ScaleX = context.ScaleY = 1;
  object.Draw(canvas, context, 0);
  // Playback stops at the budget instead of working through all 1000 records. The canvas lists its
  // calls, so they are counted here rather than pixels.
  EXPECT_LE(canvas.CallsOf(TCanvasCall::TKind::Rectangle).size(), 1u);
  ASSERT_EQ(canvas.CallsOf(TCanvasCall::TKind::FrameRect).size(), 1u) << "the placeholder frame";
}

TEST(MetafileRecord, SizesRunningPastTheRecordAreNotDiagrams)
{
  // One size is negative, and the other is far more than the three picture bytes and the angle
  // that follow it.
  for (int32_t size : {-1, 1000}) {
    TMetafileObject object;
    try {
      Loaded(object, MetafileRecord(CurrentFileVersion, "abc", size), CurrentFileVersion);
      // Reached only when loading did not throw. It records the failure without leaving the loop,
      // so the other size is tried as well.
      ADD_FAILURE() << size << " loaded";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Invalid diagram") << size;
    }
  }
}

// Starts each test with an unturned two-colour picture at the origin, drawn at a tenth of its
// size. The context points into the hit canvas beside it, so the two must live equally long.
struct TMetafileFixture : ::testing::Test {
  TMetafileObject object{TwoHalves()};
  test::TTestBitmap target{40, 40};
  THitCanvas hit{40, 40};
  TDrawContext context;

  TMetafileFixture()
  {
    object.Bounds = {0, 0, 200, 100};
    context.ScaleX = context.ScaleY = 0.1;  // 20 x 10 pixels, 21 x 11 with the far edges
    context.HitCanvas = &hit.Canvas();
  }
};

TEST_F(TMetafileFixture, UnturnedPictureFillsTheRectangle)
{
  EXPECT_EQ(object.Name, "Metafile");
  // An angle that is not a number (a damaged record) draws as no turn at all.
  for (float angle : {0.0f, std::nanf(""), INFINITY}) {
    object.RotationAngle = angle;
    object.Draw(target.Canvas(), context, 3);
    EXPECT_EQ(target.At(2, 5), Red) << angle;
    EXPECT_EQ(target.At(17, 5), Blue) << angle;
    // The number given to Draw comes back from the hit canvas. (20, 10) is the inclusive far
    // corner of the area, and (21, 11) is just outside it.
    EXPECT_EQ(hit.ColorAt(20, 10), 3u);
    EXPECT_EQ(hit.ColorAt(21, 11), HitNothing);
  }
}

TEST_F(TMetafileFixture, TurnedPictureIsDrawnAboutTheCentreUnderTheWorldTransform)
{
  object.Bounds = {100, 100, 300, 200};  // device (10, 10) to (30, 20)
  object.RotationAngle = QuarterTurn;
  object.Draw(target.Canvas(), context, 3);
  // A clockwise quarter turn about (20, 15): the left (red) half goes up, the right (blue) down.
  EXPECT_EQ(target.At(20, 8), Red);
  // The 20 x 10 picture now spans about x 15 to 25 and y 5 to 25, so both sampled pixels lie
  // outside the unturned rectangle's rows 10 to 20.
  EXPECT_EQ(target.At(20, 23), Blue);
  EXPECT_EQ(target.At(12, 15), clWhite) << "the turned picture is 11 wide";
  // Drawing must put the transform back, or whatever is drawn next would be turned too.
  EXPECT_EQ(target.Canvas().WorldTransform(), TXForm{});
  EXPECT_EQ(hit.ColorAt(12, 15), 3u) << "the hit area is the unturned rectangle";

  // Inside a transform the canvas already has, the turn is made within it.
  test::TTestBitmap shifted(40, 40);
  // Moves everything 5 pixels right, so the colours seen at x = 20 before are now expected at x =
  // 25.
  const TXForm right5{1, 0, 0, 1, 5, 0};
  shifted.Canvas().SetWorldTransform(right5);
  object.Draw(shifted.Canvas(), context, 3);
  EXPECT_EQ(shifted.At(25, 8), Red);
  EXPECT_EQ(shifted.At(25, 23), Blue);
  // The caller's own transform has to come back, not the identity.
  EXPECT_EQ(shifted.Canvas().WorldTransform(), right5);
}

TEST_F(TMetafileFixture, PictureWhosePlaybackFailsIsFramedAndLeavesTheCanvasAsItWas)
{
  // The record after the header claims far more bytes than the file has; the header alone is checked at load.
  std::vector<uint8_t> bytes = object.Metafile->Bytes();
  uint32_t headerSize;
  // Every EMF record starts with a 4-byte type and a 4-byte size. The header's size is therefore
  // also the offset of the next record, whose size field lies 4 bytes further on.
  std::memcpy(&headerSize, bytes.data() + 4, 4);
  // A multiple of four, as EMF record sizes are, and positive even as a signed number, so only the
  // length of the file contradicts it.
  const uint32_t hugeSize = 0x7FFFFFF0;
  std::memcpy(bytes.data() + headerSize + 4, &hugeSize, 4);
  *object.Metafile = TMetafile(bytes);
  // A turned picture is played under a changed world transform, which has to be undone even though
  // playback fails.
  object.RotationAngle = 0.5;
  object.Draw(target.Canvas(), context, 3);
  // The placeholder frame follows the unturned rectangle, so its corner stays at (0, 0) despite
  // the angle.
  EXPECT_EQ(target.At(0, 0), 0x808080u);
  EXPECT_EQ(target.Canvas().WorldTransform(), TXForm{});
  EXPECT_EQ(hit.ColorAt(5, 5), 3u);
}

TEST_F(TMetafileFixture, KnobDraggedToTheRightTurnsAQuarterAndEndMoveTurnsTheLinkPoints)
{
  object.Bounds = {0, 0, 200, 200};
  object.LinkPoints = {{0.5, 0}};
  TPoint delta;
  // The knob starts 0.4 x 200 above the centre.
  object.MoveHandle(40, 40, delta, 0, {50, 50}, hdExtra);
  // From (0, -80) relative to the centre, the two drags of (40, 40) bring the knob to (80, 0),
  // directly to the right. The movements add up, and the angle is taken from where the knob has
  // arrived.
  object.MoveHandle(40, 40, delta, 0, {50, 50}, hdExtra);
  EXPECT_EQ(delta, (TPoint{40, 40})) << "not snapped";
  EXPECT_FLOAT_EQ(object.RotationAngle, QuarterTurn);
  EXPECT_EQ(object.Bounds, (TRect{0, 0, 200, 200}));
  EXPECT_EQ(object.LinkPoints, (TLinkPoints{{0.5, 0}})) << "only the angle follows the knob";

  object.EndMove();
  EXPECT_FLOAT_EQ(object.RotationAngle, QuarterTurn);
  // Not-a-number means that no turn is pending, so the next drag starts afresh.
  EXPECT_TRUE(std::isnan(object.PendingAngle));
  ASSERT_EQ(object.LinkPoints.size(), 1u);
  // The middle of the top edge, (0.5, 0), turns clockwise about the middle of the square to the
  // middle of the right edge, (1, 0.5).
  EXPECT_NEAR(object.LinkPoints[0].X, 1, 1e-6);
  EXPECT_NEAR(object.LinkPoints[0].Y, 0.5, 1e-6);
  EXPECT_EQ(object.Bounds, (TRect{0, 0, 200, 200}));
}

TEST_F(TMetafileFixture, KnobAngleTable)
{
  // X and Y are where the knob ends up relative to the centre, with y down. Straight up is angle 0
  // and straight down is plus pi. At the centre itself there is no direction, and the result is a
  // quarter turn.
  struct TCase {
    double X, Y;
    float Angle;
  } cases[] = {
      {0, -80, 0}, {80, 0, QuarterTurn}, {-80, 0, -QuarterTurn}, {0, 80, float(std::numbers::pi)},
      {0, 0, QuarterTurn}, {-50, -50, float(-std::numbers::pi / 4)},
  };
  for (const TCase& c : cases) {
    // Every case starts a new drag from straight above, so the distance to drag is the target
    // minus (0, -80). For (80, 0) that is (80, 80).
    object.KnobPos = {0, -80};
    object.PendingAngle = std::nanf("");
    TPoint delta;
    object.MoveHandle(int32_t(c.X), int32_t(c.Y + 80), delta, 0, {1, 1}, hdExtra);
    EXPECT_FLOAT_EQ(object.RotationAngle, c.Angle) << c.X << ", " << c.Y;
  }
}

TEST_F(TMetafileFixture, KnobIsDrawnAboveTheCentreAndHitsAsHandle9)
{
  object.Bounds = {0, 0, 200, 200};  // 20 x 20 pixels: the knob 8 pixels above the centre (10, 10)
  object.Selected = true;
  object.DrawSelection(target.Canvas(), context, 5);
  // The object's number is in the low 16 bits and the handle's above them, giving 0x90005 here.
  EXPECT_EQ(hit.ColorAt(10, 2), 5u | 9u << 16);
  EXPECT_GT(target.CountOf(0xA0A0A0), 0) << "the ring around it";

  // Other handles put the knob where the new rectangle and angle say.
  TPoint delta;
  object.MoveHandle(0, 100, delta, 0, {1, 1}, hdBottomMiddle);
  // Not-a-number stands for a knob position that has to be worked out again from the rectangle and
  // the angle.
  EXPECT_TRUE(std::isnan(object.KnobPos.X));
  object.SetProperty(piRotationAngle, TPropertyValue::Float(1));
  EXPECT_TRUE(std::isnan(object.KnobPos.X));
}

TEST_F(TMetafileFixture, TurningKeepsTheFrameAndMirroringRecordsAMirroredPicture)
{
  object.LinkPoints = {{1, 0.5}};
  object.RotateFlip(false, false, {0, 0}, QuarterTurn);
  // The centre goes from (100, 50) to (-50, 100), and the 200 x 100 frame is laid around it
  // unturned.
  EXPECT_EQ(object.Bounds, (TRect{-150, 50, 50, 150})) << "same size, centre turned about (0, 0)";
  EXPECT_FLOAT_EQ(object.RotationAngle, QuarterTurn);
  // The link point starts at (200, 50) and turns to (-50, 200). Measured from the new frame's
  // corner (-150, 50), that is 100 / 200 = 0.5 across and 150 / 100 = 1.5 down, so a link point
  // may lie outside 0 to 1.
  EXPECT_NEAR(object.LinkPoints[0].X, 0.5, 1e-6);
  EXPECT_NEAR(object.LinkPoints[0].Y, 1.5, 1e-6) << "relative to the unturned frame";

  object.Bounds = {0, 0, 200, 100};
  object.RotationAngle = 0;
  // Mirrored about its own centre, the object stays in place and only the colours change sides.
  object.RotateFlip(true, false, {100, 50}, 0);
  EXPECT_EQ(object.RotationAngle, 0) << "a mirror does not turn";
  object.Draw(target.Canvas(), context, 3);
  EXPECT_EQ(target.At(2, 5), Blue);
  EXPECT_EQ(target.At(17, 5), Red);
}

TEST_F(TMetafileFixture, PropertiesAndClone)
{
  EXPECT_EQ(object.GetPropertyMask(), 0x920007u);
  EXPECT_EQ(object.GetProperty(piMetafile).AsMetafile(), object.Metafile.get());
  object.RotationAngle = 0.75f;
  object.LinkPoints = {{0.5, 0.5}};
  const auto copy = object.Clone();
  auto& clone = dynamic_cast<TMetafileObject&>(*copy);
  EXPECT_EQ(clone.RotationAngle, 0.75f);
  EXPECT_EQ(clone.Metafile->Bytes(), object.Metafile->Bytes());
  // Comparing the saved records covers every stored field at once, including the link points set
  // above.
  EXPECT_EQ(test::SavedBytes(clone), test::SavedBytes(object));

  // A ratio belongs to the picture it was set for. It is made nonzero here so that its reset by
  // the new picture shows.
  object.AspectRatio = 2;
  TMetafile other = TwoHalves();
  object.SetProperty(piMetafile, TPropertyValue::Metafile(&other));
  EXPECT_EQ(object.AspectRatio, 0);
  EXPECT_EQ(object.Metafile->Bytes(), other.Bytes());
  // The object holds a picture of its own with equal bytes, so the caller keeps ownership of the
  // one passed in.
  EXPECT_NE(object.Metafile.get(), &other);
}

} // namespace
} // namespace vt
