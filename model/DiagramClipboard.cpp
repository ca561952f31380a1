#include "model/DiagramClipboard.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/TextFormat.h"
#include "model/DiagramLayer.h"

namespace vt {

namespace {

constexpr size_t LengthBytes = 4;
// The selection record starts with the layer's attribute (int32) and the object count (uint16).
constexpr size_t CountOffset = 4;

uint32_t LittleEndian32(const uint8_t* p)
{
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

std::vector<uint8_t> DiagramClipboardBlock(std::span<const uint8_t> record)
{
  std::vector<uint8_t> block(LengthBytes);
  for (size_t i = 0; i < LengthBytes; ++i) block[i] = static_cast<uint8_t>(uint64_t(record.size()) >> (8 * i));
  block.insert(block.end(), record.begin(), record.end());
  return block;
}

void CheckRoomForObjects(const TDiagramLayer& layer, int count)
{
  if (int64_t(layer.Count()) + count > TDiagramLayer::MaxStoredCount)
    throw Exception(LookupString("A layer holds at most 65535 objects"));
}

int PasteDiagramBlock(TDiagramLayer& layer, std::span<const uint8_t> block)
{
  // The length is signed in the format; a negative one is as wrong as one past the block.
  if (block.size() < LengthBytes) throw Exception(LookupString("Damaged clipboard data"));
  const int64_t length = int32_t(LittleEndian32(block.data()));
  if (length < 0 || length > int64_t(block.size() - LengthBytes)) throw Exception(LookupString("Damaged clipboard data"));
  const std::span<const uint8_t> record = block.subspan(LengthBytes, size_t(length));
  // A record too short to hold its count is read, so that it fails as a short record does.
  if (record.size() >= CountOffset + 2) {
    const int count = record[CountOffset] | record[CountOffset + 1] << 8;
    if (count == 0) return 0;
    CheckRoomForObjects(layer, count);
  }
  TMemBlockStream stream(static_cast<const void*>(record.data()), int64_t(record.size()));
  const int before = layer.Count();
  layer.LoadAndSelect(stream);
  return layer.Count() - before;
}

} // namespace vt
