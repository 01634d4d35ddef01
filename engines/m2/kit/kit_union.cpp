// Engine M2's kit: the union room's message layer and battle rules. Message
// file 399 holds "U<n>" at every number the room prints, the language
// names "Lang<n>" at 231-238; every message pair is an even number for a
// male and the next odd one for a female subject. The rule menu's
// results are the battle codes 4 + their index; regulation file 5 (codes 4
// and 5) allows levels up to 50 only.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Pairs(uint16_t first, int count) {
  Bytes b;
  for (int i = 0; i < 2 * count; i++) Add16(b, (uint16_t)(first + i));
  return b;
}

Bytes Run16(uint16_t first, int count) {
  Bytes b;
  for (int i = 0; i < count; i++) Add16(b, (uint16_t)(first + i));
  return b;
}

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A 32-byte list request: count and lines, label, data and cursor x, the
// colours, spacing, paging, letter size, the window in tiles, no callback.
Bytes Request(uint16_t count, uint16_t x, uint16_t y, uint16_t width) {
  Bytes r = U16s({count, count});
  for (uint8_t b : {(uint8_t)12, (uint8_t)12, (uint8_t)0}) r.push_back(b);
  Add16(r, 0x2F10);
  r.push_back(0);
  for (uint16_t v : {(uint16_t)0, (uint16_t)8, (uint16_t)16, x, y, width, (uint16_t)(2 * count)}) Add16(r, v);
  Add32(r, 0);
  return r;
}

}  // namespace

void UnionMsgTables(std::vector<Table> &t) {
  const char *pairs[] = {"0204", "0210", "020c", "0234", "0218", "0230", "01e8", "0214", "0208", "0200",
                         "0224", "01fc", "01f8", "0228", "01ec", "01f0", "022c", "0238", "0220", "0244",
                         "0240", "023c", "01e0", "01d8", "01dc", "021c", "01f4", "01e4"};
  uint16_t at = 400;
  for (const char *p : pairs) {
    t.push_back({std::string("union_msg_sMsgPair_") + p, "u16*2", Pairs(at, 1)});
    at += 2;
  }
  t.push_back({"union_msg_sMsgPairs_04cc", "u16*2", Pairs(500, 26)});
  t.push_back({"union_msg_sMsgPairs_0530", "u16*2", Pairs(600, 26)});
  t.push_back({"union_msg_sMsgPairs_0268", "u16*2", Pairs(700, 4)});
  t.push_back({"union_msg_sMsgPairs_0250", "u16*2", Pairs(710, 2)});
  t.push_back({"union_msg_sMsgPairs_0258", "u16*2", Pairs(720, 4)});
  t.push_back({"union_msg_sMsgPairs_0248", "u16*2", Pairs(730, 2)});
  t.push_back({"union_msg_sMsgPairs_0278", "u16*2", Pairs(740, 4)});
  t.push_back({"union_msg_sTable_0424", "u16", Run16(800, 26)});
  t.push_back({"union_msg_sTable_0458", "u16", Run16(850, 26)});
  // Players per activity: card and trade two, drawing and spin trade five,
  // the battles two or four.
  Bytes counts;
  for (int a = 0; a < 27; a++) {
    const uint8_t n = a == 2 || a == 24 || (a >= 4 && a <= 19) ? 2 : a >= 20 && a <= 23 ? 4 : a == 3 || a == 25 ? 5 : 0;
    for (uint8_t b : {n, (uint8_t)0, (uint8_t)0, (uint8_t)0}) counts.push_back(b);
  }
  t.push_back({"union_msg_sActivityPlayerCounts", "u8*4", counts});
  t.push_back({"union_msg_sLanguageFlags", "u32", Words({0, 1, 2, 3, 4, 7, 5, 6})});
  Bytes results;
  for (uint8_t i = 0; i < 20; i++) results.push_back((uint8_t)(4 + i));
  t.push_back({"union_msg_sRuleResult", "u8", results});
  // The main menu offers the card, the battle rules, trade, spin trade,
  // drawing and nothing.
  t.push_back({"union_msg_sMenuMain", "u32*2", Words({270, 2, 271, 27, 272, 24, 273, 25, 274, 3, 275, 0})});
  t.push_back({"union_msg_sMenuMainRequest", "u16*2,u8*6,u16*7,ptr", Request(6, 19, 1, 12)});
  t.push_back({"union_msg_sMenuRuleRequest", "u16*2,u8*6,u16*7,ptr", Request(3, 19, 1, 12)});
  // Page links carry no number of their own (0); page 0's third item (9)
  // leaves the menu; 100 starts and 150 shows the rules first.
  t.push_back({"union_msg_sMenuPlayers", "u32*2", Words({240, 0, 241, 0, 242, 9})});
  t.push_back({"union_msg_sMenuTwo", "u32*2", Words({255, 0, 260, 0, 262, 0, 264, 100, 265, 150, 266, 0})});
  t.push_back({"union_msg_sMenuFormat", "u32*2", Words({255, 0, 256, 1, 257, 2, 258, 3, 266, 0})});
  t.push_back({"union_msg_sMenuRules", "u32*2", Words({260, 0, 261, 1, 266, 0})});
  t.push_back({"union_msg_sMenuLauncher", "u32*2", Words({262, 0, 263, 1, 266, 0})});
  t.push_back({"union_msg_sMenuFour", "u32*2", Words({260, 0, 262, 0, 264, 100, 265, 150, 266, 0})});
  t.push_back({"union_msg_sMenuFourRules", "u32*2", Words({260, 0, 261, 1, 266, 0})});
  t.push_back({"union_msg_sMenuFourLauncher", "u32*2", Words({262, 0, 263, 1, 266, 0})});
}

Bytes UnionMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 900; n++) texts.push_back(Chars("U" + std::to_string(n)));
  for (int n = 231; n <= 238; n++) texts[n] = Chars("Lang" + std::to_string(n - 230));
  return romfix::MessageFile({texts});
}

}  // namespace m2kit
