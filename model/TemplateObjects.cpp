#include "model/TemplateObjects.h"

#include "foundation/BufferedStream.h"
#include "foundation/Deflate.h"
#include "foundation/StreamUtils.h"
#include "model/DiagramLayer.h"
#include "model/DiagramPage.h"
#include "model/DocumentFile.h"
#include "model/FileVersions.h"
#include "model/Geometry.h"
#include "model/SafeFileSave.h"

#include <algorithm>

namespace vt {

TTemplateSheet::TTemplateSheet() : FileVersion(CurrentFileVersion) {}

void TTemplateSheet::InsertTemplate(const TBaseObject& obj)
{
  const int index = AddObject(obj.Clone());
  TBaseObject& copy = *(*this)[index];
  const TRect bounds = NormalizedRect(copy.GetBounds());
  TPoint delta;
  copy.MoveHandle(LeftMargin - bounds.Left, NextY - bounds.Top, delta, 0, TPoint{1, 1}, hdPlainMove);
  UpdateNextY();
}

void TTemplateSheet::UpdateNextY()
{
  NextY = GetObjectsBounds().Bottom + RowGap;
}

void TTemplateSheet::PlaceOnPage(TDiagramPage& page) const
{
  page.Width = SheetWidth;
  page.Height = NextY;
  TDiagramLayer& layer = *page[0];
  for (const TBaseObject* obj : *this) layer.AddObject(obj->Clone());
}

void TTemplateSheet::SaveToStream(TBaseStream& stream)
{
  WriteFileHeader(stream, PaletteSignature);
  TDeflateStream compressor(&stream, TDeflateStream::Compress);
  WriteValue<int32_t>(compressor, SheetWidth);
  WriteValue<int32_t>(compressor, NextY);
  TBaseObjectList::SaveToStream(compressor);
  compressor.Finish();
}

void TTemplateSheet::LoadFromStream(TBaseStream& stream)
{
  const int version = ReadFileHeader(stream, PaletteSignature, "Invalid template palette");
  TTemplateSheet fresh;
  {
    TDeflateStream decompressor(&stream, TDeflateStream::Decompress);
    TBufferedStream buffered(&decompressor, -1, 0);
    fresh.SheetWidth = ReadValue<int32_t>(buffered);
    fresh.NextY = ReadValue<int32_t>(buffered);
    fresh.TBaseObjectList::LoadVersioned(buffered, version);
  }
  // Room for the pointers first, so nothing can fail once objects start moving over.
  Clear();
  SetCapacity(std::max(Capacity(), fresh.Count()));
  while (fresh.Count() > 0) AddObject(fresh.Extract(0));
  SheetWidth = fresh.SheetWidth;
  NextY = fresh.NextY;
  FileVersion = version;
}

void TTemplateSheet::SaveToFile(const std::string& fileName)
{
  SaveFileSafely(fileName, [this](TBaseStream& stream) { SaveToStream(stream); });
}

} // namespace vt
