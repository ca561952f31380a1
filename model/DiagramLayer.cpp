#include "model/DiagramLayer.h"

#include "foundation/DecodedLimitStream.h"
#include "foundation/InputLimits.h"
#include "model/FileVersions.h"

#include <algorithm>

namespace vt {

void TDiagramLayer::SaveToStream(TBaseStream& stream)
{
  WriteValue<int32_t>(stream, LayerAttribute);
  TBaseObjectList::SaveToStream(stream);
}

void TDiagramLayer::LoadVersioned(TBaseStream& stream, int version)
{
  LayerAttribute = ReadValue<int32_t>(stream);
  TBaseObjectList::LoadVersioned(stream, version);
}

void TDiagramLayer::SaveSelection(TBaseStream& stream)
{
  WriteValue<int32_t>(stream, LayerAttribute);
  SaveSelectedObjects(stream);
}

void TDiagramLayer::LoadAndSelect(TBaseStream& source)
{
  // A record may come from another program through the clipboard: it is held to the limit of a document.
  TDecodedLimitStream stream(&source, DocumentLimit());
  ReadValue<int32_t>(stream);
  const int before = Count();
  TBaseObjectList::LoadVersioned(stream, CurrentFileVersion);
  for (int i = 0; i < Count(); ++i) (*this)[i]->Selected = i >= before;
}

void TDiagramLayer::DrawSelections(TCanvas& canvas, const TDrawContext& context)
{
  for (int i = 0; i < Count(); ++i) (*this)[i]->DrawSelection(canvas, context, static_cast<uint32_t>(i));
}

TBaseObject* TDiagramLayer::SelectInHitBitmap(const TRect& rect, const TPixelBufferView& hitBitmap)
{
  if (hitBitmap.IsEmpty() || hitBitmap.BitsPerPixel != 32) return nullptr;
  const int32_t left = std::max(rect.Left, 0), right = std::min(rect.Right, hitBitmap.Width - 1);
  const int32_t top = std::max(rect.Top, 0), bottom = std::min(rect.Bottom, hitBitmap.Height - 1);
  TBaseObject* last = nullptr;
  uint32_t previous = 0xFFFFFFFF;  // no pixel value after masking
  for (int32_t y = top; y <= bottom; ++y) {
    const uint8_t* row = hitBitmap.Row(y);
    for (int32_t x = left; x <= right; ++x) {
      // Memory order blue, green, red, fourth byte. Objects paint their index as red (low byte) and green
      // (high byte); blue carries a handle id. The fourth byte is whatever the canvas left there, so it is
      // dropped.
      const uint8_t* px = row + 4 * static_cast<ptrdiff_t>(x);
      const uint32_t pixel = uint32_t(px[0]) | uint32_t(px[1]) << 8 | uint32_t(px[2]) << 16;
      if (pixel == previous) continue;
      previous = pixel;
      if (pixel == 0xFFFFFF) continue;
      const int index = int(px[2]) | int(px[1]) << 8;
      if (index >= Count()) continue;
      last = (*this)[index];
      last->Selected = true;
    }
  }
  return last;
}

void TDiagramLayer::EndMoveSelected()
{
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i]->Selected) (*this)[i]->EndMove();
}

} // namespace vt
