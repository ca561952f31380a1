// Editing a picture in the companion image editor, a separate program.
//
// The picture (with its mask as alpha channel) is written as a PNG file into a folder of its own that only
// this user may enter (QTemporaryDir, mode 0700), so no other user can read the picture or put another
// file in its place while it is edited. The editor is started with that file as its one argument, as an
// argument list (no shell reads it). After a short wait, which lets the editor's window come up first, a
// box asks the user to say when the editing is done; then the file is read back. The folder is removed on
// every way out, whether the editor could be started or not, whether the user finished or cancelled, and
// whether the file could be read.
//
// Reading back goes into pictures of its own: the caller replaces what it had only with a result, so a
// file that cannot be read (the editor saved another format, the user removed it) never loses an earlier
// edit. The alpha channel the file carries becomes the mask; a file with a transparent colour instead gets
// the mask of that colour.
#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace vt {

class TLinearBitmap;

struct TPictureEditor {
  QString Program;       // the editor's program file
  QUrl DownloadAddress;  // offered when the program cannot be started
  int StartDelay = 2000; // milliseconds between starting it and asking whether the editing is done
};

struct TEditedPicture {
  std::unique_ptr<TLinearBitmap> Picture;
  std::unique_ptr<TLinearBitmap> Mask;  // none: the edited picture is opaque
};

// None when the program could not be started (the user was told, and offered the download address) or the
// user cancelled. Errors in writing or reading the file pass to the caller.
std::optional<TEditedPicture> EditPictureExternally(const TLinearBitmap& picture, const TLinearBitmap* mask,
                                                    const TPictureEditor& editor);

} // namespace vt
