// The machine snapshot and reset.
#pragma once
#include "qz_types.h"

// Takes the snapshot of all machine memory; once, by SIM_RunGame.
void Snapshot(void);
// Restores the machine after the jump back to the reset point.
void ResetMachine(void);
// Copies bytes just written by the ROM fill into the snapshot's dense
// copies, so that a reset keeps them.
void PORT_MachineKeep(const void *p, size_t length);
int PORT_MachineResets(void);

#include <csetjmp>
// The reset point, set by SIM_RunGame; a reset jumps back to it.
jmp_buf *PORT_ResetPoint(void);
// The machine checks: read their switches, then open the check output.
void MachineCheckEnv(void);
void MachineCheckOpen(void);
