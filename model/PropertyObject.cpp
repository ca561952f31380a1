/*
 * Stores property values in an array indexed by id, with a mask bit for each slot that is filled.
 * LoadFromSelection gathers values from the selected objects, and WriteBackToSelection sends
 * chosen ones back through the list it remembered.
 */
#include "model/PropertyObject.h"

#include "model/ObjectList.h"

namespace vt {

TPropertyValue TPropertyObject::GetProperty(int id) const
{
  if (id >= 0 && id < PropertyCount && (Mask & PropertyBit(id))) return Values[id];
  return TBaseObject::GetProperty(id);
}

void TPropertyObject::SetProperty(int id, const TPropertyValue& value)
{
  if (id < 0 || id >= PropertyCount) return;
  Values[id] = value;
  Mask |= PropertyBit(id);
}

std::unique_ptr<TBaseObject> TPropertyObject::CreateFrom(const TBaseObject*) const
{
  return std::make_unique<TPropertyObject>();
}

void TPropertyObject::LoadFromSelection(TBaseObjectList& list)
{
  EditedList = &list;
  for (TBaseObject* obj : list) {
    if (!obj->Selected) continue;
    const uint32_t missing = obj->GetPropertyMask() & ~Mask;
    // SetProperty adds each id to Mask, so later objects cannot replace a value already taken.
    for (int id = 0; id < PropertyCount; ++id)
      if (missing & PropertyBit(id)) SetProperty(id, obj->GetProperty(id));
  }
  if (Mask & PropertyBit(piBounds)) Bounds = Values[piBounds].AsRect();
}

void TPropertyObject::WriteBackToSelection(uint32_t changedIds) const
{
  // EditedList is not owned, so the list must still exist when this runs.
  if (!EditedList) return;
  const uint32_t ids = changedIds & Mask;
  for (int id = 0; id < PropertyCount; ++id)
    if (ids & PropertyBit(id)) EditedList->SetPropertyOfSelected(id, Values[id], false);
}

} // namespace vt
