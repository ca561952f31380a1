// The shared behaviour of the stream family: strictness, bulk copies and filter chains.
#include "foundation/Streams.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <system_error>

namespace vt {

namespace {

// Bulk copies move data in pieces of this size.
constexpr int64_t CopyChunkSize = 4096;

} // namespace

void RaiseInOutError(std::string_view pattern, std::initializer_list<std::string_view> args)
{
  throw EInOutError(FormatText(LookupString(pattern), args));
}

std::string SystemErrorText(int errorNumber)
{
  return std::error_code(errorNumber, std::generic_category()).message();
}

void TBaseStream::SetStrict(bool value)
{
  Strict = value;
}

bool TBaseStream::EndOfStream()
{
  return Available() == 0;
}

void TBaseStream::Flush() {}

void TBaseStream::CopyFrom(TBaseStream& source)
{
  // The source runs non-strict so that its last piece may be short; its strictness comes back even when a
  // write fails.
  struct StrictRestorer {
    TBaseStream& stream;
    bool wasStrict;
    ~StrictRestorer() { if (wasStrict) stream.SetStrict(true); }
  } restorer{source, source.Strict};
  source.SetStrict(false);

  char chunk[CopyChunkSize];
  while (!source.EndOfStream()) {
    const int64_t n = source.Read(chunk, CopyChunkSize);
    if (n <= 0) break;  // a source that reports data but delivers none would otherwise loop forever
    Write(chunk, n);
  }
}

int64_t TBaseStream::CopyTo(TBaseStream* dest, int64_t count)
{
  char chunk[CopyChunkSize];
  int64_t done = 0;
  while (done < count && !EndOfStream()) {
    const int64_t n = Read(chunk, std::min(count - done, CopyChunkSize));
    if (n <= 0) break;
    if (dest) dest->Write(chunk, n);
    done += n;
  }
  return done;
}

void TFilterStream::SetStrict(bool value)
{
  Strict = value;
  Source->SetStrict(value);
}

int64_t TFilterStream::Write(const void* buffer, int64_t count)
{
  return Source->Write(buffer, count);
}

int64_t TFilterStream::Read(void* buffer, int64_t count)
{
  return Source->Read(buffer, count);
}

int64_t TFilterStream::Available()
{
  return Source->Available();
}

void TFilterStream::FreeChain()
{
  // Outermost first: a filter may still hand buffered bytes to its source while it is destroyed.
  TBaseStream* stream = this;
  while (stream) {
    auto* filter = dynamic_cast<TFilterStream*>(stream);
    TBaseStream* next = filter ? filter->Source : nullptr;
    delete stream;
    stream = next;
  }
}

} // namespace vt
