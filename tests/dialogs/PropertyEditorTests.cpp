// The property editor on the offscreen platform: which rows each object class gets, what the edited
// controls store, that nothing untouched or invalid is written, and several objects edited together.
#include "dialogs/PropertyEditor.h"

#include "DialogTestSupport.h"
#include "dialogs/ColorSwatch.h"
#include "expr/widgets/ValueEdits.h"
#include "imaging/LinearBitmap.h"
#include "model/DiagramLayer.h"
#include "model/PropertyObject.h"
#include "objects/AxisLineObject.h"
#include "objects/BitmapObject.h"
#include "objects/CurveObject.h"
#include "objects/EllipseObject.h"
#include "objects/FlowchartObject.h"
#include "objects/GroupObject.h"
#include "objects/InheritedLayerObject.h"
#include "objects/MetafileObject.h"
#include "objects/PolygonObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "objects/TextObject.h"
#include "platform/EmfRecorder.h"
#include "tests/support/SavedBytes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QTabWidget>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

namespace vt::test {
namespace {

// Values of DisplayUnits. The expected numbers below rest on 2520 document units to the millimetre
// and 64008 to the inch.
constexpr int Millimetres = 0;
constexpr int Inches = 2;

TPropertyEditorOptions InUnits(int units)
{
  TPropertyEditorOptions options;
  options.DisplayUnits = units;
  return options;
}

TLinearBitmap Picture(int width, int height, TColor color)
{
  TLinearBitmap picture;
  picture.New(width, height, 0, pf24bit);
  picture.Clear(color);
  return picture;
}

TMetafile SmallMetafile()
{
  TEmfRecorder recorder({20, 10});
  recorder.Rectangle(0, 0, 20, 10);
  return recorder.Finish();
}

// Takes the object over and hands it back, so that it can be made, placed and given to a layer in
// one expression. The concrete type is kept for callers that need it.
template <class T>
std::unique_ptr<T> Placed(std::unique_ptr<T> object, const TRect& bounds)
{
  object->Bounds = bounds;
  return object;
}

// For properties that hold an integer; names, points and the like need their own accessor.
int32_t Stored(const TBaseObject& object, int id) { return object.GetProperty(id).AsInteger(); }

// Opens the window for object, lets `edit` work in it and presses `button`; the result of the opening.
bool Edit(TBaseObject& object, const std::function<void(TPropertyEditorForm&)>& edit, const char* button = "OK",
          const TPropertyEditorOptions& options = {})
{
  // The answer is set up first because EditObjectProperties blocks until the window closes.
  // Capturing by reference is sound for the same reason: the handler runs while this function is
  // still active. A window of another class makes the dynamic_cast throw instead of being edited
  // by mistake.
  AnswerNextModal([&](QWidget& window) {
    auto& form = dynamic_cast<TPropertyEditorForm&>(window);
    edit(form);
    Press(form, QString::fromLatin1(button));
  });
  return EditObjectProperties(object, options);
}

// Answers the colour dialog that the next step opens with color.
void AnswerColorDialog(TColor color)
{
  // The colour is captured by value, since the handler runs after this function has returned.
  AnswerNextModal([color](QWidget& window) {
    auto& dialog = dynamic_cast<QColorDialog&>(window);
    // TColor keeps red in the lowest byte, then green, then blue. Blue is taken without a mask, so
    // the colour must have nothing above its 24 bits.
    dialog.setCurrentColor(QColor(color & 0xFF, (color >> 8) & 0xFF, color >> 16));
    dialog.accept();
  });
}

// Goes through the property ids from 0 to PropertyCount - 1, so a row too many fails as well as a
// missing one. A new property id therefore has to be added to the sets of the classes that show
// it.
TEST(PropertyEditorRows, EachClassShowsExactlyTheRowsOfItsProperties)
{
  TLinearBitmap picture = Picture(4, 4, clWhite);
  struct TCase {
    const char* name;
    std::unique_ptr<TBaseObject> object;
    std::set<int> ids;
    bool styleTab;
  };
  TCase cases[] = {
      {"text", std::make_unique<TTextObject>("t"), {0, 1, 2, 11, 12, 14, 15, 16}, true},
      {"rectangle", std::make_unique<TRectangleObject>(), {0, 1, 2, 4, 5, 6, 10, 11, 12, 14, 15, 16}, true},
      {"ellipse", std::make_unique<TEllipseObject>(), {0, 1, 2, 4, 5, 6, 11, 15, 16}, true},
      {"straight line", std::make_unique<TStraightLineObject>(), {0, 2, 4, 5, 6, 7, 8, 9, 11, 15, 16}, true},
      {"arrow", std::make_unique<TArrowObject>(), {0, 2, 4, 5, 6, 7, 8, 9, 11, 15, 16}, true},
      {"axis line", std::make_unique<TAxisLineObject>(), {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16}, true},
      {"connector", std::make_unique<TConnectorObject>(), {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16}, true},
      {"curve", std::make_unique<TCurveLineObject>(), {0, 2, 4, 5, 11, 15, 16, 26}, true},
      {"flowchart", std::make_unique<TFlowchartObject>(0x11), {0, 1, 2, 4, 5, 6, 11, 12, 14, 15, 16, 18}, true},
      {"polygon", std::make_unique<TPolygonObject>(), {0, 1, 2, 4, 5, 6, 11, 15, 16, 17}, true},
      {"group", std::make_unique<TGroupObject>(), {0, 2, 17, 19}, false},
      {"bitmap", std::make_unique<TBitmapObject>(picture, nullptr), {0, 1, 2, 17, 21, 22, 24, 25}, true},
      {"metafile", std::make_unique<TMetafileObject>(SmallMetafile()), {0, 1, 2, 17, 20, 23}, false},
      {"inherited layer", std::make_unique<TInheritedLayerObject>(), {0, 1, 2}, false},
  };
  for (const TCase& c : cases) {
    // The form is built but not opened: its rows and tabs are settled by the constructor.
    TPropertyEditorForm form(*c.object, {});
    for (int id = 0; id < PropertyCount; ++id)
      EXPECT_EQ(form.RowShown(id), c.ids.count(id) == 1) << c.name << " id " << id;
    EXPECT_EQ(form.PageControl()->isTabVisible(TPropertyEditorForm::StylePage), c.styleTab) << c.name;
    EXPECT_EQ(form.windowTitle(), "Properties") << c.name;
  }
}

TEST(PropertyEditorRows, AlignmentListsAnchorsAndCaptionsFollowTheMask)
{
  // A rectangle and a curve together: the side anchors are fixed and the alignment is block only.
  TDiagramLayer layer;
  // AddObject returns the index of the new object, and the layer owns it from then on; the raw
  // pointers are valid as long as the layer keeps the objects.
  auto* rectangle = layer[layer.AddObject(Placed(std::make_unique<TRectangleObject>(), {0, 0, 100, 100}))];
  auto* curve = layer[layer.AddObject(std::make_unique<TCurveLineObject>())];
  rectangle->SetProperty(piTextHAlign, TPropertyValue::Integer(1));
  rectangle->Selected = curve->Selected = true;
  TPropertyObject holder;
  // The holder stands for the whole selection, so the form is given one object although two are
  // edited.
  holder.LoadFromSelection(layer);
  {
    TPropertyEditorForm form(holder, {});
    EXPECT_EQ(form.windowTitle(), "Properties (2 objects)");
    QComboBox& align = *form.TextXAlignBox();
    ASSERT_EQ(align.count(), 3);
    EXPECT_EQ(align.itemText(0), "Block left");
    EXPECT_EQ(align.itemText(1), "Center");
    EXPECT_EQ(align.itemText(2), "Block right");
    EXPECT_EQ(align.currentText(), "Block right") << "the stored right reads as block right";
    // Boxes 0 to 3 are the side anchors, 4 and 5 the scaling ones.
    for (int bit = 0; bit < 4; ++bit) EXPECT_FALSE(form.AnchorBox(bit)->isEnabled()) << bit;

    // Side and scaling anchors exclude each other, the disabled boxes included.
    form.AnchorBox(0)->setChecked(true);
    // A click on a disabled box does nothing, which is why box 0 was ticked with setChecked. Box 4
    // is enabled and gets a real click, and that click must clear box 0 although the user could
    // not.
    form.AnchorBox(4)->click();
    EXPECT_FALSE(form.AnchorBox(0)->isChecked());
    EXPECT_TRUE(form.AnchorBox(4)->isChecked());
    form.AnchorBox(5)->setChecked(true);
    // Enabled first so that the click takes effect. With 5 ticked by setChecked beforehand, this
    // one click has to clear both scaling boxes.
    form.AnchorBox(3)->setEnabled(true);
    form.AnchorBox(3)->click();
    EXPECT_FALSE(form.AnchorBox(4)->isChecked());
    EXPECT_FALSE(form.AnchorBox(5)->isChecked());
    // The alignment box shows "Block right" for a stored 1, but filling a control does not count
    // as a change; the anchors are the one thing touched.
    EXPECT_EQ(form.ChangedProperties(), PropertyBit(piAnchors));
  }

  // The full list reads the stored code; an ellipse's stored left reads as block left.
  const struct {
    // A factory instead of an object, so that a case starts from a new object with default values.
    std::function<std::unique_ptr<TBaseObject>()> make;
    int32_t stored;
    const char* shown;
  } alignments[] = {
      {[] { return std::make_unique<TRectangleObject>(); }, -1, "Left"},
      {[] { return std::make_unique<TRectangleObject>(); }, 3, "Block right"},
      {[] { return std::make_unique<TEllipseObject>(); }, -1, "Block left"},
      {[] { return std::make_unique<TEllipseObject>(); }, 2, "Center"},
  };
  for (const auto& a : alignments) {
    std::unique_ptr<TBaseObject> object = a.make();
    // The same code reads differently by class: -1 is "Left" for the rectangle with the full list,
    // "Block left" for the ellipse with the short one.
    object->SetProperty(piTextHAlign, TPropertyValue::Integer(a.stored));
    TPropertyEditorForm form(*object, {});
    EXPECT_EQ(form.TextXAlignBox()->currentText(), a.shown) << a.stored;
  }

  // The link point row counts the points; the anchors' caption is grey outside a group.
  TPolygonObject polygon;
  polygon.SetProperty(piLinkPoints, TPropertyValue::Points({{0, 0}, {1, 0}, {0, 1}}));
  // The points are cleared in the form alone. No OK follows, so the polygon keeps its three points
  // and the second round starts at 3 again.
  for (const bool inside : {false, true}) {
    TPropertyEditorOptions options;
    options.InsideGroup = inside;
    TPropertyEditorForm form(polygon, options);
    EXPECT_EQ(form.RowCaption(piLinkPoints), "3 link points defined");
    form.ClearLinksButton()->click();
    EXPECT_EQ(form.RowCaption(piLinkPoints), "0 link points defined");
    QLabel* caption = FindByText<QLabel>(form, "Anchors:");
    ASSERT_NE(caption, nullptr);
    const QPalette& colours = caption->palette();
    // Grey is recognised by comparing the label's normal text colour with its disabled one. They
    // must be equal outside a group and differ inside it.
    EXPECT_EQ(colours.color(QPalette::WindowText) == colours.color(QPalette::Disabled, QPalette::WindowText), !inside);
  }
}

TEST(PropertyEditorValues, OKWithNothingTouchedOrCancelWritesNothing)
{
  // The saved bytes are compared rather than single properties, so a change to a value that the
  // test does not name would show too. An untouched OK returns false just as Cancel does, which
  // tells the caller that there is nothing to update.
  TRectangleObject box;
  box.Bounds = {2520, 5040, 27720, 17640};
  const std::vector<uint8_t> before = SavedBytes(box);
  EXPECT_FALSE(Edit(box, [](TPropertyEditorForm&) {}));
  EXPECT_FALSE(Edit(box, [](TPropertyEditorForm& form) {
    Type(*form.NameEdit(), "renamed");
    Type(*form.WidthEdit(), "99");
  }, "Cancel"));
  EXPECT_EQ(SavedBytes(box), before);
}

// A case makes a new object, works one property's controls and names the id and the value that
// must result. Three checks follow: the form reports that property's bit and no other, the object
// holds the value, and putting the old value back restores the old record.
TEST(PropertyEditorValues, TouchedControlsStoreTheirValuesAndNothingElse)
{
  TLinearBitmap picture = Picture(4, 4, clWhite);
  const struct TCase {
    const char* name;
    std::function<std::unique_ptr<TBaseObject>()> make;
    std::function<void(TPropertyEditorForm&)> edit;
    int id;
    // Worked values: 50 % of 255 is 127.5, stored as 128. A point is 64008 / 72 = 889 units and a
    // quarter of it 222.25, so 3 quarters give 666.75, stored as 667, and 8 give 1778. Half an
    // inch is 32004 units.
    int32_t stored;
    // Cases that leave this out are in millimetres.
    int units = Millimetres;
  } cases[] = {
      {"opacity 50 %", [&] { return std::make_unique<TBitmapObject>(picture, nullptr); },
       [](TPropertyEditorForm& f) { Type(*f.AlphaValueEdit(), "50"); }, piOpacity, 128},
      {"opacity 100 %", [&] { return std::make_unique<TBitmapObject>(picture, nullptr); },
       [](TPropertyEditorForm& f) { Type(*f.AlphaValueEdit(), "100"); }, piOpacity, 255},
      {"line end Arrow 2 of size 5", [] { return std::make_unique<TConnectorObject>(); },
       [](TPropertyEditorForm& f) {
         // Chosen by caption, so the test does not depend on the entry's position. The style takes
         // the low byte (0x32) and the size the digit above it: size 5 gives 0x532.
         f.LineEndBox()->setCurrentIndex(f.LineEndBox()->findText("Arrow 2"));
         Type(*f.LineEndEdit(), "5");
       }, piLineEnd, 0x532},
      {"line start None whatever the size", [] { return std::make_unique<TConnectorObject>(); },
       [](TPropertyEditorForm& f) {
         // Entry 0 is None. The typed size 9 must not reach the stored value, which would
         // otherwise be no plain 0.
         f.LineStartBox()->setCurrentIndex(0);
         Type(*f.LineStartEdit(), "9");
       }, piLineStart, 0},
      {"line style", [] { return std::make_unique<TStraightLineObject>(); },
       [](TPropertyEditorForm& f) { f.LineStyleBox()->setCurrentIndex(10); }, piLineStyle, 0x61},
      {"fill cleared", [] { return std::make_unique<TRectangleObject>(); },
       [](TPropertyEditorForm& f) { f.FillColorClearButton()->click(); }, piFillColor, int32_t(clNone)},
      {"line width in quarter points", [] { return std::make_unique<TRectangleObject>(); },
       [](TPropertyEditorForm& f) { Type(*f.LineWidthEdit(), "3"); }, piLineWidth, 667},
      {"text margin in quarter points", [] { return std::make_unique<TRectangleObject>(); },
       [](TPropertyEditorForm& f) { Type(*f.MarginEdit(), "8"); }, piTextMargin, 1778},
      {"corner radius in inches", [] { return std::make_unique<TRectangleObject>(); },
       [](TPropertyEditorForm& f) { Type(*f.CornerRadiusEdit(), "0.5"); }, piCornerRadius, 32004, Inches},
      {"vertical alignment", [] { return std::make_unique<TRectangleObject>(); },
       [](TPropertyEditorForm& f) { f.TextYAlignBox()->setCurrentIndex(2); }, piTextVAlign, 1},
      {"block alignment of an ellipse", [] { return std::make_unique<TEllipseObject>(); },
       [](TPropertyEditorForm& f) { f.TextXAlignBox()->setCurrentIndex(2); }, piTextHAlign, 3},
      {"flowchart layout", [] { return std::make_unique<TFlowchartObject>(0x11); },
       [](TPropertyEditorForm& f) { f.LayoutBox()->setCurrentIndex(f.LayoutBox()->findText("Slant left")); },
       piFlowchartLayout, 0x32},
      {"curve type", [] { return std::make_unique<TCurveLineObject>(); },
       [](TPropertyEditorForm& f) { f.CurveTypeBox()->setCurrentIndex(3); }, piCurveType, 3},
      {"halftone", [&] { return std::make_unique<TBitmapObject>(picture, nullptr); },
       [](TPropertyEditorForm& f) { f.HalftoneCheckBox()->click(); }, piHalftone, 1},
      {"anchors", [] { return std::make_unique<TRectangleObject>(); },
       [](TPropertyEditorForm& f) {
         // Two clicks on separate boxes add up to one value of a single property, so one bit is
         // reported as changed.
         f.AnchorBox(1)->click();
         f.AnchorBox(3)->click();
       }, piAnchors, anRight | anBottom},
      {"inner bounds", [] { return std::make_unique<TGroupObject>(); },
       [](TPropertyEditorForm& f) { f.InnerBoundsBox()->click(); }, piInnerBounds, 1},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TBaseObject> object = c.make();
    const std::vector<uint8_t> before = SavedBytes(*object);
    uint32_t changed = 0;
    ASSERT_TRUE(Edit(*object, [&](TPropertyEditorForm& form) {
      c.edit(form);
      // Read before the window closes, since the form is gone once Edit returns.
      changed = form.ChangedProperties();
    }, "OK", InUnits(c.units))) << c.name;
    EXPECT_EQ(changed, PropertyBit(c.id)) << c.name;
    EXPECT_EQ(Stored(*object, c.id), c.stored) << c.name;
    // Written back, the old value gives the old record: nothing else changed.
    std::unique_ptr<TBaseObject> original = c.make();
    object->SetProperty(c.id, original->GetProperty(c.id));
    EXPECT_EQ(SavedBytes(*object), before) << c.name;
  }
}

// With 2520 units to the millimetre, the left of 2520 shows as 1.0 and the width of 27720 - 2520 =
// 25200 as 10.0. A new width moves the right edge and leaves the left one: 2520 + 60 * 2520 =
// 153720.
TEST(PropertyEditorValues, PositionSizeAngleColourAndNamesConvert)
{
  TRectangleObject box;
  box.Bounds = {2520, 5040, 27720, 17640};
  box.Name = "box";
  ASSERT_TRUE(Edit(box, [](TPropertyEditorForm& form) {
    EXPECT_EQ(form.LeftEdit()->text(), "1.0");
    EXPECT_EQ(form.WidthEdit()->text(), "10.0");
    Type(*form.WidthEdit(), "60");
    Type(*form.NameEdit(), "Grüne Box");
    // Set up before the click on the panel, because that click opens the colour dialog and waits
    // for it.
    AnswerColorDialog(RGBColor(0, 128, 0));
    QTest::mouseClick(form.TextColorPanel(), Qt::LeftButton);
    // The caption is hexadecimal with red first: green 128 is 80 in the middle.
    EXPECT_EQ(form.TextColorPanel()->Caption(), "008000");
  }));
  EXPECT_EQ(box.Bounds, (TRect{2520, 5040, 2520 + 60 * 2520, 17640}));
  EXPECT_EQ(box.Name, "Gr\xFCne Box") << "names are stored in the document's code page";
  EXPECT_EQ(Stored(box, piTextColor), int32_t(RGBColor(0, 128, 0)));

  // A character the document cannot store is dropped only when the user agrees.
  QString question;
  ASSERT_TRUE(Edit(box, [&](TPropertyEditorForm& form) {
    Type(*form.NameEdit(), QString::fromUtf8("A\u2192B"));
    // The question comes with the OK that Edit presses after this function, so its answer is
    // prepared last. The parameter box is the message window here and hides the rectangle of the
    // same name.
    AnswerNextModal([&](QWidget& box) {
      question = MessageOf(box);
      Press(box, "Yes");
    });
  }));
  EXPECT_TRUE(question.contains(QString::fromUtf8("\u2192"))) << question.toStdString();
  EXPECT_EQ(box.Name, "AB");

  // A rotation of 90 degrees clockwise is stored as -pi/2.
  TMetafileObject metafile(SmallMetafile());
  ASSERT_TRUE(Edit(metafile, [](TPropertyEditorForm& form) { Type(*form.AngleEdit(), "90"); }));
  EXPECT_FLOAT_EQ(metafile.RotationAngle, float(-std::numbers::pi / 2));
  // Opening the object again checks the way back: -pi/2 must show as 90. Typing -45 then gives
  // +pi/4, so the sign is turned in both directions.
  ASSERT_TRUE(Edit(metafile, [](TPropertyEditorForm& form) {
    EXPECT_EQ(form.AngleEdit()->text(), "90");
    Type(*form.AngleEdit(), "-45");
  }));
  EXPECT_FLOAT_EQ(metafile.RotationAngle, float(std::numbers::pi / 4));
}

TEST(PropertyEditorValues, AnInvalidNumberKeepsTheWindowOpenAndWritesNothing)
{
  TRectangleObject box;
  box.Bounds = {2520, 5040, 27720, 17640};
  const std::vector<uint8_t> before = SavedBytes(box);
  // A division by zero, a number too large to store, a negative width and an unfinished
  // expression.
  for (const char* text : {"1/0", "1e100", "-5", "2+"}) {
    QString message;
    bool stillOpen = false;
    // OK is pressed inside the edit and refused. The window is then still open for the Cancel that
    // Edit presses, which ends the call with false.
    EXPECT_FALSE(Edit(box, [&](TPropertyEditorForm& form) {
      Type(*form.WidthEdit(), QString::fromLatin1(text));
      AnswerNextModal([&](QWidget& error) {
        message = MessageOf(error);
        Press(error, "OK");
      });
      form.OKButton()->click();
      // Must be read before that Cancel closes the window.
      stillOpen = form.isVisible();
    }, "Cancel")) << text;
    EXPECT_TRUE(stillOpen) << text;
    EXPECT_FALSE(message.isEmpty()) << text;
    EXPECT_EQ(SavedBytes(box), before) << text;
  }

  // The largest width the box takes still fits the stored rectangle, at the largest left.
  ASSERT_TRUE(Edit(box, [](TPropertyEditorForm& form) {
    // Rounds down to the one decimal that is typed, so the text cannot exceed the maximum: 12.38
    // would become "12.3". The 'f' format keeps large numbers out of exponent notation.
    const auto largest = [](const TFloatEdit& edit) {
      return QString::number(std::floor(double(edit.Max()) * 10) / 10, 'f', 1);
    };
    Type(*form.LeftEdit(), largest(*form.LeftEdit()));
    Type(*form.WidthEdit(), largest(*form.WidthEdit()));
  }));
  // A right edge that overflowed its integer would turn negative and end up left of the left edge.
  EXPECT_GT(box.Bounds.Right, box.Bounds.Left);
  // Left and width can each reach about MaxStoredUnits, so the right edge lies near twice that.
  // Rounding down costs less than 0.1 mm, or 252 units, for each of them; the tolerance is one
  // millimetre.
  EXPECT_NEAR(double(box.Bounds.Right), 2.0 * MaxStoredUnits, 2520);
}

TEST(PropertyEditorSelection, ThreeBoxesGivenANewWidthKeepTheirOwnPositions)
{
  TDiagramLayer layer;
  // Widths of 4, 2 and 3 mm, at different places and one of them left of zero, so a position or
  // height copied from the first box to the others would be noticed.
  const TRect bounds[] = {{2520, 2520, 12600, 7560}, {50400, 25200, 55440, 50400}, {-7560, 0, 0, 2520}};
  for (const TRect& r : bounds)
    layer[layer.AddObject(Placed(std::make_unique<TRectangleObject>(), r))]->Selected = true;
  AnswerNextModal([](QWidget& window) {
    auto& form = dynamic_cast<TPropertyEditorForm&>(window);
    EXPECT_EQ(form.windowTitle(), "Properties (3 objects)");
    EXPECT_EQ(form.WidthEdit()->text(), "4.0") << "the first object's values are shown";
    // Position and height also show the first box's values, but they are not touched and so must
    // not be written to the other two.
    Type(*form.WidthEdit(), "20");
    Press(form, "OK");
  });
  ASSERT_TRUE(EditSelectionProperties(layer, {}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(layer[i]->Bounds.Left, bounds[i].Left) << i;
    EXPECT_EQ(layer[i]->Bounds.Top, bounds[i].Top) << i;
    EXPECT_EQ(layer[i]->Bounds.Bottom, bounds[i].Bottom) << i;
    EXPECT_EQ(layer[i]->ObjectWidth(), 20 * 2520) << i;
  }
}

TEST(PropertyEditorSelection, AGroupAndATextBoxEditedTogether)
{
  TDiagramLayer layer;
  auto member = std::make_unique<TTextObject>("member");
  member->Bounds = {0, 0, 2520, 2520};
  member->Selected = true;
  layer.AddObject(std::move(member));
  // The group is built from the layer's selected objects, so this has to come before
  // DeleteSelected, which then takes the member off the layer itself.
  auto group = std::make_unique<TGroupObject>(layer);
  layer.DeleteSelected();
  // Taken before the move, which leaves group empty; the object itself stays at its address when
  // its unique_ptr is moved.
  TGroupObject& groupRef = *group;
  layer[layer.AddObject(std::move(group))]->Selected = true;
  auto* text = layer[layer.AddObject(Placed(std::make_unique<TTextObject>("text"), {5040, 5040, 10080, 7560}))];
  text->Selected = true;
  const TRect groupBounds = groupRef.Bounds;

  AnswerNextModal([](QWidget& window) {
    auto& form = dynamic_cast<TPropertyEditorForm&>(window);
    // The union of both classes' rows: 17 and 19 come from the group, 1, 11, 12, 14, 15 and 16
    // from the text, 0 and 2 from both.
    for (int id : {0, 1, 2, 11, 12, 14, 15, 16, 17, 19}) EXPECT_TRUE(form.RowShown(id)) << id;
    Type(*form.NameEdit(), "both");
    AnswerColorDialog(RGBColor(255, 0, 0));
    QTest::mouseClick(form.TextColorPanel(), Qt::LeftButton);
    Press(form, "OK");
  });
  ASSERT_TRUE(EditSelectionProperties(layer, {}));
  EXPECT_EQ(groupRef.Name, "both");
  EXPECT_EQ(text->Name, "both");
  EXPECT_EQ(Stored(*text, piTextColor), int32_t(RGBColor(255, 0, 0)));
  // The name and colour go to the selected objects; the member inside the group keeps its own.
  const TBaseObject& inside = *groupRef.Members[0];
  EXPECT_EQ(inside.Name, "member");
  EXPECT_EQ(Stored(inside, piTextColor), int32_t(clBlack)) << "the group has no text colour to pass on";
  EXPECT_EQ(groupRef.Bounds, groupBounds);
  EXPECT_EQ(text->Bounds, (TRect{5040, 5040, 10080, 7560}));
}

TEST(PropertyEditorSelection, NoneSelectedOpensNothingAndOneIsEditedAlone)
{
  TDiagramLayer layer;
  auto* box = layer[layer.AddObject(Placed(std::make_unique<TRectangleObject>(), {0, 0, 2520, 2520}))];
  // No answer is prepared for this call, as no window may open. With one object selected the
  // window opens under the plain title, without a count.
  EXPECT_FALSE(EditSelectionProperties(layer, {}));
  box->Selected = true;
  AnswerNextModal([](QWidget& window) {
    EXPECT_EQ(window.windowTitle(), "Properties");
    Press(window, "Cancel");
  });
  EXPECT_FALSE(EditSelectionProperties(layer, {}));
}

TEST(PropertyEditorPages, TheLastTabComesBackWhereTheObjectHasIt)
{
  // The last page outlives the windows and is shared by the whole program. It is set to 0 here for
  // a known start and again at the end, so that other tests do not inherit a page from this one.
  SetLastPropertyPage(0);
  TRectangleObject box;
  TGroupObject group;
  int shownTab = -1;
  // Opens the window, notes the tab it starts with, changes to chooseTab unless that is negative,
  // and cancels. The tab has to be noted before the change.
  const auto open = [&](TBaseObject& object, int chooseTab) {
    AnswerNextModal([&, chooseTab](QWidget& window) {
      auto& form = dynamic_cast<TPropertyEditorForm&>(window);
      shownTab = form.PageControl()->currentIndex();
      if (chooseTab >= 0) form.PageControl()->setCurrentIndex(chooseTab);
      Press(form, "Cancel");
    });
    EditObjectProperties(object, {});
  };
  open(box, TPropertyEditorForm::StylePage);
  EXPECT_EQ(shownTab, TPropertyEditorForm::GeneralPage);
  // The tab is remembered although the window was cancelled.
  EXPECT_EQ(LastPropertyPage(), TPropertyEditorForm::StylePage);
  open(box, -1);
  EXPECT_EQ(shownTab, TPropertyEditorForm::StylePage);
  open(group, -1);
  EXPECT_EQ(shownTab, TPropertyEditorForm::GeneralPage) << "a group has no style tab";
  // Falling back to the general tab for the group also replaces the remembered style tab.
  EXPECT_EQ(LastPropertyPage(), TPropertyEditorForm::GeneralPage);
  SetLastPropertyPage(0);
}

} // namespace
} // namespace vt::test
