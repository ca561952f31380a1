// vantrel-convert info FILE: the JSON description of a document on standard output.
#include "model/DiagramContainer.h"
#include "tools/vantrel-convert/DocumentJson.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <ostream>

namespace vt {

namespace {

int RunInfo(std::span<const std::string> args, std::ostream& out);

const TSubcommand Info{
    "info", "FILE",
    "print a JSON description of the document FILE (.vtl) on standard output: its font, pages,\n"
    "layers and every object with its tag, class, Bounds and property values",
    RunInfo};
const TSubcommandRegistrar registrar{Info};

int RunInfo(std::span<const std::string> args, std::ostream& out)
{
  ExpectArguments(Info, args, 1);
  const std::string& file = args[0];
  TDiagramContainer doc;
  ForFile(file, [&] { doc.LoadFromFile(file); });
  out << DocumentJson(doc);
  return 0;
}

} // namespace

} // namespace vt
