// Skips a case that a sanitizer build cannot run, saying why, and notes it in
// the file QZPORT_SKIPLOG names (the sanitizer presets' test run sets it and
// lists the file at its end), so that every such skip is seen with its reason.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include "base/options.h"

inline void NoteSanitizerSkip(const char *why) {
  const char *path = QzOptionText("QZPORT_SKIPLOG");
  const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
  if (!path || !*path || !t) return;
  const std::string line = std::string(t->test_suite_name()) + "." + t->name() + ": " + why + "\n";
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // One write per line: the cases of a parallel run append to the same file.
  const ssize_t n = write(fd, line.data(), line.size());
  (void)n;
  close(fd);
}

#define QZ_SANITIZER_SKIP(why)                    \
  do {                                            \
    NoteSanitizerSkip(why);                       \
    GTEST_SKIP() << "sanitizer build: " << (why); \
  } while (0)
