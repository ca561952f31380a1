/*
 * Turns an address, a subject and a report into one percent-encoded mailto: URL and hands it to
 * the desktop's handler for such links. An empty address, an invalid URL and a refused open all
 * end in the same error dialog.
 */
#include "services/ReportMail.h"

#include "services/BuildSettings.h"
#include "services/MessageDialogs.h"

#include "foundation/TextFormat.h"

#include <QByteArray>
#include <QDesktopServices>

namespace vt {

namespace {

QByteArray Encoded(std::string_view text)
{
  QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  // CR LF pairs are reduced to LF first; otherwise the next replacement would turn them into CR CR
  // LF.
  bytes.replace("\r\n", "\n");
  bytes.replace("\n", "\r\n");
  return bytes.toPercentEncoding();
}

} // namespace

QUrl ReportMailUrl(std::string_view address, std::string_view subject, std::string_view body)
{
  // The address is a build setting, but it still must not smuggle in further header fields.
  const QByteArray to = QByteArray(address.data(), static_cast<qsizetype>(address.size())).toPercentEncoding("@");
  return QUrl::fromEncoded("mailto:" + to + "?subject=" + Encoded(subject) + "&body=" + Encoded(body),
                           QUrl::StrictMode);
}

void SendReportMail(std::string_view report)
{
  const std::string address = ReportMailAddress();
  const QUrl url = ReportMailUrl(address, "Kelmaro Bug report", report);
  if (address.empty() || !url.isValid() || !QDesktopServices::openUrl(url))
    ShowMessageDialog(LookupString("Error while trying to send e-mail"), TMsgDlgType::Error, mbOK);
}

} // namespace vt
