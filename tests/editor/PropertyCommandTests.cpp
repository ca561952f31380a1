// The Properties command in the main window: Alt+Enter and a double click open the property editor for
// the selection, and only a confirmed change becomes an undo step.
#include "MainWindowFixture.h"

#include "dialogs/PropertyEditor.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "expr/widgets/ValueEdits.h"
#include "imaging/LinearBitmap.h"
#include "model/DiagramLayer.h"
#include "objects/BitmapObject.h"
#include "objects/RectangleObject.h"
#include "tests/support/SavedBytes.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace vt::test {
namespace {

// The window is started once in SetUp and must exist, so the helpers below use Window() and its
// active layer without checking for null.
class PropertyCommandTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    ASSERT_NE(Start(), nullptr);
  }

  TDiagramLayer& Layer() { return *Window().ActiveLayer(); }

  // An object of the document as a loaded file brings it, selected and active.
  TBaseObject& AddActive(std::unique_ptr<TBaseObject> object, const TRect& bounds)
  {
    object->Bounds = bounds;
    // Ownership moves into the layer, so the returned reference is taken from the layer through
    // the index that AddObject returns, and it lasts as long as the layer keeps the object.
    TBaseObject& added = *Layer()[Layer().AddObject(std::move(object))];
    Window().Interaction().ActiveLayerChanged();
    Window().SetActiveObject(&added);
    Window().UpdateUiState();
    return added;
  }

  // Presses Alt+Enter; `answer` works in the property editor that opens, which must open.
  void PressAltEnter(const std::function<void(TPropertyEditorForm&)>& answer)
  {
    bool opened = false;
    // The answer is registered before the key press because the dialog opens while the key is
    // handled. It captures locals by reference, which works as it runs before this method returns.
    AnswerNextModal([&](QWidget& window) {
      opened = true;
      // The cast to a reference throws std::bad_cast if some other window opens.
      answer(dynamic_cast<TPropertyEditorForm&>(window));
    });
    // A closed dialog leaves the activation to the window manager, which the offscreen platform lacks.
    QApplication::setActiveWindow(&Window());
    QTest::keyClick(&Window(), Qt::Key_Return, Qt::AltModifier);
    ProcessEvents();
    EXPECT_TRUE(opened);
  }

  void DoubleClick(TPoint document)
  {
    QWidget* frame = Window().Canvas().CanvasFrame();
    // A pending repaint is done first, so that the view context used for the conversion is
    // current.
    Window().Canvas().RepaintIfDirty();
    const TPoint p = DocToDevice(Window().Canvas().ViewContext(), document);
    const QPointF at(p.X, p.Y);
    // This is the order in which Qt delivers a real double click: the second press arrives as the
    // double click event, followed by its own release.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
      // On a release the button that caused the event no longer counts as held.
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, at, frame->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(frame, &event);
    }
    ProcessEvents();
  }

  QAction* Undo() { return Window().Actions()["UndoAction"]; }
};

TEST_F(PropertyCommandTest, OnlyAConfirmedChangeIsAnUndoStep)
{
  TBaseObject& box = AddActive(std::make_unique<TRectangleObject>(), {25200, 25200, 50400, 50400});
  // The saved bytes serve as a full snapshot, so the comparison after undo covers everything that
  // is saved, not just the bounds.
  const std::vector<uint8_t> before = SavedBytes(Layer());
  ASSERT_TRUE(Window().Actions()["PropertiesAction"]->isEnabled());

  PressAltEnter([](TPropertyEditorForm& form) { form.OKButton()->click(); });
  Window().UpdateUiState();
  EXPECT_FALSE(Undo()->isEnabled()) << "OK with nothing touched records nothing";
  EXPECT_EQ(Window().ModifiedCount(), 0);

  PressAltEnter([](TPropertyEditorForm& form) {
    form.WidthEdit()->setFocus();
    // With the old value selected, insert replaces it instead of adding digits to it.
    form.WidthEdit()->selectAll();
    form.WidthEdit()->insert("20");
    form.OKButton()->click();
  });
  // One unit of the width field is 2520 document units, so 20 gives 50400 and the right edge moves
  // from 50400 to 75600. The other three edges stay.
  EXPECT_EQ(box.Bounds, (TRect{25200, 25200, 25200 + 20 * 2520, 50400}));
  Window().UpdateUiState();
  EXPECT_EQ(Undo()->text(), "Undo edit properties");
  EXPECT_NE(Window().ModifiedCount(), 0);
  Undo()->trigger();
  EXPECT_EQ(SavedBytes(Layer()), before);
}

TEST_F(PropertyCommandTest, ADoubleClickOpensThePropertiesOfAnObjectWithoutText)
{
  TLinearBitmap picture;
  picture.New(4, 4, 0, pf24bit);
  picture.Clear(clWhite);
  AddActive(std::make_unique<TBitmapObject>(picture, nullptr), {25200, 25200, 50400, 50400});
  QString title;
  AnswerNextModal([&](QWidget& window) {
    title = window.windowTitle();
    FindByText<QPushButton>(window, "Cancel")->click();
  });
  // The middle of the object: halfway between 25200 and 50400 is 37800.
  DoubleClick({37800, 37800});
  EXPECT_EQ(title, "Properties");
}

} // namespace
} // namespace vt::test
