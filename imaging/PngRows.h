// Conversion between the rows of a PNG image and the rows of a TLinearBitmap.
//
// Reading maps every colour type and depth onto the bitmap formats: gray and palette samples of up to 8 bits
// become one byte per pixel, 16-bit gray stays 16-bit (stored low byte first), truecolor becomes blue, green,
// red with 8 bits per channel (16-bit channels keep their high byte), and alpha samples go to a separate
// 8-bit plane (16-bit alpha keeps its high byte). Writing is the reverse for the combinations the writer
// produces: 8 bits with 1 to 4 samples, 16-bit single samples, and packed indices of 1, 2 or 4 bits.
#pragma once

#include <cstdint>

namespace vt::png {

// Bytes per pixel of the bitmap a colour type and depth decode into (1, 2 or 3).
int DecodedPixelBytes(uint8_t colorType, uint8_t depth);

// Converts one unfiltered row of count pixels. pixels receives DecodedPixelBytes bytes per pixel; alpha,
// when not null and the colour type carries alpha, one byte per pixel.
void DecodeRow(uint8_t colorType, uint8_t depth, const uint8_t* raw, uint32_t count, uint8_t* pixels,
               uint8_t* alpha);

// The sample layouts EncodeRow can produce.
bool CanEncodeRow(int samples, int depth);

// Builds one PNG row of count pixels from bitmap pixels and, for 2 and 4 samples, the alpha plane's row.
// The combination must pass CanEncodeRow.
void EncodeRow(int samples, int depth, const uint8_t* pixels, const uint8_t* alpha, uint32_t count, uint8_t* raw);

// MNG intrapixel differencing on 8-bit truecolor rows of count pixels, pixelBytes apart, with red at
// offset redAt and blue at offset blueAt (green is always in the middle): adding restores the colours
// after reading, subtracting prepares them for writing.
void AddGreen(uint8_t* row, uint32_t count, int pixelBytes, int redAt, int blueAt);
void SubtractGreen(uint8_t* row, uint32_t count, int pixelBytes, int redAt, int blueAt);

} // namespace vt::png
