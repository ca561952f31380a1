#include "services/CrashNote.h"

#include "services/ErrorReport.h"
#include "services/StateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <cstdlib>

namespace vt {

namespace {

// Everything the handler touches is prepared before a signal can arrive: no allocation happens in it.
char NotePath[4096];
alignas(16) char SignalStack[64 * 1024];

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void Write(int fd, const char* text)
{
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(fd, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

void WriteHex(int fd, std::uintptr_t value)
{
  char digits[2 + 2 * sizeof value + 1];
  char* end = digits + sizeof digits - 1;
  *end = '\0';
  char* p = end;
  do {
    *--p = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  *--p = 'x';
  *--p = '0';
  Write(fd, p);
}

const char* SignalName(int signal)
{
  switch (signal) {
  case SIGSEGV: return "SIGSEGV (invalid access to memory)";
  case SIGBUS: return "SIGBUS (bus error)";
  case SIGFPE: return "SIGFPE (arithmetic error)";
  case SIGILL: return "SIGILL (illegal instruction)";
  case SIGABRT: return "SIGABRT (aborted)";
  default: return "fatal signal";
  }
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
  const int fd = open(NotePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    Write(fd, "Signal: ");
    Write(fd, SignalName(signal));
    Write(fd, "\nFault address: ");
    WriteHex(fd, reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr));
    Write(fd, "\nStack trace:\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
    close(fd);
  }
  Write(STDERR_FILENO, "Vantrel ended on a fatal error. A note for an error report was written to ");
  Write(STDERR_FILENO, NotePath);
  Write(STDERR_FILENO, "\n");
  // The handler was installed with SA_RESETHAND: raising again ends the program the default way.
  raise(signal);
}

} // namespace

std::string CrashNotePath()
{
  return ProgramStateFolder() + "/crash-note.txt";
}

void InstallCrashHandler(const std::string& notePath)
{
  if (notePath.empty() || notePath.size() >= sizeof NotePath) return;
  std::memcpy(NotePath, notePath.c_str(), notePath.size() + 1);
  QDir().mkpath(QFileInfo(QString::fromStdString(notePath)).absolutePath());

  // backtrace() loads its unwinder on first use, which allocates: do that now rather than in the handler.
  void* warmUp[1];
  backtrace(warmUp, 1);

  stack_t stack{};
  stack.ss_sp = SignalStack;
  stack.ss_size = sizeof SignalStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action{};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : FatalSignals) sigaction(signal, &action, nullptr);
}

void InstallCrashHandler()
{
  InstallCrashHandler(CrashNotePath());
}

std::string TakeCrashNote(const std::string& notePath)
{
  QFile file(QString::fromStdString(notePath));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // A note is a few kilobytes; anything far larger is not ours and is not shown whole.
  const QByteArray note = file.read(256 * 1024);
  file.close();
  file.remove();
  return note.toStdString();
}

} // namespace vt
