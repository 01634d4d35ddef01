// Save block 12: the underground. The secret base and the player's
// underground record, the base's PC and the four bags, traps, spheres and
// mining spots in the tunnels, the last five flag owners, the gift-exchange
// penalty and the daily growth of buried spheres.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct TrainerInfo;

enum : u32 {
  UG_RECORD_WORDS = 15,
  UG_RECORD_MAX = 999999,
  UG_BASE_GOODS = 15,
  UG_BASE_BOULDERS = 16,
  // Fifteen goods, sixteen boulders and index 0 make 32. Goods indexes start at 1, so index 0 has
  // no goods entry.
  UG_BASE_INDICES = 32,
  UG_FLAG_OWNERS = 5,
  UG_SPAWNED_TRAPS = 64,
  // With 255 entries the largest array index is 254, so every mining spot index fits in a byte.
  UG_MINING_SPOTS = 255,
  UG_PLACED_TRAPS = 16,
  UG_BURIED_SPHERES = 100,
  UG_PC_GOODS = 200,
  UG_BAG_SLOTS = 40,
  UG_MINING_ITEMS = 49,
  UG_SPHERE_TYPES = 6,
  // Treasure ids are not numbered from 0: 11 to 59 inclusive gives 59 - 11 + 1 = 49 ids, the same
  // number as UG_MINING_ITEMS. The plates are the last 16 of them, 44 to 59, so the two ranges
  // overlap and both end at 59.
  UG_FIRST_TREASURE = 11,
  UG_LAST_TREASURE = 59,
  UG_FIRST_PLATE = 44,
  UG_LAST_PLATE = 59,
  // 24 hours of 60 minutes, a full day.
  UG_PENALTY_MINUTES = 1440,
};

// Fifteen counters of 20 bits; the top 12 bits of each word are never changed.
struct UndergroundRecord {
  // Twenty bits hold up to 1048575, so UG_RECORD_MAX, 999999, fits with room to spare. Code that
  // reads a counter has to mask off the top 12 bits, and code that writes one has to put them
  // back.
  u32 words[UG_RECORD_WORDS];
};
static_assert(sizeof(UndergroundRecord) == 60, "the underground record's layout");

struct SecretBase {
  // Entries are stored from 0 while goods indexes count from 1: index 1 is goods[0] and index 15
  // is goods[14]. Subtract 1 before using a goods index here.
  u8 goods[UG_BASE_GOODS][3];  // x, z, goods id for goods index 1-15
  u8 boulders[UG_BASE_BOULDERS][2];
  // The goods take 45 bytes and the boulders 32, so these three bring the offset from 77 to 80 and
  // keep the words of the record aligned.
  u8 unused[3];
  UndergroundRecord record;
  u16 entranceX;
  u16 entranceZ;
  u8 entranceDir;
  u8 active;
  u8 unused2[2];
};
// Checked by adding up: 80 bytes up to the record, 60 for the record, 4 for the entrance
// coordinates, 2 for direction and active, 2 unused, 148 in all. A changed field size shifts the
// rest of the save block.
static_assert(sizeof(SecretBase) == 148, "the secret base's layout");

// The saved bytes are this struct's memory, so field order and sizes are the save format. Most
// lists are parallel arrays rather than arrays of structs: one index has to be used across all
// arrays of a group, and an entry is only consistent when all of them are written together.
struct Underground {
  SecretBase base;
  u32 seed;
  u32 penaltyMinutes;
  u8 penaltyState;
  u8 collectedOrb;
  u8 unused0[2];
  // Entry k of the ids, names, languages and game codes describes one trainer. There is room for
  // five, so a sixth owner has to displace one of them.
  u32 ownerIds[UG_FLAG_OWNERS];
  u16 ownerNames[UG_FLAG_OWNERS][8];
  u8 ownerLanguages[UG_FLAG_OWNERS];
  u8 ownerGameCodes[UG_FLAG_OWNERS];
  u8 nextOwner;
  u8 spawnedTrapIds[UG_SPAWNED_TRAPS];
  // An x and a z share three bytes, 24 bits for the pair, so two whole u16 values don't fit. The
  // mining spots, placed traps and buried spheres keep their coordinates in the same space.
  u8 spawnedTrapCoords[UG_SPAWNED_TRAPS][3];
  u8 miningSpots[UG_MINING_SPOTS][3];
  u8 placedTrapIds[UG_PLACED_TRAPS];
  u8 placedTrapCoords[UG_PLACED_TRAPS][3];
  // One byte per placed trap; the spawned trap list it refers to has 64 entries, so its indexes
  // run from 0 to 63.
  u8 placedTrapSpawned[UG_PLACED_TRAPS];
  // The type, growth, size and coordinates of a buried sphere lie in four arrays under the same
  // index, 0 to 99.
  u8 sphereTypes[UG_BURIED_SPHERES];
  u8 sphereGrowth[UG_BURIED_SPHERES];
  u8 sphereSizes[UG_BURIED_SPHERES];
  u8 sphereCoords[UG_BURIED_SPHERES][3];
  // These bytes run from offset 1972 to 2060, a multiple of 4, so the word after them needs no
  // hidden padding.
  u8 unused1[88];
  // Sixteen plates, ids 44 to 59, fit in this word at one bit each.
  u32 minedPlates;
  u8 pcGoods[UG_PC_GOODS];
  u8 trapBag[UG_BAG_SLOTS];
  u8 goodsBag[UG_BAG_SLOTS];
  u8 treasureBag[UG_BAG_SLOTS];
  // A sphere in the bag is a type and a size at the same slot, so any move or removal has to treat
  // both arrays alike or spheres swap sizes.
  u8 sphereBagTypes[UG_BAG_SLOTS];
  u8 sphereBagSizes[UG_BAG_SLOTS];
  // The added 1 leaves 0 free to mean that no good stands there: PC slot 0 is stored as 1 and slot
  // 199 as 200, which still fits in a byte.
  u8 placedGoods[UG_BASE_GOODS];  // PC slot + 1 per goods index 1-15
  // A byte, so the count can't go past 255.
  u8 stepCount;
  // Two groups of four flags share the byte, masks 0x0F and 0xF0. Changing one group must leave
  // the other's bits as they are, and testing the whole byte against 0 mixes the two meanings.
  u8 spawnFlags;  // bits 0-3 spawn pending, bits 4-7 has mined
  u8 unused2[3];
};
// The fields end at 2481 and the last three unused bytes round that up to 2484, or 621 words.
static_assert(sizeof(Underground) == 2484, "the underground block's layout");

// The block.
u32 Underground_SaveSize(void);
void Underground_Init(void *block);
Underground *SaveData_GetUnderground(SaveData *save);
SecretBase *SaveData_GetSecretBase(SaveData *save);
// The record lies inside the secret base, which is the first member of the block, so block, base
// and record are nested parts of the same save data.
UndergroundRecord *SaveData_GetUndergroundRecord(SaveData *save);
UndergroundRecord *SecretBase_GetUndergroundRecord(SecretBase *base);
u32 SecretBase_Size(void);
u32 UndergroundRecord_Size(void);
UndergroundRecord *UndergroundRecord_Init(u32 heapId);

// Seed, days and the gift penalty.
u32 Underground_GetRandomSeed(const Underground *block);
void Underground_HandleDailyEvents(SaveData *save, s32 days);
void Underground_SetGiftPenaltyPrimedFlag(SaveData *save);
void Underground_ClearGiftPenaltyPrimedFlag(SaveData *save);
void Underground_UpdateGiftPenaltyState(SaveData *save);
void Underground_ProgressGiftPenalty(SaveData *save, s32 minutes, BOOL clockPenalty);
BOOL Underground_CanExchangeGifts(SaveData *save);
void Underground_SetUnusedCollectedOrbFlag(Underground *block);

// The last five flag owners.
void Underground_StoreRegisteredFlagOwnerInfo(Underground *block, const TrainerInfo *trainerInfo);
// The block keeps no TrainerInfo, only the separate owner arrays, so the result is put together
// from entry k rather than being a pointer into the block.
TrainerInfo *Underground_GetRegisteredFlagOwnerInfo(const Underground *block, u32 heapId, u32 k);

// The PC and the bags: packed lists, slots from 0.
u32 Underground_GetGoodsCountPC(const Underground *block);
u32 Underground_GetGoodAtSlotPC(const Underground *block, u32 slot);
u32 Underground_RemoveGoodAtSlotPC(Underground *block, u32 slot);
BOOL Underground_TryAddGoodPC(Underground *block, u32 goodsId);
// The base's placed goods refer to PC slots by number, so a change in the list's order also
// changes which good such a number means.
void Underground_MoveGoodPC(Underground *block, u32 from, u32 to);
BOOL Underground_IsRoomForGoodsInPC(const Underground *block);
u32 Underground_GetGoodsCountBag(const Underground *block);
u32 Underground_GetGoodAtSlotBag(const Underground *block, u32 slot);
u32 Underground_RemoveGoodAtSlotBag(Underground *block, u32 slot);
BOOL Underground_TryAddGoodBag(Underground *block, u32 goodsId);
void Underground_MoveGoodBag(Underground *block, u32 from, u32 to);
u32 Underground_GetTrapCount(const Underground *block);
u32 Underground_GetTrapAtSlot(const Underground *block, u32 slot);
u32 Underground_RemoveTrapAtSlot(Underground *block, u32 slot);
BOOL Underground_TryAddTrap(Underground *block, u32 trapId);
void Underground_MoveTrapInInventory(Underground *block, u32 from, u32 to);
u32 Underground_GetTreasureCount(const Underground *block);
u32 Underground_GetTreasureAtSlot(const Underground *block, u32 slot);
u32 Underground_RemoveTreasureAtSlot(Underground *block, u32 slot);
BOOL Underground_TryAddTreasure(Underground *block, u32 treasureId);
void Underground_MoveTreasureInInventory(Underground *block, u32 from, u32 to);
u32 Underground_GetSphereCount(const Underground *block);
u32 Underground_GetSphereTypeAtSlot(const Underground *block, u32 slot);
u32 Underground_GetSphereSizeAtSlot(const Underground *block, u32 slot);
u32 Underground_RemoveSphereAtSlot(Underground *block, u32 slot);
BOOL Underground_TryAddSphere(Underground *block, u32 type, u32 size);
void Underground_MoveSphereInInventory(Underground *block, u32 from, u32 to);
u32 Underground_ConvertTreasureToBagItem(u32 treasure);

// The PC goods standing in the base.
u32 Underground_AddPlacedGood(Underground *block, u32 pcSlot, u32 goodsIndex);
void Underground_RemovePlacedGood(Underground *block, u32 goodsIndex);
void Underground_InitPlacedGoodSlots(Underground *block);
// The placed goods are kept by goods index, so a question by PC slot means looking through the 15
// entries for the slot plus 1.
BOOL Underground_IsGoodAtSlotPlacedInBase(const Underground *block, u32 pcSlot);

// Traps, spheres and mining spots in the tunnels.
void Underground_SaveSpawnedTrap(Underground *block, u32 trapId, u32 index, u32 x, u32 z);
u32 Underground_GetSpawnedTrapIDAtIndex(const Underground *block, u32 index);
u32 Underground_GetSpawnedTrapXCoordAtIndex(const Underground *block, u32 index);
u32 Underground_GetSpawnedTrapZCoordAtIndex(const Underground *block, u32 index);
void Underground_RemoveSpawnedTrapAtIndex(Underground *block, u32 index);
void Underground_SavePlacedTrap(Underground *block, u32 trapId, u32 index, u32 x, u32 z, u32 spawnedIndex);
u32 Underground_GetPlacedTrapIDAtIndex(const Underground *block, u32 index);
u32 Underground_GetPlacedTrapXCoordAtIndex(const Underground *block, u32 index);
u32 Underground_GetPlacedTrapZCoordAtIndex(const Underground *block, u32 index);
u32 Underground_GetPlacedTrapSpawnedIndexAtIndex(const Underground *block, u32 index);
void Underground_SaveBuriedSphere(Underground *block, u32 type, u32 index, u32 x, u32 z, u32 initialSize, u32 growth);
u32 Underground_GetBuriedSphereTypeAtIndex(const Underground *block, u32 index);
u32 Underground_GetBuriedSphereXCoordAtIndex(const Underground *block, u32 index);
u32 Underground_GetBuriedSphereZCoordAtIndex(const Underground *block, u32 index);
u32 Underground_GetBuriedSphereInitialSizeAtIndex(const Underground *block, u32 index);
u32 Underground_GetBuriedSphereGrowthAtIndex(const Underground *block, u32 index);
// The caller gives no index here, unlike for the traps and buried spheres, where it chooses the
// entry to write.
u32 Underground_TryAddMiningSpot(Underground *block, u32 x, u32 z);
void Underground_RemoveMiningSpotAtIndex(Underground *block, u32 index);
u32 Underground_GetMiningSpotXCoordAtIndex(const Underground *block, u32 index);
u32 Underground_GetMiningSpotZCoordAtIndex(const Underground *block, u32 index);

// Mining and steps.
BOOL Underground_HasPlayerNeverMined(const Underground *block);
void Underground_SetHasMined(Underground *block);
u32 Underground_ShouldSpawnNewBuriedObjects(const Underground *block);
void Underground_FlagSpawnedNewBuriedObjects(Underground *block);
void Underground_SetPlateMined(Underground *block, u32 item);
BOOL Underground_HasPlateNeverBeenMined(const Underground *block, u32 item);
void Underground_IncrementStepCount(Underground *block);
u32 Underground_GetStepCount(const Underground *block);

// The secret base.
void SecretBase_Init(SecretBase *base);
void SecretBase_Clear(SecretBase *base);
void SecretBase_SetInactive(SecretBase *base);
void SecretBase_SetEntrance(SecretBase *base, u32 x, u32 z, u32 dir);
u32 SecretBase_GetEntranceXCoord(const SecretBase *base);
u32 SecretBase_GetEntranceZCoord(const SecretBase *base);
u32 SecretBase_GetEntranceDir(const SecretBase *base);
BOOL SecretBase_IsActive(const SecretBase *base);
void SecretBase_AddGoodAtIndex(SecretBase *base, u32 index, u32 goodsId, u32 x, u32 z);
void SecretBase_SetGoodCoordsAtIndex(SecretBase *base, u32 index, u32 x, u32 z);
u32 SecretBase_GetGoodIDAtIndex(const SecretBase *base, u32 index);
u32 SecretBase_GetGoodXCoordAtIndex(const SecretBase *base, u32 index);
u32 SecretBase_GetGoodZCoordAtIndex(const SecretBase *base, u32 index);
u32 SecretBase_GetUnremovableBoulderCount(const SecretBase *base);
u32 SecretBase_GetPlacedGoodsLimit(const SecretBase *base);

// The underground record.
u32 UndergroundRecord_GetFlagRank(const UndergroundRecord *record);
BOOL UndergroundRecord_HasKovatBaseFlag(const UndergroundRecord *record);
u32 UndergroundRecord_GetTrainerScore(const UndergroundRecord *record);
void UndergroundRecord_SetTrainerScore(UndergroundRecord *record, u32 value);
u32 UndergroundRecord_GetPeopleMet(const UndergroundRecord *record);
void UndergroundRecord_IncrementPeopleMet(UndergroundRecord *record);
u32 UndergroundRecord_GetNumGiftsGiven(const UndergroundRecord *record);
void UndergroundRecord_IncrementGiftsGiven(UndergroundRecord *record);
void UndergroundRecord_IncrementFlagsStolen(UndergroundRecord *record);
u32 UndergroundRecord_GetNumSpheresDug(const UndergroundRecord *record);
void UndergroundRecord_AddNumSpheresDug(UndergroundRecord *record, s32 n);
u32 UndergroundRecord_GetNumFossilsDug(const UndergroundRecord *record);
void UndergroundRecord_AddNumFossilsDug(UndergroundRecord *record, s32 n);
// Works on the record, in spite of the Underground prefix, like the calls around it.
void Underground_AddNumNonFossilsDug(UndergroundRecord *record, s32 n);
u32 UndergroundRecord_GetNumTrapHits(const UndergroundRecord *record);
void UndergroundRecord_IncrementNumTrapHits(UndergroundRecord *record);
u32 UndergroundRecord_GetNumTrapsTriggered(const UndergroundRecord *record);
void UndergroundRecord_IncrementNumTrapsTriggered(UndergroundRecord *record);
u32 UndergroundRecord_GetNumPlayersHelped(const UndergroundRecord *record);
void UndergroundRecord_IncrementNumPlayersHelped(UndergroundRecord *record);
u32 UndergroundRecord_GetGiftsReceived(const UndergroundRecord *record);
void UndergroundRecord_IncrementGiftsReceived(UndergroundRecord *record);
u32 UndergroundRecord_GetTimesFlagTaken(const UndergroundRecord *record);
void UndergroundRecord_IncrementTimesFlagTaken(UndergroundRecord *record);
u32 UndergroundRecord_GetFlagsRecovered(const UndergroundRecord *record);
void UndergroundRecord_IncrementFlagsRecovered(UndergroundRecord *record);
u32 UndergroundRecord_GetTimesBaseMoved(const UndergroundRecord *record);
void UndergroundRecord_IncrementTimesBaseMoved(UndergroundRecord *record);
u32 UndergroundRecord_GetCapturedFlagCount(const UndergroundRecord *record);
void UndergroundRecord_IncrementCapturedFlagCount(UndergroundRecord *record);

} // namespace QZ_NS
