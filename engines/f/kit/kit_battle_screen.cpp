// Engine F's kit: the battle's graphics archive (7): the upper screen's
// background (member 2 its tilemap, 3 + b background b's 256-colour tiles,
// each pixel b + 1, 172 + 3 b + t its palette at time offset t) and, as the
// lower screen reads it, the panel's tiles, the seven menu screens (buttons
// in their own colours where the menus' rectangles lie), the stop button's
// screen and the palettes.
#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {

namespace {

constexpr uint16_t kBlank = 767;

// A 32 x 32 screen: `fill` everywhere, the rectangles' tiles as given.
Bytes Screen(uint16_t fill, std::initializer_list<std::pair<std::array<uint8_t, 4>, uint16_t>> buttons) {
  std::vector<uint16_t> e(32 * 32, fill);
  for (const auto &[r, tile] : buttons)
    for (uint32_t y = r[0] / 8; y < (r[1] + 7u) / 8 && y < 32; y++)
      for (uint32_t x = r[2] / 8; x < (r[3] + 1u) / 8 && x < 32; x++) e[y * 32 + x] = tile;
  return romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, e)}));
}

}  // namespace

void AddBattleScreenFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> g(kKitBattleGraphicsMembers);
  std::vector<uint16_t> map(32 * 32);
  for (uint32_t i = 0; i < map.size(); i++) map[i] = (uint16_t)(i % kKitBattleBackgroundTiles);
  g[2] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 1, map)}));
  for (uint32_t b = 0; b < kKitBattleBackgrounds; b++) {
    const Bytes pixels(kKitBattleBackgroundTiles * 64, (uint8_t)(b + 1));
    g[kKitBattleTilesFirst + b] =
        romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(8, (uint16_t)(8 * kKitBattleBackgroundTiles), 4, pixels)}));
  }
  for (uint32_t i = 0; i < kKitBattleBackgrounds * 3; i++) {
    std::vector<uint16_t> colours(256);
    for (uint32_t c = 0; c < colours.size(); c++) colours[c] = KitBattlePaletteColour(i, c);
    g[kKitBattlePaletteFirst + i] = romfix::G2dFile({romfix::G2dPltt(4, colours)});
  }
  // Tiles 1-15 solid in their colour; each press step's row of the sheet
  // (32 and 64 on) the same tiles a shade on (colour + 1).
  Bytes pixels(96 * 32, 0);
  for (uint32_t t = 0; t < 96; t++) {
    const uint32_t c = t % 32 == 0 ? 0 : (t % 32 + t / 32) % 16;
    for (uint32_t b = 0; b < 32; b++) pixels[t * 32 + b] = (uint8_t)(0x11 * c);
  }
  g[28] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(32, 3, 3, pixels)}));
  const auto &a = kKitActionMenuRects;
  const auto &m = kKitMoveMenuRects;
  const auto &t = kKitTargetMenuRects;
  const auto &y = kKitYesNoMenuRects;
  const uint16_t screens[7] = {60, 61, 62, 63, 64, 65, 66};
  g[screens[0]] = Screen(1, {});
  g[screens[1]] = Screen(kBlank, {{a[0], 2}, {a[1], 3}, {a[2], 4}, {a[3], 5}});
  g[screens[2]] = Screen(kBlank, {});
  g[screens[3]] = Screen(kBlank, {{m[0], 10}, {m[1], 6}, {m[2], 7}, {m[3], 8}, {m[4], 9}});
  g[screens[4]] = Screen(kBlank, {{t[0], 11}, {t[1], 12}, {t[2], 13}, {t[3], 14}, {t[4], 10}});
  g[screens[5]] = Screen(kBlank, {});
  g[screens[6]] = Screen(kBlank, {{y[0], 2}, {y[1], 5}});
  g[46] = Screen(kBlank, {{kKitStopMenuRect, 5}});
  // The lower screen's palettes: palette 0 the panel's colours, 14 grey.
  std::vector<uint16_t> colours(256, 0);
  const uint16_t panel[16] = {0x0000, 0x2884, 0x14BF, 0x03FF, 0x03E0, 0x7E00, 0x7C1F, 0x7FE0,
                              0x4210, 0x5294, 0x001F, 0x3DEF, 0x6318, 0x0210, 0x4000, 0x7FFF};
  for (uint32_t i = 0; i < 16; i++) colours[i] = panel[i], colours[14 * 16 + i] = (uint16_t)(0x318C + i);
  g[242] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  std::vector<uint16_t> fast(16, 0x7FFF);
  g[267] = romfix::G2dFile({romfix::G2dPltt(3, fast)});
  AddBattleAnimBackgrounds(&g);
  f->push_back({ArchivePath(kKitBattleGraphicsArchive), romfix::Varc(g)});
}

}  // namespace fkit
