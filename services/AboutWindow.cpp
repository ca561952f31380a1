/*
 * Builds a modal dialog from the application's icon and display name, the build's version and
 * addresses, and one text held for the whole program. That text is read while the dialog is
 * constructed, so it has to be set before the dialog is opened; a box already on screen keeps its
 * old line.
 */
#include "services/AboutWindow.h"

#include "services/LinkLabel.h"
#include "services/UiText.h"

#include "foundation/TextFormat.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace vt {

namespace {

std::string& AboutInfoText()
{
  static std::string text;
  return text;
}

} // namespace

void SetAboutInfoText(std::string text)
{
  AboutInfoText() = std::move(text);
}

std::string VersionLine(const TProgramVersion& version)
{
  char minor[16];
  std::snprintf(minor, sizeof minor, "%02d", version.Minor);
  std::string minorText = minor;
  // Major 1, minor 5, release 2 and build 120 end up as "1.05.2     120"; with release 0 the ".2"
  // is left out.
  if (version.Release != 0) minorText += "." + std::to_string(version.Release);
  return LookupString("Version") + FormatText(" %d.%s     %d", {std::to_string(version.Major), minorText,
                                                               std::to_string(version.Build)});
}

TAboutBox::TAboutBox(QWidget* owner) : TStyleForm(owner)
{
  setWindowTitle(UiText("About"));

  auto* icon = new QLabel(this);
  icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
  auto* title = new QLabel(QApplication::applicationDisplayName(), this);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 2);
  title->setFont(titleFont);
  auto* version = new QLabel(QString::fromStdString(VersionLine(ProgramVersion())), this);

  auto* website = new QLabel(WebsiteAddress().toDisplayString(), this);
  MakeLinkLabel(*website, WebsiteAddress());
  auto* contact = new QLabel(UiText("Contact"), this);
  MakeLinkLabel(*contact, ContactWebAddress());

  auto* info = new QLabel(QString::fromStdString(AboutInfoText()), this);
  // Shows markup characters in the caller's text literally; by default Qt guesses whether a label
  // holds rich text.
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  info->setVisible(!AboutInfoText().empty());

  auto* ok = new QPushButton(UiText("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* texts = new QVBoxLayout;
  texts->addWidget(title);
  texts->addWidget(version);
  texts->addSpacing(8);
  texts->addWidget(website);
  texts->addWidget(contact);
  texts->addWidget(info);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* layout = new QVBoxLayout(this);
  // The inner layouts have no parent until they are added; from then on they belong to the box's
  // own layout.
  layout->addLayout(top);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // The height follows the information text.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ok->setFocus();
}

void ShowAboutBox()
{
  TAboutBox box;
  // Blocks until the box is closed, so the box can live on the stack.
  box.exec();
}

} // namespace vt
