// Engine M2's kit: the held-item fields the item handlers' shared rules read.
#include "m2_kit.h"

namespace m2kit {

// Items 453 and 455 (the item table's rows 53 and 55, one list for both):
// held-effect values 4 and 2; 453 is used up after use, 455 kept.
void BattleKitHandlerItems(std::vector<Bytes> &records) {
  struct HeldItem {
    uint32_t item;
    uint8_t value, usedUp;
  } const items[] = {{453, 4, 1}, {455, 2, 0}};
  for (const HeldItem &h : items) {
    records[h.item][3] = h.value;    // parameter 2
    records[h.item][14] = h.usedUp;  // parameter 16
  }
}

} // namespace m2kit
