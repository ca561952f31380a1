// The render modes a drawing context carries, and what objects do in each. The modes themselves belong
// to the draw context of the document model (model/DrawContext.h):
//   rmEditing (0)            editor canvas, active layer: plain drawing
//   rmEditingLinkPoints (1)  as rmEditing, plus red crosses on the link points
//   rmOtherLayers (2)        editor canvas, other layers and preview mode; white page
//   rmOutput (3)             printing, export, clipboard, slide show, palette view; reference and
//                            supersampled passes of the antialiasing renderer. Fill-only polygons get a
//                            one-pixel outline in their fill colour.
//   rmAntialiasFirstPass (4) draw only what needs no smoothing; flag the rest for the supersampled pass
//   rmShadow (5)             objects paint their shadows
// The renderer calls three of them by the name of its passes.
#pragma once

#include "model/DrawContext.h"

namespace vt {

inline constexpr TRenderMode rmPreview = rmOtherLayers;
inline constexpr TRenderMode rmFirstAntialiasPass = rmAntialiasFirstPass;
inline constexpr TRenderMode rmShadows = rmShadow;

} // namespace vt
