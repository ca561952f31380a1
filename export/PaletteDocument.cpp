/*
 * Puts a page-sized rectangle at index 0 of the global layer; the smart pointer frees it if Insert
 * throws and gives it up to the layer once Insert has returned.
 */
#include "export/PaletteDocument.h"

#include "model/DiagramContainer.h"
#include "model/DiagramLayer.h"
#include "objects/RectangleObject.h"

#include <memory>

namespace vt {

void InsertPageBackground(TDiagramContainer& doc, TColor color)
{
  const TDiagramPage& page = *doc[0];
  auto background = std::make_unique<TRectangleObject>();
  background->FillColor = background->LineColor = color;
  background->Bounds = {0, 0, page.Width, page.Height};
  background->Owner = doc.GlobalLayer.get();
  doc.GlobalLayer->Insert(0, background.get());
  background.release();
}

} // namespace vt
