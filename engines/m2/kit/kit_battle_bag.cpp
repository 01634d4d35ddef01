// Engine M2's kit: which item parameters carry each battle effect, and a few
// bag items with known values for the battle's bag cases.
#include "m2_kit.h"

namespace m2kit {

namespace {

// Rows in the effect order: key (item parameter, or the item with the exact
// flag), reach (1: front slots on a position only), exact flag.
struct BagRow {
  uint16_t key;
  uint8_t reach, exact;
};
constexpr BagRow kBagRows[23] = {
    {18, 0, 0}, {19, 0, 0}, {20, 0, 0}, {21, 0, 0}, {22, 0, 0}, {23, 0, 0},  // cures
    {24, 0, 0},                                                              // mental conditions
    {25, 1, 0},                                                              // stat-drop guard
    {26, 0, 0},                                                              // revive
    {30, 1, 0}, {31, 1, 0}, {32, 1, 0}, {33, 1, 0}, {34, 1, 0}, {35, 1, 0},  // stat raises
    {36, 1, 0},                                                              // critical boost
    {39, 0, 0}, {40, 0, 0}, {41, 0, 0},                                      // PP, all PP, HP
    {630, 0, 1}, {631, 0, 1}, {632, 0, 1}, {633, 0, 1},                      // the shooter's own
};

void Clear(Bytes &r) {
  r[12] = 1;  // battle fields in use
  for (uint32_t i = 13; i < 34; i++) r[i] = 0;
}

} // namespace

void BattleBagTables(std::vector<Table> &t) {
  Bytes rows;
  for (const BagRow &b : kBagRows) {
    rows.push_back(uint8_t(b.key));
    rows.push_back(uint8_t(b.key >> 8));
    rows.push_back(b.reach);
    rows.push_back(b.exact);
    for (int i = 0; i < 8; i++) rows.push_back(0);  // 4 bytes, then the routine's word
  }
  t.push_back({"btl_server_flow_sub_sBagItemEffects", "u16,u8*2,u8*4,ptr", rows});
  // In the server's format table: a ball thrown (position, shakes, caught,
  // new entry and critical flags, the ball), a ball a trainer blocks
  // (position, ball), a critical stage added (creature, amount).
  for (Table &f : t) {
    if (f.name != "btl_server_cmd_sCmdFormats") continue;
    f.bytes[70] = 22;
    f.bytes[71] = 18;
    f.bytes[14] = 2;
  }
}

// 621 heals 20 HP; 622 heals all HP and cures poison; 623 raises attack by
// one stage; 624 restores all of a move's used PP; 625 is a ball.
void BattleKitBagItems(std::vector<Bytes> &records) {
  for (uint32_t item = 621; item <= 625; item++) Clear(records[item]);
  records[621][21] = 0x04;  // parameter 41
  records[621][29] = 20;    // parameter 58
  records[622][21] = 0x04;
  records[622][29] = 255;
  records[622][16] = 0x02;  // parameter 19
  records[623][17] = 0x10;  // parameter 30 = 1
  records[624][21] = 0x01;  // parameter 39
  records[624][30] = 127;   // parameter 59
  records[625][13] = 4;     // parameter 15: a ball
}

} // namespace m2kit
