// The battle kit's player party for the battle cases: a level-20 lead of
// species 1 knowing its own-type physical move 280, the special move 281
// and the status move 282, and a level-15 species 3 knowing 280. Trainer 10
// of the kit is its opponent (kit_battle_damage.cpp); trainer 13 is the
// one-turn trainer, felled by the lead's first hit.
#pragma once
#include "m2/btl_setup.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"

namespace m2test {

constexpr u32 kKitBattleTrainer = 10;
constexpr u32 kKitOneTurnTrainer = 13;

// The kit's archives a whole battle reads: its data, screens and messages.
inline constexpr const char *kKitBattleArchives[] = {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/1/9",
                                                     "a/0/2/1", "a/0/2/4", "a/3/0/2", "a/0/8/9", "a/0/9/0",
                                                     "a/0/9/1", "a/0/9/2", "a/0/1/1", "a/0/2/3", "a/0/6/5",
                                                     "a/0/6/6"};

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

// The kit party in the saved game's party, first trained by the named
// player so that it obeys.
inline void GiveKitBattleParty(QZ_NS::GameData *gd) {
  QZ_NS::VoskParty *party = QZ_NS::GameData_GetParty(gd);
  FillKitBattleParty(party);
  const u16 name[] = {0x101, 0x102, 0xFFFF};
  QZ_NS::copyTrainerName(QZ_NS::GetGameDataPlayerInfo(gd), name);
  for (u32 i = 0; i < QZ_NS::VoskParty_GetVskCount(party); i++)
    QZ_NS::VoskParty_SetupMetData(QZ_NS::VoskParty_GetVsk(party, i), 0, QZ_NS::GetGameDataPlayerInfo(gd), 0, 0);
}

// The saved game's party against a kit trainer, a single battle made as the
// field makes it, with a recording buffer; freed by BtlSetup_Free.
inline QZ_NS::BtlSetup *NewKitTrainerBattle(QZ_NS::GameData *gd, u32 trainer = kKitOneTurnTrainer) {
  QZ_NS::BtlSetup *s = QZ_NS::BtlSetup_Create(0);
  QZ_NS::BtlFieldStatus status{};
  QZ_NS::BtlSetup_SetTrainer1v1Single(s, gd, &status, trainer, 0);
  QZ_NS::BtlSetup_AllocRecBuffer(s, 0);
  return s;
}

// The player's side of the set-up left with only its lead, at 1 HP and
// slower than the kit's one-turn trainer's creature: its first hit fells it.
inline void LoseKitBattleInOneTurn(QZ_NS::BtlSetup *s) {
  QZ_NS::VoskParty *own = s->parties[0];
  while (QZ_NS::VoskParty_GetVskCount(own) > 1) QZ_NS::VoskParty_RemoveVsk(own, QZ_NS::VoskParty_GetVskCount(own) - 1);
  QZ_NS::PartyVsk *lead = QZ_NS::VoskParty_GetVsk(own, 0);
  const u32 hp = 1, speed = 1;
  QZ_NS::VoskParty_SetParam(lead, 160, &hp);
  QZ_NS::VoskParty_SetParam(lead, 164, &speed);
}

} // namespace m2test
