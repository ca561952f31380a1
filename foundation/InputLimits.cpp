#include "foundation/InputLimits.h"

#include "foundation/TextFormat.h"

#include <atomic>
#include <cstdio>

namespace vt {

namespace {

std::atomic<int64_t> pictureLimit{DefaultPictureLimit};
std::atomic<int64_t> documentLimit{DefaultDocumentLimit};

// The limit in M: a whole number where it is one (the settings give whole numbers), else with the
// decimals that a smaller limit (as the fuzzers set) needs to be told apart.
std::string InUnits(int64_t value)
{
  if (value % LimitUnit == 0) return std::to_string(value / LimitUnit);
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", double(value) / double(LimitUnit));
  return text;
}

} // namespace

int64_t PictureLimit()
{
  return pictureLimit.load(std::memory_order_relaxed);
}

void SetPictureLimit(int64_t pixels)
{
  pictureLimit.store(pixels > 0 ? pixels : DefaultPictureLimit, std::memory_order_relaxed);
}

int64_t DocumentLimit()
{
  return documentLimit.load(std::memory_order_relaxed);
}

void SetDocumentLimit(int64_t bytes)
{
  documentLimit.store(bytes > 0 ? bytes : DefaultDocumentLimit, std::memory_order_relaxed);
}

void CheckPictureSize(int64_t width, int64_t height)
{
  if (width <= 0 || height <= 0) return;
  const int64_t limit = PictureLimit();
  // width ≤ limit first, so that the product cannot overflow.
  if (width > limit || height > limit / width) RaisePictureTooLarge();
}

void RaisePictureTooLarge()
{
  throw EPictureTooLarge(FormatText(LookupString("Picture too large (limit %s M pixels)"), {InUnits(PictureLimit())}));
}

void RaiseDocumentTooLarge()
{
  throw Exception(FormatText(LookupString("Document too large (limit %s MB)"), {InUnits(DocumentLimit())}));
}

} // namespace vt
