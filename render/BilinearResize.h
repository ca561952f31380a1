// Where bilinear scaling samples the source.
//
// Target pixel i of an axis samples the source at Start + i * Step (in source pixels). Enlarging maps the
// first and last target pixel exactly onto the first and last source pixel. Reducing keeps a margin of
// 1 - f at both ends for a factor f of at least 1/2, and of half a pixel below that, so that the samples sit
// between source pixels and every source pixel near the edge still contributes. A target one pixel long
// samples the middle of the first two source pixels.
#pragma once

#include <cstdint>

namespace vt {

struct TSampleGrid {
  double Step;
  double Start;
};

// The grid for a source length and a target length (both at least 1).
TSampleGrid SampleGrid(int32_t sourceLength, int32_t targetLength);

} // namespace vt
