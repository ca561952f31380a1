// Pictures to compare metafile playback with: an SVG drawing rendered by Qt's SVG renderer, and a metafile
// played onto our canvas, both on white; and the comparison the fixture tests state their tolerance in.
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QString>

namespace vt {
class TMetafile;
}

namespace vt::test {

// The SVG drawn into the rectangle of a picture of the given size.
QImage RenderSvg(const QString& path, const QRectF& rect, QSize picture);
QImage PlayMetafile(const TMetafile& metafile, int width, int height);

// The pictures are cut into blocks of BlockSize x BlockSize pixels, each averaged, so that edge pixels
// (smoothed by one renderer, not by the other) weigh little; a block differs when one of its average
// channels differs by more than ChannelTolerance. Returns the share of differing blocks.
constexpr int BlockSize = 4;
constexpr int ChannelTolerance = 40;
double DifferingBlocks(const QImage& a, const QImage& b);

} // namespace vt::test
