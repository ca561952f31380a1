/*
 * Chooses, loads and switches the language of the running program, whose state lives in one shared
 * object behind State(). LoadLanguage reads the setting and looks for a table file, then for a
 * module; either is read into a new manager, which Install makes current for text lookups and for
 * windows about to be shown. Failures while reading leave the installed manager untouched, since
 * Install runs last. TranslateWindow and the query functions read the shared state, and
 * ResetTranslation empties it again.
 */
#include "services/TranslationTools.h"

#include "foundation/Errors.h"
#include "services/BuildSettings.h"
#include "services/LanguageModule.h"
#include "services/MessageDialogs.h"
#include "services/SettingsKeys.h"
#include "services/StyleForm.h"
#include "services/UiText.h"
#include "services/WindowTranslation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace vt {

namespace {

struct TLanguageState {
  QString Current = ToQString(BuiltInLanguage);
  bool Active = false;
  // Shared ownership lets a caller of CurrentTranslation go on using its manager after another one
  // is installed.
  std::shared_ptr<const TTranslationManager> Translation;
  // Owned here, because installTranslator does not take ownership.
  std::unique_ptr<QTranslator> QtTranslation;
};

TLanguageState& State()
{
  static TLanguageState state;
  return state;
}

std::string ReadLanguageFile(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Exception(FormatText(LookupString("Cannot open file \"%s\": %s"),
                               {path.toStdString(), file.errorString().toStdString()}));
  }
  // Checked before readAll, so an oversized file is never pulled into memory.
  if (file.size() > static_cast<qint64>(TTranslationManager::MaxFileSize)) {
    throw Exception(FormatText(LookupString("Error reading \"%s\": %s"),
                               {path.toStdString(), LookupString("The file is too large for a language file")}));
  }
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The map must be loaded before the table, because the table's keys are matched against the map's
// names. An error in either discards the new manager.
std::shared_ptr<TTranslationManager> ReadTranslation(const QString& mapFile, std::string_view table,
                                                     const QString& tableFile, int firstLine)
{
  auto manager = std::make_shared<TTranslationManager>();
  const QString map = mapFile.isEmpty() ? DefaultLanguageFolders().MapFile : mapFile;
  manager->LoadMap(ReadLanguageFile(map), map.toStdString());
  manager->LoadTable(table, tableFile.toStdString(), firstLine);
  return manager;
}

// Qt's own translation of the language, for the texts of Qt's standard dialogs; they stay in English
// when Qt has none.
void InstallQtTranslation(const QString& language)
{
  TLanguageState& state = State();
  // The old translator is taken out of the application before it is destroyed, and it goes even
  // when the new language has no Qt translation.
  if (state.QtTranslation) QCoreApplication::removeTranslator(state.QtTranslation.get());
  state.QtTranslation.reset();
  if (!QCoreApplication::instance()) return;
  auto translator = std::make_unique<QTranslator>();
  if (translator->load(LanguageLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator.get());
    state.QtTranslation = std::move(translator);
  }
}

void Install(std::shared_ptr<const TTranslationManager> manager)
{
  // This copies the pointer and the next line moves it, so both places share one manager.
  State().Translation = manager;
  SetTextTranslation(std::move(manager));
  SetWindowTranslator([](QWidget& window) { TranslateWindow(window); });
}

// Reads the language's table, or else its module; true when one of them was loaded.
bool LoadLanguageFiles(const QString& language, const TLanguageFolders& folders, const TLanguageReport& report)
{
  // The module is tried only when no table file exists; a table that fails to load is reported and
  // does not fall back to the module.
  QString file = FindLanguageFile(folders, language, LanguageTableSuffix);
  try {
    if (!file.isEmpty()) {
      Install(ReadTranslation(folders.MapFile, ReadLanguageFile(file), file, 1));
      return true;
    }
    file = FindLanguageFile(folders, language, LanguageModuleSuffix);
    if (file.isEmpty()) return false;
    const std::string content = ReadLanguageFile(file);
    const TLanguageModule module = ReadLanguageModule(content);
    const TProgramVersion program = ProgramVersion();
    // Only the major and minor numbers must agree; other parts of the version do not matter here.
    if (module.Version.Major != program.Major || module.Version.Minor != program.Minor) {
      report(LookupString("Language file from other program version selected."));
      return false;
    }
    Install(ReadTranslation(folders.MapFile, module.Table, file, TLanguageModule::TableFirstLine));
    return true;
  } catch (const Exception& error) {
    report(LookupString("Error loading language file: ") + error.Message());
    return false;
  }
}

} // namespace

QString CurrentLanguage() { return State().Current; }
bool TranslationActive() { return State().Active; }
std::shared_ptr<const TTranslationManager> CurrentTranslation() { return State().Translation; }

void LoadLanguage()
{
  LoadLanguage(&SettingsStore(), DefaultLanguageFolders(), [](const std::string& message) {
    ShowMessageDialog(message, TMsgDlgType::Error, mbOK);
  });
}

// Works on the setting and the shared state together: on success the language becomes active and
// Qt's texts follow, on failure both the setting and the current name are put back.
void LoadLanguage(TProgramSetup* store, const TLanguageFolders& folders, const TLanguageReport& report)
{
  if (!store) throw Exception(LookupString("Setup not assigned"));
  const QString builtIn = ToQString(BuiltInLanguage);
  const QString language = ToQString(store->ReadStringDefault(SettingKey::Language, SettingDefault::Language));
  const QString previous = State().Current;
  State().Current = language;
  if (language == builtIn) return;
  // The name comes from the settings, so it is checked before it is used to look for files. A
  // refused name or a language without files also reaches the fallback below, without a report
  // from this code.
  if (IsLanguageName(language) && LoadLanguageFiles(language, folders, report)) {
    State().Active = true;
    InstallQtTranslation(language);
    return;
  }
  // The next start shows the program's own texts; this run keeps the translation it had.
  store->WriteString(SettingKey::Language, std::string(BuiltInLanguage));
  State().Current = State().Translation ? previous : builtIn;
}

// Changes only the texts: the current language name, the active flag and Qt's translation stay as
// they were.
void LoadTextTranslation(const QString& tableFile, const QString& mapFile)
{
  Install(ReadTranslation(mapFile, ReadLanguageFile(tableFile), tableFile, 1));
}

void TranslateWindow(QWidget& window)
{
  // The local copy of the pointer keeps the manager alive while the window is being changed.
  // Without a translation the window is left alone.
  if (const std::shared_ptr<const TTranslationManager> translation = State().Translation) {
    ApplyWindowTranslation(window, *translation);
  }
}

void ResetTranslation()
{
  TLanguageState& state = State();
  state.Current = ToQString(BuiltInLanguage);
  state.Active = false;
  state.Translation.reset();
  // The window translator stays installed, but TranslateWindow does nothing once the shared
  // translation is gone.
  SetTextTranslation(nullptr);
  InstallQtTranslation({});
}

} // namespace vt
