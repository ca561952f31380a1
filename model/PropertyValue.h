// TPropertyValue, the value passed through GetProperty/SetProperty.
//
// Numbers (integers, colours, Booleans, alignment codes) and the float32 rotation angle are held as
// themselves. Strings, rectangles and point arrays are held as copies, so a value never points into an object
// that may be destroyed while the value is kept (the editor's style holder keeps values for the whole session).
// Raster images and metafiles are large and owned by their objects; they are passed as references, valid for
// as long as the object that answered them keeps that picture.
#pragma once

#include "model/Geometry.h"

#include <cstdint>
#include <string>
#include <variant>

namespace vt {

class TLinearBitmap;
class TMetafile;

class TPropertyValue {
public:
  enum class TKind : uint8_t { Empty, Integer, Float, Text, Rect, Points, Bitmap, Metafile };

  TPropertyValue() = default;
  static TPropertyValue Integer(int32_t value) { return TPropertyValue(value); }
  static TPropertyValue Float(float value) { return TPropertyValue(value); }
  static TPropertyValue Text(std::string value) { return TPropertyValue(std::move(value)); }
  static TPropertyValue Rect(const TRect& value) { return TPropertyValue(value); }
  static TPropertyValue Points(TLinkPoints value) { return TPropertyValue(std::move(value)); }
  // A null bitmap is the "none" of the colour-key mask.
  static TPropertyValue Bitmap(TLinearBitmap* value) { return TPropertyValue(value); }
  static TPropertyValue Metafile(TMetafile* value) { return TPropertyValue(value); }

  TKind Kind() const { return static_cast<TKind>(value_.index()); }

  // Each accessor raises "Invalid property value" when the value is of another kind, so a wrongly typed
  // SetProperty fails cleanly instead of reading a reference from a number.
  int32_t AsInteger() const { return Get<int32_t>(); }
  float AsFloat() const { return Get<float>(); }
  const std::string& AsText() const { return Get<std::string>(); }
  const TRect& AsRect() const { return Get<TRect>(); }
  const TLinkPoints& AsPoints() const { return Get<TLinkPoints>(); }
  TLinearBitmap* AsBitmap() const { return Get<TLinearBitmap*>(); }
  TMetafile* AsMetafile() const { return Get<TMetafile*>(); }

  friend bool operator==(const TPropertyValue&, const TPropertyValue&) = default;

private:
  using TStorage =
      std::variant<std::monostate, int32_t, float, std::string, TRect, TLinkPoints, TLinearBitmap*, TMetafile*>;

  template <class T>
  explicit TPropertyValue(T value) : value_(std::move(value)) {}

  template <class T>
  const T& Get() const
  {
    if (const T* p = std::get_if<T>(&value_)) return *p;
    RaiseInvalidValue();
  }
  [[noreturn]] static void RaiseInvalidValue();

  TStorage value_;
};

} // namespace vt
