#include "foundation/DecodedLimitStream.h"

#include "foundation/InputLimits.h"

#include <algorithm>

namespace vt {

TDecodedLimitStream::TDecodedLimitStream(TBaseStream* source, int64_t limit) : TFilterStream(source), limit(limit)
{
  CanRead = source->CanRead;
  Strict = source->Strict;
}

int64_t TDecodedLimitStream::Read(void* buffer, int64_t count)
{
  // A reader may ask for more than the budget (a read buffer fills itself in large pieces); only bytes that
  // arrive beyond it are refused.
  const int64_t allowed = std::min(count, limit - delivered + 1);
  const int64_t got = Source->Read(buffer, allowed);
  if (got > 0) delivered += got;
  if (delivered > limit) RaiseDocumentTooLarge();
  return got;
}

void TDecodedLimitStream::ExpectToRead(int64_t count)
{
  if (count > limit - delivered) RaiseDocumentTooLarge();
}

} // namespace vt
