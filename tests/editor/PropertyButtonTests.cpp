// The property buttons of the tool bar: what they show, their clicks, the wheel over them, and the glyphs.
#include "ObjectCommandFixture.h"

#include "editor/Actions.h"
#include "editor/ButtonGlyphs.h"
#include "editor/PropertyButtons.h"
#include "editor/StatusBar.h"
#include "editor/ToolBar.h"
#include "expr/widgets/ValueEdits.h"
#include "model/PropertyObject.h"
#include "objects/LineEnds.h"
#include "objects/RectangleObject.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QWheelEvent>

#include <limits>
#include <string>

namespace vt::test {
namespace {

class PropertyButtonTest : public ObjectCommandTest {
protected:
  // The action must be one that has a property button, as the pointer is dereferenced at once.
  TPropertyButton& Button(const char* action) { return *Window().Tools().PropertyButton(QString::fromLatin1(action)); }

  void Wheel(const char* action, int notches)
  {
    TPropertyButton& button = Button(action);
    const QPointF at(button.width() / 2.0, button.height() / 2.0);
    // Qt counts wheel turns in eighths of a degree and a usual notch is 15 degrees, hence 120 per
    // notch; a negative count turns the other way. The event goes straight to the button, so the
    // real mouse position plays no part.
    QWheelEvent event(at, button.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&button, &event);
    ProcessEvents();
  }

  QString Status() { return Window().StatusPanels().PanelText(TEditorStatusBar::HintPanel); }
  const TPropertyObject& Defaults() { return Window().DefaultProperties(); }
  QImage Glyph(const char* action)
  {
    // Images of different formats never compare equal, so the pixmap is brought to ARGB32 before
    // it is held against a painted glyph.
    return Button(action).icon().pixmap(GlyphSize, GlyphSize).toImage().convertToFormat(QImage::Format_ARGB32);
  }
};

TEST_F(PropertyButtonTest, TheLineEndButtonsCycleThroughTheMarkers)
{
  struct TCase {
    int32_t before;
    int32_t after;
    const char* status;
  };
  // A click moves the style on and keeps the size. The first row wraps round to none, and the bare
  // code 0x12 goes to none as well.
  const TCase cases[] = {
      {MarkerCode(msUmlHasA, 5), MarkerCode(msNone, 5), "None, size=5"},
      {MarkerCode(msNone, 0), MarkerCode(msArrowOpen, 2), "Arrow 1, size=2"},
      {MarkerCode(msArrowBarbed, 3), MarkerCode(msDoubleArrow, 3), "Double arrow, size=3"},
      {MarkerCode(0x12, 4), MarkerCode(msNone, 4), "None, size=4"},
  };
  TBaseConnectorObject& line = AddLine({0, 0}, {10000, 0});
  BeginHistory();
  for (const TCase& c : cases) {
    // Both ends start alike. If the first button also moved the line's end, the second click would
    // leave that end one style too far.
    line.LineStart = c.before;
    line.LineEnd = c.before;
    Select({&line}, &line);
    Trigger("LineStartAction");
    EXPECT_EQ(line.LineStart, c.after) << c.status;
    EXPECT_EQ(Status(), QString::fromLatin1(c.status));
    Trigger("LineEndAction");
    EXPECT_EQ(line.LineEnd, c.after) << c.status;
  }
  EXPECT_EQ(Window().Actions()["UndoAction"]->text(), QStringLiteral("Undo edit properties"));
}

TEST_F(PropertyButtonTest, TheWheelSizesMarkersAndLineWidthsWithinTheirLimits)
{
  TBaseConnectorObject& line = AddLine({0, 0}, {10000, 0});
  BeginHistory();
  Select({&line}, &line);
  line.LineWidth = 666;
  // A quarter point is 64008 / 72 / 4 = 222.25 units, so one notch takes 666 to 888. That is 3.996
  // quarter points, which the status bar rounds to 4.0.
  Wheel("LineWidthAction", 1);
  EXPECT_EQ(line.LineWidth, 888) << "three quarter points less a little, and one more";
  EXPECT_EQ(Status(), QStringLiteral("Line width: 4.0 ¼ points"));
  line.LineWidth = 22225;
  // 22225 units are 100 quarter points, and the wheel goes no higher.
  Wheel("LineWidthAction", 1);
  EXPECT_EQ(line.LineWidth, 22225);
  line.LineWidth = 100;
  // Two quarter points are more than the 100 units there are, so the width stops at 0 instead of
  // turning negative.
  Wheel("LineWidthAction", -2);
  EXPECT_EQ(line.LineWidth, 0);

  line.LineEnd = MarkerCode(msArrowFilled, 1);
  // The wheel keeps marker sizes from 1 to 100. Three notches in one event count as three steps,
  // from 1 to 4.
  Wheel("LineEndAction", -1);
  EXPECT_EQ(line.LineEnd, MarkerCode(msArrowFilled, 1));
  Wheel("LineEndAction", 3);
  EXPECT_EQ(line.LineEnd, MarkerCode(msArrowFilled, 4));
  EXPECT_EQ(Status(), QStringLiteral("Arrow 2, size=4"));
  line.LineStart = MarkerCode(msStop, 100);
  Wheel("LineStartAction", 1);
  EXPECT_EQ(line.LineStart, MarkerCode(msStop, 100));

  const int32_t textColor = line.GetProperty(piTextColor).AsInteger();
  Wheel("TextColorAction", 1);
  EXPECT_EQ(line.GetProperty(piTextColor).AsInteger(), textColor) << "the text colour has no wheel form";
}

TEST_F(PropertyButtonTest, TheWheelOverTheFillColourRemovesTheFill)
{
  TBaseObject& filled = AddBox({0, 0, 10000, 10000});
  TBaseObject& other = AddBox({20000, 0, 30000, 10000});
  BeginHistory();
  Select({&filled}, &filled);
  // A notch in either direction gives no fill: up here, down in the second half. Only the selected
  // box changes, in one undo step.
  Wheel("FillColorAction", 1);
  EXPECT_EQ(TColor(filled.GetProperty(piFillColor).AsInteger()), clNone);
  EXPECT_EQ(TColor(other.GetProperty(piFillColor).AsInteger()), clWhite);
  EXPECT_EQ(UndoCount(), 1);

  // With nothing active the value is the style of new objects, and nothing stays selected.
  other.Selected = true;
  // The other box is selected but not active, and it has to keep its white fill: a selection alone
  // does not receive the value.
  Window().SetActiveObject(nullptr);
  Wheel("FillColorAction", -1);
  EXPECT_EQ(TColor(Defaults().GetProperty(piFillColor).AsInteger()), clNone);
  EXPECT_EQ(TColor(other.GetProperty(piFillColor).AsInteger()), clWhite);
  EXPECT_EQ(Layer().SelectedCount(), 0);
  // Still 1, because changing the style of new objects adds no undo step.
  EXPECT_EQ(UndoCount(), 1);
}

TEST_F(PropertyButtonTest, TheCornerRadiusPromptReachesNoFurtherThanADocumentStores)
{
  TBaseObject& box = AddBox({0, 0, 10000, 10000});
  BeginHistory();
  Select({&box}, &box);
  long double max = 0;
  // While the first prompt is open, its limit is read and the answer to the second prompt is set
  // up; then Cancel closes the first. If the callback never ran, max would still be 0 and the
  // check below would fail.
  AnswerNextModal([&max](QWidget& prompt) {
    max = prompt.findChild<TFloatEdit*>()->Max();
    AnswerPrompt(QStringLiteral("2.5"));
    FindByText<QPushButton>(prompt, QStringLiteral("Cancel"))->click();
  });
  Trigger("CornerRadiusAction");
  EXPECT_EQ(box.GetProperty(piCornerRadius).AsInteger(), 0) << "cancelled";
  EXPECT_GT(max, 0);
  // A millimetre is 2520 units, so the limit may be at most 2147483647 / 2520, about 852,175 mm,
  // or the product would not fit the 32-bit property.
  EXPECT_LE(max * 2520, std::numeric_limits<int32_t>::max()) << "millimetres";

  Trigger("CornerRadiusAction");
  // 2.5 mm x 2520 = 6300 units.
  EXPECT_EQ(box.GetProperty(piCornerRadius).AsInteger(), 6300);
}

TEST_F(PropertyButtonTest, TheGlyphsShowTheActiveObjectOrTheStyleOfNewObjects)
{
  TBaseObject& box = AddBox({0, 0, 10000, 10000});
  box.SetProperty(piLineWidth, TPropertyValue::Integer(2667));
  box.SetProperty(piLineColor, TPropertyValue::Integer(0x0000FF));
  BeginHistory();
  // Nothing is active yet, so this is the line width of new objects, not the 2667 already set on
  // the box.
  EXPECT_EQ(Glyph("LineWidthAction"), PaintButtonGlyph(TPropertyKind::LineWidth, 666));
  Select({&box}, &box);
  EXPECT_EQ(Glyph("LineWidthAction"), PaintButtonGlyph(TPropertyKind::LineWidth, 2667));
  EXPECT_EQ(Glyph("LineColorAction"), PaintButtonGlyph(TPropertyKind::LineColor, 0x0000FF));
  // A rectangle has no line end: the button shows the style of new lines.
  EXPECT_EQ(Glyph("LineEndAction"), PaintButtonGlyph(TPropertyKind::LineEnd, 563));
  Window().SetActiveObject(nullptr);
  // The red of the box must not linger on the button once nothing is active.
  EXPECT_EQ(Glyph("LineColorAction"), PaintButtonGlyph(TPropertyKind::LineColor, 0));
}

// Each glyph drawn as rows of characters: '.' transparent, '#' black, 'g' grey, 'r' red, 'f' the fuchsia
// that is not transparent, '?' anything else.
std::vector<std::string> Picture(const QImage& glyph)
{
  std::vector<std::string> rows;
  for (int y = 0; y < glyph.height(); ++y) {
    std::string row;
    for (int x = 0; x < glyph.width(); ++x) {
      // qRgb sets full alpha, so a half-transparent or blended pixel matches none of the named
      // colours and becomes '?'. A smoothed edge therefore fails the row comparisons.
      const QRgb p = glyph.pixel(x, y);
      if (qAlpha(p) == 0) row += '.';
      else if (p == qRgb(0, 0, 0)) row += '#';
      else if (p == qRgb(0xA0, 0xA0, 0xA0)) row += 'g';
      else if (p == qRgb(0xFF, 0, 0)) row += 'r';
      else if (p == qRgb(0xFE, 0, 0xFF)) row += 'f';
      else row += '?';
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Rows(const std::vector<std::string>& picture, int first, int last)
{
  // Both first and last are included, hence the extra 1 for the end iterator.
  return {picture.begin() + first, picture.begin() + last + 1};
}

TEST(ButtonGlyphTest, TheLineWidthBarIsAsHighAsTheWidthHasQuarterPoints)
{
  const std::string bar(16, '#'), none(16, '.');
  // A width of zero still draws one grey row, so it can be told from an empty button.
  const std::vector<std::string> zero = Picture(PaintButtonGlyph(TPropertyKind::LineWidth, 0));
  EXPECT_EQ(zero[7], std::string(16, 'g'));
  EXPECT_EQ(zero[6], none);
  EXPECT_EQ(zero[8], none);
  // 889 / 222.25 = 4 quarter points, so rows 5 to 8 are black.
  const std::vector<std::string> four = Picture(PaintButtonGlyph(TPropertyKind::LineWidth, 889));
  EXPECT_EQ(Rows(four, 4, 9), (std::vector<std::string>{none, bar, bar, bar, bar, none}));
  // At one row per quarter point this would need about 450 rows; the bar stops at 15 and leaves
  // the bottom row free.
  const std::vector<std::string> widest = Picture(PaintButtonGlyph(TPropertyKind::LineWidth, 100000));
  EXPECT_EQ(Rows(widest, 0, 14), std::vector<std::string>(15, bar));
  EXPECT_EQ(widest[15], none);
}

TEST(ButtonGlyphTest, TheColourStripShowsTheColourOrACrossForNone)
{
  // The strip covers columns 1 to 14 of rows 9 to 14.
  const std::vector<std::string> red = Picture(PaintButtonGlyph(TPropertyKind::FillColor, 0x0000FF));
  EXPECT_EQ(Rows(red, 9, 15), (std::vector<std::string>{".rrrrrrrrrrrrrr.", ".rrrrrrrrrrrrrr.", ".rrrrrrrrrrrrrr.",
                                                        ".rrrrrrrrrrrrrr.", ".rrrrrrrrrrrrrr.", ".rrrrrrrrrrrrrr.",
                                                        "................"}));
  // Pure fuchsia, 0xFF00FF, is painted as its neighbour 0xFE00FF and so stays visible.
  EXPECT_EQ(Picture(PaintButtonGlyph(TPropertyKind::TextColor, 0xFF00FF))[12], ".ffffffffffffff.");
  const std::vector<std::string> none = Picture(PaintButtonGlyph(TPropertyKind::LineColor, int32_t(clNone)));
  // Two grey lines from the left corners of the strip to the opposite right ones, over nothing.
  EXPECT_EQ(none[9][1], 'g');
  EXPECT_EQ(none[14][1], 'g');
  // A slanted line can reach the far side on either of two rows, depending on how its steps are
  // rounded, so both are accepted.
  EXPECT_TRUE(none[9][14] == 'g' || none[10][14] == 'g');
  EXPECT_TRUE(none[13][14] == 'g' || none[14][14] == 'g');
  // The middle of the top and bottom edges has to be clear, so a grey frame would not pass for a
  // cross.
  EXPECT_EQ(none[9][7], '.');
  EXPECT_EQ(none[14][7], '.');
  // Each colour button keeps its own symbol above the strip.
  EXPECT_NE(Rows(red, 0, 8), Rows(Picture(PaintButtonGlyph(TPropertyKind::LineColor, 0x0000FF)), 0, 8));
}

TEST(ButtonGlyphTest, TheCornerRoundsWithTheRadius)
{
  // Rows are indexed first, then columns. The glyph is a lower right corner: one stroke along row
  // 10 and one down column 10, both from 2 to 10.
  const std::vector<std::string> square = Picture(PaintButtonGlyph(TPropertyKind::CornerRadius, 0));
  EXPECT_EQ(square[10], "..#########.....");
  for (int y = 2; y <= 10; ++y) EXPECT_EQ(square[y][10], '#') << y;
  const std::vector<std::string> round = Picture(PaintButtonGlyph(TPropertyKind::CornerRadius, 4000));
  EXPECT_EQ(round[10][10], '.') << "the corner is cut";
  EXPECT_EQ(round[10][2], '#');
  EXPECT_EQ(round[2][10], '#');
  // The corner must be rounded and not simply left out, so at least 5 black pixels have to remain
  // in the area where the two strokes meet.
  int arc = 0;
  for (int y = 4; y <= 10; ++y)
    for (int x = 4; x <= 10; ++x) arc += round[y][x] == '#';
  EXPECT_GE(arc, 5);
}

TEST(ButtonGlyphTest, TheLineEndGlyphIsTheMirroredLineStartGlyph)
{
  // Without a marker there is only the line, one pixel high, on row 8 from column 1 to the right
  // edge.
  const std::vector<std::string> plain = Picture(PaintButtonGlyph(TPropertyKind::LineStart, MarkerCode(msNone, 2)));
  EXPECT_EQ(plain[8], ".###############");
  EXPECT_EQ(plain[7], std::string(16, '.'));
  const std::vector<std::string> stop = Picture(PaintButtonGlyph(TPropertyKind::LineStart, MarkerCode(msStop, 2)));
  EXPECT_EQ(stop[8].substr(0, 8), "........") << "the line starts at the bar";
  // The bar stands in column 8 and reaches at least two rows above and below the line.
  EXPECT_EQ(stop[6][8], '#');
  EXPECT_EQ(stop[10][8], '#');
  const std::vector<std::string> arrow = Picture(PaintButtonGlyph(TPropertyKind::LineStart, MarkerCode(msArrowFilled, 7)));
  EXPECT_EQ(arrow[8][1], '#');
  EXPECT_EQ(arrow[6][6], '#') << "a filled head above the line";
  EXPECT_EQ(arrow[10][6], '#') << "and below it";
  // Running through the whole table means that a style added to it is checked too. mirrored(true,
  // false) swaps left and right only, because the same marker sits at the opposite end of the
  // line.
  for (const TMarkerStyleInfo& style : MarkerStyles) {
    const int32_t code = MarkerCode(style.Code, 3);
    EXPECT_EQ(PaintButtonGlyph(TPropertyKind::LineEnd, code), PaintButtonGlyph(TPropertyKind::LineStart, code).mirrored(true, false))
        << style.Name;
  }
}

} // namespace
} // namespace vt::test
