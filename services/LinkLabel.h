// Links and web addresses. Only http and https addresses are opened, always through the desktop's own
// handler (never a command line), and the address is given by the program, never read from a caption.
#pragma once

#include <QUrl>

class QLabel;

namespace vt {

// Opens the address in the user's browser; says why when it cannot (an address of another kind, or no
// browser took it) and gives false.
bool OpenWebAddress(const QUrl& address);

// Makes the label a link showing its caption that opens `target` when clicked.
void MakeLinkLabel(QLabel& label, const QUrl& target);

} // namespace vt
