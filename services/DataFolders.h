// The two data folders of the program. What the user adds or changes (palettes, dictionaries, languages)
// lives in the user's folder, $XDG_DATA_HOME/Kelmaro/Vantrel (~/.local/share/Kelmaro/Vantrel when the
// variable is not set); what comes with the program lies in the installation's, share/vantrel beside the
// program's bin folder, and is only read. Each kind of file has a folder of its own in both.
#pragma once

#include <QString>

namespace vt {

// The user's folder for one kind of file ("palettes"), without a separator at the end.
QString UserDataFolder(const QString& name);
// The installation's folder for one kind of file.
QString InstalledDataFolder(const QString& name);

} // namespace vt
