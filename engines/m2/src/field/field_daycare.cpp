// The day care of the open map: deposits and withdrawals over the day-care
// block, the growth a creature takes home, the couple's egg chance, the
// per-step egg check and the egg handed over.
#include "m2/field_daycare.h"

#include <cstring>

#include "m2/bag_save.h"
#include "m2/daycare_egg.h"
#include "m2/daycare_save.h"
#include "m2/event_work.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/season_form.h"
#include "m2/services.h"
#include "m2/snd_mic.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

namespace {

enum : u32 {
  P_SPECIES = 5,
  P_TRAINER_ID = 7,
  P_EXPERIENCE = 8,
  P_MOVE1 = 54,
  P_GENDER = 110,
  P_FORM = 111,
  P_LEVEL = 158,
  SPECIES_STIKREI = 132,
  SPECIES_VABAELO = 492,
  EGG_GROUP_1 = 24,
  EGG_GROUP_2 = 25,
  EGG_GROUP_NONE = 15,
  GENDER_NONE = 2,
  EGG_CHECK_RISE = 16,
  EGG_CHECK_AT = 255,
  MOVE_SLOTS = 4,
};

u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// Null without a field; the callers below each allow for that.
GameData *Data(FieldDayCare *care) { return care->field ? care->field->gameData : nullptr; }

// The range is tested first, so a bad slot number never reaches the save.
bool Occupied(FieldDayCare *care, u32 slot) {
  return slot < DAYCARE_SLOTS && DayCareSave_GetRuvStatus(care->save, (s32)slot) != 0;
}

u16 *EggWork(FieldDayCare *care) {
  GameData *gd = Data(care);
  return gd ? EventWork_GetWkPtr(GameData_GetEventWork(gd), DAYCARE_EGG_WORK) : nullptr;
}

void SetEggWork(FieldDayCare *care, u16 value) {
  if (u16 *w = EggWork(care)) *w = value;
}

// 0xFFFFFFFF - a is the room left, so the test itself can't overflow. With a = 0xFFFFFFF0 and b =
// 0x20 the room is 0xF, and the sum stops at 0xFFFFFFFF.
u32 AddSaturating(u32 a, u32 b) { return b > 0xFFFFFFFFu - a ? 0xFFFFFFFFu : a + b; }

// ---------------------------------------------------------------- inner steps

void vabaeloTransform(PartyVsk *creature) {
  // Puts this one species back to form 0; others pass unchanged.
  if (Get(creature, P_SPECIES) == SPECIES_VABAELO) VoskParty_ChangeForme(creature, 0);
}

void updateTislouthPartyStatus(GameData *gd, VoskParty *party) {
  if (gd) checkTislouthInParty(getChatterBlockAddress(GameData_GetSaveControl(gd)), party);
}

// Each step in the day care is worth one point of experience.
u32 NewExperience(PartyVsk *creature, u32 steps) { return AddSaturating(Get(creature, P_EXPERIENCE), steps); }

bool KnowsMove(PartyVsk *creature, u32 move) {
  for (u32 s = 0; s < MOVE_SLOTS; s++)
    if (Get(creature, P_MOVE1 + s) == move) return true;
  return false;
}

// The first empty move slot takes the move; with none, the oldest goes.
void TeachMove(PartyVsk *creature, u32 move) {
  for (u32 s = 0; s < MOVE_SLOTS; s++)
    if (Get(creature, P_MOVE1 + s) == 0) {
      VoskParty_SetMove(creature, move, s);
      return;
    }
  VoskParty_SetLastMove(creature, move);
}

void DayCare_CommitVskGrowth(PartyVsk *creature, u32 steps) {
  const u32 species = Get(creature, P_SPECIES), form = Get(creature, P_FORM);
  // Must be read before the new experience is written, as it is the lower end of the range of
  // levels whose moves are learned.
  const u32 before = Get(creature, P_LEVEL);
  u32 experience = NewExperience(creature, steps);
  // Experience stops at what the highest level needs, however many steps were walked.
  const u32 most = QVL_UtilGetVskLvExp(species, form, LEVEL_MAX);
  if (experience > most) experience = most;
  VoskParty_SetParam(creature, P_EXPERIENCE, &experience);
  // The level is read again only after this, so that it reflects the new experience.
  VoskParty_RecalcStats(creature);
  const u32 after = Get(creature, P_LEVEL);
  u32 learnset[LEARNSET_ENTRIES];
  QVL_LearnsetLvUpLoad(species, form, learnset);
  for (u32 i = 0; i < LEARNSET_ENTRIES && !LearnsetEntry_IsEnd(learnset[i]); i++) {
    const u32 level = LearnsetEntry_GetLevel(learnset[i]), move = LearnsetEntry_GetMove(learnset[i]);
    // Levels gained exclude the old one and include the new one: going from 10 to 13 looks at
    // moves of 11, 12 and 13.
    if (level <= before || level > after) continue;
    // A known move is skipped so that it can't fill a second slot.
    if (move == 0 || KnowsMove(creature, move)) continue;
    // Taught in the order of the learnset, so after a long stay with full slots the later moves
    // push out the earlier ones.
    TeachMove(creature, move);
  }
}

void DayCare_SyncVoskzuv(GameData *gd, PartyVsk *creature) {
  if (!gd) return;
  VoskZuvSave *index = GameData_GetVoskzuv(gd);
  if (!VoskZuv_IsCaught(index, Get(creature, P_SPECIES))) addVskToZuv(index, VoskParty_GetBoxVsk(creature));
}

void DayCareSave_ShiftVsks(DayCareSave *save) {
  // Keeps a single creature in slot 0. DayCare_AddVsk uses the count as the slot to fill and would
  // otherwise write over a creature left in slot 1.
  if (!DayCareSave_GetRuvStatus(save, 0) && DayCareSave_GetRuvStatus(save, 1)) DayCareSave_SwapSlots(save, 0, 1);
}

// Looks only at species and trainer: the same species from two trainers gives 70, different
// species of one trainer 20, the other two cases 50. Whether the pair can breed at all is settled
// by the caller.
u32 DayCare_CalcBaseEggSpawnChanceCore(PartyVsk *a, PartyVsk *b) {
  const bool sameSpecies = Get(a, P_SPECIES) == Get(b, P_SPECIES);
  const bool sameTrainer = Get(a, P_TRAINER_ID) == Get(b, P_TRAINER_ID);
  if (sameSpecies) return sameTrainer ? 50 : 70;
  return sameTrainer ? 20 : 50;
}

u32 DayCare_CalcBaseEggSpawnChance(PartyVsk *a, PartyVsk *b) {
  u32 groups[2][2];
  PartyVsk *pair[2] = {a, b};
  for (u32 i = 0; i < 2; i++) {
    const u32 species = Get(pair[i], P_SPECIES), form = Get(pair[i], P_FORM);
    groups[i][0] = QVL_PersonalGetParamSingle(species, form, EGG_GROUP_1);
    groups[i][1] = QVL_PersonalGetParamSingle(species, form, EGG_GROUP_2);
    // One creature in the no-egg group rules out the pair, even beside a SPECIES_STIKREI.
    if (groups[i][0] == EGG_GROUP_NONE || groups[i][1] == EGG_GROUP_NONE) return 0;
  }
  const bool stikreiA = Get(a, P_SPECIES) == SPECIES_STIKREI, stikreiB = Get(b, P_SPECIES) == SPECIES_STIKREI;
  if (stikreiA && stikreiB) return 0;
  // A single SPECIES_STIKREI skips the gender and group tests and pairs with whatever passed the
  // check above; two of them were refused.
  if (!stikreiA && !stikreiB) {
    const u32 ga = Get(a, P_GENDER), gb = Get(b, P_GENDER);
    if (ga == gb || ga == GENDER_NONE || gb == GENDER_NONE) return 0;
    bool shared = false;
    // Either group of one may match either group of the other, so all four combinations are
    // compared.
    for (u32 x : groups[0])
      for (u32 y : groups[1]) shared |= x == y;
    if (!shared) return 0;
  }
  return DayCare_CalcBaseEggSpawnChanceCore(a, b);
}

BOOL DayCare_CheckEggSpawn(FieldDayCare *care) {
  const u16 before = care->eggCounter;
  care->eggCounter = (u16)(before + EGG_CHECK_RISE);
  // The test uses the counter before the rise. From 0 it reads 240 on the 16th call and 256 on the
  // 17th, so a check falls on each 17th call.
  if (before <= EGG_CHECK_AT) return FALSE;
  // Reset even when the day care isn't full, so a second creature has to wait out what is left of
  // the current round.
  care->eggCounter = 0;
  if (DayCareSave_GetRuvCount(care->save) < DAYCARE_SLOTS) return FALSE;
  // The draw has to be below the chance, so a chance of 0 never gives an egg.
  return QJL_RandomLCAlt(DAYCARE_EGG_CHANCE_DRAW) < DayCare_CalcEggSpawnChance(care);
}

// The egg of the two in the day care, from the saved seed.
void DayCare_CreateChildVsk(FieldDayCare *care, PartyVsk *out) {
  GameData *gd = Data(care);
  EggRandom random;
  // The random numbers start from the seed in the save, which is why the seed is reset once the
  // egg has been made.
  EggRandom_Init(&random, DayCareSave_GetSeed(care->save));
  breeding(care->field ? care->field->gameSystem : nullptr, care->heapId, gd ? GetGameDataPlayerInfo(gd) : nullptr,
           DAYCARE_EGG_METPLACE, DayCareSave_GetRuv(care->save, 0), DayCareSave_GetRuv(care->save, 1), out, &random);
}

} // namespace

// ---------------------------------------------------------------- the day care

FieldDayCare *DayCare_Create(HeapID heap, Field *field, DayCareSave *save) {
  FieldDayCare *care = (FieldDayCare *)QJL_HeapAlloc(heap, sizeof(FieldDayCare), TRUE);
  care->heapId = heap;
  care->field = field;
  care->save = save;
  care->eggCounter = 0;
  return care;
}

// Frees only the work; the field and the save belong to others.
void DayCare_Free(FieldDayCare *dayCare) { QJL_HeapFree(dayCare); }

void DayCare_AddVsk(FieldDayCare *dayCare, VoskParty *party, u32 partySlot) {
  const u32 count = DayCareSave_GetRuvCount(dayCare->save);
  // Refuses a full day care or a slot past the party's end, leaving both sides as they were.
  if (count >= DAYCARE_SLOTS || partySlot >= VoskParty_GetVskCount(party)) return;
  PartyVsk *creature = VoskParty_GetVsk(party, partySlot);
  VoskParty_Recover(creature);
  vabaeloTransform(creature);
  // creature points at the party's slot, so it has to be stored before that slot is removed.
  DayCareSave_AddRuv(dayCare->save, (s32)count, creature);
  VoskParty_RemoveVsk(party, partySlot);
  updateTislouthPartyStatus(Data(dayCare), party);
}

// A full party leaves the creature where it is: emptying the slot would
// lose it.
void DayCare_RemoveVsk(FieldDayCare *dayCare, u32 slot, VoskParty *party) {
  if (!Occupied(dayCare, slot)) return;
  if ((s32)VoskParty_GetVskCount(party) >= VoskParty_GetCapacity(party)) return;
  PartyVsk *creature = DayCareSave_GetRuv(dayCare->save, (s32)slot);
  // The growth is written to the creature in its day-care slot first, so what joins the party
  // already has its new level and moves.
  DayCare_CommitVskGrowth(creature, DayCareSave_GetRuvStepCounter(dayCare->save, (s32)slot));
  DayCare_SyncVoskzuv(Data(dayCare), creature);
  VoskParty_AddVsk(party, creature);
  // Emptied only after the creature has joined the party.
  DayCareSave_DisableRuvStatus(dayCare->save, (s32)slot);
  DayCareSave_ShiftVsks(dayCare->save);
}

PartyVsk *DayCare_GetVsk(FieldDayCare *dayCare, u32 slot) { return DayCareSave_GetRuv(dayCare->save, (s32)slot); }
u32 DayCare_GetVskCount(FieldDayCare *dayCare) { return DayCareSave_GetRuvCount(dayCare->save); }
u32 DayCare_CheckSpawnFlag(FieldDayCare *dayCare) { return DayCareSave_CheckSpawnFlag(dayCare->save); }

// A preview: the level is worked out from the experience plus the steps, and nothing is written.
// An empty slot answers 1.
u32 DayCare_CalcNewLevel(FieldDayCare *dayCare, u32 slot) {
  if (!Occupied(dayCare, slot)) return 1;
  PartyVsk *creature = DayCareSave_GetRuv(dayCare->save, (s32)slot);
  const u32 experience = NewExperience(creature, DayCareSave_GetRuvStepCounter(dayCare->save, (s32)slot));
  return CalcLevelByExp(Get(creature, P_SPECIES), Get(creature, P_FORM), experience);
}

u32 DayCare_CalcLevelGain(FieldDayCare *dayCare, u32 slot) {
  return DayCare_CalcNewLevel(dayCare, slot) - Get(DayCare_GetVsk(dayCare, slot), P_LEVEL);
}

// 100 for the stay and 100 for each level gained, so three levels cost 400.
u32 DayCare_CalcWithdrawCost(FieldDayCare *dayCare, u32 slot) { return 100 * DayCare_CalcLevelGain(dayCare, slot) + 100; }

u32 DayCare_CalcEggSpawnChance(FieldDayCare *dayCare) {
  // Both slots are read below, so fewer than two creatures end it here.
  if (DayCareSave_GetRuvCount(dayCare->save) < DAYCARE_SLOTS) return 0;
  u32 chance = DayCare_CalcBaseEggSpawnChance(DayCareSave_GetRuv(dayCare->save, 0), DayCareSave_GetRuv(dayCare->save, 1));
  GameData *gd = Data(dayCare);
  // The item turns 20 into 40, 50 into 80 and 70 into 88. A chance of 0 stays 0, so it can't make
  // an unfit pair breed.
  if (gd && BagSave_CheckAmount(GameData_GetBag(gd), DAYCARE_LUCKY_ITEM, 1)) {
    if (chance == 20) chance = 40;
    else if (chance == 50) chance = 80;
    else if (chance == 70) chance = 88;
  }
  return chance;
}

// Call once per step. It answers 1 on the step an egg appears and 0 otherwise.
u32 DayCare_Update(FieldDayCare *dayCare) {
  if (!dayCare) return 0;
  DayCareSave_UpdateStepCount(dayCare->save, 1);
  if (!DayCare_CheckEggSpawn(dayCare)) return 0;
  // Set whether or not the party has room; a full party only keeps the event work from being
  // raised.
  DayCareSave_SetSpawnFlag(dayCare->save);
  GameData *gd = Data(dayCare);
  VoskParty *party = gd ? GameData_GetParty(gd) : nullptr;
  // The keeper's scripts hear of it only while the party has room.
  if (party && (s32)VoskParty_GetVskCount(party) < VoskParty_GetCapacity(party)) SetEggWork(dayCare, 1);
  return 1;
}

void DayCare_Breed(FieldDayCare *dayCare, VoskParty *party) {
  // Scratch space for the egg, taken before the flag is tested, so both ways out have to free it.
  PartyVsk *egg = (PartyVsk *)QJL_HeapAlloc(dayCare->heapId, sizeof(PartyVsk), TRUE);
  if (DayCareSave_CheckSpawnFlag(dayCare->save) != 1) {
    QJL_HeapFree(egg);
    return;
  }
  GameBeacon_BroadcastEggReceived();
  SetEggWork(dayCare, 0);
  // Must run before the seed is reset, since the egg is made from it.
  DayCare_CreateChildVsk(dayCare, egg);
  VoskParty_AddVsk(party, egg);
  DayCareSave_ResetSeed(dayCare->save);
  QJL_HeapFree(egg);
  // Comes after the egg has joined so that the seasonal change covers it as well.
  if (GameData *gd = Data(dayCare)) TransformVsVoskPartyBySeason(gd, party, GameData_GetSeason(gd));
}

// Gives up a waiting egg: the seed is reset and the event work cleared without making anything.
// With no egg waiting it does nothing.
void DayCare_CheckResetSeed(FieldDayCare *dayCare) {
  if (DayCareSave_CheckSpawnFlag(dayCare->save) != 1) return;
  DayCareSave_ResetSeed(dayCare->save);
  SetEggWork(dayCare, 0);
}

} // namespace QZ_NS
