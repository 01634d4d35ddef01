// The field map application: its start builds the map's managers over four
// frames on heap 4, each frame follows the player and runs the work its
// update flags allow, and its end frees them in reverse over three frames,
// waiting for the land data's background loads before heap 4 goes.
#include "f/field_map.h"
#include "f/object_marker.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/area_data.h"
#include "f/map_object_models.h"
#include "f/area_light.h"
#include "f/berry_patch_manager.h"
#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/comm_club.h"
#include "f/camera.h"
#include "f/billboard.h"
#include "f/bottom_screen.h"
#include "f/easy3d.h"
#include "f/field_message.h"
#include "f/dynamic_map_features.h"
#include "f/dynamic_terrain_height.h"
#include "f/field_camera.h"
#include "f/field_effect_manager.h"
#include "f/field_music.h"
#include "f/field_texture_resource_manager.h"
#include "f/field_transition.h"
#include "f/friend_lists.h"
#include "f/g3d_pipeline.h"
#include "f/gx_layers.h"
#include "f/hblank_system.h"
#include "f/honey_tree.h"
#include "f/poison_effect.h"
#include "f/heap.h"
#include "f/land_data_manager.h"
#include "f/map_change.h"
#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/map_name_popup.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/map_object_gfx_resources.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/misc_save_block.h"
#include "f/model_attributes.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/pltt_transfer.h"
#include "f/radar_chain.h"
#include "f/screen_fade.h"
#include "f/script.h"
#include "f/services.h"
#include "f/vizuridid.h"
#include "f/signpost.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/varc.h"
#include "f/villa_props.h"
#include "f/weather.h"
#include "g2d/g2d_oam.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"

namespace QZ_NS {

// The background setup: the graphics modes and main layers 1, 2 and 3.
QZ_MACHDATA static GraphicsModes sFieldGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "field_map_sGraphicsModes", sFieldGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sFieldLayers[3];
QZ_ASSET(QZ_GAME_CODE, "field_map_sFieldLayers", sFieldLayers, "s32*2,u32*2,u8*8,u32")
// The sprite character transfer manager's sizes.
QZ_MACHDATA static CharTransferTemplate sCharTransferTemplate;
QZ_ASSET(QZ_GAME_CODE, "field_map_sCharTransferTemplate", sCharTransferTemplate, "s32,u32*3")

namespace {

enum : u32 {
  // Any one of bits 20 to 23 in the load mode's flags asks for the extension overlays.
  LOAD_MODE_EXTENSION_BITS = 0x00F00000u,
  EXTENSION_OVERLAY = 6,
  FEATURE_OVERLAY_NONE = 7,
  FEATURE_OVERLAY_OTHER = 8,
  FEATURE_OVERLAY_SPECIAL_WORLD = 9,
  EXTENSION_OVERLAY_MODE = 2,
  GLOBAL_POLYGON_ATTRIBUTES = 4194304u,
  FOG_ENABLE = 32768u,
  VRAM_TRANSFER_TASKS = 128,
  OBJ_VRAM_1D_32K = 0x200010,
  PALETTE_TRANSFERS = 20,
  // On the hardware one affine set is spread over four OAM entries, so the 31 sets below fit
  // exactly in these 124.
  OAM_ENTRIES = 124,
  OAM_AFFINE_ENTRIES = 31,
  BILLBOARD_LISTS = 4,
  PRELOAD_ARCHIVE = 96,
  PRELOAD_SLOTS = 24,
  OBJECT_TEXTURES = 32,
  // Added to the preload count when the drawing pool is made, for objects outside the list.
  OBJECT_EXTRA_RESERVED = 3,
  OBJECT_LOADS_PER_FRAME = 10,
  OBJECT_LOADS_PER_FRAME_UNION_ROOM = 5,
};

// The graphics ids the map's objects use most, loaded first: a count, then
// the ids with 65535 in the slots past them.
struct MapObjectsToPreload {
  u16 count;
  u32 ids[PRELOAD_SLOTS];
};

FieldSystem *Fs(ApplicationManager *manager) { return (FieldSystem *)ApplicationManager_Args(manager); }
// Null until Stage0 has allocated it, if that allocation failed, and again after the last stage of
// the exit; hence the tests wherever it is used.
FieldMapWork *Work(FieldSystem *fs) { return (FieldMapWork *)fs->fieldMapWork; }

// The background's scheduled updates and the VRAM queue (the animated
// textures' frames among it) go at the vertical blank.
void FieldMap_VBlank(void *data) {
  auto *fs = (FieldSystem *)data;
  // The callback is installed late in Stage1 and removed in the exit before the background
  // configuration is freed, so the pointer is either valid or null here.
  if (fs->bgConfig) Bg_RunScheduledUpdates(fs->bgConfig);
  VramTransfer_Process();
  RenderOam_Transfer();
  // Before the graphics are ready there is no billboard list to reset.
  if (fs->mapObjMan && MapObjectMan_CheckStatus(fs->mapObjMan, MAP_OBJ_MAN_STATUS_GRAPHICS_READY))
    BillboardList_ResetRedraw(ov5_021EDC8C(MapObjectMan_GetRenderResources(fs->mapObjMan)));
}

// The member's list of 16-bit ids ends at 65535, at its end or after 24.
MapObjectsToPreload *LoadPreloadedObjects(u32 mapId) {
  auto *list = (MapObjectsToPreload *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(MapObjectsToPreload));
  if (!list) return nullptr;
  list->count = 0;
  // Every slot starts as "none", so the tail past count is already terminated when fewer ids are
  // read.
  for (u32 &id : list->ids) id = MAP_OBJ_GFX_NONE;
  VARC *archive = VARC_ctor(PRELOAD_ARCHIVE, HEAP_FIELD_MAP);
  // Without the archive an empty list is returned; the map then preloads nothing but still starts.
  if (!archive) return list;
  const u32 member = MapHeader_GetPreloadedMapObjectsArchiveID(mapId);
  const u32 size = VARC_GetMemberSize(archive, member);
  u16 ids[PRELOAD_SLOTS] = {};
  // Two bytes an id, cut to the array's size: a member of 60 bytes holds 30 ids and 24 are taken,
  // one of 10 bytes gives 5.
  const u32 taken = size / 2 < PRELOAD_SLOTS ? size / 2 : PRELOAD_SLOTS;
  if (taken) VARC_ReadFromMember(archive, member, 0, taken * 2, ids);
  VARC_dtor(archive);
  // Stops at the first end mark, so count is the number of real ids; each is widened to 32 bits
  // for the pool.
  for (u32 i = 0; i < taken && ids[i] != MAP_OBJ_GFX_NONE; i++) list->ids[list->count++] = ids[i];
  return list;
}

// The map objects' drawing: the pool with the preloaded ids reserved, and
// every active object's graphics.
void StartMapObjectGraphics(FieldSystem *fs) {
  if (!fs->mapObjMan) return;
  const auto *preload = (const MapObjectsToPreload *)fs->mapObjectsToPreload;
  // With 5 preloaded ids the pool reserves 8; without a list it reserves 3 and is given no ids.
  // The union room loads fewer graphics per frame.
  ov5_021ECC20(fs->mapObjMan, OBJECT_TEXTURES, (preload ? preload->count : 0) + OBJECT_EXTRA_RESERVED,
               preload ? preload->ids : nullptr,
               fs->mapLoadType == MAP_LOAD_TYPE_UNION_ROOM ? OBJECT_LOADS_PER_FRAME_UNION_ROOM : OBJECT_LOADS_PER_FRAME);
  // Comes after the pool is made, since the objects' graphics are taken from it.
  sub_02061C48(fs->mapObjMan);
}

// Asked again by the exit to decide on unloading, so the load mode must not change while the map
// runs.
bool NeedsExtensionOverlays(const FieldSystem *fs) {
  const auto *mode = (const MapLoadMode *)fs->mapLoadMode;
  return mode && (mode->flags & LOAD_MODE_EXTENSION_BITS);
}

// The field's extension overlay and the one for the map's persisted
// feature: none, the special world, or any other.
void LoadExtensionOverlays(FieldSystem *fs) {
  Overlay_LoadByID(EXTENSION_OVERLAY, EXTENSION_OVERLAY_MODE);
  // Without save data the feature counts as none, and the overlay for that case is loaded.
  const u32 feature = fs->saveData ? PersistedMapFeatures_GetID((const PersistedMapFeatures *)
                                                                    MiscSaveBlock_GetPersistedMapFeatures(fs->saveData))
                                   : DYNAMIC_MAP_FEATURE_NONE;
  // Exactly one of the three feature overlays is chosen; the exit relies on these being the only
  // ones.
  const s32 overlay = feature == DYNAMIC_MAP_FEATURE_NONE    ? FEATURE_OVERLAY_NONE
                      : feature == MAP_FEATURES_DISTORTION_WORLD ? FEATURE_OVERLAY_SPECIAL_WORLD
                                                                 : FEATURE_OVERLAY_OTHER;
  Overlay_LoadByID(overlay, EXTENSION_OVERLAY_MODE);
}

// Builds what the rest depends on: screen state, overlays, the heap, the work, video memory and
// the transfer queues. The heap has to exist before anything is allocated from HEAP_FIELD_MAP.
void Stage0(FieldSystem *fs) {
  // The previous screen's callbacks go first, so no interrupt touches what is about to be
  // replaced.
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);  // no hardware windows
  GXS_SetVisibleWnd(0);
  // Each map starts with all updates on, whatever the switches below had turned off before.
  fs->fieldMapUpdateFlags = FIELD_MAP_UPDATE_ALL;
  FieldMapChange_Set3DDisplay(fs);
  if (NeedsExtensionOverlays(fs)) LoadExtensionOverlays(fs);
  const MapLoadMode *mode = (const MapLoadMode *)fs->mapLoadMode;
  // The size comes from the load mode; without one it is 0.
  Heap_Create(3, HEAP_FIELD_MAP, mode ? mode->heapSize : 0);
  // A work still present means the last map was not taken down completely.
  if (fs->fieldMapWork) ErrorHandling_AssertFail();
  auto *work = (FieldMapWork *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(FieldMapWork));
  // Cleared so that every member starts as null, which the tests in the frame and exit code read
  // as "not built".
  if (work) std::memset(work, 0, sizeof *work);
  fs->fieldMapWork = work;
  if (work) work->effectTasks = ov5_021D1A94(fs, HEAP_FIELD_MAP, FIELD_EFFECT_TASK_SLOTS);
  // Main backgrounds C, sub H; main sprites F and G, sub I; textures A
  // and B, their palettes E; no extended palettes.
  const GXBanks banks = {GX_VRAM_C, 0, GX_VRAM_H, 0, GX_VRAM_F | GX_VRAM_G, 0, GX_VRAM_I, 0, GX_VRAM_A | GX_VRAM_B,
                         GX_VRAM_E};
  GXLayers_SetBanks(&banks);
  VramTransfer_New(VRAM_TRANSFER_TASKS, HEAP_FIELD_MAP);
  BillboardLists_Create(BILLBOARD_LISTS, HEAP_FIELD_MAP);
  Easy3D_Init(HEAP_FIELD_MAP);
  CharTransfer_InitWithVramModes(&sCharTransferTemplate, OBJ_VRAM_1D_32K, OBJ_VRAM_1D_32K);
  PlttTransfer_Init(PALETTE_TRANSFERS, HEAP_FIELD_MAP);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
  QVS_G2dInitOamManagerModule();
  // Both screens get the same limits.
  RenderOam_Init(0, OAM_ENTRIES, 0, OAM_AFFINE_ENTRIES, 0, OAM_ENTRIES, 0, OAM_AFFINE_ENTRIES, HEAP_FIELD_MAP);
  GXLayers_SwapDisplay();
  fs->bgConfig = BgConfig_New(HEAP_FIELD_MAP);
  ov5_021D1434(fs->bgConfig);
  FieldMessage_LoadTextPalettes(0, TRUE);
  // Runs when the heap and backgrounds stand but the props, land and object graphics do not; a
  // second script point follows at the end of Stage1.
  FieldSystem_RunInitScript(fs, FIELD_MAP_INIT_SCRIPT_START);
}

// The field effect manager with its billboard store and the map kind's
// renderers.
void StartFieldEffects(FieldSystem *fs) {
  // The kind of map picks both the animation managers and the renderers; underground is tested
  // first when the renderers are chosen.
  const BOOL umbWorld = FieldMap_InUmbralWorld(fs);
  const BOOL underground = fs->mapLoadType == MAP_LOAD_TYPE_UNDERGROUND;
  auto *effects = FieldEffectManager_New(fs, FIELD_EFFECT_RENDERER_SLOTS, HEAP_FIELD_MAP);
  fs->fieldEffMan = effects;
  // The store and renderers belong to the manager, so without it there is nothing more to set up.
  if (!effects) return;
  FieldEffectManager_InitAnimManagerList(effects,
                                         umbWorld ? FIELD_EFFECT_ANIM_MANAGERS_UMB_WORLD : FIELD_EFFECT_ANIM_MANAGERS);
  ov5_021DF488(effects, HEAP_FIELD_MAP, FIELD_EFFECT_BILLBOARD_SETS, FIELD_EFFECT_BILLBOARD_SETS,
               FIELD_EFFECT_BILLBOARD_SETS, FIELD_EFFECT_BILLBOARD_SETS, FIELD_EFFECT_BILLBOARD_MODEL_DATA,
               FIELD_EFFECT_BILLBOARD_ANIMATION_DATA);
  // End movement is switched off on underground and union room maps.
  if (fs->mapObjMan && (underground || fs->mapLoadType == MAP_LOAD_TYPE_UNION_ROOM))
    MapObjectMan_SetEndMovement(fs->mapObjMan, FALSE);
  FieldEffectManager_InitRenderers(effects, underground ? sUndergroundFieldEffectRenderers
                                            : umbWorld  ? sUmbWorldFieldEffectRenderers
                                                        : sDefaultFieldEffectRenderers);
}

void Stage1(FieldSystem *fs) {
  // Hidden while the scene is built and shown again below, once land, objects and the tracked
  // target are in place.
  GXLayers_EngineAToggleLayers(1, FALSE);  // the 3D layer
  G3_SwapBuffers(0, (u32)gBufferMode);
  auto *animations = MapPropAnimationManager_New();
  // Made before the area and the land data, because both are handed this manager.
  fs->mapPropAnimMan = animations;
  fs->mapPropOneShotAnimMan = MapPropOneShotAnimationManager_New();
  const u32 mapId = fs->location ? (u32)fs->location->mapId : 0;
  auto *area = AreaDataManager_Alloc(MapHeader_GetAreaDataArchiveID(mapId), animations);
  fs->areaDataMan = area;
  // A list left over from another map is reported and kept, not overwritten.
  if (fs->mapObjectsToPreload) ErrorHandling_AssertFail();
  else fs->mapObjectsToPreload = LoadPreloadedObjects(mapId);
  if (area) AreaDataManager_Load(area);
  fs->mapPropMan = MapPropManager_New(HEAP_FIELD_MAP);
  SecretBase_LoadProps(fs);
  // The land data needs both the matrix and the area; without them the map runs with no land,
  // terrain heights or honey tree data.
  if (fs->mapMatrix && area) {
    fs->landDataMan = LandDataManager_New(fs->mapMatrix, area, animations, fs->landDataMode);
    if (fs->landDataMan && FieldMap_InUmbralWorld(fs)) {
      // The floor's block is fixed at its offset; its props are the floor logic's.
      s32 x = 0, y = 0, z = 0;
      VizuRidid_LoadFloorOffsets(mapId, &x, &y, &z);
      LandDataManager_UmbralWorldSetOffsets(fs->landDataMan, x, y, z);
      LandDataManager_SetInUmbralWorld(fs->landDataMan, TRUE);
      LandDataManager_SetSkipMapProps(fs->landDataMan, TRUE);
    }
    fs->dynamicTerrainHeightMan = DynamicTerrainHeightManager_New(FIELD_DYNAMIC_TERRAIN_PLATES, HEAP_FIELD_MAP);
    fs->honeyTreeShakeData = HoneyTree_ShakeDataInit();
    if (fs->landDataMan && fs->mapLoadType == MAP_LOAD_TYPE_FIELD)
      LandDataManager_SetMapLoadedCallback(fs->landDataMan, ov5_021F0030, fs);
    // Comes after the offsets and the loaded callback, so the first blocks are loaded with both
    // already set.
    if (fs->landDataMan && fs->location) LandDataManager_InitialLoad(fs->landDataMan, fs->location->x, fs->location->z);
  }
  StartFieldEffects(fs);
  // The pool reads the preload list, so the list must have been loaded by now. Movement is started
  // only after this.
  StartMapObjectGraphics(fs);
  if (fs->fieldEffMan) FieldEffect_InitRenderObject((FieldEffectManager *)fs->fieldEffMan);
  if (Work(fs)) Work(fs)->berryPatches = BerryPatchManager_New(fs, HEAP_FIELD_MAP);
  if (fs->mapObjMan) MapObjectMan_StartAllMovement(fs->mapObjMan);
  // From here on the land data follows the avatar's position, until the exit makes it forget the
  // target.
  if (fs->landDataMan && fs->playerAvatar) LandDataManager_TrackTarget(PlayerAvatar_GetPos(fs->playerAvatar), fs->landDataMan);
  GXLayers_EngineAToggleLayers(1, TRUE);
  GXLayers_TurnBothDispOn();
  auto *attributes = ModelAttributes_New();
  fs->modelAttributes = attributes;
  // The setters are all passed FALSE and the result is applied in one go at the end. An alpha of
  // 31 is fully opaque on this hardware.
  if (attributes) {
    ModelAttributes_SetPolygonMode(attributes, 0, FALSE);
    ModelAttributes_SetCullMode(attributes, 2, FALSE);
    ModelAttributes_SetAlpha(attributes, 31, FALSE);
    ModelAttributes_SetMiscAttrEnabled(attributes, FOG_ENABLE, TRUE, FALSE);
    ModelAttributes_ApplyGlobal(attributes, GLOBAL_POLYGON_ATTRIBUTES);
  }
  fs->fogMan = FogManager_New();
  if (Work(fs) && fs->bgConfig) Work(fs)->mapNamePopUp = MapNamePopUp_Create(fs->bgConfig);
  fs->signpost = Signpost_Init(HEAP_FIELD_MAP);
  if (fs->playerAvatar && fs->saveData)
    FieldCamera_Create(PlayerAvatar_GetPos(fs->playerAvatar), fs,
                       FieldOverworldState_GetCameraType(SaveData_GetFieldOverworldState(fs->saveData)), TRUE);
  if (attributes && area) fs->areaLightMan = AreaLightManager_New(attributes, AreaDataManager_GetAreaLightArchiveID(area));
  // The umbral world gets no weather director, so each later use tests for one.
  if (Work(fs) && !FieldMap_InUmbralWorld(fs)) Work(fs)->weatherDirector = ov5_021D5EB8(fs);
  DynamicMapFeatures_Init(fs);
  ov5_021EE7C0(fs);
  if (Work(fs)) {
    auto *textures = TextureResourceManager_Create();
    Work(fs)->textureAnimations = textures;
    if (area) TextureResourceManager_LoadTexture(textures, AreaDataManager_GetMapTexture(area));
  }
  // Installed after the backgrounds and the object graphics, because the callback uses both.
  SetVBlankCallback(FieldMap_VBlank, fs);
  // The director starts with the weather stored in the overworld state; EnterZone hands it the new
  // one at each zone change.
  if (Work(fs) && Work(fs)->weatherDirector && fs->saveData)
    ov5_021D5F24((WeatherDirector *)Work(fs)->weatherDirector,
                 FieldOverworldState_GetWeather(SaveData_GetFieldOverworldState(fs->saveData)));
  if (fs->location && fs->saveData) FieldBGM_PlayEffectiveForMapHeader(fs, mapId);
  FieldSystem_RunInitScript(fs, FIELD_MAP_INIT_SCRIPT_READY);
  if (Work(fs)) {
    // The horizontal blank system comes first because the poison flash is built on it; the exit
    // frees the two in the opposite order.
    Work(fs)->hBlankSystem = HBlankSystem_New(HEAP_FIELD_MAP);
    if (Work(fs)->hBlankSystem) HBlankSystem_Start(Work(fs)->hBlankSystem);
    Work(fs)->poisonFlash = ov5_021EF4BC(HEAP_FIELD_MAP, Work(fs)->hBlankSystem);
  }
}

// The player's map cell on the loaded matrix; false off its edges, where
// the matrix has no zone to give.
bool PlayerCell(FieldSystem *fs, s32 *column, s32 *row) {
  // Without land data the matrix is taken to start at tile 0.
  const s32 offX = fs->landDataMan ? LandDataManager_GetOffsetTileX(fs->landDataMan) : 0;
  const s32 offZ = fs->landDataMan ? LandDataManager_GetOffsetTileZ(fs->landDataMan) : 0;
  const s32 dx = fs->location->x - offX, dz = fs->location->z - offZ;
  // Tested before the division, which rounds toward zero: -5 / 32 is 0 and would pass for the
  // first cell.
  if (dx < 0 || dz < 0) return false;
  *column = dx / 32, *row = dz / 32;
  // A cell is 32 tiles wide. With offsets of 0, tile (70, 33) lies in column 2, row 1. The outputs
  // are already written when this test fails, so use them only on true.
  return *column < MapMatrix_GetWidth(fs->mapMatrix) && *row < MapMatrix_GetHeight(fs->mapMatrix);
}

// The new zone's events, game data and objects, its music and weather.
void EnterZone(FieldSystem *fs, u32 mapId, bool umbWorld) {
  // Set first, because the game data update below is given no map id and has to find the new one
  // in the location.
  fs->location->mapId = (s32)mapId;
  MapHeaderData_Load(fs, mapId);
  if (umbWorld) FieldMapChange_UpdateGameDataRididirozoRiruv(fs, TRUE);
  else FieldMapChange_UpdateGameData(fs, TRUE);
  // Follows the header data's load, since the events that decide which objects stay are read from
  // it.
  if (fs->mapObjMan)
    MapObjectMan_DeleteObjectsNotInMap(fs->mapObjMan, mapId, MapHeaderData_GetNumObjectEvents(fs),
                                       MapHeaderData_GetObjectEvents(fs));
  // Crossing into another ordinary zone breaks the radar chain; in the umbral world it is left
  // alone.
  if (!umbWorld) RadarChain_Clear((RadarChain *)fs->radarChain);
  FieldBGM_TryFadeOut(fs, FieldBGM_GetEffective(fs, mapId), 1);
  if (fs->mapObjMan) sub_0203A418(fs);
  // The umbral world has no director, so this step is passed over there.
  if (Work(fs) && Work(fs)->weatherDirector)
    ov5_021D5F7C((WeatherDirector *)Work(fs)->weatherDirector,
                 FieldOverworldState_GetWeather(SaveData_GetFieldOverworldState(fs->saveData)));
}

// A step over a zone border changes zone; a zone of another name shows it.
void ChangeZone(FieldSystem *fs) {
  s32 column = 0, row = 0;
  // Off the matrix there is no zone to look up, and he stays in the one he had.
  if (!fs->mapMatrix || !PlayerCell(fs, &column, &row)) return;
  // Kept now because EnterZone overwrites the location's map id, and the old label is needed
  // afterwards.
  const u32 old = (u32)fs->location->mapId;
  const u32 mapId = MapMatrix_GetMapHeaderIDAtCoords(fs->mapMatrix, column, row);
  // Most steps end here; the costly reload is done only when the cell belongs to another zone.
  if (mapId == old) return;
  EnterZone(fs, mapId, false);
  const u32 label = MapHeader_GetMapLabelTextID(mapId);
  // Zones that share a label change silently: their data is reloaded but no name appears.
  if (label == MapHeader_GetMapLabelTextID(old) || !Work(fs)) return;
  const u32 window = MapHeader_GetMapLabelWindowID(mapId);
  // The header's window numbers start at 1 and the pop-up's at 0: 3 becomes 2 and 1 becomes 0,
  // while 0 stays 0 and doesn't wrap around.
  MapNamePopUp_Show(Work(fs)->mapNamePopUp, label, window ? window - 1 : 0);
}

// What a tile change updates: the map history on the main matrix, the
// watch and the zone.
void FollowPlayer(FieldSystem *fs) {
  // Still the zone he was in before this step; the history is pushed before ChangeZone may replace
  // it.
  const u32 mapId = (u32)fs->location->mapId;
  s32 column = 0, row = 0;
  if (fs->saveData && fs->mapMatrix && MapHeader_IsOnMainMatrix(mapId) && PlayerCell(fs, &column, &row))
    OverworldMapHistory_Push(FieldOverworldState_GetMapHistory(SaveData_GetFieldOverworldState(fs->saveData)),
                             (u32)column, (u32)row, (u32)PlayerAvatar_GetFacingDir(fs->playerAvatar));
  FieldSystem_SendVosktchEvent(fs, 1, 1);
  // In the umbral world zones don't follow from the matrix cell; they are changed through
  // FieldMap_ChangeZoneUmbralWorld.
  if (!FieldMap_InUmbralWorld(fs)) ChangeZone(fs);
}

// The view matrix must be ready before anything is drawn, and the swap is requested last, when
// land, props, effects, billboards and effect tasks have been sent.
void DrawPass(FieldSystem *fs) {
  G3X_Reset();
  // The camera's angle is brought up to date before the matrix with roll is computed from it.
  if (fs->camera && fs->cameraRoll) {
    VizuRidid_UpdateCameraAngle(fs);
    Camera_ComputeViewMatrixWithRoll();
  } else if (fs->camera) {
    Camera_ComputeViewMatrix();
  }
  if (fs->landDataMan) LandDataManager_RenderLoadedMaps(fs->landDataMan, (ModelAttributes *)fs->modelAttributes);
  // The floor he isn't on is drawn right after the active land and before the props.
  if (FieldMap_InUmbralWorld(fs)) VizuRidid_RenderInactiveFloor(fs);
  if (fs->mapPropMan) MapPropManager_Render2((MapPropManager *)fs->mapPropMan, (AreaDataManager *)fs->areaDataMan);
  if (fs->fieldEffMan) FieldEffectManager_Render((FieldEffectManager *)fs->fieldEffMan);
  BillboardLists_Draw();
  if (FieldMap_InUmbralWorld(fs)) VizuRidid_ApplyRikrukouthSpritePalette(fs);
  if (Work(fs) && Work(fs)->effectTasks) ov5_021D1B18(Work(fs)->effectTasks);
  G3_RequestSwapBuffers(1, (u32)gBufferMode);
}

} // namespace

QZ_MACHDATA ApplicationManagerTemplate gFieldMapTemplate = {FieldMap_Init, FieldMap_Main, FieldMap_Exit, -1};

// Does one stage per call; 0 asks to be called again and 1 means the field map is ready. A stage
// counts up only when its work is done.
int FieldMap_Init(ApplicationManager *manager, int *stage) {
  FieldSystem *fs = Fs(manager);
  switch (*stage) {
  case 0:
    Stage0(fs);
    break;
  case 1:
    Stage1(fs);
    break;
  case 2:
    FieldSystem_InitBottomScreen(fs);
    break;
  default:
    // The stage isn't advanced, so this test repeats each frame until the bottom screen runs.
    if (!FieldSystem_IsBottomScreenRunningDummy(fs)) return 0;
    // Set at the very end: FieldMap_Main reports that it is finished as soon as this is false.
    fs->runningFieldMap = TRUE;
    (*stage)++;
    return 1;
  }
  (*stage)++;
  return 0;
}

// Runs one frame. The result stays 0 while runningFieldMap is set; clearing that flag is how other
// code brings the map to its exit.
int FieldMap_Main(ApplicationManager *manager, int *) {
  FieldSystem *fs = Fs(manager);
  if (fs->playerAvatar && fs->location) {
    const s32 x = PlayerAvatar_GetXPos(fs->playerAvatar), z = PlayerAvatar_GetZPos(fs->playerAvatar);
    // The location holds the tile of the last frame, so a difference in x or z means he has
    // reached a new one. Standing still costs just this comparison.
    if (x != fs->location->x || z != fs->location->z) {
      // Updated before FollowPlayer, because PlayerCell works from the location and not from the
      // avatar.
      fs->location->x = x, fs->location->z = z;
      FollowPlayer(fs);
    }
  }
  BerryPatches_UpdateGrowthStates(fs);
  // The radar's patches leave the camera's view: without the field's
  // camera there is no view to leave.
  if (fs->camera) VoskRadar_ClearIfAllOutOfView(fs);
  if (fs->areaLightMan) AreaLightManager_UpdateActiveTemplate((AreaLightManager *)fs->areaLightMan);
  Signpost_DoCurrentCommand(fs);
  // Read once here, so a change made by the updates below counts from the next frame.
  const u32 flags = fs->fieldMapUpdateFlags;
  // Called every frame while the flag is on; the manager itself lives until FieldMap_Exit destroys
  // it.
  if ((flags & FIELD_MAP_UPDATE_TEXTURES) && Work(fs))
    TextureResourceManager_Free((FieldTextureResourceManager *)Work(fs)->textureAnimations);
  if ((flags & FIELD_MAP_UPDATE_PROP_ANIMATIONS) && fs->mapPropAnimMan)
    MapPropAnimationManager_AdvanceAnimations((MapPropAnimationManager *)fs->mapPropAnimMan);
  if ((flags & FIELD_MAP_UPDATE_LAND_DATA) && fs->landDataMan) {
    LandDataManager_Tick(fs, fs->landDataMan);
    // The inactive floor shares the land data's flag, so both stop together.
    if (FieldMap_InUmbralWorld(fs)) VizuRidid_TickInactiveFloor(fs);
  }
  // Drawing comes last, after land, animations and zone have been brought up to date for this
  // frame.
  if (flags & FIELD_MAP_UPDATE_DRAW) DrawPass(fs);
  return !fs->runningFieldMap;
}

int FieldMap_Exit(ApplicationManager *manager, int *stage) {
  FieldSystem *fs = Fs(manager);
  // Ticked on every exit call as well: a load in the background can finish only if the manager
  // goes on working while stage 1 waits for it.
  if (fs->landDataMan) LandDataManager_Tick(fs, fs->landDataMan);
  switch (*stage) {
  case 0:
    FieldSystem_CloseScriptMenu(fs);
    DynamicMapFeatures_Free(fs);
    // The land data must stop following the avatar's position before the map is taken apart.
    if (fs->landDataMan) LandDataManager_ForgetTrackedTarget(fs->landDataMan);
    // Main stores only the tile; here the facing is saved too, so the location describes fully
    // where he stood.
    if (fs->playerAvatar && fs->location) {
      fs->location->x = PlayerAvatar_GetXPos(fs->playerAvatar);
      fs->location->z = PlayerAvatar_GetZPos(fs->playerAvatar);
      fs->location->faceDirection = PlayerAvatar_GetFacingDir(fs->playerAvatar);
    }
    DynamicTerrainHeightManager_Free(fs->dynamicTerrainHeightMan);
    fs->dynamicTerrainHeightMan = nullptr;
    if (!fs->mapPropAnimMan) ErrorHandling_AssertFail();
    // This only starts the end; the buffers are freed in stage 1, when HasEnded agrees.
    if (fs->landDataMan) LandDataManager_End(fs->landDataMan);
    if (fs->mapPropAnimMan) {
      MapPropAnimationManager_UnloadAllAnimations((MapPropAnimationManager *)fs->mapPropAnimMan);
      MapPropAnimationManager_Free((MapPropAnimationManager *)fs->mapPropAnimMan);
      fs->mapPropAnimMan = nullptr;
    }
    MapPropOneShotAnimationManager_Free((MapPropOneShotAnimationManager **)&fs->mapPropOneShotAnimMan);
    if (Work(fs) && Work(fs)->textureAnimations) {
      auto *textures = (FieldTextureResourceManager *)Work(fs)->textureAnimations;
      // The slots are emptied before the manager that lists them is destroyed.
      TextureResourceManager_FreeAllSlots(textures);
      TextureResourceManager_Destroy(textures);
      Work(fs)->textureAnimations = nullptr;
    }
    if (Work(fs)) {
      BerryPatchManager_Free((BerryPatchManager *)Work(fs)->berryPatches);
      Work(fs)->berryPatches = nullptr;
    }
    if (fs->mapObjMan) {
      sub_02061BF0(fs->mapObjMan);
      // The drawing resources exist only if the graphics had become ready; a map left early may
      // have none.
      if (MapObjectMan_CheckStatus(fs->mapObjMan, MAP_OBJ_MAN_STATUS_GRAPHICS_READY)) ov5_021ECC78(fs->mapObjMan);
      MapObjectMan_StopAllMovement(fs->mapObjMan);
    }
    FieldEffectManager_Free((FieldEffectManager *)fs->fieldEffMan);
    fs->fieldEffMan = nullptr;
    if (fs->mapObjectsToPreload) Heap_Free(fs->mapObjectsToPreload);
    fs->mapObjectsToPreload = nullptr;
    if (fs->mapPropMan) MapPropManager_Free((MapPropManager *)fs->mapPropMan);
    fs->mapPropMan = nullptr;
    (*stage)++;
    return 0;
  case 1:
    // Stage 1 repeats until the last load has landed, as freeing the buffers earlier would let it
    // write into released memory. Without land data there is nothing to wait for.
    if (fs->landDataMan && !LandDataManager_HasEnded(fs->landDataMan)) return 0;
    // A wireless club a script left running keeps its manager and windows
    // on this map's heap and layers: it ends with the map, never read from
    // the heap once it is gone.
    CommClubMan_Delete();
    // Waits for stage 1 because the land data was built with this area.
    AreaDataManager_Free((AreaDataManager **)&fs->areaDataMan);
    if (fs->landDataMan) LandDataManager_FreeVARCAndLoadedMapBuffers(fs->landDataMan);
    fs->landDataMan = nullptr;
    HoneyTree_FreeShakeData((HoneyTreeShakeData **)&fs->honeyTreeShakeData);
    FieldCamera_Delete(fs);
    AreaLightManager_Free((AreaLightManager **)&fs->areaLightMan);
    if (Work(fs)) {
      MapNamePopUp_Destroy((MapNamePopUp *)Work(fs)->mapNamePopUp);
      Work(fs)->mapNamePopUp = nullptr;
    }
    Signpost_Free((Signpost *)fs->signpost);
    fs->signpost = nullptr;
    if (Work(fs)) {
      ov5_021D5EF8((WeatherDirector *)Work(fs)->weatherDirector);
      Work(fs)->weatherDirector = nullptr;
    }
    FogManager_Free((FogManager **)&fs->fogMan);
    ModelAttributes_Free((ModelAttributes **)&fs->modelAttributes);
    RenderOam_Free();
    if (Work(fs)) {
      // The flash goes before the horizontal blank system it was created with.
      ov5_021EF4F8((PoisonEffect *)Work(fs)->poisonFlash);
      Work(fs)->poisonFlash = nullptr;
      HBlankSystem_Delete(Work(fs)->hBlankSystem);
      Work(fs)->hBlankSystem = nullptr;
    }
    // Only asks the bottom screen to end; the last stage waits until it has.
    FieldSystem_EndBottomScreen(fs);
    (*stage)++;
    return 0;
  default:
    if (!FieldSystem_IsBottomScreenDone(fs)) return 0;
    CharTransfer_Free();
    PlttTransfer_Free();
    BillboardLists_Delete();
    VramTransfer_Free();
    // Ends the remaining effect tasks through their own exit functions, while the heap their work
    // lies on still exists.
    if (Work(fs) && Work(fs)->effectTasks) ov5_021D1AE4(Work(fs)->effectTasks);
    // The tilemap buffers are released through the configuration, so this comes before the
    // configuration itself is freed.
    if (fs->bgConfig) ov5_021D143C(fs->bgConfig);
    // The callback reads the configuration, so it is removed before that memory goes.
    SetVBlankCallback(nullptr, nullptr);
    if (fs->bgConfig) Heap_Free(fs->bgConfig);
    fs->bgConfig = nullptr;
    Easy3D_Shutdown();
    if (fs->fieldMapWork) Heap_FreeExplicit(HEAP_FIELD_MAP, fs->fieldMapWork);
    fs->fieldMapWork = nullptr;
    // A script's fade keeps its work on this heap: one still running lands
    // on its end now, never read from the heap once it is gone.
    if (!IsScreenFadeDone()) FinishScreenFade();
    // Everything allocated from this heap must be finished by now; any pointer into it is dead
    // from here on.
    Heap_Destroy(HEAP_FIELD_MAP);
    // Stage0 loaded one feature overlay, but all three are named, so the exit needn't know which
    // it was, even if the persisted feature has changed since.
    if (NeedsExtensionOverlays(fs))
      for (s32 overlay : {EXTENSION_OVERLAY, FEATURE_OVERLAY_OTHER, FEATURE_OVERLAY_NONE, FEATURE_OVERLAY_SPECIAL_WORLD})
        Overlay_UnloadByID(overlay);
    return 1;
  }
}

// Enters the zone at once without comparing it to the current one, keeps the radar chain and shows
// no name pop-up.
void FieldMap_ChangeZoneUmbralWorld(FieldSystem *fieldSystem, u32 mapId) { EnterZone(fieldSystem, mapId, true); }

BOOL FieldMap_InUmbralWorld(FieldSystem *fieldSystem) {
  // Without save data no feature can be stored, so the answer is no.
  if (!fieldSystem->saveData) return FALSE;
  return PersistedMapFeatures_GetID((const PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(
             fieldSystem->saveData)) == MAP_FEATURES_DISTORTION_WORLD;
}

void ov5_021D1434(BgConfig *bgConfig) {
  // A failed allocation of the configuration ends here, with the graphics modes left as they were.
  if (!bgConfig) return;
  SetAllGraphicsModes(&sFieldGraphicsModes);
  // The templates belong to the layers after main layer 0, which shows the 3D picture: template 0
  // sets up layer 1 and template 2 layer 3.
  for (u8 i = 0; i < 3; i++) {
    const u8 layer = (u8)(BG_LAYER_MAIN_0 + 1 + i);
    Bg_InitFromTemplate(bgConfig, layer, &sFieldLayers[i], BG_KIND_TEXT);
    Bg_ClearTilesRange(layer, 32, 0, HEAP_FIELD_MAP);
    Bg_ClearTilemap(bgConfig, layer);
  }
  Bg_MaskPalette(BG_LAYER_MAIN_0, 0);
}

void ov5_021D143C(BgConfig *bgConfig) {
  // Hidden first, so no layer is shown while its tilemap is released; this happens even without a
  // configuration.
  GXLayers_EngineAToggleLayers(1 | 2 | 4 | 8, FALSE);  // main layers 0-3
  if (!bgConfig) return;
  // Covers the same three layers that ov5_021D1434 set up; layer 0 has no tilemap from there.
  for (u8 layer = BG_LAYER_MAIN_0 + 1; layer <= BG_LAYER_MAIN_0 + 3; layer++) Bg_FreeTilemapBuffer(bgConfig, layer);
}

// Switches the draw pass alone: with it off the map still follows the player, loads land and
// animates. The effect tasks' render functions stop too, since DrawPass runs them.
void ov5_021D16F4(FieldSystem *fieldSystem, BOOL on) {
  if (on) fieldSystem->fieldMapUpdateFlags |= FIELD_MAP_UPDATE_DRAW;
  else fieldSystem->fieldMapUpdateFlags &= ~(u32)FIELD_MAP_UPDATE_DRAW;
}

// Holds or resumes the animated textures; the other update flags are kept.
void ov5_021D1718(FieldSystem *fieldSystem, BOOL on) {
  if (on) fieldSystem->fieldMapUpdateFlags |= FIELD_MAP_UPDATE_TEXTURES;
  else fieldSystem->fieldMapUpdateFlags &= ~(u32)FIELD_MAP_UPDATE_TEXTURES;
}

// ---------------------------------------------------------------- effect tasks

namespace {

// Run as a system task, apart from the draw pass. The task stays registered while the field map
// isn't running, but its template is not called; a template may leave update out.
void UpdateHook(SysTask *, void *param) {
  auto *task = (FieldEffectTask *)param;
  FieldSystem *fs = task->manager->fieldSystem;
  if (FieldSystem_IsRunningFieldMapInner(fs) && task->taskTemplate->update) task->taskTemplate->update(task, fs, task->work);
}

// Run from the manager's own render list when DrawPass executes it, under the same condition as
// the update.
void RenderHook(SysTask *, void *param) {
  auto *task = (FieldEffectTask *)param;
  FieldSystem *fs = task->manager->fieldSystem;
  if (FieldSystem_IsRunningFieldMapInner(fs) && task->taskTemplate->render) task->taskTemplate->render(task, fs, task->work);
}

} // namespace

// If a later allocation fails the manager is still returned, with its slots or render list null;
// the functions below test for that.
FieldEffectTaskManager *ov5_021D1A94(FieldSystem *fieldSystem, u32 heapID, u32 slotCount) {
  auto *manager = (FieldEffectTaskManager *)Heap_Alloc(heapID, sizeof(FieldEffectTaskManager));
  if (!manager) return nullptr;
  std::memset(manager, 0, sizeof *manager);
  manager->fieldSystem = fieldSystem;
  manager->heapID = heapID;
  manager->slotCount = slotCount;
  manager->slots = (FieldEffectTask *)Heap_Alloc(heapID, sizeof(FieldEffectTask) * slotCount);
  // Zeroed memory is what marks a slot as free, since a null updateTask means unused.
  if (manager->slots) std::memset(manager->slots, 0, sizeof(FieldEffectTask) * slotCount);
  // The task system says how much memory a list of this many tasks needs; that block is freed
  // separately at the end.
  manager->renderListMemory = Heap_Alloc(heapID, SysTaskManager_GetRequiredSize(slotCount));
  if (manager->renderListMemory) manager->renderList = SysTaskManager_Init(slotCount, manager->renderListMemory);
  return manager;
}

// Takes the first free slot, registers its update and render hooks, allocates its work and then
// calls the template's init. With all slots taken it asserts and returns null.
FieldEffectTask *ov5_021D1B6C(FieldEffectTaskManager *manager, const FieldEffectTaskTemplate *taskTemplate) {
  FieldEffectTask *task = nullptr;
  // The loop stops at the first slot found, so a slot given back early in the array is reused
  // first.
  for (u32 i = 0; manager->slots && i < manager->slotCount && !task; i++)
    if (!manager->slots[i].updateTask) task = &manager->slots[i];
  if (!task) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  task->manager = manager;
  task->taskTemplate = taskTemplate;
  // Both hooks get the template's priority, so tasks keep the same order when updated and when
  // drawn.
  task->updateTask = SysTask_Start(UpdateHook, task, taskTemplate->priority);
  task->renderTask =
      manager->renderList ? SysTaskManager_AddTask(manager->renderList, RenderHook, task, taskTemplate->priority) : nullptr;
  if (!task->updateTask || !task->renderTask) ErrorHandling_AssertFail();
  // Stays null for a template without a work size, and init, update and render are then handed
  // null.
  task->work = nullptr;
  if (taskTemplate->workSize) {
    task->work = Heap_Alloc(manager->heapID, taskTemplate->workSize);
    if (task->work) std::memset(task->work, 0, taskTemplate->workSize);
  }
  // Called last, when the slot, its hooks and the cleared work are all in place.
  if (taskTemplate->init) taskTemplate->init(task, manager->fieldSystem, task->work);
  return task;
}

// A null task or a free slot is ignored, so a task may be ended twice and the manager can go
// through all its slots.
void ov5_021D1BEC(FieldEffectTask *task) {
  if (!task || !task->updateTask) return;
  // Called while the work still exists, so the template can release what it keeps there.
  if (task->taskTemplate->exit) task->taskTemplate->exit(task, task->manager->fieldSystem, task->work);
  if (task->taskTemplate->workSize && task->work) Heap_Free(task->work);
  SysTask_Done(task->updateTask);
  if (task->renderTask) SysTask_Done(task->renderTask);
  // Clears updateTask with the rest, which hands the slot back to ov5_021D1B6C.
  std::memset(task, 0, sizeof *task);
}

void *ov5_021D1C2C(FieldEffectTask *task) { return task->work; }

// Called from DrawPass after the billboards, so effects drawn here come after them in the frame.
void ov5_021D1B18(FieldEffectTaskManager *manager) {
  if (manager->renderList) SysTaskManager_ExecuteTasks(manager->renderList);
}

void ov5_021D1AE4(FieldEffectTaskManager *manager) {
  // The tasks are ended before any memory is freed, because each one's render task still sits in
  // the list whose block is released below.
  for (u32 i = 0; manager->slots && i < manager->slotCount; i++) ov5_021D1BEC(&manager->slots[i]);
  if (manager->slots) Heap_Free(manager->slots);
  if (manager->renderListMemory) Heap_Free(manager->renderListMemory);
  Heap_Free(manager);
}

} // namespace QZ_NS
