/*
 * Writes a bitmap or a metafile to a named file, choosing the format from the extension. Both
 * functions do what can fail early, finding a saver or converting the metafile, before
 * SaveFileSafely is entered.
 */
#include "dialogs/PictureExport.h"

#include "foundation/SafeFileSave.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PNGLoader.h"
#include "platform/EmfBytes.h"
#include "platform/EmfRecorder.h"
#include "platform/Metafile.h"
#include "platform/WmfRecorder.h"

#include <optional>

namespace vt {

void ExportPicture(const TLinearBitmap& picture, const TLinearBitmap* mask, const std::string& fileName)
{
  const std::string ext = ExtractExtension(fileName);
  // Found before anything is written, so that a format that cannot be written leaves the file alone.
  BitmapLoaders().FindSaver(ext);
  SaveFileSafely(fileName, [&](TBaseStream& stream) {
    // Declared outside the if so that the alpha object still exists while SaveToStream runs; it
    // stays empty without a mask or for a format the PNG loader does not save.
    std::optional<TPngSaveAlpha> alpha;
    if (mask && PngLoader().CanSave(ext)) alpha.emplace(*mask);
    picture.SaveToStream(stream, ext);
  });
}

void ExportMetafile(const TMetafile& metafile, const std::string& fileName)
{
  if (metafile.Empty()) throw EMetafileError(LookupString("Unknown metafile format"));
  const TMetafileFormat wanted =
      ExtractExtension(fileName) == "EMF" ? TMetafileFormat::Enhanced : TMetafileFormat::Windows;
  // Outlives the branches below because bytes may refer to it until the file is written. It stays
  // empty when the metafile already has the wanted format, and its own bytes are then written
  // unchanged.
  std::vector<uint8_t> converted;
  if (metafile.Format() != wanted) {
    // Played into a recorder of the other format, at the picture's own size.
    const TRect frame{0, 0, metafile.Width(), metafile.Height()};
    if (wanted == TMetafileFormat::Enhanced) {
      TEmfRecorder recorder(metafile.Size());
      metafile.Draw(recorder, frame);
      converted = recorder.Finish().Bytes();
    } else {
      TWmfRecorder recorder(metafile.Size());
      metafile.Draw(recorder, frame);
      converted = recorder.Finish().Bytes();
    }
  }
  const std::vector<uint8_t>& bytes = metafile.Format() == wanted ? metafile.Bytes() : converted;
  SaveFileSafely(fileName, [&](TBaseStream& stream) { stream.Write(bytes.data(), int64_t(bytes.size())); });
}

} // namespace vt
