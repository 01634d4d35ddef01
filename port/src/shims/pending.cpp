// Least forms of services of later subsystems that the shims call.
#include "host/shim_neighbours.h"

// The front end's present path: frames go through OpenGL, never Metal.
int SIM_PresentMetal(void) { return 0; }
