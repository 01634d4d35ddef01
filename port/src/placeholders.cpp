// Least forms of services that start-up and the reset call before their own
// subsystems exist: each does nothing, or the one thing its callers need,
// until it is built.
#include <cstdio>
#include <cstdlib>

#include "launcher_core.h"
#include "placeholders.h"
#include "sim_config.h"

extern "C" {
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
