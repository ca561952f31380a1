// Translation of our font and text descriptions into Qt's, shared by the Qt canvas and the font queries.
#pragma once

#include "platform/Canvas.h"

#include <QFont>
#include <QString>

#include <string_view>

namespace vt {

// The Qt font for a font description. Exact fonts are drawn without antialiasing (for the hit canvas).
QFont MakeQFont(const TFont& font, bool exact);

// Text bytes as Unicode: Windows-1252, or the Symbol encoding for the Symbol font.
QString TextToQString(std::string_view bytes, bool symbolEncoding);

} // namespace vt
