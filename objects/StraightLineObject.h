// TStraightLineObject, the straight connector from its start point to its end point, and TArrowObject, the
// same line with an arrow head at the end when it is made new. An arrow is stored with the straight line's
// tag and comes back, as its clones do, as a straight line with the same properties.
#pragma once

#include "objects/ConnectorObject.h"

namespace vt {

class TStraightLineObject : public TBaseConnectorObject {
public:
  static constexpr int Tag = 4;

  // Plain construction, for the loader and Clone.
  TStraightLineObject() = default;

  const char* ClassName() const override { return "TStraightLineObject"; }
  // As every new connector; the markers of a template are not taken, only their sizes.
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  std::unique_ptr<TBaseObject> Clone() const override;
  // The line, its markers, the text on a white box over it, and the segment (markers excluded) on the
  // hit canvas. In the first antialiasing pass only axis-aligned lines of at least a pixel are drawn.
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  int TypeTag() const override { return Tag; }
};

class TArrowObject : public TStraightLineObject {
public:
  const char* ClassName() const override { return "TArrowObject"; }
  // A line of three quarter points with a barbed arrow head at the end, named "Arrow", then styled from
  // templ; its fill colour stays black.
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
};

} // namespace vt
