/*
 * Turns a caught exception into a severity, a sentence and a type name, and builds report texts
 * from them. DescribeError throws the exception again twice: once so that the catch clauses of
 * Classify choose the severity, and once to learn its exact type. The error report and the crash
 * report share the same header, the same room for the user's words and the same closing system
 * line, and differ in the middle.
 */
#include "services/ErrorDescription.h"

#include "services/BuildSettings.h"
#include "services/CodeAddress.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <QApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QWidget>

#include <cxxabi.h>

#include <new>
#include <stdexcept>
#include <typeinfo>

namespace vt {

namespace {

// The type can be null when the exception was not thrown by C++ code.
std::string TypeName(const std::type_info* type)
{
  return type ? DemangledName(type->name()) : LookupString("unknown type");
}

TErrorDescription Classify(std::exception_ptr error)
{
  // The first matching clause wins, so derived classes must stand before their bases.
  // std::overflow_error is also a std::runtime_error: below that clause it would count as an
  // ordinary message instead of an internal fault. The type name stays empty here, as
  // DescribeError fills it in.
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return {TErrorSeverity::Silent, {}, {}};
  } catch (const Exception& e) {
    return {TErrorSeverity::Message, e.what(), {}};
  } catch (const std::bad_alloc&) {
    return {TErrorSeverity::Message, LookupString("Out of memory"), {}};
  } catch (const std::logic_error& e) {
    return {TErrorSeverity::Internal, e.what(), {}};
  } catch (const std::range_error& e) {
    return {TErrorSeverity::Internal, e.what(), {}};
  } catch (const std::overflow_error& e) {
    return {TErrorSeverity::Internal, e.what(), {}};
  } catch (const std::underflow_error& e) {
    return {TErrorSeverity::Internal, e.what(), {}};
  } catch (const std::runtime_error& e) {
    return {TErrorSeverity::Message, e.what(), {}};
  } catch (const std::exception& e) {
    // bad_cast, bad_typeid, bad_function_call, bad_variant_access, bad_optional_access and the like.
    return {TErrorSeverity::Internal, e.what(), {}};
  } catch (...) {
    return {TErrorSeverity::Internal, LookupString("Unknown error"), {}};
  }
}

std::string ReportHeader()
{
  const TProgramVersion version = ProgramVersion();
  std::string program = LookupString("Vantrel");
  // Qt knows the path of the executable only once an application object exists; before that the
  // fixed name is used.
  if (QCoreApplication::instance()) program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
  return LookupString("Application: ") + program + " " +
         FormatText("%d.%d.%d %d", {std::to_string(version.Major), std::to_string(version.Minor),
                                    std::to_string(version.Release), std::to_string(version.Build)}) +
         "\n";
}

std::string UserPart()
{
  return "\n\n" + LookupString("Please describe what you did do before the error occurred:") + "\n\n\n" +
         LookupString("(You cannot expect a direct reply to this bug report, but it will be used to make the "
                      "next version better!)") +
         "\n\n";
}

std::string SystemLine()
{
  return "\n" + LookupString("System: ") + QSysInfo::prettyProductName().toStdString() + " (" +
         QSysInfo::kernelType().toStdString() + " " + QSysInfo::kernelVersion().toStdString() + ")";
}

} // namespace

TErrorDescription DescribeError(std::exception_ptr error)
{
  // Rethrowing a null pointer is undefined, so "no error" leaves here as a silent, empty
  // description.
  if (!error) return {};
  TErrorDescription description = Classify(error);
  try {
    std::rethrow_exception(error);
  } catch (...) {
    // This call answers only while an exception is being handled, hence the second rethrow. It
    // gives the thrown type itself, even for a thrown int, where the clauses above may have
    // matched only a base class.
    description.ClassName = TypeName(abi::__cxa_current_exception_type());
  }
  // Covers exceptions without text. It must precede the next line, so that the name also gets its
  // period.
  if (description.Message.empty()) description.Message = description.ClassName;
  description.Message = CompleteSentence(std::move(description.Message));
  return description;
}

std::string CompleteSentence(std::string message)
{
  // Without the cast, the last byte of a UTF-8 letter could be negative where char is signed, and
  // would sort before the period. "é" ends in 0xA9, which is 169 here and above 46, so it gets its
  // period.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

std::string BuildErrorReport(const TErrorDescription& error, const std::vector<void*>& stack,
                             const QObject* sender)
{
  std::string report = ReportHeader() + error.Message + UserPart();
  report += "\n" + LookupString("Exception class: ") + error.ClassName;
  if (!stack.empty()) {
    report += "\n" + LookupString("Stack trace where the error was caught: ");
    for (const void* address : stack) report += "\n" + DescribeCodeAddress(address);
  }
  if (sender) report += "\n" + LookupString("Caught by: ") + sender->metaObject()->className();
  if (const QWidget* active = QApplication::activeWindow())
    report += "\n" + LookupString("Active form: ") + active->metaObject()->className();
  report += SystemLine();
  return report;
}

std::string BuildCrashReport(std::string_view note)
{
  // The header and the system line describe the run that builds the report, while the note comes
  // from the run that crashed.
  std::string report = ReportHeader() + LookupString("The program ended on a fatal error.") + UserPart();
  report += "\n" + std::string(note);
  // SystemLine begins with a line break, so one at the end of the note would leave a blank line
  // between them.
  if (!report.empty() && report.back() == '\n') report.pop_back();
  report += SystemLine();
  return report;
}

} // namespace vt
