#include "dialogs/PictureOpenDialog.h"

#include "dialogs/LinearGraphic.h"
#include "imaging/BitmapLoader.h"
#include "platform/Metafile.h"
#include "platform/QtPixels.h"
#include "render/FastBitmap.h"
#include "services/FileDialogs.h"
#include "services/UiText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

constexpr QSize PreviewBox(200, 200);

// The pane: shows the preview of the file selected last.
class TPreviewPane : public QLabel {
public:
  explicit TPreviewPane(QWidget* parent) : QLabel(parent)
  {
    setObjectName(QStringLiteral("PreviewPane"));
    setFixedSize(PreviewBox + QSize(8, 8));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    connect(&watcher_, &QFutureWatcher<QImage>::finished, this, [this] {
      // The empty future set for a selection that is no file finishes too, without a result.
      const QImage image = watcher_.future().resultCount() > 0 ? watcher_.result() : QImage();
      if (image.isNull()) {
        clear();
      } else {
        setPixmap(QPixmap::fromImage(image));
      }
    });
  }

  void Show(const QString& path)
  {
    if (path == path_) return;
    path_ = path;
    clear();
    // Setting a new future drops what the watcher would have said about the previous one.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
      watcher_.setFuture(QFuture<QImage>());
      return;
    }
    watcher_.setFuture(QtConcurrent::run(PicturePreview, path.toStdString(), PreviewBox));
  }

private:
  QString path_;
  QFutureWatcher<QImage> watcher_;
};

QSize Fitted(QSize size, QSize box)
{
  if (size.width() <= box.width() && size.height() <= box.height()) return size;
  return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

QImage PicturePreview(const std::string& fileName, QSize box)
{
  try {
    const std::string ext = ExtractExtension(fileName);
    if (ext == "EMF" || ext == "WMF") {
      TMetafile metafile;
      metafile.LoadFromFile(fileName);
      const QSize size = Fitted(QSize(std::max(metafile.Width(), 1), std::max(metafile.Height(), 1)), box);
      TFastBitmap picture(size.width(), size.height(), 32, clWhite);
      metafile.Draw(*picture.CreateCanvas(), {0, 0, size.width(), size.height()});
      return WrapPixels(picture.View(), false).copy();
    }
    TLinearGraphic graphic;
    graphic.Bitmap.LoadFromFile(fileName);
    const QImage image = graphic.Image();
    const QSize size = Fitted(image.size(), box);
    return size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  } catch (...) {
    // A file the readers cannot take shows no preview; opening it tells why.
    return {};
  }
}

bool SelectPictureFile(std::string& path, std::string_view filter)
{
  return SelectOpenFile(path, filter, ofFileMustExist, [](QFileDialog& dialog) {
    // The pane needs the dialog's own layout, which the desktop's dialogs do not offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* pane = new TPreviewPane(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    // The current file changes with the keys and the mouse in the list; a file chosen by typing its name,
    // or selected by the dialog itself, shows in the name box.
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane, [pane](const QString& file) { pane->Show(file); });
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      QObject::connect(name, &QLineEdit::textChanged, pane,
                       [pane, &dialog] { pane->Show(dialog.selectedFiles().value(0)); });
    }
  });
}

} // namespace vt
