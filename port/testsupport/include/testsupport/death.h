// Death-test predicates that know how a process dies under a sanitizer: a
// sanitizer catches the fault itself, reports it and exits with its own code.
#pragma once
#include <sys/wait.h>

#include "base/qz_sanitize.h"

// Killed by `signal`, or, in a sanitizer build, ended by the sanitizer.
struct KilledByFault {
  int signal;
  bool operator()(int status) const {
    if (WIFSIGNALED(status) && WTERMSIG(status) == signal) return true;
#ifdef QZ_SANITIZED
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return true;
#endif
    return false;
  }
};
