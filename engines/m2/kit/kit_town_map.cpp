// Engine M2's kit: the town map's place table (archive 85, member 0): 85
// entries of 27 u16 fields on a grid of 10 columns, 24 pixels apart across
// and 18 down. Entry 0 is the edition city of zone 0 and entry 1, zone 424,
// the place that stands in for it; entry 2 is hidden behind flag 2400;
// entry 3 is a destination that always counts as visited (type 2); entry 4's
// touch capsule has no length; entry 5 is the avenue (zone 490); entry 7 has
// a marker type past the table's. The other entries are zones 20 + entry.
#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kEntries = 85, kFields = 27;

std::array<uint16_t, kFields> Entry(uint32_t i) {
  std::array<uint16_t, kFields> f;
  f.fill(0xFFFF);
  const uint16_t x = (uint16_t)(16 + (i % 10) * 24), y = (uint16_t)(16 + (i / 10) * 18);
  f[0] = (uint16_t)(20 + i);
  f[1] = 10;                                   // pull radius
  f[2] = x, f[3] = y;                          // marker
  f[4] = x, f[5] = (uint16_t)(y + 2);          // cursor point
  f[6] = (uint16_t)(x - 4), f[7] = y;          // capsule ends
  f[8] = (uint16_t)(x + 4), f[9] = y;
  f[10] = 5;                                   // capsule radius
  f[11] = (uint16_t)(i % 6 == 1 ? 0 : i % 6);  // marker types 0 and 2-5 in turn
  f[12] = 0;
  f[13] = (uint16_t)(100 + i), f[14] = (uint16_t)(200 + i);
  f[24] = (uint16_t)(i % 4), f[25] = x, f[26] = y;
  return f;
}

} // namespace

Bytes TownMapTable() {
  Bytes b;
  for (uint32_t i = 0; i < kEntries; i++) {
    std::array<uint16_t, kFields> f = Entry(i);
    switch (i) {
    case 0: f[0] = 0, f[11] = 0; break;
    case 1:  // the stand-in: the same spot, its own marker and warp
      f = Entry(0);
      f[0] = 424, f[2] = 20, f[11] = 3, f[13] = 124, f[14] = 224;
      break;
    case 2: f[16] = 2400, f[11] = 4; break;
    case 3: f[0] = 11, f[11] = 2, f[12] = 1, f[13] = 5, f[14] = 6; break;
    case 4:
      f[0] = 12, f[11] = 0;
      f[8] = f[6], f[9] = f[7], f[10] = 6;
      break;
    case 5: f[0] = 490, f[11] = 2, f[12] = 1; break;
    case 7: f[11] = 9; break;
    default: break;
    }
    for (uint16_t v : f) Add16(b, v);
  }
  return b;
}

std::vector<romfix::File> TownMapArchives() { return {{ArchivePath(85), romfix::Varc({TownMapTable()})}}; }

} // namespace m2kit
