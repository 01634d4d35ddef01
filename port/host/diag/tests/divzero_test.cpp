#include "host/divzero.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "diag/crash.h"
#include "testsupport/capture.h"
#include "testsupport/sanitizer_skip.h"

// A zero divisor that the test addresses relative to the instruction.
extern "C" int qz_div_test_zero;
int qz_div_test_zero = 0;

namespace {

class DivZero : public testing::Test {
protected:
  static void SetUpTestSuite() { DivInit(); }
};

struct Regs {
  unsigned long a, d;
};

// Each division runs from registers the compiler cannot see through.
Regs Idiv32(long a, long divisor) {
  unsigned long ra = (unsigned)a, rd;
  asm volatile("cltd\n\tidivl %k2" : "+a"(ra), "=&d"(rd) : "r"(divisor) : "cc");
  return {ra, rd};
}


TEST_F(DivZero, RegisterAndMemoryFormsGiveTheDividend) {
  if (!PORT_SignalHandlersWanted()) QZ_SANITIZER_SKIP("the sanitizer keeps its own signal handlers");
  Regs r = Idiv32(7, 0);
  EXPECT_EQ(r.a, 7u);
  EXPECT_EQ(r.d, 0u);

  r = Idiv32(INT_MIN, -1);
  EXPECT_EQ(r.a, 0x80000000u);
  EXPECT_EQ(r.d, 0u);

  // 8 bits: AX / 0 leaves AL and clears AH.
  unsigned long ax = 0x1234;
  asm volatile("divb %b1" : "+a"(ax) : "q"(0) : "cc");
  EXPECT_EQ(ax & 0xFFFF, 0x0034u);

  // 16 bits: DX:AX / 0 keeps AX and clears DX.
  unsigned long a16 = 0xABCD1234, d16 = 0x5678;
  asm volatile("divw %w2" : "+a"(a16), "+d"(d16) : "r"(0) : "cc");
  EXPECT_EQ(a16 & 0xFFFF, 0x1234u);
  EXPECT_EQ(d16 & 0xFFFF, 0u);

  // 64 bits.
  unsigned long a64 = 0x123456789ABCDEF0ul, d64 = 0;
  asm volatile("divq %2" : "+a"(a64), "+d"(d64) : "r"(0ul) : "cc");
  EXPECT_EQ(a64, 0x123456789ABCDEF0ul);
  EXPECT_EQ(d64, 0u);

  // An operand addressed relative to the instruction: the whole instruction
  // is skipped and the next one runs.
  unsigned long am = 99, dm = 5, after = 0;
  asm volatile("divl qz_div_test_zero(%%rip)\n\tmovl $1, %k2" : "+a"(am), "+d"(dm), "+r"(after) : : "cc", "memory");
  EXPECT_EQ(am, 99u);
  EXPECT_EQ(dm, 0u);
  EXPECT_EQ(after, 1u);
}

// In a fresh process (the log count is per process): nine divisions by zero,
// and the exit code is the number of log lines.
static void CountLogLines() {
  CaptureStderr();
  for (int i = 0; i < 9; i++) Idiv32(i, 0);
  const std::string log = CapturedStderr();
  const std::string head = "qzport: VQH division by zero at 0x", tail = " (quotient = dividend, remainder 0)";
  int n = 0, other = 0;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(at, end - at);
    at = end + 1;
    bool ok = line.size() == head.size() + 16 + tail.size() && line.compare(0, head.size(), head) == 0 &&
              line.compare(head.size() + 16, tail.size(), tail) == 0 &&
              line.find_first_not_of("0123456789abcdef", head.size()) == head.size() + 16;
    if (ok) n++;
    else other++;
  }
  _exit(other ? 100 : n);
}

TEST_F(DivZero, LogsTheFirstEightOnly) {
  if (!PORT_SignalHandlersWanted()) QZ_SANITIZER_SKIP("the sanitizer keeps its own signal handlers");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CountLogLines(), testing::ExitedWithCode(8), "");
}

TEST(DivDecode, LengthsAndOperandSizes) {
  struct Case {
    std::vector<u8> code;
    int length, size;
  } cases[] = {
      {{0xF7, 0xF9}, 2, 4},                                // idiv ecx
      {{0xF6, 0xF1}, 2, 1},                                // div cl
      {{0x66, 0xF7, 0xF1}, 3, 2},                          // div cx
      {{0x48, 0xF7, 0xF9}, 3, 8},                          // idiv rcx
      {{0x49, 0xF7, 0x30}, 3, 8},                          // div qword [r8]
      {{0xF7, 0x35, 1, 2, 3, 4}, 6, 4},                    // div dword [rip+disp32]
      {{0xF7, 0x74, 0x24, 0x08}, 4, 4},                    // div dword [rsp+8]
      {{0xF7, 0x34, 0x25, 0, 0, 0, 0}, 7, 4},              // SIB base 5, mod 0: disp32
      {{0xF7, 0xB0, 1, 2, 3, 4}, 6, 4},                    // mod 2: disp32
      {{0x64, 0x67, 0x48, 0xF7, 0x7C, 0x8A, 0x10}, 7, 8},  // prefixes, SIB, disp8
      {{0xF7, 0xC1}, 0, 0},                                // test ecx, imm: not a division
      {{0xF7, 0xE1}, 0, 0},                                // mul ecx
      {{0x99, 0xF7}, 0, 0},                                // cdq
  };
  for (const Case &c : cases) {
    std::vector<u8> code = c.code;
    code.resize(16, 0x90);
    int size = 0;
    EXPECT_EQ(PORT_DivDecode(code.data(), &size), c.length) << testing::PrintToString(c.code);
    if (c.length) {
      EXPECT_EQ(size, c.size) << testing::PrintToString(c.code);
    }
  }
}

TEST(SoftwareDivision, QuotientLowRemainderHigh) {
  struct Case {
    s32 n, d, q, r;
  } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {7, 0, 7, 0}, {INT_MIN, -1, INT_MIN, 0}, {0, 0, 0, 0}};
  for (const Case &c : cases) {
    u64 v = _s32_div_f(c.n, c.d);
    EXPECT_EQ((s32)(u32)v, c.q) << c.n << "/" << c.d;
    EXPECT_EQ((s32)(u32)(v >> 32), c.r) << c.n << "/" << c.d;
  }
  EXPECT_EQ(_u32_div_f(7, 2), 3u | (u64)1 << 32);
  EXPECT_EQ(_u32_div_f(0xFFFFFFFF, 0), 0xFFFFFFFFu);
  EXPECT_EQ(_u32_div_f(0xFFFFFFFF, 16), 0x0FFFFFFFu | (u64)15 << 32);
}

} // namespace
