/*
 * Turns command line arguments into one rendered picture and an exit code. RunThumbnailer checks
 * the arguments, has MakeThumbnail render and crop the page in memory, and only then starts
 * saving, so a failed render never reaches the output path. Failures travel as exceptions up to
 * RunThumbnailer, which alone writes messages.
 */
#include "tools/vantrel-thumbnailer/Thumbnailer.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "imaging/PNGLoader.h"
#include "foundation/SafeFileSave.h"
#include "plugin/KorrinImage.h"

#include <charconv>
#include <cstring>
#include <ostream>

namespace vt {

namespace {

constexpr const char* Program = "vantrel-thumbnailer";

class EUsage : public Exception {
  using Exception::Exception;
};

int ParseSize(const std::string& text)
{
  int size = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and stops at the first non-digit, so "128px" fails on stop != end,
  // "" and overflow on error, and "-5" on the range check.
  const auto [stop, error] = std::from_chars(text.data(), end, size);
  if (error != std::errc() || stop != end || size < 1) throw EUsage("-s expects a size in pixels from 1");
  return size;
}

void WriteUsage(std::ostream& out)
{
  out << "Usage: " << Program << " -s SIZE INPUT OUTPUT\n"
      << "Draws the first page of the Vantrel document or template palette INPUT (.vtl, .vtp) and writes it\n"
      << "to OUTPUT as a PNG picture whose longer side is SIZE pixels.\n";
}

} // namespace

TLinearBitmap MakeThumbnail(const std::string& fileName, int size)
{
  TKorrinPicture picture;
  const std::string ext = ExtractExtension(fileName);
  const int32_t result = RenderKorrinPicture(fileName.c_str(), ext.c_str(), size, size, picture);
  if (result == 2) throw Exception(LookupString("Unable to open file"));
  if (result != 0) throw Exception(LookupString("Error in bitmap data"));
  const TRect& page = picture.PageArea;
  TLinearBitmap thumbnail(page.Width(), pf24bit, page.Height());
  for (int y = 0; y < page.Height(); ++y) {
    // Source pixels take 4 bytes, so a page with Left 10 starts at byte 40 of its row; the copy
    // drops each fourth byte.
    const uint8_t* from = picture.Pixels.ScanLine(page.Top + y) + size_t(page.Left) * 4;
    uint8_t* to = thumbnail.ScanLine(y);
    for (int x = 0; x < page.Width(); ++x, from += 4, to += 3) std::memcpy(to, from, 3);
  }
  return thumbnail;
}

int RunThumbnailer(const std::vector<std::string>& args, std::ostream& err)
{
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    WriteUsage(err);
    return 0;
  }
  // Holds the path in work, so the general handler below blames the input until rendering is done
  // and the output afterwards.
  std::string file;
  try {
    if (args.size() != 4 || args[0] != "-s") throw EUsage("expects -s SIZE INPUT OUTPUT");
    const int size = ParseSize(args[1]);
    file = args[2];
    const TLinearBitmap thumbnail = MakeThumbnail(args[2], size);
    file = args[3];
    SaveFileSafely(args[3], [&](TBaseStream& stream) { PngLoader().SaveToStream(stream, "PNG", thumbnail); });
    return 0;
  } catch (const EUsage& e) {
    err << Program << ": " << e.what() << '\n';
    WriteUsage(err);
  } catch (const std::exception& e) {
    err << Program << ": " << file << ": " << e.what() << '\n';
  }
  return 1;
}

} // namespace vt
