// Metafiles made by another program (Inkscape 1.2, from Debian) from SVG drawings made for these tests play
// back to the picture Qt's SVG renderer draws of the same SVG, within the block tolerance of
// MetafileComparison.h: at most MaxDifferingBlocks of the 4 x 4 blocks may differ.
//
// The exporter's frame may reach a pixel or two beyond the SVG's page (Inkscape's enhanced metafiles do), so
// each metafile is played at its own size and compared with the SVG drawn at its size in the top left.
//
// The fixtures are tests/data/metafiles/NAME.svg and the NAME.emf and NAME.wmf exported from it with
//   inkscape NAME.svg --export-type=emf --export-filename=NAME.emf   (and the same for wmf)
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
  int Width;
  int Height;
};

TEST(MetafileFixtures, PlayBackLikeTheSvgTheyCameFrom)
{
  const TFixture fixtures[] = {
    {"shapes.svg", "shapes.emf", 200, 150},
    {"shapes.svg", "shapes.wmf", 200, 150},
    {"text.svg", "text.emf", 200, 100},
    {"text.svg", "text.wmf", 200, 100},
  };
  for (const TFixture& f : fixtures) {
    SCOPED_TRACE(f.Metafile);
    const TMetafile metafile = LoadFixture(f.Metafile);
    const TSize size = metafile.Size();
    EXPECT_GE(size.Width, f.Width);
    EXPECT_LE(size.Width, f.Width + 3);
    EXPECT_GE(size.Height, f.Height);
    EXPECT_LE(size.Height, f.Height + 3);
    const QImage expected = test::RenderSvg(QString::fromStdString(FixturePath(f.Svg)), f.Width, f.Height,
                                            QSize(size.Width, size.Height));
    const QImage played = test::PlayMetafile(metafile, size.Width, size.Height);
    EXPECT_LE(test::DifferingBlocks(expected, played), MaxDifferingBlocks);
  }
}

} // namespace
} // namespace vt
