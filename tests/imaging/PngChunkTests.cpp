// The chunk reader on files taken apart and rebuilt: every error the reader reports, the chunks it skips,
// the IDAT data split at awkward places, and files that end early.
#include "PngReference.h"

#include "foundation/CRC32Stream.h"
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PngIdatStream.h"
#include "imaging/PngReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>

namespace vt {
namespace {

using testing::TBytes;
using testing::TChunk;

TPngImageInfo Decode(const TBytes& file, TLinearBitmap& bitmap) { return testing::DecodeOurs(file, bitmap, false); }

// The message of the error a load raises; empty when it succeeds.
std::string LoadError(const TBytes& file)
{
  TLinearBitmap bitmap;
  try {
    Decode(file, bitmap);
  } catch (const std::exception& e) {
    // Checked for every failing case, so an error met late, after some rows are decoded, must not
    // leave a partial picture either.
    EXPECT_FALSE(bitmap.Present()) << "a failed load leaves the bitmap empty";
    return e.what();
  }
  EXPECT_TRUE(bitmap.Present());
  return "";
}

const testing::TRawPng& Picture()
{
  // Built once and shared. Truecolour at 8 bits gives rows of 1 + 23 x 3 = 70 bytes with the
  // filter byte, 11 of them; cases below rely on these sizes.
  static const testing::TRawPng picture = testing::RandomPicture(23, 11, 2, 8, 0, 42);
  return picture;
}

// A valid file, taken apart into its chunks: IHDR, IDAT chunks of at most 64 bytes, IEND.
std::vector<TChunk> Chunks()
{
  // The small limit makes sure of several IDAT chunks, which the cases that insert between them or
  // damage only the last one need.
  return testing::SplitChunks(testing::EncodeWithLibpng(Picture(), 64));
}

// Returns chunks.size() when the type is absent, so a caller may index with the result only if it
// knows that the chunk exists. With last set, the scan runs to the end and keeps the final match.
size_t IndexOf(const std::vector<TChunk>& chunks, const std::string& type, bool last = false)
{
  size_t found = chunks.size();
  for (size_t i = 0; i < chunks.size(); ++i)
    if (chunks[i].Type == type) {
      found = i;
      if (!last) break;
    }
  return found;
}

// Builds the 13 data bytes in the order PNG stores them, with compression method 0. Nothing is
// checked, so that invalid values can reach the reader.
TBytes Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, uint8_t filter = 0, uint8_t interlace = 0)
{
  TBytes data = testing::BigEndian32(width);
  const TBytes h = testing::BigEndian32(height);
  data.insert(data.end(), h.begin(), h.end());
  data.insert(data.end(), {depth, colorType, 0, filter, interlace});
  return data;
}

// A zlib stream of the given bytes.
TBytes Zlib(const TBytes& raw)
{
  // compressBound gives the worst case; compress then replaces size with the real length, to which
  // the buffer is cut.
  uLongf size = compressBound(uLong(raw.size()));
  TBytes out(size);
  compress(out.data(), &size, raw.data(), uLong(raw.size()));
  out.resize(size);
  return out;
}

// The byte offset of a chunk's CRC in a joined file.
size_t CrcOffset(const std::vector<TChunk>& chunks, size_t index)
{
  // The signature takes 8 bytes, and each earlier chunk 12 (length, type, CRC) plus its data. The
  // chunk's own length and type add 8 more: the CRC of a leading IHDR is at 8 + 8 + 13 = 29.
  size_t pos = 8;
  for (size_t i = 0; i < index; ++i) pos += 12 + chunks[i].Data.size();
  return pos + 8 + chunks[index].Data.size();
}

TEST(PngChunks, DamagedFilesRaiseTheirErrors)
{
  using TEdit = std::function<TBytes(std::vector<TChunk>)>;
  // Joining gives every chunk a matching CRC, so edits made before it reach the check they aim at.
  // Cases about the CRC itself, the signature or a cut file change the bytes after joining.
  auto join = [](const std::vector<TChunk>& c) { return testing::JoinChunks(c); };
  struct Case {
    const char* what;
    TEdit edit;
    const char* error;
  };
  // The low four bits of the first zlib byte are the method and the high four the window: 0x77 is
  // method 7, and 0x88 is method 8 with a window of 2^(8 + 8) bytes. The row beyond the bitmap
  // limit takes 268435456 x 8 = 2^31 bytes, while its pixel count is just within the 256 M picture
  // limit, so the error is about memory.
  const Case cases[] = {
    {"signature", [&](auto c) { TBytes f = join(c); f[1] = 'Q'; return f; }, "Invalid PNG header"},
    {"IHDR CRC", [&](auto c) { TBytes f = join(c); f[CrcOffset(c, 0)] ^= 1; return f; }, "CRC error"},
    {"last IDAT CRC", [&](auto c) { TBytes f = join(c); f[CrcOffset(c, IndexOf(c, "IDAT", true))] ^= 1; return f; },
     "CRC error"},
    {"Adler-32 trailer", [&](auto c) { c[IndexOf(c, "IDAT", true)].Data.back() ^= 1; return join(c); }, "Adler32 error"},
    {"unknown critical chunk", [&](auto c) { c.insert(c.begin() + 1, {"ABCD", {1, 2}}); return join(c); },
     "Unsupported PNG data"},
    {"IHDR of 12 bytes", [&](auto c) { c[0].Data.pop_back(); return join(c); }, "Invalid PNG data"},
    {"second IHDR", [&](auto c) { c.insert(c.begin() + 1, c[0]); return join(c); }, "Invalid PNG data"},
    {"palette at 16 bits", [&](auto c) { c[0].Data = Ihdr(23, 11, 16, 3); return join(c); }, "Invalid PNG data"},
    {"truecolor at 4 bits", [&](auto c) { c[0].Data = Ihdr(23, 11, 4, 2); return join(c); }, "Invalid PNG data"},
    {"colour type 5", [&](auto c) { c[0].Data = Ihdr(23, 11, 8, 5); return join(c); }, "Invalid PNG data"},
    {"interlace method 2", [&](auto c) { c[0].Data = Ihdr(23, 11, 8, 2, 0, 2); return join(c); }, "Invalid PNG data"},
    {"filter method 64 in a PNG", [&](auto c) { c[0].Data = Ihdr(23, 11, 8, 2, 64); return join(c); },
     "Invalid PNG data"},
    {"filter method 64 with gray in an MNG", [&](auto c) { c[0].Data = Ihdr(23, 11, 8, 0, 64);
       // Joined as an MNG, where filter method 64 is known; the error is therefore about the gray
       // format, not about invalid data.
       return testing::JoinChunks(c, true); }, "Unsupported pixel format"},
    {"width 0", [&](auto c) { c[0].Data = Ihdr(0, 11, 8, 2); return join(c); }, "Invalid PNG data"},
    {"width above 2^31 - 1", [&](auto c) { c[0].Data = Ihdr(0x80000000u, 1, 8, 0); return join(c); },
     "Invalid PNG data"},
    {"a row beyond the bitmap limit", [&](auto c) { c[0].Data = Ihdr(268435456, 1, 16, 6); return join(c); },
     "Out of memory"},
    {"IDAT before IHDR", [&](auto c) { std::swap(c[0], c[1]); return join(c); }, "Invalid PNG data"},
    {"zlib method 7", [&](auto c) { c[1].Data[0] = 0x77; return join(c); }, "Invalid PNG data"},
    {"zlib window of 64 KiB", [&](auto c) { c[1].Data[0] = 0x88; return join(c); }, "Invalid PNG data"},
    {"another chunk between IDAT chunks", [&](auto c) { c.insert(c.begin() + 2, {"gAMA", {0, 0, 0, 1}}); return join(c); },
     "Invalid PNG data"},
    {"row filter type 5", [&](auto c) {
       TBytes raw(12 * 11);
       // The first inflated byte is the filter type of the first row. PNG defines types 0 to 4, so
       // 5 is the first one out of range.
       raw[0] = 5;
       return join({{"IHDR", Ihdr(11, 12, 8, 0)}, {"IDAT", Zlib(raw)}, {"IEND", {}}}); }, "Invalid PNG data"},
    {"no image data", [&](auto c) { return join({c.front(), c.back()}); }, "Unsupported PNG data"},
    {"cut inside the header", [&](auto c) { TBytes f = join(c); f.resize(20); return f; }, "Read less than expected"},
    {"cut inside the image data", [&](auto c) { TBytes f = join(c); f.resize(CrcOffset(c, 2)); return f; },
     "Read less than expected"},
    {"zlib stream ends before the last row", [&](auto c) {
       // Holds 5 of the 11 rows of 70 bytes. The stream is complete in itself, with a correct
       // checksum, so only the missing rows can raise the error.
       return join({c[0], {"IDAT", Zlib(TBytes(5 * 70))}, c.back()}); }, "Read less than expected"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadError(c.edit(Chunks())), c.error) << c.what;
}

TEST(PngChunks, SkippedChunksAndEarlyEndsStillLoad)
{
  using TEdit = std::function<TBytes(std::vector<TChunk>)>;
  auto join = [](const std::vector<TChunk>& c) { return testing::JoinChunks(c); };
  struct Case {
    const char* what;
    TEdit edit;
  };
  const Case cases[] = {
    {"unknown ancillary chunk with a wrong CRC", [&](auto c) {
       c.insert(c.begin() + 1, {"teSt", {9, 9, 9}});
       TBytes f = join(c);
       // The added chunk follows IHDR and so has index 1. The lower-case first letter of its type
       // marks it as ancillary, which lets the reader pass over it despite the damaged CRC.
       f[CrcOffset(c, 1)] ^= 0xFF;
       return f; }},
    {"MNG with MHDR, DEFI and MEND", [&](auto c) {
       c.insert(c.begin(), {"MHDR", TBytes(28)});
       c.insert(c.begin() + 1, {"DEFI", TBytes(2)});
       c.push_back({"MEND", {}});
       return testing::JoinChunks(c, true); }},
    {"ends after the last IDAT's CRC", [&](auto c) { c.pop_back(); return join(c); }},
    {"ends inside IEND", [&](auto c) { TBytes f = join(c); f.resize(f.size() - 6); return f; }},
    {"ends inside an ancillary chunk after the image", [&](auto c) {
       c.insert(c.end() - 1, {"tEXt", TBytes(100, 'x')});
       TBytes f = join(c);
       // The 60 bytes cut off are the 12 of IEND, the 4 of the tEXt CRC and 44 of its 100 data
       // bytes. All image data comes before the cut.
       f.resize(f.size() - 60);
       return f; }},
    {"IDAT chunks after the zlib stream", [&](auto c) { c.insert(c.end() - 1, {"IDAT", {1, 2, 3}}); return join(c); }},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadError(c.edit(Chunks())), "") << c.what;
}

TEST(PngChunks, ImageDataSplitAnywhereDecodesTheSame)
{
  // The small picture's rows are read a few bytes at a time; the wide one's rows are long enough for the
  // decompressor to read ahead and give back bytes, also across chunk and block boundaries.
  // Gradients with two bits of noise: Huffman-coded, not stored, so the decompressor reads ahead.
  testing::TRawPng wide = testing::RandomPicture(301, 150, 2, 8, 0, 43);
  for (uint32_t y = 0; y < wide.Height; ++y)
    for (size_t i = 0; i < wide.Rows[y].size(); ++i) wide.Rows[y][i] = uint8_t(i / 3 + y + (wide.Rows[y][i] & 3));
  // The wide picture has 150 x 904 = 135600 bytes before compression, so with a chunk limit of 1
  // MiB its image data fits into one chunk.
  for (const std::vector<TChunk>& chunks : {Chunks(), testing::SplitChunks(testing::EncodeWithLibpng(wide, 1 << 20))}) {
    const size_t size = testing::IdatPayload(chunks).size();
    std::vector<size_t> every97;
    for (size_t cut = 97; cut < size; cut += 97) every97.push_back(cut);
    struct Case {
      const char* what;
      std::vector<size_t> cuts;
    };
    // Cuts are ascending offsets into the image data, and equal offsets make empty chunks: {2, 2,
    // 2, 40} gives two. The last 4 bytes are the Adler-32 trailer, so size - 4 parts it from the
    // deflate data.
    const Case cases[] = {
      {"one chunk", {}},
      {"inside the zlib header", {1}},
      {"empty chunks", {2, 2, 2, 40}},
      {"every 97 bytes", every97},
      {"trailer alone in the last chunk", {size - 4}},
      {"trailer split over two chunks", {size - 2}},
      {"trailer split over three chunks", {size - 3, size - 1}},
      {"deflate data ends in an earlier chunk than the trailer", {size - 5, size - 4}},
      {"one byte a chunk at the end", {size - 6, size - 5, size - 4, size - 3, size - 2, size - 1}},
    };
    TLinearBitmap reference;
    // The reference is decoded by the same reader from a single chunk, so a difference below can
    // come only from where the data was split.
    Decode(testing::JoinChunks(testing::ResplitIdat(chunks, {})), reference);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << ", " << size << " bytes of image data");
      TLinearBitmap bitmap;
      ASSERT_NO_THROW(Decode(testing::JoinChunks(testing::ResplitIdat(chunks, c.cuts)), bitmap));
      // Must stop the test on a mismatch, since the memcmp below reads reference.Size() bytes from
      // both bitmaps.
      ASSERT_EQ(bitmap.Size(), reference.Size());
      EXPECT_EQ(0, std::memcmp(bitmap.Data(), reference.Data(), size_t(reference.Size())));
    }
  }
}

TEST(PngIdatStream, GivesBackBytesAcrossBlockAndChunkBoundaries)
{
  // Two IDAT chunks of 40000 and 3 bytes, as they follow the first chunk's type, then IEND.
  TBytes data(40003);
  // i * 7 alone repeats every 256 bytes; adding i / 256 shifts each stretch, so a position wrong
  // by 256 or 32768 bytes gives different data.
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + i / 256);
  const std::vector<TChunk> chunks = {{"IDAT", TBytes(data.begin(), data.begin() + 40000)},
                                      {"IDAT", TBytes(data.begin() + 40000, data.end())},
                                      {"IEND", {}}};
  const TBytes file = testing::JoinChunks(chunks);
  TMemBlockStream source(file.data() + 16, int64_t(file.size() - 16));  // after signature, length, type
  TCRC32Stream crc(&source);
  // The stream starts inside the first chunk, past its length field, and so has to be told that
  // 40000 bytes follow.
  TIDATStream idat(source, crc, 40000);

  TBytes got(32770);
  ASSERT_EQ(idat.Read(got.data(), 32770), 32770);  // two bytes into the second block
  // Goes back 10 bytes, to 8 bytes before the block boundary at 32768. The 20 bytes read next join
  // the end of the first block to the start of the second.
  idat.Seek(32760);
  ASSERT_EQ(idat.Read(got.data(), 20), 20);
  EXPECT_EQ(TBytes(got.begin(), got.begin() + 20), TBytes(data.begin() + 32760, data.begin() + 32780));
  // Only recent bytes can be given back; an older position raises an error and does not return
  // wrong data.
  EXPECT_THROW(idat.Seek(100), EInOutError) << "long gone";

  // 40003 - 32780 = 7223 bytes reach the end of the image data exactly, which also needs the
  // refused seek to have left the position at 32780.
  TBytes rest(40003 - 32780);
  ASSERT_EQ(idat.Read(rest.data(), int64_t(rest.size())), int64_t(rest.size()));  // into the second chunk
  // Two bytes before the chunk boundary at 40000: the next 5 bytes are 2 from the first chunk and
  // 3 from the second, though the second chunk's header has already been read.
  idat.Seek(39998);
  ASSERT_EQ(idat.Read(got.data(), 5), 5);
  EXPECT_EQ(TBytes(got.begin(), got.begin() + 5), TBytes(data.begin() + 39998, data.end()));
  // Reading on meets IEND, which is not image data.
  EXPECT_THROW(idat.Read(got.data(), 1), ELinearBitmap);
}

} // namespace
} // namespace vt
