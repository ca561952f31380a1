// The live preview of the text editor: the text drawn as a text object draws it on the canvas, at the
// canvas's scale and with the document's default font, centred on the middle line of a strip.
#pragma once

#include "model/DocumentUnits.h"
#include "platform/Canvas.h"
#include "render/FastBitmap.h"

#include <QWidget>

#include <memory>
#include <string>

namespace vt {

class TTextObject;

// How the canvas draws: its pixels per document unit and the document's default font.
struct TTextPreviewSetup {
  double Scale = 96.0 / UnitsPerInch;
  TFont DefaultFont;
};

// The stored text drawn into a width x height picture filled with background: a text object with the
// bounds (0, 0) to (width / scale, 0), left-aligned, its zero-height box on the middle row.
TFastBitmap RenderTextPreview(const std::string& storedText, int width, int height, const TTextPreviewSetup& setup,
                              TColor background);

class TTextPreview : public QWidget {
public:
  static constexpr int StripHeight = 33;

  TTextPreview(const TTextPreviewSetup& setup, QWidget* parent);

  // The stored text shown; repaints.
  void SetText(const std::string& storedText);
  const std::string& Text() const { return text_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TTextPreviewSetup setup_;
  std::string text_;
};

} // namespace vt
