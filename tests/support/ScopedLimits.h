// Sets the picture and document limits for the life of a test and puts the defaults back afterwards.
#pragma once

#include "foundation/InputLimits.h"

namespace vt::test {

struct TScopedLimits {
  TScopedLimits(int64_t picturePixels, int64_t documentBytes)
  {
    SetPictureLimit(picturePixels);
    SetDocumentLimit(documentBytes);
  }
  ~TScopedLimits()
  {
    SetPictureLimit(DefaultPictureLimit);
    SetDocumentLimit(DefaultDocumentLimit);
  }
  TScopedLimits(const TScopedLimits&) = delete;
  TScopedLimits& operator=(const TScopedLimits&) = delete;
};

} // namespace vt::test
