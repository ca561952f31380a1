// What of the canvas must be painted again: nothing, a rectangle that grows with every part invalidated,
// or all of it.
#pragma once

#include "model/Geometry.h"

#include <optional>
#include <utility>

namespace vt {

class TCanvasDamage {
public:
  static TCanvasDamage Whole()
  {
    TCanvasDamage damage;
    damage.All();
    return damage;
  }

  bool Dirty() const { return dirty_; }
  // While dirty: the part to paint, none for all of it.
  const std::optional<TRect>& Area() const { return area_; }

  void All()
  {
    dirty_ = true;
    area_.reset();
  }
  // A part joins the damage; once all of it is damaged, it stays so.
  void Add(const TRect& pixels)
  {
    if (!dirty_)
      area_ = pixels;
    else if (area_)
      UnionRect(*area_, pixels);
    dirty_ = true;
  }
  // The part to paint (none for all of it), leaving the canvas clean.
  std::optional<TRect> Take()
  {
    dirty_ = false;
    return std::exchange(area_, std::nullopt);
  }

private:
  bool dirty_ = false;
  std::optional<TRect> area_;
};

} // namespace vt
