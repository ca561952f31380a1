/*
 * Carries property values between a dialog and the selected objects. LoadFromSelection fills the
 * ids not yet held and remembers the list, SetProperty then overwrites values, and
 * WriteBackToSelection passes the changed ones on. The rectangle exists twice in this exchange:
 * the Bounds field stays as loaded while Values[piBounds] takes the edit, and EditedBounds works
 * from the difference between them.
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
    for (int id = 0; id < PropertyCount; ++id)
      if (missing & PropertyBit(id)) SetProperty(id, obj->GetProperty(id));
  }
  if (Mask & PropertyBit(piBounds)) Bounds = Values[piBounds].AsRect();
}

void TPropertyObject::WriteBackToSelection(uint32_t changedIds) const
{
  if (!EditedList) return;
  const uint32_t ids = changedIds & Mask & ~MaskOnlyProperties;
  for (TBaseObject* obj : *EditedList) {
    if (!obj->Selected) continue;
    uint32_t own = ids & obj->GetPropertyMask();
    if (own & PropertyBit(piBounds)) {
      obj->SetProperty(piBounds, TPropertyValue::Rect(EditedBounds(obj->GetProperty(piBounds).AsRect())));
      // Bounds is done; left in own, the loop below would give the object the holder's rectangle
      // as it stands.
      own &= ~PropertyBit(piBounds);
    }
    for (int id = 0; id < PropertyCount; ++id)
      if (own & PropertyBit(id)) obj->SetProperty(id, Values[id]);
  }
}

TRect TPropertyObject::EditedBounds(const TRect& own) const
{
  const TRect& shown = Bounds;
  const TRect& wanted = Values[piBounds].AsRect();
  const auto width = [](const TRect& r) { return int64_t(r.Right) - r.Left; };
  const auto height = [](const TRect& r) { return int64_t(r.Bottom) - r.Top; };
  TRect r = own;
  // With shown 0 to 100 and wanted 10 to 110 across, an object at 200 to 260 moves to 10 to 70;
  // the two widths match, so its own 60 survives.
  if (wanted.Left != shown.Left) {
    r.Right = SaturatedInt32(wanted.Left + width(own));
    r.Left = wanted.Left;
  }
  if (wanted.Top != shown.Top) {
    r.Bottom = SaturatedInt32(wanted.Top + height(own));
    r.Top = wanted.Top;
  }
  if (width(wanted) != width(shown)) r.Right = SaturatedInt32(r.Left + width(wanted));
  if (height(wanted) != height(shown)) r.Bottom = SaturatedInt32(r.Top + height(wanted));
  return r;
}

} // namespace vt
