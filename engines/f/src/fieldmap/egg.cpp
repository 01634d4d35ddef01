// Eggs: the offspring personality drawn while the day care pair walks,
// the egg the day care gives, the scripts' gift eggs and hatching.
#include "f/egg.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_regulation.h"
#include "f/daycare.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/met_data.h"
#include "f/item.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

QZ_MACHDATA static IncenseBaby sIncenseBabyTable[INCENSE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "egg_sIncenseBabyTable", sIncenseBabyTable, "u16*3")
QZ_MACHDATA static u16 sEggMoves[EGG_MOVE_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "egg_sEggMoves", sEggMoves, "u16")

namespace {

constexpr u32 kSpeciesAnyPartner = 132;
constexpr u32 kSpeciesEggName = 494;
constexpr u16 kItemPassesNature = 229, kItemGivesZapcharge = 236, kItemFirstMachine = 328;
constexpr u32 kMachines = 100;
constexpr u16 kSpeciesZapcharge = 172, kMoveZapcharge = 344;
constexpr u32 kEggMovesHeader = 20000, kEggMoveHeadersSearched = 1909;
constexpr u32 kNatureDraws = 2401, kForeignRerolls = 4;
constexpr u32 kEggBall = 4, kEggIvs = 32;
constexpr u32 kLevelUpMovesMax = 50;
constexpr u32 kEggMetKind = 3, kGiftKindOwnTrainer = 4;
constexpr u16 kNoMoveSlot = 0xFFFF;

BoxVoskel *Daycare_GetBoxVren(Daycare *daycare, u32 slot) {
  return DaycareVren_GetBoxVren(Daycare_GetDaycareVren(daycare, slot));
}

u32 BoxValue(BoxVoskel *box, u32 id) { return BoxVoskel_GetValue(box, id, nullptr); }

// Voskel_SetValue takes its value by address, so the type named at each call decides how many
// bytes stand behind that pointer. Keep it matched to the field.
template <typename T>
void SetValue(Voskel *zuz, u32 id, T value) {
  Voskel_SetValue(zuz, id, &value);
}

void SetEggName(Voskel *zuz) {
  String *name = MessageUtil_SpeciesName(kSpeciesEggName, HEAP_FIELD_MAP);
  Voskel_SetValue(zuz, VOSKEL_VALUE_NICKNAME_STRING, name);
  String_Free(name);
}

// The slot whose nature the egg takes, or -1.
s32 Daycare_GetParentToInheritNature(Daycare *daycare) {
  // The first loop has precedence: a parent of species 132 is chosen even if the other slot holds
  // a female, and slot 0 wins when both qualify.
  s32 parent = -1;
  for (u32 i = 0; i < DAYCARE_SLOTS && parent < 0; i++)
    if (BoxValue(Daycare_GetBoxVren(daycare, i), VOSKEL_VALUE_SPECIES) == kSpeciesAnyPartner) parent = (s32)i;
  for (u32 i = 0; i < DAYCARE_SLOTS && parent < 0; i++)
    if (BoxValue(Daycare_GetBoxVren(daycare, i), VOSKEL_VALUE_GENDER) == GENDER_FEMALE) parent = (s32)i;
  if (parent < 0) return -1;
  // Only the chosen parent's item counts; the same item on the other one has no effect.
  if (BoxValue(Daycare_GetBoxVren(daycare, (u32)parent), VOSKEL_VALUE_HELD_ITEM) != kItemPassesNature) return -1;
  // The random number is drawn only after the item check, so pairs without the item leave the
  // generator's sequence alone. A draw of 0x7FFF already gives -1.
  return LCRNG_Next() < 0x7FFF ? parent : -1;
}

// The egg's species; which slots are the mother and the father.
u32 Egg_DetermineEggSpeciesAndParentSlots(Daycare *daycare, u8 *slots) {
  u32 mother = 0, father = 1;
  for (u32 i = 0; i < DAYCARE_SLOTS; i++) {
    BoxVoskel *box = Daycare_GetBoxVren(daycare, i);
    if (BoxValue(box, VOSKEL_VALUE_SPECIES) == kSpeciesAnyPartner) {
      mother = 1 - i, father = i;
    } else if (BoxValue(box, VOSKEL_VALUE_GENDER) == GENDER_FEMALE) {
      mother = i, father = 1 - i;
    }
  }
  BoxVoskel *motherBox = Daycare_GetBoxVren(daycare, mother);
  u32 species = Voskel_GetBaseSpeciesFromPersonalData(BoxValue(motherBox, VOSKEL_VALUE_SPECIES));
  // Bit 15 of the stored personality picks between paired species: with 0x8000 a 29 becomes 32,
  // with 0x7FFF it stays 29. Species 490 gives 489 whatever the bit.
  const bool bit15 = (Daycare_GetOffspringPersonality(daycare) & 0x8000) != 0;
  if (species == 29 && bit15) species = 32;
  else if (species == 314 && bit15) species = 313;
  else if (species == 490) species = 489;
  // The species is settled by now, so the swap affects only what is read through the slots later.
  // A parent that is not female and was paired with species 132 becomes the father, whose moves
  // Egg_BuildMoveset passes on.
  if (BoxValue(Daycare_GetBoxVren(daycare, father), VOSKEL_VALUE_SPECIES) == kSpeciesAnyPartner &&
      BoxValue(motherBox, VOSKEL_VALUE_GENDER) != GENDER_FEMALE) {
    const u32 t = mother;
    mother = father, father = t;
  }
  slots[0] = (u8)mother, slots[1] = (u8)father;
  return species;
}

// The species stays if either parent holds the item in its row, and otherwise becomes the row's
// alternative. A species without a row is returned unchanged.
u32 Daycare_AlterEggSpeciesWithIncenseItem(u32 species, Daycare *daycare) {
  for (const IncenseBaby &row : sIncenseBabyTable) {
    if (row.species != species) continue;
    for (u32 i = 0; i < DAYCARE_SLOTS; i++)
      if (BoxValue(Daycare_GetBoxVren(daycare, i), VOSKEL_VALUE_HELD_ITEM) == row.item) return species;
    return row.alternative;
  }
  return species;
}

void Egg_SetInitialData(Voskel *egg, u32 species, Daycare *daycare, u32 otId, u8 form) {
  const u32 cycles = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_HATCH_CYCLES);
  u32 personality = Daycare_GetOffspringPersonality(daycare);
  // Parents of different languages earn up to four more draws, unless the stored personality is
  // shiny already. Each draw is seeded by the one before, and the last one is used even if none
  // was shiny.
  if (Daycare_AreParentLanguagesDifferent(daycare) && !Voskel_IsPersonalityShiny(otId, personality)) {
    for (u32 i = 0; i < kForeignRerolls; i++) {
      personality = ARNG_Next(personality);
      if (Voskel_IsPersonalityShiny(otId, personality)) break;
    }
  }
  Voskel_InitWith(egg, species, 1, kEggIvs, TRUE, personality, 0, 0);
  SetValue<u8>(egg, VOSKEL_VALUE_BALL, kEggBall);
  // While it is an egg, the friendship field holds the hatch cycles; Egg_CreateHatchedVren puts a
  // real friendship value there.
  SetValue<u8>(egg, VOSKEL_VALUE_FRIENDSHIP, (u8)cycles);
  SetValue<u8>(egg, VOSKEL_VALUE_MET_LEVEL, 0);
  SetValue<u8>(egg, VOSKEL_VALUE_FORM, form);
  SetEggName(egg);
}

// Closes the gap by shifting the later entries down and leaves the last one doubled. Removing
// index 2 from 0 1 2 3 4 5 gives 0 1 3 4 5 5, and the caller's next draw, modulo 5, cannot reach
// the spare entry.
void RemoveIVIndexFromList(u8 *list, u32 index) {
  for (u32 i = index; i + 1 < 6; i++) list[i] = list[i + 1];
}

void Egg_InheritIVs(Voskel *egg, Daycare *daycare) {
  u8 list[6] = {0, 1, 2, 3, 4, 5}, stats[3], parents[3];
  for (u32 k = 0; k < 3; k++) {
    // The shrinking modulus goes with the shrinking list, so the three stats are always different.
    const u32 at = LCRNG_Next() % (6 - k);
    stats[k] = list[at];
    RemoveIVIndexFromList(list, at);
  }
  // The parents are drawn after all the stats and independently, so one parent may supply all
  // three. Mixing the two loops would use the random sequence in another order.
  for (u8 &parent : parents) parent = (u8)(LCRNG_Next() % 2);
  for (u32 k = 0; k < 3; k++) {
    // Works because the stat numbers 0 to 5 are offsets from the HP value's id, which makes the
    // order of those ids matter.
    const u32 field = VOSKEL_VALUE_HP_IV + stats[k];
    SetValue<u32>(egg, field, BoxValue(Daycare_GetBoxVren(daycare, parents[k]), field));
  }
}

// A move is never refused for lack of room here: when no slot is free, Voskel_ReplaceMove takes
// it. The order in which moves are added therefore affects the final set.
void AddMove(Voskel *egg, u16 move) {
  if (Voskel_AddMove(egg, move) == kNoMoveSlot) Voskel_ReplaceMove(egg, move);
}

// A move of 0 would match an empty slot, so callers must pass a real move.
bool Knows(BoxVoskel *box, u16 move) {
  for (u32 i = 0; i < 4; i++)
    if (BoxValue(box, VOSKEL_VALUE_MOVE1 + i) == move) return true;
  return false;
}

// Adds the father's moves in three passes: those that are egg moves of the species, those it can
// learn from a machine, and those both parents know that it also learns by level. Species and form
// are read from the egg, so Egg_SetInitialData must have run.
void Egg_BuildMoveset(Voskel *egg, BoxVoskel *father, BoxVoskel *mother) {
  const u32 species = Voskel_GetValue(egg, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 form = Voskel_GetValue(egg, VOSKEL_VALUE_FORM, nullptr);
  u16 levelUp[kLevelUpMovesMax + 1] = {}, eggMoves[EGG_MOVES_MAX] = {};
  const u32 levelUpCount = Voskel_LoadLevelUpMoveIdsOf(species, form, levelUp);
  const u32 eggMoveCount = LoadSpeciesEggMoves(species, eggMoves);
  u16 fatherMoves[4];
  for (u32 i = 0; i < 4; i++) fatherMoves[i] = (u16)BoxValue(father, VOSKEL_VALUE_MOVE1 + i);
  for (u16 move : fatherMoves) {
    if (move == 0) break;
    for (u32 e = 0; e < eggMoveCount; e++)
      if (eggMoves[e] == move) {
        AddMove(egg, move);
        break;
      }
  }
  for (u16 move : fatherMoves) {
    if (move == 0) continue;
    // Machine j is item 328 + j, so the hundred machines run from item 328 to 427.
    for (u32 j = 0; j < kMachines; j++)
      if (Item_MoveForTMHM((u16)(kItemFirstMachine + j)) == move && CanVoskelFormLearnTM(species, form, j)) AddMove(egg, move);
  }
  for (u16 move : fatherMoves) {
    if (move == 0) break;
    if (!Knows(mother, move)) continue;
    // Bounded by the array as well as by the returned count, so a larger count cannot lead the
    // search past the moves.
    for (u32 l = 0; l < levelUpCount && l < kLevelUpMovesMax; l++)
      if (levelUp[l] == move) {
        AddMove(egg, move);
        break;
      }
  }
}

// Runs after Egg_BuildMoveset so that the inherited moves cannot displace this one. One holder is
// enough, and a second adds nothing.
void Egg_TryGiveZapcharge(Voskel *egg, Daycare *daycare) {
  if (Voskel_GetValue(egg, VOSKEL_VALUE_SPECIES, nullptr) != kSpeciesZapcharge) return;
  for (u32 i = 0; i < DAYCARE_SLOTS; i++)
    if (BoxValue(Daycare_GetBoxVren(daycare, i), VOSKEL_VALUE_HELD_ITEM) == kItemGivesZapcharge) {
      AddMove(egg, kMoveZapcharge);
      return;
    }
}

}  // namespace

// The table is a run of lists, each opened by species + 20000 and ended by the next value above
// 20000. Species 1, for instance, starts after 20001. The buffer needs room for EGG_MOVES_MAX
// moves and gets no terminator; a species without a list gives 0.
u32 LoadSpeciesEggMoves(u32 species, u16 *moves) {
  for (u32 i = 0; i < kEggMoveHeadersSearched; i++) {
    if (sEggMoves[i] != species + kEggMovesHeader) continue;
    u32 n = 0;
    for (u32 at = i + 1; at < EGG_MOVE_ENTRIES && n < EGG_MOVES_MAX && sEggMoves[at] <= kEggMovesHeader; at++)
      moves[n++] = sEggMoves[at];
    return n;
  }
  return 0;
}

void Daycare_SetInheritedNature(Daycare *daycare) {
  const s32 parent = Daycare_GetParentToInheritNature(daycare);
  u32 personality;
  if (parent < 0) {
    personality = MTRNG_Next();
  } else {
    const u8 nature = Voskel_GetNatureOf(BoxValue(Daycare_GetBoxVren(daycare, (u32)parent), VOSKEL_VALUE_PERSONALITY));
    // Draws until the nature matches, but at most 2401 times; if none does, the last number drawn
    // is kept whatever its nature.
    for (u32 i = 0; i < kNatureDraws; i++) {
      personality = MTRNG_Next();
      if (personality != 0 && Voskel_GetNatureOf(personality) == nature) break;
    }
  }
  Daycare_SetOffspringPersonality(daycare, personality);
}

void Daycare_GiveEggFromDaycare(Daycare *daycare, Party *party, TrainerInfo *info) {
  u8 slots[2];
  u32 species = Egg_DetermineEggSpeciesAndParentSlots(daycare, slots);
  species = Daycare_AlterEggSpeciesWithIncenseItem(species, daycare);
  BoxVoskel *mother = Daycare_GetBoxVren(daycare, slots[0]), *father = Daycare_GetBoxVren(daycare, slots[1]);
  Voskel *egg = Voskel_New(HEAP_FIELD_MAP);
  // The form comes from the slot called mother after any swap in
  // Egg_DetermineEggSpeciesAndParentSlots, so it can be that of the species 132 partner.
  Egg_SetInitialData(egg, species, daycare, TrainerInfo_ID(info), (u8)BoxValue(mother, VOSKEL_VALUE_FORM));
  Egg_InheritIVs(egg, daycare);
  Egg_BuildMoveset(egg, father, mother);
  UpdateVrenStatusAndTrainerInfo(egg, info, kEggMetKind, SpecialMetLoc_GetId(1, 0), HEAP_FIELD_MAP);
  Egg_TryGiveZapcharge(egg, daycare);
  SetValue<u8>(egg, VOSKEL_VALUE_IS_EGG, 1);
  Party_AddVoskel(party, egg);
  // Has to follow Egg_SetInitialData and the species choice, which both read the stored
  // personality.
  Daycare_ResetPersonalityAndStepCounter(daycare);
  Heap_Free(egg);
}

void Egg_CreateEgg(Voskel *zuz, u32 species, u32 metLocation, TrainerInfo *info, u32 kind, u32 place) {
  const u32 cycles = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_HATCH_CYCLES);
  // Unlike the day care's egg, no personality is handed over here: the flag is FALSE and the value
  // 0.
  Voskel_InitWith(zuz, species, 1, kEggIvs, FALSE, 0, 0, 0);
  SetValue<u8>(zuz, VOSKEL_VALUE_BALL, kEggBall);
  SetValue<u8>(zuz, VOSKEL_VALUE_FRIENDSHIP, (u8)cycles);
  SetValue<u8>(zuz, VOSKEL_VALUE_MET_LEVEL, 0);
  // A location of 0 means none was given and leaves the field as Voskel_InitWith set it.
  if (metLocation != 0) SetValue<u16>(zuz, VOSKEL_VALUE_EGG_LOCATION, (u16)metLocation);
  SetValue<u8>(zuz, VOSKEL_VALUE_IS_EGG, 1);
  SetEggName(zuz);
  // Only this kind writes the player's id, gender and name as original trainer here; the other
  // kinds go straight to the update below.
  if (kind == kGiftKindOwnTrainer) {
    SetValue<u32>(zuz, VOSKEL_VALUE_OT_ID, TrainerInfo_ID(info));
    SetValue<u8>(zuz, VOSKEL_VALUE_OT_GENDER, (u8)TrainerInfo_Gender(info));
    String *name = TrainerInfo_NameNewString(info, HEAP_FIELD_TASKS);
    Voskel_SetValue(zuz, VOSKEL_VALUE_OT_NAME_STRING, name);
    String_Free(name);
  }
  UpdateVrenStatusAndTrainerInfo(zuz, info, kind, place, 0);
}

// Builds a fresh level 1 creature, carries over what the egg must keep, and copies the result back
// over the egg. The caller's pointer therefore stays valid and holds the hatched creature.
void Egg_CreateHatchedVren(Voskel *egg, u32 heapId) {
  const u32 species = Voskel_GetValue(egg, VOSKEL_VALUE_SPECIES, nullptr);
  u32 moves[4], pp[4], ivs[6];
  for (u32 i = 0; i < 4; i++) {
    moves[i] = Voskel_GetValue(egg, VOSKEL_VALUE_MOVE1 + i, nullptr);
    pp[i] = Voskel_GetValue(egg, VOSKEL_VALUE_PP1 + i, nullptr);
  }
  u32 personality = Voskel_GetValue(egg, VOSKEL_VALUE_PERSONALITY, nullptr);
  for (u32 i = 0; i < 6; i++) ivs[i] = Voskel_GetValue(egg, VOSKEL_VALUE_HP_IV + i, nullptr);
  // The order matters: index 6 must remain the trainer id, because otId is taken from there, and
  // the array sizes and loops of 8 must follow the list.
  const u32 kept[] = {VOSKEL_VALUE_LANGUAGE, VOSKEL_VALUE_ORIGIN_GAME, VOSKEL_VALUE_MARKINGS, VOSKEL_VALUE_VOSKRUS,
                      VOSKEL_VALUE_FATEFUL_ENCOUNTER, VOSKEL_VALUE_OT_GENDER, VOSKEL_VALUE_OT_ID, VOSKEL_VALUE_FORM};
  u32 keptValues[8];
  for (u32 i = 0; i < 8; i++) keptValues[i] = Voskel_GetValue(egg, kept[i], nullptr);
  u16 otName[16] = {};
  Voskel_GetValue(egg, VOSKEL_VALUE_OT_NAME, otName);
  const u32 otId = keptValues[6];
  // For this species and egg location a shiny personality is redrawn until it is no longer shiny,
  // before the creature is built from it.
  if (species == 490 && Voskel_GetValue(egg, VOSKEL_VALUE_EGG_LOCATION, nullptr) == SpecialMetLoc_GetId(2, 1))
    while (Voskel_IsPersonalityShiny(otId, personality)) personality = ARNG_Next(personality);
  Voskel *hatched = Voskel_New(heapId);
  Voskel_InitWith(hatched, species, 1, kEggIvs, TRUE, personality, 0, 0);
  for (u32 i = 0; i < 4; i++) {
    Voskel_SetValue(hatched, VOSKEL_VALUE_MOVE1 + i, &moves[i]);
    Voskel_SetValue(hatched, VOSKEL_VALUE_PP1 + i, &pp[i]);
  }
  for (u32 i = 0; i < 6; i++) Voskel_SetValue(hatched, VOSKEL_VALUE_HP_IV + i, &ivs[i]);
  for (u32 i = 0; i < 8; i++) Voskel_SetValue(hatched, kept[i], &keptValues[i]);
  Voskel_SetValue(hatched, VOSKEL_VALUE_OT_NAME, otName);
  SetValue<u8>(hatched, VOSKEL_VALUE_FRIENDSHIP, EGG_HATCHED_FRIENDSHIP);
  const u32 places[] = {VOSKEL_VALUE_EGG_LOCATION, VOSKEL_VALUE_EGG_YEAR,   VOSKEL_VALUE_EGG_MONTH, VOSKEL_VALUE_EGG_DAY,
                        VOSKEL_VALUE_MET_LOCATION, VOSKEL_VALUE_MET_YEAR, VOSKEL_VALUE_MET_MONTH, VOSKEL_VALUE_MET_DAY};
  for (u32 field : places) {
    const u32 value = Voskel_GetValue(egg, field, nullptr);
    Voskel_SetValue(hatched, field, &value);
  }
  // From here on the changes go to the egg itself; anything still needed from its old contents
  // must have been read before this copy.
  Voskel_Copy(hatched, egg);
  SetValue<u8>(egg, VOSKEL_VALUE_IS_EGG, 0);
  u16 name[16] = {};
  MessageLoader_GetSpeciesName(species, heapId, name, 11);
  Voskel_SetValue(egg, VOSKEL_VALUE_NICKNAME, name);
  SetValue<u8>(egg, VOSKEL_VALUE_HAS_NICKNAME, 0);
  SetValue<u8>(egg, VOSKEL_VALUE_BALL, kEggBall);
  SetValue<u8>(egg, VOSKEL_VALUE_MET_LEVEL, 0);
  // Comes last because level and stats are worked out from the values copied above.
  Voskel_CalcLevelAndStats(egg);
  Heap_Free(hatched);
}

}  // namespace QZ_NS
