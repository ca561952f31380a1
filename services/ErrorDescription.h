// What an unexpected error is, in words: how it is to be shown, its message, and the text of the error
// report that can be sent about it.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace vt {

enum class TErrorSeverity {
  Silent,    // the program's silent abort, and no error at all
  Message,   // an ordinary failure: its message tells the user what went wrong
  Internal,  // a fault of the program: offered as an error report
};

struct TErrorDescription {
  TErrorSeverity Severity = TErrorSeverity::Silent;
  std::string Message;    // a complete sentence
  std::string ClassName;  // the exception's type, readable
};

// Errors of the program's own classes (and other run-time failures of the standard library that carry a
// message) are ordinary; logic errors, range and overflow errors, bad casts and accesses, and exceptions
// of unknown type are faults of the program.
TErrorDescription DescribeError(std::exception_ptr error);

// Ends the message with a period when its last character sorts after "." (letters, digits, "?", ":"), so
// that messages ending in ".", "!" or ")" stay as they are.
std::string CompleteSentence(std::string message);

// The report about an error: the program and its version, the message, room for the user's description,
// the exception's type, where it was caught (`stack`, described by DescribeCodeAddress), the class of the
// object whose handler let it escape and of the active window, and the system. Lines end in "\n".
std::string BuildErrorReport(const TErrorDescription& error, const std::vector<void*>& stack,
                             const QObject* sender);

// The report of a crash of the last run from the note its signal handler left.
std::string BuildCrashReport(std::string_view note);

} // namespace vt
