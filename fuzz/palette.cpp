// Fuzz target for the template palette reader (".vtp"): header, compressed body, sheet fields and the object
// list with every object class of the program. A palette that loads must save and load again.
#include "LoadInput.h"

#include "foundation/MemStream.h"
#include "model/TemplateObjects.h"

#include <cstdint>
#include <cstdlib>

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TTemplateSheet sheet;
  if (!fuzz::LoadInput(sheet, data, size)) return 0;
  TMemStream saved;
  sheet.SaveToStream(saved);
  saved.Seek(0);
  TTemplateSheet again;
  again.LoadFromStream(saved);
  if (again.Count() != sheet.Count()) std::abort();
  return 0;
}
