// The program's clipboard block as another program could leave it: lengths that do not fit, records cut
// short or holding no objects, and layers that would overflow. None of them may change the layer.
#include "tests/support/SavedBytes.h"
#include "tests/support/TestObjects.h"

#include "foundation/Errors.h"
#include "foundation/MemStreamBytes.h"
#include "model/DiagramClipboard.h"
#include "model/DiagramLayer.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// A layer of two boxes, the second selected, and its bytes as a snapshot stores them.
struct TTarget {
  TDiagramLayer Layer;
  TTarget()
  {
    AddBox(Layer, {0, 0, 10, 10});
    AddBox(Layer, {20, 0, 30, 10}, true);
  }
  std::vector<uint8_t> Bytes() { return SavedBytes(Layer); }
  std::vector<bool> Selection() const
  {
    std::vector<bool> selected;
    for (const TBaseObject* object : Layer) selected.push_back(object->Selected);
    return selected;
  }
};

// Builds a block from the selected objects of the source; those not selected are left out.
std::vector<uint8_t> BlockOf(TDiagramLayer& source)
{
  TMemStream record;
  source.SaveSelection(record);
  return DiagramClipboardBlock(MemStreamBytes(record));
}

// Overwrites the length in the first four bytes, lowest byte first: 0x0102 is stored as 02 01 00
// 00. The block must already have four bytes.
void SetLength(std::vector<uint8_t>& block, uint32_t length)
{
  for (int i = 0; i < 4; ++i) block[size_t(i)] = uint8_t(length >> (8 * i));
}

TEST(ClipboardBlock, HoldsTheRecordBehindItsLengthAndPastesIt)
{
  TTestClasses classes;
  TDiagramLayer source;
  AddBox(source, {0, 0, 5, 5}, true).Name = "copied";
  AddBox(source, {0, 0, 5, 5});
  std::vector<uint8_t> block = BlockOf(source);
  TMemStream record;
  source.SaveSelection(record);
  ASSERT_EQ(block.size(), size_t(record.GetSize()) + 4);
  EXPECT_EQ(block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24, record.GetSize());

  // Bytes past the record (a program that rounds its blocks up) are not read.
  block.resize(block.size() + 16, 0xEE);
  TTarget target;
  // The result is the number of objects added. They go behind the existing ones and become the new
  // selection, so the box that was selected before is not any more.
  EXPECT_EQ(PasteDiagramBlock(target.Layer, block), 1);
  ASSERT_EQ(target.Layer.Count(), 3);
  EXPECT_EQ(target.Layer[2]->Name, "copied");
  EXPECT_EQ(target.Selection(), (std::vector<bool>{false, false, true}));
}

TEST(ClipboardBlock, DamagedBlocksLeaveTheLayerAsItWas)
{
  TTestClasses classes;
  TDiagramLayer source;
  AddBox(source, {0, 0, 5, 5}, true);
  AddBox(source, {0, 0, 5, 5}, true);
  const std::vector<uint8_t> good = BlockOf(source);
  const uint32_t length = uint32_t(good.size() - 4);

  // Changes the declared length and leaves the bytes behind it alone, so the two disagree.
  auto withLength = [&](uint32_t l) {
    std::vector<uint8_t> b = good;
    SetLength(b, l);
    return b;
  };
  // Shortens the record and declares the shorter length. The block is then consistent in itself,
  // and the error has to come from reading the objects.
  auto cutTo = [&](size_t recordBytes) {
    std::vector<uint8_t> b(good.begin(), good.begin() + 4 + long(recordBytes));
    SetLength(b, uint32_t(recordBytes));
    return b;
  };
  std::vector<uint8_t> badTag = good;
  // Skips the length (4 bytes), then the layer attribute (4) and the object count (2).
  badTag[4 + 6] = 13;  // the first object's type tag

  struct Case { const char* what; std::vector<uint8_t> block; const char* message; };
  // The first three cases fail on the length itself: two bytes cannot hold it, one points a byte
  // too far, and 0xFFFFFFF0 is -16 as a signed number. In the next three the length fits, but the
  // record ends too early. Cutting to 5 bytes, for example, leaves the attribute and half of the
  // count.
  const Case cases[] = {
    {"no length", {1, 0}, "Damaged clipboard data"},
    {"length past the block", withLength(length + 1), "Damaged clipboard data"},
    {"negative length", withLength(0xFFFFFFF0u), "Damaged clipboard data"},
    {"length cutting into the second object", withLength(length - 3), "Error reading from stream - TMemBlockStream"},
    {"record without its count", cutTo(5), "Error reading from stream - TMemBlockStream"},
    {"record cut after the first object", cutTo(length - 10), "Error reading from stream - TMemBlockStream"},
    {"unknown object tag", badTag, "Invalid diagram"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTarget target;
    const std::vector<uint8_t> before = target.Bytes();
    try {
      PasteDiagramBlock(target.Layer, c.block);
      ADD_FAILURE() << "pasted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // An error in the second object comes after the first was read, so nothing may be added or
    // deselected until the whole record has been read.
    EXPECT_EQ(target.Bytes(), before);
    EXPECT_EQ(target.Selection(), (std::vector<bool>{false, true}));
  }
}

TEST(ClipboardBlock, ARecordOfNoObjectsChangesNothing)
{
  TTestClasses classes;
  TDiagramLayer empty;
  TTarget target;
  const std::vector<uint8_t> before = target.Bytes();
  // An empty record is no error: the call returns 0 instead of raising.
  EXPECT_EQ(PasteDiagramBlock(target.Layer, BlockOf(empty)), 0);
  EXPECT_EQ(target.Bytes(), before);
  EXPECT_EQ(target.Selection(), (std::vector<bool>{false, true})) << "the selection stays too";
}

TEST(ClipboardBlock, ALayerIsNotFilledPastWhatItCanStore)
{
  TTestClasses classes;
  TDiagramLayer source;
  AddBox(source, {}, true);
  AddBox(source, {}, true);
  const std::vector<uint8_t> block = BlockOf(source);
  TDiagramLayer full;
  // Fills the layer to 65534. Two more would make 65536, one too many, and the paste must be
  // refused whole and not add the one box that still fits.
  for (int i = 0; i < TDiagramLayer::MaxStoredCount - 1; ++i) AddBox(full, {});
  try {
    PasteDiagramBlock(full, block);
    ADD_FAILURE() << "pasted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "A layer holds at most 65535 objects");
  }
  EXPECT_EQ(full.Count(), TDiagramLayer::MaxStoredCount - 1);
  // Now 65533 + 2 = 65535, which just fits.
  full.Delete(0);
  EXPECT_EQ(PasteDiagramBlock(full, block), 2) << "up to the limit itself";
}

} // namespace
} // namespace vt::test
