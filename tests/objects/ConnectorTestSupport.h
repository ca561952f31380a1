// Fixtures shared by the connector tests: boxes to glue to (rectangles, with their five link points:
// centre, top, bottom, left and right middle) and lines added to a list, and the stored bytes of an object.
#pragma once

#include "foundation/MemStream.h"
#include "model/ObjectList.h"
#include "objects/AxisLineObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"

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

inline std::vector<uint8_t> StoredBytes(TMemStream& stream)
{
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
  stream.Seek(0);
  stream.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

inline std::vector<uint8_t> SavedRecord(TBaseObject& object)
{
  TMemStream stream;
  object.SaveToStream(stream);
  return StoredBytes(stream);
}

} // namespace vt::test
