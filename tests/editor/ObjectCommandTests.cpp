// The commands that change what the active layer holds: Select all, Delete, the z-order, Group, Ungroup,
// the conversions, and the undo step each of them leaves.
#include "ObjectCommandFixture.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "model/DiagramContainer.h"
#include "objects/CurveObject.h"
#include "objects/GroupObject.h"
#include "objects/MetafileObject.h"
#include "objects/PolygonObject.h"
#include "objects/RectangleObject.h"

#include <QAction>

#include <cmath>
#include <functional>
#include <typeinfo>

namespace vt::test {
namespace {

// The object must be a connector, since the result of AsConnector is used unchecked. The
// const_cast serves only to call it; nothing is changed here.
TBaseObject* GlueTarget(const TBaseObject& object, int end) { return AsConnector(const_cast<TBaseObject*>(&object))->Glue(end).Object; }

// The corners of r, the first again at the end: a closed outline.
std::vector<TPoint> Outline(TRect r)
{
  return {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}, {r.Left, r.Top}};
}

// Covers one round of selecting, deleting and undoing. The restored layer is compared by its saved
// bytes, so the check does not depend on objects coming back at their old addresses.
TEST_F(ObjectCommandTest, SelectAllThenDeleteThenUndoRestoresTheLayer)
{
  AddBox({0, 0, 10000, 10000});
  TBaseObject& top = AddBox({20000, 0, 30000, 10000});
  BeginHistory();
  // Taken after BeginHistory, so it is the very state the undo history starts from.
  const std::vector<uint8_t> before = LayerBytes();

  Trigger("SelectAllAction");
  EXPECT_EQ(Layer().SelectedCount(), 2);
  EXPECT_EQ(Window().ActiveObject(), &top) << "the topmost object becomes active";
  EXPECT_EQ(UndoCount(), 0) << "selecting is no step";

  Trigger("DeleteAction");
  EXPECT_EQ(Layer().Count(), 0);
  EXPECT_EQ(Window().ActiveObject(), nullptr);
  EXPECT_EQ(Window().Actions()["UndoAction"]->text(), QStringLiteral("Undo Delete"));
  EXPECT_GT(Window().ModifiedCount(), 0);

  Trigger("UndoAction");
  EXPECT_EQ(LayerBytes(), before);
}

// Deleting the lowest object shifts the others: the boxes go from places 1 and 2 to 0 and 1, and
// the line from 3 to 2. Glue that still went by the old places would join the wrong objects after
// loading.
TEST_F(ObjectCommandTest, DeleteKeepsTheGlueOfWhatRemains)
{
  TBaseObject& doomed = AddBox({0, 0, 10000, 10000});
  TBaseObject& left = AddBox({20000, 0, 30000, 10000});
  TBaseObject& right = AddBox({50000, 0, 60000, 10000});
  AddLine({30000, 5000}, {50000, 5000}, &left, lpRight, &right, lpLeft);
  Select({&doomed}, &doomed);
  Trigger("DeleteAction");

  // Saved and read back, the line still joins the two boxes, which have moved down one place.
  TDiagramLayer reread;
  TMemStream stream;
  Layer().SaveToStream(stream);
  // Writing left the position at the end of the stream, so loading has to start over from the
  // front.
  stream.Seek(0);
  reread.LoadVersioned(stream, CurrentFileVersion);
  ASSERT_EQ(reread.Count(), 3);
  EXPECT_EQ(GlueTarget(*reread[2], ceStart), reread[0]);
  EXPECT_EQ(GlueTarget(*reread[2], ceEnd), reread[1]);
}

// Each command changes the layer, and one undo puts back exactly the bytes the layer had before.
TEST_F(ObjectCommandTest, UndoAfterEachCommandRestoresTheExactLayer)
{
  struct TCase {
    const char* action;
    // Which of the fixture's objects are selected: box a, box b, the line between them, the group of lines,
    // the closed curve; the last one named is active.
    std::vector<int> selected;
    std::function<void()> answer = [] {};  // the questions the command asks
  };
  // Returns a function instead of setting up the answer at once. The table is built before any
  // command runs, and each answer may wait only for the dialog of its own case.
  const auto prompt = [](const char* text) { return [text] { AnswerPrompt(QString::fromLatin1(text)); }; };
  const auto color = [] { AnswerColorDialog(QColor(0x80, 0x40, 0x20)); };
  const TCase cases[] = {
      {"DeleteAction", {0}},         {"BringToFrontAction", {0}},  {"SendToBackAction", {4}},
      {"GroupAction", {0, 1, 2}},    {"UngroupAction", {3}},       {"AlignLeftAction", {0, 1}},
      {"AlignCenterHAction", {1}},   {"AlignRightAction", {0, 1}}, {"AlignTopAction", {1, 4}},
      {"AlignCenterVAction", {0, 1}}, {"AlignBottomAction", {1}},  {"AlignPageAction", {0}},
      {"FlipLRAction", {0, 2}},      {"FlipUDAction", {4}},        {"Rotate90Action", {0, 1, 2}},
      {"Rotate180Action", {4}},      {"Rotate270Action", {3}},     {"MakePolygonAction", {3, 4}},
      {"MakeMetafileAction", {0, 2}}, {"ConnectLinksAction", {}},
      {"RotateAction", {0, 4}, prompt("30")},
      {"InheritLayerAction", {}, [] { AnswerPrompts({QStringLiteral("0"), QStringLiteral("1")}); }},
      {"SetLayerColorAction", {}, color},
      {"LineWidthAction", {0, 1}, prompt("8")},
      {"CornerRadiusAction", {1}, prompt("3")},
      {"FillColorAction", {0}, color},
      {"LineColorAction", {2}, color},
      {"TextColorAction", {3}, color},
      {"LineStartAction", {2}, {}},
      {"LineEndAction", {2}, {}},
  };
  for (const TCase& c : cases) {
    // Every case starts from the same five objects, newly built, so no case depends on what the
    // one before it left behind.
    Layer().Clear();
    TBaseObject& a = AddBox({10000, 10000, 30000, 20000});
    TBaseObject& b = AddBox({60000, 40000, 90000, 50000});
    TBaseObject& line = AddLine({30000, 15000}, {60000, 45000}, &a, lpRight);
    TBaseObject& lines = AddSquareOfLines({100000, 100000, 150000, 150000});
    TBaseObject& curve = AddCurve(Outline({200000, 10000, 250000, 90000}), ctLineSegments);
    (void)b;
    // Starts the history anew for each case, which is what allows the check for exactly one undo
    // step below.
    BeginHistory();
    TBaseObject* const objects[] = {&a, &b, &line, &lines, &curve};
    // The last index named gives the active object, so {0, 1, 2} selects both boxes and the line
    // and makes the line active.
    TBaseObject* active = c.selected.empty() ? nullptr : objects[c.selected.back()];
    // Select takes an initializer list, which cannot be made from a vector, so its steps are
    // repeated here.
    for (int i : c.selected) objects[i]->Selected = true;
    Window().SetActiveObject(active);
    ProcessEvents();
    // Taken after the selection is made, so that a difference later on comes from the command and
    // not from selecting.
    const std::vector<uint8_t> before = LayerBytes();

    // Cases written with {} hold an empty function, and calling that would throw; cases without an
    // entry get the default that does nothing.
    if (c.answer) c.answer();
    Trigger(c.action);
    // Without this check a command that did nothing would pass the comparison after the undo.
    EXPECT_NE(LayerBytes(), before) << c.action;
    EXPECT_EQ(UndoCount(), 1) << c.action;
    Trigger("UndoAction");
    EXPECT_EQ(LayerBytes(), before) << c.action;
  }
}

// One line joins two boxes that are grouped together, another leads from the group to a box
// outside. The first must stay glued through grouping and ungrouping, while the second loses the
// end that led into the group.
TEST_F(ObjectCommandTest, GroupAndUngroupKeepTheGlueAmongTheObjects)
{
  TBaseObject& a = AddBox({0, 0, 10000, 10000});
  TBaseObject& b = AddBox({30000, 0, 40000, 10000});
  TBaseConnectorObject& between = AddLine({10000, 5000}, {30000, 5000}, &a, lpRight, &b, lpLeft);
  TBaseObject& outside = AddBox({0, 50000, 10000, 60000});
  TBaseConnectorObject& toOutside = AddLine({5000, 10000}, {5000, 50000}, &a, lpBottom, &outside, lpTop);
  BeginHistory();

  Select({&a, &b, &between}, &between);
  Trigger("GroupAction");
  // Three of the five objects become one group, which lies on top: the outside box is at 0, its
  // line at 1 and the group at 2. From here on the grouped objects are reached by index, not
  // through a, b and between.
  ASSERT_EQ(Layer().Count(), 3);
  auto* group = dynamic_cast<TGroupObject*>(Layer()[2]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Window().ActiveObject(), group);
  EXPECT_EQ(group->Name, "Group");
  ASSERT_EQ(group->Members.Count(), 3);
  EXPECT_EQ(GlueTarget(*group->Members[2], ceStart), group->Members[0]);
  EXPECT_EQ(GlueTarget(*group->Members[2], ceEnd), group->Members[1]);
  EXPECT_EQ(toOutside.StartGlue.Object, nullptr) << "glue into the group comes off with the original";
  EXPECT_EQ(toOutside.EndGlue.Object, &outside);
  EXPECT_EQ(Window().Actions()["UndoAction"]->text(), QStringLiteral("Undo Group"));

  Trigger("UngroupAction");
  // The members come back above the two objects that stayed, in their old order: the boxes at 2
  // and 3, the line at 4.
  ASSERT_EQ(Layer().Count(), 5);
  EXPECT_EQ(Layer()[0], &outside);
  EXPECT_EQ(Layer()[1], &toOutside);
  EXPECT_EQ(GlueTarget(*Layer()[4], ceStart), Layer()[2]);
  EXPECT_EQ(GlueTarget(*Layer()[4], ceEnd), Layer()[3]);
  EXPECT_EQ(Layer().SelectedCount(), 3);
  EXPECT_EQ(Window().ActiveObject(), Layer()[4]);
  EXPECT_EQ(toOutside.EndGlue.Object, &outside);
}

// Two groups with a loose box between them are opened in one command. Only the outer level may
// open, so the group nested in the first one counts as a single object: one loose box and two
// members from each group make five.
TEST_F(ObjectCommandTest, UngroupingSeveralGroupsOpensExactlyThoseAndKeepsANestedGroup)
{
  auto member = [](TRect r) {
    auto box = TRectangleObject().CreateFrom(nullptr);
    box->Bounds = r;
    box->Selected = true;
    return box;
  };
  auto nested = std::make_unique<TGroupObject>();
  nested->Members.AddObject(member({0, 0, 1000, 1000}));
  nested->Members.AddObject(member({2000, 0, 3000, 1000}));
  nested->Bounds = {0, 0, 3000, 1000};
  nested->Selected = true;
  auto first = std::make_unique<TGroupObject>();
  first->Members.AddObject(member({0, 5000, 1000, 6000}));
  first->Members.AddObject(std::move(nested));
  auto second = std::make_unique<TGroupObject>();
  second->Members.AddObject(member({9000, 0, 9500, 500}));
  second->Members.AddObject(member({9000, 900, 9500, 1000}));

  TBaseObject& g1 = Add(std::move(first), {0, 0, 3000, 6000});
  TBaseObject& loose = AddBox({20000, 0, 21000, 1000});
  TBaseObject& g2 = Add(std::move(second), {9000, 0, 9500, 1000});
  BeginHistory();
  Select({&g1, &g2}, &g2);
  Trigger("UngroupAction");

  // The loose box stays below; the members of the first group, then those of the second, lie on top.
  ASSERT_EQ(Layer().Count(), 5);
  EXPECT_EQ(Layer()[0], &loose);
  EXPECT_FALSE(loose.Selected);
  // Place 0 belongs to the loose box, so the object at place i is compared with entry i - 1. The
  // second rectangle is that of the nested group.
  const std::vector<TRect> expected = {{0, 5000, 1000, 6000}, {0, 0, 3000, 1000}, {9000, 0, 9500, 500}, {9000, 900, 9500, 1000}};
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(Layer()[i]->Bounds, expected[i - 1]) << i;
    EXPECT_TRUE(Layer()[i]->Selected) << i;
  }
  auto* keptGroup = dynamic_cast<TGroupObject*>(Layer()[2]);
  ASSERT_NE(keptGroup, nullptr) << "the nested group arrives as a group";
  EXPECT_EQ(keptGroup->Members.Count(), 2);
  EXPECT_EQ(Window().ActiveObject(), Layer()[4]);
}

// Four kinds of object take part: a selected box that cannot become a polygon, a group of lines
// and a curve that do, and an unselected box. Each polygon takes the place of its source, so the
// order and the count of five stay the same.
TEST_F(ObjectCommandTest, ConvertToPolygonReplacesGroupsAndCurvesInPlace)
{
  TBaseObject& left = AddBox({0, 0, 10000, 10000});
  TBaseObject& lines = AddSquareOfLines({20000, 0, 40000, 20000});
  TBaseObject& curve = AddCurve(Outline({50000, 0, 70000, 30000}), ctLineSegments);
  TBaseObject& right = AddBox({80000, 0, 90000, 10000});
  // Joins two objects that are not converted, so its glue must survive the replacement of the
  // objects between them in the layer.
  AddLine({10000, 5000}, {80000, 5000}, &left, lpRight, &right, lpLeft);
  BeginHistory();
  Select({&left, &lines, &curve}, &curve);
  Trigger("MakePolygonAction");

  ASSERT_EQ(Layer().Count(), 5);
  EXPECT_EQ(Layer()[0], &left) << "other objects stay as they are";
  for (int i : {1, 2}) {
    auto* polygon = dynamic_cast<TPolygonObject*>(Layer()[i]);
    ASSERT_NE(polygon, nullptr) << i;
    EXPECT_TRUE(polygon->Selected);
    // The group has eight line ends and the curve five points, the first repeated at the end.
    // Shared corners count once, which leaves four in both cases.
    EXPECT_EQ(polygon->LinkPoints.size(), 4u) << i;
  }
  EXPECT_EQ(Layer()[1]->Bounds, (TRect{20000, 0, 40000, 20000}));
  // The curve was active before, but the polygon made from the group lies lower and becomes
  // active.
  EXPECT_EQ(Window().ActiveObject(), Layer()[1]) << "the first polygon";
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(GlueTarget(*Layer()[4], ceStart), &left);
  EXPECT_EQ(GlueTarget(*Layer()[4], ceEnd), &right);
}

// The first group could be converted and the second could not. The command must not convert the
// good one and then stop halfway: the layer, the history and the active object all stay unchanged.
TEST_F(ObjectCommandTest, AFailedConversionToPolygonLeavesTheLayerAsItWas)
{
  TBaseObject& good = AddSquareOfLines({0, 0, 20000, 20000});
  TBaseObject& broken = AddSquareOfLines({30000, 0, 50000, 20000});
  // One side of the second square is a curve now.
  auto& members = static_cast<TGroupObject&>(broken).Members;
  auto curve = std::make_unique<TCurveLineObject>();
  // These are the end points of the side it replaces, the right one. The outline is still closed,
  // so the kind of object is the only reason for the refusal.
  curve->Points = {{50000, 0}, {50000, 20000}};
  curve->UpdateBounds();
  curve->Selected = true;
  members.Delete(1);
  // Goes back to place 1, so the sides keep their order round the square. The list takes over the
  // released pointer, and the next line sets the owner by hand.
  members.Insert(1, curve.release());
  members[1]->Owner = &members;
  BeginHistory();
  Select({&good, &broken}, &broken);
  const std::vector<uint8_t> before = LayerBytes();
  Trigger("MakePolygonAction");

  EXPECT_EQ(Prompts().Errors, QStringList{QStringLiteral("All objects in group must be simple lines")});
  EXPECT_EQ(LayerBytes(), before);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(Window().ActiveObject(), &broken);
}

// The two boxes together span 192024 by 64008 units. At 64008 units to the inch a dot at 1200 dpi
// is 53.34 units, which gives the 53 added on each side of the bounds.
TEST_F(ObjectCommandTest, ConvertToMetafileRecordsTheSelectionAt1200Dpi)
{
  TBaseObject& a = AddBox({64008, 64008, 128016, 96012});
  TBaseObject& b = AddBox({192024, 64008, 256032, 128016});
  TBaseObject& kept = AddBox({0, 0, 1000, 1000});
  BeginHistory();
  Select({&a, &b}, &b);
  Trigger("MakeMetafileAction");

  ASSERT_EQ(Layer().Count(), 2);
  EXPECT_EQ(Layer()[0], &kept);
  auto* picture = dynamic_cast<TMetafileObject*>(Layer()[1]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(Window().ActiveObject(), picture);
  EXPECT_EQ(picture->Name, "Metafile");
  const TRect bounds = picture->Bounds;
  EXPECT_EQ(bounds, (TRect{64008 - 53, 64008 - 53, 256032 + 53, 128016 + 53}));
  // Three inches by one at 1200 dots per inch, and a dot to spare on each side.
  EXPECT_EQ(picture->Metafile->Format(), TMetafileFormat::Enhanced);
  // Three inches are 3600 dots and one inch is 1200; one spare dot on each of two sides makes 3602
  // by 1202.
  EXPECT_EQ(picture->Metafile->Size(), (TSize{3602, 1202}));

  // A single object gives its name to the picture; a picture alone is left as it is.
  picture->Name = "Logo";
  Select({picture}, picture);
  // Triggered directly, because Trigger would also expect the command to be enabled, and this case
  // makes no claim about that.
  Window().Actions()["MakeMetafileAction"]->trigger();
  ProcessEvents();
  EXPECT_EQ(Layer()[1], picture);
  EXPECT_EQ(UndoCount(), 1);
  kept.Name = "Box 1";
  Select({&kept}, &kept);
  Trigger("MakeMetafileAction");
  // The box was at 0 below the first picture. Its replacement goes on top, so the first picture
  // moves down to 0 and the new one is at 1.
  EXPECT_EQ(Layer()[1]->Name, "Box 1");
}

// Tries the limit from two sides: ungrouping when the layer has one place left, and inheriting a
// layer when it has none. Both must be refused with the same message and leave neither a change
// nor an undo step.
TEST_F(ObjectCommandTest, NoCommandTakesALayerPastTheObjectsAFileCanStore)
{
  // A group of three in a layer one short of full: its members would make the layer one too many.
  for (int i = 0; i < TBaseObjectList::MaxStoredCount - 2; ++i) AddBox({i, 0, i + 10, 10});
  TBaseObject& lines = AddSquareOfLines({0, 100, 1000, 1100});
  ASSERT_EQ(Layer().Count(), TBaseObjectList::MaxStoredCount - 1);
  Select({&lines}, &lines);
  // The group would leave and its four lines come in, taking the count from MaxStoredCount - 1 to
  // MaxStoredCount + 2.
  Trigger("UngroupAction");
  const QString refusal = QStringLiteral("A layer can hold at most 65535 objects");
  EXPECT_EQ(Prompts().Errors, QStringList{refusal});
  EXPECT_EQ(Layer().Count(), TBaseObjectList::MaxStoredCount - 1);
  EXPECT_EQ(Layer()[Layer().Count() - 1], &lines);

  AddBox({0, 0, 10, 10});
  // No answers are set up for the prompts of this command, because the refusal has to come before
  // them. Errors keeps the first message, so the same text is expected twice.
  Trigger("InheritLayerAction");
  EXPECT_EQ(Prompts().Errors, (QStringList{refusal, refusal})) << "refused before any question";
  EXPECT_EQ(Layer().Count(), TBaseObjectList::MaxStoredCount);
  EXPECT_EQ(UndoCount(), 0);
}

} // namespace
} // namespace vt::test
