/*
 * Measures the font once, in the constructor, then converts dialog units to rounded whole pixels:
 * with letters averaging 7 wide, 50 units give 87.5, hence 88.
 */
#include "services/DialogUnits.h"

#include <QFontMetricsF>

#include <cmath>

namespace vt {

TDialogUnits::TDialogUnits(const QFont& font)
{
  const QFontMetricsF metrics(font);
  letterWidth_ = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
  letterHeight_ = metrics.height();
}

int TDialogUnits::X(int units) const
{
  return static_cast<int>(std::lround(units * letterWidth_ / 4.0));
}

int TDialogUnits::Y(int units) const
{
  return static_cast<int>(std::lround(units * letterHeight_ / 8.0));
}

} // namespace vt
