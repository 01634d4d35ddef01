// Engine M2's kit: the battle view core's tables and the capture demo's texts.
#include "m2_kit.h"

namespace m2kit {

// The view commands: the battle's start (0) and the capture demo (1), the
// procedures the program's. VRAM with the textures on A and B (the
// creatures' pictures lie from 0x24000) and their palettes on F, main 2D on
// E (layers) and G (sprites), sub 2D on C and D, bank H left to the
// processor; graphics mode with the 3D layer; the split-screen
// cell actor set-up, the lower screen's surface below the upper's so that
// each screen draws only its own sprites, with 64 slots of each kind (the
// gauges take five characters and cells a box).
void BattleViewTables(std::vector<Table> &t) {
  Bytes clact = ClActSetup(192);
  for (uint32_t at : {16u, 18u, 20u}) clact[at] = 64, clact[at + 1] = 0;
  t.push_back({"btlv_core_BTLV_CMD_PROCS", "u32,ptr", Words({0, 0, 1, 0})});
  t.push_back({"btlv_core_BTLV_VRAM_CONFIG", "s32",
               Words({0x10, 0, 0x04, 0, 0x40, 0, 0x08, 0, 0x03, 0x20, 0x10, 0x10})});
  t.push_back({"btlv_core_BTLV_LCD_CONFIG", "s32", Words({1, 0, 0, 1})});
  t.push_back({"btlv_core_BTLV_CLACT_SETUP", "s16*4,u8*4,u32,u16*6", clact});
}

// The capture demo's two texts (message file 23).
void BattleViewMessages(std::vector<romfix::Bytes> *members) {
  auto text = [](const char *s) { return std::vector<uint16_t>(s, s + std::char_traits<char>::length(s)); };
  (*members)[23] = romfix::MessageFile({{text("Demo: throw a ball"), text("Demo: the ball flies")}});
}

} // namespace m2kit
