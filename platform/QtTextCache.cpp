/*
 * Keeps faces and their measured texts for reuse, at two levels. The face cache finds or makes the
 * face for a font; the face stores each text under its bytes, with its width at once and its glyph
 * runs only when Shape first asks. Both levels are bounded, so a returned reference may die in a
 * later call that makes room.
 */
#include "platform/QtTextCache.h"

#include "platform/Fonts.h"
#include "platform/QtText.h"

#include <QPointF>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>

namespace vt {

namespace {

TTextMetrics MetricsOf(const QFont& font, const QFontMetrics& metrics)
{
  TTextMetrics result;
  result.Ascent = metrics.ascent();
  result.Descent = metrics.descent();
  result.Height = result.Ascent + result.Descent;
  // With ascent 15, descent 4 and a pixel size of 16 this gives 3.
  result.InternalLeading = std::max(0, result.Height - font.pixelSize());
  result.ExternalLeading = std::max(0, metrics.leading());
  result.AverageCharWidth = metrics.averageCharWidth();
  return result;
}

} // namespace

TQtFace::TQtFace(const TFont& font, bool exact)
    : key_(font), font_(MakeQFont(font, exact)), metrics_(font_), textMetrics_(MetricsOf(font_, metrics_)),
      lineHeight_(metrics_.height()), ownFont_(QRawFont::fromFont(font_)), symbol_(IsSymbolFont(font.Name))
{
}

// A further font property that changes glyphs or widths must be compared here too, or a face made
// without it would be reused.
bool TQtFace::Serves(const TFont& font) const
{
  return font.Name == key_.Name && font.Height == key_.Height && font.Bold == key_.Bold &&
         font.Italic == key_.Italic && font.Underline == key_.Underline && font.StrikeOut == key_.StrikeOut;
}

TQtShapedText& TQtFace::Entry(std::string_view text)
{
  if (const auto found = texts_.find(text); found != texts_.end()) return found->second;
  // A full store is emptied whole, which ends every reference handed out earlier; a text already
  // stored returns before this.
  if (texts_.size() >= TextLimit) texts_.clear();
  TQtShapedText shaped;
  shaped.Unicode = TextToQString(text, symbol_);
  shaped.Width = metrics_.horizontalAdvance(shaped.Unicode);
  return texts_.emplace(std::string(text), std::move(shaped)).first->second;
}

const TQtShapedText& TQtFace::Measure(std::string_view text)
{
  return Entry(text);
}

// The glyph runs of a text on one line, shifted so that the left end of the baseline is at the origin;
// none where they might not draw what the string draws (see the header).
QList<QGlyphRun> TQtFace::LayOutGlyphs(const QString& text) const
{
  if (font_.underline() || font_.strikeOut()) return {};
  for (const QChar c : text)
    if (!ownFont_.supportsCharacter(c)) return {};
  QTextLayout layout(text, font_);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  // The ascent is a multiple of 1/64 pixel, as every glyph position is, so the shift is exact.
  const QPointF baseline(0, line.ascent());
  QList<QGlyphRun> runs = layout.glyphRuns();
  for (QGlyphRun& run : runs) {
    QList<QPointF> positions = run.positions();
    for (QPointF& position : positions) position -= baseline;
    run.setPositions(positions);
  }
  return runs;
}

const TQtShapedText& TQtFace::Shape(std::string_view text)
{
  TQtShapedText& shaped = Entry(text);
  // The flag decides, not the list: an empty list is a valid result and must not be laid out
  // again.
  if (!shaped.LaidOut) {
    shaped.Glyphs = LayOutGlyphs(shaped.Unicode);
    shaped.LaidOut = true;
  }
  return shaped;
}

TQtFace& TQtFaceCache::Face(const TFont& font)
{
  const auto found = std::find_if(faces_.begin(), faces_.end(), [&](const auto& face) { return face->Serves(font); });
  if (found != faces_.end()) {
    // Moves the found face to the front and keeps the order of the rest: A B C with C found
    // becomes C A B.
    std::rotate(faces_.begin(), found, found + 1);
    return *faces_.front();
  }
  // The last face is the one unused for longest. Pointers to it die here, while the other faces
  // stay where they are on the heap.
  if (faces_.size() >= FaceLimit) faces_.pop_back();
  faces_.insert(faces_.begin(), std::make_unique<TQtFace>(font, exact_));
  return *faces_.front();
}

} // namespace vt
