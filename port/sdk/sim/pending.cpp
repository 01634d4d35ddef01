// Least forms of the performance display and of the sound interface's
// record of the middleware's players.
#include <SDL.h>
#include <cstring>

#include "sim/src/frontend/later.h"
#include "sim/src/vcore/vcore3d.h"

extern "C" {

// Stands in for the performance stage display: off.
int SIM_PerfOn(void) { return 0; }

// Stands in for a line of the performance display: it is off.
void SIM_PerfStage(const char *, int, double) {}

}  // extern "C"
