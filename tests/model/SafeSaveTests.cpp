#include "tests/support/TestObjects.h"

#include "foundation/Errors.h"
#include "model/DiagramContainer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt::test {
namespace {

namespace fs = std::filesystem;

class SafeSave : public testing::Test {
protected:
  void SetUp() override
  {
    std::string name = (fs::temp_directory_path() / "vt-safe-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
  }
  void TearDown() override
  {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }

  static std::string Contents(const fs::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::vector<std::string> Entries() const
  {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

// A document whose compressed form is well over 64 KiB: random text does not compress.
void FillWithNoise(TDiagramContainer& doc)
{
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) {
    TTestBox& box = AddBox(*(*doc[0])[0], {i, i, i + 10, i + 10});
    for (int k = 0; k < 4000; ++k) box.Text += char('!' + random() % 90);
  }
}

TEST_F(SafeSave, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
  TTestClasses classes;
  TDiagramContainer doc;
  doc[0]->Title = "first";
  const fs::path file = dir / "doc.vtl";
  doc.SaveToFile(file.string());
  Write(dir / "other.vtl", "unrelated");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  doc[0]->Title = "second";
  doc.SaveToFile(file.string());
  TDiagramContainer loaded;
  loaded.LoadFromFile(file.string());
  EXPECT_EQ(loaded[0]->Title, "second");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"doc.vtl", "other.vtl"})) << "no temporary file is left";
}

TEST_F(SafeSave, SavingThroughASymbolicLinkReplacesTheFileItPointsTo)
{
  TDiagramContainer doc;
  Write(dir / "real.vtl", "old");
  fs::create_symlink("real.vtl", dir / "link.vtl");
  doc.SaveToFile((dir / "link.vtl").string());
  EXPECT_TRUE(fs::is_symlink(dir / "link.vtl"));
  EXPECT_NE(Contents(dir / "real.vtl"), "old");
}

TEST_F(SafeSave, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind)
{
  const struct {
    const char* what;
    void (*prepare)(TDiagramContainer&, const fs::path& target);
    const char* message;  // a part of the error text
  } cases[] = {
      // The disk fills up: the process may write at most 16 KiB to any file.
      {"full disk", [](TDiagramContainer& doc, const fs::path&) { FillWithNoise(doc); }, "File too large"},
      // The document cannot be written at all.
      {"count beyond the limit",
       [](TDiagramContainer& doc, const fs::path&) {
         while (doc.GlobalLayer->Count() <= 65535) AddBox(*doc.GlobalLayer, {});
       },
       "Too many objects"},
      // The target is a folder: everything is written, the final rename fails.
      {"target is a folder",
       [](TDiagramContainer&, const fs::path& target) {
         fs::remove(target);
         fs::create_directory(target);
         Write(target / "inside", "old");
       },
       "Error replacing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = dir / "doc.vtl";
    fs::remove_all(target);
    Write(target, "old");
    TDiagramContainer doc;
    c.prepare(doc, target);

    const bool fullDisk = std::string(c.what) == "full disk";
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (fullDisk) {
      rlimit small = old;
      small.rlim_cur = 16384;
      ::setrlimit(RLIMIT_FSIZE, &small);
    }
    std::string message = "no error";
    try {
      doc.SaveToFile(target.string());
    } catch (const Exception& e) {
      message = e.Message();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;

    EXPECT_EQ(Contents(fs::is_directory(target) ? target / "inside" : target), "old");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"doc.vtl"}));
  }
}

TEST_F(SafeSave, AReadOnlyTargetIsRefused)
{
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file, so nothing is read-only for this process";
  const fs::path target = dir / "doc.vtl";
  Write(target, "old");
  fs::permissions(target, fs::perms::owner_read);
  TDiagramContainer doc;
  EXPECT_THROW(doc.SaveToFile(target.string()), EInOutError);
  EXPECT_EQ(Contents(target), "old");
}

} // namespace
} // namespace vt::test
