// Vector pictures of pages, chosen by the output file's extension: an enhanced metafile through
// our recorder (platform/EmfRecorder.h), SVG through Qt's SVG generator and PDF through Qt's PDF writer.
// Whatever the format, the drawing is handed a canvas whose pixels are those of the raster picture at the
// same resolution, so one drawing serves all of them. The picture is made in memory first; the file is
// written only once it is complete.
#pragma once

#include "platform/Canvas.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt {

enum class TVectorFormat : uint8_t { Emf, Svg, Pdf };

// The vector format of the file's extension (in any case), or none for every other name.
std::optional<TVectorFormat> VectorFormatOf(const std::string& fileName);

struct TVectorPage {
  TSize Pixels;        // the drawing's extent in canvas pixels: the metafile's frame, the SVG's view box
  double Dpi = 96;     // canvas pixels per inch
  double WidthMm = 0;  // the size of the PDF page
  double HeightMm = 0;
  std::string Title;   // UTF-8; SVG and PDF carry it as the document title
};

using TVectorDrawing = std::function<void(TCanvas&)>;

// The file contents of what draw paints. Raises a plain exception when the device refuses the page.
std::vector<uint8_t> PaintVectorPicture(TVectorFormat format, const TVectorPage& page, const TVectorDrawing& draw);

// Writes bytes as fileName through SaveFileSafely (model/SafeFileSave.h).
void SaveFileBytes(const std::vector<uint8_t>& bytes, const std::string& fileName);

} // namespace vt
