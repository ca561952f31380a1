/*
 * Translates single rows between PNG's layout (packed bits, high byte first, red first) and the
 * bitmap's (one byte per index, low byte first, blue first). Both directions branch on depth
 * before looking at the samples, so packed rows take one path whatever their colour type. Nothing
 * is kept between calls, and the caller supplies buffers already large enough for count pixels.
 * The green step is separate and works in place: the reader applies it to decoded rows, the writer
 * to encoded rows before filtering.
 */
#include "imaging/PngRows.h"

#include "imaging/PngFormat.h"

#include <cstring>

namespace vt::png {

namespace {

// Samples of fewer than 8 bits, the leftmost pixel in the most significant bits of each byte.
void UnpackSamples(const uint8_t* raw, uint32_t count, int depth, uint8_t* out)
{
  const int perByte = 8 / depth;
  const uint8_t mask = uint8_t((1u << depth) - 1);
  for (uint32_t i = 0; i < count; ++i) {
    // With depth 2, pixel 5 is the second in byte 1: shift is 8 - 2 * 2 = 4, which selects bits 5
    // and 4.
    const int shift = 8 - depth * (int(i % perByte) + 1);
    out[i] = (raw[i / perByte] >> shift) & mask;
  }
}

void PackSamples(const uint8_t* in, uint32_t count, int depth, uint8_t* raw)
{
  const int perByte = 8 / depth;
  const uint8_t mask = uint8_t((1u << depth) - 1);
  // Samples are ORed in below, so old contents must go first; this also leaves the unused bits of
  // the last byte zero.
  std::memset(raw, 0, (uint64_t(count) * depth + 7) / 8);
  for (uint32_t i = 0; i < count; ++i) {
    const int shift = 8 - depth * (int(i % perByte) + 1);
    raw[i / perByte] |= uint8_t((in[i] & mask) << shift);
  }
}

} // namespace

// Must agree with what DecodeRow writes per pixel, since the reader checks the image size with it
// before allocating.
int DecodedPixelBytes(uint8_t colorType, uint8_t depth)
{
  if (colorType == ctTruecolor || colorType == ctTruecolorAlpha) return 3;
  return depth == 16 ? 2 : 1;
}

void DecodeRow(uint8_t colorType, uint8_t depth, const uint8_t* raw, uint32_t count, uint8_t* pixels,
               uint8_t* alpha)
{
  if (depth < 8) return UnpackSamples(raw, count, depth, pixels);
  const bool deep = depth == 16;
  const int sampleBytes = deep ? 2 : 1;
  switch (colorType) {
  case ctGray:
  case ctPalette:
    if (!deep) {
      std::memcpy(pixels, raw, count);
    } else {
      for (uint32_t i = 0; i < count; ++i) {
        pixels[2 * i] = raw[2 * i + 1];
        pixels[2 * i + 1] = raw[2 * i];
      }
    }
    break;
  case ctGrayAlpha:
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* in = raw + 2 * sampleBytes * i;
      if (deep) {
        pixels[2 * i] = in[1];
        pixels[2 * i + 1] = in[0];
      } else {
        pixels[i] = in[0];
      }
      // The alpha sample follows the gray one, so in[sampleBytes] is its only byte or, at 16 bits,
      // its high byte.
      if (alpha) alpha[i] = in[sampleBytes];
    }
    break;
  case ctTruecolor:
  case ctTruecolorAlpha: {
    const int samples = colorType == ctTruecolor ? 3 : 4;
    const int stride = samples * sampleBytes;
    const uint8_t* in = raw;
    uint8_t* out = pixels;
    for (uint32_t i = 0; i < count; ++i, in += stride, out += 3) {
      // At 16 bits this takes bytes 4, 2 and 0, the high bytes of blue, green and red.
      out[0] = in[2 * sampleBytes];
      out[1] = in[sampleBytes];
      out[2] = in[0];
    }
    if (alpha && samples == 4)
      for (uint32_t i = 0; i < count; ++i) alpha[i] = raw[i * stride + 3 * sampleBytes];
    break;
  }
  }
}

bool CanEncodeRow(int samples, int depth)
{
  if (depth == 8) return samples >= 1 && samples <= 4;
  return samples == 1 && (depth == 1 || depth == 2 || depth == 4 || depth == 16);
}

void EncodeRow(int samples, int depth, const uint8_t* pixels, const uint8_t* alpha, uint32_t count, uint8_t* raw)
{
  // The depth branches ignore samples, so they rely on CanEncodeRow having limited these depths to
  // one sample.
  if (depth < 8) return PackSamples(pixels, count, depth, raw);
  if (depth == 16) {
    for (uint32_t i = 0; i < count; ++i) {
      raw[2 * i] = pixels[2 * i + 1];
      raw[2 * i + 1] = pixels[2 * i];
    }
    return;
  }
  switch (samples) {
  case 1: std::memcpy(raw, pixels, count); break;
  case 2:
    for (uint32_t i = 0; i < count; ++i) {
      raw[2 * i] = pixels[i];
      // alpha is read without a null check here and for 4 samples.
      raw[2 * i + 1] = alpha[i];
    }
    break;
  case 3:
  case 4: {
    const uint8_t* in = pixels;
    uint8_t* out = raw;
    for (uint32_t i = 0; i < count; ++i, in += 3, out += samples) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      if (samples == 4) out[3] = alpha[i];
    }
    break;
  }
  }
}

void AddGreen(uint8_t* row, uint32_t count, int pixelBytes, int redAt, int blueAt)
{
  for (uint32_t i = 0; i < count; ++i, row += pixelBytes) {
    // Sums wrap modulo 256, which makes the step exact: red 10 with green 20 is stored as 246, and
    // 246 + 20 = 266 wraps back to 10.
    row[redAt] = uint8_t(row[redAt] + row[1]);
    row[blueAt] = uint8_t(row[blueAt] + row[1]);
  }
}

void SubtractGreen(uint8_t* row, uint32_t count, int pixelBytes, int redAt, int blueAt)
{
  for (uint32_t i = 0; i < count; ++i, row += pixelBytes) {
    row[redAt] = uint8_t(row[redAt] - row[1]);
    row[blueAt] = uint8_t(row[blueAt] - row[1]);
  }
}

} // namespace vt::png
