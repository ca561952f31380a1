/*
 * Lets the user pick a language and puts the choice into effect. ShowLanguageSelector gathers the
 * installed languages, reads the setting and runs the form; only a confirmed choice that differs
 * from the current language is stored and loaded. The form keeps its own copy of the languages in
 * the order of the list rows, so a row number is also the index of the language.
 */
#include "services/LanguageSelector.h"

#include "services/SettingsKeys.h"
#include "services/UiText.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

namespace {

// The entry to select: the language of the setting; without one, that of the system's locale; failing
// that, English.
int InitialRow(const std::vector<TInstalledLanguage>& languages, const QString& selected)
{
  const auto rowOf = [&](const QString& name) {
    for (size_t i = 0; i < languages.size(); ++i)
      if (languages[i].Name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
  };
  const auto rowOfIdentifier = [&](int identifier) {
    for (size_t i = 0; i < languages.size(); ++i)
      if (languages[i].Name.left(4).toInt(nullptr, 16) == identifier) return static_cast<int>(i);
    return -1;
  };
  // A setting that names a language no longer installed gives -1, not the system's language: the
  // list then opens without a selection.
  if (!selected.isEmpty()) return rowOf(selected);
  // Only the full identifier counts: on a system set to de_AT (0x0C07) with just "0407_Deutsch"
  // installed, English is selected.
  const int system = rowOfIdentifier(LocaleIdentifier(QLocale::system()));
  return system >= 0 ? system : rowOfIdentifier(0x0409);
}

} // namespace

TLanguageSelectorForm::TLanguageSelectorForm(const std::vector<TInstalledLanguage>& languages,
                                             const QString& selected, QWidget* owner)
    : TStyleForm(owner), languages_(languages)
{
  setObjectName(QStringLiteral("LanguageSelectorForm"));
  setWindowTitle(UiText("Select program language"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("LanguageList"));
  for (const TInstalledLanguage& language : languages_) list_->addItem(language.DisplayName);
  // The rows have to exist before one can be made current.
  list_->setCurrentRow(InitialRow(languages_, selected));
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(UiText("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  buttons->addButton(UiText("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelButton"));
  // Goes through Confirm instead of straight to accept, so that OK without a selection does not
  // close the window; a double click takes the same way.
  connect(buttons, &QDialogButtonBox::accepted, this, &TLanguageSelectorForm::Confirm);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &TLanguageSelectorForm::Confirm);
  layout->addWidget(buttons);
  resize(400, 280);
}

QString TLanguageSelectorForm::Chosen() const
{
  const int row = list_->currentRow();
  // An item can be current without being selected, so both are tested before the row is used as an
  // index.
  return row >= 0 && list_->currentItem() && list_->currentItem()->isSelected()
             ? languages_[static_cast<size_t>(row)].Name
             : QString();
}

void TLanguageSelectorForm::Confirm()
{
  if (Chosen().isEmpty()) {
    ShowMessageDialog(LookupString("No language selected"), TMsgDlgType::Warning, mbOK);
    // Returning without accept keeps the window open for another try.
    return;
  }
  accept();
}

bool ShowLanguageSelector(bool alwaysShow)
{
  return ShowLanguageSelector(alwaysShow, SettingsStore(), DefaultLanguageFolders());
}

bool ShowLanguageSelector(bool alwaysShow, TProgramSetup& store, const TLanguageFolders& folders)
{
  const std::vector<TInstalledLanguage> languages = InstalledLanguages(folders);
  // The built-in English is one entry, so fewer than two means that there is nothing to choose
  // from.
  if (!alwaysShow && languages.size() < 2) return false;
  QString setting;
  std::string stored;
  if (store.ReadString(SettingKey::Language, stored)) setting = ToQString(stored);
  // The form gets the setting as it is, empty if none is stored, because only an empty one makes
  // it propose the system's language. The comparison below uses the default in its place, so
  // confirming that proposal is stored if it differs from the default.
  TLanguageSelectorForm form(languages, setting);
  if (form.exec() != QDialog::Accepted) return false;
  const QString chosen = form.Chosen();
  const QString current = setting.isEmpty() ? ToQString(SettingDefault::Language) : setting;
  if (chosen != current) {
    // Written before the load, since LoadLanguage is given the store and not the chosen name.
    store.WriteString(SettingKey::Language, chosen.toStdString());
    LoadLanguage(&store, folders, [](const std::string& message) {
      ShowMessageDialog(message, TMsgDlgType::Error, mbOK);
    });
    if (TranslationActive()) {
      ShowMessageDialog(LookupString("Program must be restarted for changes to take effect."),
                        TMsgDlgType::Information, mbOK);
    }
  }
  // Also true when the current language was confirmed again or the load reported an error.
  return true;
}

} // namespace vt
