// The layer and page commands and the document settings: layers made on demand, inherited layers,
// Connect links, Set layer color, New page, Objects cast shadows and Default font, and how the changes
// outside the undo history count towards the modified state.
#include "ObjectCommandFixture.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/FileCommands.h"
#include "editor/StatusBar.h"
#include "expr/widgets/ValueEdits.h"
#include "model/DiagramContainer.h"
#include "objects/GroupObject.h"
#include "objects/InheritedLayerObject.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QFontDialog>
#include <QPushButton>

namespace vt::test {
namespace {

int32_t IntegerOf(const TBaseObject& object, int id) { return object.GetProperty(id).AsInteger(); }

TEST_F(ObjectCommandTest, ChoosingLayer3OnAOneLayerPageMakesLayers2And3)
{
  TDiagramPage& page = *Window().ActivePage();
  ASSERT_EQ(page.Count(), 1);
  // The commands count layers from 1 and the page from 0, so layer 3 is index 2 and two layers
  // have to be added to reach it.
  Trigger("EditLayer3Action");
  ASSERT_EQ(page.Count(), 3);
  EXPECT_EQ(page[1]->LayerAttribute, -1);
  EXPECT_EQ(page[2]->LayerAttribute, -1);
  EXPECT_EQ(Window().ActiveLayerIndex(), 2);
  EXPECT_EQ(Window().ActiveLayer(), page[2]);
  EXPECT_TRUE(Window().Actions()["EditLayer3Action"]->isChecked());
  EXPECT_EQ(Window().StatusPanels().PanelText(TEditorStatusBar::LayerPanel), QStringLiteral("Layer 3"));
  // Making layers on demand is not a step that can be undone.
  EXPECT_EQ(UndoCount(), 0);

  // The stencil layer belongs to the document and not to the page, so choosing it unchecks the
  // page's layer commands and leaves the page at three layers.
  Trigger("EditStencilAction");
  EXPECT_EQ(Window().ActiveLayer(), Window().Document().GlobalLayer.get());
  EXPECT_FALSE(Window().Actions()["EditLayer3Action"]->isChecked());
  Trigger("EditLayer1Action");
  EXPECT_EQ(Window().ActiveLayerIndex(), 0);
  EXPECT_EQ(page.Count(), 3);
}

TEST_F(ObjectCommandTest, InsertInheritedLayerPutsTheViewAtTheBottomAndKeepsTheGlue)
{
  TDiagramContainer& document = Window().Document();
  auto second = std::make_unique<TDiagramPage>();
  second->Reset(document[0]);
  document.Add(std::move(second));
  // The width is changed after the second page was set up, so the 300000 in the view's bounds
  // below can only come from the page it shows, not from the page it is placed on.
  document[0]->Width = 300000;
  Window().SetActivePage(1);
  TBaseObject& left = AddBox({0, 0, 10000, 10000});
  TBaseObject& right = AddBox({30000, 0, 40000, 10000});
  AddLine({10000, 5000}, {30000, 5000}, &left, lpRight, &right, lpLeft);
  BeginHistory();

  QString offered;
  // The command asks two questions in turn, first for the page and then for the layer. The second
  // prompt opens only once the first has closed, after this handler returns, so its reply has to
  // be queued in here. Whether that happens before or after the click makes no difference.
  AnswerNextModal([&offered](QWidget& prompt) {
    offered = prompt.findChild<TValueEdit*>()->text();
    CancelPrompt();
    FindByText<QPushButton>(prompt, QStringLiteral("OK"))->click();
  });
  Trigger("InheritLayerAction");
  EXPECT_EQ(offered, QStringLiteral("-1"));
  EXPECT_EQ(Layer().Count(), 3) << "the layer question was cancelled";

  AnswerNextModal([](QWidget& prompt) {
    FindByText<QPushButton>(prompt, QStringLiteral("OK"))->click();
    AnswerPrompt(QStringLiteral("1"));
  });
  Trigger("InheritLayerAction");
  ASSERT_EQ(Layer().Count(), 4);
  auto* view = dynamic_cast<TInheritedLayerObject*>(Layer()[0]);
  ASSERT_NE(view, nullptr);
  // The page is stored relative to the one holding the view, so -1 is the page before it. The
  // layer was entered as 1 and is stored as index 0.
  EXPECT_EQ(view->RelativePage, -1);
  EXPECT_EQ(view->LayerIndex, 0);
  EXPECT_EQ(view->Bounds, (TRect{0, 0, 300000, DefaultPageHeight}));
  EXPECT_EQ(view->Name, "Page p-1 layer 1");
  EXPECT_EQ(Window().ActiveObject(), view);
  EXPECT_EQ(Layer().SelectedCount(), 1);
  EXPECT_EQ(Window().Actions()["UndoAction"]->text(), QStringLiteral("Undo Insert inherited layer"));

  // Stored and read back, the line still joins the two boxes, now one place further up.
  TMemStream stream;
  Layer().SaveToStream(stream);
  stream.Seek(0);
  TDiagramLayer reread;
  reread.LoadVersioned(stream, CurrentFileVersion);
  // The view went in at index 0 and moved the others up: the left box from 0 to 1, the right box
  // from 1 to 2 and the line from 2 to 3. The glue has to follow the boxes through saving and
  // loading.
  EXPECT_EQ(AsConnector(reread[3])->StartGlue.Object, reread[1]);
  EXPECT_EQ(AsConnector(reread[3])->EndGlue.Object, reread[2]);
}

TEST_F(ObjectCommandTest, OnTheFirstPageTheInheritedLayerPromptStartsAtAPageThatExists)
{
  QString offered;
  // The starting values form an impossible range, so the checks below fail if the prompt never
  // opened.
  long double min = 1, max = -1;
  AnswerNextModal([&](QWidget& prompt) {
    auto* box = prompt.findChild<TIntegerEdit*>();
    offered = box->text();
    min = box->Min();
    max = box->Max();
    FindByText<QPushButton>(prompt, QStringLiteral("Cancel"))->click();
  });
  Trigger("InheritLayerAction");
  EXPECT_EQ(offered, QStringLiteral("0"));
  // With a single page the only page that can be reached is the current one, at distance 0. The
  // usual offer of -1 would lie outside the range.
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
  EXPECT_EQ(Layer().Count(), 0);
  EXPECT_EQ(UndoCount(), 0);
}

TEST_F(ObjectCommandTest, ConnectLinksGluesOnlyFreeEndsLyingExactlyOnALinkPoint)
{
  TBaseObject& a = AddBox({0, 0, 10000, 10000});
  TBaseObject& b = AddBox({30000, 0, 40000, 10000});
  // Two boxes touching: the bottom middle of the upper one is the top middle of the lower one.
  TBaseObject& upper = AddBox({0, 20000, 10000, 30000});
  TBaseObject& lower = AddBox({0, 30000, 10000, 40000});
  // Both ends lie exactly on link points: (10000, 5000) is the middle of the first box's right
  // side and (30000, 5000) the middle of the second box's left side.
  TBaseConnectorObject& exact = AddLine({10000, 5000}, {30000, 5000});
  // The first box has its bottom middle at (5000, 10000). This line starts one unit below it,
  // which is already too far, as there is no tolerance.
  TBaseConnectorObject& offByOne = AddLine({5000, 10001}, {5000, 15000});
  // The start lies on the bottom of the upper box and on the top of the lower one. It is glued
  // already, and the command must leave such an end alone even though another box would fit as
  // well.
  TBaseConnectorObject& glued = AddLine({5000, 30000}, {20000, 50000}, &upper, lpBottom);
  BeginHistory();
  Trigger("ConnectLinksAction");

  EXPECT_EQ(exact.StartGlue.Object, &a);
  EXPECT_EQ(exact.StartGlue.LinkPoint, lpRight);
  EXPECT_EQ(exact.EndGlue.Object, &b);
  EXPECT_EQ(exact.EndGlue.LinkPoint, lpLeft);
  EXPECT_EQ(offByOne.StartGlue.Object, nullptr);
  EXPECT_EQ(offByOne.EndGlue.Object, nullptr);
  EXPECT_EQ(glued.StartGlue.Object, &upper) << "not taken over by the lower box";
  EXPECT_EQ(glued.EndGlue.Object, nullptr);
  EXPECT_EQ(Window().Actions()["UndoAction"]->text(), QStringLiteral("Undo Connect links"));
  (void)lower;
}

TEST_F(ObjectCommandTest, SetLayerColorColoursEveryObjectAndCancelChangesNothing)
{
  TBaseObject& box = AddBox({0, 0, 10000, 10000});
  auto group = std::make_unique<TGroupObject>();
  auto member = std::make_unique<TTextObject>("inside");
  member->Selected = true;
  group->Members.AddObject(std::move(member));
  TBaseObject& grouped = Add(std::move(group), {20000, 0, 30000, 10000});
  TBaseConnectorObject& line = AddLine({0, 20000}, {10000, 20000});
  BeginHistory();
  // The bytes of the whole layer are kept, so a cancelled dialog that changed any stored value
  // would show up.
  const std::vector<uint8_t> before = LayerBytes();
  const int modified = Window().ModifiedCount();

  CancelColorDialog();
  Trigger("SetLayerColorAction");
  EXPECT_EQ(LayerBytes(), before);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(Window().ModifiedCount(), modified);

  AnswerColorDialog(QColor(0x12, 0x34, 0x56));
  Trigger("SetLayerColorAction");
  // The colour value has red in its lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
  constexpr int32_t Chosen = 0x563412;
  for (int id : {piLineColor, piFillColor, piTextColor}) EXPECT_EQ(IntegerOf(box, id), Chosen) << id;
  // The command has to go down into groups, since the visible colours are those of the members.
  EXPECT_EQ(IntegerOf(*static_cast<TGroupObject&>(grouped).Members[0], piTextColor), Chosen);
  EXPECT_EQ(line.LineColor, TColor(Chosen));
  EXPECT_EQ(line.FillColor, TColor(Chosen));
  // The box, the group and the line end up selected. The member inside the group is not counted by
  // the layer.
  EXPECT_EQ(Layer().SelectedCount(), 3);
  // However many objects are recoloured, it is one step to undo.
  EXPECT_EQ(UndoCount(), 1);
}

TEST_F(ObjectCommandTest, NewPageFollowsTheActivePageWithItsSize)
{
  TDiagramContainer& document = Window().Document();
  document[0]->Width = 420000;
  document[0]->Height = 297000;
  // The box shows that only the size is taken over: the new page's layer has to be empty.
  AddBox({0, 0, 1000, 1000});
  Trigger("NewPageAction");
  ASSERT_EQ(document.Count(), 2);
  EXPECT_EQ(Window().ActivePageIndex(), 1);
  EXPECT_EQ(document[1]->Width, 420000);
  EXPECT_EQ(document[1]->Height, 297000);
  ASSERT_EQ(document[1]->Count(), 1);
  EXPECT_EQ((*document[1])[0]->Count(), 0);
  EXPECT_EQ(Window().ActiveLayer(), (*document[1])[0]);
  EXPECT_NE(Window().ModifiedCount(), 0);
}

// Save, undo a step, then change something outside the history: no way of undoing or redoing brings the
// document back to "not modified", so closing still asks.
TEST_F(ObjectCommandTest, ChangesOutsideTheHistoryKeepTheDocumentModified)
{
  for (const char* action : {"ObjectShadowsAction", "NewPageAction"}) {
    // Both rounds use the same window, so the objects of the previous round are cleared and the
    // history is started again.
    Layer().Clear();
    TBaseObject& box = AddBox({0, 0, 1000, 1000});
    BeginHistory();
    Select({&box}, &box);
    // Two steps are made and the document is saved after the second. Undoing one then leaves the
    // saved state one redo away, which is the case that a plain count of steps would get wrong.
    Trigger("AlignLeftAction");
    Trigger("AlignTopAction");
    Prompts().SaveChoices.push_back(PathInFolder(QStringLiteral("outside.vtl")));
    Trigger("SaveAction");
    ASSERT_EQ(Window().ModifiedCount(), 0) << action;
    Trigger("UndoAction");

    Trigger(action);
    EXPECT_NE(Window().ModifiedCount(), 0) << action;
    QAction* undo = Window().Actions()["UndoAction"];
    // Going back to the start of the history and then forward to its end passes through each state
    // that can be reached, including the step at which the file was saved. The count must not
    // return to 0 at any of them, because the outside change is not in the file.
    while (undo->isEnabled()) {
      Trigger("UndoAction");
      EXPECT_NE(Window().ModifiedCount(), 0) << action;
    }
    QAction* redo = Window().Actions()["RedoAction"];
    while (redo->isEnabled()) {
      Trigger("RedoAction");
      EXPECT_NE(Window().ModifiedCount(), 0) << action;
    }
    // The refused close shows that the question was really asked. The recorded questions are then
    // cleared so that the next round counts from zero.
    Prompts().Answers.push_back(mrCancel);
    EXPECT_FALSE(Window().FileCommands().CloseQuery()) << action;
    EXPECT_EQ(Prompts().Questions.size(), 1) << action;
    Prompts().Questions.clear();
    Window().SetActivePage(0);
  }
  // Shadows was switched on in the first round, and undoing and redoing every step has not
  // switched it off, since it is not part of the history.
  EXPECT_TRUE(Window().Document().Shadows);
}

TEST_F(ObjectCommandTest, DefaultFontTakesTheChosenFontWithinTheSizesADocumentKeeps)
{
  TBaseObject& box = AddBox({0, 0, 1000, 1000});
  BeginHistory();
  Select({&box}, &box);
  Trigger("AlignLeftAction");
  ASSERT_EQ(UndoCount(), 1);

  // An empty family means the one the dialog already shows. The inner function copies both values
  // because it runs later, when the dialog opens and this call has long returned.
  const auto answerFont = [](const QString& family, int size) {
    AnswerNextModal([family, size](QWidget& window) {
      auto* dialog = qobject_cast<QFontDialog*>(&window);
      ASSERT_NE(dialog, nullptr);
      dialog->setCurrentFont(QFont(family.isEmpty() ? dialog->currentFont().family() : family, size));
      dialog->accept();
    });
  };
  // The family the dialog offers for the document's font, confirmed: the name stays as it was.
  answerFont(QString(), 12);
  Trigger("DiagramFontAction");
  EXPECT_EQ(Window().Document().FontName, "Arial");
  EXPECT_EQ(Window().Document().FontSize, 12);

  // 300 is more than a document keeps as a font size, so it is cut to 255.
  answerFont(QStringLiteral("DejaVu Sans"), 300);
  Trigger("DiagramFontAction");
  EXPECT_EQ(Window().Document().FontName, "DejaVu Sans");
  EXPECT_EQ(Window().Document().FontSize, 255);
  // The align step counted above is gone. With nothing left to undo, the modified count alone
  // still tells that the document differs from its file.
  EXPECT_EQ(UndoCount(), 0) << "the history starts again";
  EXPECT_NE(Window().ModifiedCount(), 0);
}

} // namespace
} // namespace vt::test
