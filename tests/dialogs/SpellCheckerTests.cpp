// The spell check window over a small document: the walk and its order, each decision, replacements that
// change a text's length in the middle of the scan, the look-up, the settings, and closing during a check.
#include "dialogs/SpellChecker.h"

#include "model/DiagramContainer.h"
#include "objects/GroupObject.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"
#include "services/SettingsKeys.h"
#include "tests/dialogs/SpellCheckDriver.h"
#include "tests/spell/SpellTestSupport.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::TSpellCheckDriver;

// The document the window checks, and what the check asked of the main window.
class TFakeHost : public ISpellCheckHost {
public:
  // The window keeps working on this document for as long as the fixture lives, so tests may add
  // or change objects between two checks of the same form.
  TDiagramContainer Document_;
  TDiagramLayer* Active = nullptr;
  QStringList Shown;  // "page N" for each page shown, "repaint" for each repaint after a replacement

  TDiagramContainer& Document() override { return Document_; }
  TDiagramLayer* ActiveLayer() override { return Active; }
  void ShowPage(int index) override { Shown << QStringLiteral("page %1").arg(index); }
  void RepaintView() override { Shown << QStringLiteral("repaint"); }
};

TTextObject& AddText(TBaseObjectList& layer, const std::string& text)
{
  // AddObject takes ownership and gives back the index of the new object, which is looked up at
  // once. The cast holds because the object at that index was created as a TTextObject here. The
  // layer owns the object, so the reference must not outlive it.
  return static_cast<TTextObject&>(*layer[layer.AddObject(std::make_unique<TTextObject>(text))]);
}

class SpellCheckerTest : public testing::Test {
protected:
  void SetUp() override
  {
    // Only these words pass the check, so every other word in a test's text is a deliberate stop.
    // The \xE9 byte is an e with an acute accent in Windows-1252: the accented word is known,
    // while plain "cafe" is not.
    dictionaries_.Write("english.1-0-0.dic", "the\ncat\nsat\non\nmat\nhello\nworld\nword\nwrong\nhere\ncaf\xE9\n");
    dictionaries_.Write("german.1-0-0.dic", "hallo\nwelt\n");
    // The running test's name is part of the application name, so tests do not see each other's
    // settings. The clearing has to come before the dictionary setting is written below, or it
    // would remove that too.
    const std::string application = std::string("VantrelSpellCheck_") +
                                    testing::UnitTest::GetInstance()->current_test_info()->name();
    QSettings(QStringLiteral("Kelmaro"), QString::fromStdString(application)).clear();
    settings_ = std::make_unique<TProgramSetupRegistry>(SettingsOrganisation, application);
    settings_->WriteString(SettingKey::Dictionary, "English");
    // Page 1 with two layers, page 2 with one; an empty global stencil.
    host_.Document_.New();
    host_.Document_[0]->Add(std::make_unique<TDiagramLayer>());
    host_.Document_.Add(std::make_unique<TDiagramPage>());
    host_.Document_[1]->Reset(nullptr);
    // A plain pointer into the document, so it can be set only after the pages and layers above
    // exist.
    host_.Active = Layer(0, 0);
  }

  // Both indexes count from 0: Layer(0, 1) is the second layer of the page that the comment in
  // SetUp calls page 1.
  TDiagramLayer* Layer(int page, int layer) { return (*host_.Document_[page])[layer]; }

  // The window is built on first use, so a test can still write dictionary files or fill the
  // document before it exists. Prepare and show run only at that moment: a test that closes the
  // window and wants it again has to call both itself.
  TSpellCheckForm& Form()
  {
    if (!form_) {
      form_ = std::make_unique<TSpellCheckForm>(
          host_, *settings_, TDictionaryFolders{{dictionaries_.Path().string()}, {}, user_.Path().string()});
      form_->Prepare();
      form_->show();
    }
    return *form_;
  }

  // Starts a check with the driver playing the user.
  void Check(TSpellCheckDriver& driver)
  {
    // The click returns only when the check is over, which the two expectations below rely on.
    // Meanwhile the driver's timer fires in the event loop that runs inside the click, and takes
    // the decisions there.
    Form().StartButton()->click();
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_FALSE(Form().Running());
  }

  // The driver has to be returned as an unnamed temporary. Its constructor connects the timer to a
  // lambda holding its own address, and this form of return builds it directly in the caller's
  // variable, so the address stays right. The lambda here reads form_ at each poll, so it also
  // follows a window that is created later.
  TSpellCheckDriver Driver() { return TSpellCheckDriver([this] { return form_.get(); }); }

  // The order of these members matters. They are destroyed from the last to the first, so the
  // window goes while the host, the settings and the user's folder still exist; it writes unsaved
  // added words to that folder as it goes.
  test::TTempFolder dictionaries_, user_;
  std::unique_ptr<TProgramSetupRegistry> settings_;
  TFakeHost host_;
  std::unique_ptr<TSpellCheckForm> form_;
};

TEST_F(SpellCheckerTest, TheWalkGoesOverTheStencilAndEveryPageInOrderIntoGroups)
{
  // The second layer is filled before the first, so the expected order can only come from the
  // layers' places in the page and not from the order of adding.
  AddText(*Layer(0, 1), "three");
  AddText(*Layer(0, 0), "one");
  auto group = std::make_unique<TGroupObject>();
  // A member without text comes before "two", so the walk has to pass over it and go on inside the
  // group.
  group->Members.AddObject(std::make_unique<TRectangleObject>());
  AddText(group->Members, "two");
  Layer(0, 0)->AddObject(std::move(group));
  AddText(*Layer(1, 0), "four");
  AddText(*host_.Document_.GlobalLayer, "zero");

  TSpellCheckDriver driver = Driver();
  // Stops are written into the same list as the host's page calls, which makes their order
  // relative to each other visible.
  driver.OnStop = [this](TSpellCheckForm&) { host_.Shown << QStringLiteral("stop"); };
  for (const char* word : {"zero", "one", "two", "three", "four"}) driver.At(word, TSpellCheckDriver::Ignore());
  Check(driver);
  // "zero" in the global stencil stops before any page is shown. Page 0 is then shown once for
  // "one", "two" and "three", and page 1 once for "four".
  EXPECT_EQ(host_.Shown, (QStringList{"stop", "page 0", "stop", "stop", "stop", "page 1", "stop"}));
  EXPECT_EQ(driver.Messages, QStringList{"Spell check complete."});
}

TEST_F(SpellCheckerTest, ActiveLayerOnlyChecksThatLayerWithoutSwitchingPages)
{
  AddText(*Layer(0, 0), "one");
  AddText(*Layer(0, 1), "three");
  AddText(*host_.Document_.GlobalLayer, "zero");
  // The active layer is not the first one. If "zero" or "one" were checked as well, it would stop
  // first and fail against the script's "three".
  host_.Active = Layer(0, 1);
  Form().ActiveLayerOnlyBox()->setChecked(true);
  TSpellCheckDriver driver = Driver();
  driver.At("three", TSpellCheckDriver::Ignore());
  Check(driver);
  EXPECT_TRUE(host_.Shown.isEmpty());
}

TEST_F(SpellCheckerTest, MarkupAndSymbolsDecideWhichWordsStop)
{
  // "abcd" stands between \S and \s and stops in neither case. The colour digits stay joined to
  // the word after them, so the check sees "00FF00green" as one word, and "linkk" is checked
  // although it follows \A.
  AddText(*Layer(0, 0), "\\Bhelo\\b \\S abcd \\s NASA iPod A4 x caf\xE9 cafe \\C00FF00green \\Alinkk");
  struct TCase {
    bool SkipSymbols;
    QStringList Stops;
  };
  // With symbols skipped, the words in capitals, in mixed case, with digits or of a single letter
  // drop out: NASA, iPod, A4, x and 00FF00green. The other three stop either way.
  const TCase cases[] = {
      {true, {"helo", "cafe", "linkk"}},
      {false, {"helo", "NASA", "iPod", "A4", "x", "cafe", "00FF00green", "linkk"}},
  };
  for (const TCase& c : cases) {
    Form().SkipSymbolsBox()->setChecked(c.SkipSymbols);
    TSpellCheckDriver driver = Driver();
    // Ignore leaves nothing behind in the window, so the second case can check the same text again
    // with the same form.
    for (const QString& word : c.Stops) driver.At(word, TSpellCheckDriver::Ignore());
    Check(driver);
    EXPECT_EQ(driver.Stops, c.Stops);
  }
}

TEST_F(SpellCheckerTest, AStopShowsTheWordItsObjectAndSuggestions)
{
  AddText(*Layer(0, 0), "Helo world").Name = "Greeting";
  TSpellCheckDriver driver = Driver();
  driver.OnStop = [](TSpellCheckForm& form) {
    EXPECT_EQ(form.LookUpLabel()->text(), "Not in dictionary:");
    EXPECT_EQ(form.StartButton()->text(), "&Ignore");
    EXPECT_EQ(form.ObjectLabel()->text(), "Greeting");
    EXPECT_EQ(form.TextLabel()->text(), "Helo world");
    // A failed ASSERT leaves only this lambda. The driver still takes the scripted Stop
    // afterwards, so the check ends instead of waiting forever.
    ASSERT_GE(form.ListBox()->count(), 1);
    // The dictionary holds "hello" in small letters; the suggestion takes over the capital of the
    // word in the text.
    EXPECT_EQ(form.ListBox()->item(0)->text(), "Hello");
    EXPECT_TRUE(form.IgnoreAllButton()->isEnabled() && form.AddButton()->isEnabled() && form.StopButton()->isEnabled());
    // Replace stays off as long as the edit still holds the word from the text, because there is
    // nothing to change yet.
    EXPECT_FALSE(form.ReplaceButton()->isEnabled());
    EXPECT_FALSE(form.LanguageBox()->isEnabled() || form.ActiveLayerOnlyBox()->isEnabled());
    // Typing a replacement enables Replace instead of Add.
    form.WordEdit()->setText("Hullo");
    EXPECT_TRUE(form.ReplaceButton()->isEnabled());
    EXPECT_FALSE(form.AddButton()->isEnabled());
  };
  // The driver reads the word before it calls OnStop, so it still compares "Helo" even though
  // OnStop has put "Hullo" into the edit.
  driver.At("Helo", TSpellCheckDriver::Stop());
  Check(driver);
  // Stop ends silently and leaves the window idle.
  EXPECT_TRUE(driver.Messages.isEmpty());
  EXPECT_EQ(Form().StartButton()->text(), "&Start");
  EXPECT_EQ(Form().LookUpLabel()->text(), "&Look up:");
  EXPECT_TRUE(Form().ObjectLabel()->text().isEmpty());
  for (QWidget* button : {(QWidget*)Form().ReplaceButton(), (QWidget*)Form().IgnoreAllButton(),
                          (QWidget*)Form().AddButton(), (QWidget*)Form().StopButton()}) {
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  }
  EXPECT_TRUE(Form().LanguageBox()->isEnabled() && Form().ActiveLayerOnlyBox()->isEnabled());
}

TEST_F(SpellCheckerTest, IgnoreIgnoreAllAndAdd)
{
  // Two equal texts show how far each decision reaches: in the second one only "foo" stops again,
  // while "bar" is on the skip list and "baz" is in the dictionary.
  for (const char* text : {"foo bar baz", "foo bar baz"}) AddText(*Layer(0, 0), text);
  {
    TSpellCheckDriver driver = Driver();
    driver.At("foo", TSpellCheckDriver::Ignore())
        .At("bar", TSpellCheckDriver::IgnoreAll())
        .At("baz", TSpellCheckDriver::Add())
        .At("foo", TSpellCheckDriver::Ignore());  // only Ignore lets the word stop again
    Check(driver);
  }
  {
    // The skip list holds for the next check too, until another dictionary is loaded; added words stay.
    TSpellCheckDriver again = Driver();
    again.At("foo", TSpellCheckDriver::Ignore()).At("foo", TSpellCheckDriver::Ignore());
    Check(again);
  }
  // Going to German and back loads the English dictionary anew, which empties the skip list. So
  // "bar" stops again below, but "baz", an added word, does not.
  Form().LanguageBox()->setCurrentText("German");
  Form().LanguageBox()->setCurrentText("English");
  TSpellCheckDriver reloaded = Driver();
  for (const char* word : {"foo", "bar", "foo", "bar"}) reloaded.At(word, TSpellCheckDriver::Ignore());
  Check(reloaded);
  EXPECT_EQ(reloaded.Stops, (QStringList{"foo", "bar", "foo", "bar"}));
}

TEST_F(SpellCheckerTest, ReplacementsChangeTheTextAndTheScanGoesOnAfterThem)
{
  TTextObject& first = AddText(*Layer(0, 0), "teh cat sat");
  // The scan has to move with the text. "wrng" covers positions 2 to 5 and "wrong" 2 to 6, so
  // going on from the old end, 6, would read the "g" as a word of its own. "hre" to "h" shifts the
  // rest the other way, by two.
  TTextObject& second = AddText(*Layer(0, 0), "\\Bwrng\\b wrd hre ok");
  second.Name = "Named by the user";
  TSpellCheckDriver driver = Driver();
  driver.At("teh", TSpellCheckDriver::Replace("the"))
      .At("wrng", TSpellCheckDriver::Replace("wrong"))  // longer
      .At("wrd", [](TSpellCheckForm& form) {              // a suggestion, double-clicked
        const QList<QListWidgetItem*> word = form.ListBox()->findItems("word", Qt::MatchExactly);
        ASSERT_EQ(word.size(), 1);
        // The signal is emitted directly, so the test does not depend on where the item is drawn
        // in the list.
        Q_EMIT form.ListBox()->itemDoubleClicked(word.front());
      })
      .At("hre", TSpellCheckDriver::Replace("h"))       // shorter
      .At("ok", TSpellCheckDriver::Replace("okay"));
  Check(driver);
  EXPECT_EQ(std::string(first.Text), "the cat sat");
  EXPECT_EQ(first.Name, "the cat sat");  // the name followed the text
  EXPECT_EQ(std::string(second.Text), "\\Bwrong\\b word h okay");
  EXPECT_EQ(second.Name, "Named by the user");
  // One repaint for each of the five replacements: teh, wrng, wrd, hre and ok. Counting only
  // "repaint" leaves the page entry in the same list out.
  EXPECT_EQ(host_.Shown.count("repaint"), 5);

  // A replaced word makes the result OK.
  Form().CloseButton()->click();
  EXPECT_EQ(Form().result(), QDialog::Accepted);
}

TEST_F(SpellCheckerTest, ClosingDuringACheckStopsItAndThenCloses)
{
  AddText(*Layer(0, 0), "foo bar");
  AddText(*Layer(1, 0), "baz");
  for (const TSpellCheckDriver::TDecision& close :
       {TSpellCheckDriver::Close(), TSpellCheckDriver::TDecision([](TSpellCheckForm& form) { form.close(); }),
        TSpellCheckDriver::TDecision([](TSpellCheckForm& form) { QTest::keyClick(&form, Qt::Key_Escape); })}) {
    // The form and host are shared by the three passes, so the page shown in the previous pass has
    // to be removed before the comparison below.
    host_.Shown.clear();
    TSpellCheckDriver driver = Driver();
    driver.At("foo", close);
    Check(driver);
    EXPECT_FALSE(Form().isVisible());
    // Nothing was replaced, so the result is Rejected whichever way the window was closed.
    EXPECT_EQ(Form().result(), QDialog::Rejected);
    EXPECT_TRUE(driver.Messages.isEmpty());
    EXPECT_EQ(host_.Shown, QStringList{"page 0"});  // the walk went no further
    // Form() prepares and shows the window only when it creates it, so the closed window is made
    // ready for the next pass here.
    Form().Prepare();
    Form().show();
  }
  // The window can go while nothing of the check is left on the stack.
  form_.reset();
}

TEST_F(SpellCheckerTest, LookUpListsSuggestionsAndSelectsAKnownWord)
{
  Form().WordEdit()->setText("helo");
  // Ignore All belongs to a stop; a look-up outside a check does not enable it.
  EXPECT_FALSE(Form().IgnoreAllButton()->isEnabled());
  ASSERT_EQ(Form().ListBox()->count(), 1);
  EXPECT_EQ(Form().ListBox()->item(0)->text(), "hello");
  // Suggestions for an unknown word are only listed. An item is selected when the typed word
  // itself is known, as with "Hello" below.
  EXPECT_EQ(Form().ListBox()->currentItem(), nullptr);

  Form().WordEdit()->setText("Hello");
  ASSERT_NE(Form().ListBox()->currentItem(), nullptr);
  EXPECT_EQ(Form().ListBox()->currentItem()->text(), "Hello");

  // Clicking a suggestion copies it; another language repeats the look-up.
  Form().WordEdit()->setText("wrd");
  Q_EMIT Form().ListBox()->itemClicked(Form().ListBox()->item(0));
  EXPECT_EQ(Form().WordEdit()->text(), "word");
  Form().WordEdit()->setText("halo");
  Form().LanguageBox()->setCurrentText("German");
  EXPECT_EQ(Form().Engine().Dictionary(), "German");
  // The single entry is the German one, so the list was filled anew and not extended.
  ASSERT_EQ(Form().ListBox()->count(), 1);
  EXPECT_EQ(Form().ListBox()->item(0)->text(), "hallo");
}

TEST_F(SpellCheckerTest, SettingsChooseTheDictionaryAndTheOptionsAndClosingStoresThem)
{
  struct TCase {
    const char* Dictionary;  // none: the setting is missing
    const char* Language;
    QString Selected;
  };
  const TCase cases[] = {
      {"German", "0409_English", "German"},
      {nullptr, "0407_german", "German"},     // the language's name, in any case
      {nullptr, "0409_English", "English"},
      {"Klingon", "0419_Russian", "English"},  // the first entry
  };
  for (const TCase& c : cases) {
    if (c.Dictionary) {
      settings_->WriteString(SettingKey::Dictionary, c.Dictionary);
    } else {
      // The value from SetUp or from the previous row is still stored, so it has to be deleted for
      // the language setting to decide.
      settings_->DeleteValue(SettingKey::Dictionary);
    }
    settings_->WriteString(SettingKey::Language, c.Language);
    // Each row needs its own Prepare, since this is where the window reads the changed settings.
    Form().Prepare();
    EXPECT_EQ(Form().LanguageBox()->currentText(), c.Selected) << c.Language;
  }
  EXPECT_TRUE(Form().SkipSymbolsBox()->isChecked());
  EXPECT_FALSE(Form().ActiveLayerOnlyBox()->isChecked());

  Form().SkipSymbolsBox()->setChecked(false);
  Form().ActiveLayerOnlyBox()->setChecked(true);
  Form().LanguageBox()->setCurrentText("German");
  Form().CloseButton()->click();
  // Each default passed here differs from the expected value, so a setting that was never stored
  // fails the test.
  EXPECT_EQ(settings_->ReadStringDefault(SettingKey::Dictionary, ""), "German");
  EXPECT_FALSE(settings_->ReadBoolDefault(SettingKey::SkipSymbols, true));
  EXPECT_TRUE(settings_->ReadBoolDefault(SettingKey::ActiveLayerOnly, false));
  Form().Prepare();
  EXPECT_FALSE(Form().SkipSymbolsBox()->isChecked());
  EXPECT_TRUE(Form().ActiveLayerOnlyBox()->isChecked());
}

TEST_F(SpellCheckerTest, AddedWordsAreWrittenWhenTheWindowClosesAndAFailureIsReported)
{
  AddText(*Layer(0, 0), "vantrel korrin");
  {
    TSpellCheckDriver driver = Driver();
    driver.At("vantrel", TSpellCheckDriver::Add()).At("korrin", TSpellCheckDriver::Add());
    Check(driver);
    Form().CloseButton()->click();
  }
  EXPECT_EQ(test::ReadFile(user_ / "english.user.dic"), "vantrel\nkorrin\n");

  // The user's folder cannot take the file: the closing says so, and the words are kept for later.
  std::filesystem::remove(user_ / "english.user.dic");
  // A folder with the file's name stands in the way, so the file cannot be written.
  std::filesystem::create_directory(user_ / "english.user.dic");
  Form().Prepare();
  Form().show();
  AddText(*Layer(0, 0), "pixmora");
  // This driver has to outlive the closing below, because its timer is what closes the box that
  // reports the failure.
  TSpellCheckDriver more = Driver();
  more.At("pixmora", TSpellCheckDriver::Add());
  Check(more);
  Form().CloseButton()->click();
  QTest::qWait(20);
  ASSERT_EQ(more.Messages.size(), 2);  // the end of the check, then the failure
  EXPECT_TRUE(more.Messages[1].startsWith("The words added to the dictionary could not be saved")) << more.Messages[1].toStdString();
  EXPECT_TRUE(Form().Engine().Modified());

  // Once the folder takes the file again, the window writes everything when it goes.
  std::filesystem::remove(user_ / "english.user.dic");
  // All three words are expected although the file was deleted: the engine kept them in memory,
  // and destroying the window writes the full list.
  form_.reset();
  EXPECT_EQ(test::ReadFile(user_ / "english.user.dic"), "vantrel\nkorrin\npixmora\n");
}

TEST_F(SpellCheckerTest, ADictionaryThatCannotBeReadKeepsTheCheckFromStarting)
{
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  // The file is written before the first Form() call, so the window finds it.
  dictionaries_.Write("broken.1-0-0.dic", std::string("a\0b", 3));
  AddText(*Layer(0, 0), "foo");
  // No driver exists yet to close a message box, so this choice must not wait for one.
  Form().LanguageBox()->setCurrentText("Broken");
  TSpellCheckDriver driver = Driver();
  Check(driver);
  // Gives the event loop time for the message to come up and for the driver to close it.
  QTest::qWait(20);
  ASSERT_EQ(driver.Messages.size(), 1);
  EXPECT_TRUE(driver.Messages[0].contains("is not a word list")) << driver.Messages[0].toStdString();
  EXPECT_TRUE(driver.Stops.isEmpty());
  EXPECT_EQ(Form().StartButton()->text(), "&Start");
  EXPECT_TRUE(Form().LanguageBox()->isEnabled());
}

} // namespace
} // namespace vt
