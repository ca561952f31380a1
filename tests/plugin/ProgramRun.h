// Runs a program of the build as a separate process, as a desktop or a script would: with an argument
// list (no shell), extra environment variables, and its standard output and error collected.
#pragma once

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vt::test {

struct TProgramRun {
  int ExitCode = -1;  // -1 when the program did not end normally
  std::string Out;
  std::string Err;
};

// environment entries "NAME=value" are added to (and take precedence over) this process's environment.
inline TProgramRun RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {})
{
  char outName[] = "/tmp/vt-run-out-XXXXXX";
  char errName[] = "/tmp/vt-run-err-XXXXXX";
  const int out = ::mkstemp(outName);
  const int err = ::mkstemp(errName);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  TProgramRun run;
  pid_t child = 0;
  if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(out);
  ::close(err);
  run.Out = ReadFile(outName);
  run.Err = ReadFile(errName);
  ::unlink(outName);
  ::unlink(errName);
  return run;
}

} // namespace vt::test
