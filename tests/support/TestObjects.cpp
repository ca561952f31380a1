/*
 * Supplies small concrete objects for tests of object lists: a box, a label and a connector whose
 * two ends follow link points of other objects. An attached end holds a pointer to its target,
 * where the connector is registered in turn, and a list index, which is the form that streams
 * carry. Loading restores indices only, and ResolveLinkIndices turns them into pointers once the
 * list is filled. The box announces changed bounds and dropped link points to whatever is linked
 * to it.
 */
#include "tests/support/TestObjects.h"

#include "foundation/StreamUtils.h"

namespace vt::test {

TTestBox::TTestBox()
{
  // The order matters, because a link names its point by the index in this list.
  LinkPoints = {{0.5, 0.5}, {0.5, 0}, {0.5, 1}, {0, 0.5}, {1, 0.5}};
}

TPropertyValue TTestBox::GetProperty(int id) const
{
  switch (id) {
  case piBounds: return TPropertyValue::Rect(Bounds);
  case piLineWidth: return TPropertyValue::Integer(LineWidth);
  // The colour passes through a signed integer and is cast back in SetProperty, so a value with
  // the top bit set, such as 0xFF000000, survives the round trip.
  case piLineColor: return TPropertyValue::Integer(static_cast<int32_t>(LineColor));
  case piText: return TPropertyValue::Text(Text);
  case piLinkPoints: return TPropertyValue::Points(LinkPoints);
  default: return TBaseObject::GetProperty(id);
  }
}

void TTestBox::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piBounds:
    Bounds = value.AsRect();
    // This must follow the assignment: connectors answer by asking for the link point's position,
    // which has to come from the new bounds.
    NotifyLinkedObjects();
    break;
  case piLineWidth: LineWidth = value.AsInteger(); break;
  case piLineColor: LineColor = static_cast<uint32_t>(value.AsInteger()); break;
  case piText: Text = value.AsText(); break;
  case piLinkPoints: {
    // The old count is taken before the list is replaced, so that the points that went can be
    // told. Going from 5 points to 3 reports 4 and then 3; a list that grows or keeps its size
    // reports nothing.
    const int oldCount = static_cast<int>(LinkPoints.size());
    LinkPoints = value.AsPoints();
    for (int i = oldCount - 1; i >= static_cast<int>(LinkPoints.size()); --i) NotifyLinkPointDeleted(i);
    break;
  }
  default: TBaseObject::SetProperty(id, value);
  }
}

// A null templ gives a box with the constructor's defaults; Clone passes the box itself.
std::unique_ptr<TBaseObject> TTestBox::CreateFrom(const TBaseObject* templ) const
{
  auto box = std::make_unique<TTestBox>();
  if (templ) box->Assign(*templ);
  return box;
}

std::unique_ptr<TBaseObject> TTestBox::Clone() const
{
  return CreateFrom(this);
}

void TTestBox::SaveToStream(TBaseStream& stream)
{
  TBaseObject::SaveToStream(stream);
  WriteValue<int32_t>(stream, LineWidth);
  WriteValue<uint32_t>(stream, LineColor);
  WriteLongString(Text, stream);
}

// The fields must be read in the order SaveToStream writes them; the version matters only to the
// base class here.
void TTestBox::LoadVersioned(TBaseStream& stream, int version)
{
  TBaseObject::LoadVersioned(stream, version);
  LineWidth = ReadValue<int32_t>(stream);
  LineColor = ReadValue<uint32_t>(stream);
  Text = ReadLongString(stream);
}

TPropertyValue TTestLabel::GetProperty(int id) const
{
  switch (id) {
  case piLineWidth: return TPropertyValue::Integer(LineWidth);
  case piText: return TPropertyValue::Text(Text);
  case piBlockAlignOnly: return TPropertyValue::Integer(0);
  default: return TBaseObject::GetProperty(id);
  }
}

void TTestLabel::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piLineWidth: LineWidth = value.AsInteger(); break;
  case piText: Text = value.AsText(); break;
  default: TBaseObject::SetProperty(id, value);
  }
}

std::unique_ptr<TBaseObject> TTestLabel::CreateFrom(const TBaseObject* templ) const
{
  auto label = std::make_unique<TTestLabel>();
  if (templ) label->Assign(*templ);
  return label;
}

std::unique_ptr<TBaseObject> TTestLabel::Clone() const
{
  return CreateFrom(this);
}

TTestConnector::TTestConnector()
{
  LinkPoints = {{0, 0}, {1, 1}};
}

TTestConnector::~TTestConnector()
{
  // The targets still have this connector registered, so both ends are taken off before it goes.
  Detach(Start);
  Detach(End);
}

std::unique_ptr<TBaseObject> TTestConnector::CreateFrom(const TBaseObject* templ) const
{
  auto connector = std::make_unique<TTestConnector>();
  if (templ) connector->Assign(*templ);
  return connector;
}

std::unique_ptr<TBaseObject> TTestConnector::Clone() const
{
  return CreateFrom(this);
}

// The old target is released first, so an end is never registered with two objects. Without an
// owner the index is -1, though the pointer is still set.
void TTestConnector::Connect(TEnd& end, TBaseObject& target, int linkPoint)
{
  Detach(end);
  end.Index = Owner ? Owner->IndexOf(&target) : -1;
  end.Object = &target;
  end.LinkPoint = linkPoint;
  target.AddLinkedObject(*this);
  // Called directly so that the bounds take the target's point at once; this also adds one to
  // MovedCalls, which a test counting moves has to allow for.
  LinkedObjectMoved(target);
}

// The pointer is cleared before the target is told, and a second call finds null and does nothing
// more. LinkPoint keeps its old value.
void TTestConnector::Detach(TEnd& end)
{
  end.Index = -1;
  if (TBaseObject* target = std::exchange(end.Object, nullptr)) target->RemoveLinkedObject(*this);
}

bool TTestConnector::LinkedObjectMoved(TBaseObject& source)
{
  ++MovedCalls;
  if (&source == Start.Object) {
    const TPoint p = source.LinkPointPosition(Start.LinkPoint);
    Bounds.Left = p.X;
    Bounds.Top = p.Y;
    // Lets a test drop another connector's links from inside a move notification, when the set of
    // linked objects may be in use by the caller.
    if (DetachOnMove) {
      DetachOnMove->Detach(DetachOnMove->Start);
      DetachOnMove->Detach(DetachOnMove->End);
    }
    return true;
  }
  if (&source == End.Object) {
    const TPoint p = source.LinkPointPosition(End.LinkPoint);
    Bounds.Right = p.X;
    Bounds.Bottom = p.Y;
    return true;
  }
  return false;
}

// The end is only reset, without RemoveLinkedObject, since the source is already being destroyed.
void TTestConnector::LinkedObjectDestroyed(TBaseObject& source)
{
  for (TEnd* end : {&Start, &End})
    if (end->Object == &source) *end = TEnd{};
}

void TTestConnector::LinkPointDeleted(TBaseObject& source, int index)
{
  for (TEnd* end : {&Start, &End})
    if (end->Object == &source && end->LinkPoint == index) Detach(*end);
}

// SaveToStream writes Index as it stands, so this has to run first if the list's order may have
// changed since the ends were connected. An attached end needs an Owner here.
void TTestConnector::StoreLinkIndices()
{
  for (TEnd* end : {&Start, &End})
    if (end->Object) end->Index = Owner->IndexOf(end->Object);
}

void TTestConnector::ResolveLinkIndices()
{
  for (TEnd* end : {&Start, &End}) {
    if (end->Index < 0) continue;
    // An earlier registration is taken back first, so resolving twice does not register the
    // connector twice.
    if (end->Object) end->Object->RemoveLinkedObject(*this);
    end->Object = nullptr;
    TBaseObject* target = end->Index < Owner->Count() ? (*Owner)[end->Index] : nullptr;
    // Both numbers come from the stream and are checked against the list as it is: link point 5 on
    // a box with five points is refused, as is an index past the last object. The end then becomes
    // unlinked.
    if (target && end->LinkPoint < static_cast<int>(target->LinkPoints.size())) {
      end->Object = target;
      target->AddLinkedObject(*this);
    } else {
      end->Index = -1;
    }
  }
}

// With an offset of 10, index 2 becomes 12, while -1 stays as the mark for no link. The pointers
// are not touched, so ResolveLinkIndices has to follow.
bool TTestConnector::OffsetLinkIndices(int32_t offset)
{
  for (TEnd* end : {&Start, &End})
    if (end->Index >= 0) end->Index += offset;
  return true;
}

void TTestConnector::SaveEnds(TBaseStream& stream, int32_t startIndex, int32_t endIndex) const
{
  for (auto [index, end] : {std::pair{startIndex, &Start}, std::pair{endIndex, &End}}) {
    WriteValue<int32_t>(stream, index);
    // An unlinked end takes four bytes and a linked one six; LoadVersioned makes the same
    // distinction, and the two must change together.
    if (index != -1) WriteValue<uint16_t>(stream, static_cast<uint16_t>(end->LinkPoint));
  }
}

void TTestConnector::SaveToStream(TBaseStream& stream)
{
  TBaseObject::SaveToStream(stream);
  // An end whose index was loaded but never resolved has no object and is saved as unlinked.
  SaveEnds(stream, Start.Object ? Start.Index : -1, End.Object ? End.Index : -1);
}

void TTestConnector::SaveSelectionToStream(TBaseStream& stream)
{
  TBaseObject::SaveToStream(stream);
  SaveEnds(stream, Owner->SelectedIndexOf(Start.Object), Owner->SelectedIndexOf(End.Object));
}

void TTestConnector::LoadVersioned(TBaseStream& stream, int version)
{
  TBaseObject::LoadVersioned(stream, version);
  for (TEnd* end : {&Start, &End}) {
    end->Index = ReadValue<int32_t>(stream);
    end->LinkPoint = end->Index != -1 ? ReadValue<uint16_t>(stream) : 0;
  }
}

// The indices are looked up afresh, so the description does not depend on StoreLinkIndices having
// run.
void TTestConnector::DescribeFields(TObjectFieldVisitor& visitor) const
{
  const auto stored = [this](const TEnd& end) -> std::optional<TStoredLink> {
    if (!end.Object) return std::nullopt;
    return TStoredLink{Owner->IndexOf(end.Object), end.LinkPoint};
  };
  visitor.Links("Links", stored(Start), stored(End));
}

TTestBox& AddBox(TBaseObjectList& list, const TRect& bounds, bool selected)
{
  auto box = std::make_unique<TTestBox>(bounds);
  box->Selected = selected;
  // Moving the unique_ptr leaves the box at its address, so the reference stays good for as long
  // as the list keeps the object.
  TTestBox& ref = *box;
  list.AddObject(std::move(box));
  return ref;
}

TTestConnector& AddConnector(TBaseObjectList& list, bool selected)
{
  auto connector = std::make_unique<TTestConnector>();
  connector->Selected = selected;
  TTestConnector& ref = *connector;
  list.AddObject(std::move(connector));
  return ref;
}

} // namespace vt::test
