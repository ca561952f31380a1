// Our colours (0x00BBGGRR) as Qt's and back. "No colour" has no Qt form: it converts as the white its
// bits spell, so callers decide what it stands for before they convert.
#pragma once

#include "platform/Canvas.h"

#include <QColor>

namespace vt {

inline QColor ToQColor(TColor color) { return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color)); }

// The opacity of color is dropped.
inline TColor ToTColor(const QColor& color)
{
  return RGBColor(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                  static_cast<uint8_t>(color.blue()));
}

} // namespace vt
