// Alone in its program, so that no finished thread left a cached stack that
// the failing creation could reuse.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "os/os_thread.h"
#include "testsupport/capture.h"

#include "base/qz_sanitize.h"

// Its own scope: the cases of a test program compile in batches.
namespace os_thread_start_test {
namespace {

std::atomic<int> sRan;
void Count(void *) { sRan++; }

struct Rec {
  OS_Thread t{};
  alignas(8) u8 stack[256];
};

bool InList(OS_Thread *t) { return OS_IsThreadInList(t); }

TEST(ThreadStart, AThreadThatCannotStartIsReportedAndEnded) {
#if defined(QZ_SANITIZED)
  GTEST_SKIP() << "an address-space limit starves the sanitizer's own mappings";
#endif
  // The framework counts cases not yet run as passed, so ask which started.
  const ::testing::UnitTest &u = *::testing::UnitTest::GetInstance();
  int started = 0;
  for (int i = 0; i < u.total_test_suite_count(); i++) {
    const ::testing::TestSuite &s = *u.GetTestSuite(i);
    for (int j = 0; j < s.total_test_count(); j++)
      if (s.GetTestInfo(j)->result()->start_timestamp() != 0) started++;
  }
  if (started > 1) GTEST_SKIP() << "needs a process of its own (CTest runs it so)";
  OS_InitThread();
  // Leave too little address space for an 8 MB stack.
  long pages = 0;
  if (FILE *f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  ASSERT_GT(pages, 0);
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  rlimit tight = old;
  tight.rlim_cur = (rlim_t)pages * 4096 + 2 * 1024 * 1024;
  Rec r;
  CaptureStderr();
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  OS_CreateThreadDebug(&r.t, Count, nullptr, r.stack + sizeof r.stack, sizeof r.stack, 8, "doomed", __FILE__,
                       __LINE__);
  setrlimit(RLIMIT_AS, &old);
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: cannot start SDK thread doomed"), std::string::npos) << err;
  EXPECT_EQ(r.t.state, (s32)OS_THREAD_STATE_TERMINATED);
  EXPECT_EQ(r.t.started, 2);
  EXPECT_EQ(r.t.hostThread, nullptr);
  EXPECT_FALSE(InList(&r.t));
  OS_JoinThread(&r.t);
  OS_WakeupThreadDirect(&r.t);
  EXPECT_EQ(r.t.hostThread, nullptr) << "a wake starts no host thread that could run it";
  EXPECT_EQ(sRan, 0);
}

}  // namespace
}  // namespace os_thread_start_test
