/*
 * Converts between stored bytes and Qt strings by way of UTF-8, and screens typed text before it
 * is stored. ConfirmStorableText should run before ToStoredText, which does no check itself.
 */
#include "services/StoredText.h"

#include "foundation/CodePage.h"
#include "services/MessageDialogs.h"
#include "services/UiText.h"

#include <QList>

namespace vt {

QString FromStoredText(std::string_view bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

std::string ToStoredText(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString CharactersOutsideCp1252(const QString& text)
{
  QString found;
  // Going through UCS-4 makes a surrogate pair one character, so it is tested and reported whole.
  // For "a→b→" the result is a single "→".
  for (const char32_t character : text.toUcs4()) {
    const QString single = QString::fromUcs4(&character, 1);
    if (!IsCp1252Character(character) && !found.contains(single)) found += single;
  }
  return found;
}

QString WithoutCharactersOutsideCp1252(const QString& text)
{
  QString kept;
  for (const char32_t character : text.toUcs4())
    if (IsCp1252Character(character)) kept += QString::fromUcs4(&character, 1);
  return kept;
}

bool ConfirmStorableText(QString& text)
{
  const QString unstorable = CharactersOutsideCp1252(text);
  if (unstorable.isEmpty()) return true;
  const QString question =
      UiTextFormat("A diagram cannot store these characters: %s\nRemove them from the text?", unstorable);
  // Any answer but Yes returns before the assignment, leaving the caller's text as typed.
  if (ShowMessageDialog(question.toStdString(), TMsgDlgType::Confirmation, mbYesNo) != mrYes) return false;
  text = WithoutCharactersOutsideCp1252(text);
  return true;
}

} // namespace vt
