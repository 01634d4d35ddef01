/*
 * Runs a function or a program in a forked child and gathers its output through pipes. RunChild
 * keeps standard output and error apart, while RunProgram sends both into one pipe, so their text
 * lands in one string. Collect then drains the pipes before it reaps the child, which would
 * otherwise block on a full pipe.
 */
#include "testsupport/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>

int ChildResult::Code() const {
  if (status == -1) return -1;
  // An exit with 3 gives 3; a death by signal 11 gives -11.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

namespace {

// Reads both pipes to their ends (either may fill while the other waits),
// then reaps the child.
void Collect(pid_t pid, int outFd, int errFd, ChildResult &r) {
  struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string *into[2] = {&r.out, errFd == outFd ? &r.out : &r.err};
  // A shared descriptor is polled and closed once, through the first slot.
  int open = errFd == outFd ? 1 : 2;
  int n = open;
  char buf[4096];
  while (open > 0) {
    if (poll(fds, (nfds_t)n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < n; i++) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        into[i]->append(buf, (size_t)got);
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll ignores negative descriptors, so this slot stays idle while the other pipe drains.
        fds[i].fd = -1;
        open--;
      }
    }
  }
  while (waitpid(pid, &r.status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

ChildResult RunChild(const std::function<void()> &body) {
  ChildResult r;
  int out[2], err[2];
  if (pipe(out) != 0) return r;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return r;
  }
  std::fflush(nullptr);  // nothing buffered is printed twice
  pid_t pid = fork();
  if (pid == 0) {
    rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);  // crashes here are expected
    close(out[0]);
    close(err[0]);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[1]);
    close(err[1]);
    body();
    std::fflush(nullptr);
    // _exit skips the exit handlers and static destructors copied from the parent, and the stdio
    // flush too, hence the flush above.
    _exit(0);
  }
  // While the parent holds a write end, read never reports the end and Collect would wait forever.
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    return r;
  }
  Collect(pid, out[0], err[0], r);
  return r;
}

ChildResult RunProgram(const std::string &program, const std::vector<std::string> &env, const std::string &dir) {
  ChildResult r;
  int fd[2];
  if (pipe(fd) != 0) return r;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fd[1], 1);
    dup2(fd[1], 2);
    close(fd[0]);
    close(fd[1]);
    if (chdir(dir.c_str()) != 0) _exit(97);
    extern char **environ;
    // Names are gathered first because unsetenv alters the array being walked.
    std::vector<std::string> names;
    for (char **e = environ; *e; e++)
      if (std::strncmp(*e, "QZPORT_", 7) == 0) names.emplace_back(*e, std::strcspn(*e, "="));
    for (const std::string &n : names) unsetenv(n.c_str());
    // putenv keeps the pointer itself, so each entry needs a copy that stays allocated.
    for (const std::string &e : env) putenv(strdup(e.c_str()));
    execl(program.c_str(), program.c_str(), (char *)nullptr);
    _exit(96);
  }
  close(fd[1]);
  if (pid < 0) {
    close(fd[0]);
    return r;
  }
  Collect(pid, fd[0], fd[0], r);
  return r;
}
