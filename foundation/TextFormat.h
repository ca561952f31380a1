// The user-visible texts of the system and their safe formatting.
//
// Every user-visible text is written in English where it is used and passes through LookupString, which
// gives the text of the loaded translation, or the text itself while none is loaded or the translation
// has no entry for it. The English text is the key: the catalogue of the program's texts (languages/
// catalogue.txt) lists each one with a stable identifier, and a language file translates catalogue entries.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

// Marks a literal that is looked up later (in a table, a constant, a helper's argument) as a text of the
// catalogue; the catalogue check finds the literals inside it. It changes nothing.
constexpr const char* Translatable(const char* text) { return text; }

// The translated texts of one language.
class TTextTranslation {
public:
  virtual ~TTextTranslation() = default;
  // The translation of one of the program's texts, or none to keep the text.
  virtual const std::string* FindTranslation(std::string_view text) const = 0;
};

// Replaces the translation that LookupString uses (none: the program's own texts). Lookups may run on
// any thread while the user-interface thread swaps the translation; each sees the old or the new one.
void SetTextTranslation(std::shared_ptr<const TTextTranslation> translation);
std::shared_ptr<const TTextTranslation> CurrentTextTranslation();

// Every user-visible text passes through here; see above.
std::string LookupString(std::string_view text);

// Fills the printf-style placeholders of a message pattern (%s, %d, %u, %x and the like, with optional flags
// and width) from the given arguments in order; "%%" is a percent sign. The pattern is data (it may come from
// a translation), so it never decides how an argument is read: a placeholder without an argument becomes
// empty, surplus arguments are dropped, and an unknown conversion is copied as it stands.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// text without the blanks (spaces and tabs) around it.
std::string_view TrimmedBlanks(std::string_view text);

// The placeholders of a pattern as FormatText reads them, one conversion letter each ("sd" for
// "%s of %d"), so that a translated pattern can be checked against the text it replaces.
std::string PlaceholderSignature(std::string_view pattern);

} // namespace vt
