// Command icons: the desktop's freedesktop theme icon where it has one, our own icon from the resources
// otherwise; the drawing tools have only our own.
#pragma once

#include <QIcon>

namespace vt {

// themeName and ownName may be empty; ownName names ":/icons/<ownName>.svg".
QIcon CommandIcon(const char* themeName, const char* ownName);

// The program's icon, for windows and the About box.
QIcon ApplicationIcon();

} // namespace vt
