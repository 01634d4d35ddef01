// The program's options are read from the environment once and kept
// (base/options.h), while test cases change the environment with setenv
// between cases. A test program's own setenv, unsetenv and putenv forget the
// kept values, so each case reads what it set. Compiled into each program
// (not the archive), so that these are chosen over the C library's. The
// options' own lines are off: the cases assert what the program writes. The
// program says it is a test program: a game that stops for good ends it.
#include <dlfcn.h>

#include "base/options.h"

namespace {
template <typename F>
F Next(const char *name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

[[maybe_unused]] const bool sQuiet = (QzOptionsLog(false), QzSetTestProgram(true), true);
}  // namespace

extern "C" int setenv(const char *name, const char *value, int overwrite) {
  static const auto next = Next<int (*)(const char *, const char *, int)>("setenv");
  const int r = next(name, value, overwrite);
  QzOptionsReset();
  return r;
}

extern "C" int unsetenv(const char *name) {
  static const auto next = Next<int (*)(const char *)>("unsetenv");
  const int r = next(name);
  QzOptionsReset();
  return r;
}

extern "C" int putenv(char *text) {
  static const auto next = Next<int (*)(char *)>("putenv");
  const int r = next(text);
  QzOptionsReset();
  return r;
}
