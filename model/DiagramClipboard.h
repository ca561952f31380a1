// The program's own clipboard format: a 32-bit little-endian length L, then the L bytes of a selection
// record (DiagramLayer.h), the objects exactly as they were copied, with their glue among each other.
//
// The block may come from another program, or from another build of this one, so nothing in it is taken
// on trust: the length must lie within the block, the record is read through a stream that ends at the
// length, and a block that fails anywhere leaves the layer exactly as it was. A record of no objects
// changes nothing at all, not even the selection.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vt {

class TDiagramLayer;

// The clipboard block of a selection record.
std::vector<uint8_t> DiagramClipboardBlock(std::span<const uint8_t> record);

// Appends the objects of a clipboard block to layer and selects exactly those; returns how many there
// were. A block whose length does not fit raises "Damaged clipboard data"; a record that is cut short or
// corrupt raises the error of its reader; a record that would take the layer past 65535 objects raises
// "A layer holds at most 65535 objects"; in each case the layer is left as it was. A record of no objects
// returns 0 and changes nothing.
int PasteDiagramBlock(TDiagramLayer& layer, std::span<const uint8_t> block);

// Raises "A layer holds at most 65535 objects" when count more objects would not fit in layer.
void CheckRoomForObjects(const TDiagramLayer& layer, int count);

} // namespace vt
