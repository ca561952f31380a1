// Shared by the tests of the object, layer, page and property commands: the main window with a layer built
// by the test, a selection made by hand, commands triggered as the menus trigger them, and the prompts and
// standard dialogs they open answered as a user would answer them.
#pragma once

#include "MainWindowFixture.h"

#include "model/DiagramLayer.h"
#include "objects/ConnectorObject.h"

#include <QColor>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

namespace vt {

// Readable rectangles and points in test failures.
inline void PrintTo(const TRect& r, std::ostream* out)
{
  *out << '(' << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ')';
}
inline void PrintTo(const TPoint& p, std::ostream* out) { *out << '(' << p.X << ", " << p.Y << ')'; }

} // namespace vt

namespace vt::test {

// The link points of a rectangle (and of every shape): the centre, then the middles of its edges.
enum TShapeLinkPoint : int { lpCentre = 0, lpTop = 1, lpBottom = 2, lpLeft = 3, lpRight = 4 };

class ObjectCommandTest : public MainWindowTest {
protected:
  void SetUp() override;

  TDiagramLayer& Layer() { return *Window().ActiveLayer(); }

  // Appends object with these bounds to the active layer.
  TBaseObject& Add(std::unique_ptr<TBaseObject> object, TRect bounds);
  // A rectangle without a line width, so that its visual bounds are its rectangle.
  TBaseObject& AddBox(TRect bounds);
  // A straight line from start to end, glued at each end to the given link point of target (none: free).
  TBaseConnectorObject& AddLine(TPoint start, TPoint end, TBaseObject* startTarget = nullptr, int startPoint = 0,
                                TBaseObject* endTarget = nullptr, int endPoint = 0);
  // A curve of that type through the points.
  TBaseObject& AddCurve(std::vector<TPoint> points, uint8_t curveType);
  // Four straight lines that form the outline of r, as a group.
  TBaseObject& AddSquareOfLines(TRect r);

  // The layer as built so far becomes the start of the undo history.
  void BeginHistory();
  // Exactly these objects selected, active the given one.
  void Select(std::initializer_list<TBaseObject*> objects, TBaseObject* active);
  void Trigger(const char* action);

  std::vector<uint8_t> LayerBytes() { return SavedBytes(Layer()); }
  int UndoCount();
  static std::vector<uint8_t> SavedBytes(TStreamClass& saved);

  // The next number prompt gets text and OK, or Cancel; AnswerPrompts answers the next prompts in turn.
  static void AnswerPrompt(const QString& text) { AnswerPrompts({text}); }
  static void AnswerPrompts(QStringList texts);
  static void CancelPrompt();
  // The next colour dialog chooses color, or is cancelled.
  static void AnswerColorDialog(const QColor& color);
  static void CancelColorDialog();
};

} // namespace vt::test
