// make-sample OUT: builds the sample document that shows what Vantrel draws - boxes and ellipses with
// fills, rounded corners and shadows, texts with every kind of markup, and a flowchart with glued
// connectors, line ends, dashes, curves, polygons and a group, and pictures: bitmaps with a mask and with
// translucency, a turned metafile and an inherited layer - and saves it as OUT.
// examples/sample.vtl is its output; run it again after changing this file:
//   build/<tree>/tools/make-sample/make-sample examples/sample.vtl
#include "model/DiagramContainer.h"
#include "model/DiagramLayer.h"
#include "objects/AxisLineObject.h"
#include "objects/CurveObject.h"
#include "objects/DashStyles.h"
#include "objects/EllipseObject.h"
#include "objects/FlowchartObject.h"
#include "imaging/LinearBitmap.h"
#include "objects/BitmapObject.h"
#include "objects/GroupObject.h"
#include "objects/InheritedLayerObject.h"
#include "objects/LineEnds.h"
#include "objects/MetafileObject.h"
#include "objects/PolygonObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "platform/EmfRecorder.h"

#include <cmath>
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

// An object of class T with its class's defaults, placed at bounds (for lines: from the top left to the
// bottom right corner).
template <class T>
T& AddObject(TBaseObjectList& layer, const TRect& bounds)
{
  auto object = T().CreateFrom(nullptr);
  auto& typed = static_cast<T&>(*object);
  typed.Bounds = bounds;
  layer.AddObject(std::move(object));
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

// Shape link points: 0 centre, 1 top, 2 bottom, 3 left, 4 right.
enum { lpTop = 1, lpBottom = 2, lpLeft = 3, lpRight = 4 };

template <class TLine>
TLine& Glue(TBaseObjectList& layer, TBaseObject& from, int fromPoint, TBaseObject& to, int toPoint)
{
  TLine& line = AddObject<TLine>(layer, {});
  line.Connect(ceStart, from, fromPoint);
  line.Connect(ceEnd, to, toPoint);
  return line;
}

TFlowchartObject& AddSymbol(TBaseObjectList& layer, const TRect& bounds, int32_t layout, TColor fill,
                            const std::string& text)
{
  TFlowchartObject& symbol = AddObject<TFlowchartObject>(layer, bounds);
  symbol.Layout = layout;
  symbol.FillColor = fill;
  symbol.SetText(text);
  return symbol;
}

TPolygonObject& AddPolygon(TBaseObjectList& layer, std::initializer_list<TRealPoint> millimetres, TColor fill)
{
  std::vector<TRealPoint> vertices;
  for (const TRealPoint& p : millimetres) vertices.push_back({p.X * Mm, p.Y * Mm});
  TPolygonObject& polygon = AddObject<TPolygonObject>(layer, {});
  polygon.SetDocumentVertices(vertices);
  polygon.FillColor = fill;
  return polygon;
}

// A small flowchart whose connectors stay glued to the symbols, then every line end, every dash style,
// the four curve types, polygons and a group.
void FillThirdPage(TDiagramLayer& layer)
{
  TTextObject& title = AddText(layer, Box(15, 12, 180, 16), "\\16\\BFlowchart, lines and curves\\b\\_");
  title.TextHAlign = haLeft;

  TFlowchartObject& start = AddSymbol(layer, Box(20, 32, 40, 14), 0x21, 0xD0FFD0, "Start");
  TRectangleObject& work = AddShape<TRectangleObject>(layer, Box(20, 58, 40, 16), 0xFFE8C8, "Collect data");
  TPolygonObject& decision = AddPolygon(layer, {{40, 84}, {62, 96}, {40, 108}, {18, 96}}, 0xC8F0FF);
  decision.SetText("Valid?");
  TFlowchartObject& output = AddSymbol(layer, Box(85, 89, 40, 14), 0x31, 0xF0D8FF, "Write report");
  TFlowchartObject& fix = AddSymbol(layer, Box(20, 122, 40, 14), 0x11, 0xFFFFC0, "Correct input");
  TFlowchartObject& stop = AddSymbol(layer, Box(85, 122, 40, 14), 0x22, 0xD0D0FF, "Stop");

  Glue<TArrowObject>(layer, start, lpBottom, work, lpTop);
  Glue<TArrowObject>(layer, work, lpBottom, decision, 0);                       // the diamond's top vertex
  Glue<TConnectorObject>(layer, decision, 1, output, lpLeft).SetText("yes");    // right vertex
  Glue<TConnectorObject>(layer, decision, 2, fix, lpTop).SetText("no");         // bottom vertex
  TConnectorObject& retry = Glue<TConnectorObject>(layer, fix, lpLeft, work, lpLeft);
  retry.CornerRadius = 3 * Mm;
  TConnectorObject& done = Glue<TConnectorObject>(layer, output, lpBottom, stop, lpTop);
  done.LineStyle = DashStyles[3].Code;

  // Every marker at the end of a line, sizes growing down the column, and every dash style beside them.
  int32_t y = 32;
  for (const TMarkerStyleInfo& marker : MarkerStyles) {
    if (marker.Code == msNone) continue;
    TStraightLineObject& line = AddObject<TStraightLineObject>(layer, {140 * Mm, y * Mm, 165 * Mm, y * Mm});
    line.LineEnd = marker.Code | (2 + (y - 32) / 20) << 8;
    line.LineStart = msBall | 1 << 8;
    line.FillColor = 0x00C0FF;
    y += 7;
  }
  y = 32;
  for (const TDashStyle& dash : DashStyles) {
    TStraightLineObject& line = AddObject<TStraightLineObject>(layer, {172 * Mm, y * Mm, 195 * Mm, y * Mm});
    line.LineStyle = dash.Code;
    line.LineWidth = 4 * 222;
    line.FillColor = clWhite;
    y += 7;
  }

  // The four curve types through the same five points.
  const TCurveType types[] = {ctCatmullRom, ctLegacy, ctBezier, ctLineSegments};
  const TColor colours[] = {0x0000C0, 0x008000, 0xC00000, 0x808080};  // red, green, blue, gray
  for (int i = 0; i < 4; ++i) {
    TCurveLineObject& curve = AddObject<TCurveLineObject>(layer, {});
    const int32_t left = (15 + 46 * i) * Mm, top = 150 * Mm;
    curve.Points = {{left, top + 30 * Mm}, {left + 10 * Mm, top}, {left + 20 * Mm, top + 25 * Mm},
                    {left + 30 * Mm, top + 5 * Mm}, {left + 40 * Mm, top + 30 * Mm}};
    curve.UpdateBounds();
    curve.CurveType = types[i];
    curve.LineColor = colours[i];
    curve.LineWidth = 6 * 222;
  }

  // Polygons: a star and a hexagon; then a group of a box and an ellipse glued by a connector.
  AddPolygon(layer, {{25, 200}, {29, 212}, {42, 212}, {32, 219}, {36, 232}, {25, 224}, {14, 232}, {18, 219},
                     {8, 212}, {21, 212}},
             0x40D0FF);
  AddPolygon(layer, {{60, 203}, {75, 203}, {82, 216}, {75, 229}, {60, 229}, {53, 216}}, 0xA0FFA0)
      .SetText("Hexagon");
  TRectangleObject& member = AddShape<TRectangleObject>(layer, Box(100, 202, 35, 14), 0xFFFFFF, "Grouped");
  TEllipseObject& partner = AddShape<TEllipseObject>(layer, Box(155, 215, 35, 16), 0xE0E0E0, "together");
  TConnectorObject& link = Glue<TConnectorObject>(layer, member, lpRight, partner, lpTop);
  layer.DeselectAll();
  member.Selected = partner.Selected = link.Selected = true;
  auto group = std::make_unique<TGroupObject>(layer);
  layer.DeleteSelected();
  layer.AddObject(std::move(group));
}

// A 96 x 96 picture of colour bands, and a mask that shows a disc of it with a soft edge.
TLinearBitmap BandsPicture()
{
  TLinearBitmap picture;
  picture.New(96, 96, 0, pf24bit);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x)
      picture.SetPixel(x, y, RGBColor(uint8_t(x * 255 / 95), uint8_t(y * 255 / 95), uint8_t(((x + y) / 12 % 2) * 200)));
  return picture;
}

TLinearBitmap DiscMask()
{
  TLinearBitmap mask;
  mask.New(96, 96, 0, pf8bit);
  mask.SetGrayPalette();
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const double outside = std::hypot(x - 47.5, y - 47.5) - 40;
      const int coverage = static_cast<int>(std::lround(std::clamp(0.5 - outside / 6, 0.0, 1.0) * 255));
      mask.ScanLine(y)[x] = static_cast<uint8_t>(coverage);
    }
  return mask;
}

// A small vector picture, recorded through the metafile canvas.
TMetafile RecordedPicture()
{
  TEmfRecorder recorder({240, 140});
  recorder.SetPen({.Color = 0x804000, .Width = 3});
  recorder.SetBrush(TBrush::SolidBrush(0xFFE0C0));
  recorder.RoundRect(4, 4, 236, 136, 30, 30);
  recorder.SetBrush(TBrush::SolidBrush(0x40C0FF));
  recorder.Ellipse(24, 30, 104, 110);
  recorder.SetBrush(TBrush::SolidBrush(0x60C060));
  const TPoint triangle[] = {{130, 110}, {175, 30}, {220, 110}};
  recorder.Polygon(triangle);
  recorder.SetFont({.Name = "Arial", .Height = -18, .Bold = true, .Color = 0x404040});
  recorder.SetBrush(TBrush::ClearBrush());
  recorder.TextOut(70, 112, "Metafile");
  return recorder.Finish();
}

void FillFourthPage(TDiagramLayer& layer, const TDiagramPage& flowchartPage)
{
  TTextObject& title = AddText(layer, Box(15, 12, 180, 16), "\\16\\BPictures\\b\\_");
  title.TextHAlign = haLeft;

  const TLinearBitmap picture = BandsPicture();
  const TLinearBitmap mask = DiscMask();
  auto masked = std::make_unique<TBitmapObject>(picture, &mask);
  masked->Bounds = Box(15, 35, 50, 50);
  layer.AddObject(std::move(masked));
  AddText(layer, Box(15, 87, 50, 8), "\\8A bitmap with a soft mask");

  AddShape<TRectangleObject>(layer, Box(80, 45, 45, 30), 0x3030E0, "\\CFFFFFF\\BUnder the picture");
  auto translucent = std::make_unique<TBitmapObject>(picture, nullptr);
  translucent->Bounds = Box(95, 35, 50, 50);
  translucent->Opacity = 128;
  layer.AddObject(std::move(translucent));
  AddText(layer, Box(80, 87, 65, 8), "\\8Half opaque over a box");

  auto turned = std::make_unique<TMetafileObject>(RecordedPicture());
  turned->Bounds = Box(150, 38, 48, 28);
  turned->SetProperty(piRotationAngle, TPropertyValue::Float(0.35f));
  layer.AddObject(std::move(turned));
  AddText(layer, Box(150, 87, 48, 8), "\\8A turned metafile");

  // The flowchart page (one page back) shown small.
  auto inherited = std::make_unique<TInheritedLayerObject>(-1, &flowchartPage, 0);
  inherited->Bounds = Box(40, 110, 130, 130 * 297 / 210);
  layer.AddObject(std::move(inherited));
  AddText(layer, Box(40, 110 + 130 * 297 / 210 + 2, 130, 8), "\\8The flowchart page through an inherited layer");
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
  auto third = std::make_unique<TDiagramPage>();
  third->Reset(doc[0]);
  third->Title = "Flowchart";
  doc.Add(std::move(third));
  auto fourth = std::make_unique<TDiagramPage>();
  fourth->Reset(doc[0]);
  fourth->Title = "Pictures";
  doc.Add(std::move(fourth));
  FillGlobalLayer(*doc.GlobalLayer);
  FillFirstPage(*(*doc[0])[0]);
  FillSecondPage(*(*doc[1])[0]);
  FillThirdPage(*(*doc[2])[0]);
  FillFourthPage(*(*doc[3])[0], *doc[2]);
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
