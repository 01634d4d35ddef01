// The field map application: its set-up builds the overworld's managers on
// heap 4 over four frames, each frame follows the player's tile into a new
// zone and runs the work its update flags allow, the draw among it, and its
// teardown frees everything over three frames once streaming has ended.
#include "e/bottom_screen_manager.h"
#include "e/field_clock.h"
#include "e/field_map.h"
#include "e/legend_cutscene.h"
#include "e/follow_vren_interact.h"
#include "e/script.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_oam.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"
#include "os/os_reset.h"

#include "e/bg_config.h"
#include "e/billboard.h"
#include "e/camera.h"
#include "e/field_3d_object_task.h"
#include "e/field_bgm.h"
#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/map_name_banner.h"
#include "e/gymmick.h"
#include "e/field_task.h"
#include "e/g2d_renderer.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/map_matrix.h"
#include "e/map_object.h"
#include "e/obj_char_transfer.h"
#include "e/obj_pltt_transfer.h"
#include "e/overlay_manager.h"
#include "e/player_avatar.h"
#include "e/qjx_3d_render.h"
#include "e/qjx_3d_vram.h"
#include "e/qjx_gfx.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound_bgm.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/vram_transfer.h"

namespace QZ_NS {

// The background set-up's graphics modes and main layers 1-3, the sprite
// character transfer's sizes and the effect kinds the field draws (ended
// by 23): all from the ROM.
QZ_MACHDATA static GraphicsModes sFieldGraphicsModes;
VAZ_ROM_TABLE("field_map_sFieldGraphicsModes", sFieldGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sFieldBgTemplates[3];
VAZ_ROM_TABLE("field_map_sFieldBgTemplates", sFieldBgTemplates, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static ObjCharTransferInitTemplate sFieldCharTransferTemplate;
VAZ_ROM_TABLE("field_map_sFieldCharTransferTemplate", sFieldCharTransferTemplate, "s32*3,u32")
QZ_MACHDATA static u8 defaultFieldEffectRenderers[96];
VAZ_ROM_TABLE("field_map_defaultFieldEffectRenderers", defaultFieldEffectRenderers, "u8")

namespace {

// Values passed to the set-up calls below, together with the bit masks and id values the code
// tests. EXTENSION_BITS covers bits 20 to 23 of the mode word, PRELOAD_END closes a preload list,
// and the two LIGHT_ARCHIVE values are swapped in InitDisplay.
enum : u32 {
  HEAP_FIELD_MAP_PARENT = 3,
  EXTENSION_BITS = 0x00F00000u,
  EXTENSION_OVERLAY = 2,
  NO_GYM_OVERLAY = 3,
  GYM_OVERLAY = 4,
  VRAM_TRANSFER_TASKS = 128,
  BILLBOARD_LISTS = 4,
  CHAR_MAPPING_1D_32K = 16,
  PALETTE_TRANSFERS = 20,
  OAM_ENTRIES = 124,
  OAM_AFFINE_SETS = 31,
  PRELOAD_ARCHIVE = 92,
  PRELOAD_END = 0xFFFF,
  RENDER_MODEL_IDS = 550,
  RENDER_OBJECTS = 128,
  TERRAIN_HEIGHT_AREAS = 8,
  EFFECT_KINDS = 23,
  EFFECT_OBJECTS = 80,
  EFFECT_SETS = 32,
  EFFECT_MODEL_HEAP = 20480,
  EFFECT_ANIMATION_HEAP = 2048,
  OBJECT_TEXTURES = 32,
  OBJECT_RESIDENT = 3,
  OBJECT_LOADS = 10,
  OBJECT_LOADS_UNION_ROOM = 5,
  POLYGON_MODE = 0,
  CULL_MODE = 2,
  ALPHA = 31,
  MISC_FOG = 0x8000,
  APPLY_GLOBAL_MASK = 0x400000,
  LIGHT_ARCHIVE_SWAPPED = 3,
  LIGHT_ARCHIVE_SWAP = 4,
  FLAG_LIGHT_SWAP = 2410,
  SORT_AUTO = 0,
  EFFECT_DEPTH_BIAS = 8,
};

// Compared with environmentSoundState in InitStep1: this value gets the soundplate processed even
// when the map's music call returns false.
constexpr s32 SOUNDPLATE_PENDING_STATE = -2;

// The application's argument is the field system itself, so whatever one step builds is hung on it
// and found there by the later steps and by the teardown.
FieldSystem *Fs(OverlayManager *app) { return static_cast<FieldSystem *>(OverlayManager_GetArgs(app)); }

// mapLoadModeParams is read as an array of words: word 0 holds the mode bits, word 1 the byte size
// of heap 4. Bits 4 to 7 of word 0 go to the map loader, bits 20 to 23 decide on the extension
// overlays.
u32 ModeWord(const FieldSystem *fs) { return static_cast<const u32 *>(fs->mapLoadModeParams)[0]; }
u32 HeapSize(const FieldSystem *fs) { return static_cast<const u32 *>(fs->mapLoadModeParams)[1]; }
// Asked by both InitStep0 and ExitStep2, so the mode word has to give the same answer at both ends
// for loads and unloads to pair up. A word of 0x00100000 loads the overlays, 0x000F0000 doesn't.
bool LoadsExtensions(const FieldSystem *fs) { return (ModeWord(fs) & EXTENSION_BITS) != 0; }
u32 MapId(const FieldSystem *fs) { return (u32)fs->location->mapId; }
BOOL HasNoGymmick(FieldSystem *fs) { return Save_Gymmick_GetType(Save_GetGymmickPtr(fs->saveData)) == 0; }

void Check(bool holds) {
  if (!holds) QJX_AssertFail();
}

// Main backgrounds C, sub H; main sprites F and G, sub I; textures A and
// B, their palettes E; no extended palettes.
void SetFieldBanks() {
  const GraphicsBanks banks = {GX_VRAM_C, 0, GX_VRAM_H, 0, GX_VRAM_F | GX_VRAM_G, 0, GX_VRAM_I, 0,
                               GX_VRAM_A | GX_VRAM_B, GX_VRAM_E};
  QjxGfx_SetBanks(&banks);
}

// Nearly everything made here lives on heap 4, so the heap has to exist first. The background
// configuration comes last and is kept in fs, because the V-blank callback and the teardown both
// need it.
void SetUpGraphics(FieldSystem *fs) {
  SetFieldBanks();
  QJX_CreateVramTransferManager(VRAM_TRANSFER_TASKS, HEAP_FIELD_MAP);
  BillboardLists_Create(BILLBOARD_LISTS, HEAP_FIELD_MAP);
  QJX3dRender_InitSimpleManager(HEAP_FIELD_MAP);
  ObjCharTransfer_InitEx(&sFieldCharTransferTemplate, CHAR_MAPPING_1D_32K, CHAR_MAPPING_1D_32K);
  ObjPlttTransfer_Init(PALETTE_TRANSFERS, HEAP_FIELD_MAP);
  ObjCharTransfer_ClearBuffers();
  ObjPlttTransfer_Reset();
  QVS_G2dInitOamManagerModule();
  // Both screens get the same limits. An affine set is spread over four OAM entries, so 31 sets
  // fill the spare fields of exactly 124 entries, and the last four of the hardware's 128 entries
  // and its 32nd set stay outside the manager.
  OamManager_Create(0, OAM_ENTRIES, 0, OAM_AFFINE_SETS, 0, OAM_ENTRIES, 0, OAM_AFFINE_SETS, HEAP_FIELD_MAP);
  QjxGfx_SwapDisplay();
  fs->bgConfig = BgConfig_Alloc(HEAP_FIELD_MAP);
  BgConfig_Init(fs->bgConfig);
}

// Runs on the first frame: quiets the interrupts and blending left from before, loads the
// overlays, then makes heap 4 and the work on it. The old V-blank callback goes first, and the
// field's own isn't installed until InitDisplay has built what it reads.
void InitStep0(FieldSystem *fs) {
  Main_SetVBlankIntrCB(nullptr, nullptr);
  HBlankInterruptDisable();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  fs->mapUpdateFlags = FIELD_MAP_UPDATE_ALL;
  FieldMapChange_Set3DDisplay(fs);
  fs->effectDepthBias = EFFECT_DEPTH_BIAS;
  if (LoadsExtensions(fs)) {
    HandleLoadOverlay(EXTENSION_OVERLAY, OVERLAY_LOAD_ASYNC_WAITED);
    // One of two overlays is loaded, by the gymmick type in the save: type 0 takes overlay 3, any
    // other type overlay 4.
    HandleLoadOverlay(HasNoGymmick(fs) ? NO_GYM_OVERLAY : GYM_OVERLAY, OVERLAY_LOAD_ASYNC_WAITED);
  }
  // Each later allocation of the set-up names heap 4, so there is no way to go on without it. Its
  // size comes from the load mode, not from a constant.
  if (!Heap_Create(HEAP_FIELD_MAP_PARENT, HEAP_FIELD_MAP, HeapSize(fs))) {
    // Nothing of the field map could be built on it.
    std::fprintf(stderr, "qzport: vaz: the field map's heap of %u bytes can't be made in heap 3; the game stops\n",
                 HeapSize(fs));
    OS_Terminate();
  }
  // ExitStep2 sets this back to null, so a pointer still here means an earlier field map wasn't
  // torn down to the end.
  Check(fs->mapData == nullptr);
  auto *work = static_cast<FieldMapData *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(FieldMapData)));
  // The zero fill matters because the weather, texture, name display and H-blank members are
  // filled a frame later, and until then they read as null.
  std::memset(work, 0, sizeof *work);
  fs->mapData = work;
  work->objectTaskManager = Field3dObjectTaskManager_Create(fs, HEAP_FIELD_MAP, FIELD_MAP_OBJECT_TASKS);
  SetUpGraphics(fs);
  FieldMessage_LoadTextPalettes(0, TRUE);
  // This early script type runs a frame before InitMapManagers, so the area data, map loader,
  // effects, camera and weather of this set-up don't exist yet when it starts.
  TryStartMapScriptByType(fs, MAP_SCRIPT_FIELD_START_EARLY);
  fs->fieldExtWork = FollowVrenInteractWork_New(HEAP_FIELD_MAP);
}

// The order follows the dependencies: the area data names the prop model file for the render
// objects, the animation lists feed the set and the animation manager, and the map loader takes
// nearly all of them. The first maps are loaded at the end, when those are in place.
void InitMapManagers(FieldSystem *fs) {
  // Plane 1 stays off while the maps and objects load, and InitDisplay switches it back on.
  QjxGfx_EngineATogglePlanes(1, FALSE);
  G3_SwapBuffers(SORT_AUTO, gG3dDepthBufferingMode);
  fs->areaDataManager = AreaDataManager_Alloc(MapHeader_GetAreaDataBank(MapId(fs)));
  fs->renderObjManager = Field3dRenderObjManager_New(HEAP_FIELD_MAP, RENDER_MODEL_IDS, RENDER_OBJECTS,
                                                     AreaDataManager_GetMapPropModelFile(fs->areaDataManager));
  Check(fs->preloadList == nullptr);
  // The list is fetched here but used in InitObjects, which hands its ids to the object renderer.
  // ExitStep0 frees it and clears the pointer that the check above tests.
  fs->preloadList = FetchMapObjectsToPreload(HEAP_FIELD_MAP, MapHeader_GetMoveModelBank(MapId(fs)));
  fs->propAnimationLists = ov01_022041C4(HEAP_FIELD_MAP);
  fs->propAnimationSet = ov01_0220460C(fs->propAnimationLists);
  fs->timeOfDayPropAnimations = ov01_02204744(HEAP_FIELD_MAP);
  fs->propAnimations = MapPropAnimationManager_Init(ov01_021FB904(fs->areaDataManager), fs->propAnimationLists);
  fs->propOneShotAnimations = MapPropOneShotAnimationManager_New();
  AreaDataManager_Load(fs->areaDataManager, fs->renderObjManager, fs->propAnimations, fs->propAnimationSet,
                       fs->timeOfDayPropAnimations);
  fs->mapProps = MapPropManager_New(HEAP_FIELD_MAP, fs->renderObjManager);
  // The loader gets bits 4 to 7 of the mode word as a number from 0 to 15: a word of 0x00100020
  // passes 2.
  fs->mapLoadManager = MapLoadManager_New(fs->mapMatrix, fs->areaDataManager, fs->renderObjManager,
                                          fs->propAnimations, fs->propAnimationSet, (ModeWord(fs) >> 4) & 0xF,
                                          fs->saveData);
  fs->terrainHeightPlates = DynamicTerrainHeightManager_New(TERRAIN_HEIGHT_AREAS, HEAP_FIELD_MAP);
  // The first load is centred on the saved location, not on the avatar. ExitStep0 writes the
  // avatar's tile back there, so a rebuilt map opens where the player stood.
  MapLoadManager_InitialLoad(fs->mapLoadManager, fs->location->x, fs->location->z);
}

// Builds the effects, then the object renderers that use the preload list, then readies the player
// and lets the objects move. It needs the area data and preload list from InitMapManagers.
void InitObjects(FieldSystem *fs) {
  FieldEffectManager *effects = FieldEffectManager_New(fs, EFFECT_KINDS, HEAP_FIELD_MAP);
  fs->fieldEffects = effects;
  FieldEffectManager_InitAnimManagerList(effects, EFFECT_OBJECTS);
  ov01_021F1390(effects, HEAP_FIELD_MAP, EFFECT_SETS, EFFECT_SETS, EFFECT_SETS, EFFECT_SETS, EFFECT_MODEL_HEAP,
                EFFECT_ANIMATION_HEAP);
  fs->mapData->effectModelWork = sub_02055680(fs, HEAP_FIELD_MAP);
  MapObjectManager *objects = fs->mapObjectManager;
  if (fs->mapLoadMode == MAP_LOAD_MODE_UNION_ROOM) MapObjectManager_SetEndMovement(objects, FALSE);
  FieldEffectManager_InitRenderers(effects, defaultFieldEffectRenderers);
  const MapObjectsToPreload *preload = fs->preloadList;
  // The count passed is three above the length of the list, so five preloaded ids give 8. The
  // union room passes 5 as the last number where the other modes pass 10.
  ov01_021F91F8(objects, OBJECT_TEXTURES, MapObjectsToPreload_GetCount(preload) + OBJECT_RESIDENT,
                MapObjectsToPreload_GetIDs(preload),
                fs->mapLoadMode == MAP_LOAD_MODE_UNION_ROOM ? OBJECT_LOADS_UNION_ROOM : OBJECT_LOADS);
  ov01_022057DC(objects);
  FieldEffect_InitRenderObject(effects);
  PlayerAvatar_InitMapFeatures(fs->playerAvatar);
  // A linked session and a single one bring the existing objects back through different calls, and
  // ov01_022059AC runs just for the single one. The same test below picks how movement is
  // released, so keep the two in step.
  if (fs->linkMode) {
    sub_0205E580(objects);
  } else {
    sub_0205E520(objects);
    ov01_022059AC(fs);
  }
  CommPlayerManager_ForcePosition();
  if (fs->linkMode) MapObjectManager_ClearFlagsBits(objects, MAP_OBJ_MGR_MOVEMENT_FROZEN);
  else MapObjectManager_UnfreezeAll(objects);
  // From here the loader streams around the player's position. ExitStep0 makes it forget this
  // target before the map is taken down.
  MapLoadManager_TrackTarget(PlayerAvatar_GetPositionVector(fs->playerAvatar), fs->mapLoadManager);
}

// Turns the display on and builds what the picture needs: model attributes, fog, camera, lights,
// weather and map texture. The attributes come before the lights because the light manager is
// given them.
void InitDisplay(FieldSystem *fs) {
  QjxGfx_EngineATogglePlanes(1, TRUE);
  QjxGfx_BothDispOn();
  ModelAttributes *attributes = ModelAttributes_Init();
  fs->modelAttributes = attributes;
  ModelAttributes_SetPolygonMode(attributes, POLYGON_MODE, FALSE);
  ModelAttributes_SetCullMode(attributes, CULL_MODE, FALSE);
  ModelAttributes_SetAlpha(attributes, ALPHA, FALSE);
  ModelAttributes_SetMiscAttrEnabled(attributes, MISC_FOG, TRUE, FALSE);
  // Applied once, after the four settings above, so the global state receives the polygon mode,
  // culling, alpha and fog bit together.
  ModelAttributes_ApplyGlobal(attributes, APPLY_GLOBAL_MASK);
  fs->fog = Fog_New();
  FieldCamera_Create(PlayerAvatar_GetPositionVector(fs->playerAvatar), fs,
                     LocalFieldData_GetCameraType(Save_LocalFieldData_Get(fs->saveData)), TRUE);
  u32 lights = AreaDataManager_GetAreaLightArchiveID(fs->areaDataManager);
  // Light archive 3 becomes 4 while flag 2410 is set. Other archive ids pass through unchanged,
  // whatever the flag says.
  if (lights == LIGHT_ARCHIVE_SWAPPED && FieldSystem_FlagCheck(fs, FLAG_LIGHT_SWAP)) lights = LIGHT_ARCHIVE_SWAP;
  fs->areaLights = AreaLightManager_New(attributes, lights);
  FieldMapData *work = fs->mapData;
  work->weatherManager = WeatherManager_New(fs);
  work->mapNameDisplay = FieldDrawMapNameInfo_Create(fs->bgConfig);
  fs->signpost = Signpost_Init(HEAP_FIELD_MAP);
  work->textureManager = FieldTextureManager_Init();
  FieldTextureManager_LoadTexture(work->textureManager, AreaDataManager_GetMapTexture(fs->areaDataManager));
  Gymmick_Init(fs);
  // Installed last because the callback reads the background configuration and the object manager
  // at the next V-blank, whether or not the set-up has finished.
  Main_SetVBlankIntrCB(FieldMap_VBlankCallback, fs);
}

// The second frame's work. The managers come before the objects and the objects before the
// display, since each stage reads pointers the one before stored in fs.
void InitStep1(FieldSystem *fs) {
  InitMapManagers(fs);
  InitObjects(fs);
  InitDisplay(fs);
  LocalFieldData *local = Save_LocalFieldData_Get(fs->saveData);
  WeatherManager_SetWeather(fs->mapData->weatherManager, LocalFieldData_GetWeatherType(local));
  // The music call always runs, being on the left of the test. The soundplate follows if that call
  // returns true or if the sound state is -2.
  if (FieldBGM_PlayEffectiveForMapHeader(fs, MapId(fs)) || fs->environmentSoundState == SOUNDPLATE_PENDING_STATE)
    FieldSystem_ProcessSoundplate(fs, FALSE);
  // The late script type can rely on the managers, effects, camera and weather, but the H-blank
  // system and the poison effect are made after it and are still null here.
  TryStartMapScriptByType(fs, MAP_SCRIPT_FIELD_START_LATE);
  FieldMapData *work = fs->mapData;
  work->hBlankSystem = HBlankSystem_New(HEAP_FIELD_MAP);
  HBlankSystem_Start(work->hBlankSystem);
  // The poison effect is given the H-blank system, so ExitStep1 frees the effect before the
  // system.
  work->poisonEffect = ov01_021FB5D4(HEAP_FIELD_MAP, work->hBlankSystem);
}

// Effects are drawn with their depth pulled toward the camera by the bias
// k = (bias × cos(−pitch) + 0.5), added to the projection's z row.
void DrawEffectsAndBillboards(FieldSystem *fs) {
  const Camera *camera = static_cast<const Camera *>(fs->camera);
  const u16 pitch = camera ? Camera_GetAngle(camera).x : 0;
  // Fixed point with 12 fraction bits, and 2048 is the half that rounds the shift. With the bias 8
  // and a pitch of 0 the cosine is 4096, so k is 0x8000, or 8.0; at 60 degrees it halves to 4.0. A
  // missing camera counts as pitch 0.
  const FX_fx32 k = (FX_fx32)(((s64)fs->effectDepthBias * 4096 * FX_CosIdx((u16)-pitch) + 2048) >> 12);
  const MTX_Mtx44 projection = *QVS_G3dGlbGetProjectionMtx();
  MTX_Mtx44 biased = projection;
  // Adding m[2][2] × k to m[3][2] equals moving each point by k along view z for its depth value
  // alone. The column that yields w is untouched, so size and place on screen don't change. With
  // m[2][2] at -4096 and k at 0x8000 the row gains -32768.
  biased.m[3][2] += (FX_fx32)(((s64)biased.m[2][2] * k + 2048) >> 12);
  QVS_G3dGlbSetProjectionMtx(&biased);
  QVS_G3dGlbFlush();
  FieldEffectManager_Render(fs->fieldEffects);
  BillboardLists_Draw();
  // The saved copy goes back, followed by a flush, so that the object tasks drawn after this use
  // the unbiased depth. Anything that must share the bias has to be drawn before this line.
  QVS_G3dGlbSetProjectionMtx(&projection);
  QVS_G3dGlbFlush();
}

// Terrain comes first, then the props, the effects with their biased depth, and the object tasks.
// The buffer swap is requested here and nowhere else in the frame's update, so clearing the draw
// flag also stops the swaps.
void Draw(FieldSystem *fs) {
  Thunk_G3X_Reset();
  Camera_PushLookAtToQVSGlb();
  MapLoadManager_RenderLoadedMaps(fs->mapLoadManager, fs->modelAttributes);
  ov01_021F3C9C(fs->mapProps, fs->areaDataManager);
  DrawEffectsAndBillboards(fs);
  Field3dObjectTaskManager_RunDrawTasks(fs->mapData->objectTaskManager);
  RequestSwap3DBuffers(SORT_AUTO, (int)gG3dDepthBufferingMode);
}

// The timer, lights, time-of-day animations, camera and signpost run on every frame; the flags
// gate just the four calls at the end. Drawing is last, so the picture shows this frame's
// animation and streaming.
void Update(FieldSystem *fs, u8 flags) {
  if (!FieldSystem_TaskIsRunning(fs)) FieldSystem_StartBugContestTimer(fs);
  AreaLightManager_UpdateActiveTemplate(fs->areaLights);
  ov01_022047DC(fs->timeOfDayPropAnimations);
  ov01_021EAD8C(fs->fieldCamera);
  Signpost_DoCurrentCommand(fs);
  // This runs on each frame that has the bit set, and the texture manager lives on after it: the
  // manager itself is destroyed in ExitStep0.
  if (flags & FIELD_MAP_UPDATE_TEXTURES) FieldTextureManager_Free(fs->mapData->textureManager);
  if (flags & FIELD_MAP_UPDATE_PROP_ANIMATIONS) ov01_02204350(fs->propAnimationLists);
  if (flags & FIELD_MAP_UPDATE_STREAMING) MapLoadManager_Tick(fs->mapLoadManager);
  if (flags & FIELD_MAP_UPDATE_DRAW) Draw(fs);
}

// First teardown frame: saves where the player stands, asks the map loader to end and frees what
// doesn't have to wait for it. The map object manager and the avatar aren't freed in any teardown
// step, so they outlive the field map.
void ExitStep0(FieldSystem *fs) {
  Gymmick_Free(fs);
  MapLoadManager_ForgetTrackedTarget(fs->mapLoadManager);
  PlayerAvatar *avatar = fs->playerAvatar;
  // Tile and facing are stored for whoever reads the location next, such as InitialLoad in the
  // next set-up.
  fs->location->x = PlayerAvatar_GetXCoord(avatar);
  fs->location->z = PlayerAvatar_GetZCoord(avatar);
  fs->location->direction = (s32)PlayerAvatar_GetFacingDirection(avatar);
  DynamicTerrainHeightManager_Free(static_cast<DynamicTerrainHeightManager *>(fs->terrainHeightPlates));
  fs->terrainHeightPlates = nullptr;
  Check(fs->propAnimations != nullptr);
  // This starts the end of streaming and doesn't finish it. The loader, the render objects and the
  // area data are kept until FieldMap_Exit sees MapLoadManager_HasEnded.
  MapLoadManager_End(fs->mapLoadManager);
  MapPropAnimationManager_UnloadAllAnimations(fs->propAnimations);
  MapPropAnimationManager_Free(fs->propAnimations);
  fs->propAnimations = nullptr;
  MapPropOneShotAnimationManager_Free(&fs->propOneShotAnimations);
  ov01_02204764(fs->timeOfDayPropAnimations);
  // The set was built from the lists in InitMapManagers, so it goes before them.
  ov01_02204634(fs->propAnimationSet);
  ov01_02204278(fs->propAnimationLists);
  fs->timeOfDayPropAnimations = nullptr;
  fs->propAnimationSet = nullptr;
  fs->propAnimationLists = nullptr;
  FieldMapData *work = fs->mapData;
  // The slots are emptied while their manager still exists, then the manager itself goes.
  FieldTextureManager_FreeAllSlots(work->textureManager);
  FieldTextureManager_Destroy(work->textureManager);
  work->textureManager = nullptr;
  MapObjectManager *objects = fs->mapObjectManager;
  sub_0205E4C8(objects);
  ModelMapObjectTask_EndAll();
  ov01_021F9250(objects);
  // The objects live on beyond the map, so they are frozen here. InitObjects releases them when a
  // field map is built again.
  MapObjectManager_FreezeAll(objects);
  FieldEffectManager_Free(fs->fieldEffects);
  fs->fieldEffects = nullptr;
  ov01_02205424(fs);
  MapObjectsToPreload_Free(fs->preloadList);
  fs->preloadList = nullptr;
  MapPropManager_Free(fs->mapProps);
  fs->mapProps = nullptr;
}

// Runs once the loader has ended, which is what allows the render objects and area data it was
// given to go. Heap 4, the transfer managers and the background configuration stay for ExitStep2.
void ExitStep1(FieldSystem *fs) {
  Field3dRenderObjManager_Delete(fs->renderObjManager);
  fs->renderObjManager = nullptr;
  AreaDataManager_Free(&fs->areaDataManager);
  MapLoadManager_FreeVARCAndLoadedMapBuffers(fs->mapLoadManager);
  fs->mapLoadManager = nullptr;
  FieldCamera_Delete(fs);
  AreaLightManager_Free(&fs->areaLights);
  Signpost_Free(fs->signpost);
  fs->signpost = nullptr;
  FieldMapData *work = fs->mapData;
  FieldDrawMapNameInfo_Destroy(static_cast<FieldDrawMapNameInfo *>(work->mapNameDisplay));
  work->mapNameDisplay = nullptr;
  WeatherManager_Delete(work->weatherManager);
  work->weatherManager = nullptr;
  ov01_021FB610(work->poisonEffect);
  work->poisonEffect = nullptr;
  HBlankSystem_Delete(work->hBlankSystem);
  work->hBlankSystem = nullptr;
  sub_020556A8(work->effectModelWork);
  work->effectModelWork = nullptr;
  // A bell scene its script never ended: its camera mover stops with it.
  LegendCutscene_EndClearBellAnim(fs);
  Fog_Free(&fs->fog);
  ModelAttributes_Free(&fs->modelAttributes);
  OamManager_Free();
  FollowVrenInteractWork_Delete(static_cast<FollowVrenInteractWork *>(fs->fieldExtWork));
  fs->fieldExtWork = nullptr;
  // Switches the planes off and frees the layers' tilemap buffers, but not the configuration: the
  // V-blank callback is still installed and reads it until ExitStep2.
  Thunk_ov01_021E6138(fs->bgConfig);
  // The bottom screen is asked to end here, and FieldMap_Exit holds the last step back until it
  // reports that it has.
  FieldSystem_EndBottomScreen(fs);
}

void ExitStep2(FieldSystem *fs) {
  ObjCharTransfer_Destroy();
  ObjPlttTransfer_Destroy();
  BillboardLists_Delete();
  QJX_DestroyVramTransferManager();
  QJX3dRender_DeleteSimpleManager();
  Field3dObjectTaskManager_Delete(fs->mapData->objectTaskManager);
  // The callback reads fs->bgConfig, so it has to be gone before the next line frees that.
  Main_SetVBlankIntrCB(nullptr, nullptr);
  Heap_Free(fs->bgConfig);
  fs->bgConfig = nullptr;
  Heap_Free(fs->mapData);
  fs->mapData = nullptr;
  // Must follow the frees above: after this no pointer into heap 4 may be used, and mapData has
  // already been cleared for the check in InitStep0.
  Heap_Destroy(HEAP_FIELD_MAP);
  if (LoadsExtensions(fs)) {
    UnloadOverlayByID(EXTENSION_OVERLAY);
    // Both gymmick overlays are unloaded without asking which one was loaded, so the result
    // doesn't depend on the save's gymmick type still being the same.
    UnloadOverlayByID(GYM_OVERLAY);
    UnloadOverlayByID(NO_GYM_OVERLAY);
  }
  sub_02005D00();
}

// Only the value 1 sets the bit. Any other value clears it, so passing 2 turns the work off.
void SetUpdateBit(FieldSystem *fs, u32 bit, u32 on) {
  if (on == 1) fs->mapUpdateFlags |= bit;
  else fs->mapUpdateFlags &= ~bit;
}

} // namespace

// Called once a frame with step counting up from 0, so the heavy loading is spread over several
// frames. It returns TRUE when the set-up is complete.
BOOL FieldMap_Init(OverlayManager *app, u32 *step) {
  FieldSystem *fs = Fs(app);
  BOOL done = FALSE;
  switch (*step) {
  case 0: InitStep0(fs); break;
  case 1: InitStep1(fs); break;
  case 2: FieldSystem_InitBottomScreen(fs); break;
  case 3:
    if (FieldSystem_IsBottomScreenRunningDummy(fs)) {
      // FieldMap_Main keeps running while this is set, and its TRUE result, which ends the main
      // phase, comes when the flag has been cleared.
      fs->fieldMapReady = TRUE;
      done = TRUE;
    }
    break;
  default: break;
  }
  (*step)++;
  return done;
}

BOOL FieldMap_Main(OverlayManager *app, u32 *) {
  FieldSystem *fs = Fs(app);
  // The zone is looked up just on frames where the player's tile changed. It is done before
  // Update, so that frame already draws with the new zone's state.
  if (FieldSystem_UpdateLocationToPlayerPosition(fs)) {
    ov01_021F6830(fs, 1, 1);
    FieldMap_ChangeZone(fs);
  }
  Update(fs, (u8)fs->mapUpdateFlags);
  return !fs->fieldMapReady;
}

// Called each frame until it returns TRUE. The loader is ticked first so that the ending begun in
// step 0 can progress, and a step that is still waiting returns FALSE without advancing.
BOOL FieldMap_Exit(OverlayManager *app, u32 *step) {
  FieldSystem *fs = Fs(app);
  MapLoadManager_Tick(fs->mapLoadManager);
  switch (*step) {
  case 0:
    ExitStep0(fs);
    (*step)++;
    return FALSE;
  case 1:
    if (!MapLoadManager_HasEnded(fs->mapLoadManager)) return FALSE;
    ExitStep1(fs);
    (*step)++;
    return FALSE;
  case 2:
    if (!FieldSystem_IsBottomScreenDone(fs)) return FALSE;
    ExitStep2(fs);
    return TRUE;
  default: return TRUE;
  }
}

// ---------------------------------------------------------------- the zone and the player's tile

BOOL FieldSystem_UpdateLocationToPlayerPosition(FieldSystem *fs) {
  // Returns TRUE once per change of tile: the new tile is stored, so a second call on the same
  // tile returns FALSE.
  const s32 x = PlayerAvatar_GetXCoord(fs->playerAvatar), z = PlayerAvatar_GetZCoord(fs->playerAvatar);
  if (x == fs->location->x && z == fs->location->z) return FALSE;
  fs->location->x = x;
  fs->location->z = z;
  return TRUE;
}

// Moves the field into the zone under the player, or returns FALSE if it is the same one. The old
// map id is read before the location is overwritten, since the object clean-up and the name test
// need both.
BOOL FieldMap_ChangeZone(FieldSystem *fs) {
  const s32 x = PlayerAvatar_GetXCoord(fs->playerAvatar), z = PlayerAvatar_GetZCoord(fs->playerAvatar);
  // A matrix cell is 32 tiles square: tile (70, 40) is in cell (2, 1).
  const u32 newMap = MapMatrix_GetMapHeader(fs->mapMatrix, x / 32, z / 32);
  const u32 oldMap = MapId(fs);
  if ((newMap & 0xFFFF) == oldMap) return FALSE;
  fs->location->mapId = (s32)newMap;
  Field_InitMapEvents(fs, newMap);
  FieldMapChange_UpdateMapEntryState(fs, TRUE);
  // The new map's events are loaded above because this call compares the live objects with them.
  // The new zone's own objects are added further down, after the leftovers have been removed.
  MapObjectManager_RemoveObjectsNotInEvents(fs->mapObjectManager, oldMap, newMap, Field_GetNumObjectEvents(fs),
                                            Field_GetObjectEvents(fs));
  FieldBGM_TryFadeOut(fs, FieldBGM_GetEffective(fs, newMap), 1);
  Field_InitMapObjectsFromZoneEventData(fs);
  WeatherManager_ChangeWeather(fs->mapData->weatherManager,
                               LocalFieldData_GetWeatherType(Save_LocalFieldData_Get(fs->saveData)));
  // Two maps of the same section count as one place, so crossing between them shows no name.
  if (MapHeader_GetMapSec(oldMap) != MapHeader_GetMapSec(newMap)) FieldSystem_DrawMapNameAnimation(fs);
  return TRUE;
}

// ---------------------------------------------------------------- the screen, the V-blank and the layers

void FieldMap_FadeScreen(u32 fromBlack) {
  // Just 0 and 1 are accepted, and the value picks the fade for both of the type arguments. The
  // fade is given heap 4, so it can be started only while the field map's heap exists.
  if (fromBlack > 1) {
    QJX_AssertFail();
    return;
  }
  BeginNormalPaletteFade(0, fromBlack, fromBlack, 0, 6, 1, HEAP_FIELD_MAP);
}

// Copies to video memory what the frame prepared: scheduled background updates, queued transfers,
// then the sprite buffers. The billboard list is optional and skipped when null.
void FieldMap_VBlankCallback(void *data) {
  auto *fs = static_cast<FieldSystem *>(data);
  DoScheduledBgGpuUpdates(fs->bgConfig);
  QJX_RunVramTransferTasks();
  OamManager_ApplyAndResetBuffers();
  if (void *list = ov01_021FA1D0(fs->mapObjectManager)) sub_02023910(static_cast<BillboardList *>(list));
}

void ov01_021E631C(FieldSystem *fs, u32 on) { SetUpdateBit(fs, FIELD_MAP_UPDATE_DRAW, on); }
void ov01_021E6340(FieldSystem *fs, u32 on) { SetUpdateBit(fs, FIELD_MAP_UPDATE_TEXTURES, on); }

// Sets up main layers 1 to 3, template i going to layer i + 1. Layer 0 gets no template and no
// tilemap buffer, just a mask colour.
void BgConfig_Init(BgConfig *bgConfig) {
  SetBothScreensModesAndDisable(&sFieldGraphicsModes);
  for (u8 i = 0; i < 3; i++) {
    const u8 layer = (u8)(BG_ID_MAIN_0 + 1 + i);
    InitBgFromTemplate(bgConfig, layer, &sFieldBgTemplates[i], 0);
    // Clears the first 32 bytes of the layer's characters, one 8 by 8 tile at 4 bits a pixel, so a
    // tilemap full of zeros points at an empty tile.
    BG_ClearCharDataRange(layer, 32, 0, HEAP_FIELD_MAP);
    BgClearTilemapBufferAndCommit(bgConfig, layer);
  }
  BG_SetMaskColor(BG_ID_MAIN_0, 0);
}

void Thunk_BgConfig_Init(BgConfig *bgConfig) { BgConfig_Init(bgConfig); }

// The planes go off before their buffers are freed. The mask covers four planes, but the loop
// starts at layer 1 because BgConfig_Init gave layer 0 no buffer.
void Thunk_ov01_021E6138(BgConfig *bgConfig) {
  QjxGfx_EngineATogglePlanes(1 | 2 | 4 | 8, FALSE);
  for (u8 layer = BG_ID_MAIN_0 + 1; layer <= BG_ID_MAIN_0 + 3; layer++) FreeBgTilemapBuffer(bgConfig, layer);
}

// ---------------------------------------------------------------- the preload list

MapObjectsToPreload *FetchMapObjectsToPreload(u32 heapId, u32 bank) {
  auto *list = static_cast<MapObjectsToPreload *>(Heap_Alloc(heapId, sizeof(MapObjectsToPreload)));
  list->count = 0;
  // Unused slots keep the end value, so reading past count within the array finds 0xFFFF and not
  // stale memory.
  for (u32 &id : list->ids) id = PRELOAD_END;
  // The member is read inside its size: a short one ends the list early.
  const u32 size = GetVarcMemberSizeByIdPair(PRELOAD_ARCHIVE, bank);
  // Whole ids only, and no more than the slots: a member of 7 bytes gives 3 ids. An empty member
  // gives 0, which skips the read and leaves an empty list.
  const u32 taken = size / 2 < FIELD_MAP_PRELOAD_SLOTS ? size / 2 : FIELD_MAP_PRELOAD_SLOTS;
  u16 ids[FIELD_MAP_PRELOAD_SLOTS] = {};
  if (taken) ReadFromVarcMemberByIdPair(ids, PRELOAD_ARCHIVE, bank, 0, taken * 2);
  // The end value stops the copy even if more follows: 5, 9, 0xFFFF, 7 leaves a count of 2.
  for (u32 i = 0; i < taken && ids[i] != PRELOAD_END; i++) list->ids[list->count++] = ids[i];
  return list;
}

u16 MapObjectsToPreload_GetCount(const MapObjectsToPreload *list) { return list->count; }
// Points into the list itself, so it's good only until the list is freed.
const u32 *MapObjectsToPreload_GetIDs(const MapObjectsToPreload *list) { return list->ids; }
void MapObjectsToPreload_Free(MapObjectsToPreload *list) { Heap_Free(list); }

} // namespace QZ_NS
