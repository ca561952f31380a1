// The connector classes as the document sees them: properties and masks, the defaults of new objects and
// clones, the stored record at each file version, and glue that survives saving, loading and pasting -
// or, when a stored index points nowhere, leaves that end free.
#include "ConnectorTestSupport.h"

#include "tests/support/DocumentBytes.h"

#include "foundation/Errors.h"
#include "model/DiagramLayer.h"
#include "model/FileVersions.h"
#include "model/ObjectFieldVisitor.h"
#include "model/PropertyObject.h"
#include "objects/DashStyles.h"
#include "objects/LineEnds.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::Add;
using test::lpLeft;
using test::lpRight;
using test::TBytes;

// Builds the stored bytes of a connector field by field and holds them against what the connector
// classes save and load. Record() turns a TStoredConnector into the record of a chosen version.
// Load() feeds such a record to an object and checks that the reader consumed it to the last byte,
// while the saving tests use Record() as the expected result. The glue tests go through whole
// lists instead, from TDiagram or assembled by hand, and check that stored indexes become pointers
// to the right objects of the receiving list.
constexpr TColor Blue = RGBColor(0, 0, 0xFF);

// The connector record: the line record, the connector fields, then the axis line's radius when given.
struct TStoredConnector {
  // An index of -1 marks a free end; Record() then leaves out the link point that goes with it.
  int32_t StartIndex, StartLinkPoint, EndIndex, EndLinkPoint;
  // Empty for a straight line, whose record ends after the glue.
  std::optional<int32_t> CornerRadius = std::nullopt;
};

// Describes free ends too: Glued(-1, 0, 0, lpRight) is a free start and an end on object 0 at its
// right middle.
TStoredConnector Glued(int32_t startIndex, int32_t startLinkPoint, int32_t endIndex, int32_t endLinkPoint,
                       std::optional<int32_t> cornerRadius = std::nullopt)
{
  return {startIndex, startLinkPoint, endIndex, endLinkPoint, cornerRadius};
}

// The order of the calls is the storage order, and each version test adds a field in the middle of
// the record, not at its end. A field written for the wrong version therefore shifts everything
// after it.
TBytes Record(int version, const TStoredConnector& c)
{
  TBytes b;
  // Right (-30) lies left of Left (10) because a connector's rectangle carries its direction and
  // must not be put in order.
  b.Short("wire").I32(10).I32(20).I32(-30).I32(40);
  if (version >= fvObjectAnchors) b.U8(anRight);
  b.Long("on it").U8(uint8_t(int8_t(haCenter))).U8(0).I32(int32_t(Blue));
  if (version >= fvTextMargin) b.I32(0);
  b.I32(444).I32(int32_t(Blue));                           // LineWidth, LineColor
  // The start marker comes before the end marker, each packed with its size into 16 bits.
  b.U16(MarkerCode(msBall, 3)).U16(MarkerCode(msArrowFilled, 2));
  if (version >= fvConnectorLineStyle) b.U16(0x21);
  if (version >= fvConnectorFill) b.I32(0x123456);
  b.I32(c.StartIndex);
  // A glued end takes six bytes, a free one only the four of its index.
  if (c.StartIndex != -1) b.U16(uint16_t(c.StartLinkPoint));
  b.I32(c.EndIndex);
  if (c.EndIndex != -1) b.U16(uint16_t(c.EndLinkPoint));
  // Both conditions are needed: a straight line passes no radius, and an axis line passes one even
  // for versions whose record has no place for it.
  if (c.CornerRadius && version >= fvAxisCornerRadius) b.I32(*c.CornerRadius);
  return b;
}

// Comparing the position with the size catches a reader that takes a field too many or too few,
// even when the fields checked afterwards happen to be right.
template <class T>
void Load(T& object, const TBytes& record, int version)
{
  TMemBlockStream stream(record.Data().data(), static_cast<int64_t>(record.Data().size()));
  object.LoadVersioned(stream, version);
  EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "version " << version;
}

TEST(ConnectorProperties, MasksAndTheCornerRadiusRule)
{
  TStraightLineObject line;
  TAxisLineObject axis;
  // The two masks differ in the single bit 0x400. The corner radius is the property on which the
  // two kinds differ below.
  EXPECT_EQ(line.GetPropertyMask(), 0x1ABF5u);
  EXPECT_EQ(TArrowObject().GetPropertyMask(), 0x1ABF5u);
  EXPECT_EQ(axis.GetPropertyMask(), 0x1AFF5u);
  EXPECT_EQ(TConnectorObject().GetPropertyMask(), 0x1AFF5u);

  // The loop also leaves LineStyle at 0x61, and the radius check that follows depends on that
  // style.
  for (int id : {piFillColor, piLineStart, piLineEnd, piLineStyle}) {
    axis.SetProperty(id, TPropertyValue::Integer(0x61));
    EXPECT_EQ(axis.GetProperty(id).AsInteger(), 0x61) << id;
  }
  axis.SetProperty(piCornerRadius, TPropertyValue::Integer(500));
  EXPECT_EQ(axis.CornerRadius, 500) << "a double line takes a radius";
  // The style has to change before the radius is set again: the 700 is then not taken, and the 500
  // from before does not remain either.
  axis.SetProperty(piLineStyle, TPropertyValue::Integer(0x11));
  axis.SetProperty(piCornerRadius, TPropertyValue::Integer(700));
  EXPECT_EQ(axis.CornerRadius, 0) << "a dashed one does not";
  EXPECT_THROW(line.GetProperty(piCornerRadius), Exception);
}

TEST(ConnectorProperties, NewObjectsAndClones)
{
  TPropertyObject style;
  style.SetProperty(piLineStart, TPropertyValue::Integer(MarkerCode(msDiamond, 4)));
  style.SetProperty(piLineColor, TPropertyValue::Integer(int32_t(Blue)));

  const struct {
    // A unique_ptr cannot be copied, so the rows are built in place and the loop below goes
    // through them by reference.
    std::unique_ptr<TBaseObject> Made;
    const char* Class;
    std::string_view Name;
    TColor Fill;
    int32_t LineEnd;
  } cases[] = {
      {TStraightLineObject().CreateFrom(nullptr), "TStraightLineObject", "StraightLine", clWhite, 0},
      {TArrowObject().CreateFrom(nullptr), "TArrowObject", "Arrow", 0, MarkerCode(msArrowBarbed, 2)},
      {TAxisLineObject().CreateFrom(nullptr), "TAxisLineObject", "AxisLine", clWhite, 0},
      {TConnectorObject().CreateFrom(nullptr), "TConnectorObject", "Connector", 0, MarkerCode(msArrowBarbed, 2)},
  };
  for (const auto& c : cases) {
    // A cast to a reference throws when the object is no connector, so a wrong class fails here
    // instead of being read as something else.
    const auto& made = dynamic_cast<const TBaseConnectorObject&>(*c.Made);
    EXPECT_STREQ(made.ClassName(), c.Class);
    EXPECT_EQ(made.Name, c.Name);
    EXPECT_EQ(made.LineWidth, 666) << c.Class;
    EXPECT_EQ(made.FillColor, c.Fill) << c.Class;
    EXPECT_EQ(made.LineEnd, c.LineEnd) << c.Class;
    // Fractions of the bounds: link point 0 is the start corner and link point 1 the opposite one,
    // where the line ends.
    EXPECT_EQ(made.LinkPoints, (TLinkPoints{{0, 0}, {1, 1}}));
  }

  const auto styled = TStraightLineObject().CreateFrom(&style);
  EXPECT_EQ(dynamic_cast<TStraightLineObject&>(*styled).LineStart, MarkerCode(msNone, 4))
      << "a straight line takes the marker size of its template, not the marker";
  EXPECT_EQ(dynamic_cast<TStraightLineObject&>(*styled).LineColor, Blue);
  // From the same template the arrow takes the marker together with its size.
  const auto styledArrow = TArrowObject().CreateFrom(&style);
  EXPECT_EQ(dynamic_cast<TArrowObject&>(*styledArrow).LineStart, MarkerCode(msDiamond, 4));

  // Copy and paste of an arrow gives a straight line with the arrow head.
  auto arrow = TArrowObject().CreateFrom(nullptr);
  arrow->Bounds = {1, 2, 3, 4};
  const auto copy = arrow->Clone();
  EXPECT_STREQ(copy->ClassName(), "TStraightLineObject");
  EXPECT_EQ(dynamic_cast<TStraightLineObject&>(*copy).LineEnd, MarkerCode(msArrowBarbed, 2));
  EXPECT_EQ(copy->Bounds, (TRect{1, 2, 3, 4}));
  TConnectorObject connector;
  // The radius rule admits a radius for a double line, so 900 is a value the copy may keep.
  connector.LineStyle = lsDouble;
  connector.CornerRadius = 900;
  const auto axisCopy = connector.Clone();
  EXPECT_STREQ(axisCopy->ClassName(), "TAxisLineObject");
  EXPECT_EQ(dynamic_cast<TAxisLineObject&>(*axisCopy).CornerRadius, 900);
}

TEST(ConnectorRecord, IsWrittenInTheCurrentVersion)
{
  TDiagramLayer layer;
  TRectangleObject& box = Add(layer, {});
  for (bool axis : {false, true}) {
    std::unique_ptr<TBaseConnectorObject> line;
    if (axis)
      line = std::make_unique<TAxisLineObject>();
    else
      line = std::make_unique<TStraightLineObject>();
    // The reference is taken before the pointer is moved into the layer. It stays valid because
    // the move hands over ownership and leaves the object where it is.
    TBaseConnectorObject& c = *line;
    layer.AddObject(std::move(line));
    c.Name = "wire";
    c.Anchors = anRight;
    c.Text = "on it";
    c.TextHAlign = haCenter;
    c.TextVAlign = 0;
    c.TextColor = c.LineColor = Blue;
    c.LineWidth = 444;
    c.LineStart = MarkerCode(msBall, 3);
    c.LineEnd = MarkerCode(msArrowFilled, 2);
    c.LineStyle = 0x21;
    c.FillColor = 0x123456;
    c.Connect(ceEnd, box, lpRight);
    // Set after Connect, so the stored rectangle is this one whatever gluing did to the end.
    c.Bounds = {10, 20, -30, 40};
    if (axis) dynamic_cast<TAxisLineObject&>(c).CornerRadius = 77;
    // The box was added first and has index 0 in both rounds, although the second round finds the
    // straight line in the layer as well.
    TStoredConnector stored = Glued(-1, 0, 0, lpRight);
    if (axis) stored.CornerRadius = 77;
    EXPECT_EQ(test::SavedBytes(c), Record(CurrentFileVersion, stored).Data()) << axis;
  }
}

TEST(ConnectorRecord, IsReadByTheRulesOfEachVersion)
{
  // The rows stand in pairs on either side of a version that adds a field: 8 and 9 for the line
  // style, 13 and 14 for the corner radius, 17 and 18 for the fill colour. Before its version a
  // field is expected at its default.
  const struct {
    int Version;
    int32_t LineStyle;
    TColor FillColor;
    int32_t CornerRadius;
  } cases[] = {
      {8, 0, clWhite, 0},
      {9, 0x21, clWhite, 0},
      {13, 0x21, clWhite, 0},
      {14, 0x21, clWhite, 66},
      {17, 0x21, clWhite, 66},
      {18, 0x21, 0x123456, 66},
      {CurrentFileVersion, 0x21, 0x123456, 66},
  };
  for (const auto& c : cases) {
    TAxisLineObject axis;
    // The radius 66 is passed for every version and Record() drops it where it does not belong.
    // The axis line is loaded without a list, so its glue still holds the bare stored index 3.
    Load(axis, Record(c.Version, Glued(3, 4, -1, 0, 66)), c.Version);
    EXPECT_EQ(axis.Bounds, (TRect{10, 20, -30, 40})) << "an unordered rectangle stays as stored";
    EXPECT_EQ(axis.LineWidth, 444);
    EXPECT_EQ(axis.LineStart, MarkerCode(msBall, 3));
    EXPECT_EQ(axis.LineEnd, MarkerCode(msArrowFilled, 2));
    EXPECT_EQ(axis.LineStyle, c.LineStyle) << c.Version;
    EXPECT_EQ(axis.FillColor, c.FillColor) << c.Version;
    EXPECT_EQ(axis.CornerRadius, c.CornerRadius) << c.Version;
    EXPECT_EQ(axis.StartGlue.Index, 3);
    EXPECT_EQ(axis.StartGlue.LinkPoint, 4);
    EXPECT_EQ(axis.EndGlue.Index, -1);

    TStraightLineObject line;
    // The same version without a radius: a straight line that tried to read one would fail the
    // position check in Load().
    Load(line, Record(c.Version, Glued(-1, 0, 7, 1)), c.Version);
    EXPECT_EQ(line.EndGlue.Index, 7);
    EXPECT_EQ(line.LineStyle, c.LineStyle) << c.Version;
  }
}

// Two boxes and two connectors between them, one straight and one orthogonal.
struct TDiagram {
  // Members are initialised in the order of declaration, so the layer must come first, and the
  // objects get the indexes 0 to 3 that the tests below rely on.
  TDiagramLayer layer;
  TRectangleObject& a = Add(layer, {0, 0, 1000, 1000});
  TRectangleObject& b = Add(layer, {5000, 0, 6000, 1000});
  TStraightLineObject& straight = Add<TStraightLineObject>(layer, {});
  TAxisLineObject& axis = Add<TAxisLineObject>(layer, {});

  // The straight line runs from a to b and the axis line from b to a, so a mix-up of start and end
  // shows.
  TDiagram()
  {
    straight.Connect(ceStart, a, lpRight);
    straight.Connect(ceEnd, b, lpLeft);
    axis.Connect(ceStart, b, test::lpTop);
    axis.Connect(ceEnd, a, test::lpBottom);
  }
};

TEST(ConnectorRecord, GlueSurvivesSavingAndLoading)
{
  TDiagram d;
  TMemStream stream;
  d.layer.SaveToStream(stream);
  stream.Seek(0);
  TDiagramLayer loaded;
  loaded.LoadVersioned(stream, CurrentFileVersion);
  ASSERT_EQ(loaded.Count(), 4);
  auto& straight = dynamic_cast<TStraightLineObject&>(*loaded[2]);
  auto& axis = dynamic_cast<TAxisLineObject&>(*loaded[3]);
  EXPECT_EQ(straight.StartGlue.Object, loaded[0]);
  EXPECT_EQ(straight.EndGlue.Object, loaded[1]);
  EXPECT_EQ(axis.StartGlue.Object, loaded[1]);
  EXPECT_EQ(axis.EndGlue.Object, loaded[0]);
  EXPECT_FALSE(axis.StartHorizontal) << "directions come back from the link points";
  TPoint delta;
  // Moving box a down by 100 takes its right middle from (1000, 500) to (1000, 600) and its bottom
  // middle from (500, 1000) to (500, 1100). The ends follow only if the glue is live again after
  // loading.
  loaded[0]->MoveHandle(0, 100, delta, 0, {1, 1}, hdPlainMove);
  EXPECT_EQ(straight.StartPoint(), (TPoint{1000, 600}));
  EXPECT_EQ(axis.EndPoint(), (TPoint{500, 1100}));
}

// Keeps what an object reports as its links.
class TLinkRecorder : public TObjectFieldVisitor {
public:
  std::optional<TStoredLink> Start, End;

  void Integer(std::string_view, int64_t) override {}
  void Points(std::string_view, const std::vector<TPoint>&) override {}
  void Links(std::string_view, const std::optional<TStoredLink>& start, const std::optional<TStoredLink>& end) override
  {
    Start = start;
    End = end;
  }
  void Objects(std::string_view, const TBaseObjectList&) override {}
  void Record(std::string_view, std::initializer_list<std::pair<std::string_view, int64_t>>) override {}
};

TEST(ConnectorRecord, ListingsShowTheGlueAsListIndexAndLinkPoint)
{
  TDiagram d;
  // One end is freed so that the listing shows both forms, an empty link and a filled one.
  d.straight.Detach(ceStart);
  TLinkRecorder links;
  d.straight.DescribeFields(links);
  EXPECT_FALSE(links.Start.has_value());
  ASSERT_TRUE(links.End.has_value());
  EXPECT_EQ(links.End->TargetIndex, 1);
  EXPECT_EQ(links.End->LinkPoint, lpLeft);
}

TEST(ConnectorRecord, LoadingIntoAFilledListShiftsTheGlue)
{
  TDiagram d;
  TMemStream stream;
  d.layer.SaveToStream(stream);
  stream.Seek(0);
  TDiagramLayer target;
  for (int i = 0; i < 5; ++i) Add(target, {});
  target.LoadVersioned(stream, CurrentFileVersion);
  // The straight line was third in the stored list and lands at 5 + 2 = 7; its start, stored as 0,
  // becomes 5.
  const auto& straight = dynamic_cast<const TStraightLineObject&>(*target[7]);
  EXPECT_EQ(straight.StartGlue.Index, 5);
  EXPECT_EQ(straight.StartGlue.Object, target[5]);
  EXPECT_EQ(straight.EndGlue.Object, target[6]) << "stored index 1, five objects before it";
}

TEST(ConnectorRecord, PastedSelectionsKeepTheGlueAmongTheSelectedObjects)
{
  TDiagram d;
  // Only b, the straight line and the axis line are stored, so b's index drops from 1 to 0 and
  // becomes 5 in the target.
  d.b.Selected = d.straight.Selected = d.axis.Selected = true;  // a stays behind
  TMemStream clip;
  d.layer.SaveSelection(clip);
  clip.Seek(0);
  TDiagramLayer target;
  for (int i = 0; i < 5; ++i) Add(target, {});
  target.LoadAndSelect(clip);
  ASSERT_EQ(target.Count(), 8);
  const auto& straight = dynamic_cast<const TStraightLineObject&>(*target[6]);
  const auto& axis = dynamic_cast<const TAxisLineObject&>(*target[7]);
  EXPECT_EQ(straight.StartGlue.Object, nullptr) << "its target was not copied";
  EXPECT_EQ(straight.EndGlue.Object, target[5]);
  EXPECT_EQ(axis.StartGlue.Object, target[5]);
  EXPECT_EQ(axis.EndGlue.Object, nullptr);
}

TEST(ConnectorRecord, StoredGlueThatPointsNowhereLeavesTheEndFree)
{
  // A stored list of two boxes and a line, read into a layer that holds one object already. The line's end
  // is glued to the second box; its start as each case says.
  const struct {
    // Indexes count within the stored list and grow by one for the object already in the layer: 0
    // becomes 1, while 3 becomes 4, one past the last of four objects. Index 2 is the line itself,
    // which has only the link points 0 and 1.
    int32_t Index, LinkPoint;
    bool Glued;
    const char* What;
  } cases[] = {
      {0, lpRight, true, "the first box"},
      {3, 0, false, "beyond the list"},
      {0x7FFFFFFF, 0, false, "at the limit of the index, shifted further"},
      {-7, 0, false, "negative"},
      {0, 5, false, "a link point the box lacks"},
      {2, 2, false, "a link point the line itself lacks"},
  };
  // The bytes of a default rectangle, saved once and used for both boxes.
  TMemStream boxRecord;
  TRectangleObject().SaveToStream(boxRecord);
  const std::vector<uint8_t> box = MemStreamBytes(boxRecord);
  for (const auto& c : cases) {
    TBytes list;
    // A list is a 16-bit count followed by a tag byte and a record for each object.
    list.U16(3);
    for (int i = 0; i < 2; ++i) {
      list.U8(TRectangleObject::Tag);
      for (uint8_t byte : box) list.U8(byte);
    }
    list.U8(TStraightLineObject::Tag).Append(Record(CurrentFileVersion, Glued(c.Index, c.LinkPoint, 1, lpRight)));

    TDiagramLayer layer;
    Add(layer, {});
    TMemBlockStream stream(list.Data().data(), static_cast<int64_t>(list.Data().size()));
    // Names the list's own reader, because the stream holds nothing but the bare list.
    layer.TBaseObjectList::LoadVersioned(stream, CurrentFileVersion);
    ASSERT_EQ(layer.Count(), 4);
    auto& line = dynamic_cast<TStraightLineObject&>(*layer[3]);
    EXPECT_EQ(line.StartGlue.Object, c.Glued ? layer[1] : nullptr) << c.What;
    // A refused index is reset to -1 and not just left without an object, so that saving does not
    // write it out again.
    EXPECT_EQ(line.StartGlue.Index, c.Glued ? 1 : -1) << c.What;
    EXPECT_EQ(line.EndGlue.Object, layer[2]) << c.What;
    // The end was stored as 1 and is saved as 2, its index in the layer that now holds it.
    EXPECT_EQ(test::SavedBytes(line), Record(CurrentFileVersion, c.Glued ? Glued(1, lpRight, 2, lpRight) : Glued(-1, 0, 2, lpRight)).Data())
        << c.What << ": saved again as it now is";
  }
}

} // namespace
} // namespace vt
