/*
 * Works out the whole layout once, in the constructor: the text is measured first, an icon pushes
 * it right, the button row goes beneath, and the fixed window size follows from these. Afterwards
 * the box ends through done(): a button passes its own result, the close box passes closeResult_
 * by way of reject(). Escape becomes a click on the escape button, so it takes that button's path,
 * including an Action that leaves the box open.
 */
#include "services/MessageForm.h"

#include "services/DialogUnits.h"
#include "services/UiText.h"

#include "foundation/TextFormat.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace vt {

namespace {

constexpr int IconSize = 32;

QStyle::StandardPixmap IconOf(TMsgDlgType kind)
{
  switch (kind) {
  case TMsgDlgType::Warning: return QStyle::SP_MessageBoxWarning;
  case TMsgDlgType::Error: return QStyle::SP_MessageBoxCritical;
  case TMsgDlgType::Information: return QStyle::SP_MessageBoxInformation;
  case TMsgDlgType::Confirmation: return QStyle::SP_MessageBoxQuestion;
  case TMsgDlgType::Custom: break;
  }
  // Stands for no icon: the constructor tests for SP_CustomBase and then leaves the text at the
  // left margin.
  return QStyle::SP_CustomBase;
}

QString CaptionOf(TMsgDlgType kind)
{
  switch (kind) {
  case TMsgDlgType::Warning: return UiText("Warning");
  case TMsgDlgType::Error: return UiText("Error");
  case TMsgDlgType::Information: return UiText("Information");
  case TMsgDlgType::Confirmation: return UiText("Confirm");
  case TMsgDlgType::Custom: break;
  }
  return QApplication::applicationDisplayName();
}

// How wide the title bar needs the box to be: the title as the platform shows it (with the program's name
// after it) in the title font, and room for the window manager's icon and three buttons beside it.
int TitleBarWidth(const QString& title)
{
  const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  const QString program = QGuiApplication::applicationDisplayName();
  const QString shown = program.isEmpty() ? title : title + QStringLiteral(" \u2014 ") + program;
  // The icon and each button are reckoned as the font height plus 8 pixels: a height of 16 adds 4
  // * 24 = 96.
  return metrics.horizontalAdvance(shown) + 4 * (metrics.height() + 8);
}

QRect ScreenArea(const QWidget* window)
{
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

TMessageForm::TMessageForm(const QString& text, TMsgDlgType kind, const std::vector<TMessageButton>& buttons,
                           int defaultIndex, int escapeIndex, TModalResult closeResult, QWidget* owner)
    : TStyleForm(owner), closeResult_(closeResult)
{
  setWindowTitle(CaptionOf(kind));
  setFont(MessageFont());
  const TDialogUnits units(font());
  const QFontMetrics metrics(font());

  // The text wraps within half the screen width.
  const QRect screen = ScreenArea(parentWidget());
  const int textFlags = Qt::TextWordWrap | Qt::TextExpandTabs;
  // The height of 2^20 is practically no limit, so only the width makes lines wrap. The result is
  // the tight rectangle around the text, which keeps a short message narrow.
  QRect textArea = metrics.boundingRect(QRect(0, 0, std::max(1, screen.width() / 2), 1 << 20), textFlags, text);
  textArea.moveTopLeft(QPoint(units.X(8), units.Y(8)));

  const QStyle::StandardPixmap icon = IconOf(kind);
  if (icon != QStyle::SP_CustomBase) {
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(IconSize, IconSize));
    iconLabel->setGeometry(units.X(8), units.Y(8), IconSize, IconSize);
    textArea.translate(IconSize + units.X(10), 0);
    // The button row is placed from the bottom of this area, so a one-line text must count as at
    // least as tall as the icon.
    textArea.setHeight(std::max(textArea.height(), IconSize));
  }
  auto* textLabel = new QLabel(text, this);
  // Keeps QLabel from taking markup in the message as rich text, which would not match the
  // measured area.
  textLabel->setTextFormat(Qt::PlainText);
  textLabel->setWordWrap(true);
  textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  textLabel->setGeometry(textArea);

  int buttonWidth = units.X(50);
  for (const TMessageButton& button : buttons) {
    QString shown = button.Caption;
    shown.remove(QLatin1Char('&'));
    buttonWidth = std::max(buttonWidth, metrics.horizontalAdvance(shown) + 8);
  }
  const int buttonHeight = units.Y(14);
  const int buttonGap = units.X(4);
  const int count = static_cast<int>(buttons.size());
  const int rowWidth = count * buttonWidth + std::max(0, count - 1) * buttonGap;

  // QRect's right() and bottom() name the last pixel inside, hence the + 1: an area from 12 with
  // width 200 has right() 211 and ends at 212.
  const int clientWidth =
      std::max(std::max(textArea.right() + 1, rowWidth) + 2 * units.X(8), TitleBarWidth(windowTitle()));
  const int buttonTop = textArea.bottom() + 1 + units.Y(10);
  const int clientHeight = buttonTop + buttonHeight + units.Y(8);

  int left = (clientWidth - rowWidth) / 2;
  for (int i = 0; i < count; ++i) {
    const TMessageButton& spec = buttons[static_cast<size_t>(i)];
    auto* button = new QPushButton(spec.Caption, this);
    button->setGeometry(left, buttonTop, buttonWidth, buttonHeight);
    left += buttonWidth + buttonGap;
    // The result is captured by value, so the click does not depend on the caller's button list
    // still existing.
    if (spec.Action)
      connect(button, &QPushButton::clicked, this, spec.Action);
    else
      connect(button, &QPushButton::clicked, this, [this, result = spec.Result] { done(result); });
    buttons_.push_back(button);
  }
  if (defaultIndex >= 0 && defaultIndex < count) {
    buttons_[static_cast<size_t>(defaultIndex)]->setDefault(true);
    buttons_[static_cast<size_t>(defaultIndex)]->setFocus();
  }
  if (escapeIndex >= 0 && escapeIndex < count) escapeButton_ = buttons_[static_cast<size_t>(escapeIndex)];
  setFixedSize(clientWidth, clientHeight);
}

// Each direction is decided on its own: on a screen from x 0 with 1920 usable pixels, a box 400
// wide at (-1, 50) goes to x = (1920 - 400) / 2 = 760 and y = 50.
void TMessageForm::PlaceOnScreen(const QPoint& position)
{
  const QRect screen = ScreenArea(this);
  const int x = position.x() < 0 ? screen.x() + (screen.width() - width()) / 2 : position.x();
  const int y = position.y() < 0 ? screen.y() + (screen.height() - height()) / 2 : position.y();
  move(x, y);
}

void TMessageForm::reject()
{
  done(closeResult_);
}

// Without an escape button the key is still accepted, since QDialog's own handling would call
// reject() and close the box. Escape with a modifier goes to the base class.
void TMessageForm::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (escapeButton_) escapeButton_->click();
    event->accept();
    return;
  }
  TStyleForm::keyPressEvent(event);
}

} // namespace vt
