// Scaling of TLinearBitmap pictures to a new width and height.
//
// ResizeBitmap picks the method by the sizes: exact halving and doubling where the target is half or twice
// the source, box averaging for reductions by more than half, bilinear interpolation otherwise, and
// nearest-neighbour sampling for palette pictures, whose indices cannot be averaged. Averaging happens in
// linear light (render/GammaTables.h) unless gamma is 1.
//
// Every routine may be given the same bitmap as source and destination: the result then replaces it.
// Supported formats: 8 bits (gray or palette) and 24 bits everywhere, 16-bit gray in bilinear scaling with
// gamma 1 and in nearest sampling; others raise ELinearBitmap "Unsupported pixel format".
#pragma once

#include "imaging/LinearBitmap.h"

namespace vt {

// dest becomes source scaled to width x height; a size that is not positive, or an empty source, leaves
// dest empty.
void ResizeBitmap(const TLinearBitmap& source, TLinearBitmap& dest, int width, int height, double gamma);
// Scales bitmap in place; nothing happens when it already has the size.
void ResizeBitmapInPlace(TLinearBitmap& bitmap, int width, int height, double gamma);

// Exact scaling by 1/2 (every target pixel the average of a 2 x 2 block) and by 2 (source pixel k lands on
// target pixel 2k + 1, the pixels between are averages of their neighbours).
void HalveBitmap(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);
void HalveBitmap(TLinearBitmap& bitmap, double gamma);
void DoubleBitmap(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);
void DoubleBitmap(TLinearBitmap& bitmap, double gamma);

// Nearest-neighbour sampling to width x height; any pixel format, the palette is kept.
void ResizeNearest(const TLinearBitmap& source, int width, int height, TLinearBitmap& dest);
void ResizeNearest(TLinearBitmap& bitmap, int width, int height);

// Box averaging and bilinear interpolation into dest, which already has the target size; dest takes
// source's format.
void ResizeBox(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);
void ResizeBilinear(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);

} // namespace vt
