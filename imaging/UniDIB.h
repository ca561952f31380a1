// Bitmap files (.bmp) and the clipboard's packed bitmaps, read into and written from TLinearBitmap.
//
// A bitmap file is a 14-byte file header (the signature "BM", the file size, the offset of the pixels)
// followed by a device-independent bitmap, whose headers, colour table and rows the shared bitmap module
// reads and writes (platform/Dib.h: core, OS/2, information headers of 40, 52, 56, 108 and 124 bytes,
// bit-field masks, RLE8 and RLE4 through platform/DibRle.h). This module adds the file around it, and the
// headerless device-dependent bitmaps of Windows 2.x, whose colours are fixed.
//
// The file is read forward through TBufferedFile, a window of 64 KiB over the stream that grows only when
// three rows do not fit. Nothing in a file is trusted: uncompressed pixel data must be present in the
// stream before the rows are allocated, every run and delta of the encoded formats is clipped to the image,
// and the image may not exceed the bitmap size limit of TLinearBitmap.
#pragma once

#include "imaging/LinearBitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vt {

class TBaseStream;

// A bitmap as the reader decoded it.
struct TUniDIB {
  // Bits per pixel of the stored pixels: 1, 4, 8, 16, 24 or 32.
  int BitCount = 0;
  // Depths of up to 8 bits: an 8-bit picture with the colour table as its palette (entries the table does
  // not hold are black); others a 24-bit picture.
  TLinearBitmap Picture;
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
// Reads a bitmap file into bitmap; raises EPictureTooLarge for a picture beyond the picture limit and
// EUnsupportedFileFormat for every other failure.
void ReadDIBInto(TBaseStream& stream, TLinearBitmap& bitmap);

// Writes an 8-, 24- or 32-bit image as a device-independent bitmap: the 14-byte file header when asked,
// the 40-byte information header, 256 colour-table entries for 8-bit images and the rows bottom-up, padded
// to 4 bytes. Other formats raise "Unsupported pixel format".
void WriteDIB(TBaseStream& stream, const TLinearBitmap& bitmap, bool withFileHeader);

// Reads a packed device-independent bitmap (a bitmap file without its 14-byte file header); raises
// EUnsupportedFileFormat when it cannot be read.
void ReadPackedDIB(const uint8_t* block, size_t size, TLinearBitmap& bitmap);

} // namespace vt
