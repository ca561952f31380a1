// The conversion of a group of straight lines that form one closed loop into a polygon, styled like the
// first line. The caller replaces the group by the polygon.
#pragma once

#include <memory>

namespace vt {

class TGroupObject;
class TPolygonObject;

// Walks the loop from the first line's start point, each step to the other end of the next line that
// touches the current point. Raises "Too few lines to create polygon" for fewer than three members (or a
// loop without area), "All objects in group must be simple lines" when the walk reaches another kind of
// object, and "Group must consist of connected lines" where the loop is broken. The group is not changed.
std::unique_ptr<TPolygonObject> GroupToPolygon(const TGroupObject& group);

} // namespace vt
