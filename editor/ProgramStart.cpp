/*
 * Puts the input limits and the plot function in place first, then turns the arguments into a
 * request that decides what opens.
 */
#include "editor/ProgramStart.h"

#include "editor/CommandLine.h"
#include "editor/MainWindow.h"
#include "editor/UserPrompts.h"
#include "dialogs/FormatAssociation.h"
#include "expr/windows/PlotFunction.h"
#include "services/SettingsKeys.h"
#include "services/TranslationTools.h"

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
  // Only the associations case leaves Window null, so a caller has to test it before use. Every
  // other kind of request goes to the main window's constructor.
  switch (request.Kind) {
  case TStartRequest::AssociationsOnly:
    AssociateFileFormats(ProgramFormatsFilter(), {0, 0}, false, false);
    break;
  default:
    start.Window = std::make_unique<TMainForm>(settings, request, std::move(prompts));
    TranslateWindow(*start.Window);
    break;
  }
  return start;
}

} // namespace vt
