// Text through the Qt canvas with the installed fonts: family resolution, the Symbol encoding, font
// heights, and placement at the baseline. Checks use metrics and ink extents, never exact glyph pixels.
#include "tests/support/TestBitmap.h"

#include "platform/Fonts.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::TTestBitmap;

// Fields not set here keep the defaults of TFont. The sign of height matters: -30 asks for
// characters 30 pixels high, while +30 asks for a whole cell of 30 pixels, which gives smaller
// letters.
TFont FontOf(const char* name, int32_t height)
{
  TFont font;
  font.Name = name;
  font.Height = height;
  return font;
}

TEST(CanvasText, WindowsFamiliesResolveToInstalledOnes)
{
  // The lower-case entry pins that the lookup ignores case.
  const struct { const char* Asked; const char* Used; } families[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Symbol", "DejaVu Sans"},
    {"symbol", "DejaVu Sans"},
  };
  for (const auto& family : families) EXPECT_EQ(ResolvedFontFamily(family.Asked), family.Used) << family.Asked;
}

TEST(CanvasText, SymbolBytesMapToGreekLettersAndMathSigns)
{
  // The bytes 0x7F, 0x85 and 0xFF at the end have no sign to show and must come out as a space,
  // not as some Latin character.
  const struct { unsigned char Byte; char32_t Shown; } table[] = {
    {'a', U'\u03B1'}, {'p', U'\u03C0'}, {'W', U'\u03A9'}, {'D', U'\u0394'}, {'m', U'\u03BC'},
    {0xA5, U'\u221E'}, {0xB9, U'\u2260'}, {0xBB, U'\u2248'}, {0xB3, U'\u2265'}, {0xA3, U'\u2264'},
    {0xD6, U'\u221A'}, {0xB8, U'\u00F7'}, {0xA8, U'\u2666'}, {0xB1, U'\u00B1'}, {0xF2, U'\u222B'},
    {'1', U'1'}, {'+', U'+'}, {' ', U' '}, {0x7F, U' '}, {0x85, U' '}, {0xFF, U' '},
  };
  // The cast makes a failure print the byte as a number; as an unsigned char it would print as a
  // raw character.
  for (const auto& entry : table) EXPECT_EQ(SymbolToUnicode(entry.Byte), entry.Shown) << int(entry.Byte);
  EXPECT_TRUE(IsSymbolFont("SYMBOL"));
  // The whole name has to match, apart from case; a name that merely starts with Symbol keeps the
  // ordinary encoding.
  EXPECT_FALSE(IsSymbolFont("Symbols"));
}

TEST(CanvasText, SymbolFontShowsItsOwnGlyphs)
{
  // DejaVu Sans is the family that Symbol resolves to, so both bitmaps use the same glyph font,
  // size and position. A difference in ink can then only come from the byte being mapped to
  // another character.
  TTestBitmap latin(60, 40);
  // With a clear brush the text cell stays unpainted, and the ink is that of the glyph alone.
  latin.Canvas().SetBrush(TBrush::ClearBrush());
  latin.Canvas().SetFont(FontOf("DejaVu Sans", -30));
  latin.Canvas().TextOut(5, 2, "p");
  TTestBitmap symbol(60, 40);
  symbol.Canvas().SetBrush(TBrush::ClearBrush());
  symbol.Canvas().SetFont(FontOf("Symbol", -30));
  symbol.Canvas().TextOut(5, 2, "p");
  ASSERT_TRUE(symbol.InkBounds());
  EXPECT_NE(latin.InkBounds(), symbol.InkBounds()); // pi, not the Latin p with its descender
  EXPECT_GT(symbol.Canvas().TextWidth("\xA5"), 0);  // infinity exists in the glyph font
}

TEST(CanvasText, TextStandsOnTheBaselineOrHangsFromTheTop)
{
  TTestBitmap bitmap(120, 80);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetBrush(TBrush::ClearBrush());
  canvas.SetFont(FontOf("Arial", -30));
  canvas.SetTextAlign({THorizontalTextAlign::Left, TVerticalTextAlign::Baseline});
  canvas.TextOut(10, 50, "H");
  const auto onBaseline = bitmap.InkBounds();
  ASSERT_TRUE(onBaseline);
  // H has a flat foot and no descender. Bottom is exclusive, so 50 means that the last inked row
  // is 49, directly above the baseline.
  EXPECT_EQ(onBaseline->Bottom, 50);
  EXPECT_LT(onBaseline->Top, 50 - 15);

  TTestBitmap hanging(120, 80);
  hanging.Canvas().SetBrush(TBrush::ClearBrush());
  hanging.Canvas().SetFont(FontOf("Arial", -30));
  hanging.Canvas().TextOut(10, 0, "H"); // default alignment: left, top
  const auto fromTop = hanging.InkBounds();
  ASSERT_TRUE(fromTop);
  // The text hangs from y = 0, so the baseline lies at the ascent itself and no offset has to be
  // added.
  EXPECT_EQ(fromTop->Bottom, hanging.Canvas().TextMetrics().Ascent);
}

TEST(CanvasText, AlignmentPlacesTheRunAroundItsReferencePoint)
{
  for (THorizontalTextAlign align : {THorizontalTextAlign::Left, THorizontalTextAlign::Center, THorizontalTextAlign::Right}) {
    // The reference point is at x = 100, so the text must stay under 100 pixels wide; otherwise
    // the surface would cut the cell and the bounds would come out short.
    TTestBitmap bitmap(200, 40);
    TCanvas& canvas = bitmap.Canvas();
    TFont font = FontOf("Arial", -20);
    font.Color = clWhite; // glyphs may overhang their cell; in white they do not count as ink
    canvas.SetFont(font);
    canvas.SetBrush(TBrush::SolidBrush(clBlack)); // paints the text cell, whose extent is exact
    canvas.SetTextAlign({align, TVerticalTextAlign::Top});
    canvas.TextOut(100, 5, "Wide text");
    const TSize extent = canvas.TextExtent("Wide text");
    // Halving rounds down: a centred run 81 pixels wide starts at 100 - 40 = 60 and ends at 141,
    // with the odd pixel on the right.
    const int32_t left = align == THorizontalTextAlign::Left ? 100
                       : align == THorizontalTextAlign::Center ? 100 - extent.Width / 2 : 100 - extent.Width;
    EXPECT_EQ(bitmap.InkBounds(), (TRect{left, 5, left + extent.Width, 5 + extent.Height}));
  }
}

TEST(CanvasText, HeightsFollowTheSignConvention)
{
  TTestBitmap bitmap(10, 10);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetFont(FontOf("Arial", -40));
  const TTextMetrics character = canvas.TextMetrics();
  EXPECT_EQ(character.Height, character.Ascent + character.Descent);
  EXPECT_GT(character.Height, 40); // the cell is taller than the character height
  EXPECT_EQ(character.InternalLeading, character.Height - 40);

  // Feeds the measured cell height back in with a positive sign, which has to give the same cell
  // again, within a pixel of rounding.
  canvas.SetFont(FontOf("Arial", character.Height));
  EXPECT_NEAR(canvas.TextMetrics().Height, character.Height, 1); // a positive height is the cell

  canvas.SetFont(FontOf("Arial", 0));
  EXPECT_LE(canvas.TextMetrics().Height, 2); // one pixel, not some default size
  canvas.SetFont(FontOf("Arial", -1));
  EXPECT_LE(canvas.TextMetrics().Height, 2);
}

TEST(CanvasText, RunsMeasureAdditivelyWithoutKerning)
{
  TTestBitmap bitmap(10, 10);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetFont(FontOf("Times New Roman", -37));
  // The cuts fall between A and V, pairs that kerning would pull together, making the whole
  // narrower than its parts. Code that measures a line run by run relies on this sum being exact.
  EXPECT_EQ(canvas.TextWidth("AVATAR"), canvas.TextWidth("A") + canvas.TextWidth("V") + canvas.TextWidth("ATAR"));
  EXPECT_EQ(canvas.TextWidth(""), 0);
  EXPECT_GT(canvas.TextWidth("\x80"), 0); // Windows-1252: the euro sign
}

TEST(CanvasText, HitCanvasTextHasOnlyTheExactColour)
{
  TTestBitmap hit(120, 40, TCanvasKind::Hit);
  TFont font = FontOf("Arial", -24);
  // The three channels differ, so swapping red and blue on the way to the bitmap would leave no
  // pixel of this colour.
  font.Color = 0x030201;
  font.Italic = true;
  hit.Canvas().SetFont(font);
  hit.Canvas().SetBrush(TBrush::ClearBrush());
  hit.Canvas().TextOut(2, 2, "Qwerty");
  // White and the text colour. Smoothed edges would add blends of the two, and on a hit canvas a
  // blend reads as a different index.
  EXPECT_EQ(hit.Colors().size(), 2u);
  EXPECT_GT(hit.CountOf(0x030201), 0);
}

TEST(CanvasText, EscapementTurnsTheText)
{
  TTestBitmap bitmap(100, 100);
  TFont font = FontOf("Arial", -20);
  // The unit is a tenth of a degree, counted counter-clockwise, so 900 is a quarter turn.
  font.Escapement = 900; // upwards
  bitmap.Canvas().SetFont(font);
  bitmap.Canvas().SetBrush(TBrush::ClearBrush());
  bitmap.Canvas().TextOut(50, 90, "Tall text");
  const auto ink = bitmap.InkBounds();
  ASSERT_TRUE(ink);
  // Level text would be wider than it is high, so this ratio only holds once the run is turned.
  EXPECT_GT(ink->Height(), 3 * ink->Width());
  // The run starts at y = 90 and climbs; the exclusive bottom of 91 lets ink touch row 90 but go
  // no lower, as it would if the text turned the other way.
  EXPECT_LE(ink->Bottom, 91);
}

} // namespace
} // namespace vt
