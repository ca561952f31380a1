// Addresses and version numbers fixed when the program is built. Each address is a CMake cache variable
// (VT_HELP_URL, VT_SUPPORT_URL, VT_UPDATE_URL, VT_WEBSITE_URL, VT_CONTACT_URL, VT_PIXMORA_DOWNLOAD_URL,
// VT_REPORT_MAIL_ADDRESS) so that a distribution points them at its own pages; none of them is ever taken
// from a translatable text.
#pragma once

#include <QUrl>

#include <string>

namespace vt {

QUrl HelpWebAddress();
QUrl SupportWebAddress();
QUrl UpdateWebAddress();
QUrl WebsiteAddress();
QUrl ContactWebAddress();
// Where the companion image editor can be had, offered when it cannot be started.
QUrl PixmoraDownloadAddress();
// The mail address that error reports are sent to.
std::string ReportMailAddress();

struct TProgramVersion {
  int Major = 0;
  int Minor = 0;
  int Release = 0;
  int Build = 0;
};
TProgramVersion ProgramVersion();

} // namespace vt
