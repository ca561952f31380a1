// Rounding of pixel values in the resampling loops.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vt {

// Round to nearest with halves to even, like RoundInt, for values well inside the int32 range (pixel
// sums and table indices). The SSE conversions honour the current rounding mode, which the program never
// changes, and cost one instruction where lrint is a library call.
#if defined(__SSE2__)
inline int32_t RoundSample(float value) { return _mm_cvtss_si32(_mm_set_ss(value)); }
inline int32_t RoundSample(double value) { return _mm_cvtsd_si32(_mm_set_sd(value)); }
#else
inline int32_t RoundSample(double value) { return static_cast<int32_t>(std::lrint(value)); }
#endif

} // namespace vt
