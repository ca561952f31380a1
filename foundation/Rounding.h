// Rounding of real values to integers: to nearest, halves to even, as every conversion in the system does.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vt {

// Rounds to nearest with halves to even (the default floating-point rounding mode, which we never change).
// Values outside the int32 range saturate instead of invoking undefined behaviour; NaN gives 0.
inline int32_t RoundInt(double value)
{
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

inline int64_t RoundInt64(long double value)
{
  if (std::isnan(value)) return 0;
  const long double r = std::nearbyint(value);
  if (r >= 9223372036854775807.0L) return std::numeric_limits<int64_t>::max();
  if (r <= -9223372036854775808.0L) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

} // namespace vt
