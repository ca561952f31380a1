// A folder of its own for the files of one test, and reading and writing such files byte for byte.
//
// The folder is made in the system's temporary folder under a name that says which tests made it, and is
// removed with everything in it when the TTempFolder goes. A test that took the owner's rights away from
// the folder (to make a save fail) gets them back first, so that the removal works.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vt::test {

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes content as it stands, replacing the file; the folders on the way must exist.
inline void WriteFile(const std::filesystem::path& file, std::string_view content)
{
  std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

class TTempFolder {
public:
  // The folder vt-NAME-XXXXXX; raises when it cannot be made.
  explicit TTempFolder(std::string_view name = "test")
  {
    std::string pattern = (std::filesystem::temp_directory_path() / ("vt-" + std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TTempFolder()
  {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

  // Writes a file into the folder, making the folders on the way, and answers its path.
  std::string Write(std::string_view name, std::string_view content) const
  {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    WriteFile(file, content);
    return file.string();
  }

  // The names of what the folder holds, sorted.
  std::vector<std::string> Entries() const
  {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

private:
  std::filesystem::path path_;
};

} // namespace vt::test
