/*
 * Checks the main window from the outside: how it starts, what it reads from and writes to the
 * settings, and how its menus, buttons and status bar follow the document. A test first writes
 * settings or documents, because Start reads them, then starts the window and looks at its
 * widgets. What the window stores is checked after DestroyWindow, on the settings store that
 * outlives it. The fixture aliases group the tests under names of their own while they share one
 * fixture class.
 */
#include "MainWindowFixture.h"
#include "dialogs/FormatAssociation.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasView.h"
#include "editor/StatusBar.h"
#include "editor/ToolBar.h"
#include "foundation/Errors.h"
#include "model/DiagramContainer.h"
#include "objects/TextObject.h"
#include "services/Settings.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include <tuple>

namespace vt::test {
namespace {

using StartTest = MainWindowTest;

TEST_F(StartTest, WithoutArgumentsANewDocumentIsShown)
{
  ASSERT_TRUE(Start());
  EXPECT_EQ(Window().Document().Count(), 1);
  EXPECT_EQ(Window().ActivePageIndex(), 0);
  EXPECT_TRUE(Window().State().FileName.isEmpty());
  EXPECT_EQ(Window().windowTitle(), "Vantrel[*]");
  EXPECT_EQ(Window().StatusPanels().PanelText(TEditorStatusBar::LayerPanel), "Layer 1");
  EXPECT_EQ(Window().StatusPanels().PanelText(TEditorStatusBar::PagePanel), "Page 1");
  EXPECT_TRUE(Window().Actions()["MouseEditAction"]->isChecked());
  EXPECT_TRUE(Prompts().Questions.isEmpty());
}

// The name splits into "my", "big" and "plan.vtl", with the folder in front of the first, as when
// a shell passes an unquoted path. The start has to join the arguments again to find the file.
TEST_F(StartTest, ADocumentIsOpenedAlsoFromAPathSplitAtItsBlanks)
{
  const QString path = WriteDocument("my big plan.vtl", 2);
  ASSERT_TRUE(Start(path.split(' ')));
  EXPECT_EQ(Window().State().FileName, path);
  EXPECT_TRUE(Window().State().HasFileName);
  EXPECT_EQ(Window().Document().Count(), 2);
  EXPECT_EQ(Window().windowTitle(), "my big plan[*] - Vantrel");
  EXPECT_EQ(Window().RecentFiles().Paths(), QStringList{path});
  EXPECT_TRUE(Prompts().Errors.isEmpty());
}

TEST_F(StartTest, AMissingDocumentLeavesANewOneAndSaysWhy)
{
  ASSERT_TRUE(Start({PathInFolder("missing.vtl")}));
  EXPECT_EQ(Prompts().Errors.size(), 1);
  EXPECT_EQ(Window().Document().Count(), 1);
  EXPECT_TRUE(Window().State().FileName.isEmpty());
  EXPECT_TRUE(Window().RecentFiles().Paths().isEmpty());
}

TEST_F(StartTest, AnOpenErrorNamesTheFileBeforeWhatWentWrong)
{
  struct Case { const char* name; QByteArray bytes; const char* error; };
  const Case cases[] = {
      {"short.vtl", "VTl", "Read less than expected"},
      {"picture.vtl", "\x89PNG\r\n\x1a\n", "Invalid diagram"},
  };
  // Each round starts a new window with new prompts, so Errors holds the message of this file
  // alone. The window must come up although its document could not be read.
  for (const Case& c : cases) {
    const QString path = PathInFolder(c.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(Prompts().Errors, QStringList{QDir::toNativeSeparators(path) + "\n\n" + c.error}) << c.name;
    DestroyWindow();
  }
}

TEST_F(StartTest, TheInstallersStartsShowTheAssociationDialog)
{
  // "**" shows the dialog alone; "*" a new document, then the dialog with every format ticked.
  QString shown;
  std::vector<bool> ticked;
  // Must run before the step that opens the dialog, because the modal dialog blocks that step
  // until the handler has closed it. The handler notes the class and the ticks, and the checks
  // follow once the dialog is gone.
  const auto answer = [&] {
    AnswerNextModal([&](QWidget& dialog) {
      shown = dialog.metaObject()->className();
      ticked.clear();
      auto& form = static_cast<TFormatAssociateForm&>(dialog);
      for (QCheckBox* box : form.FormatBoxes()) ticked.push_back(box->isChecked());
      form.CancelButton()->click();
    });
  };
  answer();
  EXPECT_EQ(Start({"**"}), nullptr);
  EXPECT_EQ(shown, "vt::TFormatAssociateRegisterForm");
  EXPECT_EQ(ticked, (std::vector<bool>{false, false}));

  shown.clear();
  answer();
  ASSERT_TRUE(Start({"*"}));
  // Here the dialog comes from queued work after the window is up, so events are run until the
  // handler has filled shown. The limit of 100 rounds lets the test fail instead of hanging if no
  // dialog appears.
  for (int i = 0; i < 100 && shown.isEmpty(); ++i) ProcessEvents();
  EXPECT_EQ(shown, "vt::TFormatAssociateRegisterForm");
  EXPECT_EQ(ticked, (std::vector<bool>{true, true}));
  EXPECT_EQ(Window().Document().Count(), 1);
}

TEST_F(StartTest, TheZoomOfTheSettingsAppliesToEveryOpenedDocument)
{
  Settings().WriteInteger(SettingKey::Zoom, 200);
  ASSERT_TRUE(Start({WriteDocument("plan.vtl")}));
  EXPECT_DOUBLE_EQ(Window().Canvas().ZoomFactor(), 2.0);
  EXPECT_EQ(Window().Tools().ZoomBox()->currentText(), "200%");
  EXPECT_DOUBLE_EQ(Window().Canvas().ViewContext().ScaleX, 2 * Window().Canvas().ScreenScale());

  // A zoom the box refuses leaves the view as it was and says why.
  TZoomBox& box = *Window().Tools().ZoomBox();
  EXPECT_THROW(Window().ApplyZoomText("0%"), Exception);
  // Setting the text does not send the signal, so the test emits it as a confirmed entry would. By
  // this way the error reaches the prompts, whereas the direct call above throws it to the caller.
  box.setEditText("0");
  Q_EMIT box.ZoomTextChosen(box.currentText());
  EXPECT_EQ(Prompts().Errors, QStringList{"Invalid numeric value"});
  EXPECT_DOUBLE_EQ(Window().Canvas().ZoomFactor(), 2.0);
  EXPECT_EQ(box.currentText(), "200%") << "the box shows the zoom in use again";
  // The box shows the zoom an entry applied, not the entry.
  for (const auto& [entry, shown, factor] : {std::tuple{"50", "50%", 0.5}, std::tuple{"3*50", "150%", 1.5},
                                             std::tuple{" 100*sqrt(2) %", "141%", 1.4142135623730951}}) {
    // Entries are evaluated as expressions in percent: 3*50 gives 150 and a factor of 1.5. For
    // 100*sqrt(2) the box rounds to 141%, but the factor keeps its full precision.
    box.setEditText(entry);
    Q_EMIT box.ZoomTextChosen(box.currentText());
    EXPECT_DOUBLE_EQ(Window().Canvas().ZoomFactor(), factor) << entry;
    EXPECT_EQ(box.currentText(), shown) << entry;
  }

  // A stored zoom out of range falls back to 100 % instead of failing every open.
  Settings().WriteInteger(SettingKey::Zoom, 0);
  Window().FileCommands().New();
  EXPECT_DOUBLE_EQ(Window().Canvas().ZoomFactor(), 1.0);
}

TEST_F(StartTest, TheCanvasShowsThePageAtTheTopLeftOfTheView)
{
  ASSERT_TRUE(Start());
  TCanvasView& canvas = Window().Canvas();
  canvas.RepaintIfDirty();
  const TFastBitmap& picture = canvas.Picture();
  // Keeps the points read below, at most 20 pixels in, within the picture.
  ASSERT_GT(picture.Width(), 40);
  ASSERT_GT(picture.Height(), 40);
  // Scrolled to -8: the page's corner is 8 pixels into the canvas, the page colour beyond it.
  const auto pixel = [&](int x, int y) {
    // Four bytes make a pixel. Byte 2 goes into the lowest eight bits of the colour and byte 0
    // into the third eight, so bytes 0x11, 0x22, 0x33 give 0x112233; the fourth byte is ignored.
    const uint8_t* p = picture.Row(y) + 4 * x;
    return TColor(p[2]) | TColor(p[1]) << 8 | TColor(p[0]) << 16;
  };
  EXPECT_EQ(pixel(20, 20), EditingPageColor);
  EXPECT_NE(pixel(3, 3), EditingPageColor);
  EXPECT_EQ(canvas.ScrollBarX()->value(), -8);
}

using PlacementTest = MainWindowTest;

TEST_F(PlacementTest, APlacementOffTheScreenIsCorrectedAndTheSettingsAreWrittenBack)
{
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // With a width of 640 the window would reach from -900 to -260, so no part of it would be on the
  // screen.
  Settings().WriteInteger(SettingKey::TopLeft, PackCoordinatePair(-900, 40));
  Settings().WriteInteger(SettingKey::WidthHeight, PackCoordinatePair(640, 480));
  Settings().WriteInteger(SettingKey::TreeWidth, 90);
  ASSERT_TRUE(Start());
  EXPECT_EQ(Window().size(), QSize(640, 480));
  EXPECT_EQ(Window().pos().x(), 0);  // it lay entirely left of the screen

  DestroyWindow();
  // The defaults are the opposite of what is expected, so an entry that was not written cannot
  // pass. GridX was not set by the test and the store began empty, so its presence shows that the
  // window wrote it.
  EXPECT_FALSE(Settings().ReadBoolDefault(SettingKey::IsMaximized, true));
  EXPECT_EQ(Settings().ReadIntegerDefault(SettingKey::TreeWidth, 0), 90);
  EXPECT_TRUE(Settings().ValueExists(SettingKey::GridX));

  // A stored left edge beyond the screen is ignored, the size still applies.
  Settings().WriteInteger(SettingKey::TopLeft, PackCoordinatePair(screen.width() + 10, 40));
  ASSERT_TRUE(Start());
  EXPECT_LT(Window().pos().x(), screen.width());
  EXPECT_EQ(Window().size(), QSize(640, 480));
}

using RecentFilesWindowTest = MainWindowTest;

TEST_F(RecentFilesWindowTest, FiveEntriesAreNumberedOldestFirstAndMissingFilesAreDisabled)
{
  QStringList stored;
  // The stored list runs from newest to oldest: f1, gone, f3, f4, f5, f6. The menu takes the first
  // five and turns them round, so f5 is entry 1, the missing file entry 4 and f1 entry 5, while f6
  // drops out.
  for (int i = 1; i <= 6; ++i) stored.append(i == 2 ? PathInFolder("gone.vtl") : WriteDocument(QString("f%1.vtl").arg(i)));
  Settings().WriteString(SettingKey::RecentFileList, stored.join('\n').toStdString());
  ASSERT_TRUE(Start());
  QMenu* menu = Window().Menus().RecentFilesMenu;
  QList<QAction*> entries = menu->actions();
  ASSERT_EQ(entries.size(), 5);
  EXPECT_EQ(entries[0]->text(), "1 f5");
  EXPECT_EQ(entries[3]->text(), "4 gone");
  EXPECT_EQ(entries[4]->text(), "5 f1");
  Window().RefreshRecentFileStates([](const QString&) { return TVolumeKind::Local; });
  EXPECT_FALSE(entries[3]->isEnabled());
  EXPECT_TRUE(entries[4]->isEnabled());
  // For a remote or removable volume the missing file stays enabled; only the local answer above
  // disables it.
  Window().RefreshRecentFileStates([](const QString&) { return TVolumeKind::RemoteOrRemovable; });
  EXPECT_TRUE(entries[3]->isEnabled());

  // Choosing an entry opens it and puts it first; the list is written back when the window goes.
  entries[0]->trigger();
  // Entry 1 was f5, which is stored[4]. Now the newest, it moves to the bottom of the menu but to
  // the front of the stored list.
  EXPECT_EQ(Window().State().FileName, stored[4]);
  entries = menu->actions();
  EXPECT_EQ(entries.last()->text(), "5 f5");
  DestroyWindow();
  EXPECT_EQ(QString::fromStdString(Settings().ReadStringDefault(SettingKey::RecentFileList, "")).split('\n').first(),
            stored[4]);
}

using CommandStateTest = MainWindowTest;

TEST_F(CommandStateTest, CommandsFollowTheDocumentAndUnbuiltOnesStayDisabled)
{
  ASSERT_TRUE(Start());
  TEditorActions& actions = Window().Actions();
  QToolButton* saveButton = Window().Tools().SaveButton();
  EXPECT_FALSE(actions["ReloadAction"]->isEnabled());  // a new document has no file to reload
  EXPECT_FALSE(saveButton->isEnabled());
  // The command and its button differ on purpose of this check: an unchanged new document can be
  // saved from the menu, while the button waits for a modification.
  EXPECT_TRUE(actions["SaveAction"]->isEnabled());
  EXPECT_TRUE(actions["NewAction"]->isEnabled());

  Window().SetModifiedCount(1);
  ProcessEvents();
  EXPECT_TRUE(saveButton->isEnabled());

  // An active object allows Cut, Copy and Delete by the rules.
  TDiagramLayer& layer = *Window().ActiveLayer();
  EXPECT_FALSE(actions["DeleteAction"]->isEnabled());
  TBaseObject* object = layer[layer.AddObject(std::make_unique<TTextObject>("x"))];
  Window().SetActiveObject(object);
  ProcessEvents();
  EXPECT_TRUE(object->Selected);
  for (const char* name : {"CutAction", "CopyAction", "DeleteAction", "PropertiesAction"}) {
    EXPECT_TRUE(actions[name]->isEnabled()) << name;
  }

  // The document has no file name yet, so saving asks for one. The path has to be queued before
  // the trigger, or the dialog counts as unexpected and is cancelled.
  Prompts().SaveChoices.push_back(PathInFolder("saved.vtl"));
  actions["SaveAction"]->trigger();
  ProcessEvents();
  EXPECT_TRUE(actions["ReloadAction"]->isEnabled());
  EXPECT_FALSE(saveButton->isEnabled());
}

TEST_F(CommandStateTest, PagesAndLayersShowInTheStatusBarAndThePageMenu)
{
  ASSERT_TRUE(Start({WriteDocument("pages.vtl", 3)}));
  Window().Document()[2]->Title = "Summary";
  Window().SetActivePage(2);
  EXPECT_EQ(Window().StatusPanels().PanelText(TEditorStatusBar::PagePanel), "Summary");

  QMenu* pageMenu = Window().Menus().PageMenu;
  // The menu is never opened here, so the signal that precedes opening is sent by hand to bring
  // the page entries up to date.
  Q_EMIT pageMenu->aboutToShow();
  QList<QAction*> entries;
  for (QAction* entry : pageMenu->actions())
    if (entry->property("pageEntry").toBool()) entries.append(entry);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0]->text(), "Page 1");
  EXPECT_TRUE(entries[2]->isChecked());
  // Indexes count from 0 but shortcuts from 1, so the second page has Ctrl+2.
  EXPECT_EQ(entries[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
  entries[0]->trigger();
  EXPECT_EQ(Window().ActivePageIndex(), 0);

  Window().SetActiveLayer(GlobalStencilLayerIndex);
  EXPECT_EQ(Window().StatusPanels().PanelText(TEditorStatusBar::LayerPanel), "Global stencil");
  EXPECT_TRUE(Window().Actions()["EditStencilAction"]->isChecked());
  EXPECT_FALSE(Window().Actions()["EditLayer1Action"]->isChecked());
}

} // namespace
} // namespace vt::test
