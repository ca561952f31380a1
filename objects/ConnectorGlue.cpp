// The glue of TBaseConnectorObject: gluing and ungluing ends, following glued targets, and turning glue
// into stored list indices and back.
#include "objects/ConnectorObject.h"

#include "model/ObjectFieldVisitor.h"
#include "model/ObjectList.h"
#include "objects/ScopedValue.h"

#include <optional>
#include <utility>

namespace vt {

namespace {

bool HasLinkPoint(const TBaseObject& target, int32_t linkPoint)
{
  return linkPoint >= 0 && linkPoint < static_cast<int32_t>(target.LinkPoints.size());
}

// A connector's link point 0 is its start, 1 its end.
int ConnectorEndOfLinkPoint(int32_t linkPoint)
{
  return linkPoint == 0 ? ceStart : linkPoint == 1 ? ceEnd : 0;
}

} // namespace

TBaseConnectorObject* AsConnector(TBaseObject* object)
{
  return dynamic_cast<TBaseConnectorObject*>(object);
}

TBaseConnectorObject::~TBaseConnectorObject()
{
  // The base part then tells everything glued to this connector.
  for (TConnectorGlue* glue : {&StartGlue, &EndGlue})
    if (TBaseObject* target = std::exchange(glue->Object, nullptr)) target->RemoveLinkedObject(*this);
}

void TBaseConnectorObject::Connect(int end, TBaseObject& target, int linkPoint)
{
  TConnectorGlue& glue = Glue(end);
  glue.Index = Owner ? Owner->PositionOf(&target) : -1;
  if (glue.Object) glue.Object->RemoveLinkedObject(*this);
  glue.Object = &target;
  glue.LinkPoint = linkPoint;
  target.AddLinkedObject(*this);
  LinkedObjectMoved(target);
  // Two connectors glued end to end hold each other.
  TBaseConnectorObject* other = AsConnector(&target);
  const int otherEnd = ConnectorEndOfLinkPoint(linkPoint);
  if (other && otherEnd && glue.Object == &target && !other->Glue(otherEnd).Object)
    other->Connect(otherEnd, *this, end - 1);
}

void TBaseConnectorObject::Detach(int end)
{
  TConnectorGlue& glue = Glue(end);
  glue.Index = -1;
  TBaseObject* target = std::exchange(glue.Object, nullptr);
  if (!target) return;
  target->RemoveLinkedObject(*this);
  if (TBaseConnectorObject* other = AsConnector(target))
    for (int otherEnd : {ceStart, ceEnd})
      if (other->Glue(otherEnd).Object == this) other->Detach(otherEnd);
}

bool TBaseConnectorObject::IsGluedBack(int end) const
{
  const TConnectorGlue& glue = Glue(end);
  const TBaseConnectorObject* other = AsConnector(glue.Object);
  const int otherEnd = ConnectorEndOfLinkPoint(glue.LinkPoint);
  return other && otherEnd && other->Glue(otherEnd).Object == this;
}

bool TBaseConnectorObject::LinkedObjectMoved(TBaseObject& source)
{
  if (Updating) return true;
  const TScopedValue<bool> updating(Updating, true);
  // Both ends follow when both are glued to source (a loop from an object back to itself).
  bool followed = false;
  for (int end : {ceStart, ceEnd}) {
    TConnectorGlue& glue = Glue(end);
    if (glue.Object != &source) continue;
    if (!HasLinkPoint(source, glue.LinkPoint)) {
      // The target lost that link point without saying so: nothing to follow.
      Detach(end);
      continue;
    }
    SetPoint(end, source.LinkPointPosition(glue.LinkPoint));
    followed = true;
  }
  if (followed) NotifyLinkedObjects();
  return followed;
}

void TBaseConnectorObject::LinkedObjectDestroyed(TBaseObject& source)
{
  for (TConnectorGlue* glue : {&StartGlue, &EndGlue})
    if (glue->Object == &source) *glue = TConnectorGlue{};
}

void TBaseConnectorObject::LinkPointDeleted(TBaseObject& source, int index)
{
  for (int end : {ceStart, ceEnd})
    if (Glue(end).Object == &source && Glue(end).LinkPoint == index) Detach(end);
}

int32_t TBaseConnectorObject::ListIndexOf(const TConnectorGlue& glue) const
{
  if (!Owner || !glue.Object) return -1;
  // The kept index is right unless the list changed without StoreLinkIndices; only then is it looked up
  // (a scan, or a table lookup while the list walks all its objects).
  if (glue.Index >= 0 && glue.Index < Owner->Count() && (*Owner)[glue.Index] == glue.Object) return glue.Index;
  return Owner->PositionOf(glue.Object);
}

void TBaseConnectorObject::StoreLinkIndices()
{
  for (TConnectorGlue* glue : {&StartGlue, &EndGlue})
    if (glue->Object) glue->Index = ListIndexOf(*glue);
}

void TBaseConnectorObject::ResolveLinkIndices()
{
  for (TConnectorGlue* glue : {&StartGlue, &EndGlue}) {
    if (glue->Index < 0) continue;
    if (TBaseObject* old = std::exchange(glue->Object, nullptr)) old->RemoveLinkedObject(*this);
    TBaseObject* target = Owner && glue->Index < Owner->Count() ? (*Owner)[glue->Index] : nullptr;
    // A stored index beyond the list, or a link point the target lacks, leaves the end unglued.
    if (target && HasLinkPoint(*target, glue->LinkPoint)) {
      glue->Object = target;
      target->AddLinkedObject(*this);
    } else {
      glue->Index = -1;
    }
  }
}

bool TBaseConnectorObject::OffsetLinkIndices(int32_t offset)
{
  // Saturated: a stored index near the int32 limit stays beyond every list instead of wrapping.
  for (TConnectorGlue* glue : {&StartGlue, &EndGlue})
    if (glue->Index >= 0) glue->Index = SaturatedInt32(int64_t(glue->Index) + offset);
  return true;
}

void TBaseConnectorObject::DescribeFields(TObjectFieldVisitor& visitor) const
{
  const auto stored = [this](const TConnectorGlue& glue) -> std::optional<TStoredLink> {
    if (!glue.Object) return std::nullopt;
    return TStoredLink{ListIndexOf(glue), glue.LinkPoint};
  };
  visitor.Links("Links", stored(StartGlue), stored(EndGlue));
}

} // namespace vt
