// Engine M2's kit: the battle match screens' tables and the name entry
// screens' set-up: eight 16-colour text layers over both screens, the sprite
// banks of the other screens, a sprite system of 128 slots.
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes MatchBanks() { return Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10}); }

void ScreenTables(std::vector<Table> &t, const std::string &unit, const std::string &clactName) {
  t.push_back({unit + "_sVRAMConfig", "s32", MatchBanks()});
  t.push_back({unit + "_sLCDConfig", "s32", Words({1, 0, 0, 0})});
  t.push_back({unit + "_sBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", TextLayerSetups()});
  t.push_back({unit + "_" + clactName, "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
}

}  // namespace

void BattleMatchTables(std::vector<Table> &t) {
  ScreenTables(t, "wifibattlematch_util", "sClActSetup");
  ScreenTables(t, "name_input_data", "sClActSysSetup");
  t.push_back({"WifiBattleMatchRes_Update.sRows", "u8", Bytes{0, 2}});
  // The list menu: rows of 16 pixels, labels at 12, the cursor at 0, text 1
  // on 15 with shadow 2.
  Bytes h = Words({0, 0, 0});
  for (uint32_t v : {0u, 0u}) Add16(h, (uint16_t)v);
  for (uint8_t b : {(uint8_t)12, (uint8_t)12, (uint8_t)0, (uint8_t)(0 | 1 << 4), (uint8_t)(15 | 2 << 4), (uint8_t)0})
    h.push_back(b);
  Add16(h, (uint16_t)(4 << 3));  // line gap 4
  Add32(h, 0);
  for (uint32_t v : {8u, 16u}) Add16(h, (uint16_t)v);
  h.resize(96, 0);
  t.push_back({"wifibattlematch_util_sMenuListHeader", "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12", h});
}

// Archive 134, the match screens' graphics: the BG palette (0: ten rows, row
// r's colours 0x0400 + r, row 9 white), the sprites' palette (1), the BG
// characters (2) and the sprites' (3), one cell (4) with ten looping
// sequences (11), and the screens 5-10, each filled with its own tile number.
Bytes BattleMatchArchive() {
  std::vector<Bytes> m(12);
  std::vector<uint16_t> rows(16 * 10);
  for (uint32_t i = 0; i < rows.size(); i++) rows[i] = (uint16_t)(i / 16 == 9 ? 0x7FFF : 0x0400 + i / 16);
  m[0] = Palettes(rows);
  m[1] = Palettes(std::vector<uint16_t>(16 * 3, 0x0210));
  m[2] = Tiles({0, 1, 2});
  m[3] = ObjTiles(4, 1);
  m[4] = OneCell(1, 0);
  for (uint16_t s = 5; s <= 10; s++) m[s] = Screen(s);
  m[11] = Sequences(10, {});
  return romfix::Varc(m);
}

}  // namespace m2kit
