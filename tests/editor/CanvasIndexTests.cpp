// The canvas painted through its spatial index must show exactly what it shows without one, in the picture
// and in the hit bitmap, also after the objects changed behind the index's back.
#include "editor/canvas/CanvasPainter.h"
#include "editor/canvas/SpatialIndex.h"
#include "model/DiagramContainer.h"
#include "objects/AxisLineObject.h"
#include "objects/CurveObject.h"
#include "objects/EllipseObject.h"
#include "objects/GroupObject.h"
#include "objects/MetafileObject.h"
#include "objects/RectangleObject.h"
#include "platform/EmfRecorder.h"
#include "platform/GuiSession.h"
#include "platform/HitCanvas.h"
#include "render/FastBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vt {
namespace {

constexpr int Width = 320, Height = 240;

// A picture and hit bitmap that a scene is painted into.
struct TPainted {
  TFastBitmap Picture{Width, Height, 32, clWhite};
  THitCanvas Hit{Width, Height};

  void Paint(const TDrawContext& view, const TCanvasScene& scene)
  {
    const auto canvas = Picture.CreateCanvas();
    PaintCanvas(*canvas, {Width, Height}, Hit, view, scene);
  }
  // The first pixel where the two differ, as text; empty when they agree.
  std::string DifferenceFrom(const TPainted& other) const
  {
    for (int y = 0; y < Height; ++y) {
      if (std::memcmp(Picture.Row(y), other.Picture.Row(y), 4 * Width) != 0) return "picture row " + std::to_string(y);
      for (int x = 0; x < Width; ++x)
        if (Hit.ColorAt(x, y) != other.Hit.ColorAt(x, y))
          return "hit pixel " + std::to_string(x) + "," + std::to_string(y);
    }
    return {};
  }
};

class CanvasIndexTest : public testing::Test {
protected:
  CanvasIndexTest()
  {
    EnsureGuiApplication();
    document_.New();
    document_.Shadows = true;
    TDiagramPage& page = *document_[0];
    page.Width = page.Height = 600000;
    page.Add(new TDiagramLayer);
    // Labelled boxes, some with texts far wider than they are, glued in a row by connectors; ellipses and
    // curves between them; on the first layer and, more sparsely, on the second and the stencil.
    for (TDiagramLayer* layer : {page[0], page[1], document_.GlobalLayer.get()}) {
      const int step = layer == page[0] ? 20000 : 70000;
      TBaseObject* previous = nullptr;
      for (int32_t y = 0; y < 500000; y += step) {
        for (int32_t x = 0; x < 500000; x += step) {
          auto box = (x / step + y / step) % 3 ? TRectangleObject().CreateFrom(nullptr) : TEllipseObject().CreateFrom(nullptr);
          box->Bounds = {x, y, x + step / 2, y + step / 3};
          const bool wide = (x / step) % 7 == 0;
          static_cast<TTextObject&>(*box).SetText(wide ? "a label much wider than its box" : std::to_string(x ^ y));
          TBaseObject* added = box.get();
          layer->AddObject(std::move(box));
          if (previous && (x / step) % 2) {
            auto line = TConnectorObject().CreateFrom(nullptr);
            auto& connector = static_cast<TBaseConnectorObject&>(*line);
            layer->AddObject(std::move(line));
            connector.Connect(ceStart, *previous, 1);
            connector.Connect(ceEnd, *added, 0);
          }
          if ((x / step + y / step) % 5 == 0) {
            auto curve = TCurveLineObject().CreateFrom(nullptr);
            auto& points = static_cast<TCurveLineObject&>(*curve).Points;
            points = {{x, y + step / 2}, {x + step / 3, y + step}, {x + step, y + step / 2}};
            static_cast<TCurveLineObject&>(*curve).UpdateBounds();
            layer->AddObject(std::move(curve));
          }
          previous = added;
        }
      }
    }
    // What paints far beyond its rectangle: a long thin picture turned upright, and a group whose member's
    // text runs over it, both with their rectangles away from the first views.
    TEmfRecorder recorder({200, 10});
    recorder.Rectangle(0, 0, 200, 10);
    auto picture = std::make_unique<TMetafileObject>(recorder.Finish());
    picture->Bounds = {-60000, 9000, 40000, 11000};
    picture->RotationAngle = 1.5f;
    page[1]->AddObject(std::move(picture));
    auto group = std::make_unique<TGroupObject>();
    auto member = TRectangleObject().CreateFrom(nullptr);
    member->Bounds = {-9000, 20000, -8000, 21000};
    static_cast<TTextObject&>(*member).SetText("a long label that runs far over its small box");
    group->Members.AddObject(std::move(member));
    group->Bounds = {-9000, 20000, -8000, 21000};
    page[1]->AddObject(std::move(group));
    for (int i = 0; i < page[0]->Count(); i += 3) (*page[0])[i]->Selected = true;
    scene_.Document = &document_;
    scene_.ActiveLayerIndex = 1;
  }

  // Paints the scene with and without the index and compares.
  void ExpectSamePixels(const std::string& what)
  {
    TCanvasScene indexed = scene_;
    indexed.Index = &index_;
    plain_.Paint(view_, scene_);
    withIndex_.Paint(view_, indexed);
    EXPECT_EQ(withIndex_.DifferenceFrom(plain_), "") << what;
  }

  TDiagramContainer document_;
  TCanvasScene scene_;
  TDrawContext view_;
  TCanvasIndex index_;
  TPainted plain_, withIndex_;
};

TEST_F(CanvasIndexTest, PaintsTheSamePixelsAtEveryViewAndDamage)
{
  const struct {
    double scale;
    int32_t originX, originY;
  } views[] = {{0.01, 0, 0}, {0.05, -200, -100}, {0.2, -1500, -2000}, {0.0005, 30, 20}, {0.02, -9000, -9000}};
  for (const auto& v : views) {
    view_.ScaleX = view_.ScaleY = v.scale;
    view_.OriginX = v.originX;
    view_.OriginY = v.originY;
    for (const bool preview : {false, true}) {
      scene_.Preview = preview;
      for (const int active : {1, 0, -1}) {
        scene_.ActiveLayerIndex = active;
        const std::string what = "scale " + std::to_string(v.scale) + (preview ? " preview" : " editing") +
                                 " layer " + std::to_string(active);
        scene_.Damage.reset();
        ExpectSamePixels(what);
        // A part, as a drag repaints it, over what the whole paint left.
        scene_.Damage = TRect{40, 30, 200, 150};
        ExpectSamePixels(what + " damaged");
      }
    }
  }
}

TEST_F(CanvasIndexTest, FollowsObjectsThatChangedWithoutTellingIt)
{
  view_.ScaleX = view_.ScaleY = 0.02;
  TDiagramLayer& layer = *(*document_[0])[1];
  scene_.ActiveLayerIndex = 1;
  ExpectSamePixels("before");
  // Moved from far away into the view and out of it.
  layer[0]->Bounds = {800000, 800000, 810000, 810000};
  layer[layer.Count() - 1]->Bounds = {2000, 2000, 30000, 20000};
  ExpectSamePixels("moved");
  // Reordered, removed and added.
  layer.BringToFront(*layer[1]);
  ExpectSamePixels("reordered");
  layer.Delete(2);
  ExpectSamePixels("deleted");
  auto box = TRectangleObject().CreateFrom(nullptr);
  box->Bounds = {4000, 3000, 9000, 6000};
  layer.AddObject(std::move(box));
  ExpectSamePixels("added");
  // A layer that goes away and one that takes its place.
  (*document_[0]).Delete(1);
  (*document_[0]).Add(new TDiagramLayer);
  auto marker = TRectangleObject().CreateFrom(nullptr);
  marker->Bounds = {3000, 3000, 8000, 8000};
  (*document_[0])[1]->AddObject(std::move(marker));
  ExpectSamePixels("layer replaced");
}

} // namespace
} // namespace vt
