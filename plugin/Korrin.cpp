// The exported functions of the Korrin plug-in library: diagram documents and template palettes opened as
// images by any host of the image-format plug-in interface (ImagePlugin.h). The drawing is KorrinImage's;
// here the picture is handed over in a block of the C allocator, which LibFreeImage releases.
//
// Only these five functions leave the library (hidden visibility, korrin.map, -Bsymbolic), so loading it
// into a host, the editor among them, interposes none of the host's symbols. There is no LibSaveImage:
// hosts never offer saving through it, although LibGetSaveFilter answers.
#include "imaging/ImagePlugin.h"
#include "plugin/KorrinImage.h"

#include <cstdlib>
#include <cstring>

namespace {

int32_t HandOver(vt::TKorrinPicture& picture, TImageContainer& container)
{
  const vt::TLinearBitmap& pixels = picture.Pixels;
  const size_t bytes = size_t(pixels.Size());
  void* block = std::malloc(bytes);
  if (!block) return VT_IMAGE_BAD_DATA;
  std::memcpy(block, pixels.Data(), bytes);
  container.Width = pixels.Width();
  container.Height = pixels.Height();
  container.BytesPerLine = pixels.BytesPerLine();
  container.PixelFormat = pixels.PixelFormat() == vt::pf24bit ? VT_IMAGE_24BIT : VT_IMAGE_32BIT;
  container.Pixels = block;
  return VT_IMAGE_OK;
}

} // namespace

extern "C" {

int32_t LibLoadScaleImage(const char* FileName, const char* Extension, TImageContainer* Container)
{
  if (!Container) return VT_IMAGE_BAD_DATA;
  const int32_t width = Container->Width;
  const int32_t height = Container->Height;
  *Container = TImageContainer{};
  if (!FileName) return VT_IMAGE_BAD_DATA;
  vt::TKorrinPicture picture;
  const int32_t result = vt::RenderKorrinPicture(FileName, Extension, width, height, picture);
  return result == VT_IMAGE_OK ? HandOver(picture, *Container) : result;
}

int32_t LibLoadImage(const char* FileName, const char* Extension, TImageContainer* Container)
{
  if (!Container) return VT_IMAGE_BAD_DATA;
  Container->Width = Container->Height = -1;
  return LibLoadScaleImage(FileName, Extension, Container);
}

int32_t LibFreeImage(TImageContainer* Container)
{
  if (!Container) return 1;
  std::free(Container->Pixels);
  std::free(Container->Palette);
  Container->Pixels = nullptr;
  Container->Palette = nullptr;
  return 0;
}

const char* LibGetLoadFilter(void)
{
  return vt::KorrinFilter();
}

const char* LibGetSaveFilter(void)
{
  return vt::KorrinFilter();
}

} // extern "C"
