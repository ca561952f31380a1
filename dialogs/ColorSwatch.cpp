/*
 * Paints the held colour with its caption on top and turns a left click or Space into Clicked.
 * Input leaves the colour as it is; a new one comes in through SetColor, which also repaints.
 * ChooseColor stands apart from the widget and works on the caller's variable.
 */
#include "dialogs/ColorSwatch.h"

#include "platform/QtColor.h"
#include "services/UiText.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vt {

TColorSwatch::TColorSwatch(QWidget* parent) : QFrame(parent)
{
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void TColorSwatch::SetColor(TColor color)
{
  color_ = color;
  update();
}

QString TColorSwatch::Caption() const
{
  if (color_ == clNone) return UiText("None");
  const QColor c = ToQColor(color_);
  // Each part is padded to two digits, so red 0, green 128, blue 255 reads 0080FF.
  return QStringLiteral("%1%2%3")
      .arg(c.red(), 2, 16, QLatin1Char('0'))
      .arg(c.green(), 2, 16, QLatin1Char('0'))
      .arg(c.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

void TColorSwatch::paintEvent(QPaintEvent* event)
{
  QPainter painter(this);
  const QRect inner = contentsRect();
  QColor ink = palette().color(QPalette::ButtonText);
  if (color_ == clNone) {
    painter.fillRect(inner, palette().color(QPalette::Button));
  } else {
    const QColor c = ToQColor(color_);
    painter.fillRect(inner, c);
    // The weighted brightness runs from 0 to 1530. Pure green gives 765 and gets black text, pure
    // red gives 510 and gets white.
    ink = 2 * c.red() + 3 * c.green() + c.blue() > 599 ? Qt::black : Qt::white;
  }
  painter.setPen(ink);
  painter.drawText(inner, Qt::AlignCenter, Caption());
  // Ended before the base class draws the frame, since a widget can have only one active painter
  // at a time.
  painter.end();
  QFrame::paintEvent(event);
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT Clicked();
}

void TColorSwatch::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Space) {
    Q_EMIT Clicked();
    return;
  }
  QFrame::keyPressEvent(event);
}

bool ChooseColor(TColor& color, QWidget* parent)
{
  QColorDialog dialog(ToQColor(color == clNone ? clBlack : color), parent);
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  if (dialog.exec() != QDialog::Accepted) return false;
  color = ToTColor(dialog.selectedColor());
  return true;
}

} // namespace vt
