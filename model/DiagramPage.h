// TDiagramPage, one page of a document: its layers (layer 0 is the lowest), size and title, the page
// record of the document file, and the drawing passes the renderer combines. TOpenDiagramPage is the same;
// the renderer makes one that does not own its layers to draw a single layer as if it were a page.
#pragma once

#include "model/DiagramLayer.h"

#include <string>

namespace vt {

// A4 portrait, 210 x 297 mm.
constexpr int32_t DefaultPageWidth = 529200;
constexpr int32_t DefaultPageHeight = 748440;
// Page and object shadows: 0.75 mm to the right and down, in dark gray.
constexpr int32_t ShadowOffset = 1890;
constexpr uint32_t ShadowColor = 0x505050;
constexpr uint32_t EditingPageColor = 0xF0F7F9;
constexpr uint32_t OutputPageColor = 0xFFFFFF;

class TDiagramPage : public TDynamicObjectList<TDiagramLayer> {
public:
  std::string Title;  // empty means the default title
  int32_t Width = DefaultPageWidth;
  int32_t Height = DefaultPageHeight;

  const char* ClassName() const override { return "TDiagramPage"; }

  // Removes all layers, adds one new layer and takes the size of templ, or the A4 default.
  void Reset(const TDiagramPage* templ);
  // Title, or "Page %d" with index + 1 when it is empty.
  std::string GetTitle(int index) const;

  // Width, Height, Title, layer count, then each layer's record.
  void SaveToStream(TBaseStream& stream) override;
  // Appends the stored layers.
  virtual void LoadVersioned(TBaseStream& stream, int version);

  void DrawBackground(TCanvas& canvas, const TDrawContext& context);
  // The global layer of context's document first (if any), then every layer from 0 upward.
  void DrawLayers(TCanvas& canvas, const TDrawContext& context);
  void DrawLayersAntialiased(TCanvas& canvas, const TDrawContext& context);
  // The shadows of the global layer and of every layer, moved by the shadow offset.
  void DrawShadowPass(TCanvas& canvas, const TDrawContext& context);
};

class TOpenDiagramPage : public TDiagramPage {
public:
  const char* ClassName() const override { return "TOpenDiagramPage"; }
};

} // namespace vt
