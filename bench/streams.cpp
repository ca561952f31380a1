// Our memory and buffered file streams against the C++ and C library equivalents, side by side.
// Every benchmark is a pair "<topic>/ours" and "<topic>/reference"; after the run the ratio of their
// times is printed, so that a noisy machine does not change the verdict.
//
// The file references use stdio as a program that cares uses it for many small values: a 64 KiB buffer
// (setvbuf) and the unlocked calls (fwrite_unlocked, fread_unlocked) that skip the per-call lock.
#include "RunTimeReporter.h"
#include "foundation/FileStream.h"
#include "foundation/MemStream.h"
#include "foundation/StreamUtils.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vt;

// 16 << 20 is 16,777,216 bytes, so 64-byte pieces make 262,144 writes per iteration. MemoryBytes
// must stay a multiple of MemoryPiece, or the loops would write more than SetBytesProcessed is
// told.
constexpr int64_t MemoryBytes = 16 << 20;
constexpr int MemoryPiece = 64;
// 1,048,576 values of 4 bytes: each file iteration moves 4 MiB, which fills the 64 KiB stdio
// buffer 64 times.
constexpr int ValueCount = 1 << 20;

// The process id keeps two runs at the same time apart. Within one run the file benchmarks share
// this path, which works because they run one after another and each removes the file when done.
std::string TempFile()
{
  return (std::filesystem::temp_directory_path() / ("vt-bench-streams-" + std::to_string(::getpid()))).string();
}

void MemoryWriteOurs(benchmark::State& state)
{
  const std::vector<char> piece(MemoryPiece, 'x');
  for (auto _ : state) {
    // Built inside the timed loop, so that growing from empty is measured, as it is for the vector
    // in the reference, which reserves nothing either.
    TMemStream stream;
    for (int64_t done = 0; done < MemoryBytes; done += MemoryPiece) stream.Write(piece.data(), MemoryPiece);
    benchmark::DoNotOptimize(stream.GetSize());
  }
  state.SetBytesProcessed(state.iterations() * MemoryBytes);
}

void MemoryWriteReference(benchmark::State& state)
{
  const std::vector<char> piece(MemoryPiece, 'x');
  for (auto _ : state) {
    std::vector<char> bytes;
    for (int64_t done = 0; done < MemoryBytes; done += MemoryPiece) bytes.insert(bytes.end(), piece.begin(), piece.end());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * MemoryBytes);
}

void SmallWritesOurs(benchmark::State& state)
{
  const std::string path = TempFile();
  for (auto _ : state) {
    auto stream = OpenBufferedFile(path, true);
    for (int32_t i = 0; i < ValueCount; ++i) WriteValue<int32_t>(*stream, i);
    // Flushed inside the timed loop, so that the last partly filled buffer is paid for here, as
    // std::fclose pays for it in the reference.
    stream->Flush();
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(state.iterations() * ValueCount * 4);
}

constexpr size_t StdioBuffer = 64 << 10;

// A file opened for stdio with its own 64 KiB buffer.
FILE* OpenStdio(const std::string& path, const char* mode, std::vector<char>& buffer)
{
  FILE* file = std::fopen(path.c_str(), mode);
  buffer.resize(StdioBuffer);
  // setvbuf must come after opening and before the first read or write. The buffer stays the
  // caller's and must outlive the open file, so callers declare it outside their loop; later calls
  // of resize then find the size unchanged and allocate nothing.
  if (file) std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
  return file;
}

void SmallWritesReference(benchmark::State& state)
{
  const std::string path = TempFile();
  std::vector<char> buffer;
  for (auto _ : state) {
    FILE* file = OpenStdio(path, "wb", buffer);
    for (int32_t i = 0; i < ValueCount; ++i) fwrite_unlocked(&i, 4, 1, file);
    std::fclose(file);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(state.iterations() * ValueCount * 4);
}

// Writes 0 to 1,048,575 as the input of both read benchmarks, so that they read the same bytes.
// They call it before their timed loop, which keeps it out of the result.
void WriteValueFile(const std::string& path)
{
  auto stream = OpenBufferedFile(path, true);
  for (int32_t i = 0; i < ValueCount; ++i) WriteValue<int32_t>(*stream, i);
  stream->Flush();
}

void SmallReadsOurs(benchmark::State& state)
{
  const std::string path = TempFile();
  WriteValueFile(path);
  for (auto _ : state) {
    auto stream = OpenBufferedFile(path, false);
    // 64 bits are needed: the values add up to 549,755,289,600. Using the sum keeps the compiler
    // from dropping the reads.
    int64_t sum = 0;
    for (int i = 0; i < ValueCount; ++i) sum += ReadValue<int32_t>(*stream);
    benchmark::DoNotOptimize(sum);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(state.iterations() * ValueCount * 4);
}

void SmallReadsReference(benchmark::State& state)
{
  const std::string path = TempFile();
  WriteValueFile(path);
  std::vector<char> buffer;
  for (auto _ : state) {
    FILE* file = OpenStdio(path, "rb", buffer);
    int64_t sum = 0;
    for (int i = 0; i < ValueCount; ++i) {
      int32_t v = 0;
      // A file that ends early is reported as an error, not as a fast time.
      if (fread_unlocked(&v, 4, 1, file) != 1) state.SkipWithError("short read");
      sum += v;
    }
    std::fclose(file);
    benchmark::DoNotOptimize(sum);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(state.iterations() * ValueCount * 4);
}

BENCHMARK(MemoryWriteOurs)->Name("MemoryWrite64BytePieces/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryWriteReference)->Name("MemoryWrite64BytePieces/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(SmallWritesOurs)->Name("BufferedFileWriteInt32/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SmallWritesReference)->Name("BufferedFileWriteInt32/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(SmallReadsOurs)->Name("BufferedFileReadInt32/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SmallReadsReference)->Name("BufferedFileReadInt32/reference")->Unit(benchmark::kMillisecond);

} // namespace

// Initialize takes the library's own flags from the command line, so it comes before the run. The
// reporter collects the times during the run, so the ratios can be printed only afterwards.
int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  vt::bench::TRunTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintPairRatios("reference time / our time (above 1: ours is faster)", 28);
  benchmark::Shutdown();
}
