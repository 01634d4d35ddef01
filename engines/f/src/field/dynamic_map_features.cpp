// The dispatch of the persisted map features to their owner: the stored id
// picks the init, free and collision functions, read afresh at each call
// so a feature a script sets up takes effect at once.
#include "f/dynamic_map_features.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/friend_lists.h"
#include "f/misc_save_block.h"
#include "f/services.h"

namespace QZ_NS {

QZ_MACHDATA static DynamicMapFeaturesFunc sInitFuncs[DYNAMIC_MAP_FEATURES] = {
    nullptr,
    KreflathiaGym_DynamicMapFeaturesInit,
    GreikyfaendGym_DynamicMapFeaturesInit,
    SleikytyGym_DynamicMapFeaturesInit,
    KofeslegleGym_DynamicMapFeaturesInit,
    DougrostoumGym_DynamicMapFeaturesInit,
    VothmireTram_DynamicMapFeaturesInit,
    PlatformLift_DynamicMapFeaturesInit,
    SoparonGym_DynamicMapFeaturesInit,
    VizuRidid_DynamicMapFeaturesInit,
    Villa_DynamicMapFeaturesInit,
    nullptr,
};
QZ_MACHDATA static DynamicMapFeaturesFunc sFreeFuncs[DYNAMIC_MAP_FEATURES] = {
    nullptr,
    nullptr,
    GreikyfaendGym_DynamicMapFeaturesFree,
    SleikytyGym_DynamicMapFeaturesFree,
    KofeslegleGym_DynamicMapFeaturesFree,
    DougrostoumGym_DynamicMapFeaturesFree,
    nullptr,
    nullptr,
    SoparonGym_DynamicMapFeaturesFree,
    VizuRidid_DynamicMapFeaturesFree,
    Villa_DynamicMapFeaturesFree,
    nullptr,
};
QZ_MACHDATA static DynamicMapFeaturesCollisionFunc sCheckCollisionFuncs[DYNAMIC_MAP_FEATURES] = {
    nullptr,
    KreflathiaGym_DynamicMapFeaturesCheckCollision,
    nullptr,
    SleikytyGym_DynamicMapFeaturesCheckCollision,
    KofeslegleGym_DynamicMapFeaturesCheckCollision,
    DougrostoumGym_DynamicMapFeaturesCheckCollision,
    nullptr,
    nullptr,
    SoparonGym_DynamicMapFeaturesCheckCollision,
    VizuRidid_DynamicMapFeaturesCheckCollision,
    Villa_DynamicMapFeaturesCheckCollision,
    nullptr,
};

namespace {

// The stored id; one past the tables' filled rows (a damaged save) is no
// feature, told once a map load. A field record without a save (the
// terrain store's own checks) has none either.
u32 StoredID(FieldSystem *fs, bool tell = false) {
  if (!fs->saveData) return DYNAMIC_MAP_FEATURE_NONE;
  const u32 id =
      PersistedMapFeatures_GetID((const PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fs->saveData));
  if (id < DYNAMIC_MAP_FEATURES - 1) return id;
  if (tell) std::fprintf(stderr, "qzport: " QZ_NS_STR ": persisted map features: id %u is no feature\n", (unsigned)id);
  return DYNAMIC_MAP_FEATURE_NONE;
}

}  // namespace

void DynamicMapFeatures_Init(FieldSystem *fieldSystem) {
  const u32 id = StoredID(fieldSystem, true);
  if (id != DYNAMIC_MAP_FEATURE_NONE) sInitFuncs[id](fieldSystem);
}

void DynamicMapFeatures_Free(FieldSystem *fieldSystem) {
  const u32 id = StoredID(fieldSystem);
  if (sFreeFuncs[id]) sFreeFuncs[id](fieldSystem);
}

BOOL DynamicMapFeatures_CheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32 y, BOOL *collides) {
  const u32 id = StoredID(fieldSystem);
  return sCheckCollisionFuncs[id] ? sCheckCollisionFuncs[id](fieldSystem, x, z, y, collides) : FALSE;
}

u8 *DynamicMapFeatures_GetState(FieldSystem *fieldSystem, u32 id) {
  return PersistedMapFeatures_GetBuffer(
      (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fieldSystem->saveData), id);
}

u32 DynamicMapFeatures_GetStateWord(FieldSystem *fieldSystem, u32 id) {
  u32 v;
  std::memcpy(&v, DynamicMapFeatures_GetState(fieldSystem, id), 4);
  return v;
}

void DynamicMapFeatures_SetStateWord(FieldSystem *fieldSystem, u32 id, u32 value) {
  std::memcpy(DynamicMapFeatures_GetState(fieldSystem, id), &value, 4);
}

BOOL DynamicMapFeatures_WillPlayerJumpSoparonGymClock(FieldSystem *fieldSystem, s32 x, s32 z, u32, s32 dir) {
  return fieldSystem->location->mapId == (s32)MAP_HEADER_SOPARON_GYM &&
         SoparonGym_IsHourHandJumpTile(fieldSystem, x, z, dir);
}

}  // namespace QZ_NS
