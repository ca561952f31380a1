// The text editor's preview draws a text exactly as the canvas draws a text object at the same zoom.
#include "dialogs/TextPreview.h"
#include "editor/canvas/CanvasPainter.h"
#include "model/DiagramContainer.h"
#include "objects/TextObject.h"
#include "platform/HitCanvas.h"
#include "render/FastBitmap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vt {
namespace {

TEST(TextPreviewTest, ThePreviewIsTheCanvasPictureOfTheSameText)
{
  const int width = 300, height = 33;
  const std::string text = R"(\BBold\b, \Iitalic\i and \C0000FFblue\n\12Second line)";
  for (const double zoom : {1.0, 1.5}) {
    TTextPreviewSetup setup;
    setup.Scale = zoom * 96 / 64008;
    setup.DefaultFont.Name = "Arial";
    setup.DefaultFont.Height = -13;

    // On the canvas: a text object whose zero-height box lies on the strip's middle row, on an A4 page
    // scrolled so that the object's left end is at pixel 0.
    TDiagramContainer document;
    document.New();
    auto object = std::make_unique<TTextObject>(text);
    object->TextHAlign = haLeft;
    object->TextMargin = 0;
    const int32_t left = 64008, middle = 64008;
    object->Bounds = {left, middle, left + static_cast<int32_t>(std::lrint(width / setup.Scale)), middle};
    (*document[0])[0]->AddObject(std::move(object));
    TDrawContext view;
    view.ScaleX = view.ScaleY = setup.Scale;
    view.DefaultFont = &setup.DefaultFont;
    view.OriginX = -static_cast<int32_t>(std::lrint(left * setup.Scale));
    view.OriginY = height / 2 - static_cast<int32_t>(std::lrint(middle * setup.Scale));
    TCanvasScene scene;
    scene.Document = &document;
    TFastBitmap canvasPicture(width, height, 32, clWhite);
    THitCanvas hit(width, height);
    PaintCanvas(*canvasPicture.CreateCanvas(), {width, height}, hit, view, scene);

    const TFastBitmap preview = RenderTextPreview(text, width, height, setup, EditingPageColor);
    int differing = 0, inked = 0;
    for (int y = 0; y < height; ++y) {
      const auto* a = reinterpret_cast<const uint32_t*>(canvasPicture.Row(y));
      const auto* b = reinterpret_cast<const uint32_t*>(preview.Row(y));
      for (int x = 0; x < width; ++x) {
        differing += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
        inked += (b[x] & 0xFFFFFF) != 0xF9F7F0;
      }
    }
    EXPECT_GT(inked, 200) << "the text was drawn at zoom " << zoom;
    EXPECT_EQ(differing, 0) << "at zoom " << zoom;
  }
}

} // namespace
} // namespace vt
