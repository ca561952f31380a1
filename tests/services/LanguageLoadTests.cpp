// Loading a language from the language folders into the running program, and applying it to windows.
#include "services/LanguageSelector.h"
#include "services/SettingsKeys.h"
#include "services/TranslationTools.h"
#include "services/BuildSettings.h"
#include "services/LanguageModule.h"

#include "foundation/Errors.h"
#include "tests/support/WidgetTestSupport.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {

// Windows of two levels, to see keys of the base class apply.
class TTestBaseForm : public TStyleForm {
  Q_OBJECT
public:
  using TStyleForm::TStyleForm;
};
class TTestForm : public TTestBaseForm {
  Q_OBJECT
public:
  TTestForm()
  {
    // The object names are what table keys refer to, as in "TTestForm: SaveLabel.Caption", so
    // renaming one here detaches its translation.
    setObjectName(QStringLiteral("TestForm"));
    setWindowTitle(QStringLiteral("Test"));
    Label = new QLabel(QStringLiteral("Save"), this);
    Label->setObjectName(QStringLiteral("SaveLabel"));
    Items = new QListWidget(this);
    Items->setObjectName(QStringLiteral("Items"));
    Items->addItem(QStringLiteral("Line 1"));
    // Same text as Label but no object name, so no key reaches it. It shows that windows are
    // translated by key and not by matching text.
    Unnamed = new QLabel(QStringLiteral("Save"), this);
  }
  QLabel* Label;
  QListWidget* Items;
  QLabel* Unnamed;
};

namespace {

// The map joins a constant to its source text through a number: sSave is 1 and 1 is "Save", so a
// table row keyed sSave translates "Save".
constexpr char Map[] = "#define sSave 1\n#define sOpen 2\nBEGIN\n1,\t\"Save\"\n2,\t\"Open\"\n";

class LanguageLoadTest : public testing::Test {
protected:
  void SetUp() override
  {
    // Stored settings outlive a test run, so they are emptied first. The unnamed object is
    // destroyed at the end of the statement, before the store below is opened.
    QSettings(QStringLiteral("Kelmaro"), QStringLiteral("VantrelLanguageTest")).clear();
    store_ = std::make_unique<TProgramSetupRegistry>(SettingsOrganisation, "VantrelLanguageTest");
    folders_.User = user_.path();
    folders_.Installed = installed_.path();
    folders_.MapFile = installed_.filePath(QStringLiteral("Vantrel.drc"));
    Write(folders_.MapFile, Map);
  }
  // The active translation belongs to the whole program, so without this reset it would leak into
  // the next test.
  void TearDown() override { ResetTranslation(); }

  // Opening for writing truncates an existing file, which lets a test replace a language file
  // under the same name. The file closes when the function returns, before anything loads it.
  static void Write(const QString& path, const std::string& content)
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.data(), static_cast<qint64>(content.size()));
  }
  // Builds a module stamped with the running program's version; an offset of 0 matches it, and 1
  // makes it belong to another minor version.
  static std::string Module(const std::string& table, int minorOffset)
  {
    const TProgramVersion v = ProgramVersion();
    return WriteLanguageModule(table, {v.Major, v.Minor + minorOffset, v.Release, v.Build});
  }
  // Loads the language of the setting; the messages it would show.
  std::vector<std::string> Load(const std::string& language)
  {
    // LoadLanguage takes the name from the store, so the setting must be written before the call.
    store_->WriteString(SettingKey::Language, language);
    std::vector<std::string> messages;
    LoadLanguage(store_.get(), folders_, [&](const std::string& m) { messages.push_back(m); });
    return messages;
  }
  std::string Setting() { return store_->ReadStringDefault(SettingKey::Language, "none"); }

  QTemporaryDir user_;
  QTemporaryDir installed_;
  TLanguageFolders folders_;
  std::unique_ptr<TProgramSetupRegistry> store_;
};

TEST_F(LanguageLoadTest, TheTableWinsOverTheModuleAndBothAreListed)
{
  Write(user_.filePath(QStringLiteral("0406_Danish.lrs.txt")), "Save\tGem\tsSave\n");
  // The offset of 1 makes this a module that would be refused with a message. The empty message
  // list below therefore shows that it is not even tried once the text table is found.
  Write(installed_.filePath(QStringLiteral("0406_Danish.lrs")), Module("Save\tModul\tsSave\n", 1));
  EXPECT_TRUE(Load("0406_Danish").empty());
  EXPECT_TRUE(TranslationActive());
  EXPECT_EQ(CurrentLanguage(), "0406_Danish");
  EXPECT_EQ(LookupString("Save"), "Gem");
  // The table has no row for "Open", so the lookup gives back the source text.
  EXPECT_EQ(LookupString("Open"), "Open");

  const std::vector<TInstalledLanguage> languages = InstalledLanguages(folders_);
  // The table and the module are listed separately under one name; English is the third entry and
  // needs no file.
  ASSERT_EQ(languages.size(), 3u);
  int danish = 0;
  for (const TInstalledLanguage& language : languages) {
    if (language.Name == "0406_Danish") {
      ++danish;
      EXPECT_EQ(language.DisplayName, "Dansk (Danmark)");
    }
  }
  EXPECT_EQ(danish, 2);
}

TEST_F(LanguageLoadTest, AModuleIsTakenOnlyFromThisProgramVersion)
{
  Write(installed_.filePath(QStringLiteral("0407_Deutsch.lrs")), Module("Save\tSpeichern\tsSave\n", 0));
  EXPECT_TRUE(Load("0407_Deutsch").empty());
  EXPECT_EQ(LookupString("Save"), "Speichern");
  // Drops the first translation, so that "Save" at the end cannot depend on what was loaded
  // before.
  ResetTranslation();

  Write(installed_.filePath(QStringLiteral("0407_Deutsch.lrs")), Module("Save\tSpeichern\tsSave\n", 1));
  EXPECT_EQ(Load("0407_Deutsch"), std::vector<std::string>{"Language file from other program version selected."});
  // A refused language is also replaced in the store, so the next start does not try it again.
  EXPECT_EQ(Setting(), "0409_English");
  EXPECT_EQ(CurrentLanguage(), "0409_English");
  EXPECT_EQ(LookupString("Save"), "Save");
}

TEST_F(LanguageLoadTest, ABrokenFileIsReportedAndTheLanguageInUseStays)
{
  Write(user_.filePath(QStringLiteral("0406_Danish.lrs.txt")), "Save\tGem\tsSave\n");
  ASSERT_TRUE(Load("0406_Danish").empty());
  // The first row is valid and the second cannot be decoded. If rows took effect while being read,
  // "Save" would already be "Speichern" when the error appears.
  Write(user_.filePath(QStringLiteral("0407_Deutsch.lrs.txt")), "Save\tSpeichern\tsSave\nOpen\t#999\tsOpen\n");
  const std::vector<std::string> messages = Load("0407_Deutsch");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Error loading language file: Error decoding \"#999\"")) << messages[0];
  EXPECT_NE(messages[0].find("(line 2)"), std::string::npos) << messages[0];
  EXPECT_EQ(LookupString("Save"), "Gem") << "the whole file is read before it replaces the language in use";
  EXPECT_EQ(CurrentLanguage(), "0406_Danish");
  // The setting and the language in use now differ: the store falls back to English while the
  // running program keeps Danish.
  EXPECT_EQ(Setting(), "0409_English");

  // A map that cannot be read is reported too.
  QFile::remove(folders_.MapFile);
  EXPECT_EQ(Load("0407_Deutsch").size(), 1u);
}

TEST_F(LanguageLoadTest, ASettingThatIsNoLanguageNameIsRefusedSilently)
{
  Write(user_.filePath(QStringLiteral("x.lrs.txt")), "Save\tGem\tsSave\n");
  // The names try path steps, a slash, a missing number and an empty name after the number. A file
  // for "x" does exist, so that refusal comes from the form of the name and not from a failed
  // search.
  for (const char* name : {"../x", "0406_../../x", "0406_Danish/x", "x", "0406_", "libfoo.so"}) {
    EXPECT_TRUE(Load(name).empty()) << name;
    EXPECT_EQ(Setting(), "0409_English") << name;
    EXPECT_FALSE(TranslationActive()) << name;
  }
  EXPECT_TRUE(Load("0406_Missing").empty()) << "a language without files";
  EXPECT_THROW(LoadLanguage(nullptr, folders_, [](const std::string&) {}), Exception);
}

TEST_F(LanguageLoadTest, WindowsTakeTheTextsKeyedToTheirProperties)
{
  // The part before the colon is the form class, followed by object and property. "#013#010"
  // stands for a carriage return and line feed, so the single list item becomes two.
  Write(user_.filePath(QStringLiteral("0406_Danish.lrs.txt")),
        "Save\tGem\tTTestForm: SaveLabel.Caption\n"
        "Test\tPrøve\tTTestBaseForm: TestBaseForm.Caption\n"
        "Line 1\tLinje 1#013#010Linje 2\tTTestForm: Items.Items.Strings\n");
  ASSERT_TRUE(Load("0406_Danish").empty());
  TTestForm form;
  form.show();
  EXPECT_EQ(form.Label->text(), "Gem");
  EXPECT_EQ(form.windowTitle(), "Prøve") << "the window is named after the base class for the base class's keys";
  // Asserted because item(1) is read next and would be null in a list of one.
  ASSERT_EQ(form.Items->count(), 2);
  EXPECT_EQ(form.Items->item(1)->text(), "Linje 2");
  EXPECT_EQ(form.Unnamed->text(), "Save");
}

TEST_F(LanguageLoadTest, TheSelectorStoresTheChoiceAndLoadsIt)
{
  Write(user_.filePath(QStringLiteral("0406_Danish.lrs.txt")), "Save\tGem\tsSave\n");
  // With both folders left empty there is nothing but English to offer, so the call returns false
  // without opening a window.
  EXPECT_FALSE(ShowLanguageSelector(false, *store_, TLanguageFolders{{}, {}, folders_.MapFile}))
      << "English alone is no choice";

  QStringList told;
  test::AnswerNextModal([&](QWidget& window) {
    auto& selector = static_cast<TLanguageSelectorForm&>(window);
    EXPECT_EQ(selector.windowTitle(), "Select program language");
    EXPECT_EQ(selector.LanguageList()->currentItem()->text(), "American English (United States)")
        << "without a setting, the system's language (C here), else English";
    selector.LanguageList()->setCurrentRow(1);
    ASSERT_EQ(selector.Chosen(), "0406_Danish");
    // Pressing OK opens the restart message while this callback is still running, so its answer
    // has to be queued before the click below.
    test::AnswerNextModal([&](QWidget& message) {
      QString text;
      for (const QLabel* label : message.findChildren<QLabel*>()) text += label->text();
      told.append(text);
      static_cast<QDialog&>(message).accept();
    });
    test::FindByText<QPushButton>(selector, "OK")->click();
  });
  store_->DeleteValue(SettingKey::Language);
  EXPECT_TRUE(ShowLanguageSelector(false, *store_, folders_));
  EXPECT_EQ(Setting(), "0406_Danish");
  // The new language is already in effect for lookups, although the message asks for a restart.
  EXPECT_EQ(LookupString("Save"), "Gem");
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains("Program must be restarted")) << told[0].toStdString();
}

} // namespace
} // namespace vt

#include "LanguageLoadTests.moc"
