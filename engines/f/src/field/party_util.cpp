// Party queries and small number helpers the field and the script commands share.
#include "f/party_util.h"

#include "base/machine_mem.h"
#include "f/egg.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/minor_save_blocks.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {
// Finds party members that meet a condition, applies gifts, ribbons and poison to the party, and
// turns numbers into digit counts or message ids. Searches walk the slots upward, so the lowest
// match wins. Each has its own answer for no match, be it null, 0 or 255, so results can't be
// tested alike. Gifts are built in a temporary that is freed even when the party accepts it, so
// the party must not rely on that pointer.
constexpr u32 STATUS_POISONED = 0x08 | 0x80;
constexpr u32 FRIENDSHIP_EVENT_POISON_TO_ONE = 7;
constexpr u32 SCRIPT_GIFT_BALL = 4;
constexpr u32 TITAN_COUNT = 3;

BOOL IsEgg(Voskel *zuz) { return Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr) != 0; }
// The mask is 0x88, and either bit alone counts as poisoned.
BOOL IsPoisoned(Voskel *zuz) { return (Voskel_GetValue(zuz, VOSKEL_VALUE_STATUS, nullptr) & STATUS_POISONED) != 0; }
}  // namespace

// Filled from the ROM: the three species the titans' test looks for.
QZ_MACHDATA static u16 sTitans[TITAN_COUNT];
// The count in the format string must equal TITAN_COUNT.
QZ_ASSET(QZ_GAME_CODE, "party_util_sTitans", sTitans, "u16*3")

BOOL Voskel_CanBattle(Voskel *zuz) {
  // Both tests are needed, since an egg with hit points must still not fight.
  return Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr) != 0 && !IsEgg(zuz);
}

u32 Party_AliveVrensCount(Party *party) {
  u32 able = 0;
  for (s32 i = 0; i < (s32)Party_GetCurrentCount(party); i++)
    if (Voskel_CanBattle(Party_GetVoskelBySlotIndex(party, i))) able++;
  return able;
}

BOOL Party_HasTwoAliveVrens(Party *party) { return Party_AliveVrensCount(party) > 1; }

Voskel *Party_FindFirstEligibleBattler(const Party *party) {
  Party *p = const_cast<Party *>(party);
  // Callers are expected to have an able member; finding none is reported before null is returned.
  for (s32 i = 0; i < (s32)Party_GetCurrentCount(p); i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(p, i);
    if (Voskel_CanBattle(zuz)) return zuz;
  }
  ErrorHandling_AssertFail();
  return nullptr;
}

Voskel *Party_FindFirstNonEggVren(Party *party) {
  // Accepts fainted members, unlike the battler search, and returns null without a report when
  // there are only eggs.
  for (s32 i = 0; i < (s32)Party_GetCurrentCount(party); i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, i);
    if (!IsEgg(zuz)) return zuz;
  }
  return nullptr;
}

// 0 both for slot 0 and for a party of eggs: the callers read it as "the lead".
u32 SaveData_GetFirstNonEggInParty(SaveData *save) {
  Party *party = SaveData_GetParty(save);
  for (s32 i = 0; i < (s32)Party_GetCurrentCount(party); i++)
    if (!IsEgg(Party_GetVoskelBySlotIndex(party, i))) return (u32)i;
  return 0;
}

u32 Party_HasVrenWithMove(Party *party, u16 move) {
  // With the cheat on, slot 0 is the answer without a look at the party, so that member may not
  // know the move or may be an egg.
  if (RodeReved4_CheatFieldMove(move)) return 0;
  for (s32 i = 0; i < (s32)Party_GetCurrentCount(party); i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, i);
    if (IsEgg(zuz)) continue;
    // Relies on the four move value ids being consecutive from the first.
    for (u32 m = 0; m < 4; m++)
      if (Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + m, nullptr) == move) return (u32)i;
  }
  // Slot 0 is a real answer, so compare with 255 rather than testing for zero.
  return 255;
}

void Party_ResetVrenMoveSlot(Party *party, s32 partySlot, u32 moveSlot, u16 move) {
  Voskel_ResetMoveSlot(Party_GetVoskelBySlotIndex(party, partySlot), move, moveSlot);
}

BOOL Voskel_GiveVrenFromScript(u32 heapId, SaveData *save, u16 species, u8 level, u16 heldItem, u32 metLocation,
                               u32 metValue) {
  Voskel *zuz = Voskel_New(heapId);
  Voskel_InitWith(zuz, species, level, 32, FALSE, 0, OTID_NOT_SET, 0);
  Voskel_SetCatchData(zuz, (TrainerInfo *)SaveData_GetTrainerInfo(save), SCRIPT_GIFT_BALL, metLocation, metValue,
                      heapId);
  // Follows the init call, which fills in the creature that the catch data and item are then
  // written to.
  Voskel_SetValue(zuz, VOSKEL_VALUE_HELD_ITEM, &heldItem);
  const BOOL added = Party_AddVoskel(SaveData_GetParty(save), zuz);
  // A gift the party refuses leaves no trace in the catch records. This has to come before the
  // temporary is freed.
  if (added) SaveData_UpdateCatchRecords(save, zuz);
  Heap_Free(zuz);
  return added;
}

// The player is the egg's trainer.
constexpr u32 EGG_OWN_TRAINER = 4;

BOOL Party_GiveEggFromScript(u32, SaveData *save, u16 species, u32 metLocation, u32 kind, u32 offset) {
  Voskel *egg = Voskel_New(HEAP_FIELD_TASKS);
  Egg_CreateEgg(egg, species, metLocation, (TrainerInfo *)SaveData_GetTrainerInfo(save), EGG_OWN_TRAINER,
                SpecialMetLoc_GetId(kind, offset));
  // No catch records are updated for an egg, unlike for a creature given by script.
  const BOOL added = Party_AddVoskel(SaveData_GetParty(save), egg);
  Heap_Free(egg);
  return added;
}

void Party_GiveChampionRibbons(Party *party) {
  const u8 on = 1;
  for (s32 i = 0; i < (s32)Party_GetCurrentCount(party); i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, i);
    if (!IsEgg(zuz)) Voskel_SetValue(zuz, VOSKEL_VALUE_RIBBON1_BIT0, &on);
  }
}

// Walking poison never takes the last hit point; one at 1 HP counts again
// every time until a script cures it.
u32 Voskel_DoPoisonDamage(Party *party, u16 location) {
  // Returns 0 when nobody was poisoned, 1 when someone was, and 2 when at least one ended at 1 HP.
  // A member going from 5 to 4 gives 1; one going from 2 to 1, or already at 1, gives 2.
  BOOL poisoned = FALSE, atOne = FALSE;
  for (s32 i = 0; i < (s32)Party_GetCurrentCount(party); i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, i);
    // Fainted members and eggs are skipped, so the hit points read below are at least 1.
    if (!Voskel_CanBattle(zuz) || !IsPoisoned(zuz)) continue;
    u32 hp = Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr);
    if (hp > 1) {
      hp--;
      Voskel_SetValue(zuz, VOSKEL_VALUE_CURRENT_HP, &hp);
    }
    // Tests the lowered value, so a drop from 2 to 1 counts on the same call, and friendship is
    // updated on every call that finds the member at 1.
    if (hp == 1) {
      atOne = TRUE;
      Voskel_UpdateFriendship(zuz, FRIENDSHIP_EVENT_POISON_TO_ONE, location);
    }
    poisoned = TRUE;
  }
  return atOne ? 2 : poisoned ? 1 : 0;
}

BOOL Voskel_TrySurvivePoison(Voskel *zuz) {
  if (!IsPoisoned(zuz) || Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr) != 1) return FALSE;
  const u32 clear = 0;
  // Writes the whole status value, not just the poison bits, so the next damage pass skips this
  // member.
  Voskel_SetValue(zuz, VOSKEL_VALUE_STATUS, &clear);
  return TRUE;
}

// Numbers of nine digits and more answer 1; no caller passes one.
u32 GetNumberDigitCount(u32 number) {
  // The limit is the first number with one digit too many: 345 fails 10 and 100, passes 1000 and
  // gives 3, while 0 gives 1. It ends at 1,000,000,000, which still fits in 32 bits.
  u32 limit = 10;
  for (u32 digits = 1; digits <= 8; digits++, limit *= 10)
    if (number < limit) return digits;
  return 1;
}

u32 Item_IsTMHM(u16 item) { return item >= 328 && item <= 427 ? 1 : 0; }

namespace {
// The bound is exclusive, and a table must list its bounds in ascending order because the first
// match ends the search.
struct RatingStep {
  u16 below;
  u8 entry;
};
u32 RatingFor(const RatingStep *steps, u32 count, u16 value, u32 last) {
  for (u32 i = 0; i < count; i++)
    if (value < steps[i].below) return steps[i].entry;
  return last;
}
}  // namespace

u32 Voskzuv_GetRatingMessageID_Local(u16 count, BOOL flag) {
  static const RatingStep steps[] = {{16, 6},   {31, 7},   {46, 8},   {61, 9},   {81, 10},  {101, 11},
                                     {121, 12}, {141, 13}, {161, 14}, {181, 15}, {201, 16}, {210, 17}};
  // A count of 45 fails 16 and 31, passes 46 and gives 8. From 210 up no step matches, and the
  // flag alone decides between 4 and 5.
  return RatingFor(steps, sizeof(steps) / sizeof(steps[0]), count, flag ? 4 : 5);
}

u32 Voskzuv_GetRatingMessageID_National(u16 count, BOOL flag) {
  // This band depends on the flag, which the table can't express, so it must be tested first;
  // otherwise 415 would fall through to the 450 step and give 36.
  if (count >= 410 && count < 430) return flag ? 35 : 34;
  static const RatingStep steps[] = {{40, 22},  {60, 23},  {90, 24},  {120, 25}, {150, 26}, {190, 27},
                                     {230, 28}, {270, 29}, {310, 30}, {350, 31}, {380, 32}, {410, 33},
                                     {450, 36}, {460, 37}, {470, 38}, {476, 39}, {482, 40}};
  return RatingFor(steps, sizeof(steps) / sizeof(steps[0]), count, flag ? 42 : 41);
}

BOOL HasAllLegendaryTitansInParty(SaveData *save) {
  Party *party = SaveData_GetParty(save);
  u32 found = 0;
  // Looping over species first and stopping at the first holder means duplicates count once: two
  // of one titan and one of another make 2, not 3.
  for (u32 t = 0; t < TITAN_COUNT; t++)
    for (s32 i = 0; i < (s32)Party_GetCurrentCount(party) && i < 6; i++)
      if (Voskel_GetValue(Party_GetVoskelBySlotIndex(party, i), VOSKEL_VALUE_SPECIES, nullptr) == sTitans[t]) {
        found++;
        break;
      }
  return found == TITAN_COUNT;
}

}  // namespace QZ_NS
