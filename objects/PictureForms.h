// The forms in which a bitmap object keeps and draws its picture: the stored forms of the record (8-bit
// palette or 24-bit), the 8-bit coverage mask of the picture's size, and the 32-bit forms handed to the
// canvas's alpha blending.
#pragma once

#include "imaging/LinearBitmap.h"
#include "render/FastBitmap.h"

#include <memory>

namespace vt {

// A picture the record can hold as it is: present, 8 or 24 bits.
bool IsStoredForm(const TLinearBitmap& picture);
// 32 bits become 24, 16-bit gray becomes 8, an empty picture one white pixel in 24 bits.
void BringToStoredForm(TLinearBitmap& picture);

// The coverage that source describes, as an 8-bit gray-ramp mask of width x height: a gray picture gives
// its levels, any other the gray level of each colour; a source of another size is scaled to fit.
std::unique_ptr<TLinearBitmap> CoverageMask(const TLinearBitmap& source, int width, int height);
// A mask of width x height that covers everything.
std::unique_ptr<TLinearBitmap> OpaqueMask(int width, int height);
// Scales mask to width x height when its size differs (masks are averaged, never sampled).
void FitMask(TLinearBitmap& mask, int width, int height);

// The picture in 32 bits, opaque.
TFastBitmap OpaqueForm(const TLinearBitmap& picture);
// The picture in 32 bits with the mask's coverage as premultiplied per-pixel opacity.
TFastBitmap PremultipliedForm(const TLinearBitmap& picture, const TLinearBitmap& mask);

} // namespace vt
