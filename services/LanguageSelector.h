// The language selector: the installed languages in a list, the one in use selected. Choosing another
// stores it in the "Language" setting and loads it at once for the windows opened from then on; the
// windows already open keep their texts until the program is started again.
#pragma once

#include "services/StyleForm.h"
#include "services/TranslationTools.h"

#include <vector>

class QListWidget;

namespace vt {

class TProgramSetup;

class TLanguageSelectorForm : public TStyleForm {
  Q_OBJECT
public:
  TLanguageSelectorForm(const std::vector<TInstalledLanguage>& languages, const QString& selected,
                        QWidget* owner = nullptr);

  QListWidget* LanguageList() const { return list_; }
  // The chosen language's name; empty without a selection.
  QString Chosen() const;

private:
  void Confirm();

  std::vector<TInstalledLanguage> languages_;
  QListWidget* list_;
};

// Shows the selector; with alwaysShow false only when at least two languages are installed. True when
// the user confirmed a choice.
bool ShowLanguageSelector(bool alwaysShow);
bool ShowLanguageSelector(bool alwaysShow, TProgramSetup& store, const TLanguageFolders& folders);

} // namespace vt
