// The Spell checker command in the main window: the pages shown in turn, the undo history and the
// modified mark after a replacement, the window kept between checks, discarded when the options choose
// another dictionary folder, and the message when there is no dictionary at all.
#include "MainWindowFixture.h"

#include "dialogs/DesignerSetup.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "model/DiagramContainer.h"
#include "objects/TextObject.h"
#include "services/SettingsKeys.h"
#include "tests/dialogs/SpellCheckDriver.h"
#include "tests/spell/SpellTestSupport.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vt::test {
namespace {

// Points the desktop's data folders somewhere empty for the time of a test: the user dictionaries go
// there, and no dictionary of the machine is found.
class TPrivateDataFolders {
public:
  TPrivateDataFolders() : home_(qgetenv("XDG_DATA_HOME")), dirs_(qgetenv("XDG_DATA_DIRS"))
  {
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder_ / "home"));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(folder_ / "dirs"));
  }
  ~TPrivateDataFolders()
  {
    qputenv("XDG_DATA_HOME", home_);
    qputenv("XDG_DATA_DIRS", dirs_);
  }

private:
  TTempFolder folder_;
  QByteArray home_, dirs_;
};

class SpellCheckCommandTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    dictionaries_.Write("english.1-0-0.dic", "the\ncat\nsat\n");
    Settings().WriteString(SettingKey::DictionaryPath, dictionaries_.Path().string());
    Settings().WriteString(SettingKey::Dictionary, "English");
  }

  void StartWith(const QStringList& pageTexts)
  {
    ASSERT_NE(Start(), nullptr);
    TDiagramContainer& document = Window().Document();
    for (int i = 0; i < pageTexts.size(); ++i) {
      if (i > 0) {
        auto page = std::make_unique<TDiagramPage>();
        page->Reset(nullptr);
        document.Add(std::move(page));
      }
      (*document[i])[0]->AddObject(std::make_unique<TTextObject>(pageTexts[i].toStdString()));
    }
    Window().Interaction().ActiveLayerChanged();
  }

  TSpellCheckForm* Form() { return Window().findChild<TSpellCheckForm*>(); }
  TSpellCheckDriver Driver() { return TSpellCheckDriver([this] { return Form(); }); }

  // Runs the command; in its window a check is started and, once it is over, the window closed.
  void CheckAndClose()
  {
    AnswerNextModal([](QWidget& window) {
      auto& form = dynamic_cast<TSpellCheckForm&>(window);
      form.StartButton()->click();
      if (form.isVisible()) form.CloseButton()->click();
    });
    Window().Actions()["SpellCheckAction"]->trigger();
    ProcessEvents();
  }

  std::string TextOnPage(int page) { return std::string(static_cast<TTextObject&>(*(*(*Window().Document()[page])[0])[0]).Text); }

  TPrivateDataFolders data_;
  TTempFolder dictionaries_;
};

TEST_F(SpellCheckCommandTest, AReplacementMarksTheDocumentAndStartsTheHistoryAgain)
{
  StartWith({"the cat", "teh cat"});
  TSpellCheckDriver driver = Driver();
  driver.OnStop = [this](TSpellCheckForm&) { EXPECT_EQ(Window().ActivePageIndex(), 1); };
  driver.At("teh", TSpellCheckDriver::Replace("the"));
  CheckAndClose();
  EXPECT_TRUE(driver.ScriptDone());
  EXPECT_EQ(driver.Messages, QStringList{"Spell check complete."});
  EXPECT_EQ(TextOnPage(1), "the cat");
  EXPECT_EQ(Window().ModifiedCount(), 1);
  const TUndoHistory& history = Window().Interaction().Undo().History();
  EXPECT_EQ(history.UndoCount(), 0);
  EXPECT_EQ(history.SnapshotCount(), 1);
}

TEST_F(SpellCheckCommandTest, NothingReplacedLeavesTheDocumentUnmodifiedAndTheWindowIsKept)
{
  StartWith({"the dog"});
  {
    TSpellCheckDriver driver = Driver();
    driver.At("dog", TSpellCheckDriver::Close());  // closing in the middle of the check
    CheckAndClose();
    EXPECT_TRUE(driver.ScriptDone());
  }
  EXPECT_EQ(Window().ModifiedCount(), 0);
  TSpellCheckForm* kept = Form();
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(kept->isVisible());

  // Reopened, the same window checks again from the start.
  TSpellCheckDriver again = Driver();
  again.At("dog", TSpellCheckDriver::Add());
  CheckAndClose();
  EXPECT_TRUE(again.ScriptDone());
  EXPECT_EQ(Form(), kept);
  EXPECT_EQ(Window().ModifiedCount(), 0);
}

TEST_F(SpellCheckCommandTest, ChoosingAnotherDictionaryFolderInTheOptionsDiscardsTheWindow)
{
  StartWith({"kat"});
  {
    TSpellCheckDriver driver = Driver();
    driver.At("kat", TSpellCheckDriver::Ignore());
    CheckAndClose();
  }
  ASSERT_NE(Form(), nullptr);

  TTempFolder other;
  const std::string dutch = other.Write("dutch.1-0-0.dic", "kat\n");
  AnswerNextModal([dutch](QWidget& options) {
    AnswerNextModal([dutch](QWidget& window) {
      auto& dialog = dynamic_cast<QFileDialog&>(window);
      auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
      edit->setText(QString::fromStdString(dutch));
      QTest::keyClick(edit, Qt::Key_Return);
    });
    dynamic_cast<TDesignerSetupForm&>(options).DictionaryPathButton()->click();
    FindByText<QPushButton>(options, QStringLiteral("OK"))->click();
  });
  Window().Actions()["OptionsAction"]->trigger();
  ProcessEvents();
  EXPECT_EQ(Form(), nullptr);

  // The new window lists the new folder's word list, which knows the word.
  Settings().WriteString(SettingKey::Dictionary, "Dutch");
  TSpellCheckDriver driver = Driver();
  CheckAndClose();
  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(Form()->Engine().Dictionary(), "Dutch");
  EXPECT_TRUE(driver.Stops.isEmpty());
  EXPECT_EQ(driver.Messages, QStringList{"Spell check complete."});
}

TEST_F(SpellCheckCommandTest, WithoutAnyDictionaryTheUserIsToldWhereTheyComeFrom)
{
  std::filesystem::remove(dictionaries_ / "english.1-0-0.dic");
  StartWith({"anything"});
  Window().Actions()["SpellCheckAction"]->trigger();
  ProcessEvents();
  EXPECT_EQ(Prompts().Errors, QStringList{"No dictionaries installed or dictionary path not set in the Options dialog."});
  EXPECT_EQ(Form(), nullptr);
}

} // namespace
} // namespace vt::test
