// The JSON description of a document (or palette) that `vantrel-convert info` prints: the document fields, every page
// with its layers, the global layer, and every object with its tag, class, stored rectangle, the property
// values of its mask and the fields its class reports (connector glue, curve points, group members, ...).
// Stored 8-bit strings are Windows-1252 and come out as UTF-8. The text is written to out as the document
// is walked, so its size costs no memory.
#pragma once

#include <iosfwd>

namespace vt {

class TDiagramContainer;
class TTemplateSheet;

void WriteDocumentJson(const TDiagramContainer& doc, std::ostream& out);
// A palette: its format, version, SheetWidth, NextY and objects, described as a layer's objects are.
void WritePaletteJson(const TTemplateSheet& sheet, std::ostream& out);

} // namespace vt
