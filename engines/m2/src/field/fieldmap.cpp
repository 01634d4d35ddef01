// The field of one zone and its routine: open, seven map-load frames, the
// spawn finish, then main and alternate frames in turn until an event asks
// for the close; then the map unload and the close.
#include "m2/enc_eff.h"
#include "m2/fes_gimmick.h"
#include "m2/field_3d_cutin.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_flash.h"
#include "m2/field_fmission_info.h"
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/field_scene_area.h"
#include "m2/field_task.h"
#include "m2/fld_act_mat_color.h"
#include "m2/fieldmap.h"
#include "m2/field_effects.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/area_data.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/colosseum_battle.h"
#include "m2/daycare_save.h"
#include "m2/event_game_clear.h"
#include "m2/field_daycare.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/record.h"
#include "m2/cl_act.h"
#include "m2/ev_time.h"
#include "m2/field_disp_control.h"
#include "m2/field_g3d.h"
#include "m2/field_palace_resort.h"
#include "m2/field_scene_area.h"
#include "m2/field_status.h"
#include "m2/font.h"
#include "m2/g3d_sys.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/player_save.h"
#include "m2/resort.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/scr_plugin.h"
#include "m2/script_vm.h"
#include "m2/season.h"
#include "m2/snd.h"
#include "m2/weather.h"
#include "m2/wm_icon.h"
#include "m2/zone_change.h"
#include "m2/field_weather.h"

namespace QZ_NS {

QZ_MACHDATA u8 sResolvedControllerTypes[FIELD_CTRL_TYPES];
// Indexed by a controller's type id; Field_GetResolvedControllerTypeID reads it.
QZ_ASSET(QZ_GAME_CODE, "fieldmap_sResolvedControllerTypes", sResolvedControllerTypes, "u8")
QZ_MACHDATA QJL_BGSysVRAMBanks FIELDMAP_VRAM_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "fieldmap_FIELDMAP_VRAM_CONFIG", FIELDMAP_VRAM_CONFIG, "s32")
QZ_MACHDATA ClActSysSetup FIELD_CLACT_SETUP;
QZ_ASSET(QZ_GAME_CODE, "fieldmap_FIELD_CLACT_SETUP", FIELD_CLACT_SETUP, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA u32 STATIC_LOADED_FIELD_EFFECT_IDS[FIELD_EFFECT_IDS_MAX];
QZ_ASSET(QZ_GAME_CODE, "fieldmap_STATIC_LOADED_FIELD_EFFECT_IDS", STATIC_LOADED_FIELD_EFFECT_IDS, "u32")
QZ_MACHDATA u32 STATIC_LOADED_FIELD_EFFECT_COUNT;
// The count is loaded apart from the list, so MapLoadStep3 checks it against the list's capacity
// before use.
QZ_ASSET(QZ_GAME_CODE, "fieldmap_STATIC_LOADED_FIELD_EFFECT_COUNT", STATIC_LOADED_FIELD_EFFECT_COUNT, "u32")

QZ_MACHDATA FieldmapCtrlFuncs FIELDMAP_CTRL_GRID = {FIELD_CTRL_GRID, FieldmapCtrlGrid_Create, FieldmapCtrlGrid_Update,
                                                    FieldmapCtrlGrid_Free, FieldmapCtrlGrid_GetPos};
// The three tables share one layout: type id, create, update, free, get position. Field_Create
// stores one in field->ctrl; map-load step 4 calls its create, the main frame its update and the
// unload its free.
QZ_MACHDATA FieldmapCtrlFuncs FIELDMAP_CTRL_NOGRID = {FIELD_CTRL_NOGRID, FieldmapCtrlNoGrid_Create,
                                                      FieldmapCtrlNoGrid_Update, FieldmapCtrlNoGrid_Free,
                                                      FieldmapCtrlNoGrid_GetPos};
QZ_MACHDATA FieldmapCtrlFuncs FIELDMAP_CTRL_HYBRID = {FIELD_CTRL_HYBRID, FieldmapCtrlHybrid_Create,
                                                      FieldmapCtrlHybrid_Update, FieldmapCtrlHybrid_Free,
                                                      FieldmapCtrlHybrid_GetPos};

namespace {

// What a routine returns to Field_CallRoutines: run again next frame, go on to the next state, or
// report the field as finished.
enum : u32 {
  ROUTINE_STAY = 0,
  ROUTINE_NEXT = 1,
  ROUTINE_DONE = 2,
  ZONE_TOWER_FIRST_A = 478,
  ZONE_TOWER_FIRST_B = 479,
  SE_CYCLE_ON = 1375,
  RECORD_CYCLE_RIDES = 3,
  EXSTATE_WALK = 0,
  EXSTATE_CYCLE = 1,
  SPECIAL_SEQ_WALK = 1,
  SPECIAL_SEQ_CYCLE = 2,
  COMM_KIND_DEFAULT = 2,
  FIELD_EFFECT_CAPACITY = 25,
  FIELD_EFFECT_TASKS = 94,
  EXPOBJ_SCENES = 60,
  EXPOBJ_ACTORS = 96,
  ASYNC_PROC_SLOTS = 32,
  ACTOR_BILLBOARDS = 32,
  TEX_VRAM_UNITS = 3,
  PLTT_VRAM_UNITS = 1,
  GEOMETRY_BUFFER = 4096,
  TEX_VRAM_LINKED = 0,
  PLTT_VRAM_LINKED = 0,
  WEATHER_NONE_OF_ZONE = 0xFF,
};

// Two entries per state, for frame parity 0 and 1, in the order of the state numbers. Just the run
// state has two different routines; the others do the same work on either parity. A new state
// needs a pair here at its own position.
QZ_MACHDATA FieldRoutineFunc FIELDMAP_ROUTINES[FIELD_ROUTINE_STATES * 2] = {
    FieldRoutine_Open,           FieldRoutine_Open,
    FieldRoutine_MapLoad,        FieldRoutine_MapLoad,
    FieldRoutine_MapSpawnFinish, FieldRoutine_MapSpawnFinish,
    FieldRoutine_Run,            FieldRoutine_RunAltFrame,
    FieldRoutine_MapUnload,      FieldRoutine_MapUnload,
    FieldRoutine_Close,          FieldRoutine_Close,
};

BOOL IsUnionZone(u32 zone) { return GetZoneIsUnionRoom(zone) || IsZone150Or151(zone); }

PlayerState *MyPlayerState(Field *field) { return GSYS_GetPlayerState(field->gameSystem); }

// Chooses which version of an area's data to load. The first matching kind of area decides, so a
// seasonal area takes the season without reaching the later tests.
u32 AreaVariant(Field *field, u32 area) {
  GameData *gd = field->gameData;
  if (AreaData_HasSeasons(area)) return GameSystem_GetSeason(field->gameSystem);
  if (AreaData_IsInfinityDungeon(area)) {
    // The first floor has a fixed variant; the other floors take theirs from the key data in the
    // save.
    if (IsZoneFirstMorvaneTowerOrLunvaneTreehollow(field->zoneId)) return 0;
    return KeyDataSave_GetArea(getKeyDataBlkAddress(GameData_GetSaveControl(gd)));
  }
  if (AreaData_IsDideDovuvi(area)) return GameData_GetAvenueSeason(gd);
  if (AreaData_IsZaln(area)) {
    void *tournament = *GameData_GetZalnSystemPtr(gd);
    // The tournament may not exist yet, and variant 0 stands in for it.
    return tournament ? GetQWTSeason(tournament) : 0;
  }
  return 0;
}

u32 GameSeason(Field *field) { return GameSystem_GetSeason(field->gameSystem); }

} // namespace

// ---------------------------------------------------------------- life

FieldmapCtrlFuncs *GetZoneFieldmapCtrlVTable(u32 zone) {
  // Maps the zone's type to a controller table. The types not listed below run on the grid, and so
  // does a type past the range, after a message.
  u32 type = GetZoneMapType(zone);
  if (type >= FIELD_MAP_TYPES) {
    std::fprintf(stderr, "qzport: zone %u has map type %u, past the %u map types; it runs as type 0\n",
                 (unsigned)zone, (unsigned)type, (unsigned)FIELD_MAP_TYPES);
    type = 0;
  }
  switch (type) {
  case 1: case 2: case 7: case 8: case 12: case 21: return &FIELDMAP_CTRL_NOGRID;
  case 14: case 15: case 18: case 23: case 27: return &FIELDMAP_CTRL_HYBRID;
  default: return &FIELDMAP_CTRL_GRID;
  }
}

// Sets up the parts that live as long as the field itself; the graphics and map parts come later
// from the routines. The states, counters and part pointers not set here must start at zero, since
// the routines begin from them and the unload tests them for null.
Field *Field_Create(GameSystem *system, HeapID heap) {
  Field *field = (Field *)QJL_HeapAlloc(heap, sizeof(Field), TRUE);
  field->heapId = heap;
  field->gameSystem = system;
  field->gameData = GSYS_GetGameData(system);
  field->mapState = FIELD_MAP_LOADING;
  // The zone must be known before the area and the controller are looked up, and AreaVariant also
  // needs gameSystem and gameData from above.
  field->zoneId = MyPlayerState(field)->zoneId;
  // -1 marks the gimmick block as unowned; zero would count as an owner.
  field->gimmick.owner = -1;
  u32 area = ZoneData_GetAreaID(field->zoneId);
  field->areaData = AreaData_Create(heap, area, AreaVariant(field, area));
  ResortWork_UpdateRecords(GameData_GetResortWork(field->gameData), GameData_GetSaveControl(field->gameData));
  field->ctrl = GetZoneFieldmapCtrlVTable(field->zoneId);
  return field;
}

// Releases what Field_Create made. The other parts must already be gone through the unload and
// close routines, as nothing here frees them.
void Field_Free(Field *field) {
  // Read before the field is freed, because the system is still needed afterwards to drop its
  // pointer.
  GameSystem *system = field->gameSystem;
  AreaData_Free(field->areaData);
  QJL_HeapFree(field);
  GSYS_SetField(system, nullptr);
  WmIcon_SetPos(0, 0);
}

// Runs one frame of the field and returns TRUE once the close has finished. The state and the
// parity pick the routine: state 3 with parity 1 is index 7, the alternate run frame.
BOOL Field_CallRoutines(GameSystem *system, Field *field) {
  field->routineCalls++;
  u32 index = field->routineState * 2 + field->frameParity;
  u32 result = ROUTINE_STAY;
  if (index < FIELD_ROUTINE_STATES * 2 && FIELDMAP_ROUTINES[index]) result = FIELDMAP_ROUTINES[index](system, field);
  switch (result) {
  // Staying flips the parity, which is what makes the main and alternate frames take turns.
  case ROUTINE_STAY: field->frameParity ^= 1; break;
  case ROUTINE_NEXT:
    field->routineState++;
    field->routineStep = 0;
    // Each state starts on parity 0 and step 0, so the first run frame is a main one.
    field->frameParity = 0;
    break;
  case ROUTINE_DONE: return TRUE;
  default: break;
  }
  return FALSE;
}

// Jumps straight to the unload from any state; the unload copes with a half-loaded map. If the
// request comes from inside a running routine that stays, the parity still flips afterwards, which
// is harmless because both unload entries are the same.
void Field_RequestClose(Field *field) {
  field->mapState = FIELD_MAP_CLOSING;
  field->routineState = FIELD_ROUTINE_UNLOAD;
  // The unload runs from its start whatever frame the request came in.
  field->routineStep = 0;
  field->frameParity = 0;
}

// False again once a close is asked for, as the state then leaves FIELD_MAP_LOADED.
BOOL Field_CheckMapLoadFinished(Field *field) { return field->mapState == FIELD_MAP_LOADED; }

// ---------------------------------------------------------------- open

u32 FieldRoutine_Open(GameSystem *, Field *field) {
  HeapID heap = field->heapId;
  // The same bank setup is passed to ClActSys_Create below, so both must use FIELDMAP_VRAM_CONFIG.
  QJL_BGSysSetVRAMBanks(&FIELDMAP_VRAM_CONFIG);
  FieldG2D_Init(field);
  ClActSys_Create(&FIELD_CLACT_SETUP, &FIELDMAP_VRAM_CONFIG, FIELD_CLACT_HEAP);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  BmpWin_InitAllocator(heap);
  QJL_TextRndInitColorIndexLUT();
  QJL_G3DSysCreate(TEX_VRAM_LINKED, TEX_VRAM_UNITS, PLTT_VRAM_LINKED, PLTT_VRAM_UNITS, GEOMETRY_BUFFER, heap,
                   FieldG3D_InitCallback);
  FieldG3D_Init(field);
  field->g3dMapper = FieldG3DMapper_Create(heap, GameSeason(field));
  // From here on the callback can run between the steps below. It tests dispControl and actorSys
  // for null, because neither has been made yet.
  field->vblankTask = QJL_VBlankTCBAdd(FldActSys_AsyncMatLoadTCBFunc, field, 0);
  // The manager works in memory the field owns; FieldRoutine_Close frees the two separately,
  // manager first.
  field->tcbMgrMemory = QJL_HeapAlloc(heap, QJL_TCBMgrCalcAllocSize(FIELD_TCB_COUNT), FALSE);
  field->tcbMgr = QJL_TCBMgrCreate(FIELD_TCB_COUNT, field->tcbMgrMemory);
  field->taskMgr = FieldTaskManager_Create(FIELD_TASK_COUNT, heap);
  field->dispControl = FieldDispControl_Create(heap);
  // The close repeats this zone test to pick the overlay to unload, so zoneId must not change
  // between the two kinds while the field is open.
  QJL_OvlLoad(IsUnionZone(field->zoneId) ? FIELD_OVL_UNION : FIELD_OVL_NORMAL);
  // The unload sets the rate back to 60.
  GCTX_HIDChangeFPS(30);
  return ROUTINE_NEXT;
}

// ---------------------------------------------------------------- map load

namespace {

// Makes the message system, camera and scene area first, because later steps build on them. Within
// the step the message system must come before the place name, and the camera before the scene
// area.
void MapLoadStep0(Field *field) {
  GameData *gd = field->gameData;
  HeapID heap = field->heapId;
  ZoneChange_OnFieldLoad(gd);
  field->msgBGSys = CreateFieldMsgBGSystem(heap, field->g3dCamera);
  field->moneyWin = nullptr;
  field->placeName = FieldPlaceName_Create(field->gameSystem, FIELD_PLACE_NAME_HEAP, field->msgBGSys);
  field->missionInfo = FieldFMissionInfo_Create(field->gameSystem, heap);
  field->skillMapEff = FieldSkillMapEff_Create(FieldStatus_GetFlashPerms(GameData_GetFieldStatus(gd)), heap);
  // The camera is given the address of field->playerPos, not a copy, so the field must stay where
  // it is in memory. The position itself is filled in by step 4.
  field->camera = FieldCamera_Create((s32)GetZoneDefaultCameraIndex(field->zoneId), FIELDMAP_CAMERA_TYPE,
                                     field->g3dCamera, &field->playerPos, heap);
  field->sceneArea = FieldSceneArea_Create(heap, field->camera, field);
  field->sceneAreaLoader = FieldSceneAreaLoader_Create(heap);
}

void MapLoadStep1(Field *field) {
  GameData *gd = field->gameData;
  HeapID heap = field->heapId;
  // Depends on the camera, scene area and loader of step 0.
  field->noGridMapper = FieldNoGridMapper_Create(heap, field->camera, field->sceneArea, field->sceneAreaLoader);
  field->palace = FieldPalaceSys_Create(heap, field->gameSystem, field, field->zoneId);
  // Set before the props, objects, map and actors, which are all handed this same colour setup.
  FieldColorPostFX_Set(&field->colorPostFX, FieldPalaceSys_GetLuminanceTable(field->palace),
                       IsZoneFlashbackMemoryPostFX(field->zoneId));
  // Fills mapSetup, from which step 2 creates the map.
  SetupLoadZoneMapTypeData(field->zoneId, field->areaData, &field->mapSetup, GameData_GetMMSys(gd));
  FieldPropSystem_LoadArea(FieldG3DMapper_GetBMSystem(field->g3dMapper), field->zoneId, field->areaData, &field->colorPostFX);
  FieldG3DObjSystem_SetColorPostFX(field->g3dObjSys, &field->colorPostFX);
  Field_LoadKZRT(gd, field, field->zoneId);
  Field_LoadDideDovuvi(gd, field, field->zoneId);
}

void MapLoadStep2(Field *field) {
  HeapID heap = field->heapId;
  SetupZoneWarpArrivalGrid(&field->zoneState, field->zoneId, 0, 0, 0, field->playerPos.x, field->playerPos.y,
                           field->playerPos.z);
  FieldG3DMapper_CreateMap(field->g3dMapper, &field->mapSetup, &field->colorPostFX);
  // -1 means the zone has no rail data, and then nothing is loaded into the no-grid mapper.
  s32 rail = GetRailIDForZone(field->zoneId);
  if (rail != -1) FieldNoGridMapper_LoadByHeader(field->noGridMapper, (u32)rail, heap);
  field->objDepthOffset = GetObjectProjectionMatrixOffset(field->zoneId);
  FieldCameraBoundary_ChangeZone(field, field->zoneId, heap);
  // Made before step 3, since Field_InitActorSystem binds the actors to it.
  field->fesGimmick = FesGimmick_Create(field->gameSystem, field, heap);
}

void MapLoadStep3(Field *field) {
  HeapID heap = field->heapId;
  // Uses the mapper, colour setup, camera and gimmick of the earlier steps.
  Field_InitActorSystem(field);
  field->fieldEffects = FieldEffects_Create(field, FIELD_EFFECT_CAPACITY, heap);
  FieldEffects_TCBManagerInit(field->fieldEffects, FIELD_EFFECT_TASKS);
  FieldEffects_SetLuminanceTable(field->fieldEffects, field->colorPostFX.lut);
  u32 count = STATIC_LOADED_FIELD_EFFECT_COUNT;
  // A count beyond the array would read past its end, so the list is cut to its capacity and the
  // loss reported.
  if (count > FIELD_EFFECT_IDS_MAX) {
    std::fprintf(stderr, "qzport: the field's always-loaded effect list is longer than %u ids; %u are made\n",
                 (unsigned)FIELD_EFFECT_IDS_MAX, (unsigned)FIELD_EFFECT_IDS_MAX);
    count = FIELD_EFFECT_IDS_MAX;
  }
  FieldEffects_Load(field->fieldEffects, STATIC_LOADED_FIELD_EFFECT_IDS, count);
  // Made in union zones alone; the run frame and the unload test the pointer for this reason.
  if (IsUnionZone(field->zoneId)) field->unionEff = UnionEff_Create(heap);
}

void MapLoadStep4(Field *field) {
  GameSystem *system = field->gameSystem;
  GameData *gd = field->gameData;
  HeapID heap = field->heapId;
  PlayerState *state = MyPlayerState(field);
  u16 dir = (u16)PlayerState_CalcDirection(state);
  // A player who arrives cycling in a zone that forbids it is put on foot. This has to happen
  // before FieldPlayer_Create, which builds the player from this state.
  if (state->exState == EXSTATE_CYCLE && !GetZoneFlagsEnableCycling(field->zoneId))
    SetPlayerSpecialState(state, EXSTATE_WALK);
  field->player = FieldPlayer_Create(state, field, &state->pos, getTrainerGender(&state->info), heap);
  // The controller and the mapper below receive the address of this copy, so it must hold the real
  // position first.
  field->playerPos = state->pos;
  field->ctrl->Create(field, &field->playerPos, dir);
  FieldG3DMapper_SetPlayerPos(field->g3dMapper, &field->playerPos);
  // Clears the gimmick block before Field_InitGimmick further down; in the other order, a block
  // claimed there would be lost.
  Field_InitCommonWork(field);
  field->expObj = FieldExpObj_Create(heap, EXPOBJ_SCENES, EXPOBJ_ACTORS);
  Field_LoadEdgeColorTable(field->areaData, field->zoneId);
  // Fog, fog control, light and weather form a chain: the light takes the fog, and the weather
  // takes the light, the fog and its control. The unload frees them in the reverse direction.
  field->fog = FieldFog_Create(heap);
  field->fogCtrl = FieldFogCtrl_Create(heap);
  FieldFogCtrl_RequestLoad(field->fogCtrl, GetZoneFogIndexAll(field, field->zoneId), GetZoneStaticLightDataIndex(field->zoneId),
                           1);
  field->light = FieldLight_Create(AreaData_GetLightsID(field->areaData) & 0xFF, RTC_ConvertDaySecondsCached(),
                                   GameSeason(field) & 0xFF, field->fog, field->g3dLight, heap);
  field->weather = FieldWeather_Create(field->camera, field->light, field->fog, field->fogCtrl, gd->fieldSound,
                                       GameSeason(field), FIELD_WEATHER_HEAP);
  // Starts the weather with its loading still possibly under way; the spawn finish loops until
  // that task ends.
  SetWeatherInit(field->weather, GetNowWeather(gd), FIELD_WEATHER_HEAP);
  Field_CheckGiveVuzazozDustMedal(field);
  // Needs expObj from above.
  field->lensFlare = FieldLensFlare_Create(system, gd, field->expObj, GameSeason(field), Field_GetDayPeriod(field), heap);
  Field_InitGimmick(field);
  // The plug-in is chosen for the zone first, then its overlays are loaded; the unload drops them
  // if this step was completed.
  SetScrPluginByZone(gd, field->zoneId);
  LoadScrPluginOverlays(gd);
}

// Adds the parts that rely on a working player and effects, then the scene area data.
void MapLoadStep6(Field *field) {
  GameSystem *system = field->gameSystem;
  GameData *gd = field->gameData;
  HeapID heap = field->heapId;
  field->encount = EncSys_Create(field);
  // Leaves no pointer in the field to test, so the unload uses the count of finished steps to know
  // whether to undo it.
  GameCommSys_FieldCreate(GSYS_GetGameCommSystem(system), field);
  field->asyncProcMgr = FieldAsyncProcManager_Create(field, heap, ASYNC_PROC_SLOTS);
  // Must precede the cut-in, which is given the particle system.
  field->particles = FieldParticle_Create(FIELD_PARTICLE_HEAP);
  field->cutIn = Fld3DCi_Create(FIELD_PARTICLE_HEAP, field->particles);
  field->encEff = EncEff_Create(heap, field);
  // Joins the gimmick of step 2 with the effects of step 3 and the player of step 4.
  FesGimmick_BindPlayer(field->fesGimmick, field->fieldEffects, field->player);
  field->dayCare = DayCare_Create(heap, field, getDaycareBlockAddress(GameData_GetSaveControl(gd)));
  Field_LoadSceneArea(field, field->zoneId);
}

} // namespace

// Does one step per call, which spreads the load over several frames. The steps must run in order,
// as each uses parts made by the ones before.
u32 FieldRoutine_MapLoad(GameSystem *, Field *field) {
  switch (field->routineStep) {
  case 0: MapLoadStep0(field); break;
  case 1: MapLoadStep1(field); break;
  case 2: MapLoadStep2(field); break;
  case 3: MapLoadStep3(field); break;
  case 4: MapLoadStep4(field); break;
  // Reopens the subscreen that the last unload stored in the game data.
  case 5: field->subscreen = FieldSubscreen_Create(field->heapId, field, GameData_GetLastSubscreen(field->gameData)); break;
  case 6: MapLoadStep6(field); break;
  default: break;
  }
  u32 step = field->routineStep++;
  // Counts finished steps for the unload. It is kept apart from routineStep, which a close request
  // sets to 0 and so could not tell how far the load got.
  if (field->mapLoadSteps < FIELD_MAP_LOAD_STEPS) field->mapLoadSteps++;
  field->renderMode = FIELD_RENDER_MAP;
  // step holds the number before the increment, so the state ends in the same call that does the
  // last step: with seven steps, at step 6.
  return step >= FIELD_MAP_LOAD_STEPS - 1 ? ROUTINE_NEXT : ROUTINE_STAY;
}

void Field_InitActorSystem(Field *field) {
  FldActSys *actors = GameData_GetActorSystem(field->gameData);
  // Without an actor system the field runs on with actorSys null, and its users test for that.
  if (!actors) return;
  // The system belongs to the game data, not to the field; the unload detaches it and does not
  // free it.
  field->actorSys = actors;
  FldActSys_AttachField(actors, field->heapId, field->gameData, field, field->g3dMapper, field->noGridMapper,
                        &field->colorPostFX);
  FldActSys_InitBillboardActor(actors, field->actorBillboards, ACTOR_BILLBOARDS);
  FldActSys_LoadCachedBillboardActor(actors);
  u32 sex = getTrainerGender(&MyPlayerState(field)->info);
  // Loads the walking appearance that matches the player's sex ahead of its use.
  FldActSys_LoadStaticBillboardActor(actors, FieldPlayer_GetObjCodeByExState(sex, EXSTATE_WALK));
  FesGimmick_BindActorSystem(field->fesGimmick, actors);
  FieldActorG3DSystem_Create(actors, field->g3dObjSys);
  FldActSys_InitDraw(actors, FieldCamera_GetViewYawPtr(field->camera));
  // The counterpart of FldActSys_SuspendAllActors in the unload; it comes after the field is
  // attached and the actors' graphics are set up.
  FldActSys_WakeUpAllActors(actors);
  FldActSys_SetShadowsEnabled(actors, IsZoneShadowsEnabled(field->zoneId));
}

void Field_InitCommonWork(Field *field) {
  field->gimmick.owner = -1;
  field->gimmick.block = nullptr;
}

// ---------------------------------------------------------------- spawn finish

namespace {

// One complete update and draw in a single call, with both render phases that the run state splits
// over two frames. The spawn finish uses it to have a whole picture ready before play starts.
void FullUpdateAndDraw(Field *field) {
  FieldG3D_Update(field);
  FieldG3D_RenderPhase1(field);
  FieldG3D_RenderPhase2(field);
  ClActSys_Draw();
  if (field->msgBGSys) MsgBGPrinter_Main(field->msgBGSys);
  FieldEffects_Update(field->fieldEffects);
  FieldAsyncProcManager_Update(field->asyncProcMgr);
}

GameEventProvider ProviderOf(Field *field) {
  // The union test comes first, so such a zone gets its own events whatever controller it uses.
  if (IsUnionZone(field->zoneId)) return FieldEventProvider_UnionRoom;
  switch (field->ctrl->typeId) {
  case FIELD_CTRL_NOGRID: return FieldEventProvider_NoGrid;
  case FIELD_CTRL_HYBRID: return FieldEventProvider_Hybrid;
  default: return FieldEventProvider_Grid;
  }
}

} // namespace

// Completes what is still loading, runs the zone's scripts and hands control to the events. Step 0
// is done once; step 1 may be repeated for several frames while it waits for sound.
u32 FieldRoutine_MapSpawnFinish(GameSystem *system, Field *field) {
  GameData *gd = field->gameData;
  FieldStatus *status = GameData_GetFieldStatus(gd);
  if (field->routineStep == 0) {
    FieldG3DMapper_UpdateSync(field->g3dMapper);
    if (field->actorSys) {
      // Each pass updates the actors and finishes their material loads, which can leave more to
      // load, so it repeats until nothing is pending. The loop blocks the frame on purpose of
      // completeness: the draw below needs the results.
      do {
        FldActSys_Update(field->actorSys);
        FldActSys_FinishAsyncMatLoad(field->actorSys);
      } while (FldActSys_IsAsyncLoadPending(field->actorSys));
    }
    while (FieldWeather_IsTaskActive(field->weather)) FieldWeather_Update(field->weather, FIELD_WEATHER_HEAP);
    FullUpdateAndDraw(field);
    // Advances without returning, so step 1 can follow in the same call and a wait there does not
    // repeat the blocking work.
    field->routineStep++;
  }
  if (field->routineStep != 1) return ROUTINE_NEXT;
  // Holds a continued game in one of the two-pass zones until the sound load thread ends. Other
  // zones and normal entries go straight on.
  if (FieldStatus_CheckContinueFlag(status) && IsZoneTwoPassLoad(field->zoneId) && QJL_SndIsLoadThreadRunning())
    return ROUTINE_STAY;
  // A set flag selects the reload script and is used up here, so the next load takes the other
  // branch unless it is set again.
  if (FieldStatus_GetNewLoadFlag(status)) {
    FieldScript_CallOnZoneReload(system);
    FieldStatus_SetNewLoadFlag(status, 0);
  } else {
    FieldScript_CallOnZoneNewLoad(system);
  }
  // Cleared after the wait above, which reads it every frame; clearing it earlier would end the
  // wait too soon.
  FieldStatus_SetContinueFlag(status, 0);
  FieldG3DMapper_UpdateSync(field->g3dMapper);
  FesGimmick_OnZoneEnter(field->fesGimmick);
  // Events are connected after the zone scripts have run, so none can start from a map that is not
  // ready.
  GSYS_SetEventProvider(system, ProviderOf(field), field);
  // From now on Field_CheckMapLoadFinished answers TRUE.
  field->mapState = FIELD_MAP_LOADED;
  GameData_Set30FPSMode(gd, TRUE);
  return ROUTINE_NEXT;
}

// ---------------------------------------------------------------- run

u32 FieldRoutine_Run(GameSystem *system, Field *field) {
  GameData *gd = field->gameData;
  // Clears the busy flag as soon as no event is current, even while events are paused.
  if (!GSYS_GetNowEvent(system)) FieldStatus_SetBusyFlag(GameData_GetFieldStatus(gd), 0);
  if (GameData_CheckEventsPaused(gd)) return ROUTINE_STAY;
  // While an effect runs the scene is drawn but not updated, so everything stays in place beneath
  // it.
  if (field->effectRunning) {
    Field_RenderStart(field);
    ClActSys_Draw();
    return ROUTINE_STAY;
  }
  GCTX_HIDResetFrameCount();
  Field_CheckDoRealTimeLoad(field);
  // A running event holds the player's controls and the clock events, while actors, effects and
  // messages go on updating so the event can use them.
  if (!GSYS_GetEventRunningFlag(system)) {
    field->ctrl->Update(field, &field->playerPos);
    EvTime_Update(gd);
  }
  if (field->placeName) PlaceName_Main(field->placeName);
  if (field->missionInfo) FieldFMissionInfo_Update(field->missionInfo);
  FieldSkillMapEff_Update(field->skillMapEff);
  FieldPlayer_SyncState(field->player);
  if (IsUnionZone(field->zoneId)) UnionMain_Update(field);
  FieldSubscreen_Update(field->subscreen);
  if (field->actorSys) FldActSys_Update(field->actorSys);
  Field_UpdateGimmick(field);
  FieldEffects_Update(field->fieldEffects);
  if (field->unionEff) UnionEff_Update(field->unionEff);
  FieldAsyncProcManager_Update(field->asyncProcMgr);
  if (field->msgBGSys) MsgBGPrinter_Main(field->msgBGSys);
  QJL_TCBMgrUpdate(field->tcbMgr);
  FieldTaskManager_Update(field->taskMgr);
  // A position set through Field_SetPlayerPosPtr replaces the field's own. The copy must come
  // before the mapper and the 3D update, or they would work with the last frame's position.
  if (field->playerPosSource) field->playerPos = *field->playerPosSource;
  FieldG3DMapper_SetPlayerPos(field->g3dMapper, &field->playerPos);
  FieldG3D_Update(field);
  PleasureBoat_AckEvent(*GameData_GetPleasureBoatPtr(gd));
  // Drawing is left to the end, when this frame's updates are done.
  ClActSys_Draw();
  Field_RenderStart(field);
  return ROUTINE_STAY;
}

// Does the work kept off the main frame: map loaders, the subscreen's second half, text drawing
// and the second render phase.
u32 FieldRoutine_RunAltFrame(GameSystem *, Field *field) {
  GameData *gd = field->gameData;
  if (!GameData_CheckEventsPaused(gd)) {
    FieldG3DMapper_CallAllLoaderUpdate(field->g3dMapper);
    FieldSubscreen_UpdateAltFrame(field->subscreen);
    if (field->msgBGSys) MsgBGPrinter_Main(field->msgBGSys);
    if (field->placeName) PlaceName_Draw(field->placeName);
    if (field->missionInfo) FieldFMissionInfo_UpdateDisplay(field->missionInfo);
    FieldG3D_RenderPhase2(field);
  }
  // Done even when events are paused, so the skip state does not carry over.
  GameData_ResetSkipFrame(gd);
  return ROUTINE_STAY;
}

// ---------------------------------------------------------------- unload and close

// Frees only what the map load made: a close may come before it finished.
u32 FieldRoutine_MapUnload(GameSystem *system, Field *field) {
  GameData *gd = field->gameData;
  // The map-load step 4 makes the player, the controller, the gimmick and
  // the plug-in's overlays together; step 6 tells the communication system.
  BOOL step4 = field->mapLoadSteps > 4;
  BOOL step6 = field->mapLoadSteps > 6;
  // Just the sparkles go here; the gimmick itself is freed further down, after the actors bound to
  // it are detached.
  if (field->fesGimmick) FesGimmick_DeleteSparkles(field->fesGimmick);
  if (field->encEff) EncEff_Free(field->encEff);
  if (field->cutIn) Fld3DCi_Free(field->cutIn);
  if (field->particles) FieldParticle_Free(field->particles);
  field->encEff = nullptr;
  field->cutIn = nullptr;
  field->particles = nullptr;
  // Cut off early, so no event can be started from parts that are about to go.
  GSYS_SetEventProvider(system, nullptr, nullptr);
  // The player's state is synchronised while the player still exists; it is freed near the end,
  // after the controller.
  if (field->player) FieldPlayer_SyncState(field->player);
  if (field->asyncProcMgr) FieldAsyncProcManager_Free(field->asyncProcMgr);
  field->asyncProcMgr = nullptr;
  // step6 stands in for a pointer test, as the field stores nothing for this.
  if (step6) GameCommSys_FieldDelete(GSYS_GetGameCommSystem(system), field);
  if (field->missionInfo) FieldFMissionInfo_Free(field->missionInfo);
  if (field->placeName) FieldPlaceName_Free(field->placeName);
  field->missionInfo = nullptr;
  field->placeName = nullptr;
  if (step4) {
    UnloadScrPluginOverlays(gd);
    Field_TerminateGimmick(field);
  }
  if (field->lensFlare) FieldLensFlare_Free(field->lensFlare);
  if (field->expObj) FieldExpObj_Free(field->expObj);
  if (field->encount) EncSys_Free(field->encount);
  field->lensFlare = nullptr;
  field->expObj = nullptr;
  field->encount = nullptr;
  // Freeing returns the value that step 5 of the next load uses to reopen the same subscreen.
  if (field->subscreen) GameData_SetLastSubscreen(gd, FieldSubscreen_Free(field->subscreen));
  field->subscreen = nullptr;
  if (field->fieldEffects) FieldEffects_Free(field->fieldEffects);
  field->fieldEffects = nullptr;
  if (field->unionEff) UnionEff_Free(field->unionEff);
  field->unionEff = nullptr;
  // Goes before the light, fog, fog control and camera, which it was created with.
  if (field->weather) FieldWeather_Delete(field->weather);
  field->weather = nullptr;
  if (field->light) FieldLight_Free(field->light);
  if (field->fogCtrl) FieldFogCtrl_Free(field->fogCtrl);
  if (field->fog) FieldFog_Free(field->fog);
  if (field->palace) FieldPalaceSys_Free(field->palace);
  if (field->noGridMapper) FieldNoGridMapper_Free(field->noGridMapper);
  if (field->sceneAreaLoader) FreeFieldSceneAreaLoader(field->sceneAreaLoader);
  if (field->sceneArea) FreeFieldSceneArea(field->sceneArea);
  if (field->camera) FieldCamera_Free(field->camera);
  field->light = nullptr;
  field->fogCtrl = nullptr;
  field->fog = nullptr;
  field->palace = nullptr;
  field->noGridMapper = nullptr;
  field->sceneAreaLoader = nullptr;
  field->sceneArea = nullptr;
  field->camera = nullptr;
  // Called while the player, mapper and map still exist, since the controller was created on top
  // of them. The table pointer itself stays, so the field can still report its type.
  if (step4) field->ctrl->Free(field);
  field->ctrlWork = nullptr;
  // The actors outlive the field, so they are suspended and cut loose instead of freed.
  if (field->actorSys) {
    FldActSys_SuspendAllActors(field->actorSys);
    FldActSys_DetachField(field->actorSys);
    field->actorSys = nullptr;
  }
  if (field->fesGimmick) FesGimmick_Free(field->fesGimmick);
  if (field->player) FieldPlayer_Free(field->player);
  field->fesGimmick = nullptr;
  field->player = nullptr;
  // The pointer leads into data owned elsewhere, so it is dropped without freeing.
  field->playerPosSource = nullptr;
  // Frees the map alone; the mapper was made by the open and goes in the close.
  if (field->g3dMapper) FieldG3DMapper_FreeMap(field->g3dMapper);
  // A window left open must go before the message system it belongs to.
  if (field->moneyWin) MsgBGPrinter_DeleteMsgWin(field->moneyWin);
  if (field->msgBGSys) MsgBGPrinter_Delete(field->msgBGSys);
  field->moneyWin = nullptr;
  field->msgBGSys = nullptr;
  // Reset so that another unload would not repeat the step 4 and step 6 work.
  field->mapLoadSteps = 0;
  GameData_Set30FPSMode(gd, FALSE);
  GCTX_HIDChangeFPS(60);
  if (field->dayCare) DayCare_Free(field->dayCare);
  if (field->skillMapEff) FieldSkillMapEff_Free(field->skillMapEff);
  field->dayCare = nullptr;
  field->skillMapEff = nullptr;
  return ROUTINE_NEXT;
}

// Undoes the open. The map parts must have been unloaded before, as they use the graphics systems
// freed here.
u32 FieldRoutine_Close(GameSystem *, Field *field) {
  // A close asked for before the open made nothing to free.
  if (!field->tcbMgr) return ROUTINE_DONE;
  // The manager lies in tcbMgrMemory, so it is deleted before that block is freed.
  QJL_TCBMgrDelete(field->tcbMgr);
  QJL_HeapFree(field->tcbMgrMemory);
  field->tcbMgr = nullptr;
  field->tcbMgrMemory = nullptr;
  FieldDispControl_Free(field->dispControl);
  field->dispControl = nullptr;
  FieldTaskManager_Free(field->taskMgr);
  field->taskMgr = nullptr;
  // Removed before the 3D and ClAct systems go, because the callback still uses them; until then
  // the null in dispControl keeps it off the freed display control.
  QJL_TCBRemove(field->vblankTask);
  field->vblankTask = nullptr;
  FieldG3DMapper_Free(field->g3dMapper);
  field->g3dMapper = nullptr;
  FieldG3D_Free(field);
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  Field_FreeGraphicsSystems();
  // Repeats the test of the open, so the overlay that was loaded is the one unloaded.
  QJL_OvlUnload(IsUnionZone(field->zoneId) ? FIELD_OVL_UNION : FIELD_OVL_NORMAL);
  return ROUTINE_DONE;
}

// Runs at each vertical blank and moves finished loads into the graphics systems.
void FldActSys_AsyncMatLoadTCBFunc(QJL_TCB *, void *work) {
  Field *field = (Field *)work;
  // Skipped during a card transfer; the pending materials and resources wait for a later blank,
  // while the ClAct and display updates go on.
  if (!QJL_IRQCartDataTransferIsEnabled()) {
    if (field->actorSys) FldActSys_FinishAsyncMatLoadSafe(field->actorSys);
    FieldG3DObjSystem_SetupResources(field->g3dObjSys);
  }
  ClActSys_VBlank();
  if (field->dispControl) FieldDispControl_Update(field->dispControl);
}

// ---------------------------------------------------------------- accessors

MsgBGPrinter *Field_GetMsgBGSys(Field *field) { return field ? field->msgBGSys : nullptr; }
void *Field_GetMessagePrinter(Field *field) { return field ? field->msgBGSys : nullptr; }
FieldCamera *Field_GetCameraSystem(Field *field) { return field ? field->camera : nullptr; }
FieldNoGridMapper *Field_GetNoGridMapper(Field *field) { return field ? field->noGridMapper : nullptr; }
FieldLight *Field_GetLightSystem(Field *field) { return field ? field->light : nullptr; }
FieldFog *Field_GetFog(Field *field) { return field ? field->fog : nullptr; }
FieldFogCtrl *Field_GetFogCtrl(Field *field) { return field ? field->fogCtrl : nullptr; }
FieldWeather *Field_GetWeatherSystem(Field *field) { return field ? field->weather : nullptr; }
FldActSys *Field_GetActorSystem(Field *field) { return field ? field->actorSys : nullptr; }
GameSystem *Field_GetGameSystem(Field *field) { return field ? field->gameSystem : nullptr; }
HeapID Field_GetHeapID(Field *field) { return field ? field->heapId : (HeapID)0; }
BillboardActorSys *Field_GetEffectBillboardActor(Field *field) { return field ? field->effectBillboards : nullptr; }
BillboardActorSys *Field_GetWildEffectBillboardActor(Field *field) { return field ? field->wildEffectBillboards : nullptr; }
FieldG3DMapper *Field_GetG3DMapper(Field *field) { return field ? field->g3dMapper : nullptr; }
// Gives the controller's work data, not its function table; it is null before the controller is
// created and after the unload.
void *Field_GetController(Field *field) { return field ? field->ctrlWork : nullptr; }
void Field_SetController(Field *field, void *work) { field->ctrlWork = work; }
FieldPlayer *Field_GetPlayer(Field *field) { return field ? field->player : nullptr; }
BOOL Field_HasPlayer(Field *field) { return field->player != nullptr; }
FieldSubscreen *Field_GetSubscreen(Field *field) { return field ? field->subscreen : nullptr; }
// Without a field (its events and actors run alone) there are no parts.
FieldEffects *Field_GetFieldEffects(Field *field) { return field ? field->fieldEffects : nullptr; }
FieldG3DObjSystem *Field_GetG3DObjSys(Field *field) { return field ? field->g3dObjSys : nullptr; }
UnionEff *Field_GetUnionEff(Field *field) { return field ? field->unionEff : nullptr; }
EncSys *Field_GetEncountSystem(Field *field) { return field ? field->encount : nullptr; }
FieldPlaceName *Field_GetPlaceName(Field *field) { return field ? field->placeName : nullptr; }
FesGimmick *Field_GetFesGimmick(Field *field) { return field ? field->fesGimmick : nullptr; }
FieldAsyncProcManager *Field_GetAsyncProcMgr(Field *field) { return field ? field->asyncProcMgr : nullptr; }
FieldExpObj *Field_GetExpObjSystem(Field *field) { return field ? field->expObj : nullptr; }
QJL_TCBMgr *Field_GetTCBMgr(Field *field) { return field ? field->tcbMgr : nullptr; }
FieldTaskManager *Field_GetTaskManager(Field *field) { return field ? field->taskMgr : nullptr; }
// The main frame reads through this pointer each time, so the target must stay valid until it is
// replaced or the unload clears it. Null leaves playerPos as it is.
void Field_SetPlayerPosPtr(Field *field, VEC_Vec *pos) { field->playerPosSource = pos; }
MsgWin *Field_GetMoneyWin(Field *field) { return field ? (MsgWin *)field->moneyWin : nullptr; }
// Stores the window without freeing an earlier one; the unload deletes whichever is still set.
void Field_SetMoneyWin(Field *field, MsgWin *window) { field->moneyWin = window; }
FieldDayCare *Field_GetDayCare(Field *field) { return field ? field->dayCare : nullptr; }
AreaData *Field_GetAreaData(Field *field) { return field ? field->areaData : nullptr; }
FieldDispControl *FieldG2D_GetDispControl(Field *field) { return field->dispControl; }
u32 Field_GetRenderMode(Field *field) { return field ? field->renderMode : 0; }
void Field_SetRenderMode(Field *field, u32 mode) { field->renderMode = mode; }
Fld3DCi *Field_Get3DCi(Field *field) { return field ? field->cutIn : nullptr; }
EncEff *Field_GetEncEff(Field *field) { return field ? field->encEff : nullptr; }
FieldSkillMapEff *Field_GetSkillMapEff(Field *field) { return field ? field->skillMapEff : nullptr; }
FieldSceneArea *Field_GetSceneArea(Field *field) { return field ? field->sceneArea : nullptr; }
u32 Field_GetFadeFlag(Field *field) { return field ? field->fadeFlag : 0; }
void Field_SetFadeFlag(Field *field, u32 flag) { field->fadeFlag = flag; }
u32 Field_GetSeasonBannerOverdrawFlag(Field *field) { return field ? field->seasonBannerOverdraw : 0; }
void Field_SetSeasonBannerOverdrawFlag(Field *field, u32 flag) { field->seasonBannerOverdraw = flag; }
// While this is nonzero the main frame draws without updating, so whoever sets it must also clear
// it.
void Field_SetEffectRunningFlag(Field *field, u32 flag) { field->effectRunning = flag; }
void *Field_GetNDemoDataHandle(Field *field) { return field ? field->demoDataHandle : nullptr; }
void *Field_GetQuentaraRush(Field *field) { return field ? field->quentaraRush : nullptr; }
void Field_SetQuentaraRush(Field *field, void *work) { field->quentaraRush = work; }
FieldLensFlare *Field_GetLensFlare(Field *field) { return field ? field->lensFlare : nullptr; }
FieldColorPostFX *Field_GetColorPostFX(Field *field) { return &field->colorPostFX; }
FX_fx32 Field_GetActorYOffset(Field *field) { return field ? field->actorYOffset : 0; }
u16 Field_GetPlayerStateZoneID(Field *field) { return field ? field->zoneState.zone : 0; }
// A field without a controller table yet runs on the grid.
u32 Field_GetControllerTypeID(Field *field) { return field && field->ctrl ? field->ctrl->typeId : FIELD_CTRL_GRID; }

// ---------------------------------------------------------------- others

u32 Field_GetResolvedControllerTypeID(Field *field) {
  u32 type = field->ctrl->typeId;
  u32 v = type < FIELD_CTRL_TYPES ? sResolvedControllerTypes[type] : type;
  return v == FIELD_CTRL_HYBRID ? FieldmapCtrlHybrid_GetActiveTypeID(field) : v;
}

BOOL Field_IsEventRunning(Field *field) { return GSYS_GetEventRunningFlag(field->gameSystem); }

u8 Field_GetWeatherForZone(Field *field, u32 zone) { return (u8)(GetWeatherAll(field->gameSystem, zone) & 0xFF); }

u32 Field_GetDayPeriod(Field *field) { return GetRealTimeDayPeriod(GameSeason(field)); }

// Switches between walking and cycling. In any other state it returns FALSE and changes nothing.
BOOL Field_ToggleCycling(Field *field) {
  FieldPlayer *player = field->player;
  switch (FieldPlayer_GetExState(player)) {
  case EXSTATE_CYCLE: FieldPlayer_SetSpecialSeq(player, SPECIAL_SEQ_WALK); break;
  case EXSTATE_WALK:
    QJL_SndSEPlay(SE_CYCLE_ON);
    FieldPlayer_SetSpecialSeq(player, SPECIAL_SEQ_CYCLE);
    // Counted on mounting alone, so a ride on and off adds one.
    RecordAddOne((RecordBlock *)GameData_GetRecords(field->gameData), RECORD_CYCLE_RIDES);
    break;
  default: return FALSE;
  }
  // Takes the requested sequence one step at once, instead of leaving it for a later update.
  FieldPlayer_StepFormChange(player);
  return TRUE;
}

// Reduces the communication state to the kinds callers handle: 1, 2 and 5 pass through, and other
// nonzero kinds such as 3 become 2. With no communication the last number is reported if there was
// a network error, otherwise 0.
u32 Field_GetCommKind(GameCommSys *comm) {
  u32 kind = (u32)GameCommSys_BootCheck(comm);
  switch (kind) {
  case 1: case 2: case 5: return kind;
  case 0: return QJL_NetErrCheck() ? GameCommSys_GetLastCommNo(comm) : 0;
  default: return COMM_KIND_DEFAULT;
  }
}

// Meant to be called repeatedly: it asks for the exit and returns FALSE until communication has
// stopped. No request is made during a transition.
BOOL Field_CheckCommExit(GameCommSys *comm) {
  if (!GameCommSys_BootCheck(comm)) return TRUE;
  if (!GameCommSys_IsTransitioning(comm)) GameCommSys_ExitReq(comm);
  return FALSE;
}

// In these zones the spawn finish may wait for the sound load thread.
BOOL IsZoneTwoPassLoad(u32 zone) { return zone == 108 || zone == 143 || zone == 585; }

BOOL IsZoneShadowsEnabled(u32 zone) {
  // Zone 585 and the two zones that also count as union zones have no actor shadows, and neither
  // do 241 to 244.
  if (zone == 585 || zone == 150 || zone == 151) return FALSE;
  return !(zone >= 241 && zone <= 244);
}

// The first floor of either edition's endless tower.
BOOL IsZoneFirstMorvaneTowerOrLunvaneTreehollow(u32 zone) { return zone == 478 || zone == 479; }

// The one invalid case is a first value of 1 with a second above 1: {1, 2} is invalid, while {1,
// 1} and {2, 5} are valid.
BOOL CityState_IsCityValid(const u16 *state) { return !(state[0] == 1 && state[1] > 1); }

// {0, 5} is valid but not set, since the first value must be nonzero as well.
BOOL CityState_IsSet(const u16 *state) { return state[0] != 0 && CityState_IsCityValid(state); }

// ---------------------------------------------------------------- gimmick work

void *Field_AllocGimmickWorkBlock(Field *field, s32 owner, HeapID heap, u32 size) {
  // There is one block per field, so a second request gets null until the first is deleted. -1 is
  // refused because it marks a block without an owner.
  if (owner == -1 || field->gimmick.block) return nullptr;
  field->gimmick.block = QJL_HeapAlloc(heap, size, TRUE);
  field->gimmick.owner = owner;
  return field->gimmick.block;
}

void Field_DeleteGimmickWorkBlock(Field *field, s32 owner) {
  if (owner == -1) return;
  if (field->gimmick.block) QJL_HeapFree(field->gimmick.block);
  // Cleared along with the owner, so a repeated delete frees nothing and a new block can be
  // claimed.
  field->gimmick.block = nullptr;
  field->gimmick.owner = -1;
}

// With no block held the owner is -1, so asking with -1 gives TRUE.
BOOL Field_CheckGimmickWorkPassword(Field *field, s32 owner) { return field->gimmick.owner == owner; }

void *Field_GetGimmickWorkBlock(Field *field, s32 owner) {
  // Just the owner that claimed the block gets it; a gimmick with another number sees null and
  // cannot misread foreign data.
  if (owner == -1 || owner != field->gimmick.owner) return nullptr;
  return field->gimmick.block;
}

} // namespace QZ_NS
