// Writing a picture file: the format follows the file's extension, and the target is replaced only once
// the picture has been written completely.
#pragma once

#include <string>

namespace vt {

class TLinearBitmap;

// Raises "Unsupported file format: EXT" before touching the disk when no handler writes the extension.
void SavePictureFile(const TLinearBitmap& bitmap, const std::string& fileName);

} // namespace vt
