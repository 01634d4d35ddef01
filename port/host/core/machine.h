// The machine snapshot and reset: all engine state lives in the regions of
// machine_mem.h (plus ranges the front end registers); they are kept once,
// after the ROM fill, and put back at every reset.
#pragma once
#include <csetjmp>

#include "base/qz_types.h"

// Takes the snapshot of all machine memory; once, by SIM_RunGame.
void Snapshot(void);
// Appends a range; page-sparse only when asked and over 1 MiB.
void AddRange(const char *name, u8 *begin, u8 *end, bool sparse);
// Copies bytes just written by the ROM fill into the snapshot's dense
// copies, so that a reset keeps them.
void PORT_MachineKeep(const void *p, size_t length);
// Starts a reset: parks the game's threads and jumps back to the reset point.
[[noreturn]] void PORT_MachineReset(void);
// The restore, run by SIM_RunGame after the jump back.
void ResetMachine(void);
// Dumps and check lines, once per frame.
void PORT_MachineFrame(void);
int PORT_MachineResets(void);

// The reset point, set by SIM_RunGame; a reset jumps back to it.
jmp_buf *PORT_ResetPoint(void);
// The machine checks: read their switches, then open the check output.
void MachineCheckEnv(void);
void MachineCheckOpen(void);

// FNV-1a 64 over 8-byte words of a range as the check lines give it.
u64 PORT_MachineRangeHash(int range);
