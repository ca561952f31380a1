/*
 * Translates between exceptions and Qt's return codes: a throwing stream becomes -1, and failure_,
 * once set, is never cleared, so Rethrow can be called more than once.
 */
#include "export/StreamDevice.h"

#include "foundation/Streams.h"

namespace vt {

TStreamDevice::TStreamDevice(TBaseStream& out) : out_(out)
{
  open(QIODevice::WriteOnly);
}

void TStreamDevice::Rethrow() const
{
  if (failure_) std::rethrow_exception(failure_);
}

qint64 TStreamDevice::writeData(const char* data, qint64 size)
{
  if (failure_) return -1;
  try {
    out_.Write(data, size);
    return size;
  } catch (...) {
    failure_ = std::current_exception();
    return -1;
  }
}

} // namespace vt
