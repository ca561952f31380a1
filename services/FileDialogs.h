// The file open and save dialogs.
//
// Filters are written as pairs of description and patterns, all separated by "|", with several patterns of
// one entry separated by ";": "Diagrams (*.vtl)|*.vtl|All files|*". `path` is read and, on success, written:
// a path ending in "/" names the starting folder; any other path names the proposed file, whose folder is
// the starting folder. A file name that is only an extension (".emf") proposes no name: it only picks the
// filter entry of its extension in the save dialog.
#pragma once

#include <QStringList>

#include <functional>
#include <string>
#include <string_view>

class QFileDialog;

namespace vt {

using TOpenOptions = unsigned;
inline constexpr TOpenOptions ofAllowMultiSelect = 1u << 0;  // open: several files, one per line in `path`
inline constexpr TOpenOptions ofFileMustExist = 1u << 1;     // open: only existing files
inline constexpr TOpenOptions ofOverwritePrompt = 1u << 2;   // save: ask before replacing a file

bool SelectOpenFile(std::string& path, std::string_view filter, TOpenOptions options = ofFileMustExist);
// The same with the dialog prepared by the caller before it is shown (a preview pane added).
bool SelectOpenFile(std::string& path, std::string_view filter, TOpenOptions options,
                    const std::function<void(QFileDialog& dialog)>& prepare);
// A name typed without extension gets that of the selected filter entry. When `path` names a file, its
// extension selects the first filter entry whose patterns contain "*." and that extension.
bool SelectSaveFile(std::string& path, std::string_view filter, TOpenOptions options = ofOverwritePrompt);

// The filter in the form of Qt's file dialogs, one "Description (patterns)" entry per pair.
QStringList ConvertFileFilter(std::string_view filter);
// The 0-based entry whose patterns contain "*." + extension (letter case ignored), or -1.
int FilterEntryForExtension(std::string_view filter, std::string_view extension);
// The extension of the first pattern of a filter entry ("vtl" for "*.vtl;*.vtp"), empty for "*" or "*.*".
std::string FilterEntryExtension(std::string_view filter, int entry);

} // namespace vt
