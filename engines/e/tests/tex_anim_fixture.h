// The animation texture the billboard and transfer cases share: three
// 16 x 16 frame images of 64 bytes (filled 0xA0, 0xA1, 0xA2) and two
// palettes of 32 bytes (0xB0, 0xB1).
#pragma once
#include "g3d_resfix.h"

namespace etest {

constexpr u32 kParam16x16x4 = (3u << 26) | (1u << 20) | (1u << 23);

inline romfix::Bytes AnimFramesFile() {
  g3dfix::TexData data;
  for (u8 i = 0; i < 3; i++) data.images.insert(data.images.end(), 64, (u8)(0xA0 + i));
  for (u8 i = 0; i < 2; i++) data.palettes.insert(data.palettes.end(), 32, (u8)(0xB0 + i));
  data.paletteNames = {{"q0", 0, 0}, {"q1", 4, 0}};
  return g3dfix::Btx0({{"f0", kParam16x16x4 | 0, 64}, {"f1", kParam16x16x4 | 8, 64}, {"f2", kParam16x16x4 | 16, 64}},
                      data);
}

} // namespace etest
