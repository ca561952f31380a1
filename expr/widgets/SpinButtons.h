// The spin buttons of an entry box: an upper and a lower half inside the box's right edge, 15 pixels wide
// and as high as the box. Holding a half down repeats its step. The buttons never take the focus; a press
// gives it to the box, as typing there would.
#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace vt {

class TSpinButtons : public QWidget {
  Q_OBJECT
public:
  static constexpr int ButtonWidth = 15;

  TSpinButtons(QWidget& box, std::function<void()> up, std::function<void()> down);

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }
  // Along the right edge of the box, inside its frame.
  void Place();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QToolButton* up_;
  QToolButton* down_;
};

} // namespace vt
