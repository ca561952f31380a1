// make-palettes FOLDER: builds the template palettes that come with the program and saves them into FOLDER:
// Flowchart.vtp (terminals, process, decision, data, subroutine, stored data, on-page connector, note and
// the three kinds of flow line), "Block diagram.vtp" (blocks, summing point, gain, delay, boundary, signal
// lines) and Network.vtp (servers, clients, router, switch, firewall, cloud, storage and links).
// examples/*.vtp are its output; run it again after changing this file:
//   build/<tree>/tools/make-palettes/make-palettes examples
//
// Templates are laid out as the built-in palette is: two to a row, the left one at 8 mm and the right one
// at 47 mm, each row 8 mm below the previous one, every template at most 31 mm wide.
#include "model/TemplateObjects.h"
#include "objects/AxisLineObject.h"
#include "objects/EllipseObject.h"
#include "objects/FlowchartObject.h"
#include "objects/LineEnds.h"
#include "objects/PolygonObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace vt {
namespace {

constexpr int32_t Mm = 2520;  // document units per millimetre
constexpr int32_t ArrowEnd = 0x233;  // "Arrow 3", size 2
constexpr int32_t DashedLine = 0x21;  // "-----"

// One template: an object with its class's defaults, its size in millimetres and what sets it apart.
struct TTemplate {
  std::unique_ptr<TBaseObject> Object;
  int32_t Width, Height;
};

class TPaletteBuilder {
public:
  // Places a row of one or two templates below the previous rows.
  void Row(TTemplate left, std::optional<TTemplate> right = std::nullopt)
  {
    int32_t bottom = Place(std::move(left), TTemplateSheet::LeftMargin);
    if (right) bottom = std::max(bottom, Place(std::move(*right), TTemplateSheet::SecondColumn));
    sheet_.NextY = bottom + TTemplateSheet::RowGap;
  }

  void Save(const std::filesystem::path& file)
  {
    sheet_.UpdateNextY();
    sheet_.SaveToFile(file.string());
  }

private:
  int32_t Place(TTemplate entry, int32_t x)
  {
    TBaseObject& object = *entry.Object;
    const TRect bounds{x, sheet_.NextY, x + entry.Width * Mm, sheet_.NextY + entry.Height * Mm};
    object.Bounds = bounds;
    sheet_.AddObject(std::move(entry.Object));
    return bounds.Bottom;
  }

  TTemplateSheet sheet_;
};

template <class TShape>
TTemplate Shape(int32_t width, int32_t height, TColor fill, const std::string& text, const std::string& name)
{
  auto object = TShape().CreateFrom(nullptr);
  auto& shape = static_cast<TShape&>(*object);
  shape.FillColor = fill;
  shape.SetText(text);
  shape.Name = name;
  return {std::move(object), width, height};
}

TTemplate Box(int32_t width, int32_t height, TColor fill, const std::string& text, const std::string& name,
              int32_t cornerMm = 0)
{
  TTemplate entry = Shape<TRectangleObject>(width, height, fill, text, name);
  static_cast<TRectangleObject&>(*entry.Object).CornerRadius = cornerMm * Mm;
  return entry;
}

TTemplate Symbol(int32_t layout, int32_t width, int32_t height, TColor fill, const std::string& text,
                 const std::string& name)
{
  TTemplate entry = Shape<TFlowchartObject>(width, height, fill, text, name);
  static_cast<TFlowchartObject&>(*entry.Object).Layout = layout;
  return entry;
}

// A polygon through points given relative to its rectangle.
TTemplate Polygon(TLinkPoints vertices, int32_t width, int32_t height, TColor fill, const std::string& text,
                  const std::string& name)
{
  TTemplate entry = Shape<TPolygonObject>(width, height, fill, text, name);
  entry.Object->SetProperty(piLinkPoints, TPropertyValue::Points(vertices));
  return entry;
}

// A horizontal line across its row: plain, with an arrow at the end, or dashed.
template <class TLine>
TTemplate Line(const std::string& name, int32_t lineEnd = 0, int32_t dashes = 0)
{
  auto object = TLine().CreateFrom(nullptr);
  auto& line = static_cast<TLine&>(*object);
  line.LineEnd = lineEnd;
  line.LineStyle = dashes;
  line.Name = name;
  return {std::move(object), 31, 0};
}

// An axis-parallel connector that turns once, from the top left to the bottom right.
TTemplate Elbow(const std::string& name)
{
  TTemplate entry = Line<TAxisLineObject>(name, ArrowEnd);
  entry.Height = 12;
  return entry;
}

TTemplate Note(const std::string& text, const std::string& name)
{
  TTemplate entry = Shape<TRectangleObject>(31, 10, clNone, text, name);
  auto& note = static_cast<TRectangleObject&>(*entry.Object);
  note.LineColor = clNone;
  note.TextHAlign = haLeft;
  return entry;
}

const TLinkPoints Diamond{{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
const TLinkPoints Triangle{{0, 0}, {1, 0.5}, {0, 1}};
const TLinkPoints Shield{{0.5, 0}, {1, 0.15}, {0.9, 0.7}, {0.5, 1}, {0.1, 0.7}, {0, 0.15}};

void WriteFlowchart(const std::filesystem::path& folder)
{
  TPaletteBuilder palette;
  palette.Row(Symbol(0x23, 31, 12, 0xD0FFD0, "Start", "Start"), Symbol(0x23, 31, 12, 0xD0D0FF, "End", "End"));
  palette.Row(Box(31, 15, 0xFFFFFF, "Process", "Process"),
              Polygon(Diamond, 31, 19, 0xC8F0FF, "Decision?", "Decision"));
  palette.Row(Symbol(0x31, 29, 15, 0xFFF0D0, "Input", "Input / output"),
              Symbol(0x11, 31, 15, 0xFFFFFF, "Subroutine", "Predefined process"));
  palette.Row(Symbol(0x41, 31, 15, 0xF0E0FF, "Data", "Stored data"),
              Shape<TEllipseObject>(12, 12, 0xFFFFFF, "A", "On-page connector"));
  palette.Row(Note("\\8\\C606060Note", "Note"), Box(31, 10, 0xFFFFC0, "\\8Comment", "Comment"));
  palette.Row(Line<TStraightLineObject>("Flow", ArrowEnd), Elbow("Orthogonal flow"));
  palette.Row(Line<TStraightLineObject>("Line"), Line<TStraightLineObject>("Dashed flow", ArrowEnd, DashedLine));
  palette.Save(folder / "Flowchart.vtp");
}

void WriteBlockDiagram(const std::filesystem::path& folder)
{
  TPaletteBuilder palette;
  palette.Row(Box(31, 15, 0xFFE8C8, "Block", "Block"), Box(31, 15, 0xC8F0FF, "Subsystem", "Rounded block", 3));
  palette.Row(Box(20, 12, 0xFFFFFF, "G(s)", "Transfer function"),
              Shape<TEllipseObject>(10, 10, 0xFFFFFF, "+", "Summing point"));
  palette.Row(Polygon(Triangle, 16, 14, 0xFFFFFF, "K", "Gain"), Box(16, 12, 0xFFFFFF, "z\\H-1\\h", "Delay"));
  palette.Row(Box(20, 12, 0xFFFFFF, "1/s", "Integrator"), Box(20, 12, 0xE0E0E0, "Sensor", "Sensor"));
  TTemplate boundary = Box(31, 20, clNone, "\\8\\ISystem boundary\\i", "System boundary", 2);
  auto& frame = static_cast<TRectangleObject&>(*boundary.Object);
  frame.TextVAlign = vaTop;
  frame.LineColor = 0x808080;
  palette.Row(std::move(boundary), Note("\\8Signal name", "Label"));
  palette.Row(Line<TStraightLineObject>("Signal", ArrowEnd), Elbow("Feedback"));
  palette.Row(Line<TStraightLineObject>("Connection"), Line<TStraightLineObject>("Optional signal", ArrowEnd, DashedLine));
  palette.Save(folder / "Block diagram.vtp");
}

void WriteNetwork(const std::filesystem::path& folder)
{
  TPaletteBuilder palette;
  palette.Row(Box(16, 24, 0xE8E8E8, "Server", "Server", 1), Box(22, 15, 0xFFFFFF, "Workstation", "Workstation", 2));
  palette.Row(Box(22, 15, 0xF0F8FF, "Laptop", "Laptop", 4), Shape<TEllipseObject>(20, 14, 0xC8F0FF, "Router", "Router"));
  palette.Row(Box(31, 8, 0xD0FFD0, "Switch", "Switch", 1), Box(24, 12, 0x6070E0, "\\CFFFFFFFirewall", "Firewall"));
  palette.Row(Shape<TEllipseObject>(31, 18, 0xFFF8E8, "Internet", "Internet"),
              Symbol(0x51, 20, 15, 0xF0E0FF, "Storage", "Storage"));
  palette.Row(Polygon(Shield, 16, 18, 0xE0FFE0, "VPN", "VPN gateway"), Box(20, 12, 0xFFFFC0, "Printer", "Printer"));
  palette.Row(Line<TStraightLineObject>("Link"), Line<TStraightLineObject>("Wireless link", 0, DashedLine));
  palette.Row(Elbow("Cable"), Note("\\8Subnet", "Subnet label"));
  palette.Save(folder / "Network.vtp");
}

} // namespace
} // namespace vt

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: make-palettes FOLDER\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    vt::WriteFlowchart(folder);
    vt::WriteBlockDiagram(folder);
    vt::WriteNetwork(folder);
  } catch (const std::exception& e) {
    std::cerr << "make-palettes: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
