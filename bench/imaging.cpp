// The PNG codec against libpng, side by side in one run, on a generated 2048 x 2048 24-bit picture (smooth
// gradients, discs with hard edges, and noise of a few levels, roughly what a scanned or rendered picture
// compresses like).
//
// Decoding: both read the same file, written by libpng with its defaults, into 24-bit blue-green-red rows
// (our TLinearBitmap; libpng with png_set_bgr into one block). Encoding: ours with its filter choice and
// dynamic blocks, libpng with its defaults (zlib level 6, adaptive filters). The encoders report the size
// they produce, and ours its size relative to libpng's.
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PngReader.h"
#include "imaging/PngWriter.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace vt;
using TBytes = std::vector<uint8_t>;

// The gradients below divide by 8 and 16 to fit this size: 2047 / 8 and 4094 / 16 are both 255, so
// each ramp just spans a byte. A larger picture would need larger divisors, or the ramps would
// clamp to flat areas that compress differently.
constexpr int PictureSize = 2048;

// Built on the first call and then shared by both codecs. The fixed seed gives the same pixels in
// every run, so sizes and times stay comparable.
const TLinearBitmap& Picture()
{
  static const TLinearBitmap picture = [] {
    TLinearBitmap bitmap(PictureSize, pf24bit, PictureSize);
    std::mt19937 random(1);
    for (int y = 0; y < PictureSize; ++y) {
      uint8_t* row = bitmap.ScanLine(y);
      for (int x = 0; x < PictureSize; ++x) {
        // One draw from -3 to 3 per pixel, added to all three channels.
        const int noise = int(random() % 7) - 3;
        // The remainders repeat a 512-pixel tile, giving 4 x 4 discs of radius 180, each centred
        // in its tile.
        const bool inDisc = std::hypot((x % 512) - 256, (y % 512) - 256) < 180;
        const int shade = inDisc ? 60 : 0;
        // Clamping keeps sums from wrapping in the byte: x = 0 with noise -3 gives 0, not 253, and
        // x = 1960 inside a disc gives 245 + 60, stored as 255.
        row[3 * x] = uint8_t(std::clamp(x / 8 + shade + noise, 0, 255));
        row[3 * x + 1] = uint8_t(std::clamp(y / 8 + noise, 0, 255));
        row[3 * x + 2] = uint8_t(std::clamp((x + y) / 16 + 2 * shade + noise, 0, 255));
      }
    }
    return bitmap;
  }();
  return picture;
}

// libpng requires its error function not to return; the throw takes the place of its default
// longjmp, so the callers need no setjmp.
[[noreturn]] void LibpngError(png_structp, png_const_charp message)
{
  throw std::runtime_error(message);
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
  auto* out = static_cast<TBytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

TBytes EncodeLibpng(const TLinearBitmap& bitmap)
{
  TBytes out;
  // Room for the uncompressed size, so that the many small appends seldom reallocate.
  out.reserve(size_t(bitmap.Size()));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LibpngError, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToVector, nullptr);
  png_set_IHDR(png, info, uint32_t(bitmap.Width()), uint32_t(bitmap.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The header declares red-green-blue but the rows hold blue first; libpng swaps them as it
  // writes, so this must precede the first row.
  png_set_bgr(png);
  for (int y = 0; y < bitmap.Height(); ++y) png_write_row(png, bitmap.ScanLine(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Data is borrowed and must outlive the decoding. Pos is the next unread byte, kept here because
// libpng asks only for successive lengths.
struct TReadCursor {
  const TBytes* Data;
  size_t Pos;
};

void ReadFromVector(png_structp png, png_bytep data, png_size_t length)
{
  auto* cursor = static_cast<TReadCursor*>(png_get_io_ptr(png));
  std::memcpy(data, cursor->Data->data() + cursor->Pos, length);
  cursor->Pos += length;
}

void DecodeLibpng(const TBytes& file, TBytes& pixels)
{
  TReadCursor cursor{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LibpngError, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &cursor, ReadFromVector);
  png_read_info(png, info);
  png_set_bgr(png);
  // Applies the requested transformation to info, so the row size read below is that of the output
  // rows: 3 x 2048 = 6144 bytes here.
  png_read_update_info(png, info);
  const uint32_t height = png_get_image_height(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  pixels.resize(rowBytes * height);
  std::vector<png_bytep> rows(height);
  // The pointers lead into the one block, so they are taken only after its final resize.
  for (uint32_t y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

TBytes EncodeOurs(const TLinearBitmap& bitmap)
{
  TMemStream stream;
  WritePng(stream, bitmap, {}, false);
  return MemStreamBytes(stream);
}

// Both decoders fetch this before their timed loops, which keeps the encoding out of their times.
const TBytes& LibpngFile()
{
  static const TBytes file = EncodeLibpng(Picture());
  return file;
}

void PngDecode24_ours(benchmark::State& state)
{
  const TBytes& file = LibpngFile();
  for (auto _ : state) {
    TMemBlockStream stream(file.data(), int64_t(file.size()));
    TLinearBitmap bitmap;
    ReadPng(stream, bitmap, false);
    benchmark::DoNotOptimize(bitmap.Data());
  }
  // Throughput counts uncompressed picture bytes, as in the other three benchmarks, so the rates
  // compare directly whatever the file size.
  state.SetBytesProcessed(state.iterations() * Picture().Size());
}

void PngDecode24_libpng(benchmark::State& state)
{
  const TBytes& file = LibpngFile();
  for (auto _ : state) {
    // Allocated anew in each iteration, as the bitmap is in our decoder's loop.
    TBytes pixels;
    DecodeLibpng(file, pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * Picture().Size());
}

void PngEncode24_ours(benchmark::State& state)
{
  size_t size = 0;
  for (auto _ : state) size = EncodeOurs(Picture()).size();
  state.SetBytesProcessed(state.iterations() * Picture().Size());
  state.counters["file_bytes"] = double(size);
  // Above 1 means our file is larger: 1.05 is 5% more than libpng's.
  state.counters["size_vs_libpng"] = double(size) / double(LibpngFile().size());
}

void PngEncode24_libpng(benchmark::State& state)
{
  size_t size = 0;
  for (auto _ : state) size = EncodeLibpng(Picture()).size();
  state.SetBytesProcessed(state.iterations() * Picture().Size());
  state.counters["file_bytes"] = double(size);
}

BENCHMARK(PngDecode24_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(PngDecode24_libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(PngEncode24_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(PngEncode24_libpng)->Unit(benchmark::kMillisecond);

} // namespace
