/*
 * Joins two path parts, measuring both first.
 */
#include "base/path_join.h"

#include <cstring>

bool QZ_PathJoin(char *out, size_t size, const char *base, const char *name) {
  const size_t b = std::strlen(base), n = std::strlen(name);
  if (size == 0) return false;
  // The slash and terminator count: "ab" and "c" need 5 bytes.
  if (b + 1 + n + 1 > size) {
    out[0] = 0;
    return false;
  }
  std::memmove(out, base, b);
  out[b] = '/';
  std::memmove(out + b + 1, name, n + 1);
  return true;
}
