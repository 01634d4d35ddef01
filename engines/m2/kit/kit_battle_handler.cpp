// Engine M2's kit: the battle handlers' effect command record sizes and
// the conditions' cure messages and baton-pass list.
#include "m2_kit.h"

namespace m2kit {

// One row per command type 0-59 (13 has none), in type order: the record's
// bytes as the ROM gives them, some not yet rounded to 4.
void BattleHandlerTables(std::vector<Table> &t) {
  static const uint8_t kSizes[60] = {
      8,  4,  4,  4,  44, 48, 48, 56, 48, 48, 48, 56, 60, 0,  60, 12, 12, 56, 8,  48,
      8,  12, 12, 12, 12, 56, 12, 56, 8,  48, 28, 48, 48, 48, 48, 48, 48, 48, 48, 48,
      48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 4,  48, 54, 4,  48, 48, 48,
  };
  Bytes rows;
  for (uint8_t type = 0; type < 60; type++) {
    if (type == 13) continue;
    rows.push_back(type);
    rows.push_back(kSizes[type]);
  }
  t.push_back({"btl_handler_state_sHandlerWorkSizes", "u8*2", rows});

  // {condition, message, message naming the item (-1 none)}: the major
  // statuses, confusion and infatuation name a curing item.
  struct Cure {
    uint32_t condition;
    int16_t message, item;
  };
  static const Cure kCures[17] = {
      {1, 284, 285},  {2, 312, 313}, {3, 294, 295}, {4, 266, 267}, {5, 246, 247}, {6, 351, 352},
      {7, 333, 334},  {8, 375, -1},  {9, 325, -1},  {11, 571, -1}, {13, 595, -1}, {14, 670, -1},
      {15, 884, -1},  {18, 613, -1}, {19, 730, -1}, {23, 585, -1}, {30, 1061, -1},
  };
  Bytes cures;
  for (const Cure &c : kCures) {
    Add32(cures, c.condition);
    Add16(cures, (uint16_t)c.message);
    Add16(cures, (uint16_t)c.item);
  }
  t.push_back({"btl_condition_turnend_sConditionCureMessages", "u32,s16*2", cures});
  t.push_back({"btl_condition_turnend_sBatonPassConditions", "u16",
               U16s({6, 10, 15, 16, 18, 19, 20, 21, 22, 29, 30, 32, 34, 35})});
}

} // namespace m2kit
