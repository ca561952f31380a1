// The rotation and mirroring of RotateFlip for objects whose points are stored one by one (line ends,
// curve points), so every such class turns its points exactly as a rectangle turns its corners:
// x' = cx + cos a (x - cx) - sin a (y - cy), y' = cy + sin a (x - cx) + cos a (y - cy), rounded; then the
// mirrors about the centre.
#pragma once

#include "foundation/Rounding.h"
#include "model/Geometry.h"

#include <cmath>

namespace vt {

class TPointTurn {
public:
  TPointTurn(bool flipX, bool flipY, TPoint center, double angle)
      : flipX_(flipX), flipY_(flipY), center_(center), turns_(angle != 0), cos_(std::cos(angle)), sin_(std::sin(angle))
  {
  }

  TPoint operator()(TPoint p) const
  {
    if (turns_) {
      const double rx = double(p.X) - center_.X, ry = double(p.Y) - center_.Y;
      p = {RoundInt(center_.X + cos_ * rx - sin_ * ry), RoundInt(center_.Y + sin_ * rx + cos_ * ry)};
    }
    if (flipX_) p.X = SaturatedInt32(2 * int64_t(center_.X) - p.X);
    if (flipY_) p.Y = SaturatedInt32(2 * int64_t(center_.Y) - p.Y);
    return p;
  }

private:
  bool flipX_, flipY_;
  TPoint center_;
  bool turns_;
  double cos_, sin_;
};

} // namespace vt
