// Budgets for what a file from outside may make the program allocate.
//
// Every reader checks the values it reads one at a time, but a valid header can still declare a picture
// of billions of pixels, and a few megabytes of compressed document can declare gigabytes of body. Two
// process-wide limits bound the whole: the picture limit (pixels of one decoded picture, applied by every
// image reader and by the bitmap object record before the pixels are allocated) and the document limit
// (bytes of decoded body of one document, palette or clipboard record, counted while it is read). The
// program sets them once at start, from its settings or its command line; a refusal names the limit it
// hit, so that the user knows which setting to raise.
//
// The limits are read from any thread (pictures load on worker threads), so they are atomic.
#pragma once

#include "foundation/Errors.h"

#include <cstdint>

namespace vt {

// A picture beyond the picture limit. Readers that turn their own failures into a result code or another
// error let this one pass as it is, so that the user learns which limit was hit.
class EPictureTooLarge : public ELinearBitmap { using ELinearBitmap::ELinearBitmap; };

// One M of the limits' units: 2^20 pixels or bytes.
inline constexpr int64_t LimitUnit = int64_t(1) << 20;
inline constexpr int64_t DefaultPictureLimit = 256 * LimitUnit; // pixels
inline constexpr int64_t DefaultDocumentLimit = 1024 * LimitUnit; // bytes

// Pixels one picture may have. A value below 1 restores the default.
int64_t PictureLimit();
void SetPictureLimit(int64_t pixels);

// Bytes of decoded body one document may have. A value below 1 restores the default.
int64_t DocumentLimit();
void SetDocumentLimit(int64_t bytes);

// Raises EPictureTooLarge "Picture too large (limit %s M pixels)" when a picture of width × height pixels
// would exceed the picture limit. Sizes below 1 pass: they are the readers' own error.
void CheckPictureSize(int64_t width, int64_t height);

// Raises EPictureTooLarge for the current limit.
[[noreturn]] void RaisePictureTooLarge();

// Raises the plain exception "Document too large (limit %s MB)".
[[noreturn]] void RaiseDocumentTooLarge();

} // namespace vt
