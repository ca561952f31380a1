// The picture-open dialog: the file-open dialog with a pane beside the files that shows the selected
// picture. The preview is read by the program's own picture readers (metafiles drawn at the pane's size,
// other pictures read and scaled down) on a worker thread, so that a large or slow file never holds up
// the dialog; a preview that arrives after the selection has moved on is dropped.
#pragma once

#include <QImage>
#include <QSize>

#include <string>
#include <string_view>

namespace vt {

// Lets the user choose one existing picture file; path is the start and, on success, the choice. filter
// as in services/FileDialogs.h.
bool SelectPictureFile(std::string& path, std::string_view filter);

// The preview of a picture file fitted into box (never enlarged); a null image when it cannot be read.
QImage PicturePreview(const std::string& fileName, QSize box);

} // namespace vt
