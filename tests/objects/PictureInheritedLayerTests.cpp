// TInheritedLayerObject: its name, clone and record, and what it draws of other pages: the layer a page
// offset away, nothing where that page or layer is missing, one level of itself, and chains that stop.
#include "objects/BitmapObject.h"
#include "objects/InheritedLayerObject.h"

#include "PictureTestSupport.h"

#include "tests/support/TestBitmap.h"

#include "model/DiagramContainer.h"
#include "model/ObjectFieldVisitor.h"
#include "platform/HitCanvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vt {
namespace {

// Red sits in the low byte of a colour and blue in the high one, so this is pure red.
constexpr uint32_t Red = 0x0000FF;
// Pages and test bitmaps share this side, so at scale 1 a page unit is one pixel and a page
// exactly fills its bitmap.
constexpr int32_t PageSide = 20;

// A document of pageCount pages of 20 x 20 units, each with one layer.
std::unique_ptr<TDiagramContainer> Document(int pageCount)
{
  auto doc = std::make_unique<TDiagramContainer>();
  // Emptied first, so that page i of the loop ends up at index i whatever a new container starts
  // with.
  doc->Clear();
  for (int i = 0; i < pageCount; ++i) {
    auto page = std::make_unique<TDiagramPage>();
    page->Reset(nullptr);
    page->Width = page->Height = PageSide;
    doc->Add(std::move(page));
  }
  return doc;
}

// Both indices count from 0 and are not checked here, so the page and layer must exist. The
// reference is good only as long as the document keeps that layer.
TDiagramLayer& Layer(TDiagramContainer& doc, int page, int layer = 0) { return *(*doc[page])[layer]; }

// The box has a fill colour and no picture. Its far edges are drawn too: at scale 1, {0, 0, 9, 9}
// covers 10 x 10 = 100 pixels, the count the tests rely on.
void AddRedBox(TDiagramLayer& layer, const TRect& bounds)
{
  auto box = std::make_unique<TBitmapObject>();
  box->SetProperty(piFillColor, TPropertyValue::Integer(Red));
  box->Bounds = bounds;
  layer.AddObject(std::move(box));
}

TInheritedLayerObject& AddView(TDiagramLayer& layer, int32_t relativePage, const TRect& bounds, int32_t index = 0)
{
  auto view = std::make_unique<TInheritedLayerObject>(relativePage, nullptr, index);
  view->Bounds = bounds;
  // Taken before the pointer is moved into the layer. The object itself stays where it is, so the
  // reference remains valid while the layer owns it.
  auto& added = *view;
  layer.AddObject(std::move(view));
  return added;
}

// Each test gets a fresh two-page document and blank canvases. Nothing wipes the target between
// two DrawPage calls, so what the first one drew is still there after the second.
struct TInheritedFixture : ::testing::Test {
  std::unique_ptr<TDiagramContainer> doc = Document(2);
  test::TTestBitmap target{PageSide, PageSide};
  THitCanvas hit{PageSide, PageSide};

  // Draws layer 0 of the page as the page renderer does, at one pixel per unit.
  void DrawPage(int page)
  {
    TDrawContext context;
    context.Document = doc.get();
    // A view's page offset counts from this index, so it has to name the page whose layer is drawn
    // below.
    context.PageIndex = page;
    context.HitCanvas = &hit.Canvas();
    Layer(*doc, page).DrawObjects(target.Canvas(), context);
  }
};

TEST(InheritedLayerObject, NameSaysWhichPageAndLayer)
{
  // Offsets are written with their sign, and offset 0 as a bare "p". Layers are shown counting
  // from 1, so index 3 reads "layer 4".
  struct TCase {
    int32_t RelativePage, LayerIndex;
    const char* Name;
  } cases[] = {{2, 0, "Page p+2 layer 1"}, {-1, 0, "Page p-1 layer 1"}, {0, 3, "Page p layer 4"}};
  for (const TCase& c : cases) EXPECT_EQ(TInheritedLayerObject(c.RelativePage, nullptr, c.LayerIndex).Name, c.Name);

  TDiagramPage page;
  page.Width = 300;
  page.Height = 400;
  // Given a page, the constructor makes the view cover all of it.
  EXPECT_EQ(TInheritedLayerObject(-1, &page, 0).Bounds, (TRect{0, 0, 300, 400}));
  EXPECT_EQ(TInheritedLayerObject(-1, &page, 0).GetPropertyMask(), 0x7u);
}

TEST(InheritedLayerObject, CloneIsNamedAfreshAndKeepsOnlyTheRectangle)
{
  TInheritedLayerObject view(-1, nullptr, 1);
  // The name, anchors and link points are set to something a new view would not have, so that a
  // copied value can be told from a fresh one.
  view.Name = "renamed";
  view.Bounds = {1, 2, 3, 4};
  view.Anchors = anLeft;
  view.LinkPoints = {{0.5, 0.5}};
  const auto copy = view.Clone();
  const auto& clone = dynamic_cast<const TInheritedLayerObject&>(*copy);
  EXPECT_EQ(clone.Name, "Page p-1 layer 2");
  EXPECT_EQ(clone.Bounds, view.Bounds);
  EXPECT_EQ(clone.Anchors, 0);
  EXPECT_TRUE(clone.LinkPoints.empty());
  EXPECT_EQ(clone.RelativePage, -1);
  EXPECT_EQ(clone.LayerIndex, 1);
}

// Keeps the integers an object describes and ignores the other kinds of field. A name reported
// twice would keep only its last value.
class TFieldRecorder : public TObjectFieldVisitor {
public:
  std::map<std::string, int64_t> Integers;
  void Integer(std::string_view name, int64_t value) override { Integers[std::string(name)] = value; }
  void Points(std::string_view, const std::vector<TPoint>&) override {}
  void Links(std::string_view, const std::optional<TStoredLink>&, const std::optional<TStoredLink>&) override {}
  void Objects(std::string_view, const TBaseObjectList&) override {}
  void Record(std::string_view, std::initializer_list<std::pair<std::string_view, int64_t>>) override {}
};

TEST(InheritedLayerObject, RecordRoundTripsAndDescribesItsReferences)
{
  // Offset, layer and the four edges all differ, so two fields read in the wrong order would show.
  TInheritedLayerObject view(3, nullptr, 2);
  view.Bounds = {5, 6, 7, 8};
  const std::vector<uint8_t> saved = test::SavedBytes(view);
  TInheritedLayerObject loaded;
  test::LoadRecord(loaded, saved, CurrentFileVersion);
  EXPECT_EQ(loaded.RelativePage, 3);
  EXPECT_EQ(loaded.LayerIndex, 2);
  EXPECT_EQ(loaded.Bounds, view.Bounds);
  EXPECT_EQ(test::SavedBytes(loaded), saved);

  TFieldRecorder fields;
  loaded.DescribeFields(fields);
  // The whole map is compared, so an extra integer fails the test as surely as a missing one.
  EXPECT_EQ(fields.Integers, (std::map<std::string, int64_t>{{"LayerIndex", 2}, {"RelativePage", 3}}));
}

TEST_F(TInheritedFixture, PreviousPageIsShownScaledIntoTheRectangle)
{
  AddRedBox(Layer(*doc, 0), {0, 0, 9, 9});
  AddView(Layer(*doc, 0), -1, {0, 0, PageSide, PageSide});
  AddView(Layer(*doc, 1), -1, {10, 10, 20, 20});

  DrawPage(0);
  EXPECT_EQ(target.CountOf(Red), 100) << "the first page has no previous page: only its own box";
  // This pixel lies inside the view but outside the red box, so only the view could have marked
  // it.
  EXPECT_EQ(hit.ColorAt(15, 15), HitNothing) << "a view cannot be hit";

  // A separate bitmap, because the target already holds the first page's box.
  test::TTestBitmap second(PageSide, PageSide);
  TDrawContext context;
  context.Document = doc.get();
  context.PageIndex = 1;
  Layer(*doc, 1).DrawObjects(second.Canvas(), context);
  // Half size at (10, 10): the box's 10 x 10 pixels become 5 x 5 (its inclusive far edge rounds up).
  EXPECT_EQ(second.InkBounds(), (TRect{10, 10, 15, 15}));
}

TEST_F(TInheritedFixture, OwnLayerIsDrawnOnceWithoutItself)
{
  AddRedBox(Layer(*doc, 0), {0, 0, 9, 9});
  AddView(Layer(*doc, 0), 0, {10, 10, 20, 20});
  DrawPage(0);
  EXPECT_EQ(target.At(12, 12), Red);
  // The first level puts the box at pixels 10 to 14. One more level would be a quarter size
  // starting at 15, and its box would cover this pixel.
  EXPECT_EQ(target.At(16, 16), clWhite) << "the view inside the view stays empty";
}

TEST_F(TInheritedFixture, MissingPagesLayersAndAreasShowNothing)
{
  AddRedBox(Layer(*doc, 0), {0, 0, 9, 9});
  AddView(Layer(*doc, 1), -1, {0, 0, PageSide, PageSide}, 1);  // page 0 has no second layer
  // Page 1 + 5 = 6 is past the end of a two-page document.
  AddView(Layer(*doc, 1), 5, {0, 0, PageSide, PageSide});
  DrawPage(1);
  EXPECT_EQ(target.InkBounds(), std::nullopt);

  // With its width intact, page 0 would show its box at full size through this view.
  AddView(Layer(*doc, 1), -1, {0, 0, PageSide, PageSide});
  (*doc)[0]->Width = 0;
  DrawPage(1);
  EXPECT_EQ(target.InkBounds(), std::nullopt) << "a page without width cannot be scaled";

  TDrawContext noDocument;
  Layer(*doc, 1).DrawObjects(target.Canvas(), noDocument);
  EXPECT_EQ(target.InkBounds(), std::nullopt);
}

TEST_F(TInheritedFixture, ChainsOfViewsStopAtAFixedDepth)
{
  // Every page shows its predecessor; only page 0 has something of its own.
  doc = Document(MaxInheritedLayerDepth + 2);
  AddRedBox(Layer(*doc, 0), {0, 0, 9, 9});
  // Each view fills its page, so the scale stays 1 down the chain and the box still counts 100
  // pixels wherever it arrives.
  for (int page = 1; page < doc->Count(); ++page) AddView(Layer(*doc, page), -1, {0, 0, PageSide, PageSide});

  // This page reaches page 0 through exactly MaxInheritedLayerDepth views, the longest chain that
  // still shows it. The next page needs one more and stays blank.
  DrawPage(MaxInheritedLayerDepth);
  EXPECT_EQ(target.CountOf(Red), 100);
  test::TTestBitmap deeper(PageSide, PageSide);
  TDrawContext context;
  context.Document = doc.get();
  context.PageIndex = MaxInheritedLayerDepth + 1;
  Layer(*doc, MaxInheritedLayerDepth + 1).DrawObjects(deeper.Canvas(), context);
  EXPECT_EQ(deeper.CountOf(Red), 0);
}

TEST_F(TInheritedFixture, ShadowAndSupersampledPassesReachTheShownLayer)
{
  // Pages of 10 shadow offsets, 20 pixels: the shown box casts 2-pixel strips.
  for (TDiagramPage* page : *doc) page->Width = page->Height = 10 * ShadowOffset;
  AddRedBox(Layer(*doc, 0), {0, 0, 5 * ShadowOffset, 5 * ShadowOffset});
  TInheritedLayerObject& view = AddView(Layer(*doc, 1), -1, {0, 0, 10 * ShadowOffset, 10 * ShadowOffset});
  TDrawContext context;
  context.Document = doc.get();
  context.PageIndex = 1;
  // 20 pixels over 10 shadow offsets makes one offset 2 pixels and the box about 10 pixels wide.
  context.ScaleX = context.ScaleY = double(PageSide) / (10 * ShadowOffset);

  view.DrawShadow(target.Canvas(), context);
  EXPECT_GT(target.CountOf(0x505050), 0);

  test::TTestBitmap supersampled(PageSide, PageSide);
  view.DrawAntialiased(supersampled.Canvas(), context);
  EXPECT_EQ(supersampled.InkBounds(), std::nullopt) << "opaque pictures draw nothing in that pass";
  // The box is changed on its own page, and the view shows it at the next draw because it looks
  // the layer up each time.
  Layer(*doc, 0)[0]->SetProperty(piOpacity, TPropertyValue::Integer(128));
  view.DrawAntialiased(supersampled.Canvas(), context);
  EXPECT_NE(supersampled.At(3, 3), clWhite);
}

} // namespace
} // namespace vt
