/*
 * Builds four framed labels in a status bar and turns mouse presses on two of them into popup
 * menus. The constructor installs the bar as event filter on each label, so presses arrive in
 * eventFilter, which opens whatever menus SetPanelMenus stored.
 */
#include "editor/StatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace vt {

TEditorStatusBar::TEditorStatusBar(QWidget* parent) : QStatusBar(parent)
{
  setObjectName(QStringLiteral("StatusBar"));
  setSizeGripEnabled(true);
  const int widths[4] = {400, 100, 120, 50};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(i == 0 ? 0 : widths[i]);
    if (i > 0) label->setMaximumWidth(widths[i]);
    label->installEventFilter(this);
    // The index must match TPanel, because the other methods look labels up by that enum.
    panels_[i] = label;
    // Panel 0 stretches; the others keep their widths.
    addPermanentWidget(label, i == 0 ? 1 : 0);
  }
}

void TEditorStatusBar::SetPanelText(TPanel panel, const QString& text) { panels_[panel]->setText(text); }

QString TEditorStatusBar::PanelText(TPanel panel) const { return panels_[panel]->text(); }

void TEditorStatusBar::SetPositionPanelWidth(int width)
{
  // Replaces both the minimum and maximum of 50 set in the constructor; zero or a negative width
  // becomes 1.
  panels_[PositionPanel]->setFixedWidth(std::max(width, 1));
}

void TEditorStatusBar::SetPanelMenus(QMenu* layerMenu, QMenu* pageMenu)
{
  layerMenu_ = layerMenu;
  pageMenu_ = pageMenu;
}

QPoint TEditorStatusBar::MenuPosition(TPanel panel) const
{
  return mapToGlobal(QPoint(panels_[panel]->x() + 2, 0));
}

bool TEditorStatusBar::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == panels_[LayerPanel] && layerMenu_) {
      layerMenu_->popup(MenuPosition(LayerPanel));
      // The press ends here; without a menu it goes on to the base class.
      return true;
    }
    if (watched == panels_[PagePanel] && pageMenu_) {
      pageMenu_->popup(MenuPosition(PagePanel));
      return true;
    }
  }
  return QStatusBar::eventFilter(watched, event);
}

} // namespace vt
