// Least forms of what the field map's set-up, frame and teardown ask of the
// managers not built yet, one per operation: each makes nothing (its
// record stays none) and does nothing, or the least its callers rely on,
// until its own unit is built.
#include <cstring>

#include "e/companion_placement.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"

namespace QZ_NS {

namespace {
// A record of the callers' own that asks for nothing.
void *Placeholder(u32 size) {
  void *block = Heap_Alloc(HEAP_FIELD_MAP, size);
  if (block) std::memset(block, 0, size);
  return block;
}
void Release(void *block) {
  if (block) Heap_Free(block);
}
} // namespace

// ---------------------------------------------------------------- area data, render objects, prop animations

// The teardown checks that the manager exists: an empty record of its own.
MapPropAnimationManager *MapPropAnimationManager_Init(void *, MapPropAnimationList *) {
  return static_cast<MapPropAnimationManager *>(Placeholder(sizeof(u32)));
}
void MapPropAnimationManager_UnloadAllAnimations(MapPropAnimationManager *) {}
// No model has animation lists yet: the area sets none up.
u16 MapPropAnimationManager_GetAnimListVARCFileCount(MapPropAnimationManager *) { return 0; }
void ov01_021E8F3C(u32, G3dModel *, QVS_G3dRenderObj *, G3dTextureBlock *, const u8 *, MapPropAnimationManager *,
                   TimeOfDayAnimSwitcher *) {}
void MapPropAnimationManager_Free(MapPropAnimationManager *manager) { Release(manager); }
MapPropOneShotAnimationManager *MapPropOneShotAnimationManager_New(void) { return nullptr; }
void MapPropOneShotAnimationManager_Free(MapPropOneShotAnimationManager **manager) { *manager = nullptr; }
MapPropManager *MapPropManager_New(u32, Field3dRenderObjManager *) { return nullptr; }
void MapPropManager_Free(MapPropManager *) {}
void ov01_021F3C9C(MapPropManager *, AreaDataManager *) {}

// ---------------------------------------------------------------- streaming and heights

MapLoadManager *MapLoadManager_New(MapMatrix *, AreaDataManager *, Field3dRenderObjManager *,
                                   MapPropAnimationManager *, AreaMapTexAnimation *, u32, SaveData *) {
  return nullptr;
}
void MapLoadManager_InitialLoad(MapLoadManager *, s32, s32) {}
void MapLoadManager_TrackTarget(const VEC_Vec *, MapLoadManager *) {}
void MapLoadManager_Tick(MapLoadManager *) {}
void MapLoadManager_RenderLoadedMaps(MapLoadManager *, ModelAttributes *) {}
void MapLoadManager_End(MapLoadManager *) {}
// Nothing streams, so nothing is left to wait for.
BOOL MapLoadManager_HasEnded(MapLoadManager *) { return TRUE; }
void MapLoadManager_FreeVARCAndLoadedMapBuffers(MapLoadManager *) {}
DynamicTerrainHeightManager *DynamicTerrainHeightManager_New(u8, u32) { return nullptr; }
void DynamicTerrainHeightManager_Free(DynamicTerrainHeightManager *) {}

// ---------------------------------------------------------------- field effects and map object graphics

FieldEffectManager *FieldEffectManager_New(FieldSystem *, u32, u32) { return nullptr; }
void FieldEffectManager_InitAnimManagerList(FieldEffectManager *, u32) {}
void ov01_021F1390(FieldEffectManager *, u32, u32, u32, u32, u32, u32, u32) {}
void FieldEffectManager_InitRenderers(FieldEffectManager *, const u8 *) {}
void FieldEffectManager_Render(FieldEffectManager *) {}
void FieldEffectManager_Free(FieldEffectManager *) {}
void FieldEffect_InitRenderObject(FieldEffectManager *) {}
void *sub_02055680(FieldSystem *, u32) { return nullptr; }
void sub_020556A8(void *) {}
void ov01_021F91F8(MapObjectManager *, u32, u32, const u32 *, u32) {}
void ov01_021F9250(MapObjectManager *) {}
void *ov01_021FA1D0(MapObjectManager *) { return nullptr; }
void ov01_022057DC(MapObjectManager *) {}
// The companion's ball: none shown, the companion's tasks go on without it.
FieldAnimManager *ov01_0220329C(MapObject *, u32) { return nullptr; }
void sub_0205E520(MapObjectManager *) {}
void sub_0205E580(MapObjectManager *) {}
void sub_0205E4C8(MapObjectManager *) {}
void ModelMapObjectTask_EndAll(void) {}
// No link: no other players to place.
void CommPlayerManager_ForcePosition(void) {}

// ---------------------------------------------------------------- attributes, fog, lights, camera

AreaLightManager *AreaLightManager_New(ModelAttributes *, u32) { return nullptr; }
void AreaLightManager_UpdateActiveTemplate(AreaLightManager *) {}
void AreaLightManager_Free(AreaLightManager **manager) { *manager = nullptr; }
void FieldCamera_Create(const VEC_Vec *, FieldSystem *, u32, BOOL) {}
void FieldCamera_Delete(FieldSystem *) {}
void ov01_021EAD8C(void *) {}

// ---------------------------------------------------------------- weather, banner, signs, textures, H-blank

WeatherManager *WeatherManager_New(FieldSystem *) { return nullptr; }
void WeatherManager_SetWeather(WeatherManager *, u32) {}
u32 WeatherManager_ChangeWeather(WeatherManager *, u32) { return 1; }
void WeatherManager_Delete(WeatherManager *) {}
FieldDrawMapNameInfo *FieldDrawMapNameInfo_Create(BgConfig *) { return nullptr; }
void FieldDrawMapNameInfo_Destroy(FieldDrawMapNameInfo *) {}
Signposts *Signpost_Init(u32) { return nullptr; }
void Signpost_Free(Signposts *) {}
void Signpost_DoCurrentCommand(FieldSystem *) {}
FieldTextureManager *FieldTextureManager_Init(void) { return nullptr; }
u32 FieldTextureManager_LoadTexture(FieldTextureManager *, G3dTextureBlock *) { return 0; }
void FieldTextureManager_Free(FieldTextureManager *) {}
void FieldTextureManager_FreeAllSlots(FieldTextureManager *) {}
void FieldTextureManager_Destroy(FieldTextureManager *) {}
HBlankSystem *HBlankSystem_New(u32) { return nullptr; }
void HBlankSystem_Delete(HBlankSystem *) {}
PoisonEffect *ov01_021FB5D4(u32, HBlankSystem *) { return nullptr; }
void ov01_021FB610(PoisonEffect *) {}

// ---------------------------------------------------------------- gyms, extensions, bottom screen

// The field extensions' work: zeroed, read by nothing yet.
void *ov02_0224F864(u32) { return Placeholder(sizeof(u32)); }
void ov02_0224F8F4(void *work) { Release(work); }
void FieldSystem_InitBottomScreen(FieldSystem *) {}
BOOL FieldSystem_IsBottomScreenRunningDummy(FieldSystem *) { return TRUE; }
void FieldSystem_EndBottomScreen(FieldSystem *) {}
BOOL FieldSystem_IsBottomScreenDone(FieldSystem *) { return TRUE; }

} // namespace QZ_NS
