// TDiagramMimeData, what Copy puts on the clipboard: the copied objects in the program's own format, and
// pictures of them for other programs (platform/ClipboardFormats.h for the order), each made only when a
// program asks for it and kept for later requests.
//
// It owns a copy of everything it answers from (ClipboardPictures.h), so it stays valid however the
// document changes, and when the window or the program that made it is gone it can still be asked by a
// clipboard manager. A format that cannot be made, for whatever reason, answers with no data: nothing
// escapes into the clipboard's callers. The pictures are offered only when their size is within the
// picture limit.
#pragma once

#include "editor/ClipboardPictures.h"

#include <QHash>
#include <QMimeData>

#include <cstdint>
#include <vector>

namespace vt {

class TDiagramMimeData : public QMimeData {
  Q_OBJECT
public:
  // record: the selection record of the copied objects.
  TDiagramMimeData(std::vector<uint8_t> record, const TClipboardPictureSetup& setup);

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
  QByteArray Render(const QString& mimeType) const;

  TClipboardPictures pictures_;
  QStringList formats_;
  mutable QHash<QString, QByteArray> rendered_;
};

} // namespace vt
