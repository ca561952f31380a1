// The font dialog of the Default font command; the commands that ask for a colour use the dialogs' colour
// dialog (ChooseColor, dialogs/ColorSwatch.h).
//
// The font dialog offers every font; a document keeps only the name and a size of 5 to 255 points, so a size
// outside that range is brought into it, and a name that the document's 8-bit code page cannot hold is
// refused rather than stored with question marks. A name the desktop knows only by an alias is kept when
// the user confirms the family the dialog offered for it.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vt {

inline constexpr int32_t MinFontSize = 5;
inline constexpr int32_t MaxFontSize = 255;

// name (Windows-1252 bytes, as a document stores it) and size in points are the start and, when the user
// confirms, the choice. A chosen name that cannot be stored raises a plain error.
bool ChooseFont(QWidget* parent, std::string& name, int32_t& size);

} // namespace vt
