// TTextObject: its properties, construction and naming, its stored record at each file version (also
// inside a document), and what its drawing leaves on the canvas and the hit canvas.
#include "objects/TextObject.h"

#include "tests/support/DocumentBytes.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "model/DiagramContainer.h"
#include "model/FileVersions.h"
#include "model/ObjectFactory.h"
#include "model/PropertyObject.h"
#include "platform/FixedMetricsCanvas.h"
#include "platform/HitCanvas.h"
#include "tests/support/SavedBytes.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::TBytes;

constexpr TColor Red = RGBColor(0xFF, 0, 0);

// Ten pixels per point, as in the layout tests: 17780 units (20 points) are 200 pixels.
TDrawContext TenPixelsPerPoint()
{
  TDrawContext context;
  context.ScaleX = context.ScaleY = 10.0 / 889;
  return context;
}

// Builds by hand the bytes that a text object's record should have, so the tests for saving,
// loading and damaged input share one description of the format. The order of the calls is the
// order in the file, and a field missing from an older version is left out, not zeroed.
TBytes Record(int version, std::string_view text, int32_t margin)
{
  TBytes b;
  // The name comes first, then the bounds as four 32-bit numbers: left 1, top 2, right 300, bottom
  // 400.
  b.Short("label").I32(1).I32(2).I32(300).I32(400);
  if (version >= fvObjectAnchors) b.U8(anLeft | anTop);
  // The cast through int8_t keeps the alignment a signed byte, so a negative value would be stored
  // in its two's complement form.
  b.Long(text).U8(uint8_t(int8_t(haLeft))).U8(vaBottom).I32(int32_t(Red));
  // The margin closes the record. Before fvTextMargin the argument is dropped, so callers may pass
  // any value for old versions.
  if (version >= fvTextMargin) b.I32(margin);
  return b;
}

// A class with an outline, as the shapes have: separators take its width and colour.
class TOutlinedText : public TTextObject {
public:
  int32_t LineWidth = 0;
  TColor LineColor = clBlack;

  // Widens the mask of the base class by the two outline bits, which is how the drawing code can
  // tell that this class has an outline.
  uint32_t GetPropertyMask() const override
  {
    return TTextObject::Mask | PropertyBit(piLineWidth) | PropertyBit(piLineColor);
  }
  // Answers the two outline properties itself and passes every other id to the base class, which
  // throws for an id it does not know.
  TPropertyValue GetProperty(int id) const override
  {
    if (id == piLineWidth) return TPropertyValue::Integer(LineWidth);
    if (id == piLineColor) return TPropertyValue::Integer(int32_t(LineColor));
    return TTextObject::GetProperty(id);
  }
};

// A class with a figure, which records the text it saw each time it was drawn.
class TFigureText : public TTextObject {
public:
  std::vector<std::string> TextsSeen;
  bool Fails = false;

  void Draw(TCanvas&, const TDrawContext&, uint32_t) override
  {
    // The text has to be copied here, because the caller puts the original text back after
    // drawing. It is recorded before the throw, so a failing draw leaves its entry too.
    TextsSeen.emplace_back(Text);
    if (Fails) throw Exception("drawing failed");
  }
};

// Counts how often an object it is attached to moved.
class TAttached : public TTextObject {
public:
  int Moves = 0;
  // The comma operator counts the move first and then yields true as the result.
  bool LinkedObjectMoved(TBaseObject&) override { return ++Moves, true; }
};

TEST(TextObject, PropertiesOfTheTextFamily)
{
  TTextObject text;
  // The mask is written out as a number so that a property added or dropped by accident shows up.
  // It has eight bits set: 0 to 2, 11, 12 and 14 to 16.
  EXPECT_EQ(text.GetPropertyMask(), 0x1D807u);
  // Documents store this tag in front of an object's record, so the number is part of the file
  // format.
  EXPECT_EQ(text.TypeTag(), 1);

  const struct {
    int Id;
    TPropertyValue Value;
  } values[] = {
      {piBounds, TPropertyValue::Rect({-5, 10, 300, 200})},
      {piTextHAlign, TPropertyValue::Integer(haBlockRight)},
      {piTextVAlign, TPropertyValue::Integer(vaBottom)},
      {piTextMargin, TPropertyValue::Integer(4000)},
      {piText, TPropertyValue::Text("\\Bbold")},
      {piTextColor, TPropertyValue::Integer(int32_t(Red))},
  };
  for (const auto& v : values) {
    text.SetProperty(v.Id, v.Value);
    EXPECT_EQ(text.GetProperty(v.Id), v.Value) << v.Id;
  }
  // Setting the text through the property leaves the name alone.
  EXPECT_EQ(text.Name, "");
  // This property was not set above, and it reads as 0 although a block alignment was.
  EXPECT_EQ(text.GetProperty(piBlockAlignOnly), TPropertyValue::Integer(0));
  // The message matters here, not just the exception type: it must carry the class name and the
  // number of the property. FAIL ends the test if nothing is thrown.
  try {
    text.GetProperty(piColorKeyMask);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid property for TTextObject: 22");
  }
}

TEST(TextObject, SettingTheBoundsMovesAttachedObjects)
{
  TTextObject box;
  TAttached connector;
  box.AddLinkedObject(connector);
  box.SetProperty(piBounds, TPropertyValue::Rect({0, 0, 10, 10}));
  // The four edges arrive as one rectangle, so attached objects hear of one move and not of four.
  EXPECT_EQ(connector.Moves, 1);
  // The link is taken off while both objects are alive; connector is destroyed before box.
  box.RemoveLinkedObject(connector);
}

TEST(TextObject, NewObjectsStartWithAbcAndTakeTheTemplate)
{
  const TTextObject prototype;
  const auto plain = prototype.CreateFrom(nullptr);
  // Casting to a reference throws if the object has another class, so a wrong type fails the test
  // instead of giving a null pointer.
  const auto& created = dynamic_cast<const TTextObject&>(*plain);
  EXPECT_EQ(created.Text, "abc");
  EXPECT_EQ(created.Name, "abc");
  EXPECT_EQ(created.TextMargin, DefaultTextMargin);
  EXPECT_EQ(created.TextHAlign, haBlockLeft);
  EXPECT_EQ(created.TextVAlign, vaCenter);
  EXPECT_TRUE(created.JustCreated);

  TPropertyObject style;
  style.SetProperty(piTextHAlign, TPropertyValue::Integer(haCenter));
  style.SetProperty(piTextColor, TPropertyValue::Integer(int32_t(Red)));
  style.SetProperty(piLineWidth, TPropertyValue::Integer(666));  // not a text property: ignored
  // The template's values replace the defaults. It sets no text, so the new object still starts
  // with "abc".
  const auto styled = prototype.CreateFrom(&style);
  const auto& fromStyle = dynamic_cast<const TTextObject&>(*styled);
  EXPECT_EQ(fromStyle.TextHAlign, haCenter);
  EXPECT_EQ(fromStyle.TextColor, Red);
  EXPECT_EQ(fromStyle.Text, "abc");
  EXPECT_TRUE(fromStyle.JustCreated);
}

TEST(TextObject, CloneCopiesTheStoredFieldsOnly)
{
  // This constructor gives the object its text and its name in one go, as the checks on the copy
  // show.
  TTextObject original("Hello");
  original.Bounds = {1, 2, 3, 4};
  original.Anchors = anRight;
  original.TextHAlign = haRight;
  original.TextVAlign = vaTop;
  original.TextColor = Red;
  // These three are working state and not part of the record. They get values other than their
  // defaults here, so that a clone taking them over would be noticed.
  original.JustCreated = true;
  original.NeedsAntialias = true;
  original.TextRect = {5, 6, 7, 8};

  const auto clone = original.Clone();
  const auto& copy = dynamic_cast<const TTextObject&>(*clone);
  EXPECT_EQ(copy.Name, "Hello");
  EXPECT_EQ(copy.Text, "Hello");
  EXPECT_EQ(copy.Bounds, original.Bounds);
  EXPECT_EQ(copy.Anchors, anRight);
  EXPECT_EQ(copy.TextHAlign, haRight);
  EXPECT_EQ(copy.TextVAlign, vaTop);
  EXPECT_EQ(copy.TextColor, Red);
  EXPECT_EQ(copy.TextMargin, DefaultTextMargin);
  EXPECT_FALSE(copy.JustCreated);
  EXPECT_FALSE(copy.NeedsAntialias);
  EXPECT_EQ(copy.TextRect, TRect{});
}

// SetText derives the name from the plain start of the text: leading blanks and format codes are
// skipped, and the result is cut after 16 characters, so the first case ends at "thi". A \N code
// ends the name, which is why "old text\Nnote" gives "old text". If nothing plain is left, the
// class's default name is used.
TEST(TextObject, EditedTextRenamesOnlyObjectsTheUserDidNotName)
{
  const struct {
    std::string_view Name;
    std::string_view OldText;
    std::string_view NewText;
    std::string_view Expected;
  } cases[] = {
      {"", "old", "  \\BHello world, this is long", "Hello world, thi"},
      {"Text", "old", "new", "new"},                  // the class's default name
      {"old text", "old text\\Nnote", "new", "new"},  // the name the old text gave
      {"Mine", "old", "new", "Mine"},                 // a name of the user's
      {"", "old", "\\A3", "Text"},                    // nothing plain in the new text
  };
  for (const auto& c : cases) {
    TTextObject text;
    // Name and text are assigned directly, because SetText is the call that may rename and must
    // find this state in place.
    text.Name = c.Name;
    text.Text = c.OldText;
    text.SetText(std::string(c.NewText));
    EXPECT_EQ(text.Name, c.Expected) << c.NewText;
    EXPECT_EQ(text.Text, c.NewText);
  }
}

TEST(TextObject, HintIsTheTextAfterTheEndCode)
{
  TTextObject text;
  text.Text = "Go to \\A3";
  EXPECT_EQ(text.GetHint(), "3");
  // The text is two backslashes followed by A3. The pair is an escaped backslash, so A3 is plain
  // text and there is no end code to take a hint from.
  text.Text = "\\\\A3";
  EXPECT_EQ(text.GetHint(), "");
}

TEST(TextObjectRecord, IsReadByTheRulesOfEachVersion)
{
  const struct {
    int Version;
    std::string_view Stored;
    std::string_view Text;
    int32_t Margin;
    uint8_t Anchors;
  } cases[] = {
      {7, "m\\U2\\u \\\\U", "m\\H2\\h \\\\U", DefaultTextMargin, 0},
      {8, "m\\U2\\u", "m\\U2\\u", DefaultTextMargin, 0},
      {10, "x", "x", DefaultTextMargin, 0},
      {11, "x", "x", 999, 0},
      {13, "x", "x", 999, anLeft | anTop},
      {CurrentFileVersion, "x", "x", 999, anLeft | anTop},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = Record(c.Version, c.Stored, 999).Data();
    TMemBlockStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    TTextObject text;
    text.LoadVersioned(stream, c.Version);
    // The reader must use up exactly its own record. One byte more or less would shift everything
    // that follows it in a document.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << c.Version;
    EXPECT_EQ(text.Name, "label");
    EXPECT_EQ(text.Bounds, (TRect{1, 2, 300, 400}));
    EXPECT_EQ(text.Anchors, c.Anchors) << c.Version;
    EXPECT_EQ(text.Text, c.Text) << c.Version;
    EXPECT_EQ(text.TextHAlign, haLeft);
    EXPECT_EQ(text.TextVAlign, vaBottom);
    EXPECT_EQ(text.TextColor, Red);
    EXPECT_EQ(text.TextMargin, c.Margin) << c.Version;
  }
}

TEST(TextObjectRecord, ANegativeTextLengthFailsCleanly)
{
  TBytes negative;
  negative.Short("").I32(0).I32(0).I32(0).I32(0).U8(0).I32(-5);
  TMemBlockStream stream(negative.Data().data(), static_cast<int64_t>(negative.Data().size()));
  TTextObject text;
  EXPECT_THROW(text.LoadVersioned(stream, CurrentFileVersion), EInOutError);
}

TEST(TextObjectRecord, OldDocumentsLoadTheirTextsWithTheNewCodes)
{
  constexpr int version = 7;
  TBytes body;
  body.Short("Arial").I32(10).I32(0).U16(1);            // font, reserved, one page
  body.I32(1000).I32(2000).Short("").U16(1);            // page: size, title, one layer
  // A layer holds a 32-bit -1, the number of objects, and then a tag byte and a record for each.
  // The margin of 0 is not written at version 7, so the default is expected after loading.
  body.I32(-1).U16(1).U8(TTextObject::Tag).Append(Record(version, "m\\U2\\u", 0));
  body.I32(-1).U16(0);                                  // the empty global layer
  const std::vector<uint8_t> file = test::DocumentFileBytes(body, version);

  TDiagramContainer document;
  TMemBlockStream stream(file.data(), static_cast<int64_t>(file.size()));
  document.LoadFromStream(stream);
  // The indexes pick the first page, its first layer and the first object on it.
  const auto& text = dynamic_cast<const TTextObject&>(*(*document[0]->operator[](0))[0]);
  EXPECT_EQ(text.Text, "m\\H2\\h");
  EXPECT_EQ(text.TextMargin, DefaultTextMargin);
  EXPECT_EQ(std::string(CreateObjectOfTag(TTextObject::Tag)->ClassName()), "TTextObject");
}

// A text object drawn on the fixed-metrics canvas with a 200 x 200 hit canvas beside it.
struct THitScene {
  TFixedMetricsCanvas Canvas;
  THitCanvas Hit{200, 200};

  void Draw(TTextObject& text, uint32_t hitColor)
  {
    TDrawContext context = TenPixelsPerPoint();
    context.HitCanvas = &Hit.Canvas();
    text.Draw(Canvas, context, hitColor);
  }

  // Scans the whole hit canvas and adds up the comparisons, each counting as 0 or 1.
  int PixelsOf(TColor color) const
  {
    int n = 0;
    for (int32_t y = 0; y < Hit.Height(); ++y)
      for (int32_t x = 0; x < Hit.Width(); ++x) n += Hit.ColorAt(x, y) == color;
    return n;
  }
};

TEST(TextObjectDrawing, TextBlockIsWhereTheObjectCanBeHit)
{
  THitScene scene;
  TTextObject text;
  text.Bounds = {0, 0, 17780, 17780};
  text.Text = "ab";
  scene.Draw(text, 0x000102);

  // "ab" is 100 x 100 pixels, centred in the 200-pixel square; the block is one pixel larger.
  EXPECT_EQ(text.TextRect, (TRect{50, 50, 151, 151}));
  // TextRect excludes its right and bottom edges, so pixels 50 to 150 belong to the block and 151
  // does not: 151 - 50 = 101 on each side.
  EXPECT_EQ(scene.PixelsOf(0x000102), 101 * 101);
  EXPECT_EQ(scene.Hit.ColorAt(50, 50), 0x000102u);
  EXPECT_EQ(scene.Hit.ColorAt(150, 150), 0x000102u);
  EXPECT_EQ(scene.Hit.ColorAt(151, 150), HitNothing);
}

TEST(TextObjectDrawing, EmptyTextIsHitOnlyAtItsCentre)
{
  THitScene scene;
  TTextObject text;
  // At ten pixels per point this is 200 x 100 pixels, so the centre is at (100, 50). That single
  // pixel keeps an object without text selectable.
  text.Bounds = {0, 0, 17780, 8890};
  scene.Draw(text, 7);
  EXPECT_TRUE(scene.Canvas.Calls().empty());
  EXPECT_EQ(scene.PixelsOf(HitNothing), 200 * 200 - 1);
  EXPECT_EQ(scene.Hit.ColorAt(100, 50), 7u);
}

TEST(TextObjectDrawing, SeparatorsTakeTheOutlineOfClassesThatHaveOne)
{
  TFixedMetricsCanvas canvas;
  TOutlinedText text;
  text.Bounds = {0, 0, 17780, 17780};
  text.Text = "a\\_b";
  // Two points in document units, which the scale turns into a pen 20 pixels wide.
  text.LineWidth = 2 * 889;
  text.LineColor = Red;
  text.Draw(canvas, TenPixelsPerPoint(), 0);
  const auto lines = canvas.CallsOf(TCanvasCall::TKind::Line);
  // The assertion stops the test here if there is no line, since the checks below index into the
  // list.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Pen, (TPen{Red, 20, TPenStyle::Solid}));
  EXPECT_EQ(lines[0].Points.at(0).X, 0);
  // From 0 to 200 is the full width of the bounds; the separator is not limited to the width of
  // the letters.
  EXPECT_EQ(lines[0].Points.at(1).X, 200);
}

TEST(TextObjectDrawing, SupersampledPassRedrawsTheFigureWithoutText)
{
  TFixedMetricsCanvas canvas;
  TFigureText figure;
  figure.Text = "label";
  // NeedsAntialias is still false, so the pass must not call Draw at all.
  figure.DrawAntialiased(canvas, TDrawContext{});
  EXPECT_TRUE(figure.TextsSeen.empty());

  figure.NeedsAntialias = true;
  figure.DrawAntialiased(canvas, TDrawContext{});
  EXPECT_EQ(figure.TextsSeen, (std::vector<std::string>{""}));
  EXPECT_EQ(figure.Text, "label");

  // Also when drawing fails the text comes back, so the object is never saved without it.
  figure.Fails = true;
  // The exception also shows that the pass before left NeedsAntialias set, because with the flag
  // clear Draw would not be reached.
  EXPECT_THROW(figure.DrawAntialiased(canvas, TDrawContext{}), Exception);
  EXPECT_EQ(figure.Text, "label");
}

} // namespace
} // namespace vt
