// CRC-32 and Adler-32 against zlib's crc32() and adler32(), and the published check values.
#include "foundation/Adler32.h"
#include "foundation/CRC32Stream.h"
#include "foundation/MemStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace vt {
namespace {

// Feeds seeded pseudo-random bytes to the checksum code in one call, in pieces and through a
// stream, and compares the results with zlib over the same bytes. CRC32Update works on the raw
// register, so its callers start it at 0xFFFFFFFF and invert what it returns, while TCRC32Stream
// and TAdler32 hand out finished values.
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed)
{
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(Checksum, CRC32MatchesZlibAtEveryLengthAndAlignment)
{
  const std::vector<uint8_t> data = RandomBytes(100000, 41);
  // The offsets shift the start through all eight positions of an 8-byte word; the furthest read
  // ends at 7 + 99000 = 99007, inside the 100000 bytes.
  for (size_t offset = 0; offset < 8; ++offset)
    for (size_t size : {0u, 1u, 7u, 8u, 9u, 63u, 1000u, 99000u}) {
      const uint32_t ours = ~CRC32Update(0xFFFFFFFF, data.data() + offset, size);
      EXPECT_EQ(ours, crc32(0, data.data() + offset, static_cast<uInt>(size))) << offset << " " << size;
    }
  EXPECT_EQ(~CRC32Update(0xFFFFFFFF, "IEND", 4), 0xAE426082u); // the CRC every PNG file ends with
  EXPECT_EQ(~CRC32Update(0xFFFFFFFF, "123456789", 9), 0xCBF43926u);
}

TEST(Checksum, CRC32StreamCountsWhatPassesBothWays)
{
  const std::vector<uint8_t> data = RandomBytes(5000, 42);
  TMemStream memory;
  TCRC32Stream writer(&memory);
  EXPECT_TRUE(writer.CanRead && writer.CanWrite);
  writer.Write(data.data(), 1234);
  writer.Write(data.data() + 1234, 5000 - 1234);
  EXPECT_EQ(writer.GetCRC(), crc32(0, data.data(), 5000));

  memory.Seek(0);
  TCRC32Stream reader(&memory);
  std::vector<uint8_t> back(5000);
  reader.Read(back.data(), 100);
  // The checksum starts over, but the read position stays at byte 100.
  reader.ResetCRC();
  reader.Read(back.data() + 100, 4900);
  EXPECT_EQ(reader.GetCRC(), crc32(0, data.data() + 100, 4900));
  EXPECT_EQ(back, data);
}

TEST(Checksum, Adler32MatchesZlibAndGivesTheTrailerByteOrder)
{
  // All 0xFF is the worst case for the sums between reductions.
  for (const std::vector<uint8_t>& data : {RandomBytes(200000, 43), std::vector<uint8_t>(200000, 0xFF)}) {
    // 5552 is the longest run of 0xFF bytes whose sums stay within 32 bits without a reduction
    // modulo 65521, so the sizes around it catch one made too late.
    for (size_t size : {0u, 1u, 5551u, 5552u, 5553u, 200000u}) {
      TAdler32 whole, byByte;
      whole.Update(data.data(), size);
      for (size_t i = 0; i < size; ++i) byByte.UpdateByte(data[i]);
      const uint32_t reference = adler32(1, data.data(), static_cast<uInt>(size));
      EXPECT_EQ(whole.Value(), reference) << size;
      EXPECT_EQ(byByte.Value(), reference) << size;
    }
  }
  TAdler32 adler;
  adler.Update("Wikipedia", 9);
  EXPECT_EQ(adler.Value(), 0x11E60398u);
  // Stored as a little-endian value, AdlerValue gives the big-endian trailer bytes 11 E6 03 98.
  const uint32_t trailer = adler.AdlerValue();
  // 0x11E60398 byte-swapped is 0x9803E611, which a little-endian machine stores as 11 E6 03 98;
  // the checks below hold only on such a machine.
  uint8_t bytes[4];
  std::memcpy(bytes, &trailer, 4);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[1], 0xE6);
  EXPECT_EQ(bytes[2], 0x03);
  EXPECT_EQ(bytes[3], 0x98);
}

} // namespace
} // namespace vt
