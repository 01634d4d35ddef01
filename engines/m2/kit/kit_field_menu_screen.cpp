// Engine M2's kit: the field's lower screen and the field menu: the layer
// set-ups, the menu's tables, the field-menu archive (70) with the upper
// screen's backdrop, the common UI archive's touch bar and bottom bar (82)
// and the labels' names (message file 38).
#include <string>

#include "kit_font.h"
#include "m2_kit.h"

namespace m2kit {

// A 16-colour text layer of 256 x 256 pixels: screen block (2 KB units),
// character block (16 KB units), priority.
Bytes LayerSetup(uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

void AddRect(Bytes &b, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right) {
  for (uint8_t v : {top, bottom, left, right}) b.push_back(v);
}

namespace {

std::vector<uint16_t> Ascii(const char *s) {
  std::vector<uint16_t> t;
  for (; *s; s++) t.push_back((uint16_t)*s);
  return t;
}

} // namespace

// n tiles of 16 colours, each filled with one colour index.
Bytes Tiles(std::initializer_list<uint8_t> colours) {
  Bytes pixels;
  for (uint8_t c : colours) pixels.insert(pixels.end(), 32, (uint8_t)(c * 0x11));
  return romfix::G2dFile({romfix::G2dChar(1, (uint16_t)colours.size(), 3, pixels)});
}

Bytes Palettes(const std::vector<uint16_t> &colours) { return romfix::G2dFile({romfix::G2dPltt(3, colours)}); }

// A 32 x 24 screen of tile t everywhere.
Bytes Screen(uint16_t t) { return romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, t))}); }
Bytes Screen(const std::vector<uint16_t> &entries) { return romfix::G2dFile({romfix::G2dScrn(256, 192, 0, entries)}); }

// Cells: one object of 8 x 8 (size 0) or 16 x 16 (size 1) centred on the
// actor, its characters from 0 in palette p.
Bytes OneCell(uint16_t size, uint16_t palette) {
  const uint16_t half = size ? 8 : 4;
  const uint16_t y = (uint16_t)((256 - half) & 0xFF), x = (uint16_t)((512 - half) & 0x1FF);
  return romfix::G2dFile({romfix::G2dCebk({{0, {{{y, (uint16_t)(x | size << 14), (uint16_t)(palette << 12)}}}}})});
}

// Animations: n looping sequences of cell 0, except the ones listed, which
// play 3 frames once and end.
Bytes Sequences(uint32_t n, std::initializer_list<uint32_t> once) {
  std::vector<romfix::G2dSequence> seqs;
  for (uint32_t i = 0; i < n; i++) {
    bool single = false;
    for (uint32_t o : once) single = single || o == i;
    seqs.push_back(single ? romfix::G2dSequence{1, 0, {{0, 3}}} : romfix::G2dSequence{2, 0, {{0, 4}}});
  }
  return romfix::G2dFile({romfix::G2dAbnk(seqs)});
}

TextPicture TextPictureOf(std::initializer_list<TextLine> lines) {
  Bytes pixels(64, 0);
  for (size_t i = 32; i < 64; i++) pixels[i] = 0x33;  // tile 1, the paper
  std::vector<uint16_t> entries(32 * 24, 1);
  uint16_t next = 2;
  for (const TextLine &line : lines) {
    const uint32_t n = (uint32_t)std::string(line.text).size();
    const uint32_t left = line.left != TextLine::kCentred ? line.left : n < 32 ? (32 - n) / 2 : 0;
    for (uint32_t k = 0; k < n && left + k < 32 && line.row + 1 < 24; k++) {
      const uint32_t g = KitGlyphOf((uint8_t)line.text[k]);
      for (uint32_t half = 0; half < 2; half++) {
        for (uint32_t y = 0; y < 8; y++)
          for (uint32_t x = 0; x < 8; x += 2) {
            auto colour = [&](uint32_t px) {
              const uint8_t v = KitGlyphPixel(g, px, half * 8 + y);
              return (uint8_t)(v ? v : 3);
            };
            pixels.push_back((uint8_t)(colour(x) | colour(x + 1) << 4));
          }
        entries[(line.row + half) * 32 + left + k] = next++;
      }
    }
  }
  return {romfix::G2dFile({romfix::G2dChar(1, next, 3, pixels)}), entries};
}

Bytes ObjTiles(uint32_t n, uint8_t colour) {
  Bytes pixels(32 * n, (uint8_t)(colour * 0x11));
  return romfix::G2dFile({romfix::G2dChar(1, (uint16_t)n, 3, pixels)});
}

// The menu's layers on the lower screen, all 16-colour text layers of
// 256 x 256: 4 (the bar and the information bar, in front) on screen block
// 15 with the characters from 0; 5 (the buttons) on block 14 and 7 (the
// frame, at the back) on block 12 with the buttons' characters from 0 too
// (their tile 0 is clear); 6 (the labels) on block 13 with its characters
// from 16 KB.
void FieldMenuScreenTables(std::vector<Table> &t) {
  t.push_back({"field_subscreen_sFieldMenuBGSetup", "s32*2,u32*2,u8*4,u32,u8*4,s32", LayerSetup(15, 0, 0)});
  // The items of each menu type, slot by slot: 6 items and nothing in the
  // bottom slot, except type 2 (5 items), type 1 (4 items) and type 3, which
  // a new game shows (4 items and empty slots, the bottom one too).
  const std::vector<std::vector<uint32_t>> items = {{1, 2, 3, 4, 5, 6, 0}, {1, 3, 4, 5, 0, 0, 0},
                                                    {1, 2, 3, 4, 5, 0, 0}, {3, 4, 5, 2, 7, 7, 7},
                                                    {1, 2, 3, 4, 5, 6, 0}, {1, 2, 3, 4, 5, 6, 0},
                                                    {1, 2, 3, 4, 5, 6, 0}};
  Bytes rows;
  for (const auto &r : items)
    for (uint32_t v : r) Add32(rows, v);
  t.push_back({"field_menu_screen_FIELD_MENU_ITEMS", "u32", rows});
  t.push_back({"field_menu_screen_FIELD_MENU_SCREEN_FILES", "u32", Words({18, 19, 20, 21, 22, 23, 26})});
  t.push_back({"field_menu_screen_FIELD_MENU_NAME_MESSAGES", "u16", U16Run(16, 0)});
  Bytes icons;
  for (uint32_t i = 0; i < 11; i++)
    for (uint32_t v : {12u, 28u, 39u}) Add32(icons, v);
  t.push_back({"field_menu_screen_FIELD_MENU_ICON_FILES", "u32", icons});
  Bytes names, coords;
  for (uint8_t i = 0; i < 6; i++) {
    // Right of the button's icon, which covers columns 4-5 (20-21).
    for (uint8_t b : {(uint8_t)(i % 2 ? 23 : 7), (uint8_t)(5 + 6 * (i / 2))}) names.push_back(b);
    for (uint8_t b : {(uint8_t)(i % 2), (uint8_t)(i / 2)}) coords.push_back(b);
  }
  for (uint8_t b : {(uint8_t)12, (uint8_t)21}) names.push_back(b);
  for (uint8_t b : {(uint8_t)0, (uint8_t)3}) coords.push_back(b);
  t.push_back({"field_menu_screen_FIELD_MENU_NAME_WINDOW_POSITIONS", "u8", names});
  t.push_back({"field_menu_screen_FIELD_MENU_SLOT_COORDINATES", "u8", coords});
  // The cursor's colours: red to yellow, and blue to cyan.
  Bytes ends;
  for (uint32_t v : {31u, 0u, 0u, 31u, 31u, 0u, 0u, 0u, 31u, 0u, 31u, 31u}) Add32(ends, v);
  t.push_back({"field_menu_screen_sCursorColorEndpoints", "s32", ends});
  // Cursor moves for 4, 5 and 6 items: positions 0-7, up, down, left, right.
  // 255 and 254 go to rows 2 and 1 in the same column, 6 to the bottom row.
  const uint8_t moves[3][8][4] = {
      {{0, 2, 0, 1}, {1, 3, 0, 1}, {0, 6, 2, 3}, {1, 6, 2, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {254, 6, 6, 6}, {254, 7, 7, 7}},
      {{0, 2, 0, 1}, {1, 3, 0, 1}, {0, 4, 2, 3}, {1, 6, 2, 3}, {2, 6, 4, 4}, {5, 5, 5, 5}, {4, 6, 6, 6}, {3, 7, 7, 7}},
      {{0, 2, 0, 1}, {1, 3, 0, 1}, {0, 4, 2, 3}, {1, 5, 2, 3}, {2, 6, 4, 5}, {3, 6, 4, 5}, {255, 6, 6, 6}, {255, 7, 7, 7}},
  };
  t.push_back({"field_menu_screen_FIELD_MENU_CURSOR_MOVES", "u8", Bytes(&moves[0][0][0], &moves[0][0][0] + 96)});
  // Touch: each button's 112 x 40 pixels, and the return button's corner.
  Bytes rects;
  for (uint32_t i = 0; i < 6; i++) {
    const uint32_t y = 44 + 48 * (i / 2), x = i % 2 ? 136 : 8;
    for (uint32_t v : {y - 20, y + 19, x, x + 111}) rects.push_back((uint8_t)v);
  }
  for (uint8_t b : {(uint8_t)156, (uint8_t)191, (uint8_t)208, (uint8_t)255, (uint8_t)255, (uint8_t)0, (uint8_t)0,
                    (uint8_t)0})
    rects.push_back(b);
  t.push_back({"field_menu_screen_FIELD_MENU_TOUCH_RECTS", "u8", rects});
  Bytes bg5 = LayerSetup(14, 0, 2);
  for (int i = 0; i < 3; i++) Add32(bg5, 0);
  t.push_back({"field_menu_screen_sFieldMenuBG5Setup", "s32*2,u32*2,u8*4,u32,u8*4,s32,u32*3", bg5});
  Bytes bg6 = LayerSetup(13, 1, 1);
  Put16(bg6, 20, 0x2000);  // its characters take 8 KB
  t.push_back({"field_menu_screen_sFieldMenuBG6Setup", "s32*2,u32*2,u8*4,u32,u8*4,s32", bg6});
  t.push_back({"field_menu_screen_sFieldMenuBG7Setup", "s32*2,u32*2,u8*4,u32,u8*4,s32", LayerSetup(12, 0, 3)});
}

// Archive 70. The backdrop behind the menu on the upper screen: palette 0
// (a dark blue at colour 1), a clear tile and one of colour 1 (member 4)
// and a screen with bands of the second in palette 10 along the top and
// the bottom (member 17). The lower screen: its palettes (member 1 in
// Morvane 2, 0 in Lunvane 2: palette 0 for the buttons, 13 for the labels),
// the buttons' clear tile, face and frame tiles (3), a screen of buttons per
// menu type (18-23, 26) and the frame's screen (16); the cursor's 11 object
// palettes (2), its tile (15), cells (31) and animations (42: sequence 1
// plays once); the icons' characters, cells and animations (12, 28, 39, and
// for a female player's items 2 and 3 and for item 8 the fixed ones).
Bytes FieldMenuArchive() {
  std::vector<Bytes> m(43);
  std::vector<uint16_t> lower(16 * 16, 0);
  lower[1] = 0x4E73, lower[2] = 0x1084;
  lower[13 * 16 + 1] = 0x0842, lower[13 * 16 + 2] = 0x6F7B;  // dark letters on the light face
  m[0] = Palettes({0, 0x2840, 0x4E73, 0x1084, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  m[1] = Palettes(lower);
  // Lunvane 2 reads member 0 for the lower screen, so it takes the lower
  // screen's colours after the backdrop's first palette.
  {
    std::vector<uint16_t> both = lower;
    both[0] = 0, both[1] = 0x2840;
    m[0] = Palettes(both);
  }
  m[3] = Tiles({0, 1, 2});
  m[4] = Tiles({0, 1});
  {
    std::vector<uint16_t> band(32 * 24, 0);
    for (uint32_t row : {0u, 1u, 22u, 23u})
      for (uint32_t col = 0; col < 32; col++) band[row * 32 + col] = 1 | 10 << 12;
    m[17] = Screen(band);
  }
  m[16] = Screen(2);
  for (uint32_t type = 0; type < 7; type++) {
    std::vector<uint16_t> buttons(32 * 24, 0);
    for (uint32_t slot = 0; slot < 6; slot++)
      for (uint32_t row = 3 + 6 * (slot / 2); row < 8 + 6 * (slot / 2); row++)
        for (uint32_t col = slot % 2 ? 17 : 1; col < (slot % 2 ? 31u : 15u); col++) buttons[row * 32 + col] = 1;
    m[type < 6 ? 18 + type : 26] = Screen(buttons);
  }
  std::vector<uint16_t> cursor(16 * 11, 0);
  for (uint32_t p = 0; p < 11; p++) cursor[p * 16 + 1] = 0x7FFF, cursor[p * 16 + 2] = 0x03E0, cursor[p * 16 + 3] = 0x7C1F;
  cursor[10 * 16 + 15] = 0x001F;
  m[2] = Palettes(cursor);
  m[15] = ObjTiles(1, 1);
  m[31] = OneCell(0, 10);
  m[42] = Sequences(2, {1});
  for (uint32_t c : {12u, 8u, 11u, 14u}) m[c] = ObjTiles(4, c == 12 || c == 11 ? 2 : 3);
  for (uint32_t c : {28u, 24u, 27u, 30u}) m[c] = OneCell(1, 0);
  for (uint32_t a : {39u, 35u, 38u, 41u}) m[a] = Sequences(2, {});
  return romfix::Varc(m);
}

// Archive 82, the common UI archive: the touch bar's two object palettes
// (19), tile (20), cells (21) and animations (24: sequence 8, pressed,
// plays once, and the built-in icons' from kind 2 on), and the bottom bar's palette (27), a clear and a white tile
// (28) and its screen (29: white rows 21-23).
Bytes FieldMenuUiArchive() {
  std::vector<Bytes> m(30);
  std::vector<uint16_t> bar(32, 0);
  bar[1] = 0x7FFF, bar[17] = 0x7FE0;
  m[19] = Palettes(bar);
  m[20] = ObjTiles(4, 1);
  m[21] = OneCell(1, 0);
  // 9: the back button's press, played once; 10-27 the built-in icons'
  // sequences from kind 2 on, their presses (10, 14, ... 26) once.
  m[24] = Sequences(28, {2, 6, 8, 9, 10, 14, 18, 22, 26});
  // The same cells for the other two character mapping modes; mode 2's
  // animations hold every built-in icon's sequences, the pressed ones
  // (2, 6, ... 26) playing once, and the back button's (8); the bag's
  // buttons press with 8 and 9 and its arrows with 12 and 13, once too, and
  // the storage box's summary and search buttons with 1, the status
  // screen's arrows with 10 and 11.
  m[22] = m[23] = m[21];
  m[25] = m[24];
  m[26] = Sequences(28, {1, 2, 6, 8, 9, 10, 11, 12, 13, 14, 18, 22, 26});
  m[27] = Palettes({0, 0x6318});
  m[28] = Tiles({0, 1});
  std::vector<uint16_t> screen(32 * 24, 0);
  for (uint32_t i = 21 * 32; i < 24 * 32; i++) screen[i] = 1;
  m[29] = Screen(screen);
  // The status icons: palette 11, characters 12, mapping mode 1's cells (14)
  // and animations (17), one sequence per status.
  m[11] = Palettes({0, 0x001F});
  m[12] = ObjTiles(4, 1);
  m[14] = OneCell(1, 0);
  m[17] = Sequences(7, {});
  ItemIconMembers(m);
  HallOfFamePCUiMembers(m);
  NameEntryUiMembers(m);
  TypeIconMembers(m);
  Box2UiMembers(m);
  MicTestUiMembers(m);
  MailUiMembers(m);
  return romfix::Varc(m);
}

// The shortcut menu: its three markers' x, upper-screen layer 1 on screen
// block 29 with its characters from 32 KB, and the list's header: five rows
// of 16 pixels, labels at 8, the cursor at 0, text 1 on 15 with shadow 2.
void ShortcutMenuTables(std::vector<Table> &t) {
  t.push_back({"shortcut_menu_sActorX", "u16", U16s({8, 128, 248})});
  t.push_back({"shortcut_menu_sBgSetup", "s32*2,u32*2,u8*4,u32,u8*4,s32", LayerSetup(29, 2, 0)});
  Bytes h = Words({0, 0, 0});
  for (uint32_t v : {0u, 5u}) Add16(h, (uint16_t)v);
  for (uint8_t b : {(uint8_t)8, (uint8_t)8, (uint8_t)0, (uint8_t)(0 | 1 << 4), (uint8_t)(15 | 2 << 4), (uint8_t)0})
    h.push_back(b);
  Add16(h, (uint16_t)(4 << 3));  // line gap 4
  Add32(h, 0);
  for (uint32_t v : {8u, 16u}) Add16(h, (uint16_t)v);
  for (int i = 0; i < 4; i++) Add32(h, 0);
  h.resize(96, 0);
  t.push_back({"shortcut_menu_sListHeader", "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12", h});
}

// Archive 129: the list's two palettes (0), the frame's palette (6), its
// tiles (5) and screen (7: rows 11-23); the markers' palette (4), tile (3),
// cells (2) and three looping animations (1).
Bytes ShortcutArchive() {
  std::vector<Bytes> m(8);
  std::vector<uint16_t> list(32, 0);
  list[1] = 0x7FFF, list[2] = 0x2108, list[15] = 0x1084, list[17] = 0x7FFF, list[18] = 0x2108, list[31] = 0x5000;
  m[0] = Palettes(list);
  m[1] = Sequences(3, {});
  m[2] = OneCell(0, 0);
  m[3] = ObjTiles(1, 1);
  m[4] = Palettes({0, 0x03FF});
  m[5] = Tiles({0, 15});
  m[6] = Palettes({0, 0x4210, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1084});
  std::vector<uint16_t> screen(32 * 24, 0);
  for (uint32_t i = 11 * 32; i < 24 * 32; i++) screen[i] = 1;
  m[7] = Screen(screen);
  return romfix::Varc(m);
}

// Message file 365: the shortcuts' names, "K<item>".
Bytes ShortcutNameFile() {
  std::vector<std::vector<uint16_t>> names;
  for (int i = 0; i < 40; i++) names.push_back(Ascii(("K" + std::to_string(i)).c_str()));
  return romfix::MessageFile({names});
}

// Archive 49, the information bar: its palette (0) and 128 tiles (1), the
// first clear and the rest a grey band.
Bytes InfoBarArchive() {
  Bytes pixels(32, 0);
  pixels.resize(128 * 32, 0x22);
  return romfix::Varc({Palettes({0, 0x7FFF, 0x294A}), romfix::G2dFile({romfix::G2dChar(1, 128, 3, pixels)})});
}

// Message file 38 of the message archive: the items' names by id.
Bytes FieldMenuNameFile() {
  std::vector<std::vector<uint16_t>> names;
  for (const char *n : {"None", "Team", "Index", "Bag", "Me", "Save", "Setup", "Empty", "Gear", "Help", "Return",
                        "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen"})
    names.push_back(Ascii(n));
  return romfix::MessageFile({names});
}

} // namespace m2kit
