// Engine M2's kit: the lower screen's still panels. The no-hub panel's
// layers and colour files (archive 287, the hub's); the tournament panel's
// layers, file lists and windows, and its archive 245 (a palette,
// characters and a screen).
#include "m2_kit.h"

namespace m2kit {

void LowerPanelTables(std::vector<Table> &t) {
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"no_gear_sNoGearBG6Setup", header, LayerSetup(12, 2, 3)});
  t.push_back({"no_gear_sNoGearBG5Setup", header, LayerSetup(13, 1, 1)});
  t.push_back({"no_gear_sNoGearBG4Setup", header, LayerSetup(14, 0, 2)});
  t.push_back({"no_gear_sPaletteFileIds", "u32", Words({0, 1})});
  Bytes bgs;
  const uint8_t rows[3][3] = {{14, 0, 2}, {13, 1, 1}, {12, 2, 3}};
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

romfix::File ZalnPanelArchive() {
  std::vector<uint16_t> colours(16, 0);
  colours[1] = 0x7FFF;
  return {ArchivePath(245), romfix::Varc({Palettes(colours), Tiles({0, 1}), Screen(0)})};
}

}  // namespace m2kit
