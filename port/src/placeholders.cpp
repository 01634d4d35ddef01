// Least forms of services that start-up and the reset call before their own
// subsystems exist: each does nothing, or the one thing its callers need,
// until it is built.
#include <cstdio>
#include <cstdlib>

#include "launcher_core.h"
#include "ovl.h"
#include "placeholders.h"
#include "sim_config.h"
#include "threads.h"

void PortOvl_SetGame(const qzgame *) {}
void PortOvl_Keep(const void *, size_t) {}
void PortOvl_Reset(void) {}

void PORT_RuntimeInit(void) {}
void PORT_ThreadsPrestart(void) {}
void PORT_ThreadsPark(void (*quiesce)(void)) {
  if (quiesce) quiesce();
}
void PORT_ThreadsReset(void) {}
void PORT_BenchReset(void) {}
void PORT_KeysReset(void) {}
void PORT_SkipMenuArm(void) {}

extern "C" {
void CARD_Enable(int) {}
int FS_PortCloseAll(void) { return 0; }
int SIM_MachineExtra(void **, size_t *, int) { return 0; }
void SIM_ResetHost(void) {}
void WIN_G2dResetUnpacked(void) {}
void PORT_QvsReset(void) {}
void ab_lock(void) {}
void ab_unlock(void) {}
void acglue_reset(void) {}
}

u8 SIM_SpeedForFile(u8 speed) { return speed; }

void PORT_RunLauncher(void) {
  std::fprintf(stderr, "qzport: no game to start here: enter a game folder with QZPORT_DIR, "
                       "or put its extracted files or .vhx image there\n");
  std::fflush(stdout);
  std::exit(1);
}
