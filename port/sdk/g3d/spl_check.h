// The structural check of a particle resource file before it is read in
// place.
#pragma once
#include "base/qz_types.h"

// Why a particle file of size bytes can't be read in place (its emitter
// resources with their optional blocks, its textures, images or palettes
// run past its end), or none when it can.
const char *QVS_SplCheckFile(const void *file, u64 size);
