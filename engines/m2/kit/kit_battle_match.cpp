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
}

}  // namespace m2kit
