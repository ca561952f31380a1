// Small streams that let the stream tests see what a stream under test asks of its source.
#pragma once

#include "foundation/MemStream.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vt::test {

// A memory stream that records the size of every Read and Write call made on it, and can be told to take
// at most WriteLimit bytes per call.
class TRecordingStream : public TMemStream {
public:
  std::vector<int64_t> Reads;
  std::vector<int64_t> Writes;
  int64_t WriteLimit = INT64_MAX;

  int64_t Read(void* buffer, int64_t count) override
  {
    Reads.push_back(count);
    return TMemStream::Read(buffer, count);
  }
  int64_t Write(const void* buffer, int64_t count) override
  {
    Writes.push_back(count);
    return TMemStream::Write(buffer, std::min(count, WriteLimit));
  }
  int64_t LargestRead() const { return Reads.empty() ? 0 : *std::max_element(Reads.begin(), Reads.end()); }
};

// Runs action and returns the message of the exception of type E it raises ("" if it raises nothing).
template <class E>
std::string MessageOf(const std::function<void()>& action)
{
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

// Fills a memory stream with bytes and rewinds it.
inline void Fill(TMemStream& stream, const std::string& bytes)
{
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.Seek(0);
}

// Everything from the current position to the end.
inline std::string Rest(TSeekableStream& stream)
{
  std::string s(static_cast<size_t>(stream.Available()), '\0');
  stream.Read(s.data(), static_cast<int64_t>(s.size()));
  return s;
}

// A recognisable pattern of n bytes.
inline std::string Pattern(size_t n)
{
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return s;
}

} // namespace vt::test
