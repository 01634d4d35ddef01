// What the library's parts share among themselves.
#pragma once
#include <cstring>

#include "qvssnd/qvssnd.h"

namespace qvssnd {

inline u32 Get32(const void *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Put32(void *p, u32 v) { std::memcpy(p, &v, 4); }

// A sequence record of a loaded sequence archive file of `size` bytes, or
// null when the index or its record is not in the file.
const QVS_SndSeqArcSeqInfo *SeqArcSeqInfo(const void *file, u32 size, int index);

}  // namespace qvssnd
