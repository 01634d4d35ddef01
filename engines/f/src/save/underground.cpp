// The underground block: the secret base and its record, the base's PC and
// the bags (packed lists), what lies in the tunnels, the flag owners, the
// gift-exchange penalty and the spheres' daily growth.
#include "f/underground.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "math/math_rand.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

namespace {
// RECORD_OFFSET is the record's byte position within SecretBase and must agree with the struct,
// because other methods reach the same record as base->record. COUNTER_MASK covers the low 20 bits
// of a record word.
constexpr u32 BLOCK_UNDERGROUND = 12, RECORD_OFFSET = 80, COUNTER_MASK = 0xFFFFF, MAX_GROWTH = 99,
              MAX_STEP = 99, PC_GOOD_X = 15, PC_GOOD_Z = 12, BOULDER_GOOD = 6;
// The penalty moves from none to primed to in force and back to none. Only
// Underground_UpdateGiftPenaltyState puts it in force or ends it.
enum : u8 { PENALTY_NONE, PENALTY_PRIMED, PENALTY_IN_FORCE };
// Indices into the record's words. Their order is the layout in the save, so inserting or
// reordering entries would make existing saves read the wrong counters.
enum : u32 {
  W_TRAINER_SCORE, W_PEOPLE_MET, W_GIFTS_GIVEN, W_FLAGS_STOLEN, W_SPHERES_DUG, W_FOSSILS_DUG, W_OTHER_DUG,
  W_TRAP_HITS, W_TRAPS_TRIGGERED, W_PLAYERS_HELPED, W_GIFTS_RECEIVED, W_FLAG_TAKEN, W_FLAGS_RECOVERED,
  W_BASE_MOVED, W_FLAGS_CAPTURED,
};
// What a flag rank gives: the boulders that cannot be removed and the goods that may be placed.
// There is one row for each rank from 0 to 4.
struct RankRow {
  u8 boulders, goodsLimit;
};
} // namespace

// Bag items by treasure, indexed from UG_FIRST_TREASURE.
QZ_MACHDATA static u16 sMiningItems[UG_MINING_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "underground_sMiningItems", sMiningItems, "u16")
QZ_MACHDATA static u8 sSphereGrowthRange[UG_SPHERE_TYPES];
// Both growth tables are indexed by sphere type. Type 0 means no sphere, so their first entries
// are not read.
QZ_ASSET(QZ_GAME_CODE, "underground_sSphereGrowthRange", sSphereGrowthRange, "u8")
QZ_MACHDATA static u8 sSphereGrowthPerDay[UG_SPHERE_TYPES];
QZ_ASSET(QZ_GAME_CODE, "underground_sSphereGrowthPerDay", sSphereGrowthPerDay, "u8")

QZ_MACHDATA static RankRow sRankRows[5] = {{16, 10}, {15, 12}, {11, 15}, {6, 15}, {0, 15}};

static BOOL Fail(void) {
  ErrorHandling_AssertFail();
  return FALSE;
}
// Turns a condition into a result while reporting a failure, so callers can test their arguments
// and fall back to 0, null or no change in one expression.
static BOOL Check(bool ok) { return ok ? TRUE : Fail(); }

// ---------------------------------------------------------------- coordinates

static void PutCoords(u8 *c, u32 x, u32 z) {
  // Packs two 12-bit coordinates into three bytes, with the middle byte holding the high four bits
  // of both. x 300 (0x12C) and z 515 (0x203) become 2C 21 03. Bits above the twelfth are lost, so
  // coordinates must stay below 4096.
  c[0] = (u8)x;
  c[1] = (u8)(((x >> 8) & 0xF) | ((z >> 8) & 0xF) << 4);
  c[2] = (u8)z;
}
static u32 CoordX(const u8 *c) { return c[0] | (u32)(c[1] & 0xF) << 8; }
static u32 CoordZ(const u8 *c) { return c[2] | (u32)(c[1] >> 4) << 8; }

// ---------------------------------------------------------------- the block

u32 Underground_SaveSize(void) { return sizeof(Underground); }

// Starts a block with everything empty. The seed must be written after the memset, which would
// otherwise wipe it.
void Underground_Init(void *memory) {
  Underground *block = (Underground *)memory;
  RTC_Date date;
  RTC_Time time;
  GetCurrentDateTime(&date, &time);
  // Mixes the clock into one number. The fields may overlap, since minutes and seconds go past 31,
  // which is harmless as the value is not decoded again. The frame counter separates blocks
  // created within the same second.
  const u32 seed = ((((date.year * 32 + date.month) * 32 + date.day) * 32 + time.hour) * 32 + time.minute) * 32 +
                   time.second + gSystem.frameCounter;
  std::memset(block, 0, sizeof *block);
  block->seed = seed;
  // The low four bits ask for new buried objects. The high four stay 0, meaning that the player
  // has not mined yet.
  block->spawnFlags = 1;
}

Underground *SaveData_GetUnderground(SaveData *save) {
  return (Underground *)SaveData_SaveTable(save, BLOCK_UNDERGROUND);
}
SecretBase *SaveData_GetSecretBase(SaveData *save) { return &SaveData_GetUnderground(save)->base; }
UndergroundRecord *SaveData_GetUndergroundRecord(SaveData *save) { return &SaveData_GetUnderground(save)->base.record; }
// Finds the record by its fixed offset, so it gives the same record as
// SaveData_GetUndergroundRecord when base is the save's own base.
UndergroundRecord *SecretBase_GetUndergroundRecord(SecretBase *base) {
  return (UndergroundRecord *)((u8 *)base + RECORD_OFFSET);
}
u32 SecretBase_Size(void) { return sizeof(SecretBase); }
u32 UndergroundRecord_Size(void) { return sizeof(UndergroundRecord); }
// Gives a zeroed record on the given heap, separate from the one in the save, or null when the
// allocation fails. The caller owns it.
UndergroundRecord *UndergroundRecord_Init(u32 heapId) {
  UndergroundRecord *record = (UndergroundRecord *)Heap_Alloc(heapId, sizeof(UndergroundRecord));
  if (record) std::memset(record, 0, sizeof *record);
  return record;
}

// ---------------------------------------------------------------- seed, days, penalty

u32 Underground_GetRandomSeed(const Underground *block) { return block->seed; }

// Grows the buried spheres for the days gone by, then moves the seed on and asks for new buried
// objects. Zero or negative days change nothing, so a clock set back neither shrinks spheres nor
// changes the seed.
void Underground_HandleDailyEvents(SaveData *save, s32 days) {
  if (days <= 0) return;
  Underground *block = SaveData_GetUnderground(save);
  // Limits the loop after a long absence to 99 rounds. The seed step below still uses the full
  // number of days.
  const u32 d = days > (s32)MAX_GROWTH ? MAX_GROWTH : (u32)days;
  MATH_RandContext16 rand;
  // The generator is local and starts from the stored seed, so the same block and the same days
  // give the same growth. Skipped spheres draw no number, which makes the sequence depend on which
  // slots are filled.
  MATH_InitRand16(&rand, block->seed);
  for (u32 day = 0; day < d; day++) {
    for (u32 i = 0; i < UG_BURIED_SPHERES; i++) {
      const u32 t = block->sphereTypes[i];
      // A type past the growth tables (a damaged save) does not grow.
      if (t == 0 || t >= UG_SPHERE_TYPES) continue;
      // Summed in 32 bits and capped before it is narrowed to a byte: growth 95 with a draw of 3
      // and a daily 2 makes 100, stored as 99.
      const u32 sum = block->sphereGrowth[i] + MATH_Rand16(&rand, sSphereGrowthRange[t]) + sSphereGrowthPerDay[t];
      block->sphereGrowth[i] = (u8)(sum >= MAX_GROWTH ? MAX_GROWTH : sum);
    }
  }
  // Must come after the growth loop, whose draws belong to the old seed.
  block->seed = ARNG_Next(block->seed + (u32)days);
  // Sets the spawn request and keeps the mined mark in the high bits: 0x10 becomes 0x11.
  block->spawnFlags = (u8)((block->spawnFlags & 0xF0) | 1);
}

// Primes from the idle state only, so a penalty already in force is not restarted.
void Underground_SetGiftPenaltyPrimedFlag(SaveData *save) {
  Underground *block = SaveData_GetUnderground(save);
  if (block->penaltyState == PENALTY_NONE) block->penaltyState = PENALTY_PRIMED;
}
// Withdraws a penalty that has not begun. One in force is left to run out.
void Underground_ClearGiftPenaltyPrimedFlag(SaveData *save) {
  Underground *block = SaveData_GetUnderground(save);
  if (block->penaltyState == PENALTY_PRIMED) block->penaltyState = PENALTY_NONE;
}
// Ends a penalty whose minutes are gone, or puts a primed one in force.
void Underground_UpdateGiftPenaltyState(SaveData *save) {
  Underground *block = SaveData_GetUnderground(save);
  if (block->penaltyMinutes == 0 && block->penaltyState == PENALTY_IN_FORCE) block->penaltyState = PENALTY_NONE;
  // The minutes must be loaded while the state is still primed. If the next line ran first, this
  // test would fail and the penalty would start with no time on it.
  if (block->penaltyMinutes == 0 && block->penaltyState == PENALTY_PRIMED) block->penaltyMinutes = UG_PENALTY_MINUTES;
  if (block->penaltyState == PENALTY_PRIMED) block->penaltyState = PENALTY_IN_FORCE;
}
// Runs the minutes down but leaves the state alone, so gifts stay blocked at 0 minutes until
// Underground_UpdateGiftPenaltyState runs. Nothing is counted when minutes is negative or
// clockPenalty is set.
void Underground_ProgressGiftPenalty(SaveData *save, s32 minutes, BOOL clockPenalty) {
  if (minutes < 0 || clockPenalty) return;
  Underground *block = SaveData_GetUnderground(save);
  // The minutes are unsigned, so the comparison prevents a wrap: 45 passed with 30 left gives 0.
  block->penaltyMinutes = (u32)minutes >= block->penaltyMinutes ? 0 : block->penaltyMinutes - (u32)minutes;
}
BOOL Underground_CanExchangeGifts(SaveData *save) {
  return SaveData_GetUnderground(save)->penaltyState != PENALTY_IN_FORCE;
}
void Underground_SetUnusedCollectedOrbFlag(Underground *block) { block->collectedOrb = 1; }

// ---------------------------------------------------------------- flag owners

void Underground_StoreRegisteredFlagOwnerInfo(Underground *block, const TrainerInfo *trainerInfo) {
  // The owners form a ring, with nextOwner as the slot to write next. Once the ring is full, a new
  // owner replaces the oldest. An id already present returns early, which leaves its entry and its
  // place in the order as they were.
  const u32 id = TrainerInfo_ID(trainerInfo);
  for (u32 i = 0; i < UG_FLAG_OWNERS; i++)
    if (block->ownerIds[i] == id) return;
  const u32 slot = block->nextOwner;
  // nextOwner is read from the save and used as an index, so it is checked before anything is
  // written.
  if (!Check(slot < UG_FLAG_OWNERS)) return;
  std::memcpy(block->ownerNames[slot], TrainerInfo_Name(trainerInfo), sizeof block->ownerNames[slot]);
  block->ownerIds[slot] = id;
  block->ownerLanguages[slot] = (u8)TrainerInfo_Language(trainerInfo);
  block->ownerGameCodes[slot] = (u8)TrainerInfo_GameCode(trainerInfo);
  block->nextOwner = (u8)(slot == UG_FLAG_OWNERS - 1 ? 0 : slot + 1);
}

// Looks up the k-th most recent owner, with 0 as the newest, and returns a new TrainerInfo from
// the heap for the caller to free. Null means a bad index or an empty slot.
TrainerInfo *Underground_GetRegisteredFlagOwnerInfo(const Underground *block, u32 heapId, u32 k) {
  if (!Check(k < UG_FLAG_OWNERS && block->nextOwner < UG_FLAG_OWNERS)) return nullptr;
  // Counts back from the slot to be written next: with nextOwner 2, k 0 is slot 1 and k 1 is slot
  // 0, while k 2 gives -1 and wraps to the last slot.
  s32 slot = (s32)block->nextOwner - (s32)k - 1;
  if (slot < 0) slot += UG_FLAG_OWNERS;
  if (block->ownerNames[slot][0] == 0) return nullptr;
  TrainerInfo *info = TrainerInfo_New(heapId);
  u16 name[TRAINER_NAME_UNITS];
  std::memcpy(name, block->ownerNames[slot], sizeof name);
  std::memcpy(info->name, name, sizeof name);
  TrainerInfo_SetGameCode(info, block->ownerGameCodes[slot]);
  TrainerInfo_SetLanguage(info, block->ownerLanguages[slot]);
  TrainerInfo_SetID(info, block->ownerIds[slot]);
  return info;
}

// ---------------------------------------------------------------- packed lists

static u32 ListCount(const u8 *list, u32 size) {
  // These lists keep their entries at the front with no gaps, and 0 marks the free slots behind
  // them. The first 0 therefore ends the count, and a full list gives size.
  u32 n = 0;
  while (n < size && list[n] != 0) n++;
  return n;
}
// A slot past the list reports an error and reads as 0, the same as a free slot.
static u32 ListGet(const u8 *list, u32 size, u32 slot) { return Check(slot < size) ? list[slot] : 0; }
// The value must be within 1-255: it is stored as a byte, and a 0 would leave the slot free. FALSE
// means the list is full.
static BOOL ListAdd(u8 *list, u32 size, u32 value) {
  for (u32 i = 0; i < size; i++)
    if (list[i] == 0) {
      list[i] = (u8)value;
      return TRUE;
    }
  return FALSE;
}
// Closes the gap so that the list stays packed: removing slot 1 from 5, 7, 9 leaves 5, 9, 0. The
// return value is the entry taken out, or 0 if the slot was free or out of range.
static u32 ListRemove(u8 *list, u32 size, u32 slot) {
  if (!Check(slot < size)) return 0;
  const u32 value = list[slot];
  std::memmove(&list[slot], &list[slot + 1], size - slot - 1);
  list[size - 1] = 0;
  return value;
}
// Every entry but the one at from, in order, with it inserted right after
// the old entry at to.
static void ListMove(u8 *list, u32 size, u32 from, u32 to) {
  // The copy is as large as the PC's list, so a list passed here must not be longer than
  // UG_PC_GOODS. Moving slot 0 to 2 turns 1, 2, 3, 4 into 2, 3, 1, 4, and moving slot 3 to 0 gives
  // 1, 4, 2, 3.
  u8 old[UG_PC_GOODS];
  std::memcpy(old, list, size);
  u32 j = 0;
  for (u32 i = 0; i < size; i++) {
    // The skip comes before the insertion test, so with from equal to to the entry would be lost.
    // Callers must rule that case out.
    if (i == from) continue;
    list[j++] = old[i];
    if (i == to) list[j++] = old[from];
  }
}
static BOOL MoveArgsOk(u32 size, u32 from, u32 to) { return Check(from < size && to < size); }

// Defines the five methods of a packed list of bytes. The arguments put Remove before Add, unlike
// the definitions below. The two have similar signatures, so names given in the wrong order may
// well compile unnoticed.
#define QZ_UG_LIST(Count, Get, Remove, Add, Move, field, size)                         \
  u32 Count(const Underground *block) { return ListCount(block->field, size); }         \
  u32 Get(const Underground *block, u32 slot) { return ListGet(block->field, size, slot); } \
  BOOL Add(Underground *block, u32 value) { return ListAdd(block->field, size, value); }  \
  u32 Remove(Underground *block, u32 slot) { return ListRemove(block->field, size, slot); } \
  void Move(Underground *block, u32 from, u32 to) {                                    \
    if (MoveArgsOk(size, from, to) && from != to) ListMove(block->field, size, from, to); \
  }

QZ_UG_LIST(Underground_GetGoodsCountBag, Underground_GetGoodAtSlotBag, Underground_RemoveGoodAtSlotBag,
           Underground_TryAddGoodBag, Underground_MoveGoodBag, goodsBag, UG_BAG_SLOTS)
QZ_UG_LIST(Underground_GetTrapCount, Underground_GetTrapAtSlot, Underground_RemoveTrapAtSlot, Underground_TryAddTrap,
           Underground_MoveTrapInInventory, trapBag, UG_BAG_SLOTS)
QZ_UG_LIST(Underground_GetTreasureCount, Underground_GetTreasureAtSlot, Underground_RemoveTreasureAtSlot,
           Underground_TryAddTreasure, Underground_MoveTreasureInInventory, treasureBag, UG_BAG_SLOTS)
#undef QZ_UG_LIST

u32 Underground_GetGoodsCountPC(const Underground *block) { return ListCount(block->pcGoods, UG_PC_GOODS); }
u32 Underground_GetGoodAtSlotPC(const Underground *block, u32 slot) { return ListGet(block->pcGoods, UG_PC_GOODS, slot); }
BOOL Underground_TryAddGoodPC(Underground *block, u32 goodsId) { return ListAdd(block->pcGoods, UG_PC_GOODS, goodsId); }
// Any 0 byte in the PC's list is a free slot, the same test ListAdd uses.
BOOL Underground_IsRoomForGoodsInPC(const Underground *block) {
  return std::memchr(block->pcGoods, 0, UG_PC_GOODS) != nullptr;
}

// Removes a good from the PC unless it stands in the base, which is a caller error and returns 0.
u32 Underground_RemoveGoodAtSlotPC(Underground *block, u32 slot) {
  if (!Check(slot < UG_PC_GOODS && !Underground_IsGoodAtSlotPlacedInBase(block, slot))) return 0;
  const u32 goodsId = ListRemove(block->pcGoods, UG_PC_GOODS, slot);
  // placedGoods refers to PC slots as slot + 1, and the entries behind the removed one have moved
  // down. Removing slot 2 turns a reference of 5 into 4. Unplaced entries are 0 and are not
  // touched.
  for (u8 &p : block->placedGoods)
    if (p > slot + 1) p--;
  return goodsId;
}

// Moves a good within the PC's list and corrects placedGoods, so that goods standing in the base
// still refer to their own entries.
void Underground_MoveGoodPC(Underground *block, u32 from, u32 to) {
  if (!MoveArgsOk(UG_PC_GOODS, from, to) || from == to) return;
  ListMove(block->pcGoods, UG_PC_GOODS, from, to);
  // The moved good's reference is found before the shifts, which can change its value, and is
  // remembered by its place in placedGoods.
  s32 moved = -1;
  for (u32 i = 0; i < UG_BASE_GOODS; i++)
    if (block->placedGoods[i] == from + 1) moved = (s32)i;
  // Opens a gap behind to, then closes the one at from. Moving slot 1 to 3 takes references 3, 4
  // and 5 to 2, 3 and 5, which matches the new order of the list.
  for (u8 &p : block->placedGoods)
    if (p > to + 1) p++;
  for (u8 &p : block->placedGoods)
    if (p > from + 1) p--;
  // The good lands right after the old entry at to. Moving forward, that entry has slid down by
  // one, so the good takes slot to. Moving back, it takes slot to + 1. Another 1 is added because
  // references are 1-based.
  if (moved >= 0) block->placedGoods[moved] = (u8)(from < to ? to + 1 : to + 2);
}

// Spheres use two parallel lists, types and sizes, where the same slot describes one sphere. The
// type decides whether a slot is in use, so counting looks at the types.
u32 Underground_GetSphereCount(const Underground *block) { return ListCount(block->sphereBagTypes, UG_BAG_SLOTS); }
u32 Underground_GetSphereTypeAtSlot(const Underground *block, u32 slot) {
  return ListGet(block->sphereBagTypes, UG_BAG_SLOTS, slot);
}
u32 Underground_GetSphereSizeAtSlot(const Underground *block, u32 slot) {
  return ListGet(block->sphereBagSizes, UG_BAG_SLOTS, slot);
}
// Both lists lose the same slot, which keeps sizes beside their types. The return value is the
// removed sphere's type.
u32 Underground_RemoveSphereAtSlot(Underground *block, u32 slot) {
  if (!Check(slot < UG_BAG_SLOTS)) return 0;
  ListRemove(block->sphereBagSizes, UG_BAG_SLOTS, slot);
  return ListRemove(block->sphereBagTypes, UG_BAG_SLOTS, slot);
}
// Looks for the free slot by type and fills both lists there. Adding to the lists separately could
// pick different slots if a stored size were 0.
BOOL Underground_TryAddSphere(Underground *block, u32 type, u32 size) {
  for (u32 i = 0; i < UG_BAG_SLOTS; i++)
    if (block->sphereBagTypes[i] == 0) {
      block->sphereBagTypes[i] = (u8)type;
      block->sphereBagSizes[i] = (u8)size;
      return TRUE;
    }
  return FALSE;
}
void Underground_MoveSphereInInventory(Underground *block, u32 from, u32 to) {
  if (!MoveArgsOk(UG_BAG_SLOTS, from, to) || from == to) return;
  ListMove(block->sphereBagTypes, UG_BAG_SLOTS, from, to);
  ListMove(block->sphereBagSizes, UG_BAG_SLOTS, from, to);
}

// Both ends of the treasure range are valid. Other values report an error and give 0, without
// reading the table.
u32 Underground_ConvertTreasureToBagItem(u32 treasure) {
  if (!Check(treasure >= UG_FIRST_TREASURE && treasure <= UG_LAST_TREASURE)) return 0;
  return sMiningItems[treasure - UG_FIRST_TREASURE];
}

// ---------------------------------------------------------------- placed goods

u32 Underground_AddPlacedGood(Underground *block, u32 pcSlot, u32 goodsIndex) {
  // Links a place in the base to a PC slot and returns the good's id. The index starts at 1
  // because 0 is the base's own PC, and the slot is stored plus 1 so that 0 can mean unplaced:
  // slot 4 at index 1 puts 5 in placedGoods[0]. The position in the base is kept separately, by
  // SecretBase_AddGoodAtIndex.
  if (!Check(goodsIndex >= 1 && goodsIndex <= UG_BASE_GOODS && pcSlot < UG_PC_GOODS)) return 0;
  block->placedGoods[goodsIndex - 1] = (u8)(pcSlot + 1);
  return block->pcGoods[pcSlot];
}
// Indices outside the goods, such as the PC at 0 or the boulders, are ignored without an error.
void Underground_RemovePlacedGood(Underground *block, u32 goodsIndex) {
  if (goodsIndex >= 1 && goodsIndex <= UG_BASE_GOODS) block->placedGoods[goodsIndex - 1] = 0;
}
void Underground_InitPlacedGoodSlots(Underground *block) { std::memset(block->placedGoods, 0, UG_BASE_GOODS); }
// Underground_RemoveGoodAtSlotPC relies on this to refuse goods that are in use.
BOOL Underground_IsGoodAtSlotPlacedInBase(const Underground *block, u32 pcSlot) {
  for (u8 p : block->placedGoods)
    if (p == pcSlot + 1) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- tunnels

void Underground_SaveSpawnedTrap(Underground *block, u32 trapId, u32 index, u32 x, u32 z) {
  // The caller chooses the index, and whatever was there is overwritten.
  if (!Check(index < UG_SPAWNED_TRAPS)) return;
  block->spawnedTrapIds[index] = (u8)trapId;
  PutCoords(block->spawnedTrapCoords[index], x, z);
}
u32 Underground_GetSpawnedTrapIDAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_SPAWNED_TRAPS) ? block->spawnedTrapIds[index] : 0;
}
u32 Underground_GetSpawnedTrapXCoordAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_SPAWNED_TRAPS) ? CoordX(block->spawnedTrapCoords[index]) : 0;
}
u32 Underground_GetSpawnedTrapZCoordAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_SPAWNED_TRAPS) ? CoordZ(block->spawnedTrapCoords[index]) : 0;
}
// Clears the entry in place. Unlike in the bags nothing moves up, so the indices of the other
// traps remain valid.
void Underground_RemoveSpawnedTrapAtIndex(Underground *block, u32 index) {
  if (!Check(index < UG_SPAWNED_TRAPS)) return;
  block->spawnedTrapIds[index] = 0;
  PutCoords(block->spawnedTrapCoords[index], 0, 0);
}

// Kept apart from the spawned traps, with an index of its own. The caller's spawnedIndex is stored
// as a byte beside it and is not checked.
void Underground_SavePlacedTrap(Underground *block, u32 trapId, u32 index, u32 x, u32 z, u32 spawnedIndex) {
  if (!Check(index < UG_PLACED_TRAPS)) return;
  block->placedTrapIds[index] = (u8)trapId;
  PutCoords(block->placedTrapCoords[index], x, z);
  block->placedTrapSpawned[index] = (u8)spawnedIndex;
}
u32 Underground_GetPlacedTrapIDAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_PLACED_TRAPS) ? block->placedTrapIds[index] : 0;
}
u32 Underground_GetPlacedTrapXCoordAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_PLACED_TRAPS) ? CoordX(block->placedTrapCoords[index]) : 0;
}
u32 Underground_GetPlacedTrapZCoordAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_PLACED_TRAPS) ? CoordZ(block->placedTrapCoords[index]) : 0;
}
u32 Underground_GetPlacedTrapSpawnedIndexAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_PLACED_TRAPS) ? block->placedTrapSpawned[index] : 0;
}

// Type 0 marks an empty entry for the daily growth. The initial size and the growth are separate
// fields, and the daily update changes only the growth.
void Underground_SaveBuriedSphere(Underground *block, u32 type, u32 index, u32 x, u32 z, u32 initialSize,
                                  u32 growth) {
  if (!Check(index < UG_BURIED_SPHERES)) return;
  block->sphereTypes[index] = (u8)type;
  PutCoords(block->sphereCoords[index], x, z);
  block->sphereSizes[index] = (u8)initialSize;
  block->sphereGrowth[index] = (u8)growth;
}
u32 Underground_GetBuriedSphereTypeAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_BURIED_SPHERES) ? block->sphereTypes[index] : 0;
}
u32 Underground_GetBuriedSphereXCoordAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_BURIED_SPHERES) ? CoordX(block->sphereCoords[index]) : 0;
}
u32 Underground_GetBuriedSphereZCoordAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_BURIED_SPHERES) ? CoordZ(block->sphereCoords[index]) : 0;
}
u32 Underground_GetBuriedSphereInitialSizeAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_BURIED_SPHERES) ? block->sphereSizes[index] : 0;
}
u32 Underground_GetBuriedSphereGrowthAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_BURIED_SPHERES) ? block->sphereGrowth[index] : 0;
}

u32 Underground_TryAddMiningSpot(Underground *block, u32 x, u32 z) {
  for (u32 i = 0; i < UG_MINING_SPOTS; i++) {
    u8 *c = block->miningSpots[i];
    // A mining spot has no type, so three zero bytes are what marks it as free.
    if (c[0] == 0 && c[1] == 0 && c[2] == 0) {
      PutCoords(c, x, z);
      return i;
    }
  }
  return 0;
}
// Writing 0, 0 clears all three bytes, which is how Underground_TryAddMiningSpot recognises a free
// spot.
void Underground_RemoveMiningSpotAtIndex(Underground *block, u32 index) {
  if (Check(index < UG_MINING_SPOTS)) PutCoords(block->miningSpots[index], 0, 0);
}
u32 Underground_GetMiningSpotXCoordAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_MINING_SPOTS) ? CoordX(block->miningSpots[index]) : 0;
}
u32 Underground_GetMiningSpotZCoordAtIndex(const Underground *block, u32 index) {
  return Check(index < UG_MINING_SPOTS) ? CoordZ(block->miningSpots[index]) : 0;
}

// ---------------------------------------------------------------- mining and steps

BOOL Underground_HasPlayerNeverMined(const Underground *block) { return (block->spawnFlags >> 4) == 0; }
// spawnFlags holds two values, the mined mark in the high four bits and the spawn request in the
// low four. Setting the mark keeps the request: 0x01 becomes 0x11.
void Underground_SetHasMined(Underground *block) { block->spawnFlags = (u8)((block->spawnFlags & 0x0F) | 0x10); }
u32 Underground_ShouldSpawnNewBuriedObjects(const Underground *block) { return block->spawnFlags & 0x0F; }
// Ends the request once the objects are placed and keeps the mined mark. The next daily update
// sets the request again.
void Underground_FlagSpawnedNewBuriedObjects(Underground *block) { block->spawnFlags &= 0xF0; }

// One bit for each plate, counted from UG_FIRST_PLATE, so the third plate sets bit 2. Other items
// are ignored, which lets callers pass whatever was dug up.
void Underground_SetPlateMined(Underground *block, u32 item) {
  if (item >= UG_FIRST_PLATE && item <= UG_LAST_PLATE) block->minedPlates |= 1u << (item - UG_FIRST_PLATE);
}
// Items that are not plates count as not yet mined, since no bit is kept for them.
BOOL Underground_HasPlateNeverBeenMined(const Underground *block, u32 item) {
  if (item < UG_FIRST_PLATE || item > UG_LAST_PLATE) return TRUE;
  return (block->minedPlates >> (item - UG_FIRST_PLATE) & 1) == 0;
}
// Runs from 0 to 99 and starts over, a cycle of 100 steps.
void Underground_IncrementStepCount(Underground *block) {
  block->stepCount = (u8)(block->stepCount >= MAX_STEP ? 0 : block->stepCount + 1);
}
u32 Underground_GetStepCount(const Underground *block) { return block->stepCount; }

// ---------------------------------------------------------------- secret base

void SecretBase_Init(SecretBase *base) {
  if (Check(base != nullptr)) std::memset(base, 0, sizeof *base);
}
// Empties the base but keeps its record, so the counters and the flag rank outlast the layout.
// SecretBase_Init wipes the record as well.
void SecretBase_Clear(SecretBase *base) {
  if (!Check(base != nullptr)) return;
  std::memset(base->goods, 0, sizeof base->goods);
  std::memset(base->boulders, 0, sizeof base->boulders);
  base->entranceX = base->entranceZ = 0;
  base->entranceDir = 0;
  base->active = 0;
}
// Leaves the entrance and the goods in place. SecretBase_SetEntrance makes the base active again.
void SecretBase_SetInactive(SecretBase *base) {
  if (Check(base != nullptr)) base->active = 0;
}
// Giving a base an entrance is also what makes it active.
void SecretBase_SetEntrance(SecretBase *base, u32 x, u32 z, u32 dir) {
  if (!Check(base != nullptr)) return;
  base->entranceX = (u16)x;
  base->entranceZ = (u16)z;
  base->entranceDir = (u8)dir;
  base->active = 1;
}
u32 SecretBase_GetEntranceXCoord(const SecretBase *base) { return Check(base != nullptr) ? base->entranceX : 0; }
u32 SecretBase_GetEntranceZCoord(const SecretBase *base) { return Check(base != nullptr) ? base->entranceZ : 0; }
u32 SecretBase_GetEntranceDir(const SecretBase *base) { return Check(base != nullptr) ? base->entranceDir : 0; }
BOOL SecretBase_IsActive(const SecretBase *base) { return Check(base != nullptr) ? base->active : FALSE; }

// One index covers three kinds of object: 0 is the PC, whose place is fixed, 1 to UG_BASE_GOODS
// are goods, and those above are boulders. Boulders keep only a position, so goodsId is dropped
// for them.
static void StoreGood(SecretBase *base, u32 index, u32 goodsId, u32 x, u32 z) {
  if (index == 0) return;
  if (index <= UG_BASE_GOODS) {
    u8 *g = base->goods[index - 1];
    g[0] = (u8)x;
    g[1] = (u8)z;
    g[2] = (u8)goodsId;
  } else {
    base->boulders[index - 1 - UG_BASE_GOODS][0] = (u8)x;
    base->boulders[index - 1 - UG_BASE_GOODS][1] = (u8)z;
  }
}
// Index and coordinates share the limit UG_BASE_INDICES. For the index, it must not exceed one PC
// plus the goods and boulders, as StoreGood does not check again.
static BOOL GoodArgsOk(const SecretBase *base, u32 index, u32 x, u32 z) {
  return Check(base != nullptr && index < UG_BASE_INDICES && x < UG_BASE_INDICES && z < UG_BASE_INDICES);
}
void SecretBase_AddGoodAtIndex(SecretBase *base, u32 index, u32 goodsId, u32 x, u32 z) {
  if (GoodArgsOk(base, index, x, z)) StoreGood(base, index, goodsId, x, z);
}
// Moves an object by storing it again under the id it already has.
void SecretBase_SetGoodCoordsAtIndex(SecretBase *base, u32 index, u32 x, u32 z) {
  if (GoodArgsOk(base, index, x, z)) StoreGood(base, index, SecretBase_GetGoodIDAtIndex(base, index), x, z);
}
// The PC's id follows the flag rank, giving 1 to 5, and boulders use the next id, 6.
u32 SecretBase_GetGoodIDAtIndex(const SecretBase *base, u32 index) {
  if (!Check(base != nullptr && index < UG_BASE_INDICES)) return 0;
  if (index == 0) return UndergroundRecord_GetFlagRank(&base->record) + 1;
  if (index <= UG_BASE_GOODS) return base->goods[index - 1][2];
  const u8 *b = base->boulders[index - 1 - UG_BASE_GOODS];
  // A boulder with either coordinate at 0 counts as absent and gives 0.
  return b[0] != 0 && b[1] != 0 ? BOULDER_GOOD : 0;
}
u32 SecretBase_GetGoodXCoordAtIndex(const SecretBase *base, u32 index) {
  if (!Check(base != nullptr && index < UG_BASE_INDICES)) return 0;
  if (index == 0) return PC_GOOD_X;
  return index <= UG_BASE_GOODS ? base->goods[index - 1][0] : base->boulders[index - 1 - UG_BASE_GOODS][0];
}
u32 SecretBase_GetGoodZCoordAtIndex(const SecretBase *base, u32 index) {
  if (!Check(base != nullptr && index < UG_BASE_INDICES)) return 0;
  if (index == 0) return PC_GOOD_Z;
  return index <= UG_BASE_GOODS ? base->goods[index - 1][1] : base->boulders[index - 1 - UG_BASE_GOODS][1];
}
// The rank runs from 0 to 4, which matches the rows of sRankRows. With 10 captured flags the rank
// is 3, so 6 boulders stay and 15 goods are allowed.
u32 SecretBase_GetUnremovableBoulderCount(const SecretBase *base) {
  return Check(base != nullptr) ? sRankRows[UndergroundRecord_GetFlagRank(&base->record)].boulders : 0;
}
u32 SecretBase_GetPlacedGoodsLimit(const SecretBase *base) {
  return Check(base != nullptr) ? sRankRows[UndergroundRecord_GetFlagRank(&base->record)].goodsLimit : 0;
}

// ---------------------------------------------------------------- the record

static u32 Counter(const UndergroundRecord *record, u32 word) { return record->words[word] & COUNTER_MASK; }
// Replaces the low 20 bits and keeps the 12 above them as they were in the save.
static void SetCounter(UndergroundRecord *record, u32 word, u32 value) {
  record->words[word] = (record->words[word] & ~COUNTER_MASK) | (value & COUNTER_MASK);
}
// Stops at UG_RECORD_MAX instead of starting over.
static void Increment(UndergroundRecord *record, u32 word) {
  const u32 c = Counter(record, word);
  if (c < UG_RECORD_MAX) SetCounter(record, word, c + 1);
}
// Adds a signed amount and keeps the result between 0 and UG_RECORD_MAX. The sum is made in 64
// bits so that it can go below zero before it is corrected: 5 with -8 gives -3, stored as 0.
static void AddTo(UndergroundRecord *record, u32 word, s32 n) {
  const s64 c = Counter(record, word);
  s64 sum = c + n;
  if (n > 0 && c > (s64)UG_RECORD_MAX - n) sum = UG_RECORD_MAX;
  // Taking away more than the counter holds stops at 0 rather than wrapping
  // into the unused top of the 20 bits.
  if (sum < 0) sum = 0;
  SetCounter(record, word, (u32)sum);
}

// Ranks start at 1, 3, 10 and 50 captured flags, so 49 is still rank 3. The rank is worked out on
// each call and not stored, which means a captured flag takes effect at once on the PC's id, the
// boulders and the goods limit.
u32 UndergroundRecord_GetFlagRank(const UndergroundRecord *record) {
  const u32 c = Counter(record, W_FLAGS_CAPTURED);
  return c >= 50 ? 4 : c >= 10 ? 3 : c >= 3 ? 2 : c >= 1 ? 1 : 0;
}
BOOL UndergroundRecord_HasKovatBaseFlag(const UndergroundRecord *record) {
  return UndergroundRecord_GetFlagRank(record) == 4;
}
u32 UndergroundRecord_GetTrainerScore(const UndergroundRecord *record) { return Counter(record, W_TRAINER_SCORE); }
// The value is cut to 20 bits, not capped at UG_RECORD_MAX as the adding methods do.
void UndergroundRecord_SetTrainerScore(UndergroundRecord *record, u32 value) {
  SetCounter(record, W_TRAINER_SCORE, value);
}
void UndergroundRecord_IncrementFlagsStolen(UndergroundRecord *record) { Increment(record, W_FLAGS_STOLEN); }
void UndergroundRecord_AddNumSpheresDug(UndergroundRecord *record, s32 n) { AddTo(record, W_SPHERES_DUG, n); }
u32 UndergroundRecord_GetNumSpheresDug(const UndergroundRecord *record) { return Counter(record, W_SPHERES_DUG); }
void UndergroundRecord_AddNumFossilsDug(UndergroundRecord *record, s32 n) { AddTo(record, W_FOSSILS_DUG, n); }
u32 UndergroundRecord_GetNumFossilsDug(const UndergroundRecord *record) { return Counter(record, W_FOSSILS_DUG); }
void Underground_AddNumNonFossilsDug(UndergroundRecord *record, s32 n) { AddTo(record, W_OTHER_DUG, n); }

// For counters that go up by one and have both a getter and an increment. Those that take an
// amount, or lack one of the two, are written out above.
#define QZ_UG_COUNTER(Get, Inc, word)                                                 \
  u32 Get(const UndergroundRecord *record) { return Counter(record, word); }          \
  void Inc(UndergroundRecord *record) { Increment(record, word); }

QZ_UG_COUNTER(UndergroundRecord_GetPeopleMet, UndergroundRecord_IncrementPeopleMet, W_PEOPLE_MET)
QZ_UG_COUNTER(UndergroundRecord_GetNumGiftsGiven, UndergroundRecord_IncrementGiftsGiven, W_GIFTS_GIVEN)
QZ_UG_COUNTER(UndergroundRecord_GetNumTrapHits, UndergroundRecord_IncrementNumTrapHits, W_TRAP_HITS)
QZ_UG_COUNTER(UndergroundRecord_GetNumTrapsTriggered, UndergroundRecord_IncrementNumTrapsTriggered,
              W_TRAPS_TRIGGERED)
QZ_UG_COUNTER(UndergroundRecord_GetNumPlayersHelped, UndergroundRecord_IncrementNumPlayersHelped, W_PLAYERS_HELPED)
QZ_UG_COUNTER(UndergroundRecord_GetGiftsReceived, UndergroundRecord_IncrementGiftsReceived, W_GIFTS_RECEIVED)
QZ_UG_COUNTER(UndergroundRecord_GetTimesFlagTaken, UndergroundRecord_IncrementTimesFlagTaken, W_FLAG_TAKEN)
QZ_UG_COUNTER(UndergroundRecord_GetFlagsRecovered, UndergroundRecord_IncrementFlagsRecovered, W_FLAGS_RECOVERED)
QZ_UG_COUNTER(UndergroundRecord_GetTimesBaseMoved, UndergroundRecord_IncrementTimesBaseMoved, W_BASE_MOVED)
QZ_UG_COUNTER(UndergroundRecord_GetCapturedFlagCount, UndergroundRecord_IncrementCapturedFlagCount,
              W_FLAGS_CAPTURED)
#undef QZ_UG_COUNTER

} // namespace QZ_NS
