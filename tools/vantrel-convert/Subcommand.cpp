#include "tools/vantrel-convert/Subcommand.h"

namespace vt {

namespace {

// Reached through a function: registrars in other files may run before this file's initialisation.
std::vector<TSubcommand>& Registry()
{
  static std::vector<TSubcommand> commands;
  return commands;
}

} // namespace

const std::vector<TSubcommand>& Subcommands()
{
  return Registry();
}

TSubcommandRegistrar::TSubcommandRegistrar(const TSubcommand& command)
{
  Registry().push_back(command);
}

void ExpectArguments(const TSubcommand& command, std::span<const std::string> args, size_t count)
{
  if (args.size() != count)
    throw EUsageError(std::string(command.Name) + " expects " + std::string(command.Synopsis));
}

} // namespace vt
