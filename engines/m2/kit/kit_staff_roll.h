// The staff roll's credits file as the kit writes it: 16-byte records of a
// text or a command. The kit's archive 215 carries KitCredits(); the tests
// and the fuzz seeds write their own with the same writer.
#pragma once
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace m2kit {

struct CreditRecord {
  uint32_t message;  // 0xFFFF: no text
  int16_t wait;      // a title's y, a picture's hold
  uint8_t command, param, colour, font, align;
  int16_t xBase, xOffset;  // a picture's fade length in xBase
};

inline romfix::Bytes CreditsFile(const std::vector<CreditRecord> &records) {
  romfix::Bytes b;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back((uint8_t)(v >> (8 * i)));
  };
  for (const CreditRecord &r : records) {
    put(r.message, 4);
    put((uint16_t)r.wait, 2);
    for (uint8_t v : {r.command, r.param, r.colour, r.font, r.align, (uint8_t)0}) b.push_back(v);
    put((uint16_t)r.xBase, 2);
    put((uint16_t)r.xOffset, 2);
  }
  return b;
}

// The kit's credits: scrolling on, a title faded in and out, a pair, a line
// drawn by distance, a picture on the upper screen, a wait and the end.
inline std::vector<CreditRecord> KitCredits() {
  return {
      {0xFFFF, 0, 3, 0, 0, 0, 0, 0, 0},   // scroll on
      {0, 40, 1, 0, 1, 0, 2, 128, 0},     // title "C0" on the upper screen at y 40
      {0xFFFF, 8, 0, 0, 0, 0, 0, 0, 0},   // 8 frames
      {0xFFFF, 0, 2, 0, 0, 0, 0, 0, 0},   // the title fades out
      {1, 20, 0, 0, 0, 0, 1, 120, 0},     // a pair: "C1" right-aligned at 120 ...
      {2, 0, 0, 0, 0, 1, 0, 136, 0},      // ... and "C2" from 136
      {3, 12, 0, 0, 0, 0, 2, 128, 0},     // a single line
      {0xFFFF, 0, 7, 1, 0, 0, 0, 0, 0},   // draw the record after next
      {0xFFFF, 0, 6, 0, 0, 0, 0, 0, 0},   // (yield)
      {4, 10, 0, 0, 0, 0, 2, 128, 0},     // "C4", drawn by distance
      {0xFFFF, 30, 8, 0, 0, 0, 3, 8, 0},  // picture 0 on the upper screen, fading 8 frames, held 30
      {0xFFFF, 60, 0, 0, 0, 0, 0, 0, 0},  // 60 frames
      {0xFFFF, 0, 4, 0, 0, 0, 0, 0, 0},   // scroll off
      {0xFFFF, 0, 5, 0, 0, 0, 0, 0, 0},   // the end
  };
}

}  // namespace m2kit
