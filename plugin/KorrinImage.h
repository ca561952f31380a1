// What the Korrin plug-in library draws: the first page of a document (".vtl") or a template palette laid
// out as a page (".vtp"), as a picture for a host of the image-format plug-in interface. The library's
// exported functions (Korrin.cpp) wrap this; the desktop thumbnailer calls it directly.
//
// The file is loaded with the document model, a rectangle in the background colour is put beneath
// everything in the global layer, and the page's layers are drawn plainly (no shadows, no antialiasing)
// in mode 2:
// - at natural size, 96 pixels per inch, into a 24-bit picture of ceil(width x 96 / 64008) by
//   ceil(height x 96 / 64008) pixels, on white;
// - fitted into a requested W x H, into a 32-bit picture of exactly W x H: the page is drawn at S times the
//   fitted scale (S = 4 below 40 pixels of width, 2 below 200, else 1), reduced by averaging S x S blocks,
//   and centred; documents get the background 0xFAFFFF, palettes always the button face colour, and the
//   margins beside the page are white.
//
// Result codes are the contract's: 0, 2 when the file cannot be read and does not exist, 3 for every other
// failure (an invalid or later-version file, no page, a page or picture size that is empty or beyond the
// picture limit, requested or drawn, and anything that goes wrong while drawing). Nothing escapes.
#pragma once

#include "export/PaletteDocument.h"
#include "imaging/LinearBitmap.h"
#include "platform/Canvas.h"

#include <cstdint>

namespace vt {

// Text is drawn at this screen resolution.
constexpr int KorrinPixelsPerInch = 96;
// The background of palettes.
constexpr TColor KorrinButtonFaceColor = PaletteBackgroundColor;
// The page background of documents drawn into a requested size.
constexpr TColor KorrinScaledPageColor = 0xFAFFFF;

struct TKorrinPicture {
  TLinearBitmap Pixels;  // pf24bit at natural size, pf32bit (fourth byte 255) at a requested size
  TRect PageArea;        // where the page lies in Pixels
};

// Draws fileName at natural size when width or height is negative, else fitted into width x height.
// extension is the upper-case extension without the dot ("VTP" for a palette; anything else is read as a
// document); null counts as empty. Returns the result code; picture is filled only on success.
int32_t RenderKorrinPicture(const char* fileName, const char* extension, int32_t width, int32_t height,
                            TKorrinPicture& picture) noexcept;

// The filter text of both LibGetLoadFilter and LibGetSaveFilter; valid while the library is loaded.
const char* KorrinFilter() noexcept;

} // namespace vt
