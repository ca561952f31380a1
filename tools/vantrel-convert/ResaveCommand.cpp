// vantrel-convert resave IN OUT: reads a document of any version and writes it in the current one.
#include "model/DiagramContainer.h"
#include "model/FileVersions.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <string>

namespace vt {

namespace {

int RunResave(std::span<const std::string> args, std::ostream& out);

const std::string ResaveDescription =
    "load the document IN and save it as OUT in the current file version (" + std::to_string(CurrentFileVersion) +
    ");\nOUT is replaced only once it has been written completely";
const TSubcommand Resave{"resave", "IN OUT", ResaveDescription, RunResave};
const TSubcommandRegistrar registrar{Resave};

int RunResave(std::span<const std::string> args, std::ostream&)
{
  ExpectArguments(Resave, args, 2);
  TDiagramContainer doc;
  ForFile(args[0], [&] { doc.LoadFromFile(args[0]); });
  ForFile(args[1], [&] { doc.SaveToFile(args[1]); });
  return 0;
}

} // namespace

} // namespace vt
