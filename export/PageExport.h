// The drawing context and page description that every export of a page shares: a page drawn in output
// mode on a white sheet at a resolution in dots per inch, with the document's text font, as the editor
// exports it and the batch tool renders it.
#pragma once

#include "export/VectorOutput.h"
#include "model/DrawContext.h"

namespace vt {

class TDiagramContainer;
class TDiagramPage;

// The document's text font; documents without one use the program default, Arial at 10 points.
TFont DocumentFont(const TDiagramContainer& doc);

// Output mode at dpi / 64008 pixels per document unit in both directions, origin (0, 0), for the page of
// pageIndex (0-based) of doc. font must outlive the context.
TDrawContext ExportContext(const TDiagramContainer& doc, const TFont& font, int pageIndex, double dpi);

// The page as a vector drawing describes it: its picture size at the context's scale, the resolution, its
// size in millimetres and its title.
TVectorPage VectorPageOf(const TDiagramPage& page, const TDrawContext& context, double dpi);

} // namespace vt
