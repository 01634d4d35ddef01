// Runs a function in a forked child with its standard error captured, for
// tests of crashes, aborts and exits.
#pragma once
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildResult {
  int status = 0;      // as waitpid gives it
  std::string err;     // everything the child wrote to standard error
  bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool Killed(int sig) const { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }
};

inline ChildResult RunChild(const std::function<void()> &body) {
  int fds[2];
  ChildResult r;
  if (pipe(fds) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);  // crashes here are expected
    close(fds[0]);
    dup2(fds[1], 2);
    close(fds[1]);
    body();
    _exit(0);
  }
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.err.append(buf, (size_t)n);
  close(fds[0]);
  waitpid(pid, &r.status, 0);
  return r;
}
