// The objects an OAM shows, by the corner of the kit's 16 x 16 cell, with
// their character names and palette rows.
#pragma once
#include <cstring>
#include <vector>

#include "base/qz_types.h"

namespace ftest {

struct ShownObject {
  s32 x, y;
  u32 name, palette;
};
inline std::vector<ShownObject> ShownObjectsOf(const u8 *oam) {
  std::vector<ShownObject> shown;
  for (u32 i = 0; i < 128; i++) {
    u16 a[3];
    std::memcpy(a, oam + 8 * i, sizeof a);
    if ((a[0] & 0x300) == 0x200) continue;
    s32 x = a[1] & 0x1FF, y = a[0] & 0xFF;
    if (x >= 256) x -= 512;
    if (y >= 192) y -= 256;
    shown.push_back({x, y, (u32)(a[2] & 0x3FF), (u32)(a[2] >> 12)});
  }
  return shown;
}
// The object whose cell is centred on (x, y), if one is shown there.
inline const ShownObject *ObjectAt(const std::vector<ShownObject> &shown, s32 x, s32 y) {
  for (const ShownObject &o : shown)
    if (o.x == x - 8 && o.y == y - 8) return &o;
  return nullptr;
}

}  // namespace ftest
