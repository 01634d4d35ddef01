// Services of later subsystems that start-up and the reset call, in their
// least form until their own subsystems exist.
#pragma once
#include <cstddef>

extern "C" {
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
