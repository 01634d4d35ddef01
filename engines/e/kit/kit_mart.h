// The kit's mart screens: the cursor's moves and sprite places, the
// sprites' visibility rows, templates and resources, the windows, the sell
// pockets, and archive 60's background (characters, palette, two screens).
#pragma once
#include <cstdint>
#include <vector>

#include "ekit.h"

namespace ekit {

constexpr uint32_t kMartBgArchive = 60;
// Slots 0-5 in two columns of three; 6 and 7 the page buttons, 8 close.
// From 8, left stays (4 is no page button) and right is page right.
constexpr uint8_t kMartCursorMoves[9][4] = {{8, 2, 6, 1}, {8, 3, 0, 7}, {0, 4, 6, 3}, {1, 5, 2, 7}, {2, 8, 6, 5},
                                            {3, 8, 4, 7}, {0, 4, 6, 0}, {1, 5, 1, 7}, {4, 0, 4, 7}};
// {x, y, sequence, palette} of the cursor by position.
inline Bytes KitMartCursorSprites() {
  Bytes b;
  for (uint8_t i = 0; i < 10; i++) b.insert(b.end(), {(uint8_t)(40 + 80 * (i % 2)), (uint8_t)(20 + 30 * (i / 2)), (uint8_t)(i % 3), 0});
  return b;
}
// {sprite, buy-page code, quantity-page code}: the six slot icons (5 / 2),
// the page buttons (3, 4), the cursor, close, the quantity buttons, OK.
constexpr uint8_t kMartVisibility[15][3] = {{4, 5, 2},  {5, 5, 2},  {6, 5, 2},  {7, 5, 2}, {8, 5, 2},
                                            {9, 5, 2},  {11, 3, 0}, {12, 4, 0}, {10, 1, 0}, {13, 1, 1},
                                            {14, 0, 1}, {15, 0, 1}, {16, 0, 1}, {17, 0, 1}, {18, 0, 1}};
// Templates: header 0, sprites 0-3 on the upper screen, the rest below.
inline Bytes KitMartSpriteTemplates() {
  Bytes b;
  for (uint32_t i = 0; i < 19; i++) {
    Bytes t(40, 0);
    const int16_t x = (int16_t)(16 + 12 * i), y = (int16_t)(8 + 8 * (i % 6)), z = 0;
    t[4] = (uint8_t)x, t[5] = (uint8_t)(x >> 8), t[6] = (uint8_t)y, t[7] = (uint8_t)(y >> 8), t[8] = (uint8_t)z;
    t[20] = i < 4 ? 1 : 2;  // display
    t[24] = 1;              // the header's palette
    b.insert(b.end(), t.begin(), t.end());
  }
  return b;
}
// Archive 175's lists: characters, palettes, cells, animations, no multi
// cells, the header table.
constexpr uint16_t kMartSpriteResources[7] = {0, 1, 2, 3, 0xFFFF, 0xFFFF, 4};
// {layer, x, y, width, height, palette, first tile}: window 1 the
// description, 3 and 4 the quantity's, 5 the message.
constexpr uint8_t kMartWindows[6][6] = {{3, 1, 1, 10, 2, 13},  {3, 2, 19, 20, 4, 13}, {3, 21, 1, 10, 2, 13},
                                        {3, 20, 10, 11, 2, 13}, {3, 20, 13, 11, 2, 13}, {3, 2, 19, 27, 4, 12}};
constexpr uint16_t kMartWindowTiles[6] = {100, 130, 220, 250, 280, 320};
constexpr uint8_t kMartWideWindow[6] = {3, 1, 19, 30, 4, 13};
constexpr uint16_t kMartWideWindowTile = 130;
constexpr uint8_t kMartSellPockets[8] = {0, 1, 2, 3, 4, 5, 255, 255};

inline Bytes KitMartWindow(const uint8_t (&w)[6], uint16_t tile) {
  Bytes b(std::begin(w), std::end(w));
  b.push_back((uint8_t)tile), b.push_back((uint8_t)(tile >> 8));
  return b;
}
inline Bytes KitMartWindows() {
  Bytes b;
  for (uint32_t i = 0; i < 6; i++) {
    const Bytes w = KitMartWindow(kMartWindows[i], kMartWindowTiles[i]);
    b.insert(b.end(), w.begin(), w.end());
  }
  return b;
}

} // namespace ekit
