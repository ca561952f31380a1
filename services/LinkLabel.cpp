/*
 * Opens web addresses through the desktop and turns labels into links whose activation, by mouse
 * or keyboard, leads to the same checked opening routine.
 */
#include "services/LinkLabel.h"

#include "services/MessageDialogs.h"

#include "foundation/TextFormat.h"

#include <QDesktopServices>
#include <QLabel>

namespace vt {

bool OpenWebAddress(const QUrl& address)
{
  const QString scheme = address.scheme().toLower();
  const bool web = address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
  const std::string shown = address.toDisplayString().toStdString();
  if (!web) {
    ShowMessageDialog(FormatText(LookupString("This is not a web address: %s"), {shown}), TMsgDlgType::Error, mbOK);
    return false;
  }
  if (!QDesktopServices::openUrl(address)) {
    ShowMessageDialog(FormatText(LookupString("The web address %s could not be opened"), {shown}),
                      TMsgDlgType::Error, mbOK);
    return false;
  }
  return true;
}

void MakeLinkLabel(QLabel& label, const QUrl& target)
{
  const QString caption = label.text();
  label.setTextFormat(Qt::RichText);
  // Escaping keeps characters such as < and & in the caption from being read as markup. The href
  // is a mere placeholder: the click handler ignores it and uses `target`.
  label.setText(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()));
  label.setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // If QLabel opened links itself, it would follow the placeholder and not emit linkActivated.
  label.setOpenExternalLinks(false);
  label.setCursor(Qt::PointingHandCursor);
  label.setToolTip(target.toDisplayString());
  // The lambda holds its own copy of the target, and the label as context ends the connection with
  // the label.
  QObject::connect(&label, &QLabel::linkActivated, &label, [target] { OpenWebAddress(target); });
}

} // namespace vt
