// Engine M2's kit: the storage box's tables. Party drop rectangles around
// the party icons of the two frame places, the VRAM and layer set-up (main
// layers 0-3, the wallpaper layer 64 columns wide, sub layers 4-6), and the
// 28 text windows.
#include "m2_kit.h"

namespace m2kit {

namespace {
Bytes BoxLayer(uint32_t screenBytes, uint8_t screenSize, uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, screenBytes, 0});
  for (uint8_t b : {screenSize, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x8000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}
}  // namespace

void Box2Tables(std::vector<Table> &t) {
  // Party icons stand in a 2 x 3 grid: 24 x 24 cells from (16, 56) at the
  // left, 152 pixels further right beside the tray.
  for (int right = 0; right < 2; right++) {
    Bytes rects;
    for (uint8_t i = 0; i < 6; i++) {
      const uint8_t x = (uint8_t)(16 + (i % 2) * 32 + right * 152), y = (uint8_t)(56 + (i / 2) * 32);
      for (uint8_t v : {x, (uint8_t)(x + 23), y, (uint8_t)(y + 24)}) rects.push_back(v);
    }
    t.push_back({right ? "box2_move_sPartyPutAreaRight" : "box2_move_sPartyPutAreaLeft", "u8", rects});
  }
  t.push_back({"box2_bg_sVramBanks", "s32", Words({0x01, 0, 0x80, 0, 0x02, 0, 0x100, 0, 0, 0, 0x200010, 0x10})});
  t.push_back({"box2_bg_sDispMode", "s32", Words({1, 0, 0, 0})});
  Bytes layers;
  const struct {
    uint32_t bytes;
    uint8_t size, screen, chars, priority;
  } l[7] = {{0x800, 1, 31, 0, 0}, {0x800, 1, 30, 1, 1}, {0x800, 1, 29, 2, 2}, {0x1000, 2, 26, 3, 3},
            {0x800, 1, 31, 0, 0}, {0x800, 1, 30, 1, 1}, {0x800, 1, 29, 2, 2}};
  for (const auto &x : l) {
    const Bytes h = BoxLayer(x.bytes, x.size, x.screen, x.chars, x.priority);
    layers.insert(layers.end(), h.begin(), h.end());
  }
  t.push_back({"box2_bg_sBgHeaders", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  // Window rows: layer, left, top, width, height, palette. The menu and
  // bottom-bar buttons stand at (0, 0): they are shown through frames.
  Bytes win;
  auto row = [&win](uint8_t layer, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint8_t pal) {
    for (uint8_t v : {layer, x, y, w, h, pal}) win.push_back(v);
  };
  row(0, 1, 0, 14, 3, 11);                                        // 0 title
  for (uint8_t i = 0; i < 9; i++) row(0, 21, (uint8_t)(1 + 2 * i), 10, 2, 11);  // 1-9 panel lines
  for (uint8_t i = 0; i < 4; i++) row(0, 17, (uint8_t)(9 + 2 * i), 4, 2, 11);   // 10-13 labels
  for (uint8_t i = 0; i < 6; i++) row(2, 0, 0, 11, 3, 12);        // 14-19 menu buttons
  row(1, 0, 9, 11, 3, 12);                                        // 20, 21 marking buttons
  row(1, 0, 12, 11, 3, 12);
  row(2, 0, 0, 8, 3, 12);                                         // 22 party button
  row(2, 0, 0, 8, 3, 12);                                         // 23 box list button
  row(0, 2, 19, 27, 4, 10);                                       // 24 message
  row(0, 2, 19, 18, 4, 10);                                       // 25 box jump
  row(0, 2, 19, 18, 4, 10);                                       // 26 deposit's box choice
  row(0, 2, 19, 27, 4, 10);                                       // 27 pick and lock notice
  t.push_back({"box2_bmp_sWinData", "u8", win});
  // The sub-applications come back at the summary's, bag's, name input's
  // and search's return steps.
  Bytes subProcs;
  for (uint32_t step : {92u, 94u, 93u, 95u}) {
    Add32(subProcs, 0);  // the call and the exit, the program's
    Add32(subProcs, 0);
    Add32(subProcs, step);
  }
  t.push_back({"box2_seq_sSubProcs", "ptr,ptr,u32", subProcs});
  // The creature menus: label (file 13) and flag per entry; the last entry
  // of each is the cancel.
  auto menu = [&t](const char *name, std::initializer_list<uint16_t> labels) {
    Bytes m;
    for (uint16_t label : labels) {
      Add16(m, label);
      Add16(m, 0);
    }
    t.push_back({name, "u16", m});
  };
  menu("box2_seq_sWithdrawMenu", {100, 103, 104, 105, 109});
  menu("box2_seq_sDepositMenu", {101, 103, 104, 105, 109});
  menu("box2_seq_sArrangeMenu", {102, 103, 106, 104, 105, 109});
  menu("box2_seq_sBattleBoxMenu", {102, 103, 106, 109});
  menu("box2_seq_sSomnarWorldMenu", {107, 109});
  menu("box2_seq_sHeldItemMenu", {108, 106, 109});
  menu("box2_seq_sGiveItemMenu", {106, 109});
  // The box menu and the wallpaper menus reuse the entry labels; the last
  // entry of each is the back entry.
  menu("box2_box_menu_sBoxMenu", {102, 106, 107, 109});
  menu("box2_box_menu_sThemeMenu", {100, 101, 102, 103, 109});
  menu("box2_box_menu_sThemeMenuSpecial", {108, 100, 101, 102, 103, 109});
  for (const char *name : {"box2_box_menu_sScenery1Menu", "box2_box_menu_sScenery2Menu", "box2_box_menu_sScenery3Menu",
                           "box2_box_menu_sMiscMenu", "box2_box_menu_sSpecialMenu"})
    menu(name, {100, 101, 102, 103, 109});
  menu("box2_box_menu_sSpecialMenuNext", {100, 101, 102, 103, 107, 109});
  menu("box2_box_menu_sSpecialMenu2", {100, 101, 102, 103, 107, 109});
}

}  // namespace m2kit
