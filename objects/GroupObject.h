// TGroupObject (type tag 8): a group that owns a list of member objects and moves, scales, rotates and
// resizes them together. While they belong to a group all members are selected: a move of the group is a
// move of the whole member selection, so glue between members holds (selected connectors are not told
// that their selected targets moved; they move along). When the group is resized, each member's anchors
// decide whether it stays, moves with the moved edge, stretches or scales.
//
// Members are copied in and out through selection records (grouping, ungrouping, cloning), which keep the
// glue among the copied objects and drop glue to anything outside them.
//
// Groups nest. A stored group nested deeper than MaxNestingDepth is refused as "Invalid diagram", so a
// crafted file cannot exhaust the stack; grouping refuses to build one.
//
// Stored record, after the common part of TBaseObject:
//   Members           an object list record (count, then tag and record of each member)
//   link point count  uint16                          version 2 on (fvPictureLinkPoints); older: none
//   link points       count x (float64 X, float64 Y)  relative to the bounds; version 2 on
// InnerBounds is not stored: a loaded group has it when its rectangle equals the members' extent.
#pragma once

#include "model/ObjectList.h"

#include <memory>

namespace vt {

class TDiagramLayer;
class TTextObject;

// The member list: an object list that can write its (always selected) objects as a selection record.
class TGroupMembers final : public TBaseObjectList {
public:
  using TBaseObjectList::SaveSelectedObjects;
};

class TGroupObject : public TBaseObject {
public:
  static constexpr int Tag = 8;
  static constexpr int MaxNestingDepth = 64;
  static constexpr uint32_t Mask = BaseObjectMask | PropertyBit(piLinkPoints) | PropertyBit(piInnerBounds);

  // Plain construction, for the loader: no members.
  TGroupObject() = default;
  // The "Group" command: copies of the selected objects of layer, glue among them kept, and the union of
  // their bounds as rectangle. The caller deletes the originals.
  explicit TGroupObject(TDiagramLayer& layer);

  // Moves the members of group into layer, selected there and with their glue; the caller deletes the
  // emptied group.
  static void Ungroup(TGroupObject& group, TDiagramLayer& layer);

  TGroupMembers Members;
  // The rectangle is the union of the members' stored rectangles instead of their visual extents.
  bool InnerBounds = false;

  const char* ClassName() const override { return "TGroupObject"; }
  void SaveToStream(TBaseStream& stream) override;
  // Text (15), though not in the mask, answers the text of the last plain text member, else of the last
  // member that carries text.
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  // Groups are made from a selection; this gives an empty group, styled from templ.
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  std::unique_ptr<TBaseObject> Clone() const override;
  // The members, in no editing mode and all with the group's hit colour: the group is one hit area.
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  // The rectangle and what every member paints, which may reach beyond it (outlines, text).
  TRect PaintedExtent(const TDrawContext& context) const override;
  void DrawAntialiased(TCanvas& canvas, const TDrawContext& context) override;
  void DrawShadow(TCanvas& canvas, const TDrawContext& context) override;
  // Only the resize handles that some member's anchors make useful; a bare frame when there are none.
  void DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  // Moves move every member by the group's offset; resize handles resize by the anchors (see the file
  // comment), and do nothing where no member's anchors allow them.
  void MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle) override;
  void Scale(TPoint origin, double factorX, double factorY) override;
  void RotateFlip(bool flipX, bool flipY, TPoint center, double angle) override;
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;
  TBaseObjectList* GroupMembers() override { return &Members; }
  void DescribeFields(TObjectFieldVisitor& visitor) const override;

  // The rectangle from the members: their extent with InnerBounds, else the union of their GetBounds.
  void UpdateBounds();
  // The members' anchor bits together.
  uint8_t AnchorsUnion() const;
  // 1 for a group of plain objects, one more for each level of groups inside.
  int NestingDepth() const;
  // The member that carries the group's text (piText): its last plain text object, else its last member of
  // the text family; none when no member has text.
  const TTextObject* TextMember() const;
  TTextObject* TextMember();

private:
  void ResizeMembers(int handle, const TRect& oldBounds, TPoint delta);
  void ResyncMemberGlue();
};

} // namespace vt
