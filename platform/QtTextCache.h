// What the Qt canvas keeps of its fonts and texts from one call to the next.
//
// Diagrams draw the same few fonts and short texts over and over, and the text layout measures every run
// before it draws it, so without a cache nearly every text call repeats work Qt did a moment before:
// resolving the font through the font matcher, and shaping the text (itemising it, running the shaper,
// collecting advances) once to measure it and again to draw it. A canvas keeps here:
// - its faces: the resolved QFont, QFontMetrics and text metrics of each font description it meets (Qt
//   looks the font engine up again for every metric asked of QFontMetrics). A face depends on
//   everything in TFont but the colour and the direction, so a colour change, which the text layout makes
//   for each object it draws, finds the face it had;
// - for each face, its texts: the width of every text measured, and the glyph runs of every text drawn.
//
// Widths are Qt's horizontal advances, exactly what measuring without the cache gives. Glyph runs are
// the glyphs and positions of the text laid out by QTextLayout; QPainter draws them without shaping again,
// to the same pixels as drawing the string, as long as
// - the world transform is a shift: under turns and scales Qt maps the positions of the two paths in a
//   different order, and the rounding of a glyph may differ;
// - the face has no underline or strike-out: Qt places the decorations of glyph runs on a path of its own;
// - every character is in the face's own font: characters that Qt finds in fallback fonts (some Symbol
//   signs) may come out differently.
// Those cases are drawn as strings. The equality holds for Windows-1252 and Symbol texts in the installed
// families, with and without antialiasing, on 24- and 32-bit pixels; the platform tests compare the two.
//
// Both tables are bounded. The cache drops its least recently used face when it holds FaceLimit of them.
// A face forgets all its texts when it holds TextLimit: that costs nothing but a fresh layout of the texts
// that come again, so a page with more distinct texts than the limit is no slower than without a cache,
// and it spares every lookup the bookkeeping of a recency order.
#pragma once

#include "platform/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vt {

// A text laid out in a face, as far as it has been asked for.
struct TQtShapedText {
  QString Unicode;
  int32_t Width = 0;
  bool LaidOut = false; // whether Glyphs has been filled
  // The glyph runs, positioned from the left end of the baseline; empty when the text is drawn as a string.
  QList<QGlyphRun> Glyphs;
};

class TQtFace {
public:
  static constexpr size_t TextLimit = 2048;

  TQtFace(const TFont& font, bool exact);

  // Whether text in font is laid out in this face: true when only the colour or the direction differs.
  bool Serves(const TFont& font) const;

  const QFont& Font() const { return font_; }
  const TTextMetrics& TextMetrics() const { return textMetrics_; }
  // The height of a line of text, Qt's height of the font.
  int32_t LineHeight() const { return lineHeight_; }

  // The text with its width measured. The reference stays valid until the next call.
  const TQtShapedText& Measure(std::string_view text);
  // The text with its width and, where they draw the same pixels as the string under a shift, its glyph
  // runs. The reference stays valid until the next call.
  const TQtShapedText& Shape(std::string_view text);

private:
  // Lookups by string_view, without making a std::string for every call.
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  TQtShapedText& Entry(std::string_view text);
  QList<QGlyphRun> LayOutGlyphs(const QString& text) const;

  TFont key_; // the description the face was made for; its colour and direction are not part of the face
  QFont font_;
  QFontMetrics metrics_;
  TTextMetrics textMetrics_;
  int32_t lineHeight_;
  QRawFont ownFont_; // the face's font without fallbacks
  bool symbol_;
  std::unordered_map<std::string, TQtShapedText, THash, std::equal_to<>> texts_;
};

class TQtFaceCache {
public:
  static constexpr size_t FaceLimit = 8;

  // Exact faces are drawn without antialiasing (the hit canvas).
  explicit TQtFaceCache(bool exact) : exact_(exact) {}

  // The face for a font description, resolved on first use. The reference stays valid until the next call.
  TQtFace& Face(const TFont& font);

private:
  bool exact_;
  std::vector<std::unique_ptr<TQtFace>> faces_; // most recently used first
};

} // namespace vt
