// The coupling with the companion image editor: when it is installed, its own settings name its program
// folder (from which the property editor starts it to edit a picture) and its last image folder.
//
// The coupling only reads. When the companion is not installed nothing happens at all: nothing is written
// into its settings, and no file is ever copied into its folder or loaded from a folder its settings name.
#pragma once

#include <QString>

namespace vt {

class TProgramSetup;

struct TPixmoraCoupling {
  QString Folder;     // the companion's program folder, or this program's folder when it is not installed
  QString ImagePath;  // its last image folder; empty when it is not installed
  bool Installed = false;
};

// The executable's name in the companion's folder.
inline constexpr const char* PixmoraExecutable = "Pixmora";

TPixmoraCoupling CoupleWithPixmora(TProgramSetup& pixmoraSettings, const QString& programFolder);
// The same with the companion's store of the user's settings.
TPixmoraCoupling CoupleWithPixmora(const QString& programFolder);

} // namespace vt
