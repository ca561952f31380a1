/*
 * Checks how the command line is read, how recent files are kept and shown, and how the companion
 * program is found, all without a window. Outside conditions are replaced where possible: file
 * existence and volume kinds come from lambdas, and settings from a store in memory. Temporary
 * folders supply real files where the code looks at the disk itself.
 */
#include "editor/CommandLine.h"
#include "editor/PixmoraCoupling.h"
#include "editor/RecentFiles.h"
#include "services/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace vt {
namespace {

TStartRequest Parse(const QStringList& arguments, const QSet<QString>& existing = {})
{
  // The set stands in for the disk: a name exists exactly when the test lists it.
  return ParseCommandLine(arguments, [&](const QString& name) { return existing.contains(name); });
}

TEST(CommandLineTest, TheFirstArgumentDecidesWhatTheStartDoes)
{
  EXPECT_EQ(Parse({}).Kind, TStartRequest::NewDocument);
  EXPECT_EQ(Parse({"**"}).Kind, TStartRequest::AssociationsOnly);
  EXPECT_EQ(Parse({"*"}).Kind, TStartRequest::FirstRun);
  // Only one or two asterisks have a special meaning; three are taken as a document name.
  EXPECT_EQ(Parse({"***"}).Kind, TStartRequest::Document);

  // The extension is recognised in capitals too, and the path keeps its spelling.
  const TStartRequest palette = Parse({"/p/Shapes.VTP"});
  EXPECT_EQ(palette.Kind, TStartRequest::Palette);
  EXPECT_EQ(palette.PalettePath, "/p/Shapes.VTP");
}

TEST(CommandLineTest, APathSplitAtItsBlanksIsJoinedAgainWhenItsFirstPartNamesNoFile)
{
  // No file exists in this call, so the first part cannot be a document by itself and the three
  // parts are joined with blanks.
  const TStartRequest joined = Parse({"/d/my", "big", "plan.vtl"});
  EXPECT_EQ(joined.Kind, TStartRequest::Document);
  EXPECT_EQ(joined.DocumentPath, "/d/my big plan.vtl");

  // A first argument that names a file is the document, and a palette may follow it.
  const TStartRequest withPalette = Parse({"/d/plan.vtl", "/p/set.vtp"}, {"/d/plan.vtl"});
  EXPECT_EQ(withPalette.DocumentPath, "/d/plan.vtl");
  EXPECT_EQ(withPalette.PalettePath, "/p/set.vtp");

  const TStartRequest relative = Parse({"plan.vtl"}, {"plan.vtl"});
  // A relative name is made absolute against the current folder.
  EXPECT_EQ(relative.DocumentPath, QDir::current().absoluteFilePath("plan.vtl"));
}

TEST(RecentFilesTest, AtMostFiveAreKeptAndTheMenuNumbersTheOldestFirst)
{
  TRecentFiles files;
  // The empty line is skipped, which leaves six paths; the last, f6, is over the limit of five.
  files.Load("/a/f1.vtl\n/a/f2.vtl\n\n/a/f3.vtl\n/a/Tom & Jerry.vtl\n/a/f5.vtl\n/a/f6.vtl\n");
  ASSERT_EQ(files.Count(), 5);
  EXPECT_EQ(files.Paths().first(), "/a/f1.vtl");  // the most recent

  const QList<TRecentFileItem> items = RecentFileMenuItems(files);
  ASSERT_EQ(items.size(), 5);
  EXPECT_EQ(items[0].Caption, "1 f5");
  // The ampersand is doubled because a menu would otherwise take it for an access key.
  EXPECT_EQ(items[1].Caption, "2 Tom && Jerry");
  EXPECT_EQ(items[4].Caption, "5 f1");
  EXPECT_EQ(items[4].Hint, "Open /a/f1.vtl");

  TRecentFiles reloaded;
  // Stored text must load back to the same list in the same order.
  reloaded.Load(files.Stored());
  EXPECT_EQ(reloaded.Paths(), files.Paths());
}

TEST(RecentFilesTest, AddingMovesAKnownFileToTheFrontAndDropsTheOldest)
{
  TRecentFiles files;
  for (const char* path : {"/1", "/2", "/3", "/4", "/5"}) files.Add(path);
  // After five additions the order is /5, /4, /3, /2, /1. Adding /3 again moves it to the front
  // instead of listing it twice.
  files.Add("/3");
  EXPECT_EQ(files.Paths(), QStringList({"/3", "/5", "/4", "/2", "/1"}));
  // The list is full, so the entry at its end, /1, makes room.
  files.Add("/6");
  EXPECT_EQ(files.Paths(), QStringList({"/6", "/3", "/5", "/4", "/2"}));
}

TEST(RecentFilesTest, OnlyMissingFilesOnLocalDisksAreDisabled)
{
  QTemporaryDir folder;
  const QString existing = folder.filePath("here.vtl");
  // Opening for writing creates the file, which is all the check needs.
  QFile(existing).open(QIODevice::WriteOnly);
  const QString missing = folder.filePath("gone.vtl");
  const auto local = [](const QString&) { return TVolumeKind::Local; };
  const auto remote = [](const QString&) { return TVolumeKind::RemoteOrRemovable; };

  EXPECT_TRUE(IsRecentFileAvailable(existing, local));
  EXPECT_FALSE(IsRecentFileAvailable(missing, local));
  // A missing file on a remote or removable volume still counts as available.
  EXPECT_TRUE(IsRecentFileAvailable(missing, remote));
  // An empty name is refused even where missing files are accepted.
  EXPECT_FALSE(IsRecentFileAvailable("", remote));
  // A missing file in a missing folder of the local disk is classified by the folders that exist.
  EXPECT_EQ(ClassifyVolume(folder.filePath("no/such/folder/x.vtl")), TVolumeKind::Local);
  EXPECT_EQ(ClassifyVolume("/media/stick/x.vtl"), TVolumeKind::RemoteOrRemovable);
}

// A store in memory for the companion's settings: records every write.
class TMemoryStore : public TProgramSetup {
public:
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> Strings;
  // Raised by each Write method, even those that store nothing, so a single total can show that no
  // setting was written.
  int Writes = 0;

  bool ValueExists(std::string_view name) override { return Strings.count(std::string(name)) != 0; }
  bool DeleteValue(std::string_view name) override { return Strings.erase(std::string(name)) != 0; }
  void WriteString(std::string_view name, const std::string& text) override
  {
    ++Writes;
    Strings[std::string(name)] = text;
  }
  void WriteInteger(std::string_view, std::int32_t) override { ++Writes; }
  void WriteFloat(std::string_view, double) override { ++Writes; }
  void WriteBool(std::string_view, bool) override { ++Writes; }
  void WriteBinary(std::string_view, const void*, std::size_t) override { ++Writes; }
  bool ReadString(std::string_view name, std::string& text) override
  {
    const auto found = Strings.find(name);
    // A missing name returns false and leaves the caller's text as it was.
    if (found == Strings.end()) return false;
    text = found->second;
    return true;
  }
  bool ReadInteger(std::string_view, std::int32_t&) override { return false; }
  bool ReadFloat(std::string_view, double&) override { return false; }
  bool ReadBool(std::string_view, bool&) override { return false; }
  std::size_t ReadBinary(std::string_view, void*, std::size_t) override { return 0; }
};

TEST(PixmoraCouplingTest, TheCompanionsFolderIsTakenOnlyWhereItsProgramIs)
{
  QTemporaryDir companion;
  TMemoryStore store;
  // The map is filled directly, past WriteString, so the write count stays at zero. The slash at
  // the end is expected to be gone from the folder found later.
  store.Strings[std::string(SettingKey::PixmoraPath)] = companion.path().toStdString() + "/";
  store.Strings[std::string(SettingKey::PixmoraImagePath)] = "/pictures/";

  // The folder named, but no program in it: not installed, and nothing is written anywhere.
  TPixmoraCoupling coupling = CoupleWithPixmora(store, "/opt/vantrel");
  EXPECT_FALSE(coupling.Installed);
  // Without the companion, the folder passed in is used and the stored image path is ignored.
  EXPECT_EQ(coupling.Folder, "/opt/vantrel");
  EXPECT_TRUE(coupling.ImagePath.isEmpty());

  QFile program(QDir(companion.path()).filePath(PixmoraExecutable));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  EXPECT_FALSE(CoupleWithPixmora(store, "/opt/vantrel").Installed);  // a file, but not a program
  // The owner's execute permission is what turns the empty file into a program for this check.
  program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
  coupling = CoupleWithPixmora(store, "/opt/vantrel");
  EXPECT_TRUE(coupling.Installed);
  EXPECT_EQ(coupling.Folder, companion.path());
  // Unlike the folder, the image path is expected back with its slash.
  EXPECT_EQ(coupling.ImagePath, "/pictures/");

  TMemoryStore empty;
  EXPECT_EQ(CoupleWithPixmora(empty, "/opt/vantrel").Folder, "/opt/vantrel");
  // Looking for the companion must only read, whether it is found or not.
  EXPECT_EQ(store.Writes + empty.Writes, 0);
}

} // namespace
} // namespace vt
