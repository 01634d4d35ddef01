// The picture the reset host's stand-in bridge shows every frame: a pattern
// whose every presented copy the tests can hash.
#pragma once
#include <cstddef>
#include <vector>

#include "base/qz_types.h"

inline std::vector<u8> FakePicture() {
  std::vector<u8> px(256 * 384 * 4);
  for (size_t i = 0; i < px.size(); i++) px[i] = (i & 3) == 3 ? 255 : (u8)(i * 13 + (i >> 10));
  return px;
}
