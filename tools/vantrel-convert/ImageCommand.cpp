// vantrel-convert image IN OUT: converts a picture between any two formats of the image registry.
//
// What a reader gives is not always what the target's writer takes: icons come as 32-bit pictures with
// their alpha in the fourth byte, which no writer stores as it is. For PNG and MNG such a picture becomes
// 24 bits plus the alpha channel; for every other format it is laid on white.
#include "export/ImageOutput.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PNGLoader.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <cstring>

namespace vt {

namespace {

int RunImage(std::span<const std::string> args, std::ostream& out);

const TSubcommand Image{
    "image", "IN OUT",
    "convert the picture IN to OUT; both formats follow the file extensions (BMP, PNG, MNG, JPEG,\n"
    "GIF, PCX, ICO, CUR, and those of the image plug-ins in the installation's plug-in folder and in\n"
    "$XDG_DATA_HOME/Kelmaro/Vantrel/plugins); OUT is replaced only once it has been written completely",
    RunImage};
const TSubcommandRegistrar registrar{Image};

// Pictures whose fourth bytes are all 0 carry no alpha (older icons hide pixels with their mask alone).
bool HasAlpha(const TLinearBitmap& picture)
{
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x)
      if (row[4 * x + 3] != 0) return true;
  }
  return false;
}

// The colour bytes of a 32-bit picture as a 24-bit one and, when it has alpha, its alpha as an 8-bit one.
void SplitAlpha(const TLinearBitmap& picture, TLinearBitmap& colors, TLinearBitmap& alpha)
{
  const int width = picture.Width(), height = picture.Height();
  const bool withAlpha = HasAlpha(picture);
  colors.New(width, height, 0, pf24bit);
  if (withAlpha) alpha.New(width, height, 0, pf8bit);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = picture.ScanLine(y);
    uint8_t* out = colors.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      std::memcpy(out + 3 * x, in + 4 * x, 3);
      if (withAlpha) alpha.ScanLine(y)[x] = in[4 * x + 3];
    }
  }
}

// Each colour byte weighed with the alpha against white.
void LayOnWhite(TLinearBitmap& colors, const TLinearBitmap& alpha)
{
  if (!alpha.Present()) return;
  for (int y = 0; y < colors.Height(); ++y) {
    uint8_t* row = colors.ScanLine(y);
    const uint8_t* opacity = alpha.ScanLine(y);
    for (int x = 0; x < colors.Width(); ++x)
      for (int c = 0; c < 3; ++c) {
        const int a = opacity[x];
        row[3 * x + c] = uint8_t((row[3 * x + c] * a + 255 * (255 - a) + 127) / 255);
      }
  }
}

void SaveConverted(const TLinearBitmap& picture, const std::string& fileName)
{
  if (picture.PixelFormat() != pf32bit) return SavePictureFile(picture, fileName);
  TLinearBitmap colors, alpha;
  SplitAlpha(picture, colors, alpha);
  const bool toPng = &BitmapLoaders().FindSaver(ExtractExtension(fileName)) == &PngLoader();
  if (toPng && alpha.Present()) {
    const TPngSaveAlpha withAlpha(alpha);
    return SavePictureFile(colors, fileName);
  }
  LayOnWhite(colors, alpha);
  SavePictureFile(colors, fileName);
}

int RunImage(std::span<const std::string> args, std::ostream&)
{
  ExpectArguments(Image, args, 2);
  TLinearBitmap bitmap;
  ForFile(args[0], [&] { bitmap.LoadFromFile(args[0]); });
  ForFile(args[1], [&] { SaveConverted(bitmap, args[1]); });
  return 0;
}

} // namespace

} // namespace vt
