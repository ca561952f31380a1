/*
 * Runs one command line: limit options are taken out, the first remaining argument selects a
 * subcommand, and the outcome becomes an exit code with any exception turned into an error line.
 * The LimitOptions table drives both the parsing and the help text. The input limits and errorLine
 * are shared by the whole process, so RunConvert resets the former and swaps the latter on each
 * call, and calls must not overlap in different threads.
 */
#include "tools/vantrel-convert/Convert.h"

#include "foundation/InputLimits.h"
#include "model/ObjectFactory.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

namespace vt {

namespace {

constexpr std::string_view Program = "vantrel-convert";

// The options every command takes: the budgets for what a file may make the tool allocate.
struct TLimitOption {
  std::string_view Name;
  std::string_view Help;
  // In the unit that Set takes, not in the M of the command line: ParseLimit does that conversion
  // for typed values.
  int64_t Default;
  void (*Set)(int64_t);
};
// A new row is enough to add an option: help, reset and parsing all loop over this table.
const TLimitOption LimitOptions[] = {
    {"--max-picture-mpx", "largest picture read, in M pixels (default 256)", DefaultPictureLimit, SetPictureLimit},
    {"--max-document-mb", "largest decoded document, palette or record, in MB (default 1024)",
     DefaultDocumentLimit, SetDocumentLimit},
};

void WriteHelp(std::ostream& out)
{
  // A copy, so that sorting for display leaves the order of the command list alone.
  std::vector<TSubcommand> commands = Subcommands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  out << "Usage: " << Program << " [OPTIONS] COMMAND ARGUMENTS...\n"
      << "Reads and writes Vantrel documents (.vtl) from scripts.\n\nCommands:\n";
  for (const TSubcommand& c : commands) {
    out << "  " << Program << ' ' << c.Name << ' ' << c.Synopsis << '\n';
    // A description may have several lines; each is indented separately.
    std::istringstream lines{std::string(c.Description)};
    for (std::string line; std::getline(lines, line);) out << "      " << line << '\n';
  }
  out << "  " << Program << " --help\n      show this text\n\nOptions, before or after the command:\n";
  for (const TLimitOption& option : LimitOptions) out << "  " << option.Name << " N\n      " << option.Help << '\n';
  out << "\nOn success the exit code is 0. On any failure one line '" << Program << ": FILE: MESSAGE' goes to\n"
      << "standard error and the exit code is 1; nothing goes to standard output, except when writing to it\n"
      << "fails half way, and a failed save leaves no partial output file behind.\n\n"
      << "Object classes in documents (type tag, class, whether this build reads it):\n";
  // The cast prints the tag as a number even if its type is a character type. A class without a
  // factory is marked "(not yet)".
  for (const TObjectTypeInfo& type : ObjectTypes)
    out << "  " << int(type.Tag) << "  " << type.ClassName << (FindObjectFactory(type.Tag) ? "" : "  (not yet)")
        << '\n';
}

// A limit in M: a positive number, possibly with decimals.
int64_t ParseLimit(std::string_view name, const std::string& text)
{
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Requiring stop to equal end rejects "256MB", and isfinite rejects "inf" and "nan", which
  // from_chars accepts. The upper bound keeps the product below in check before it is rounded to
  // an integer.
  if (error != std::errc() || stop != end || !std::isfinite(value) || value <= 0 || value > 1e9)
    throw EUsageError(std::string(name) + " expects a positive number");
  // A tiny positive value could round to 0, so the result is raised to at least 1.
  return std::max<int64_t>(1, std::llround(value * double(LimitUnit)));
}

// Takes the limit options out of args and sets the limits: every run starts from the defaults.
std::vector<std::string> ApplyLimitOptions(const std::vector<std::string>& args)
{
  // The limits outlive a run, so without this a second call in the same process would inherit
  // those of the first.
  for (const TLimitOption& option : LimitOptions) option.Set(option.Default);
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto option = std::find_if(std::begin(LimitOptions), std::end(LimitOptions), [&](const TLimitOption& o) {
      // The "=" is required after the name, so a longer word that merely begins like an option
      // stays in the arguments.
      return arg == o.Name || (arg.starts_with(o.Name) && arg.size() > o.Name.size() && arg[o.Name.size()] == '=');
    });
    if (option == std::end(LimitOptions)) {
      rest.push_back(arg);
      continue;
    }
    std::string value;
    // A match longer than the name must be the "=" form: "--max-picture-mpx=64" gives "64". An
    // empty value after "=" is refused by ParseLimit.
    if (arg.size() > option->Name.size()) {
      value = arg.substr(option->Name.size() + 1);
    } else if (i + 1 < args.size()) {
      // Advancing i consumes the value too, so it does not reach the command as an argument.
      value = args[++i];
    } else {
      throw EUsageError(arg + " needs a value");
    }
    // When an option is repeated, the last value holds.
    option->Set(ParseLimit(option->Name, value));
  }
  return rest;
}

// Standard error holds one line on failure and nothing on success, so the window library's own messages
// do not reach it: notes and warnings (a missing runtime folder, a metafile feature it does not draw) are
// dropped, and a fatal error, after which it would abort, becomes the tool's error line.
std::ostream* errorLine = nullptr;

void RouteWindowLibraryMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
  if (type != QtFatalMsg) return;
  // std::endl flushes, which matters because _Exit does not flush open streams.
  if (errorLine) *errorLine << Program << ": " << message.toStdString() << std::endl;
  // Ends the process without running destructors or exit handlers; returning would hand control
  // back to Qt, which then aborts.
  std::_Exit(1);
}

// Redirects Qt messages for the lifetime of the object. It saves both the former handler and the
// former stream, so nested calls restore the outer state.
class TWindowLibraryMessages {
public:
  explicit TWindowLibraryMessages(std::ostream& err) : previousLine(errorLine)
  {
    // Set before the handler is installed, so that the first message already finds its stream; the
    // destructor undoes the two in reverse order.
    errorLine = &err;
    previous = qInstallMessageHandler(RouteWindowLibraryMessages);
  }
  ~TWindowLibraryMessages()
  {
    qInstallMessageHandler(previous);
    errorLine = previousLine;
  }
  // A copy would restore the old handler a second time, possibly while another object is in
  // charge.
  TWindowLibraryMessages(const TWindowLibraryMessages&) = delete;
  TWindowLibraryMessages& operator=(const TWindowLibraryMessages&) = delete;

private:
  QtMessageHandler previous = nullptr;
  std::ostream* previousLine;
};

} // namespace

int RunConvert(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
  // Declared outside the try block so that the redirection still holds while the handlers below
  // write their line.
  const TWindowLibraryMessages messages(err);
  try {
    // Options are parsed before the help test, so a bad limit is an error even alongside --help.
    const std::vector<std::string> args = ApplyLimitOptions(arguments);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
      WriteHelp(out);
      return 0;
    }
    if (args.empty()) throw EUsageError("no command given");
    const auto& commands = Subcommands();
    const auto command = std::find_if(commands.begin(), commands.end(), [&](const TSubcommand& c) { return c.Name == args[0]; });
    if (command == commands.end()) throw EUsageError("unknown command '" + args[0] + "'");
    // The command gets a view of the arguments after its own name, and its return value is the
    // exit code.
    return command->Run(std::span(args).subspan(1), out);
  } catch (const EFileFailure& e) {
    err << Program << ": " << e.File << ": " << e.what() << '\n';
  } catch (const EUsageError& e) {
    // The catch order matters: the specific types stand before std::exception, which would
    // otherwise take bad_alloc and lose its fixed wording.
    err << Program << ": " << e.what() << " (see " << Program << " --help)\n";
  } catch (const std::bad_alloc&) {
    err << Program << ": Out of memory\n";
  } catch (const std::exception& e) {
    err << Program << ": " << e.what() << '\n';
  }
  return 1;
}

} // namespace vt
