// Which reader a file named on the command line gets. As in the editor, the name decides: a ".vtp" file (in
// any case) is a template palette and anything else a document, so a palette renamed to ".vtl" is
// refused as "Invalid diagram" and a document renamed to ".vtp" as "Invalid template palette", never
// quietly read as the other kind.
#pragma once

#include <string>

namespace vt {

class TDiagramContainer;

bool IsPaletteFileName(const std::string& file);

// Reads file into doc, a new document: a document as it is, a palette laid out as one page of the sheet's
// size holding its templates, on the palette background.
void LoadDrawing(const std::string& file, TDiagramContainer& doc);

} // namespace vt
