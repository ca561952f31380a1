// The slide show: a borderless black window over the whole screen that shows the document's pages one at
// a time, each fitted to the screen and centred (TSlideDeck keeps the slides and renders them).
//
// Keys: PgDn, Enter, Space and Down go on; PgUp, Backspace and Up go back; Home and Ctrl+Home go to the
// first page, End and Ctrl+End to the last; G asks for a page number; Esc ends the show. A left click goes
// on, each notch of the wheel turned up goes back and turned down goes on, and the right button opens the
// menu of these commands, which offers only those that can move. Two seconds after the last move the next slide is
// rendered ahead, so that going on shows it at once; two seconds after the pointer last moved, the pointer
// hides until it moves again. The screen saver is held off while the show runs.
#pragma once

#include "editor/SlideDeck.h"
#include "services/StyleForm.h"

#include <memory>

class QAction;
class QMenu;
class QTimer;

namespace vt {

class TDiagramContainer;
class TScreenSaverInhibitor;

class TSlideShowForm : public TStyleForm {
  Q_OBJECT
public:
  static constexpr int RenderAheadDelayMs = 2000;
  static constexpr int PointerHideDelayMs = 2000;

  // A show of document starting at page currentPage; texts use defaultFont where they name no font.
  TSlideShowForm(TDiagramContainer& document, int currentPage, const TFont& defaultFont, bool antialias,
                 QWidget* owner);
  ~TSlideShowForm() override;

  // The page shown; after the show, the page shown last.
  int CurrentPage() const { return deck_.CurrentPage(); }
  const TSlideDeck& Deck() const { return deck_; }
  QMenu* Menu() const { return menu_; }
  QTimer* RenderTimer() const { return renderTimer_; }
  bool PointerHidden() const;

  // The commands of the menu and the keys.
  void NextSlide();
  void PreviousSlide();
  void FirstSlide();
  void LastSlide();
  void GoToPage();
  // The render timer's work: the next slide, ahead of time.
  void RenderTimerTimer();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  QAction* AddCommand(const char* caption, const QKeySequence& key, void (TSlideShowForm::*command)());
  void PrepareMenu();
  // After a command: shows the new page and starts the wait before rendering ahead again.
  void Moved(bool pageChanged);
  TSize DeviceSize() const;

  TDiagramContainer& document_;
  TFont defaultFont_;
  bool antialias_;
  TSlideDeck deck_;
  TSize slideScreen_;  // the device size the slides were made for
  QMenu* menu_;
  QAction* nextAction_;
  QAction* previousAction_;
  QAction* lastAction_;
  QAction* firstAction_;
  QAction* goToAction_;
  QTimer* renderTimer_;
  QTimer* pointerTimer_;
  int wheelDelta_ = 0;  // turned but not yet a whole notch
  std::unique_ptr<TScreenSaverInhibitor> screenSaver_;
};

// Runs a show modally, full-screen on the screen of owner, and answers the page shown last.
int RunSlideShow(TDiagramContainer& document, int currentPage, const TFont& defaultFont, bool antialias,
                 QWidget& owner);

} // namespace vt
