// Least forms of services that OS start-up and reset call before their own
// subsystems exist.
#include <cstdio>
#include <cstdlib>

#include "qz_types.h"

extern "C" {
void CTRDG_Init(void) {}
void CARD_Init(void) {}
void MI_InitWramManager(void) {}
void SCFG_Init(void) {}
void PM_Init(void) {}
void CARD_LockRom(u16 lockId) {}
int PMi_TryLockForReset(void) { return 1; }
}

// The host's reset; until the machine reset is wired in, the program ends.
void PORT_ResetSystem(u32 parameter, const char *from) {
  std::fprintf(stderr, "qzport: the game reset the system (from %s): starting again\n", from ? from : "?");
  std::fflush(nullptr);
  std::exit(0);
}

extern "C" void PM_ForceToResetHardware(void) { PORT_ResetSystem(0, "PM_ForceToResetHardware"); }
