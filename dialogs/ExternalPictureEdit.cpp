/*
 * Sends a picture to a separate program as a PNG file, waits in a dialog until the user reports
 * the end of editing, and reads the file into a new picture and mask. Alpha travels beside the
 * picture through the PNG handler's state, not through arguments, so scoped objects set that state
 * up around each save and load. The temporary folder is a local of the calling function, so
 * reading has to finish before it returns.
 */
#include "dialogs/ExternalPictureEdit.h"

#include "dialogs/ColorKeyMask.h"
#include "foundation/Errors.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PNGLoader.h"
#include "services/BusyCursor.h"
#include "services/MessageDialogs.h"
#include "services/UiText.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace vt {

namespace {

std::string LocalName(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The PNG handler delivers alpha channels while it lives, on every way out.
class TAlphaLoad {
public:
  TAlphaLoad() { PngLoader().SetLoadAlpha(true); }
  ~TAlphaLoad()
  {
    PngLoader().SetLoadAlpha(false);
    PngLoader().ResetImageInfo();
  }
  TAlphaLoad(const TAlphaLoad&) = delete;
  TAlphaLoad& operator=(const TAlphaLoad&) = delete;
};

TEditedPicture ReadEditedPicture(const QString& path)
{
  const TAlphaLoad alphaLoad;
  TEditedPicture edited;
  edited.Picture = std::make_unique<TLinearBitmap>();
  edited.Picture->LoadFromFile(LocalName(path));
  edited.Mask = PngLoader().TakeAlphaChannel();
  // Read while alphaLoad still lives, because its destructor resets the image info. A negative
  // value means that there is no transparent colour.
  const int32_t transparent = PngLoader().ImageInfo().TransparentColor;
  const TPixelFormat format = edited.Picture->PixelFormat();
  // An alpha channel wins over a transparent colour, and other pixel formats get no key mask.
  if (!edited.Mask && transparent >= 0 && (format == pf8bit || format == pf24bit))
    edited.Mask = MakeKeyMask(*edited.Picture, static_cast<uint32_t>(transparent));
  return edited;
}

} // namespace

std::optional<TEditedPicture> EditPictureExternally(const TLinearBitmap& picture, const TLinearBitmap* mask,
                                                    const TPictureEditor& editor)
{
  const QTemporaryDir folder;
  if (!folder.isValid()) throw Exception(folder.errorString().toStdString());
  const QString path = folder.filePath(QStringLiteral("picture.png"));
  bool started = false;
  {
    // The busy cursor ends with this block, before either dialog opens.
    const TBusyCursor busy;
    {
      std::optional<TPngSaveAlpha> alpha;
      if (mask) alpha.emplace(*mask);
      picture.SaveToFile(LocalName(path));
    }
    // startDetached does not wait for the editor to exit, so the user's answer below is what tells
    // that the file is ready.
    started = QProcess::startDetached(editor.Program, {path}, QFileInfo(editor.Program).absolutePath());
    if (started && editor.StartDelay > 0) QThread::msleep(static_cast<unsigned long>(editor.StartDelay));
  }
  if (!started) {
    const int choice = ShowChoiceDialog(LookupString("Error running Pixmora"), TMsgDlgType::Error,
                                        {LookupString("Download"), LookupString("Cancel")}, 2);
    if (choice == 1) QDesktopServices::openUrl(editor.DownloadAddress);
    return std::nullopt;
  }
  const int choice = ShowChoiceDialog(LookupString("Editing image..."), TMsgDlgType::Confirmation,
                                      {LookupString("Done"), LookupString("Cancel")}, 2);
  if (choice != 1) return std::nullopt;
  const TBusyCursor busy;
  return ReadEditedPicture(path);
}

} // namespace vt
