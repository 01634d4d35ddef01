/*
 * Reports fatal signals, aborts and, on request, normal exits on stderr with a stack trace.
 * PortConsoleInit sets this up: it unbuffers the streams, gives its thread an alternate signal
 * stack, opens the probe pipe and installs the handlers. Each report first writes a headline
 * through SigLine, which goes to write(2) and not through stdio, and then walks the stack with
 * libunwind, printing a module and offset per frame. A crash ends by raising the signal again with
 * its default action, an abort ends with exit status 3, and an exit trace returns so that the exit
 * goes on.
 */
#include "diag/crash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include "base/qz_sanitize.h"
#include "base/signal_write.h"
#include "base/options.h"

void SigLine::Flush() {
  size_t off = 0;
  while (off < n) {
    ssize_t w = write(2, text + off, n - off);
    // An error drops the rest of the line; a handler must not loop on a closed stderr.
    if (w <= 0) break;
    off += (size_t)w;
  }
  n = 0;
}

bool PORT_SignalHandlersWanted(void) {
#ifdef QZ_SANITIZED
  return false;
#else
  return true;
#endif
}

// A pipe through which the handler reads stack words: write(2) fails with
// EFAULT instead of faulting when the address is unreadable.
static int sProbe[2] = {-1, -1};

static bool ReadWord(u64 address, u64 *out) {
  // Opened here if PortConsoleInit has not done so. Non-blocking ends make a full or empty pipe an
  // error instead of a hang.
  if (sProbe[0] < 0 && pipe2(sProbe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  if (write(sProbe[1], (const void *)address, 8) != 8) return false;
  return read(sProbe[0], out, 8) == 8;
}

static unsigned long ThreadId(void) { return (unsigned long)gettid(); }

void PrintFrame(int index, u64 address) {
  SigLine l;
  l.Str("  #").Dec(index, 2).Str(" ");
  Dl_info info;
  if (dladdr((void *)address, &info) && info.dli_fname && info.dli_fname[0] && info.dli_fbase) {
    const char *name = info.dli_fname;
    if (const char *slash = std::strrchr(name, '/')) name = slash + 1;
    char shortName[261];
    size_t k = 0;
    while (name[k] && k < 260) shortName[k] = name[k], k++;
    shortName[k] = 0;
    // The offset does not depend on where the module was loaded: address 0x7f0000001234 in a
    // module based at 0x7f0000000000 gives +0x1234.
    l.Str(shortName).Str("+0x").Hex(address - (u64)info.dli_fbase);
  } else {
    l.Str("0x").Hex(address, 16);
  }
  l.Str("\n").Flush();
}

void PrintStack(const void *context) {
  unw_context_t uc;
  int flags = 0;
  if (context) {
    // On this platform libunwind's context has the layout of ucontext_t. Working on a copy leaves
    // the interrupted thread's registers alone.
    std::memcpy(&uc, context, sizeof(ucontext_t));
    // Tells libunwind that the address is the faulting instruction itself and not a return
    // address.
    flags = UNW_INIT_SIGNAL_FRAME;
  } else {
    unw_getcontext(&uc);
  }
  greg_t *g = ((ucontext_t *)&uc)->uc_mcontext.gregs;
  u64 ret;
  if (g[REG_RIP] == 0 && ReadWord((u64)g[REG_RSP], &ret)) {
    // A call through a null pointer: go on from the caller's return address.
    SigLine().Str("  (a call to 0: the caller's frames)\n").Flush();
    g[REG_RIP] = (greg_t)ret;
    // Pops the return address, as a ret would. The flag is then dropped because RIP now holds a
    // return address.
    g[REG_RSP] += 8;
    flags = 0;
  }
  if (g[REG_RIP] == 0) return;
  unw_cursor_t cursor;
  if (unw_init_local2(&cursor, &uc, flags) != 0) {
    PrintFrame(0, (u64)g[REG_RIP]);
    return;
  }
  // The limit ends the walk on a damaged stack that loops.
  for (int i = 0; i < 40; i++) {
    unw_word_t ip = 0;
    if (unw_get_reg(&cursor, UNW_REG_IP, &ip) != 0 || ip == 0) break;
    // A return address points after its call.
    PrintFrame(i, i == 0 ? (u64)ip : (u64)ip - 1);
    if (unw_step(&cursor) <= 0) break;
  }
}

// The handheld's exception codes, so that the report keeps its form.
static u32 ExceptionCode(int signal) {
  switch (signal) {
  case SIGILL: return 0xC000001D;
  case SIGFPE: return 0xC0000094;
  // SIGSEGV and SIGBUS both come here.
  default: return 0xC0000005;
  }
}

void PortCrash(int signal, siginfo_t *info, void *ucontext) {
  SigLine l;
  l.Str("qzport: crash: exception 0x").Hex(ExceptionCode(signal), 8).Str(" in thread ").Dec((s64)ThreadId());
  // A fault the processor raised (not a signal sent by a process).
  if ((signal == SIGSEGV || signal == SIGBUS) && info && info->si_code > 0 && ucontext) {
    // Page-fault error code: bit 1 a write, bit 4 an instruction fetch.
    greg_t err = ((ucontext_t *)ucontext)->uc_mcontext.gregs[REG_ERR];
    // The fetch bit is tested first: an error code of 20 gives "running", 6 gives "writing" and 4
    // gives "reading".
    const char *how = (err & 16) ? "running" : (err & 2) ? "writing" : "reading";
    l.Str(" (access violation ").Str(how).Str(" 0x").Hex((u64)(uintptr_t)info->si_addr).Str(")");
  }
  // Written before the stack walk, so the headline is out even if the walk itself faults.
  l.Str("\n").Flush();
  PrintStack(ucontext);
  // The default action ends the process as usual.
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  // The signal is blocked while its handler runs, so this one stays pending and ends the process
  // when the handler returns.
  raise(signal);
}

void PortAbort(int) {
  SigLine().Str("qzport: abort() in thread ").Dec((s64)ThreadId()).Str("\n").Flush();
  PrintStack(nullptr);
  // Skips the atexit functions, so PortExitTrace adds no second report.
  _exit(3);
}

void PortExitTrace(void) {
  SigLine().Str("qzport: exit() in thread ").Dec((s64)ThreadId()).Str("\n").Flush();
  PrintStack(nullptr);
}

namespace {
struct AltStack {
  void *base = nullptr;
  size_t size = 0;
  ~AltStack() {
    if (!base) return;
    stack_t off = {};
    // The stack is switched off before it is unmapped; a signal in between would otherwise run on
    // freed memory.
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(base, size);
  }
};
} // namespace

void Host_PORT_SignalStackThread(void) {
  static thread_local AltStack stack;
  // An alternate stack belongs to one thread, so each thread that wants one calls this itself.
  // Further calls do nothing, but after a failure base is still null and the next call tries
  // again.
  if (stack.base) return;
  // Room for the unwinder and the module lookup.
  size_t size = 256 * 1024;
  void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (p == MAP_FAILED) return;
  stack_t ss = {};
  ss.ss_sp = p;
  ss.ss_size = size;
  if (sigaltstack(&ss, nullptr) != 0) {
    munmap(p, size);
    return;
  }
  stack.base = p;
  stack.size = size;
}

static void OnAbort(int signal, siginfo_t *, void *) { PortAbort(signal); }

void PortConsoleInit(void) {
  // Death by a signal and _exit do not flush stdio, so buffered text from just before a crash
  // would be lost.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  if (PORT_SignalHandlersWanted()) {
    PORT_SignalStackThread();
    if (sProbe[0] < 0 && pipe2(sProbe, O_CLOEXEC | O_NONBLOCK) != 0) sProbe[0] = sProbe[1] = -1;
    struct sigaction sa = {};
    sa.sa_sigaction = PortCrash;
    // SA_ONSTACK lets the handler run after a stack overflow, when the normal stack has no room
    // left.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    static const int fatal[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
    for (int s : fatal) sigaction(s, &sa, nullptr);
    sa.sa_sigaction = OnAbort;
    sigaction(SIGABRT, &sa, nullptr);
  }
  if (QzOptionText("QZPORT_TRACE_EXIT")) std::atexit(PortExitTrace);
}
