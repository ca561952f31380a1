// vantrel-convert info FILE: the JSON description of a document on standard output, written as the loaded
// document is walked.
#include "foundation/FileStream.h"
#include "foundation/TextFormat.h"
#include "model/DiagramContainer.h"
#include "model/DocumentFile.h"
#include "model/TemplateObjects.h"
#include "tools/vantrel-convert/DocumentJson.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <ostream>

namespace vt {

namespace {

int RunInfo(std::span<const std::string> args, std::ostream& out);

// Palettes are told from documents by their signature, so a renamed file is still described as what it is.
bool IsPaletteFile(const std::string& file)
{
  TFileStream stream(file, fmRead | fmShareRead | fmShareWrite);
  stream.SetStrict(false);
  char header[4] = {};
  return stream.Read(header, 4) == 4 && header[0] == 3 &&
         std::string_view(header + 1, 3) == PaletteSignature;
}

const TSubcommand Info{
    "info", "FILE",
    "print a JSON description of the document (.vtl) or palette (.vtp) FILE on standard output:\n"
    "its font, pages, layers and every object with its tag, class, Bounds and property values",
    RunInfo};
const TSubcommandRegistrar registrar{Info};

int RunInfo(std::span<const std::string> args, std::ostream& out)
{
  ExpectArguments(Info, args, 1);
  const std::string& file = args[0];
  bool palette = false;
  ForFile(file, [&] { palette = IsPaletteFile(file); });
  // Everything that can go wrong with the file happens while it loads, before the first byte is written.
  if (palette) {
    TTemplateSheet sheet;
    ForFile(file, [&] { sheet.LoadFromFile(file); });
    ForFile(file, [&] { WritePaletteJson(sheet, out); });
  } else {
    TDiagramContainer doc;
    ForFile(file, [&] { doc.LoadFromFile(file); });
    ForFile(file, [&] { WriteDocumentJson(doc, out); });
  }
  out.flush();
  if (!out) throw EFileFailure(file, LookupString("Error writing to standard output"));
  return 0;
}

} // namespace

} // namespace vt
