// Engine M2's kit: the medal box. Six buttons along the bottom row, two
// pages of five medals with their favourite marks and name fields, and a
// saved box with one medal received, one hinted and one earned without a
// date (only the first is shown).
#include "m2_kit.h"

namespace m2kit {

namespace {
Bytes Halves(const std::vector<uint16_t> &v) {
  Bytes b;
  for (uint16_t h : v) b.push_back((uint8_t)h), b.push_back((uint8_t)(h >> 8));
  return b;
}
}  // namespace

void MedalBoxTables(std::vector<Table> &t) {
  Bytes rects;
  for (uint8_t i = 0; i < 6; i++)
    for (uint8_t v : {(uint8_t)168, (uint8_t)191, (uint8_t)(i * 40), (uint8_t)(i * 40 + 39)}) rects.push_back(v);
  t.push_back({"medal_box_app_sMedalBoxButtonRects", "u8", rects});
  std::vector<uint16_t> medals, favourites, names;
  for (uint16_t i = 0; i < 10; i++) {
    const uint16_t x = (uint16_t)(i / 5 * 128 + 24), y = (uint16_t)(i % 5 * 32 + 16);
    for (uint16_t v : {x, y}) medals.push_back(v);
    for (uint16_t v : {(uint16_t)(x + 12), (uint16_t)(y - 10)}) favourites.push_back(v);
    for (uint16_t v : {(uint16_t)(x / 8 + 3), (uint16_t)(y / 8)}) names.push_back(v);
  }
  t.push_back({"medal_box_app_sMedalBoxMedalPos", "u16", Halves(medals)});
  t.push_back({"medal_box_app_sMedalBoxFavoritePos", "u16", Halves(favourites)});
  t.push_back({"medal_box_app_sMedalBoxNamePos", "u16", Halves(names)});
}

// The saved game's medal box (block 68, 1174 bytes): a record packs the
// date in bits 0-15 and the state in bits 16-18.
Bytes SavedMedalBox() {
  Bytes b(1174, 0);
  auto medal = [&b](uint32_t n, uint32_t record) {
    for (uint32_t i = 0; i < 4; i++) b[4 * n + i] = (uint8_t)(record >> 8 * i);
  };
  medal(3, 4u << 16 | 26 | 12 << 7 | 1 << 11);  // received on 26-12-01
  medal(7, 1u << 16);                           // hinted
  medal(9, 3u << 16);                           // earned, not yet handed over
  b[1020] = 255;                                // no last medal
  return b;
}

}  // namespace m2kit
