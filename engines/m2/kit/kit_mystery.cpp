// Engine M2's kit: the gift network's download texts and the digits its
// file texts are read with.
#include <cstring>

#include "m2_kit.h"

namespace m2kit {

static Bytes Text(const char *s, size_t size) {
  Bytes b(s, s + std::strlen(s));
  b.resize(size, 0);
  return b;
}

void MysteryTables(std::vector<Table> &t) {
  t.push_back({"mystery_net_sNdGameCode", "u8", Text("KXGF", 5)});
  t.push_back({"mystery_net_sNdPassword", "u8", Text("kitpass", 17)});
  t.push_back({"mystery_net_sNdAttr", "u8", Text("GIFT", 10)});
  // 23 (character, value) pairs: the digits, both cases of a-f, and O as 0.
  Bytes hex;
  for (uint8_t i = 0; i < 10; i++) hex.insert(hex.end(), {(uint8_t)('0' + i), i});
  for (uint8_t i = 0; i < 6; i++) hex.insert(hex.end(), {(uint8_t)('A' + i), (uint8_t)(10 + i)});
  for (uint8_t i = 0; i < 6; i++) hex.insert(hex.end(), {(uint8_t)('a' + i), (uint8_t)(10 + i)});
  hex.insert(hex.end(), {(uint8_t)'O', 0});
  hex.resize(48, 0);
  t.push_back({"mystery_net_sHexDigits_raw", "u8*2", hex});
}

} // namespace m2kit
