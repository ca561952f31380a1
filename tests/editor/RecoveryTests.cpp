// The recovery copies without a window: the index entry, the folder with its owners' locks, the worker
// that writes the copies, and the autosave that decides when.
#include "RecoveryTestSupport.h"
#include "tests/support/WidgetTestSupport.h"

#include "editor/DocumentState.h"
#include "editor/recovery/AutoSave.h"
#include "editor/recovery/RecoveryWriter.h"
#include "model/DiagramContainer.h"
#include "objects/TextObject.h"
#include "services/FileNames.h"
#include "services/ProgramSetup.h"
#include "services/SettingsKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vt::test {
namespace {


// Hidden files are listed too, so a leftover temporary file whose name starts with a dot shows up
// in the comparisons.
QStringList FolderFiles(const QString& folder)
{
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(RecoveryEntryTest, KeepsAnyFileNameTimeAndPage)
{
  // The time ends in 120 milliseconds, so a format that kept whole seconds only would fail the
  // comparison.
  const QDateTime saved = QDateTime::fromMSecsSinceEpoch(1714554764120, Qt::UTC);
  const TRecoveryEntry entries[] = {
      {"/home/ann/plans/plan B.vtl", saved, 3},
      {"", saved, 0},                             // never saved
      {"/d/line\nbreak=100%.vtl", QDateTime(), 65534},  // what the format itself uses, and no time
  };
  for (const TRecoveryEntry& entry : entries) {
    SCOPED_TRACE(entry.FilePath.toStdString());
    const std::string text = FormatRecoveryEntry(entry);
    // The four lines are the heading and the three fields. The path with a line break in it must
    // therefore be written escaped, or there would be five.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "one line per field";
    EXPECT_EQ(ParseRecoveryEntry(text), entry);
  }
}

TEST(RecoveryEntryTest, ADamagedEntryGivesWhatCanBeRead)
{
  const std::string head = "Vantrel recovery entry 1\n";
  // Without the exact heading, or above the size limit, there is no entry at all. After a good
  // heading each unreadable line is skipped and its field keeps the default: "12x" is not read as
  // 12, and a number too large for the type is passed over so that the later page=4 counts. A line
  // is split at its first equals sign, which keeps "/a=b.vtl" whole.
  const struct {
    std::string text;
    std::optional<TRecoveryEntry> expected;
  } cases[] = {
      {"", std::nullopt},
      {"Vantrel recovery entry 2\nfile=/a.vtl\n", std::nullopt},
      {"VTl\x13\x00", std::nullopt},  // a document is no entry
      {head + "file=/a.vtl\npage=" + std::string(MaxRecoveryEntrySize, '7'), std::nullopt},
      {head, TRecoveryEntry{}},
      {head.substr(0, head.size() - 1), TRecoveryEntry{}},
      {head + "page=-1\nfile=/a.vtl", TRecoveryEntry{"/a.vtl", {}, 0}},
      {head + "page=12x\nsaved=yesterday\ncolour=red\n\nfile", TRecoveryEntry{}},
      {head + "page=99999999999999999999\npage=4\n", TRecoveryEntry{"", {}, 4}},
      {head + "file=/a=b.vtl\n", TRecoveryEntry{"/a=b.vtl", {}, 0}},
  };
  for (const auto& c : cases) {
    // The text is cut to 60 characters so that the oversized case does not flood the output.
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(ParseRecoveryEntry(c.text), c.expected);
  }
}

class RecoveryFolderTest : public testing::Test {
protected:
  // Declared before folder_, whose initializer takes its path from here; the directory is also
  // removed after folder_ is gone.
  QTemporaryDir state_;
  TRecoveryFolder folder_{state_.filePath("recovery")};
  TDiagramContainer document_;

  void SetUp() override { FillDocument(document_, 3); }
};

TEST_F(RecoveryFolderTest, OnlyCopiesWhoseOwnerHasEndedAreOffered)
{
  QString ownId;
  const std::unique_ptr<QLockFile> ownLock = folder_.CreateOwnLock(ownId);
  document_.SaveToFile(FileSystemName(folder_.CopyPath(ownId)));
  // Qt's permission flags use one hex digit per class of user. The mask 0x0077 picks the digits of
  // the group and of others, and all of their bits must be clear.
  EXPECT_EQ(QFileInfo(folder_.Path()).permissions() & 0x0077, 0) << "the copies are the user's alone";

  const TRecoveryEntry entry{"/home/ann/plan.vtl", QDateTime::currentDateTimeUtc(), 1};
  TOtherInstance other(folder_, document_, entry);
  ASSERT_FALSE(other.Id().isEmpty());
  EXPECT_TRUE(folder_.ClaimOrphans().empty()) << "both owners still run";

  other.Kill();
  // The result is kept in a variable because each orphan holds its claim for as long as it lives.
  std::vector<TRecoveryOrphan> orphans = folder_.ClaimOrphans();
  ASSERT_EQ(orphans.size(), 1u);
  EXPECT_EQ(orphans[0].Id, other.Id());
  EXPECT_EQ(orphans[0].Entry, entry);
  EXPECT_EQ(orphans[0].CopyPath, folder_.CopyPath(other.Id()));

  // While claimed it is nobody else's orphan; released, it is offered again.
  EXPECT_TRUE(TRecoveryFolder(folder_.Path()).ClaimOrphans().empty());
  // Destroying the orphans releases their locks without deleting any files.
  orphans.clear();
  // This claim lives in a temporary that ends with the statement, so the same orphan can be
  // claimed again below.
  EXPECT_EQ(TRecoveryFolder(folder_.Path()).ClaimOrphans().size(), 1u);

  // The orphan is moved into Discard together with its claim, and at(0) throws if nothing was
  // claimed.
  folder_.Discard(std::move(folder_.ClaimOrphans().at(0)));
  EXPECT_TRUE(folder_.ClaimOrphans().empty());
  // Only the running owner's files are left. It has no entry file because this test saved just the
  // copy under its id.
  EXPECT_EQ(FolderFiles(folder_.Path()), QStringList({ownId + ".lock", ownId + ".vtl"}));
}

TEST_F(RecoveryFolderTest, WhatEndedOwnersLeftWithoutACopyIsClearedAway)
{
  // Two orphans, each damaged in its own way: the first keeps its copy but loses its entry, the
  // second keeps its entry but loses its copy. Only the first still has something to recover.
  const QString withoutEntry = LeaveOrphan(folder_, document_, {});
  QFile::remove(folder_.EntryPath(withoutEntry));
  const QString withoutCopy = LeaveOrphan(folder_, document_, {});
  QFile::remove(folder_.CopyPath(withoutCopy));
  // A write that was killed before its rename, and files that are none of ours.
  for (const QString& name : {"." + withoutEntry + ".vtl.Ab12Cd", QString("notes.txt"), QString("x.vtl.bak")}) {
    QFile file(folder_.Path() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  const std::vector<TRecoveryOrphan> orphans = folder_.ClaimOrphans();
  ASSERT_EQ(orphans.size(), 1u);
  EXPECT_EQ(orphans[0].Id, withoutEntry);
  EXPECT_TRUE(orphans[0].Entry.FilePath.isEmpty());
  EXPECT_EQ(orphans[0].Entry.Saved, QFileInfo(orphans[0].CopyPath).lastModified()) << "the copy's own time";
  // The other orphan's lock and entry are gone, as is the temporary file with the dot, while the
  // two foreign files stay. The ids are not known beforehand, so the expected names are sorted to
  // match the listing.
  QStringList left{"notes.txt", withoutEntry + ".lock", withoutEntry + ".vtl", "x.vtl.bak"};
  left.sort();
  EXPECT_EQ(FolderFiles(folder_.Path()), left);
}

// The worker compresses and writes while the editor goes on changing the document: each body is the
// worker's own from the moment it is taken.
TEST_F(RecoveryFolderTest, TheWriterWorksWhileTheDocumentChanges)
{
  // Atomic because the callback may run on the worker's thread, and declared before the writer so
  // that it outlives it. An empty message does not count as a failure.
  std::atomic<int> failures = 0;
  TRecoveryWriter writer([&](const std::string& error) { failures += !error.empty(); });
  TDiagramLayer& layer = *(*document_[0])[0];
  // No lock is taken here and the paths are written directly, so the test makes the folder itself.
  QDir().mkpath(folder_.Path());
  const std::string copy = FileSystemName(folder_.CopyPath("stress")), entry = FileSystemName(folder_.EntryPath("stress"));
  for (int round = 0; round < 300; ++round) {
    // The length runs from 0 to 1960 characters in steps of 40 and then starts again, so the size
    // of the body keeps changing.
    layer.AddObject(std::make_unique<TTextObject>(std::string(round % 50 * 40, 'x')));
    // One object is removed in every third round, 100 in all. With the 3 objects from SetUp and
    // 300 added, 203 remain.
    if (round % 3 == 0) layer.Delete(0);
    // The body is taken on this thread before Write is called, so the next round may change the
    // document at once.
    writer.Write(copy, entry, TakeDocumentBody(document_), "entry");
    // The last removal falls in round 294, and later rounds write again. So a copy must exist at
    // the end, provided the worker keeps the order of the requests.
    if (round % 7 == 0) writer.Remove(copy, entry);
  }
  writer.WaitUntilIdle();

  TDiagramContainer written;
  written.LoadFromFile(copy);
  const TDiagramLayer& writtenLayer = *(*written[0])[0];
  EXPECT_EQ(ObjectCount(written), ObjectCount(document_));
  // The last round is 299, and 299 % 50 * 40 is 1960, so the newest object must hold 1960
  // characters. This shows that the final state was written and not an earlier one.
  EXPECT_EQ(std::string_view(static_cast<TTextObject*>(writtenLayer[writtenLayer.Count() - 1])->Text),
            std::string(299 % 50 * 40, 'x'));
  EXPECT_EQ(failures, 0);
}

// A copy is replaced only once the new one is complete, whenever the process dies. The child writes copies
// of two sizes one after the other without pause, so a kill after its first copy lands in a write.
TEST_F(RecoveryFolderTest, AKillAtAnyMomentLeavesTheOldOrTheNewCopyComplete)
{
  TDiagramContainer smaller, larger;
  // The object counts differ clearly, 2000 against 6000, so the count alone tells which of the two
  // copies was found.
  FillDocument(smaller, 2000);
  FillDocument(larger, 6000, 3);
  QDir().mkpath(folder_.Path());
  const std::string copy = FileSystemName(folder_.CopyPath("killed")), entry = FileSystemName(folder_.EntryPath("killed"));
  // The fixed seed gives the same series of delays on each run.
  std::mt19937 random(28);
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int firstCopy[2];
    ASSERT_EQ(::pipe(firstCopy), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      // Created after the fork, because threads of the parent do not exist in the child. The loop
      // below has no exit, so the child ends only by the signal.
      TRecoveryWriter writer(nullptr);
      for (int round = 0;; ++round) {
        writer.Write(copy, entry, TakeDocumentBody(round % 2 ? larger : smaller),
                     FormatRecoveryEntry({"", {}, round % 2}));
        writer.WaitUntilIdle();
        // Told once, after the first copy is completely on disk; from then on the parent may kill
        // at any time and still expect a readable file.
        if (round == 0) [[maybe_unused]] const ssize_t said = ::write(firstCopy[1], "!", 1);
      }
    }
    ::close(firstCopy[1]);
    char said;
    // If the child dies before its first copy, this returns 0 instead of hanging, since the parent
    // has closed its own write end.
    ASSERT_EQ(::read(firstCopy[0], &said, 1), 1);
    ::close(firstCopy[0]);
    // A delay of 0 to 40 milliseconds spreads the kills over different stages of a write.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 40000)(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    TDiagramContainer written;
    ASSERT_NO_THROW(written.LoadFromFile(copy));
    const int count = ObjectCount(written);
    EXPECT_TRUE(count == 2000 || count == 6000) << count;
    QFile file(QString::fromStdString(entry));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ParseRecoveryEntry(file.readAll().toStdString()).has_value());
    // Both files are removed so that the next trial cannot pass on what this one left.
    QFile::remove(QString::fromStdString(copy));
    QFile::remove(QString::fromStdString(entry));
  }
}

class AutoSaveTest : public RecoveryFolderTest {
protected:
  // A separate application name keeps the clearing in SetUp away from the settings of the real
  // program.
  static constexpr std::string_view TestApplication = "VantrelAutoSaveTest";

  void SetUp() override
  {
    RecoveryFolderTest::SetUp();
    // Cleared before the settings object is made, so no value from an earlier run is seen.
    QSettings(QString::fromLatin1(SettingsOrganisation.data()), QString::fromLatin1(TestApplication.data())).clear();
    settings_ = std::make_unique<TProgramSetupRegistry>(SettingsOrganisation, TestApplication);
    state_.FileName = "/home/ann/plan.vtl";
    state_.HasFileName = true;
    state_.ActivePageIndex = 0;
  }

  bool HasCopy(const TAutoSave& autoSave) const
  {
    // A copy counts only together with its entry. The id is asked for each time, since Adopt
    // changes it.
    return QFile::exists(folder_.CopyPath(autoSave.Id())) && QFile::exists(folder_.EntryPath(autoSave.Id()));
  }

  // Hides the temporary directory of the same name in the base class; folder_ still has the path
  // it took from there.
  TDocumentState state_;
  std::unique_ptr<TProgramSetup> settings_;
};

TEST_F(AutoSaveTest, TheIntervalComesFromTheSetting)
{
  // Unset means 2 minutes, and zero or less means off. Very large values are capped at 24 hours,
  // 86400000 milliseconds; 1 << 30 minutes turned into milliseconds would not fit an int.
  const struct {
    std::optional<int> minutes;  // none: not set
    int expected;
  } cases[] = {{std::nullopt, 2 * 60000}, {3, 3 * 60000}, {0, 0}, {-5, 0}, {1 << 30, 24 * 60 * 60000}};
  for (const auto& c : cases) {
    // Removes the previous case's value, so that the unset case is really unset whatever the
    // order.
    settings_->DeleteValue(SettingKey::AutoSaveMinutes);
    if (c.minutes) settings_->WriteInteger(SettingKey::AutoSaveMinutes, *c.minutes);
    EXPECT_EQ(AutoSaveIntervalMs(*settings_), c.expected) << c.minutes.value_or(-1);
  }

  // Off: changes start no timer.
  settings_->WriteInteger(SettingKey::AutoSaveMinutes, 0);
  TAutoSave autoSave(state_, *settings_, folder_);
  state_.ModifiedCount = 1;
  autoSave.DocumentChanged();
  EXPECT_FALSE(autoSave.IsTimerRunning());
  // The same autosave object must pick up the new setting at the next change, without being
  // created again.
  settings_->WriteInteger(SettingKey::AutoSaveMinutes, 1);
  autoSave.DocumentChanged();
  EXPECT_TRUE(autoSave.IsTimerRunning());
}

TEST_F(AutoSaveTest, TheCopyFollowsTheUnsavedChanges)
{
  // Held by pointer so that the test can destroy it at the end and look at what remains in the
  // folder.
  auto autoSave = std::make_unique<TAutoSave>(state_, *settings_, folder_);
  ASSERT_FALSE(autoSave->Id().isEmpty());
  const QString copy = folder_.CopyPath(autoSave->Id());
  autoSave->WriteNow();
  autoSave->WaitUntilWritten();
  EXPECT_FALSE(HasCopy(*autoSave)) << "nothing unsaved";

  FillDocument(state_.Document(), 4, 2);
  // No editor keeps the count here, so the test sets it by hand before it reports the change.
  state_.ModifiedCount = 1;
  state_.ActivePageIndex = 1;
  autoSave->DocumentChanged();
  EXPECT_TRUE(autoSave->IsTimerRunning());
  autoSave->WriteNow();
  autoSave->WaitUntilWritten();
  ASSERT_TRUE(HasCopy(*autoSave));
  TDiagramContainer written;
  written.LoadFromFile(FileSystemName(copy));
  EXPECT_EQ(ObjectCount(written), 4);
  QFile entryFile(folder_.EntryPath(autoSave->Id()));
  ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
  const std::optional<TRecoveryEntry> entry = ParseRecoveryEntry(entryFile.readAll().toStdString());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->FilePath, "/home/ann/plan.vtl");
  EXPECT_EQ(entry->PageIndex, 1);
  EXPECT_LT(entry->Saved.secsTo(QDateTime::currentDateTimeUtc()), 60);

  // Without a change since, the copy is not written again; after one, it is.
  QFile::remove(copy);
  autoSave->WriteNow();
  autoSave->WaitUntilWritten();
  EXPECT_FALSE(QFile::exists(copy));
  autoSave->DocumentChanged();
  autoSave->WriteNow();
  autoSave->WaitUntilWritten();
  EXPECT_TRUE(QFile::exists(copy));

  // Saved (or undone back to the saved state): the copy goes and the timer stops.
  state_.ModifiedCount = 0;
  autoSave->FollowModifiedState();
  autoSave->WaitUntilWritten();
  EXPECT_FALSE(autoSave->IsTimerRunning());
  // Only the lock is left: the entry goes with the copy, but the instance still owns its id.
  EXPECT_EQ(FolderFiles(folder_.Path()), QStringList{autoSave->Id() + ".lock"});

  // Closed by the user, who was asked about the changes: the copy goes too.
  state_.ModifiedCount = 2;
  autoSave->DocumentChanged();
  autoSave->WriteNow();
  // The count is still 2 here, so the removal must come from the closing itself. The write just
  // requested may not have finished, and the copy must be gone all the same.
  autoSave->DocumentClosed();
  autoSave->WaitUntilWritten();
  EXPECT_EQ(FolderFiles(folder_.Path()), QStringList{autoSave->Id() + ".lock"});
  // Destroying the autosave gives up its lock and removes the lock file, which leaves the folder
  // empty.
  autoSave.reset();
  EXPECT_EQ(FolderFiles(folder_.Path()), QStringList());
}

TEST_F(AutoSaveTest, AFailedWriteIsReportedAndTriedAgain)
{
  TAutoSave autoSave(state_, *settings_, folder_);
  QStringList failures;
  QObject::connect(&autoSave, &TAutoSave::WriteFailed, [&](const QString& message) { failures.append(message); });
  const QString copy = folder_.CopyPath(autoSave.Id());
  // A directory that is not empty stands at the copy's path, so no file can be put in its place.
  QDir().mkpath(copy + "/in the way");

  state_.ModifiedCount = 1;
  autoSave.DocumentChanged();
  autoSave.WriteNow();
  autoSave.WaitUntilWritten();
  // No events are processed in between, so the failure must have been signalled by the time
  // WaitUntilWritten returns.
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].startsWith("The recovery copy could not be written: ")) << failures[0].toStdString();

  QDir(copy).removeRecursively();
  // No new change is reported before this call. A failed write must therefore leave the changes
  // marked as unwritten, or nothing would be written here.
  autoSave.WriteNow();
  autoSave.WaitUntilWritten();
  EXPECT_TRUE(HasCopy(autoSave));
  EXPECT_EQ(failures.size(), 1);
}

TEST_F(AutoSaveTest, ARecoveredCopyIsAdoptedWithItsLock)
{
  const QString orphanId = LeaveOrphan(folder_, document_, {"/home/ann/plan.vtl", {}, 0});
  TAutoSave autoSave(state_, *settings_, folder_);
  const QString ownId = autoSave.Id();
  // The autosave already holds the lock of its own id, so only the instance that has ended is
  // found.
  std::vector<TRecoveryOrphan> orphans = folder_.ClaimOrphans();
  ASSERT_EQ(orphans.size(), 1u);

  state_.ModifiedCount = 1;
  autoSave.DocumentChanged();
  // The claim moves into the autosave, which takes over the orphan's id and gives up its own along
  // with the lock file.
  autoSave.Adopt(std::move(orphans[0]));
  EXPECT_EQ(autoSave.Id(), orphanId);
  EXPECT_FALSE(QFile::exists(folder_.LockPath(ownId)));
  EXPECT_TRUE(TRecoveryFolder(folder_.Path()).ClaimOrphans().empty()) << "the lock is held now";
  EXPECT_TRUE(HasCopy(autoSave)) << "the copy protects the recovered document until the next one";

  // The adopted copy is treated like one the autosave wrote itself: once nothing is unsaved it
  // goes, while the lock under the adopted id stays.
  state_.ModifiedCount = 0;
  autoSave.FollowModifiedState();
  autoSave.WaitUntilWritten();
  EXPECT_EQ(FolderFiles(folder_.Path()), QStringList{orphanId + ".lock"});
}

} // namespace
} // namespace vt::test
