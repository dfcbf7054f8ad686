#pragma once
// Runs a test body in a forked child process: X11 and video drivers keep allocations for the life
// of the process that the leak checker would blame on us. The child's exit code is returned:
// 0 passed, 77 skipped, anything else failed (128 + signal when it died).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace testsupport {

inline int RunInChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testsupport
