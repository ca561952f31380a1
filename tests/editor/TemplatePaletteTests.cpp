// The template palette in the main window, on the offscreen platform: the panel's size and mouse, the
// pop-up menu and the palette submenu, loading and saving palettes, Copy templates to page, Make palette
// from active layer, Add template and Delete template object, and the palettes of the start, the command
// line and a drop. Dragging a template onto the canvas needs a real display (TemplateDragTests.cpp).
#include "MainWindowFixture.h"

#include "dialogs/PropertyEditor.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasView.h"
#include "editor/CommandSearch.h"
#include "editor/ObjectTree.h"
#include "editor/PaletteFolders.h"
#include "editor/StatusBar.h"
#include "editor/TemplateCommands.h"
#include "editor/TemplatePanel.h"
#include "model/DiagramContainer.h"
#include "model/DiagramLayer.h"
#include "model/TemplateObjects.h"
#include "objects/RectangleObject.h"
#include "services/SettingsKeys.h"
#include "expr/widgets/ValueEdits.h"
#include "tests/support/DocumentBytes.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <cmath>

namespace vt::test {
namespace {

// Drives the template palette through a real main window, with file dialogs and questions answered
// from lists prepared in Prompts(). A test usually starts the window, clicks or triggers an
// action, and then compares the sheet, the panel's size and the settings. The helpers turn
// templates into pixels of the palette's frame and write palette files for the tests to load.
// Settings and files that the start is to see must be written before Start. Distances are in
// document units, 2520 to the millimetre, so the recurring 20160 is 8 mm.
class TemplatePaletteTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    userFolder_ = PathInFolder("palettes");
    QDir().mkpath(userFolder_);
    // Replaces the palette folder for the test, so that saving, loading and the submenu work in a
    // folder of its own.
    Settings().WriteString(SettingKey::PalettePath, userFolder_.toStdString());
  }

  TTemplatePanel& Panel() { return Window().Palette(); }
  TTemplateSheet& Sheet() { return Panel().Sheet(); }
  TTemplateCommands& Commands() { return Window().PaletteCommands(); }
  QAction* Action(const char* name) { return Window().Actions()[QString::fromLatin1(name)]; }

  // The centre of a template in pixels of the palette's frame.
  QPoint PixelOf(const TBaseObject& templ)
  {
    // The rectangle is normalized first, since a template's bounds may have their edges swapped;
    // the centre is then taken in pixels, so 10 and 31 give 20.
    const TRect r = DocRectToDevice(Panel().PaletteContext(), NormalizedRect(templ.Bounds));
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Pressed and released on the same pixel, so the mouse covers no distance that could start a
  // drag. The pixel is one of the frame, as PixelOf returns it.
  void Click(const QPoint& pixel, Qt::MouseButton button = Qt::LeftButton)
  {
    QTest::mousePress(Panel().Frame(), button, {}, pixel);
    QTest::mouseRelease(Panel().Frame(), button, {}, pixel);
  }

  // A palette file of templates (each inserted below the others) in the test's folder.
  QString WritePalette(const QString& name, const std::vector<TRect>& boxes, const std::string& templateName = "Box")
  {
    TTemplateSheet sheet;
    for (const TRect& bounds : boxes) {
      TRectangleObject box;
      box.Bounds = bounds;
      box.Name = templateName;
      sheet.InsertTemplate(box);
    }
    // The name may lead out of the palette folder or into a subfolder, as "nested/deep.vtp" does;
    // that folder must exist already.
    const QString path = QDir(userFolder_).filePath(name);
    sheet.SaveToFile(QFile::encodeName(path).toStdString());
    return path;
  }
  // Writes raw bytes for files no sheet would save. They go beside the palette folder, not into
  // it, so the submenu does not list them.
  QString WriteBytes(const QString& name, const std::vector<uint8_t>& bytes)
  {
    const QString path = PathInFolder(name);
    QFile file(path);
    // EXPECT instead of ASSERT, because ASSERT can only be used in a function that returns
    // nothing.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // The file is closed, and its data written out, as it goes out of scope here, so the path can
    // be opened at once.
    return path;
  }

  QStringList SubmenuCaptions()
  {
    QMenu* submenu = Commands().PaletteSubmenu();
    // Sent by hand, so that the entries are brought up to date without opening the menu on the
    // screen.
    Q_EMIT submenu->aboutToShow();
    QStringList captions;
    for (const QAction* entry : submenu->actions())
      if (!entry->isSeparator()) captions.append(entry->text() + (entry->isEnabled() ? "" : " (disabled)"));
    return captions;
  }
  // Searches the entries as they were last filled in, so SubmenuCaptions has to run first. The
  // caption must match exactly, a doubled ampersand included; null when there is none.
  QAction* SubmenuEntry(const QString& caption)
  {
    for (QAction* entry : Commands().PaletteSubmenu()->actions())
      if (entry->text() == caption) return entry;
    return nullptr;
  }

  QString userFolder_;
};

TEST_F(TemplatePaletteTest, TheBuiltInPaletteIsShownAtHalfScaleAndNamesTheTemplateUnderTheMouse)
{
  ASSERT_TRUE(Start());
  ASSERT_EQ(Sheet().Count(), 16);
  // The palette is drawn at half the canvas's scale. Both sides of the frame are rounded up, so
  // that a started pixel at the edge still belongs to it.
  const double scale = Window().Canvas().ScreenScale() / 2;
  EXPECT_EQ(Panel().Frame()->width(), int(std::ceil(Sheet().SheetWidth * scale)));
  EXPECT_EQ(Panel().Frame()->height(), int(std::ceil(Sheet().NextY * scale)));

  const TBaseObject& rectangle = *Sheet()[2];
  QTest::mouseMove(Panel().Frame(), PixelOf(rectangle));
  EXPECT_EQ(Window().StatusPanels().PanelText(TEditorStatusBar::HintPanel), "Rectangle");
  // A spot near the lower left corner where no template lies. The hint then goes back to the
  // panel's own text instead of keeping the last name.
  QTest::mouseMove(Panel().Frame(), {1, Panel().Frame()->height() - 2});
  EXPECT_EQ(Window().StatusPanels().PanelText(TEditorStatusBar::HintPanel), Panel().statusTip());

  Click(PixelOf(rectangle));
  EXPECT_EQ(Panel().ActiveTemplate(), &rectangle);
  EXPECT_TRUE(Action("DeleteTemplateAction")->isEnabled());
  // A click beside the templates deselects, and with no template active the delete command is
  // disabled as well.
  Click({1, Panel().Frame()->height() - 2});
  EXPECT_EQ(Panel().ActiveTemplate(), nullptr);
  EXPECT_FALSE(Action("DeleteTemplateAction")->isEnabled());
}

TEST_F(TemplatePaletteTest, ThePopUpMenuNamesTheTemplateItOpensAndDisablesWhatNeedsOne)
{
  ASSERT_TRUE(Start());
  QMenu* menu = Commands().PopupMenu();
  // Presses the right button and reads the caption and the state while the menu is open, before
  // hiding it could change them.
  const auto open = [&](const QPoint& pixel) {
    QTest::mousePress(Panel().Frame(), Qt::RightButton, {}, pixel);
    EXPECT_TRUE(menu->isVisible());
    const QString caption = Action("TemplatePropertiesAction")->text();
    const bool deleteEnabled = Action("DeleteTemplateAction")->isEnabled();
    menu->hide();
    return std::pair{caption, deleteEnabled};
  };
  // The right button also selects: the template under it gives the properties entry its name and
  // enables deletion. Over an empty spot the entry is called "Properties" again and is disabled.
  EXPECT_EQ(open(PixelOf(*Sheet()[4])), std::pair(QString("Ellipse"), true));
  EXPECT_EQ(open({1, Panel().Frame()->height() - 2}), std::pair(QString("Properties"), false));
  EXPECT_FALSE(Action("TemplatePropertiesAction")->isEnabled());

  QStringList entries;
  // Separators are written as "-", so the comparison covers the grouping as well as the order.
  for (const QAction* entry : menu->actions()) entries.append(entry->isSeparator() ? "-" : entry->text());
  EXPECT_EQ(entries, (QStringList{"Properties", "Delete template object", "-", "Load template palette",
                                  "&Load template palette...", "&Save template palette...", "-",
                                  "&Copy templates to page", "&Make palette from active layer"}));
}

TEST_F(TemplatePaletteTest, TheSubmenuListsPaletteFilesOfAnyCaseSortedAndLoadsTheChosenOne)
{
  ASSERT_TRUE(Start());
  // With nothing in the folder there is still a disabled entry that says so, after the built-in
  // palette.
  EXPECT_EQ(SubmenuCaptions(), (QStringList{"Default", "No files found (disabled)"}));

  // These files appear while the window is open, so the submenu has to read the folder again each
  // time it is about to show.
  WritePalette("zoo.vtp", {{0, 0, 30000, 30000}}, "Zoo");
  WritePalette("Boxes.VTP", {{0, 0, 30000, 30000}, {0, 0, 1000, 1000}});
  WritePalette("a&b.Vtp", {{0, 0, 30000, 30000}});
  QDir(userFolder_).mkdir("nested");
  // Neither a file in a subfolder nor one with another extension may turn up in the list.
  WritePalette("nested/deep.vtp", {{0, 0, 1, 1}});
  QFile(QDir(userFolder_).filePath("notes.txt")).open(QIODevice::WriteOnly);
  // Sorted without regard to case: by character codes "Boxes" would come before "a&b". The
  // ampersand is doubled, as a menu would otherwise take it for the mark of a mnemonic.
  EXPECT_EQ(SubmenuCaptions(), (QStringList{"Default", "a&&b", "Boxes", "zoo"}));

  SubmenuEntry("Boxes")->trigger();
  EXPECT_EQ(Sheet().Count(), 2);
  // The setting holds the full path with the extension spelled as on disk, not the caption.
  EXPECT_EQ(QString::fromStdString(Settings().ReadStringDefault(SettingKey::PaletteName, "")),
            QDir(userFolder_).filePath("Boxes.VTP"));
  SubmenuEntry("Default")->trigger();
  EXPECT_EQ(Sheet().Count(), 16);
  // Going back to the built-in palette removes the setting instead of storing a name for it.
  EXPECT_FALSE(Settings().ValueExists(SettingKey::PaletteName));
  EXPECT_TRUE(Prompts().Errors.isEmpty());
}

// Needs no window, because the listing depends on nothing but the two folders passed in.
TEST(PaletteFolderTest, BothFoldersAreListedTheUsersFirstAndAFolderOnlyOnce)
{
  QTemporaryDir user, installed;
  for (const auto& [folder, name] : {std::pair{&user, "Network.vtp"}, std::pair{&installed, "network.vtp"},
                                     std::pair{&installed, "Flowchart.vtp"}}) {
    QFile(folder->filePath(name)).open(QIODevice::WriteOnly);
  }
  const auto captions = [](const TPaletteFolders& folders) {
    QStringList listed;
    for (const TPaletteFile& file : ListPaletteFiles(folders)) listed.append(file.Caption);
    return listed;
  };
  // "Network" and "network" are equal for the sorting, so the folder decides and the user's file
  // comes first; neither hides the other.
  EXPECT_EQ(captions({user.path(), installed.path()}), (QStringList{"Flowchart", "Network", "network"}));
  // Both paths lead to the same folder, spelled differently, so its files must not be listed
  // twice.
  EXPECT_EQ(captions({installed.path(), installed.path() + "/."}), (QStringList{"Flowchart", "network"}));
  // A missing folder and an unset one just add nothing.
  EXPECT_TRUE(captions({user.filePath("missing"), {}}).isEmpty());
}

TEST_F(TemplatePaletteTest, TheShippedPalettesLoadThroughTheDialogAndTheirFolderIsRemembered)
{
  ASSERT_TRUE(Start());
  for (const char* name : {"Flowchart.vtp", "Block diagram.vtp", "Network.vtp"}) {
    SCOPED_TRACE(name);
    const QString path = QDir(VT_EXAMPLES).absoluteFilePath(name);
    // The answer for the next file dialog, which the action then takes without anyone choosing.
    Prompts().OpenChoices = {path};
    Action("LoadTemplateAction")->trigger();
    EXPECT_EQ(Prompts().OpenFilter, "Diagram template palette (*.vtp)|*.vtp");
    ASSERT_GE(Sheet().Count(), 12);
    for (const TBaseObject* templ : Sheet()) EXPECT_FALSE(templ->Name.empty());
    // One margin of 8 mm beyond the sheet's width is allowed.
    EXPECT_LE(NormalizedRect(Sheet().GetObjectsBounds()).Right, Sheet().SheetWidth + 20160) << "within the sheet";
    // Loading through the dialog moves the palette folder to that of the chosen file, away from
    // the one SetUp wrote.
    EXPECT_EQ(Window().PalettePath(), QDir(VT_EXAMPLES).absolutePath());
    EXPECT_EQ(QString::fromStdString(Settings().ReadStringDefault(SettingKey::PaletteName, "")), path);
  }
  EXPECT_TRUE(Prompts().Errors.isEmpty());
}

TEST_F(TemplatePaletteTest, AFailedLoadSaysSoAndLeavesThePaletteAsItWas)
{
  ASSERT_TRUE(Start());
  // Bytes marked "VTl", as a document, where a palette has "VTp"; the file exists and can be read,
  // but is of the wrong kind.
  const std::vector<uint8_t> document = DocumentFileBytes(TBytes().I32(1), 19, "VTl");
  // Makes a template active first, so that the test can see the failed loads leave the selection
  // alone too.
  Click(PixelOf(*Sheet()[3]));
  const TBaseObject* active = Panel().ActiveTemplate();
  // Two ways to fail, a file of the wrong kind and one that does not exist; the first error in the
  // list belongs to the first.
  for (const QString& path : {WriteBytes("plan.vtp", document), PathInFolder("missing.vtp")}) {
    Prompts().OpenChoices = {path};
    Action("LoadTemplateAction")->trigger();
  }
  ASSERT_EQ(Prompts().Errors.size(), 2);
  EXPECT_TRUE(Prompts().Errors[0].contains("Invalid template palette"));
  EXPECT_TRUE(Prompts().Errors[0].endsWith("The template palette was left as it was."));
  EXPECT_EQ(Sheet().Count(), 16);
  EXPECT_EQ(Panel().ActiveTemplate(), active);
  // A palette that could not be loaded must not be remembered for the next start.
  EXPECT_FALSE(Settings().ValueExists(SettingKey::PaletteName));
}

TEST_F(TemplatePaletteTest, SavingGoesToThePaletteFolderAndWritesAPaletteFile)
{
  QDir(userFolder_).removeRecursively();  // made by the first save
  ASSERT_TRUE(Start());
  const QString path = QDir(userFolder_).filePath("mine.vtp");
  Prompts().SaveChoices = {path};
  Action("SaveTemplateAction")->trigger();
  ASSERT_TRUE(QFile::exists(path));
  // Read back into a separate sheet, so the comparison is with what is in the file and not with
  // the palette in memory.
  TTemplateSheet saved;
  saved.LoadFromFile(QFile::encodeName(path).toStdString());
  EXPECT_EQ(saved.Count(), 16);
  EXPECT_EQ(saved.NextY, Sheet().NextY);
  // Saving alone does not make the file the palette of the next start, whereas loading one does.
  EXPECT_FALSE(Settings().ValueExists(SettingKey::PaletteName));
}

TEST_F(TemplatePaletteTest, APaletteClaimingAnAbsurdSizeGetsABoundedPanelThatPaintsWhatIsVisible)
{
  // One height far beyond what can be shown and one below zero.
  for (const int32_t nextY : {2000000000, -40320}) {
    SCOPED_TRACE(nextY);
    TBytes body;
    body.I32(216720).I32(nextY).U16(0);
    // Set before Start, so the odd palette comes in with the window itself and not through a
    // dialog.
    Settings().WriteString(SettingKey::PaletteName, WriteBytes("odd.vtp", DocumentFileBytes(body, 19, "VTp")).toStdString());
    ASSERT_TRUE(Start());
    // The sheet keeps the number as it was read; the limit applies to the height of the frame
    // alone.
    EXPECT_EQ(Sheet().NextY, nextY);
    const double scale = Panel().PaletteContext().ScaleY;
    // Above zero the frame stops at MaxShownExtent, scaled and rounded up; the negative height
    // gives 0.
    EXPECT_EQ(Panel().Frame()->height(), nextY > 0 ? int(std::ceil(TTemplateSheet::MaxShownExtent * scale)) : 0);
    // Scrolled to the very end before painting, where the position in the sheet is largest.
    Panel().verticalScrollBar()->setValue(Panel().verticalScrollBar()->maximum());
    EXPECT_FALSE(Panel().viewport()->grab().isNull());
    // The next round needs a new window, because the setting is written for the start to read.
    DestroyWindow();
  }
}

TEST_F(TemplatePaletteTest, MakePaletteFromActiveLayerRefusesAnEmptyLayerAndAsksBeforeReplacing)
{
  ASSERT_TRUE(Start());
  // An empty layer is refused before the question, so nobody is asked to confirm something that
  // cannot be done.
  Action("PageToTemplateAction")->trigger();
  EXPECT_EQ(Prompts().Errors, QStringList{"No objects in active layer"});
  EXPECT_TRUE(Prompts().Questions.isEmpty());

  TDiagramLayer& layer = *Window().ActiveLayer();
  for (const TRect& bounds : {TRect{100000, 200000, 150000, 230000}, TRect{0, 0, 20000, 10000}}) {
    auto box = TRectangleObject().CreateFrom(nullptr);
    box->Bounds = bounds;
    layer.AddObject(std::move(box));
  }
  // Selects a template of the old sheet, to see below that the selection does not outlast it.
  Click(PixelOf(*Sheet()[0]));
  // Used up in order: the first trigger gets No and must leave all 16 templates, the second gets
  // Yes.
  Prompts().Answers = {mrNo, mrYes};
  Action("PageToTemplateAction")->trigger();
  EXPECT_EQ(Sheet().Count(), 16);
  Action("PageToTemplateAction")->trigger();
  // value(1) is the second question; if it was never asked this gives an empty string and a failed
  // comparison, where an index past the end would stop the program.
  EXPECT_EQ(Prompts().Questions.value(1), "Overwrite template palette contents with objects from active layer?");
  ASSERT_EQ(Sheet().Count(), 2);
  EXPECT_EQ(Sheet()[0]->Bounds, layer[0]->Bounds);
  EXPECT_EQ(Sheet()[1]->Bounds, layer[1]->Bounds);
  // The same bounds but another object: the palette holds copies, and the layer keeps its own.
  EXPECT_NE(Sheet()[0], layer[0]);
  // The first box reaches lowest, to 230000 against 10000, so it decides where the next template
  // would go: 8 mm below its outline.
  EXPECT_EQ(Sheet().NextY, Sheet()[0]->GetBounds().Bottom + 20160);
  EXPECT_EQ(Sheet().SheetWidth, TTemplateSheet::DefaultSheetWidth);
  EXPECT_EQ(Panel().ActiveTemplate(), nullptr);
  EXPECT_EQ(Panel().Frame()->height(), int(std::ceil(Sheet().NextY * Panel().PaletteContext().ScaleY)));
}

TEST_F(TemplatePaletteTest, AddingTheActiveObjectTwiceStacksTheCopies8MillimetresApart)
{
  ASSERT_TRUE(Start());
  TDiagramLayer& layer = *Window().ActiveLayer();
  auto box = TRectangleObject().CreateFrom(nullptr);
  box->Bounds = {300000, 300000, 350000, 320000};
  // AddObject returns the index at which the layer holds the object.
  TBaseObject& object = *layer[layer.AddObject(std::move(box))];
  Window().SetActiveObject(&object);
  // Brings the actions up to date with the new active object. Triggering a disabled action does
  // nothing, so the test stops here if it is not enabled.
  Window().UpdateUiState();
  ASSERT_TRUE(Action("AddTemplateAction")->isEnabled());
  const int32_t oldNextY = Sheet().NextY;
  Action("AddTemplateAction")->trigger();
  Action("AddTemplateAction")->trigger();
  ASSERT_EQ(Sheet().Count(), 18);
  // What the templates cover, their outlines included.
  const TRect first = Sheet()[16]->GetBounds(), second = Sheet()[17]->GetBounds();
  // The copy starts where the next free place was before; the second one follows 8 mm (8 * 2520 =
  // 20160) below the outline of the first.
  EXPECT_EQ(first.Top, oldNextY);
  EXPECT_EQ(second.Top - first.Bottom, 20160);
  EXPECT_EQ(first.Left, 20160);
  EXPECT_EQ(second.Left, 20160);
  // The object on the page stays where it was; only its copies are placed in the sheet.
  EXPECT_EQ(object.Bounds.Left, 300000);
}

TEST_F(TemplatePaletteTest, ADoubleClickEditsTheTemplatesPropertiesWithoutAnUndoStep)
{
  ASSERT_TRUE(Start());
  TBaseObject& ellipse = *Sheet()[4];
  const QPoint at = PixelOf(ellipse);
  const auto doubleClick = [&](const std::function<void(TPropertyEditorForm&)>& answer) {
    bool opened = false;
    // Set before the events are sent, since the dialog is modal and the double click does not
    // return until it is closed.
    AnswerNextModal([&](QWidget& window) {
      opened = true;
      answer(dynamic_cast<TPropertyEditorForm&>(window));
    });
    // The four events of a double click as Qt delivers them: the second press arrives as the
    // double click itself.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
      // The buttons held are those after the event, so at a release none is left.
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, QPointF(at), Panel().Frame()->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(Panel().Frame(), &event);
    }
    ProcessEvents();
    EXPECT_TRUE(opened);
  };

  const TRect before = ellipse.Bounds;
  doubleClick([](TPropertyEditorForm& form) { FindByText<QPushButton>(form, "Cancel")->click(); });
  EXPECT_EQ(ellipse.Bounds, before);

  doubleClick([](TPropertyEditorForm& form) {
    form.HeightEdit()->setFocus();
    form.HeightEdit()->selectAll();
    form.HeightEdit()->insert("300");
    form.OKButton()->click();
  });
  // The edit takes millimetres: 300 * 2520 puts the lower edge 756000 units below the top, which
  // stays where it was.
  EXPECT_EQ(ellipse.Bounds.Bottom, before.Top + 300 * 2520);
  EXPECT_EQ(Sheet().NextY, ellipse.GetBounds().Bottom + 20160) << "the sheet grows with the template";
  EXPECT_EQ(Panel().Frame()->height(), int(std::ceil(Sheet().NextY * Panel().PaletteContext().ScaleY)));
  // Refreshes the actions first, so that the undo action's state reflects the edit.
  Window().UpdateUiState();
  EXPECT_FALSE(Action("UndoAction")->isEnabled());
  EXPECT_EQ(Window().ModifiedCount(), 0);
}

TEST_F(TemplatePaletteTest, DeleteRunFromTheCommandSearchAfterAReloadTouchesNoTemplate)
{
  ASSERT_TRUE(Start());
  Click(PixelOf(*Sheet()[5]));
  ASSERT_NE(Panel().ActiveTemplate(), nullptr);
  // Opened while a template is active, so the command is listed as one that can be run.
  Window().OpenCommandSearch("Delete template");
  TCommandSearch* search = Window().CommandSearch();
  ASSERT_NE(search, nullptr);
  ASSERT_EQ(search->ListedCaptions(), QStringList{"Delete template object"});

  // The palette is replaced while the search is open: the command no longer has a template to delete.
  Prompts().OpenChoices = {WritePalette("two.vtp", {{0, 0, 30000, 30000}, {0, 0, 1000, 1000}})};
  Action("LoadTemplateAction")->trigger();
  // Runs an entry listed for the old palette. Both templates of the new one must survive, although
  // the click had chosen one at index 5.
  search->RunSelected();
  EXPECT_EQ(Sheet().Count(), 2);
  EXPECT_FALSE(Action("DeleteTemplateAction")->isEnabled());

  // Whatever empties the sheet, the menu and the commands find no template once it is gone from it.
  Click(PixelOf(*Sheet()[1]));
  // Empties the sheet directly, past the commands, while one of its templates is still the active
  // one.
  Sheet().Clear();
  Q_EMIT Commands().PopupMenu()->aboutToShow();
  EXPECT_EQ(Action("TemplatePropertiesAction")->text(), "Properties");
  // Called directly, because triggering the disabled action would not reach the handler.
  Commands().DeleteTemplateActionExecute();
  EXPECT_EQ(Panel().ActiveTemplate(), nullptr);
  EXPECT_EQ(Sheet().Count(), 0);
}

TEST_F(TemplatePaletteTest, DeletingATemplateRemovesItAndShrinksTheSheet)
{
  ASSERT_TRUE(Start());
  TBaseObject* last = Sheet()[15];
  Click(PixelOf(*last));
  Action("DeleteTemplateAction")->trigger();
  ASSERT_EQ(Sheet().Count(), 15);
  // The pointer is only searched for here, not followed, as the template is gone.
  EXPECT_EQ(Sheet().IndexOf(last), -1);
  // The free place moves up to 8 mm below what remains instead of leaving a gap.
  EXPECT_EQ(Sheet().NextY, Sheet().GetObjectsBounds().Bottom + 20160);
  EXPECT_EQ(Panel().ActiveTemplate(), nullptr);
}

TEST_F(TemplatePaletteTest, CopyTemplatesToPageMakesANewDocumentOfTheSheetUnlessTheOldOneIsKept)
{
  ASSERT_TRUE(Start({WriteDocument("plan.vtl")}));
  // Pretends there is an unsaved change, so that the command has to ask before it replaces the
  // document.
  Window().SetModifiedCount(1);
  // Cancel keeps the document with its name and its change; No, further down, gives the change up
  // and goes on.
  Prompts().Answers = {mrCancel};
  Action("TemplateToPageAction")->trigger();
  EXPECT_EQ(Window().State().FileName, PathInFolder("plan.vtl"));
  EXPECT_EQ(Window().ModifiedCount(), 1);

  Prompts().Answers = {mrNo};
  Action("TemplateToPageAction")->trigger();
  EXPECT_TRUE(Window().State().FileName.isEmpty());
  ASSERT_EQ(Window().Document().Count(), 1);
  const TDiagramPage& page = *Window().Document()[0];
  // The page takes the size of the sheet, so the templates keep their bounds on it.
  EXPECT_EQ(page.Width, Sheet().SheetWidth);
  EXPECT_EQ(page.Height, Sheet().NextY);
  ASSERT_EQ(page[0]->Count(), 16);
  EXPECT_EQ((*page[0])[15]->Bounds, Sheet()[15]->Bounds);
  // The new document counts as changed from the start, yet there is no step to undo back to the
  // old one.
  EXPECT_EQ(Window().ModifiedCount(), 1);
  EXPECT_FALSE(Action("UndoAction")->isEnabled());
  EXPECT_EQ(Window().ObjectTree().View().topLevelItemCount(), 16) << "the tree shows the new page";
}

TEST_F(TemplatePaletteTest, TheStartLoadsThePaletteOfTheSettingsOrFromTheCommandLine)
{
  const QString remembered = WritePalette("remembered.vtp", {{0, 0, 1000, 1000}});
  QDir().mkpath(PathInFolder("elsewhere"));
  // Leads out of the palette folder into the one just made, to tell the given file's folder from
  // that of the settings.
  const QString given = WritePalette("../elsewhere/given.vtp", {{0, 0, 1000, 1000}, {0, 0, 1000, 1000}, {0, 0, 1, 1}});
  const QString elsewhere = QFileInfo(given).absolutePath();
  const QString missing = PathInFolder("missing.vtp");
  const QString document = WriteDocument("plan.vtl");
  const struct {
    // The start palette in the settings; the rows without one delete the value before the start.
    std::string paletteName;
    QStringList arguments;
    // Shows which palette was taken: 1 for the remembered one, 3 for the one given, 16 for the
    // built-in.
    int templates;
    QString palettePath;
    // A remembered palette that is missing gives no message, but one named on the command line
    // does.
    int errors;
  } cases[] = {
      {remembered.toStdString(), {}, 1, userFolder_, 0},
      {missing.toStdString(), {}, 16, userFolder_, 0},  // silently the built-in one
      {remembered.toStdString(), {given}, 3, elsewhere, 0},
      {"", {missing}, 16, userFolder_, 1},
      {"", {document, given}, 3, userFolder_, 0},  // with a document, the palette's folder is not taken
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString() + " after " + c.paletteName);
    if (c.paletteName.empty()) {
      Settings().DeleteValue(SettingKey::PaletteName);
    } else {
      Settings().WriteString(SettingKey::PaletteName, c.paletteName);
    }
    // Written again for each case, because a palette on the command line can change the folder and
    // the next case must not inherit that.
    Settings().WriteString(SettingKey::PalettePath, userFolder_.toStdString());
    ASSERT_TRUE(Start(c.arguments));
    EXPECT_EQ(Sheet().Count(), c.templates);
    EXPECT_EQ(Window().PalettePath(), c.palettePath);
    EXPECT_EQ(Prompts().Errors.size(), c.errors);
    // A palette from the command line is for this window only; the next start still takes the one
    // in the settings.
    EXPECT_EQ(Settings().ReadStringDefault(SettingKey::PaletteName, ""), c.paletteName) << "left as it was";
    if (c.arguments.size() == 2) EXPECT_EQ(Window().State().FileName, document);
    DestroyWindow();
  }
}

TEST_F(TemplatePaletteTest, APaletteFileDroppedOnTheWindowIsLoadedWithoutBecomingTheStartPalette)
{
  ASSERT_TRUE(Start());
  const QString path = WritePalette("dropped.VTP", {{0, 0, 1000, 1000}});
  // Has to outlive both events, which keep only a pointer to it.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&Window(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&Window(), &drop);
  // Gives queued work a chance to run before the sheet is looked at.
  ProcessEvents();
  EXPECT_EQ(Sheet().Count(), 1);
  EXPECT_FALSE(Settings().ValueExists(SettingKey::PaletteName));
}

TEST_F(TemplatePaletteTest, TheCanvasRefusesATemplateDragThatDoesNotComeFromThePalette)
{
  ASSERT_TRUE(Start());
  // Makes a template active, so that a refusal cannot be due to there being nothing to drop.
  Click(PixelOf(*Sheet()[2]));
  QMimeData data;
  // The right format and a real template's name: what is wrong is where the drag comes from, since
  // events made by hand have no source widget.
  data.setData(TemplateMimeType, "Rectangle");
  QWidget* canvas = Window().Canvas().CanvasFrame();
  QDragEnterEvent enter({100, 100}, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(canvas, &enter);
  EXPECT_FALSE(enter.isAccepted());
  // Sent although the drag was refused on entering, so the drop has to refuse it by itself and add
  // nothing to the layer.
  QDropEvent drop({100, 100}, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(canvas, &drop);
  EXPECT_EQ(Window().ActiveLayer()->Count(), 0);
}

} // namespace
} // namespace vt::test
