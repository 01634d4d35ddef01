// Engine M2's kit: the wild encounters' rate configurations, slot chances,
// swarms, special creatures and held-item rates, and the grass table of the
// kit's field zone.
#include "m2_kit.h"

namespace m2kit {

// Zone 0's table (encounter member 0, which serves every season): grass of
// rate configuration 1 with twelve slots; byte 7 keeps its phenomenon
// setting 5 and byte 231 its mark.
//   slot  species        levels     slot  species        levels
//   0     1              2-4        6     1              10-12
//   1     2              3          7     2              6
//   2     3              5-7        8     3, any form    5
//   3     29             4-6        9     3 form 1       7 (7-5)
//   4     32             2          10    29             3
//   5     292            8-9        11    32             12-15
Bytes KitGrassEncounterTable() {
  Bytes rec(232, 0);
  rec[0] = 1;
  rec[7] = 0x05;
  const struct {
    uint16_t species;
    uint8_t min, max;
  } slots[12] = {{1, 2, 4},  {2, 3, 3},  {3, 5, 7},      {29, 4, 6},     {32, 2, 2},  {292, 8, 9},
                 {1, 10, 12}, {2, 6, 6}, {0xF800 | 3, 5, 5}, {0x0800 | 3, 7, 5}, {29, 3, 3}, {32, 12, 15}};
  for (uint32_t i = 0; i < 12; i++) {
    Put16(rec, 8 + 4 * i, slots[i].species);
    rec[10 + 4 * i] = slots[i].min;
    rec[11 + 4 * i] = slots[i].max;
  }
  rec[231] = 0xEE;
  return rec;
}

void FieldEncountTables(std::vector<Table> &t) {
  // Configuration 1: after two grace steps the rate rises by 40 every
  // second step, up to 100. The others rise slowly behind five steps.
  Bytes configs = {40, 2, 100, 2};
  for (uint8_t i = 1; i < 12; i++)
    for (uint8_t b : {i, (uint8_t)3, (uint8_t)(30 + i), (uint8_t)5}) configs.push_back(b);
  t.push_back({"field_encount_ENCOUNT_RATE_CONFIGS", "u8*4", configs});
}

void FieldWildEncountTables(std::vector<Table> &t) {
  // Slot chances by lucky-encounter level 0-3.
  t.push_back({"field_wild_encount_ENCOUNTRATE_RND12", "u8",
               Bytes{20, 20, 10, 10, 10, 10, 5, 5, 4, 4, 1, 1,  //
                     10, 10, 10, 10, 10, 10, 10, 10, 5, 5, 5, 5,  //
                     5, 5, 5, 5, 10, 10, 10, 10, 10, 10, 10, 10,  //
                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 40}});
  t.push_back({"field_wild_encount_ENCOUNTRATE_RND5T1", "u8",
               Bytes{60, 30, 5, 4, 1, 40, 30, 20, 5, 5, 30, 30, 20, 10, 10, 20, 20, 20, 20, 20}});
  t.push_back({"field_wild_encount_ENCOUNTRATE_RND5T2", "u8",
               Bytes{70, 15, 10, 4, 1, 50, 25, 15, 5, 5, 40, 30, 15, 10, 5, 10, 10, 20, 30, 30}});
  // Swarms: location i in zone 10 + i, species 2 at levels 20-22.
  Bytes swarms;
  for (uint32_t i = 0; i < 19; i++) {
    Add16(swarms, 10 + i);
    Add16(swarms, 2);
    for (uint8_t b : {0, 20, 22, 0}) swarms.push_back(b);
  }
  t.push_back({"field_wild_encount_SWARM_DATA", "u16*2,u8*4", swarms});
  // Special creatures: entry i of species 1 at level 30 + i in zones 20 + i
  // and the i % 4 zones after it; entry 2 is rare, entry 3 has the hidden
  // ability.
  Bytes special;
  for (uint32_t i = 0; i < 14; i++) {
    Add16(special, (20 + i) | (i % 4) << 14);
    Add16(special, 1);
    for (uint8_t b : {(uint8_t)(30 + i), (uint8_t)(i % 25), (uint8_t)0, (uint8_t)(i == 2 ? 1 : i == 3 ? 2 : 0)})
      special.push_back(b);
  }
  t.push_back({"field_wild_encount_N_VOSKEL_INFO", "u16*2,u8*4", special});
  // Held items: normal, better, dark grass, dark grass better.
  t.push_back({"field_wild_encount_HELD_ITEM_RATES", "u8", Bytes{50, 5, 1, 60, 20, 5, 45, 5, 1, 55, 20, 5}});
}

} // namespace m2kit
