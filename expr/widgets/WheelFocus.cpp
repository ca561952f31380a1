/*
 * Gives the focus to the control under the mouse before the wheel acts on it. FollowWheelFocusRule
 * marks a window with a property and installs one shared event filter on the application. For each
 * wheel event the filter checks the mark, finds the control, and then either returns true, having
 * focused and moved it itself, or returns false so that normal delivery goes on.
 */
#include "expr/widgets/WheelFocus.h"

#include "expr/widgets/ValueEdits.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace vt {

namespace {

constexpr const char* RuleProperty = "vtWheelFocusRule";

// The control under the mouse that the rule acts on: the innermost widget there, or the nearest of its
// parents that takes the focus (the viewport of a list is not itself focusable).
QWidget* FocusableControlAt(const QPoint& globalPosition)
{
  for (QWidget* widget = QApplication::widgetAt(globalPosition); widget; widget = widget->parentWidget()) {
    if (widget->focusPolicy() != Qt::NoFocus) return widget;
    // Stops at the window, so the search does not climb from a dialog into the window that owns
    // it.
    if (widget->isWindow()) break;
  }
  return nullptr;
}

void ScrollOneStep(QAbstractScrollArea& area, bool forward)
{
  // The vertical bar is used when it has a range to move in; otherwise the horizontal one takes
  // the step.
  QScrollBar* bar = area.verticalScrollBar()->maximum() > area.verticalScrollBar()->minimum()
                        ? area.verticalScrollBar()
                        : area.horizontalScrollBar();
  bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

class TWheelFocusFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    const QWidget* receiver = static_cast<QWidget*>(watched);
    // A window that was never marked yields an invalid variant, which reads as false.
    if (!receiver->window()->property(RuleProperty).toBool()) return false;
    const auto& wheel = static_cast<QWheelEvent&>(*event);
    // Sideways wheels report only x, so x counts when y is 0.
    const int delta = wheel.angleDelta().y() != 0 ? wheel.angleDelta().y() : wheel.angleDelta().x();
    if (delta == 0) return false;
    QWidget* control = FocusableControlAt(wheel.globalPosition().toPoint());
    // The ClickFocus bit is part of StrongFocus and WheelFocus but not of TabFocus, so controls
    // reached only by Tab are left alone.
    if (!control || control->hasFocus() || !control->isEnabled() || !(control->focusPolicy() & Qt::ClickFocus))
      return false;
    const bool forward = delta > 0;
    if (auto* box = qobject_cast<TValueEdit*>(control)) {
      if (!box->HasSpinButtons()) return false;
      box->setFocus(Qt::MouseFocusReason);
      forward ? box->SpinUp() : box->SpinDown();
      return true;
    }
    // Must come before the scroll area test: item views are scroll areas too and would otherwise
    // scroll.
    if (qobject_cast<QAbstractItemView*>(control)) {
      control->setFocus(Qt::MouseFocusReason);
      return true;
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
      control->setFocus(Qt::MouseFocusReason);
      ScrollOneStep(*area, forward);
      return true;
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
      control->setFocus(Qt::MouseFocusReason);
      // Forward adds here but subtracts in ScrollOneStep, because a scroll bar's value grows
      // downwards.
      slider->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
      return true;
    }
    return false;
  }
};

} // namespace

void FollowWheelFocusRule(QWidget& window)
{
  static TWheelFocusFilter* filter = nullptr;
  if (!filter) {
    filter = new TWheelFocusFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
    // The application owns the filter and deletes it; clearing the pointer lets a later
    // application object get a new one.
    QObject::connect(filter, &QObject::destroyed, [] { filter = nullptr; });
  }
  window.setProperty(RuleProperty, true);
}

} // namespace vt
