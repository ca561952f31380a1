#include "render/GammaTables.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace vt {

GammaTables::GammaTables(double gamma) : Gamma(gamma)
{
  // A gamma of zero, below zero or NaN would make Linear exceed 255 and the scaled sums run past Encode.
  if (!(gamma > 0)) throw ELinearBitmap(LookupString("Invalid gamma value"));
  Linear[0] = 0;
  for (int i = 1; i < 256; ++i) Linear[i] = static_cast<float>(255.0 * std::pow(i / 255.0, gamma));
  BuildEncode();
}

// Encode is a staircase of at most 256 steps. Rather than one power per entry (65281 of them, a few
// milliseconds per table), each step's first index comes from the inverse function and is then moved to
// where the entry formula itself changes value, so the table is the formula entry for entry.
void GammaTables::BuildEncode()
{
  const auto entry = [inverse = 1.0 / Gamma](int64_t k) {
    return RoundInt(255.0 * std::pow(double(k) / EncodeMax, inverse));
  };
  Encode[0] = 0;
  int64_t first = 1; // the first entry not filled yet
  for (int value = 0; value < 255 && first <= EncodeMax; ++value) {
    // The first index whose entry exceeds value.
    const double estimate = std::ceil(EncodeMax * std::pow((value + 0.5) / 255, Gamma));
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(std::min(estimate, double(EncodeMax + 1))), first, EncodeMax + 1);
    while (next > first && entry(next - 1) > value) --next;
    while (next <= EncodeMax && entry(next) <= value) ++next;
    std::fill(Encode.begin() + first, Encode.begin() + next, static_cast<uint8_t>(value));
    first = next;
  }
  std::fill(Encode.begin() + first, Encode.end(), uint8_t(255));
}

uint8_t GammaTables::GammaAverage4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) const
{
  return EncodeScaled((Linear[a] + Linear[b] + Linear[c] + Linear[d]) * 64);
}

TPairTable::TPairTable(const GammaTables& tables)
{
  const double inverse = 1.0 / tables.Gamma;
  for (int a = 0; a < 256; ++a) {
    for (int b = a; b < 256; ++b) {
      const double mean = (double(tables.Linear[a]) + double(tables.Linear[b])) / 510.0;
      const auto value = static_cast<uint8_t>(RoundInt(255.0 * std::pow(mean, inverse)));
      values_[a * 256 + b] = value;
      values_[b * 256 + a] = value;
    }
  }
}

} // namespace vt
