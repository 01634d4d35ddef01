// The kit's mart screens: the cursor's moves and sprite places, the
// sprites' visibility rows, templates and resources, the windows, the sell
// pockets, and archive 60's background (characters, palette, two screens).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "romfix/fgfxfix.h"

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
// The mart's sprite resources: characters 0 (the lower screen's buttons)
// and 1 (the upper screen's indicators), 2 the large icon above, 3-8 the
// page icons below; palettes alike (0, 8 above, 1 the large icon's, 2-7
// the page icons'); archive 60's cells and its bank of 27 one-shot
// sequences. Headers: 0 the buttons, 1 the indicators, 2 the large icon,
// 3-8 the page icons.
constexpr uint32_t kMartAnimMember = 4, kMartCellMember = 5, kMartSequences = 27;
// Archive 175's members of the mart: the four lists, then the headers.
constexpr uint16_t kMartSpriteResources[7] = {5, 6, 7, 8, 0xFFFF, 0xFFFF, 9};
inline std::vector<Bytes> KitMartSpriteLists() {
  constexpr uint32_t kMain = 1, kSub = 2;
  std::vector<std::array<uint32_t, 6>> chars, palettes;
  const uint32_t charScreens[9] = {kSub, kMain, kMain, kSub, kSub, kSub, kSub, kSub, kSub};
  for (uint32_t id = 0; id < 9; id++) chars.push_back({kGfxArchive, kGfxChars, 0, id, charScreens[id], 0});
  const uint32_t plttScreens[9] = {kSub, kMain, kSub, kSub, kSub, kSub, kSub, kSub, kMain};
  for (uint32_t id = 0; id < 9; id++) palettes.push_back({kGfxArchive, kGfxPalette, 0, id, plttScreens[id], 1});
  std::vector<std::array<int32_t, 8>> headers = {{0, 0, 0, 0, -1, -1, 0, 1}, {1, 8, 0, 0, -1, -1, 0, 1}, {2, 1, 0, 0, -1, -1, 0, 1}};
  for (int32_t i = 0; i < 6; i++) headers.push_back({3 + i, 2 + i, 0, 0, -1, -1, 0, 1});
  return {romfix::FSpriteResourceTable(0, chars), romfix::FSpriteResourceTable(1, palettes),
          romfix::FSpriteResourceTable(2, {{kMartBgArchive, kMartCellMember, 0, 0, 0, 0}}),
          romfix::FSpriteResourceTable(3, {{kMartBgArchive, kMartAnimMember, 0, 0, 0, 0}}),
          romfix::FSpriteResourceHeaders(headers)};
}
inline Bytes KitMartAnims() {
  std::vector<romfix::G2dSequence> sequences(kMartSequences);
  for (auto &seq : sequences) seq.frames = {{0, 2}, {1, 2}};
  return romfix::G2dFile({romfix::G2dAbnk(sequences)});
}
inline Bytes KitMartCells() {
  romfix::G2dCell cell;
  cell.objects = {{0, 0, 0}};
  return romfix::G2dFile({romfix::G2dCebk({cell, cell})});
}
// Templates: sprites 0-2 the indicators' header, 3 the large icon's, 4-9
// the page icons', the rest the buttons'; 0-3 on the upper screen.
inline Bytes KitMartSpriteTemplates() {
  Bytes b;
  for (uint32_t i = 0; i < 19; i++) {
    Bytes t(40, 0);
    t[0] = (uint8_t)(i < 3 ? 1 : i == 3 ? 2 : i < 10 ? i - 1 : 0);
    const int16_t x = (int16_t)(16 + 12 * i), y = (int16_t)(8 + 8 * (i % 6)), z = 0;
    t[4] = (uint8_t)x, t[5] = (uint8_t)(x >> 8), t[6] = (uint8_t)y, t[7] = (uint8_t)(y >> 8), t[8] = (uint8_t)z;
    t[20] = i < 4 ? 1 : 2;  // display
    t[24] = 1;              // the header's palette
    b.insert(b.end(), t.begin(), t.end());
  }
  return b;
}
// {layer, x, y, width, height, palette, first tile}: window 1 the
// description, 3 and 4 the quantity's, 5 the message.
constexpr uint8_t kMartWindows[6][6] = {{3, 1, 1, 10, 2, 13},  {3, 2, 19, 20, 4, 13}, {3, 21, 1, 10, 2, 13},
                                        {3, 20, 10, 11, 2, 13}, {3, 20, 13, 11, 2, 13}, {3, 2, 19, 27, 4, 12}};
constexpr uint16_t kMartWindowTiles[6] = {100, 130, 220, 250, 280, 320};
constexpr uint8_t kMartWideWindow[6] = {3, 1, 19, 30, 4, 13};
constexpr uint16_t kMartWideWindowTile = 130;
constexpr uint8_t kMartSellPockets[8] = {0, 1, 2, 3, 4, 5, 255, 255};

// An item icon: the graphics archive's six tiles' size, a pattern of its own.
inline Bytes KitItemIcon(uint32_t seed) { return romfix::G2dFile({romfix::G2dChar(1, 6, 3, romfix::PatternTiles(6, seed))}); }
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
