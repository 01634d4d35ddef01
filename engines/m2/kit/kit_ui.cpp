// Engine M2's kit: the interface's tables.
#include "m2_kit.h"

namespace m2kit {
namespace {

// The menu cursor: an arrow in colours 1 (edge) and 2 (inside), never 15.
Bytes MenuCursor() {
  static const char *const rows[8] = {"1.......", "11......", "121.....", "1221....",
                                      "121.....", "11......", "1.......", "........"};
  Bytes b;
  for (const char *r : rows)
    for (int x = 0; x < 8; x += 2) {
      auto px = [&](int i) { return r[i] == '.' ? 0 : r[i] - '0'; };
      b.push_back((uint8_t)(px(x) | px(x + 1) << 4));
    }
  return b;
}

// The message wait cursor: a 16 x 16 picture whose rows 2-8, columns 0-9
// hold a downward arrow in colour 1 with a colour-2 edge.
Bytes WaitCursor() {
  static const char *const rows[7] = {"2222222222", ".21111112.", "..211112..", "...2112...",
                                      "....22....", "..........", ".........."};
  Bytes b(128, 0);
  for (int y = 0; y < 7; y++)
    for (int x = 0; x < 10; x++) {
      const int v = rows[y][x] == '.' ? 0 : rows[y][x] - '0';
      const int row = y + 2, at = ((row / 8) * 2 + x / 8) * 32 + (row % 8) * 4 + (x % 8) / 2;
      b[at] = (uint8_t)(b[at] | (x & 1 ? v << 4 : v));
    }
  return b;
}

} // namespace

// The interface's tables: cursors, the information bar, the touch bar, the
// two-choice menu, frame lists, wipes, the radar, the film studio's
// download slots and countries.
void UiTables(std::vector<Table> &t) {
  t.push_back({"bmp_menu_list_sBmpCursorPixels", "u8", MenuCursor()});
  t.push_back({"key_cursor_sKeyCursorPixels", "u8", WaitCursor()});
  {
    // The information bar: indicator characters off and on, two colours a
    // state, battery characters by icon and the successor's icon by level.
    t.push_back({"info_win_sWirelessTiles", "u16", U16s({64, 67})});
    t.push_back({"info_win_sWirelessColors", "u16", U16s({0x0000, 0x4210, 0x7C00, 0x03E0})});
    t.push_back({"info_win_sWifiTiles", "u16", U16s({96, 102})});
    t.push_back({"info_win_sWifiColors", "u16", U16s({0x0000, 0x4210, 0x001F, 0x7FFF})});
    t.push_back({"info_win_sSignalColors", "u16", U16s({0x2108, 0x4210, 0x7FE0, 0x7FFF})});
    t.push_back({"info_win_sBatteryColor", "u16", U16s({0x03FF})});
    t.push_back({"info_win_sBatteryChars", "u16", U16s({128, 130, 132, 134, 136, 138})});
    t.push_back({"info_win_sBatteryIconMap", "u8", Bytes{0, 1, 2, 3, 4, 5}});
  }
  {
    // The touch bar's built-in icons: sequences normal, inactive, pressed,
    // on; sound; key; press (0) or toggle (1). Kind 6 toggles.
    Bytes b;
    for (uint32_t k = 0; k < 7; k++) {
      Bytes r = U16s({4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3, 1356 + k, 0});
      for (uint32_t v : {k == 0 ? 0x0002u : 0u, k == 6 ? 1u : 0u}) Add32(r, v);
      b.insert(b.end(), r.begin(), r.end());
    }
    t.push_back({"touch_bar_sTouchBarIconKinds", "u16*6,u32*2", b});
  }
  // The two-choice menu: the flash (frame, palette), its buttons' touch
  // rectangles, the cursor's base per button and its corners' offsets.
  t.push_back({"two_choice_menu_sTwoChoiceFlash", "u16",
               U16s({0, 0, 1, 1, 3, 2, 5, 1, 7, 2, 9, 1, 11, 2, 13, 1, 15, 2, 17, 0})});
  t.push_back({"two_choice_menu_sTwoChoiceTouch", "u8", Bytes{40, 87, 8, 247, 88, 135, 8, 247, 255}});
  t.push_back({"two_choice_menu_sTwoChoiceCursorBase", "u8", Bytes{8, 40, 8, 88}});
  t.push_back({"two_choice_menu_sTwoChoiceCursorOffset", "u8", Bytes{0, 0, 232, 0, 0, 40, 232, 40}});
  // The frame list's flick thresholds: a decreasing set per drag frame count.
  {
    Bytes b;
    for (uint32_t count = 0; count < 6; count++)
      for (uint32_t level = 0; level < 6; level++) b.push_back((uint8_t)(48 - 8 * level + 4 * count));
    t.push_back({"frame_list_sFlickThresholds", "u8", b});
  }
  // The wipes' rectangles: start x1 y1 x2 y2, end, window, inside and
  // outside planes, cover at the end. A shrinking or growing window that
  // shows the picture (In kinds reveal it, Out kinds hide it) or the backdrop.
  const struct {
    const char *name;
    Bytes b;
  } rects[] = {{"wipe_rect_WipeFunc_ShrinkLeftOut_param", {0, 0, 255, 192, 0, 0, 0, 192, 0, 63, 32, 1}},
               {"wipe_rect_WipeFunc_GrowRightIn_param", {0, 0, 0, 192, 0, 0, 255, 192, 0, 63, 32, 0}},
               {"wipe_rect_WipeFunc_GrowRightOut_param", {0, 0, 0, 192, 0, 0, 255, 192, 0, 32, 63, 1}},
               {"wipe_rect_WipeFunc_ShrinkLeftIn_param", {0, 0, 255, 192, 0, 0, 0, 192, 0, 32, 63, 0}}};
  for (const auto &r : rects) t.push_back({r.name, "u8", r.b});
  // The line patterns: one range each, Out kinds cover at the end.
  for (const char *kind : {"LinesDownOut", "LinesDownIn", "LinesUpOut", "LinesUpIn"}) {
    Bytes b = Words({0});
    Add16(b, 1);
    Add16(b, std::string(kind).find("Out") != std::string::npos ? 1 : 0);
    t.push_back({std::string("wipe_line_WipeFunc_") + kind + "_pattern", "ptr,u16*2", b});
  }
  // The circles: radius 200 to 0 (Out) or 0 to 200 (In) about the screen's
  // centre, window 0 showing the picture inside.
  for (bool out : {true, false}) {
    Bytes b;
    for (uint16_t v : {out ? 200 : 0, out ? 0 : 200, 128, 96}) Add16(b, v);
    for (uint8_t v : {uint8_t(0), uint8_t(63), uint8_t(32), uint8_t(out ? 1 : 0)}) b.push_back(v);
    t.push_back({out ? "wipe_line_WipeFunc_CircleOut_param" : "wipe_line_WipeFunc_CircleIn_param", "s16*4,u8*4", b});
  }
  // The radar's special creatures: word 0x100 + n, bit 1 << n, species
  // 480 + n, form n % 2, third byte n.
  {
    Bytes b;
    for (uint32_t n = 0; n < 8; n++) {
      Add32(b, 0x100 + n);
      Add32(b, 1u << n);
      Add16(b, (uint16_t)(480 + n));
      b.push_back((uint8_t)(n % 2));
      b.push_back((uint8_t)n);
    }
    t.push_back({"somnar_world_sVoskel", "u32*2,u16,u8*2", b});
  }
  // The film studio's download slots: extra images 9 to 16.
  {
    Bytes b;
    for (uint32_t slot = 0; slot < 8; slot++) Add32(b, 9 + slot);
    t.push_back({"zuridovu_save_sSlotExtraBlocks", "u32", b});
  }
  // Countries: codes 1 to 130 may be chosen. Subdivided entry i is country
  // 21 + 5i (entry 0 country 1, entry 11 the home country 105), its region
  // names in file 400 + i, place data i (entry 18: 19); entries 1 to 15 have the order
  // lists, in their order, and as many regions as their list has codes
  // minus one; the others four regions and no list. List k holds k + 1,
  // k + 2, ...
  {
    static const struct {
      const char *name;
      uint32_t size;
    } kLists[] = {{"argentina_provinces_list", 24}, {"brazil_states_list", 27},   {"canada_provinces_list", 13},
                  {"china_provinces_list", 33},     {"germany_states_list", 16},  {"spain_communities_list", 17},
                  {"france_regions_list", 22},      {"uk_regions_list", 12},      {"india_states_list", 35},
                  {"italy_regions_list", 20},       {"japan_prefectures_list", 50}, {"norway_counties_list", 22},
                  {"poland_provinces_list", 16},    {"sweden_county_list", 21},   {"state_number_list", 51}};
    Bytes selectable, entries;
    for (uint32_t c = 1; c <= 130; c++) selectable.push_back((uint8_t)c);
    for (uint32_t i = 0; i < 19; i++) {
      const uint32_t length = i >= 1 && i <= 15 ? kLists[i - 1].size : 0;
      entries.push_back((uint8_t)(i == 0 ? 1 : i == 11 ? 105 : 21 + 5 * i));
      entries.push_back((uint8_t)(i == 18 ? 19 : i));  // member 18 of the place data holds the countries
      Add16(entries, (uint16_t)(400 + i));
      for (int k = 0; k < 8; k++) entries.push_back(0);  // unused, then the program's pointer
      entries.push_back((uint8_t)length);
      entries.push_back((uint8_t)(length ? length - 1 : 4));
      for (int k = 0; k < 6; k++) entries.push_back(0);
    }
    t.push_back({"country_gSelectableCountries", "u8", selectable});
    t.push_back({"country_sSubdividedCountries", "u8*2,u16,u8*4,ptr,u8*8", entries});
    for (uint32_t k = 0; k < 15; k++) {
      Bytes list;
      for (uint32_t j = 0; j < kLists[k].size; j++) list.push_back((uint8_t)(k + 1 + j));
      t.push_back({std::string("country_") + kLists[k].name, "u8", list});
    }
  }
}

} // namespace m2kit
