// The text layout measured against the fixed-metrics canvas. At the scale used here one point is ten
// pixels, so the default 10-point font is 100 pixels high: characters 50 wide (51 bold), ascent 75; the
// scripts' 60-pixel font has characters 30 wide and an ascent of 45. The margin of 2 points is 20 pixels.
#include "objects/TextLayout.h"

#include "model/DiagramContainer.h"
#include "objects/TextMarkup.h"
#include "platform/FixedMetricsCanvas.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vt {
namespace {

using TKind = TCanvasCall::TKind;

// 889 units make one point, so this scale turns them into 10 pixels, and the margin of 1778 units
// into 1778 * 10 / 889 = 20.
constexpr double TenPixelsPerPoint = 10.0 / 889;
// Differs from clBlack, so the tests can tell the style's colour from the black that an unparsable
// colour code gives.
constexpr TColor Green = RGBColor(0, 0x80, 0);

TTextStyle Style(int8_t hAlign, int8_t vAlign)
{
  TTextStyle style;
  style.HAlign = hAlign;
  style.VAlign = vAlign;
  style.Margin = 1778;
  style.Color = Green;
  return style;
}

// What one layout run produced, in pixels. The canvas and the layout are local to
// TLayoutCase::Run, so the results are copied out here before they are destroyed.
struct TLaidOut {
  std::vector<TCanvasCall> Texts;
  std::vector<TCanvasCall> Lines;
  TRect Block;
  std::vector<int64_t> Widths;
  int64_t TotalHeight = 0;
};

// The inputs of one run, with defaults, so that a test names just the fields it varies through
// designated initializers.
struct TLayoutCase {
  // The member hides the function of the same name inside this struct, hence the qualified call.
  TTextStyle Style = vt::Style(haLeft, vaTop);
  double Scale = TenPixelsPerPoint;
  const TDiagramContainer* Document = nullptr;
  int32_t PageIndex = 0;

  TLaidOut Run(std::string_view text) const
  {
    TFixedMetricsCanvas canvas;
    // The context keeps a pointer to this font, so it has to live as long as the layout uses it.
    const TFont defaultFont{.Name = "Arial", .Height = FontHeightOfPoints(10)};
    TDrawContext context;
    context.ScaleX = context.ScaleY = Scale;
    context.DefaultFont = &defaultFont;
    context.Document = Document;
    context.PageIndex = PageIndex;
    TTextLayout layout(canvas, context, Style, TRect{0, 0, 1000, 1000});
    TLaidOut result;
    // Has to come before the lines below: the recorded calls, the line widths and the total height
    // are results of this run.
    result.Block = layout.Run(text);
    result.Texts = canvas.CallsOf(TKind::Text);
    result.Lines = canvas.CallsOf(TKind::Line);
    result.Widths = layout.LineWidths();
    result.TotalHeight = layout.TotalHeight();
    return result;
  }
};

TLaidOut LayOut(std::string_view text) { return TLayoutCase{}.Run(text); }

// The start of a line, or the origin of a text, which lies on the baseline. at() throws if a call
// has no points, so the test fails cleanly.
TPoint At(const TCanvasCall& call) { return call.Points.at(0); }

std::vector<std::string> TextsOf(const TLaidOut& laidOut)
{
  std::vector<std::string> texts;
  for (const TCanvasCall& call : laidOut.Texts) texts.push_back(call.Text);
  return texts;
}

TEST(TextLayout, TextWithoutCodesIsMeasuredAndDrawnInOnePiece)
{
  const TLaidOut r = TLayoutCase{.Style = Style(haBlockLeft, vaCenter)}.Run("abc");
  ASSERT_EQ(r.Texts.size(), 1u);
  EXPECT_EQ(r.Texts[0].Text, "abc");
  EXPECT_EQ(r.Texts[0].Font.Height, -100);
  EXPECT_EQ(r.Texts[0].Font.Color, Green);
  // Three characters are 150 wide, so the block starts at (1000 - 150) / 2 = 425. Its top is (1000
  // - 100) / 2 = 450, and the baseline lies one ascent of 75 below that.
  EXPECT_EQ(At(r.Texts[0]), (TPoint{425, 450 + 75}));
  // The right and bottom edges lie one pixel beyond the text: 425 + 150 + 1 and 450 + 100 + 1.
  EXPECT_EQ(r.Block, (TRect{425, 450, 576, 551}));
}

// The lines are 100 and 200 wide. Right alignment puts the first at 1000 - 20 - 100 = 880. Block
// alignments centre the block by its widest line, at (1000 - 200) / 2 = 400, and block right then
// ends the first line at 600, so it starts at 500.
TEST(TextLayout, EachAlignmentPlacesTheLinesByTheMeasuredWidths)
{
  const struct {
    int8_t HAlign;
    int32_t First, Second, BlockLeft;
  } cases[] = {
      {haLeft, 20, 20, 20},
      {haBlockLeft, 400, 400, 400},
      {haRight, 880, 780, 780},
      {haCenter, 450, 400, 400},
      {haBlockRight, 500, 400, 400},
      {7, 400, 400, 400},  // unknown codes place the block like block left
  };
  for (const auto& c : cases) {
    const TLaidOut r = TLayoutCase{.Style = Style(c.HAlign, vaTop)}.Run("ab\\ncdef");
    ASSERT_EQ(r.Texts.size(), 2u);
    EXPECT_EQ(At(r.Texts[0]), (TPoint{c.First, 95})) << int(c.HAlign);
    EXPECT_EQ(At(r.Texts[1]), (TPoint{c.Second, 195})) << int(c.HAlign);
    EXPECT_EQ(r.Block, (TRect{c.BlockLeft, 20, c.BlockLeft + 201, 20 + 201})) << int(c.HAlign);
    EXPECT_EQ(r.Widths, (std::vector<int64_t>{100, 200}));
  }
}

TEST(TextLayout, VerticalAlignmentUsesTheTotalHeight)
{
  const struct {
    int8_t VAlign;
    // Two lines make 200 pixels, so the centred top is (1000 - 200) / 2 = 400. The code 5 is
    // unknown and is centred too.
    int32_t Top;
  } cases[] = {{vaTop, 20}, {vaCenter, 400}, {vaBottom, 1000 - 20 - 200}, {5, 400}};
  for (const auto& c : cases) {
    const TLaidOut r = TLayoutCase{.Style = Style(haLeft, c.VAlign)}.Run("ab\\ncdef");
    EXPECT_EQ(r.Block.Top, c.Top) << int(c.VAlign);
    EXPECT_EQ(At(r.Texts[0]).Y, c.Top + 75) << int(c.VAlign);
  }
}

TEST(TextLayout, ScriptsAreRaisedOrLoweredAndStackedAtTheSameX)
{
  const TLaidOut raised = LayOut("x\\H2\\hy");
  ASSERT_EQ(raised.Texts.size(), 3u);
  // The x takes the pixels from 20 to 70, so the script starts at 70, with its baseline raised by
  // 55.
  EXPECT_EQ(At(raised.Texts[1]), (TPoint{70, 95 - 55}));
  EXPECT_EQ(raised.Texts[1].Font.Height, -60);
  EXPECT_EQ(At(raised.Texts[2]), (TPoint{100, 95}));
  EXPECT_EQ(raised.Texts[2].Font.Height, -100);

  const TLaidOut stacked = LayOut("x\\H2\\L1\\l");
  ASSERT_EQ(stacked.Texts.size(), 3u);
  EXPECT_EQ(At(stacked.Texts[1]), (TPoint{70, 95 - 55}));
  EXPECT_EQ(At(stacked.Texts[2]), (TPoint{70, 95 + 18}));
  EXPECT_EQ(stacked.Texts[2].Font.Height, -60);
  // Stacked scripts share their width: 50 for the x and 30 for both digits, not 110.
  EXPECT_EQ(stacked.Widths, (std::vector<int64_t>{80}));
}

TEST(TextLayout, OverlineRunsAtTheFontHeightAboveTheBaseline)
{
  const TLaidOut plain = LayOut("\\O ab \\o");
  ASSERT_EQ(plain.Lines.size(), 1u);
  // The overline lies 0.95 of the 100-pixel font height above the baseline at 95, so at 0, and
  // covers four characters of 50, spaces included.
  EXPECT_EQ(plain.Lines[0].Points, (std::vector<TPoint>{{20, 95 - 95}, {20 + 200, 95 - 95}}));
  EXPECT_EQ(plain.Lines[0].Pen, (TPen{Green, 100 / 16, TPenStyle::Solid}));

  // A superscript inside lifts the overline over it (0.95 of 60 pixels above the raised baseline).
  const TLaidOut lifted = LayOut("\\Ox\\H2\\h\\o");
  ASSERT_EQ(lifted.Lines.size(), 1u);
  EXPECT_EQ(lifted.Lines[0].Points, (std::vector<TPoint>{{20, 40 - 57}, {100, 40 - 57}}));

  // One still open at the end runs to the end of the text.
  EXPECT_EQ(LayOut("\\Oab").Lines.at(0).Points.at(1), (TPoint{120, 0}));

  // With no overline open, the same code draws a bullet character instead of ending a line.
  const TLaidOut bullet = LayOut("\\o");
  EXPECT_TRUE(bullet.Lines.empty());
  EXPECT_EQ(TextsOf(bullet), (std::vector<std::string>{"\x95"}));
}

TEST(TextLayout, SizeAtTheStartOfALineSetsItsHeight)
{
  // 12 points: ascent 90, height 120; 8 points: ascent 60, height 80.
  const TLaidOut r = LayOut("\\12Big\\n\\8small");
  ASSERT_EQ(r.Texts.size(), 2u);
  EXPECT_EQ(At(r.Texts[0]), (TPoint{20, 95 + 15}));
  EXPECT_EQ(r.Texts[0].Font.Height, -120);
  // The second line starts at 20 + 120 = 140, and its own ascent of 60 puts the baseline at 200.
  EXPECT_EQ(At(r.Texts[1]), (TPoint{20, 110 + 120 - 30}));
  EXPECT_EQ(r.Texts[1].Font.Height, -80);
  EXPECT_EQ(r.TotalHeight, 120 + 80);

  // Later in the line a size changes neither the line's height nor its baseline, and it persists.
  const TLaidOut middle = LayOut("ab\\20cd\\nef");
  ASSERT_EQ(middle.Texts.size(), 3u);
  EXPECT_EQ(At(middle.Texts[1]), (TPoint{120, 95}));
  // The 20-point font carries over, but this line has no size code at its start, so it keeps the
  // default height of 100 and its baseline is 95 + 100.
  EXPECT_EQ(At(middle.Texts[2]), (TPoint{20, 195}));
  EXPECT_EQ(middle.Texts[2].Font.Height, -200);
  EXPECT_EQ(middle.TotalHeight, 200);
}

TEST(TextLayout, ColourCodesSetTheTextColour)
{
  EXPECT_EQ(LayOut("\\CFF0000red").Texts.at(0).Font.Color, RGBColor(0xFF, 0, 0));
  // The six characters after the code are consumed even though they are no number, and the colour
  // becomes black rather than staying the style's green.
  const TLaidOut unparsable = LayOut("\\CXYZ123x");
  EXPECT_EQ(TextsOf(unparsable), (std::vector<std::string>{"x"}));
  EXPECT_EQ(unparsable.Texts[0].Font.Color, clBlack);
}

TEST(TextLayout, SeparatorSpansTheRectangleAndAdvancesByOneAndAHalfLines)
{
  const TLaidOut r = LayOut("Title\\_Body");
  ASSERT_EQ(r.Lines.size(), 1u);
  // The separator ignores the margin and runs across the full rectangle, a quarter of the line
  // height below the baseline.
  EXPECT_EQ(r.Lines[0].Points, (std::vector<TPoint>{{0, 95 + 25}, {1000, 95 + 25}}));
  EXPECT_EQ(r.Lines[0].Pen, (TPen{Green, 100 / 8, TPenStyle::Solid}));
  EXPECT_EQ(At(r.Texts.at(1)), (TPoint{20, 95 + 150}));
  EXPECT_EQ(r.TotalHeight, 200);

  // The object's outline width and colour where it has them.
  TLayoutCase outlined;
  // Given in document units: 889 units are 10 pixels at this scale. Without it the pen is an
  // eighth of the line height.
  outlined.Style.SeparatorWidth = 889;
  outlined.Style.SeparatorColor = RGBColor(0xFF, 0, 0);
  EXPECT_EQ(outlined.Run("Title\\_Body").Lines.at(0).Pen, (TPen{RGBColor(0xFF, 0, 0), 10, TPenStyle::Solid}));

  // On an empty line: half a line height above the baseline, and three quarters of a line down.
  const TLaidOut empty = LayOut("\\_x");
  EXPECT_EQ(empty.Lines.at(0).Points.at(0), (TPoint{0, 95 - 50}));
  EXPECT_EQ(At(empty.Texts.at(0)), (TPoint{20, 95 + 75}));
}

TEST(TextLayout, PageFieldsComeFromTheContext)
{
  TDiagramContainer document;
  while (document.Count() < 3) document.Add(std::make_unique<TDiagramPage>());
  document[1]->Title = "Intro";

  // The page index counts from zero and is shown plus one. An untitled page is named by its
  // number. An index past the end still shows a number but draws no title, and without a document
  // the count becomes a question mark.
  const struct {
    const TDiagramContainer* Document;
    int32_t Page;
    std::vector<std::string> Texts;
  } cases[] = {
      {&document, 0, {"1", " of ", "3", " ", "Page 1"}},
      {&document, 1, {"2", " of ", "3", " ", "Intro"}},
      {&document, 7, {"8", " of ", "3", " "}},
      {nullptr, 0, {"1", " of ", "?", " "}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextsOf(TLayoutCase{.Document = c.Document, .PageIndex = c.Page}.Run("\\p of \\c \\P")), c.Texts);
}

TEST(TextLayout, LinkTargetsAndNotesAreNotShown)
{
  EXPECT_EQ(TextsOf(LayOut("Go to \\A3")), (std::vector<std::string>{"Go to "}));
  EXPECT_EQ(TextsOf(LayOut("Note\\Nhidden \\B")), (std::vector<std::string>{"Note"}));
  // An escaped backslash is drawn as a run of its own, and what follows it is plain text, not a
  // link code.
  EXPECT_EQ(TextsOf(LayOut("\\\\A3")), (std::vector<std::string>{"\\", "A3"}));
}

TEST(TextLayout, FontCodesChangeTheFontOfWhatFollows)
{
  const TLaidOut styled = LayOut("a\\Bb\\bc");
  EXPECT_TRUE(styled.Texts.at(1).Font.Bold);
  EXPECT_FALSE(styled.Texts.at(2).Font.Bold);
  // The bold b is 51 wide instead of 50, so the position shows that it was measured in the bold
  // font.
  EXPECT_EQ(At(styled.Texts[2]).X, 20 + 50 + 51);

  // The symbol code changes the face for its one character, so b is Arial again. The S code holds
  // until the s code, and a quoted name changes the face of what follows.
  const TLaidOut faces = LayOut("a\\#b\\Sc\\sd\\\"Courier New\"e");
  ASSERT_EQ(faces.Texts.size(), 6u);
  EXPECT_EQ(faces.Texts[1].Text, "\xA8");
  EXPECT_EQ(faces.Texts[1].Font.Name, "Symbol");
  EXPECT_EQ(faces.Texts[2].Font.Name, "Arial");
  EXPECT_EQ(faces.Texts[3].Font.Name, "Symbol");
  EXPECT_EQ(faces.Texts[4].Font.Name, "Arial");
  EXPECT_EQ(faces.Texts[5].Font.Name, "Courier New");
}

TEST(TextLayout, EveryLineOfALongTextKeepsItsOwnWidth)
{
  std::string text;
  for (int line = 0; line < 300; ++line) text += std::string(line % 3 + 1, 'a') + "\\n";
  const TLaidOut r = TLayoutCase{.Style = Style(haCenter, vaTop)}.Run(text);
  // Each of the 300 lines ends with a break, so an empty last line follows. It has a width but
  // draws no text.
  ASSERT_EQ(r.Widths.size(), 301u);
  ASSERT_EQ(r.Texts.size(), 300u);
  for (const int line : {0, 255, 256, 257, 299}) {
    const int32_t width = (line % 3 + 1) * 50;
    EXPECT_EQ(At(r.Texts[line]).X, (1000 - width) / 2) << line;
  }
}

TEST(TextLayout, FontsTooSmallForAPixelAreDrawnAtOne)
{
  EXPECT_EQ(LayOut("\\0x").Texts.at(0).Font.Height, -1);
  // Ten points are 8890 units, which at this scale come to about 0.09 of a pixel.
  EXPECT_EQ(TLayoutCase{.Scale = 1e-5}.Run("abc").Texts.at(0).Font.Height, -1);
}

TEST(TextLayout, KeepsTheCanvasState)
{
  TFixedMetricsCanvas canvas;
  const TBrush brush = TBrush::SolidBrush(Green);
  canvas.SetBrush(brush);
  TDrawContext context;
  // Bold and the separator make the layout change the font and the pen as well, so the checks
  // below cover more than the brush.
  TTextLayout(canvas, context, Style(haLeft, vaTop), TRect{0, 0, 100, 100}).Run("\\Bx\\_y");
  EXPECT_EQ(canvas.Brush(), brush);
  EXPECT_EQ(canvas.TextAlign(), TTextAlign{});
  EXPECT_EQ(canvas.Font(), TFont{});
  EXPECT_EQ(canvas.Pen(), TPen{});
  // The text itself was drawn without a background.
  EXPECT_EQ(canvas.CallsOf(TKind::Text).at(0).Brush.Style, TBrushStyle::Clear);
}

// Texts made mostly of codes and their arguments, cut anywhere, in every alignment: the layout, the plain
// text and the name must come out without faults (the sanitizers watch) and within their limits.
TEST(TextLayout, ArbitraryMarkupIsLaidOutSafely)
{
  constexpr std::string_view pieces[] = {
      "\\", "\\\\", "\\n", "\\_", "\\O", "\\o", "\\H", "\\L", "\\h", "\\B", "\\\"", "\"", "\\C", "F0",
      "\\0", "\\999", "9", "\\p", "\\c", "\\P", "\\A", "\\N", "\\#", "\\\xA7", "ab", " ", "\\S", "\\s"};
  // The fixed seed makes the texts repeat from run to run with the same standard library. A
  // failure prints the text that caused it.
  std::mt19937 random(4);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), length(0, 40);
  TDiagramContainer document;
  for (int round = 0; round < 500; ++round) {
    std::string text;
    for (size_t n = length(random); n > 0; --n) text += pieces[piece(random)];
    for (const int8_t hAlign : {haLeft, haBlockLeft, haRight, haCenter, haBlockRight}) {
      // The vertical alignment cycles through -1, 0 and 1 with the round.
      const TLaidOut r = TLayoutCase{.Style = Style(hAlign, int8_t(round % 3 - 1)), .Document = &document}.Run(text);
      // A text of no pieces at all still has one line, and its block is at least one pixel each
      // way.
      ASSERT_FALSE(r.Widths.empty()) << text;
      EXPECT_GE(r.Block.Width(), 1) << text;
      EXPECT_GE(r.Block.Height(), 1) << text;
    }
    EXPECT_LE(StripMarkup(text).size(), text.size()) << text;
    EXPECT_LE(AutoNameOf(text, "Text").size(), 16u) << text;
  }
}

TEST(FontPoints, ScreenHeightsAndPointSizesRoundTrip)
{
  // The range is what a size code of up to three digits can express, apart from 0. The round trip
  // holds only if no two point sizes share a height.
  for (int32_t points = 1; points <= 999; ++points) {
    const TFont font{.Height = FontHeightOfPoints(points)};
    ASSERT_EQ(FontPointSize(font), points) << points;
  }
  EXPECT_EQ(FontHeightOfPoints(10), -13);
}

} // namespace
} // namespace vt
