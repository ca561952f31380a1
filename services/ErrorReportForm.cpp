/*
 * Builds the report window and turns each button into a result code. A button closes the window
 * through done(), exec() hands that code to the caller, and the caller then reads the edited text
 * with ReportText. The widgets are children of the window, which deletes them.
 */
#include "services/ErrorReportForm.h"

#include "services/UiText.h"

#include "foundation/TextFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vt {

TErrorReportForm::TErrorReportForm(const std::string& message, const std::string& report, bool offerTerminate,
                                   QWidget* owner)
    : TStyleForm(owner)
{
  setWindowTitle(UiText("Error"));
  setFont(MessageFont());
  setSizeGripEnabled(true);

  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(32, 32));
  auto* messageLabel = new QLabel(QString::fromStdString(message), this);
  // A label guesses the format by default, and a message containing tags could be shown as markup.
  messageLabel->setTextFormat(Qt::PlainText);
  messageLabel->setWordWrap(true);
  messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(messageLabel, 1);

  report_ = new QPlainTextEdit(QString::fromStdString(report), this);
  // Keeps each stack frame on one line; long ones scroll sideways.
  report_->setLineWrapMode(QPlainTextEdit::NoWrap);
  report_->setMinimumSize(560, 260);

  auto* ignore = new QPushButton(UiText("&Ignore"), this);
  auto* send = new QPushButton(UiText("Send bug report"), this);
  ignore->setDefault(true);
  // Ignore is 0, the same value as QDialog::Rejected, so a rejected dialog means the same as this
  // button.
  connect(ignore, &QPushButton::clicked, this, [this] { done(Ignore); });
  connect(send, &QPushButton::clicked, this, [this] { done(SendReport); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ignore);
  buttons->addWidget(send);
  if (offerTerminate) {
    auto* terminate = new QPushButton(UiText("Terminate application"), this);
    connect(terminate, &QPushButton::clicked, this, [this] { done(Terminate); });
    buttons->addWidget(terminate);
  }
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(new QLabel(UiText("Report (you can change it before sending):"), this));
  // The stretch gives the report the extra height when the window is enlarged.
  layout->addWidget(report_, 1);
  layout->addLayout(buttons);
  // Keeps the keyboard out of the report text: Enter pressed as the window appears ignores the
  // error and does not edit or send anything.
  ignore->setFocus();
}

std::string TErrorReportForm::ReportText() const
{
  return report_->toPlainText().toStdString();
}

} // namespace vt
