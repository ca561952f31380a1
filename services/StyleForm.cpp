/*
 * Gives dialogs a default owner, a guard around event handling, translation on first show and an
 * optional painted background. The translator and the painter are function objects shared by the
 * whole process; while one is not installed, its step is skipped. Each form keeps the painted
 * background in a pixmap, which a paint fills and a resize or a call of SetThemedBackground drops.
 */
#include "services/StyleForm.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>

namespace vt {

namespace {

TWindowTranslator& WindowTranslator()
{
  static TWindowTranslator translator;
  return translator;
}

TDialogBackgroundPainter& DialogBackgroundPainter()
{
  static TDialogBackgroundPainter painter;
  return painter;
}

} // namespace

QWidget* DefaultOwnerWindow()
{
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active->window();
  return nullptr;
}

void SetWindowTranslator(TWindowTranslator translator)
{
  WindowTranslator() = std::move(translator);
}

void SetDialogBackgroundPainter(TDialogBackgroundPainter painter)
{
  DialogBackgroundPainter() = std::move(painter);
}

QFont MessageFont()
{
  return QApplication::font("QMessageBox");
}

TStyleForm::TStyleForm(QWidget* owner) : QDialog(owner ? owner : DefaultOwnerWindow())
{
}

bool TStyleForm::event(QEvent* event)
{
  bool handled = true;
  // QDialog::event dispatches to showEvent, paintEvent and the other handlers, so this one guard
  // covers them. If a handler throws, handled keeps its initial true.
  RunGuarded(this, [&] { handled = QDialog::event(event); });
  return handled;
}

void TStyleForm::SetThemedBackground(bool themed)
{
  themedBackground_ = themed;
  backgroundImage_ = QPixmap();
  update();
}

void TStyleForm::showEvent(QShowEvent* event)
{
  // The controls of a derived window exist only once its constructor has finished, so the translation
  // waits for the first show.
  if (!translated_) {
    // Set before the call, so that a show event arriving during the translation does not start a
    // second one.
    translated_ = true;
    if (WindowTranslator()) WindowTranslator()(*this);
  }
  QDialog::showEvent(event);
}

void TStyleForm::paintEvent(QPaintEvent* event)
{
  const TDialogBackgroundPainter& painter = DialogBackgroundPainter();
  if (!themedBackground_ || !painter) {
    QDialog::paintEvent(event);
    return;
  }
  // A dropped pixmap has size 0 x 0, so this test also catches the first paint.
  if (backgroundImage_.size() != size()) {
    backgroundImage_ = QPixmap(size());
    backgroundImage_.fill(palette().color(QPalette::Window));
    QPainter imagePainter(&backgroundImage_);
    painter(imagePainter, size());
  }
  QPainter(this).drawPixmap(event->rect(), backgroundImage_, event->rect());
}

void TStyleForm::resizeEvent(QResizeEvent* event)
{
  backgroundImage_ = QPixmap();
  QDialog::resizeEvent(event);
}

} // namespace vt
