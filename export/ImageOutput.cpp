/*
 * Picks the saver by the file's extension before the save begins, then lets it encode the bitmap
 * into the stream that SaveFileSafely provides.
 */
#include "export/ImageOutput.h"

#include "foundation/SafeFileSave.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"

namespace vt {

void SavePictureFile(const TLinearBitmap& bitmap, const std::string& fileName)
{
  const std::string ext = ExtractExtension(fileName);
  TBitmapLoader& saver = BitmapLoaders().FindSaver(ext);
  SaveFileSafely(fileName, [&](TBaseStream& stream) { saver.SaveToStream(stream, ext, bitmap); });
}

} // namespace vt
