// Where the language files are and what they are called.
//
// A language is named after its files: four hexadecimal digits of a locale identifier, "_" and a name
// ("0407_Deutsch"). "0409_English" is the program's own texts and has no file. A language exists as a
// translation table hhhh_Name.lrs.txt and/or a compiled module hhhh_Name.lrs; the table takes precedence.
// Both are looked up in the user's data folder ($XDG_DATA_HOME/Kelmaro/Vantrel/languages), where a user
// may put a language of their own, and then in the installation's (share/vantrel/languages beside the
// program's bin folder), which also holds the program's string-table map Vantrel.drc. A language name
// from the settings becomes part of a file name, so only the form above is accepted: no folder, no
// separator, never a library.
#pragma once

#include <QString>

#include <string_view>
#include <vector>

class QLocale;

namespace vt {

inline constexpr std::string_view BuiltInLanguage = "0409_English";
inline constexpr std::string_view LanguageTableSuffix = ".lrs.txt";
inline constexpr std::string_view LanguageModuleSuffix = ".lrs";
inline constexpr std::string_view StringTableMapName = "Vantrel.drc";

// Four hexadecimal digits, "_" and at most 64 letters, digits, blanks, "-", "_" or parentheses.
bool IsLanguageName(const QString& name);

struct TLanguageFolders {
  QString User;
  QString Installed;
  QString MapFile;  // the program's string-table map
};
TLanguageFolders DefaultLanguageFolders();

// The first existing file of the language with that suffix, the user's folder first; empty when none.
QString FindLanguageFile(const TLanguageFolders& folders, const QString& language, std::string_view suffix);

struct TInstalledLanguage {
  QString Name;
  QString DisplayName;
};
// One entry per language file in either folder (a language with a table and a module is listed twice)
// and one for the built-in English, sorted by display name.
std::vector<TInstalledLanguage> InstalledLanguages(const TLanguageFolders& folders);

// The locale of a language name's identifier; the C locale when the identifier is not known.
QLocale LanguageLocale(const QString& language);
// The locale's own name for it ("Deutsch (Deutschland)"), or the language name for an unknown identifier.
QString LanguageDisplayName(const QString& language);
// The locale identifier of a locale (0x0407 for German in Germany), 0 when it has none.
int LocaleIdentifier(const QLocale& locale);

} // namespace vt
