// make-sample OUT: builds the sample document that shows what Vantrel draws - boxes and ellipses with
// fills, rounded corners and shadows, and texts with every kind of markup - and saves it as OUT.
// examples/sample.vtl is its output; run it again after changing this file:
//   build/<tree>/tools/make-sample/make-sample examples/sample.vtl
#include "model/DiagramContainer.h"
#include "objects/EllipseObject.h"
#include "objects/RectangleObject.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace vt {
namespace {

constexpr int32_t Mm = 2520;  // document units per millimetre

TRect Box(int32_t left, int32_t top, int32_t width, int32_t height)
{
  return {left * Mm, top * Mm, (left + width) * Mm, (top + height) * Mm};
}

template <class TShape>
TShape& AddShape(TBaseObjectList& layer, const TRect& bounds, TColor fill, const std::string& text)
{
  auto shape = TShape().CreateFrom(nullptr);
  auto& typed = static_cast<TShape&>(*shape);
  typed.Bounds = bounds;
  typed.FillColor = fill;
  typed.SetText(text);
  layer.AddObject(std::move(shape));
  return typed;
}

TTextObject& AddText(TBaseObjectList& layer, const TRect& bounds, const std::string& text)
{
  auto object = std::make_unique<TTextObject>(text);
  TTextObject& typed = *object;
  typed.Bounds = bounds;
  layer.AddObject(std::move(object));
  return typed;
}

// The stencil under every page: a footer with the page fields.
void FillGlobalLayer(TDiagramLayer& layer)
{
  TTextObject& footer = AddText(layer, Box(15, 280, 180, 8), "\\8\\C606060\\P \\. page \\p of \\c");
  footer.TextHAlign = haRight;
}

void FillFirstPage(TDiagramLayer& layer)
{
  TTextObject& title = AddText(layer, Box(15, 12, 180, 22),
                               "\\20\\BVantrel\\b sample\\_\\10\\IBoxes, ellipses and marked-up text\\i");
  title.TextHAlign = haLeft;

  // Fills and corners.
  AddShape<TRectangleObject>(layer, Box(15, 45, 50, 28), 0xFFE8C8, "Square corners");
  TRectangleObject& rounded = AddShape<TRectangleObject>(layer, Box(80, 45, 50, 28), 0xC8F0FF, "\\BRounded\\b\\n3 mm radius");
  rounded.CornerRadius = 3 * Mm;
  TRectangleObject& pill = AddShape<TRectangleObject>(layer, Box(145, 45, 50, 28), 0xD0FFD0, "\\IPill\\i");
  pill.CornerRadius = 14 * Mm;
  pill.LineColor = 0x206020;
  pill.LineWidth = 4 * 222;  // one point

  TEllipseObject& ellipse = AddShape<TEllipseObject>(layer, Box(15, 85, 80, 40), 0xF0D8FF, "\\14Ellipse\\n\\8with a thin outline");
  ellipse.LineWidth = 0;
  TEllipseObject& circle = AddShape<TEllipseObject>(layer, Box(115, 80, 50, 50), 0x60C0FF, "\\CFFFFFF\\BCircle");
  circle.LineColor = clNone;

  // Markup: styles, sizes, colours, raised and lowered text, overlines, separators, symbols.
  TRectangleObject& styles = AddShape<TRectangleObject>(layer, Box(15, 140, 85, 60), 0xFFFFFF,
      "\\BBold\\b, \\IItalic\\i, \\UUnderlined\\u, \\OOverlined\\o\\n"
      "\\16Large \\12medium \\8small\\n"
      "\\10\\CC00000Red \\C008000Green \\C0000C0Blue\\C000000\\n"
      "x\\H2\\h + y\\H2\\h = r\\H2\\h, H\\L2\\lO, a\\Hn\\Lk\\l\\n"
      "\\\"Times New Roman\"Times \\\"Courier New\"Courier\\\"Arial\"");
  styles.TextHAlign = haLeft;
  styles.TextVAlign = vaTop;
  styles.CornerRadius = 2 * Mm;

  TRectangleObject& symbols = AddShape<TRectangleObject>(layer, Box(110, 140, 85, 60), 0xF4F4F4,
      "\\BSymbols\\b\\_"
      "\\Sa b g d p S W\\s \\. 3\\*4 \\+0.5 20\\'C\\n"
      "a \\# b, a \\= b, a \\~ b, a \\> b, a \\< b\\n"
      "\\/2, 6 \\- 3, \xA7 \\\xA7\\n"
      "\\Oa + b\\o, list\\o item");
  symbols.TextHAlign = haCenter;
  symbols.LineColor = 0x808080;

  // Page fields, a link and a note: only the text before \A and \N is shown.
  TRectangleObject& fields = AddShape<TRectangleObject>(layer, Box(15, 212, 180, 22), 0xE0FFFF,
      "This is page \\p of \\c, titled \\B\\P\\b. \\IDouble-click to go on\\i\\A2");
  fields.CornerRadius = 5 * Mm;
  AddShape<TEllipseObject>(layer, Box(80, 242, 50, 26), 0xFFFFC0, "Hover me\\NA note on the ellipse");
}

void FillSecondPage(TDiagramLayer& layer)
{
  TTextObject& title = AddText(layer, Box(15, 12, 180, 16), "\\16\\BOutlines and alignment\\b\\_");
  title.TextHAlign = haLeft;
  const struct {
    int8_t HAlign, VAlign;
    const char* Text;
  } alignments[] = {
      {haLeft, vaTop, "Left, top\\nsecond line"},
      {haBlockLeft, vaCenter, "Block left, centre\\nsecond line"},
      {haRight, vaBottom, "Right, bottom\\nsecond line"},
      {haCenter, vaCenter, "Centre\\nsecond line"},
      {haBlockRight, vaCenter, "Block right\\nsecond line"},
  };
  int32_t top = 35;
  for (const auto& a : alignments) {
    TRectangleObject& box = AddShape<TRectangleObject>(layer, Box(15, top, 80, 24), 0xFFFFFF, a.Text);
    box.TextHAlign = a.HAlign;
    box.TextVAlign = a.VAlign;
    top += 30;
  }
  // Outlines without fill cast no shadow; fills without outline do.
  TRectangleObject& frame = AddShape<TRectangleObject>(layer, Box(110, 35, 80, 40), clNone, "No fill, no shadow");
  frame.LineWidth = 8 * 222;  // two points
  frame.LineColor = 0x0000C0;
  TEllipseObject& ring = AddShape<TEllipseObject>(layer, Box(110, 90, 80, 40), clNone, "\\C0000C0Ring");
  ring.LineWidth = 12 * 222;
  ring.LineColor = 0xC06000;
  TRectangleObject& plain = AddShape<TRectangleObject>(layer, Box(110, 145, 80, 40), 0x4080FF, "\\CFFFFFFFill only");
  plain.LineColor = clNone;
  plain.CornerRadius = 6 * Mm;
}

void MakeSample(const std::string& fileName)
{
  TDiagramContainer doc;
  doc.New();
  doc.FontName = "Arial";
  doc.FontSize = 10;
  doc.Shadows = true;
  (*doc[0]).Title = "Overview";
  auto second = std::make_unique<TDiagramPage>();
  second->Reset(doc[0]);
  second->Title = "Details";
  doc.Add(std::move(second));
  FillGlobalLayer(*doc.GlobalLayer);
  FillFirstPage(*(*doc[0])[0]);
  FillSecondPage(*(*doc[1])[0]);
  doc.SaveToFile(fileName);
}

} // namespace
} // namespace vt

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "Usage: make-sample OUT.vtl\n";
    return 2;
  }
  try {
    vt::MakeSample(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "make-sample: " << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
