// Where this program looks for image-format plug-ins, and the start step that loads them.
//
// Two folders, in this order: the installation's plug-in folder, fixed when the program is built, and the
// user's, $XDG_DATA_HOME/Kelmaro/Vantrel/plugins (with ~/.local/share for XDG_DATA_HOME when that is
// unset or not an absolute path, as the base-directory rules say). Plug-ins are never looked for in a folder
// that another program's settings name, and nothing is copied anywhere.
#pragma once

#include <string>
#include <vector>

namespace vt {

// The installation's folder and the user's, both absolute.
std::vector<std::string> ImagePluginFolders();
std::string UserImagePluginFolder();

// Loads the plug-ins of both folders into the registry's plug-in handler. Only the first call of a process
// does anything, so every program start may call it; it must run before threads that use the registry.
void LoadImagePlugins();

} // namespace vt
