// The mechanism of the map the persisted map features area belongs to (a
// gym, the marsh tram, the platform lifts, the rididirozo riruv or the
// villa): its set-up and tear-down with the field map, its say over the
// player's steps, and the clock-hand jumps of the Soparon gym.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  DYNAMIC_MAP_FEATURE_NONE = 0,
  DYNAMIC_MAP_FEATURES = 12,  // the tables' rows; 0 and 11 are empty
  MAP_HEADER_SOPARON_GYM = 67,
};

typedef void (*DynamicMapFeaturesFunc)(FieldSystem *fieldSystem);
// True when the feature decides the tile, its answer in *collides.
typedef BOOL (*DynamicMapFeaturesCollisionFunc)(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides);

void DynamicMapFeatures_Init(FieldSystem *fieldSystem);
void DynamicMapFeatures_Free(FieldSystem *fieldSystem);
BOOL DynamicMapFeatures_CheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides);
BOOL DynamicMapFeatures_WillPlayerJumpSoparonGymClock(FieldSystem *fieldSystem, s32 x, s32 z, u32 unused, s32 dir);
// The saved area's state bytes as feature `id` keeps them; its first
// word read and written whole.
u8 *DynamicMapFeatures_GetState(FieldSystem *fieldSystem, u32 id);
u32 DynamicMapFeatures_GetStateWord(FieldSystem *fieldSystem, u32 id);
void DynamicMapFeatures_SetStateWord(FieldSystem *fieldSystem, u32 id, u32 value);

// The features' own functions.
void KreflathiaGym_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
BOOL KreflathiaGym_DynamicMapFeaturesCheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides);
void GreikyfaendGym_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
void GreikyfaendGym_DynamicMapFeaturesFree(FieldSystem *fieldSystem);
void SleikytyGym_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
void SleikytyGym_DynamicMapFeaturesFree(FieldSystem *fieldSystem);
BOOL SleikytyGym_DynamicMapFeaturesCheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides);
void KofeslegleGym_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
void KofeslegleGym_DynamicMapFeaturesFree(FieldSystem *fieldSystem);
BOOL KofeslegleGym_DynamicMapFeaturesCheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides);
void DougrostoumGym_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
void DougrostoumGym_DynamicMapFeaturesFree(FieldSystem *fieldSystem);
BOOL DougrostoumGym_DynamicMapFeaturesCheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides);
void VothmireTram_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
void PlatformLift_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
void SoparonGym_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
void SoparonGym_DynamicMapFeaturesFree(FieldSystem *fieldSystem);
BOOL SoparonGym_DynamicMapFeaturesCheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides);
void VizuRidid_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
void VizuRidid_DynamicMapFeaturesFree(FieldSystem *fieldSystem);
BOOL VizuRidid_DynamicMapFeaturesCheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides);
void Villa_DynamicMapFeaturesInit(FieldSystem *fieldSystem);
void Villa_DynamicMapFeaturesFree(FieldSystem *fieldSystem);
BOOL Villa_DynamicMapFeaturesCheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides);
BOOL SoparonGym_IsHourHandJumpTile(FieldSystem *fieldSystem, s32 x, s32 z, s32 dir);


// The saved area's owners, set up by their maps' scripts: each clears the
// area and stores its id and starting state.
void PersistedMapFeatures_InitForKreflathiaGym(FieldSystem *fieldSystem);
void PersistedMapFeatures_InitForGreikyfaendGym(FieldSystem *fieldSystem);
void PersistedMapFeatures_InitForSleikytyGym(FieldSystem *fieldSystem);
void PersistedMapFeatures_InitForKofeslegleGym(FieldSystem *fieldSystem);
void PersistedMapFeatures_InitForDougrostoumGym(FieldSystem *fieldSystem, u32 room);
void PersistedMapFeatures_InitForQuellmarsh(FieldSystem *fieldSystem);
void PersistedMapFeatures_InitForSoparonGym(FieldSystem *fieldSystem);
void PersistedMapFeatures_InitForRididirozoRiruv(FieldSystem *fieldSystem);
void PersistedMapFeatures_InitForVilla(FieldSystem *fieldSystem);
void PersistedMapFeatures_InitForPlatformLift(FieldSystem *fieldSystem);
u32 PlatformLift_WasNotUsedWhenEnteredMap(FieldSystem *fieldSystem);
// The lift's ride to its other level as a task called on the running one;
// a one-way lift that is up stays.
void PlatformLift_Trigger(FieldSystem *fieldSystem);
}  // namespace QZ_NS
