// PCX reading and writing.
//
// The 128-byte header (offsets in bytes): 0 manufacturer (10), 1 version (5), 2 encoding (1 = run-length),
// 3 bits per pixel per plane, 4..11 the window Xmin, Ymin, Xmax, Ymax (16 bits each), 12 and 14 the
// resolution, 65 the plane count, 66 the bytes per line of one plane. The rows follow, each holding its
// planes one after the other; a byte of 192 or more starts a run of (byte - 192) copies of the next byte.
// An 8-bit one-plane file ends with the byte 12 and 256 palette entries of red, green, blue.
#include "imaging/PCXLoader.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/Streams.h"
#include "foundation/TextFormat.h"
#include "imaging/BufferedFile.h"
#include "imaging/ByteOrder.h"
#include "imaging/LinearBitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vt {

namespace {

constexpr int HeaderBytes = 128;
constexpr uint8_t RunFlag = 192;
constexpr int MaxRun = 63;
constexpr uint8_t PaletteMarker = 12;
constexpr int MaxDimension = 32767;


// Decodes the run-length data of all rows; a run may continue into the next row, but not past the image.
class TRunDecoder {
public:
  TRunDecoder(TBufferedFile& file, int64_t offset) : file_(file), at_(offset) {}

  void DecodeRow(uint8_t* row, int64_t count)
  {
    int64_t done = 0;
    while (done < count) {
      if (pending_ == 0) {
        const uint8_t b = file_.Byte(at_++);
        if (b >= RunFlag) {
          pending_ = std::max(b - RunFlag, 1);
          value_ = file_.Byte(at_++);
        } else {
          pending_ = 1;
          value_ = b;
        }
      }
      const int64_t n = std::min<int64_t>(pending_, count - done);
      std::memset(row + done, value_, size_t(n));
      done += n;
      pending_ -= int(n);
    }
  }

  // After the last row: a run that reaches past the image is damaged data.
  void Finish()
  {
    if (pending_ != 0) RaiseBitmapError("Error in bitmap data");
  }

  int64_t Offset() const { return at_; }

private:
  TBufferedFile& file_;
  int64_t at_;
  int pending_ = 0;
  uint8_t value_ = 0;
};

// The fewest bytes that can encode count pixels: two-byte runs of 63, a single byte for the rest.
int64_t MinimumEncodedBytes(int64_t count)
{
  return 2 * (count / MaxRun) + (count % MaxRun != 0 ? 1 : 0);
}

void ReadPalette(TBufferedFile& file, int64_t at, TLinearBitmap& bitmap)
{
  const int64_t end = file.End();
  while (at < end && file.Byte(at) != PaletteMarker) ++at;
  if (end - at - 1 < 3 * PaletteEntries) return;  // no palette: the gray ramp stays
  const uint8_t* rgb = file.Get(at + 1, 3 * PaletteEntries);
  uint8_t* palette = bitmap.Palette();
  for (int i = 0; i < PaletteEntries; ++i) {
    palette[3 * i] = rgb[3 * i + 2];
    palette[3 * i + 1] = rgb[3 * i + 1];
    palette[3 * i + 2] = rgb[3 * i];
  }
}

void EncodePlane(const uint8_t* in, int count, int step, std::vector<uint8_t>& out)
{
  for (int x = 0; x < count;) {
    const uint8_t value = in[x * step];
    int run = 1;
    while (run < MaxRun && x + run < count && in[(x + run) * step] == value) ++run;
    if (run == 1 && value < RunFlag) {
      out.push_back(value);
    } else {
      out.push_back(uint8_t(RunFlag + run));
      out.push_back(value);
    }
    x += run;
  }
}

void Decode(TBufferedFile& file, TLinearBitmap& bitmap)
{
  if (file.End() < HeaderBytes) RaiseBitmapError("Unsupported file format");
  const uint8_t* header = file.Get(0, HeaderBytes);
  const int planes = header[65];
  if (header[0] != 10 || header[1] != 5 || header[2] != 1 || header[3] != 8 || (planes != 1 && planes != 3))
    RaiseBitmapError("Unsupported file format");
  const int width = LoadLittleEndian16(header + 8) - LoadLittleEndian16(header + 4) + 1;
  const int height = LoadLittleEndian16(header + 10) - LoadLittleEndian16(header + 6) + 1;
  const int lineBytes = LoadLittleEndian16(header + 66);
  if (width <= 0 || height <= 0) RaiseBitmapError("Invalid bitmap size");
  if (lineBytes < width) RaiseBitmapError("Error in bitmap data");
  const int64_t rowBytes = int64_t(lineBytes) * planes;
  if (file.End() - HeaderBytes < MinimumEncodedBytes(rowBytes * height)) RaiseBitmapError("Error in bitmap data");

  TLinearBitmap result;
  CheckPictureSize(width, height);
  result.New(width, height, 0, planes == 1 ? pf8bit : pf24bit);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  TRunDecoder decoder(file, HeaderBytes);
  for (int y = 0; y < height; ++y) {
    decoder.DecodeRow(row.data(), rowBytes);
    uint8_t* out = result.ScanLine(y);
    if (planes == 1) {
      std::memcpy(out, row.data(), size_t(width));
    } else {
      for (int x = 0; x < width; ++x) {
        out[3 * x] = row[2 * lineBytes + x];
        out[3 * x + 1] = row[lineBytes + x];
        out[3 * x + 2] = row[x];
      }
    }
  }
  decoder.Finish();
  if (planes == 1) ReadPalette(file, decoder.Offset(), result);
  bitmap.TakeOver(result);
}

} // namespace

std::string TPCXLoader::GetLoadFilter() const
{
  return LookupString("Zsoft Paintbrush") + " (*.pcx)|*.pcx";
}

void TPCXLoader::LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap)
{
  TBufferedFile file(stream);
  try {
    Decode(file, bitmap);
  } catch (const ETruncated&) {
    RaiseBitmapError("Error in bitmap data");
  }
}

void TPCXLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  const int width = bitmap.Width(), height = bitmap.Height();
  if (width > MaxDimension || height > MaxDimension) RaiseBitmapError("Invalid bitmap size");
  if (bitmap.PixelFormat() != pf8bit && bitmap.PixelFormat() != pf24bit) RaiseBitmapError("Unsupported pixel format");
  const int planes = bitmap.PixelFormat() == pf8bit ? 1 : 3;

  uint8_t header[HeaderBytes] = {10, 5, 1, 8};
  auto put16 = [&](int offset, int value) { header[offset] = uint8_t(value); header[offset + 1] = uint8_t(value >> 8); };
  put16(8, width - 1);
  put16(10, height - 1);
  put16(12, 96);
  put16(14, 96);
  header[65] = uint8_t(planes);
  put16(66, width);
  stream.Write(header, HeaderBytes);

  std::vector<uint8_t> encoded;
  for (int y = 0; y < height; ++y) {
    encoded.clear();
    const uint8_t* in = bitmap.ScanLine(y);
    if (planes == 1) {
      EncodePlane(in, width, 1, encoded);
    } else {
      for (int channel = 2; channel >= 0; --channel) EncodePlane(in + channel, width, 3, encoded);
    }
    stream.Write(encoded.data(), int64_t(encoded.size()));
  }
  if (planes == 1) {
    uint8_t tail[1 + 3 * PaletteEntries] = {PaletteMarker};
    const uint8_t* palette = bitmap.Palette();
    for (int i = 0; i < PaletteEntries; ++i) {
      tail[1 + 3 * i] = palette[3 * i + 2];
      tail[2 + 3 * i] = palette[3 * i + 1];
      tail[3 + 3 * i] = palette[3 * i];
    }
    stream.Write(tail, sizeof tail);
  }
}

} // namespace vt

