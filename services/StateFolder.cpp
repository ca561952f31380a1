/*
 * Joins the state home and the program's subfolder, ignoring relative settings so the working
 * directory does not decide the place.
 */
#include "services/StateFolder.h"

#include "services/FileNames.h"

#include <QDir>

namespace vt {

std::string ProgramStateFolder()
{
  QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
  if (stateHome.isEmpty() || QDir::isRelativePath(stateHome)) stateHome = QDir::homePath() + "/.local/state";
  return FileSystemName(stateHome + "/Kelmaro/Vantrel");
}

} // namespace vt
