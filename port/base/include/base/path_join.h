// The one path join of the program.
#pragma once
#include <cstddef>

// "base/name" into `out` of `size` bytes; false, and an empty text, when it
// doesn't fit, so a cut path never names another file.
bool QZ_PathJoin(char *out, size_t size, const char *base, const char *name);
