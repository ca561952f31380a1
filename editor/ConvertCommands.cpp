#include "editor/ConvertCommands.h"

#include "editor/canvas/CanvasView.h"
#include "editor/CommandParts.h"
#include "editor/EditorHost.h"
#include "foundation/MemStream.h"
#include "foundation/Rounding.h"
#include "model/DiagramContainer.h"
#include "model/DocumentUnits.h"
#include "objects/CurveObject.h"
#include "objects/GroupObject.h"
#include "objects/GroupToPolygon.h"
#include "objects/MetafileObject.h"
#include "objects/PolygonObject.h"
#include "platform/EmfRecorder.h"

#include <memory>
#include <vector>

namespace vt {

namespace {

// Metafiles made from objects are recorded at 1200 dots per inch; one dot is 53 document units.
constexpr double MetafileScale = 1200.0 / UnitsPerInch;
constexpr int32_t MetafileMargin = 53;

// The polygon that replaces object, or none for objects that are not converted.
std::unique_ptr<TPolygonObject> PolygonOf(const TBaseObject& object)
{
  if (object.TypeTag() == TGroupObject::Tag) return GroupToPolygon(static_cast<const TGroupObject&>(object));
  if (object.TypeTag() == TCurveLineObject::Tag) return static_cast<const TCurveLineObject&>(object).ConvertToPolygon();
  return nullptr;
}

// Puts replacement at index in place of the object there, which is destroyed (what was glued to it comes off).
void Replace(TBaseObjectList& list, int index, std::unique_ptr<TBaseObject> replacement)
{
  list.Insert(index, replacement.get());
  replacement.release()->Owner = &list;
  list.Delete(index + 1);
}

TRect Grown(const TRect& r, int32_t by)
{
  return {SaturatedInt32(int64_t(r.Left) - by), SaturatedInt32(int64_t(r.Top) - by),
          SaturatedInt32(int64_t(r.Right) + by), SaturatedInt32(int64_t(r.Bottom) + by)};
}

// The objects of layer drawn for output into a metafile: bounds' top-left corner at pixel (1, 1), and
// a pixel to spare beyond its bottom-right corner.
TMetafile RecordMetafile(TDiagramLayer& layer, const TRect& bounds, const TCommandParts& parts)
{
  const auto pixels = [](int64_t units) { return SaturatedInt32(RoundInt64(units * MetafileScale) + 2); };
  TEmfRecorder recorder({pixels(int64_t(bounds.Right) - bounds.Left), pixels(int64_t(bounds.Bottom) - bounds.Top)});
  TDrawContext context;
  context.ScaleX = context.ScaleY = MetafileScale;
  context.OriginX = SaturatedInt32(1 - RoundInt64(bounds.Left * MetafileScale));
  context.OriginY = SaturatedInt32(1 - RoundInt64(bounds.Top * MetafileScale));
  context.Mode = rmOutput;
  context.DefaultFont = &parts.Canvas.DocumentFont();
  context.PageIndex = parts.Host.ActivePageIndex();
  context.Document = &parts.Host.Document();
  layer.DrawObjects(recorder, context);
  return recorder.Finish();
}

} // namespace

void MakePolygonActionExecute(const TCommandParts& parts)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer) return;
  struct TConversion {
    int Index;
    std::unique_ptr<TPolygonObject> Polygon;
  };
  std::vector<TConversion> conversions;
  for (int i = 0; i < layer->Count(); ++i) {
    const TBaseObject& object = *(*layer)[i];
    if (!object.Selected) continue;
    if (std::unique_ptr<TPolygonObject> polygon = PolygonOf(object)) conversions.push_back({i, std::move(polygon)});
  }
  if (conversions.empty()) return;
  parts.Host.SetActiveObject(nullptr);
  TBaseObject* first = conversions.front().Polygon.get();
  for (TConversion& conversion : conversions) {
    conversion.Polygon->Selected = true;
    Replace(*layer, conversion.Index, std::move(conversion.Polygon));
  }
  parts.Host.SetActiveObject(first);
  parts.RecordStep("MakePolygonAction", true);
}

void MakeMetafileActionExecute(const TCommandParts& parts)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer) return;
  const int selected = layer->SelectedCount();
  const TBaseObject* active = parts.Host.ActiveObject();
  if (selected == 0 || (selected == 1 && active && active->TypeTag() == TMetafileObject::Tag)) return;
  // The objects are drawn from copies in a layer of their own, so that only they are in the picture.
  TMemStream record;
  layer->SaveSelection(record);
  record.Seek(0);
  TDiagramLayer copies;
  copies.LoadAndSelect(record);
  const TRect bounds = copies.GetObjectsBounds();
  auto metafile = std::make_unique<TMetafileObject>(RecordMetafile(copies, bounds, parts));
  if (selected == 1) metafile->Name = layer->LastSelected()->Name;
  metafile->Bounds = Grown(bounds, MetafileMargin);
  parts.Host.SetActiveObject(nullptr);
  layer->DeleteSelected();
  const int index = layer->AddObject(std::move(metafile));
  parts.Host.SetActiveObject((*layer)[index]);
  parts.RecordStep("MakeMetafileAction", true);
}

} // namespace vt
