// The configuration script's entry points, and the services of other
// drivers its keys call.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "host/host_services.h"

extern "C" {
// Runs the due steps; at the end of every host frame.
void SIM_CfgScript(void);
// Adds a script's steps (before the rest of a script still running).
void SIM_CfgScriptLoad(const char *text);
// A benchmark started by the key "bench" is running.
int SIM_BenchRunning(void);
// The renderer pass statistics: reset, with their timing on or off.
void SIM_PassTimingSet(int on);
// The GPU pass choice: 0 off, 1 on, 2 automatic.
void SIM_GpuPassesSet(int choice);
void SIM_AblationSet(int mask);
// A benchmark step's start (its counters taken), its end (its table row)
// and the table's end (printed and emptied).
void SIM_BenchBegin(const char *name, u64 startNs);
void SIM_BenchEnd(u64 nowNs);
void SIM_BenchReportEnd(void);
// The in-between pacing test's delay and clock switch.
void SIM_InterpTestLate(int ms);
void SIM_InterpTestClock(int on);
}

namespace simfe {
// The key "side": the side panel hidden for tests; "pump": events read
// only in frames that present.
extern bool sSideHidden, sPumpPresentOnly;
// The pause the key "pause" asked of the next frame, in ms (then 0).
int CfgPauseTake();
// The settings as they were when the last script was loaded.
const SIM_Config &CfgSaved();
// A machine reset forgets the base of relative steps.
void CfgScriptForgetMark();
// Drops the steps still pending and a running benchmark.
void CfgScriptDrop();
void CfgScriptResetForTests();
void BenchResetForTests();
// The steps loaded so far and a step's body.
size_t CfgStepCount();
const char *CfgStepText(size_t i);
}  // namespace simfe
