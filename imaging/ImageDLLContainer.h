// The host's side of the plug-in record: turning a TImageContainer that a plug-in filled into a
// TLinearBitmap, and the colour-space conversions a plug-in may ask for (imaging/ImagePlugin.h has the
// record and its pixel layouts).
//
// Nothing in a container is trusted. Width and Height must be at least 1 and Pixels set; BytesPerLine is
// the row stride (for planar data the stride of a plane's rows, the planes following each other after
// Height rows) and must hold at least a packed row; every offset is computed in 64 bits, and the picture
// must fit the picture limit (foundation/InputLimits.h) and the bitmap's own limits before a byte is read. The colour-space name and the palette are copied,
// so that the plug-in may release its blocks as soon as ReadImageContainer returns.
//
// Pixel formats: 1 (and 0x11) 8-bit indexed, 0x21 16-bit gray, 3 blue-green-red, 4 blue-green-red and an
// unused byte (dropped), 0x12..0x1F planar with up to three planes used. A format without planes is
// "Unsupported bitmap format"; everything else, 2 interleaved planes among them, "Unsupported pixel format".
#pragma once

#include "imaging/ImagePlugin.h"

#include <string>

namespace vt {

class TLinearBitmap;

// What the host keeps of a container beside the pixels.
struct TContainerExtras {
  std::string ColorSpace;  // empty when the plug-in gave none
  int Planes = 0;          // the number of planes of planar data, 0 for interleaved data
};

// The longest colour-space name read from a plug-in; a longer one matches no colour space.
constexpr size_t MaxColorSpaceLength = 64;

// Copies the container's pixels into bitmap (8-bit with the palette or the gray ramp, 16-bit gray, or
// 24-bit) and returns what the later steps need. Raises ELinearBitmap for a container that cannot be read;
// bitmap is then empty.
TContainerExtras ReadImageContainer(const TImageContainer& container, TLinearBitmap& bitmap);

// Converts a 24-bit bitmap from the colour space "YCbCr" or "Lab" (the names compared exactly) into blue,
// green, red in place; any other name leaves it as it is. The two need a 24-bit picture ("Unsupported pixel
// format" otherwise).
void ConvertFromColorSpace(TLinearBitmap& bitmap, const std::string& colorSpace);

// Raises "The image contains %d color planes, only 3 were loaded" for planar data of more than 3 planes.
void CheckLoadedPlanes(const TContainerExtras& extras);

} // namespace vt
