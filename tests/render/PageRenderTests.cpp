// Pages through the antialiasing renderer with real objects: what the merge leaves alone, what it smooths,
// where shadows fall, drawing over a picture, the 24-bit fallback, single layers and the picture size.
#include "render/PageRenderer.h"

#include "foundation/Errors.h"
#include "model/DiagramContainer.h"
#include "objects/EllipseObject.h"
#include "objects/RectangleObject.h"
#include "platform/GuiSession.h"
#include "platform/HitCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace vt {
namespace {

constexpr TColor Fill = RGBColor(0x40, 0x80, 0xC0);
constexpr int32_t Size = 80;

// 189 document units per pixel, so the shadow offset of 1890 units is exactly 10 pixels.
constexpr double Scale = 1.0 / 189;
constexpr int32_t ShadowPixels = 10;

int32_t Units(int32_t pixels) { return pixels * 189; }

// A triangle whose long edge runs at 45 degrees: its fill and its axis-aligned edges are drawn in the first
// pass, the diagonal edge is left to the supersampled one.
class TTriangle : public TShapeObject {
public:
  const char* ClassName() const override { return "TTriangle"; }
  int TypeTag() const override { return -1; }
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override
  {
    const TRect r = DocRectToDevice(context, Bounds);
    const TPoint points[] = {{r.Left, r.Bottom}, {r.Right, r.Top}, {r.Right, r.Bottom}};
    DrawPolygonShape(canvas, context, points);
    TTextObject::Draw(canvas, context, hitColor);
  }

protected:
  std::unique_ptr<TShapeObject> NewEmpty() const override { return std::make_unique<TTriangle>(); }
};

// An object whose drawing fails.
class TFailingObject : public TTextObject {
public:
  void Draw(TCanvas&, const TDrawContext&, uint32_t) override { throw std::runtime_error("cannot draw"); }
};

class PageRender : public ::testing::Test {
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    document.New();
    context.ScaleX = context.ScaleY = Scale;
    context.Mode = rmOutput;
    context.DefaultFont = &font;
    context.Document = &document;
  }

  TDiagramPage& Page() { return *document[0]; }
  TDiagramLayer& Layer() { return *Page()[0]; }

  template <class T>
  T& Add(int32_t left, int32_t top, int32_t right, int32_t bottom)
  {
    auto object = std::make_unique<T>();
    T& added = *object;
    added.Bounds = {Units(left), Units(top), Units(right), Units(bottom)};
    Layer().AddObject(std::move(object));
    return added;
  }

  TFastBitmap Render(bool antialias, int32_t bitsPerPixel = 32)
  {
    TFastBitmap bitmap(Size, Size, bitsPerPixel, clWhite);
    RenderPageBitmap(Page(), bitmap, context, clWhite, antialias);
    return bitmap;
  }

  static TColor At(const TFastBitmap& bitmap, int32_t x, int32_t y)
  {
    const uint8_t* p = bitmap.Row(y) + x * (bitmap.BitsPerPixel() / 8);
    return RGBColor(p[2], p[1], p[0]);
  }

  static bool SameColors(const TFastBitmap& a, const TFastBitmap& b)
  {
    for (int32_t y = 0; y < a.Height(); ++y)
      for (int32_t x = 0; x < a.Width(); ++x)
        if (At(a, x, y) != At(b, x, y)) return false;
    return true;
  }

  TDiagramContainer document;
  TFont font{.Name = "Arial", .Height = -12};
  TDrawContext context;
};

TEST_F(PageRender, TextAndAxisAlignedBoxesAreNotMerged)
{
  TRectangleObject& box = Add<TRectangleObject>(5, 5, 60, 30);
  box.FillColor = Fill;
  box.LineWidth = Units(2);
  box.Text = "\\BBox\\b x\\H2";
  TRectangleObject& frame = Add<TRectangleObject>(10, 40, 70, 70);
  frame.FillColor = clNone;
  frame.LineWidth = Units(1);
  frame.LineColor = RGBColor(0xC0, 0, 0);
  TTextObject& text = Add<TTextObject>(0, 60, 80, 80);
  text.Text = "plain \\Iitalic";
  EXPECT_TRUE(SameColors(Render(true), Render(false)));
}

TEST_F(PageRender, DiagonalEdgesAreSmoothedWithShiftedChannels)
{
  TTriangle& triangle = Add<TTriangle>(10, 10, 70, 70);
  triangle.LineColor = clBlack;
  triangle.LineWidth = Units(1);
  triangle.FillColor = clWhite;
  const TFastBitmap plain = Render(false);
  const TFastBitmap smooth = Render(true);
  int intermediate = 0, shifted = 0;
  for (int32_t y = 12; y < 68; ++y)
    for (int32_t x = 10; x < 70; ++x) {
      const TColor c = At(smooth, x, y);
      if (c == At(plain, x, y)) continue;
      EXPECT_LE(std::abs((x + y) - 80), 2) << "only pixels along the edge change: " << x << "," << y;
      intermediate += ColorGreen(c) > 0 && ColorGreen(c) < 255;
      shifted += ColorRed(c) != ColorBlue(c);
    }
  EXPECT_GT(intermediate, 40);
  EXPECT_GT(shifted, 20);
  // Away from the diagonal the outline keeps its crisp pixels.
  EXPECT_EQ(At(smooth, 70, 40), clBlack);
  EXPECT_EQ(At(smooth, 40, 70), clBlack);
}

TEST_F(PageRender, ShadowsFallThreeQuartersOfAMillimetreRightAndDown)
{
  document.Shadows = true;
  TRectangleObject& box = Add<TRectangleObject>(10, 10, 40, 30);
  box.FillColor = Fill;
  box.LineColor = clNone;
  TRectangleObject& unfilled = Add<TRectangleObject>(10, 50, 40, 60);
  unfilled.FillColor = clNone;
  for (bool antialias : {false, true}) {
    SCOPED_TRACE(antialias);
    const TFastBitmap bitmap = Render(antialias);
    // The box covers (10, 10) .. (40, 30) with its far edges; its shadow the same moved by 10 pixels. The
    // supersampled rendering places edges half a pixel further, so the shadow's edge pixels are mixed there.
    EXPECT_EQ(At(bitmap, 25, 20), Fill);
    EXPECT_EQ(At(bitmap, 45, 25), ShadowColor);
    EXPECT_EQ(At(bitmap, 50, 40), ShadowColor);
    EXPECT_EQ(At(bitmap, 21, 35), ShadowColor);
    EXPECT_EQ(At(bitmap, 52, 25), clWhite);
    EXPECT_EQ(At(bitmap, 45, 18), clWhite);
    EXPECT_EQ(At(bitmap, 19, 35), clWhite);
    // Unfilled figures cast none.
    EXPECT_EQ(At(bitmap, 45, 65), clWhite);
  }
}

TEST_F(PageRender, AnEllipsesShadowIsAnEllipse)
{
  document.Shadows = true;
  TEllipseObject& ellipse = Add<TEllipseObject>(10, 10, 50, 40);
  ellipse.FillColor = Fill;
  const TFastBitmap bitmap = Render(false);
  // The shadow's centre row reaches nearly to its box's right edge, a row near its top does not, nor does
  // its box's corner.
  EXPECT_EQ(At(bitmap, 10 + ShadowPixels + 38, 25 + ShadowPixels), ShadowColor);
  EXPECT_EQ(At(bitmap, 10 + ShadowPixels + 38, 15 + ShadowPixels), clWhite);
  EXPECT_EQ(At(bitmap, 50 + ShadowPixels - 1, 40 + ShadowPixels - 1), clWhite);
}

TEST_F(PageRender, ObjectsAreMergedOverAPictureWithoutBackground)
{
  TEllipseObject& ellipse = Add<TEllipseObject>(20, 20, 60, 60);
  ellipse.FillColor = Fill;
  TFastBitmap bitmap(Size, Size, 32, clWhite);
  for (int32_t y = 0; y < Size; ++y)  // a picture: the left half red
    for (int32_t x = 0; x < Size / 2; ++x) std::memcpy(bitmap.Row(y) + 4 * x, "\x00\x00\xFF\xFF", 4);
  RenderPageBitmap(Page(), bitmap, context, std::nullopt, true);
  EXPECT_EQ(At(bitmap, 5, 5), RGBColor(0xFF, 0, 0));
  EXPECT_EQ(At(bitmap, 75, 5), clWhite);
  EXPECT_EQ(At(bitmap, 40, 40), Fill);
  // The ellipse's outline over the red half is smoothed towards red, not towards white.
  const TColor edge = At(bitmap, 20, 40);
  EXPECT_GT(ColorRed(edge), ColorBlue(edge));
}

TEST_F(PageRender, TwentyFourBitBitmapsAreDrawnPlainly)
{
  TEllipseObject& ellipse = Add<TEllipseObject>(10, 10, 70, 50);
  ellipse.FillColor = Fill;
  const TFastBitmap requested = Render(true, 24);
  const TFastBitmap plain = Render(false, 24);
  EXPECT_EQ(std::memcmp(requested.Bits(), plain.Bits(), size_t(plain.Stride()) * plain.Height()), 0);
}

TEST_F(PageRender, OneLayerIsRenderedAndStaysWithItsPage)
{
  TRectangleObject& box = Add<TRectangleObject>(10, 10, 50, 40);
  box.FillColor = Fill;
  box.CornerRadius = Units(5);
  TFastBitmap layerPicture(Size, Size, 32, clWhite);
  RenderLayerBitmap(Layer(), layerPicture, context, clWhite, true);
  EXPECT_TRUE(SameColors(layerPicture, Render(true)));
  ASSERT_EQ(Layer().Count(), 1);
  EXPECT_EQ(Layer()[0], &box);
  EXPECT_EQ(box.Owner, &Layer());

  // Also when drawing fails half way.
  Add<TFailingObject>(0, 0, 10, 10);
  EXPECT_THROW(RenderLayerBitmap(Layer(), layerPicture, context, clWhite, true), std::runtime_error);
  EXPECT_EQ(Layer().Count(), 2);
  EXPECT_EQ(box.Owner, &Layer());
}

TEST_F(PageRender, TheGlobalStencilLiesBeneathThePagesLayersAndCastsShadows)
{
  document.Shadows = true;
  auto stencil = std::make_unique<TRectangleObject>();
  stencil->Bounds = {Units(5), Units(5), Units(40), Units(40)};
  stencil->FillColor = RGBColor(0xFF, 0, 0);
  stencil->LineColor = clNone;
  document.GlobalLayer->AddObject(std::move(stencil));
  TRectangleObject& box = Add<TRectangleObject>(20, 20, 60, 60);
  box.FillColor = Fill;
  box.LineColor = clNone;
  for (bool antialias : {false, true}) {
    SCOPED_TRACE(antialias);
    const TFastBitmap bitmap = Render(antialias);
    EXPECT_EQ(At(bitmap, 10, 10), RGBColor(0xFF, 0, 0));
    EXPECT_EQ(At(bitmap, 30, 30), Fill);           // the page's object on top
    EXPECT_EQ(At(bitmap, 45, 17), ShadowColor);    // the stencil's shadow, beside the box
    EXPECT_EQ(At(bitmap, 65, 65), ShadowColor);    // the box's
  }
}

// The editor's passes on one canvas: the sheet in the editing colour, the objects with their hit areas,
// and the selection handles on top, their hit areas carrying the handle id.
TEST_F(PageRender, EditingPassesDrawSheetObjectsAndHandles)
{
  TRectangleObject& box = Add<TRectangleObject>(20, 20, 60, 50);
  box.FillColor = Fill;
  box.Selected = true;
  TFastBitmap bitmap(Size, Size, 32, clWhite);
  TFastBitmap hit(Size, Size, 32, clWhite);
  const auto canvas = bitmap.CreateCanvas();
  const auto hitCanvas = hit.CreateCanvas(TCanvasKind::Hit);
  context.Mode = rmEditing;
  context.HitCanvas = hitCanvas.get();
  Page().DrawBackground(*canvas, context);
  Page().DrawLayers(*canvas, context);
  Layer().DrawSelections(*canvas, context);
  EXPECT_EQ(At(bitmap, 5, 5), EditingPageColor);
  EXPECT_EQ(At(bitmap, 40, 35), Fill);
  EXPECT_EQ(At(hit, 40, 35), 0u);                              // object 0, its body
  EXPECT_EQ(At(hit, 60, 50), uint32_t(hdBottomRight) << 16);  // object 0, the bottom-right handle
  EXPECT_EQ(At(hit, 10, 10), HitNothing);
}

TEST_F(PageRender, PictureSizeFollowsTheScaleAndRefusesAbsurdOnes)
{
  context.ScaleX = context.ScaleY = 96.0 / 64008;
  EXPECT_EQ(PagePictureSize(Page(), context), (TSize{794, 1123}));
  const TLinearBitmap picture = RenderPagePicture(Page(), context, true);
  EXPECT_EQ(picture.Width(), 794);
  EXPECT_EQ(picture.Height(), 1123);
  EXPECT_EQ(picture.PixelFormat(), pf24bit);
  EXPECT_EQ(picture.GetPixel(400, 600), clWhite);

  for (double dpi : {2000.0, 1e300, std::numeric_limits<double>::infinity()}) {
    context.ScaleX = context.ScaleY = dpi / 64008;
    try {
      PagePictureSize(Page(), context);
      ADD_FAILURE() << dpi << " dpi was accepted";
    } catch (const Exception& e) {
      EXPECT_STREQ(std::string(e.what()).substr(0, 18).c_str(), "Picture too large:");
    }
  }
  // A page without size still gives a picture of one pixel.
  Page().Width = 0;
  context.ScaleX = context.ScaleY = Scale;
  EXPECT_EQ(PagePictureSize(Page(), context).Width, 1);
}

} // namespace
} // namespace vt
