// The VRAM copies the cases saw queued (kept by the wrap in
// tex_anim_transfer_test.cpp).
#pragma once
#include <vector>

#include "base/qz_types.h"

namespace etest {
struct VramCopy {
  u32 kind, dest;
  const void *src;
  u32 size;
};
std::vector<VramCopy> &VramCopies();
} // namespace etest
