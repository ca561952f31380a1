/*
 * Builds, dissolves, stores, clones and draws groups. Objects travel by two routes: through a
 * selection record in memory where new, mutually glued copies are wanted, and through
 * MoveAllObjects where only the owning list changes. Building, loading and cloning all end with
 * the members selected, because the selection records written later take selected objects only.
 * The members' combined anchors then decide which handles are drawn, and the rectangle is taken
 * from the members by UpdateBounds.
 */
#include "objects/GroupObject.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/TextFormat.h"
#include "model/DiagramLayer.h"
#include "model/FileVersions.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFieldVisitor.h"
#include "model/SelectionHandles.h"
#include "objects/TextObject.h"

#include <algorithm>
#include <bit>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vt {

namespace {

const TObjectClassRegistrar registerGroup{TGroupObject::Tag, MakeObjectOfClass<TGroupObject>};

// Link points are written and read as one raw block of memory, so the struct's layout is the file
// format.
static_assert(sizeof(TFloatPoint) == 16 && std::endian::native == std::endian::little, "stored as 2 x float64 LE");

constexpr std::string_view TooManyLinkPoints = Translatable("Too many link points in one group to save: %d (at most 65535)");

// How deep the group records being read on this thread are nested. Loading recurses through the records,
// so the depth is bounded before it can exhaust the stack.
thread_local int loadingDepth = 0;

// Counts one level for as long as it lives. When the constructor throws, the destructor does not
// run, so the check has to come before the increment or the count would stay one too high. With a
// limit of 64, the 64th nested record finds 63 and passes; the 65th finds 64 and is refused.
class TLoadingLevel {
public:
  TLoadingLevel()
  {
    if (loadingDepth >= TGroupObject::MaxNestingDepth) throw Exception(LookupString("Invalid diagram"));
    ++loadingDepth;
  }
  ~TLoadingLevel() { --loadingDepth; }
  TLoadingLevel(const TLoadingLevel&) = delete;
  TLoadingLevel& operator=(const TLoadingLevel&) = delete;
};

// Moves every object of from to the end of to, in order, without copying or notifying anyone: the objects
// and the glue between them stay as they are.
void MoveAllObjects(TBaseObjectList& from, TBaseObjectList& to)
{
  std::vector<std::unique_ptr<TBaseObject>> taken;
  taken.reserve(from.Count());
  while (from.Count() > 0) taken.push_back(from.Extract(from.Count() - 1));
  // Extraction ran from the back, so A, B, C was taken as C, B, A; walking it in reverse restores
  // the stacking order.
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) to.AddObject(std::move(*it));
}

// Searches from the last member down, among direct members only. The typeid test demands exactly
// TTextObject, whereas the cast also accepts classes derived from it.
const TTextObject* LastTextMember(const TBaseObjectList& members, bool plainTextOnly)
{
  for (int i = members.Count() - 1; i >= 0; --i) {
    const auto* text = dynamic_cast<const TTextObject*>(members[i]);
    if (text && (!plainTextOnly || typeid(*text) == typeid(TTextObject))) return text;
  }
  return nullptr;
}

} // namespace

TGroupObject::TGroupObject(TDiagramLayer& layer)
{
  Name = "Group";
  TMemStream stream;
  layer.SaveSelection(stream);
  stream.Seek(0);
  TDiagramLayer copies;
  copies.LoadAndSelect(stream);
  MoveAllObjects(copies, Members);
  // The depth includes this group itself, so the limit matches the one the loader enforces and a
  // group built here can be read back.
  if (NestingDepth() > MaxNestingDepth)
    throw Exception(FormatText(LookupString("Groups cannot be nested more than %d deep"),
                               {std::to_string(MaxNestingDepth)}));
  Bounds = Members.GetObjectsBounds();
}

void TGroupObject::Ungroup(TGroupObject& group, TDiagramLayer& layer)
{
  TMemStream stream;
  {
    // A layer is needed to write the selection record, so the members are lent to a temporary one.
    // If writing fails they go back in their old order; otherwise they are destroyed with the
    // layer at the end of the block, and only the record remains.
    TDiagramLayer staging;
    MoveAllObjects(group.Members, staging);
    try {
      staging.SaveSelection(stream);
    } catch (...) {
      MoveAllObjects(staging, group.Members);
      throw;
    }
  }
  stream.Seek(0);
  layer.LoadAndSelect(stream);
}

void TGroupObject::SaveToStream(TBaseStream& stream)
{
  TBaseObject::SaveToStream(stream);
  Members.SaveToStream(stream);
  // The clamp keeps a huge size from turning negative in the cast; it still lies far above the
  // 65535 limit.
  WriteStoredCount(stream, static_cast<int>(std::min<size_t>(LinkPoints.size(), INT32_MAX)), TooManyLinkPoints);
  stream.Write(LinkPoints.data(), static_cast<int64_t>(LinkPoints.size() * sizeof(TFloatPoint)));
}

void TGroupObject::LoadVersioned(TBaseStream& stream, int version)
{
  // Must stay alive until the function returns, since reading the members below can enter this
  // function again for nested groups.
  const TLoadingLevel level;
  TBaseObject::LoadVersioned(stream, version);
  Members.LoadVersioned(stream, version);
  if (version >= fvPictureLinkPoints) {
    // Read into a local first, so a failed read leaves LinkPoints as they were. The 16-bit count
    // also bounds the allocation to about 1 MB.
    TLinkPoints linkPoints(ReadValue<uint16_t>(stream));
    stream.Read(linkPoints.data(), static_cast<int64_t>(linkPoints.size() * sizeof(TFloatPoint)));
    LinkPoints = std::move(linkPoints);
    // Needs both the stored rectangle and the loaded members, so it cannot move above either read.
    InnerBounds = Bounds == Members.GetExtent();
  }
  Members.SelectAll();
}

TPropertyValue TGroupObject::GetProperty(int id) const
{
  switch (id) {
  case piLinkPoints: return TPropertyValue::Points(LinkPoints);
  case piInnerBounds: return TPropertyValue::Integer(InnerBounds);
  case piText: {
    const TTextObject* text = TextMember();
    if (!text) RaiseInvalidProperty(id);
    return TPropertyValue::Text(std::string(text->Text));
  }
  default: return TBaseObject::GetProperty(id);
  }
}

void TGroupObject::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piLinkPoints: {
    const int oldCount = static_cast<int>(LinkPoints.size());
    LinkPoints = value.AsPoints();
    // Announces each index that no longer exists: going from 5 points to 3 reports 3 and 4. A list
    // that grew or kept its size reports none.
    for (int index = static_cast<int>(LinkPoints.size()); index < oldCount; ++index) NotifyLinkPointDeleted(index);
    NotifyLinkedObjects();
    break;
  }
  case piInnerBounds:
    InnerBounds = value.AsInteger() != 0;
    // Link points are relative to the rectangle, so it must be current before linked objects look
    // up their positions.
    UpdateBounds();
    NotifyLinkedObjects();
    break;
  default: TBaseObject::SetProperty(id, value);
  }
}

std::unique_ptr<TBaseObject> TGroupObject::CreateFrom(const TBaseObject* templ) const
{
  auto group = std::make_unique<TGroupObject>();
  group->Name = "Group";
  if (templ) group->Assign(*templ);
  return group;
}

std::unique_ptr<TBaseObject> TGroupObject::Clone() const
{
  auto copy = AssignedCopy(*this);
  // Through a selection record, so the copies are glued to each other as the members are. Writing a
  // record leaves the members as they were.
  TMemStream stream;
  const_cast<TGroupMembers&>(Members).SaveSelectedObjects(stream);
  stream.Seek(0);
  // The record was written a moment ago in the current format, hence the fixed version.
  copy->Members.LoadVersioned(stream, CurrentFileVersion);
  copy->Members.SelectAll();
  return copy;
}

void TGroupObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  TDrawContext memberContext = context;
  // Raises the mode to at least rmOtherLayers for the members, while the group's own drawing below
  // keeps the caller's mode.
  memberContext.Mode = std::max<uint8_t>(context.Mode, rmOtherLayers);
  for (TBaseObject* member : Members) member->Draw(canvas, memberContext, hitColor);
  TBaseObject::Draw(canvas, context, hitColor);
}

TRect TGroupObject::PaintedExtent(const TDrawContext& context) const
{
  TRect extent = TBaseObject::PaintedExtent(context);
  for (const TBaseObject* member : Members) UnionRect(extent, member->PaintedExtent(context));
  return extent;
}

void TGroupObject::DrawAntialiased(TCanvas& canvas, const TDrawContext& context)
{
  Members.DrawObjectsAntialiased(canvas, context);
}

void TGroupObject::DrawShadow(TCanvas& canvas, const TDrawContext& context)
{
  Members.DrawShadows(canvas, context);
}

void TGroupObject::DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  if (!Selected) return;
  const TRect r = DocRectToDevice(context, Bounds);
  const uint8_t a = AnchorsUnion();
  if (a == 0) {
    canvas.SetBrush(HandleBrush());
    canvas.FrameRect({r.Left, r.Top, SaturatedInt32(int64_t(r.Right) + 1), SaturatedInt32(int64_t(r.Bottom) + 1)});
    return;
  }
  // Added in 64 bits, because two large device coordinates can exceed int32: 2,000,000,000 +
  // 2,100,000,000 would wrap.
  const int32_t cx = SaturatedInt32((int64_t(r.Left) + r.Right) / 2);
  const int32_t cy = SaturatedInt32((int64_t(r.Top) + r.Bottom) / 2);
  // Corners need every bit given, while the middle handles need just one. The bits may come from
  // different members: one anchored left and another anchored top together show the top left
  // corner. Left plus vertical scaling shows no corner, only the left, top and bottom middles.
  const auto has = [a](uint8_t bits) { return (a & bits) == bits; };
  const bool allCorners = has(anScaleHorizontal | anScaleVertical);
  const struct {
    int id;
    TPoint at;
    bool shown;
  } handles[] = {
      {hdTopMiddle, {cx, r.Top}, (a & (anTop | anScaleVertical)) != 0},
      {hdBottomMiddle, {cx, r.Bottom}, (a & (anBottom | anScaleVertical)) != 0},
      {hdLeftMiddle, {r.Left, cy}, (a & (anLeft | anScaleHorizontal)) != 0},
      {hdRightMiddle, {r.Right, cy}, (a & (anRight | anScaleHorizontal)) != 0},
      {hdTopLeft, {r.Left, r.Top}, allCorners || has(anLeft | anTop)},
      {hdTopRight, {r.Right, r.Top}, allCorners || has(anRight | anTop)},
      {hdBottomLeft, {r.Left, r.Bottom}, allCorners || has(anLeft | anBottom)},
      {hdBottomRight, {r.Right, r.Bottom}, allCorners || has(anRight | anBottom)},
  };
  // Corners come last in the table, so on a small group they are drawn over the middle handles.
  for (const auto& h : handles)
    if (h.shown) DrawHandle(canvas, context, h.at, hitColor, h.id);
}

void TGroupObject::DescribeFields(TObjectFieldVisitor& visitor) const
{
  visitor.Objects("Members", Members);
}

void TGroupObject::UpdateBounds()
{
  Bounds = InnerBounds ? Members.GetExtent() : Members.GetObjectsBounds();
}

uint8_t TGroupObject::AnchorsUnion() const
{
  uint8_t anchors = 0;
  for (const TBaseObject* member : Members) anchors |= member->Anchors;
  return anchors;
}

// Two passes, so a plain text member wins even when a derived one lies above it.
const TTextObject* TGroupObject::TextMember() const
{
  const TTextObject* plain = LastTextMember(Members, true);
  return plain ? plain : LastTextMember(Members, false);
}

TTextObject* TGroupObject::TextMember()
{
  // as_const selects the const overload; without it this function would call itself forever.
  // Casting the result back is valid because this group is not const here.
  return const_cast<TTextObject*>(std::as_const(*this).TextMember());
}

// An empty group or one of plain objects gives 1; a group holding such a group gives 2.
int TGroupObject::NestingDepth() const
{
  int deepest = 0;
  for (const TBaseObject* member : Members)
    if (const auto* group = dynamic_cast<const TGroupObject*>(member))
      deepest = std::max(deepest, group->NestingDepth());
  return deepest + 1;
}

} // namespace vt
