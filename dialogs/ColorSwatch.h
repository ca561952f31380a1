// A colour swatch: a small panel that shows a colour with its value as six hexadecimal digits in red,
// green, blue order (pure red reads FF0000), in black on light colours and white on dark ones, or "None"
// on the button face for the no-colour value. A click (or Space while it has the focus) asks for a new
// colour; the owner decides what to do with it.
//
// ChooseColor is the program's colour dialog: every swatch opens it, and so do the editor's commands that
// ask for a colour. Its custom colours are Qt's own, kept for the rest of the run.
#pragma once

#include "platform/Canvas.h"

#include <QFrame>

namespace vt {

class TColorSwatch : public QFrame {
  Q_OBJECT
public:
  explicit TColorSwatch(QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // What the swatch reads: "None" (translated) or the six digits.
  QString Caption() const;

Q_SIGNALS:
  void Clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  TColor color_ = clNone;
};

// The colour dialog, starting from color (black for clNone); on OK color is the chosen one.
bool ChooseColor(TColor& color, QWidget* parent);

} // namespace vt
