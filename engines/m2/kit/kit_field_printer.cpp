// Engine M2's kit: the field message printer's layer headers, its window
// graphics (archive 5) and the text palettes beside the font (archive 23).
#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {
namespace {

Bytes Palette(std::initializer_list<uint16_t> colours, size_t size = 16) {
  std::vector<uint16_t> p(size, 0);
  size_t i = 0;
  for (uint16_t c : colours) p[i++] = c;
  return romfix::G2dFile({romfix::G2dPltt(3, p)});
}

// n tiles of 16 colours in rows of `across`, tile i filled with colour
// (i % 15) + 1.
Bytes Tiles(uint32_t n, uint32_t across = 0) {
  Bytes pixels;
  for (uint32_t i = 0; i < n; i++) pixels.insert(pixels.end(), 32, (uint8_t)(((i % 15) + 1) * 0x11));
  if (!across) across = n;
  return romfix::G2dFile({romfix::G2dChar((uint16_t)(n / across), (uint16_t)across, 3, pixels)});
}

} // namespace

// The talk layer on screen block 30 and 32 KB of characters from 0 (room
// for a message window under a full-screen one); the system frame on block
// 31 with characters from 64 KB, as its rebuild writes it.
void FieldPrinterTables(std::vector<Table> &t) {
  Bytes talk = LayerSetup(30, 0, 1);
  talk[21] = 0x80;  // 0x8000 bytes of characters
  Bytes headers = talk;
  for (const Bytes &h : {LayerSetup(31, 4, 2), talk, LayerSetup(31, 4, 2)}) headers.insert(headers.end(), h.begin(), h.end());
  t.push_back({"field_msgbg_sMsgBGLayerHeaders", "s32*2,u32*2,u8*4,u32,u8*4,s32", headers});
  // The page cursor rests, lifts one pixel, then two.
  t.push_back({"field_msgbg_input_sMsgBGCursorBounce", "u16", U16s({0, 1, 2})});
  // The checker cursor rests, then lifts two pixels, then one.
  t.push_back({"field_msgbg_bgwin_sCheckerCursorBounce", "u16", U16s({0, 2, 1})});
  // The yes/no menu: two rows shown, labels and cursor 12 pixels apart,
  // text 1 on 15 with shadow 2; its second row is message 1, value 1.
  Bytes yesNo = U16s({2, 2});
  for (uint8_t b : {(uint8_t)12, (uint8_t)12, (uint8_t)0}) yesNo.push_back(b);
  Add16(yesNo, 0x2F10);
  t.push_back({"field_msgbg_menu_sYesNoMenuRequest", "u8*9", yesNo});
  t.push_back({"field_msgbg_menu_sYesNoMenuItems", "u32*2", Words({0, 0, 1, 1})});
  // The balloon polygon: an 8 x 8 texture of colour 1, white in its palette.
  t.push_back({"talk_msg_win_TALKMSG_WIN_TEX", "u8", Bytes(32, 0x11)});
  Bytes white = U16s({0, 0x7FFF});
  white.resize(32, 0);
  t.push_back({"talk_msg_win_TALKMSG_WIN_PLT", "u8", white});
  // Actor balloons: the offset of half h and zone z is (z + 1, h + 1, 0)
  // tiles in view space; the side is taken against the vertical.
  std::vector<uint32_t> offsets;
  for (uint32_t h = 0; h < 2; h++)
    for (uint32_t z = 0; z < 4; z++)
      for (uint32_t v : {(z + 1) * 0x10000, (h + 1) * 0x10000, 0u}) offsets.push_back(v);
  Bytes table;
  for (uint32_t v : offsets) Add32(table, v);
  t.push_back({"actor_msg_win_ACTOR_MSGWIN_ORIGIN_OFFSET_TABLE", "s32*3", table});
  t.push_back({"actor_msg_win_ACTOR_MSGWIN_CALC_AXIS_Y", "s32*3", Words({0, 0x1000, 0})});
}

// Members: 0 the balloon frame palette, 1 the sign palettes (type t's
// colour 1 is 0x0100 + t), 2 the checker palette, 3 the system message box's
// palette (32 colours), 5 the balloon frames' 19 tiles, 8 the message box's nine
// tiles, 6 the sign frame's 18 tiles, 7 the checker tiles (LZ, three rows
// of 8: tile t filled with colour t % 15 + 1), 9 the system frame's 18
// tiles (characters 36-53), 11 the window graphics (LZ) whose first tile
// is the page cursor.
Bytes WindowArchive() {
  std::vector<Bytes> m(12);
  m[0] = Palette({0, 0x7FFF, 0x0421});
  std::initializer_list<uint16_t> signs = {0, 0x0100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0x0101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0x0102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0x0103};
  m[1] = Palette(signs, 64);
  m[2] = Palette({0, 0x0200, 0x0201});
  // Its second 16 colours are the system windows' frame palette.
  m[3] = Palette({0, 0x7C00, 0x4000, 0x2000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x001F, 0x0010}, 32);
  m[5] = Tiles(19);
  m[6] = Tiles(18);
  m[7] = LzLiterals(Tiles(24, 8));
  m[8] = Tiles(9);
  m[9] = Tiles(18);
  m[10] = romfix::G2dFile({romfix::G2dChar(1, 9, 3, Bytes(9 * 32, 0xEE))});
  m[11] = LzLiterals(Tiles(4));
  return romfix::Varc(m);
}

// The font at 0 (and again at 2, the battle's small font), the talk text
// palette at 5 and the system one at 7.
Bytes FontArchive() {
  std::vector<Bytes> m(8);
  m[0] = KitFont();
  m[2] = KitFont();
  m[3] = KitFont();  // the small font
  // Letters 1 with shadow 2; a boy's name 3 on 4, a girl's 5 on 6.
  m[5] = Palette({0, 0x001F, 0x0010, 0x7E10, 0x4000, 0x421F, 0x0010});
  m[7] = Palette({0, 0x03E0, 0x0200});
  m[6] = Palette({0, 0x7FFF, 0x4210});  // the labels' and windows' letters
  return romfix::Varc(m);
}

// Two pages: "HH", a page wait, "H".
std::vector<uint16_t> PrinterTalkText() { return {'H', 'H', 0xF000, 0xBE01, 0, 'H'}; }

// The player says message 2 in the top talk window, then a yes/no menu
// answers into 0x4020, the balloon closes and a list of three (values 5, 6
// and 7, cancel allowed) answers into 0x4021.
Script PrinterScript() {
  Script s;
  s.Raw(60, "any any any any any", {1024, 2, 255, 1, 0});
  s.Raw(71, "var", {0x4020});
  s.Raw(62, "", {});
  s.Raw(173, "u8 u8 any u8 var", {1, 1, 0, 1, 0x4021});
  for (uint32_t i = 0; i < 3; i++) s.Raw(175, "u16 u16 any", {i, 0xFFFF, 5 + i});
  s.Raw(176, "", {});
  s.Cmd("VMHalt");
  return s;
}

// Three lines for the sign: the town's name and the way on.
std::vector<uint16_t> SignText() {
  std::vector<uint16_t> t;
  for (const char *line : {"LAKESIDE TOWN", "North: the lake", "Take care!"}) {
    if (!t.empty()) t.push_back(0xFFFE);
    for (const char *c = line; *c; c++) t.push_back((uint16_t)*c);
  }
  return t;
}

// The sign on zone 0's wall: message 3 on a board of type 1, closed when
// it has slid out.
Script SignScript() {
  Script s;
  s.Raw(67, "any u16", {3, 1});
  s.Raw(68, "", {});
  s.Cmd("VMHalt");
  return s;
}

} // namespace m2kit
