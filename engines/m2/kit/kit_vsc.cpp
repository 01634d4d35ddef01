// Engine M2's kit: the forest's catch-return scene. The battle view's VRAM,
// display and cell actors; the message window on main layer 1 (screen at
// 60 KB, characters from 32 KB) at cell (2, 19), 27 by 4, palette 0; the
// two-button choice as the battle's lower screen has it, the left button
// the bag and the right one leaving; the scene's five texts (message file
// 106), each "V<n>" then word 0.
#include "m2_kit.h"

namespace m2kit {

void VscTables(std::vector<Table> &t) {
  Bytes clact = ClActSetup(0);
  for (uint32_t at : {16u, 18u, 20u}) clact[at] = 64, clact[at + 1] = 0;
  t.push_back({"vsc_sVRAMConfig", "s32*12", Words({0x10, 0, 0x04, 0, 0x02, 0, 0x08, 0, 0x01, 0x40, 0x10, 0x10})});
  t.push_back({"vsc_sLCDConfig", "s32*4", Words({1, 0, 0, 1})});
  t.push_back({"vsc_sClActSysSetup", "s16*4,u8*4,u32,u16*6", clact});
  Bytes layer;
  Add32(layer, 1);
  const Bytes h = LayerSetup(30, 2, 0);
  layer.insert(layer.end(), h.begin(), h.end());
  Add32(layer, 0);
  for (uint8_t b : {2, 19, 27, 4, 0, 0, 0, 0}) layer.push_back(b);
  t.push_back({"vsc_sMsgBGSetup", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,u8*8", layer});
  Bytes rects;
  AddRect(rects, 0, 191, 0, 127);
  AddRect(rects, 0, 191, 128, 255);
  for (uint8_t b : {255, 0, 0, 0}) rects.push_back(b);
  t.push_back({"vsc_sButtonRects", "u8", rects});
  t.push_back({"vsc_sButtonFlags", "u32", Words({0, 1})});
  t.push_back({"vsc_sButtonFlashRows", "s32", Words({1 << 4, 1 << 5})});
  // Left and right of each other; A picks the button, B the right one.
  Bytes stops;
  for (int8_t rect : {0, 1}) {
    for (int i = 0; i < 4; i++) stops.push_back((uint8_t)rect);
    stops.push_back((uint8_t)-1), stops.push_back((uint8_t)-1);
    for (int8_t v : {(int8_t)-128, (int8_t)-128, (int8_t)(rect ? 0 : -128), (int8_t)(rect ? -128 : 1), rect,
                     (int8_t)1})
      stops.push_back((uint8_t)v);
  }
  t.push_back({"vsc_sKeyStops", "s8", stops});
}

void VscMessages(std::vector<romfix::Bytes> *members) {
  std::vector<std::vector<uint16_t>> texts;
  for (char n = '0'; n <= '4'; n++) texts.push_back({'V', (uint16_t)n, 0xF000, 0x0100, 1, 0});
  (*members)[106] = romfix::MessageFile({texts});
}

} // namespace m2kit
