// vantrel-convert info FILE: the JSON description of a document on standard output, written as the loaded
// document is walked.
#include "foundation/TextFormat.h"
#include "model/DiagramContainer.h"
#include "model/TemplateObjects.h"
#include "tools/vantrel-convert/DiagramFiles.h"
#include "tools/vantrel-convert/DocumentJson.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <ostream>

namespace vt {

namespace {

int RunInfo(std::span<const std::string> args, std::ostream& out);

const TSubcommand Info{
    "info", "FILE",
    "print a JSON description of the document (.vtl) or palette (.vtp) FILE on standard output:\n"
    "its font, pages, layers and every object with its tag, class, Bounds and property values;\n"
    "the extension decides which: .vtp is read as a palette, anything else as a document",
    RunInfo};
const TSubcommandRegistrar registrar{Info};

int RunInfo(std::span<const std::string> args, std::ostream& out)
{
  ExpectArguments(Info, args, 1);
  const std::string& file = args[0];
  // Everything that can go wrong with the file happens while it loads, before the first byte is written.
  if (IsPaletteFileName(file)) {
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
