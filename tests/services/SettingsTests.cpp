/*
 * Checks the settings store and the code that keeps options, input limits and window placement in
 * it. Most tests write values through one store object, then read them back through a second one
 * on the same organisation and application name, so the values must survive outside the first
 * object. Wrong types, damaged numbers and missing names are stored on purpose to pin down which
 * default or limit takes their place. The input limits are read back through global functions
 * instead, and their test has to put the defaults back. The window tests build on the same fixture
 * and work with windows that are never shown.
 */
#include "services/Settings.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"

#include <QRect>
#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vt {
namespace {

// Each test works on a store of its own application name in the private settings folder.
class SettingsTest : public testing::Test {
protected:
  // The name holds the test's name but not its suite's, so a SettingsTest and a
  // WindowPlacementTest of the same name would share a store. Clearing it first removes what an
  // earlier run left behind; otherwise the tests for missing values could find some.
  void SetUp() override
  {
    application_ = std::string("VantrelTest_") + testing::UnitTest::GetInstance()->current_test_info()->name();
    QSettings(QString::fromStdString(std::string(SettingsOrganisation)), QString::fromStdString(application_)).clear();
    store_ = std::make_unique<TProgramSetupRegistry>(SettingsOrganisation, application_);
  }

  TProgramSetupRegistry& Store() { return *store_; }
  // Flushes first, so that the new object finds what has been written so far. The first store
  // stays open beside it, and the caller owns the new one.
  std::unique_ptr<TProgramSetupRegistry> Reopen(bool readOnly = false)
  {
    store_->Flush();
    return std::make_unique<TProgramSetupRegistry>(SettingsOrganisation, application_, readOnly);
  }

  std::string application_;
  std::unique_ptr<TProgramSetupRegistry> store_;
};

TEST_F(SettingsTest, ValuesComeBackWithTheirTypesAfterReopening)
{
  // Zero, 0xFF, a line end and an equals sign are bytes that a text settings file could cut off or
  // misread if they were not escaped.
  const unsigned char blob[] = {0, 1, 2, 0xFF, '\n', '='};
  Store().WriteString("Text", "Grüße, Welt\nzweite Zeile");
  Store().WriteInteger("Negative", -123456);
  Store().WriteInteger("Largest", std::numeric_limits<std::int32_t>::max());
  Store().WriteBool("Flag", true);
  // 0.1 has no exact binary form, so the exact comparison below fails if the value is rounded on
  // its way through the store.
  Store().WriteFloat("Scale", 0.1);
  Store().WriteBinary("Blob", blob, sizeof blob);

  const auto reopened = Reopen();
  EXPECT_EQ(reopened->ReadStringValue("Text"), "Grüße, Welt\nzweite Zeile");
  EXPECT_EQ(reopened->ReadIntegerValue("Negative"), -123456);
  EXPECT_EQ(reopened->ReadIntegerValue("Largest"), std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(reopened->ReadBoolValue("Flag"));
  EXPECT_EQ(reopened->ReadIntegerValue("Flag"), 1) << "Booleans are stored as integers";
  EXPECT_EQ(reopened->ReadFloatDefault("Scale", 7), 0.1) << "a double keeps all its bits";
  // The buffer is larger than the data: ReadBinary must return the 6 bytes stored, not the 16
  // bytes offered.
  unsigned char back[16] = {};
  ASSERT_EQ(reopened->ReadBinary("Blob", back, sizeof back), sizeof blob);
  EXPECT_EQ(std::memcmp(back, blob, sizeof blob), 0);
}

TEST_F(SettingsTest, BooleansWrittenByHandAsTextAreRead)
{
  {
    // The inner block matters: QSettings writes its pending changes when it is destroyed, which
    // has to happen before Reopen builds the store that reads them.
    QSettings byHand(QString::fromStdString(std::string(SettingsOrganisation)), QString::fromStdString(application_));
    byHand.setValue("On", "true");
    byHand.setValue("Off", " FALSE ");
    byHand.setValue("Neither", "yes");
  }
  const auto reopened = Reopen();
  // Each default is the opposite of the stored value, so a read that fails and returns its default
  // cannot pass. " FALSE " also shows that blanks around the word and capitals do not matter.
  EXPECT_TRUE(reopened->ReadBoolDefault("On", false));
  EXPECT_FALSE(reopened->ReadBoolDefault("Off", true));
  EXPECT_TRUE(reopened->ReadBoolDefault("Neither", true)) << "other text is no Boolean";
  std::int32_t number = 0;
  EXPECT_FALSE(reopened->ReadInteger("On", number)) << "nor an integer";
  reopened->WriteBool("On", false);
  EXPECT_EQ(reopened->ReadIntegerValue("On"), 0) << "written values stay integers";
}

TEST_F(SettingsTest, AValueOfAnotherTypeCountsAsMissing)
{
  Store().WriteString("Word", "0409_English");
  // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would read as 0, so the default 5
  // below shows that the range is checked before the conversion.
  Store().WriteString("Overflow", "4294967296");
  Store().WriteInteger("Number", 42);
  Store().WriteBinary("FourBytes", "abcd", 4);
  const auto store = Reopen();

  EXPECT_EQ(store->ReadIntegerDefault("Word", 5), 5);
  EXPECT_EQ(store->ReadIntegerDefault("Overflow", 5), 5);
  EXPECT_TRUE(store->ReadBoolDefault("Word", true));
  // An integer is not widened to a float: 42 is stored, yet the default 2.5 comes back.
  EXPECT_EQ(store->ReadFloatDefault("Number", 2.5), 2.5);
  EXPECT_EQ(store->ReadFloatDefault("FourBytes", 2.5), 2.5) << "only exactly 8 bytes are a float";
  EXPECT_EQ(store->ReadStringDefault("FourBytes", "none"), "none");
  EXPECT_EQ(store->ReadIntegerDefault("Missing", -1), -1);
  char small[2];
  EXPECT_EQ(store->ReadBinary("FourBytes", small, sizeof small), 0u) << "data larger than the buffer";
}

TEST_F(SettingsTest, MissingValuesRaiseWithTheClassAndName)
{
  // EXPECT_THROW sees only the type of the exception, so the first case catches it by hand to
  // compare the whole message. FAIL leaves the test if nothing is thrown.
  try {
    Store().ReadIntegerValue("NoSuchValue");
    FAIL() << "no error raised";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TProgramSetupRegistry: Value not found: NoSuchValue");
  }
  EXPECT_THROW(Store().ReadStringValue("NoSuchValue"), Exception);
  EXPECT_THROW(Store().ReadBoolValue("NoSuchValue"), Exception);
}

TEST_F(SettingsTest, DeleteTellsWhetherTheValueExisted)
{
  Store().WriteInteger("Zoom", 150);
  EXPECT_TRUE(Store().ValueExists("Zoom"));
  EXPECT_TRUE(Store().DeleteValue("Zoom"));
  EXPECT_FALSE(Store().ValueExists("Zoom"));
  EXPECT_FALSE(Store().DeleteValue("Zoom"));
}

TEST_F(SettingsTest, AReadOnlyStoreReadsButRefusesWrites)
{
  Store().WriteInteger("Zoom", 150);
  const auto readOnly = Reopen(true);
  EXPECT_EQ(readOnly->ReadIntegerDefault("Zoom", 100), 150);
  EXPECT_THROW(readOnly->WriteInteger("Zoom", 1), Exception);
  EXPECT_THROW(readOnly->DeleteValue("Zoom"), Exception);
  // This name was never stored, so the refusal does not depend on there being a value to
  // overwrite.
  EXPECT_THROW(readOnly->WriteFloat("PrintScaling", 1), Exception);
}

TEST_F(SettingsTest, AFirstStartGivesTheDefaultOptions)
{
  // The fields start with values that are not the defaults. Loading from an empty store has to
  // overwrite them, not leave alone the fields for which nothing is stored.
  TDesignerSetup setup;
  setup.GridX = 99;
  setup.ShowGrid = true;
  LoadDesignerSetup(setup, Store());
  EXPECT_EQ(setup.DisplayUnits, 0);
  EXPECT_EQ(setup.GridX, 2520);
  EXPECT_EQ(setup.GridY, 2520);
  EXPECT_FALSE(setup.ShowGrid);
  EXPECT_FALSE(setup.ReversePrint);
  EXPECT_EQ(setup.UndoHistory, 5);
  EXPECT_EQ(setup.ClipboardScale, 1);
  EXPECT_TRUE(setup.Antialiasing);
  EXPECT_EQ(setup.PrintScaling, 1.0);
  EXPECT_EQ(setup.DictionaryPath, ProgramFolder());
  EXPECT_EQ(Store().ReadStringDefault(SettingKey::Language, SettingDefault::Language), "0409_English");
}

TEST_F(SettingsTest, OptionsSurviveASaveAndLoad)
{
  // The values differ from the defaults of a first start, so a field that saving or loading
  // forgets shows up in the comparison. UndoHistory 0 is a valid choice and must not be taken for
  // a missing value.
  TDesignerSetup saved;
  saved.DisplayUnits = 5;
  saved.GridX = 889;
  saved.GridY = 64008;
  saved.ShowGrid = true;
  saved.ReversePrint = true;
  saved.UndoHistory = 0;
  saved.ClipboardScale = 4;
  saved.Antialiasing = false;
  saved.DictionaryPath = "/usr/share/vantrel/dictionaries";
  saved.PrintScaling = 0.75;
  SaveDesignerSetup(saved, Store());

  TDesignerSetup loaded;
  LoadDesignerSetup(loaded, *Reopen());
  EXPECT_EQ(loaded, saved);
}

TEST_F(SettingsTest, DamagedOptionsFallBackToUsableValues)
{
  // Two kinds of repair are at work: a grid of 0 or -7 is raised to the smallest usable value, 1,
  // while the other options return to their defaults. DisplayUnits 6 lies just past the 5 that the
  // test above saves and loads.
  Store().WriteInteger(SettingKey::GridX, 0);
  Store().WriteInteger(SettingKey::GridY, -7);
  Store().WriteInteger(SettingKey::DisplayUnits, 6);
  Store().WriteInteger(SettingKey::UndoHistory, -1);
  Store().WriteInteger(SettingKey::ClipboardScale, 0);
  Store().WriteString(SettingKey::Antialiasing, "yes");
  // Ordered comparisons with NaN are false, so a check for "zero or less" alone would let it
  // through to the printing scale.
  Store().WriteFloat(SettingKey::PrintScaling, std::nan(""));
  TDesignerSetup setup;
  LoadDesignerSetup(setup, Store());
  EXPECT_EQ(setup.GridX, 1) << "a grid below 1 becomes 1";
  EXPECT_EQ(setup.GridY, 1);
  EXPECT_EQ(setup.DisplayUnits, 0);
  EXPECT_EQ(setup.UndoHistory, 5);
  EXPECT_EQ(setup.ClipboardScale, 1);
  EXPECT_TRUE(setup.Antialiasing);
  EXPECT_EQ(setup.PrintScaling, 1.0);

  // HUGE_VAL is infinity here: a scale that passes a test for being positive but still cannot be
  // used.
  for (double scaling : {-2.0, 0.0, HUGE_VAL}) {
    Store().WriteFloat(SettingKey::PrintScaling, scaling);
    LoadDesignerSetup(setup, Store());
    EXPECT_EQ(setup.PrintScaling, 1.0) << scaling;
  }
}

TEST_F(SettingsTest, TheInputLimitsComeFromTheSettings)
{
  const struct {
    const char* what;
    std::int32_t pictureMpx, documentMb;  // 0: not stored
    int64_t picture, document;
  } cases[] = {
      {"nothing stored", 0, 0, DefaultPictureLimit, DefaultDocumentLimit},
      {"stored", 16, 64, 16 * LimitUnit, 64 * LimitUnit},
      {"unusable values", -3, -1, DefaultPictureLimit, DefaultDocumentLimit},
  };
  for (const auto& c : cases) {
    // Both values are removed before each row, because a row with 0 writes nothing and would
    // otherwise see the numbers of the row before.
    Store().DeleteValue(SettingKey::MaxPictureMpx);
    Store().DeleteValue(SettingKey::MaxDocumentMB);
    if (c.pictureMpx) Store().WriteInteger(SettingKey::MaxPictureMpx, c.pictureMpx);
    if (c.documentMb) Store().WriteInteger(SettingKey::MaxDocumentMB, c.documentMb);
    ApplyInputLimitSettings(Store());
    EXPECT_EQ(PictureLimit(), c.picture) << c.what;
    EXPECT_EQ(DocumentLimit(), c.document) << c.what;
  }
  // The limits belong to the whole program, not to the store, so they would stay in force for the
  // tests that run after this one.
  SetPictureLimit(DefaultPictureLimit);
  SetDocumentLimit(DefaultDocumentLimit);
}

// Two coordinates share one 32-bit integer. For (-8, -30) the halves are 0xFFF8 and 0xFFE2, giving
// 0xFFE2FFF8: the sign bits of the low value must be masked off or they would overwrite the high
// half, and unpacking must extend each sign again. 40000 does not fit into 16 signed bits and
// becomes 32767; without the clamp it would come back as -25536.
TEST(CoordinatePairTest, HalvesAreSigned16BitAndClamped)
{
  struct Case { int low, high, wantLow, wantHigh; };
  const Case cases[] = {
      {100, 200, 100, 200},   {-8, -30, -8, -30},         {0, -1, 0, -1},
      {32767, -32768, 32767, -32768}, {40000, -40000, 32767, -32768},
  };
  for (const Case& c : cases) {
    int low = 0, high = 0;
    UnpackCoordinatePair(PackCoordinatePair(c.low, c.high), low, high);
    EXPECT_EQ(low, c.wantLow) << c.low;
    EXPECT_EQ(high, c.wantHigh) << c.high;
  }
  EXPECT_EQ(PackCoordinatePair(0x12, 0x34), 0x00340012) << "the first value takes the low half";
}

// The screen is passed in as a fixed rectangle, so the results do not depend on the display the
// tests run on. Its columns run from 0 to 1279 and its rows from 0 to 1023.
class WindowPlacementTest : public SettingsTest {
protected:
  const QRect screen_{0, 0, 1280, 1024};
};

TEST_F(WindowPlacementTest, APlacementComesBack)
{
  QWidget saved;
  saved.move(120, 80);
  saved.resize(640, 480);
  SaveWindowPlacement(saved, Store());
  EXPECT_FALSE(Store().ReadBoolValue(SettingKey::IsMaximized));

  QWidget restored;
  EXPECT_TRUE(RestoreWindowPlacement(restored, Store(), screen_));
  EXPECT_EQ(restored.pos(), QPoint(120, 80));
  EXPECT_EQ(restored.size(), QSize(640, 480));
  EXPECT_FALSE(restored.isMaximized());
}

TEST_F(WindowPlacementTest, AMaximizedWindowKeepsItsLastNormalPlacement)
{
  // A position from an earlier normal state is planted first. Saving the maximized window may set
  // the flag but must leave this position alone, so that there is a normal place to return to.
  Store().WriteInteger(SettingKey::TopLeft, PackCoordinatePair(5, 6));
  QWidget window;
  window.setWindowState(Qt::WindowMaximized);
  SaveWindowPlacement(window, Store());
  EXPECT_TRUE(Store().ReadBoolValue(SettingKey::IsMaximized));
  EXPECT_EQ(Store().ReadIntegerValue(SettingKey::TopLeft), PackCoordinatePair(5, 6));

  QWidget restored;
  EXPECT_TRUE(RestoreWindowPlacement(restored, Store(), screen_));
  EXPECT_TRUE(restored.windowState() & Qt::WindowMaximized);
}

TEST_F(WindowPlacementTest, APositionOffTheScreenIsIgnoredButTheSizeApplies)
{
  Store().WriteBool(SettingKey::IsMaximized, false);
  // Column 1280 is the first one right of the screen, so the position is dropped. The false result
  // reports that, although the size is still applied.
  Store().WriteInteger(SettingKey::TopLeft, PackCoordinatePair(1280, 10));
  Store().WriteInteger(SettingKey::WidthHeight, PackCoordinatePair(300, 200));
  QWidget window;
  window.move(50, 60);
  EXPECT_FALSE(RestoreWindowPlacement(window, Store(), screen_));
  EXPECT_EQ(window.pos(), QPoint(50, 60));
  EXPECT_EQ(window.size(), QSize(300, 200));
}

// The size decides whether a window is off the screen. At left -400 with width 400 it covers
// columns -400 to -1 and moves to 0; at -399 it still reaches column 0 and stays. The same holds
// for top -199 with height 200, which still reaches row 0. Only the coordinate that is off is
// changed: 30 and 20 are kept.
TEST_F(WindowPlacementTest, AWindowEntirelyLeftOfOrAboveTheScreenComesBackToItsEdge)
{
  struct Case { int left, top; QPoint want; };
  const Case cases[] = {
      {-400, 30, {0, 30}},    // wholly left of the screen
      {20, -300, {20, 0}},    // wholly above
      {-399, -199, {-399, -199}}, // a corner still on the screen stays
  };
  for (const Case& c : cases) {
    Store().WriteInteger(SettingKey::TopLeft, PackCoordinatePair(c.left, c.top));
    Store().WriteInteger(SettingKey::WidthHeight, PackCoordinatePair(400, 200));
    QWidget window;
    RestoreWindowPlacement(window, Store(), screen_);
    EXPECT_EQ(window.pos(), c.want) << c.left << "," << c.top;
  }
}

TEST_F(WindowPlacementTest, ADamagedSizeIsIgnored)
{
  // One bad half spoils the pair: the height 300 is usable by itself, but with a width of -5
  // neither is applied.
  Store().WriteInteger(SettingKey::WidthHeight, PackCoordinatePair(-5, 300));
  QWidget window;
  window.resize(250, 150);
  RestoreWindowPlacement(window, Store(), screen_);
  EXPECT_EQ(window.size(), QSize(250, 150));
}

} // namespace
} // namespace vt
