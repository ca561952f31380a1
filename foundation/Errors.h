// The exception classes of the system. Every error carries the user-visible message text (UTF-8);
// the classes only tell callers what kind of failure it was.
#pragma once

#include <stdexcept>
#include <string>

namespace vt {

// The plain exception: any failure that has no more specific class.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// File and stream input/output failures and stream misuse.
class EInOutError : public Exception { using Exception::Exception; };
// Failures of the adapters between our streams and other stream interfaces.
class EStreamError : public Exception { using Exception::Exception; };
// A buffered stream that cannot be constructed.
class EStreamCreate : public Exception { using Exception::Exception; };
// Raster bitmap failures.
class ELinearBitmap : public Exception { using Exception::Exception; };
// A picture format that no handler reads or writes.
class EUnsupportedFileFormat : public Exception { using Exception::Exception; };

// The silent exception: aborts an operation without showing anything to the user.
class EAbort : public Exception {
public:
  EAbort() : Exception("Operation aborted") {}
};

} // namespace vt
