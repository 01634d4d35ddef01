// Engine M2's kit: the held items the item families' handlers read, with
// their parameters. Items are 400 + their row of the item table.
#include <iterator>
#include <vector>

#include "m2_kit.h"

namespace m2kit {

namespace {

struct HeldItem {
  uint32_t item;
  uint8_t value;   // parameter 2, the held-effect value
  uint8_t usedUp;  // parameter 16
};

// The status berries (rows 0-6) and the two herbs (45 White, 46 Mental)
// are eaten when they act.
// The HP berries give their amount or divisor: the fixed one 10 HP, the
// juice 20, the share berry 25 %, the flavoured ones an eighth, the
// super-effective one a quarter; the PP berry (row 7) has none. The pinch
// berries (rows 16-22, 41, 42) act at a quarter. The retaliation berries
// (43, 44) cost the attacker an eighth; the resist berries (24-40) are
// eaten by their own handler and need no parameter.
const HeldItem kItems[] = {
    {400, 0, 1}, {401, 0, 1}, {402, 0, 1}, {403, 0, 1}, {404, 0, 1}, {405, 0, 1}, {406, 0, 1},
    {445, 0, 1}, {446, 0, 1},
    {407, 0, 1}, {408, 10, 1}, {409, 20, 1}, {410, 25, 1},
    {411, 8, 1}, {412, 8, 1}, {413, 8, 1}, {414, 8, 1}, {415, 8, 1}, {423, 4, 1},
    {416, 4, 1}, {417, 4, 1}, {418, 4, 1}, {419, 4, 1}, {420, 4, 1}, {421, 4, 1}, {422, 4, 1},
    {441, 4, 1}, {442, 4, 1},
    {443, 8, 1}, {444, 8, 1},
    // Power items, never eaten: the type boosters, incenses and plates
    // +20 %, the physical and special items +10 %, the super-effective
    // booster +20 %, the recoil item +30 %, the repeat booster 20 % a use,
    // the orbs +20 % (the fixed one's 50 unread) and the drain booster +30 %.
    {458, 10, 0}, {459, 10, 0}, {498, 20, 0}, {499, 30, 0}, {500, 20, 0},
    {508, 20, 0}, {509, 20, 0}, {112, 50, 0}, {539, 30, 0},
    // Hit items: the evasion items take 10 % and 20 %, the lenses add 10 %
    // and 20 %, the claw acts one time in five, the flinch items one in ten,
    // the band endures one in ten; the claw and the band are kept.
    {447, 10, 0}, {457, 20, 0}, {454, 10, 0}, {456, 20, 0}, {449, 20, 0},
    {452, 10, 0}, {483, 10, 0}, {497, 10, 0},
};

} // namespace

// The random berry's stats: attack, defence, speed, special attack and
// special defence.
void BattleItemFamilyTables(std::vector<Table> &t) {
  t.push_back({"btl_item_pinch_sMethouBerryStats", "u8", Bytes{1, 2, 5, 3, 4}});
}

void BattleKitItemFamilies(std::vector<Bytes> &records) {
  std::vector<HeldItem> all(std::begin(kItems), std::end(kItems));
  for (uint32_t item = 473; item <= 495; item++)
    if (item != 483) all.push_back({item, 20, 0});  // row 83 is not a booster
  for (uint32_t plate = 298; plate <= 313; plate++) all.push_back({plate, 20, 0});
  for (const HeldItem &h : all) {
    records[h.item][3] = h.value;    // parameter 2
    records[h.item][14] = h.usedUp;  // parameter 16
  }
}

} // namespace m2kit
