// The 3D commands the cases saw (kept by the wrap in qjx_3d_test.cpp).
#pragma once
#include <vector>

#include "base/qz_types.h"

namespace etest {
struct G3Seen {
  u32 type;
  u32 words[12];
};
std::vector<G3Seen> &G3Messages();
// The words of every packed list, in order.
std::vector<u32> &G3ListWords();
} // namespace etest
