// The field map application: its four set-up frames on heap 4, its frame
// (the player's tile, a zone change, the per-frame work its update flags
// allow, the draw), its three teardown frames; the preload list of map
// object models, the field's screen fade, V-blank and background layers;
// and what it asks of the managers it builds.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "e/area_data.h"
#include "e/area_lights.h"
#include "e/field_3d_render_obj.h"
#include "e/fog.h"
#include "e/map_prop.h"
#include "e/map_prop_animation.h"
#include "e/model_attributes.h"

// Gives the field map application its entry points and the interfaces it drives while it runs. The
// overlay callbacks pass through a step counter, while the helpers meet in the field system, whose
// update flags choose the work of each frame. What a manager is built from has to exist first: the
// map loader takes the area data, the render objects and the prop animations, and the poison
// effect takes the H-blank system. Teardown needs the opposite order, so that no manager outlives
// something it still points to.
struct G3dRes;
struct G3dTextureBlock;

namespace QZ_NS {

struct BgConfig;
struct FieldSystem;
struct HBlankSystem;
struct MapMatrix;
struct MapObjectManager;
struct OverlayManager;
struct SaveData;
struct Field3dObjectTaskManager;

// `step` lives with the caller, so a call can return with work left and the next one carry on from
// the stored value; a position kept in a local variable would be lost between frames.
BOOL FieldMap_Init(OverlayManager *app, u32 *step);
BOOL FieldMap_Main(OverlayManager *app, u32 *step);
BOOL FieldMap_Exit(OverlayManager *app, u32 *step);
// 1 fades both screens in from black, 0 out to black.
void FieldMap_FadeScreen(u32 fromBlack);

enum : u32 {
  HEAP_FIELD_MAP = 4,
  FIELD_MAP_OBJECT_TASKS = 8,
  FIELD_MAP_PRELOAD_SLOTS = 24,
};

// `FieldSystem::mapUpdateFlags`: the per-frame work that runs.
enum : u8 {
  FIELD_MAP_UPDATE_TEXTURES = 1u << 0,
  FIELD_MAP_UPDATE_STREAMING = 1u << 1,
  FIELD_MAP_UPDATE_DRAW = 1u << 2,
  FIELD_MAP_UPDATE_PROP_ANIMATIONS = 1u << 3,
  // The sum of the four bits, 1 + 2 + 4 + 8 = 15. A fifth bit has to be added here too, or code
  // that sets this value would leave the new work switched off.
  FIELD_MAP_UPDATE_ALL = 15,
};

// A fixed-size record: `count` takes 2 bytes, 2 more pad it so that `ids` starts at offset 4, and
// 24 ids of 4 bytes bring it to 100 bytes. `count` must not pass FIELD_MAP_PRELOAD_SLOTS, since an
// id written at index 24 would fall outside the array.
struct MapObjectsToPreload {
  u16 count;
  u32 ids[FIELD_MAP_PRELOAD_SLOTS];
};

MapObjectsToPreload *FetchMapObjectsToPreload(u32 heapId, u32 bank);
u16 MapObjectsToPreload_GetCount(const MapObjectsToPreload *list);
// The pointer carries no length, so read it together with MapObjectsToPreload_GetCount, and not
// after MapObjectsToPreload_Free.
const u32 *MapObjectsToPreload_GetIDs(const MapObjectsToPreload *list);
void MapObjectsToPreload_Free(MapObjectsToPreload *list);

BOOL FieldSystem_UpdateLocationToPlayerPosition(FieldSystem *fs);
BOOL FieldMap_ChangeZone(FieldSystem *fs);
// The untyped parameter lets this fit a generic callback slot. The compiler can't catch a wrong
// pointer here, so whoever installs it must pass the field system.
void FieldMap_VBlankCallback(void *fs);
// Sets (on 1) or clears update bit 4, or bit 1.
void ov01_021E631C(FieldSystem *fs, u32 on);
// The numbers are mask values, not bit positions: 4 is FIELD_MAP_UPDATE_DRAW, and 1, the one for
// this function, is FIELD_MAP_UPDATE_TEXTURES. Clearing it from 15 leaves 14, so streaming,
// drawing and prop animations go on.
void ov01_021E6340(FieldSystem *fs, u32 on);
void BgConfig_Init(BgConfig *bgConfig);
void Thunk_BgConfig_Init(BgConfig *bgConfig);
void Thunk_ov01_021E6138(BgConfig *bgConfig);

// ---------------------------------------------------------------- the managers the field map builds

struct AreaDataManager;
struct AreaLightManager;
struct DynamicTerrainHeightManager;
struct Field3dRenderObjManager;
struct FieldDrawMapNameInfo;
struct FieldEffectManager;
struct FieldTextureManager;
struct Fog;
struct MapLoadManager;
struct MapPropAnimationManager;
struct MapPropOneShotAnimationManager;
struct MapPropManager;
struct ModelAttributes;
struct PoisonEffect;
struct MapPropAnimationList;
struct AreaMapTexAnimation;
struct Signposts;
struct TimeOfDayAnimSwitcher;
struct WeatherManager;




MapLoadManager *MapLoadManager_New(MapMatrix *matrix, AreaDataManager *area, Field3dRenderObjManager *renderObjects,
                                   MapPropAnimationManager *animations, AreaMapTexAnimation *set, u32 loadMode,
                                   SaveData *save);
void MapLoadManager_InitialLoad(MapLoadManager *manager, s32 x, s32 z);
// The target comes first and the manager second, the reverse of the neighbouring calls. It is a
// fixed-point vector, while MapLoadManager_InitialLoad takes plain integers.
void MapLoadManager_TrackTarget(const VEC_Vec *target, MapLoadManager *manager);
void MapLoadManager_Tick(MapLoadManager *manager);
void MapLoadManager_RenderLoadedMaps(MapLoadManager *manager, ModelAttributes *attributes);
void MapLoadManager_End(MapLoadManager *manager);
// MapLoadManager_End returns nothing, so completion is learned here. A teardown step can ask again
// on a later frame before going on to release what the loader uses.
BOOL MapLoadManager_HasEnded(MapLoadManager *manager);
void MapLoadManager_FreeVARCAndLoadedMapBuffers(MapLoadManager *manager);
// `count` is a byte, so 255 is the largest request; 256 would be narrowed to 0.
DynamicTerrainHeightManager *DynamicTerrainHeightManager_New(u8 count, u32 heapId);
void DynamicTerrainHeightManager_Free(DynamicTerrainHeightManager *manager);

FieldEffectManager *FieldEffectManager_New(FieldSystem *fs, u32 rendererCapacity, u32 heapId);
void FieldEffectManager_InitAnimManagerList(FieldEffectManager *manager, u32 capacity);
void ov01_021F1390(FieldEffectManager *manager, u32 heapId, u32 sets, u32 models, u32 animations, u32 textures,
                   u32 modelHeap, u32 animationHeap);
// `kinds` comes without a length, so its end has to be marked in the list or agreed beforehand.
// Its entries are bytes, which limits renderer kinds to 0-255.
void FieldEffectManager_InitRenderers(FieldEffectManager *manager, const u8 *kinds);
void FieldEffectManager_Render(FieldEffectManager *manager);
void FieldEffectManager_Free(FieldEffectManager *manager);
void FieldEffect_InitRenderObject(FieldEffectManager *manager);
void *sub_02055680(FieldSystem *fs, u32 heapId);
void sub_020556A8(void *work);

void ov01_021F91F8(MapObjectManager *manager, u32 textures, u32 resident, const u32 *preload, u32 loadsPerFrame);
void ov01_021F9250(MapObjectManager *manager);
void *ov01_021FA1D0(MapObjectManager *manager);
void ov01_022057DC(MapObjectManager *manager);
void sub_0205E520(MapObjectManager *manager);
void sub_0205E580(MapObjectManager *manager);
void sub_0205E4C8(MapObjectManager *manager);
void ov01_022059AC(FieldSystem *fs);
void ov01_02205424(FieldSystem *fs);
void ModelMapObjectTask_EndAll(void);
void CommPlayerManager_ForcePosition(void);

// No handle is returned and FieldCamera_Delete takes only the field system, so the camera is
// reached through `fs`.
void FieldCamera_Create(const VEC_Vec *target, FieldSystem *fs, u32 type, BOOL history);
void FieldCamera_Delete(FieldSystem *fs);
void ov01_021EAD8C(void *cameraWork);

WeatherManager *WeatherManager_New(FieldSystem *fs);
void WeatherManager_SetWeather(WeatherManager *manager, u32 weather);
u32 WeatherManager_ChangeWeather(WeatherManager *manager, u32 weather);
void WeatherManager_Delete(WeatherManager *manager);
FieldDrawMapNameInfo *FieldDrawMapNameInfo_Create(BgConfig *bgConfig);
void FieldDrawMapNameInfo_Destroy(FieldDrawMapNameInfo *banner);
Signposts *Signpost_Init(u32 heapId);
void Signpost_Free(Signposts *signposts);
void Signpost_DoCurrentCommand(FieldSystem *fs);
FieldTextureManager *FieldTextureManager_Init(void);
u32 FieldTextureManager_LoadTexture(FieldTextureManager *manager, G3dTextureBlock *texture);
void FieldTextureManager_Free(FieldTextureManager *manager);
void FieldTextureManager_FreeAllSlots(FieldTextureManager *manager);
void FieldTextureManager_Destroy(FieldTextureManager *manager);
HBlankSystem *HBlankSystem_New(u32 heapId);
void HBlankSystem_Delete(HBlankSystem *system);
PoisonEffect *ov01_021FB5D4(u32 heapId, HBlankSystem *system);
void ov01_021FB610(PoisonEffect *effect);

void FieldMessage_LoadTextPalettes(u32 screen, BOOL resetPrinters);


} // namespace QZ_NS
