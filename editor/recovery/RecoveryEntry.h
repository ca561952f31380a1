// The index entry that travels with a recovery copy: which file the document belongs to, when the copy was
// written and which page was shown, so that the next start can offer the copy under the document's name and
// open it where the user left it.
//
// An entry is a few lines of text, one "key=value" per line after a first line that names the format:
//
//   Vantrel recovery entry 1
//   file=/home/ann/plans/plan%20B.vtl     (the path's bytes percent-encoded; empty: never saved)
//   saved=2024-05-01T09:12:44.120Z       (UTC, ISO 8601)
//   page=2                               (0-based index of the page shown)
//
// Percent-encoding keeps the file name's bytes as they are, line breaks and "=" included. The reader takes
// what it understands: unknown keys are skipped, and a missing or unreadable value keeps its default, so a
// damaged entry still lets its copy be offered.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct TRecoveryEntry {
  QString FilePath;   // the document's own file; empty for a document never saved
  QDateTime Saved;    // when the copy was written; invalid when unknown
  int PageIndex = 0;  // the page shown, 0-based

  bool operator==(const TRecoveryEntry&) const = default;
};

// Entries larger than this are not ours; the reader looks at no more.
inline constexpr std::size_t MaxRecoveryEntrySize = 64 * 1024;

std::string FormatRecoveryEntry(const TRecoveryEntry& entry);
// None when the text does not start with the format's first line or is larger than MaxRecoveryEntrySize.
std::optional<TRecoveryEntry> ParseRecoveryEntry(std::string_view text);

} // namespace vt
