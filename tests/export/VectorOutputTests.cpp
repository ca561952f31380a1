// The vector devices: SVG and PDF reach their stream while the drawing goes on; a failure while drawing,
// of memory or of the stream, ends the device and comes back to the caller as the error it was; and SVG
// clips, transforms and fills as the canvas does.
#include "export/VectorOutput.h"
#include "foundation/Errors.h"
#include "foundation/Streams.h"
#include "platform/GuiSession.h"
#include "tests/platform/MetafileComparison.h"
#include "tests/support/TestBitmap.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <new>
#include <sstream>

namespace vt {
namespace {

// Keeps what is written; fails as a full disk does once it would hold more than the limit.
class TRecordingStream : public TBaseStream {
public:
  explicit TRecordingStream(size_t limit = std::numeric_limits<size_t>::max()) : limit_(limit) { CanWrite = true; }

  int64_t Write(const void* buffer, int64_t count) override
  {
    if (Bytes.size() + size_t(count) > limit_) throw EInOutError("No space left on device");
    Bytes.append(static_cast<const char*>(buffer), size_t(count));
    return count;
  }
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Available() override { return 0; }

  std::string Bytes;

private:
  size_t limit_;
};

const TVectorPage Page{.Pixels = {400, 300}, .Dpi = 96, .WidthMm = 105.8, .HeightMm = 79.4, .Title = "Boxes"};

void DrawBoxes(TCanvas& canvas, int count)
{
  canvas.SetPen({clBlack, 0, TPenStyle::Solid});
  for (int i = 0; i < count; ++i) {
    canvas.SetBrush(TBrush::SolidBrush(RGBColor(uint8_t(i), uint8_t(i * 7), uint8_t(i * 13))));
    canvas.Rectangle(i % 380, i % 280, i % 380 + 20, i % 280 + 20);
  }
}

size_t Occurrences(const std::string& text, const std::string& part)
{
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(VectorOutput, SvgAndPdfAreWrittenWhileTheyAreDrawn)
{
  EnsureGuiApplication();
  TRecordingStream svg;
  size_t halfWay = 0;
  WriteVectorPages(TVectorFormat::Svg, svg, std::span(&Page, 1), [&](size_t, TCanvas& canvas) {
    DrawBoxes(canvas, 1000);
    halfWay = svg.Bytes.size();
    DrawBoxes(canvas, 1000);
  });
  EXPECT_EQ(Occurrences(svg.Bytes, "<rect"), 2000u);
  EXPECT_GE(halfWay, svg.Bytes.size() * 2 / 5) << "the first thousand boxes are in the stream";

  TRecordingStream pdf;
  const std::array pages{Page, Page};
  size_t beforeSecondPage = 0;
  WriteVectorPages(TVectorFormat::Pdf, pdf, pages, [&](size_t index, TCanvas& canvas) {
    if (index == 1) beforeSecondPage = pdf.Bytes.size();
    DrawBoxes(canvas, 2000);
  });
  EXPECT_EQ(Occurrences(pdf.Bytes, "/Type /Page\n"), 2u);
  EXPECT_GE(Occurrences(pdf.Bytes.substr(0, beforeSecondPage), "endstream"), 1u) << "the first page is in the stream";
}

TEST(VectorOutput, AFailureWhileDrawingEndsTheDeviceAndIsRaised)
{
  EnsureGuiApplication();
  for (const TVectorFormat format : {TVectorFormat::Emf, TVectorFormat::Wmf, TVectorFormat::Svg, TVectorFormat::Pdf}) {
    SCOPED_TRACE(int(format));
    // Memory runs out half way through the drawing.
    TRecordingStream out;
    EXPECT_THROW(WriteVectorPages(format, out, std::span(&Page, 1), [](size_t, TCanvas& canvas) {
                   DrawBoxes(canvas, 100);
                   throw std::bad_alloc();
                 }),
                 std::bad_alloc);
    // The disk fills up.
    TRecordingStream full(2000);
    EXPECT_THROW(WriteVectorPages(format, full, std::span(&Page, 1),
                                  [](size_t, TCanvas& canvas) { DrawBoxes(canvas, 300); }),
                 EInOutError);
  }
}

// Figures with dashed and wide outlines, text, a picture and a turned figure, drawn into SVG and rendered
// by Qt's SVG renderer, show what the canvas draws into pixels.
TEST(VectorOutput, SvgFillsAndTransformsAsTheCanvasDoes)
{
  EnsureGuiApplication();
  const auto draw = [](TCanvas& c) {
    c.SetPen({clBlack, 0, TPenStyle::Dash});
    c.SetBrush(TBrush::SolidBrush(RGBColor(0xFF, 0xE0, 0xC0)));
    c.Ellipse(220, 20, 380, 140);
    c.SetPen({RGBColor(0xC0, 0, 0), 5, TPenStyle::Solid});
    c.RoundRect(230, 160, 380, 280, 30, 30);
    TFont font;
    font.Height = -18;
    c.SetFont(font);
    c.SetBrush(TBrush::ClearBrush());
    c.TextOut(20, 20, "Text stays text");
    std::array<uint8_t, 4 * 4 * 4> pixels{};
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = uint8_t(i * 16), pixels[i + 2] = 0xFF, pixels[i + 3] = 0xFF;
    c.StretchDraw({20, 60, 100, 140}, {pixels.data(), 4, 4, 32, 16, nullptr, 0}, false);
    c.SetPen({clBlack, 0, TPenStyle::Solid});
    c.SetWorldTransform({0.8, -0.6, 0.6, 0.8, 60, 200});
    c.SetBrush(TBrush::SolidBrush(RGBColor(0x20, 0x40, 0xD0)));
    c.Rectangle(0, 0, 120, 60);
  };
  test::TTestBitmap direct(400, 300);
  draw(direct.Canvas());
  TRecordingStream out;
  WriteVectorPages(TVectorFormat::Svg, out, std::span(&Page, 1), [&](size_t, TCanvas& canvas) { draw(canvas); });
  QSvgRenderer renderer(QByteArray::fromStdString(out.Bytes));
  ASSERT_TRUE(renderer.isValid());
  QImage drawn(400, 300, QImage::Format_RGB32);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  const QImage expected(direct.View().Bits, 400, 300, direct.View().Stride, QImage::Format_RGB32);
  EXPECT_LE(test::DifferingBlocks(expected, drawn), 0.03);
}

// The area of the path data that clip paths are written with (moves and lines), under the odd-even rule.
QPainterPath ClipArea(const std::string& data)
{
  QPainterPath area;
  area.setFillRule(Qt::OddEvenFill);
  std::istringstream in(data);
  for (char command; in >> command;) {
    double x = 0, y = 0;
    in >> x >> y;
    if (command == 'M') {
      area.moveTo(x, y);
    } else {
      area.lineTo(x, y);
    }
  }
  return area;
}

// Qt's SVG renderer leaves clip paths and patterns out, so they are read from the SVG: the group of the
// filled rectangle is clipped to the clip rectangle less the excluded one, the clip ends with the state it
// was made in, and a pattern brush fills with a pattern defined before it.
TEST(VectorOutput, SvgClipsAsTheCanvasDoes)
{
  EnsureGuiApplication();
  TRecordingStream out;
  WriteVectorPages(TVectorFormat::Svg, out, std::span(&Page, 1), [](size_t, TCanvas& c) {
    c.SetPen({clBlack, 0, TPenStyle::Clear});
    c.SaveState();
    c.IntersectClipRect({20, 20, 180, 140});
    c.ExcludeClipRect({60, 60, 100, 100});
    c.SetBrush(TBrush::SolidBrush(RGBColor(0xD0, 0x20, 0x20)));
    c.FillRect({0, 0, 400, 300});
    c.RestoreState();
    c.SetBrush(TBrush::PatternBrush({0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}, RGBColor(0x20, 0x40, 0xD0), clWhite));
    c.FillRect({200, 0, 400, 300});
  });
  const std::string& svg = out.Bytes;
  const size_t clipped = svg.find("fill=\"#d02020\"");
  const size_t unclipped = svg.find("fill=\"url(#p1)\"");
  ASSERT_NE(clipped, std::string::npos);
  ASSERT_NE(unclipped, std::string::npos);
  const size_t group = svg.rfind("<g clip-path=\"url(#", clipped);
  const size_t data = svg.rfind(" d=\"", group) + 4;
  ASSERT_NE(group, std::string::npos);
  const QPainterPath area = ClipArea(svg.substr(data, svg.find('"', data) - data));
  EXPECT_TRUE(area.contains(QPointF(30, 120)));
  EXPECT_FALSE(area.contains(QPointF(10, 10))) << "outside the clip";
  EXPECT_FALSE(area.contains(QPointF(80, 80))) << "in the excluded rectangle";
  EXPECT_EQ(svg.find("<g clip-path", clipped), std::string::npos) << "no clip after the state ended";
  EXPECT_NE(svg.find("</g>", clipped), std::string::npos);
  EXPECT_LT(svg.find("</g>", clipped), unclipped);
  EXPECT_LT(svg.find("<defs><pattern id=\"p1\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"8\" height=\"8\">"),
            unclipped);
}

} // namespace
} // namespace vt
