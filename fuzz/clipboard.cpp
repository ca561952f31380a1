// Fuzz target for the selection record, the payload of the program's clipboard format: pasted into a layer
// that already holds objects (so the glue indices are offset), then copied again and pasted once more. Every
// object class of the program can appear in it.
#include "InputBudgets.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "model/DiagramLayer.h"
#include "objects/RectangleObject.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::UseSmallLimits();
  TDiagramLayer layer;
  for (int i = 0; i < 3; ++i) layer.AddObject(std::make_unique<TRectangleObject>());
  try {
    TMemBlockStream input(data, static_cast<int64_t>(size));
    layer.LoadAndSelect(input);
  } catch (const Exception&) {
    if (layer.Count() != 3) std::abort();  // a failed paste leaves the layer as it was
    return 0;
  }
  TMemStream record;
  layer.SaveSelection(record);
  record.Seek(0);
  TDiagramLayer again;
  again.LoadAndSelect(record);
  if (again.Count() != layer.Count() - 3) std::abort();
  return 0;
}
