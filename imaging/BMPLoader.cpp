/*
 * Passes .bmp pictures to the shared bitmap reader and writer, ReadDIBInto and WriteDIB, and
 * narrows only 16-bit gray images on the way out.
 */
#include "imaging/BMPLoader.h"

#include "foundation/TextFormat.h"
#include "imaging/LinearBitmap.h"
#include "imaging/UniDIB.h"

namespace vt {

std::string TBMPLoader::GetLoadFilter() const
{
  return LookupString("Windows bitmap") + " (*.bmp)|*.bmp";
}

void TBMPLoader::LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap)
{
  ReadDIBInto(stream, bitmap);
}

void TBMPLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  if (bitmap.PixelFormat() == pf16bitGray) {
    // The caller's bitmap is const, so the conversion works on a copy.
    TLinearBitmap gray(bitmap);
    gray.ConvertTo(pf8bit);
    WriteDIB(stream, gray, true);
  } else {
    WriteDIB(stream, bitmap, true);
  }
}

} // namespace vt
