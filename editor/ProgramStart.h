// What the program does at start with its arguments: the main window for a document, a palette or
// nothing; only a notice for the installer's starts, whose dialogs (file associations, language) are not
// part of this program yet.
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
  QString Notice;                     // what to tell the user instead
};

// arguments without the program name. prompts may be none (the styled dialogs).
TProgramStart StartProgram(const QStringList& arguments, TProgramSetup& settings,
                           std::unique_ptr<TUserPrompts> prompts = nullptr);

} // namespace vt
