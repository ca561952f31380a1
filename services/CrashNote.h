// The note that a fatal signal leaves behind.
//
// A crash cannot be reported from inside the dying process: its memory may be damaged, and only a few
// system calls are safe in a signal handler. So the handler writes just the signal, the faulting address
// and the raw stack (module, routine and offset of each frame) to a file prepared at start, then lets the
// signal end the program as it would have. The next start finds the note and offers it as a report.
#pragma once

#include <string>

namespace vt {

// "$XDG_STATE_HOME/Kelmaro/Vantrel/crash-note.txt" (the state home defaults to ~/.local/state).
std::string CrashNotePath();

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT, writing to `notePath`. It runs on
// its own stack, so a stack overflow is noted too.
void InstallCrashHandler(const std::string& notePath);

// The note at `notePath`, removed from disk; empty when there is none.
std::string TakeCrashNote(const std::string& notePath);

} // namespace vt
