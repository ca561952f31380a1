// Sending an error report: the user's mail program opens a new message to the report address of the build
// with the subject and the report filled in, and the user reviews and sends it there.
#pragma once

#include <QUrl>

#include <string>
#include <string_view>

namespace vt {

// A mailto: address with the subject and body percent-encoded; line breaks become CR LF as mail wants.
QUrl ReportMailUrl(std::string_view address, std::string_view subject, std::string_view body);

// Opens the report as a new message. Says "Error while trying to send e-mail" when no mail program takes it.
void SendReportMail(std::string_view report);

} // namespace vt
