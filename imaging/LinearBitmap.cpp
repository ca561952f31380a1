// TLinearBitmap: allocation, pixel access, palette handling, format conversion and the registry entry points.
#include "imaging/LinearBitmap.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "imaging/BitmapLoader.h"
#include "imaging/ColorReduction.h"
#include "imaging/UniDIB.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

// BytesPerPixelOf gives 0 for a format it does not list, so its switch also decides which formats
// can be allocated.
void CheckFormat(TPixelFormat format)
{
  if (BytesPerPixelOf(format) == 0) RaiseBitmapError("Unsupported pixel format");
}

// The high byte of a 16-bit gray pixel, the 8-bit level it shows as.
uint8_t GrayHighByte(const uint8_t* pixel)
{
  // The low byte comes first: level 0x1234 is stored as 34 12 and shows as 0x12, which is 18.
  return pixel[1];
}

} // namespace

void RaiseBitmapError(const char* text)
{
  throw ELinearBitmap(LookupString(text));
}

int BytesPerPixelOf(TPixelFormat format)
{
  switch (format) {
    case pf8bit: return 1;
    case pf16bitGray: return 2;
    case pf24bit: return 3;
    case pf32bit: return 4;
    default: return 0;
  }
}

// The buffer must hold PaletteBytes. Entry 200, at offset 600, becomes 200, 200, 200.
void WriteGrayPalette(uint8_t* palette)
{
  for (int i = 0; i < PaletteEntries; ++i) std::memset(palette + 3 * i, i, 3);
}

// Weights red, green and blue 2:3:1; the added 3 rounds to the nearest level. White gives (1530 +
// 3) / 6 = 255, pure red (510 + 3) / 6 = 85.
uint8_t GrayLevel(uint32_t color)
{
  return uint8_t((2 * RedOf(color) + 3 * GreenOf(color) + BlueOf(color) + 3) / 6);
}

TLinearBitmap::TLinearBitmap(int width, TPixelFormat format, int height)
{
  New(width, height, 0, format);
}

TLinearBitmap::TLinearBitmap(const TAssignObject& source)
{
  Assign(source);
}

TLinearBitmap::TLinearBitmap(const TLinearBitmap& source) : TAssignObject()
{
  CopyFrom(source);
}

TLinearBitmap& TLinearBitmap::operator=(const TLinearBitmap& source)
{
  if (this != &source) CopyFrom(source);
  return *this;
}

void TLinearBitmap::New(int width, int height, int lineSize, TPixelFormat format)
{
  const int bytesPerPixel = BytesPerPixelOf(format);
  // A bitmap that already has this shape keeps its buffer, old pixels and palette; only the side
  // information goes. With lineSize 0 it also keeps padded rows, so callers must not assume tight
  // ones.
  if (Present() && width == width_ && height == height_ && format == pixelFormat_ &&
      (lineSize == 0 || lineSize == bytesPerLine_)) {
    sideInfo_.reset();
    return;
  }
  // Taken out before Dispose would free it, so an 8-bit bitmap keeps its colours when it is
  // allocated anew in another size.
  std::unique_ptr<uint8_t[]> palette = format == pf8bit ? std::move(palette_) : nullptr;
  Dispose();  // every failure below leaves the bitmap empty
  CheckFormat(format);
  if (width <= 0 || height <= 0) RaiseBitmapError("Invalid bitmap size");
  // Widened before multiplying: 50000 x 50000 pixels of 24 bits need 7,500,000,000 bytes, more
  // than an int holds.
  const int64_t tightLine = int64_t(width) * bytesPerPixel;
  if (tightLine * height > MaxBitmapBytes) RaiseBitmapError("Out of memory");
  if (lineSize != 0 && lineSize < tightLine) RaiseBitmapError("Invalid bitmap size");
  const int64_t line = lineSize != 0 ? lineSize : tightLine;
  if (line * height > MaxBitmapBytes) RaiseBitmapError("Out of memory");

  // std::bad_alloc passes on to the caller with the bitmap still empty.
  data_.reset(new uint8_t[size_t(line * height + 1)]);
  // One spare zero byte follows the pixels and is not counted in size_. The pixels themselves are
  // left uninitialised.
  data_[line * height] = 0;
  if (format == pf8bit && !palette) {
    palette.reset(new uint8_t[PaletteBytes]);
    WriteGrayPalette(palette.get());
  }
  palette_ = std::move(palette);
  width_ = width;
  height_ = height;
  pixelFormat_ = format;
  bytesPerPixel_ = bytesPerPixel;
  bytesPerLine_ = int(line);
  size_ = int(line * height);
}

void TLinearBitmap::Dispose()
{
  data_.reset();
  palette_.reset();
  sideInfo_.reset();
  width_ = height_ = bytesPerLine_ = bytesPerPixel_ = size_ = 0;
  pixelFormat_ = pfNone;
}

void TLinearBitmap::CopyFrom(const TLinearBitmap& source)
{
  if (!source.Present()) {
    Dispose();
    return;
  }
  New(source.width_, source.height_, 0, source.pixelFormat_);
  // New may have kept this bitmap's padded rows, or the source may have padding of its own. With
  // different line lengths only the pixel bytes of each row are copied.
  if (bytesPerLine_ == source.bytesPerLine_) {
    std::memcpy(data_.get(), source.data_.get(), size_t(size_));
  } else {
    const size_t rowBytes = size_t(width_) * bytesPerPixel_;
    for (int y = 0; y < height_; ++y) std::memcpy(ScanLine(y), source.ScanLine(y), rowBytes);
  }
  if (source.palette_) std::memcpy(palette_.get(), source.palette_.get(), PaletteBytes);
  // Comes after New, which clears sideInfo_ on both of its successful paths.
  sideInfo_ = source.sideInfo_;
}

void TLinearBitmap::Assign(const TAssignObject& source)
{
  if (auto* bitmap = dynamic_cast<const TLinearBitmap*>(&source)) {
    // Copying onto itself would lose the side information in New and run memcpy on overlapping
    // memory.
    if (bitmap != this) CopyFrom(*bitmap);
    return;
  }
  TAssignObject::Assign(source);
}

void TLinearBitmap::AssignTo(TAssignObject& dest) const
{
  if (auto* bitmap = dynamic_cast<TLinearBitmap*>(&dest)) {
    bitmap->Assign(*this);
    return;
  }
  TAssignObject::AssignTo(dest);
}

uint8_t* TLinearBitmap::ScanLine(int row)
{
  return data_.get() + int64_t(row) * bytesPerLine_;
}

const uint8_t* TLinearBitmap::ScanLine(int row) const
{
  return data_.get() + int64_t(row) * bytesPerLine_;
}

// Moves the buffers without copying pixels and leaves other empty. The sizes have to be read
// before other.Dispose() zeroes them.
void TLinearBitmap::TakeOver(TLinearBitmap& other)
{
  if (&other == this) return;
  Dispose();
  data_ = std::move(other.data_);
  palette_ = std::move(other.palette_);
  sideInfo_ = std::move(other.sideInfo_);
  width_ = other.width_;
  height_ = other.height_;
  pixelFormat_ = other.pixelFormat_;
  bytesPerLine_ = other.bytesPerLine_;
  bytesPerPixel_ = other.bytesPerPixel_;
  size_ = other.size_;
  other.Dispose();
}

// Removes row padding in place; the allocation keeps its size. Five 24-bit pixels in 16-byte rows
// move row 1 from offset 16 to 15, an overlap that needs memmove. ScanLine still works with the
// old line length, so bytesPerLine_ changes only after the loop.
void TLinearBitmap::Pack()
{
  const int tightLine = width_ * bytesPerPixel_;
  if (!Present() || bytesPerLine_ == tightLine) return;
  // Rows only move towards the start, so copying them in order in place is safe.
  for (int y = 1; y < height_; ++y) std::memmove(data_.get() + int64_t(y) * tightLine, ScanLine(y), tightLine);
  bytesPerLine_ = tightLine;
  size_ = tightLine * height_;
  data_[size_] = 0;
}

void TLinearBitmap::Fill(uint8_t value)
{
  if (Present()) std::memset(data_.get(), value, size_t(size_));
}

void TLinearBitmap::Clear(uint32_t color)
{
  if (!Present()) return;
  if (color == 0) {
    Fill(0);
  } else if (pixelFormat_ == pf24bit) {
    const uint8_t bgr[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
    for (int y = 0; y < height_; ++y) {
      uint8_t* p = ScanLine(y);
      for (int x = 0; x < width_; ++x, p += 3) std::memcpy(p, bgr, 3);
    }
  } else {
    // For 8-bit pixels the gray level is stored as the index itself, without a look at the
    // palette. In 16-bit gray, level 128 becomes 0x8080.
    Fill(GrayLevel(color));
  }
}

uint32_t TLinearBitmap::GetPixel(int x, int y) const
{
  if (!Present()) RaiseBitmapError("Unsupported pixel format");
  // Positions outside the picture read the nearest edge pixel, whereas SetPixel ignores them.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = ScanLine(y) + int64_t(x) * bytesPerPixel_;
  switch (pixelFormat_) {
    // Points p at the palette entry, so that the colour formats' code below reads it: index 5 is
    // found at offset 15.
    case pf8bit: p = palette_.get() + 3 * *p; [[fallthrough]];
    case pf24bit:
    case pf32bit: return MakeColor(p[2], p[1], p[0]);
    default: RaiseBitmapError("Unsupported pixel format");
  }
}

void TLinearBitmap::SetPixel(int x, int y, uint32_t color)
{
  if (!Present() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = ScanLine(y) + int64_t(x) * bytesPerPixel_;
  switch (pixelFormat_) {
    case pf8bit: *p = uint8_t(NearestPaletteIndex(color)); break;
    // The same level in both bytes makes GrayHighByte return exactly that level.
    case pf16bitGray: p[0] = p[1] = GrayLevel(color); break;
    // A 32-bit pixel keeps its fourth byte.
    default: p[0] = BlueOf(color); p[1] = GreenOf(color); p[2] = RedOf(color); break;
  }
}

int TLinearBitmap::NearestPaletteIndex(uint32_t color) const
{
  return palette_ ? NearestColorIndex(palette_.get(), PaletteEntries, color) : GrayLevel(color);
}

bool TLinearBitmap::IsGray() const
{
  switch (pixelFormat_) {
    case pf8bit: {
      uint8_t ramp[PaletteBytes];
      WriteGrayPalette(ramp);
      // Only the exact ramp counts. A palette of grays in another order gives false, because the
      // indexes could then not be used as gray levels.
      return std::memcmp(ramp, palette_.get(), PaletteBytes) == 0;
    }
    case pf16bitGray: return true;
    case pf24bit:
      for (int y = 0; y < height_; ++y) {
        const uint8_t* p = ScanLine(y);
        for (int x = 0; x < width_; ++x, p += 3)
          if (p[0] != p[1] || p[1] != p[2]) return false;
      }
      return true;
    default: return false;
  }
}

void TLinearBitmap::SetGrayPalette()
{
  if (palette_) WriteGrayPalette(palette_.get());
}

void TLinearBitmap::ConvertTo(TPixelFormat format)
{
  // Tested before the empty case, so a wrong target format raises even without a picture. 16-bit
  // gray is a source only.
  if (format != pf8bit && format != pf24bit && format != pf32bit) RaiseBitmapError("Unsupported pixel format");
  if (!Present() || format == pixelFormat_) return;

  // The conversion goes into a separate bitmap, so a failed allocation there leaves this one as it
  // was.
  TLinearBitmap result;
  if (format == pf8bit) {
    ReduceColors(*this, result);
  } else {
    result.New(width_, height_, 0, format);
    const int outBytes = result.bytesPerPixel_;
    for (int y = 0; y < height_; ++y) {
      const uint8_t* in = ScanLine(y);
      uint8_t* out = result.ScanLine(y);
      for (int x = 0; x < width_; ++x, in += bytesPerPixel_, out += outBytes) {
        switch (pixelFormat_) {
          case pf8bit: std::memcpy(out, palette_.get() + 3 * *in, 3); break;
          case pf16bitGray: std::memset(out, GrayHighByte(in), 3); break;
          default: std::memcpy(out, in, 3); break;
        }
        // The three colour bytes are already copied; this sets the fourth, which new memory leaves
        // undefined.
        if (outBytes == 4) out[3] = 0;
      }
    }
  }
  TakeOver(result);
}

void TLinearBitmap::SetSize(int width, int height, uint32_t color)
{
  // An empty bitmap becomes 8-bit with the gray ramp, where the level Clear stores is also the
  // right index.
  if (!Present()) {
    New(width, height, 0, pf8bit);
    Clear(color);
    return;
  }
  if (width == width_ && height == height_) return;
  TLinearBitmap result;
  result.New(width, height, 0, pixelFormat_);
  if (palette_) std::memcpy(result.palette_.get(), palette_.get(), PaletteBytes);
  // Clear would store a gray level as the index, which is wrong for a colour palette, so 8-bit
  // pictures are filled with the nearest entry.
  if (pixelFormat_ == pf8bit) result.Fill(uint8_t(NearestPaletteIndex(color)));
  else result.Clear(color);
  // Copies the area common to both sizes, from the top left. Going from 10 x 10 to 15 x 8 keeps 10
  // pixels in each of 8 rows; the rest shows the fill colour.
  const size_t rowBytes = size_t(std::min(width, width_)) * bytesPerPixel_;
  for (int y = 0; y < std::min(height, height_); ++y) std::memcpy(result.ScanLine(y), ScanLine(y), rowBytes);
  TakeOver(result);
}

void TLinearBitmap::LoadFromFile(const std::string& fileName)
{
  const std::string ext = ExtractExtension(fileName);
  // Looked up before Dispose, so an exception from the lookup leaves the old picture in place.
  // Once the handler runs, the old picture is gone.
  TBitmapLoader& handler = BitmapLoaders().FindLoader(ext);
  Dispose();
  handler.LoadFromFile(fileName, ext, *this);
}

void TLinearBitmap::SaveToFile(const std::string& fileName) const
{
  const std::string ext = ExtractExtension(fileName);
  BitmapLoaders().FindSaver(ext).SaveToFile(fileName, ext, *this);
}

void TLinearBitmap::LoadFromStream(TBaseStream& stream, const std::string& formatName)
{
  const std::string ext = UpperCase(formatName);
  TBitmapLoader& handler = BitmapLoaders().FindLoader(ext);
  Dispose();
  handler.LoadFromStream(stream, ext, *this);
}

void TLinearBitmap::SaveToStream(TBaseStream& stream, const std::string& formatName) const
{
  const std::string ext = UpperCase(formatName);
  BitmapLoaders().FindSaver(ext).SaveToStream(stream, ext, *this);
}

std::vector<uint8_t> TLinearBitmap::ToDIB() const
{
  // Other formats, and an empty bitmap, give an empty vector instead of an exception; callers have
  // to test for it or use ConvertTo first.
  if (!Present() || (pixelFormat_ != pf8bit && pixelFormat_ != pf24bit)) return {};
  TMemStream stream;
  WriteDIB(stream, *this, false);
  return MemStreamBytes(stream);
}

void TLinearBitmap::FromDIB(const uint8_t* block, size_t size)
{
  ReadPackedDIB(block, size, *this);
}

} // namespace vt
