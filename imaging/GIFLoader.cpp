// GIF through giflib.
//
// Reading stops after the first image: the logical screen becomes an 8-bit image in the frame's colour map
// (the local one, else the global one, else the gray ramp), the frame is placed on it at its position and
// clipped to it (interlaced rows put in their places), and the screen around the frame shows the transparent
// index of the frame's graphic control extension if it has one, else the background index. giflib's errors, and our
// stream's failures inside its callbacks, become our exceptions once the codec is closed. The frame's rows are
// kept as they arrive and the screen is made only once the frame is complete; both sizes are held to the
// picture limit first.
//
// Writing reduces colour images to 8 bits first, then keeps only the palette entries the pixels use, so
// that pictures of at most 2 or 16 colours are written with 1 or 4 bits per pixel.
#include "imaging/GIFLoader.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/Streams.h"
#include "foundation/TextFormat.h"
#include "imaging/ColorReduction.h"
#include "imaging/LinearBitmap.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include <gif_lib.h>

namespace vt {

namespace {

constexpr int GraphicControlCode = 0xF9;
constexpr int MaxDimension = 65535;

// The stream a codec reads or writes and the first failure it raised.
struct TGifIo {
  TBaseStream* stream;
  std::exception_ptr error;
};

int ReadInput(GifFileType* gif, GifByteType* buffer, int count)
{
  auto* io = static_cast<TGifIo*>(gif->UserData);
  try {
    const int64_t wanted = std::min<int64_t>(count, io->stream->Available());
    return wanted > 0 ? int(io->stream->Read(buffer, wanted)) : 0;
  } catch (...) {
    if (!io->error) io->error = std::current_exception();
    return 0;
  }
}

int WriteOutput(GifFileType* gif, const GifByteType* buffer, int count)
{
  auto* io = static_cast<TGifIo*>(gif->UserData);
  try {
    return int(io->stream->Write(buffer, count));
  } catch (...) {
    if (!io->error) io->error = std::current_exception();
    return 0;
  }
}

[[noreturn]] void RaiseGifError(const TGifIo& io, int code)
{
  if (io.error) std::rethrow_exception(io.error);
  throw ELinearBitmap(LookupString("Error in bitmap data") + " (" + (GifErrorString(code) ? GifErrorString(code) : "") + ")");
}

struct TDecoderCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
struct TEncoderCloser {
  void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
struct TMapFreer {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Row order of an interlaced frame: four passes, starting at rows 0, 4, 2, 1 with steps 8, 8, 4, 2.
std::vector<int> FrameRowOrder(int height, bool interlaced)
{
  std::vector<int> rows;
  rows.reserve(size_t(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
  return rows;
}

void CopyColorMap(const ColorMapObject* map, uint8_t* palette)
{
  if (!map) return;  // the gray ramp stays
  std::memset(palette, 0, PaletteBytes);
  const int count = std::clamp(map->ColorCount, 0, PaletteEntries);
  for (int i = 0; i < count; ++i) {
    palette[3 * i] = map->Colors[i].Blue;
    palette[3 * i + 1] = map->Colors[i].Green;
    palette[3 * i + 2] = map->Colors[i].Red;
  }
}

struct TFirstFrame {
  int transparentIndex = -1;
};

// Reads records up to the first image descriptor, noting its graphic control extension; false when the file
// has no image.
bool SeekFirstImage(GifFileType* gif, const TGifIo& io, TFirstFrame& frame)
{
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) RaiseGifError(io, gif->Error);
    if (type == IMAGE_DESC_RECORD_TYPE) return true;
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code;
    GifByteType* block;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) RaiseGifError(io, gif->Error);
    if (code == GraphicControlCode && block && block[0] >= 4) frame.transparentIndex = (block[1] & 1) ? block[4] : -1;
    while (block) {
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) RaiseGifError(io, gif->Error);
    }
  }
}

void DecodeFirstFrame(GifFileType* gif, const TGifIo& io, TLinearBitmap& result, int32_t& transparentColor)
{
  TFirstFrame frame;
  if (!SeekFirstImage(gif, io, frame)) throw ELinearBitmap(LookupString("Error in bitmap data"));
  if (DGifGetImageDesc(gif) == GIF_ERROR) RaiseGifError(io, gif->Error);
  const GifImageDesc& desc = gif->Image;
  if (desc.Width <= 0 || desc.Height <= 0) throw ELinearBitmap(LookupString("Invalid bitmap size"));
  CheckPictureSize(desc.Width, desc.Height);
  // The rows go into a buffer that grows as they arrive, so that a frame announcing more rows than its
  // data holds fails before the screen is allocated.
  std::vector<uint8_t> rows;
  for (int i = 0; i < desc.Height; ++i) {
    rows.resize(size_t(i + 1) * size_t(desc.Width));
    if (DGifGetLine(gif, rows.data() + size_t(i) * size_t(desc.Width), desc.Width) == GIF_ERROR)
      RaiseGifError(io, gif->Error);
  }
  // The frame is clipped to the screen, as viewers show it; a file without a screen is just its frame.
  const bool noScreen = gif->SWidth <= 0 || gif->SHeight <= 0;
  const int width = noScreen ? desc.Width : gif->SWidth;
  const int height = noScreen ? desc.Height : gif->SHeight;
  const int left = noScreen ? 0 : desc.Left, top = noScreen ? 0 : desc.Top;
  CheckPictureSize(width, height);
  result.New(width, height, 0, pf8bit);
  CopyColorMap(desc.ColorMap ? desc.ColorMap : gif->SColorMap, result.Palette());
  // The screen around the frame shows its transparent index, or the background where it has none.
  result.Fill(uint8_t(frame.transparentIndex >= 0 ? frame.transparentIndex : gif->SBackGroundColor));
  const std::vector<int> order = FrameRowOrder(desc.Height, desc.Interlace);
  const int visible = std::clamp(width - left, 0, desc.Width);
  for (int i = 0; i < desc.Height && visible > 0; ++i) {
    const int y = top + order[size_t(i)];
    if (y < height) std::memcpy(result.ScanLine(y) + left, rows.data() + size_t(i) * size_t(desc.Width), size_t(visible));
  }
  if (frame.transparentIndex >= 0) {
    const uint8_t* entry = result.Palette() + 3 * frame.transparentIndex;
    transparentColor = int32_t(MakeColor(entry[2], entry[1], entry[0]));
  }
}

// The 8-bit picture to write and the number of palette entries it needs.
struct TIndexedPicture {
  TLinearBitmap bitmap;
  int colorCount = 0;
};

// Renumbers the palette entries the pixels use as 0, 1, 2, ... in index order.
TIndexedPicture CompactPalette(const TLinearBitmap& source)
{
  TIndexedPicture picture;
  if (source.PixelFormat() == pf8bit) picture.bitmap.Assign(source);
  else ReduceColors(source, picture.bitmap);
  TLinearBitmap& bitmap = picture.bitmap;

  bool used[PaletteEntries] = {};
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) used[row[x]] = true;
  }
  uint8_t newIndex[PaletteEntries] = {};
  uint8_t palette[PaletteBytes] = {};
  for (int i = 0; i < PaletteEntries; ++i) {
    if (!used[i]) continue;
    newIndex[i] = uint8_t(picture.colorCount);
    std::memcpy(palette + 3 * picture.colorCount++, bitmap.Palette() + 3 * i, 3);
  }
  std::memcpy(bitmap.Palette(), palette, PaletteBytes);
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) row[x] = newIndex[row[x]];
  }
  return picture;
}

} // namespace

std::string TGIFLoader::GetLoadFilter() const
{
  return LookupString("Graphics Interchange Format") + " (*.gif)|*.gif";
}

void TGIFLoader::LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap)
{
  TGifIo io{&stream, nullptr};
  int code = 0;
  std::unique_ptr<GifFileType, TDecoderCloser> gif(DGifOpen(&io, ReadInput, &code));
  if (!gif) RaiseGifError(io, code);
  TLinearBitmap result;
  int32_t transparentColor = -1;
  DecodeFirstFrame(gif.get(), io, result, transparentColor);
  bitmap.TakeOver(result);
  transparentColor_.store(transparentColor);
}

void TGIFLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  if (!bitmap.Present() || bitmap.Width() > MaxDimension || bitmap.Height() > MaxDimension)
    throw ELinearBitmap(LookupString("Invalid bitmap size"));
  TIndexedPicture picture = CompactPalette(bitmap);
  const int bits = picture.colorCount <= 2 ? 1 : picture.colorCount <= 16 ? 4 : 8;

  std::vector<GifColorType> colors(size_t(1) << bits);
  for (int i = 0; i < picture.colorCount; ++i) {
    const uint8_t* p = picture.bitmap.Palette() + 3 * i;
    colors[size_t(i)] = {p[2], p[1], p[0]};
  }
  std::unique_ptr<ColorMapObject, TMapFreer> map(GifMakeMapObject(1 << bits, colors.data()));
  if (!map) throw std::bad_alloc();

  TGifIo io{&stream, nullptr};
  int code = 0;
  std::unique_ptr<GifFileType, TEncoderCloser> gif(EGifOpen(&io, WriteOutput, &code));
  if (!gif) RaiseGifError(io, code);
  const int width = picture.bitmap.Width(), height = picture.bitmap.Height();
  if (EGifPutScreenDesc(gif.get(), width, height, bits, 0, map.get()) == GIF_ERROR ||
      EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
    RaiseGifError(io, gif->Error);
  for (int y = 0; y < height; ++y)
    if (EGifPutLine(gif.get(), picture.bitmap.ScanLine(y), width) == GIF_ERROR) RaiseGifError(io, gif->Error);
  // Closing writes the trailer; its failure is a failed save.
  if (EGifCloseFile(gif.release(), &code) == GIF_ERROR) RaiseGifError(io, code);
}

} // namespace vt
