// The kit's Wi-Fi club screens: the members of the club archive the lower
// screen and the info bar read, and the tile each of their entries holds,
// shared by the kit and the tests.
#pragma once
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace m2kit {

// Palettes of the upper and lower screens, the icon characters and the icon
// screen (64 icons of 2 x 2 tiles, 16 a row); the base, button and page screens.
constexpr uint32_t kKitClubMainPalette = 10, kKitClubSubPalette = 11, kKitClubIconChars = 12, kKitClubIconScreen = 13;
constexpr uint32_t kKitClubBaseScreen = 22, kKitClubButtonScreen = 23, kKitClubDetailScreen = 25;

// Entry (x, y) of the icon screen, of the button screen (two genders across,
// empty at row 18) and of the page screen, as the files hold them.
inline uint16_t KitClubIconTile(uint32_t x, uint32_t y) { return (uint16_t)(0x1000 | (x + 32 * y)); }
inline uint16_t KitClubButtonTile(uint32_t x, uint32_t y) { return (uint16_t)(0x2000 | (x + 32 * y)); }
inline uint16_t KitClubDetailTile(uint32_t x, uint32_t y) { return (uint16_t)(0x3000 | (x + 32 * y)); }

template <typename F>
inline std::vector<uint8_t> KitClubScreen(uint32_t w, uint32_t h, F tile) {
  std::vector<uint16_t> e(w * h);
  for (uint32_t y = 0; y < h; y++)
    for (uint32_t x = 0; x < w; x++) e[x + y * w] = tile(x, y);
  return romfix::G2dFile({romfix::G2dScrn((uint16_t)(w * 8), (uint16_t)(h * 8), 0, e)});
}

}  // namespace m2kit
