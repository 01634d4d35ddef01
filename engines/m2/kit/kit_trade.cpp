// Engine M2's kit: the trade screens' tables. VRAM with the textures on A
// and their palettes on G, main 2D on B (layers) and E (sprites), sub 2D on
// C and D; the trade screens in graphics mode with the 3D layer and the
// demo backgrounds beside them; the split-screen cell actor set-up; layers
// 1-3 on the main screen and 4-7 (7 twice as wide) on the sub screen; four
// lights and a camera looking at the origin from the front.
#include "m2_kit.h"

namespace m2kit {

namespace {
Bytes TradeLayer(uint32_t screenBytes, uint8_t screenSize, uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, screenBytes, 0});
  for (uint8_t b : {screenSize, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x8000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}
}  // namespace

void TradeTables(std::vector<Table> &t) {
  t.push_back({"voskeltrade_2d_sVRAMConfig", "s32", Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x01, 0x40, 0x10, 0x10})});
  t.push_back({"voskeltrade_2d_sClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(192)});
  t.push_back({"voskeltrade_2d_sLCDConfigs", "s32", Words({1, 0, 0, 1, 1, 0, 5, 1})});
  Bytes layers;
  const struct {
    uint32_t bytes;
    uint8_t size, screen, chars, priority;
  } l[7] = {{0x800, 1, 31, 0, 1}, {0x800, 1, 30, 1, 2}, {0x800, 1, 29, 2, 3}, {0x800, 1, 31, 0, 0},
            {0x800, 1, 30, 1, 1}, {0x800, 1, 29, 2, 2}, {0x1000, 2, 26, 3, 3}};
  for (const auto &x : l) {
    const Bytes h = TradeLayer(x.bytes, x.size, x.screen, x.chars, x.priority);
    layers.insert(layers.end(), h.begin(), h.end());
  }
  t.push_back({"voskeltrade_2d_sBgTemplates", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  Bytes lights;
  for (int i = 0; i < 4; i++) {
    const Bytes one = G3DSysLight();
    lights.insert(lights.end(), one.begin(), one.end());
  }
  t.push_back({"voskeltrade_2d_sLights", "s16*3,u16", lights});
  t.push_back({"voskeltrade_2d_sCameraPos", "s32", Words({0, 0, 0x10000})});
  t.push_back({"voskeltrade_2d_sCameraTarget", "s32", Words({0, 0, 0})});
  t.push_back({"voskeltrade_2d_sCameraUp", "s32", Words({0, 0x1000, 0})});
  // The online cancel button: 16 x 3 tiles from tile (8, 21).
  t.push_back({"vosktrade_save_msg_sButtonRect", "u8", Bytes{168, 192, 64, 192}});
  // The negotiation: barred-creature parameters (fifteen ribbon flags), label and name columns, menu items (yes, no; trade,
  // summary, back) and the six offer rectangles, partner column on the left.
  t.push_back({"voskeltrade_nego_sBlockedFields", "u32",
               Words({120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134})});
  t.push_back({"voskeltrade_nego_sStatusLabelColumns", "u8", Bytes{2, 18}});
  t.push_back({"voskeltrade_nego_sNameColumns", "u8", Bytes{1, 17}});
  t.push_back({"voskeltrade_nego_sTwoItemMenu", "u32", Words({3, 4})});
  t.push_back({"voskeltrade_nego_sThreeItemMenu", "u32", Words({106, 107, 5})});
  Bytes rects;
  for (int side = 0; side < 2; side++)
    for (int i = 0; i < 3; i++)
      for (int v : {40 + 40 * i, 79 + 40 * i, side ? 128 : 0, side ? 255 : 127}) rects.push_back((uint8_t)v);
  t.push_back({"voskeltrade_nego_sNegoVskRects", "u8", rects});
}

} // namespace m2kit
