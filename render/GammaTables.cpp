#include "render/GammaTables.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "render/SampleRounding.h"

#include <algorithm>
#include <cmath>

namespace vt {

GammaTables::GammaTables(double gamma) : Gamma(gamma)
{
  // A gamma of zero, below zero or NaN would make Linear exceed 255 and the scaled sums run past Encode.
  if (!(gamma > 0)) throw ELinearBitmap(LookupString("Invalid gamma value"));
  Linear[0] = 0;
  for (int i = 1; i < 256; ++i) Linear[i] = static_cast<float>(255.0 * std::pow(i / 255.0, gamma));
  Encode[0] = 0;
  for (int k = 1; k <= EncodeMax; ++k)
    Encode[k] = static_cast<uint8_t>(RoundInt(255.0 * std::pow(double(k) / EncodeMax, 1.0 / gamma)));
}

uint8_t GammaTables::EncodeScaled(double scaled) const
{
  // Sums of float weights may end a rounding step above full light; the clamp keeps them in the table.
  return Encode[std::clamp(RoundSample(scaled), 0, EncodeMax)];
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
