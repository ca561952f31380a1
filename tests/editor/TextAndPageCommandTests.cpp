// Edit text, Page properties, the page step of New and Rearrange pages in the main window, with their
// dialogs answered as a user would answer them.
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/TextCommands.h"
#include "expr/widgets/ValueEdits.h"
#include "model/DiagramContainer.h"
#include "objects/GroupObject.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace vt::test {
namespace {

// Drives the editing commands through a started main window and checks the document, the undo
// history and the window state that result. A test puts objects straight onto the active layer,
// registers the answer for the coming dialog, and only then triggers the action. That order
// matters because the dialog is answered while the action or event that opens it is still being
// handled, so an answer registered later would come too late. Steps are counted from zero after
// Add, as placing objects that way records nothing to undo.
class TextAndPageCommandTest : public MainWindowTest {
protected:
  // The base fixture is prepared before the window starts. A failed assertion here is fatal, so no
  // test body runs without a window.
  void SetUp() override
  {
    MainWindowTest::SetUp();
    ASSERT_NE(Start(), nullptr);
  }

  void Trigger(const char* action)
  {
    Window().Actions()[QString::fromLatin1(action)]->trigger();
    // Lets work the action has queued finish before the caller checks its outcome.
    ProcessEvents();
  }

  // Ownership passes to the layer, which reports the index at which it put the object. The
  // returned reference is good only while that object stays in the layer. The interaction is told
  // afterwards because the object did not arrive through the canvas.
  TBaseObject& Add(std::unique_ptr<TBaseObject> object, TRect bounds)
  {
    object->Bounds = bounds;
    TDiagramLayer& layer = *Window().ActiveLayer();
    TBaseObject& added = *layer[layer.AddObject(std::move(object))];
    Window().Interaction().ActiveLayerChanged();
    return added;
  }

  const TUndoHistory& History() { return Window().Interaction().Undo().History(); }

  // The cast throws std::bad_cast for an object that is not a TTextObject, which fails the test.
  // Rectangles made by CreateFrom pass it; a group is read through TextCarrier instead.
  static std::string TextOf(const TBaseObject& object) { return std::string(dynamic_cast<const TTextObject&>(object).Text); }

  // Answers the next text editor: replaces its whole text by lines, then OK.
  static void AnswerTextEditor(const QString& lines)
  {
    // The text is captured by value because the handler runs after this function has returned.
    AnswerNextModal([lines](QWidget& editor) {
      auto* edit = editor.findChild<QPlainTextEdit*>();
      edit->selectAll();
      // Inserting over the selection replaces it, so nothing of the old text remains.
      edit->insertPlainText(lines);
      FindByText<QPushButton>(editor, QStringLiteral("OK"))->click();
    });
  }
};

TEST_F(TextAndPageCommandTest, EditTextGivesEverySelectedTextCarrierTheLinesInOneUndoStep)
{
  TBaseObject& box = Add(TRectangleObject().CreateFrom(nullptr), {10000, 10000, 60000, 40000});
  TBaseObject& label = Add(std::make_unique<TTextObject>("old"), {70000, 10000, 90000, 20000});
  TBaseObject& other = Add(std::make_unique<TTextObject>("untouched"), {70000, 30000, 90000, 40000});
  auto group = std::make_unique<TGroupObject>();
  group->Members.AddObject(std::make_unique<TRectangleObject>());
  group->Members.AddObject(std::make_unique<TTextObject>("member"));
  TBaseObject& grouped = Add(std::move(group), {0, 50000, 20000, 60000});
  // The edit has to reach its targets by different routes: the box as active object, the label as
  // a selected text, and the group through a member. The other label is neither active nor
  // selected and must keep its text.
  label.Selected = grouped.Selected = true;
  Window().SetActiveObject(&box);
  ProcessEvents();
  ASSERT_TRUE(Window().Actions()["EditTextAction"]->isEnabled());

  AnswerTextEditor(QStringLiteral("First line\nSecond line"));
  Trigger("EditTextAction");
  // In the stored text a line break is the two characters backslash and n, hence the raw string;
  // the editor was given a real line break.
  const std::string expected = R"(First line\nSecond line)";
  EXPECT_EQ(TextOf(box), expected);
  EXPECT_EQ(TextOf(label), expected);
  EXPECT_EQ(TextOf(*TextCarrier(grouped)), expected);
  EXPECT_EQ(TextOf(other), "untouched");
  // Three objects changed, yet a single undo has to take all of them back.
  EXPECT_EQ(History().UndoCount(), 1);
  EXPECT_EQ(History().UndoStepCaption(), QStringLiteral("Edit text"));
  EXPECT_EQ(Window().ModifiedCount(), 1);

  Trigger("UndoAction");
  // Fetched from the layer again, where index 0 is the box added first, so the check does not
  // depend on the old reference outliving the undo.
  EXPECT_EQ(TextOf(*(*Window().ActiveLayer())[0]), "");
}

TEST_F(TextAndPageCommandTest, CancelledOrUnchangedEditsLeaveTheHistoryAlone)
{
  // The literal stands for a, two backslashes, n, b: an escaped backslash followed by a plain n,
  // not a line break. The editor must therefore show one block, and OK must write both backslashes
  // back.
  TBaseObject& box = Add(std::make_unique<TTextObject>("a\\\\nb"), {10000, 10000, 60000, 40000});
  Window().SetActiveObject(&box);
  ProcessEvents();
  AnswerNextModal([](QWidget& editor) { FindByText<QPushButton>(editor, QStringLiteral("Cancel"))->click(); });
  Trigger("EditTextAction");
  EXPECT_EQ(History().UndoCount(), 0);
  AnswerNextModal([](QWidget& editor) {
    EXPECT_EQ(editor.findChild<QPlainTextEdit*>()->document()->blockCount(), 1);
    FindByText<QPushButton>(editor, QStringLiteral("OK"))->click();
  });
  Trigger("EditTextAction");
  EXPECT_EQ(TextOf(box), "a\\\\nb");
}

TEST_F(TextAndPageCommandTest, DrawingATextBoxOpensTheEditorForIt)
{
  QWidget* frame = Window().Canvas().CanvasFrame();
  // The held argument gives the buttons still down after the event, which is why a release passes
  // NoButton. sendEvent delivers at once, without the event queue.
  const auto send = [frame](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(frame->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(frame, &event);
  };
  Trigger("DrawTextAction");
  QString shown;
  AnswerNextModal([&shown](QWidget& editor) {
    shown = editor.findChild<QPlainTextEdit*>()->toPlainText();
    QTest::keyClicks(editor.findChild<QPlainTextEdit*>(), "Start");  // replaces the selected text
    FindByText<QPushButton>(editor, QStringLiteral("OK"))->click();
  });
  send(QEvent::MouseButtonPress, {120, 120}, Qt::LeftButton);
  send(QEvent::MouseMove, {180, 150}, Qt::LeftButton);
  send(QEvent::MouseMove, {240, 170}, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {240, 170}, Qt::NoButton);
  ProcessEvents();
  const TDiagramLayer& layer = *Window().ActiveLayer();
  ASSERT_EQ(layer.Count(), 1);
  const auto& text = dynamic_cast<const TTextObject&>(*layer[0]);
  // A newly drawn text starts out as "abc", and the editor opens with it selected, so typing
  // replaces it.
  EXPECT_EQ(shown, QStringLiteral("abc"));
  EXPECT_EQ(TextOf(text), "Start");
  // The object's name has followed the text that was typed.
  EXPECT_EQ(text.Name, "Start");
  EXPECT_FALSE(text.JustCreated);
  EXPECT_EQ(History().UndoCount(), 2) << "the placement, then the text";
}

TEST_F(TextAndPageCommandTest, ADoubleClickedLabelLeavesNoUnfinishedPressBehind)
{
  ASSERT_TRUE(Window().FileCommands().OpenFile(WriteDocument("two.vtl", 2)));
  TBaseObject& box = Add(TRectangleObject().CreateFrom(nullptr), {10000, 10000, 60000, 40000});
  // Brings the canvas up to date with the new box before its position is worked out and clicked.
  Window().Canvas().RepaintIfDirty();
  // The middle of the box in document units: (10000 + 60000) / 2 = 35000 and (10000 + 40000) / 2 =
  // 25000.
  const TPoint centre = DocToDevice(Window().Canvas().ViewContext(), 35000, 25000);
  const QPoint at(centre.X, centre.Y);
  QWidget* frame = Window().Canvas().CanvasFrame();
  const auto send = [frame, at](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(frame->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(frame, &event);
  };
  AnswerTextEditor(QStringLiteral("Check\ninput data"));
  // Qt reports a double click as press, release, double click, release; the double click takes the
  // place of the second press.
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  // A dialog opened now would take the release that is still to come.
  EXPECT_EQ(TextOf(box), "") << "the editor waits for the release";
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  ProcessEvents();
  EXPECT_EQ(TextOf(box), "Check\\ninput data");
  EXPECT_FALSE(Window().Interaction().DragInProgress());
  // Page 2 can be reached only if the press has been closed, which is why the document needs two
  // pages.
  Window().SetActivePage(1);
  EXPECT_EQ(Window().ActivePageIndex(), 1) << "the window can switch pages again";
}

TEST_F(TextAndPageCommandTest, PagePropertiesRestartTheHistoryOnceASizeIsApplied)
{
  Add(TRectangleObject().CreateFrom(nullptr), {10000, 10000, 60000, 40000});
  // Gives the history a step to lose, so that the zero expected later means something.
  Window().Interaction().RecordUndoStep(QStringLiteral("move"), false);
  ASSERT_EQ(History().UndoCount(), 1);
  AnswerNextModal([](QWidget& dialog) {
    auto* width = dialog.findChild<TFloatEdit*>(QStringLiteral("WidthEdit"));
    width->selectAll();
    // The field accepts an expression: 148 + 62 = 210. At 2520 document units per unit entered,
    // that gives a width of 210 * 2520 = 529200, and the height becomes 148 * 2520 = 372960.
    width->insert(QStringLiteral("148 + 62"));
    auto* height = dialog.findChild<TFloatEdit*>(QStringLiteral("HeightEdit"));
    height->selectAll();
    height->insert(QStringLiteral("148"));
    FindByText<QPushButton>(dialog, QStringLiteral("OK"))->click();
  });
  Trigger("PagePropertiesAction");
  EXPECT_EQ(Window().ActivePage()->Width, 529200);
  EXPECT_EQ(Window().ActivePage()->Height, 372960);
  EXPECT_EQ(History().UndoCount(), 0);
  // The history starts over with one snapshot, although it has no step to undo.
  EXPECT_EQ(History().SnapshotCount(), 1);
  EXPECT_EQ(Window().ModifiedCount(), 1);

  AnswerNextModal([](QWidget& dialog) { FindByText<QPushButton>(dialog, QStringLiteral("Cancel"))->click(); });
  Trigger("PagePropertiesAction");
  EXPECT_EQ(Window().ActivePage()->Height, 372960);
}

TEST_F(TextAndPageCommandTest, NewAsksForThePageOfTheNewDocumentWithoutCancel)
{
  // Starts as true so that the test also fails if no dialog appears.
  bool offeredCancel = true;
  AnswerNextModal([&offeredCancel](QWidget& dialog) {
    offeredCancel = FindByText<QPushButton>(dialog, QStringLiteral("Cancel")) != nullptr;
    FindByText<QPushButton>(dialog, QStringLiteral("Flip"))->click();
    FindByText<QPushButton>(dialog, QStringLiteral("OK"))->click();
  });
  Trigger("NewAction");
  EXPECT_FALSE(offeredCancel);
  // Flip leaves the longer side as the width: 297 * 2520 = 748440 by 210 * 2520 = 529200.
  EXPECT_EQ(Window().ActivePage()->Width, 748440);
  EXPECT_EQ(Window().ActivePage()->Height, 529200);
}

TEST_F(TextAndPageCommandTest, DeletingTheShownPageWhileTheCanvasRepaintsIsSafe)
{
  ASSERT_TRUE(Window().FileCommands().OpenFile(WriteDocument("three.vtl", 3)));
  Window().SetActivePage(1);
  TBaseObject& box = Add(TRectangleObject().CreateFrom(nullptr), {10000, 10000, 60000, 40000});
  // The active object lies on the page about to go, so the window must let go of it too.
  Window().SetActiveObject(&box);
  (*Window().Document()[1]).Title = "Second";
  AnswerNextModal([this](QWidget& dialog) {
    // Registered inside the outer handler and before the click, because Delete asks its question
    // while the click is still being handled.
    AnswerNextModal([](QWidget& question) { FindByText<QPushButton>(question, QStringLiteral("Yes"))->click(); });
    FindByText<QPushButton>(dialog, QStringLiteral("Delete"))->click();
    // The window behind the dialog repaints the page it showed, which has left the document.
    Window().Canvas().InvalidateCanvas();
    Window().Canvas().RepaintIfDirty();
    Window().repaint();
    FindByText<QPushButton>(dialog, QStringLiteral("OK"))->click();
  });
  Trigger("ReorderPagesAction");
  ASSERT_EQ(Window().Document().Count(), 2);
  // With the middle page of three gone, the window shows the page before it.
  EXPECT_EQ(Window().ActivePageIndex(), 0);
  EXPECT_EQ(Window().ActiveObject(), nullptr);
  ASSERT_NE(Window().ActiveLayer(), nullptr);
  EXPECT_EQ(Window().ActiveLayer()->Count(), 1) << "page 1 with its text";
  EXPECT_EQ(Window().ModifiedCount(), 1);
  Window().Canvas().InvalidateCanvas();
  Window().Canvas().RepaintIfDirty();
}

TEST_F(TextAndPageCommandTest, AStepOfAMovedPageIsNeverUndoneIntoAnotherPage)
{
  ASSERT_TRUE(Window().FileCommands().OpenFile(WriteDocument("two.vtl", 2)));
  // Page 1 holds "hello"; a box is added there and recorded.
  Add(TRectangleObject().CreateFrom(nullptr), {10000, 10000, 60000, 40000});
  // Recorded while the page is still at index 0, the index that another page takes after the move.
  Window().Interaction().RecordUndoStep(QStringLiteral("move"), false);
  AnswerNextModal([](QWidget& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    list->setCurrentRow(0);
    // The down arrow takes the page in row 0 to row 1, and the rename that follows still applies
    // to it.
    FindByText<QPushButton>(dialog, QStringLiteral("\u25BC"))->click();
    AnswerNextModal([](QWidget& prompt) {
      prompt.findChild<QLineEdit*>()->setText(QStringLiteral("Moved"));
      FindByText<QPushButton>(prompt, QStringLiteral("OK"))->click();
    });
    FindByText<QPushButton>(dialog, QStringLiteral("Rename"))->click();
    FindByText<QPushButton>(dialog, QStringLiteral("OK"))->click();
  });
  Trigger("ReorderPagesAction");
  EXPECT_EQ(Window().ActivePageIndex(), 1) << "the moved page stays selected";
  EXPECT_EQ(Window().Document()[1]->Title, "Moved");
  EXPECT_FALSE(Window().Actions()["UndoAction"]->isEnabled());
  // Triggered although disabled: neither page may change.
  Trigger("UndoAction");
  // The former second page, now first, has gained nothing, while the moved page keeps "hello" and
  // the box, two objects.
  EXPECT_EQ((*Window().Document()[0])[0]->Count(), 0);
  EXPECT_EQ((*Window().Document()[1])[0]->Count(), 2);
}

} // namespace
} // namespace vt::test
