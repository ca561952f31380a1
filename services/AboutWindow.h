// The About window: program icon, name, version line, links to the web site and the contact page, and an
// information line the caller sets.
#pragma once

#include "services/BuildSettings.h"
#include "services/StyleForm.h"

#include <string>

namespace vt {

// The extra line of the About window (hidden when empty).
void SetAboutInfoText(std::string text);

// "Version 0.01     7": the major version, the minor version in at least two digits with ".release"
// unless the release is 0, five blanks and the build number.
std::string VersionLine(const TProgramVersion& version);

class TAboutBox : public TStyleForm {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* owner = nullptr);
};

void ShowAboutBox();

} // namespace vt
