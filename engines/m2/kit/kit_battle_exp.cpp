// Engine M2's kit: the effort table experience hands out.
#include "m2_kit.h"

namespace m2kit {

// One row per stat: the species' yield field, the party record's effort
// field and the power item that adds to it.
void BattleExpTables(std::vector<Table> &t) {
  Bytes rows;
  for (uint32_t s = 0; s < 6; s++) {
    rows.push_back(uint8_t(10 + s));
    rows.push_back(0);
    const uint16_t field = uint16_t(13 + s), item = uint16_t(289 + s);
    rows.push_back(uint8_t(field));
    rows.push_back(uint8_t(field >> 8));
    rows.push_back(uint8_t(item));
    rows.push_back(uint8_t(item >> 8));
  }
  t.push_back({"btl_server_flow_sub_sEVParams", "u8*2,u16*2", rows});
}

// The hit-point power item adds 4.
void BattleKitExpItems(std::vector<Bytes> &records) { records[289][3] = 4; }  // parameter 2

} // namespace m2kit
