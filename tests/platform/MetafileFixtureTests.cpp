// Metafiles made by other programs (Inkscape 1.2 and LibreOffice 7.4 Draw, from Debian) from SVG drawings made for these tests play
// back to the picture Qt's SVG renderer draws of the same SVG, within the block tolerance of
// MetafileComparison.h: at most MaxDifferingBlocks of the 4 x 4 blocks may differ.
//
// Each metafile is played at its own size and compared with the SVG drawn at its own size (96 pixels per
// inch) where the exporter placed it: Inkscape's frame starts at the SVG's top left and may reach a pixel or
// two beyond its page; LibreOffice's frame starts 182 hundredths of a millimetre (6.88 pixels) inside the
// drawing on both axes (the first polygon of its files, the background, starts at -182).
//
// The fixtures are tests/data/metafiles/NAME.svg and the metafiles exported from it with
//   inkscape NAME.svg --export-type=emf --export-filename=NAME.emf   (shapes, text; the same for wmf)
//   soffice --headless --convert-to emf NAME.svg                     (labels; the same for wmf)
#include "MetafileComparison.h"

#include "foundation/FileStream.h"
#include "platform/Metafile.h"

#include <gtest/gtest.h>

#include <QString>

#include <fstream>
#include <iterator>
#include <string>

namespace vt {
namespace {

constexpr double MaxDifferingBlocks = 0.03;

std::string FixturePath(const std::string& name)
{
  return std::string(VT_TEST_DATA) + "/metafiles/" + name;
}

TMetafile LoadFixture(const std::string& name)
{
  std::ifstream file(FixturePath(name), std::ios::binary);
  return TMetafile(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
}

struct TFixture {
  const char* Svg;
  const char* Metafile;
  int Width; // of the SVG
  int Height;
  double Offset; // where the SVG's top left lies in the metafile's picture, pixels on both axes
};

TEST(MetafileFixtures, PlayBackLikeTheSvgTheyCameFrom)
{
  const TFixture fixtures[] = {
    {"shapes.svg", "shapes.emf", 200, 150, 0},
    {"shapes.svg", "shapes.wmf", 200, 150, 0},
    {"text.svg", "text.emf", 200, 100, 0},
    {"text.svg", "text.wmf", 200, 100, 0},
    {"labels.svg", "labels.emf", 240, 120, -182 * 96 / 2540.0},
    {"labels.svg", "labels.wmf", 240, 120, -182 * 96 / 2540.0},
  };
  for (const TFixture& f : fixtures) {
    SCOPED_TRACE(f.Metafile);
    const TMetafile metafile = LoadFixture(f.Metafile);
    const TSize size = metafile.Size();
    EXPECT_GE(size.Width, f.Width + 2 * f.Offset - 1);
    EXPECT_LE(size.Width, f.Width + 3);
    EXPECT_GE(size.Height, f.Height + 2 * f.Offset - 1);
    EXPECT_LE(size.Height, f.Height + 3);
    const QImage expected = test::RenderSvg(QString::fromStdString(FixturePath(f.Svg)),
                                            QRectF(f.Offset, f.Offset, f.Width, f.Height),
                                            QSize(size.Width, size.Height));
    const QImage played = test::PlayMetafile(metafile, size.Width, size.Height);
    EXPECT_LE(test::DifferingBlocks(expected, played), MaxDifferingBlocks);
  }
}

} // namespace
} // namespace vt
