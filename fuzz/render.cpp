// Fuzz target for drawing: a document that loads has its first page rendered as the batch tool renders it,
// as a raster picture with antialiasing and as each vector drawing (EMF, SVG, PDF) into memory, so that every
// object class draws whatever values its record can hold. The resolution is low, and pages whose picture
// would exceed a million pixels are drawn at a resolution that brings them down to it, so one run stays
// short whatever the page size claims.
#include "GuiFuzzing.h"
#include "LoadInput.h"

#include "export/PageExport.h"
#include "export/VectorOutput.h"
#include "foundation/Errors.h"
#include "model/DiagramContainer.h"
#include "render/PageRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::EnsureGui();
  TDiagramContainer doc;
  if (!fuzz::LoadInput(doc, data, size)) return 0;
  if (doc.Count() == 0) return 0;  // a document may hold no page
  TDiagramPage& page = *doc[0];
  constexpr double MaxPixels = 1 << 20;
  const double pixelsAt10Dpi = std::max(1.0, double(page.Width) * 10 / 64008) * std::max(1.0, double(page.Height) * 10 / 64008);
  const double dpi = std::clamp(10 * std::sqrt(MaxPixels / pixelsAt10Dpi), 1e-6, 10.0);
  const TFont font = DocumentFont(doc);
  const TDrawContext context = ExportContext(doc, font, 0, dpi);
  try {
    RenderPagePicture(page, context, true);
  } catch (const Exception&) {
  }
  for (const TVectorFormat format : {TVectorFormat::Emf, TVectorFormat::Svg, TVectorFormat::Pdf}) {
    try {
      PaintVectorPicture(format, VectorPageOf(page, context, dpi), [&](TCanvas& canvas) { DrawPagePasses(page, canvas, context); });
    } catch (const Exception&) {
    }
  }
  return 0;
}
