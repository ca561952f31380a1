// A position in document units with fractions, as sampled curves and turned link points produce them, and an
// area in such units.
#pragma once

namespace vt {

struct TRealPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TRealPoint&, const TRealPoint&) = default;
};

struct TRealRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

} // namespace vt
