/*
 * Gives integer division by zero, and INT_MIN / -1, a result instead of a crash: the quotient is
 * the dividend's low part and the remainder 0. DivInit hooks SIGFPE; DivSignal hands integer
 * faults to DivHandler, which decodes the x86 instruction, patches the saved registers and steps
 * over it. What can't be decoded goes on to PortCrash. The two _div_f functions reach the same
 * results in plain C++, without a fault.
 */
#include "host/divzero.h"

#include <atomic>

#include <signal.h>
#include <ucontext.h>

#include "diag/crash.h"
#include "base/signal_write.h"

// Returns the length of a DIV or IDIV instruction, or 0 for other code. For 48 F7 F9 the REX byte
// sets rexW, reg is 7 and mod is 3, so the operand size is 8 and the length 3.
int PORT_DivDecode(const u8 *code, int *operandSize) {
  int i = 0;
  bool opsize16 = false, rexW = false;
  for (; i < 15; i++) {
    u8 b = code[i];
    if (b == 0x66) opsize16 = true;
    else if (!(b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0x64 || b == 0x65 || b == 0x67 ||
               b == 0xF0 || b == 0xF2 || b == 0xF3))
      break;
  }
  if (i >= 14) return 0;
  if ((code[i] & 0xF0) == 0x40) {
    rexW = (code[i] & 8) != 0;
    i++;
  }
  if (i >= 14) return 0;
  u8 op = code[i++];
  if (op != 0xF6 && op != 0xF7) return 0;
  u8 modrm = code[i++];
  int reg = (modrm >> 3) & 7, mod = modrm >> 6, rm = modrm & 7;
  if (reg != 6 && reg != 7) return 0;
  if (mod != 3) {
    if (rm == 4) {
      u8 sib = code[i++];
      if (mod == 0 && (sib & 7) == 5) i += 4;
    } else if (rm == 5 && mod == 0) {
      i += 4;  // instruction-relative address
    }
    if (mod == 1) i += 1;
    else if (mod == 2) i += 4;
  }
  *operandSize = op == 0xF6 ? 1 : rexW ? 8 : opsize16 ? 2 : 4;
  return i;
}

static std::atomic<int> sDivLogged{0};

bool DivHandler(void *ucontext) {
  greg_t *g = ((ucontext_t *)ucontext)->uc_mcontext.gregs;
  const u8 *ip = (const u8 *)g[REG_RIP];
  int size = 0;
  int len = PORT_DivDecode(ip, &size);
  if (len == 0) return false;
  if (sDivLogged.fetch_add(1, std::memory_order_relaxed) < 8)
    SigLine()
        .Str("qzport: VQH division by zero at 0x")
        .Hex((u64)(uintptr_t)ip, 16)
        .Str(" (quotient = dividend, remainder 0)\n")
        .Flush();
  switch (size) {
  case 1: g[REG_RAX] &= ~(greg_t)0xFF00; break;
  case 2: g[REG_RDX] &= ~(greg_t)0xFFFF; break;
  case 4:
    // A 32-bit register write clears the upper half of the 64-bit register, so the patched values
    // must look the same.
    g[REG_RAX] &= 0xFFFFFFFF;
    g[REG_RDX] = 0;
    break;
  default: g[REG_RDX] = 0; break;
  }
  // The saved address is that of the faulting instruction itself; without this step it would fault
  // again on return.
  g[REG_RIP] += len;
  return true;
}

static void DivSignal(int signal, siginfo_t *info, void *ucontext) {
  // Both divide-error cases (zero, INT_MIN / -1) arrive as FPE_INTDIV.
  if (info && (info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF) && DivHandler(ucontext)) return;
  PortCrash(signal, info, ucontext);
}

void DivInit(void) {
  if (!PORT_SignalHandlersWanted()) return;
  PORT_SignalStackThread();
  struct sigaction sa = {};
  sa.sa_sigaction = DivSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
}

u64 _s32_div_f(s32 dividend, s32 divisor) {
  s32 q = dividend, r = 0;
  if (divisor != 0 && !(dividend == INT32_MIN && divisor == -1)) {
    q = dividend / divisor;
    r = dividend % divisor;
  }
  // The u32 cast keeps a negative quotient's sign bits out of the remainder's half: 7 / -2 gives
  // 0x00000001FFFFFFFD.
  return (u64)(u32)q | ((u64)(u32)r << 32);
}

u64 _u32_div_f(u32 dividend, u32 divisor) {
  u32 q = dividend, r = 0;
  if (divisor != 0) {
    q = dividend / divisor;
    r = dividend % divisor;
  }
  return (u64)q | ((u64)r << 32);
}
