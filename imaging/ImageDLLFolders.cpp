/*
 * Works out the two plug-in folders, the user's from the environment or the password database, and
 * has the plug-in handler search them once per process.
 */
#include "imaging/ImageDLLFolders.h"

#include "imaging/ImageDLLLoader.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace vt {

namespace {

std::string HomeFolder()
{
  // An empty or relative HOME is passed over for the password database, with the root folder as
  // the last resort.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  const passwd* user = ::getpwuid(::geteuid());
  return user && user->pw_dir ? user->pw_dir : "/";
}

} // namespace

std::string UserImagePluginFolder()
{
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const std::string base = dataHome && dataHome[0] == '/' ? dataHome : HomeFolder() + "/.local/share";
  return base + "/Kelmaro/Vantrel/plugins";
}

std::vector<std::string> ImagePluginFolders()
{
  return {VT_INSTALLED_PLUGIN_FOLDER, UserImagePluginFolder()};
}

void LoadImagePlugins()
{
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    for (const std::string& folder : ImagePluginFolders()) ImageDLLLoader().FindPlugins(folder);
  });
}

} // namespace vt
