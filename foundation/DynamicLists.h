// Growable lists: TDynamicList, an array of fixed-size raw items that can store itself in a stream;
// TTypedList<T>, the same with typed access to its items; and TDynamicObjectList<T>, a list of object
// pointers that owns its items unless told otherwise.
//
// The storage may move whenever the capacity changes, so items are always reached through the list
// (operator[], begin/end) rather than through pointers kept across changes. Capacity grows to 16 on the
// first Grow, then doubles, or grows by Delta items when Delta is positive.
#pragma once

#include "foundation/StreamUtils.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace vt {

class TDynamicList : public TStreamClass {
public:
  explicit TDynamicList(int itemSize);
  ~TDynamicList() override;
  TDynamicList(const TDynamicList&) = delete;
  TDynamicList& operator=(const TDynamicList&) = delete;

  // Growth step in items; 0 or less doubles the capacity.
  int Delta = 0;

  int Count() const { return count; }
  int Capacity() const { return capacity; }
  int ItemSize() const { return itemSize; }

  // Drops every item and the storage.
  virtual void Clear();
  // Shrinks the storage to Count items.
  virtual void Pack();
  // Keeps the items up to the smaller of old and new capacity; Count drops to n if it was larger.
  void SetCapacity(int n);
  // Raises the capacity first when needed; new items are zero bytes.
  void SetCount(int n);
  // Appends one item slot; the caller fills the slot at Count() - 1.
  void Grow()
  {
    if (count >= capacity) Expand();
    ++count;
  }
  // The item leaves from, the items between shift one place toward from, and the item lands at to.
  void MoveItem(int from, int to);
  // Removes the item at index (nothing is destroyed); later items shift down.
  virtual void Delete(int index);

  // Copies the raw items of another list with the same item size.
  void Assign(const TAssignObject& source) override;
  // int32 Count, then the raw bytes of the items.
  void SaveToStream(TBaseStream& stream) override;
  void LoadFromStream(TBaseStream& stream) override;
  const char* ClassName() const override { return "TDynamicList"; }

protected:
  std::byte* Data() { return data; }
  const std::byte* Data() const { return data; }
  // Raises "List index out of bounds (%d)" unless 0 <= index < limit.
  static void CheckIndex(int index, int limit);

private:
  // Raises the capacity for one more item: by Delta, or doubled.
  void Expand();

  int capacity = 0;
  int itemSize;
  std::byte* data = nullptr;
  int count = 0;
};

// A TDynamicList of plain values (copied as raw bytes, so they must be trivially copyable).
template <class T>
class TTypedList : public TDynamicList {
  static_assert(std::is_trivially_copyable_v<T>, "items are copied and stored as raw bytes");

public:
  TTypedList() : TDynamicList(sizeof(T)) {}

  T& operator[](int index) { return begin()[index]; }
  const T& operator[](int index) const { return begin()[index]; }
  T* begin() { return reinterpret_cast<T*>(Data()); }
  T* end() { return begin() + Count(); }
  const T* begin() const { return reinterpret_cast<const T*>(Data()); }
  const T* end() const { return begin() + Count(); }

  // Appends value and returns its index.
  int Add(const T& value)
  {
    Grow();
    (*this)[Count() - 1] = value;
    return Count() - 1;
  }
};

// A list of pointers to T (one pointer per item). While OwnsObjects is set (the default) the list owns its
// items: Delete, Clear and destruction destroy them through T's virtual destructor; Extract hands one over
// instead. SetCount and SetCapacity below Count drop slots without destroying what they held, so an owning
// list shrinks through Delete or Clear. Subclasses that store their items override SaveToStream and
// LoadFromStream (the raw form of TDynamicList would store addresses, so the defaults here store nothing).
template <class T>
class TDynamicObjectList : public TDynamicList {
  static_assert(std::has_virtual_destructor_v<T> || std::is_final_v<T>,
                "owned items are destroyed through a pointer to T");

public:
  TDynamicObjectList() : TDynamicList(sizeof(T*)) {}
  ~TDynamicObjectList() override { Clear(); }

  bool OwnsObjects = true;

  T* operator[](int index) const { return begin()[index]; }
  T* const* begin() const { return reinterpret_cast<T* const*>(Data()); }
  T* const* end() const { return begin() + Count(); }

  // Appends item and returns its index.
  int Add(T* item)
  {
    Grow();
    Slots()[Count() - 1] = item;
    return Count() - 1;
  }
  // The same for an item that must not leak when growing the list fails.
  int Add(std::unique_ptr<T> item)
  {
    const int index = Add(item.get());
    item.release();
    return index;
  }

  // Stores item at index (0..Count); the items from there on move up one place.
  void Insert(int index, T* item)
  {
    CheckIndex(index, Count() + 1);
    Grow();
    T** slots = Slots();
    for (int i = Count() - 1; i > index; --i) slots[i] = slots[i - 1];
    slots[index] = item;
  }

  // Removes the item at index and, in an owning list, destroys it. The item is out of the list before its
  // destructor runs.
  void Delete(int index) override
  {
    std::unique_ptr<T> removed = Extract(index);
    if (!OwnsObjects) (void)removed.release();
  }

  // Removes the item at index without destroying it and hands it to the caller.
  std::unique_ptr<T> Extract(int index)
  {
    CheckIndex(index, Count());
    T* item = Slots()[index];
    TDynamicList::Delete(index);
    return std::unique_ptr<T>(item);
  }

  // The first index holding item, or -1.
  int IndexOf(const T* item) const
  {
    for (int i = 0; i < Count(); ++i)
      if (begin()[i] == item) return i;
    return -1;
  }

  // Destroys the items of an owning list, then drops the storage. Each slot is emptied before its item is
  // destroyed, so a destructor that looks into the list never meets a destroyed item.
  void Clear() override
  {
    if (OwnsObjects) {
      T** slots = Slots();
      for (int i = 0; i < Count(); ++i) delete std::exchange(slots[i], nullptr);
    }
    TDynamicList::Clear();
  }

  // A list that does not own its items copies the pointers of another object list. An owning list would
  // then share items with the source and destroy them twice, so it accepts only what a subclass's own
  // Assign implements.
  void Assign(const TAssignObject& source) override
  {
    if (!OwnsObjects && dynamic_cast<const TDynamicObjectList*>(&source))
      TDynamicList::Assign(source);
    else
      TAssignObject::Assign(source);
  }

  void SaveToStream(TBaseStream& stream) override {}
  void LoadFromStream(TBaseStream& stream) override {}
  const char* ClassName() const override { return "TDynamicObjectList"; }

private:
  T** Slots() { return reinterpret_cast<T**>(Data()); }
};

} // namespace vt
