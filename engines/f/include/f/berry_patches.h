// The 128 soft-soil patches: berries growing in real time, drying, yield,
// mulch, regrowth and harvest.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Free functions over a plain array: the caller keeps the BerryPatch records and passes their
// base, with an index for the calls on one patch. The growth table is separate, and planting and
// elapsed time both read it, so BerryGrowthData_Init has to come before them. Harvest and mulch
// calls need the patch array alone.
enum : u32 {
  BERRY_PATCHES = 128,
  BERRY_KINDS = 64,
  BERRY_STAGE_RIPE = 5,
  BERRY_INIT_PAIRS = 118,
  BERRY_MULCH_KINDS = 4,
};

struct BerryPatch {
  u8 berryId;
  u8 growthStage;
  u16 minutesRemaining;
  u16 dryingMinutes;
  u8 regrowthCount;
  u8 unused;
  u16 yield;
  u8 moisture;
  u8 yieldRating;
  u8 mulch;
  u8 isGrowing;
};
// The unused byte at offset 7 puts yield on the even offset 8, so the fields fill 14 bytes with no
// hidden padding.
static_assert(sizeof(BerryPatch) == 14, "the patch record's layout");

struct BerryGrowthData {
  // Whole hours, at most 255; in minutes that is 255 * 60 = 15300, which still fits the u16
  // minutesRemaining.
  u8 stageHours;
  u8 drainPerHour;
  u8 yieldFactor;
};
static_assert(sizeof(BerryGrowthData) == 3, "the growth data's entries");

// One new-game planting: the berry's item id and its yield.
struct BerryInitPair {
  u16 item;
  u16 yield;
};

extern BerryInitPair sBerryInitTable[BERRY_INIT_PAIRS];

void BerryPatches_Clear(void *patches);
void BerryPatches_Init(BerryPatch *patches, u32 heapId, const BerryInitPair *list, u32 count);
BerryGrowthData *BerryGrowthData_Init(u32 heapId);
void BerryPatches_PlantInPatch(BerryPatch *patches, u32 index, const BerryGrowthData *growthData, u8 berry);
u8 BerryPatches_GetPatchBerryID(const BerryPatch *patches, u32 index);
u8 BerryPatches_GetPatchGrowthStage(const BerryPatch *patches, u32 index);
u8 BerryPatches_GetPatchYieldRating(const BerryPatch *patches, u32 index);
u16 BerryPatches_GetPatchYield(const BerryPatch *patches, u32 index);
u8 BerryPatches_GetPatchMulchType(const BerryPatch *patches, u32 index);
u8 BerryPatches_IsPatchGrowing(const BerryPatch *patches, u32 index);
void BerryPatches_SetPatchMulchType(BerryPatch *patches, u32 index, u8 type);
void BerryPatches_SetIsPatchGrowing(BerryPatch *patches, u32 index, u8 flag);
u32 BerryPatches_GetPatchMoisture(const BerryPatch *patches, u32 index);
void BerryPatches_ResetPatchMoisture(BerryPatch *patches, u32 index);
u16 BerryPatches_HarvestPatch(BerryPatch *patches, u32 index);
// minutes is wider than the u16 counters in the record: 100000 cut to 16 bits would read as 34464,
// so compare before narrowing.
void BerryPatches_ElapseMinutes(BerryPatch *patches, const BerryGrowthData *growthData, u32 minutes);

} // namespace QZ_NS
