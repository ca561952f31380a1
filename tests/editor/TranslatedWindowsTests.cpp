// Every window of the program in German: the main window with its menus, every window its commands open,
// and the windows of the first start. Each is walked in English and in German; a text that the catalogue
// translates but that still shows in English, and a text that reads the same in both languages without
// being a translation (a text that bypasses UiText or is missing from the catalogue), is reported with
// the place it was found.
#include "dialogs/FormatAssociation.h"
#include "editor/Actions.h"
#include "editor/MainWindow.h"
#include "editor/ProgramStart.h"
#include "editor/recovery/RecoveryWindow.h"
#include "model/DiagramContainer.h"
#include "model/DiagramLayer.h"
#include "objects/TextObject.h"
#include "services/LanguageSelector.h"
#include "services/SettingsKeys.h"
#include "services/TranslationTools.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace vt {
namespace {

using TTexts = std::map<QString, QString>;  // where a text was found, and the text

bool HasWords(const QString& text)
{
  // Web addresses and paths are data, the same in every language.
  if (text.contains("://") || text.startsWith('/')) return false;
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i].isLetter() && text[i + 1].isLetter()) return true;
  return false;
}

void Add(TTexts& texts, const QString& where, const QString& text)
{
  if (HasWords(text)) texts[where] = text;
}

// The captions, hints and list items of an object and everything it owns.
void CollectTexts(QObject& object, const QString& path, TTexts& texts)
{
  if (auto* action = qobject_cast<QAction*>(&object)) {
    if (!action->isSeparator()) {
      Add(texts, path + ".text", action->text());
      Add(texts, path + ".toolTip", action->toolTip());
      Add(texts, path + ".statusTip", action->statusTip());
    }
  } else if (auto* widget = qobject_cast<QWidget*>(&object)) {
    if (widget->isWindow()) Add(texts, path + ".windowTitle", widget->windowTitle());
    if (auto* menu = qobject_cast<QMenu*>(widget)) Add(texts, path + ".title", menu->title());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) Add(texts, path + ".text", button->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) Add(texts, path + ".text", label->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget)) Add(texts, path + ".title", group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) Add(texts, path + ".placeholder", edit->placeholderText());
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable()) {
      for (int i = 0; i < combo->count(); ++i) Add(texts, path + ".item" + QString::number(i), combo->itemText(i));
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
      for (int i = 0; i < list->count(); ++i) Add(texts, path + ".item" + QString::number(i), list->item(i)->text());
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) Add(texts, path + ".tab" + QString::number(i), tabs->tabText(i));
    }
    Add(texts, path + ".toolTip", widget->toolTip());
  }
  int index = 0;
  for (QObject* child : object.children()) {
    const QString name = child->objectName().isEmpty() ? QString::number(index) : child->objectName();
    ++index;
    CollectTexts(*child, path + "/" + name, texts);
  }
}

bool IsOurs(const QWidget& window) { return QString(window.metaObject()->className()).startsWith("vt::"); }

QSet<QWidget*> VisibleWindows()
{
  QSet<QWidget*> windows;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) windows.insert(window);
  return windows;
}

// Walks and closes the windows of ours that appear while `run` runs, modal ones as they come up.
void WalkWindowsOpenedBy(const std::function<void()>& run, const QString& path, TTexts& texts)
{
  const QSet<QWidget*> before = VisibleWindows();
  int opened = 0;
  const auto walk = [&](QWidget& window) {
    if (IsOurs(window)) {
      CollectTexts(window, path + "/" + QString::number(opened++) + window.metaObject()->className(), texts);
    }
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
      dialog->reject();
    } else {
      window.close();
    }
  };
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) walk(*modal);
  });
  poll.start();
  run();
  poll.stop();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  for (QWidget* window : VisibleWindows())
    if (!before.contains(window)) walk(*window);
}

class TranslatedWindowsTest : public testing::Test {
protected:
  void SetUp() override
  {
    QSettings(QStringLiteral("Kelmaro"), QStringLiteral("VantrelTranslatedWindows")).clear();
    settings_ = std::make_unique<TProgramSetupRegistry>(SettingsOrganisation, "VantrelTranslatedWindows");
    settings_->WriteBool(SettingKey::ShowPleaseSupport, false);
    TDiagramContainer document;
    (*(*document[0])[0]).AddObject(std::make_unique<TTextObject>("hello"));
    document_ = folder_.filePath("plan.vtl");
    document.SaveToFile(QFile::encodeName(document_).toStdString());
  }
  void TearDown() override { ResetTranslation(); }

  // Every window the program shows, as far as its commands reach.
  TTexts WalkProgram()
  {
    TTexts texts;
    TProgramStart start = StartProgram({document_}, *settings_);
    TMainForm& window = *start.Window;
    window.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    if (TDiagramLayer* layer = window.ActiveLayer(); layer && layer->Count() > 0) window.SetActiveObject((*layer)[0]);
    window.UpdateUiState();
    CollectTexts(window, "MainForm", texts);

    test::TUrlRecorder https("https"), http("http"), mail("mailto"), file("file");
    for (QAction* action : window.Actions().All()) {
      if (action->objectName() == "ExitAction" || !action->isEnabled()) continue;
      WalkWindowsOpenedBy([&] { action->trigger(); }, action->objectName(), texts);
    }
    // The windows of the first start and of the options.
    TLanguageFolders folders = DefaultLanguageFolders();
    WalkWindowsOpenedBy([&] { ShowLanguageSelector(true, *settings_, folders); }, "LanguageSelector", texts);
    WalkWindowsOpenedBy([&] { AssociateFileFormats(ProgramFormatsFilter(), {0, 0}, true, true); },
                        "FormatAssociation", texts);
    // The recovery offer after a crash, with a copy of a document never saved (and no time, which the
    // locale would write).
    std::vector<TRecoveryOrphan> orphans(1);
    const TRecoveryFolder recovery(folder_.filePath("recovery"));
    WalkWindowsOpenedBy(
        [&] {
          TRecoveryWindow(orphans, recovery, [](TRecoveryOrphan&) { return false; }, "Signal: SIGSEGV", &window)
              .exec();
        },
        "RecoveryWindow", texts);
    return texts;
  }

  QTemporaryDir folder_;
  QString document_;
  std::unique_ptr<TProgramSetupRegistry> settings_;
};

TEST_F(TranslatedWindowsTest, NoEnglishTextIsLeftInGerman)
{
  const TTexts english = WalkProgram();
  LoadTextTranslation(VT_SOURCE_DIR "/languages/0407_Deutsch.lrs.txt", VT_LANGUAGE_DIR "/Vantrel.drc");
  const std::shared_ptr<const TTranslationManager> german = CurrentTranslation();
  ASSERT_TRUE(german);
  const TTexts translated = WalkProgram();

  // Words that German writes as English does ("OK", "Zoom"), alone or within a longer text made of pieces
  // ("Version 0.1"), and the program's name (the test program's here).
  QStringList sameInGerman{QStringLiteral("Vantrel"), QStringLiteral("Version"), QApplication::applicationName()};
  for (const auto& [where, text] : english) {
    const std::string plain = text.toStdString();
    const std::string* wanted = german->FindTranslation(plain);
    if (wanted && *wanted == plain) sameInGerman.append(text);
  }
  const auto madeOfSameWords = [&](const QString& text) {
    return std::any_of(sameInGerman.begin(), sameInGerman.end(),
                       [&](const QString& word) { return text.contains(word); });
  };

  QStringList leftInEnglish;
  QStringList untranslated;
  for (const auto& [where, text] : translated) {
    const std::string plain = text.toStdString();
    const std::string* wanted = german->FindTranslation(plain);
    if (wanted && *wanted != plain) {
      leftInEnglish.append(where + ": " + text);
    } else if (!wanted && english.contains(where) && english.at(where) == text && !madeOfSameWords(text) &&
               !where.contains("RecentFilesMenu") && !where.contains("LanguageList") &&
               !where.contains("SpellCheckForm/LanguageBox")) {
      untranslated.append(where + ": " + text);
    }
  }
  EXPECT_GT(translated.size(), 200u) << "the walk found the windows";
  EXPECT_TRUE(leftInEnglish.isEmpty()) << "English texts that the catalogue translates:\n"
                                       << leftInEnglish.join('\n').toStdString();
  EXPECT_TRUE(untranslated.isEmpty()) << "Texts that read the same in German without a translation (shown "
                                         "without UiText, or missing from the catalogue or the German file):\n"
                                      << untranslated.join('\n').toStdString();
}

TEST_F(TranslatedWindowsTest, TheMainWindowTakesTheTextsKeyedToItsCommands)
{
  QTemporaryDir folder;
  const QString table = folder.filePath("0406_Dansk.lrs.txt");
  QFile file(table);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("&Save\tGem\tTMainForm: SaveAction.Caption\n");
  file.close();
  LoadTextTranslation(table, VT_LANGUAGE_DIR "/Vantrel.drc");
  TProgramStart start = StartProgram({}, *settings_);
  EXPECT_EQ(start.Window->Actions()["SaveAction"]->text(), "Gem");
  EXPECT_EQ(start.Window->Actions()["OpenAction"]->text(), "&Open...");
}

} // namespace
} // namespace vt
