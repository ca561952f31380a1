// The Qt canvas's font and text cache: what it keeps must change nothing the canvas draws or measures.
// The oracle is Qt itself: the same font drawn as a string straight with QPainter, measured with
// QFontMetrics.
#include "platform/GuiSession.h"
#include "platform/QtCanvas.h"
#include "platform/QtPixels.h"
#include "platform/QtText.h"
#include "platform/QtTextCache.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace vt {
namespace {

constexpr int32_t Width = 420;
constexpr int32_t Height = 60;
constexpr int32_t BaselineY = 40;

// The texts cover every byte from 0x20 on, in runs as labels have them, and a few usual labels.
std::vector<std::string> Texts()
{
  std::vector<std::string> texts = {"Start", "x\xB2 + y", "office fi", " two  spaces ", "\x80 12,50"};
  for (int first = 0x20; first < 0x100; first += 16) {
    std::string run;
    for (int byte = first; byte < first + 16; ++byte) run += static_cast<char>(byte);
    texts.push_back(run);
  }
  return texts;
}

struct TPixels {
  std::vector<uint8_t> Bytes = std::vector<uint8_t>(size_t{Width} * Height * 4, 0xFF);
  TPixelBufferView View() { return {Bytes.data(), Width, Height, 32, Width * 4}; }
};

// What the canvas draws for a text on the baseline at (x, BaselineY), by Qt's own string drawing.
TPixels DrawnByQt(const TFont& font, TColorFidelity fidelity, const std::string& text, double shift)
{
  TPixels pixels;
  QImage image = WrapPixels(pixels.View(), false);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, fidelity == TColorFidelity::Display);
  painter.translate(shift, shift);
  painter.setFont(MakeQFont(font, fidelity == TColorFidelity::Exact));
  painter.setPen(QColor(ColorRed(font.Color), ColorGreen(font.Color), ColorBlue(font.Color)));
  painter.drawText(QPointF(4, BaselineY), TextToQString(text, font.Name == "Symbol"));
  return pixels;
}

// Each text is drawn twice on the same canvas, so that the second drawing comes from the cache.
TPixels DrawnByCanvas(const TFont& font, TColorFidelity fidelity, const std::string& text, double shift)
{
  TPixels pixels;
  TQtCanvas canvas(pixels.View(), fidelity);
  canvas.SetWorldTransform({1, 0, 0, 1, shift, shift});
  canvas.SetBrush(TBrush::ClearBrush());
  canvas.SetTextAlign({THorizontalTextAlign::Left, TVerticalTextAlign::Baseline});
  canvas.SetFont(font);
  canvas.TextOut(4, BaselineY, text);
  pixels.Bytes.assign(pixels.Bytes.size(), 0xFF);
  canvas.TextOut(4, BaselineY, text);
  return pixels;
}

TEST(QtTextCache, CachedTextDrawsTheSamePixelsAsQtStrings)
{
  EnsureGuiApplication();
  std::vector<TFont> fonts;
  for (const char* name : {"Arial", "Times New Roman", "Courier New", "Symbol"})
    for (int style = 0; style < 4; ++style)
      fonts.push_back({.Name = name, .Height = style == 3 ? 15 : -11 - style * 4, .Bold = style == 1,
                       .Italic = style == 2, .Underline = style == 3, .Color = RGBColor(20, 60, 160)});
  for (const TFont& font : fonts)
    for (const TColorFidelity fidelity : {TColorFidelity::Display, TColorFidelity::Exact})
      for (const double shift : {0.0, 3.0, 0.5})
        for (const std::string& text : Texts())
          ASSERT_EQ(DrawnByCanvas(font, fidelity, text, shift).Bytes, DrawnByQt(font, fidelity, text, shift).Bytes)
              << font.Name << " " << font.Height << (font.Bold ? " bold" : "") << (font.Italic ? " italic" : "")
              << (font.Underline ? " underlined" : "") << (fidelity == TColorFidelity::Exact ? " exact" : "")
              << " shifted by " << shift << ": \"" << text << "\"";
}

TEST(QtTextCache, FacesDifferInEverythingButColourAndDirection)
{
  EnsureGuiApplication();
  TQtFaceCache faces(false);
  const TFont base{.Name = "Arial", .Height = -13};
  const TQtFace* face = &faces.Face(base);
  EXPECT_EQ(&faces.Face({.Name = "Arial", .Height = -13, .Escapement = 900, .Color = RGBColor(200, 0, 0)}), face);

  const TFont variants[] = {
    {.Name = "Times New Roman", .Height = -13}, {.Name = "Arial", .Height = -14}, {.Name = "Arial", .Height = 13},
    {.Name = "Arial", .Height = -13, .Bold = true}, {.Name = "Arial", .Height = -13, .Italic = true},
    {.Name = "Arial", .Height = -13, .Underline = true}, {.Name = "Arial", .Height = -13, .StrikeOut = true},
    {.Name = "Courier New", .Height = -13},
  };
  static_assert(std::size(variants) >= TQtFaceCache::FaceLimit);
  for (const TFont& variant : variants) {
    const QFont expected = MakeQFont(variant, false);
    EXPECT_EQ(faces.Face(variant).Font(), expected) << variant.Name << " " << variant.Height;
    EXPECT_EQ(faces.Face(variant).Measure("Wide Words").Width, QFontMetrics(expected).horizontalAdvance("Wide Words"));
  }
  EXPECT_EQ(faces.Face(base).Font(), MakeQFont(base, false)); // found again after more faces than the limit
}

TEST(QtTextCache, WidthsStayRightWhenTheTextsOutgrowTheCache)
{
  EnsureGuiApplication();
  TQtFace face({.Name = "Arial", .Height = -12}, false);
  const QFontMetrics metrics(MakeQFont({.Name = "Arial", .Height = -12}, false));
  for (size_t i = 0; i < TQtFace::TextLimit + 10; ++i) {
    const std::string text = std::to_string(i * 7919) + (i % 2 ? " W" : " i");
    ASSERT_EQ(face.Measure(text).Width, metrics.horizontalAdvance(QString::fromStdString(text))) << text;
  }
  EXPECT_EQ(face.Shape("Start").Width, metrics.horizontalAdvance("Start"));
  EXPECT_FALSE(face.Shape("Start").Glyphs.isEmpty());
}

TEST(QtTextCache, CharactersFromFallbackFontsAreDrawnAsStrings)
{
  EnsureGuiApplication();
  TQtFace symbol({.Name = "Symbol", .Height = -12, .Italic = true}, false);
  EXPECT_FALSE(symbol.Shape("abc").Glyphs.isEmpty());
  EXPECT_TRUE(symbol.Shape("a\xBD").Glyphs.isEmpty()); // U+23D0, which the glyph family lacks
}

} // namespace
} // namespace vt
