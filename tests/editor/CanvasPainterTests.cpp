#include "editor/canvas/CanvasPainter.h"
#include "model/DiagramContainer.h"
#include "objects/TextObject.h"
#include "platform/GuiSession.h"
#include "platform/HitCanvas.h"
#include "render/FastBitmap.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

constexpr TColor Surround = 0x406080;

// A small page, 100 x 80 pixels at a scale of one pixel per 100 units, drawn 10 pixels from the corner,
// with a marker object (an empty text marks its centre pixel in the hit bitmap) on each of two layers.
class CanvasPainterTest : public testing::Test {
protected:
  CanvasPainterTest() : picture_(160, 120, 32, clWhite), hit_(160, 120)
  {
    EnsureGuiApplication();
    document_.New();
    TDiagramPage& page = *document_[0];
    page.Width = 10000;
    page.Height = 8000;
    page.Add(new TDiagramLayer);
    AddMarker(*page[0], {1000, 1000, 3000, 3000});   // centre pixel (30, 30)
    AddMarker(*page[1], {5000, 5000, 7000, 7000});   // centre pixel (70, 70)
    AddMarker(*document_.GlobalLayer, {1000, 5000, 3000, 7000});  // centre pixel (30, 70)
    view_.ScaleX = view_.ScaleY = 0.01;
    view_.OriginX = view_.OriginY = 10;
    scene_.Document = &document_;
    scene_.Surround = Surround;
  }

  static void AddMarker(TDiagramLayer& layer, TRect bounds)
  {
    auto marker = std::make_unique<TTextObject>();
    marker->Bounds = bounds;
    layer.AddObject(std::move(marker));
  }

  void Paint()
  {
    const auto canvas = picture_.CreateCanvas();
    PaintCanvas(*canvas, {160, 120}, hit_, view_, scene_);
  }

  TColor PixelAt(int x, int y) const
  {
    const uint8_t* p = picture_.Row(y) + 4 * x;
    return TColor(p[2]) | TColor(p[1]) << 8 | TColor(p[0]) << 16;
  }

  TDiagramContainer document_;
  TFastBitmap picture_;
  THitCanvas hit_;
  TDrawContext view_;
  TCanvasScene scene_;
};

TEST_F(CanvasPainterTest, ThePageSheetLiesAtTheViewOriginInTheSurround)
{
  Paint();
  EXPECT_EQ(PixelAt(5, 5), Surround);
  EXPECT_EQ(PixelAt(60, 50), EditingPageColor);
  EXPECT_EQ(PixelAt(150, 110), Surround);
  // The page's drop shadow along its right edge.
  EXPECT_EQ(PixelAt(110, 50), ShadowColor);
}

TEST_F(CanvasPainterTest, OnlyTheActiveLayerCanBeHit)
{
  scene_.ActiveLayerIndex = 0;
  Paint();
  EXPECT_EQ(hit_.ColorAt(30, 30), 0u);
  EXPECT_EQ(hit_.ColorAt(70, 70), HitNothing);
  EXPECT_EQ(hit_.ColorAt(30, 70), HitNothing);

  scene_.ActiveLayerIndex = 1;
  Paint();
  EXPECT_EQ(hit_.ColorAt(30, 30), HitNothing);
  EXPECT_EQ(hit_.ColorAt(70, 70), 0u);

  scene_.ActiveLayerIndex = -1;
  Paint();
  EXPECT_EQ(hit_.ColorAt(30, 70), 0u);
  EXPECT_EQ(hit_.ColorAt(70, 70), HitNothing);
}

TEST_F(CanvasPainterTest, SelectionHandlesOfTheActiveLayerAreInTheHitBitmap)
{
  (*(*document_[0])[0])[0]->Selected = true;
  Paint();
  // The bottom-right handle (id 4) of the selected marker sits on its corner at pixel (40, 40).
  bool handleFound = false;
  for (int y = 36; y <= 44; ++y) {
    for (int x = 36; x <= 44; ++x) handleFound |= hit_.ColorAt(x, y) == (4u << 16);
  }
  EXPECT_TRUE(handleFound);
}

TEST_F(CanvasPainterTest, TheGridAppearsOnlyWhereItsPointsAreAtLeastSixPixelsApart)
{
  scene_.ShowGrid = true;
  scene_.GridX = scene_.GridY = 1000;  // 10 pixels
  Paint();
  EXPECT_EQ(PixelAt(30, 20), clBlack);
  EXPECT_EQ(PixelAt(35, 20), EditingPageColor);

  scene_.GridX = 500;  // 5 pixels apart across: no grid at all
  Paint();
  EXPECT_EQ(PixelAt(30, 20), EditingPageColor);
}

TEST_F(CanvasPainterTest, ASceneWithoutThatPageShowsOnlyTheSurround)
{
  scene_.ActivePageIndex = 3;
  Paint();
  EXPECT_EQ(PixelAt(60, 50), Surround);
  EXPECT_EQ(hit_.ColorAt(30, 30), HitNothing);
}

} // namespace
} // namespace vt
