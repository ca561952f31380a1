/*
 * Renders an SVG and a metafile into white 32-bit images and measures how far two such images
 * differ. The SVG goes through Qt's renderer, the metafile through a bitmap canvas. Both results
 * then meet in a block comparison that yields a share from 0 to 1.
 */
#include "MetafileComparison.h"

#include "platform/BitmapCanvas.h"
#include "platform/GuiSession.h"
#include "platform/Metafile.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>

namespace vt::test {

QImage RenderSvg(const QString& path, const QRectF& rect, QSize picture)
{
  EnsureGuiApplication();
  QImage image(picture, QImage::Format_RGB32);
  image.fill(Qt::white);
  QSvgRenderer renderer(path);
  QPainter painter(&image);
  renderer.render(&painter, rect);
  return image;
}

QImage PlayMetafile(const TMetafile& metafile, int width, int height)
{
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The canvas draws straight into the image's own memory, so the image must outlive it.
  const TPixelBufferView view{image.bits(), width, height, 32, int32_t(image.bytesPerLine()), nullptr, 0};
  auto canvas = CreateBitmapCanvas(view);
  metafile.Draw(*canvas, {0, 0, width, height});
  return image;
}

double DifferingBlocks(const QImage& a, const QImage& b)
{
  // Integer division ignores leftover edge pixels: a width of 243 gives 60 columns and skips the
  // last 3. b must be at least as large as a.
  const int columns = a.width() / BlockSize, rows = a.height() / BlockSize;
  int differing = 0;
  for (int by = 0; by < rows; ++by)
    for (int bx = 0; bx < columns; ++bx) {
      int sums[2][3] = {};
      for (int y = by * BlockSize; y < (by + 1) * BlockSize; ++y)
        for (int x = bx * BlockSize; x < (bx + 1) * BlockSize; ++x) {
          const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
          sums[0][0] += qRed(pa), sums[0][1] += qGreen(pa), sums[0][2] += qBlue(pa);
          sums[1][0] += qRed(pb), sums[1][1] += qGreen(pb), sums[1][2] += qBlue(pb);
        }
      bool differs = false;
      // Sums are compared instead of averages, so the limit is 40 * 16 = 640; exactly 640 still
      // counts as equal.
      for (int c = 0; c < 3; ++c)
        differs = differs || std::abs(sums[0][c] - sums[1][c]) > ChannelTolerance * BlockSize * BlockSize;
      differing += differs;
    }
  return double(differing) / (columns * rows);
}

} // namespace vt::test
