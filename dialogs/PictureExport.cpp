#include "dialogs/PictureExport.h"

#include "export/VectorOutput.h"
#include "foundation/MemStream.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PNGLoader.h"
#include "model/SafeFileSave.h"
#include "platform/EmfBytes.h"
#include "platform/EmfRecorder.h"
#include "platform/Metafile.h"

#include <optional>

namespace vt {

void ExportPicture(const TLinearBitmap& picture, const TLinearBitmap* mask, const std::string& fileName)
{
  const std::string ext = ExtractExtension(fileName);
  // Found before anything is written, so that a format that cannot be written leaves the file alone.
  BitmapLoaders().FindSaver(ext);
  SaveFileSafely(fileName, [&](TBaseStream& stream) {
    std::optional<TPngSaveAlpha> alpha;
    if (mask && PngLoader().CanSave(ext)) alpha.emplace(*mask);
    picture.SaveToStream(stream, ext);
  });
}

void ExportMetafile(const TMetafile& metafile, const std::string& fileName)
{
  if (metafile.Empty()) throw EMetafileError(LookupString("Unknown metafile format"));
  const bool enhanced = ExtractExtension(fileName) == "EMF";
  const bool isEnhanced = metafile.Format() == TMetafileFormat::Enhanced;
  if (enhanced == isEnhanced) {
    SaveFileBytes(metafile.Bytes(), fileName);
  } else if (enhanced) {
    TEmfRecorder recorder(metafile.Size());
    metafile.Draw(recorder, {0, 0, metafile.Width(), metafile.Height()});
    SaveFileBytes(recorder.Finish().Bytes(), fileName);
  } else {
    TLinearBitmap picture;
    TMemBlockStream bytes(metafile.Bytes().data(), static_cast<int64_t>(metafile.Bytes().size()));
    picture.LoadFromStream(bytes, "EMF");
    SaveFileSafely(fileName, [&](TBaseStream& stream) { picture.SaveToStream(stream, "WMF"); });
  }
}

} // namespace vt
