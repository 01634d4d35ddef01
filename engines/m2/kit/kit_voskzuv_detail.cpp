// Engine M2's kit: the creature index detail's bars. The standard icons
// use the UI archive's mapping-2 animations (82: 26), whose pressed
// sequences 2, 6, 10, 12-14, 18, 22 and 26 play once; the page buttons,
// the place button and the form button are archive 157's own (palettes 3
// and 6, characters 13 and 16, cells 28 and 30, animations 45 and 47; the
// form page's buttons press 25, 26, 3 and 5 once). The head bar's title
// picture (157: 14), its screen (38) and title palettes
// (4); its titles are messages 179-183 of file 441.
//
// The General bar, y 168, each item 24 wide: info 8, map 36, cry 64, form
// 92, next 120, previous 148, check box 176, return 204, close 232.
//
// The info page's language buttons: button i at (24 + 40i, 140), touched
// in the 32 x 24 box around it, idle sequence 8 + i, pressed 20 (once);
// they stand for languages 1-5 and 7.
#include "m2_kit.h"

namespace m2kit {

namespace {

enum : uint32_t {
  ICON_CLOSE = 0, ICON_RETURN = 1, ICON_CHECK = 2, ICON_NEXT = 3, ICON_PREV = 4, ICON_FORM_R = 5, ICON_FORM_L = 6,
  ICON_INFO = 7, ICON_MAP = 8, ICON_VOICE = 9, ICON_FORM = 10, ICON_PLACE = 11, ICON_FORM_BUTTON = 12,
  KEY_B = 0x0002, KEY_X = 0x0400,
};

struct Row {
  uint32_t icon;
  int16_t x, y;
  uint16_t width;
  uint32_t trigger, touch;
};

Bytes Rows(std::initializer_list<Row> rows) {
  Bytes b;
  for (const Row &r : rows) {
    Add32(b, r.icon);
    Add16(b, (uint16_t)r.x);
    Add16(b, (uint16_t)r.y);
    Add16(b, r.width);
    Add16(b, 0);
    Add32(b, r.trigger);
    Add32(b, r.touch);
  }
  return b;
}

Bytes Positions(std::initializer_list<int16_t> xs, int16_t y) {
  Bytes b;
  for (int16_t x : xs) Add16(b, (uint16_t)x), Add16(b, (uint16_t)y);
  return b;
}

}  // namespace

void VoskzuvDetailTables(std::vector<Table> &t) {
  // active, inactive, push, sound, key, kind (1: the check box flips)
  Bytes icons;
  const uint32_t rows[7][6] = {{0, 1, 2, 1351, KEY_X, 0},   {4, 5, 6, 1351, KEY_B, 0},  {12, 12, 13, 1353, 0, 1},
                               {16, 17, 18, 1355, 0, 0},    {20, 21, 22, 1355, 0, 0},   {24, 25, 26, 1355, 0, 0},
                               {8, 9, 10, 1355, 0, 0}};
  for (const auto &r : rows) {
    for (int i = 0; i < 4; i++) Add16(icons, (uint16_t)r[i]);
    Add32(icons, r[4]);
    Add32(icons, r[5]);
  }
  t.push_back({"voskzuv_detail_touchbar_sVoskzuvDetailTbarIconData", "u16*4,u32*2", icons});
  const char *rowLayout = "u32,s16*2,u16*2,u32*2";
  t.push_back({"voskzuv_detail_touchbar_sVoskzuvDetailTouchbarGeneralIcons", rowLayout,
               Rows({{ICON_CLOSE, 232, 168, 24, 1, 10},
                     {ICON_RETURN, 204, 168, 24, 2, 11},
                     {ICON_CHECK, 176, 168, 24, 5, 14},
                     {ICON_FORM, 92, 168, 24, 9, 18},
                     {ICON_VOICE, 64, 168, 24, 8, 17},
                     {ICON_MAP, 36, 168, 24, 7, 16},
                     {ICON_INFO, 8, 168, 24, 6, 15},
                     {ICON_NEXT, 120, 168, 24, 3, 12},
                     {ICON_PREV, 148, 168, 24, 4, 13}})});
  t.push_back({"voskzuv_detail_touchbar_sVoskzuvDetailTouchbarMapIcons", rowLayout,
               Rows({{ICON_RETURN, 204, 168, 24, 19, 20}, {ICON_PLACE, 8, 168, 48, 27, 34}})});
  t.push_back({"voskzuv_detail_touchbar_sVoskzuvDetailTouchbarFormIcons", rowLayout,
               Rows({{ICON_RETURN, 204, 168, 24, 21, 28},
                     {ICON_FORM_R, 64, 168, 24, 22, 29},
                     {ICON_FORM_L, 8, 168, 24, 23, 30},
                     {ICON_FORM_BUTTON, 36, 168, 24, 26, 33},
                     {ICON_NEXT, 120, 168, 24, 24, 31},
                     {ICON_PREV, 148, 168, 24, 25, 32}})});
  // Without the form page the arrows move left by a button; in a habitat's
  // list the buttons close up over the map button and the check box.
  t.push_back({"voskzuv_detail_touchbar_sVoskzuvDetailTouchbarNoFormPositions", "s16",
               Positions({232, 204, 176, 148, 64, 36, 8, 92, 120}, 168)});
  t.push_back({"voskzuv_detail_touchbar_sVoskzuvDetailTouchbarModePositions", "s16",
               Positions({232, 204, 176, 64, 36, 148, 8, 92, 120}, 168)});
  t.push_back({"voskzuv_detail_touchbar_sVoskzuvDetailTouchbarSpeeds", "u32", Words({8, 4})});
  t.push_back({"voskzuv_detail_touchbar_sVoskzuvDetailTouchbarWaits", "u8", Bytes{0, 1}});
  t.push_back({"voskzuv_detail_touchbar_sVoskzuvDetailHeadbarTitlePalettes", "u32", Words({0, 1, 2, 3, 4})});
  Bytes buttons;
  const uint8_t languages[6] = {1, 2, 3, 4, 5, 7};
  for (uint8_t i = 0; i < 6; i++) {
    const uint8_t x = (uint8_t)(24 + 40 * i), y = 140;
    buttons.insert(buttons.end(), {x, y, (uint8_t)(x - 16), (uint8_t)(y - 12), 32, 24, (uint8_t)(8 + i), 20,
                                   languages[i]});
  }
  t.push_back({"voskzuv_detail_info_sVoskzuvDetailInfoLanguageButtons", "u8", buttons});
}

void VoskzuvDetailMembers(std::vector<Bytes> &m) {
  if (m.size() < 48) m.resize(48);
  // Palettes 0-3; the glow runs from colours 16-31 (red) to 48-63 (blue).
  std::vector<uint16_t> general(64, 0x4210);
  for (uint32_t i = 0; i < 16; i++) general[16 + i] = 0x001F, general[48 + i] = 0x7C00;
  m[3] = Palettes(general);
  std::vector<uint16_t> titles(5 * 16, 0);
  for (uint16_t p = 0; p < 5; p++) titles[p * 16 + 15] = (uint16_t)(0x0400 * (p + 1));
  m[4] = Palettes(titles);
  m[6] = Palettes(std::vector<uint16_t>(48, 0x2108));
  m[13] = ObjTiles(4, 2);
  m[16] = ObjTiles(4, 3);
  m[14] = romfix::G2dFile({romfix::G2dChar(16, 3, 3, Bytes(16 * 3 * 32, 0))});
  std::vector<uint16_t> head(32 * 24, 0);
  for (uint16_t i = 0; i < 48; i++) head[(i / 16) * 32 + i % 16] = i;
  m[38] = Screen(head);
  m[28] = m[30] = OneCell(1, 0);
  m[45] = Sequences(27, {4, 5, 6, 7, 20, 25, 26});
  m[47] = Sequences(9, {3, 5, 8});  // 3 and 5: the season arrows and the form buttons pressed
}

}  // namespace m2kit
