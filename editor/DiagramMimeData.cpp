/*
 * Answers clipboard requests from a copied selection record. The constructor fixes the list of
 * offered formats, with the program's own first. retrieveData checks a request against that list,
 * then against the finished results, and only then lets Render produce the bytes.
 */
#include "editor/DiagramMimeData.h"

#include "model/DiagramClipboard.h"
#include "platform/ClipboardFormats.h"
#include "services/UiText.h"

#include <QDebug>

namespace vt {

namespace {

QString MimeName(std::string_view type) { return ToQString(type); }

QByteArray ToByteArray(const std::vector<uint8_t>& bytes)
{
  // QByteArray copies the bytes here, so the result stays valid after the vector is gone.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

TDiagramMimeData::TDiagramMimeData(std::vector<uint8_t> record, const TClipboardPictureSetup& setup)
    : pictures_(std::move(record), setup)
{
  formats_ << MimeName(DiagramMimeType);
  if (pictures_.Fits())
    formats_ << MimeName(SvgMimeType) << MimeName(EmfMimeType) << MimeName(PngMimeType) << MimeName(BmpMimeType);
}

QStringList TDiagramMimeData::formats() const { return formats_; }

bool TDiagramMimeData::hasFormat(const QString& mimeType) const { return formats_.contains(mimeType); }

QVariant TDiagramMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
  if (!formats_.contains(mimeType)) return {};
  // The test is for the key, not for content, so an empty result is kept as well. A failed one is
  // not stored, and the next request tries again.
  if (const auto done = rendered_.constFind(mimeType); done != rendered_.constEnd()) return *done;
  try {
    const QByteArray bytes = Render(mimeType);
    rendered_.insert(mimeType, bytes);
    return bytes;
  } catch (const std::exception& error) {
    qWarning("The clipboard's %s could not be made: %s", qPrintable(mimeType), error.what());
  } catch (...) {
    qWarning("The clipboard's %s could not be made", qPrintable(mimeType));
  }
  return {};
}

QByteArray TDiagramMimeData::Render(const QString& mimeType) const
{
  const std::string type = mimeType.toStdString();
  if (type == DiagramMimeType) return ToByteArray(DiagramClipboardBlock(pictures_.Record()));
  if (type == SvgMimeType) return ToByteArray(pictures_.Svg());
  if (type == EmfMimeType) return ToByteArray(pictures_.Emf());
  if (type == PngMimeType) return ToByteArray(pictures_.Png());
  if (type == BmpMimeType) return ToByteArray(pictures_.Bmp());
  // A new format needs both an entry in the constructor's list and a branch above; with the entry
  // alone it would be offered but answer with empty data.
  return {};
}

} // namespace vt
