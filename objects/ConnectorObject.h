// TBaseConnectorObject, the line with two ends that can carry markers (LineEnds.h), be dashed
// (DashStyles.h) and be glued to the link points of other objects, so that it follows them when they move.
// TStraightLineObject (StraightLineObject.h) and TAxisLineObject (AxisLineObject.h) are the drawn classes.
//
// Geometry: the start point is (Left, Top) of Bounds and the end point (Right, Bottom); the rectangle is
// never normalised. The link points (0, 0) and (1, 1) are the two ends, so connectors glue to each other.
//
// Glue. Each end holds a TConnectorGlue: the target object while loaded, and its index in the same list
// while stored. Connect glues an end and registers this connector with the target (AddLinkedObject); the
// target's notifications then keep it in place (LinkedObjectMoved), unglue it (LinkPointDeleted) or forget
// the target (LinkedObjectDestroyed). Gluing an end to another connector's end glues that end back, so the
// two follow each other; the Updating flag stops the echo between them.
//
// Stored record, after the line object's record (LineObject.h):
//   LineStart       uint16  marker style (low byte) and size    always
//   LineEnd         uint16  the same for the end point          always
//   LineStyle       uint16  dash style code                     version 9 on (fvConnectorLineStyle); else 0
//   FillColor       int32   marker and double-line fill         version 18 on (fvConnectorFill); else white
//   StartIndex      int32   list index of the start's target, -1 when the start is not glued
//   StartLinkPoint  uint16  only when StartIndex is not -1
//   EndIndex        int32   the same for the end
//   EndLinkPoint    uint16  only when EndIndex is not -1
//   then the fields of the class (SaveClassFields; the axis line's corner radius).
//
// Selection records (clipboard, drag copies, groups). SaveSelectionToStream writes the same record, but a
// glue index there is the target's position among the selected objects of the list (SelectedIndexOf), and
// -1 when the target is missing or not selected, so the record stands on its own. A list that reads records
// into a list already holding C objects calls OffsetLinkIndices(C) on each new connector before appending
// it, and afterwards ResolveLinkIndices on the objects it held and on the new connectors, which turns
// indices into references; an index outside the list or a link point the target lacks leaves that end
// unglued. A group keeps the glue between its members by writing its member list this way.
#pragma once

#include "objects/LineObject.h"

#include <cstdint>
#include <memory>

namespace vt {

// Connector ends, as Connect, Detach and the handles number them.
enum TConnectorEnd : int { ceStart = 1, ceEnd = 2 };

struct TConnectorGlue {
  TBaseObject* Object = nullptr;  // the target while loaded, none when not glued
  int32_t Index = -1;             // the target's list index while stored and loading; -1 = not glued
  int32_t LinkPoint = 0;          // the target's link point
};

// The property editor's size for a newly chosen marker; sizes count from 1.
constexpr uint8_t DefaultMarkerSize = 2;

// MoveHandle flag bit 2 (the editor's Ctrl key): a dragged end makes the line horizontal or vertical.
constexpr uint32_t mfAxisAligned = 4;

class TBaseConnectorObject : public TBaseLineObject {
public:
  static constexpr uint32_t Mask =
      (TBaseLineObject::Mask & ~(PropertyBit(piBounds) | PropertyBit(piTextVAlign) | PropertyBit(piTextMargin))) |
      PropertyBit(piFillColor) | PropertyBit(piLineStart) | PropertyBit(piLineEnd) | PropertyBit(piLineStyle) |
      PropertyBit(piBlockAlignOnly);

  ~TBaseConnectorObject() override;

  int32_t LineStart = 0;  // marker code at the start point (LineEnds.h)
  int32_t LineEnd = 0;    // marker code at the end point
  int32_t LineStyle = 0;  // dash style code (DashStyles.h)
  TColor FillColor = 0;   // fill of the UML markers and inner line of the double style
  bool Updating = false;  // set while following a moved object
  TConnectorGlue StartGlue;
  TConnectorGlue EndGlue;

  const char* ClassName() const override { return "TBaseConnectorObject"; }
  void SaveToStream(TBaseStream& stream) override;
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  // Moves the ends glued to source onto their link points, then lets what is glued to this connector
  // follow. False when no end is glued to source.
  bool LinkedObjectMoved(TBaseObject& source) override;
  void LinkedObjectDestroyed(TBaseObject& source) override;
  void LinkPointDeleted(TBaseObject& source, int index) override;
  void StoreLinkIndices() override;
  void ResolveLinkIndices() override;
  // When selected: a green frame around each glued end, and the handles ceStart and ceEnd on the two ends.
  void DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  // The supersampled pass: only the markers and rounded bends, unless the first pass left the whole line
  // to it. Never the text.
  void DrawAntialiased(TCanvas& canvas, const TDrawContext& context) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  // Handles 1 and 2 drag the start and the end, snapped to the grid, and unglue that end when it moved;
  // with mfAxisAligned the line becomes horizontal or vertical, whichever is nearer. Handle 0 moves the
  // whole line and unglues it, except from connectors glued back to it; other handles move it as any
  // object does (a move with the selection keeps the glue: the targets move along).
  void MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle) override;
  // Turns and mirrors the two points without normalising, so start and end keep their identity.
  void RotateFlip(bool flipX, bool flipY, TPoint center, double angle) override;
  void LoadVersioned(TBaseStream& stream, int version) override;
  void SaveSelectionToStream(TBaseStream& stream) override;
  bool OffsetLinkIndices(int32_t offset) override;
  void DescribeFields(TObjectFieldVisitor& visitor) const override;

  // Glues end (ceStart or ceEnd) to link point linkPoint of target. A target that is a connector whose
  // matching end is free is glued back.
  virtual void Connect(int end, TBaseObject& target, int linkPoint);
  // Unglues end; a connector it was glued to lets go of this one too.
  void Detach(int end);

  TConnectorGlue& Glue(int end) { return end == ceStart ? StartGlue : EndGlue; }
  const TConnectorGlue& Glue(int end) const { return end == ceStart ? StartGlue : EndGlue; }
  TPoint StartPoint() const { return {Bounds.Left, Bounds.Top}; }
  TPoint EndPoint() const { return {Bounds.Right, Bounds.Bottom}; }

  // One segment between two document points in LineStyle, with the canvas's pen.
  void DrawStyledLine(TCanvas& canvas, TPoint from, const TDrawContext& context, TPoint to);
  // One marker (code: style and size) at device point tip for a line arriving from device point from.
  void DrawLineEnd(TCanvas& canvas, const TDrawContext& context, int32_t code, TPoint from, TPoint tip);

protected:
  // Plain construction: not glued, everything zero.
  TBaseConnectorObject() = default;

  // What CreateFrom gives every new connector: a line of three quarter points, white marker fill and the
  // class's default name.
  void SetNewLineDefaults();
  // The defaults of the arrow-headed classes: a barbed arrow head at the end, fill colour left at 0.
  void SetNewArrowDefaults(std::string name);

  // Appends what a subclass stores after the glue (both SaveToStream and SaveSelectionToStream).
  virtual void SaveClassFields(TBaseStream& stream) {}

  // Sets the line's pen for drawing and answers its width in pixels. Without a line colour the pen is
  // clear. In the first antialiasing pass a line that is not crisp (so marked) or thinner than a pixel is
  // left to the supersampled pass: clear pen, NeedsAntialias set.
  int32_t SetLinePen(TCanvas& canvas, const TDrawContext& context, bool crisp);
  // The markers of both ends, each given with the device point its line arrives from.
  void DrawEndMarkers(TCanvas& canvas, const TDrawContext& context, TPoint startFrom, TPoint endFrom);
  // The text on a white box over the line (a no-op without text).
  void DrawTextOverLine(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor);
  // The hit pen: the hit colour at least 3 pixels wide, one pixel without a line colour.
  void SetHitPen(TCanvas& hitCanvas, uint32_t hitColor, int32_t lineWidth) const;

private:
  void SaveRecord(TBaseStream& stream, int32_t startIndex, int32_t endIndex);
  // The stored index of a glued end: the target's position in the list now, -1 when it is not there.
  int32_t ListIndexOf(const TConnectorGlue& glue) const;
  void SetPoint(int end, TPoint p);
  // A connector glued to this one at end whose matching end is glued back.
  bool IsGluedBack(int end) const;
};

// The connector behind an object, or none.
TBaseConnectorObject* AsConnector(TBaseObject* object);

} // namespace vt
