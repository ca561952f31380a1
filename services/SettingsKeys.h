// The names of the program's settings, their defaults, and the store that holds them.
//
// Every setting of the program lives in one store (organisation "Kelmaro", application "Vantrel"). The
// editing options of TDesignerSetup have their keys in DesignerSetup.h, the window placement keys in
// WindowPlacement.h; the other keys are below, each with its type and what it holds, and the defaults
// their readers use.
#pragma once

#include "services/ProgramSetup.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

inline constexpr std::string_view SettingsOrganisation = "Kelmaro";
inline constexpr std::string_view SettingsApplication = "Vantrel";
// The companion image editor's own store, read for its program folder and last image folder.
inline constexpr std::string_view PixmoraSettingsApplication = "Pixmora";

namespace SettingKey {
// Integer: width of the object tree panel; at least 1, the tree is shown when it exceeds 1.
// Default: the panel's designed width.
inline constexpr std::string_view TreeWidth = "TreeWidth";
// String: recently used documents, one per line. Default: empty.
inline constexpr std::string_view RecentFileList = "RecentFileList";
// String: the user's folder of template palettes, where palettes are saved. Default: the user's data folder
// ($XDG_DATA_HOME/Kelmaro/Vantrel/palettes); the installed palettes are listed besides (editor/PaletteFolders.h).
inline constexpr std::string_view PalettePath = "PalettePath";
// String: the palette file in use; missing means the built-in palette (the key is deleted to choose it).
inline constexpr std::string_view PaletteName = "PaletteName";
// Integer: zoom percentage of a new view; only read.
inline constexpr std::string_view Zoom = "Zoom";
// String: user-interface language file name without extension.
inline constexpr std::string_view Language = "Language";
// String: spell-check dictionary; missing means chosen from the language.
inline constexpr std::string_view Dictionary = "Dictionary";
// Boolean: the spell check skips symbol-font text.
inline constexpr std::string_view SkipSymbols = "SkipSymbols";
// Boolean: the spell check covers only the active layer.
inline constexpr std::string_view ActiveLayerOnly = "ActiveLayerOnly";
// Boolean: show the support reminder at start.
inline constexpr std::string_view ShowPleaseSupport = "ShowPleaseSupport";
// Integer: the picture limit in M (2^20) pixels; values below 1 mean the default (InputLimits.h).
inline constexpr std::string_view MaxPictureMpx = "MaxPictureMpx";
// Integer: the decoded-document limit in MB (2^20 bytes); values below 1 mean the default.
inline constexpr std::string_view MaxDocumentMB = "MaxDocumentMB";
// Integer: minutes between the recovery copies of a document with unsaved changes; 0 or less switches
// them off.
inline constexpr std::string_view AutoSaveMinutes = "AutoSaveMinutes";
// Boolean: each save keeps the file it replaces as NAME.vtl.bak beside it.
inline constexpr std::string_view KeepBackup = "KeepBackup";

// In the companion image editor's store: its program folder and its last image folder (strings).
inline constexpr std::string_view PixmoraPath = "PixmoraPath";
inline constexpr std::string_view PixmoraImagePath = "ImagePath";
} // namespace SettingKey

namespace SettingDefault {
inline constexpr std::string_view RecentFileList = "";
inline constexpr std::int32_t Zoom = 100;
inline constexpr std::string_view Language = "0409_English";
inline constexpr bool SkipSymbols = true;
inline constexpr bool ActiveLayerOnly = false;
inline constexpr bool ShowPleaseSupport = true;
inline constexpr std::int32_t MaxPictureMpx = 256;
inline constexpr std::int32_t MaxDocumentMB = 1024;
inline constexpr std::int32_t AutoSaveMinutes = 2;
inline constexpr bool KeepBackup = true;
} // namespace SettingDefault

// Sets the picture and document limits (InputLimits.h) from MaxPictureMpx and MaxDocumentMB.
void ApplyInputLimitSettings(TProgramSetup& settings);

// The folder of the program file: the default of the folder settings. Empty before the application object
// exists.
std::string ProgramFolder();

// The program's one store on the user's settings. Made on first use; main() calls it before the language
// is loaded and before any window exists, so that the store outlives every window.
TProgramSetup& SettingsStore();

} // namespace vt
