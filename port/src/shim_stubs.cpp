// Least forms of services of later subsystems that this module calls; each
// weak body gives way to the real one when its family defines it.
#include "shim_neighbours.h"

extern "C" {
__attribute__((weak)) void QVS_G2dDrawCell(const void *) {}
__attribute__((weak)) void QVS_G2dDrawCellAnimation(const void *) {}
__attribute__((weak)) void QVS_G2dSetRendererImageProxy(void *, const void *, const void *) {}
}

// Frames are presented through OpenGL, never Metal.
__attribute__((weak)) int SIM_PresentMetal(void) { return 0; }
