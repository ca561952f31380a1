/*
 * Finds the language files in the user's and the installed folder and turns language names into
 * locales and display names. The four leading hexadecimal digits of a name lead through
 * LocaleTable to a locale, and LocaleIdentifier searches the same table in the other direction.
 * Names from outside must pass IsLanguageName before they are joined into a path or listed. No
 * search result is kept between calls, so a file added later is found by the next one.
 */
#include "services/LanguageFiles.h"

#include "services/DataFolders.h"
#include "services/UiText.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace vt {

namespace {

// Locale identifiers and the locales they stand for: the languages a translation is likely to come in.
struct TLocaleEntry {
  int Identifier;
  const char* Locale;
};
// Searched from the start, so order matters for a repeated locale: es_ES stands under 0x040A and
// 0x0C0A, and LocaleIdentifier gives 0x040A.
constexpr TLocaleEntry LocaleTable[] = {
  {0x0401, "ar_SA"}, {0x0402, "bg_BG"}, {0x0403, "ca_ES"}, {0x0404, "zh_TW"}, {0x0405, "cs_CZ"},
  {0x0406, "da_DK"}, {0x0407, "de_DE"}, {0x0408, "el_GR"}, {0x0409, "en_US"}, {0x040A, "es_ES"},
  {0x040B, "fi_FI"}, {0x040C, "fr_FR"}, {0x040D, "he_IL"}, {0x040E, "hu_HU"}, {0x040F, "is_IS"},
  {0x0410, "it_IT"}, {0x0411, "ja_JP"}, {0x0412, "ko_KR"}, {0x0413, "nl_NL"}, {0x0414, "nb_NO"},
  {0x0415, "pl_PL"}, {0x0416, "pt_BR"}, {0x0418, "ro_RO"}, {0x0419, "ru_RU"}, {0x041A, "hr_HR"},
  {0x041B, "sk_SK"}, {0x041D, "sv_SE"}, {0x041E, "th_TH"}, {0x041F, "tr_TR"}, {0x0421, "id_ID"},
  {0x0422, "uk_UA"}, {0x0424, "sl_SI"}, {0x0425, "et_EE"}, {0x0426, "lv_LV"}, {0x0427, "lt_LT"},
  {0x042A, "vi_VN"}, {0x0436, "af_ZA"}, {0x0439, "hi_IN"}, {0x043E, "ms_MY"}, {0x0804, "zh_CN"},
  {0x0807, "de_CH"}, {0x0809, "en_GB"}, {0x080A, "es_MX"}, {0x080C, "fr_BE"}, {0x0810, "it_CH"},
  {0x0813, "nl_BE"}, {0x0814, "nn_NO"}, {0x0816, "pt_PT"}, {0x081A, "sr_RS"}, {0x0C07, "de_AT"},
  {0x0C09, "en_AU"}, {0x0C0A, "es_ES"}, {0x0C0C, "fr_CA"}, {0x1009, "en_CA"}, {0x100C, "fr_CH"},
};

// "0407_Deutsch" gives 0x0407. The name need not have been checked before: text that is not
// hexadecimal gives -1, which no table entry has.
int IdentifierOf(const QString& language)
{
  bool ok = false;
  const int identifier = language.left(4).toInt(&ok, 16);
  return ok ? identifier : -1;
}

const TLocaleEntry* EntryOf(int identifier)
{
  const auto found = std::find_if(std::begin(LocaleTable), std::end(LocaleTable),
                                  [&](const TLocaleEntry& e) { return e.Identifier == identifier; });
  return found == std::end(LocaleTable) ? nullptr : found;
}

// Some languages write their own name in lower case, such as "italiano", which would look out of
// place at the start of a list entry.
QString Capitalised(QString text)
{
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

} // namespace

bool IsLanguageName(const QString& name)
{
  // Neither "/" nor "." is in the set, so a name cannot lead out of its folder, and a file name
  // can be cut at its first dot to get the language.
  static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]{4}_[\\p{L}\\p{N} ()_-]{1,64}$"));
  return form.match(name).hasMatch();
}

TLanguageFolders DefaultLanguageFolders()
{
  TLanguageFolders folders;
  folders.User = UserDataFolder(QStringLiteral("languages"));
  folders.Installed = InstalledDataFolder(QStringLiteral("languages"));
  folders.MapFile = folders.Installed + QLatin1Char('/') + ToQString(StringTableMapName);
  return folders;
}

QString FindLanguageFile(const TLanguageFolders& folders, const QString& language, std::string_view suffix)
{
  if (!IsLanguageName(language)) return {};
  for (const QString& folder : {folders.User, folders.Installed}) {
    // Joined to an empty folder, the path would start at the root directory.
    if (folder.isEmpty()) continue;
    const QString path = folder + QLatin1Char('/') + language + ToQString(suffix);
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

std::vector<TInstalledLanguage> InstalledLanguages(const TLanguageFolders& folders)
{
  std::vector<TInstalledLanguage> languages;
  const QString builtIn = ToQString(BuiltInLanguage);
  languages.push_back({builtIn, LanguageDisplayName(builtIn)});
  for (const QString& folder : {folders.User, folders.Installed}) {
    if (folder.isEmpty()) continue;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.lrs*")}, QDir::Files, QDir::Name)) {
      // "0407_Deutsch.lrs.txt" and "0407_Deutsch.lrs" both give "0407_Deutsch".
      const QString name = file.section(QLatin1Char('.'), 0, 0);
      if (IsLanguageName(name)) languages.push_back({name, LanguageDisplayName(name)});
    }
  }
  // Stable, so entries with equal display names keep the order of insertion: built-in, user's,
  // installed.
  std::stable_sort(languages.begin(), languages.end(), [](const TInstalledLanguage& a, const TInstalledLanguage& b) {
    return QString::localeAwareCompare(a.DisplayName, b.DisplayName) < 0;
  });
  return languages;
}

QLocale LanguageLocale(const QString& language)
{
  const TLocaleEntry* entry = EntryOf(IdentifierOf(language));
  return entry ? QLocale(QString::fromLatin1(entry->Locale)) : QLocale::c();
}

QString LanguageDisplayName(const QString& language)
{
  // Checked first, because LanguageLocale answers an unknown identifier with the C locale, which
  // stands for no language or territory.
  if (!EntryOf(IdentifierOf(language))) return language;
  const QLocale locale = LanguageLocale(language);
  return Capitalised(locale.nativeLanguageName()) + QStringLiteral(" (") + locale.nativeTerritoryName() +
         QLatin1Char(')');
}

int LocaleIdentifier(const QLocale& locale)
{
  // Language and territory must both match, so German of a territory absent from the table gives 0
  // and not the identifier of de_DE.
  const QString name = locale.name();
  for (const TLocaleEntry& entry : LocaleTable) {
    if (name == QLatin1String(entry.Locale)) return entry.Identifier;
  }
  return 0;
}

} // namespace vt
