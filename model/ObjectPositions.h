// Where the objects of a list stand, for operations that ask it of many objects at once.
//
// A glued connector end stores its target as a list index, and a selection record as the target's place
// among the selected objects. Asking the list for either is a scan, which is fine for one question and
// quadratic when every connector of a large layer asks. An operation that walks the whole list (writing
// a record, storing every link index) therefore opens a TObjectPositionScope on it: the first question
// then builds, in one pass, a table from object to list position and the count of selected objects before
// each position, and every further question is a lookup. The table is dropped with the scope; the list
// must not change while the scope is open (none of these operations change it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

class TBaseObject;
class TBaseObjectList;

class TObjectPositions {
public:
  explicit TObjectPositions(const TBaseObjectList& list);

  // The list position of obj; -1 when it is not in the list.
  int PositionOf(const TBaseObject* obj) const;
  // The number of selected objects before obj; -1 when obj is not selected or not in the list.
  int SelectedIndexOf(const TBaseObject* obj) const;

private:
  // Open addressing over a power-of-two table at most half full; an empty slot has no object.
  struct TSlot {
    const TBaseObject* Object = nullptr;
    int32_t Position = -1;
  };
  size_t SlotOf(const TBaseObject* obj) const;

  std::vector<TSlot> slots_;
  unsigned shift_ = 0;
  std::vector<int32_t> selectedBefore_;
};

// Opens a position table on list for its lifetime; the table is built at the first question. Scopes nest:
// an inner one on the same list shares the outer one's table.
class TObjectPositionScope {
public:
  explicit TObjectPositionScope(const TBaseObjectList& list);
  ~TObjectPositionScope();
  TObjectPositionScope(const TObjectPositionScope&) = delete;
  TObjectPositionScope& operator=(const TObjectPositionScope&) = delete;

private:
  const TBaseObjectList& list_;
  bool opened_;
};

} // namespace vt
