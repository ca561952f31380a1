// Fixtures shared by the connector tests: boxes to glue to (rectangles, with their five link points:
// centre, top, bottom, left and right middle) and lines added to a list; the stored bytes of an object come
// with SavedBytes.h.
#pragma once

#include "model/ObjectList.h"
#include "objects/AxisLineObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "tests/support/SavedBytes.h"

#include <memory>
#include <vector>

namespace vt::test {

// Link points of a plain rectangle.
enum TBoxLinkPoint : int { lpCentre = 0, lpTop = 1, lpBottom = 2, lpLeft = 3, lpRight = 4 };

template <class T = TRectangleObject>
T& Add(TBaseObjectList& list, const TRect& bounds, bool selected = false)
{
  auto object = std::make_unique<T>();
  object->Bounds = bounds;
  object->Selected = selected;
  T& ref = *object;
  list.AddObject(std::move(object));
  return ref;
}

} // namespace vt::test
