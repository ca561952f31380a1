/*
 * Turns macros fixed at build time into QUrl objects, a mail address string and a version record.
 */
#include "services/BuildSettings.h"

namespace vt {

QUrl HelpWebAddress() { return QUrl(QStringLiteral(VT_HELP_URL)); }
QUrl SupportWebAddress() { return QUrl(QStringLiteral(VT_SUPPORT_URL)); }
QUrl UpdateWebAddress() { return QUrl(QStringLiteral(VT_UPDATE_URL)); }
QUrl WebsiteAddress() { return QUrl(QStringLiteral(VT_WEBSITE_URL)); }
QUrl ContactWebAddress() { return QUrl(QStringLiteral(VT_CONTACT_URL)); }
QUrl PixmoraDownloadAddress() { return QUrl(QStringLiteral(VT_PIXMORA_DOWNLOAD_URL)); }
std::string ReportMailAddress() { return VT_REPORT_MAIL_ADDRESS; }

TProgramVersion ProgramVersion()
{
  // The order must follow the fields of TProgramVersion, since swapped integers would still
  // compile.
  return {VT_VERSION_MAJOR, VT_VERSION_MINOR, VT_VERSION_RELEASE, VT_BUILD_NUMBER};
}

} // namespace vt
