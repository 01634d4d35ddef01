// Engine M2's kit: the lower screen's still panels. The no-hub panel's
// layers and colour files (archive 287, the hub's); the tournament panel's
// layers, file lists and windows, and its archive 245 (a palette,
// characters and a screen). The dowsing panel's layers, icons, signal rows
// and grotto item, and its archive 192 with the signal map.
#include <algorithm>
#include <cstdlib>

#include "kit_lz.h"
#include "m2_kit.h"

namespace m2kit {

void LowerPanelTables(std::vector<Table> &t) {
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  // The picture's characters at 16 KB, in bank H with the screens (its
  // first tile clear, the one the empty layer 5 shows).
  t.push_back({"no_gear_sNoGearBG6Setup", header, LayerSetup(12, 1, 3)});
  t.push_back({"no_gear_sNoGearBG5Setup", header, LayerSetup(13, 1, 1)});
  t.push_back({"no_gear_sNoGearBG4Setup", header, LayerSetup(14, 0, 2)});
  t.push_back({"no_gear_sPaletteFileIds", "u32", Words({0, 1})});
  Bytes bgs;
  const uint8_t rows[3][3] = {{14, 0, 2}, {13, 1, 1}, {12, 1, 3}};
  for (uint32_t i = 0; i < 3; i++) {
    Add32(bgs, 4 + i);
    const Bytes h = LayerSetup(rows[i][0], rows[i][1], rows[i][2]);
    bgs.insert(bgs.end(), h.begin(), h.end());
    Add32(bgs, 0);  // text mode
    Add32(bgs, 1);  // shown
  }
  t.push_back({"no_gear_sZalnSubscreenBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", bgs});
  // Palette: the lower screen's backgrounds (kind 4), file 0, palette 0, one.
  t.push_back({"no_gear_sZalnSubscreenPalettes", "u8", Bytes{4, 0, 0, 1, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  t.push_back({"no_gear_sZalnSubscreenChars", "u8", Bytes{4, 1, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  t.push_back({"no_gear_sZalnSubscreenScreens", "u8", Bytes{4, 2, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  // The tournament's name on layer 5, its style on layer 6.
  t.push_back({"no_gear_sZalnSubscreenWindows", "u8",
               Bytes{5, 1, 2, 30, 2, 0, 6, 1, 6, 30, 2, 0, 255, 0, 0, 0, 0, 0}});
}

// The signal map: on the item 8; elsewhere the larger of the offsets,
// capped at 7; nothing (9) two tiles right of the item.
Bytes DowsingSignalMap() {
  Bytes map(32 * 24);
  for (int dz = -11; dz <= 12; dz++)
    for (int dx = -15; dx <= 16; dx++) {
      const int far = std::max(std::abs(dx), std::abs(dz));
      uint8_t v = (uint8_t)(far == 0 ? 8 : std::min(far, 7));
      if (dx == 2 && dz == 0) v = 9;
      map[(size_t)((dx + 15) + 32 * (dz + 11))] = v;
    }
  return map;
}

void DowsingTables(std::vector<Table> &t) {
  Bytes bgs;
  const uint8_t rows[2][4] = {{7, 12, 2, 3}, {4, 14, 0, 0}};
  for (const auto &r : rows) {
    Add32(bgs, r[0]);
    const Bytes h = LayerSetup(r[1], r[2], r[3]);
    bgs.insert(bgs.end(), h.begin(), h.end());
    Add32(bgs, 0);  // text mode
    Add32(bgs, 1);  // shown
  }
  t.push_back({"dowsing_sDowsingBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", bgs});
  // Level L: icons 0-2 animations L % 8, icon 2 at (100 + 10 L, 50), pan
  // column 8 + L - 4.
  Bytes signals;
  for (uint32_t l = 0; l < 10; l++) {
    const uint32_t a = l % 8;
    Add32(signals, a | a << 3 | a << 6 | (100 + 10 * l) << 9 | 50u << 17 | (4 + l) << 25);
  }
  t.push_back({"dowsing_sSignals", "u32", signals});
  t.push_back({"dowsing_sIconRes", "u8", Bytes{3, 4, 5, 0, 0, 0, 3, 4, 5, 3, 4, 5}});
  Bytes grotto = U16s({40});
  grotto.push_back(0);
  grotto.push_back(0);
  for (uint16_t v : {(uint16_t)0, (uint16_t)0, (uint16_t)0}) Add16(grotto, v);
  t.push_back({"dowsing_sHiddenGrottoItem", "u16,u8*2,u16*3", grotto});
}

// Archive 192: background (0) and sprite (1) palettes, the signal layer's
// characters (2) and screen (7), the icons' tiles, cell and sequences
// (3-5) and the signal map (13, LZ-packed).
romfix::File DowsingArchive() {
  std::vector<Bytes> m(14);
  std::vector<uint16_t> colours(64, 0x7FFF);
  m[0] = Palettes(colours);
  m[1] = Palettes(colours);
  m[2] = Tiles({0, 1});
  m[3] = ObjTiles(4, 1);
  m[4] = OneCell(1, 0);
  m[5] = Sequences(8, {0});
  m[6] = Bytes{};
  m[7] = Screen(0);
  m[13] = LzLiterals(DowsingSignalMap());
  return {ArchivePath(192), romfix::Varc(m)};
}

romfix::File ZalnPanelArchive() {
  std::vector<uint16_t> colours(16, 0);
  colours[1] = 0x7FFF;
  return {ArchivePath(245), romfix::Varc({Palettes(colours), Tiles({0, 1}), Screen(0)})};
}

}  // namespace m2kit
