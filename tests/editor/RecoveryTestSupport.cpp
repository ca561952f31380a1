/*
 * Builds documents with a known number of objects and imitates a second running instance for the
 * recovery tests. The imitation forks a child that takes a lock, writes a copy and its entry, and
 * sends its id back through a pipe. The constructor waits for that id, so both files are on disk
 * once it returns with one. Killing and reaping the child then turns these files into an orphan,
 * which is how LeaveOrphan makes one in a single step.
 */
#include "RecoveryTestSupport.h"

#include "model/DiagramContainer.h"
#include "objects/TextObject.h"
#include "services/FileNames.h"

#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vt::test {

void FillDocument(TDiagramContainer& document, int objects, int pages)
{
  // Only missing pages are added; those the document already has are kept and filled.
  while (document.Count() < pages) {
    auto page = std::make_unique<TDiagramPage>();
    page->Reset(nullptr);
    document.Add(std::move(page));
  }
  // Objects are dealt out in turn: with 4 objects on 2 pages, objects 0 and 2 go to the first
  // page, 1 and 3 to the second.
  for (int i = 0; i < objects; ++i) {
    auto text = std::make_unique<TTextObject>("object " + std::to_string(i));
    text->Bounds = {i * 100, 0, i * 100 + 2520, 2520};
    (*document[i % pages])[0]->AddObject(std::move(text));
  }
}

int ObjectCount(const TDiagramContainer& document)
{
  int count = document.GlobalLayer->Count();
  for (const TDiagramPage* page : document)
    for (const TDiagramLayer* layer : *page) count += layer->Count();
  return count;
}

TOtherInstance::TOtherInstance(const TRecoveryFolder& folder, TDiagramContainer& document, const TRecoveryEntry& entry)
{
  int ready[2];
  int hold[2];
  if (::pipe(ready) != 0 || ::pipe(hold) != 0) {
    ADD_FAILURE() << "no pipe";
    return;
  }
  // Pending stdio output is flushed before the fork, so the child inherits no copy of it.
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    // The child writes what an instance with unsaved changes has on disk, says its id and waits to be
    // killed. It never returns into the test.
    QString id;
    std::unique_ptr<QLockFile> lock = folder.CreateOwnLock(id);
    document.SaveToFile(FileSystemName(folder.CopyPath(id)));
    std::ofstream(FileSystemName(folder.EntryPath(id))) << FormatRecoveryEntry(entry);
    const QByteArray name = id.toLatin1();
    [[maybe_unused]] const ssize_t written = ::write(ready[1], name.constData(), name.size());
    ::close(ready[1]);
    char wait;
    [[maybe_unused]] const ssize_t read = ::read(hold[0], &wait, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(hold[0]);
  holdOpen_ = hold[1];
  char name[128];
  // Blocks until the child has sent its id. If the child ends early, the read returns 0, since the
  // parent has closed its own write end, and the id stays empty.
  const ssize_t length = ::read(ready[0], name, sizeof name);
  ::close(ready[0]);
  if (length > 0) id_ = QString::fromLatin1(name, length);
}

TOtherInstance::~TOtherInstance() { Kill(); }

void TOtherInstance::Kill()
{
  // Makes a second call harmless, such as the destructor's after an explicit Kill().
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  ::close(holdOpen_);
}

QString LeaveOrphan(const TRecoveryFolder& folder, TDiagramContainer& document, const TRecoveryEntry& entry)
{
  TOtherInstance instance(folder, document, entry);
  instance.Kill();
  return instance.Id();
}

} // namespace vt::test
