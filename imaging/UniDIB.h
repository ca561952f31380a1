// Device-independent bitmaps, the layout of bitmap files and of the clipboard's bitmaps.
//
// The program's own reader takes the core (12-byte), information (40-byte) and 64-byte headers,
// uncompressed and bit-field rows, the run-length encodings RLE8 and RLE4, and the headerless
// device-dependent bitmaps of Windows 2.x. It decodes into TUniDIB, a bitmap in the device-independent layout
// (rows bottom-up, each padded to 4 bytes), which the BMP handler and the clipboard then turn into a
// TLinearBitmap. The writer produces uncompressed bitmaps with the information header, with or without the
// file header in front.
//
// Nothing in a file is trusted: uncompressed pixel data must be present in the stream before the rows are
// allocated, every run and delta of the encoded formats is clipped to the image, and the image may not
// exceed the bitmap size limit of TLinearBitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vt {

class TBaseStream;
class TLinearBitmap;

class TUniDIB {
public:
  // Allocates zeroed rows; bits is 1, 4, 8, 16 (5 bits each of red, green, blue), 24 or 32.
  TUniDIB(int width, int height, int bits);

  const int Width;
  const int Height;
  const int BitCount;
  // (Width * BitCount + 31) div 32 * 4.
  const int BytesPerLine;
  // Entries of (blue, green, red, 0); those past ColorCount are black.
  uint8_t ColorTable[256][4] = {};
  int ColorCount = 0;
  // The rows, bottom row first.
  std::vector<uint8_t> Bits;

  // Row counted from the bottom, as the rows are stored.
  uint8_t* Row(int fromBottom) { return Bits.data() + int64_t(fromBottom) * BytesPerLine; }
  const uint8_t* Row(int fromBottom) const { return Bits.data() + int64_t(fromBottom) * BytesPerLine; }

  // The write cursor of the run-length decoders: the row (counted in the order the file stores rows) and
  // column of the next pixel.
  int CursorRow = 0;
  int CursorColumn = 0;
  // Stores one palette index at the cursor and advances it; pixels past the end of a row are dropped.
  void PutIndex(uint8_t index, bool topDown);

  // Draws the DIB into bitmap: 1-, 4- and 8-bit images become 8-bit images with the colour table as palette,
  // all others 24-bit images.
  void DrawTo(TLinearBitmap& bitmap) const;
};

// Results of ReadDIB.
enum : int {
  dibOk = 0,
  dibFailed = 1,          // any failure not listed below
  dibNoReader = 2,        // the buffered reader could not be made
  dibReadError = 3,       // the stream raised a read error or ended early
  dibTooLarge = 4,        // the picture is beyond the picture limit (InputLimits.h)
  dibUnsupported = 5,     // signature, header size, plane count, bit count or compression not supported
};

// Reads a bitmap file from the stream's current position. Raises nothing; on success dib holds the image.
int ReadDIB(TBaseStream& stream, std::unique_ptr<TUniDIB>& dib);
// Reads a bitmap file into bitmap as TUniDIB::DrawTo does; raises EPictureTooLarge for a picture beyond the
// picture limit and EUnsupportedFileFormat for every other failure.
void ReadDIBInto(TBaseStream& stream, TLinearBitmap& bitmap);

// Writes an 8-, 24- or 32-bit image as a device-independent bitmap: the 14-byte file header when asked,
// the 40-byte information header, 256 colour-table entries for 8-bit images and the rows bottom-up, padded
// to 4 bytes. Other formats raise "Unsupported pixel format".
void WriteDIB(TBaseStream& stream, const TLinearBitmap& bitmap, bool withFileHeader);

// Reads a packed device-independent bitmap (a bitmap file without its 14-byte file header); raises
// EUnsupportedFileFormat when it cannot be read.
void ReadPackedDIB(const uint8_t* block, size_t size, TLinearBitmap& bitmap);


} // namespace vt
