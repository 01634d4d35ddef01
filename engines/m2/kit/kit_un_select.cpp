// Engine M2's kit: the visitors' tower's floor selection: its frame, list
// and touch bar tables, the country of each floor, archive 190 and message
// file 436 of archive 2.
#include <cstring>
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> UnSelectAscii(const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); }

void UnSelectFrameTables(std::vector<Table> &t) {
  // Main BG on A, textures on B with their palettes on F, sub BG on C,
  // sprites on E (main) and D (sub).
  t.push_back({"app_graphic_sUnSelectVRAMConfig", "s32*12",
               Words({0x01, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x02, 0x20, 0x10, 0x10})});
  t.push_back({"app_graphic_sUnSelectLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  // Main BG0 the message, BG1 the touch bar and menu, BG2 the list, BG3 the
  // tower; sub BG0 the title, BG2 the list's copy, BG3 the tower.
  Bytes layers;
  struct Row {
    uint32_t layer;
    uint8_t screen, chars, priority;
    bool big;
  };
  for (const Row &r : {Row{0, 31, 0, 0, false}, Row{1, 30, 1, 1, false}, Row{2, 29, 4, 2, true},
                       Row{3, 28, 2, 3, false}, Row{4, 31, 0, 0, false}, Row{6, 29, 4, 2, true},
                       Row{7, 28, 2, 3, false}}) {
    Add32(layers, r.layer);
    Bytes h = LayerSetup(r.screen, r.chars, r.priority);
    if (r.big) Put16(h, 20, 0), Put16(h, 22, 1);  // 64 KB of characters for the rows
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  t.push_back({"app_graphic_sUnSelectBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  // The upper screen's surface on top, the lower's below it: the tower's
  // markers count down both screens as one column.
  Bytes clact = ClActSetup(0);
  Put16(clact, 2, 192);
  t.push_back({"app_graphic_sUnSelectClActSetup", "s16*4,u8*4,u32,u16*6", clact});
  t.push_back({"app_graphic_sUnSelectCameraPosition", "s32*3", Words({0, 0x8000, 0x40000})});
  t.push_back({"app_graphic_sUnSelectCameraUpVector", "s32*3", Words({0, 0x1000, 0})});
  t.push_back({"app_graphic_sUnSelectCameraTarget", "s32*3", Words({0, 0, 0})});
  Bytes lights;
  for (int i = 0; i < 4; i++) {
    const Bytes l = U16s({0, (uint32_t)(uint16_t)-0x1000, 0, 0x7FFF});
    lights.insert(lights.end(), l.begin(), l.end());
  }
  t.push_back({"app_graphic_sUnSelectLights", "s16*3,u16", lights});
}

}  // namespace

// Item i is the floor 131 - i of country 2 + i (the first floor's country
// is 2, the last's 131).
uint32_t UnSelectKitCountry(uint32_t item) { return 2 + item; }

void UnSelectTables(std::vector<Table> &t) {
  UnSelectFrameTables(t);
  Bytes countries;
  for (uint32_t i = 0; i < 130; i++) Add32(countries, UnSelectKitCountry(i));
  t.push_back({"un_select_sUnSelectCountries", "u32", countries});
  // Rows of 28 x 5 cells from x 1 on main BG2, copied on sub BG2; four to a
  // page; text in the font's palette 14; row frames 0 (met) and 1.
  Bytes setup;
  for (uint8_t b : {2, 6, 1, 0, 28, 5, 1, 0, 26, 5, 14, 8, 8, 6, 4, 3, 2, 2, 0, 0}) setup.push_back(b);
  Add16(setup, 0);
  Add16(setup, 2);
  setup.push_back(0);
  setup.push_back(4);
  setup.resize(44, 0);
  t.push_back({"un_select_sUnSelectListSetup", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", setup});
  // Touching a row (x 8-231) chooses it; the scroll bar beside it.
  Bytes touch;
  AddRect(touch, 0, 159, 8, 231);
  Add32(touch, 0);
  AddRect(touch, 8, 160, 240, 255);
  Add32(touch, 1);
  AddRect(touch, 255, 0, 0, 0);
  Add32(touch, 0);
  touch.resize(88, 0);
  t.push_back({"un_select_sUnSelectListTouch", "u8*4,s32", touch});
  // The return icon (1) and the two arrows (4, 5) of the bar.
  Bytes icons;
  for (int32_t id : {1, 4, 5}) {
    Add32(icons, (uint32_t)id);
    Add16(icons, id == 1 ? 232 : id == 4 ? 8 : 32);
    Add16(icons, 168);
    for (int i = 0; i < 8; i++) Add16(icons, 0);  // resources, sequences, padding
    Add32(icons, 0);
    Add32(icons, 0);
  }
  t.push_back({"un_select_sUnSelectBarIcons", "s32,s16*2,u16*8,s32*2", icons});
}

// Archive 190: the tower's column (0: a first character, then one for each
// four floors), seven BG palettes (1), the list's tiles (2), the two row
// frames (3, 4), the screens (5, 6, 13), the sprites (8-11) and the title's
// tiles (12).
Bytes UnSelectArchive() {
  std::vector<Bytes> m(14);
  // Every pixel of the column colour 1: a floor painted out reads 0xFF.
  m[0] = romfix::G2dFile({romfix::G2dChar(1, 34, 3, Bytes(32 * 34, 0x11))});
  std::vector<uint16_t> colours(7 * 16, 0);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(i * 0x0421 & 0x7FFF);
  m[1] = Palettes(colours);
  m[2] = Tiles({0, 1});
  m[3] = Screen(1);
  m[4] = Screen(1);
  m[5] = Screen(1);
  m[6] = Screen(1);
  m[13] = Screen(1);
  m[8] = Sequences(4, {});
  m[9] = OneCell(1, 0);
  m[10] = ObjTiles(4, 1);
  m[11] = Palettes({0, 0x7FFF, 0x001F});
  m[12] = Tiles({0, 1});
  return romfix::Varc(m);
}

// File 436: the country names "C<code>" at their codes, then the title,
// the question (word 0, the country), yes, no, the floor label (word 2),
// the unknown name, the same-floor notice and the lowest floor's label.
void UnSelectMessageFiles(std::vector<Bytes> &members) {
  if (members.size() <= 436) members.resize(437);
  std::vector<std::vector<uint16_t>> texts(241);
  for (uint32_t c = 0; c < 233; c++) texts[c] = UnSelectAscii(("C" + std::to_string(c)).c_str());
  auto withWord = [](const char *before, uint16_t slot) {
    std::vector<uint16_t> t = UnSelectAscii(before);
    for (uint16_t v : {0xF000, 0x0100, 1, (int)slot}) t.push_back(v);
    return t;
  };
  texts[233] = UnSelectAscii("Tower");
  texts[234] = withWord("Go to ", 0);
  texts[235] = UnSelectAscii("Yes");
  texts[236] = UnSelectAscii("No");
  texts[237] = withWord("F", 2);
  texts[238] = UnSelectAscii("???");
  texts[239] = UnSelectAscii("You are here");
  texts[240] = withWord("Lowest F", 2);
  members[436] = romfix::MessageFile({texts});
}

}  // namespace m2kit
