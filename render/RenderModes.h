// The render modes a drawing context carries, and what objects do in each.
#pragma once

#include <cstdint>

namespace vt {

enum TRenderMode : uint8_t {
  rmEditing = 0,          // editor canvas, active layer: plain drawing
  rmEditingLinkPoints = 1, // as rmEditing, plus red crosses on the link points
  rmPreview = 2,          // editor canvas, other layers and preview mode; white page
  rmOutput = 3,           // printing, export, clipboard, slide show, palette view; reference and
                          // supersampled passes of the antialiasing renderer. Fill-only polygons get a
                          // one-pixel outline in their fill colour.
  rmFirstAntialiasPass = 4, // draw only what needs no smoothing; flag the rest for the supersampled pass
  rmShadows = 5,          // objects paint their shadows
};

} // namespace vt
