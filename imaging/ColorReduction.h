// Turning colour images into 8-bit palette images, and the nearest-colour search of palette images.
#pragma once

#include <cstdint>

namespace vt {

class TLinearBitmap;

// Index of the entry of a (blue, green, red) palette nearest to the 0x00BBGGRR colour, by squared distance;
// the first of equally near entries wins.
int NearestColorIndex(const uint8_t* palette, int entries, uint32_t color);

// Makes dest an 8-bit image showing source (16-, 24- or 32-bit). Gray images get the gray ramp; images of at
// most 256 colours get exactly their colours; others are mapped onto a 6 x 7 x 6 colour cube (green, to which
// the eye is most sensitive, gets the extra level).
void ReduceColors(const TLinearBitmap& source, TLinearBitmap& dest);

} // namespace vt
