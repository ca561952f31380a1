// Helpers shared by the tests of curves, flowchart symbols, polygons and groups: drawing contexts, stored
// records written by hand, and round trips of an object's record (boxes and lines to glue come from the
// connector tests' fixtures).
#pragma once

#include "ConnectorTestSupport.h"

#include "tests/support/DocumentBytes.h"

#include "foundation/MemStream.h"
#include "model/BaseObject.h"
#include "model/FileVersions.h"
#include "model/ObjectFactory.h"
#include "tests/support/SavedBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vt::test {

// A context of the given scale with its origin at (0, 0).
inline TDrawContext ContextAtScale(double pixelsPerUnit)
{
  TDrawContext context;
  context.ScaleX = context.ScaleY = pixelsPerUnit;
  return context;
}

// 100 pixels per inch.
inline TDrawContext HundredDpi()
{
  return ContextAtScale(100.0 / 64008);
}

// The common record part of every object, as a file of the version holds it.
inline TBytes CommonRecord(int version, std::string_view name, const TRect& bounds, uint8_t anchors = 0)
{
  TBytes b;
  b.Short(name).I32(bounds.Left).I32(bounds.Top).I32(bounds.Right).I32(bounds.Bottom);
  if (version >= fvObjectAnchors) b.U8(anchors);
  return b;
}

// The common part, then the text and line fields of a line object without text: block left, centred,
// black text, no margin, the given line width and black.
inline TBytes LineRecord(int version, std::string_view name, const TRect& bounds, int32_t lineWidth)
{
  TBytes b = CommonRecord(version, name, bounds);
  b.Long("").U8(0).U8(0).I32(0);
  if (version >= fvTextMargin) b.I32(0);
  b.I32(lineWidth).I32(0);
  return b;
}

inline void LoadRecord(TBaseObject& object, const TBytes& record, int version)
{
  TMemBlockStream stream(record.Data().data(), static_cast<int64_t>(record.Data().size()));
  object.LoadVersioned(stream, version);
  EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "the whole record is read at version " << version;
}

// A new object of the same stored class read back from object's record; saving it again gives the same
// bytes.
inline std::unique_ptr<TBaseObject> RoundTripped(TBaseObject& object)
{
  const std::vector<uint8_t> bytes = SavedBytes(object);
  std::unique_ptr<TBaseObject> loaded = CreateObjectOfTag(object.TypeTag());
  TMemBlockStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
  loaded->LoadVersioned(stream, CurrentFileVersion);
  EXPECT_EQ(stream.GetPosition(), stream.GetSize());
  EXPECT_EQ(SavedBytes(*loaded), bytes);
  return loaded;
}

} // namespace vt::test
