// The status bar and its four panels: hints and object feedback, the active layer (a click opens the layer
// menu), the active page (a click opens the page menu) and the mouse position, as wide as the palette.
#pragma once

#include <QStatusBar>

class QLabel;
class QMenu;

namespace vt {

class TEditorStatusBar : public QStatusBar {
  Q_OBJECT
public:
  enum TPanel { HintPanel = 0, LayerPanel = 1, PagePanel = 2, PositionPanel = 3 };

  explicit TEditorStatusBar(QWidget* parent);

  void SetPanelText(TPanel panel, const QString& text);
  QString PanelText(TPanel panel) const;
  // Panel 3 follows the palette's width; panel 0 takes what the others leave.
  void SetPositionPanelWidth(int width);
  // The menus the layer and page panels open.
  void SetPanelMenus(QMenu* layerMenu, QMenu* pageMenu);
  // Where a panel's menu pops up: 2 pixels right of the panel's left edge, at the bar's top edge.
  QPoint MenuPosition(TPanel panel) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLabel* panels_[4];
  QMenu* layerMenu_ = nullptr;
  QMenu* pageMenu_ = nullptr;
};

} // namespace vt
