/*
 * Finds the companion program through the folder named in its settings and reports this program's
 * folder when that search fails.
 */
#include "editor/PixmoraCoupling.h"

#include "services/ProgramSetup.h"
#include "services/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>

namespace vt {

TPixmoraCoupling CoupleWithPixmora(TProgramSetup& pixmoraSettings, const QString& programFolder)
{
  TPixmoraCoupling coupling;
  // Set first, so that both early returns below give a usable folder with Installed still false.
  coupling.Folder = programFolder;
  std::string folder;
  if (!pixmoraSettings.ReadString(SettingKey::PixmoraPath, folder)) return coupling;
  const QFileInfo program(QDir(QString::fromStdString(folder)), QString::fromLatin1(PixmoraExecutable));
  // A stored folder is not enough, as it may outlast the program: the executable must be there.
  if (!program.isFile() || !program.isExecutable()) return coupling;
  coupling.Installed = true;
  coupling.Folder = program.absolutePath();
  coupling.ImagePath = QString::fromStdString(pixmoraSettings.ReadStringDefault(SettingKey::PixmoraImagePath, ""));
  return coupling;
}

TPixmoraCoupling CoupleWithPixmora(const QString& programFolder)
{
  TProgramSetupRegistry pixmoraSettings(SettingsOrganisation, PixmoraSettingsApplication, /*readOnly=*/true);
  return CoupleWithPixmora(pixmoraSettings, programFolder);
}

} // namespace vt
