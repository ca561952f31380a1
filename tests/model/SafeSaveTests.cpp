/*
 * Tests how a document is saved over an existing file: the target must end up as the complete old
 * file or the complete new one, with its permissions and owner kept and no temporary file left
 * over. The saves run through SaveFileSafely, directly or by way of the document's SaveToFile, and
 * the tests then look at the real folder: contents, modes, inode numbers and the list of entries.
 * Failures are provoked with real means of the system, such as killed child processes, file size
 * limits, links and special files. Much of this state belongs to the whole process, so tests that
 * change it either restore it or work in a child.
 */
#include "tests/support/TestObjects.h"

#include "foundation/Errors.h"
#include "foundation/SafeFileSave.h"
#include "model/DiagramContainer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <thread>
#include <chrono>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vt::test {
namespace {

namespace fs = std::filesystem;

class SafeSave : public testing::Test {
protected:
  std::vector<std::string> Entries() const { return folder_.Entries(); }

  // Must be declared before dir, which is initialised from it: members are constructed in the
  // order of their declaration.
  TTempFolder folder_{"safe-save"};
  const fs::path dir = folder_.Path();
};

// A document whose compressed form is well over 64 KiB: random text does not compress.
void FillWithNoise(TDiagramContainer& doc)
{
  // The fixed seed gives the same text in each run. 40 boxes of 4000 characters, drawn from 90
  // different ones at about 6.5 bits each, leave roughly 130000 bytes even after ideal packing,
  // far above the 16384 byte limits set further down.
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) {
    TTestBox& box = AddBox(*(*doc[0])[0], {i, i, i + 10, i + 10});
    for (int k = 0; k < 4000; ++k) box.Text += char('!' + random() % 90);
  }
}

TEST_F(SafeSave, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
  TTestClasses classes;
  for (const TSaveTemporary temporary : {TSaveTemporary::Unnamed, TSaveTemporary::Hidden}) {
    SCOPED_TRACE(temporary == TSaveTemporary::Unnamed ? "unnamed" : "hidden");
    // The folder is emptied for each kind of temporary file, so that the first save creates the
    // target in both passes and the second save replaces it.
    fs::remove_all(dir);
    fs::create_directory(dir);
    TDiagramContainer doc;
    const auto save = [&](const fs::path& file) {
      SaveFileSafely(file.string(), [&](TBaseStream& stream) { doc.SaveToStream(stream); }, temporary);
    };
    doc[0]->Title = "first";
    const fs::path file = dir / "doc.vtl";
    save(file);
    WriteFile(dir / "other.vtl", "unrelated");
    // Mode 0640 is set by hand, so a replacement that merely took the default permissions of a new
    // file would normally differ.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    doc[0]->Title = "second";
    save(file);
    TDiagramContainer loaded;
    loaded.LoadFromFile(file.string());
    EXPECT_EQ(loaded[0]->Title, "second");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"doc.vtl", "other.vtl"})) << "no temporary file is left";
  }
}

TEST_F(SafeSave, ANewFileGetsThePermissionsOfTheUmask)
{
  // A new file starts from 0666, and the mask 027 takes away write for the group and everything
  // for others: 0640. The mask belongs to the whole process and has to be put back.
  const mode_t old = ::umask(027);
  for (const TSaveTemporary temporary : {TSaveTemporary::Unnamed, TSaveTemporary::Hidden}) {
    const fs::path file = dir / (temporary == TSaveTemporary::Unnamed ? "unnamed.vtl" : "hidden.vtl");
    SaveFileSafely(file.string(), [](TBaseStream& out) { out.Write("x", 1); }, temporary);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read) << file;
  }
  // umask returns the mask it replaces, so this one call both checks the value left by the saves
  // and restores the earlier one.
  EXPECT_EQ(::umask(old), 027) << "saving leaves the umask as it was";
}

TEST_F(SafeSave, TheOwnerAndGroupOfAReplacedFileAreKept)
{
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const fs::path target = dir / "doc.vtl";
  WriteFile(target, "old");
  // Two different numbers, neither of them root's, so that a swapped or forgotten id would show.
  ASSERT_EQ(::chown(target.c_str(), 4321, 8765), 0);
  TDiagramContainer doc;
  doc.SaveToFile(target.string());
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, 4321u);
  EXPECT_EQ(after.st_gid, 8765u);
  EXPECT_NE(ReadFile(target), "old");
}

TEST_F(SafeSave, ATargetThatIsNotARegularFileIsRefusedUntouched)
{
  const struct {
    const char* what;
    mode_t type;
  } cases[] = {{"FIFO", S_IFIFO}, {"character device", S_IFCHR}, {"folder", S_IFDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = dir / "node";
    fs::remove_all(target);
    // Making a device node usually needs privileges. Where mknod fails, that case is logged and
    // skipped and the others still run.
    if (c.type == S_IFDIR) {
      fs::create_directory(target);
    } else if (::mknod(target.c_str(), c.type | 0666, c.type == S_IFCHR ? makedev(1, 3) : 0) != 0) {
      GTEST_LOG_(INFO) << "cannot make a " << c.what << " here, skipped";
      continue;
    }
    // Saved directly and through a symbolic link to it.
    fs::remove(dir / "link");
    // The link's text is relative and is resolved from the folder that holds the link.
    fs::create_symlink("node", dir / "link");
    for (const char* name : {"node", "link"}) {
      TDiagramContainer doc;
      std::string message = "no error";
      try {
        doc.SaveToFile((dir / name).string());
      } catch (const EInOutError& e) {
        message = e.Message();
      }
      EXPECT_EQ(message, "Not a regular file") << name;
      struct stat after {};
      // lstat looks at the node itself. Had the save renamed a regular file over it, the type
      // would have changed here; the list of entries shows in turn that no temporary file stayed.
      ASSERT_EQ(::lstat(target.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode & S_IFMT, c.type) << name;
      EXPECT_EQ(Entries(), (std::vector<std::string>{"link", "node"})) << name;
    }
  }
}

// A save killed at any moment leaves the old file or the new one, and nothing else in the folder.
TEST_F(SafeSave, ASaveKilledAtAnyMomentLeavesNothingBehind)
{
  TTestClasses classes;
  const fs::path target = dir / "doc.vtl";
  TDiagramContainer doc;
  FillWithNoise(doc);
  doc.SaveToFile(target.string());
  // The document does not change between saves, so the old and the new file have the same bytes.
  // One comparison therefore covers both permitted outcomes, and a partly written target would
  // fail it.
  const std::string complete = ReadFile(target);

  // How long one save takes, so that the kills fall before, inside and after it.
  const auto start = std::chrono::steady_clock::now();
  doc.SaveToFile(target.string());
  const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

  std::mt19937 random(11);
  for (int trial = 0; trial < 40; ++trial) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves until it is killed and never gets back into the test code, which only the
      // parent may continue.
      for (;;) doc.SaveToFile(target.string());
    }
    // The wait is spread evenly from zero to twice the length of one save; the + 1 also keeps the
    // divisor from being zero. The kill so lands at different points of the child's first saves.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (2 * oneSave.count() + 1)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // If the child had ended by itself, its saving loop would have failed and the trial would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(target), complete) << "trial " << trial;
    // Only a kill in the instant between naming the complete new file and renaming it over the target
    // leaves something: that file, under the child's hidden name, which the next save removes.
    const std::string childsPrefix = ".doc.vtl." + std::to_string(child) + ".";
    for (const std::string& entry : Entries())
      EXPECT_TRUE(entry == "doc.vtl" || entry.rfind(childsPrefix, 0) == 0) << entry << " in trial " << trial;
    // waitpid has already reaped the child, so its process id no longer belongs to a running
    // process when this save looks for leftovers.
    doc.SaveToFile(target.string());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"doc.vtl"})) << "trial " << trial;
  }
}

// What a killed save left under its hidden name goes with the next save of that file; what a running
// process holds, and hidden files of other names, stay.
TEST_F(SafeSave, TheNextSaveRemovesWhatKilledSavesLeft)
{
  // A child that ends at once and is reaped supplies a process id that was real but is no longer
  // in use. _exit leaves without running the exit handlers copied from the parent.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child), alive = std::to_string(::getpid());
  const fs::path target = dir / "doc.vtl";
  WriteFile(target, "old");
  // The first two names carry the dead id, one for the target and one for its backup, and both
  // must go. The third belongs to this running process and the fourth to another target, so those
  // two stay.
  for (const std::string& name : {".doc.vtl." + dead + ".aB3dE9", ".doc.vtl.bak." + dead + ".aB3dE9",
                                 ".doc.vtl." + alive + ".aB3dE9", ".other.vtl." + dead + ".aB3dE9"})
    WriteFile(dir / name, "left");
  SaveFileSafely(target.string(), [](TBaseStream& stream) { stream.Write("new", 3); });
  EXPECT_EQ(Entries(), (std::vector<std::string>{".doc.vtl." + alive + ".aB3dE9", ".other.vtl." + dead + ".aB3dE9",
                                                 "doc.vtl"}));
}

// Under a file size limit the save fails with the write error; the process is not ended by the signal.
TEST_F(SafeSave, AFileSizeLimitIsAWriteErrorNotTheEndOfTheProcess)
{
  TTestClasses classes;
  const fs::path target = dir / "doc.vtl";
  WriteFile(target, "old");
  // The limit is set in a child because its hard value is lowered too, which an ordinary process
  // cannot raise again.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of SIGXFSZ ends the process. It is set explicitly because an ignored
    // signal is inherited across fork and would hide whether the save itself deals with it.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit small{16384, 16384};
    ::setrlimit(RLIMIT_FSIZE, &small);
    TDiagramContainer doc;
    FillWithNoise(doc);
    // The exit code carries the result to the parent: 0 for the expected write error, 2 for
    // another EInOutError, 3 for a save that went through.
    try {
      doc.SaveToFile(target.string());
    } catch (const EInOutError& e) {
      ::_exit(e.Message().find("File too large") != std::string::npos ? 0 : 2);
    }
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"doc.vtl"}));
}

TEST_F(SafeSave, SavingThroughASymbolicLinkReplacesTheFileItPointsTo)
{
  TDiagramContainer doc;
  WriteFile(dir / "real.vtl", "old");
  fs::create_symlink("real.vtl", dir / "link.vtl");
  doc.SaveToFile((dir / "link.vtl").string());
  // The link must survive as a link: renaming the new file over the name that was given would have
  // replaced it and left real.vtl with the old text.
  EXPECT_TRUE(fs::is_symlink(dir / "link.vtl"));
  EXPECT_NE(ReadFile(dir / "real.vtl"), "old");
}

TEST_F(SafeSave, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind)
{
  // The second case adds objects until there are 65536, one more than the limit of 65535, so that
  // the failure comes from the document and not from the file system.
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = dir / "doc.vtl";
    fs::remove_all(target);
    WriteFile(target, "old");
    TDiagramContainer doc;
    c.prepare(doc, target);

    const bool fullDisk = std::string(c.what) == "full disk";
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // With the signal ignored, a write beyond the limit returns an error instead of ending the
    // test process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (fullDisk) {
      rlimit small = old;
      // Only the soft limit is lowered. The hard one stays, so the old value can be set again
      // after the save.
      small.rlim_cur = 16384;
      ::setrlimit(RLIMIT_FSIZE, &small);
    }
    std::string message = "no error";
    try {
      doc.SaveToFile(target.string());
    } catch (const Exception& e) {
      // The message is kept and checked only after the limit and the handler are restored, since
      // the limit would also apply to test output written to a file.
      message = e.Message();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;

    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"doc.vtl"}));
  }
}

TEST_F(SafeSave, AReadOnlyTargetIsRefused)
{
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file, so nothing is read-only for this process";
  const fs::path target = dir / "doc.vtl";
  WriteFile(target, "old");
  fs::permissions(target, fs::perms::owner_read);
  TDiagramContainer doc;
  // Renaming over a file needs write permission on the folder, not on the file, so a save by
  // renaming would succeed here unless the target's own permission is looked at.
  EXPECT_THROW(doc.SaveToFile(target.string()), EInOutError);
  EXPECT_EQ(ReadFile(target), "old");
}

// Saves text over target, keeping the replaced file as NAME.bak; returns the backup problem.
std::string SaveKeepingBackup(const fs::path& target, const std::string& text, TSaveTemporary temporary)
{
  // The starting text shows whether SaveFileSafely sets the problem at all. An empty result means
  // that the backup was kept or that there was nothing to keep.
  std::string problem = "not called";
  SaveFileSafely(target.string(), [&](TBaseStream& out) { out.Write(text.data(), int64_t(text.size())); },
                 temporary, &problem);
  return problem;
}

TEST_F(SafeSave, TheReplacedFileIsKeptAsBakAndReplacesAnOlderOne)
{
  for (const TSaveTemporary temporary : {TSaveTemporary::Unnamed, TSaveTemporary::Hidden}) {
    SCOPED_TRACE(temporary == TSaveTemporary::Unnamed ? "unnamed" : "hidden");
    // The earlier files are removed so that the second pass also begins with a save that replaces
    // nothing.
    fs::remove_all(dir / "real.vtl");
    fs::remove_all(dir / "real.vtl.bak");
    fs::remove_all(dir / "link.vtl");
    const fs::path target = dir / "real.vtl";
    EXPECT_EQ(SaveKeepingBackup(target, "v1", temporary), "");
    EXPECT_FALSE(fs::exists(dir / "real.vtl.bak")) << "a new file replaces nothing";

    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The inode number is noted before the second save. A copy would get another inode, while a
    // renamed or linked file keeps its own.
    struct stat first {};
    ASSERT_EQ(::stat(target.c_str(), &first), 0);
    EXPECT_EQ(SaveKeepingBackup(target, "v2", temporary), "");
    EXPECT_EQ(ReadFile(target), "v2");
    EXPECT_EQ(ReadFile(dir / "real.vtl.bak"), "v1");
    struct stat kept {};
    ASSERT_EQ(::stat((dir / "real.vtl.bak").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, first.st_ino) << "the old file itself, not a copy";
    EXPECT_EQ(kept.st_mode & 07777, 0640u);

    // Through a symbolic link: beside the file it points to.
    fs::create_symlink("real.vtl", dir / "link.vtl");
    // The backup takes its name from the file behind the link, real.vtl.bak, and the v2 kept now
    // pushes out the v1 kept before.
    EXPECT_EQ(SaveKeepingBackup(dir / "link.vtl", "v3", temporary), "");
    EXPECT_EQ(ReadFile(target), "v3");
    EXPECT_EQ(ReadFile(dir / "real.vtl.bak"), "v2");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.vtl", "real.vtl", "real.vtl.bak"}));
  }
}

TEST_F(SafeSave, ABackupThatCannotBeKeptIsReportedAndTheFileIsSavedAnyway)
{
  // A read-only folder stands where the backup would go.
  const fs::path target = dir / "doc.vtl";
  WriteFile(target, "old");
  // A file cannot be renamed over a folder, and this one is neither empty nor writable, so it
  // cannot simply be cleared away either.
  fs::create_directory(dir / "doc.vtl.bak");
  WriteFile(dir / "doc.vtl.bak" / "inside", "kept");
  fs::permissions(dir / "doc.vtl.bak", fs::perms::owner_read | fs::perms::owner_exec);

  const std::string problem = SaveKeepingBackup(target, "new", TSaveTemporary::Unnamed);
  // rfind with position 0 tests for a prefix. The reason given by the system follows the dash and
  // is left out of the comparison.
  EXPECT_EQ(problem.rfind("The previous version could not be kept as \"" + (dir / "doc.vtl.bak").string() + "\" - ", 0),
            0u) << problem;
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(ReadFile(dir / "doc.vtl.bak" / "inside"), "kept");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"doc.vtl", "doc.vtl.bak"}));
  // Write permission is given back so that the file inside can be deleted when the temporary
  // folder is cleaned up.
  fs::permissions(dir / "doc.vtl.bak", fs::perms::owner_all);
}

TEST_F(SafeSave, WithoutASecondHardLinkTheReplacedFileIsRenamedToTheBackup)
{
  // A file system without hard links behaves for this as a file that has as many links as it may have.
  const fs::path target = dir / "doc.vtl";
  WriteFile(target, "old");
  fs::create_directory(dir / "links");
  // Counting starts at 1 for the file's own name. Further names are added until link fails, which
  // leaves no room for one more link as the backup.
  int links = 1;
  while (links < 100000 && ::link(target.c_str(), (dir / "links" / std::to_string(links)).c_str()) == 0) ++links;
  // errno comes from the link call that ended the loop. Anything but EMLINK, or reaching 100000
  // links, means that the wanted situation did not arise.
  if (errno != EMLINK) GTEST_SKIP() << "this file system has no small limit of hard links";
  struct stat old {};
  ASSERT_EQ(::stat(target.c_str(), &old), 0);

  EXPECT_EQ(SaveKeepingBackup(target, "new", TSaveTemporary::Unnamed), "");
  EXPECT_EQ(ReadFile(target), "new");
  struct stat kept {};
  ASSERT_EQ(::stat((dir / "doc.vtl.bak").c_str(), &kept), 0);
  // The same inode under the backup's name shows that the old file was moved there and not copied.
  EXPECT_EQ(kept.st_ino, old.st_ino);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"doc.vtl", "doc.vtl.bak", "links"}));
}

} // namespace
} // namespace vt::test
