// The game system's first event as the cases see it: a case's own event
// while it names one, the game's entry event otherwise.
#include "base/machine_mem.h"
#include "m1_test.h"
#include "m1/game_services.h"

namespace QZ_NS {
// Machine memory, as a reset clears what a case left.
QZ_MACHBSS GameEventCreateFunc PortTest_EntryEvent;
QZ_MACHBSS GSYS *PortTest_EntryGameSystem;
}  // namespace QZ_NS

using namespace QZ_NS;

extern "C" GameEvent *__real__ZN3kmv25CreateGameEntryPointEventEPNS_4GSYSEPNS_15GameSysProcDataE(GSYS *gsys,
                                                                                                  GameSysProcData *p);
extern "C" GameEvent *__wrap__ZN3kmv25CreateGameEntryPointEventEPNS_4GSYSEPNS_15GameSysProcDataE(GSYS *gsys,
                                                                                                  GameSysProcData *p) {
  PortTest_EntryGameSystem = gsys;
  if (PortTest_EntryEvent) return PortTest_EntryEvent(gsys, p);
  return __real__ZN3kmv25CreateGameEntryPointEventEPNS_4GSYSEPNS_15GameSysProcDataE(gsys, p);
}
