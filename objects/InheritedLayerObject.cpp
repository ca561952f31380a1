/*
 * Shows a layer of another page inside a rectangle by redrawing that layer with an adjusted
 * context. The three drawing methods share one path: each returns at once if the object is already
 * drawing, then has DrawShownLayer find the page and layer, map the page onto the rectangle and
 * run the matching pass. The target is looked up anew at each drawing, so a page or layer that
 * does not exist simply shows nothing.
 */
#include "objects/InheritedLayerObject.h"

#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "model/DiagramContainer.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFieldVisitor.h"
#include "objects/ScopedValue.h"

#include <string>

namespace vt {

namespace {

const TObjectClassRegistrar registerInheritedLayer{TInheritedLayerObject::Tag,
                                                   MakeObjectOfClass<TInheritedLayerObject>};

// Inherited layers drawn inside one another on this thread. Each object stops itself from recursing; this
// bounds chains through many different objects (page after page showing its predecessor), whose depth
// would otherwise be that of the document.
thread_local int nestedViews = 0;

// "+2", "-1", or empty for the same page.
std::string PageOffsetText(int32_t relativePage)
{
  if (relativePage > 0) return "+" + std::to_string(relativePage);
  if (relativePage < 0) return std::to_string(relativePage);
  return {};
}

} // namespace

TInheritedLayerObject::TInheritedLayerObject(int32_t relativePage, const TDiagramPage* page, int32_t layerIndex)
  : RelativePage(relativePage), LayerIndex(layerIndex)
{
  // Page offset -1 with layer index 0 gives "Page p-1 layer 1". The 64-bit sum keeps the largest
  // index from overflowing.
  Name = FormatText(LookupString("Page p%s layer %d"),
                    {PageOffsetText(relativePage), std::to_string(int64_t(layerIndex) + 1)});
  if (page) Bounds = {0, 0, page->Width, page->Height};
}

void TInheritedLayerObject::SaveToStream(TBaseStream& stream)
{
  TPictureObject::SaveToStream(stream);
  WriteValue<int32_t>(stream, RelativePage);
  WriteValue<int32_t>(stream, LayerIndex);
}

void TInheritedLayerObject::LoadVersioned(TBaseStream& stream, int version)
{
  TPictureObject::LoadVersioned(stream, version);
  // Both values are taken as stored, whatever their range; DrawShownLayer checks them against the
  // document.
  RelativePage = ReadValue<int32_t>(stream);
  LayerIndex = ReadValue<int32_t>(stream);
}

std::unique_ptr<TBaseObject> TInheritedLayerObject::Clone() const
{
  // No page is passed, so the constructor leaves Bounds alone and the rectangle is copied next.
  auto copy = std::make_unique<TInheritedLayerObject>(RelativePage, nullptr, LayerIndex);
  copy->Bounds = Bounds;
  return copy;
}

void TInheritedLayerObject::DescribeFields(TObjectFieldVisitor& visitor) const
{
  visitor.Integer("RelativePage", RelativePage);
  visitor.Integer("LayerIndex", LayerIndex);
}

void TInheritedLayerObject::DrawShownLayer(TCanvas& canvas, const TDrawContext& context, TPass pass)
{
  const TDiagramContainer* document = context.Document;
  if (!document || nestedViews >= MaxInheritedLayerDepth) return;
  // In 64 bits, so the sum cannot wrap. With an offset of -1, page index 4 shows page 3, while
  // page 0 gives -1 and draws nothing.
  const int64_t pageIndex = int64_t(context.PageIndex) + RelativePage;
  if (pageIndex < 0 || pageIndex >= document->Count()) return;
  const TDiagramPage& page = *(*document)[static_cast<int>(pageIndex)];
  if (LayerIndex < 0 || LayerIndex >= page.Count()) return;
  // A page without area cannot be mapped onto the rectangle.
  if (page.Width == 0 || page.Height == 0) return;

  TDrawContext shown = context;
  // Inherited layers inside the shown one count from its page: an offset of -1 found on page 3
  // leads to page 2.
  shown.PageIndex = static_cast<int32_t>(pageIndex);
  shown.HitCanvas = nullptr;
  // The supersampled pass places the view by the pixel centres.
  const double half = pass == TPass::Antialiased ? 0.5 : 0;
  shown.OriginX = SaturatedInt32(int64_t(context.OriginX) + RoundInt(Bounds.Left * context.ScaleX + half));
  shown.OriginY = SaturatedInt32(int64_t(context.OriginY) + RoundInt(Bounds.Top * context.ScaleY + half));
  // A 200-wide rectangle showing an 800-wide page at scale 2 gives 200 * 2 / 800 = 0.5.
  shown.ScaleX = double(ObjectWidth()) * context.ScaleX / page.Width;
  shown.ScaleY = double(ObjectHeight()) * context.ScaleY / page.Height;

  // Both must be set before the layer draws, as it may hold this object or further views: busy
  // stops this object, nestedViews limits the whole chain.
  const TScopedValue<bool> drawing(busy, true);
  const TScopedValue<int> nested(nestedViews, nestedViews + 1);
  TDiagramLayer& layer = *page[LayerIndex];
  switch (pass) {
  case TPass::Objects:
    // Inherited objects are drawn as in preview, without link points.
    if (shown.Mode < rmOtherLayers) shown.Mode = rmOtherLayers;
    layer.DrawObjects(canvas, shown);
    break;
  case TPass::Antialiased: layer.DrawObjectsAntialiased(canvas, shown); break;
  case TPass::Shadows: layer.DrawShadows(canvas, shown); break;
  }
}

void TInheritedLayerObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  // Returning here skips the picture part too, so a nested encounter paints nothing at all.
  // Otherwise the picture part is drawn after the layer, and so over it.
  if (busy) return;
  DrawShownLayer(canvas, context, TPass::Objects);
  TPictureObject::Draw(canvas, context, hitColor);
}

void TInheritedLayerObject::DrawAntialiased(TCanvas& canvas, const TDrawContext& context)
{
  if (busy) return;
  DrawShownLayer(canvas, context, TPass::Antialiased);
  TPictureObject::DrawAntialiased(canvas, context);
}

void TInheritedLayerObject::DrawShadow(TCanvas& canvas, const TDrawContext& context)
{
  if (busy) return;
  DrawShownLayer(canvas, context, TPass::Shadows);
}

} // namespace vt
