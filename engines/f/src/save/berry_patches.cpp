// Berry patches: stages advance against the berry's stage time, moisture
// drains by the hour and costs yield rating once dry, ripe berries fall
// and regrow until the patch's cycles are spent.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/berry_patches.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/services.h"

namespace QZ_NS {

// The new game's plantings; the new game passes them to BerryPatches_Init.
QZ_MACHDATA BerryInitPair sBerryInitTable[BERRY_INIT_PAIRS];
QZ_ASSET(QZ_GAME_CODE, "berry_patches_sBerryInitTable", sBerryInitTable, "u16*2")

namespace {
// The item base lies one below the first berry's item, because berry numbers start at 1: item 149
// is berry 1.
constexpr u32 BERRY_ITEM_BASE = 148, FULL_MOISTURE = 100, FRESH_RATING = 5, PLANTED_RATING = 3,
              MIN_YIELD = 2, RIPE_STAGES = 4, REGROWTHS = 10;
} // namespace

// A patch's index and berry are checked here: the field passes what its
// map objects and the save hold.
static BerryPatch *Patch(BerryPatch *patches, u32 index) { return index < BERRY_PATCHES ? &patches[index] : nullptr; }
static const BerryPatch *Patch(const BerryPatch *patches, u32 index) {
  return index < BERRY_PATCHES ? &patches[index] : nullptr;
}
// Berry 0 means an empty patch and has no data, so berry n is found at index n - 1. Numbers
// outside 1 to BERRY_KINDS give null, which the callers take as nothing to plant or grow.
static const BerryGrowthData *Growth(const BerryGrowthData *data, u32 berry) {
  return berry >= 1 && berry <= BERRY_KINDS ? &data[berry - 1] : nullptr;
}

// A stage time of 0 hours would never let the patch advance; it counts as 1.
static u32 StageMinutes(const BerryGrowthData *g, u32 mulch) {
  // With 3 stage hours this is 180 minutes; mulch 1 shortens it to 135 and mulch 2 stretches it to
  // 270.
  const u32 t = (g->stageHours ? g->stageHours : 1u) * 60;
  switch (mulch) {
  case 1: return t * 3 / 4;
  case 2: return t + t / 2;
  default: return t;
  }
}
// Mulch 1 adds half to the drain and mulch 2 halves it, both rounded down: 15 becomes 22 or 7. A
// drain of 1 under mulch 2 becomes 0, so the patch does not dry at all.
static u32 DrainPerHour(const BerryGrowthData *g, u32 mulch) {
  const u32 d = g->drainPerHour;
  return mulch == 1 ? d + d / 2 : mulch == 2 ? d / 2 : d;
}
// How many stage times ripe berries stay before they fall.
static u32 RipeStages(u32 mulch) { return mulch == 3 ? 6 : RIPE_STAGES; }
static u32 Regrowths(u32 mulch) { return mulch == 4 ? 15 : REGROWTHS; }

// Clears the mulch along with the berry, so mulch has to be laid again for the next planting.
static void Empty(BerryPatch *p) { std::memset(p, 0, sizeof *p); }

void BerryPatches_Clear(void *patches) { std::memset(patches, 0, sizeof(BerryPatch) * BERRY_PATCHES); }

// Loads the growth numbers of every berry into one array, with berry n at index n - 1. The caller
// owns the array and frees it with Heap_Free. A berry whose record does not load keeps zeros,
// which the growth code treats as one-hour stages, no drain and the minimum yield. Null means the
// allocation failed.
BerryGrowthData *BerryGrowthData_Init(u32 heapId) {
  BerryGrowthData *data = (BerryGrowthData *)Heap_Alloc(heapId, sizeof(BerryGrowthData) * BERRY_KINDS);
  if (!data) return nullptr;
  VARC *varc = BerryData_VARC_ctor(heapId);
  for (u32 i = 0; i < BERRY_KINDS; i++) {
    BerryData *berry = BerryData_LoadFromOpenVARC(varc, i, heapId);
    data[i] = {0, 0, 0};
    if (berry) {
      data[i].stageHours = (u8)BerryData_GetAttribute(berry, BERRY_ATTRIBUTE_GROWTH_3);
      data[i].drainPerHour = (u8)BerryData_GetAttribute(berry, BERRY_ATTRIBUTE_GROWTH_4);
      data[i].yieldFactor = (u8)BerryData_GetAttribute(berry, BERRY_ATTRIBUTE_GROWTH_2);
      Heap_Free(berry);
    }
  }
  if (varc) BerryData_VARC_dtor(varc);
  return data;
}

void BerryPatches_Init(BerryPatch *patches, u32 heapId, const BerryInitPair *list, u32 count) {
  BerryGrowthData *growth = BerryGrowthData_Init(heapId);
  // Clearing comes before the check on the growth data, so a failed allocation leaves empty
  // patches and not old contents.
  BerryPatches_Clear(patches);
  if (!growth) return;
  if (count > BERRY_PATCHES) count = BERRY_PATCHES;
  for (u32 i = 0; i < count; i++) {
    // An item below the base wraps round to a large number that Growth rejects: item 100 gives
    // 65488. Item 148 itself gives 0, which is rejected too.
    const u32 berry = (u32)(u16)(list[i].item - BERRY_ITEM_BASE);
    const BerryGrowthData *g = Growth(growth, berry);
    if (!g) continue;  // an item that is no berry plants nothing
    BerryPatch *p = &patches[i];
    p->berryId = (u8)berry;
    p->growthStage = BERRY_STAGE_RIPE;
    // The ripe time without mulch. Even 255 stage hours give 61200 minutes, which still fits in 16
    // bits.
    p->minutesRemaining = (u16)(RIPE_STAGES * StageMinutes(g, 0));
    p->yield = list[i].yield;
    p->moisture = FULL_MOISTURE;
    p->yieldRating = PLANTED_RATING;
    // These patches start ripe but stand still: BerryPatches_ElapseMinutes skips them until
    // BerryPatches_SetIsPatchGrowing sets the flag.
    p->isGrowing = 0;
  }
  Heap_Free(growth);
}

// The patch's mulch is kept and read for the first stage time, so it must be laid before planting
// to affect that stage. The other growth fields are reset. A bad index or berry leaves the patch
// unchanged.
void BerryPatches_PlantInPatch(BerryPatch *patches, u32 index, const BerryGrowthData *growthData, u8 berry) {
  BerryPatch *p = Patch(patches, index);
  const BerryGrowthData *g = Growth(growthData, berry);
  if (!p || !g) return;
  p->berryId = berry;
  p->growthStage = 1;
  p->minutesRemaining = (u16)StageMinutes(g, p->mulch);
  p->dryingMinutes = 0;
  p->regrowthCount = 0;
  p->yield = 0;
  p->moisture = FULL_MOISTURE;
  p->yieldRating = FRESH_RATING;
  p->isGrowing = 1;
}

u8 BerryPatches_GetPatchBerryID(const BerryPatch *patches, u32 index) {
  const BerryPatch *p = Patch(patches, index);
  return p ? p->berryId : 0;
}
u8 BerryPatches_GetPatchGrowthStage(const BerryPatch *patches, u32 index) {
  const BerryPatch *p = Patch(patches, index);
  return p ? p->growthStage : 0;
}
u8 BerryPatches_GetPatchYieldRating(const BerryPatch *patches, u32 index) {
  const BerryPatch *p = Patch(patches, index);
  return p ? p->yieldRating : 0;
}
u16 BerryPatches_GetPatchYield(const BerryPatch *patches, u32 index) {
  const BerryPatch *p = Patch(patches, index);
  return p ? p->yield : 0;
}
u8 BerryPatches_GetPatchMulchType(const BerryPatch *patches, u32 index) {
  const BerryPatch *p = Patch(patches, index);
  return p ? p->mulch : 0;
}
u8 BerryPatches_IsPatchGrowing(const BerryPatch *patches, u32 index) {
  const BerryPatch *p = Patch(patches, index);
  return p ? p->isGrowing : 0;
}
// The minutes left in the current stage stay as they are; a new mulch changes stage length from
// the next stage on, but drain from the next elapsed time.
void BerryPatches_SetPatchMulchType(BerryPatch *patches, u32 index, u8 type) {
  if (BerryPatch *p = Patch(patches, index)) p->mulch = type;
}
void BerryPatches_SetIsPatchGrowing(BerryPatch *patches, u32 index, u8 flag) {
  if (BerryPatch *p = Patch(patches, index)) p->isGrowing = flag;
}
// Reduces moisture to three levels: 0 when dry, 1 from 1 to 50, and 2 above 50.
u32 BerryPatches_GetPatchMoisture(const BerryPatch *patches, u32 index) {
  const BerryPatch *p = Patch(patches, index);
  if (!p || p->moisture == 0) return 0;
  return p->moisture <= 50 ? 1 : 2;
}
void BerryPatches_ResetPatchMoisture(BerryPatch *patches, u32 index) {
  if (BerryPatch *p = Patch(patches, index)) p->moisture = FULL_MOISTURE;
}
u16 BerryPatches_HarvestPatch(BerryPatch *patches, u32 index) {
  BerryPatch *p = Patch(patches, index);
  if (!p) return 0;
  // The yield is read before Empty zeroes it.
  const u16 yield = p->yield;
  Empty(p);
  return yield;
}

// Drains whole hours only and carries the rest in dryingMinutes: 50 carried plus 80 new minutes is
// 130, so 2 hours drain and 10 minutes are kept. Ripe berries no longer dry.
static void Dry(BerryPatch *p, const BerryGrowthData *g, u32 minutes) {
  if (p->growthStage == BERRY_STAGE_RIPE) return;
  const u32 d = DrainPerHour(g, p->mulch);
  const u32 total = minutes + p->dryingMinutes;
  p->dryingMinutes = (u16)(total % 60);
  u32 hours = total / 60;
  if (hours == 0) return;
  if (p->moisture >= d * hours) {
    p->moisture = (u8)(p->moisture - d * hours);
    return;
  }
  if (p->moisture > 0) {
    // d is above 0 here: a moisture above 0 is below d x hours.
    const u32 lasted = (p->moisture + d - 1) / d;
    hours -= lasted;
    p->moisture = 0;
  }
  p->yieldRating = (u8)(p->yieldRating > hours ? p->yieldRating - hours : 0);
}

static void Advance(BerryPatch *p, const BerryGrowthData *g) {
  switch (p->growthStage) {
  case 0: ErrorHandling_AssertFail(); return;
  case 1: case 2: case 3: p->growthStage++; return;
  case 4: {
    const u32 yield = (u32)g->yieldFactor * p->yieldRating;
    // A factor of 3 and a rating of 4 yield 12; a rating that has dropped to 0 still yields 2.
    p->yield = (u16)(yield < MIN_YIELD ? MIN_YIELD : yield);
    p->growthStage = BERRY_STAGE_RIPE;
    return;
  }
  default:
    p->yield = 0;
    // Fallen berries regrow from stage 2, so stage 1 happens once per planting. Moisture is not
    // refilled. The count is checked last, so that Empty wipes the values just set when the cycles
    // run out.
    p->growthStage = 2;
    p->yieldRating = FRESH_RATING;
    if (++p->regrowthCount >= Regrowths(p->mulch)) Empty(p);
    return;
  }
}

// Runs each growing patch through as many stages as the minutes cover, drying it along the way.
// The growth data must be the array from BerryGrowthData_Init.
void BerryPatches_ElapseMinutes(BerryPatch *patches, const BerryGrowthData *growthData, u32 minutes) {
  for (u32 i = 0; i < BERRY_PATCHES; i++) {
    BerryPatch *p = &patches[i];
    if (p->berryId == 0 || p->growthStage == 0 || p->isGrowing == 0) continue;
    if (p->growthStage > BERRY_STAGE_RIPE || p->mulch > BERRY_MULCH_KINDS) continue;  // no growth made it
    const BerryGrowthData *g = Growth(growthData, p->berryId);
    if (!g) continue;  // a saved berry number past the growth data
    const u64 t = StageMinutes(g, p->mulch);
    // A whole life in stage times: stage 1 once, then stages 2 to 4 and the ripe time for each
    // regrowth. Without mulch that is (4 + 3) * 10 + 1 = 71. At this length or beyond the patch is
    // gone whatever its stage, so the loop can be skipped.
    const u64 life = t * ((RipeStages(p->mulch) + 3) * Regrowths(p->mulch) + 1);
    if (minutes >= life) {
      Empty(p);
      continue;
    }
    u32 n = minutes;
    while (p->growthStage != 0 && n != 0) {
      if (n < p->minutesRemaining) {
        Dry(p, g, n);
        p->minutesRemaining = (u16)(p->minutesRemaining - n);
        break;
      }
      const u32 left = p->minutesRemaining;
      // Drying must come before Advance: leaving stage 4 turns the rating into the yield, and a
      // ripe patch would not dry at all.
      Dry(p, g, left);
      Advance(p, g);
      n -= left;
      // Advance may have emptied the patch; setting a timer now would leave a stray value in a
      // cleared record.
      if (p->berryId == 0) break;
      p->minutesRemaining = (u16)(p->growthStage == BERRY_STAGE_RIPE ? t * RipeStages(p->mulch) : t);
    }
  }
}

} // namespace QZ_NS
