// Exporting pages into files: the drawing context every export shares (a page drawn in output mode on a
// white sheet at a resolution in dots per inch, with the document's text font), and the export itself, in
// the format of the file's extension: any raster format the image library writes, rendered in bands by
// the antialiasing renderer (BandedPicture.h), or a vector drawing (VectorOutput.h), drawn plainly with
// the same passes. The editor's Export page and the batch tool's render both come here.
//
// Nothing is drawn before the format and the size of every picture are known to be fine, and the file is
// written through the safe save, so a failed export leaves an existing file as it was.
#pragma once

#include "export/VectorOutput.h"
#include "model/DrawContext.h"

#include <span>
#include <string>

namespace vt {

class TDiagramContainer;
class TDiagramPage;

// The document's text font; documents without one use the program default, Arial at 10 points.
TFont DocumentFont(const TDiagramContainer& doc);

// Output mode at dpi / 64008 pixels per document unit in both directions, origin (0, 0), for the page of
// pageIndex (0-based) of doc. font must outlive the context.
TDrawContext ExportContext(const TDiagramContainer& doc, const TFont& font, int pageIndex, double dpi);

// The size of the page's picture at the context's scale: round(width x ScaleX) by round(height x ScaleY)
// pixels, at least one of each, computed without overflow. Raises ELinearBitmap "Picture too large (limit
// N M pixels)" beyond the picture limit (foundation/InputLimits.h), and "Picture too large: W x H pixels"
// for a side beyond what drawing coordinates reach.
TSize ExportPictureSize(const TDiagramPage& page, const TDrawContext& context);
// The same checks for a picture of width x height pixels (whole numbers of at least 1, or not finite).
TSize CheckedPictureSize(double width, double height);

// The page as a vector drawing describes it: its picture size at the context's scale, the resolution, its
// size in millimetres and its title.
TVectorPage VectorPageOf(const TDiagramPage& page, const TDrawContext& context, double dpi);

// The passes of a page that output draws plainly, onto any canvas (printers, vector drawings): the shadows
// in their mode when the document casts them, then the global stencil and the layers in the context's
// mode. The sheet is left to the caller.
void DrawPagePasses(TDiagramPage& page, TCanvas& canvas, const TDrawContext& context);

struct TExportOptions {
  double Dpi = 96;
  bool Antialias = true;  // raster pictures only; vector drawings are always plain
  // The document title of SVG and PDF files; empty gives the title of the first page exported.
  std::string Title;
};

// The save dialog's filter of everything ExportPages writes: the image library's formats, SVG and PDF.
std::string ExportSaveFilter();

// Raises EUnsupportedFileFormat "Unsupported file format: EXT" unless fileName's extension is a vector
// format or one the image library writes.
void CheckExportFormat(const std::string& fileName);

// Raises as ExportPictureSize when the picture of any of the pages (0-based indices of doc) at dpi is too
// large.
void CheckExportSizes(const TDiagramContainer& doc, std::span<const int> pages, double dpi);

// Writes the pages into fileName in the format of its extension: PDF holds all of them, one PDF page each;
// every other format takes exactly one page. Checks format and sizes first, as above.
void ExportPages(TDiagramContainer& doc, std::span<const int> pages, const std::string& fileName,
                 const TExportOptions& options);

} // namespace vt
