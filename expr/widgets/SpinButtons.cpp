/*
 * Builds the two stacked arrow buttons laid over an entry box and runs the step callbacks the box
 * handed in. Place sets the outer rectangle from the box's current size and resizeEvent splits it
 * between the halves, so the box has to call Place again whenever it is resized.
 */
#include "expr/widgets/SpinButtons.h"

#include <QStyle>
#include <QToolButton>

namespace vt {

namespace {

QToolButton* MakeHalf(QWidget& parent, Qt::ArrowType arrow, QWidget& box, std::function<void()> step)
{
  auto* button = new QToolButton(&parent);
  button->setArrowType(arrow);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRepeat(true);
  button->setAutoRaise(false);
  button->setCursor(Qt::ArrowCursor);
  QObject::connect(button, &QToolButton::pressed, &box, [&box] { box.setFocus(Qt::MouseFocusReason); });
  QObject::connect(button, &QToolButton::clicked, &box, [step = std::move(step)] { step(); });
  return button;
}

} // namespace

TSpinButtons::TSpinButtons(QWidget& box, std::function<void()> up, std::function<void()> down)
    : QWidget(&box), up_(MakeHalf(*this, Qt::UpArrow, box, std::move(up))),
      down_(MakeHalf(*this, Qt::DownArrow, box, std::move(down)))
{
  setObjectName(QStringLiteral("SpinButtons"));
  Place();
  show();
}

void TSpinButtons::Place()
{
  const QWidget& box = *parentWidget();
  const int frame = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box);
  // With a frame of 1, a box of 100 by 22 gives x 84, y 1 and a size of 15 by 20.
  setGeometry(box.width() - frame - ButtonWidth, frame, ButtonWidth, std::max(2, box.height() - 2 * frame));
}

void TSpinButtons::resizeEvent(QResizeEvent*)
{
  const int upper = height() / 2;
  up_->setGeometry(0, 0, width(), upper);
  down_->setGeometry(0, upper, width(), height() - upper);
}

} // namespace vt
