/*
 * Turns a plug-in's picture record into a bitmap and, on request, its colours into blue, green,
 * red. ReadImageContainer checks the size, the pixel pointer and the format, then hands over to
 * the reader for that layout, which has the row stride checked before it allocates the bitmap and
 * copies. The colour-space name and plane count it returns are what ConvertFromColorSpace and
 * CheckLoadedPlanes take afterwards. The conversion works in place and relies on a matrix computed
 * during static initialisation, so it must not run before that.
 */
#include "imaging/ImageDLLContainer.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/TextFormat.h"
#include "imaging/LinearBitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vt {

namespace {

// The low four bits of a format give its number of planes: 0x13 has 3, 0x20 has none and is
// refused.
constexpr int PlaneMask = 0x0F;

// The source rows of a container, addressed in 64 bits.
struct TSourceRows {
  const uint8_t* Pixels;
  int64_t Stride;
  int64_t Height;

  // With a height of 100 and a stride of 64, row 2 of plane 1 starts at (100 + 2) * 64 = 6528.
  const uint8_t* Row(int64_t y, int64_t plane = 0) const { return Pixels + (plane * Height + y) * Stride; }
};

// packedRow is the number of bytes a reader takes from each row. As it is positive, zero and
// negative strides are refused as well.
TSourceRows CheckedRows(const TImageContainer& container, int64_t packedRow)
{
  if (container.BytesPerLine < packedRow) RaiseBitmapError("Error in bitmap data");
  return {static_cast<const uint8_t*>(container.Pixels), container.BytesPerLine, container.Height};
}

// Fits only where source and bitmap have the same bytes per pixel; rows are copied one by one
// because their strides may differ.
void CopyRows(const TSourceRows& rows, TLinearBitmap& bitmap)
{
  const size_t rowBytes = size_t(bitmap.Width()) * size_t(bitmap.BytesPerPixel());
  for (int y = 0; y < bitmap.Height(); ++y) std::memcpy(bitmap.ScanLine(y), rows.Row(y), rowBytes);
}

void ReadIndexed(const TImageContainer& container, TLinearBitmap& bitmap)
{
  const TSourceRows rows = CheckedRows(container, container.Width);
  bitmap.New(container.Width, container.Height, 0, pf8bit);
  CopyRows(rows, bitmap);
  if (container.Palette)
    std::memcpy(bitmap.Palette(), container.Palette, PaletteBytes);
  else
    bitmap.SetGrayPalette();
}

void ReadGray16(const TImageContainer& container, TLinearBitmap& bitmap)
{
  const TSourceRows rows = CheckedRows(container, int64_t(container.Width) * 2);
  bitmap.New(container.Width, container.Height, 0, pf16bitGray);
  CopyRows(rows, bitmap);
}

void ReadInterleaved(const TImageContainer& container, int bytesPerPixel, TLinearBitmap& bitmap)
{
  const TSourceRows rows = CheckedRows(container, int64_t(container.Width) * bytesPerPixel);
  bitmap.New(container.Width, container.Height, 0, pf24bit);
  if (bytesPerPixel == 3) return CopyRows(rows, bitmap);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* from = rows.Row(y);
    uint8_t* to = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x, from += 4, to += 3) std::memcpy(to, from, 3);
  }
}

// Plane k becomes byte k of the pixel; with two planes the third byte stays 0.
void ReadPlanar(const TImageContainer& container, int planes, TLinearBitmap& bitmap)
{
  const TSourceRows rows = CheckedRows(container, container.Width);
  bitmap.New(container.Width, container.Height, 0, pf24bit);
  bitmap.Fill(0);
  for (int plane = 0; plane < std::min(planes, 3); ++plane)
    for (int y = 0; y < bitmap.Height(); ++y) {
      const uint8_t* from = rows.Row(y, plane);
      uint8_t* to = bitmap.ScanLine(y) + plane;
      for (int x = 0; x < bitmap.Width(); ++x, to += 3) *to = from[x];
    }
}

std::string CopyColorSpace(const char* name)
{
  if (!name) return {};
  // Looks at 65 bytes at most, so a name without a terminator stays bounded; a longer one is cut
  // to 65 characters.
  return std::string(name, ::strnlen(name, MaxColorSpaceLength + 1));
}

uint8_t ClampedByte(double value)
{
  // Limits the value before the cast, because converting a double outside the byte range is
  // undefined: 270.3 becomes 255 and -4 becomes 0.
  return uint8_t(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

using TMatrix4 = std::array<std::array<double, 4>, 4>;

// Gauss-Jordan elimination with partial pivoting; the matrices inverted here are far from singular.
TMatrix4 Inverted(TMatrix4 m)
{
  // Every step applied to m is applied to inverse too, so that when m has become the identity,
  // inverse holds the result.
  TMatrix4 inverse{};
  for (int i = 0; i < 4; ++i) inverse[i][i] = 1;
  for (int column = 0; column < 4; ++column) {
    int pivot = column;
    for (int row = column + 1; row < 4; ++row)
      if (std::fabs(m[row][column]) > std::fabs(m[pivot][column])) pivot = row;
    std::swap(m[pivot], m[column]);
    std::swap(inverse[pivot], inverse[column]);
    const double scale = 1 / m[column][column];
    for (int k = 0; k < 4; ++k) m[column][k] *= scale, inverse[column][k] *= scale;
    for (int row = 0; row < 4; ++row) {
      if (row == column) continue;
      const double factor = m[row][column];
      for (int k = 0; k < 4; ++k) m[row][k] -= factor * m[column][k], inverse[row][k] -= factor * inverse[column][k];
    }
  }
  return inverse;
}

// (Y, Cb, Cr, 1) from (R, G, B, 1), the transform of JPEG's colour model; the conversion needs its inverse.
const TMatrix4 YCbCrToRgb = Inverted({{
    {0.299, 0.587, 0.114, 0},
    {-0.16875, -0.33126, 0.5, 127.5},
    {0.5, -0.41869, -0.08131, 127.5},
    {0, 0, 0, 1},
}});

void ConvertYCbCrPixel(uint8_t* pixel)
{
  // Byte 2 holds Y, byte 1 Cb and byte 0 Cr, the places that red, green and blue take afterwards.
  // All three are copied first, as each result needs them: Y 100, Cb 128, Cr 128 become red 101,
  // green 99, blue 101.
  const double in[4] = {double(pixel[2]), double(pixel[1]), double(pixel[0]), 1};
  const auto component = [&](int row) {
    const auto& m = YCbCrToRgb[row];
    return m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3];
  };
  pixel[2] = ClampedByte(component(0));
  pixel[1] = ClampedByte(component(1));
  pixel[0] = ClampedByte(component(2));
}

// CIE L*a*b* with the D65 white point to linear RGB; no gamma curve is applied.
void ConvertLabPixel(uint8_t* pixel)
{
  constexpr double Epsilon = 0.008856;
  constexpr double Kappa = 903.3;
  constexpr double FOffset = 16.0 / 116;
  constexpr double FLimit = 0.206893;
  // Stretches the bytes to L from 0 to 100, and a and b from -100 to 100.
  const double l = pixel[2] * 100.0 / 255;
  const double a = (pixel[1] - 127.5) * 200 / 255;
  const double b = (pixel[0] - 127.5) * 200 / 255;

  // The cube holds for lighter tones only. L = 4 gives 0.0051, which is not above Epsilon, so y
  // becomes 4 / 903.3 = 0.0044 instead.
  double y = std::pow((l + 16) / 116, 3);
  if (y <= Epsilon) y = l / Kappa;
  const double fy = y <= Epsilon ? 7.787 * y + FOffset : std::cbrt(y);
  const auto fromF = [&](double f) { return f <= FLimit ? (f - FOffset) / 7.787 : f * f * f; };
  const double x = fromF(fy + a / 500) * 0.950456;
  const double z = fromF(fy - b / 200) * 1.088754;

  pixel[2] = ClampedByte((3.240479 * x - 1.53715 * y - 0.498535 * z) * 255);
  pixel[1] = ClampedByte((-0.969256 * x + 1.875992 * y + 0.041556 * z) * 255);
  pixel[0] = ClampedByte((0.055648 * x - 0.204043 * y + 1.057311 * z) * 255);
}

} // namespace

TContainerExtras ReadImageContainer(const TImageContainer& container, TLinearBitmap& bitmap)
{
  // Comes before the checks, so that no earlier picture is left when one of them raises.
  bitmap.Dispose();
  if (container.Width < 1 || container.Height < 1) RaiseBitmapError("Invalid bitmap size");
  CheckPictureSize(container.Width, container.Height);
  if (!container.Pixels) RaiseBitmapError("Error in bitmap data");

  TContainerExtras extras;
  const int32_t format = container.PixelFormat;
  const int planes = format & PlaneMask;
  if (format < 0 || planes == 0) RaiseBitmapError("Unsupported bitmap format");
  // Must stand before the planar test: a single plane has the layout of indexed data and may carry
  // a palette, and Planes stays 0 for it.
  if (format == VT_IMAGE_8BIT_INDEXED || format == (VT_IMAGE_PLANAR | 1))
    ReadIndexed(container, bitmap);
  else if (format == VT_IMAGE_16BIT_GRAY)
    ReadGray16(container, bitmap);
  else if (format == VT_IMAGE_24BIT || format == VT_IMAGE_32BIT)
    ReadInterleaved(container, format, bitmap);
  else if ((format & ~PlaneMask) == VT_IMAGE_PLANAR) {
    ReadPlanar(container, planes, bitmap);
    extras.Planes = planes;
  } else {
    RaiseBitmapError("Unsupported pixel format");
  }
  extras.ColorSpace = CopyColorSpace(container.ColorSpace);
  return extras;
}

void ConvertFromColorSpace(TLinearBitmap& bitmap, const std::string& colorSpace)
{
  void (*convert)(uint8_t*) = nullptr;
  if (colorSpace == "YCbCr")
    convert = ConvertYCbCrPixel;
  else if (colorSpace == "Lab")
    convert = ConvertLabPixel;
  else
    return;
  // Tested only once a conversion is due, so an 8-bit picture with an unknown name passes
  // unchanged.
  if (bitmap.PixelFormat() != pf24bit) RaiseBitmapError("Unsupported pixel format");
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* pixel = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x, pixel += 3) convert(pixel);
  }
}

void CheckLoadedPlanes(const TContainerExtras& extras)
{
  if (extras.Planes > 3)
    throw ELinearBitmap(FormatText(LookupString("The image contains %d color planes, only 3 were loaded"),
                                   {std::to_string(extras.Planes)}));
}

} // namespace vt
