// Lengths of the loaded resource files. The middleware's 2D and 3D calls
// take a file's address and no length, and a file from the game folder can
// be damaged or crafted, so the loader that read a file records its length
// here, keyed by the file's address; the readers check every offset, size and
// count against it. A file nobody recorded is bounded by its header's size
// word in the calls that take the file itself.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

extern "C" {
// name, when given, is copied and names the file in log lines.
void QVS_ResSetLength(const void *file, u32 length, const char *name);
// Forgets every file that starts in [low, high): the heap frees its block.
void QVS_ResForgetRange(const void *low, const void *high);
}

namespace qvsres {

// One recorded file: [lo, hi). An empty one (lo null) bounds nothing.
struct Extent {
  const u8 *lo = nullptr;
  const u8 *hi = nullptr;
  explicit operator bool() const { return lo != nullptr; }
  // n bytes at p lie inside the file (true for an empty extent).
  bool Holds(const void *p, u64 n) const {
    if (!lo) return true;
    const u8 *q = (const u8 *)p;
    return q >= lo && q <= hi && n <= (u64)(hi - q);
  }
};

// The recorded file that holds p, or an empty extent.
Extent Holding(const void *p);
// The file that starts at file: the recorded one, else the one its header's
// u32 size word at sizeAt gives (empty when that is 0).
Extent AtFile(const void *file, size_t sizeAt);
// Logs "qzport: <family> file <name>: <what>" once per file and what, and
// marks the file refused. A null extent logs with the address.
void Refuse(const Extent &file, const char *family, const char *what);
// The file holding p was refused once.
bool Refused(const void *p);

}  // namespace qvsres
