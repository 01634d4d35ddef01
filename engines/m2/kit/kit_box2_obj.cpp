// Engine M2's kit: the storage box's sprites and cursor. The actor rows,
// icon places and set-ups, the sixteen cursor tables laid over one screen
// plan (tray grid, party grid, bar buttons, a menu column, box-list rows),
// the touch rectangle lists, and archive 117's layers and sprites.
#include <vector>

#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Row(int16_t x, int16_t y, uint16_t seq, uint8_t pri, uint8_t bg, uint32_t chr, uint32_t pal, uint32_t cell,
          uint16_t palNum = 0, uint16_t screen = 0) {
  Bytes b;
  Add16(b, (uint16_t)x);
  Add16(b, (uint16_t)y);
  Add16(b, seq);
  b.push_back(pri);
  b.push_back(bg);
  Add32(b, chr);
  Add32(b, pal);
  Add32(b, cell);
  Add16(b, palNum);
  Add16(b, screen);
  return b;
}

void Append(Bytes &to, const Bytes &b) { to.insert(to.end(), b.begin(), b.end()); }

// A place on the plan: the hand's point and the touch rectangle.
struct Spot {
  uint8_t x, y, top, bottom, left, right;
};

enum Kind { TRAY, PARTY, PARTY_RIGHT, NAME, ARROW_L, ARROW_R, BAR, LEAVE, BACK, MENU, LIST, SEARCH, CORNER };

Spot Place(Kind k, uint32_t i) {
  switch (k) {
  case TRAY: {
    const uint8_t c = (uint8_t)(i % 6), r = (uint8_t)(i / 6);
    return {(uint8_t)(24 * c + 28), (uint8_t)(24 * r + 40), (uint8_t)(24 * r + 42), (uint8_t)(24 * r + 64),
            (uint8_t)(24 * c + 10), (uint8_t)(24 * c + 36)};
  }
  case PARTY:
  case PARTY_RIGHT: {
    const uint8_t c = (uint8_t)(i % 2), r = (uint8_t)(i / 2), dx = k == PARTY_RIGHT ? 152 : 0;
    const uint8_t l = (uint8_t)(16 + 32 * c + dx), t = (uint8_t)(56 + 32 * r);
    return {(uint8_t)(l + 12), (uint8_t)(t - 4), t, (uint8_t)(t + 24), l, (uint8_t)(l + 23)};
  }
  case NAME: return {84, 16, 12, 36, 44, 140};
  case ARROW_L: return {10, 20, 16, 40, 0, 20};
  case ARROW_R: return {170, 20, 16, 40, 160, 180};
  case BAR: return {(uint8_t)(32 + 32 * i), 172, 168, 191, (uint8_t)(64 * i), (uint8_t)(64 * i + 31)};
  case LEAVE: return {208, 172, 168, 191, 192, 223};
  case BACK: return {240, 172, 168, 191, 224, 255};
  case MENU: return {200, (uint8_t)(12 + 24 * i), (uint8_t)(8 + 24 * i), (uint8_t)(30 + 24 * i), 184, 255};
  case LIST: return {216, (uint8_t)(20 + 34 * i), (uint8_t)(16 + 34 * i), (uint8_t)(46 + 34 * i), 190, 255};
  case SEARCH: return {150, 156, 152, 166, 130, 170};
  default: return {(uint8_t)(100 + 10 * i), 4, 0, 8, (uint8_t)(96 + 10 * i), (uint8_t)(104 + 10 * i)};
  }
}

struct Pos {
  Kind kind;
  uint32_t index;
};

// A table: grids link among themselves, the other places left and right
// along the list; every table ends with a rectangle top of 255.
Bytes CursorTable(const std::vector<Pos> &ps) {
  Bytes b;
  const uint32_t n = (uint32_t)ps.size();
  for (uint32_t i = 0; i < n; i++) {
    const Spot s = Place(ps[i].kind, ps[i].index);
    uint8_t up = (uint8_t)i, down = (uint8_t)i, left = (uint8_t)i, right = (uint8_t)i;
    if (ps[i].kind == TRAY) {
      const uint32_t c = ps[i].index % 6, r = ps[i].index / 6;
      if (r > 0) up = (uint8_t)(i - 6);
      if (r < 4) down = (uint8_t)(i + 6);
      if (c > 0) left = (uint8_t)(i - 1);
      if (c < 5) right = (uint8_t)(i + 1);
    } else if (ps[i].kind == PARTY || ps[i].kind == PARTY_RIGHT) {
      const uint32_t c = ps[i].index % 2, r = ps[i].index / 2;
      if (r > 0) up = (uint8_t)(i - 2);
      if (r < 2) down = (uint8_t)(i + 2);
      if (c > 0) left = (uint8_t)(i - 1);
      if (c < 1) right = (uint8_t)(i + 1);
    } else {
      if (i > 0 && ps[i - 1].kind != TRAY && ps[i - 1].kind != PARTY && ps[i - 1].kind != PARTY_RIGHT)
        left = (uint8_t)(i - 1);
      if (i + 1 < n) right = (uint8_t)(i + 1);
    }
    for (uint8_t v : {s.x, s.y, (uint8_t)0, (uint8_t)0, up, down, left, right, s.top, s.bottom, s.left, s.right})
      b.push_back(v);
  }
  Bytes end(12, 0);
  end[8] = 255;
  Append(b, end);
  return b;
}

std::vector<Pos> Grid(Kind k, uint32_t count) {
  std::vector<Pos> v;
  for (uint32_t i = 0; i < count; i++) v.push_back({k, i});
  return v;
}

std::vector<Pos> Join(std::vector<Pos> a, std::initializer_list<Pos> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Rects(std::initializer_list<Spot> spots) {
  Bytes b;
  for (const Spot &s : spots)
    for (uint8_t v : {s.top, s.bottom, s.left, s.right}) b.push_back(v);
  b.push_back(255);
  return b;
}

}  // namespace

void Box2ObjTables(std::vector<Table> &t) {
  // Fixed actors: characters, palettes and cells as the slots load them
  // (123/5/7 the box's own sprites, 122/6/6 the second set, 124/7/8 the
  // touch bar, 125-127 marks, 98/3/3 the carried item).
  Bytes rows;
  for (uint32_t n = 0; n < 32; n++) {
    Bytes r;
    if (n == 0) r = Row(12, 28, 0, 10, 1, 123, 5, 7);
    else if (n == 1) r = Row(164, 28, 1, 10, 1, 123, 5, 7);
    else if (n == 2) r = Row(300, 34, 0, 40, 1, 122, 6, 6);
    else if (n == 3) r = Row(206, 0, 1, 31, 0, 122, 6, 6);
    else if (n == 4) r = Row(28, 40, 0, 5, 0, 123, 5, 7);
    else if (n == 5) r = Row(0, 0, 2, 50, 1, 123, 5, 7);
    else if (n == 6) r = Row(240, 180, 1, 10, 0, 124, 7, 8);
    else if (n == 7) r = Row(208, 180, 0, 10, 0, 124, 7, 8);
    else if (n == 8) r = Row(176, 180, 0, 10, 0, 124, 7, 8);
    else if (n <= 11) r = Row((int16_t)(16 + 24 * (n - 9)), 180, 3, 10, 0, 123, 5, 7);
    else if (n == 12) r = Row(0, 0, 0, 19, 0, 98, 3, 3);
    else if (n <= 14) r = Row(40, 40, 0, 10, 1, 96 + (n - 13), 1 + (n - 13), 1 + (n - 13), 0, 1);
    else if (n <= 20) r = Row(0, 0, (uint16_t)(n - 15), 8, 0, 125, 8, 9);
    else if (n <= 26) r = Row((int16_t)(140 + 16 * ((n - 21) % 3)), 120, (uint16_t)(n - 21), 10, 1, 126, 9, 10, 0, 1);
    else if (n <= 29) r = Row((int16_t)(200 + 16 * (n - 27)), 40, 0, 10, 1, 127, 10, 11, 0, 1);
    else if (n == 30) r = Row(144, 180, 0, 10, 0, 124, 7, 8);
    else r = Row(0, 0, 2, 46, 0, 122, 6, 6);
    Append(rows, r);
  }
  const char *rowLayout = "s16*2,u16,u8*2,u32*3,u16*2";
  t.push_back({"box2_obj_sActorData", rowLayout, rows});
  // Party icons: a 2 x 3 grid, the frame below the screen at the left.
  Bytes party, inFrame;
  for (uint32_t n = 0; n < 6; n++) {
    Add16(party, (uint16_t)(28 + 32 * (n % 2)));
    Add16(party, (uint16_t)(212 + 32 * (n / 2)));
    inFrame.push_back((uint8_t)(20 + 32 * (n % 2)));
    inFrame.push_back((uint8_t)(20 + 32 * (n / 2)));
  }
  t.push_back({"box2_obj_sPartyVoskPos", "s16", party});
  t.push_back({"box2_obj_sPartyFrameVoskPos", "u8", inFrame});
  Bytes colours;
  for (uint32_t w = 0; w < 24; w++) colours.push_back((uint8_t)(1 + w % 7));
  t.push_back({"box2_obj_sTrayIconColors", "u8", colours});
  t.push_back({"box2_obj_sItemOutlineX", "s8", Bytes{0xFF, 0, 1, 0xFF, 1, 0xFF, 0, 1}});
  t.push_back({"box2_obj_sItemOutlineY", "s8", Bytes{0xFF, 0xFF, 0xFF, 0, 0, 1, 1, 1}});
  // One row per move tool: the chosen tool's button lit.
  t.push_back({"box2_obj_sButtonAnims", "u8", Bytes{4, 6, 8, 3, 7, 8, 3, 6, 9, 3, 6, 8}});
  // The outline copy, the sprite system (128 main and sub OAM entries, 129
  // character, 11 palette and 13 cell slots), a thumbnail and an icon.
  Bytes icon = Row(0, 0, 0, 0, 0, 0, 6, 0, 1);
  for (uint16_t v : {0, 0, 0, 0}) Add16(icon, v);
  for (uint8_t v : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) icon.push_back(v);
  Add32(icon, 32);
  for (uint16_t v : {129, 11, 13, 0, 0, 0}) Add16(icon, v);
  Append(icon, Row(300, 0, 0, 40, 1, 116, 5, 5));
  Append(icon, Row(24, 48, 0, 146, 3, 0, 0, 0));
  t.push_back({"box2_obj_sVoskIconData", "s16*2,u16,u8*2,u32*3,u16*2,s16*4,u8*4,u32,u16*6,s16*2,u16,u8*2,u32*3,u16*2,s16*2,u16,u8*2,u32*3,u16*2", icon});
  Bytes dots = Row(0, 0, 4, 6, 0, 123, 5, 7);
  Append(dots, Row(300, 0, 0, 40, 1, 116, 5, 5));
  t.push_back({"box2_obj_sRangeDotData", "s16*2,u16,u8*2,u32*3,u16*2,s16*2,u16,u8*2,u32*3,u16*2", dots});
  t.push_back({"box2_obj_sBoxNameY", "s16", U16s({24, 58, 92, 126})});
}

void Box2UiTables(std::vector<Table> &t) {
  const std::vector<Pos> tray = Grid(TRAY, 30), party = Grid(PARTY, 6);
  const Pos name{NAME, 0}, al{ARROW_L, 0}, ar{ARROW_R, 0}, bar{BAR, 0}, leave{LEAVE, 0}, back{BACK, 0},
      search{SEARCH, 0};
  auto menu = [](uint32_t i) { return Pos{MENU, i}; };
  auto list = [](uint32_t i) { return Pos{LIST, i}; };
  auto corner = [](uint32_t i) { return Pos{CORNER, i}; };
  auto add = [&t](const char *name, const std::vector<Pos> &p) {
    t.push_back({std::string("box2_ui_") + name, "u8", CursorTable(p)});
  };
  // deposit's party view: 0-5, bar, leave 6, return 7, menu 8-12
  add("sCursorData0", Join(party, {leave, back, menu(0), menu(1), menu(2), menu(3), menu(4)}));
  add("sCursorData1", {list(0), list(1), list(2), list(3), corner(0)});
  add("sCursorData2", Join(tray, {name, al, ar, leave, back, menu(0), menu(1), menu(2), menu(3), menu(4)}));
  Bytes blocks = CursorTable(Join(tray, {name, al, ar, bar, leave, back, menu(0), menu(1), menu(2), menu(3), menu(4),
                                         menu(5), corner(0), corner(1), corner(2), search}));
  Append(blocks, CursorTable(Join(tray, {name, al, ar, bar, list(0), list(1), list(2), list(3), corner(0), corner(1),
                                         corner(2), corner(3), corner(4), corner(5), leave, back})));
  std::vector<Pos> holdingParty = tray;
  for (uint32_t i = 0; i < 6; i++) holdingParty.push_back({PARTY_RIGHT, i});
  // the party grid sits over the tray's right columns: they are never both touched
  for (uint32_t i = 0; i < 30; i++) holdingParty[i] = {CORNER, 6 + i % 8};
  Append(blocks, CursorTable(Join(holdingParty, {name, al, ar, corner(14), leave, back, corner(0), corner(1), corner(2),
                                                 corner(3)})));
  t.push_back({"box2_ui_sTrayCursorData", "u8", blocks});
  add("sCursorData5", Join(party, {bar, leave, back, menu(0), menu(1), menu(2), menu(3), menu(4), menu(5), corner(0),
                                   corner(1), corner(2), search}));
  add("sCursorData7", Join(tray, {name, al, ar, bar, leave, back, menu(0), menu(1), menu(2), corner(0), corner(1)}));
  add("sCursorData8", Join(party, {bar, leave, back, menu(0), menu(1), menu(2), corner(0), corner(1)}));
  add("sCursorData9", {menu(0), menu(1), menu(2), menu(3), menu(4), menu(5), corner(0), corner(1)});
  add("sCursorData10", {menu(0), menu(1), menu(2), menu(3)});
  add("sCursorData11", {menu(0), menu(1), menu(2), menu(3), menu(4), menu(5)});
  add("sCursorData12", {corner(0), list(0), list(1), list(2), list(3), corner(1), corner(2)});
  add("sCursorData13", Join(tray, {name, al, ar, bar, leave, back, menu(0), menu(1), menu(2), menu(3), corner(0),
                                   corner(1), corner(2), search}));
  add("sCursorData14", Join(party, {bar, leave, back, menu(0), menu(1), menu(2), menu(3), corner(0), corner(1),
                                    corner(2), search}));
  add("sCursorData15", Join(tray, {name, al, ar, back, menu(0), menu(1)}));
  const Spot l0 = Place(LIST, 0), l1 = Place(LIST, 1), l2 = Place(LIST, 2), l3 = Place(LIST, 3);
  t.push_back({"box2_ui_sTouchRects_79fc", "u8", Rects({l0, l1, l2, l3})});
  t.push_back({"box2_ui_sTouchRects_78e4", "u8", Rects({{0, 0, 0, 8, 190, 255}, {0, 0, 154, 166, 190, 255}})});
  t.push_back({"box2_ui_sTouchRects_78f0", "u8", Rects({{0, 0, 16, 152, 190, 255}})});
  t.push_back({"box2_ui_sTouchRects_78cc", "u8", Rects({{0, 0, 10, 160, 184, 255}})});
  t.push_back({"box2_ui_sTouchRects_78d4", "u8", Rects({{0, 0, 40, 150, 0, 96}})});
  t.push_back({"box2_ui_sTouchRects_78dc", "u8", Rects({{0, 0, 40, 150, 247, 255}})});
  t.push_back({"box2_ui_sTouchRects_78c4", "u8", Rects({{0, 0, 42, 160, 10, 156}})});
}

// Archive 82's members for the information screen besides the shared type
// icons (TypeIconMembers): the marking signs (143-152, a cleared and a set
// sequence for each of the six), the rare and infection signs (153-162) and
// the fixed sprites (173-175).
void Box2UiMembers(std::vector<Bytes> &m) {
  if (m.size() < 176) m.resize(176);
  for (uint32_t k = 0; k < 3; k++) {
    m[147 + k] = m[157 + k] = m[174] = OneCell(1, 0);
    m[144 + k] = ObjTiles(4, 2);
    m[150 + k] = Sequences(12, {});
    m[154 + k] = ObjTiles(4, 3);
    m[160 + k] = Sequences(2, {});
  }
  m[143] = Palettes(std::vector<uint16_t>(16, 0x7FFF));
  m[153] = Palettes(std::vector<uint16_t>(16, 0x03FF));
  m[173] = Sequences(2, {});
  m[175] = ObjTiles(4, 4);
}

// Archive 117: the layers' characters, screens and palettes (compressed
// where the box reads them so), the 24 wallpapers, and the sprites: an
// icon's 16 tiles, the thumbnail base with colour 8 inside, cells and
// sequences enough for every button and cursor sequence.
Bytes Box2Archive() {
  std::vector<Bytes> m(79);
  for (uint32_t f : {0u, 2u, 5u, 13u}) m[f] = LzLiterals(Screen((uint16_t)1));
  for (uint32_t f : {1u, 3u, 6u, 12u, 62u}) m[f] = LzLiterals(Tiles({0, 1, 2}));
  for (uint32_t w = 0; w < 24; w++) {
    m[14 + w] = LzLiterals(Tiles({0, (uint8_t)(1 + w % 14)}));
    m[38 + w] = Palettes(std::vector<uint16_t>(16, (uint16_t)(0x0421 * (w + 1))));
  }
  m[4] = Palettes(std::vector<uint16_t>(64, 0x56B5));
  m[7] = Palettes(std::vector<uint16_t>(16, 0x56B5));
  m[63] = Palettes(std::vector<uint16_t>(32, 0x4210));
  m[64] = ObjTiles(4, 2);
  m[65] = OneCell(1, 0);
  m[66] = Sequences(24, {});
  m[67] = ObjTiles(4, 3);
  m[68] = OneCell(1, 0);
  m[69] = Sequences(4, {});
  m[70] = Palettes({0, 0x7FFF, 0x001F, 0x03E0});
  Bytes thumb(1024, 1);
  for (uint32_t y = 8; y < 24; y++)
    for (uint32_t x = 8; x < 24; x++) thumb[64 * ((y / 8) * 4 + x / 8) + 8 * (y % 8) + x % 8] = 8;
  m[71] = LzLiterals(romfix::G2dFile({romfix::G2dChar(4, 4, 4, thumb)}));
  m[72] = Palettes(std::vector<uint16_t>(16, 0x5294));
  m[73] = OneCell(1, 0);
  m[74] = Sequences(2, {});
  m[75] = LzLiterals(ObjTiles(16, 0));
  m[76] = ObjTiles(4, 1);
  m[77] = OneCell(1, 0);
  // The carried item's sequences 1 (it grows in) and 2 (it shrinks away) play once.
  m[78] = Sequences(3, {1, 2});
  BoxSearchMembers(&m);
  return romfix::Varc(m);
}

}  // namespace m2kit
