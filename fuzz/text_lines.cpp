// Fuzz target of the text editor's reading of stored object texts: any bytes a document holds must open
// as lines and join back to the same text (unless the text itself holds raw line breaks, which the lines
// cannot tell from their own), and the codes found for colouring must lie inside the text, in order and
// without overlapping. A violation aborts, so the fuzzer reports it.
#include "dialogs/TextEditorLines.h"
#include "services/StoredText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const QString stored = vt::FromStoredText(bytes);
  const QString lines = vt::StoredTextToEditLines(stored);
  const bool rawBreaks = stored.contains(QLatin1Char('\n')) || stored.contains(QLatin1Char('\r'));
  if (!rawBreaks && vt::EditLinesToStoredText(lines.split(QLatin1Char('\n'))) != stored) std::abort();
  qsizetype end = 0;
  for (const vt::TMarkupCodeSpan& span : vt::MarkupCodeSpans(lines)) {
    if (span.Start < end || span.Length < 2 || span.Start + span.Length > lines.size()) std::abort();
    end = span.Start + span.Length;
  }
  return 0;
}
