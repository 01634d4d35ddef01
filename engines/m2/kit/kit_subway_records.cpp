// Engine M2's kit: the subway records viewer. Ten name frames in two
// columns, the arrows and the back button on the bottom row, a cursor over
// ten rows whose left and right lead nowhere (so they turn the page), text
// windows on the sub screen's layer 4, and its texts (message file 68):
// the title, "Rank <0>", "Room <1>", "From", "<2>", "<3>" and "Back".
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

}  // namespace

void SubwayRecordsTables(std::vector<Table> &t) {
  // Left arrow, right arrow, back button, then the end mark.
  t.push_back({"bsubway_records_sBSubwayRecordsTouchRects", "u8",
               Bytes{168, 191, 0, 31, 168, 191, 32, 63, 168, 191, 224, 255, 255, 0, 0, 0}});
  Bytes positions;
  for (uint32_t i = 0; i < 10; i++) {
    Add32(positions, (i % 2) * 16);
    Add32(positions, (i / 2) * 4);
  }
  t.push_back({"bsubway_records_sBSubwayRecordsFramePositions", "u32", positions});
  // {x, y, sequence, characters, palette, cells}: cursor, back, left, right.
  t.push_back({"bsubway_records_sBSubwayRecordsActors", "u32",
               Words({16, 16, 0, 1, 0, 2, 232, 176, 0, 4, 3, 5, 8, 176, 0, 1, 0, 2, 40, 176, 0, 1, 0, 2})});
  Bytes cursor;
  for (uint32_t i = 0; i < 10; i++) {
    const uint32_t x = (i % 2) * 128 + 8, y = (i / 2) * 32 + 8;
    for (uint32_t v : {x, y, 112u, 24u}) cursor.push_back((uint8_t)v);
    for (uint32_t v : {i == 0 ? 0 : i - 1, i == 9 ? 9 : i + 1, i, i}) cursor.push_back((uint8_t)v);
    for (uint32_t v : {y - 8, y + 15, x - 8, x + 103}) cursor.push_back((uint8_t)v);
  }
  Bytes end(12, 0);
  end[8] = 255;
  cursor.insert(cursor.end(), end.begin(), end.end());
  t.push_back({"bsubway_records_sBSubwayRecordsCursorData", "u8", cursor});
  const uint8_t windows[8][4] = {{1, 1, 20, 2}, {1, 4, 12, 2}, {16, 4, 12, 2}, {1, 7, 12, 2},
                                 {1, 10, 12, 2}, {1, 13, 20, 4}, {1, 18, 12, 2}, {1, 21, 30, 2}};
  for (uint32_t i = 0; i < 8; i++) {
    Bytes w;
    Add32(w, 4);
    w.insert(w.end(), windows[i], windows[i] + 4);
    Add32(w, 15);
    t.push_back({"bsubway_records_sBSubwayRecordsWindow" + std::to_string(i), "u32,u8*4,u32", w});
  }
  t.push_back({"bsubway_records_sBSubwayRecordsBGs", "u32", Words({1, 2, 3, 4, 5})});
  Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10});
  const uint8_t layers[5][3] = {{30, 1, 1}, {29, 2, 2}, {28, 3, 0}, {31, 0, 0}, {30, 1, 1}};
  for (const auto &l : layers) {
    const Bytes h = LayerSetup(l[0], l[1], l[2]);
    vram.insert(vram.end(), h.begin(), h.end());
  }
  t.push_back({"bsubway_records_sBSubwayRecordsVRAMConfig",
               "s32*12,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               vram});
}

// The saved game's subway online data (block 58, 2960 bytes): 11 leaders
// "K<n>" of rank 4, room 21, the odd ones in the second name colour.
Bytes SavedSubwayLeaders() {
  Bytes b(2960, 0);
  b[255] = 1;   // the leaders are held
  b[258] = 21;  // their room
  b[259] = 4;   // and rank
  for (uint32_t i = 0; i < 11; i++) {
    uint8_t *r = b.data() + 1940 + 34 * i;
    const uint16_t name[4] = {'K', (uint16_t)('0' + i / 10), (uint16_t)('0' + i % 10), 0xFFFF};
    for (uint32_t c = 0; c < 4; c++) r[2 * c] = (uint8_t)name[c], r[2 * c + 1] = (uint8_t)(name[c] >> 8);
    r[18] = 1;
    r[32] = (uint8_t)(i % 2 ? 2 : 0);
  }
  return b;
}

Bytes SubwayRecordsMessageFile() {
  auto word = [](uint16_t n) { return std::vector<uint16_t>{0xF000, 0x0100, 1, n}; };
  auto join = [](std::vector<uint16_t> a, const std::vector<uint16_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  return romfix::MessageFile({{Chars("Leaders"), join(Chars("Rank "), word(0)), join(Chars("Room "), word(1)),
                               Chars("From"), word(2), word(3), Chars("Back")}});
}

}  // namespace m2kit
