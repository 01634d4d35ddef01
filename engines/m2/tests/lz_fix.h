// Members stored compressed, as the archive reader expands them.
#pragma once
#include "base/qz_types.h"

#include "mi/mi_compress.h"
#include "romfix/romfix.h"

namespace lzfix {

// The plain bytes compressed; empty when they don't shrink.
inline romfix::Bytes Packed(const romfix::Bytes &plain) {
  romfix::Bytes packed(plain.size() * 2 + 16);
  packed.resize(MI_CompressLZImpl(plain.data(), (u32)plain.size(), packed.data(), 0));
  return packed;
}

} // namespace lzfix
