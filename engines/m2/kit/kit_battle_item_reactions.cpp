// Engine M2's kit: the held items the reactive, switching and end-of-turn
// item handlers read, with their parameters. Items are 400 + their row of
// the item table.
#include "m2_kit.h"

namespace m2kit {

namespace {

struct HeldItem {
  uint32_t item;
  uint8_t value;   // parameter 2, the held-effect value
  uint8_t usedUp;  // parameter 16
};

// The helmet costs a contact attacker a sixth, the barb its holder an
// eighth a turn, the bell heals an eighth of the damage dealt; the bulb,
// the battery and the button are used up when they act, the card eats
// itself.
const HeldItem kItems[] = {
    {546, 6, 0}, {516, 8, 0}, {502, 8, 0}, {551, 0, 1}, {552, 0, 1}, {553, 0, 1},
    // The sludge heals its own type a sixteenth, the clay adds 3 turns to a
    // screen, the rocks 3 to their weather; the herb is used up, the
    // leftovers are kept.
    {470, 16, 0}, {503, 3, 0}, {512, 3, 0}, {513, 3, 0}, {514, 3, 0}, {515, 3, 0}, {504, 0, 1},
};

} // namespace

void BattleKitItemReactions(std::vector<Bytes> &records) {
  for (const HeldItem &h : kItems) {
    records[h.item][3] = h.value;    // parameter 2
    records[h.item][14] = h.usedUp;  // parameter 16
  }
}

} // namespace m2kit
