// Engine M2's kit: the drawing board's tables. Colour buttons along the top,
// the end button and three brush sizes at the right; the drawing area is the
// drawing window's 240 by 120 pixels at (8, 16). Brush b of colour c paints
// colour c + 1 over a square of b + 2 pixels at the pattern's top left
// (colour 0 would be transparent), so sizes 2, 3 and 4.
#include "m2_kit.h"

namespace m2kit {

Bytes DrawingBrushPatterns() {
  Bytes p;
  for (uint8_t size = 0; size < 3; size++)
    for (uint8_t colour = 0; colour < 8; colour++)
      for (uint8_t row = 0; row < 6; row++)
        for (uint8_t col = 0; col < 8; col += 2) {
          const uint8_t span = (uint8_t)(size + 2);
          const uint8_t v = (uint8_t)(colour + 1);
          const uint8_t lo = row < span && col < span ? v : 0;
          const uint8_t hi = row < span && col + 1 < span ? v : 0;
          p.push_back((uint8_t)(lo | hi << 4));
        }
  return p;
}

void DrawingTables(std::vector<Table> &t) {
  Bytes buttons;
  for (uint16_t i = 0; i < 8; i++)
    for (uint16_t v : {(uint16_t)(24 + 24 * i), (uint16_t)152, (uint16_t)(2 * i)}) Add16(buttons, v);
  for (uint16_t v : {212, 160, 20}) Add16(buttons, v);
  for (uint16_t i = 0; i < 3; i++)
    for (uint16_t v : {(uint16_t)232, (uint16_t)(40 + 24 * i), (uint16_t)(29 + 2 * i)}) Add16(buttons, v);
  t.push_back({"drawing_sButtonData", "u16", buttons});
  // Touch rectangles: top, bottom, left, right.
  Bytes rects;
  for (uint8_t i = 0; i < 8; i++)
    for (uint8_t b : {(uint8_t)144, (uint8_t)160, (uint8_t)(16 + 24 * i), (uint8_t)(31 + 24 * i)}) rects.push_back(b);
  for (uint8_t b : {168, 191, 200, 255}) rects.push_back(b);
  for (uint8_t i = 0; i < 3; i++)
    for (uint8_t b : {(uint8_t)(144 + 8 * i), (uint8_t)(151 + 8 * i), (uint8_t)224, (uint8_t)239}) rects.push_back(b);
  for (uint8_t b : {255, 0, 0, 0}) rects.push_back(b);
  t.push_back({"drawing_sDrawingButtonRects", "u8", rects});
  t.push_back({"drawing_sBrushPatterns", "u8", DrawingBrushPatterns()});
  t.push_back({"drawing_sDrawAreaRects", "u8", Bytes{16, 135, 8, 247, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  t.push_back({"drawing_sDrawingMenuItems", "u32", Words({8, 0, 9, 1})});
  t.push_back({"drawing_sMenuAreaRects", "u8", Bytes{56, 79, 168, 247, 80, 103, 168, 247, 255, 0, 0, 0}});
  // The rows that run while the board ends: the leaving messages and waits.
  Bytes ending(27, 0);
  for (int row : {12, 13, 14, 18, 19, 20, 21, 22, 23}) ending[row] = 1;
  t.push_back({"drawing_sSeqTable", "u8", ending});
  t.push_back({"drawing_sDrawingVRAMConfig", "s32", Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
}

// Message file 103: "D<n>", the newcomer's, leaver's and parent's name in
// word 0 of messages 0, 2 and 3; 7 the end label and 8, 9 the end menu.
Bytes DrawingMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 14; n++) {
    const std::string head = "D" + std::to_string(n) + " ";
    std::vector<uint16_t> t(head.begin(), head.end());
    if (n == 0 || n == 2 || n == 3)
      for (uint16_t c : {0xF000, 0x0100, 1, 0}) t.push_back(c);
    texts.push_back(t);
  }
  return romfix::MessageFile({texts});
}

}  // namespace m2kit
