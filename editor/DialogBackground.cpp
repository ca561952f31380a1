/*
 * Paints dialog backgrounds from a small picture and the palette's button and dark colours.
 * RegisterDialogBackground makes the picture and hands over a painter holding its own copies of
 * picture and palette, so later palette changes do not reach it. On each call that painter
 * stretches the picture over the given size and adds the grip.
 */
#include "editor/DialogBackground.h"

#include "imaging/LinearBitmap.h"
#include "platform/QtColor.h"
#include "render/BitmapResize.h"
#include "services/StyleForm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// weight parts of a, the rest of b, channel by channel, rounded.
QColor Mix(const QColor& a, double weight, const QColor& b)
{
  // With weight 0.4, channel values 100 and 200 give 40 + 120 = 160.
  const auto channel = [&](int x, int y) { return static_cast<int>(std::lrint(weight * x + (1 - weight) * y)); };
  return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

} // namespace

QImage MakeDialogBackgroundImage(const QPalette& palette)
{
  const QColor face = palette.color(QPalette::Button);
  const QColor shadow = palette.color(QPalette::Dark);
  TLinearBitmap bitmap(3, pf24bit, 3);
  // Only two opposite corners will differ from the face colour, so the enlarged picture fades from
  // each of them towards plain face colour.
  bitmap.Clear(ToTColor(face));
  bitmap.SetPixel(0, 0, ToTColor(Mix(Qt::white, 0.7, face)));
  bitmap.SetPixel(2, 2, ToTColor(Mix(shadow, 0.4, face)));
  ResizeBitmapInPlace(bitmap, 256, 256, 1.0);

  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t c = bitmap.GetPixel(x, y);
      // The bitmap's value holds red in its lowest byte and blue in its third, so the channels are
      // taken apart here: 0x102030 gives red 0x30, green 0x20 and blue 0x10.
      image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
  }
  return image;
}

void PaintDialogBackground(QPainter& painter, const QSize& size, const QImage& image, const QPalette& palette)
{
  painter.drawImage(QRect(QPoint(0, 0), size), image);
  const QColor face = palette.color(QPalette::Button);
  const QColor shadow = palette.color(QPalette::Dark);
  painter.setPen(Mix(shadow, 0.4, face));
  painter.setBrush(Mix(shadow, 0.5, face));
  // Triangle size follows the height up to a limit: 90 gives 10, 144 and more give 16, and below 9
  // the division gives 0, which leaves out the grip.
  const int s = std::min(size.height() / 9, 16);
  if (s <= 0) return;
  for (int row = 1; row <= 4; ++row) {
    // Rows count upwards from the bottom edge and hold 4, 3, 2 and 1 triangles, a staircase of ten
    // against the right edge.
    for (int column = 1; column <= 5 - row; ++column) {
      const int x = size.width() - column * s;
      const int y = size.height() - row * s;
      painter.drawPolygon(QPolygon({QPoint(x + s, y), QPoint(x + s, y + s), QPoint(x, y + s)}));
    }
  }
}

void RegisterDialogBackground()
{
  static bool registered = false;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The flag is set only after these checks, so a call made before a screen exists does not block
  // a later one.
  if (registered || !screen || screen->depth() < 9) return;
  registered = true;
  const QPalette palette = QGuiApplication::palette();
  const QImage image = MakeDialogBackgroundImage(palette);
  SetDialogBackgroundPainter([image, palette](QPainter& painter, const QSize& size) {
    PaintDialogBackground(painter, size, image, palette);
  });
}

} // namespace vt
