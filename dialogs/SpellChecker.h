// TSpellCheckForm, the "Spell check" window: it walks through the text of every text-bearing object of
// the document (or of the active layer only), stops at each word that the chosen dictionary does not
// know, and lets the user ignore it, ignore it everywhere, add it to the user dictionary, or replace it
// with a typed word or a suggestion. With no check running it is a word look-up: typing a word lists
// its suggestions.
//
// The walk visits the global stencil first and then every page in order, each page shown in the main
// window before its layers are visited (layers in order, groups through their members). The words of
// a text and which of them are looked up follow spell/MarkupWords.h.
//
// While the check waits for the user's decision on a word, the window runs a nested event loop, which
// every decision ends. Closing the window during a check (the Close button, Escape, the title bar) is a
// decision too: the check stops, the walk unwinds, and only then does the window close.
//
// The window is made once and kept; each opening starts from the settings "Dictionary", "SkipSymbols"
// and "ActiveLayerOnly", and each closing stores them and writes the user dictionary when words were
// added (a failure is reported, and the words stay to be written at the next closing). The result is
// OK when a word was replaced.
#pragma once

#include "services/BusyCursor.h"
#include "services/StyleForm.h"
#include "spell/SpellCheck.h"

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vt {

class TBaseObjectList;
class TDiagramContainer;
class TDiagramLayer;
class TProgramSetup;
class TTextObject;

// What the check needs of the main window.
class ISpellCheckHost {
public:
  virtual TDiagramContainer& Document() = 0;
  // None when the window has no active layer.
  virtual TDiagramLayer* ActiveLayer() = 0;
  // Shows page index and paints it, before its layers are checked.
  virtual void ShowPage(int index) = 0;
  // An object's text was replaced: the view shows it now.
  virtual void RepaintView() = 0;

protected:
  ~ISpellCheckHost() = default;
};

class TSpellCheckForm : public TStyleForm {
  Q_OBJECT
public:
  TSpellCheckForm(ISpellCheckHost& host, TProgramSetup& settings, const TDictionaryFolders& folders,
                  QWidget* owner = nullptr);
  // Writes the user dictionary when it has unwritten words; a failure is reported.
  ~TSpellCheckForm() override;

  // Whether any dictionary was found when the window was made.
  bool HasDictionaries() const;
  // Shows the window modally from the settings; true when a word was replaced.
  bool Execute();
  // The opening state without showing the window (Execute does this first).
  void Prepare();

  TSynSpellCheck& Engine() { return engine_; }
  // A check is under way; it waits for the user's decision on a word.
  bool Running() const { return running_; }
  bool Waiting() const { return waitLoop_ != nullptr; }

  QLabel* LookUpLabel() const { return lookUpLabel_; }
  QLineEdit* WordEdit() const { return wordEdit_; }
  QLabel* ObjectLabel() const { return objectLabel_; }
  QLabel* TextLabel() const { return textLabel_; }
  QListWidget* ListBox() const { return listBox_; }
  QComboBox* LanguageBox() const { return languageBox_; }
  QCheckBox* ActiveLayerOnlyBox() const { return activeLayerOnlyBox_; }
  QCheckBox* SkipSymbolsBox() const { return skipSymbolsBox_; }
  QPushButton* StartButton() const { return startButton_; }
  QPushButton* IgnoreAllButton() const { return ignoreAllButton_; }
  QPushButton* AddButton() const { return addButton_; }
  QPushButton* ReplaceButton() const { return replaceButton_; }
  QPushButton* StopButton() const { return stopButton_; }
  QPushButton* CloseButton() const { return closeButton_; }

  // Every way of closing ends here; during a check it stops the check first (see the top of this file).
  void done(int result) override;

private:
  enum class TDecision { None, Continue, IgnoreAll, Add, Replace, Stop };

  void StartButtonClick();
  void IgnoreAllButtonClick() { Decide(TDecision::IgnoreAll); }
  void AddButtonClick() { Decide(TDecision::Add); }
  void ReplaceButtonClick();
  void StopButtonClick() { Decide(TDecision::Stop); }
  void WordEditChange();
  void ListBoxClick(QListWidgetItem* item);
  void ListBoxDblClick(QListWidgetItem* item);
  void LanguageBoxChange();

  void SelectDictionaryFromSettings();
  // Loads the selected dictionary unless it is loaded, writing the user dictionary of the one before.
  void PrepareDictionary();
  void RunCheck();
  // Each returns false when the check was stopped.
  bool CheckDocument();
  bool CheckObjects(TBaseObjectList& objects);
  bool CheckText(TTextObject& object);
  TDecision AwaitDecision(const TTextObject& object, const std::string& word);
  void Decide(TDecision decision);
  void EndCheck();
  void ListSuggestions(const std::string& word);
  void SetBusy(bool busy);
  void StoreSettings();
  // Writes the user dictionary when it has unwritten words; false (with the error shown) on failure.
  bool SaveUserWords();
  void SetEditText(const QString& text);

  ISpellCheckHost& host_;
  TProgramSetup& settings_;
  TSynSpellCheck engine_;
  bool running_ = false;
  bool changed_ = false;
  bool stopRequested_ = false;
  bool closeRequested_ = false;
  bool settingText_ = false;  // the window itself is filling WordEdit
  TDecision decision_ = TDecision::None;
  std::string replacement_;
  QEventLoop* waitLoop_ = nullptr;
  std::optional<TBusyCursor> busy_;

  QLabel* lookUpLabel_;
  QLineEdit* wordEdit_;
  QLabel* objectLabel_;
  QLabel* textLabel_;
  QListWidget* listBox_;
  QComboBox* languageBox_;
  QCheckBox* activeLayerOnlyBox_;
  QCheckBox* skipSymbolsBox_;
  QPushButton* startButton_;
  QPushButton* ignoreAllButton_;
  QPushButton* addButton_;
  QPushButton* replaceButton_;
  QPushButton* stopButton_;
  QPushButton* closeButton_;
};

} // namespace vt
