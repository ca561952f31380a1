/*
 * Answers where an object stands in a list through a hash table keyed by its address, with a
 * running count of selected objects beside it. The scope only marks the list as open; the list
 * builds the table when first asked and the scope drops it at the end. Both are snapshots, so
 * order and selection must stay unchanged meanwhile.
 */
#include "model/ObjectPositions.h"

#include "model/ObjectList.h"

#include <algorithm>
#include <bit>

namespace vt {

TObjectPositions::TObjectPositions(const TBaseObjectList& list)
{
  const size_t count = static_cast<size_t>(list.Count());
  const size_t size = std::bit_ceil(std::max<size_t>(2 * count, 16));
  // Leaves just enough top bits to index the table: 100 objects need 256 slots, so the shift is 56
  // and 8 bits remain.
  shift_ = static_cast<unsigned>(64 - std::countr_zero(size));
  slots_.resize(size);
  selectedBefore_.resize(count);
  int32_t selected = 0;
  for (size_t i = 0; i < count; ++i) {
    const TBaseObject* obj = list[static_cast<int>(i)];
    size_t slot = SlotOf(obj);
    while (slots_[slot].Object && slots_[slot].Object != obj) slot = (slot + 1) & (size - 1);
    // An object listed twice answers with its first position, as a scan would.
    if (!slots_[slot].Object) slots_[slot] = {obj, static_cast<int32_t>(i)};
    // Stored before the object itself is counted: selection flags 1, 0, 1 give 0, 1, 1.
    selectedBefore_[i] = selected;
    selected += obj->Selected;
  }
}

size_t TObjectPositions::SlotOf(const TBaseObject* obj) const
{
  // Fibonacci hashing: the multiplication spreads the pointer's middle bits into the top ones.
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(obj) * 0x9E3779B97F4A7C15ull) >> shift_);
}

int TObjectPositions::PositionOf(const TBaseObject* obj) const
{
  if (!obj) return -1;
  // The search ends even for an absent object, because a table at most half full has an empty slot
  // to reach.
  for (size_t slot = SlotOf(obj);; slot = (slot + 1) & (slots_.size() - 1)) {
    if (slots_[slot].Object == obj) return slots_[slot].Position;
    if (!slots_[slot].Object) return -1;
  }
}

int TObjectPositions::SelectedIndexOf(const TBaseObject* obj) const
{
  if (!obj || !obj->Selected) return -1;
  const int position = PositionOf(obj);
  return position < 0 ? -1 : selectedBefore_[static_cast<size_t>(position)];
}

TObjectPositionScope::TObjectPositionScope(const TBaseObjectList& list) : list_(list), opened_(!list.positionScope_)
{
  if (opened_) list.positionScope_ = true;
}

TObjectPositionScope::~TObjectPositionScope()
{
  // An inner scope leaves the table to the outer one that opened it.
  if (!opened_) return;
  list_.positionScope_ = false;
  list_.positions_.reset();
}

} // namespace vt
