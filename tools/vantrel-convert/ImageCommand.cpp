// vantrel-convert image IN OUT: converts a picture between any two formats of the image registry.
#include "imaging/LinearBitmap.h"
#include "tools/vantrel-convert/ImageOutput.h"
#include "tools/vantrel-convert/Subcommand.h"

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

int RunImage(std::span<const std::string> args, std::ostream&)
{
  ExpectArguments(Image, args, 2);
  TLinearBitmap bitmap;
  ForFile(args[0], [&] { bitmap.LoadFromFile(args[0]); });
  ForFile(args[1], [&] { SavePictureFile(bitmap, args[1]); });
  return 0;
}

} // namespace

} // namespace vt
