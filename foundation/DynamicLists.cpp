/*
 * Manages one malloc-family block of equally sized raw items, addressed by byte offset, so no item
 * constructor or destructor runs here. Storage size changes go through SetCapacity: SetCount and
 * Expand raise it, while Clear and Pack lower it. Items from 0 to count - 1 are live, and slots
 * between count and capacity hold leftover or uninitialised bytes. Loading rebuilds the list
 * through SetCount as bytes arrive.
 */
#include "foundation/DynamicLists.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace vt {

namespace {

constexpr int FirstCapacity = 16;

} // namespace

TDynamicList::TDynamicList(int itemSize) : itemSize(itemSize)
{
  if (itemSize <= 0) throw Exception("Invalid list item size");
}

TDynamicList::~TDynamicList()
{
  std::free(data);
}

void TDynamicList::CheckIndex(int index, int limit)
{
  if (index < 0 || index >= limit)
    throw Exception(FormatText(LookupString("List index out of bounds (%d)"), {std::to_string(index)}));
}

void TDynamicList::Clear()
{
  SetCapacity(0);
}

void TDynamicList::Pack()
{
  SetCapacity(count);
}

void TDynamicList::SetCapacity(int n)
{
  if (n == capacity) return;
  if (n < 0) throw Exception(FormatText(LookupString("List capacity out of bounds (%d)"), {std::to_string(n)}));
  if (n == 0) {
    std::free(data);
    data = nullptr;
  } else {
    // When realloc fails the old block stays valid, and since data and capacity are assigned only
    // after success, the list is unchanged by the exception.
    void* moved = std::realloc(data, static_cast<size_t>(n) * static_cast<size_t>(itemSize));
    if (!moved) throw std::bad_alloc();
    data = static_cast<std::byte*>(moved);
  }
  capacity = n;
  count = std::min(count, n);
}

void TDynamicList::SetCount(int n)
{
  if (n < 0) throw Exception(FormatText(LookupString("List count out of bounds (%d)"), {std::to_string(n)}));
  if (n > capacity) SetCapacity(n);
  // Slots above count may hold stale bytes from removed items, so they are cleared even when the
  // capacity was already sufficient.
  if (n > count)
    std::memset(data + static_cast<size_t>(count) * itemSize, 0, static_cast<size_t>(n - count) * itemSize);
  count = n;
}

void TDynamicList::Expand()
{
  // Doubling also starts an empty list whose Delta is negative at 16; the int range is the limit.
  int64_t wanted;
  // With Delta 0, capacity 5 becomes 16 and 16 becomes 32; with Delta 10, 16 becomes 26. The
  // 64-bit sum keeps doubling from overflowing before the clamp.
  if (capacity == 0 && Delta == 0)
    wanted = FirstCapacity;
  else if (Delta <= 0)
    wanted = std::max<int64_t>(int64_t{capacity} * 2, FirstCapacity);
  else
    wanted = int64_t{capacity} + Delta;
  SetCapacity(static_cast<int>(std::min<int64_t>(wanted, std::numeric_limits<int>::max())));
}

void TDynamicList::MoveItem(int from, int to)
{
  if (from == to) return;
  CheckIndex(from, count);
  CheckIndex(to, count);
  // The shift overwrites the slot at from, so the item is set aside first. Moving 1 to 3 turns A B
  // C D into A C D D, then A C D B.
  std::vector<std::byte> item(data + static_cast<size_t>(from) * itemSize,
                              data + static_cast<size_t>(from + 1) * itemSize);
  const size_t size = static_cast<size_t>(itemSize);
  if (from < to)
    std::memmove(data + from * size, data + (from + 1) * size, (to - from) * size);
  else
    std::memmove(data + (to + 1) * size, data + to * size, (from - to) * size);
  std::memcpy(data + to * size, item.data(), size);
}

void TDynamicList::Delete(int index)
{
  CheckIndex(index, count);
  const size_t size = static_cast<size_t>(itemSize);
  std::memmove(data + index * size, data + (index + 1) * size, (count - index - 1) * size);
  --count;
}

void TDynamicList::Assign(const TAssignObject& source)
{
  const auto* list = dynamic_cast<const TDynamicList*>(&source);
  if (!list || list->itemSize != itemSize) {
    TAssignObject::Assign(source);
    return;
  }
  // Clearing first would free the very items about to be copied.
  if (list == this) return;
  Clear();
  SetCapacity(list->count);
  count = list->count;
  if (count > 0) std::memcpy(data, list->data, static_cast<size_t>(count) * itemSize);
}

void TDynamicList::SaveToStream(TBaseStream& stream)
{
  WriteValue<int32_t>(stream, count);
  stream.Write(data, static_cast<int64_t>(count) * itemSize);
}

void TDynamicList::LoadFromStream(TBaseStream& stream)
{
  SetCapacity(0);
  int32_t stored = 0;
  if (stream.Read(&stored, sizeof stored) < static_cast<int64_t>(sizeof stored)) return;
  if (stored < 0) RaiseCorruptLength();
  // The size is rounded up to whole items: 20 bytes of 8-byte items need 3 slots, but only 2 count
  // if the stream ends there. data is returned after SetCount because the block may have moved.
  const int64_t bytes = ReadGrowing(stream, static_cast<int64_t>(stored) * itemSize, [this](int64_t size) {
    SetCount(static_cast<int>((size + itemSize - 1) / itemSize));
    return data;
  });
  // A non-strict stream may end early; only whole items count.
  SetCount(static_cast<int>(bytes / itemSize));
}

} // namespace vt
