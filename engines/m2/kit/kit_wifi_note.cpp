// Engine M2's kit: the Wi-Fi notes: their texts (message file 418) and
// their tables: layers, areas, places, touch rectangles, the friend menu and
// the friend code's digits.
#include <array>
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {
std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
void Add16s(Bytes &b, int16_t v) { Add16(b, (uint16_t)v); }
}  // namespace

// "N<n>" for every message; 55 and 60 carry the code's three groups (words
// 1-3) and 12, 57 the friend's name (word 0).
Bytes WifiNoteMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 70; n++) texts.push_back(Chars("N" + std::to_string(n)));
  auto word = [](std::vector<uint16_t> &t, uint16_t slot) { t.insert(t.end(), {0xF000, 0x0100, 1, slot}); };
  for (int n : {12, 57}) word(texts[n], 0);
  for (int n : {55, 60})
    for (uint16_t s = 1; s <= 3; s++) {
      texts[n].push_back(' ');
      word(texts[n], s);
    }
  return romfix::MessageFile({texts});
}

void WifiNoteTables(std::vector<Table> &t) {
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"wifi_note_sWifiNoteVRAMConfig", "s32",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  // Main layers 0-3 (2 and 3 are 64 tiles wide for the page slide), sub 0.
  auto wide = [](uint8_t screenBase, uint8_t charBase, uint8_t priority) {
    Bytes h = Words({0, 0, 0x1000, 0});
    for (uint8_t b : {(uint8_t)3, (uint8_t)0, screenBase, charBase}) h.push_back(b);
    Add32(h, 0x4000);
    for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
    Add32(h, 0);
    return h;
  };
  Bytes layers;
  for (const Bytes &b : {LayerSetup(31, 0, 0), LayerSetup(30, 0, 1), wide(26, 1, 2), wide(24, 2, 3),
                         LayerSetup(31, 0, 0)})
    layers.insert(layers.end(), b.begin(), b.end());
  t.push_back({"wifi_note_sWifiNoteBGSetups", header, layers});
  t.push_back({"wifi_note_sWifiNoteFriendInfoTabX", "u8", Bytes(16, 0)});
  t.push_back({"wifi_note_sWifiNoteFriendInfoTabWidth", "u8", Bytes(16, 4)});
  // The shown page, the page to the right and the page to the left.
  Bytes areas;
  for (int16_t x : {0, 32, -32}) {
    Add16s(areas, x);
    Add16s(areas, 0);
    areas.push_back(32);
    areas.push_back(24);
  }
  t.push_back({"wifi_note_sWifiNoteScreenAreas", "u8", areas});
  // Info page: down arrow, up arrow, return, exit.
  Bytes info;
  AddRect(info, 160, 191, 0, 31);
  AddRect(info, 0, 31, 0, 31);
  AddRect(info, 168, 191, 192, 223);
  AddRect(info, 168, 191, 224, 255);
  info.push_back(0xFF);
  info.resize(20, 0);
  t.push_back({"wifi_note_sWifiNoteFriendInfoTouchRects", "u8", info});
  // Mode select: buttons at tile rows 5, 10, 15 (28 x 4 tiles from column 2), return, exit.
  Bytes select;
  for (uint8_t r : {5, 10, 15}) AddRect(select, r * 8, r * 8 + 31, 16, 239);
  AddRect(select, 168, 191, 192, 223);
  AddRect(select, 168, 191, 224, 255);
  select.push_back(0xFF);
  select.resize(24, 0);
  t.push_back({"wifi_note_sWifiNoteModeSelectTouchRects", "u8", select});
  Bytes windows;
  for (uint8_t i = 0; i < 10; i++)
    for (uint8_t v : {(uint8_t)(i % 2 ? 16 : 2), (uint8_t)(4 + 2 * (i / 2)), (uint8_t)14, (uint8_t)2}) windows.push_back(v);
  t.push_back({"wifi_note_sWifiNoteFriendInfoWindowRects", "u8", windows});
  // Friend list: the 8 places (14 x 4 tiles), return, exit, 4 tabs.
  Bytes list;
  for (uint8_t p = 0; p < 8; p++) {
    const uint8_t x = (uint8_t)((p / 4) * 14 + 2), y = (uint8_t)((p % 4) * 4 + 4);
    AddRect(list, y * 8, y * 8 + 31, x * 8, x * 8 + 111);
  }
  AddRect(list, 168, 191, 192, 223);
  AddRect(list, 168, 191, 224, 255);
  for (uint8_t k = 0; k < 4; k++) AddRect(list, 168, 191, k * 32, k * 32 + 31);
  list.push_back(0xFF);
  list.resize(60, 0);
  t.push_back({"wifi_note_sWifiNoteFriendListTouchRects", "u8", list});
  Bytes places;
  for (int16_t p = 0; p < 8; p++) {
    Add16s(places, (int16_t)((p / 4) * 14));
    Add16s(places, (int16_t)((p % 4) * 4 + 3));
    for (int i = 0; i < 3; i++) Add16s(places, 0);
  }
  t.push_back({"wifi_note_sWifiNoteFriendListPo", "u8", places});
  // Menu rows (label, step): a met friend: information, rename, delete,
  // back; known by code: code, rename, delete, back.
  Bytes menu = Words({14, 9, 15, 12, 16, 17, 17, 2, 18, 23, 15, 12, 16, 17, 17, 2});
  // The erase sprite (sequence 1) and the page marker over the tabs (2).
  for (const auto &sp : {std::array<int16_t, 3>{0, 0, 1}, std::array<int16_t, 3>{16, 176, 2}}) {
    Add16s(menu, sp[0]);
    Add16s(menu, sp[1]);
    Add16(menu, (uint16_t)sp[2]);
    menu.push_back(0);
    menu.push_back(0);
    menu.resize(menu.size() + 8, 0);
  }
  for (uint16_t c = '0'; c <= '9'; c++) Add16(menu, c);
  t.push_back({"wifi_note_sWifiNoteFriendListMenu", "u32*16,u8*32,u16*10", menu});
  t.push_back({"wifi_note_sWifiNoteFriendKeyDigitsMax", "u8", Bytes{12, 0, 0, 0}});
  Bytes mine;
  AddRect(mine, 168, 191, 192, 223);
  AddRect(mine, 168, 191, 224, 255);
  mine.push_back(0xFF);
  mine.resize(12, 0);
  t.push_back({"wifi_note_sWifiNoteMyCodeTouchRects", "u8", mine});
  // The page contents' surface: the lower screen, no culling (the slide
  // moves it off).
  Bytes surface;
  for (int16_t v : {0, 0, 256, 192}) Add16s(surface, v);
  Add32(surface, 0);
  Add32(surface, 2);
  t.push_back({"wifi_note_sWifiNoteSurfaceSetup", "s16*4,u32*2", surface});
  // Down and up arrows (sequences 10, 11), return (9's rest frame is
  // sequence 1) and exit (0) on the touch bar.
  Bytes buttons;
  const int16_t bx[4] = {16, 48, 208, 240}, by[4] = {180, 180, 180, 180};
  const uint16_t bs[4] = {10, 11, 1, 0};
  for (int i = 0; i < 4; i++) {
    Add16s(buttons, bx[i]);
    Add16s(buttons, by[i]);
    Add16(buttons, bs[i]);
    buttons.push_back(0);
    buttons.push_back(0);
  }
  t.push_back({"wifi_note_sWifiNoteButtonSetups", "s16*2,u16,u8*2", buttons});
  t.push_back({"wifi_note_sWifiNoteScreenFiles", "u32", Words({8, 9})});
  // The information page's: its background over BG 0 (9), its panel on
  // BG 2 (10), the main background back on BG 0 when leaving (5), a spare
  // (11).
  t.push_back({"wifi_note_sWifiNoteFriendInfoScreenFiles", "u32", Words({9, 10, 5, 11})});
  // The information page's clearing areas: the character offset of each
  // area's windows, and per group its count and 4-byte rectangles (x, y,
  // width, height in tiles), ten places per group.
  t.push_back({"wifi_note_sWifiNoteFriendInfoCharOffsets", "s32", Words({1, 1 + 26 * 18, 1 + 26 * 18})});
  t.push_back({"wifi_note_sWifiNoteFriendInfoWindowCounts", "u8", Bytes{10, 10, 10, 0, 0, 0, 0, 0}});
  for (int g = 0; g < 8; g++) {
    Bytes rects;
    for (uint8_t i = 0; i < 10 && g < 3; i++)
      for (uint8_t v : {(uint8_t)(i % 2 ? 16 : 2), (uint8_t)(4 + 2 * (i / 2)), (uint8_t)14, (uint8_t)2}) rects.push_back(v);
    rects.resize(40, 0);
    t.push_back({"wifi_note_sWifiNoteFriendInfoRects" + std::to_string(g), "u8", rects});
  }
}

// Archive 62, the notes' graphics: the BG palettes (0, six lines of
// numbered colours), the BG characters (3) and the screens of the main and
// the sub screen (5: tile 1 in palette 1; 14: tile 2 in palette 2) and the
// mode select's buttons (13: tile 2).
romfix::File WifiNoteArchive() {
  std::vector<Bytes> m(17);
  std::vector<uint16_t> colours(16 * 6);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(0x100 + i);
  m[0] = Palettes(colours);
  m[3] = Tiles({0, 1, 2});
  m[5] = Screen((uint16_t)(1 | 1 << 12));
  m[14] = Screen((uint16_t)(2 | 2 << 12));
  m[13] = Screen((uint16_t)2);
  // The sprites: palette (1), characters (4), cells (15) and animations
  // (16: the frame 0, the erase effect 1, played once, the page markers
  // 2-5); the page marker's blinking colours (2: 0x200 + i); the list's
  // page background (8: tile 1) and the information page's (9: tile 2),
  // both in palette 1.
  m[1] = Palettes(std::vector<uint16_t>(16, 0x1F));
  m[4] = ObjTiles(4, 1);
  m[15] = OneCell(1, 0);
  m[16] = Sequences(6, {1});
  std::vector<uint16_t> marker(32);
  for (uint32_t i = 0; i < marker.size(); i++) marker[i] = (uint16_t)(0x200 + i);
  m[2] = Palettes(marker);
  m[8] = Screen((uint16_t)(1 | 1 << 12));
  m[9] = Screen((uint16_t)(2 | 1 << 12));
  m[6] = Screen((uint16_t)(2 | 2 << 12));  // the own code page
  m[10] = Screen((uint16_t)(1 | 3 << 12));
  m[11] = Screen((uint16_t)0);
  return {ArchivePath(62), romfix::Varc(m)};
}

}  // namespace m2kit
