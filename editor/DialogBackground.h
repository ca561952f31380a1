// The shared background of the program's dialogs: a soft gradient from a light top-left corner to a
// shaded bottom-right one, made from a 3 x 3 picture enlarged bilinearly, with a grip of small triangles in
// the bottom-right corner. The main window registers it with the styled windows at start; the main
// window itself does not use it.
#pragma once

#include <QImage>
#include <QPalette>

class QPainter;

namespace vt {

// The 256 x 256 picture for the palette's button face and shadow colours.
QImage MakeDialogBackgroundImage(const QPalette& palette);

// Stretches the picture over size and draws the grip.
void PaintDialogBackground(QPainter& painter, const QSize& size, const QImage& image, const QPalette& palette);

// Builds the picture once, on displays with more than 8 bits per pixel, and registers its painter.
void RegisterDialogBackground();

} // namespace vt
