// The first step of the targets for the stored formats: the fuzzer's bytes loaded into an object through its
// LoadFromStream, under the small input limits. A load that fails with one of the system's errors is an
// expected outcome; the target then has nothing more to do with the input.
#pragma once

#include "InputBudgets.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"

#include <cstddef>
#include <cstdint>

namespace vt::fuzz {

template <class T>
bool LoadInput(T& target, const uint8_t* data, size_t size)
{
  UseSmallLimits();
  try {
    TMemBlockStream input(data, static_cast<int64_t>(size));
    target.LoadFromStream(input);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

} // namespace vt::fuzz
