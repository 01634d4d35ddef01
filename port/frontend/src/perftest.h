// The performance test and the pad test script.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

extern "C" {
void SIM_PerfTestStart(void);
// Whether the test runs; the benchmarks done and their number.
int SIM_PerfTestProgress(int *done, int *total);
void SIM_PerfTestAbort(const char *reason);
void SIM_PerfTestRestore(void);
}

namespace simfe {
// A benchmark of the test finished.
void PerfTestRowDone();
// The due pad steps at pad frame f; once per host frame.
void PadTestScript(u32 f);
void PerfTestResetForTests();
void PadScriptResetForTests();
// A script in place of QZPORT_VPAD, and what of it is not consumed yet.
void PadScriptSet(const char *text);
size_t PadScriptLeft();
}  // namespace simfe
