// The battle kit's player party for the battle cases: a level-20 lead of
// species 1 knowing its own-type physical move 280, the special move 281
// and the status move 282, and a level-15 species 3 knowing 280. Trainer 10
// of the kit is its opponent (kit_battle_damage.cpp).
#pragma once
#include "m2/heap.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace m2test {

constexpr u32 kKitBattleTrainer = 10;

// Fills `party` (made beforehand) with the two creatures, IVs 0 and the
// first personality, so their stats follow from the kit's personal data.
inline void FillKitBattleParty(QZ_NS::VoskParty *party) {
  QZ_NS::VoskParty_InitCore(party, QZ_NS::PARTY_SLOTS);
  struct Member {
    u16 species, level;
    u16 moves[3];
  } members[] = {{1, 20, {280, 281, 282}}, {3, 15, {280, 0, 0}}};
  for (const Member &m : members) {
    QZ_NS::PartyVsk *c = QZ_NS::VoskParty_NewVsk(m.species, m.level, 1, 0, 0, 0);
    for (u32 slot = 0; slot < 4; slot++) QZ_NS::VoskParty_SetMove(c, slot < 3 ? m.moves[slot] : 0, slot);
    QZ_NS::VoskParty_AddVsk(party, c);
    QZ_NS::QJL_HeapFree(c);
  }
}

} // namespace m2test
