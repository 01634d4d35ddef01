// Engine M2's kit: the gift network's download texts, the digits its file
// texts are read with, and the network settings of its scan and of the gift
// receivers by beacon and infrared.
#include <cstring>

#include "kit_gift_record.h"
#include "m2_kit.h"

namespace m2kit {

static Bytes Text(const char *s, size_t size) {
  Bytes b(s, s + std::strlen(s));
  b.resize(size, 0);
  return b;
}

// A network settings record: the command count, the group, the heaps, the
// machines and packet size, the mode and kind, the infrared time-out; the
// program's pointers left alone; the command base its beacons carry.
static Bytes NetInit(uint32_t commands, uint32_t ggid, uint16_t netHeap, uint16_t ircHeap, uint8_t machines,
                     uint8_t sendSize, uint8_t kind, uint32_t ircTimeout, uint8_t base = 0) {
  Bytes b(4, 0);
  Add32(b, commands);
  b.resize(8 + 15 * 4, 0);
  for (uint32_t v : {0u, 0u, ggid}) Add32(b, v);
  for (uint16_t v : {(uint16_t)1, netHeap, (uint16_t)0, ircHeap, (uint16_t)240, (uint16_t)0}) Add16(b, v);
  const uint8_t mp = kind == 3 ? 0 : 1;  // infrared sends without the wireless MP mode
  for (uint8_t v : {machines, sendSize, (uint8_t)0, (uint8_t)0, mp, kind, (uint8_t)0, base}) b.push_back(v);
  Add32(b, ircTimeout);
  Add16(b, 0);
  Add16(b, 0);
  return b;
}

void MysteryTables(std::vector<Table> &t) {
  const char *layout = "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2";
  // The scan hears the gift service's beacons (9).
  t.push_back({"mystery_net_sNetInit", layout, NetInit(0, kGiftGgid, kGiftNetHeap, 0, 1, 64, 0, 0, 9)});
  t.push_back({"delivery_sDeliveryBeaconNetInit", layout, NetInit(1, kGiftGgid, kGiftNetHeap, 0, 1, 64, 0, 0)});
  t.push_back({"delivery_sDeliveryIrcNetInit", layout, NetInit(4, 0, kGiftNetHeap, kGiftIrcHeap, 2, 128, 3, 120)});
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
  // The receive effect's background rows by gift kind (the special gift's is 3).
  t.push_back({"mystery_effect_sKindPalettes", "u16", Bytes{0, 0, 1, 0, 2, 0, 4, 0, 5, 0}});
}

} // namespace m2kit
