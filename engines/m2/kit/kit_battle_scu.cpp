// Engine M2's kit: the battle's upper screen. The layer set-ups of the
// message window (BG 1) and the ability windows (BG 2, and BG 3 twice as
// high for the level-up window below), and archive 11's members the upper
// screen loads: the message window's palette (357) and frame (356), the
// ability windows' palettes (484), image (483, both sides' 72 characters)
// and screens (485, 486), and the level-up window's frame (491).
#include "m2_kit.h"

namespace m2kit {
namespace {

Bytes BgSetup(uint32_t bufferSize, uint8_t screenSize, uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes bg = Words({0, 0, bufferSize, 0});
  for (uint8_t b : {screenSize, (uint8_t)0, screenBase, charBase}) bg.push_back(b);
  Add32(bg, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) bg.push_back(b);
  Add32(bg, 0);
  return bg;
}

Bytes Chars(uint16_t tiles, const Bytes &pixels) {
  return romfix::G2dFile({romfix::G2dChar(1, tiles, 3, pixels)});
}

Bytes Palette(uint32_t colours, uint16_t first) {
  std::vector<uint16_t> c(colours);
  for (uint32_t i = 0; i < colours; i++) c[i] = (uint16_t)(first + i);
  return romfix::G2dFile({romfix::G2dPltt(3, c)});
}

} // namespace

void BattleScuTables(std::vector<Table> &t) {
  const char *layout = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  // Screens at 0, 2 KB and 4 KB; the window text at 16 KB, the ability
  // windows' layers sharing their characters at 32 KB.
  t.push_back({"btlv_scu_sMsgBGSetup", layout, BgSetup(0x800, 1, 0, 1, 0)});
  t.push_back({"btlv_scu_sAbilityBG2Setup", layout, BgSetup(0x800, 1, 1, 2, 1)});
  t.push_back({"btlv_scu_sAbilityBG3Setup", layout, BgSetup(0x1000, 2, 2, 2, 1)});
}

void BattleScuMembers(std::vector<Bytes> &m) {
  if (m.size() < 492) m.resize(492);
  m[356] = Chars(9, Bytes(9 * 32, 0x33));
  m[357] = Palette(16, 0x100);
  // Side 0's empty picture in colour 4, side 1's in colour 5.
  Bytes image(2 * 2304, 0x44);
  for (uint32_t i = 2304; i < image.size(); i++) image[i] = 0x55;
  m[483] = Chars(144, image);
  m[484] = Palette(64, 0x200);
  m[485] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 0))});
  m[486] = romfix::G2dFile({romfix::G2dScrn(256, 512, 0, std::vector<uint16_t>(32 * 64, 0))});
  m[491] = Chars(9, Bytes(9 * 32, 0x66));
}

// Archive 11, the battle view's graphics: each screen's members in place
// (the upper screen's here, the lower screen's from the input's unit, the
// gauges' and timer's from theirs).
Bytes BattleViewArchive() {
  std::vector<Bytes> m;
  BattleScuMembers(m);
  BattleInputArchiveMembers(&m);
  BattleMcssMembers(m);
  BattleGaugeArchiveMembers(&m);
  return romfix::Varc(m);
}

} // namespace m2kit
