// The reset fake engine's second unit: overlay 1 and its static initialiser,
// and one initialiser that belongs to no overlay.
#include "fake_reset.h"
#include "base/machine_mem.h"
#include "host/ovl.h"

namespace QZ_NS {

QZ_OVLDATA(0001) int gOvl1Data[2] = {11, 12};
QZ_OVLBSS(0001) int gOvl1Bss[4];
int gSinitRuns, gStraySinitRuns;
static int sOutside;

static void Sinit(void) { gSinitRuns++; }
static void StraySinit(void) { gStraySinitRuns++; }

__attribute__((constructor)) static void RegisterSinits(void) {
  PortOvl_RegisterSinit(Sinit, &gOvl1Data[1]);
  PortOvl_RegisterSinit(StraySinit, &sOutside);
}

} // namespace QZ_NS
