// vantrel-convert resave IN OUT: reads a document or a palette of any version and writes it in the current
// version, as what IN's extension says it is.
#include "model/DiagramContainer.h"
#include "model/FileVersions.h"
#include "model/TemplateObjects.h"
#include "tools/vantrel-convert/DiagramFiles.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <string>

namespace vt {

namespace {

int RunResave(std::span<const std::string> args, std::ostream& out);

const std::string ResaveDescription =
    "load the document IN (a palette when its name ends in .vtp) and save it as OUT in the current file\n"
    "version (" + std::to_string(CurrentFileVersion) + "); OUT is replaced only once it has been written completely";
const TSubcommand Resave{"resave", "IN OUT", ResaveDescription, RunResave};
const TSubcommandRegistrar registrar{Resave};

int RunResave(std::span<const std::string> args, std::ostream&)
{
  ExpectArguments(Resave, args, 2);
  if (IsPaletteFileName(args[0])) {
    TTemplateSheet sheet;
    ForFile(args[0], [&] { sheet.LoadFromFile(args[0]); });
    ForFile(args[1], [&] { sheet.SaveToFile(args[1]); });
    return 0;
  }
  TDiagramContainer doc;
  ForFile(args[0], [&] { doc.LoadFromFile(args[0]); });
  ForFile(args[1], [&] { doc.SaveToFile(args[1]); });
  return 0;
}

} // namespace

} // namespace vt
