/*
 * Checks in child processes what a call to an undefined function's stub does under different
 * QZPORT_UNDEFINED values, and in the test process that the boot hooks hand back their argument.
 * RunWithMode sets or clears the variable before PortConsoleInit and the body run, so each case
 * has its own setting.
 */
#include "diag/undefined.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "testsupport/child_process.h"
#include "diag/crash.h"

extern "C" {
void *XvwTr_Init(void);
void *Gdb_Startup(void);
double _dadd(double, double);
float _fflt(int);
}

namespace {

ChildResult RunWithMode(const char *mode, void (*body)()) {
  return RunChild([&] {
    if (mode) setenv("QZPORT_UNDEFINED", mode, 1);
    else unsetenv("QZPORT_UNDEFINED");
    PortConsoleInit();
    body();
  });
}

TEST(UndefinedTrap, AbortsUnlessReturnZeroIsAskedExactly) {
  // Near misses such as a capital letter or a trailing space count as not asked for and still
  // abort.
  for (const char *mode : {(const char *)nullptr, "1", "Return0", "return0 ", ""}) {
    ChildResult c = RunWithMode(mode, [] { XvwTr_Init(); });
    std::string expected = "qzport: undefined function XvwTr_Init called\n";
    // The abort line comes from the crash handler, which sanitizer builds leave out.
    if (PORT_SignalHandlersWanted()) expected += "qzport: abort() in thread ";
    EXPECT_EQ(c.err.substr(0, expected.size()), expected) << (mode ? mode : "(unset)") << "\n" << c.err;
    // Exit status 3 is the crash handler's doing; without it, abort ends the child by SIGABRT.
    if (PORT_SignalHandlersWanted()) EXPECT_TRUE(c.Exited(3)) << c.status;
    else EXPECT_TRUE(c.Killed(SIGABRT));
  }
}

TEST(UndefinedTrap, ReturnZeroReportsEachStubOnce) {
  ChildResult c = RunWithMode("return0", [] {
    if (XvwTr_Init() != nullptr) _exit(10);
    if (XvwTr_Init() != nullptr) _exit(11);
    if (Gdb_Startup() != nullptr) _exit(12);
    // These results come back in a floating-point register, unlike the pointers above, so the stub
    // has to clear both kinds.
    if (_dadd(1.5, 2.5) != 0.0 || _fflt(7) != 0.0f) _exit(13);
    Gdb_Startup();
  });
  EXPECT_TRUE(c.Exited(0)) << c.status;
  // Six calls give four lines, because the second calls of XvwTr_Init and Gdb_Startup stay silent.
  EXPECT_EQ(c.err, "qzport: undefined function XvwTr_Init called: returns 0 (QZPORT_UNDEFINED)\n"
                   "qzport: undefined function Gdb_Startup called: returns 0 (QZPORT_UNDEFINED)\n"
                   "qzport: undefined function _dadd called: returns 0 (QZPORT_UNDEFINED)\n"
                   "qzport: undefined function _fflt called: returns 0 (QZPORT_UNDEFINED)\n");
}

TEST(BootHooks, ReturnTheirArgumentAndTouchNothing) {
  unsigned char block[16];
  // A known pattern in all 16 bytes lets the loop at the end notice a write by any of the hooks.
  std::memset(block, 0x5A, sizeof block);
  EXPECT_EQ(MIi_UncompressBackward(block), block);
  EXPECT_EQ(_start_AutoloadDoneCallback(block), block);
  EXPECT_EQ(OSi_ReferSymbol(block), block);
  VantorStartUp();
  for (unsigned char b : block) EXPECT_EQ(b, 0x5A);
}

} // namespace
