// Rounding of pixel values in the resampling loops.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vt {

// Rounds to nearest with halves to even, like RoundInt, for values well inside the int32 range (pixel
// sums and table indices). The SSE conversion honours the current rounding mode, which the program never
// changes, and costs one instruction where lrintf is a library call.
inline int32_t RoundSample(float value)
{
#if defined(__SSE2__)
  return _mm_cvtss_si32(_mm_set_ss(value));
#else
  return static_cast<int32_t>(std::lrint(value));
#endif
}

inline int32_t RoundSample(double value)
{
#if defined(__SSE2__)
  return _mm_cvtsd_si32(_mm_set_sd(value));
#else
  return static_cast<int32_t>(std::lrint(value));
#endif
}

} // namespace vt
