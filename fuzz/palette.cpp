// Fuzz target for the template palette reader (".vtp"): header, compressed body, sheet fields and the object
// list with every object class of the program. A palette that loads is laid out as a page and loses its
// first template, and must then save and load again.
#include "LoadInput.h"

#include "foundation/MemStream.h"
#include "model/DiagramLayer.h"
#include "model/DiagramPage.h"
#include "model/TemplateObjects.h"

#include <cstdint>
#include <cstdlib>

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TTemplateSheet sheet;
  if (!fuzz::LoadInput(sheet, data, size)) return 0;
  // What the editor and the batch tool do with a palette: lay it out as a page, take a template out (which
  // renumbers the glue of the rest) and measure the sheet again.
  TDiagramPage page;
  page.Reset(nullptr);
  try {
    sheet.PlaceOnPage(page);
  } catch (const Exception&) {
    // A template that cannot be copied is refused with the system's error, before the page changes.
    if ((*page[0]).Count() != 0) std::abort();
  }
  if (sheet.Count() > 0) sheet.RemoveTemplate(sheet[0]);
  sheet.UpdateNextY();
  TMemStream saved;
  sheet.SaveToStream(saved);
  saved.Seek(0);
  TTemplateSheet again;
  again.LoadFromStream(saved);
  if (again.Count() != sheet.Count()) std::abort();
  return 0;
}
