/*
 * Loads a drawing from either kind of file: a palette is laid out on the first page over a
 * background, and other files go to the container's own loader.
 */
#include "tools/vantrel-convert/DiagramFiles.h"

#include "export/PaletteDocument.h"
#include "model/DiagramContainer.h"
#include "model/TemplateObjects.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace vt {

bool IsPaletteFileName(const std::string& file)
{
  std::string extension = std::filesystem::path(file).extension().string();
  // Lower-casing makes "A.VTP" count as a palette too.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".vtp";
}

void LoadDrawing(const std::string& file, TDiagramContainer& doc)
{
  if (!IsPaletteFileName(file)) {
    doc.LoadFromFile(file);
    return;
  }
  TTemplateSheet sheet;
  sheet.LoadFromFile(file);
  // The container must already have a page when it is passed in.
  sheet.PlaceOnPage(*doc[0]);
  InsertPageBackground(doc, PaletteBackgroundColor);
}

} // namespace vt
