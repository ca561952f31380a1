// The numbered object properties. GetProperty/SetProperty of every object class take one of these ids, and
// bit Id of the class's property mask says that the class supports it. The names are those the batch
// tool's JSON and the tests use.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vt {

enum TPropertyId : int {
  piName = 0,            // string
  piBounds = 1,          // rectangle
  piAnchors = 2,         // byte set: 0 left, 1 right, 2 top, 3 bottom, 4 horizontal, 5 vertical scaling
  piNoEdgeAnchors = 3,   // mask flag only: the side anchors are not offered
  piLineWidth = 4,       // int32 document units
  piLineColor = 5,       // colour, clNone = no outline
  piFillColor = 6,       // colour, clNone = no fill
  piLineStart = 7,       // low byte marker style, next byte marker size
  piLineEnd = 8,
  piLineStyle = 9,       // dash style code
  piCornerRadius = 10,   // int32 document units
  piTextHAlign = 11,     // -1 left, 0 block left, 1 right, 2 centre, 3 block right
  piTextVAlign = 12,     // -1 top, 0 centre, 1 bottom
  piBlockAlignOnly = 13, // mask flag only: horizontal alignment is block left / centre / block right
  piTextMargin = 14,     // int32 document units
  piText = 15,           // string with markup
  piTextColor = 16,      // colour
  piLinkPoints = 17,     // point array relative to the bounds
  piFlowchartLayout = 18,
  piInnerBounds = 19,    // Boolean
  piRotationAngle = 20,  // float32 radians
  piBitmap = 21,         // raster image
  piColorKeyMask = 22,   // 8-bit mask image or none
  piMetafile = 23,
  piHalftone = 24,       // Boolean
  piOpacity = 25,        // 0..255
  piCurveType = 26,
};

constexpr int PropertyCount = 27;

constexpr uint32_t PropertyBit(int id) { return uint32_t(1) << id; }

// The ids that only mark a capability in a mask and carry no value.
constexpr uint32_t MaskOnlyProperties = PropertyBit(piNoEdgeAnchors) | PropertyBit(piBlockAlignOnly);

// The property mask of the object base class: Name and Anchors.
constexpr uint32_t BaseObjectMask = PropertyBit(piName) | PropertyBit(piAnchors);

inline constexpr std::array<std::string_view, PropertyCount> PropertyNames = {
    "Name", "Bounds", "Anchors", "NoEdgeAnchors", "LineWidth", "LineColor", "FillColor", "LineStart",
    "LineEnd", "LineStyle", "CornerRadius", "TextHAlign", "TextVAlign", "BlockAlignOnly", "TextMargin",
    "Text", "TextColor", "LinkPoints", "FlowchartLayout", "InnerBounds", "RotationAngle", "Bitmap",
    "ColorKeyMask", "Metafile", "Halftone", "Opacity", "CurveType"};

} // namespace vt
