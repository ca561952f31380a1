// The questions and dialogs the document commands put to the user, behind an interface so that the
// commands can be driven without a person at the screen (tests answer them from a script).
#pragma once

#include "services/MessageDialogs.h"

#include <QString>

#include <memory>

namespace vt {

class TUserPrompts {
public:
  virtual ~TUserPrompts() = default;

  // A message box; the result of the pressed button (mrYes, mrNo, mrCancel, ...).
  virtual TModalResult Ask(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons) = 0;
  // An error message with an OK button.
  virtual void ShowError(const QString& text) = 0;
  // The file dialogs; path is the start and, when the user chooses, the result. filter as in FileDialogs.h.
  virtual bool SelectOpenFile(QString& path, const QString& filter) = 0;
  virtual bool SelectSaveFile(QString& path, const QString& filter) = 0;
  // The open dialog for pictures, which shows the selected one; a plain open dialog unless overridden.
  virtual bool SelectPictureFile(QString& path, const QString& filter) { return SelectOpenFile(path, filter); }
};

// The prompts of the running program: the styled message boxes and file dialogs.
std::unique_ptr<TUserPrompts> CreateDialogPrompts();

} // namespace vt
