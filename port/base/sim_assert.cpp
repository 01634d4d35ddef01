/*
 * Both handlers print the failure to standard output, flush it, then trap only under a tracer;
 * otherwise they return to the caller.
 */
#include "base/sim_assert.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A tracer shows in /proc/self/status as a non-zero TracerPid.
static bool DebuggerAttached(void) {
  FILE *f = std::fopen("/proc/self/status", "r");
  if (!f) return false;
  char line[256];
  bool attached = false;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "TracerPid:", 10) == 0) {
      // atoi skips the tab after the colon; 0 means untraced.
      attached = std::atoi(line + 10) != 0;
      break;
    }
  }
  std::fclose(f);
  return attached;
}

int SIM_debugBreak(void) {
  if (!DebuggerAttached()) return 0;
  // With no tracer, SIGTRAP's default action would end the process.
  std::raise(SIGTRAP);
  return 1;
}

void SIM_handleAssertionFailure(const char *file, int line, const char *condition) {
  std::printf("[SIM ASSERTION FAILED] %s:%d\n", file, line);
  if (condition && *condition) std::printf("%s\n", condition);
  // Flushed before the trap, so the report is out when the debugger stops here.
  std::fflush(stdout);
  SIM_debugBreak();
}

void SIM_handleAssertionFailureMsg(const char *file, int line, const char *format, ...) {
  std::printf("[SIM ASSERTION FAILED] %s:%d\n", file, line);
  va_list ap;
  va_start(ap, format);
  std::vprintf(format, ap);
  va_end(ap);
  std::printf("\n");
  std::fflush(stdout);
  SIM_debugBreak();
}
