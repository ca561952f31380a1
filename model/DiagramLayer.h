// TDiagramLayer, one layer of a page: an object list with a stored attribute, the selection record used by
// the clipboard, drag copies and grouping, and the selection operations of the editor.
#pragma once

#include "model/ObjectList.h"
#include "platform/PixelBuffer.h"

namespace vt {

class TDiagramLayer : public TBaseObjectList {
public:
  int32_t LayerAttribute = -1;  // stored and read back; every layer the program creates has -1

  const char* ClassName() const override { return "TDiagramLayer"; }

  // LayerAttribute, then the object list.
  void SaveToStream(TBaseStream& stream) override;
  void LoadVersioned(TBaseStream& stream, int version) override;

  // The selection record, uncompressed: LayerAttribute, the number of selected objects, then each selected
  // object's tag and selection record (connectors refer to their targets by position among the selected).
  void SaveSelection(TBaseStream& stream);
  // Appends the objects of a selection record and selects exactly those. A record of more than the
  // document limit (InputLimits.h) raises "Document too large (limit %s MB)".
  void LoadAndSelect(TBaseStream& stream);

  void DrawSelections(TCanvas& canvas, const TDrawContext& context);
  // Selects every object whose index colour appears in rect of a 32-bit hit bitmap (rect clamped to the
  // bitmap); returns the last object selected so, or none. Colours of no object are ignored.
  TBaseObject* SelectInHitBitmap(const TRect& rect, const TPixelBufferView& hitBitmap);
  void EndMoveSelected();
};

} // namespace vt
