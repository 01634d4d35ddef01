// Engine M2's kit: the held items the item families' handlers read, with
// their parameters. Items are 400 + their row of the item table.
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
const HeldItem kItems[] = {
    {400, 0, 1}, {401, 0, 1}, {402, 0, 1}, {403, 0, 1}, {404, 0, 1}, {405, 0, 1}, {406, 0, 1},
    {445, 0, 1}, {446, 0, 1},
};

} // namespace

void BattleKitItemFamilies(std::vector<Bytes> &records) {
  for (const HeldItem &h : kItems) {
    records[h.item][3] = h.value;    // parameter 2
    records[h.item][14] = h.usedUp;  // parameter 16
  }
}

} // namespace m2kit
