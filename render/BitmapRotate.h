// Turning and mirroring TLinearBitmap pictures in place.
//
// RotateBitmap turns by any angle: each target pixel takes its source pixel by nearest-neighbour sampling
// at twice the resolution, and the 2 x 2 blocks are then averaged (in linear light unless gamma is 1), so
// that edges come out smooth. Palette pictures, whose indices cannot be averaged, are sampled once at
// their own resolution. Turns by half and quarter turns are done exactly, by moving pixels.
#pragma once

#include "imaging/LinearBitmap.h"

#include <cstdint>

namespace vt {

// Turns bitmap counter-clockwise (as seen on the screen) by angle radians; the image grows to hold the
// turned picture and the uncovered corners get background (0x00BBGGRR). Any angle within 0.0001 of a
// multiple of a quarter turn is done exactly. Arbitrary angles need an 8-bit or 24-bit picture
// (ELinearBitmap "Unsupported pixel format" otherwise); an empty bitmap stays empty.
void RotateBitmap(TLinearBitmap& bitmap, uint32_t background, double gamma, double angle);

// Mirroring left to right and top to bottom; any pixel format, nothing for an empty bitmap.
void FlipHorizontal(TLinearBitmap& bitmap);
void FlipVertical(TLinearBitmap& bitmap);
// A half turn: FlipVertical, then FlipHorizontal.
void TurnHalf(TLinearBitmap& bitmap);
// Quarter turns counter-clockwise and clockwise; width and height change places. Any pixel format.
void TurnQuarterLeft(TLinearBitmap& bitmap);
void TurnQuarterRight(TLinearBitmap& bitmap);

} // namespace vt
