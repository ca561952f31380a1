/*
 * Builds a layer by hand in a started main window and drives commands on it through their actions.
 * The Add helpers put objects straight into the active layer; BeginHistory then makes that state
 * the baseline, and Select and Trigger act on it as a user would. Answers to prompts and colour
 * dialogs must be set up before the Trigger that opens them, because a modal dialog holds up the
 * command until it closes.
 */
#include "ObjectCommandFixture.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "expr/widgets/ValueEdits.h"
#include "foundation/MemStreamBytes.h"
#include "objects/CurveObject.h"
#include "objects/GroupObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QColorDialog>
#include <QPushButton>

namespace vt::test {

void ObjectCommandTest::SetUp()
{
  MainWindowTest::SetUp();
  ASSERT_NE(Start(), nullptr);
}

TBaseObject& ObjectCommandTest::Add(std::unique_ptr<TBaseObject> object, TRect bounds)
{
  object->Bounds = bounds;
  // The layer takes ownership, and AddObject returns the index by which the object is looked up
  // again. The reference is good only while the layer keeps this object.
  return *Layer()[Layer().AddObject(std::move(object))];
}

TBaseObject& ObjectCommandTest::AddBox(TRect bounds)
{
  TBaseObject& box = Add(TRectangleObject().CreateFrom(nullptr), bounds);
  box.SetProperty(piLineWidth, TPropertyValue::Integer(0));
  return box;
}

TBaseConnectorObject& ObjectCommandTest::AddLine(TPoint start, TPoint end, TBaseObject* startTarget, int startPoint,
                                                 TBaseObject* endTarget, int endPoint)
{
  // The bounds hold the start in Left and Top and the end in Right and Bottom, unsorted, so a line
  // may run to the left or upwards.
  auto& line = *AsConnector(&Add(TStraightLineObject().CreateFrom(nullptr), {start.X, start.Y, end.X, end.Y}));
  if (startTarget) line.Connect(ceStart, *startTarget, startPoint);
  if (endTarget) line.Connect(ceEnd, *endTarget, endPoint);
  return line;
}

TBaseObject& ObjectCommandTest::AddCurve(std::vector<TPoint> points, uint8_t curveType)
{
  auto curve = std::make_unique<TCurveLineObject>();
  curve->CurveType = curveType;
  curve->Points = std::move(points);
  // The bounds follow from the points, which is why this does not go through Add with a rectangle.
  curve->UpdateBounds();
  return *Layer()[Layer().AddObject(std::move(curve))];
}

TBaseObject& ObjectCommandTest::AddSquareOfLines(TRect r)
{
  auto group = std::make_unique<TGroupObject>();
  const TPoint corners[] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
  for (int i = 0; i < 4; ++i) {
    // Each side runs from one corner to the next, and the modulo closes the outline: side 3 goes
    // from corner 3 back to corner 0.
    const TPoint a = corners[i], b = corners[(i + 1) % 4];
    auto line = TStraightLineObject().CreateFrom(nullptr);
    line->Bounds = {a.X, a.Y, b.X, b.Y};
    line->Selected = true;
    group->Members.AddObject(std::move(line));
  }
  auto* grouped = group.get();
  Add(std::move(group), r);
  grouped->UpdateBounds();
  return *grouped;
}

void ObjectCommandTest::BeginHistory()
{
  Window().SetActiveObject(nullptr);
  // Clearing the active object does not stand in for this: the Selected flags are kept on the
  // objects themselves.
  Layer().DeselectAll();
  Window().Interaction().ActiveLayerChanged();
  ProcessEvents();
}

void ObjectCommandTest::Select(std::initializer_list<TBaseObject*> objects, TBaseObject* active)
{
  Window().SetActiveObject(nullptr);
  Layer().DeselectAll();
  for (TBaseObject* object : objects) object->Selected = true;
  Window().SetActiveObject(active);
  ProcessEvents();
}

void ObjectCommandTest::Trigger(const char* action)
{
  // The command states follow the selection at idle time.
  ProcessEvents();
  QAction* command = Window().Actions()[QString::fromLatin1(action)];
  EXPECT_TRUE(command->isEnabled()) << action;
  command->trigger();
  ProcessEvents();
}

int ObjectCommandTest::UndoCount() { return Window().Interaction().Undo().History().UndoCount(); }

std::vector<uint8_t> ObjectCommandTest::SavedBytes(TStreamClass& saved)
{
  TMemStream stream;
  saved.SaveToStream(stream);
  return MemStreamBytes(stream);
}

void ObjectCommandTest::AnswerPrompts(QStringList texts)
{
  if (texts.isEmpty()) return;
  // Each handler has its own copy of the remaining texts, takes the first and sets up the next
  // handler with the rest. For "0" and "1" the first prompt gets "0" and the second "1"; an empty
  // list ends the chain.
  AnswerNextModal([texts](QWidget& prompt) mutable {
    auto* box = prompt.findChild<TValueEdit*>();
    ASSERT_NE(box, nullptr);
    // Selecting first makes the insertion replace the value the prompt came up with.
    box->selectAll();
    box->insert(texts.takeFirst());
    FindByText<QPushButton>(prompt, QStringLiteral("OK"))->click();
    // The next prompt opens once this one has closed.
    AnswerPrompts(texts);
  });
}

void ObjectCommandTest::CancelPrompt()
{
  AnswerNextModal([](QWidget& prompt) { FindByText<QPushButton>(prompt, QStringLiteral("Cancel"))->click(); });
}

void ObjectCommandTest::AnswerColorDialog(const QColor& color)
{
  AnswerNextModal([color](QWidget& window) {
    auto* dialog = qobject_cast<QColorDialog*>(&window);
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(color);
    dialog->accept();
  });
}

void ObjectCommandTest::CancelColorDialog()
{
  AnswerNextModal([](QWidget& window) {
    auto* dialog = qobject_cast<QColorDialog*>(&window);
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
  });
}

} // namespace vt::test
