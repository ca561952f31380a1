#include "editor/ProgramStart.h"

#include "editor/CommandLine.h"
#include "editor/MainWindow.h"
#include "editor/UserPrompts.h"
#include "expr/windows/PlotFunction.h"
#include "services/SettingsKeys.h"
#include "services/UiText.h"

#include <QFileInfo>

namespace vt {

TProgramStart StartProgram(const QStringList& arguments, TProgramSetup& settings,
                           std::unique_ptr<TUserPrompts> prompts)
{
  TProgramStart start;
  ApplyInputLimitSettings(settings);
  RegisterPlotFunction();
  const TStartRequest request =
      ParseCommandLine(arguments, [](const QString& name) { return QFileInfo::exists(name); });
  switch (request.Kind) {
  case TStartRequest::AssociationsOnly:
    start.Notice = UiText("The file association dialog is not available in this version; nothing was changed.");
    break;
  case TStartRequest::FirstRun:
    start.Notice = UiText("The language selection and file association dialogs are not available in this "
                      "version; nothing was changed.");
    break;
  default:
    start.Window = std::make_unique<TMainForm>(settings, request, std::move(prompts));
    break;
  }
  return start;
}

} // namespace vt
