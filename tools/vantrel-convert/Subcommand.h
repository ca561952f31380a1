// The subcommands of vantrel-convert. Each lives in its own source file and registers itself here with a
// static TSubcommandRegistrar; the front end (Convert.h) dispatches on the first argument.
#pragma once

#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct TSubcommand {
  std::string_view Name;
  std::string_view Synopsis;     // the arguments, as the help shows them: "IN OUT"
  std::string_view Description;  // one or more lines for the help
  // Runs with the arguments after the subcommand's name; writes its result to out and returns the exit code.
  int (*Run)(std::span<const std::string> args, std::ostream& out);
};

// Failures of a file named on the command line: reported as "vantrel-convert: FILE: MESSAGE".
class EFileFailure : public std::runtime_error {
public:
  EFileFailure(std::string file, const std::string& message) : std::runtime_error(message), File(std::move(file)) {}
  std::string File;
};

// A command line that does not fit the subcommand.
class EUsageError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs step, turning any error it raises into an EFileFailure of file; a failed allocation is "Out of memory".
template <class TStep>
auto ForFile(const std::string& file, TStep&& step)
{
  try {
    return step();
  } catch (const std::bad_alloc&) {
    throw EFileFailure(file, "Out of memory");
  } catch (const std::exception& e) {
    throw EFileFailure(file, e.what());
  }
}

// Raises EUsageError unless args holds exactly count arguments.
void ExpectArguments(const TSubcommand& command, std::span<const std::string> args, size_t count);

const std::vector<TSubcommand>& Subcommands();

class TSubcommandRegistrar {
public:
  explicit TSubcommandRegistrar(const TSubcommand& command);
};

} // namespace vt
