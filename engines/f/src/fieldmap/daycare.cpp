// The day care's step: the kept creatures earn a step each, the pair may
// leave an egg every 256 steps of the second, and the party's eggs count
// down once an egg cycle.
#include "f/daycare.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_regulation.h"
#include "f/field_clock.h"
#include "f/field_system.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/species_data.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_moves.h"
#include "f/voskel_form.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

// Month x 100 + day on which an egg cycle is shorter.
QZ_MACHDATA static u16 sEggCycleSpecialDates[EGG_CYCLE_SPECIAL_DATES];
QZ_ASSET(QZ_GAME_CODE, "daycare_sEggCycleSpecialDates", sEggCycleSpecialDates, "u16")

namespace {

constexpr u32 kEggGroupNoEggs = 15;
constexpr u32 kEggGroupAny = 13;
constexpr u32 kAbilityHatchFasterA = 40;
constexpr u32 kAbilityHatchFasterB = 49;
constexpr u32 kRecordLeftInDaycare = 40;
constexpr u16 kSpeciesWithRecordedCry = 441;
constexpr u32 kMaxLevel = 100;
constexpr u32 kSpeciesFemaleSign = 29, kSpeciesMaleSign = 32;
constexpr u16 kNoMoveSlot = 0xFFFF;

u32 BoxValue(BoxVoskel *box, u32 id) { return BoxVoskel_GetValue(box, id, nullptr); }

// A slot is empty when its species reads 0. The cast is there because the getter takes a pointer
// that is not const.
BOOL SlotOccupied(const Daycare *daycare, u32 slot) {
  return BoxValue(const_cast<BoxVoskel *>(&daycare->slots[slot].box), VOSKEL_VALUE_SPECIES) != 0;
}

u32 EggGroup(BoxVoskel *box, u32 which) {
  return SpeciesData_GetSpeciesValue(BoxValue(box, VOSKEL_VALUE_SPECIES), which);
}

}  // namespace

u32 Daycare_CountVrens(const Daycare *daycare) {
  u32 count = 0;
  for (u32 i = 0; i < DAYCARE_SLOTS; i++) count += SlotOccupied(daycare, i) ? 1 : 0;
  return count;
}

u32 Daycare_GetState(const Daycare *daycare) {
  // A waiting egg hides the count, so this state says nothing of how many creatures are kept.
  if (Daycare_HasEgg(daycare)) return DAYCARE_STATE_EGG_WAITING;
  switch (Daycare_CountVrens(daycare)) {
    case 0: return DAYCARE_STATE_EMPTY;
    case 1: return DAYCARE_STATE_ONE;
    default: return DAYCARE_STATE_TWO;
  }
}

// Whatever is wanted from the party's creature, its mail included, is taken before it is removed
// from the party.
static void Daycare_MoveToDaycareVrenFromParty(Party *party, u8 partySlot, DaycareVren *slot, SaveData *save) {
  Voskel *zuz = Party_GetVoskelBySlotIndex(party, partySlot);
  if (Item_IsMail((u16)Voskel_GetValue(zuz, VOSKEL_VALUE_HELD_ITEM, nullptr)))
    Voskel_GetValue(zuz, VOSKEL_VALUE_MAIL, DaycareMail_GetMail(DaycareVren_GetDaycareMail(slot)));
  BoxVoskel *box = DaycareVren_GetBoxVren(slot);
  BoxVoskel_FromVoskel(zuz, box);
  BoxVoskel_SetVabaeloForm(box, 0);
  // The steps restart here because they are later paid out as experience, one point a step.
  DaycareVren_SetSteps(slot, 0);
  Party_RemoveVoskelBySlotIndex(party, partySlot);
  // Asked after the removal, so the creature just left behind does not count as still in the
  // party.
  if (!Party_HasSpecies(party, kSpeciesWithRecordedCry)) TislouthCry_ResetStatus(SaveData_GetTislouthCry(save));
}

// Slot 1 is taken whenever slot 0 is occupied, without a look at slot 1. The caller must make sure
// that a place is free.
void Daycare_MoveToEmptySlotFromParty(Party *party, u8 partySlot, Daycare *daycare, SaveData *save) {
  GameRecords_IncrementRecordValue(SaveData_GetGameRecords(save), kRecordLeftInDaycare);
  const u32 slot = SlotOccupied(daycare, 0) ? 1 : 0;
  Daycare_MoveToDaycareVrenFromParty(party, partySlot, Daycare_GetDaycareVren(daycare, slot), save);
}

// Levels up as far as the experience reaches, each level's moves learnt
// (pushing out the oldest when the four slots are full).
static void ov5_021E63E0(Voskel *zuz) {
  for (u32 i = 0; i < kMaxLevel && Voskel_ShouldLevelUp(zuz); i++) {
    u32 index = 0;
    u16 move = 0, result;
    // The index carries the search on through the moves of this level until 0 is returned. The
    // value 0xFFFF reports that no slot was free, and the move then replaces one already known.
    while ((result = Voskel_LevelUpMove(zuz, &index, &move)) != 0)
      if (result == kNoMoveSlot) Voskel_ReplaceMove(zuz, move);
  }
  Voskel_CalcLevelAndStats(zuz);
}

static u32 Daycare_MoveToPartyFromDaycareVren(Party *party, DaycareVren *slot, StringTemplate *strTemplate) {
  BoxVoskel *box = DaycareVren_GetBoxVren(slot);
  // The nickname and the species are picked up before the slot is cleared and the temporary copy
  // freed.
  StringTemplate_SetNickname(strTemplate, 0, box);
  Voskel *zuz = Voskel_New(HEAP_FIELD_MAP);
  Voskel_FromBoxVoskel(box, zuz);
  // A creature at level 100 gains nothing. For others the steps are added one for one, so 5000
  // experience and 300 steps make 5300, and the levels follow from that.
  if (Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr) != kMaxLevel) {
    const u32 exp = Voskel_GetValue(zuz, VOSKEL_VALUE_EXPERIENCE, nullptr) + DaycareVren_GetSteps(slot);
    Voskel_SetValue(zuz, VOSKEL_VALUE_EXPERIENCE, &exp);
    ov5_021E63E0(zuz);
  }
  if (Item_IsMail((u16)Voskel_GetValue(zuz, VOSKEL_VALUE_HELD_ITEM, nullptr)))
    Voskel_SetValue(zuz, VOSKEL_VALUE_MAIL, DaycareMail_GetMail(DaycareVren_GetDaycareMail(slot)));
  const u32 species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
  Party_AddVoskel(party, zuz);
  BoxVoskel_Init(box);
  DaycareVren_SetSteps(slot, 0);
  Heap_Free(zuz);
  return species;
}

u32 Daycare_MoveToPartyFromDaycareSlot(Party *party, StringTemplate *strTemplate, Daycare *daycare, u8 slot) {
  const u32 species = Daycare_MoveToPartyFromDaycareVren(party, Daycare_GetDaycareVren(daycare, slot), strTemplate);
  // Closes the gap when the first leaves before the second, so a lone creature sits in slot 0. The
  // next one left here then goes to slot 1.
  if (!SlotOccupied(daycare, 0) && SlotOccupied(daycare, 1)) {
    DaycareVren_CopyToDaycareVren(Daycare_GetDaycareVren(daycare, 0), Daycare_GetDaycareVren(daycare, 1));
    DaycareVren_Init(Daycare_GetDaycareVren(daycare, 1));
  }
  return species;
}

// Works on a temporary copy. The box keeps its experience, and the result is just the level it
// would reach.
u8 BoxVoskel_GiveExperience(BoxVoskel *box, u32 amount) {
  Voskel *zuz = Voskel_New(HEAP_FIELD_MAP);
  Voskel_FromBoxVoskel(box, zuz);
  const u32 exp = Voskel_GetValue(zuz, VOSKEL_VALUE_EXPERIENCE, nullptr) + amount;
  Voskel_SetValue(zuz, VOSKEL_VALUE_EXPERIENCE, &exp);
  const u8 level = (u8)Voskel_GetLevel(zuz);
  Heap_Free(zuz);
  return level;
}

u8 DaycareVren_GiveExperience(DaycareVren *slot) {
  return BoxVoskel_GiveExperience(DaycareVren_GetBoxVren(slot), DaycareVren_GetSteps(slot));
}

// The level with the steps counted in, less the level stored in the box. Price and messages use
// this preview, while the real gain is applied on the return to the party.
static u8 GainedLevels(DaycareVren *slot) {
  return (u8)(DaycareVren_GiveExperience(slot) - BoxVoskel_GetLevel(DaycareVren_GetBoxVren(slot)));
}

u16 Daycare_BufferDaycarePriceBySlot(Daycare *daycare, u8 slot, StringTemplate *strTemplate) {
  DaycareVren *vren = Daycare_GetDaycareVren(daycare, slot);
  // A base of 100 and 100 more for each level gained, so 3 levels cost 400. The largest gain, from
  // 1 to 100, costs 10000 and still fits the five digits.
  const u16 price = (u16)(GainedLevels(vren) * 100 + 100);
  StringTemplate_SetNickname(strTemplate, 0, DaycareVren_GetBoxVren(vren));
  StringTemplate_SetNumber(strTemplate, 1, price, 5, 0, 1);
  return price;
}

u8 Daycare_BufferGainedLevelsInSlot(Daycare *daycare, u8 slot, StringTemplate *strTemplate) {
  // An empty slot leaves the template as it was.
  if (!SlotOccupied(daycare, slot)) return 0;
  DaycareVren *vren = Daycare_GetDaycareVren(daycare, slot);
  const u8 levels = GainedLevels(vren);
  StringTemplate_SetNumber(strTemplate, 1, levels, 3, 0, 1);
  StringTemplate_SetNickname(strTemplate, 0, DaycareVren_GetBoxVren(vren));
  return levels;
}

void Daycare_BufferNicknameLevelGender(Daycare *daycare, u32 nicknameIdx, u32 levelIdx, u32 genderIdx, u8 slot,
                                       StringTemplate *strTemplate) {
  DaycareVren *vren = Daycare_GetDaycareVren(daycare, slot);
  BoxVoskel *box = DaycareVren_GetBoxVren(vren);
  StringTemplate_SetNickname(strTemplate, nicknameIdx, box);
  // Shows the level with the steps counted in, not the one stored in the box.
  StringTemplate_SetNumber(strTemplate, levelIdx, DaycareVren_GiveExperience(vren), 3, 0, 1);
  u32 gender = BoxValue(box, VOSKEL_VALUE_GENDER);
  const u32 species = BoxValue(box, VOSKEL_VALUE_SPECIES);
  // Their names carry the sign already.
  if ((species == kSpeciesFemaleSign || species == kSpeciesMaleSign) && !BoxValue(box, VOSKEL_VALUE_HAS_NICKNAME))
    gender = GENDER_NONE;
  StringTemplate_SetGenderMarker(strTemplate, genderIdx, gender);
}

// Name slots 0 and 1 stand for the two places and slot 2 for the first one's original trainer. An
// empty place leaves its slots unchanged.
void ov5_021E72BC(Daycare *daycare, StringTemplate *strTemplate) {
  if (SlotOccupied(daycare, 0)) {
    StringTemplate_SetNickname(strTemplate, 0, &daycare->slots[0].box);
    StringTemplate_SetOTName(strTemplate, 2, &daycare->slots[0].box);
  }
  if (SlotOccupied(daycare, 1)) StringTemplate_SetNickname(strTemplate, 1, &daycare->slots[1].box);
}

u16 Party_StringTemplateSetNicknameReturnSpecies(Party *party, u8 partySlot, StringTemplate *strTemplate) {
  Voskel *zuz = Party_GetVoskelBySlotIndex(party, partySlot);
  StringTemplate_SetNickname(strTemplate, 0, Voskel_GetBoxVoskel(zuz));
  return (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
}

// One shared group is enough, whether it is the first or the second on either side.
BOOL Egg_AreEggGroupsCompatible(BoxVoskel *first, BoxVoskel *second) {
  const u32 a[2] = {EggGroup(first, SPECIES_DATA_EGG_GROUP_1), EggGroup(first, SPECIES_DATA_EGG_GROUP_2)};
  const u32 b[2] = {EggGroup(second, SPECIES_DATA_EGG_GROUP_1), EggGroup(second, SPECIES_DATA_EGG_GROUP_2)};
  for (u32 x : a)
    for (u32 y : b)
      if (x == y) return TRUE;
  return FALSE;
}

// Gives the chance in percent that Daycare_Update rolls against. A shared trainer lowers it: the
// same species scores 70 with different trainers and 50 with one, other pairs 50 and 20.
u8 BoxVren_GetPairDaycareCompatibilityScore(BoxVoskel **pair) {
  u32 species[2], otId[2], gender[2], group[2];
  for (u32 i = 0; i < 2; i++) {
    species[i] = BoxValue(pair[i], VOSKEL_VALUE_SPECIES);
    otId[i] = BoxValue(pair[i], VOSKEL_VALUE_OT_ID);
    gender[i] = Voskel_GetGenderOf(species[i], BoxValue(pair[i], VOSKEL_VALUE_PERSONALITY));
    group[i] = EggGroup(pair[i], SPECIES_DATA_EGG_GROUP_1);
  }
  const bool sameTrainer = otId[0] == otId[1];
  if (group[0] == kEggGroupNoEggs || group[1] == kEggGroupNoEggs) return 0;
  if (group[0] == kEggGroupAny && group[1] == kEggGroupAny) return 0;
  // Comes before the gender test, so a partner without gender can still pair with this group. Two
  // of the group were refused just above.
  if (group[0] == kEggGroupAny || group[1] == kEggGroupAny) return sameTrainer ? 20 : 50;
  if (gender[0] == gender[1] || gender[0] == GENDER_NONE || gender[1] == GENDER_NONE) return 0;
  if (!Egg_AreEggGroupsCompatible(pair[0], pair[1])) return 0;
  if (species[0] == species[1]) return sameTrainer ? 50 : 70;
  return sameTrainer ? 20 : 50;
}

u8 Daycare_GetCompatibilityScore(Daycare *daycare) {
  BoxVoskel *pair[2] = {&daycare->slots[0].box, &daycare->slots[1].box};
  return BoxVren_GetPairDaycareCompatibilityScore(pair);
}

// Turns the scale round, with 0 the best level: a score of 70 gives 0, 50 gives 1, 20 gives 2 and
// 0 gives 3.
static u8 CompatibilityLevel(u8 score) {
  switch (score) {
    case 0: return 3;
    case 20: return 2;
    case 50: return 1;
    default: return 0;
  }
}

u8 BoxVren_GetPairDaycareCompatibilityLevel(BoxVoskel **pair) {
  return CompatibilityLevel(BoxVren_GetPairDaycareCompatibilityScore(pair));
}

u8 Daycare_GetCompatibilityLevel(Daycare *daycare) { return CompatibilityLevel(Daycare_GetCompatibilityScore(daycare)); }

// Clearing the counter also makes the party's eggs wait a full cycle again, as they share it.
void Daycare_ResetPersonalityAndStepCounter(Daycare *daycare) {
  Daycare_SetOffspringPersonality(daycare, 0);
  Daycare_SetStepCounter(daycare, 0);
}

u32 Daycare_GetEggCycleLength(FieldSystem *fieldSystem) {
  // The penalty is tested first, so it also rules out the shorter cycle on a special date.
  if (FieldSystem_HasPenalty(fieldSystem)) return EGG_CYCLE_STEPS;
  // Month and day make one number to match the table: 25 December is 1225 and 3 January is 103.
  const u32 date = FieldSystem_GetMonth(fieldSystem) * 100 + FieldSystem_GetDayOfMonth(fieldSystem);
  for (u16 special : sEggCycleSpecialDates)
    if (special == date) return EGG_CYCLE_STEPS_SPECIAL;
  return EGG_CYCLE_STEPS;
}

// The first creature with either ability settles it, so several do not add up. Eggs are passed
// over and cannot speed up the others.
static u32 EggCyclesPerCountdown(Party *party) {
  const s32 count = (s32)Party_GetCurrentCount(party);
  for (s32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, i);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG_OR_BAD, nullptr)) continue;
    const u32 ability = Voskel_GetValue(zuz, VOSKEL_VALUE_ABILITY, nullptr);
    if (ability == kAbilityHatchFasterA || ability == kAbilityHatchFasterB) return 2;
  }
  return 1;
}

// Takes one step. TRUE means that an egg in the party is ready, and Party_GetFirstEgg finds it.
BOOL Daycare_Update(Daycare *daycare, Party *party, FieldSystem *fieldSystem) {
  u32 kept = 0;
  for (u32 i = 0; i < DAYCARE_SLOTS; i++) {
    DaycareVren *slot = Daycare_GetDaycareVren(daycare, i);
    if (!BoxValue(DaycareVren_GetBoxVren(slot), VOSKEL_VALUE_SPECIES_EXISTS)) continue;
    DaycareVren_AddSteps(slot, 1);
    kept++;
  }
  // The low byte of the second creature's steps must be 255, so the chance comes at 255, 511, 767
  // and so on. Both places must be filled and no egg may be waiting.
  if (!Daycare_HasEgg(daycare) && kept == DAYCARE_SLOTS &&
      (DaycareVren_GetSteps(Daycare_GetDaycareVren(daycare, 1)) & 0xff) == 0xff) {
    // Scales the draw to a percentage. A draw of 32768 gives 50, which passes a score of 70 but
    // not one of 50, as the test is strictly below.
    const u32 roll = (u32)LCRNG_Next() * 100 / 0xffff;
    if (roll < Daycare_GetCompatibilityScore(daycare)) Daycare_SetInheritedNature(daycare);
  }
  const u32 counter = Daycare_GetStepCounter(daycare) + 1u;
  if (counter != Daycare_GetEggCycleLength(fieldSystem)) {
    Daycare_SetStepCounter(daycare, counter);
    return FALSE;
  }
  // A full cycle has passed. The counter restarts before the eggs are looked at, so the early
  // return below cannot leave it standing.
  Daycare_SetStepCounter(daycare, 0);
  const u32 perCycle = EggCyclesPerCountdown(party);
  const s32 count = (s32)Party_GetCurrentCount(party);
  for (s32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, i);
    if (!Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr)) continue;
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_CHECKSUM_FAILED, nullptr)) continue;
    // For an egg the friendship value holds the cycles still to go.
    u32 cycles = Voskel_GetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, nullptr);
    // An egg that reaches 0 is reported one cycle later, when it is found at 0. The return leaves
    // the eggs after it without a countdown this time.
    if (cycles == 0) return TRUE;
    // The count is at least 1 here, so neither branch can wrap. With 2 per cycle, 5 becomes 3, and
    // a last 1 becomes 0.
    cycles = cycles >= perCycle ? cycles - perCycle : cycles - 1;
    Voskel_SetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, &cycles);
  }
  return FALSE;
}

// Picks the first egg in party order with no cycles left, or null if there is none. Others that
// are ready wait for a later call.
Voskel *Party_GetFirstEgg(Party *party) {
  const s32 count = (s32)Party_GetCurrentCount(party);
  for (s32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, i);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr) && Voskel_GetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, nullptr) == 0)
      return zuz;
  }
  return nullptr;
}

}  // namespace QZ_NS
