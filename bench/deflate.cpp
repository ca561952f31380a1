// Our DEFLATE streams against zlib and libdeflate, side by side in one run. Inputs: text (the licence
// texts of a Debian system), binary (this program's own executable) and pixels (a generated 1024 x 1024
// 24-bit image of gradients with noise).
//
// - Deflate<Input>/ours: the dynamic-block compressor. /reference: zlib level 6. /zlib-matched: zlib at
//   the lowest level whose output is no larger than ours (level 9 when none is), the peer that gives the
//   same compression. /libdeflate: libdeflate at the lowest of its levels whose output is no larger than
//   ours, likewise.
// - Inflate<Input>/...: our decoder, zlib's inflate and libdeflate's whole-buffer decompressor, all on the
//   same data (zlib's level 6). /ours reads from a memory block in 64 KiB pieces, as a document loader does;
//   libdeflate decompresses into one buffer of the whole size, its fastest use.
// At the end the speed ratios, the compressed sizes and the levels chosen are printed.
#include "foundation/BufferedStream.h"
#include "foundation/Deflate.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vt;
using Bytes = std::vector<uint8_t>;

// Reads through stream iterators straight onto the end of out, so several files can be gathered
// into one buffer. A file that cannot be opened adds nothing and raises no error.
void AppendFile(Bytes& out, const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Joins the regular files of the directory into one block. A missing directory makes the iterator
// throw.
Bytes TextInput()
{
  Bytes text;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/common-licenses"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // The order in which a directory is walked is unspecified; sorting keeps the joined bytes, and
  // so the compressed sizes, the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) AppendFile(text, file);
  return text;
}

Bytes BinaryInput()
{
  Bytes binary;
  AppendFile(binary, "/proc/self/exe");
  return binary;
}

// The fixed seed yields the same 3,145,728 bytes in each run, so sizes can be compared between
// runs.
Bytes PixelInput()
{
  constexpr int size = 1024;
  std::mt19937 random(1);
  Bytes pixels(size * size * 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* p = &pixels[(y * size + x) * 3];
      // Ranges from -4 to 4, and one value is shared by the three bytes of a pixel.
      const int noise = static_cast<int>(random() % 9) - 4;
      // The clamp stops the noise from wrapping round in a byte: x = 1023 with noise 4 gives 259,
      // stored as 255, and x = 0 with noise -4 gives 0.
      p[0] = static_cast<uint8_t>(std::clamp(x / 4 + noise, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(y / 4 + noise, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp((x + y) / 8 + noise, 0, 255));
    }
  return pixels;
}

Bytes CompressOurs(const Bytes& data)
{
  TMemStream out;
  TDeflateStream deflater(&out, TDeflateStream::Compress);
  deflater.Write(data.data(), static_cast<int64_t>(data.size()));
  // Completes the stream, so it must come before the bytes are taken from out.
  deflater.Finish();
  return MemStreamBytes(out);
}

Bytes CompressZlib(const Bytes& data, int level = 6)
{
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  Bytes compressed(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = compressed.data();
  z.avail_out = static_cast<uInt>(compressed.size());
  deflate(&z, Z_FINISH);
  compressed.resize(z.total_out);
  deflateEnd(&z);
  return compressed;
}

Bytes CompressLibdeflate(const Bytes& data, int level)
{
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  Bytes compressed(libdeflate_deflate_compress_bound(compressor, data.size()));
  compressed.resize(libdeflate_deflate_compress(compressor, data.data(), data.size(), compressed.data(), compressed.size()));
  libdeflate_free_compressor(compressor);
  return compressed;
}

// Reads in 64 KiB pieces, as a document loader or image decoder would. The memory block is seekable and
// read ahead; bytewise puts a forwarding stream in between, which the decoder reads a byte at a time (as
// it does the PNG reader's chunk stream).
int64_t DecompressOurs(const Bytes& compressed, Bytes& out, bool bytewise)
{
  TMemBlockStream block(compressed.data(), static_cast<int64_t>(compressed.size()));
  TBufferedStream forwarder(&block, 0, 0);
  TDeflateStream inflater(bytewise ? static_cast<TBaseStream*>(&forwarder) : &block, TDeflateStream::Decompress);
  inflater.SetStrict(false);
  // Each piece overwrites the last one in out; only the byte count is kept, for the caller to
  // compare with the original size. A read of 0 bytes ends the loop.
  int64_t total = 0;
  while (const int64_t n = inflater.Read(out.data(), static_cast<int64_t>(out.size()))) total += n;
  return total;
}

int64_t DecompressZlib(const Bytes& compressed, Bytes& out)
{
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  int status;
  do {
    // inflate moves next_out and lowers avail_out as it writes, so both are reset for each 64 KiB
    // piece.
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_NO_FLUSH);
  } while (status == Z_OK);
  // The loop also stops on an error status, which shows only as a total that differs from the
  // expected size.
  const int64_t total = static_cast<int64_t>(z.total_out);
  inflateEnd(&z);
  return total;
}

int64_t DecompressLibdeflate(libdeflate_decompressor* decompressor, const Bytes& compressed, Bytes& out)
{
  size_t actual = 0;
  if (libdeflate_deflate_decompress(decompressor, compressed.data(), compressed.size(), out.data(), out.size(),
                                    &actual) != LIBDEFLATE_SUCCESS)
    return -1;
  return static_cast<int64_t>(actual);
}

// The lowest level from first to last whose output is no larger than limit bytes, else last.
template <class Compress>
int MatchingLevel(int first, int last, size_t limit, Compress compress)
{
  for (int level = first; level < last; ++level)
    if (compress(level).size() <= limit) return level;
  return last;
}

struct TInput {
  std::string name;
  Bytes data;
  Bytes oursCompressed;
  Bytes zlibCompressed;
  int zlibLevel = 9;        // the size-matched levels
  int libdeflateLevel = 12;
};

std::vector<TInput>& Inputs()
{
  static std::vector<TInput> inputs = [] {
    std::vector<TInput> list;
    for (auto& [name, data] : std::vector<std::pair<std::string, Bytes>>{
             {"Text", TextInput()}, {"Binary", BinaryInput()}, {"Pixels", PixelInput()}}) {
      TInput input{name, std::move(data), {}, {}};
      input.oursCompressed = CompressOurs(input.data);
      input.zlibCompressed = CompressZlib(input.data);
      const size_t ours = input.oursCompressed.size();
      input.zlibLevel = MatchingLevel(1, 9, ours, [&](int level) { return CompressZlib(input.data, level); });
      input.libdeflateLevel =
        MatchingLevel(1, 12, ours, [&](int level) { return CompressLibdeflate(input.data, level); });
      list.push_back(std::move(input));
    }
    return list;
  }();
  return inputs;
}

// bytes is the uncompressed size in both directions, so compress and inflate rates are on the same
// scale. The output buffer is allocated once, outside the timed loop.
template <class Work>
void Register(const std::string& name, int64_t bytes, Work work)
{
  benchmark::RegisterBenchmark(name.c_str(), [bytes, work](benchmark::State& state) {
    Bytes out(65536);
    for (auto _ : state) work(state, out);
    state.SetBytesProcessed(state.iterations() * bytes);
  })->Unit(benchmark::kMillisecond);
}

void RegisterBenchmarks()
{
  for (TInput& input : Inputs()) {
    const int64_t size = static_cast<int64_t>(input.data.size());
    Register("Deflate" + input.name + "/ours", size,
             [&input](benchmark::State&, Bytes&) { benchmark::DoNotOptimize(CompressOurs(input.data).size()); });
    Register("Deflate" + input.name + "/reference", size,
             [&input](benchmark::State&, Bytes&) { benchmark::DoNotOptimize(CompressZlib(input.data).size()); });
    Register("Deflate" + input.name + "/zlib-matched", size, [&input](benchmark::State&, Bytes&) {
      benchmark::DoNotOptimize(CompressZlib(input.data, input.zlibLevel).size());
    });
    Register("Deflate" + input.name + "/libdeflate", size, [&input](benchmark::State&, Bytes&) {
      benchmark::DoNotOptimize(CompressLibdeflate(input.data, input.libdeflateLevel).size());
    });
    // All decoders read the same data, zlib's.
    for (bool bytewise : {false, true})
      Register("Inflate" + input.name + (bytewise ? "/ours-bytewise" : "/ours"), size,
               [&input, size, bytewise](benchmark::State& state, Bytes& out) {
                 if (DecompressOurs(input.zlibCompressed, out, bytewise) != size) state.SkipWithError("wrong size");
               });
    Register("Inflate" + input.name + "/reference", size, [&input, size](benchmark::State& state, Bytes& out) {
      if (DecompressZlib(input.zlibCompressed, out) != size) state.SkipWithError("wrong size");
    });
    benchmark::RegisterBenchmark(("Inflate" + input.name + "/libdeflate").c_str(), [&input, size](benchmark::State& state) {
      libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
      Bytes out(static_cast<size_t>(size));
      for (auto _ : state)
        if (DecompressLibdeflate(decompressor, input.zlibCompressed, out) != size) state.SkipWithError("wrong size");
      libdeflate_free_decompressor(decompressor);
      state.SetBytesProcessed(state.iterations() * size);
    })->Unit(benchmark::kMillisecond);
  }
}

// Prints the usual table and keeps each run's throughput for the summary.
class ThroughputReporter : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> megabytesPerSecond;

  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto rate = run.counters.find("bytes_per_second");
      // The counter comes from SetBytesProcessed in Register. Megabytes are decimal here, and a
      // name reported again replaces its earlier value.
      if (rate != run.counters.end()) megabytesPerSecond[run.benchmark_name()] = rate->second.value / 1e6;
    }
  }
};

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  RegisterBenchmarks();
  ThroughputReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& rates = reporter.megabytesPerSecond;
  auto rate = [&](const std::string& name) { return rates.count(name) ? rates.at(name) : 0.0; };
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("\nMB/s; ratios are ours / peer (above 1: ours is faster)\n");
  std::printf("%-7s %9s | %-25s | %-25s | %-25s\n", "input", "bytes", "compress ours/zlib-6",
              "compress ours/zlib-matched", "compress ours/libdeflate");
  for (const TInput& input : Inputs()) {
    const std::string d = "Deflate" + input.name;
    const double ours = rate(d + "/ours");
    std::printf("%-7s %9zu | %6.1f / %6.1f = %5.2fx | %6.1f / %6.1f = %5.2fx | %6.1f / %6.1f = %5.2fx\n",
                input.name.c_str(), input.data.size(), ours, rate(d + "/reference"), ratio(ours, rate(d + "/reference")),
                ours, rate(d + "/zlib-matched"), ratio(ours, rate(d + "/zlib-matched")), ours, rate(d + "/libdeflate"),
                ratio(ours, rate(d + "/libdeflate")));
  }
  std::printf("%-7s %9s | %-25s | %-25s | %-16s\n", "input", "", "inflate ours/zlib", "inflate ours/libdeflate",
              "bytewise/zlib");
  for (const TInput& input : Inputs()) {
    const std::string i = "Inflate" + input.name;
    const double ours = rate(i + "/ours");
    std::printf("%-7s %9s | %6.1f / %6.1f = %5.2fx | %6.1f / %6.1f = %5.2fx | %6.1f = %5.2fx\n", input.name.c_str(),
                "", ours, rate(i + "/reference"), ratio(ours, rate(i + "/reference")), ours, rate(i + "/libdeflate"),
                ratio(ours, rate(i + "/libdeflate")), rate(i + "/ours-bytewise"),
                ratio(rate(i + "/ours-bytewise"), rate(i + "/reference")));
  }
  std::printf("%-7s compressed bytes: ours, zlib-6, zlib-matched (level), libdeflate (level)\n", "");
  for (const TInput& input : Inputs())
    std::printf("%-7s %8zu %8zu %8zu (%d) %8zu (%d)\n", input.name.c_str(), input.oursCompressed.size(),
                input.zlibCompressed.size(), CompressZlib(input.data, input.zlibLevel).size(), input.zlibLevel,
                CompressLibdeflate(input.data, input.libdeflateLevel).size(), input.libdeflateLevel);
  benchmark::Shutdown();
}
