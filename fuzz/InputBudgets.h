// The limits every fuzz target runs with, set through the limits' own interface (InputLimits.h). They are
// small, so that a header that claims a large picture, or a body that claims much data, takes the readers
// through their allocation paths and the refusals at the limit within a few microseconds, instead of being
// skipped by the target or costing the fuzzer seconds and gigabytes.
#pragma once

#include "foundation/InputLimits.h"

namespace vt::fuzz {

inline constexpr int64_t PictureLimit = 4 * LimitUnit;   // pixels
inline constexpr int64_t DocumentLimit = 16 * LimitUnit; // bytes of decoded body

inline void UseSmallLimits()
{
  static const bool set = (SetPictureLimit(PictureLimit), SetDocumentLimit(DocumentLimit), true);
  (void)set;
}

} // namespace vt::fuzz
