// Engine M2's kit: the infrared menu's touch areas and message ids, and the
// infrared matching screen's link set-up, beacon, messages, touch areas and
// background cycle.
#include "kit_irc.h"

#include <array>

#include "m2_kit.h"

namespace m2kit {

// Rectangles of (top, bottom, left, right), the 0xFF end mark, padded to `size`.
static Bytes Rects(std::initializer_list<std::array<uint8_t, 4>> rects, size_t size) {
  Bytes b;
  for (const auto &r : rects) b.insert(b.end(), r.begin(), r.end());
  b.push_back(0xFF);
  b.resize(size, 0);
  return b;
}

void IrcTables(std::vector<Table> &t) {
  t.push_back({"irc_menu_sTouchRectsA", "u8",
               Rects({{16, 56, 16, 120}, {16, 56, 136, 240}, {64, 104, 16, 120}, {64, 104, 136, 240},
                      {168, 191, 200, 255}, {112, 128, 16, 120}, {112, 128, 136, 240}, {132, 148, 16, 120}},
                     36)});
  t.push_back({"irc_menu_sTouchRects2", "u8", Rects({{48, 96, 32, 224}, {104, 152, 32, 224}, {168, 191, 200, 255}}, 16)});
  t.push_back({"irc_menu_sTouchRects3", "u8",
               Rects({{8, 40, 32, 224}, {48, 80, 32, 224}, {88, 120, 32, 224}, {128, 160, 32, 190},
                      {168, 191, 200, 255}},
                     24)});
  t.push_back({"irc_menu_sBattleBoxTouchRects", "u8",
               Rects({{48, 96, 32, 224}, {104, 152, 32, 224}, {168, 191, 200, 255}}, 16)});
  t.push_back({"irc_menu_sIrcMenuYesNoTouchRects", "u8", Rects({{kIrcYesTop, 144, 160, 248}, {148, 172, 160, 248}}, 12)});
  t.push_back({"irc_menu_sIrcMenuSaveFailedMessage", "u16", U16s({kIrcMenuSaveFailedMsg})});

  // The link: infrared to wireless, two machines, game 12 by default.
  Bytes init(8 + 15 * 4, 0);
  for (uint32_t v : {0u, 0u, (uint32_t)kIrcMatchGgid}) Add32(init, v);
  for (uint16_t v : {(uint16_t)1, kIrcMatchNetHeap, (uint16_t)0, (uint16_t)(kIrcMatchNetHeap + 1), (uint16_t)0,
                     (uint16_t)0})
    Add16(init, v);
  for (uint8_t v : {2, 128, 0, 0, 0, 4, 0, 12}) init.push_back(v);
  Add32(init, kIrcMatchTimeout);
  Add16(init, 0);
  Add16(init, 0);
  t.push_back({"irc_match_screen_sIrcBattleMatchNetInit", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", init});
  t.push_back({"irc_match_screen_sIrcBattleMatchBeaconData", "u8", Bytes{0x49, 0x52, 0x01, 0x00}});
  Bytes wait;
  for (uint32_t mode = 0; mode < 12; mode++) Add16(wait, (uint16_t)(kIrcMatchWaitMsgBase + mode));
  t.push_back({"irc_match_screen_sIrcBattleMatchWaitMessages", "u16", wait});
  // By role: 8 the two-player battles' connect message, 46 the battle subway's, 12 waiting for members.
  t.push_back({"irc_match_screen_sIrcBattleMatchMessages", "u16",
               U16s({8, 9, 10, 11, kIrcMatchListFullMsg, 13, 14, 46, kIrcMatchMismatchMsg, kIrcMatchQuitMsg, 17, 18,
                     19, 12, kIrcMatchRegisteredMsg, kIrcMatchNotRegisteredMsg})});
  t.push_back({"irc_match_screen_sIrcBattleMatchBackTouch", "u8", Rects({{168, 191, 200, 255}}, 8)});
  t.push_back({"irc_match_screen_sIrcBattleMatchMenuTouch", "u8",
               Rects({{kIrcYesTop, 144, 160, 248}, {148, 172, 160, 248}}, 12)});
  Bytes cycle;
  for (uint32_t step = 0; step < 9; step++)
    for (uint32_t c = 0; c < 16; c++) Add16(cycle, (uint16_t)(step << 10 | c));
  t.push_back({"irc_match_screen_sIrcBattleMatchCyclePalettes", "u16", cycle});
}

} // namespace m2kit
