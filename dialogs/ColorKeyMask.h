// Transparency masks made from a colour key: every pixel of the picture that equals the key becomes
// transparent (0), every other one opaque (255). The mask is an 8-bit gray image of the picture's size.
//
// The key is compared with the stored pixel, so it is a palette index for 8-bit palette pictures and a
// colour for 24-bit pictures; KeyOfColor turns a chosen colour into the key of one picture, so that several
// pictures keyed with one colour each get the mask of their own pixels and palette.
#pragma once

#include "platform/Canvas.h"

#include <cstdint>
#include <memory>

namespace vt {

class TLinearBitmap;

// The palette index nearest to color (the first of equally near ones) for an 8-bit picture, else color.
uint32_t KeyOfColor(const TLinearBitmap& picture, TColor color);

// Raises "Unsupported pixel format" for pictures that are neither 8-bit palette nor 24-bit.
std::unique_ptr<TLinearBitmap> MakeKeyMask(const TLinearBitmap& picture, uint32_t key);

} // namespace vt
