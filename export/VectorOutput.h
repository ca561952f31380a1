// Vector drawings of pages, chosen by the output file's extension: enhanced and Windows metafiles through
// our recorders (platform/EmfRecorder.h, platform/WmfRecorder.h), SVG through our streaming device
// (SvgOutput.h) and PDF through Qt's PDF writer. Whatever the format, the drawing is handed a canvas whose
// pixels are those of the raster picture at the same resolution, so one drawing serves all of them.
//
// SVG and PDF go to their stream while they are drawn (the PDF writer holds one page at a time); the
// metafiles state their size in their headers and are written once complete. A failure while drawing,
// memory running out included, ends the device's painting first and is raised afterwards, never from a
// destructor.
#pragma once

#include "platform/Canvas.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vt {

class TBaseStream;

enum class TVectorFormat : uint8_t { Emf, Wmf, Svg, Pdf };

// The vector format of the file's extension (in any case), or none for every other name.
std::optional<TVectorFormat> VectorFormatOf(const std::string& fileName);

struct TVectorPage {
  TSize Pixels;        // the drawing's extent in canvas pixels: the metafile's frame, the SVG's view box
  double Dpi = 96;     // canvas pixels per inch
  double WidthMm = 0;  // the size of the PDF page
  double HeightMm = 0;
  std::string Title;   // UTF-8; SVG and PDF carry the first page's as the document title
};

using TVectorDrawing = std::function<void(TCanvas& canvas)>;
// Draws page index of the pages onto the canvas.
using TVectorPagesDrawing = std::function<void(size_t index, TCanvas& canvas)>;

// Writes the pages into out: a PDF holds one PDF page for each, the other formats one picture of the
// single page they are given. Raises a plain exception when the device refuses a page, EMetafileError
// when a Windows metafile cannot hold it.
void WriteVectorPages(TVectorFormat format, TBaseStream& out, std::span<const TVectorPage> pages,
                      const TVectorPagesDrawing& draw);

// The file contents of one page in memory, for copies that go elsewhere than into a file.
std::vector<uint8_t> PaintVectorPicture(TVectorFormat format, const TVectorPage& page, const TVectorDrawing& draw);

} // namespace vt
