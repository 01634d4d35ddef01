// Least forms of services that start-up and the ROM fill call before their
// own subsystems exist: each does nothing, or the one thing its callers
// need, until it is built.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "launcher_core.h"
#include "machine.h"
#include "ovl.h"
#include "placeholders.h"
#include "sim_config.h"
#include "threads.h"

static jmp_buf sResetJmp;
jmp_buf *PORT_ResetPoint(void) { return &sResetJmp; }
void MachineCheckEnv(void) {}
void MachineCheckOpen(void) {}
void Snapshot(void) {}
void ResetMachine(void) {}
void PORT_MachineKeep(const void *, size_t) {}
int PORT_MachineResets(void) { return 0; }

void PortOvl_SetGame(const qzgame *) {}
void PortOvl_Keep(const void *, size_t) {}

void PORT_RuntimeInit(void) {}
void PORT_ThreadsPrestart(void) {}

void PORT_SkipMenuArm(void) {}
void CARD_Enable(int) {}

u8 SIM_SpeedForFile(u8 speed) { return speed; }

void PORT_RunLauncher(void) {
  std::fprintf(stderr, "qzport: no game to start here: enter a game folder with QZPORT_DIR, "
                       "or put its extracted files or .vhx image there\n");
  std::fflush(stdout);
  std::exit(1);
}
