// The help and information commands: the help file, the help, update and support web pages, the support
// reminder and the About box.
#pragma once

#include "services/BuildSettings.h"

#include <QString>
#include <QUrl>

namespace vt {

// The update check's page with the query parameter "Version": major, minor and build number, three digits
// each ("001021001" for 1.21, build 1).
QUrl UpdateCheckAddress(const QUrl& page, const TProgramVersion& version);

// The help file beside the program; the help command is shown only when it exists.
QString HelpFilePath(const QString& programFolder);

// The credits line of the About box.
QString LibraryCredits();

} // namespace vt
