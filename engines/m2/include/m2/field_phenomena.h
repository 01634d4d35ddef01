// Map phenomena: one marked tile near the player, its spot kept in the
// encounter state so it outlives the map.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct EncSys;
struct EncountState;
struct FesGimmick;
struct GameEvent;

enum : u32 {
  PHENOMENON_KIND_DUST = 4,
  PHENOMENON_KIND_WATER_A = 5,
  PHENOMENON_KIND_WATER_B = 6,
  PHENOMENON_KIND_SHADOW = 7,
  PHENOMENON_KIND_NONE = 8,
  PHENOMENON_SETTINGS = 3,
  PHENOMENON_SEARCH_ROWS = 5,
  PHENOMENON_SHARD_ZONES = 15,
  PHENOMENON_SHARD_ITEMS = 4,
  PHENOMENON_NORMAL_ITEMS = 10,
  PHENOMENON_ITEM_SCRIPT = 10133,
  PHENOMENON_SPOT_USED = 0x40,
  PHENOMENON_SPOT_SUSPENDED = 0x10,
};

// The zone setting's row: steps before a phenomenon may show, and its
// chance in percent on each step after.
struct PhenomenonStepChance {
  u8 steps;
  u8 chance;
};

// Columns and rows around the player's tile searched for candidates.
struct PhenomenonSearchOffset {
  s8 xLow, xHigh, zLow, zHigh;
};

extern PhenomenonStepChance sPhenomenonStepChances[PHENOMENON_SETTINGS];
extern u8 sPhenomenonKindMasks[PHENOMENON_KIND_NONE + 1];
extern PhenomenonSearchOffset sPhenomenonSearchOffsets[PHENOMENON_SEARCH_ROWS];
extern u16 DUST_CLOUD_SHARD_ZONES[PHENOMENON_SHARD_ZONES];
extern u16 DUST_CLOUD_ITEMS_SHARDS[PHENOMENON_SHARD_ITEMS];
extern u16 DUST_CLOUD_ITEMS_NORMAL[PHENOMENON_NORMAL_ITEMS];

// The tile kind of a terrain attribute: 0-3 grass, 4 dust, 5-6 water,
// 7 the flying shadow, 8 none.
u32 EffectEncount_GetTileKind(u32 attribute);

void PrepareFieldEncountSystem(EncSys *sys, EncountState *state);
void EffectEncount_LoadSetting(EncSys *sys, EncountState *state);
void EffectEncount_Exit(EncSys *sys, EncountState *state);
void UpdatePhenomenon(EncSys *sys);
GameEvent *CreateRandomPhenomenonEvent(EncSys *sys);
void EncountSystem_CancelPhenomenon(EncSys *sys);
void EncountSystem_CancelPhenomenonIfActorHit(EncSys *sys);
BOOL EncountState_CheckSpecialEncountPos(EncountState *state, s32 x, s32 y, s32 z);
BOOL EffectEncount_GetSpotDistance(EncSys *sys, u32 *distance);
void EffectEncount_ConsumeSpot(EncSys *sys);
void EffectEncount_SetEffectHidden(EncSys *sys, u32 hidden);
void EffectEncount_SetEffectPaused(EncSys *sys, u32 paused);
u32 EffectEncount_GetItemId(EncSys *sys);
u16 GetRandomWingItemID(void);
u16 EffectEncount_GenDustCloudItem(u32 zone);

// What this asks of the festival gimmick: whether a sparkle lies on a tile.
BOOL FesGimmick_IsSparkleOnTile(FesGimmick *gimmick, s32 x, s32 y, s32 z);

} // namespace QZ_NS
