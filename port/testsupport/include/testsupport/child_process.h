// Running a function or a program in a child process and collecting how it
// ended and what it printed, for tests of crashes, exits and whole programs.
#pragma once
#include <sys/wait.h>

#include <functional>
#include <string>
#include <vector>

struct ChildResult {
  int status = -1;  // as waitpid gives it (-1: the child never ran)
  std::string out;  // standard output (with standard error, for a program)
  std::string err;  // standard error (of a function's child)
  bool Exited(int code) const { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool Killed(int sig) const { return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == sig; }
  // The exit code, or minus the signal that ended it (-1 when it never ran).
  int Code() const;
};

// Runs `body` in a forked child (no core files) with its standard output and
// error captured apart; the child ends with 0 when `body` returns.
ChildResult RunChild(const std::function<void()> &body);

// Runs `program` in `dir` with its standard output and error captured
// together in `out`. Every QZPORT_ variable is cleared first; `env` entries
// are "NAME=value".
ChildResult RunProgram(const std::string &program, const std::vector<std::string> &env, const std::string &dir);
