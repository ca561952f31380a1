#include "services/StateFolder.h"

#include <QDir>
#include <QFile>

namespace vt {

std::string ProgramStateFolder()
{
  QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
  if (stateHome.isEmpty() || QDir::isRelativePath(stateHome)) stateHome = QDir::homePath() + "/.local/state";
  return QFile::encodeName(stateHome + "/Kelmaro/Vantrel").toStdString();
}

} // namespace vt
