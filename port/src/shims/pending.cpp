// Least forms of services of later subsystems that the shims call.
#include "host/shim_neighbours.h"

extern "C" {
// The 2D middleware's cell drawing: nothing to draw into yet.
void QVS_G2dDrawCell(const void *) {}
void QVS_G2dDrawCellAnimation(const void *) {}
// The 2D middleware's image proxies.
void QVS_G2dSetRendererImageProxy(void *, const void *, const void *) {}
}

// The front end's present path: frames go through OpenGL, never Metal.
int SIM_PresentMetal(void) { return 0; }
