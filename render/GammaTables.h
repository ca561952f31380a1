// Lookup tables for averaging pixels in linear light.
//
// A pixel byte v is gamma-encoded: the light it stands for grows like (v / 255)^gamma. Averages that should
// look right (a black and a white pixel blending into the gray the eye sees between them) are taken on the
// linear values and encoded again. Both directions go through tables so that the pixel loops never call a
// power function:
//
//   Linear[v]  = 255 * (v / 255)^gamma as float32, for v = 0..255;
//   Encode[k]  = round(255 * (k / 65280)^(1 / gamma)), for k = 0..65280, where k is a linear value scaled
//                by 256 (so 65280 = 255 * 256 is full light and four Linear values times 64 land in range).
//
// TPairTable precomputes the encoded average of every pair of bytes, for the two-pixel blends of doubling.
#pragma once

#include "render/SampleRounding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vt {

struct GammaTables {
  // The index of full light in Encode: 255 scaled by 256.
  static constexpr int EncodeMax = 65280;

  // Raises ELinearBitmap for a gamma that is not a positive number (the tables would leave their range).
  explicit GammaTables(double gamma);

  // Encode of a linear value already scaled by 256, rounded halves to even and kept inside the table
  // (sums of float weights may end a rounding step above full light). Inline: the pixel loops call it.
  uint8_t EncodeScaled(double scaled) const { return Encode[std::clamp(RoundSample(scaled), 0, EncodeMax)]; }
  // The encoded average of four bytes in linear light.
  uint8_t GammaAverage4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) const;

  double Gamma;
  std::array<float, 256> Linear;
  std::array<uint8_t, EncodeMax + 1> Encode;

private:
  void BuildEncode();
};
static_assert(sizeof(GammaTables::Linear) + sizeof(GammaTables::Encode) == 1024 + 65281);

// PairTable[a][b] = round(255 * ((Linear[a] + Linear[b]) / 510)^(1 / gamma)): the average of two bytes in
// linear light, symmetric in a and b. Index a * 256 + b.
class TPairTable {
public:
  explicit TPairTable(const GammaTables& tables);
  uint8_t operator()(uint8_t a, uint8_t b) const { return values_[a * 256 + b]; }

private:
  std::array<uint8_t, 65536> values_;
};

} // namespace vt
