// TLinearBitmap, the program's own raster image: one block of pixel rows with an optional palette,
// independent of any platform bitmap. Diagram pictures keep their pixels in it, the format handlers of the
// registry (imaging/BitmapLoader.h) read and write it, and the resampling code works on it.
//
// Memory layout: rows top-down, BytesPerLine apart (rows are tight unless a larger line size was asked for),
// colour pixels in blue, green, red order. One spare byte follows the last row so that a reader of three
// bytes at a time may touch the fourth byte of the last 24-bit pixel. The palette of an 8-bit image holds 256
// entries of (blue, green, red).
//
// Colours passed in and out (Clear, GetPixel, SetPixel) are the system's 0x00BBGGRR values.
#pragma once

#include "foundation/MemUtils.h"
#include "foundation/SmallBlockPool.h"
#include "platform/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vt {

class TBaseStream;
class TCanvas;
struct TRect;

// Pixel formats in the numbering the stored records use.
enum TPixelFormat : uint8_t {
  pf8bit = 3,        // one byte per pixel, an index into the palette
  pf16bitGray = 5,   // one little-endian 16-bit gray level per pixel
  pf24bit = 6,       // blue, green, red
  pf32bit = 7,       // blue, green, red and a fourth byte (alpha where a handler says so)
  pfNone = 8,        // no image
};

constexpr int PaletteEntries = 256;
constexpr int PaletteBytes = 3 * PaletteEntries;
// The largest pixel block New accepts, in bytes.
constexpr int64_t MaxBitmapBytes = 2147483646;

// What a picture file said about its picture besides the pixels: the PNG codec fills it when it reads a
// file and writes it back when the same picture is saved again, so that a converted or re-saved picture
// keeps its gamma, its transparent colour, its suggested palette and the depth of its palette.
struct TPictureSideInfo {
  // The file's gamma; 0 when it gave none.
  double Gamma = 0;
  // -1 when none. Gray: the gray level; truecolor: a 0x00BBGGRR colour; palette: the entry's index.
  int32_t TransparentColor = -1;
  // A palette for a truecolor picture, 256 entries of (blue, green, red), for viewers that reduce colours.
  std::optional<std::array<uint8_t, PaletteBytes>> SuggestedPalette;
  // Bits per pixel the file used for a palette picture (1, 2, 4 or 8).
  int32_t BitDepth = 8;
};

// Every picture object of a document holds one, so they come from the pool.
class TLinearBitmap : public TAssignObject, public TSmallBlockObject {
public:
  TLinearBitmap() = default;
  TLinearBitmap(int width, TPixelFormat format, int height);
  explicit TLinearBitmap(const TAssignObject& source);
  TLinearBitmap(const TLinearBitmap& source);
  TLinearBitmap& operator=(const TLinearBitmap& source);
  ~TLinearBitmap() override = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TPixelFormat PixelFormat() const { return pixelFormat_; }
  int BytesPerLine() const { return bytesPerLine_; }
  int BytesPerPixel() const { return bytesPerPixel_; }
  int Size() const { return size_; }
  bool Present() const { return data_ != nullptr; }
  uint8_t* Data() { return data_.get(); }
  const uint8_t* Data() const { return data_.get(); }
  // 256 entries of (blue, green, red); null unless the format is pf8bit.
  uint8_t* Palette() { return palette_.get(); }
  const uint8_t* Palette() const { return palette_.get(); }

  void Assign(const TAssignObject& source) override;
  void AssignTo(TAssignObject& dest) const override;
  virtual uint8_t* ScanLine(int row);
  const uint8_t* ScanLine(int row) const;
  // Frees pixels and palette; the bitmap is empty (pfNone) afterwards.
  virtual void Dispose();
  // Moves other's pixels and palette here without copying and leaves other empty.
  virtual void TakeOver(TLinearBitmap& other);
  // Makes the rows tight, so that BytesPerLine = Width * BytesPerPixel.
  virtual void Pack();
  const char* ClassName() const override { return "TLinearBitmap"; }

  // The side information of the file the pixels came from; none for pictures made here. Copies of the
  // picture share it; it ends with the pixels: New, Dispose and every change of size or format drop it.
  const TPictureSideInfo* SideInfo() const { return sideInfo_.get(); }
  void SetSideInfo(std::shared_ptr<const TPictureSideInfo> info) { sideInfo_ = std::move(info); }

  // Allocates an image; lineSize 0 means tight rows. Raises ELinearBitmap for an unknown format, a size
  // that is not positive, a line size below the row's bytes, or a block beyond MaxBitmapBytes; a failed
  // call leaves the bitmap empty. The pixels are not initialised; an 8-bit image keeps its palette or
  // gets the gray ramp.
  void New(int width, int height, int lineSize, TPixelFormat format);
  // Sets every byte of the pixel block.
  void Fill(uint8_t value);
  // Colour 0 zeroes the pixels; a 24-bit image gets the colour, other formats its gray level in every byte.
  void Clear(uint32_t color);
  // Clamps the coordinates into the image; raises "Unsupported pixel format" for the 16-bit gray format.
  uint32_t GetPixel(int x, int y) const;
  // Ignores coordinates outside the image; an 8-bit image stores the nearest palette colour.
  void SetPixel(int x, int y, uint32_t color);
  bool IsGray() const;
  // Converts a present image in place; only pf8bit, pf24bit and pf32bit are accepted targets.
  void ConvertTo(TPixelFormat format);
  // Resizes keeping the content at the top left and filling new pixels with color; an empty bitmap becomes
  // an 8-bit image filled with color.
  void SetSize(int width, int height, uint32_t color);
  // Replaces the palette of an 8-bit image with the gray ramp.
  void SetGrayPalette();
  // Index of the palette entry nearest to color (squared distance in red, green and blue).
  int NearestPaletteIndex(uint32_t color) const;

  // Through the handler registry, chosen by the file's extension or the given format name.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;
  void LoadFromStream(TBaseStream& stream, const std::string& formatName);
  void SaveToStream(TBaseStream& stream, const std::string& formatName) const;

  // Stretches the image into rect on the canvas, filtered when halftone is set, else repeating or dropping
  // whole pixels.
  void Draw(TCanvas& canvas, const TRect& rect, bool halftone) const;

  // A packed device-independent bitmap: 40-byte information header, 256 colour-table entries for 8-bit
  // images, rows bottom-up padded to 4 bytes. Only 8- and 24-bit images convert; others give an empty block.
  std::vector<uint8_t> ToDIB() const;
  // Reads a packed device-independent bitmap (header, colour table, rows), as the clipboard holds it;
  // raises EUnsupportedFileFormat when it cannot be read.
  void FromDIB(const uint8_t* block, size_t size);

private:
  void CopyFrom(const TLinearBitmap& source);

  int width_ = 0;
  int height_ = 0;
  TPixelFormat pixelFormat_ = pfNone;
  int bytesPerLine_ = 0;
  int bytesPerPixel_ = 0;
  int size_ = 0;
  std::unique_ptr<uint8_t[]> data_;
  std::unique_ptr<uint8_t[]> palette_;
  std::shared_ptr<const TPictureSideInfo> sideInfo_;
};

// The picture as a pixel-buffer view for canvases and platform images: its own pixels when its rows are
// 4-byte aligned, else a copy made in copy (16-bit gray as 8 bits with the gray ramp); an 8-bit picture's
// palette in palette. Both must outlive the view. Empty for an empty picture.
TPixelBufferView ShownPixels(const TLinearBitmap& bitmap, TLinearBitmap& copy,
                             std::array<TPaletteEntry, PaletteEntries>& palette);

// Raises ELinearBitmap with the translated text.
[[noreturn]] void RaiseBitmapError(const char* text);

// Bytes per pixel of a format, 0 for pfNone and unknown codes.
int BytesPerPixelOf(TPixelFormat format);
// Writes the gray ramp (entry i = (i, i, i)) into a 768-byte palette.
void WriteGrayPalette(uint8_t* palette);
// The gray level of a 0x00BBGGRR colour, weighted as the eye sees it: (2 R + 3 G + B + 3) div 6.
uint8_t GrayLevel(uint32_t color);

inline uint32_t MakeColor(uint8_t red, uint8_t green, uint8_t blue)
{
  return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}
inline uint8_t RedOf(uint32_t color) { return color & 0xFF; }
inline uint8_t GreenOf(uint32_t color) { return (color >> 8) & 0xFF; }
inline uint8_t BlueOf(uint32_t color) { return (color >> 16) & 0xFF; }

} // namespace vt
