// Services of later subsystems that start-up and the reset call, in their
// least form until their own subsystems exist.
#pragma once
#include <cstddef>

// Arms the menu skipping for the game about to start.
void PORT_SkipMenuArm(void);
// The game-thread pool's park and reset (the lock and pool).
void PORT_ThreadsPark(void (*quiesce)(void));
void PORT_ThreadsReset(void);
// Overlay state, benchmark seed and scripted keys after a reset.
void PortOvl_Reset(void);
void PORT_BenchReset(void);
void PORT_KeysReset(void);

extern "C" {
// Enables the card library.
void CARD_Enable(int on);
// Closes every file the game opened; the count.
int FS_PortCloseAll(void);
// The front end's ranges kept in the snapshot, and its reset.
int SIM_MachineExtra(void **bases, size_t *sizes, int count);
void SIM_ResetHost(void);
// The 2D resource cache and the middleware's staged geometry.
void WIN_G2dResetUnpacked(void);
void PORT_QvsReset(void);
// The sound core's lock and its reset.
void ab_lock(void);
void ab_unlock(void);
void acglue_reset(void);
}
