// TDynamicList, TTypedList and TDynamicObjectList: growth, moves, storage and ownership.
#include "foundation/DynamicLists.h"
#include "foundation/Errors.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vt {
namespace {

using test::Fill;
using test::MessageOf;
using test::TRecordingStream;

// Copies the items between begin() and end() into a vector, so a test can compare a whole list in
// one EXPECT_EQ. Spare capacity is not visible through it.
template <class List>
std::vector<int> Values(const List& list)
{
  return std::vector<int>(list.begin(), list.end());
}

void AddAll(TTypedList<int>& list, std::initializer_list<int> values)
{
  for (int v : values) list.Add(v);
}

TEST(DynamicList, CapacityGrowth)
{
  struct Case { int delta; std::vector<int> capacities; };  // capacity after items 1, 16, 17, 33
  const Case cases[] = {
    {0, {16, 16, 32, 64}},
    {-1, {16, 16, 32, 64}},
    {10, {10, 20, 20, 40}},  // a set Delta also decides the first capacity
  };
  // With Delta 0 the list starts at 16 and doubles at items 17 and 33. With Delta 10 it doubles at
  // items 11 and 21, so items 16 and 17 both see 20 and item 33 sees 40.
  for (const auto& c : cases) {
    TTypedList<int> list;
    // Set while the list is still empty, because the first allocation already depends on it.
    list.Delta = c.delta;
    std::vector<int> seen;
    for (int i = 1; i <= 33; ++i) {
      list.Add(i);
      if (i == 1 || i == 16 || i == 17 || i == 33) seen.push_back(list.Capacity());
    }
    EXPECT_EQ(seen, c.capacities) << "Delta " << c.delta;
    EXPECT_EQ(list[32], 33);
  }
}

TEST(DynamicList, CapacityCountAndPack)
{
  TTypedList<int> list;
  AddAll(list, {1, 2, 3, 4, 5});
  // A capacity below the count cuts the list: of five items the first three stay.
  list.SetCapacity(3);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
  list.SetCount(6);  // new items are zero
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 0, 0, 0}));
  // Creates slack first, so that Pack has something to give back: 20 slots shrink to the 6 in use.
  list.SetCapacity(20);
  list.Pack();
  EXPECT_EQ(list.Capacity(), 6);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_THROW(list.SetCapacity(-1), Exception);
}

// Items of an odd size, so that moves are checked for more than pointer-sized items.
struct Triple {
  int a, b, c;
  bool operator==(const Triple&) const = default;
};

TEST(DynamicList, MoveItemAndDelete)
{
  // The target is the item's index after the move. For {1, 3}, taking out item 1 leaves 0, 2, 3,
  // 4, and putting it back at index 3 gives 0, 2, 3, 1, 4.
  struct Case { int from, to; std::vector<int> order; };
  const Case cases[] = {
    {0, 4, {1, 2, 3, 4, 0}},
    {4, 0, {4, 0, 1, 2, 3}},
    {1, 3, {0, 2, 3, 1, 4}},
    {3, 1, {0, 3, 1, 2, 4}},
    {2, 2, {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    TTypedList<Triple> list;
    // All three fields derive from i, so an item moved only in part would not compare equal.
    for (int i = 0; i < 5; ++i) list.Add({i, i * 10, -i});
    list.MoveItem(c.from, c.to);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(list[i], (Triple{c.order[i], c.order[i] * 10, -c.order[i]})) << c.from << " -> " << c.to;
  }

  TTypedList<int> list;
  AddAll(list, {0, 1, 2, 3});
  list.Delete(1);
  // Indexes shift after the first Delete: the list is now 0, 2, 3, so index 2 removes the 3.
  list.Delete(2);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 2}));
  EXPECT_EQ(MessageOf<Exception>([&] { list.Delete(2); }), "List index out of bounds (2)");
  EXPECT_THROW(list.MoveItem(0, 5), Exception);
  EXPECT_THROW(list.MoveItem(-1, 0), Exception);
}

TEST(DynamicList, StoredForm)
{
  TTypedList<int> list;
  AddAll(list, {7, -1, 300});
  TMemStream stream;
  list.SaveToStream(stream);
  // A 32-bit count and then the raw items, all little-endian: 300 is 0x012C and is stored as 2C 01
  // 00 00.
  const unsigned char expected[] = {3, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0};
  stream.Seek(0);
  EXPECT_EQ(test::Rest(stream), std::string(std::begin(expected), std::end(expected)));

  stream.Seek(0);
  TTypedList<int> loaded;
  // Starts out longer than the stored list, so leftovers or appending would show.
  AddAll(loaded, {9, 9, 9, 9, 9});
  loaded.LoadFromStream(stream);
  EXPECT_EQ(Values(loaded), Values(list));

  TMemStream empty;
  // Without strict mode the missing count raises no error, and loading still drops the earlier
  // items.
  empty.SetStrict(false);
  loaded.LoadFromStream(empty);
  EXPECT_EQ(loaded.Count(), 0);
}

TEST(DynamicList, CorruptCountsAreNeverAllocated)
{
  // About 500 million items claimed, 10 bytes present.
  TRecordingStream stream;
  Fill(stream, std::string("\xF0\xFF\xFF\x1F", 4) + std::string(10, 'x'));
  TTypedList<int> list;
  EXPECT_THROW(list.LoadFromStream(stream), EInOutError);
  EXPECT_LE(stream.LargestRead(), 0x10000);
  // After the failed load the list may hold room for at most one 64 KiB step, which is 16384
  // four-byte items.
  EXPECT_LE(list.Capacity(), 0x10000 / 4);

  stream.Seek(0);
  stream.SetStrict(false);
  list.LoadFromStream(stream);
  EXPECT_EQ(list.Count(), 2);  // only whole items count

  TMemStream negative;
  // As a signed 32-bit count this is -1, which has its own message, distinct from a short read.
  Fill(negative, std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(MessageOf<EInOutError>([&] { list.LoadFromStream(negative); }), "Corrupt data: negative length");
}

TEST(DynamicList, AssignCopiesListsOfTheSameItemSize)
{
  TTypedList<int> source;
  AddAll(source, {1, 2, 3});
  TTypedList<int> copy;
  AddAll(copy, {5});
  copy.Assign(source);
  EXPECT_EQ(Values(copy), Values(source));

  TTypedList<Triple> other;
  // The items are 12 and 4 bytes long, so the copy is refused. Both lists report the class name
  // TDynamicList.
  EXPECT_EQ(MessageOf<Exception>([&] { other.Assign(source); }), "Cannot assign TDynamicList to TDynamicList");
}

// An item that reports its destruction and checks that it has left its list by then.
class TShape {
public:
  TShape(int& destroyed, const TDynamicObjectList<TShape>* list = nullptr) : destroyed(destroyed), list(list) {}
  virtual ~TShape()
  {
    // The counter belongs to the test and is held by reference, so it has to be declared before
    // the list that destroys the shapes.
    ++destroyed;
    if (list) {
      EXPECT_EQ(list->IndexOf(this), -1);
    }
  }

private:
  int& destroyed;
  const TDynamicObjectList<TShape>* list;
};

// The way the document model builds its lists: a subclass with its own item type.
class TShapes : public TDynamicObjectList<TShape> {
public:
  // This name appears in the error text of a refused Assign.
  const char* ClassName() const override { return "TShapes"; }
};

TEST(DynamicObjectList, GrowsFrom16To32)
{
  int destroyed = 0;
  TShapes shapes;
  shapes.Add(new TShape(destroyed));
  EXPECT_EQ(shapes.Capacity(), 16);
  for (int i = 1; i < 16; ++i) shapes.Add(std::make_unique<TShape>(destroyed));
  EXPECT_EQ(shapes.Capacity(), 16);
  shapes.Add(new TShape(destroyed));
  EXPECT_EQ(shapes.Capacity(), 32);
  EXPECT_EQ(shapes.Count(), 17);
}

TEST(DynamicObjectList, InsertIndexOfAndIteration)
{
  int destroyed = 0;
  TShapes shapes;
  TShape* a = new TShape(destroyed);
  TShape* b = new TShape(destroyed);
  TShape* c = new TShape(destroyed);
  shapes.Insert(0, b);
  shapes.Insert(0, a);
  EXPECT_EQ(shapes.Add(c), 2);
  TShape* d = new TShape(destroyed);
  shapes.Insert(3, d);  // at the end
  // With four items, 4 is the last valid insert position. Passing nullptr leaves nothing to leak
  // when the call throws.
  EXPECT_THROW(shapes.Insert(5, nullptr), Exception);

  std::vector<TShape*> seen;
  for (TShape* shape : shapes) seen.push_back(shape);
  EXPECT_EQ(seen, (std::vector<TShape*>{a, b, c, d}));
  EXPECT_EQ(shapes.IndexOf(c), 2);
  EXPECT_EQ(shapes.IndexOf(nullptr), -1);
  shapes.MoveItem(0, 3);
  EXPECT_EQ(shapes[3], a);
}

TEST(DynamicObjectList, OwnershipOnDeleteExtractClearAndDestruction)
{
  int destroyed = 0;
  {
    TShapes shapes;
    // Each shape knows its list, so its destructor also checks that the list removed the entry
    // before destroying the object.
    for (int i = 0; i < 5; ++i) shapes.Add(new TShape(destroyed, &shapes));
    shapes.Delete(1);
    EXPECT_EQ(destroyed, 1);
    // Extract passes ownership to the caller: the count drops to 3 but nothing is destroyed until
    // taken is reset.
    std::unique_ptr<TShape> taken = shapes.Extract(0);
    EXPECT_EQ(shapes.Count(), 3);
    EXPECT_EQ(destroyed, 1);
    taken.reset();
    // Destroys the three remaining shapes, which with the deleted and the extracted one makes 5.
    shapes.Clear();
    EXPECT_EQ(destroyed, 5);
    shapes.Add(new TShape(destroyed, &shapes));
  }
  EXPECT_EQ(destroyed, 6);  // the destructor destroys what is left

  // Lives on the stack, so a list that deleted it would corrupt memory. It is listed twice to show
  // that a non-owning list accepts duplicates, and its own destruction comes after the last check.
  TShape kept(destroyed);
  {
    TShapes references;
    references.OwnsObjects = false;
    references.Add(&kept);
    references.Add(&kept);
    references.Delete(0);
  }
  EXPECT_EQ(destroyed, 6);
}

TEST(DynamicObjectList, OnlyNonOwningListsCopyPointers)
{
  int destroyed = 0;
  TShapes owner;
  owner.Add(new TShape(destroyed));
  TShapes view;
  view.OwnsObjects = false;
  view.Assign(owner);
  EXPECT_EQ(view[0], owner[0]);

  TShapes secondOwner;  // sharing the items would destroy them twice
  EXPECT_EQ(MessageOf<Exception>([&] { secondOwner.Assign(owner); }), "Cannot assign TShapes to TShapes");
  TTypedList<int64_t> numbers;  // same item size as a pointer, but no object list
  EXPECT_THROW(view.Assign(numbers), Exception);
  // The refused Assign leaves the earlier contents in place.
  EXPECT_EQ(view.Count(), 1);
}

} // namespace
} // namespace vt
