// Engine M2's kit: the battle party list. A multi battle shows the player's
// creature k at plate 2k + trainer index and the partner's at the others;
// the arrows step down the left column, then the right. Each page has two
// screens of archive 99; the sub screen's four text layers sit in their own
// screen and character blocks.
#include "m2_kit.h"

namespace m2kit {
void BattlePlistTables(std::vector<Table> &t) {
  t.push_back({"b_plist_rule_sMultiOrder", "u8", Bytes{0, 3, 1, 4, 2, 5, 3, 0, 4, 1, 5, 2}});
  t.push_back({"b_plist_rule_sMultiScrollOrder", "u8", Bytes{0, 2, 4, 1, 3, 5}});
  Bytes screens;
  for (uint32_t page = 0; page < 9; page++) {
    Add32(screens, 21 + 2 * page);
    Add32(screens, 22 + 2 * page);
  }
  t.push_back({"b_plist_main_sPageScreens", "u32", screens});
  t.push_back({"b_plist_main_sSubMode", "s32", Words({1, 0, 0, 0})});
  Bytes layers;
  for (const Bytes &l : {LayerSetup(31, 0, 3), LayerSetup(30, 1, 2), LayerSetup(29, 2, 1), LayerSetup(28, 3, 0)})
    layers.insert(layers.end(), l.begin(), l.end());
  t.push_back({"b_plist_main_sLayerHeaders", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
}

} // namespace m2kit
