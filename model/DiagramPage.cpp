/*
 * Gives a page its starting contents, its stored record and its drawing passes. The page handles
 * its own size, title, sheet and sheet shadow, and leaves the rest to its layers, handing them the
 * stream, the file version or the drawing context. The layer passes start with the document's
 * global layer when the context has a document, so that it lies beneath the page's own layers.
 */
#include "model/DiagramPage.h"

#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "model/DiagramContainer.h"

namespace vt {

// Title is not touched, so a page that is reset keeps its name.
void TDiagramPage::Reset(const TDiagramPage* templ)
{
  Clear();
  Add(std::make_unique<TDiagramLayer>());
  Width = templ ? templ->Width : DefaultPageWidth;
  Height = templ ? templ->Height : DefaultPageHeight;
}

std::string TDiagramPage::GetTitle(int index) const
{
  if (!Title.empty()) return Title;
  // Index 0 gives "Page 1"; the sum is made in 64 bits so that the largest int does not overflow.
  return FormatText(LookupString("Page %d"), {std::to_string(int64_t(index) + 1)});
}

void TDiagramPage::SaveToStream(TBaseStream& stream)
{
  WriteValue<int32_t>(stream, Width);
  WriteValue<int32_t>(stream, Height);
  WriteShortString(Title, stream);
  WriteStoredCount(stream, Count(), Translatable("Too many layers on one page to save: %d (at most 65535)"));
  for (TDiagramLayer* layer : *this) layer->SaveToStream(stream);
}

void TDiagramPage::LoadVersioned(TBaseStream& stream, int version)
{
  Width = ReadValue<int32_t>(stream);
  Height = ReadValue<int32_t>(stream);
  Title = ReadShortString(stream);
  const int count = ReadValue<uint16_t>(stream);
  for (int i = 0; i < count; ++i) {
    auto layer = std::make_unique<TDiagramLayer>();
    // The page's own fields are read alike for every version; only the layers need to know it.
    layer->LoadVersioned(stream, version);
    Add(std::move(layer));
  }
}

void TDiagramPage::DrawBackground(TCanvas& canvas, const TDrawContext& context)
{
  const bool editing = context.Mode == rmEditing || context.Mode == rmEditingLinkPoints;
  canvas.SetBrush(TBrush::SolidBrush(editing ? EditingPageColor : OutputPageColor));
  canvas.SetPen(TPen{clBlack, 0, TPenStyle::Solid});
  const TRect sheet = DocRectToDevice(context, {0, 0, Width, Height});
  canvas.Rectangle(sheet.Left, sheet.Top, sheet.Right, sheet.Bottom);
  // The page's shadow: a strip along the right edge and one along the bottom.
  const int32_t s = RoundInt(ShadowOffset * context.ScaleX);
  const auto plusShadow = [s](int32_t v) { return SaturatedInt32(int64_t(v) + s); };
  canvas.SetBrush(TBrush::SolidBrush(ShadowColor));
  // The strips meet at the lower right corner without overlapping. For a sheet of 0, 0, 100, 200
  // and a shadow of 4 they are 100, 4, 104, 200 and 4, 200, 104, 204.
  canvas.FillRect({sheet.Right, plusShadow(sheet.Top), plusShadow(sheet.Right), sheet.Bottom});
  canvas.FillRect({plusShadow(sheet.Left), sheet.Bottom, plusShadow(sheet.Right), plusShadow(sheet.Bottom)});
}

void TDiagramPage::DrawLayers(TCanvas& canvas, const TDrawContext& context)
{
  if (context.Document) context.Document->GlobalLayer->DrawObjects(canvas, context);
  for (TDiagramLayer* layer : *this) layer->DrawObjects(canvas, context);
}

void TDiagramPage::DrawLayersAntialiased(TCanvas& canvas, const TDrawContext& context)
{
  if (context.Document) context.Document->GlobalLayer->DrawObjectsAntialiased(canvas, context);
  for (TDiagramLayer* layer : *this) layer->DrawObjectsAntialiased(canvas, context);
}

void TDiagramPage::DrawShadowPass(TCanvas& canvas, const TDrawContext& context)
{
  // Shifting the origin of a copy moves all shadows at once and leaves the caller's context alone.
  // At a scale of 0.02 the offset is 1890 * 0.02 = 37.8, rounded to 38 device units.
  TDrawContext shifted = context;
  shifted.OriginX += RoundInt(ShadowOffset * context.ScaleX);
  shifted.OriginY += RoundInt(ShadowOffset * context.ScaleY);
  if (context.Document) context.Document->GlobalLayer->DrawShadows(canvas, shifted);
  for (TDiagramLayer* layer : *this) layer->DrawShadows(canvas, shifted);
}

} // namespace vt
