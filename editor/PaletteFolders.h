// Where template palette files are found. Two folders: the palettes installed with the program
// (share/vantrel/palettes beside its bin folder, read only), and the user's palette folder, where the user's
// own palettes are saved: the folder of the "PalettePath" setting, by default
// $XDG_DATA_HOME/Kelmaro/Vantrel/palettes (~/.local/share/... when the variable is not set).
//
// The palette submenu lists the "*.vtp" files directly in both folders, the extension in any case, no
// subfolders, sorted by name without regard to case; a palette that exists in both folders under the same
// name is listed once for each, the user's first.
#pragma once

#include <QString>

#include <vector>

namespace vt {

struct TPaletteFolders {
  QString User;
  QString Installed;
};

// The user's default palette folder ($XDG_DATA_HOME/Kelmaro/Vantrel/palettes).
QString DefaultUserPaletteFolder();
// The palettes installed with the program, beside its bin folder.
QString InstalledPaletteFolder();

// A file with the palette extension (".vtp" in any case).
bool IsPaletteFileName(const QString& path);

struct TPaletteFile {
  QString Caption;  // the file name without folder and extension
  QString Path;     // absolute
};
std::vector<TPaletteFile> ListPaletteFiles(const TPaletteFolders& folders);

} // namespace vt
