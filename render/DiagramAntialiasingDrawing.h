// The antialiasing renderer: a picture with smooth diagonal lines, curves and rounded corners whose text
// and axis-aligned edges stay crisp.
//
// Four renderings of the same drawing are made:
// - the reference: plain drawing (mode 3) into a new 32-bit bitmap;
// - the first pass into the target (mode 4): objects draw only what needs no smoothing and flag
//   themselves for the rest;
// - the supersampled pass: the first pass replicated to twice the size, with the flagged objects drawn
//   over it at twice the scale (mode 3);
// - the merge: wherever the first pass differs from the reference, that pixel and its eight neighbours
//   take the 2 x 2 block of the supersampled rendering, averaged in linear light. Horizontally the average
//   is weighted 2:1 towards the left pixel for red and towards the right pixel for blue, which places the
//   colour channels as the subpixels of a flat panel sit.
// Where the first pass equals the reference (text, fills, axis-aligned outlines, untouched background)
// the crisp pixel stays. Both direct passes must draw with the same canvas settings, or every text pixel
// would differ and be merged.
//
// The driver works on any drawing context with the fields Mode, OriginX, OriginY, ScaleX and ScaleY; the
// page and layer passes that walk the document are handed in as callbacks.
#pragma once

#include "render/FastBitmap.h"
#include "render/MergeMask.h"
#include "render/RenderModes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vt {

// AverageTable[a * 256 + b]: the average of two bytes in linear light (gamma 2.2), symmetric.
// WeightedTable[a * 256 + b]: the same weighted 2:1 towards a. Built on first use.
const std::array<uint8_t, 65536>& AverageTable();
const std::array<uint8_t, 65536>& WeightedTable();

// Merges Supersampled (twice the size) into Target where Target differs from Reference; all 32 bits per
// pixel. Raises a plain exception when the sizes or depths do not fit together.
void CombineSupersampled(const TFastBitmap& reference, const TFastBitmap& supersampled, TFastBitmap& target);
// The same with the mask made: Supersampled is twice the size of Target, both 32 bits per pixel.
void MergeSupersampled(const TMergeMask& mask, const TFastBitmap& supersampled, TFastBitmap& target);

// Replicates every pixel of a 32-bit bitmap into a 2 x 2 block of Doubled (resized to fit).
void StretchDoubled(const TFastBitmap& source, TFastBitmap& doubled);

template <class Context>
struct TAntialiasPasses {
  using TPass = std::function<void(TCanvas&, const Context&)>;
  TPass DrawShadowPass;        // empty when no shadows are cast
  TPass DrawLayers;
  TPass DrawLayersAntialiased; // redraws the objects that the first pass flagged
};

// Paints the passes into Bitmap, which the caller has sized and cleared. Background is the colour the
// bitmap was cleared to, or none when it already holds a picture to draw over. Without Antialias, or on a
// bitmap that is not 32 bits per pixel, the layers are drawn plainly in the caller's mode, or, when
// shadows are cast, the shadows in their mode and then the layers in mode 3.
template <class Context>
void RenderAntialiased(TFastBitmap& bitmap, Context context, std::optional<TColor> background, bool antialias,
                       const TAntialiasPasses<Context>& passes)
{
  const bool shadows = static_cast<bool>(passes.DrawShadowPass);
  auto drawShadowsThenLayers = [&](TFastBitmap& into, Context& c, const typename TAntialiasPasses<Context>::TPass& layers) {
    const auto canvas = into.CreateCanvas();
    if (shadows) {
      c.Mode = rmShadows;
      passes.DrawShadowPass(*canvas, c);
      c.Mode = rmOutput;
    }
    layers(*canvas, c);
  };

  if (!antialias || bitmap.BitsPerPixel() != 32) {
    drawShadowsThenLayers(bitmap, context, passes.DrawLayers);
    return;
  }

  TFastBitmap reference;
  if (background) {
    reference = TFastBitmap(bitmap.Width(), bitmap.Height(), 32, *background);
  } else {
    // The picture drawn over is copied in whole, so the reference needs no fill first.
    reference.SetSizeUnfilled(bitmap.Width(), bitmap.Height(), 32);
    std::copy_n(bitmap.Bits(), static_cast<size_t>(bitmap.Stride()) * bitmap.Height(), reference.Bits());
  }
  Context referenceContext = context;
  drawShadowsThenLayers(reference, referenceContext, passes.DrawLayers);

  Context firstPass = context;
  firstPass.Mode = rmFirstAntialiasPass;
  passes.DrawLayers(*bitmap.CreateCanvas(), firstPass);

  // The merge reads the supersampled rendering only below the marked pixels; with none marked the first
  // pass is the picture, and the supersampled pass is left out.
  const TMergeMask mask(reference, bitmap);
  if (mask.Empty()) return;
  // The supersampled bitmap starts as an exact copy of the first pass, so whatever is not redrawn matches.
  TFastBitmap supersampled;
  StretchDoubled(bitmap, supersampled);
  Context doubled = context;
  doubled.ScaleX *= 2;
  doubled.ScaleY *= 2;
  doubled.OriginX = 2 * doubled.OriginX + 1;
  doubled.OriginY = 2 * doubled.OriginY + 1;
  doubled.Mode = rmOutput;
  drawShadowsThenLayers(supersampled, doubled, passes.DrawLayersAntialiased);

  MergeSupersampled(mask, supersampled, bitmap);
}

} // namespace vt
