// Engine M2's kit: the creature index's area list. Its layers are the list
// screen's; the rows are three characters high on layer 2, seven to a
// page, the list widget's own touch area the rows (x 48-223) and the
// scroll bar. The screen's touch rows: the decide button (y 52-75, x
// 16-47), the three mark columns of rows 0-6 (column 2 at x 100-115, 1 at
// 84-99, 0 at 68-83), the switch button (y 172-191, x 16-47), the bar's
// shortcut, close and back, the upper and lower mode buttons (y 98-121 and
// 121-144, x 16-47) and a dead row. Runs of the list: the list state only.
// An empty mark column reads 3. Row frames: types 0, 0 and 1, 0 and 2, 0-2,
// and 2 alone; mark animations by kind 20-24, the frame's 33-35 for one to
// three marks. Archive 157: the row frames (117-126), the panels (116, 127).
#include "m2_kit.h"

namespace m2kit {

void VoskzuvAreaListTables(std::vector<Table> &t) {
  const std::string v = "voskzuv_area_list_view_", a = "voskzuv_area_list_";
  t.push_back({v + "sVoskzuvAreaListVRAMConfig",
               "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               VoskzuvScreenVRAM()});
  t.push_back({v + "sVoskzuvAreaListClActSetup", "s16*4,u8*4,u32,u16*6", VoskzuvScreenClAct()});
  Bytes setup;
  for (uint8_t b : {2, 255, 4, 0, 24, 3, 1, 0, 14, 2, 14, 8, 8, 6, 4, 3, 2, 2, 0, 0}) setup.push_back(b);
  Add16(setup, 0);
  Add16(setup, 10);
  setup.push_back(0);
  setup.push_back(7);
  setup.resize(44, 0);
  t.push_back({v + "sVoskzuvAreaListSetup", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", setup});
  Bytes touch;
  AddRect(touch, 8, 160, 240, 255);
  Add32(touch, 1);
  AddRect(touch, 255, 0, 0, 0);
  Add32(touch, 0);
  touch.resize(88, 0);
  t.push_back({v + "sVoskzuvAreaListTouch", "u8*4,s32", touch});
  t.push_back({v + "sVoskzuvAreaListRowPatterns", "u32", Words({1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1})});
  t.push_back({v + "sVoskzuvAreaListMarkAnims", "s16", U16s({20, 21, 22, 23, 24})});
  t.push_back({v + "sVoskzuvAreaListMarkFrameAnims", "s32", Words({33, 34, 35})});
  Bytes rects;
  AddRect(rects, 52, 75, 16, 47);
  for (uint8_t left : {100, 84, 68})
    for (uint8_t r = 0; r < 7; r++) AddRect(rects, (uint8_t)(24 * r), (uint8_t)(24 * r + 23), left, (uint8_t)(left + 15));
  AddRect(rects, 172, 191, 16, 47);
  AddRect(rects, 172, 191, 184, 203);
  AddRect(rects, 168, 191, 208, 231);
  AddRect(rects, 168, 191, 232, 255);
  AddRect(rects, 98, 121, 16, 47);
  AddRect(rects, 122, 144, 16, 47);
  AddRect(rects, 0, 0, 0, 0);
  AddRect(rects, 255, 0, 0, 0);
  t.push_back({a + "sVoskzuvAreaListTouchRects", "u8", rects});
  t.push_back({a + "sVoskzuvAreaListStateRunsList", "u32", Words({0, 0, 0, 1, 0, 0, 0, 0})});
  t.push_back({a + "sVoskzuvAreaListMarkDefaults", "u32", Words({3, 3, 3})});
}

void VoskzuvAreaListMembers(std::vector<Bytes> &m) {
  if (m.size() < 128) m.resize(128);
  m[115] = Screen((uint16_t)1);
  for (uint32_t f = 116; f <= 127; f++) m[f] = Screen((uint16_t)1);
}

}  // namespace m2kit
