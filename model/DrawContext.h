// TDrawContext, the record every drawing operation receives, and the transforms between document units
// and device pixels that it defines.
#pragma once

#include "model/Geometry.h"
#include "platform/Canvas.h"

#include <cstdint>

namespace vt {

class TDiagramContainer;

// What a drawing pass is for; objects draw differently in each (handles, link points, antialiasing passes).
enum TRenderMode : uint8_t {
  rmEditing = 0,           // the active layer on the editor canvas
  rmEditingLinkPoints = 1, // the same with link points shown
  rmOtherLayers = 2,       // other layers, and preview mode on the editor canvas
  rmOutput = 3,            // print, export, clipboard, palette view, slide show; reference and supersampled passes
  rmAntialiasFirstPass = 4,
  rmShadow = 5,
};

struct TDrawContext {
  int32_t OriginX = 0;  // device position of document point (0, 0)
  int32_t OriginY = 0;
  double ScaleX = 1;    // device pixels per document unit
  double ScaleY = 1;
  uint8_t Mode = rmEditing;
  TCanvas* HitCanvas = nullptr;   // the index-coded hit-test canvas, or none
  const TFont* DefaultFont = nullptr;
  int32_t PageIndex = 0;
  const TDiagramContainer* Document = nullptr;  // for the global layer, the shadow flag and page lookups
};

TPoint DocToDevice(const TDrawContext& c, const TPoint& p);
TPoint DocToDevice(const TDrawContext& c, double x, double y);
TPoint DocFromDevice(const TDrawContext& c, const TPoint& p);
TRect DocRectToDevice(const TDrawContext& c, const TRect& r);
// The device rectangle with Right and Bottom one pixel further, for fills that exclude their far edge.
TRect DocRectToDeviceInclusive(const TDrawContext& c, const TRect& r);
TRect DocRectFromDevice(const TDrawContext& c, const TRect& r);

} // namespace vt
