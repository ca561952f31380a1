/*
 * Keeps a command's exceptions from reaching the caller and moves the keyboard focus back to the
 * window. The focus step follows the catch blocks, so a failed command gets it too.
 */
#include "editor/GuardedCommand.h"

#include "editor/UserPrompts.h"
#include "foundation/Errors.h"
#include "services/ErrorReport.h"

#include <QApplication>
#include <QWidget>

namespace vt {

void RunGuardedCommand(QWidget& window, TUserPrompts& prompts, const std::function<void()>& command)
{
  RunShowingErrors(window, prompts, command);
  ReturnFocusToWindow(window);
}

void RunShowingErrors(QWidget& window, TUserPrompts& prompts, const std::function<void()>& command)
{
  try {
    command();
  } catch (const Exception& error) {
    prompts.ShowError(QString::fromUtf8(error.what()));
  } catch (...) {
    HandleUnexpectedError(&window, std::current_exception());
  }
}

void ReturnFocusToWindow(QWidget& window)
{
  // isAncestorOf is false across top-level windows, so a text box in a dialog owned by this window
  // is not cleared.
  if (QWidget* focused = QApplication::focusWidget(); focused && window.isAncestorOf(focused)) focused->clearFocus();
  window.setFocus();
}

} // namespace vt
