// Dialog units: the font-relative measure that message boxes and prompts are laid out in. A horizontal
// unit is a quarter of the average width of the 52 letters A-Z and a-z, a vertical unit an eighth of the
// font's character height, so a box grows with its font.
#pragma once

class QFont;

namespace vt {

class TDialogUnits {
public:
  explicit TDialogUnits(const QFont& font);
  int X(int units) const;
  int Y(int units) const;

private:
  double letterWidth_;
  double letterHeight_;
};

} // namespace vt
