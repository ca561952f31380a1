// vantrel-convert resave IN OUT: reads a document of any version and writes it in the current one.
#include "model/DiagramContainer.h"
#include "model/FileVersions.h"
#include "tools/vantrel-convert/Subcommand.h"

namespace vt {

namespace {

int RunResave(std::span<const std::string> args, std::ostream& out);

const TSubcommand Resave{
    "resave", "IN OUT",
    "load the document IN and save it as OUT in the current file version (19);\n"
    "OUT is replaced only once it has been written completely",
    RunResave};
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
