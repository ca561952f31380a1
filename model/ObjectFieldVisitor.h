// TObjectFieldVisitor: how an object class shows the stored fields that are not numbered properties
// (connector glue, curve points, group members, inherited-layer references) to a reader that lists a
// document, such as the batch tool's JSON output. Each class reports its own fields under fixed names.
#pragma once

#include "model/Geometry.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <string_view>
#include <vector>

namespace vt {

class TBaseObjectList;

// A glued connector end: the target's index in the same list and the target's link point.
struct TStoredLink {
  int32_t TargetIndex = -1;
  int32_t LinkPoint = 0;
};

class TObjectFieldVisitor {
public:
  virtual ~TObjectFieldVisitor() = default;
  virtual void Integer(std::string_view name, int64_t value) = 0;
  virtual void Points(std::string_view name, const std::vector<TPoint>& points) = 0;
  // The start and end of a connector; an end without a value is not glued.
  virtual void Links(std::string_view name, const std::optional<TStoredLink>& start,
                     const std::optional<TStoredLink>& end) = 0;
  virtual void Objects(std::string_view name, const TBaseObjectList& objects) = 0;
  // A small record of named integers, such as the stored size of a picture a class keeps in its own form
  // ("Metafile": {"size": ...}); property values of that kind are shown only this way.
  virtual void Record(std::string_view name,
                      std::initializer_list<std::pair<std::string_view, int64_t>> fields) = 0;
};

} // namespace vt
