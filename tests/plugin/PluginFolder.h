// A temporary folder to put plug-in libraries and picture files into, for the tests of the plug-in host.
#pragma once

#include "tests/plugin/ProgramRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace vt::test {

class PluginFolderTest : public testing::Test {
protected:
  // A copy of a library (the test plug-in unless another is named) with the given permissions.
  std::string Install(const std::string& name, mode_t mode, const std::string& library = VT_TEST_PLUGIN,
                      const std::filesystem::path& folder = {})
  {
    const std::filesystem::path target = (folder.empty() ? dir : folder) / name;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(library, target, std::filesystem::copy_options::overwrite_existing);
    ::chmod(target.c_str(), mode);
    return target.string();
  }
  std::string File(const std::string& name, const std::string& content) const
  {
    const std::filesystem::path path = dir / name;
    WriteFile(path, content);
    return path.string();
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // How often the test plug-in logged an event ("load" or "free") into Log().
  int Logged(const std::string& event) const
  {
    const std::string log = ReadFile(Log());
    int count = 0;
    for (size_t at = log.find(event + "\n"); at != std::string::npos; at = log.find(event + "\n", at + 1)) ++count;
    return count;
  }
  std::string Log() const { return (dir / "plugin.log").string(); }
  std::vector<std::string> Entries() const { return folder_.Entries(); }

  TTempFolder folder_{"plugins"};
  const std::filesystem::path dir = folder_.Path();
};

} // namespace vt::test
