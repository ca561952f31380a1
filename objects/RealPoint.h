// A position in document units with fractions, as sampled curves and turned link points produce them.
#pragma once

namespace vt {

struct TRealPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TRealPoint&, const TRealPoint&) = default;
};

} // namespace vt
