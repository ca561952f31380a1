// Turning by any angle.
//
// The turned picture is sampled at s times the resolution (s = 2, or 1 for palette pictures): every target
// pixel takes the source pixel under it, found by turning the pixel's position back around the centre, and
// pixels outside the source keep the background. Halving the supersampled image then averages each 2 x 2
// block, which smooths the edges and the stair-steps of nearest sampling. Positions are kept in doubled
// units (u, v are twice the distance from the centre, in target pixels at s times the resolution) so that
// pixel centres of even and odd sizes both fall on integers.
#include "render/BitmapRotate.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "render/BitmapResize.h"
#include "render/ResizeSupport.h"
#include "render/SampleRounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vt {
namespace {

// How close to a quarter turn an angle must be to be done exactly.
constexpr double ExactTurnTolerance = 0.0001;

// The angle reduced to 0 <= a < 2 pi.
double NormalizedAngle(double angle)
{
  constexpr double fullTurn = 2 * std::numbers::pi;
  const double a = angle - fullTurn * std::trunc(angle / fullTurn);
  return a < 0 ? a + fullTurn : a;
}

// Turns by a multiple of a quarter turn when a is one; tells whether it was.
bool TurnExactly(TLinearBitmap& bitmap, double a)
{
  constexpr double pi = std::numbers::pi;
  if (std::abs(a - pi) < ExactTurnTolerance)
    TurnHalf(bitmap);
  else if (std::abs(a - 3 * pi / 2) < ExactTurnTolerance)
    TurnQuarterRight(bitmap);
  else if (std::abs(a - pi / 2) < ExactTurnTolerance)
    TurnQuarterLeft(bitmap);
  else
    return std::abs(a) <= ExactTurnTolerance || std::abs(a - 2 * pi) <= ExactTurnTolerance;
  return true;
}

// Fills the image with the background colour: the colour itself in a 24-bit image, its gray level in a
// gray one, and the nearest palette entry in a palette picture.
void FillBackground(TLinearBitmap& image, uint32_t background, bool palette)
{
  if (palette)
    image.Fill(static_cast<uint8_t>(image.NearestPaletteIndex(background)));
  else
    image.Clear(background);
}

} // namespace

void RotateBitmap(TLinearBitmap& bitmap, uint32_t background, double gamma, double angle)
{
  if (!bitmap.Present()) return;
  if (!std::isfinite(angle)) throw ELinearBitmap(LookupString("Invalid rotation angle"));
  const double a = NormalizedAngle(angle);
  if (TurnExactly(bitmap, a)) return;
  RequirePixelFormat(bitmap, {pf8bit, pf24bit});

  const bool palette = bitmap.PixelFormat() == pf8bit && !bitmap.IsGray();
  const int s = palette ? 1 : 2;
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  const double sine = std::sin(a);
  const double cosine = std::cos(a);

  // The turned corners' centres, in doubled units at s times the resolution, bound the target. At least
  // s pixels: a picture of one pixel (or one pixel wide, turned to upright) has corners on the centre.
  const double cx = (w - 1) / 2.0;
  const double cy = (h - 1) / 2.0;
  int64_t w2 = s;
  int64_t h2 = s;
  for (const double x : {0.0, w - 1.0}) {
    for (const double y : {0.0, h - 1.0}) {
      w2 = std::max(w2, std::abs(RoundInt64((cosine * (x - cx) - sine * (y - cy)) * 2 * s)));
      h2 = std::max(h2, std::abs(RoundInt64((sine * (x - cx) + cosine * (y - cy)) * 2 * s)));
    }
  }

  TLinearBitmap turned;
  PrepareTarget(bitmap, turned, w2, h2);
  FillBackground(turned, background, palette);

  const int pixelBytes = bitmap.BytesPerPixel();
  const double sn = sine / s;
  const double cs = cosine / s;
  const int width2 = turned.Width();
  const int height2 = turned.Height();
  for (int y = 0; y < height2; ++y) {
    const double v = 2.0 * (y - height2 / 2) + s;
    uint8_t* out = turned.ScanLine(y);
    for (int x = 0; x < width2; ++x) {
      const double u = 2.0 * (x - width2 / 2) + s;
      // Turned back, then from doubled units to source pixels (the division truncates toward zero).
      const int sx = (RoundSample(u * cs - v * sn) - 1) / 2 + w / 2;
      const int sy = (RoundSample(u * sn + v * cs) - 1) / 2 + h / 2;
      if (sx >= 0 && sx < w && sy >= 0 && sy < h)
        std::memcpy(out + x * pixelBytes, bitmap.ScanLine(sy) + sx * pixelBytes, pixelBytes);
    }
  }

  if (s == 2)
    HalveBitmap(turned, bitmap, gamma);
  else
    bitmap.TakeOver(turned);
}

} // namespace vt
