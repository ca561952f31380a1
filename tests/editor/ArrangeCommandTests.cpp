// The align, mirror and rotate commands on synthesized selections.
#include "ObjectCommandFixture.h"

#include "editor/Actions.h"
#include "objects/CurveObject.h"

#include <QAction>

#include <string>
#include <vector>

namespace vt::test {
namespace {

constexpr TRect Page{0, 0, 529200, 748440};

TEST_F(ObjectCommandTest, AlignLinesUpOneObjectWithThePageAndSeveralWithTheirBounds)
{
  struct TCase {
    const char* action;
    std::vector<TRect> objects;  // the last one is active
    std::vector<TRect> expected;
  };
  const TRect box{10000, 20000, 30000, 40000};
  const TRect low{10000, 0, 20000, 10000}, high{30000, 50000, 50000, 60000};
  const TCase cases[] = {
      {"AlignLeftAction", {box}, {{0, 20000, 20000, 40000}}},
      {"AlignCenterHAction", {box}, {{254600, 20000, 274600, 40000}}},
      {"AlignRightAction", {box}, {{509200, 20000, 529200, 40000}}},
      {"AlignBottomAction", {box}, {{10000, 728440, 30000, 748440}}},
      {"AlignPageAction", {box}, {Page}},
      {"AlignLeftAction", {low, high}, {low, {10000, 50000, 30000, 60000}}},
      {"AlignRightAction", {low, high}, {{40000, 0, 50000, 10000}, high}},
      {"AlignTopAction", {low, high}, {low, {30000, 0, 50000, 10000}}},
      {"AlignCenterVAction", {low, high}, {{10000, 25000, 20000, 35000}, {30000, 25000, 50000, 35000}}},
      {"AlignBottomAction", {low, high}, {{10000, 50000, 20000, 60000}, high}},
      {"AlignPageAction", {low, high}, {{10000, 0, 50000, 60000}, {10000, 0, 50000, 60000}}},
      // Centring halves toward zero: one unit narrower stays at the left, and on the negative side the
      // half unit goes to the right.
      {"AlignCenterHAction", {{0, 0, 11, 5}, {0, 10, 10, 15}}, {{0, 0, 11, 5}, {0, 10, 10, 15}}},
      {"AlignCenterHAction", {{-11, 0, 0, 5}, {-11, 10, -1, 15}}, {{-11, 0, 0, 5}, {-10, 10, 0, 15}}},
  };
  for (const TCase& c : cases) {
    Layer().Clear();
    std::vector<TBaseObject*> objects;
    for (const TRect& r : c.objects) objects.push_back(&AddBox(r));
    BeginHistory();
    for (TBaseObject* object : objects) object->Selected = true;
    Window().SetActiveObject(objects.back());
    Trigger(c.action);
    for (size_t i = 0; i < objects.size(); ++i) {
      EXPECT_EQ(objects[i]->GetBounds(), c.expected[i]) << c.action << " case of " << c.objects.size() << ", object " << i;
    }
    EXPECT_EQ(UndoCount(), 1) << c.action;
  }
}

TEST_F(ObjectCommandTest, RotatingThreeTimesBy90IsRotatingOnceBy270)
{
  const auto build = [this] {
    Layer().Clear();
    TBaseObject& box = AddBox({10000, 20000, 50000, 30000});
    TBaseObject& bent = AddCurve({{60000, 20000}, {80000, 60000}, {90000, 10000}}, ctCatmullRom);
    TBaseObject& line = AddLine({0, 0}, {40000, 10000});
    // Lines without width: the selection's bounds are (0, 0, 90000, 60000), so the centre they turn about is
    // a whole unit (and stays one).
    line.SetProperty(piLineWidth, TPropertyValue::Integer(0));
    BeginHistory();
    Select({&box, &bent, &line}, &line);
  };
  build();
  for (int i = 0; i < 3; ++i) Trigger("Rotate90Action");
  const std::vector<uint8_t> thrice = LayerBytes();
  build();
  Trigger("Rotate270Action");
  EXPECT_EQ(LayerBytes(), thrice);
  EXPECT_EQ(Window().Actions()["UndoAction"]->text(), QStringLiteral("Undo Rotate 270°"));
}

TEST_F(ObjectCommandTest, AnyAngleTurnsCounterClockwiseByTheDegreesTyped)
{
  auto& turned = static_cast<TCurveLineObject&>(AddCurve({{0, 0}, {10000, 0}, {20000, 0}}, ctLineSegments));
  BeginHistory();
  Select({&turned}, &turned);

  CancelPrompt();
  Trigger("RotateAction");
  EXPECT_EQ(UndoCount(), 0) << "cancelled";

  AnswerPrompt(QStringLiteral("45*2"));
  Trigger("RotateAction");
  // The line pointing right now points up the screen, about its middle.
  EXPECT_EQ(turned.Points, (std::vector<TPoint>{{10000, 10000}, {10000, 0}, {10000, -10000}}));
  EXPECT_EQ(Window().Actions()["UndoAction"]->text(), QStringLiteral("Undo Any angle"));
}

} // namespace
} // namespace vt::test
