// TScopedValue: sets a field for the length of a scope and puts the old value back when the scope ends,
// also when an exception leaves it. Drawing passes that strip an object temporarily (its text for the
// supersampled pass, outline and text for the shadow) use it, so an object is never left stripped - and
// then saved that way - because drawing raised.
#pragma once

#include <utility>

namespace vt {

template <class T>
class TScopedValue {
public:
  TScopedValue(T& field, T temporary) : field_(field), saved_(std::exchange(field, std::move(temporary))) {}
  ~TScopedValue() { field_ = std::move(saved_); }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

private:
  T& field_;
  T saved_;
};

} // namespace vt
