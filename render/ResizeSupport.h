// Helpers shared by the resizing and rotating routines.
#pragma once

#include "imaging/LinearBitmap.h"

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace vt {

// Makes dest an image of width x height in source's format, taking source's palette when it has one.
// A size beyond MaxBitmapBytes raises "Out of memory" before anything is allocated, other bad sizes
// raise the errors of New. dest must not be source.
void PrepareTarget(const TLinearBitmap& source, TLinearBitmap& dest, int64_t width, int64_t height);

// Raises ELinearBitmap "Unsupported pixel format" unless bitmap has one of the formats.
void RequirePixelFormat(const TLinearBitmap& bitmap, std::initializer_list<TPixelFormat> formats);

// Runs produce(target) with dest as the target, or, when dest is source itself, with a temporary image
// that then replaces it; so every routine can write its result over its own source.
template <typename Produce>
void ProduceInto(const TLinearBitmap& source, TLinearBitmap& dest, Produce produce)
{
  if (&dest != &source) {
    produce(dest);
    return;
  }
  TLinearBitmap result;
  produce(result);
  dest.TakeOver(result);
}

// Calls run(channels) with the channel count of an 8-bit (1) or 24-bit (3) picture as a compile-time
// constant, so that the pixel loops unroll.
template <typename Run>
void WithChannels(const TLinearBitmap& bitmap, Run run)
{
  if (bitmap.PixelFormat() == pf24bit)
    run(std::integral_constant<int, 3>{});
  else
    run(std::integral_constant<int, 1>{});
}

} // namespace vt
