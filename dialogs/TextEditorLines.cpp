#include "dialogs/TextEditorLines.h"

namespace vt {

namespace {

constexpr QChar Backslash = QLatin1Char('\\');
constexpr QChar Quote = QLatin1Char('"');
constexpr qsizetype ColorDigits = 6;
constexpr qsizetype MaxSizeDigits = 3;

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The length of the code whose backslash stands at start (start + 1 < text.size()). linksRunToEnd: "\A" and
// "\N" take the rest of the text (colouring); otherwise they are two characters like any other code, so
// that the lines of a link or note are walked like the rest (opening and joining).
qsizetype CodeLength(const QString& text, qsizetype start, bool linksRunToEnd)
{
  const qsizetype size = text.size();
  const QChar code = text[start + 1];
  if (code == Quote) {
    const qsizetype close = text.indexOf(Quote, start + 2);
    return (close < 0 ? size : close + 1) - start;
  }
  if (IsDigit(code)) {
    qsizetype end = start + 2;
    while (end < size && end - start - 1 < MaxSizeDigits && IsDigit(text[end])) ++end;
    return end - start;
  }
  if (code == QLatin1Char('C')) return std::min(size, start + 2 + ColorDigits) - start;
  if (linksRunToEnd && (code == QLatin1Char('A') || code == QLatin1Char('N'))) return size - start;
  return 2;
}

// Walks text code by code, handing each plain character and each code (as start and length) to visit.
template <class Visit>
void WalkCodes(const QString& text, bool linksRunToEnd, Visit visit)
{
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text[i] == Backslash && i + 1 < text.size() ? CodeLength(text, i, linksRunToEnd) : 1;
    visit(i, length);
    i += length;
  }
}

bool IsCode(const QString& text, qsizetype start, qsizetype length, QChar letter)
{
  return length == 2 && text[start] == Backslash && text[start + 1] == letter;
}

// True when the last code of line is a separator, "\_", rather than, say, an escaped backslash before "_".
bool EndsWithSeparator(const QString& line)
{
  bool separatorLast = false;
  WalkCodes(line, false, [&](qsizetype start, qsizetype length) {
    separatorLast = start + length == line.size() && IsCode(line, start, length, QLatin1Char('_'));
  });
  return separatorLast;
}

} // namespace

QString StoredTextToEditLines(const QString& stored)
{
  QString lines;
  lines.reserve(stored.size() + 16);
  WalkCodes(stored, false, [&](qsizetype start, qsizetype length) {
    if (IsCode(stored, start, length, QLatin1Char('n'))) {
      lines += QChar::LineFeed;
      return;
    }
    lines += QStringView(stored).mid(start, length);
    if (IsCode(stored, start, length, QLatin1Char('_'))) lines += QChar::LineFeed;
  });
  return lines;
}

QString EditLinesToStoredText(const QStringList& lines)
{
  QString stored = lines.value(0);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (!EndsWithSeparator(lines[i - 1])) stored += QStringLiteral("\\n");
    stored += lines[i];
  }
  return stored;
}

std::vector<TMarkupCodeSpan> MarkupCodeSpans(const QString& text)
{
  std::vector<TMarkupCodeSpan> spans;
  WalkCodes(text, true, [&](qsizetype start, qsizetype length) {
    if (text[start] == Backslash && length > 1) spans.push_back({start, length});
  });
  return spans;
}

} // namespace vt
