// The document file's version history, in one place. Every field added after the first version is read
// only from files of the version that introduced it; readers of older files use the default named here.
// Records compare the version they are given with these constants and nothing else.
#pragma once

#include <cstdint>

namespace vt {

enum TFileVersion : int {
  fvPictureLinkPoints = 2,    // link points of picture and group objects; older: none
  fvMetafileRotation = 4,     // metafile rotation angle; older: 0
  fvGlobalLayer = 5,          // the global stencil layer; older: empty
  fvNewSuperscriptCodes = 8,  // new meaning of \U and \u; older texts read them as \H and \h
  fvConnectorLineStyle = 9,   // connector dash style; older: 0
  fvTextMargin = 11,          // text margin; older: 1778 units (2 points)
  fvObjectAnchors = 13,       // the anchors byte of every object; older: 0
  fvAxisCornerRadius = 14,    // axis line corner radius; older: 0
  fvRectCornerRadius = 15,    // rectangle corner radius; older: 0
  fvCurveType = 16,           // curve type; older: 1 (Legacy)
  fvBitmapOpacity = 17,       // bitmap opacity; older: 255
  fvConnectorFill = 18,       // connector fill colour; older: white
  fvDocumentShadows = 19,     // the document's shadow flag; older: off
  CurrentFileVersion = 19,    // written by every save; later versions are refused
};

} // namespace vt
