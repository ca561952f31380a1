// The text editor's view of an object text: the stored string with its inline codes shown as several lines,
// and the codes found for colouring.
//
// A stored text is one line; "\n" (backslash, n) breaks it, and a separator "\_" is followed by a break of
// its own. Opening turns every "\n" into a line break and puts a line break after every "\_"; closing joins
// the lines again with "\n", except after a line that ends with a separator. The walk over the text reads
// codes as the canvas does: a backslash pair ("\\") is one code, so "a\\nb" is an escaped backslash followed
// by "nb" and stays one line; a quoted font name ("\"Courier New\"") and the six digits of a colour ("\C")
// are arguments, not codes. Every text without raw line-break characters comes back from open and join
// exactly as it was.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace vt {

// The lines shown for a stored text, joined by "\n" (QChar::LineFeed).
QString StoredTextToEditLines(const QString& stored);
// The stored text of the lines in the editor.
QString EditLinesToStoredText(const QStringList& lines);

// A code in the editor's text: where it starts (its backslash), how many characters it covers.
struct TMarkupCodeSpan {
  qsizetype Start = 0;
  qsizetype Length = 0;
};

// The codes of text as the editor colours them: a quoted font name up to and including its closing quote
// (or to the end), one to three size digits, a colour with its six digits, a link or note ("\A", "\N")
// with all the rest of the text, and any other code as two characters (so "\\" is one code). A backslash
// that ends the text is not a code.
std::vector<TMarkupCodeSpan> MarkupCodeSpans(const QString& text);

} // namespace vt
