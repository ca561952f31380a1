// The texts of a document in the user interface: the Windows-1252 bytes a document stores, shown as Qt
// strings, and what is typed into dialogs stored back as such bytes.
//
// A document holds 8-bit text. A character that Windows-1252 has no byte for would be stored as "?", so
// the dialogs find such characters first and let the user decide, instead of changing what was typed.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vt {

QString FromStoredText(std::string_view bytes);
// The bytes of text; every character of it must be storable (CharactersOutsideCp1252 empty).
std::string ToStoredText(const QString& text);

// The characters of text that Windows-1252 cannot hold, each once, in the order they first appear.
QString CharactersOutsideCp1252(const QString& text);
QString WithoutCharactersOutsideCp1252(const QString& text);

// Asks whether to store text without its unstorable characters ("... Remove them?"). True: text has lost
// them; false: the user keeps editing. Texts without such characters pass unasked.
bool ConfirmStorableText(QString& text);

} // namespace vt
