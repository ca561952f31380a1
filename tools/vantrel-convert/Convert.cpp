/*
 * Dispatches the command line and turns its outcome into output, one error line and an exit code.
 * RunConvert answers help itself; otherwise it looks up the first argument among the registered
 * subcommands and runs the match on the remaining arguments. Failures travel as exceptions and are
 * worded in one place, at the end of RunConvert.
 */
#include "tools/vantrel-convert/Convert.h"

#include "model/ObjectFactory.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace vt {

namespace {

constexpr std::string_view Program = "vantrel-convert";

void WriteHelp(std::ostream& out)
{
  // Sorting a local vector lists the commands by name, whatever order they registered in.
  std::vector<TSubcommand> commands = Subcommands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  out << "Usage: " << Program << " COMMAND ARGUMENTS...\n"
      << "Reads and writes Vantrel documents (.vtl) from scripts.\n\nCommands:\n";
  for (const TSubcommand& c : commands) {
    out << "  " << Program << ' ' << c.Name << ' ' << c.Synopsis << '\n';
    std::istringstream lines{std::string(c.Description)};
    // Descriptions may span several lines; splitting them gives each line the same six-space
    // indent.
    for (std::string line; std::getline(lines, line);) out << "      " << line << '\n';
  }
  out << "  " << Program << " --help\n      show this text\n\n"
      << "On success the exit code is 0. On any failure one line '" << Program << ": FILE: MESSAGE' goes to\n"
      << "standard error, nothing to standard output, and the exit code is 1; a failed save leaves no\n"
      << "partial output file behind.\n\nObject classes in documents (type tag, class, whether this build reads it):\n";
  for (const TObjectTypeInfo& type : ObjectTypes)
    out << "  " << int(type.Tag) << "  " << type.ClassName << (FindObjectFactory(type.Tag) ? "" : "  (not yet)")
        << '\n';
}

} // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    WriteHelp(out);
    return 0;
  }
  try {
    if (args.empty()) throw EUsageError("no command given");
    const auto& commands = Subcommands();
    const auto command = std::find_if(commands.begin(), commands.end(), [&](const TSubcommand& c) { return c.Name == args[0]; });
    if (command == commands.end()) throw EUsageError("unknown command '" + args[0] + "'");
    // The result is collected first, so that a failure half way leaves standard output empty.
    std::ostringstream result;
    // The empty check above guarantees args[0], so dropping it is valid and leaves the command
    // only its own arguments.
    const int code = command->Run(std::span(args).subspan(1), result);
    out << result.str() << std::flush;
    return code;
  } catch (const EFileFailure& e) {
    // Handlers are tried in order, so the general std::exception one has to stay last.
    err << Program << ": " << e.File << ": " << e.what() << '\n';
  } catch (const EUsageError& e) {
    err << Program << ": " << e.what() << " (see " << Program << " --help)\n";
  } catch (const std::exception& e) {
    err << Program << ": " << e.what() << '\n';
  }
  return 1;
}

} // namespace vt
