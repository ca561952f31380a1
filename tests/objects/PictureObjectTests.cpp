// What every picture object shares: the proportional corner drag, the link-point property and its
// notifications, and the link points of the stored record at each file version.
#include "objects/BitmapObject.h"
#include "objects/InheritedLayerObject.h"
#include "objects/MetafileObject.h"

#include "PictureTestSupport.h"

#include "tests/support/DocumentBytes.h"

#include "foundation/Errors.h"
#include "model/DiagramContainer.h"
#include "model/FileVersions.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::TBytes;

// A grid step of one unit leaves every whole coordinate where it is, so the expected rectangles
// come from the drag alone.
constexpr TPoint NoGrid{1, 1};

std::unique_ptr<TBitmapObject> Picture(const TRect& bounds)
{
  auto picture = std::make_unique<TBitmapObject>();
  picture->Bounds = bounds;
  return picture;
}

// The ratio is height over width, 100 / 200 = 0.5. Moving the bottom right corner by 50 gives a
// width of 250 and so a height of 125. The corner opposite the handle stays put, which is why
// dragging hdTopRight by 50 moves Top to 100 - 125 = -25.
TEST(PictureDrag, CornersKeepTheProportionsOfTheFirstStep)
{
  struct TCase {
    int Handle;
    int32_t Dx;
    TRect Expected;
  } cases[] = {
      {hdBottomRight, 50, {0, 0, 250, 125}},
      {hdBottomLeft, -50, {-50, 0, 200, 125}},
      {hdTopRight, 50, {0, -25, 250, 100}},
      {hdTopLeft, 100, {100, 50, 200, 100}},
  };
  for (const TCase& c : cases) {
    // Each case needs a new picture, because a ratio taken by one corner drag would still be held
    // in the next.
    auto picture = Picture({0, 0, 200, 100});
    TPoint delta;
    picture->MoveHandle(c.Dx, 999, delta, 0, NoGrid, c.Handle);
    EXPECT_EQ(picture->Bounds, c.Expected) << "handle " << c.Handle;
    EXPECT_EQ(delta, (TPoint{c.Dx, 0})) << "the vertical mouse movement is ignored";
  }
}

TEST(PictureDrag, RatioIsTakenOnceAndHeldThroughLaterSteps)
{
  // The widths go 203, 206, 209, and 209 * 0.5 = 104.5 ends as 104. Taking the ratio again from
  // each rounded height would give 102, 104 and then 106.
  auto picture = Picture({0, 0, 200, 100});
  TPoint delta;
  // Steps that round would drift if the ratio were taken again from the rounded height each time.
  for (int i = 0; i < 3; ++i) picture->MoveHandle(3, 0, delta, 0, NoGrid, hdBottomRight);
  EXPECT_EQ(picture->Bounds, (TRect{0, 0, 209, 104}));  // 104.5 rounds to even
  EXPECT_DOUBLE_EQ(picture->AspectRatio, 0.5);
}

TEST(PictureDrag, CtrlResizesFreelyAndTheNextDragKeepsTheNewShape)
{
  auto picture = Picture({0, 0, 200, 100});
  TPoint delta;
  // With mfFreeResize both mouse distances count and the held ratio is dropped to 0, which stands
  // for none taken yet.
  picture->MoveHandle(50, 20, delta, mfFreeResize, NoGrid, hdBottomRight);
  EXPECT_EQ(picture->Bounds, (TRect{0, 0, 250, 120}));
  EXPECT_EQ(picture->AspectRatio, 0);

  // The ratio is now taken from the new shape, 120 / 250 = 0.48, and 125 * 0.48 = 60.
  picture->MoveHandle(-125, 0, delta, 0, NoGrid, hdBottomRight);
  EXPECT_EQ(picture->Bounds, (TRect{0, 0, 125, 60}));
}

TEST(PictureDrag, OtherMovesAndNewBoundsForgetTheRatio)
{
  auto picture = Picture({0, 0, 200, 100});
  TPoint delta;
  picture->MoveHandle(50, 0, delta, 0, NoGrid, hdBottomRight);
  ASSERT_NE(picture->AspectRatio, 0);
  // An edge handle changes one dimension, so the ratio from the corner drag no longer fits the
  // shape and has to go.
  picture->MoveHandle(0, 75, delta, 0, NoGrid, hdBottomMiddle);
  EXPECT_EQ(picture->AspectRatio, 0);
  EXPECT_EQ(picture->Bounds, (TRect{0, 0, 250, 200}));

  picture->MoveHandle(50, 0, delta, 0, NoGrid, hdBottomRight);
  // The new bounds have the ratio 40 / 10 = 4, so widening to 20 gives a height of 80. The ratio
  // of 0.8 from the drag before would have given 16.
  picture->SetProperty(piBounds, TPropertyValue::Rect({0, 0, 10, 40}));
  EXPECT_EQ(picture->AspectRatio, 0);
  picture->MoveHandle(10, 0, delta, 0, NoGrid, hdBottomRight);
  EXPECT_EQ(picture->Bounds, (TRect{0, 0, 20, 80}));
}

TEST(PictureDrag, AFlatPictureTakesNoRatio)
{
  // The width is 0, so height over width has no value. The drag then changes the width alone, and
  // AspectRatio stays 0 so that a later drag can take a real one.
  auto picture = Picture({10, 0, 10, 100});
  TPoint delta;
  picture->MoveHandle(30, 0, delta, 0, NoGrid, hdBottomRight);
  EXPECT_EQ(picture->Bounds, (TRect{10, 0, 40, 100}));
  EXPECT_EQ(picture->AspectRatio, 0);
}

TEST(PictureDrag, GluedObjectsFollowTheFinalRectangle)
{
  auto picture = Picture({0, 0, 200, 100});
  test::TListener connector;
  picture->AddLinkedObject(connector);
  TPoint delta;
  picture->MoveHandle(50, 0, delta, 0, NoGrid, hdBottomRight);
  EXPECT_GE(connector.MovedCalls, 1);
  // The listener is destroyed before the picture, so it is detached while both still exist.
  picture->RemoveLinkedObject(connector);
}

// Going from four points to one drops the indices 1 to 3. Counting down means that no report
// shifts an index that is still to be reported.
TEST(PictureLinkPoints, RemovedIndicesAreReportedHighestFirst)
{
  TBitmapObject picture;
  picture.LinkPoints = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  test::TListener connector;
  picture.AddLinkedObject(connector);
  picture.SetProperty(piLinkPoints, TPropertyValue::Points({{0.5, 0.5}}));
  EXPECT_EQ(picture.LinkPoints, (TLinkPoints{{0.5, 0.5}}));
  EXPECT_EQ(connector.DeletedLinkPoints, (std::vector<int>{3, 2, 1}));
  picture.RemoveLinkedObject(connector);
}

TEST(PictureRecord, LinkPointsArePartOfTheRecordFromVersion2)
{
  TInheritedLayerObject layer(-1, nullptr, 0);
  layer.Bounds = {1, 2, 3, 4};
  layer.LinkPoints = {{0.25, 0.75}, {1, 0}};
  const std::vector<uint8_t> saved = test::SavedBytes(layer);

  TInheritedLayerObject loaded;
  test::LoadRecord(loaded, saved, CurrentFileVersion);
  EXPECT_EQ(loaded.LinkPoints, layer.LinkPoints);
  // Saving the loaded object again must give the same bytes, which also covers the stored fields
  // that are not compared one by one.
  EXPECT_EQ(test::SavedBytes(loaded), saved);

  // Version 1: common part (no anchors byte before version 13), then straight to the class's fields.
  TBytes v1;
  // The last two integers are the class's own fields, read back below as RelativePage -1 and
  // LayerIndex 2. No link points stand before them, and LoadRecord throws if any byte is left
  // over.
  v1.Short("old").I32(0).I32(0).I32(10).I32(10).I32(-1).I32(2);
  TInheritedLayerObject old;
  // Filled beforehand to show that loading a record without link points clears old ones instead of
  // leaving them.
  old.LinkPoints = {{0.5, 0.5}};
  test::LoadRecord(old, v1.Data(), 1);
  EXPECT_TRUE(old.LinkPoints.empty());
  EXPECT_EQ(old.RelativePage, -1);
  EXPECT_EQ(old.LayerIndex, 2);
}

TEST(PictureRecord, TooManyLinkPointsAreRefused)
{
  TInheritedLayerObject layer;
  // One more than the largest unsigned 16-bit number. In a 16-bit count it would wrap to 0, so
  // saving has to throw.
  layer.LinkPoints.resize(65536);
  TMemStream stream;
  EXPECT_THROW(layer.SaveToStream(stream), Exception);
}

TEST(PictureRecord, DocumentsBringEveryPictureClassBackByItsTag)
{
  TDiagramContainer doc;
  // A new document already has a first page with a first layer, so the objects can be added at
  // once.
  TDiagramLayer& layer = *(*doc[0])[0];
  layer.AddObject(std::make_unique<TBitmapObject>(test::SolidPicture(3, 2, 0x00FF00), nullptr));
  layer.AddObject(std::make_unique<TMetafileObject>());
  layer.AddObject(std::make_unique<TInheritedLayerObject>(-1, doc[0], 0));
  TMemStream file;
  doc.SaveToStream(file);

  TDiagramContainer loaded;
  // Writing left the position at the end of the stream, so it has to go back before reading.
  file.Seek(0);
  loaded.LoadFromStream(file);
  const TDiagramLayer& back = *(*loaded[0])[0];
  // Stops the test here on a wrong count, since the lines below index three objects.
  ASSERT_EQ(back.Count(), 3);
  const char* classes[] = {"TBitmapObject", "TMetafileObject", "TInheritedLayerObject"};
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(back[i]->ClassName(), classes[i]);
  // Pixel (2, 1) is the last one of the 3 x 2 picture. The cast to a reference throws if the
  // object came back as another class.
  EXPECT_EQ(dynamic_cast<const TBitmapObject&>(*back[0]).Bitmap->GetPixel(2, 1), 0x00FF00u);
  EXPECT_EQ(back[2]->Bounds, (TRect{0, 0, DefaultPageWidth, DefaultPageHeight}));
}

} // namespace
} // namespace vt
