// Loading the user-interface language and applying it to the windows.
//
// The language is chosen by the setting "Language" and loaded once at start, before any window exists
// (LoadLanguage). Loading reads the program's string-table map and the language's translation table (from
// hhhh_Name.lrs.txt, or from the compiled module hhhh_Name.lrs when its version stamp matches the program)
// into a new TTranslationManager, which then answers every LookupString of the program; Qt's own
// translation of the same language serves Qt's standard dialogs. A table is swapped in only once it has
// been read whole, so a broken file leaves the language that was in use. TranslateWindow gives a window's
// captions, hints and list items the texts that the table keys to window properties.
#pragma once

#include "services/LanguageFiles.h"
#include "services/TranslationManager.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace vt {

class TProgramSetup;

// The language in use (a name as in LanguageFiles.h); "0409_English" until one is loaded.
QString CurrentLanguage();
// A language other than the built-in one was loaded in this run.
bool TranslationActive();
// The translation in use, none while the program's own texts are shown.
std::shared_ptr<const TTranslationManager> CurrentTranslation();

// Reports an error of loading a language to the user.
using TLanguageReport = std::function<void(const std::string& message)>;

// Loads the language named by the "Language" setting of the program's store, reporting errors in message
// boxes.
void LoadLanguage();
// The same with a given store (none raises "Setup not assigned"), folders and report. A language that
// cannot be loaded is reported when a file of it exists, and the setting returns to "0409_English".
void LoadLanguage(TProgramSetup* store, const TLanguageFolders& folders, const TLanguageReport& report);

// Reads a translation table with a map (empty: the program's own) and makes it the one in use; raises the
// reading error otherwise, keeping the translation that was in use.
void LoadTextTranslation(const QString& tableFile, const QString& mapFile = {});

// Applies the window-property texts of the translation in use to a window and every component it owns.
void TranslateWindow(QWidget& window);

// Back to the program's own texts, for tests that switch languages.
void ResetTranslation();

} // namespace vt
