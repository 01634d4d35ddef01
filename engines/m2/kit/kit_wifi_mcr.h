// The kit's Wi-Fi club room: four walled layouts (16 x 12, 20 x 14, 16 x 24
// and 32 x 32 cells, so their screens are 32 x 24, 40 x 28, 32 x 48 and
// 64 x 64 tiles: one piece, blocks across, blocks down and four blocks) and
// their screens, shared by the kit and the tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace m2kit {

struct KitRoomSize {
  uint32_t w, h;  // cells
};
constexpr KitRoomSize kKitRoomSizes[4] = {{16, 12}, {20, 14}, {16, 24}, {32, 32}};
constexpr uint32_t kKitRoomScreenMember = 26, kKitClubArchive = 32;

// A cell word: the value shifted left by one, bit 0 for a wall.
inline int32_t KitRoomCell(uint32_t value, bool hit) { return (int32_t)(value << 1 | (hit ? 1 : 0)); }

// Where friend k (0-31) sits in a layout.
inline uint32_t KitRoomBand(uint32_t layout) { return (kKitRoomSizes[layout].w - 2) / 4; }
inline uint32_t KitSeatX(uint32_t layout, uint32_t k) { return 1 + k / 8 * KitRoomBand(layout) + k % 2 * 2; }
inline uint32_t KitSeatY(uint32_t k) { return 3 + k % 8 / 2 * 2; }

// Walls round; the floor in four bands of columns, room areas 0-3 (values
// 3-6); a PC (2, a wall) on row 1 over column 2 of each band; friend k's
// seat (7 + k % 8) in band k / 8, on the band's floor; the exit (15) on the
// two middle cells of the last floor row.
inline std::vector<int32_t> KitRoomLayout(uint32_t layout) {
  const uint32_t w = kKitRoomSizes[layout].w, h = kKitRoomSizes[layout].h, band = KitRoomBand(layout);
  std::vector<int32_t> c(w * h, -1);
  for (uint32_t y = 1; y + 1 < h; y++)
    for (uint32_t x = 1; x + 1 < w; x++) c[x + y * w] = KitRoomCell(3 + std::min((x - 1) / band, 3u), false);
  for (uint32_t a = 0; a < 4; a++) c[2 + a * band + w] = KitRoomCell(2, true);
  for (uint32_t k = 0; k < 32; k++) c[KitSeatX(layout, k) + KitSeatY(k) * w] = KitRoomCell(7 + k % 8, false);
  c[w / 2 - 1 + (h - 2) * w] = c[w / 2 + (h - 2) * w] = KitRoomCell(15, false);
  return c;
}

// Tile (x, y) of a room's screen holds 1 + x + 64 y.
inline uint16_t KitRoomTile(uint32_t x, uint32_t y) { return (uint16_t)(1 + x + 64 * y); }

// A w x h-tile screen stored as blocks of at most 32 x 32, band by band.
inline std::vector<uint8_t> KitRoomScreen(uint32_t w, uint32_t h) {
  std::vector<uint16_t> e(w * h);
  for (uint32_t y = 0; y < h; y++)
    for (uint32_t x = 0; x < w; x++) {
      const uint32_t bx = x / 32, by = y / 32, bw = std::min(32u, w - 32 * bx), bh = std::min(32u, h - 32 * by);
      e[32 * w * by + 32 * bh * bx + y % 32 * bw + x % 32] = KitRoomTile(x, y);
    }
  return romfix::G2dFile({romfix::G2dScrn((uint16_t)(w * 8), (uint16_t)(h * 8), 0, e)});
}

}  // namespace m2kit
