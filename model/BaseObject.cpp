#include "model/BaseObject.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "model/FileVersions.h"

#include <algorithm>
#include <bit>

namespace vt {

namespace {

// The four int32 of a stored rectangle in one transfer: a record is read field by field, so this saves three
// window checks (or stream calls) for every object.
static_assert(sizeof(TRect) == 16 && std::endian::native == std::endian::little, "stored as 4 x int32 LE");

void WriteBounds(TBaseStream& stream, const TRect& r)
{
  stream.Write(&r, sizeof r);
}

TRect ReadBounds(TBaseStream& stream)
{
  TRect r;
  stream.ReadSmall(&r, sizeof r);
  return r;
}

} // namespace

TBaseObject::~TBaseObject()
{
  // Taken one at a time from the live list: a notified connector may detach others while we walk.
  while (!linkedObjects.empty()) {
    TBaseObject* attached = linkedObjects.back();
    linkedObjects.pop_back();
    attached->LinkedObjectDestroyed(*this);
  }
}

void TBaseObject::Assign(const TAssignObject& source)
{
  const auto* other = dynamic_cast<const TBaseObject*>(&source);
  if (!other) {
    TStreamClass::Assign(source);
    return;
  }
  const uint32_t mask = other->GetPropertyMask();
  for (int id = 0; id < PropertyCount; ++id)
    if (mask & PropertyBit(id)) SetProperty(id, other->GetProperty(id));
  Bounds = other->Bounds;
}

TPropertyValue TBaseObject::GetProperty(int id) const
{
  switch (id) {
  case piName: return TPropertyValue::Text(Name);
  case piAnchors: return TPropertyValue::Integer(Anchors);
  default: RaiseInvalidProperty(id);
  }
}

void TBaseObject::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piName: Name = value.AsText(); break;
  case piAnchors: Anchors = static_cast<uint8_t>(value.AsInteger()); break;
  default: break;
  }
}

void TBaseObject::RaiseInvalidProperty(int id) const
{
  throw Exception(FormatText(LookupString("Invalid property for %s: %d"), {ClassName(), std::to_string(id)}));
}

void TBaseObject::SaveToStream(TBaseStream& stream)
{
  WriteShortString(Name, stream);
  WriteBounds(stream, Bounds);
  WriteValue<uint8_t>(stream, Anchors);
}

void TBaseObject::LoadVersioned(TBaseStream& stream, int version)
{
  ReadShortString(stream, Name);
  Bounds = ReadBounds(stream);
  Anchors = version >= fvObjectAnchors ? ReadValue<uint8_t>(stream) : 0;
}

TPoint TBaseObject::LinkPointPosition(int index) const
{
  if (index < 0 || index >= static_cast<int>(LinkPoints.size()))
    throw Exception(FormatText(LookupString("List index out of bounds (%d)"), {std::to_string(index)}));
  const TFloatPoint& p = LinkPoints[index];
  return {SaturatedInt32(Bounds.Left + int64_t(RoundInt64(ObjectWidth() * p.X))),
          SaturatedInt32(Bounds.Top + int64_t(RoundInt64(ObjectHeight() * p.Y)))};
}

void TBaseObject::AddLinkedObject(TBaseObject& obj)
{
  linkedObjects.push_back(&obj);
}

void TBaseObject::RemoveLinkedObject(TBaseObject& obj)
{
  const auto it = std::find(linkedObjects.begin(), linkedObjects.end(), &obj);
  if (it != linkedObjects.end()) linkedObjects.erase(it);
}

bool TBaseObject::IsAttached(const TBaseObject* obj) const
{
  return std::find(linkedObjects.begin(), linkedObjects.end(), obj) != linkedObjects.end();
}

// Both notifications walk a copy, because a notified connector may detach itself or other connectors (and
// so change the live list) while it follows; an entry that left the live list meanwhile is skipped.
void TBaseObject::NotifyLinkedObjects()
{
  const std::vector<TBaseObject*> snapshot = linkedObjects;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    TBaseObject* attached = *it;
    if (!IsAttached(attached) || attached->Selected) continue;
    if (!attached->LinkedObjectMoved(*this)) RemoveLinkedObject(*attached);
  }
}

void TBaseObject::NotifyLinkPointDeleted(int index)
{
  const std::vector<TBaseObject*> snapshot = linkedObjects;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    if (IsAttached(*it)) (*it)->LinkPointDeleted(*this, index);
}

} // namespace vt
