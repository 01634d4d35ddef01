// Where every SDK assertion of the host ends: a report, not a stop.
#pragma once

extern "C" {
void SIM_handleAssertionFailure(const char *file, int line, const char *condition);
void SIM_handleAssertionFailureMsg(const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
// Raises a breakpoint trap when a debugger is attached; tells whether one is.
int SIM_debugBreak(void);
}
