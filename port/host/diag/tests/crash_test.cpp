/*
 * Provokes crashes, aborts and exits in child processes, then matches the text each child left on
 * stderr and the way it ended. The bodies that expect a report call PortConsoleInit before they
 * fail. The fixture skips its tests where a sanitizer keeps the signal handlers, since the reports
 * would then not be the port's own.
 */
#include "diag/crash.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "testsupport/child_process.h"
#include "testsupport/sanitizer_skip.h"
#include "host/divzero.h"

namespace {

bool Has(const std::string &text, const char *pattern) { return std::regex_search(text, std::regex(pattern)); }

// Frames as "  #<n>  <module>+0x<offset>"; the offsets of the first frame.
u64 FirstFrameOffset(const std::string &err, size_t from) {
  // Without a frame 0 after the given position the result is 0, which fails the caller's
  // greater-than check.
  std::smatch m;
  std::string rest = err.substr(from);
  if (!std::regex_search(rest, m, std::regex("  #0  [^+\n]+\\+0x([0-9a-f]+)\n"))) return 0;
  return std::stoull(m[1].str(), nullptr, 16);
}

__attribute__((noinline)) int CallThrough(void (*fn)(void)) {
  // Hides the value of fn from the optimizer, which could otherwise see the constant null and drop
  // or replace the call.
  asm volatile("" : "+r"(fn));
  fn();
  // Work left after the call keeps it from becoming a tail jump, which would leave no return
  // address inside this function.
  asm volatile("" ::: "memory");
  return 1;
}

volatile int sDeep = 1;
volatile uintptr_t sAddress16 = 16;

__attribute__((noinline)) int Recurse(int depth) {
  // The volatile buffer costs at least 256 bytes of stack per level, and adding pad[0] after the
  // call keeps the recursion from becoming a loop.
  volatile char pad[256];
  pad[0] = (char)depth;
  return (sDeep ? Recurse(depth + 1) : 0) + pad[0];
}

class Crash : public testing::Test {
protected:
  void SetUp() override {
    if (!PORT_SignalHandlersWanted()) QZ_SANITIZER_SKIP("the sanitizer keeps its own signal handlers");
  }
};

TEST_F(Crash, NullCallReportsTheCallersFrames) {
  ChildResult c = RunChild([] {
    PortConsoleInit();
    CallThrough(nullptr);
  });
  EXPECT_TRUE(c.Killed(SIGSEGV)) << c.status;
  ASSERT_TRUE(Has(c.err, "^qzport: crash: exception 0xc0000005 in thread [0-9]+ \\(access violation running 0x0\\)\n"
                         "  \\(a call to 0: the caller's frames\\)\n  #0  diag_tests\\+0x"))
      << c.err;
  // The first frame is the return address inside the caller.
  Dl_info self;
  ASSERT_TRUE(dladdr((void *)&CallThrough, &self));
  // The report prints offsets within the module, so the load base is taken off the function's
  // address before comparing.
  u64 start = (u64)(uintptr_t)&CallThrough - (u64)(uintptr_t)self.dli_fbase;
  u64 offset = FirstFrameOffset(c.err, 0);
  // A return address lies beyond the function's entry, hence strictly greater. The limit of 64
  // bytes holds only while CallThrough stays this small.
  EXPECT_GT(offset, start);
  EXPECT_LT(offset, start + 64) << c.err;
}

TEST_F(Crash, AccessKindAndAddress) {
  // The first body writes to address 16, reported as 0x10; the second reads 16 + 16 = 32, reported
  // as 0x20.
  struct Case {
    void (*body)();
    const char *line;
  } cases[] = {
      {[] { *(volatile int *)sAddress16 = 1; }, "\\(access violation writing 0x10\\)\n"},
      {[] { (void)*(volatile int *)(sAddress16 + 16); }, "\\(access violation reading 0x20\\)\n"},
  };
  for (const Case &k : cases) {
    ChildResult c = RunChild([&] {
      PortConsoleInit();
      k.body();
    });
    EXPECT_TRUE(c.Killed(SIGSEGV)) << c.status;
    EXPECT_TRUE(Has(c.err, k.line)) << c.err;
    EXPECT_TRUE(Has(c.err, "\n  #0  diag_tests\\+0x[0-9a-f]+\n  #1  ")) << c.err;
  }
}

TEST_F(Crash, StackOverflowStillReports) {
  ChildResult c = RunChild([] {
    PortConsoleInit();
    Recurse(0);
  });
  // A handler running on the exhausted stack would fault again, so getting a report at all shows
  // that it runs on another one.
  EXPECT_TRUE(c.Killed(SIGSEGV)) << c.status;
  EXPECT_TRUE(Has(c.err, "^qzport: crash: exception 0xc0000005 in thread [0-9]+ \\(access violation writing 0x")) << c.err;
  // The walk stops at 40 frames.
  EXPECT_TRUE(Has(c.err, "\n  #39 diag_tests\\+0x[0-9a-f]+\n$")) << c.err.substr(0, 400);
}

TEST_F(Crash, OtherSignalsKeepTheirCodes) {
  // A raised signal has no faulting access: SIGBUS shares the code of SIGSEGV, but the line ends
  // after the thread number.
  struct Case {
    int signal;
    const char *code;
  } cases[] = {{SIGILL, "0xc000001d"}, {SIGFPE, "0xc0000094"}, {SIGBUS, "0xc0000005"}};
  for (const Case &k : cases) {
    ChildResult c = RunChild([&] {
      PortConsoleInit();
      DivInit();  // a raised SIGFPE is no division: it goes on to the report
      raise(k.signal);
    });
    EXPECT_TRUE(c.Killed(k.signal)) << k.signal << " " << c.status;
    EXPECT_TRUE(Has(c.err, (std::string("^qzport: crash: exception ") + k.code + " in thread [0-9]+\n  #0  ").c_str()))
        << c.err;
  }
}

TEST_F(Crash, AbortEndsWithStatusThreeAfterTheTrace) {
  ChildResult c = RunChild([] {
    PortConsoleInit();
    std::abort();
  });
  EXPECT_TRUE(c.Exited(3)) << c.status;
  EXPECT_TRUE(Has(c.err, "^qzport: abort\\(\\) in thread [0-9]+\n(  #[0-9 ]{2} [^\n]+\n)+$")) << c.err;
  EXPECT_TRUE(Has(c.err, "libc\\.so\\.6\\+0x")) << c.err;
}

TEST_F(Crash, ExitTraceOnRequest) {
  ChildResult traced = RunChild([] {
    setenv("QZPORT_TRACE_EXIT", "", 1);
    PortConsoleInit();
    std::exit(0);
  });
  EXPECT_TRUE(traced.Exited(0));
  EXPECT_TRUE(Has(traced.err, "^qzport: exit\\(\\) in thread [0-9]+\n  #0  ")) << traced.err;

  // Clearing the variable keeps a value inherited from the test's own environment from turning the
  // trace on.
  ChildResult plain = RunChild([] {
    unsetenv("QZPORT_TRACE_EXIT");
    PortConsoleInit();
    std::exit(0);
  });
  EXPECT_TRUE(plain.Exited(0));
  EXPECT_EQ(plain.err, "");
}

// Printing a frame needs no signal handler, so this test stays outside the fixture and runs under
// sanitizers too.
TEST(CrashFrame, OutsideEveryModuleIsABareAddress) {
  ChildResult c = RunChild([] {
    PrintFrame(1, 0x10);
    PrintFrame(12, 0xFFFF800000001234ull);
  });
  EXPECT_EQ(c.err, "  #1  0x0000000000000010\n  #12 0xffff800000001234\n");
}

} // namespace
