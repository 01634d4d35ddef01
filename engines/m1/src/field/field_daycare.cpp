// The day care of the open field map. Every player step counts as one point
// of experience for each kept creature, committed when it is taken back;
// every seventeenth step two compatible creatures may leave an egg, which
// the day care's scripts hand over or refuse.
#include "m1/field_daycare.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/chatter_save.h"
#include "m1/day_care.h"
#include "m1/daycare_egg.h"
#include "m1/event_work.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/main.h"
#include "m1/personal.h"
#include "m1/vosk_voice.h"
#include "m1/voskzuv.h"
#include "m1/vsk.h"

namespace QZ_NS {

QZ_MACHDATA char field_daycare_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_daycare_sFileName", field_daycare_sFileName, "u8")

namespace {

enum : u32 { SPECIES_STIKREI = 132, SPECIES_VABAELO = 492, GENDER_NONE = 2 };
// The personal record's two egg groups, and the group that never breeds.
enum : u32 { PERSONAL_EGG_GROUP_1 = 24, PERSONAL_EGG_GROUP_2 = 25, EGG_GROUP_NEVER = 15 };
// The accumulator rises by 16 a step and is tested before the rise: sixteen steps bring it to 256,
// and the seventeenth finds it above 255.
enum : u16 { STEP_RISE = 16, STEP_CHECK_ABOVE = 255 };

u32 Param(PartyVsk *v, u32 id) { return VoskParty_GetParam(v, id, nullptr); }

// May be null when there is no field or it has no game data; the callers then skip what depends on
// it.
GameData *DataOf(DayCare *care) { return care->field ? care->field->gameData : nullptr; }

bool Kept(DayCare *care, u32 slot) { return DayCareSave_GetVskStatus(care->save, slot) == 1; }

bool PartyFull(VoskParty *party) { return VoskParty_GetVskCount(party) >= VoskParty_GetCapacity(party); }

void SetEggWork(DayCare *care, u16 value) {
  if (GameData *gd = DataOf(care)) *EventWork_GetWkPtr(GameData_GetEventWork(gd), DAYCARE_EGG_WORK) = value;
}
// The party isn't looked at here; DayCare_Update tests for room before calling it.
void setPartyHasSpaceToConst(DayCare *care) { SetEggWork(care, 1); }
// Used when an egg is handed over or refused, whatever the state of the party.
void setPartyFullToConst(DayCare *care) { SetEggWork(care, 0); }

void DayCare_RecoverVsk(PartyVsk *creature) { VoskParty_Recover(creature); }

void vabaeloTransform(PartyVsk *creature) {
  if (Param(creature, DAYCARE_V_SPECIES) == SPECIES_VABAELO) VoskParty_ChangeForme(creature, 0);
}

void updateTislouthPartyStatus(DayCare *care, VoskParty *party) {
  if (GameData *gd = DataOf(care)) checkTislouthInParty(getChatterBlockAddress(GameData_GetSaveControl(gd)), party);
}

// The sum is formed in 64 bits and held at the largest u32 instead of wrapping to a small value.
u32 DayCare_CalcNewExp(PartyVsk *creature, u32 steps) {
  const u64 sum = (u64)Param(creature, DAYCARE_V_EXPERIENCE) + steps;
  return sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : (u32)sum;
}

u32 LvUpMove_Get(const u32 *learnset, u32 i) { return learnset[i]; }
BOOL LvUpMove_IsEnd(u32 entry) { return LearnsetEntry_IsEnd(entry); }

BOOL DayCare_VrenKnowsMove(PartyVsk *creature, u32 move) {
  for (u32 s = 0; s < MOVE_SLOTS; s++)
    if (Param(creature, DAYCARE_V_MOVE_FIRST + s) == move) return TRUE;
  return FALSE;
}

// Move 0 marks an empty slot. A move already known is skipped, the first empty slot is filled, and
// with all slots in use VoskParty_SetLastMove takes over.
void writeLvUpMoveOpenSlot(PartyVsk *creature, u32 move) {
  if (move == 0 || DayCare_VrenKnowsMove(creature, move)) return;
  for (u32 s = 0; s < MOVE_SLOTS; s++)
    if (Param(creature, DAYCARE_V_MOVE_FIRST + s) == 0) {
      VoskParty_SetMove(creature, move, s);
      return;
    }
  VoskParty_SetLastMove(creature, move);
}

void DayCare_SyncVoskzuv(DayCare *care, PartyVsk *creature) {
  GameData *gd = DataOf(care);
  if (!gd) return;
  VoskZuvSave *index = GameData_GetVoskzuv(gd);
  if (!VoskZuv_IsCaught(index, Param(creature, DAYCARE_V_SPECIES))) addVskToZuv(index, VoskParty_GetBoxVsk(creature));
}

// Moves kept creatures into the lowest slots. DayCare_AddVsk uses the count as its free slot and
// the egg code reads slots 0 and 1, so no gap may remain: if slot 0 is emptied while slot 1 is
// kept, the two are swapped.
void DayCareSave_ShiftVsks(DayCareSave *save) {
  for (u32 slot = 0; slot + 1 < DAY_CARE_SLOTS; slot++) {
    if (DayCareSave_GetVskStatus(save, slot)) continue;
    for (u32 next = slot + 1; next < DAY_CARE_SLOTS; next++)
      if (DayCareSave_GetVskStatus(save, next)) {
        DayCareSave_SwapSlots(save, slot, next);
        break;
      }
  }
}

// Different trainers raise the chance, from 50 to 70 for the same species and from 20 to 50 for
// two species.
u32 DayCare_CalcBaseEggSpawnChanceCore(PartyVsk *a, PartyVsk *b) {
  const bool species = Param(a, DAYCARE_V_SPECIES) == Param(b, DAYCARE_V_SPECIES);
  const bool trainer = Param(a, DAYCARE_V_TRAINER_ID) == Param(b, DAYCARE_V_TRAINER_ID);
  if (species) return trainer ? 50 : 70;
  return trainer ? 20 : 50;
}

// Returns 0 for a pair that can't breed, and otherwise the chance from species and trainers.
u32 DayCare_CalcBaseEggSpawnChance(PartyVsk *a, PartyVsk *b) {
  PartyVsk *pair[2] = {a, b};
  u32 species[2], gender[2], groups[2][2];
  for (u32 i = 0; i < 2; i++) {
    species[i] = Param(pair[i], DAYCARE_V_SPECIES);
    const u32 form = Param(pair[i], DAYCARE_V_FORM);
    gender[i] = Param(pair[i], DAYCARE_V_GENDER);
    groups[i][0] = QVL_PersonalGetParamSingle(species[i], form, PERSONAL_EGG_GROUP_1);
    groups[i][1] = QVL_PersonalGetParamSingle(species[i], form, PERSONAL_EGG_GROUP_2);
  }
  // Tested before the SPECIES_STIKREI rules, so a creature of the group that never breeds gets no
  // egg from that species either.
  for (const auto &g : groups)
    if (g[0] == EGG_GROUP_NEVER || g[1] == EGG_GROUP_NEVER) return 0;
  const bool stikrei[2] = {species[0] == SPECIES_STIKREI, species[1] == SPECIES_STIKREI};
  if (stikrei[0] && stikrei[1]) return 0;
  // With exactly one SPECIES_STIKREI in the pair, gender and egg groups don't matter. Otherwise
  // the two need different genders, neither of them GENDER_NONE, and one group in common.
  if (!stikrei[0] && !stikrei[1]) {
    if (gender[0] == gender[1] || gender[0] == GENDER_NONE || gender[1] == GENDER_NONE) return 0;
    bool shared = false;
    for (u32 x : groups[0])
      for (u32 y : groups[1]) shared = shared || x == y;
    if (!shared) return 0;
  }
  return DayCare_CalcBaseEggSpawnChanceCore(a, b);
}

// The accumulator passes 255 on every seventeenth step.
BOOL DayCare_CheckEggSpawn(DayCare *care) {
  const u16 before = care->stepAccumulator;
  care->stepAccumulator = (u16)(before + STEP_RISE);
  if (before <= STEP_CHECK_ABOVE) return FALSE;
  care->stepAccumulator = 0;
  // The accumulator is already back at 0, so a day care with too few creatures waits another
  // seventeen steps for its next check.
  if (DayCareSave_GetVskCount(care->save) < DAY_CARE_SLOTS) return FALSE;
  // The strict comparison makes a chance of 0 never succeed.
  return QJL_RandomLCAlt(DAYCARE_EGG_DRAW) < DayCare_CalcEggSpawnChance(care) ? TRUE : FALSE;
}

void DayCare_CreateChildVsk(DayCare *care, PartyVsk *out) {
  GameData *gd = DataOf(care);
  breeding((HeapID)care->heapId, gd ? (PlayerInfo *)GetGameDataPlayerInfo(gd) : nullptr, DAYCARE_EGG_MET_LOCATION,
           DayCareSave_GetVsk(care->save, 0), DayCareSave_GetVsk(care->save, 1), out);
}

}  // namespace

// `field` and `save` stay the caller's; DayCare_Free releases only this struct.
DayCare *DayCare_Create(HeapID heap, Field *field, DayCareSave *save) {
  auto *care = (DayCare *)QJL_HeapAllocate(heap, sizeof(DayCare), TRUE, field_daycare_sFileName, __LINE__);
  care->heapId = heap;
  care->field = field;
  care->save = save;
  // Kept here and not in the save, so a newly created day care starts the seventeen steps afresh.
  care->stepAccumulator = 0;
  return care;
}

void DayCare_Free(DayCare *dayCare) {
  if (dayCare) QJL_HeapFree(dayCare);
}

void DayCare_AddVsk(DayCare *dayCare, VoskParty *party, u32 partySlot) {
  const u32 count = DayCareSave_GetVskCount(dayCare->save);
  // The count is also the index of the first free slot, because DayCareSave_ShiftVsks closes gaps
  // after each removal.
  if (count >= DAY_CARE_SLOTS || (s32)partySlot >= VoskParty_GetVskCount(party)) return;
  PartyVsk *creature = VoskParty_GetVsk(party, (s32)partySlot);
  DayCare_RecoverVsk(creature);
  vabaeloTransform(creature);
  // The creature comes from the party's own slot, so it is stored before that slot is removed.
  DayCareSave_AddVsk(dayCare->save, count, creature);
  VoskParty_RemoveVsk(party, (s32)partySlot);
  updateTislouthPartyStatus(dayCare, party);
}

// A full party leaves the creature in the day care: taking it out would
// lose it.
void DayCare_RemoveVsk(DayCare *dayCare, u32 slot, VoskParty *party) {
  if (!Kept(dayCare, slot) || PartyFull(party)) return;
  PartyVsk *creature = DayCareSave_GetVsk(dayCare->save, slot);
  // Growth is committed before the creature joins the party, so the party receives it with its new
  // level and moves.
  DayCare_CommitVskGrowth(creature, DayCareSave_GetVskStepCounter(dayCare->save, slot));
  DayCare_SyncVoskzuv(dayCare, creature);
  VoskParty_AddVsk(party, creature);
  // The slot is released only after the party has the creature, and the shift then closes the gap
  // this leaves.
  DayCareSave_DisableVskStatus(dayCare->save, slot);
  DayCareSave_ShiftVsks(dayCare->save);
}

// Turns the counted steps into experience, limited to what LEVEL_MAX needs, and teaches the moves
// of the levels gained. From level 10 to 13 the entries for 11, 12 and 13 are offered, while those
// for 10 are passed over.
void DayCare_CommitVskGrowth(PartyVsk *creature, u32 steps) {
  const u32 species = Param(creature, DAYCARE_V_SPECIES), form = Param(creature, DAYCARE_V_FORM);
  const u32 before = Param(creature, DAYCARE_V_LEVEL);
  u32 experience = DayCare_CalcNewExp(creature, steps);
  const u32 most = QVL_UtilGetVskLvExp(species, form, LEVEL_MAX);
  if (experience > most) experience = most;
  VoskParty_SetParam(creature, DAYCARE_V_EXPERIENCE, experience);
  // `after` is read once the stats have been worked out from the new experience; read earlier it
  // could still be the old level.
  VoskParty_RecalcStats(creature);
  const u32 after = Param(creature, DAYCARE_V_LEVEL);
  u32 learnset[LEARNSET_ENTRIES];
  QVL_LearnsetLvUpLoad(species, form, learnset);
  for (u32 i = 0; i < LEARNSET_ENTRIES; i++) {
    const u32 entry = LvUpMove_Get(learnset, i);
    // Stopping at the first entry above the new level relies on the learnset being sorted by
    // level.
    if (LvUpMove_IsEnd(entry) || LearnsetEntry_GetLevel(entry) > after) break;
    if (LearnsetEntry_GetLevel(entry) > before) writeLvUpMoveOpenSlot(creature, LearnsetEntry_GetMove(entry));
  }
}

// Called once per player step. TRUE means that an egg was found on this step.
BOOL DayCare_Update(DayCare *dayCare) {
  if (!dayCare) return FALSE;
  DayCareSave_UpdateStepCount(dayCare->save, 1);
  if (!DayCare_CheckEggSpawn(dayCare)) return FALSE;
  DayCareSave_SetSpawnFlag(dayCare->save);
  GameData *gd = DataOf(dayCare);
  // The egg is flagged even when the party is full; only the event work is left as it was.
  if (gd && !PartyFull((VoskParty *)GameData_GetParty(gd))) setPartyHasSpaceToConst(dayCare);
  return TRUE;
}

// With no room in the party the egg stays ready: handing it over would lose
// it.
void DayCare_Breed(DayCare *dayCare, VoskParty *party) {
  if (DayCareSave_CheckSpawnFlag(dayCare->save) != 1 || PartyFull(party)) return;
  GameBeacon_BroadcastEggReceived();
  setPartyFullToConst(dayCare);
  // A working copy for the handover, released as soon as the party has taken the egg.
  auto *egg = (PartyVsk *)QJL_HeapAllocate((HeapID)(dayCare->heapId | HEAPID_TAIL), sizeof(PartyVsk), TRUE,
                                           field_daycare_sFileName, __LINE__);
  DayCare_CreateChildVsk(dayCare, egg);
  VoskParty_AddVsk(party, egg);
  QJL_HeapFree(egg);
  DayCareSave_ResetSeed(dayCare->save);
  if (GameData *gd = DataOf(dayCare)) TransformVsVoskPartyBySeason(gd, party, GameData_GetSeason(gd));
}

// Refuses a waiting egg: the same reset as after a handover, but no creature is made.
void DayCare_CheckResetSeed(DayCare *dayCare) {
  if (DayCareSave_CheckSpawnFlag(dayCare->save) != 1) return;
  DayCareSave_ResetSeed(dayCare->save);
  setPartyFullToConst(dayCare);
}

u32 DayCare_CheckSpawnFlag(DayCare *dayCare) { return DayCareSave_CheckSpawnFlag(dayCare->save); }
u32 DayCare_GetVskCount(DayCare *dayCare) { return DayCareSave_GetVskCount(dayCare->save); }
PartyVsk *DayCare_GetVsk(DayCare *dayCare, u32 slot) { return DayCareSave_GetVsk(dayCare->save, slot); }

// Works out the level the steps would give without changing the creature, so it can be asked at
// any time before the withdrawal. An empty slot counts as level 1.
u32 DayCare_CalcNewLevel(DayCare *dayCare, u32 slot) {
  if (!Kept(dayCare, slot)) return 1;
  PartyVsk *creature = DayCareSave_GetVsk(dayCare->save, slot);
  return CalcLevelByExp(Param(creature, DAYCARE_V_SPECIES), Param(creature, DAYCARE_V_FORM),
                        DayCare_CalcNewExp(creature, DayCareSave_GetVskStepCounter(dayCare->save, slot)));
}

u32 DayCare_CalcLevelGain(DayCare *dayCare, u32 slot) {
  return DayCare_CalcNewLevel(dayCare, slot) - Param(DayCareSave_GetVsk(dayCare->save, slot), DAYCARE_V_LEVEL);
}

// A base of 100 plus 100 per level: three levels gained cost 400, none cost 100.
u32 DayCare_CalcWithdrawCost(DayCare *dayCare, u32 slot) { return 100 * DayCare_CalcLevelGain(dayCare, slot) + 100; }

// Slots 0 and 1 are read only when both are filled; with fewer creatures the chance is 0.
u32 DayCare_CalcEggSpawnChance(DayCare *dayCare) {
  if (DayCareSave_GetVskCount(dayCare->save) < DAY_CARE_SLOTS) return 0;
  return DayCare_CalcBaseEggSpawnChance(DayCareSave_GetVsk(dayCare->save, 0), DayCareSave_GetVsk(dayCare->save, 1));
}

}  // namespace QZ_NS
