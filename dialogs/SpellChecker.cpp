/*
 * Checks the words of a document's text objects one after another and lets the user decide about
 * each unknown word; when no check runs, the same window looks up typed words. RunCheck walks
 * layers, objects and words on the call stack, and AwaitDecision holds that walk in a nested event
 * loop until a button handler passes a decision to Decide. The flag running_ separates the two
 * modes and changes what the Start button, the word edit and closing the window do. EndCheck
 * restores the idle state, and only after that can the window really close.
 */
#include "dialogs/SpellChecker.h"

#include "foundation/Errors.h"
#include "model/DiagramContainer.h"
#include "objects/TextObject.h"
#include "services/LanguageFiles.h"
#include "services/SettingsKeys.h"
#include "services/StoredText.h"
#include "services/UiText.h"
#include "spell/MarkupWords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace vt {

namespace {

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent)
{
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // Keeps a focused button from taking over as the default, so that Enter stays with the Start
  // button.
  button->setAutoDefault(false);
  return button;
}

QLabel* ValueLabel(const QString& name, QWidget* parent)
{
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  // A long text is cut at the window's edge instead of widening the window.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// Runs on every way out of a check, also when an error leaves it.
class TCheckEnd {
public:
  explicit TCheckEnd(std::function<void()> end) : end_(std::move(end)) {}
  ~TCheckEnd() { end_(); }
  // A copy would run the end function a second time.
  TCheckEnd(const TCheckEnd&) = delete;
  TCheckEnd& operator=(const TCheckEnd&) = delete;

private:
  std::function<void()> end_;
};

} // namespace

TSpellCheckForm::TSpellCheckForm(ISpellCheckHost& host, TProgramSetup& settings, const TDictionaryFolders& folders,
                                 QWidget* owner)
    : TStyleForm(owner), host_(host), settings_(settings), engine_(folders)
{
  setObjectName(QStringLiteral("SpellCheckForm"));
  setWindowTitle(UiText("Spell check"));

  wordEdit_ = new QLineEdit(this);
  wordEdit_->setObjectName(QStringLiteral("WordEdit"));
  lookUpLabel_ = new QLabel(UiText("&Look up:"), this);
  lookUpLabel_->setObjectName(QStringLiteral("LookUpLabel"));
  lookUpLabel_->setBuddy(wordEdit_);
  objectLabel_ = ValueLabel(QStringLiteral("ObjectLabel"), this);
  textLabel_ = ValueLabel(QStringLiteral("TextLabel"), this);
  listBox_ = new QListWidget(this);
  listBox_->setObjectName(QStringLiteral("ListBox"));
  auto* suggestionsLabel = new QLabel(UiText("Suggestions:"), this);
  suggestionsLabel->setBuddy(listBox_);
  languageBox_ = new QComboBox(this);
  languageBox_->setObjectName(QStringLiteral("LanguageBox"));
  auto* languageLabel = new QLabel(UiText("Language:"), this);
  languageLabel->setBuddy(languageBox_);
  activeLayerOnlyBox_ = new QCheckBox(UiText("Check active layer &only"), this);
  activeLayerOnlyBox_->setObjectName(QStringLiteral("ActiveLayerOnlyBox"));
  skipSymbolsBox_ = new QCheckBox(UiText("Skip symbols"), this);
  skipSymbolsBox_->setObjectName(QStringLiteral("SkipSymbolsBox"));
  skipSymbolsBox_->setToolTip(UiText("Skip words with numbers, single letters and upper case words"));
  skipSymbolsBox_->setStatusTip(skipSymbolsBox_->toolTip());

  startButton_ = Button(UiText("&Start"), QStringLiteral("StartButton"), this);
  startButton_->setDefault(true);
  ignoreAllButton_ = Button(UiText("Ignore all"), QStringLiteral("IgnoreAllButton"), this);
  addButton_ = Button(UiText("&Add"), QStringLiteral("AddButton"), this);
  replaceButton_ = Button(UiText("&Replace"), QStringLiteral("ReplaceButton"), this);
  // "Stop" alone is the name of a line end in the catalogue, which translates it as such.
  stopButton_ = Button(UiText("S&top"), QStringLiteral("StopButton"), this);
  closeButton_ = Button(UiText("&Close"), QStringLiteral("CloseButton"), this);

  connect(startButton_, &QPushButton::clicked, this, Guarded(this, [this] { StartButtonClick(); }));
  connect(ignoreAllButton_, &QPushButton::clicked, this, Guarded(this, [this] { IgnoreAllButtonClick(); }));
  connect(addButton_, &QPushButton::clicked, this, Guarded(this, [this] { AddButtonClick(); }));
  connect(replaceButton_, &QPushButton::clicked, this, Guarded(this, [this] { ReplaceButtonClick(); }));
  connect(stopButton_, &QPushButton::clicked, this, Guarded(this, [this] { StopButtonClick(); }));
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(wordEdit_, &QLineEdit::textChanged, this, Guarded(this, [this] { WordEditChange(); }));
  connect(listBox_, &QListWidget::itemClicked, this, Guarded(this, [this](QListWidgetItem* item) { ListBoxClick(item); }));
  connect(listBox_, &QListWidget::itemDoubleClicked, this,
          Guarded(this, [this](QListWidgetItem* item) { ListBoxDblClick(item); }));
  connect(languageBox_, &QComboBox::currentIndexChanged, this, Guarded(this, [this] { LanguageBoxChange(); }));

  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(lookUpLabel_, row++, 0, 1, 2);
  grid->addWidget(wordEdit_, row++, 0, 1, 2);
  grid->addWidget(new QLabel(UiText("Object:"), this), row, 0);
  grid->addWidget(objectLabel_, row++, 1);
  grid->addWidget(new QLabel(UiText("Text:"), this), row, 0);
  grid->addWidget(textLabel_, row++, 1);
  grid->addWidget(suggestionsLabel, row++, 0, 1, 2);
  grid->addWidget(listBox_, row++, 0, 1, 2);
  grid->addWidget(languageLabel, row++, 0, 1, 2);
  grid->addWidget(languageBox_, row++, 0, 1, 2);
  grid->addWidget(activeLayerOnlyBox_, row++, 0, 1, 2);
  grid->addWidget(skipSymbolsBox_, row++, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(7, 1);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {startButton_, ignoreAllButton_, addButton_, replaceButton_, stopButton_}) {
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  buttons->addWidget(closeButton_);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  resize(520, 400);

  // The list is made once: dictionaries installed later appear when the window is made again (after the
  // dictionary folder changed).
  const QSignalBlocker quiet(languageBox_);
  for (const TDictionaryEntry& entry : engine_.GetDictionaryList()) languageBox_->addItem(ToQString(entry.Name));
  EndCheck();
}

// Catches words that are still unsaved when the window goes. SaveUserWords reports an Exception in
// a message instead of passing it on, which matters here because an exception must not leave a
// destructor.
TSpellCheckForm::~TSpellCheckForm() { SaveUserWords(); }

bool TSpellCheckForm::HasDictionaries() const { return languageBox_->count() > 0; }

// Resets the window for another showing, so one form can be executed repeatedly. The change and
// close flags of the previous showing must not carry over, since they decide the result and
// whether a check ends by closing.
void TSpellCheckForm::Prepare()
{
  SelectDictionaryFromSettings();
  skipSymbolsBox_->setChecked(settings_.ReadBoolDefault(SettingKey::SkipSymbols, SettingDefault::SkipSymbols));
  activeLayerOnlyBox_->setChecked(
      settings_.ReadBoolDefault(SettingKey::ActiveLayerOnly, SettingDefault::ActiveLayerOnly));
  SetEditText({});
  listBox_->clear();
  EndCheck();
  changed_ = false;
  closeRequested_ = false;
  startButton_->setFocus();
}

// True when at least one word was replaced: done() derives the dialog result from changed_, not
// from the button that closed the window.
bool TSpellCheckForm::Execute()
{
  Prepare();
  return exec() == QDialog::Accepted;
}

void TSpellCheckForm::SelectDictionaryFromSettings()
{
  // Choosing the entry from the settings is not a user's change and must not start a lookup.
  const QSignalBlocker quiet(languageBox_);
  int index = languageBox_->findText(ToQString(settings_.ReadStringDefault(SettingKey::Dictionary, "")));
  if (index < 0) {
    // The program's language, by its name ("0409_English": English) or its locale ("en_US").
    const QString language = ToQString(settings_.ReadStringDefault(SettingKey::Language, SettingDefault::Language));
    // The part after the first underscore is compared without regard to case; the locale name is
    // tried only if that finds nothing.
    index = languageBox_->findText(language.section(QLatin1Char('_'), 1), Qt::MatchFixedString);
    if (index < 0) index = languageBox_->findText(LanguageLocale(language).name());
  }
  // Falls back to the first dictionary. With an empty box the index stays -1 and the current text
  // empty, which PrepareDictionary accepts.
  languageBox_->setCurrentIndex(index < 0 ? 0 : index);
}

void TSpellCheckForm::StoreSettings()
{
  // Stored by name, not by index, so the choice still fits when the list of dictionaries changes.
  settings_.WriteString(SettingKey::Dictionary, languageBox_->currentText().toStdString());
  settings_.WriteBool(SettingKey::SkipSymbols, skipSymbolsBox_->isChecked());
  settings_.WriteBool(SettingKey::ActiveLayerOnly, activeLayerOnlyBox_->isChecked());
}

// Returns true also when there was nothing to save. A failure is reported to the user but does not
// keep done() from closing the window.
bool TSpellCheckForm::SaveUserWords()
{
  if (!engine_.Modified()) return true;
  try {
    engine_.SaveUserDictionary();
    return true;
  } catch (const Exception& error) {
    ShowMessageDialog(FormatText(LookupString("The words added to the dictionary could not be saved: %s"),
                                 {error.Message()}),
                      TMsgDlgType::Error, mbOK);
    return false;
  }
}

void TSpellCheckForm::done(int result)
{
  // A running check still has its frames on the stack, below the nested loop of AwaitDecision, so
  // the window cannot close yet. The request is noted and the check stopped; RunCheck calls done()
  // again once the walk has unwound.
  if (running_) {
    closeRequested_ = true;
    Decide(TDecision::Stop);
    return;
  }
  StoreSettings();
  SaveUserWords();
  TStyleForm::done(changed_ ? QDialog::Accepted : QDialog::Rejected);
}

void TSpellCheckForm::PrepareDictionary()
{
  const std::string selected = languageBox_->currentText().toStdString();
  // Nothing to do without a selection or when the dictionary is already loaded, which keeps calls
  // on each typed character cheap.
  if (selected.empty() || engine_.Dictionary() == selected) return;
  // The words added to the dictionary before are written first; they would be lost with it.
  if (engine_.Modified()) engine_.SaveUserDictionary();
  // Reached only if saving succeeded: an exception from SaveUserDictionary leaves the method
  // first, and the old dictionary stays loaded with its added words.
  engine_.LoadDictionary(selected);
}

void TSpellCheckForm::SetBusy(bool busy)
{
  if (busy) {
    // The busy state is held at most once, so repeated calls with the same value change nothing.
    if (!busy_) busy_.emplace();
  } else {
    busy_.reset();
  }
}

void TSpellCheckForm::SetEditText(const QString& text)
{
  // setText sends textChanged before it returns. The flag makes WordEditChange ignore it;
  // otherwise showing a found word would enable Replace and disable Add as if the user had typed.
  settingText_ = true;
  wordEdit_->setText(text);
  settingText_ = false;
}

void TSpellCheckForm::StartButtonClick()
{
  // During a check this button is labelled "Ignore": it skips this occurrence only, and the word
  // is asked about again if it comes up later.
  if (running_) {
    Decide(TDecision::Continue);
  } else {
    RunCheck();
  }
}

void TSpellCheckForm::RunCheck()
{
  {
    // The inner block makes EndCheck run before the close request is looked at below. With
    // running_ still set, done() would merely ask for another stop. It also restores the controls
    // when loading the dictionary fails.
    TCheckEnd end([this] { EndCheck(); });
    SetBusy(true);
    // Language and layer choice are fixed for the length of a check; EndCheck releases them.
    languageBox_->setEnabled(false);
    activeLayerOnlyBox_->setEnabled(false);
    PrepareDictionary();
    running_ = true;
    stopRequested_ = false;
    // CheckDocument returns false when the user stopped, so the completion message appears only
    // after a full pass.
    if (CheckDocument()) ShowMessageDialog(UiText("Spell check complete.").toStdString(), TMsgDlgType::Information, mbOK);
  }
  if (closeRequested_) done(QDialog::Rejected);
}

bool TSpellCheckForm::CheckDocument()
{
  if (activeLayerOnlyBox_->isChecked()) {
    TDiagramLayer* layer = host_.ActiveLayer();
    // Without an active layer there is nothing to check, which counts as complete.
    return !layer || CheckObjects(*layer);
  }
  TDiagramContainer& document = host_.Document();
  // The global layer belongs to the document and not to a page, so it is checked once, ahead of
  // the pages.
  if (!CheckObjects(*document.GlobalLayer)) return false;
  for (int page = 0; page < document.Count(); ++page) {
    // Brings the page into view before its words are asked about. The last page shown stays in
    // view when the check ends or is stopped.
    host_.ShowPage(page);
    TDiagramPage& layers = *document[page];
    for (int layer = 0; layer < layers.Count(); ++layer) {
      if (!CheckObjects(*layers[layer])) return false;
    }
  }
  return true;
}

bool TSpellCheckForm::CheckObjects(TBaseObjectList& objects)
{
  for (int i = 0; i < objects.Count(); ++i) {
    TBaseObject& object = *objects[i];
    // Groups are searched recursively to any depth. A false from an inner call is passed up
    // through all levels, which is how Stop ends the whole walk.
    if (TBaseObjectList* members = object.GroupMembers()) {
      if (!CheckObjects(*members)) return false;
    } else if (auto* text = dynamic_cast<TTextObject*>(&object)) {
      if (!CheckText(*text)) return false;
    }
  }
  return true;
}

bool TSpellCheckForm::CheckText(TTextObject& object)
{
  size_t at = 0;
  while (const std::optional<TTextWord> found = NextTextWord(object.Text, at)) {
    at = found->Next;
    const std::string word(std::string_view(object.Text).substr(found->Start, found->Length));
    // The check box is read for each word, so switching it while the check waits takes effect from
    // the next word on. The dictionary is asked only about words that need a lookup.
    if (!NeedsLookUp(word, skipSymbolsBox_->isChecked()) || engine_.CheckWord(word) || engine_.IsIgnored(word)) {
      continue;
    }
    switch (AwaitDecision(object, word)) {
    case TDecision::IgnoreAll: engine_.IgnoreWord(word); break;
    case TDecision::Add: engine_.AddWord(word); break;
    case TDecision::Replace: {
      std::string text{std::string_view(object.Text)};
      text.replace(found->Start, found->Length, replacement_);
      // The scan goes on after the new word, which is not checked again.
      at = found->Next - found->Length + replacement_.size();
      object.SetText(text);
      changed_ = true;
      host_.RepaintView();
      break;
    }
    case TDecision::Stop: return false;
    // Continue and None both leave the word as it is and go on with the next one.
    default: break;
    }
  }
  return true;
}

TSpellCheckForm::TDecision TSpellCheckForm::AwaitDecision(const TTextObject& object, const std::string& word)
{
  // A stop may have been requested while no wait was on; the walk then ends here without showing
  // another word.
  if (stopRequested_) return TDecision::Stop;
  lookUpLabel_->setText(UiText("Not in dictionary:"));
  startButton_->setText(UiText("&Ignore"));
  SetEditText(FromStoredText(word));
  for (QPushButton* button : {ignoreAllButton_, stopButton_, addButton_}) button->setEnabled(true);
  // Replace becomes available once the word is edited or a suggestion is clicked.
  replaceButton_->setEnabled(false);
  objectLabel_->setText(FromStoredText(object.Name));
  textLabel_->setText(FromStoredText(object.Text));
  ListSuggestions(word);
  startButton_->setFocus();

  // Clears the previous word's decision, so that it cannot be applied to this one.
  decision_ = TDecision::None;
  // The busy state is lifted for the wait, when the user has to work with the window, and taken up
  // again afterwards.
  SetBusy(false);
  QEventLoop loop;
  waitLoop_ = &loop;
  loop.exec();
  // The loop is a local object; Decide must not find a pointer to it after this method returns.
  waitLoop_ = nullptr;
  SetBusy(true);
  // Stop takes precedence over another decision made before the loop has ended.
  return stopRequested_ ? TDecision::Stop : decision_;
}

void TSpellCheckForm::Decide(TDecision decision)
{
  // Ignores decisions outside a check, where nobody would take them up.
  if (!running_) return;
  // Kept apart from decision_ because the next wait resets that one, while a stop has to last
  // until the check has ended.
  if (decision == TDecision::Stop) stopRequested_ = true;
  decision_ = decision;
  if (waitLoop_) waitLoop_->quit();
}

void TSpellCheckForm::ReplaceButtonClick()
{
  // A double click in the list arrives here too, so the state is checked rather than left to the
  // button being disabled.
  if (!running_ || !Waiting()) return;
  QString text = wordEdit_->text();
  if (!ConfirmStorableText(text)) return;
  // Has to be set before Decide, since CheckText reads it as soon as the wait is over. If the text
  // is not accepted above, the wait simply goes on.
  replacement_ = ToStoredText(text);
  Decide(TDecision::Replace);
}

// Puts the window into its idle state. The constructor and Prepare use it as well as the end of a
// check, so it must work when no check has run. The word edit and the suggestions keep their
// contents.
void TSpellCheckForm::EndCheck()
{
  running_ = false;
  objectLabel_->clear();
  textLabel_->clear();
  lookUpLabel_->setText(UiText("&Look up:"));
  startButton_->setText(UiText("&Start"));
  for (QPushButton* button : {replaceButton_, ignoreAllButton_, addButton_, stopButton_}) button->setEnabled(false);
  languageBox_->setEnabled(true);
  activeLayerOnlyBox_->setEnabled(true);
  SetBusy(false);
}

void TSpellCheckForm::ListSuggestions(const std::string& word)
{
  listBox_->clear();
  for (const std::string& suggestion : engine_.GetSuggestions(word)) listBox_->addItem(FromStoredText(suggestion));
}

void TSpellCheckForm::WordEditChange()
{
  if (settingText_) return;
  if (running_) {
    // The typed word replaces the one found; adding the word found no longer fits what is shown.
    replaceButton_->setEnabled(true);
    addButton_->setEnabled(false);
    return;
  }
  ignoreAllButton_->setEnabled(false);
  const QString typed = wordEdit_->text();
  // Loads the dictionary on demand: the first typed character, or the first one after a change of
  // language, pays for it.
  PrepareDictionary();
  ListSuggestions(ToStoredText(typed));
  // Selects the typed word if the suggestions contain exactly the same text.
  const QList<QListWidgetItem*> same = listBox_->findItems(typed, Qt::MatchExactly);
  if (!same.isEmpty()) listBox_->setCurrentItem(same.front());
}

void TSpellCheckForm::ListBoxClick(QListWidgetItem* item)
{
  // The suggestion goes into WordEdit as the word to replace with; the list stays as it is.
  if (!item) return;
  // SetEditText keeps WordEditChange from running, which outside a check would rebuild the list
  // and delete the clicked item. The button changes it makes during a check are therefore repeated
  // below.
  SetEditText(item->text());
  if (running_) {
    replaceButton_->setEnabled(true);
    addButton_->setEnabled(false);
  }
}

void TSpellCheckForm::ListBoxDblClick(QListWidgetItem* item)
{
  ListBoxClick(item);
  // During a check a double click replaces the word at once; otherwise it does no more than a
  // single click.
  if (item && running_) ReplaceButtonClick();
}

void TSpellCheckForm::LanguageBoxChange()
{
  // Repeats the lookup of the typed word with the new language. With an empty edit nothing is
  // loaded until a word is typed or a check starts.
  if (!running_ && !wordEdit_->text().isEmpty()) WordEditChange();
}

} // namespace vt
