/*
 * Turns a recovery entry into its text and back. FormatRecoveryEntry writes the format's first
 * line and then the three fields; ParseRecoveryEntry checks the size and that first line, then
 * hands each key and value to ReadField, which fills in an entry that starts from its defaults.
 */
#include "editor/recovery/RecoveryEntry.h"

#include <QByteArray>
#include <QFile>

#include <charconv>

namespace vt {

namespace {

constexpr std::string_view FirstLine = "Vantrel recovery entry 1";

QByteArray Bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

void ReadField(TRecoveryEntry& entry, std::string_view key, std::string_view value)
{
  if (key == "file") {
    entry.FilePath = QFile::decodeName(QByteArray::fromPercentEncoding(Bytes(value)));
  } else if (key == "saved") {
    entry.Saved = QDateTime::fromString(QString::fromLatin1(Bytes(value)), Qt::ISODateWithMs);
  } else if (key == "page") {
    int page = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), page);
    // The whole value must be a number from 0 up: "2" is taken, while "2x", "-1" or an empty value
    // leaves PageIndex as it was.
    if (error == std::errc() && end == value.data() + value.size() && page >= 0) entry.PageIndex = page;
  }
}

} // namespace

std::string FormatRecoveryEntry(const TRecoveryEntry& entry)
{
  std::string text(FirstLine);
  text += "\nfile=" + QFile::encodeName(entry.FilePath).toPercentEncoding("/").toStdString();
  text += "\nsaved=" + entry.Saved.toUTC().toString(Qt::ISODateWithMs).toStdString();
  text += "\npage=" + std::to_string(entry.PageIndex) + "\n";
  return text;
}

std::optional<TRecoveryEntry> ParseRecoveryEntry(std::string_view text)
{
  if (text.size() > MaxRecoveryEntrySize) return std::nullopt;
  size_t lineEnd = text.find('\n');
  if (text.substr(0, lineEnd) != FirstLine) return std::nullopt;
  TRecoveryEntry entry;
  // A text of the first line alone has no line break, so the loop is skipped and the defaults are
  // returned. A last line without a break is still read, up to the end of the text.
  while (lineEnd != std::string_view::npos) {
    const size_t start = lineEnd + 1;
    lineEnd = text.find('\n', start);
    const std::string_view line = text.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
    if (const size_t equals = line.find('='); equals != std::string_view::npos)
      ReadField(entry, line.substr(0, equals), line.substr(equals + 1));
  }
  return entry;
}

} // namespace vt
