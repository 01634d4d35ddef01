// The structural check of a 3D file before it is read in place.
#pragma once
#include "base/qz_types.h"

// Why a 3D file of size bytes can't be read in place (its header, block
// table, dictionaries or records lie outside it or off their alignment), or
// none when it can. An unknown kind passes: it is never interpreted.
const char *QVS_G3dCheckFile(const void *file, u64 size);
