// Fuzz target for the program's clipboard format as another program could put it on the clipboard: a
// length, then a selection record in which every object class of the program can appear. The block is
// pasted into a layer that already holds objects (so the glue indices are offset); a block that fails must
// leave that layer exactly as it was. What was pasted is copied again and pasted once more.
#include "InputBudgets.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "model/DiagramClipboard.h"
#include "model/DiagramLayer.h"
#include "objects/RectangleObject.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace vt;

namespace {

std::vector<uint8_t> LayerBytes(TDiagramLayer& layer)
{
  TMemStream bytes;
  layer.SaveToStream(bytes);
  return MemStreamBytes(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::UseSmallLimits();
  TDiagramLayer layer;
  for (int i = 0; i < 3; ++i) layer.AddObject(std::make_unique<TRectangleObject>());
  const std::vector<uint8_t> before = LayerBytes(layer);
  int pasted = 0;
  try {
    pasted = PasteDiagramBlock(layer, std::span(data, size));
  } catch (const Exception&) {
    if (LayerBytes(layer) != before) std::abort();  // a failed paste leaves the layer as it was
    return 0;
  }
  if (layer.Count() != 3 + pasted) std::abort();
  TMemStream record;
  layer.SaveSelection(record);
  TDiagramLayer again;
  if (pasted > 0 && PasteDiagramBlock(again, DiagramClipboardBlock(MemStreamBytes(record))) != pasted) std::abort();
  return 0;
}
