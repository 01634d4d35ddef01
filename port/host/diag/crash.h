// Console set-up and crash reports: unbuffered standard streams, and a
// stack trace on standard error when the process crashes, aborts or (on
// request) exits.
#pragma once
#include <signal.h>

#include "base/qz_types.h"
#include "host/host_services.h"  // PORT_SignalStackThread, which the SDK's threads call too

// Makes standard output and standard error unbuffered, installs the crash
// and abort handlers and, with QZPORT_TRACE_EXIT set, the exit trace.
void PortConsoleInit(void);

// The report of a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE): the line
// with the matching exception code, the stack from the signal's context;
// then the signal is raised again with its default action.
void PortCrash(int signal, siginfo_t *info, void *ucontext);
// The abort handler: thread, stack, then the process ends with status 3.
void PortAbort(int signal);
// The exit trace: thread and stack.
void PortExitTrace(void);

// The stack from a signal context, or from the caller when it is null.
void PrintStack(const void *ucontext);
void PrintFrame(int index, u64 address);

// False in sanitizer builds, which keep their own fatal-signal handlers.
bool PORT_SignalHandlersWanted(void);
