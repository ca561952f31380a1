// What the picture object tests share: records read from memory (their saved bytes come with
// SavedBytes.h), small pictures, and a listener that records what a glued connector would hear.
#pragma once

#include "foundation/MemStream.h"
#include "imaging/LinearBitmap.h"
#include "model/BaseObject.h"
#include "tests/support/SavedBytes.h"

#include <cstring>
#include <memory>
#include <vector>

namespace vt::test {

// Reads the record into object and expects it to end exactly where the record does.
inline void LoadRecord(TBaseObject& object, const std::vector<uint8_t>& record, int version)
{
  TMemBlockStream stream(record.data(), static_cast<int64_t>(record.size()));
  object.LoadVersioned(stream, version);
  if (stream.Available() != 0) throw std::runtime_error("record not read to its end");
}

// A width x height picture of one colour, 24 bits.
inline TLinearBitmap SolidPicture(int width, int height, uint32_t color)
{
  TLinearBitmap picture;
  picture.New(width, height, 0, pf24bit);
  picture.Clear(color);
  return picture;
}

// The raw bytes of a value, for hand-made records.
template <class T>
std::string_view BytesOf(const T& value)
{
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

// Records the notifications an attached connector receives.
class TListener : public TBaseObject {
public:
  std::vector<int> DeletedLinkPoints;
  int MovedCalls = 0;

  bool LinkedObjectMoved(TBaseObject&) override { return ++MovedCalls, true; }
  void LinkPointDeleted(TBaseObject&, int index) override { DeletedLinkPoints.push_back(index); }
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject*) const override { return nullptr; }
  std::unique_ptr<TBaseObject> Clone() const override { return nullptr; }
  int TypeTag() const override { return -1; }
};

} // namespace vt::test
