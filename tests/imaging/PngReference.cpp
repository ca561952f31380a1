/*
 * Moves test pictures between raw samples, file bytes and the codec under test. For the reader,
 * RandomPicture makes a TRawPng, EncodeWithLibpng turns it into a file and DecodeOurs loads that;
 * for the writer, EncodeOurs makes the file and DecodeWithLibpng returns its samples, which
 * SampleAt picks out one at a time. The chunk functions work on the bytes alone: SplitChunks takes
 * a file apart, ResplitIdat rearranges the image data and JoinChunks puts a file together again.
 * The functions share no state, and libpng's errors reach the caller as exceptions.
 */
#include "PngReference.h"

#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <stdexcept>

namespace vt::testing {

int TRawPng::Samples() const
{
  // Gray and palette pictures both fall to the default: one sample per pixel, a level or an index.
  switch (ColorType) {
  case PNG_COLOR_TYPE_RGB: return 3;
  case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
  case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
  default: return 1;
  }
}

size_t TRawPng::RowBytes() const
{
  // Rows are padded to whole bytes: 37 pixels of 1 bit make (37 + 7) / 8 = 5 bytes. Width is
  // widened first so that the product is computed in size_t.
  return (size_t(Width) * Samples() * BitDepth + 7) / 8;
}

TRawPng RandomPicture(uint32_t width, uint32_t height, int colorType, int depth, int interlace, uint32_t seed)
{
  TRawPng picture;
  picture.Width = width;
  picture.Height = height;
  picture.BitDepth = depth;
  picture.ColorType = colorType;
  picture.Interlace = interlace;
  // Palette and pixels are drawn from one generator in a fixed order, so equal arguments give
  // equal pictures. Changing the order of the draws changes every picture made from a given seed.
  std::mt19937 random(seed);
  // Depths 1, 2 and 4 get their full 2, 4 and 16 entries; depth 8 stops at 200, so the reader also
  // meets a palette that is not full.
  const int entries = colorType == PNG_COLOR_TYPE_PALETTE ? std::min(1 << depth, 200) : 0;
  for (int i = 0; i < 3 * entries; ++i) picture.Palette.push_back(uint8_t(random()));
  for (uint32_t y = 0; y < height; ++y) {
    TBytes row(picture.RowBytes());
    for (auto& byte : row) byte = uint8_t(random());
    if (entries) {
      // Keep every packed index inside the palette.
      const int perByte = 8 / depth;
      for (uint32_t x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits. At depth 2, pixel 1 has shift 8 - 2 * 2 = 4
        // and so occupies bits 5 and 4; at depth 8 the shift is 0.
        const int shift = 8 - depth * (int(x % perByte) + 1);
        uint8_t& byte = row[x / perByte];
        const int index = int(random() % entries);
        // Clears only this pixel's bits before inserting the index, so pixels already placed in
        // the same byte survive.
        byte = uint8_t((byte & ~(((1 << depth) - 1) << shift)) | index << shift);
      }
    }
    picture.Rows.push_back(std::move(row));
  }
  return picture;
}

namespace {

// libpng requires that its error handler does not return. Throwing meets that and leads to the
// catch blocks below, which free the libpng structures.
[[noreturn]] void LibpngError(png_structp, png_const_charp message)
{
  throw std::runtime_error(message);
}

// Warnings are dropped, where libpng's own handler would print them.
void LibpngWarning(png_structp, png_const_charp) {}

// The io pointer is the vector that EncodeWithLibpng registered; libpng calls this many times, and
// each call adds to the end.
void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
  auto* out = static_cast<TBytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Read position in a file that the cursor does not own.
struct TReadCursor {
  const TBytes* Data;
  size_t Pos;
};

void ReadFromVector(png_structp png, png_bytep data, png_size_t length)
{
  auto* cursor = static_cast<TReadCursor*>(png_get_io_ptr(png));
  // libpng expects the full length from each call, so a file that ends early is reported through
  // png_error, which ends in LibpngError's throw.
  if (cursor->Pos + length > cursor->Data->size()) png_error(png, "read past end");
  std::memcpy(data, cursor->Data->data() + cursor->Pos, length);
  cursor->Pos += length;
}

} // namespace

TBytes EncodeWithLibpng(const TRawPng& picture, size_t idatSize)
{
  TBytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LibpngError, LibpngWarning);
  png_infop info = png_create_info_struct(png);
  try {
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    // libpng emits an IDAT chunk whenever this buffer fills, so its size caps the data of each
    // chunk. It has to be set before writing starts.
    png_set_compression_buffer_size(png, idatSize);
    // The header goes in first because libpng checks the palette against the colour type and depth
    // set here.
    png_set_IHDR(png, info, picture.Width, picture.Height, picture.BitDepth, picture.ColorType,
                 picture.Interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Only whole triples are taken. The colour type is not asked, so a truecolour picture can
    // carry a suggested palette too.
    for (size_t i = 0; i + 2 < picture.Palette.size(); i += 3)
      palette.push_back({picture.Palette[i], picture.Palette[i + 1], picture.Palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (picture.Gamma) png_set_gAMA_fixed(png, info, png_fixed_point(picture.Gamma));
    if (!picture.Transparency.empty()) {
      const TBytes& t = picture.Transparency;
      png_color_16 color{};
      // tRNS colours are 16-bit big-endian whatever the picture's depth: {0x12, 0x34} becomes
      // 0x1234.
      if (picture.ColorType == PNG_COLOR_TYPE_GRAY) color.gray = png_uint_16(t[0] << 8 | t[1]);
      if (picture.ColorType == PNG_COLOR_TYPE_RGB) {
        color.red = png_uint_16(t[0] << 8 | t[1]);
        color.green = png_uint_16(t[2] << 8 | t[3]);
        color.blue = png_uint_16(t[4] << 8 | t[5]);
      }
      const bool isPalette = picture.ColorType == PNG_COLOR_TYPE_PALETTE;
      // For a palette picture tRNS is a list of alpha values, one per entry from entry 0; for gray
      // and truecolour it is a single colour.
      png_set_tRNS(png, info, isPalette ? t.data() : nullptr, isPalette ? int(t.size()) : 0, &color);
    }
    // Writes the chunks that precede the image data, so everything set on info must be in place by
    // now.
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const TBytes& row : picture.Rows) rows.push_back(const_cast<png_bytep>(row.data()));
    // Takes all rows at once and makes the seven Adam7 passes itself when the header asks for
    // interlacing.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
  } catch (...) {
    png_destroy_write_struct(&png, &info);
    throw;
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

TRawPng DecodeWithLibpng(const TBytes& file)
{
  TRawPng picture;
  TReadCursor cursor{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LibpngError, LibpngWarning);
  png_infop info = png_create_info_struct(png);
  try {
    png_set_read_fn(png, &cursor, ReadFromVector);
    png_read_info(png, info);
    int interlace = 0;
    png_get_IHDR(png, info, &picture.Width, &picture.Height, &picture.BitDepth, &picture.ColorType, &interlace,
                 nullptr, nullptr);
    picture.Interlace = interlace;
    // Must come before png_read_update_info, which fixes the row layout; png_read_image then
    // merges the passes into full rows. No other transformation is requested, so samples stay
    // packed or big-endian as in the file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries))
      for (int i = 0; i < entries; ++i) picture.Palette.insert(picture.Palette.end(), {palette[i].red, palette[i].green, palette[i].blue});
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p color = nullptr;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, &color)) {
      if (picture.ColorType == PNG_COLOR_TYPE_PALETTE) {
        picture.Transparency.assign(alphas, alphas + alphaCount);
      } else if (picture.ColorType == PNG_COLOR_TYPE_GRAY) {
        // Undoes the combination in EncodeWithLibpng, high byte first, so Transparency compares
        // equal after a round trip.
        picture.Transparency = {uint8_t(color->gray >> 8), uint8_t(color->gray)};
      } else {
        picture.Transparency = {uint8_t(color->red >> 8),   uint8_t(color->red),  uint8_t(color->green >> 8),
                                uint8_t(color->green),      uint8_t(color->blue >> 8), uint8_t(color->blue)};
      }
    }
    png_fixed_point gamma = 0;
    if (png_get_gAMA_fixed(png, info, &gamma)) picture.Gamma = uint32_t(gamma);
    // All rows get their final size before their addresses are collected, since a later resize
    // would leave the pointers dangling.
    picture.Rows.assign(picture.Height, TBytes(png_get_rowbytes(png, info)));
    std::vector<png_bytep> rows;
    for (TBytes& row : picture.Rows) rows.push_back(row.data());
    png_read_image(png, rows.data());
    // Reads on through IEND, so a file cut off after its image data also fails.
    png_read_end(png, nullptr);
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

uint32_t SampleAt(const TRawPng& picture, uint32_t x, uint32_t y, int channel)
{
  const TBytes& row = picture.Rows[y];
  const int depth = picture.BitDepth;
  // Counts samples from the start of the row; x, y and channel must lie inside the picture.
  const size_t index = size_t(x) * picture.Samples() + channel;
  if (depth == 16) return uint32_t(row[2 * index] << 8 | row[2 * index + 1]);
  if (depth == 8) return row[index];
  // At depth 2, sample 5 starts at bit 10: byte 1, shift 8 - 2 - 2 = 4, mask 3.
  const size_t bit = index * depth;
  return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

TBytes BigEndian32(uint32_t value)
{
  return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

std::vector<TChunk> SplitChunks(const TBytes& file)
{
  std::vector<TChunk> chunks;
  // Skips the 8-byte signature without looking at it, so MNG files split the same way.
  size_t pos = 8;
  // A chunk takes at least 12 bytes: length, type and CRC at 4 each. A shorter remainder is
  // ignored.
  while (pos + 12 <= file.size()) {
    const uint32_t length = uint32_t(file[pos] << 24 | file[pos + 1] << 16 | file[pos + 2] << 8 | file[pos + 3]);
    TChunk chunk;
    chunk.Type.assign(reinterpret_cast<const char*>(&file[pos + 4]), 4);
    chunk.Data.assign(file.begin() + long(pos + 8), file.begin() + long(pos + 8 + length));
    chunks.push_back(std::move(chunk));
    // The CRC is stepped over and not kept; JoinChunks computes a new one. IHDR with its 13 data
    // bytes moves the position from 8 to 33.
    pos += 12 + length;
  }
  return chunks;
}

TBytes JoinChunks(const std::vector<TChunk>& chunks, bool mng)
{
  TBytes out = mng ? TBytes{0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}
                   : TBytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (const TChunk& chunk : chunks) {
    const TBytes length = BigEndian32(uint32_t(chunk.Data.size()));
    out.insert(out.end(), length.begin(), length.end());
    // The CRC covers type and data but not the length, so those two are gathered in one buffer
    // first.
    TBytes typed(chunk.Type.begin(), chunk.Type.end());
    typed.insert(typed.end(), chunk.Data.begin(), chunk.Data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    const TBytes crc = BigEndian32(uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
    out.insert(out.end(), crc.begin(), crc.end());
  }
  return out;
}

TBytes IdatPayload(const std::vector<TChunk>& chunks)
{
  TBytes payload;
  for (const TChunk& chunk : chunks)
    if (chunk.Type == "IDAT") payload.insert(payload.end(), chunk.Data.begin(), chunk.Data.end());
  return payload;
}

std::vector<TChunk> ResplitIdat(const std::vector<TChunk>& chunks, const std::vector<size_t>& cuts)
{
  const TBytes payload = IdatPayload(chunks);
  std::vector<TChunk> out;
  bool placed = false;
  for (const TChunk& chunk : chunks) {
    if (chunk.Type != "IDAT") {
      out.push_back(chunk);
      continue;
    }
    // The whole payload goes where the first IDAT stood; later IDAT chunks are dropped and all
    // others keep their order.
    if (placed) continue;
    placed = true;
    size_t from = 0;
    // Cuts must ascend and stay within the payload. With 100 bytes, cuts {10, 10} give chunks of
    // 10, 0 and 90 bytes, so a repeated cut makes an empty chunk; no cuts give a single IDAT.
    for (size_t cut : cuts) {
      out.push_back({"IDAT", TBytes(payload.begin() + long(from), payload.begin() + long(cut))});
      from = cut;
    }
    out.push_back({"IDAT", TBytes(payload.begin() + long(from), payload.end())});
  }
  return out;
}

TBytes InflateImageData(const TBytes& file)
{
  const TBytes payload = IdatPayload(SplitChunks(file));
  // The result is limited to 1 MiB; image data that inflates to more makes uncompress fail and
  // this function throw. On success size holds the real length, to which the buffer is cut.
  TBytes out(1 << 20);
  uLongf size = uLongf(out.size());
  if (uncompress(out.data(), &size, payload.data(), uLong(payload.size())) != Z_OK)
    throw std::runtime_error("zlib cannot inflate the image data");
  out.resize(size);
  return out;
}

TPngImageInfo DecodeOurs(const TBytes& file, TLinearBitmap& bitmap, bool loadAlpha)
{
  TMemBlockStream stream(file.data(), int64_t(file.size()));
  return ReadPng(stream, bitmap, loadAlpha);
}

TBytes EncodeOurs(const TLinearBitmap& bitmap, const TPngSaveInfo& info, bool mng)
{
  TMemStream stream;
  // With mng set the output starts with 0x8A and its header names filter method 64.
  WritePng(stream, bitmap, info, mng);
  return MemStreamBytes(stream);
}

} // namespace vt::testing
