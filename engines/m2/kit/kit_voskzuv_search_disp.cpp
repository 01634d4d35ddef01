// Engine M2's kit: the index search screen's display. The lower screen's
// frames 0-3, the upper screen's 4-7; the main page's rows 0-4 (order to
// shape) are 4 cells high down the left 24 columns (touch y 32r to 32r + 31,
// x 0-191), search and reset fill the right 8 columns (y 0-79, 80-159), the
// shortcut, close and back buttons sit in the bar (y 168-191, x 184-207,
// 208-223, 224-255). List rows are 3 cells (shapes 5) on frame 1, going
// on up frame 5; a list page's touch areas: back 0 (x 224-255 in the bar),
// rows 1-7 (24 pixels from y 0, x 0-191), reset 9 (x 192-223 in the bar).
// Bank 479 holds "S<n>"; the types' names are messages 31-47 and the shape
// rows list the shapes 13 down to 0.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kBank = 479, kMessages = 110, kTypeMsg = 31;

void Actor(Bytes &b, int16_t x, int16_t y, uint16_t seq, uint32_t chars, uint32_t pltt, uint32_t cells,
           uint16_t surface = 0) {
  Add16(b, (uint16_t)x);
  Add16(b, (uint16_t)y);
  Add16(b, seq);
  b.push_back(0);
  b.push_back(0);
  Add32(b, chars);
  Add32(b, pltt);
  Add32(b, cells);
  Add16(b, 0);
  Add16(b, surface);
}

// A cursor position: its area, links up, down, left, right, its rectangle.
void Cursor(Bytes &b, std::initializer_list<uint8_t> area, std::initializer_list<uint8_t> links,
            std::initializer_list<uint8_t> rect) {
  for (std::initializer_list<uint8_t> l : {area, links, rect}) b.insert(b.end(), l.begin(), l.end());
}

Bytes ListTemplate(uint8_t rowHeight, uint8_t pageRows, uint16_t items) {
  Bytes s;
  for (uint8_t v : {(uint8_t)1, (uint8_t)5, (uint8_t)0, (uint8_t)0, (uint8_t)24, rowHeight, (uint8_t)1, (uint8_t)0,
                    (uint8_t)14, (uint8_t)2, (uint8_t)15, (uint8_t)8, (uint8_t)8, (uint8_t)6, (uint8_t)4, (uint8_t)3,
                    (uint8_t)2, (uint8_t)2, (uint8_t)2, (uint8_t)0})
    s.push_back(v);
  Add16(s, items);
  Add16(s, 1);
  s.push_back(0);
  s.push_back(pageRows);
  s.resize(44, 0);
  return s;
}

}  // namespace

void VoskzuvSearchDispTables(std::vector<Table> &t) {
  Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10});
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(vram, v);
  const uint8_t screens[4] = {31, 30, 29, 28};
  for (uint32_t engine = 0; engine < 2; engine++)
    for (uint8_t f = 0; f < 4; f++) {
      const Bytes h = LayerSetup(screens[f], f, f);
      vram.insert(vram.end(), h.begin(), h.end());
    }
  t.push_back({"voskzuv_search_main_sVoskzuvSearchVRAMConfig",
               "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               vram});
  t.push_back({"voskzuv_search_main_sVoskzuvSearchTypeMsgs", "u16", U16Run(17, kTypeMsg)});
  Bytes shapes;
  for (uint8_t p = 0; p < 14; p++) shapes.push_back((uint8_t)(13 - p));
  t.push_back({"voskzuv_search_main_sVoskzuvSearchShapeOrder", "u8", shapes});
  // frame, x, y, width, height, palette
  Bytes win{5, 1, 1, 20, 2, 15,  5, 1, 4, 28, 2, 15,                                  // heading, info
            1, 1, 1, 10, 2, 15,  1, 1, 5, 10, 2, 15, 1, 1, 9, 10, 2, 15,              // captions
            1, 1, 13, 10, 2, 15, 1, 1, 17, 10, 2, 15,
            1, 12, 1, 10, 2, 15, 1, 12, 5, 4, 2, 15, 1, 12, 9, 18, 2, 15, 1, 12, 13, 10, 2, 15,  // values
            1, 24, 4, 8, 2, 15,                                                        // search caption
            5, 1, 7, 10, 2, 15,  5, 12, 7, 12, 2, 15, 5, 12, 10, 12, 2, 15,            // page texts
            1, 1, 19, 30, 2, 15};                                                      // search message
  t.push_back({"voskzuv_search_disp_sVoskzuvSearchWindows", "u8", win});
  Bytes actors;
  Actor(actors, 252, 12, 0, 5, 5, 1);
  Actor(actors, 252, 90, 1, 5, 5, 1);
  Actor(actors, 232, 180, 1, 0, 0, 0);
  Actor(actors, 216, 180, 0, 0, 0, 0);
  Actor(actors, 196, 180, 6, 0, 0, 0);
  Actor(actors, 24, 180, 5, 0, 0, 0);
  Actor(actors, 8, 180, 4, 0, 0, 0);
  Actor(actors, 192, 116, 0, 3, 3, 2);
  Actor(actors, 8, 168, 2, 1, 1, 1);
  for (int m = 0; m < 2; m++) Actor(actors, 140, 12, 3, 1, 1, 1);
  for (int m = 0; m < 4; m++) Actor(actors, 140, 12, 3, 2, 2, 1, 1);
  t.push_back({"voskzuv_search_disp_sVoskzuvSearchActorTemplates", "s16*2,u16,u8*2,u32*3,u16*2", actors});
  Bytes icons;
  Actor(icons, 204, 20, 0, 3, 3, 2);
  Actor(icons, 204, 20, 0, 4, 4, 2, 1);
  t.push_back({"voskzuv_search_disp_sVoskzuvSearchShapeTemplates", "s16*2,u16,u8*2,u32*3,u16*2", icons});
  Bytes clact = U16s({0, 0, 0, 192});
  for (uint8_t b : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(b);
  Add32(clact, 32);
  for (uint16_t v : {64, 16, 16, 0, 0, 0}) Add16(clact, v);
  t.push_back({"voskzuv_search_disp_sVoskzuvSearchClActSetup", "s16*4,u8*4,u32,u16*6", clact});
  Bytes cursor;
  for (uint8_t r = 0; r < 5; r++)
    Cursor(cursor, {0, (uint8_t)(4 * r), 24, 4}, {(uint8_t)(r ? r - 1 : 0), (uint8_t)(r + 1), r, 5},
           {(uint8_t)(32 * r), (uint8_t)(32 * r + 31), 0, 191});
  Cursor(cursor, {24, 0, 8, 10}, {5, 6, 0, 5}, {0, 79, 192, 255});
  Cursor(cursor, {24, 10, 8, 10}, {5, 7, 4, 6}, {80, 159, 192, 255});
  Cursor(cursor, {0, 0, 0, 0}, {6, 7, 7, 8}, {168, 191, 184, 207});
  Cursor(cursor, {0, 0, 0, 0}, {6, 8, 7, 9}, {168, 191, 208, 223});
  Cursor(cursor, {0, 0, 0, 0}, {6, 9, 8, 9}, {168, 191, 224, 255});
  Cursor(cursor, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 0, 0, 0});
  t.push_back({"voskzuv_search_disp_sVoskzuvSearchCursorData", "u8", cursor});
  Bytes touch, shapeTouch;
  AddRect(touch, 168, 191, 224, 255);
  for (uint8_t r = 0; r < 7; r++) AddRect(touch, (uint8_t)(24 * r), (uint8_t)(24 * r + 23), 0, 191);
  AddRect(touch, 255, 254, 0, 0);  // 8: the keys' back, never touched
  AddRect(touch, 168, 191, 192, 223);
  AddRect(touch, 255, 0, 0, 0);
  AddRect(shapeTouch, 168, 191, 224, 255);
  for (uint8_t r = 0; r < 4; r++) AddRect(shapeTouch, (uint8_t)(40 * r), (uint8_t)(40 * r + 39), 0, 191);
  AddRect(shapeTouch, 255, 0, 0, 0);
  t.push_back({"voskzuv_search_disp_sVoskzuvSearchListTouch", "u8", touch});
  t.push_back({"voskzuv_search_disp_sVoskzuvSearchShapeListTouch", "u8", shapeTouch});
  Bytes lists;
  for (const Bytes &s : {ListTemplate(3, 6, 6), ListTemplate(3, 7, 26), ListTemplate(3, 7, 17), ListTemplate(3, 7, 10),
                         ListTemplate(5, 4, 14)})
    lists.insert(lists.end(), s.begin(), s.end());
  t.push_back({"voskzuv_search_disp_sVoskzuvSearchListTemplates", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", lists});
  // The lists' own scroll bar at the right edge, then the end.
  Bytes frameTouch;
  for (int page = 0; page < 5; page++) {
    AddRect(frameTouch, 8, 160, 240, 255);
    Add32(frameTouch, 1);
    AddRect(frameTouch, 255, 0, 0, 0);
    Add32(frameTouch, 0);
    frameTouch.resize(frameTouch.size() + 16, 0);
  }
  t.push_back({"voskzuv_search_disp_sVoskzuvSearchFrameTouch", "u8*4,s32", frameTouch});
}

// Archive 157's members of the screen: palettes 74-78, sprite characters
// 79 (80-84 are the entry display's pictures, also usable as sprite
// characters), cells 86 and 87 with their animations 102, 103 (101 for
// 85), the pages' screens 88-98, the loading picture 93 (its first six rows
// tile 2) and the list rows 99, 100.
void VoskzuvSearchDispMembers(std::vector<Bytes> &m) {
  if (m.size() < 104) m.resize(104);
  std::vector<uint16_t> colours(96);
  for (uint16_t i = 0; i < 96; i++) colours[i] = (uint16_t)(0x2000 + i);
  m[75] = Palettes(colours);
  m[76] = Palettes(std::vector<uint16_t>(80, 0x0C42));
  for (uint32_t f : {74u, 77u, 78u}) m[f] = Palettes(std::vector<uint16_t>(16, (uint16_t)(0x0400 + f)));
  m[79] = ObjTiles(4, 3);
  m[86] = m[87] = OneCell(1, 0);
  for (uint32_t f : {101u, 102u, 103u}) m[f] = Sequences(14, {});
  for (uint32_t f = 88; f <= 98; f++) m[f] = Screen((uint16_t)1);
  std::vector<uint16_t> loading(32 * 24, 0);
  for (uint32_t i = 0; i < 32 * 6; i++) loading[i] = 2;
  m[93] = Screen(loading);
  m[99] = m[100] = Screen((uint16_t)1);
}

void VoskzuvSearchMessageFiles(std::vector<Bytes> &m) {
  if (m.size() <= kBank) m.resize(kBank + 1);
  std::vector<std::vector<uint16_t>> msgs;
  for (uint32_t n = 0; n < kMessages; n++) {
    const std::string s = "S" + std::to_string(n);
    msgs.emplace_back(s.begin(), s.end());
  }
  m[kBank] = romfix::MessageFile({msgs});
}

}  // namespace m2kit
