// What the program does at start with its arguments: the main window for a document, a palette, nothing
// or the first run after an installation ("*"); only the file association dialog for "**".
#pragma once

#include "editor/UserPrompts.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vt {

class TMainForm;
class TProgramSetup;

struct TProgramStart {
  std::unique_ptr<TMainForm> Window;  // none for a start that opens no main window
};

// arguments without the program name. prompts may be none (the styled dialogs). The "**" start shows its
// dialog before this returns.
TProgramStart StartProgram(const QStringList& arguments, TProgramSetup& settings,
                           std::unique_ptr<TUserPrompts> prompts = nullptr);

} // namespace vt
