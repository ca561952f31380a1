/*
 * Carries out a layer's operations on a list whose index order is both the drawing order and the
 * way stored connector links name their targets. Hit tests therefore walk from the end, and the
 * delete and z-order operations finish by storing the link indices anew. Loading appends records
 * with shifted indices and resolves them once the whole list is present. Saving and index storing
 * open a position scope, so that finding an object's index stays cheap on large lists.
 */
#include "model/ObjectList.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "model/ObjectFactory.h"

#include <string>
#include <vector>

namespace vt {

namespace {

TRect UnionOver(const TBaseObjectList& list, bool selectedOnly, TRect (*rectOf)(const TBaseObject&))
{
  TRect result;
  bool any = false;
  for (const TBaseObject* obj : list) {
    if (selectedOnly && !obj->Selected) continue;
    const TRect r = rectOf(*obj);
    // The first rectangle is taken as it is. Merging it into the zero-initialised result would
    // pull the origin in: a lone object spanning 100 to 200 would report 0 to 200.
    if (any)
      UnionRect(result, r);
    else
      result = r;
    any = true;
  }
  return result;
}

void WriteObjectRecord(TBaseStream& stream, TBaseObject& obj, bool asSelection)
{
  const int tag = obj.TypeTag();
  // Checked before the tag is written, so a refused object adds no bytes of its own, though the
  // count and earlier records are already in the stream.
  if (!IsObjectTypeTag(tag))
    throw Exception(FormatText(LookupString("Objects of class %s cannot be saved"), {obj.ClassName()}));
  WriteValue<uint8_t>(stream, static_cast<uint8_t>(tag));
  if (asSelection)
    obj.SaveSelectionToStream(stream);
  else
    obj.SaveToStream(stream);
}

constexpr std::string_view TooManyObjects = Translatable("Too many objects in one list to save: %d (at most 65535)");

} // namespace

void WriteStoredCount(TBaseStream& stream, int count, std::string_view message)
{
  if (count < 0 || count > TBaseObjectList::MaxStoredCount)
    throw Exception(FormatText(LookupString(message), {std::to_string(count)}));
  WriteValue<uint16_t>(stream, static_cast<uint16_t>(count));
}

TBaseObject* TBaseObjectList::ObjectAt(int32_t x, int32_t y, int32_t tolerance, const TDrawContext& context) const
{
  const TPoint p = DocFromDevice(context, {x, y});
  // The tolerance becomes document units: 3 pixels at 0.01 pixels per unit are 300 units. Being 64
  // bits wide, it also keeps the sums below from overflowing near the int32 limits.
  const int64_t t = RoundInt(tolerance / context.ScaleX);
  for (int i = Count() - 1; i >= 0; --i) {
    const TRect r = NormalizedRect((*this)[i]->Bounds);
    // The far edges are exclusive, so a rectangle of zero width or height can be hit only with a
    // tolerance above zero.
    if (r.Left - t <= p.X && p.X < r.Right + t && r.Top - t <= p.Y && p.Y < r.Bottom + t) return (*this)[i];
  }
  return nullptr;
}

void TBaseObjectList::SelectAll()
{
  for (TBaseObject* obj : *this) obj->Selected = true;
}

void TBaseObjectList::DeselectAll()
{
  for (TBaseObject* obj : *this) obj->Selected = false;
}

int TBaseObjectList::SelectedCount() const
{
  int n = 0;
  for (const TBaseObject* obj : *this) n += obj->Selected;
  return n;
}

TBaseObject* TBaseObjectList::LastSelected() const
{
  for (int i = Count() - 1; i >= 0; --i)
    if ((*this)[i]->Selected) return (*this)[i];
  return nullptr;
}

const TObjectPositions* TBaseObjectList::Positions() const
{
  // Without an open scope this stays null, which tells the callers to scan instead.
  if (positionScope_ && !positions_) positions_ = std::make_unique<TObjectPositions>(*this);
  return positions_.get();
}

int TBaseObjectList::PositionOf(const TBaseObject* obj) const
{
  if (const TObjectPositions* positions = Positions()) return positions->PositionOf(obj);
  return IndexOf(obj);
}

int TBaseObjectList::SelectedIndexOf(const TBaseObject* obj) const
{
  if (!obj || !obj->Selected) return -1;
  if (const TObjectPositions* positions = Positions()) return positions->SelectedIndexOf(obj);
  int before = 0;
  for (const TBaseObject* item : *this) {
    if (item == obj) return before;
    before += item->Selected;
  }
  return -1;
}

void TBaseObjectList::DeleteSelected()
{
  // Walking backwards keeps the indices still to be visited valid after each deletion.
  for (int i = Count() - 1; i >= 0; --i)
    if ((*this)[i]->Selected) Delete(i);
  StoreAllLinkIndices();
}

void TBaseObjectList::BringSelectedToFront()
{
  const int n = Count();
  // After a move the next object slides into place i, so i advances only past unselected ones.
  // Counting n steps visits each object once and stops before the moved ones come round again.
  // With A and C selected, A b C d becomes b C d A, then b d A C.
  for (int step = 0, i = 0; step < n; ++step) {
    if ((*this)[i]->Selected)
      MoveItem(i, n - 1);
    else
      ++i;
  }
  StoreAllLinkIndices();
}

void TBaseObjectList::SendSelectedToBack()
{
  const int n = Count();
  // The mirror image, walking down from the top: with A and C selected, A b C d becomes C A b d,
  // then A C b d.
  for (int step = 0, i = n - 1; step < n; ++step) {
    if ((*this)[i]->Selected)
      MoveItem(i, 0);
    else
      --i;
  }
  StoreAllLinkIndices();
}

void TBaseObjectList::BringToFront(TBaseObject& obj)
{
  const int i = IndexOf(&obj);
  if (i < 0) return;
  MoveItem(i, Count() - 1);
  StoreAllLinkIndices();
}

void TBaseObjectList::SendToBack(TBaseObject& obj)
{
  const int i = IndexOf(&obj);
  if (i < 0) return;
  MoveItem(i, 0);
  StoreAllLinkIndices();
}

void TBaseObjectList::StoreAllLinkIndices()
{
  // The table reflects the order at its first use, so callers must finish moving or deleting
  // objects before they call this.
  const TObjectPositionScope positions(*this);
  for (TBaseObject* obj : *this) obj->StoreLinkIndices();
}

TRect TBaseObjectList::GetObjectsBounds() const
{
  return UnionOver(*this, false, [](const TBaseObject& o) { return o.GetBounds(); });
}

TRect TBaseObjectList::GetSelectionBounds() const
{
  return UnionOver(*this, true, [](const TBaseObject& o) { return o.GetBounds(); });
}

TRect TBaseObjectList::GetExtent() const
{
  return UnionOver(*this, false, [](const TBaseObject& o) { return NormalizedRect(o.Bounds); });
}

void TBaseObjectList::MoveSelected(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle)
{
  // One walk over a large layer finds the selection; the moves then visit only it, in list order.
  std::vector<TBaseObject*> selected;
  for (TBaseObject* obj : *this)
    if (obj->Selected) selected.push_back(obj);
  if (selected.size() == 1) {
    selected.front()->MoveHandle(dx, dy, delta, flags, grid, handle);
    return;
  }
  if (selected.empty()) return;
  // A grid of zero or less counts as 1, which avoids a division by zero. With a grid of 100, an
  // offset of 149 becomes 100 and one of 151 becomes 200.
  const int64_t gx = std::max<int32_t>(grid.X, 1), gy = std::max<int32_t>(grid.Y, 1);
  delta = {SaturatedInt32(gx * RoundInt64(double(dx) / double(gx))),
           SaturatedInt32(gy * RoundInt64(double(dy) / double(gy)))};
  for (TBaseObject* obj : selected) {
    TPoint moved;
    // The offset is already rounded and is the same for all, so the objects keep their distances
    // from each other. What each call reports in moved is not used.
    obj->MoveHandle(delta.X, delta.Y, moved, 0, grid, hdPlainMove);
  }
}

void TBaseObjectList::RotateFlipSelected(bool flipX, bool flipY, TPoint center, double angle)
{
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i]->Selected) (*this)[i]->RotateFlip(flipX, flipY, center, angle);
}

void TBaseObjectList::SetPropertyOfSelected(int id, const TPropertyValue& value, bool force)
{
  for (int i = 0; i < Count(); ++i) {
    TBaseObject* obj = (*this)[i];
    if (!obj->Selected) continue;
    // A group does not take the value itself. The recursion applies the same test inside it, so
    // only members whose own Selected flag is set are changed, through nested groups as well.
    if (TBaseObjectList* members = obj->GroupMembers())
      members->SetPropertyOfSelected(id, value, force);
    else if (force || obj->SupportsProperty(id))
      obj->SetProperty(id, value);
  }
}

void TBaseObjectList::DrawObjects(TCanvas& canvas, const TDrawContext& context)
{
  // The hit colour of an object is its index: red holds the low byte, green the high byte.
  for (int i = 0; i < Count(); ++i) (*this)[i]->Draw(canvas, context, static_cast<uint32_t>(i));
}

void TBaseObjectList::DrawObjectsAntialiased(TCanvas& canvas, const TDrawContext& context)
{
  for (int i = 0; i < Count(); ++i) (*this)[i]->DrawAntialiased(canvas, context);
}

void TBaseObjectList::DrawShadows(TCanvas& canvas, const TDrawContext& context)
{
  for (int i = 0; i < Count(); ++i) (*this)[i]->DrawShadow(canvas, context);
}

void TBaseObjectList::LoadVersioned(TBaseStream& stream, int version)
{
  const int before = Count();
  // Noted while each object is at hand: a second walk over a large document's objects to find them costs
  // a cache miss per object.
  std::vector<TBaseObject*> connectors;
  try {
    const int count = ReadValue<uint16_t>(stream);
    // The stored count has 16 bits, so even a corrupt one reserves little.
    if (Capacity() < before + count) SetCapacity(before + count);
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<TBaseObject> obj = CreateObjectOfTag(ReadValue<uint8_t>(stream));
      obj->LoadVersioned(stream, version);
      // Stored indices count from the start of the stored list: with 10 objects already here,
      // target 2 becomes 12. The raw pointer stays valid after the move below, which only passes
      // ownership to the list.
      if (obj->OffsetLinkIndices(before)) connectors.push_back(obj.get());
      AddObject(std::move(obj));
    }
  } catch (...) {
    // The appended objects were never resolved, so they hold no references to the old ones.
    while (Count() > before) Delete(Count() - 1);
    throw;
  }
  for (int i = 0; i < before; ++i) (*this)[i]->ResolveLinkIndices();
  // Resolving waits until every record is read, because a connector may name a target that comes
  // after it in the list.
  for (TBaseObject* connector : connectors) connector->ResolveLinkIndices();
}

void TBaseObjectList::SaveToStream(TBaseStream& stream)
{
  WriteStoredCount(stream, Count(), TooManyObjects);
  const TObjectPositionScope positions(*this);
  for (TBaseObject* obj : *this) WriteObjectRecord(stream, *obj, false);
}

void TBaseObjectList::SaveSelectedObjects(TBaseStream& stream)
{
  // The count and the loop below test the same flag, so Selected must not change between them, or
  // the count would not match the records.
  WriteStoredCount(stream, SelectedCount(), TooManyObjects);
  const TObjectPositionScope positions(*this);
  for (TBaseObject* obj : *this)
    if (obj->Selected) WriteObjectRecord(stream, *obj, true);
}

} // namespace vt
