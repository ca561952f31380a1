/*
 * Shows the pages full screen, one slide at a time, and lets keys, mouse, wheel and a context menu
 * move through them. Every move goes to the deck and its answer to Moved, which asks for a repaint
 * and restarts the render timer; paintEvent then fetches the slide, rendering it if needed. When
 * the viewer stays on a page long enough, the timer has the following slide made ahead. A second
 * timer hides the idle pointer, and the screen saver is held off between the show and hide events.
 */
#include "editor/SlideShow.h"

#include "editor/Actions.h"
#include "editor/ScreenSaverInhibitor.h"
#include "expr/widgets/ValuePrompts.h"
#include "model/DiagramContainer.h"
#include "platform/QtPixels.h"
#include "services/UiText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace vt {

namespace {

// The page prompt's width in dialog units: room for its caption and a five-digit page number.
constexpr int PagePromptWidth = 150;
// One notch of a mouse wheel; finer wheels and touchpads send parts of it.
constexpr int WheelNotch = 120;

} // namespace

TSlideShowForm::TSlideShowForm(TDiagramContainer& document, int currentPage, const TFont& defaultFont,
                               bool antialias, QWidget* owner)
    : TStyleForm(owner), document_(document), defaultFont_(defaultFont), antialias_(antialias),
      deck_(document.Count(), currentPage,
            [this](int page) {
              // The size is noted at each rendering, so that resizeEvent can tell whether the
              // slides still fit the window. It is read when a slide is made, not when the deck is
              // built, because the window has not taken its final size yet.
              slideScreen_ = DeviceSize();
              return RenderSlide(document_, page, slideScreen_, defaultFont_, antialias_);
            }),
      menu_(new QMenu(this)), renderTimer_(new QTimer(this)), pointerTimer_(new QTimer(this))
{
  setObjectName(QStringLiteral("SlideShowForm"));
  setWindowTitle(UiText("Slide show"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // Qt no longer clears the background for this window, so paintEvent must cover the whole of it
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves only while a button is held, and a hidden pointer would not
  // come back on a plain move.
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);

  menu_->setObjectName(QStringLiteral("SlideMenu"));
  nextAction_ = AddCommand(Translatable("&Next"), QKeySequence(Qt::Key_PageDown), &TSlideShowForm::NextSlide);
  previousAction_ =
      AddCommand(Translatable("&Previous"), QKeySequence(Qt::Key_PageUp), &TSlideShowForm::PreviousSlide);
  lastAction_ = AddCommand(Translatable("&Last"), QKeySequence(Qt::Key_End), &TSlideShowForm::LastSlide);
  firstAction_ = AddCommand(Translatable("&First"), QKeySequence(Qt::Key_Home), &TSlideShowForm::FirstSlide);
  goToAction_ = AddCommand(Translatable("&Go to page"), QKeySequence(Qt::Key_G), &TSlideShowForm::GoToPage);
  menu_->addSeparator();
  QAction* close = menu_->addAction(UiText("&Close"));
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  // As with the other entries, the key is only displayed here; Escape is carried out by
  // keyPressEvent.
  close->setShortcutContext(Qt::WidgetShortcut);
  connect(close, &QAction::triggered, this, &QDialog::reject);
  connect(menu_, &QMenu::aboutToShow, this, Guarded(this, [this] { PrepareMenu(); }));

  renderTimer_->setObjectName(QStringLiteral("RenderTimer"));
  renderTimer_->setSingleShot(true);
  renderTimer_->setInterval(RenderAheadDelayMs);
  connect(renderTimer_, &QTimer::timeout, this, Guarded(this, [this] { RenderTimerTimer(); }));
  pointerTimer_->setSingleShot(true);
  pointerTimer_->setInterval(PointerHideDelayMs);
  connect(pointerTimer_, &QTimer::timeout, this, [this] { setCursor(Qt::BlankCursor); });
}

TSlideShowForm::~TSlideShowForm() = default;

QAction* TSlideShowForm::AddCommand(const char* caption, const QKeySequence& key, void (TSlideShowForm::*command)())
{
  QAction* action = menu_->addAction(UiText(caption));
  // The menu shows the key; the window's key handler carries it out, so that a command the menu last
  // offered as unavailable still answers its key once the page has changed.
  action->setShortcut(key);
  action->setShortcutContext(Qt::WidgetShortcut);
  connect(action, &QAction::triggered, this, Guarded(this, [this, command] { (this->*command)(); }));
  return action;
}

// The cursor shape itself is the state, so there is no separate flag to keep in step with it.
bool TSlideShowForm::PointerHidden() const { return cursor().shape() == Qt::BlankCursor; }

void TSlideShowForm::NextSlide() { Moved(deck_.Next()); }

void TSlideShowForm::PreviousSlide() { Moved(deck_.Previous()); }

void TSlideShowForm::FirstSlide() { Moved(deck_.First()); }

void TSlideShowForm::LastSlide() { Moved(deck_.Last()); }

void TSlideShowForm::GoToPage()
{
  // The viewer counts pages from 1 and the deck from 0, hence the shift here and back below.
  // Entering the number of the page already shown makes GoTo answer false, and nothing is
  // repainted.
  int32_t number = deck_.CurrentPage() + 1;
  if (!AskInteger(PlainCaption(goToAction_->text()), UiText("Page number:"), number, 1, PagePromptWidth,
                  deck_.PageCount(), 1)) {
    return;
  }
  Moved(deck_.GoTo(number - 1));
}

// A move that was refused, such as Next on the last page, leaves both the picture and the timer
// alone. Starting a running timer begins its delay anew, so leafing quickly through pages keeps
// putting off the rendering ahead.
void TSlideShowForm::Moved(bool pageChanged)
{
  if (!pageChanged) return;
  update();
  renderTimer_->start();
}

void TSlideShowForm::RenderTimerTimer()
{
  renderTimer_->stop();
  deck_.RenderAhead();
}

void TSlideShowForm::PrepareMenu()
{
  // The viewer is choosing; rendering ahead waits for the next move.
  renderTimer_->stop();
  nextAction_->setEnabled(!deck_.OnLastPage());
  lastAction_->setEnabled(!deck_.OnLastPage());
  previousAction_->setEnabled(!deck_.OnFirstPage());
  firstAction_->setEnabled(!deck_.OnFirstPage());
}

// Qt gives the window's size in logical units, while slides are made in device pixels: a width of
// 1280 at a ratio of 1.5 is 1920.
TSize TSlideShowForm::DeviceSize() const
{
  const double ratio = devicePixelRatioF();
  return {static_cast<int32_t>(std::lround(width() * ratio)), static_cast<int32_t>(std::lround(height() * ratio))};
}

void TSlideShowForm::showEvent(QShowEvent* event)
{
  TStyleForm::showEvent(event);
  // A window can get another show event without a hide event between, for which the request
  // already held is kept.
  if (!screenSaver_) {
    screenSaver_ = std::make_unique<TScreenSaverInhibitor>(QCoreApplication::applicationName(), windowTitle());
  }
  renderTimer_->start();
  pointerTimer_->start();
}

void TSlideShowForm::hideEvent(QHideEvent* event)
{
  // The release happens on hiding, not just on destruction. The timers stop as well, so no slide
  // is rendered for a window that is out of sight.
  screenSaver_.reset();
  renderTimer_->stop();
  pointerTimer_->stop();
  TStyleForm::hideEvent(event);
}

void TSlideShowForm::resizeEvent(QResizeEvent* event)
{
  TStyleForm::resizeEvent(event);
  // Slides are made for one screen size; a window that took another size gets new ones.
  if (const TSize size = DeviceSize(); size.Width != slideScreen_.Width || size.Height != slideScreen_.Height) {
    deck_.DropSlides();
  }
}

void TSlideShowForm::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  // This may render the slide on the spot and so take a while. A page that gives an empty bitmap
  // leaves the screen black.
  const TFastBitmap& slide = deck_.CurrentSlide();
  if (slide.Width() <= 0 || slide.Height() <= 0) return;
  QImage image = WrapPixels(slide.View(), false);
  const double ratio = devicePixelRatioF();
  // Tells Qt that the image is already in device pixels; otherwise it would be drawn enlarged by
  // the ratio.
  image.setDevicePixelRatio(ratio);
  // Centred in device pixels, so that the slide's pixels meet the screen's one to one.
  const TSize screen = DeviceSize();
  // The halving is an integer division on purpose of whole pixels: a screen 1920 wide and a slide
  // 1081 wide leave 839, so the offset is 419 pixels. Divided by a ratio of 1.5 it is a fraction
  // in logical units, but lands on device pixel 419 again.
  const QPointF at((screen.Width - slide.Width()) / 2 / ratio, (screen.Height - slide.Height()) / 2 / ratio);
  painter.drawImage(at, image);
}

void TSlideShowForm::keyPressEvent(QKeyEvent* event)
{
  // Home and End go to the first and last page with Ctrl as without.
  switch (event->key()) {
  case Qt::Key_PageDown:
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
  case Qt::Key_Down: NextSlide(); break;
  case Qt::Key_PageUp:
  case Qt::Key_Backspace:
  case Qt::Key_Up: PreviousSlide(); break;
  case Qt::Key_Home: FirstSlide(); break;
  case Qt::Key_End: LastSlide(); break;
  case Qt::Key_G: GoToPage(); break;
  case Qt::Key_Escape: reject(); break;
  default: TStyleForm::keyPressEvent(event); break;
  }
}

void TSlideShowForm::mousePressEvent(QMouseEvent* event)
{
  if (event->button() == Qt::LeftButton) {
    NextSlide();
    return;
  }
  TStyleForm::mousePressEvent(event);
}

void TSlideShowForm::mouseMoveEvent(QMouseEvent* event)
{
  // Any move over the window brings the pointer back and gives it a full delay before it
  // disappears again.
  if (PointerHidden()) setCursor(Qt::ArrowCursor);
  pointerTimer_->start();
  TStyleForm::mouseMoveEvent(event);
}

void TSlideShowForm::wheelEvent(QWheelEvent* event)
{
  // Parts of a notch add up across events: three turns of 50 make 150, which goes back one page
  // and carries 30 over. A fast turn of 360 moves three pages. Turning the other way first uses up
  // what was carried.
  wheelDelta_ += event->angleDelta().y();
  for (; wheelDelta_ >= WheelNotch; wheelDelta_ -= WheelNotch) PreviousSlide();
  for (; wheelDelta_ <= -WheelNotch; wheelDelta_ += WheelNotch) NextSlide();
  event->accept();
}

void TSlideShowForm::contextMenuEvent(QContextMenuEvent* event)
{
  menu_->exec(event->globalPos());
}

int RunSlideShow(TDiagramContainer& document, int currentPage, const TFont& defaultFont, bool antialias,
                 QWidget& owner)
{
  TSlideShowForm form(document, currentPage, defaultFont, antialias, &owner);
  // The geometry is set before the full screen state, so that the show opens on the screen the
  // owner is on.
  if (const QScreen* screen = owner.screen()) form.setGeometry(screen->geometry());
  form.setWindowState(Qt::WindowFullScreen);
  // Blocks until the viewer closes the show; the page reached by then is returned, so the caller
  // can go on from there.
  form.exec();
  return form.CurrentPage();
}

} // namespace vt
