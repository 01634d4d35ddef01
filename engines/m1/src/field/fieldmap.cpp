// The field record and its routine: six stages, each with a main-frame and an
// alternate-frame function, so the field's logic runs every other tick.
#include "m1/fieldmap.h"
#include "m1/resort.h"
#include "m1/enc_eff.h"
#include "m1/field_encount.h"
#include "m1/day_care.h"
#include "m1/field_daycare.h"
#include "m1/field_seamless.h"
#include "m1/field_exp_obj.h"
#include "m1/field_3d_cutin.h"
#include "m1/field_particle.h"
#include "m1/fieldmap_proc.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "fx/fx_trig.h"
#include "m1/area_data.h"
#include "m1/ev_time.h"
#include "m1/event_mapchange.h"
#include "m1/field_actor.h"
#include "m1/field_async_proc.h"
#include "m1/field_camera.h"
#include "m1/field_disp_control.h"
#include "m1/field_effects.h"
#include "m1/field_event_check.h"
#include "m1/field_g3d.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_fog.h"
#include "m1/field_light.h"
#include "m1/field_weather.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_palace_sys.h"
#include "m1/field_prop.h"
#include "m1/field_gimmick.h"
#include "m1/field_player.h"
#include "m1/player_info.h"
#include "m1/record.h"
#include "m1/rtc_cache.h"
#include "m1/place_name.h"
#include "m1/field_scene_area.h"
#include "m1/field_skill_map_eff.h"
#include "m1/field_subscreen.h"
#include "m1/field_status.h"
#include "m1/field_task.h"
#include "m1/fieldmap_ctrl.h"
#include "m1/fieldmap_ctrl_hybrid.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"
#include "m1/g3d_sys.h"
#include "m1/main.h"
#include "m1/map_matrix.h"
#include "m1/snd.h"
#include "m1/tcb.h"
#include "m1/vram.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// The field's VRAM banks and sprite character mappings: the wireless icon
// and the field's sprites count their characters by these mappings.
QZ_MACHDATA QJL_BGSysVRAMBanks FIELD_VRAM_BANKS;
QZ_ASSET(QZ_GAME_CODE, "fieldmap_FIELD_VRAM_BANKS", FIELD_VRAM_BANKS, "u32")
// The controllers' type ids as the field reads them.
QZ_MACHDATA static u8 fieldmap_sResolvedCtrlTypes[FIELDMAP_CTRL_TYPES];
// Readers index this table with a controller's typeId. An id of FIELDMAP_CTRL_TYPES or more skips
// the table and is used unchanged, so nothing reads past its end.
QZ_ASSET(QZ_GAME_CODE, "fieldmap_sResolvedCtrlTypes", fieldmap_sResolvedCtrlTypes, "u8")

namespace {

enum : u16 { CYCLING_ON_SE = 1375, RECORD_CYCLING_STARTS = 3 };

// The first three are what a stage function answers to Field_CallRoutines: AGAIN keeps the stage
// and flips the frame, NEXT moves to the following stage, END makes Field_CallRoutines return 1.
// The rest are sizes handed to the systems built while the field opens.
enum : int {
  FIELD_ROUTINE_AGAIN = 0,
  FIELD_ROUTINE_NEXT = 1,
  FIELD_ROUTINE_END = 2,
  FIELD_ASYNC_PROC_SLOTS = 32,
  FIELD_G3D_TEX_SLOTS = 3,
  FIELD_G3D_PLTT_SLOTS = 1,
  FIELD_G3D_GEOMETRY_BUFFER = 4096,
  FIELD_ACTOR_BILLBOARDS = 32,
  FIELD_TCB_TASKS = 32,
};

typedef int (*FieldRoutine)(Field *field);

// Opening takes one tick, as it returns NEXT at once. What it builds is released in
// FieldRoutine_Close and not in the map unload, so it is still there for the whole of loading,
// running and unloading.
int FieldRoutine_Open(Field *field) {
  QJL_BGSysSetVRAMBanks(&FIELD_VRAM_BANKS);
  FieldG2D_Init(field);
  // Linked texture and palette managers over 3 and 1 slots.
  QJL_G3DSysCreate(0, FIELD_G3D_TEX_SLOTS, 0, FIELD_G3D_PLTT_SLOTS, FIELD_G3D_GEOMETRY_BUFFER, field->heapId,
                   FieldG3D_InitCallback);
  FieldG3D_Init(field);
  // This makes the mapper only. The map itself comes in map load step 2 through
  // FieldG3DMapper_CreateMap, and the unload frees the map while the mapper stays until the close
  // stage.
  field->g3dMapper = FieldG3DMapper_Create(field->heapId, GameData_GetSeason(field->gameData));
  // From here on the callback may run at any vertical blank, before the display control and the
  // actor system exist, so it tests both for null.
  field->matTask = QJL_VBlankTCBAdd(FldActSys_AsyncMatLoadTCBFunc, field, 0);
  // The manager lives in memory that the field allocates for it, which is why two pointers are
  // kept and both have to be released.
  field->tcbMemory = QJL_HeapAllocate(field->heapId, QJL_TCBMgrCalcAllocSize(FIELD_TCB_TASKS), FALSE, __FILE_NAME__,
                                      __LINE__);
  field->tcbMgr = QJL_TCBMgrCreate(FIELD_TCB_TASKS, field->tcbMemory);
  field->tasks = FieldTaskManager_Create(FIELD_TASK_SLOTS, field->heapId);
  field->dispControl = FieldDispControl_Create(field->heapId);
  return FIELD_ROUTINE_NEXT;
}

// One step runs per tick, so loading is spread over FIELD_MAP_LOAD_STEPS ticks. Later steps use
// objects made by earlier ones, so a creation may only move to another step if everything it takes
// as an argument is already there.
int FieldRoutine_MapLoad(Field *field) {
  const u8 step = field->step;
  switch (step) {
    case 0:
      field->placeName = FieldPlaceName_Create(field->gsys, field->heapId, field->msgPrinter);
      field->skillMapEff =
          FieldSkillMapEff_Create(FieldStatus_GetFlashPerms(GameData_GetFieldStatus(field->gameData)), field->heapId);
      // The camera comes before the scene area, which takes it here, and before the no-grid
      // mapper, which takes both in step 1.
      field->camera = FieldCamera_Create((s32)GetZoneDefaultCameraIndex(field->openingZoneId), FIELD_CAMERA_TARGET_REL,
                                         field->g3dCamera, &field->playerPos, field->heapId);
      field->sceneArea = FieldSceneArea_Create(field->heapId, field->camera, field);
      field->sceneAreaLoader = FieldSceneAreaLoader_Create(field->heapId);
      break;
    case 1:
      field->noGridMapper = FieldNoGridMapper_Create(field->heapId, field->camera, field->sceneArea,
                                                     field->sceneAreaLoader);
      // The palace system supplies the luminance table that the props, the colour post effects,
      // the map and the effects are given below, so it is made before any of them.
      field->palace = FieldPalaceSys_Create(field->heapId, field->gsys, field, field->openingZoneId);
      // This fills field->mapSetup, which step 2 hands to FieldG3DMapper_CreateMap.
      SetupLoadZoneMapTypeData(field->openingZoneId, field->areaData, &field->mapSetup,
                               GetMapMatrixSystem(field->gameData));
      if (FieldPropSystem *props = FieldG3DMapper_GetBMSystem(field->g3dMapper))
        FieldPropSystem_LoadArea(props, field->openingZoneId, field->areaData,
                                 FieldPalaceSys_GetLuminanceTable(field->palace));
      FieldG3DObjSystem_SetColorPostFX(field->g3dObjSys, FieldPalaceSys_GetLuminanceTable(field->palace));
      Field_LoadVisitorTown(field->gameData, field);
      break;
    case 2:
      SetupZoneWarpArrivalGrid(&field->zoneState, field->openingZoneId, 0, 0, 0, field->playerPos.x,
                               field->playerPos.y, field->playerPos.z);
      FieldG3DMapper_CreateMap(field->g3dMapper, &field->mapSetup, FieldPalaceSys_GetLuminanceTable(field->palace));
      // A rail id of -1 means the zone has no rail, and then the no-grid mapper stays without a
      // loaded header.
      if (const s32 rail = GetRailIDForZone(field->openingZoneId); rail != -1)
        FieldNoGridMapper_LoadByHeader(field->noGridMapper, (u32)rail, field->heapId);
      field->objDepthOffset = GetObjectProjectionMatrixOffset(field->openingZoneId);
      FieldCameraBoundary_ChangeZone(field, field->openingZoneId, field->heapId);
      break;
    case 3:
      // Binding the actors passes on both mappers: the 3D one from the open stage and the no-grid
      // one from step 1.
      Field_InitActorSystem(field);
      field->effects = FieldEffects_Create(field, FIELD_EFFECT_HANDLES, field->heapId);
      FieldEffects_TCBManagerInit(field->effects, FIELD_EFFECT_TASKS);
      FieldEffects_SetLuminanceTable(field->effects, FieldPalaceSys_GetLuminanceTable(field->palace));
      // The count is capped, so a start list longer than FIELD_EFFECT_START_LIST_MAX loads only
      // its first entries.
      FieldEffects_Load(field->effects, FIELD_EFFECT_START_LIST.ids,
                        FIELD_EFFECT_START_LIST.count < FIELD_EFFECT_START_LIST_MAX ? FIELD_EFFECT_START_LIST.count
                                                                                    : FIELD_EFFECT_START_LIST_MAX);
      break;
    case 4: {
      PlayerState *state = GSYS_GetPlayerState(field->gsys);
      // A player who arrives cycling in a zone that forbids it is put on foot. This has to happen
      // before FieldPlayer_Create, which is given this state.
      if (FieldPlayerState_GetExState(state) == PLAYER_EXSTATE_CYCLING && !GetZoneFlagsEnableCycling(field->openingZoneId))
        SetPlayerSpecialState(state, PLAYER_EXSTATE_NONE);
      // The position starts from the player state and is then read back from the new player, so
      // the controller below gets the player's own world position.
      field->playerPos = state->pos;
      const u32 sex = getTrainerGender((const PlayerInfo *)GetGameDataPlayerInfo(field->gameData));
      field->player = FieldPlayer_Create(state, field, &field->playerPos, sex, field->heapId);
      FieldPlayer_GetWPos(field->player, &field->playerPos);
      // The controller needs field->player, since its create function fetches it. The no-grid one
      // also passes this same playerPos to FieldPlayer_GetRailWorldPos, so the mapper is told the
      // position only after the controller has had its turn.
      if (field->ctrl && field->ctrl->create)
        field->ctrl->create(field, &field->playerPos, (u16)PlayerState_CalcDirection(state));
      FieldG3DMapper_SetPlayerPos(field->g3dMapper, &field->playerPos);
      // This clears the gimmick block without freeing it, so it must come before
      // Field_InitGimmick. Run afterwards, it would drop a block the gimmick had just allocated.
      Field_InitCommonWork(field);
      field->expObj = FieldExpObj_Create(FIELD_EXPOBJ_RESOURCES, FIELD_EXPOBJ_ACTORS, field->heapId);
      Field_LoadEdgeColorTable(field->areaData, field->openingZoneId);
      // The order here follows the arguments: the light takes the fog, and the weather takes the
      // camera, the light, the fog and the fog control. The unload goes the other way round.
      field->fog = FieldFog_Create(field->heapId);
      field->fogCtrl = FieldFogCtrl_Create(field->heapId);
      FieldFogCtrl_RequestLoad(field->fogCtrl, GetZoneFogIndex(field->openingZoneId),
                               GetZoneStaticLightDataIndex(field->openingZoneId), 1);
      field->light = FieldLight_Create(AreaData_GetLightsID(field->areaData), RTC_ConvertDaySecondsCached(),
                                       GameData_GetSeason(field->gameData), field->fog, field->g3dLight,
                                       field->heapId);
      field->encountSystem = EncSys_Create(field);
      field->weather = FieldWeather_Create(field->camera, field->light, field->fog, field->fogCtrl,
                                           (FieldSnd *)GameData_GetFieldSoundSystem(field->gameData),
                                           GameData_GetSeason(field->gameData), FIELD_WEATHER_HEAP);
      FieldWeather_SetWeatherInit(field->weather, GetNowWeather(field->gameData));
      Field_InitGimmick(field);
      break;
    }
    case 5:
      // The unload writes the mode back only if this subscreen was made, so a close before this
      // step leaves the stored mode as it was.
      field->subscreen = FieldSubscreen_Create(field->heapId, field, GameData_GetSubscreenMode(field->gameData));
      break;
    // The label is tied to the step count because the return below moves on after exactly this
    // step. If the constant were raised, the steps between 5 and the last would fall to the
    // default and merely use up a tick.
    case FIELD_MAP_LOAD_STEPS - 1:
      field->asyncProcs = FieldAsyncProcManager_Create(field, field->heapId, FIELD_ASYNC_PROC_SLOTS);
      field->particles = FieldParticle_Create(FIELD_PARTICLE_HEAP);
      field->cutin = Fld3DCi_Create(field->heapId, field);
      field->encEff = EncEff_Create(field->heapId, field);
      field->dayCare = DayCare_Create(field->heapId, field,
                                      (DayCareSave *)getDaycareBlockAddress(GameData_GetSaveControl(field->gameData)));
      Field_LoadSceneArea(field, field->openingZoneId);
      break;
    default: break;
  }
  field->step++;
  field->renderMode = FIELD_RENDER_MAP;
  // The test uses the step saved on entry, since field->step has already been advanced.
  return step == FIELD_MAP_LOAD_STEPS - 1 ? FIELD_ROUTINE_NEXT : FIELD_ROUTINE_AGAIN;
}

// The link room and the link zones have their own provider; elsewhere the
// controller's type chooses.
static GameEventProvider ProviderOf(Field *field) {
  // This is the zone in the field's zone state, not openingZoneId, so map load step 2 must have
  // set it up before a provider is chosen.
  const u32 zone = Field_GetPlayerStateZoneID(field);
  if (GetZoneIsUnionRoom(zone) || IsZone150Or151(zone)) return FieldEventProvider_UnionRoom;
  const u32 type = field->ctrl ? field->ctrl->typeId : (u32)FIELDMAP_CTRL_TYPE_GRID;
  // A field without a controller table counts as grid. The result comes from the byte table and
  // not straight from typeId, and any value other than no-grid or hybrid also ends up with the
  // grid provider.
  switch (type < FIELDMAP_CTRL_TYPES ? fieldmap_sResolvedCtrlTypes[type] : type) {
    case FIELDMAP_CTRL_TYPE_NOGRID: return FieldEventProvider_NoGrid;
    case FIELDMAP_CTRL_TYPE_HYBRID: return FieldEventProvider_Hybrid;
    default: return FieldEventProvider_Grid;
  }
}

// Step 0 does one complete update and draw, sets step 1 and goes straight on to the checks below.
// If those have to wait, later ticks enter at step 1 and repeat only the checks.
int FieldRoutine_MapSpawnFinish(Field *field) {
  if (field->step == 0) {
    FieldG3DMapper_UpdateSync(field->g3dMapper);
    if (field->actorSystem) {
      FldActSys_Update(field->actorSystem);
      // Pending material loads are completed on the spot instead of being left to the vertical
      // blank task, which calls the same function.
      FldActSys_FinishAsyncMatLoadSafe(field->actorSystem);
      FldActSys_ForceFullSync(field->actorSystem);
    }
    FieldG3D_Update(field);
    // Both render phases run in this one tick. In the run stage the first belongs to the main
    // frame and the second to the alternate frame.
    FieldG3D_RenderPhase1(field);
    FieldG3D_RenderPhase2(field);
    FieldEffects_Update(field->effects);
    FieldAsyncProcManager_Update(field->asyncProcs);
    field->step = 1;
  } else if (field->step != 1) {
    return FIELD_ROUTINE_NEXT;
  }
  FieldStatus *status = GameData_GetFieldStatus(field->gameData);
  // A continued game in these zones needs their music's second part loaded.
  if (FieldStatus_CheckContinueFlag(status) && IsZoneTwoPassLoad(field->openingZoneId) && QJL_SndIsLoadThreadRunning())
    return FIELD_ROUTINE_AGAIN;
  if (FieldStatus_GetNewLoadFlag(status)) FieldStatus_SetNewLoadFlag(status, 0);
  // The flag is cleared only after the wait above has passed. Cleared earlier, it would let the
  // next tick through while the sound thread was still loading.
  FieldStatus_SetContinueFlag(status, 0);
  FieldG3DMapper_UpdateSync(field->g3dMapper);
  // The event provider is installed last, when everything from the load stages exists. The unload
  // takes it away again before it frees most of the field.
  GSYS_SetEventProvider(field->gsys, ProviderOf(field), field);
  // Field_CheckMapLoadFinished is true from this point until Field_RequestClose changes the state.
  field->mapState = FIELD_MAP_SPAWNED;
  GameData_Set30FPSMode(field->gameData, 1);
  return FIELD_ROUTINE_NEXT;
}

// The main frame of the running field. Each path returns AGAIN, so the stage never ends by itself
// and only Field_RequestClose leads out of it.
int FieldRoutine_Run(Field *field) {
  if (!GSYS_CheckNowEvent(field->gsys)) FieldStatus_SetBusyFlag(GameData_GetFieldStatus(field->gameData), 0);
  // While a save runs nothing of the field moves or draws.
  if (GameData_CheckEventsPaused(field->gameData)) return FIELD_ROUTINE_AGAIN;
  // A captured still covers the field: only the picture is drawn.
  if (field->effectRunning) {
    // Field_SetEffectRunningFlag must switch the flag off again before the player, actors, effects
    // and tasks get another update here.
    Field_RenderStart(field);
    return FIELD_ROUTINE_AGAIN;
  }
  Field_CheckDoRealTimeLoad(field);
  // During an event the controller and the event clock stand still, so key input does not move the
  // player, while actors, effects and drawing below go on.
  if (!GSYS_CheckNowEvent(field->gsys)) {
    if (field->ctrl && field->ctrl->update) field->ctrl->update(field, &field->playerPos);
    EvTime_Update(field->gameData);
  }
  if (field->placeName) PlaceName_Main((PlaceNameDisplay *)field->placeName);
  FieldSkillMapEff_Update(field->skillMapEff);
  if (field->player) FieldPlayer_SyncState(field->player);
  FieldSubscreen_Update(field->subscreen);
  if (field->actorSystem) FldActSys_Update(field->actorSystem);
  Field_UpdateGimmick(field);
  FieldEffects_Update(field->effects);
  FieldAsyncProcManager_Update(field->asyncProcs);
  // The source is the live position of the player's actor, set by the controller. Copying it after
  // the controller and the actors have been updated gives the mapper and the drawing this tick's
  // position.
  if (field->playerPosSrc) field->playerPos = *field->playerPosSrc;
  FieldG3DMapper_SetPlayerPos(field->g3dMapper, &field->playerPos);
  FieldG3D_Update(field);
  // Only the first render phase is started here. The alternate frame that follows does the second.
  Field_RenderStart(field);
  if (field->tcbMgr) QJL_TCBMgrUpdate(field->tcbMgr);
  FieldTaskManager_Update(field->tasks);
  return FIELD_ROUTINE_AGAIN;
}

// The game system skips its events every other tick in 30-per-second mode
// until this frame says the pair is done.
int FieldRoutine_RunAltFrame(Field *field) {
  // Only a paused game is tested here, not effectRunning. While a still covers the field, the
  // loaders, the subscreen and the second render phase therefore keep their turn.
  if (!GameData_CheckEventsPaused(field->gameData)) {
    FieldG3DMapper_CallAllLoaderUpdate(field->g3dMapper);
    FieldSubscreen_UpdateAltFrame(field->subscreen);
    if (field->placeName) PlaceName_Draw((PlaceNameDisplay *)field->placeName);
    FieldG3D_RenderPhase2(field);
  }
  // This stands outside the pause test because the pair of frames must be completed during a save
  // as well. Otherwise the game system would not be told that the skipped tick is over.
  GameData_ResetSkipFrame(field->gameData);
  return FIELD_ROUTINE_AGAIN;
}

// A close may come before spawn finish: what the map load has not made yet
// is still null and is left alone.
int FieldRoutine_MapUnload(Field *field) {
  // The whole unload takes one tick. It clears each pointer after freeing it, so getters and the
  // vertical blank task, which can still run until the close stage, find null instead of a freed
  // object.
  EncEff_Free(field->encEff);
  field->encEff = nullptr;
  Fld3DCi_Free(field->cutin);
  field->cutin = nullptr;
  FieldParticle_Free(field->particles);
  field->particles = nullptr;
  // The provider was given this field as its argument, so it is removed before the objects it
  // could ask the field for are gone.
  GSYS_SetEventProvider(field->gsys, nullptr, nullptr);
  // The player state is synced one last time here, while the player, its actor and the controller
  // all still exist.
  if (field->player) FieldPlayer_SyncState(field->player);
  if (field->asyncProcs) {
    FieldAsyncProcManager_Free(field->asyncProcs);
    field->asyncProcs = nullptr;
  }
  FieldPlaceName_Free((PlaceNameDisplay *)field->placeName);
  field->placeName = nullptr;
  // An end operation may still free its scene.
  Field_TerminateGimmick(field);
  FieldExpObj_Free(field->expObj);
  field->expObj = nullptr;
  // The next field opens with the panel this one left.
  if (field->subscreen) GameData_SetSubscreenMode(field->gameData, (u8)FieldSubscreen_Free(field->subscreen));
  field->subscreen = nullptr;
  EncSys_Free((EncSys *)field->encountSystem);
  field->encountSystem = nullptr;
  FieldEffects_Free(field->effects);
  field->effects = nullptr;
  // The weather was given the light, the fog and the fog control, so it goes first. The light goes
  // before the fog for the same reason.
  FieldWeather_Delete(field->weather);
  field->weather = nullptr;
  if (field->light) FieldLight_Free(field->light);
  field->light = nullptr;
  if (field->fogCtrl) FieldFogCtrl_Free(field->fogCtrl);
  if (field->fog) FieldFog_Free(field->fog);
  field->fogCtrl = nullptr;
  field->fog = nullptr;
  FieldPalaceSys_Free(field->palace);
  field->palace = nullptr;
  // The no-grid mapper was made with the loader, the scene area and the camera, and the scene area
  // with the camera, so they are released in that order.
  if (field->noGridMapper) FieldNoGridMapper_Free(field->noGridMapper);
  field->noGridMapper = nullptr;
  if (field->sceneAreaLoader) FreeFieldSceneAreaLoader(field->sceneAreaLoader);
  field->sceneAreaLoader = nullptr;
  if (field->sceneArea) FreeFieldSceneArea(field->sceneArea);
  field->sceneArea = nullptr;
  if (field->camera) FieldCamera_Free(field->camera);
  field->camera = nullptr;
  // The controller's free function releases its work but leaves the field's pointer set, so
  // Field_ResetController has to follow. This also precedes freeing the player, whose pointer the
  // no-grid work holds.
  if (field->controller && field->ctrl && field->ctrl->free) field->ctrl->free(field);
  Field_ResetController(field);
  // The pointer leads into the player's actor, so it is dropped before the actors are suspended
  // and the player is freed.
  field->playerPosSrc = nullptr;
  // The actor system belongs to the game data and outlives the field. It is only suspended and
  // detached here, not freed.
  Field_SuspendActorSystem(field);
  if (field->player) FieldPlayer_Free(field->player);
  field->player = nullptr;
  if (field->g3dMapper) FieldG3DMapper_FreeMap(field->g3dMapper);
  GameData_Set30FPSMode(field->gameData, 0);
  DayCare_Free(field->dayCare);
  field->dayCare = nullptr;
  FieldSkillMapEff_Free(field->skillMapEff);
  field->skillMapEff = nullptr;
  return FIELD_ROUTINE_NEXT;
}

// Releases what FieldRoutine_Open built. END then makes Field_CallRoutines return 1, after which
// only the record and its area data are left for Field_Free.
int FieldRoutine_Close(Field *field) {
  // The manager is deleted before the memory it was created in is freed.
  if (field->tcbMgr) QJL_TCBMgrDelete(field->tcbMgr);
  if (field->tcbMemory) QJL_HeapFree(field->tcbMemory);
  field->tcbMgr = nullptr;
  field->tcbMemory = nullptr;
  FieldDispControl_Free(field->dispControl);
  field->dispControl = nullptr;
  if (field->tasks) FieldTaskManager_Free(field->tasks);
  field->tasks = nullptr;
  // The task comes off the vertical blank list before the graphics are freed, because its callback
  // uses the field's 3D object system.
  if (field->matTask) QJL_TCBRemove(field->matTask);
  field->matTask = nullptr;
  if (field->g3dMapper) FieldG3DMapper_Free(field->g3dMapper);
  field->g3dMapper = nullptr;
  FieldG3D_Free(field);
  Field_FreeGraphicsSystems();
  return FIELD_ROUTINE_END;
}

}  // namespace

// Rows are indexed by stage and columns by field->alternate, so the rows must keep the order of
// the FIELD_STAGE_ values: FIELD_STAGE_MAP_UNLOAD has to be row 4. Only the run row has two
// different functions. The other stages do the same work on either frame.
QZ_MACHDATA static FieldRoutine FIELD_ROUTINES[FIELD_STAGES][2] = {
    {FieldRoutine_Open, FieldRoutine_Open},
    {FieldRoutine_MapLoad, FieldRoutine_MapLoad},
    {FieldRoutine_MapSpawnFinish, FieldRoutine_MapSpawnFinish},
    {FieldRoutine_Run, FieldRoutine_RunAltFrame},
    {FieldRoutine_MapUnload, FieldRoutine_MapUnload},
    {FieldRoutine_Close, FieldRoutine_Close},
};

// Fills in the record and loads the area data. Everything else is built by the stages, one call of
// Field_CallRoutines at a time.
Field *Field_Create(GSYS *gsys, HeapID heap) {
  auto *field = (Field *)QJL_HeapAllocate(heap, sizeof(Field), TRUE, __FILE_NAME__, __LINE__);
  field->heapId = heap;
  field->gsys = gsys;
  field->gameData = GSYS_GetGameData(gsys);
  field->stage = FIELD_STAGE_OPEN;
  field->mapState = FIELD_MAP_LOADING;
  field->openingZoneId = GSYS_GetPlayerState(gsys)->zoneId;
  field->areaData =
      AreaData_Create(heap, ZoneData_GetAreaID(field->openingZoneId), GameData_GetSeason(field->gameData));
  // The table is shared static data that the field only points to, so it is not freed with the
  // field.
  field->ctrl = GetZoneFieldmapCtrlVTable(field->openingZoneId);
  return field;
}

// Meant for after Field_CallRoutines has returned 1. It frees just the area data and the record,
// so anything the unload and close stages have not released would be lost.
void Field_Free(Field *field) {
  // The game system pointer is copied out first, since the record holding it is freed before the
  // last call.
  GSYS *gsys = field->gsys;
  AreaData_Free(field->areaData);
  QJL_HeapFree(field);
  GSYS_SetField(gsys, nullptr);
}

// Runs one tick of the current stage and returns 1 once the close stage is done, otherwise 0. In
// the run stage alternate goes 0, 1, 0, so FieldRoutine_Run and FieldRoutine_RunAltFrame take
// turns. NEXT resets step and alternate, so each stage starts at step 0 on its main frame.
int Field_CallRoutines(GSYS *, Field *field) {
  field->ticks++;
  switch (FIELD_ROUTINES[field->stage][field->alternate](field)) {
    case FIELD_ROUTINE_AGAIN:
      field->alternate ^= 1;
      return 0;
    case FIELD_ROUTINE_NEXT:
      field->stage++;
      field->step = 0;
      field->alternate = 0;
      return 0;
    default:
      return 1;
  }
}

// Jumps to the unload from whatever stage the field is in, and the close stage follows. When
// called from inside the run stage, the AGAIN that comes back still flips alternate to 1, which
// does no harm because both columns of the unload row hold the same function.
void Field_RequestClose(Field *field) {
  field->mapState = FIELD_MAP_CLOSING;
  field->stage = FIELD_STAGE_MAP_UNLOAD;
  field->step = 0;
  field->alternate = 0;
}

// True for zones 63, 140, 141 and 142. The spawn stage uses it to wait for the sound load thread
// when a game is continued.
BOOL IsZoneTwoPassLoad(u32 zone) { return zone == 63 || (zone >= 140 && zone <= 142); }

BOOL Field_CheckMapLoadFinished(Field *field) { return field->mapState == FIELD_MAP_SPAWNED; }

void *Field_GetMsgBGSys(Field *field) { return field->msgPrinter; }
void *Field_GetPlaceName(Field *field) { return field->placeName; }
// Unlike most getters here, this one accepts a null field. The pointer is also null until the last
// map load step and again after the unload.
Fld3DCi *Field_Get3DCi(Field *field) { return field ? field->cutin : nullptr; }

void Field_InitCommonWork(Field *field) {
  field->gimmickId = -1;
  field->gimmickWork = nullptr;
}

// The field holds one gimmick block at a time. An id of -1 or a block that already exists gives
// null and changes nothing, even if the id is the same, so the old block must be deleted first.
void *Field_AllocGimmickWorkBlock(Field *field, s32 id, HeapID heap, u32 size) {
  if (id == -1 || field->gimmickWork) return nullptr;
  field->gimmickId = id;
  field->gimmickWork = QJL_HeapAllocate(heap, size, TRUE, __FILE_NAME__, __LINE__);
  return field->gimmickWork;
}

// Any id but -1 releases the current block, whichever id it was allocated for.
void Field_DeleteGimmickWorkBlock(Field *field, s32 id) {
  if (id == -1) return;
  if (field->gimmickWork) QJL_HeapFree(field->gimmickWork);
  field->gimmickWork = nullptr;
  field->gimmickId = -1;
}

// The id must match the one the block was allocated with: with a block for id 5, asking for 7
// gives null. This keeps one gimmick from reading another's layout.
void *Field_GetGimmickWorkBlock(Field *field, s32 id) {
  return field && id != -1 && id == field->gimmickId ? field->gimmickWork : nullptr;
}
void *Field_GetEncountSystem(Field *field) { return field->encountSystem; }
void Field_SetEffectRunningFlag(Field *field, BOOL on) { field->effectRunning = on ? 1 : 0; }
BOOL Field_GetSeasonBannerOverdrawFlag(Field *field) { return field->seasonBannerOverdraw; }
void Field_SetSeasonBannerOverdrawFlag(Field *field, BOOL on) { field->seasonBannerOverdraw = on ? 1 : 0; }
u16 Field_GetPlayerStateZoneID(Field *field) { return field->zoneState.zone; }

u16 Field_GetHeapID(Field *field) { return field->heapId; }
GSYS *Field_GetGameSystem(Field *field) { return field->gsys; }
FieldAsyncProcManager *Field_GetAsyncProcMgr(Field *field) { return field->asyncProcs; }
FieldG3DMapper *Field_GetG3DMapper(Field *field) { return field->g3dMapper; }
FieldCamera *Field_GetCameraSystem(Field *field) { return field->camera; }
FieldSceneArea *Field_GetSceneArea(Field *field) { return field->sceneArea; }
FieldNoGridMapper *Field_GetNoGridMapper(Field *field) { return field->noGridMapper; }

// The controller table's type through the ROM's byte table; a hybrid map
// answers the mode its controller is in.
u32 Field_GetResolvedControllerTypeID(Field *field) {
  // Grid is the answer for a missing field or controller table, and below also for a hybrid map
  // whose controller has not been created yet or is already gone.
  if (!field || !field->ctrl) return FIELDMAP_CTRL_TYPE_GRID;
  const u32 type = field->ctrl->typeId;
  const u32 resolved = type < FIELDMAP_CTRL_TYPES ? fieldmap_sResolvedCtrlTypes[type] : type;
  if (resolved != FIELDMAP_CTRL_TYPE_HYBRID) return resolved;
  return field->controller ? FieldmapCtrlHybrid_GetActiveTypeID((FieldmapCtrlHybridWork *)field->controller)
                           : (u32)FIELDMAP_CTRL_TYPE_GRID;
}
FldActSys *Field_GetActorSystem(Field *field) { return field->actorSystem; }
// Gets a cycling player off the bicycle or a walking one on it; surfing
// and diving keep their form.
BOOL Field_ToggleCycling(Field *field) {
  FieldPlayer *player = Field_GetPlayer(field);
  if (!player) return FALSE;
  switch (FieldPlayer_GetExState(player)) {
    case PLAYER_EXSTATE_CYCLING:
      FieldPlayer_SetSpecialSeq(player, 1);
      break;
    case PLAYER_EXSTATE_NONE:
      QJL_SndSEPlay(CYCLING_ON_SE);
      FieldPlayer_SetSpecialSeq(player, 2);
      // Only getting on is counted. Getting off leaves the record alone.
      RecordAddOne(GameData_GetRecords(GSYS_GetGameData(Field_GetGameSystem(field))), RECORD_CYCLING_STARTS);
      break;
    default:
      return FALSE;
  }
  FieldPlayer_StepFormChange(player);
  return TRUE;
}

void Field_SetPlayerHidden(Field *field, BOOL hidden) {
  if (field->player) SetActorHidden(FieldPlayer_GetActor(field->player), hidden);
}
// The argument is compared as signed, so 0xFFFFFFFF matches a stored id of -1.
BOOL Field_CheckGimmickID(Field *field, u32 gimmick) {
  return GimmickState_GetID(GameData_GetGimmickState(field->gameData)) == (s32)gimmick;
}
FieldPlayer *Field_GetPlayer(Field *field) { return field->player; }
EncEff *Field_GetEncEff(Field *field) { return field ? field->encEff : nullptr; }
BOOL Field_HasPlayer(Field *field) { return field->player != nullptr; }
void *Field_GetController(Field *field) { return field->controller; }
// The earlier work is neither freed nor checked. A controller that is replaced must be released by
// its own free function first.
void Field_SetController(Field *field, void *work) { field->controller = work; }
void Field_ResetController(Field *field) { field->controller = nullptr; }
// The pointer is kept and read on each main frame, not copied once, so its target must stay alive
// until the unload clears it.
void Field_SetPlayerPosPtr(Field *field, const VEC_Vec *pos) { field->playerPosSrc = pos; }
FieldTaskManager *Field_GetTaskManager(Field *field) { return field->tasks; }
FieldEffects *Field_GetFieldEffects(Field *field) { return field->effects; }
BlActSys *Field_GetEffectBlAct(Field *field) { return field->effectBillboards; }
BlActSys *Field_GetWildEffectBlAct(Field *field) { return field->wildBillboards; }
FieldG3DObjSystem *Field_GetG3DObjSys(Field *field) { return field->g3dObjSys; }
QJL_TCBMgr *Field_GetTCBMgr(Field *field) { return field->tcbMgr; }

// False for zones 63, 150 and 151.
BOOL IsZoneShadowsEnabled(u32 zone) { return zone != 63 && !IsZone150Or151(zone); }

void Field_InitActorSystem(Field *field) {
  // The actor system comes from the game data and is lent to this field. Field_SuspendActorSystem
  // gives it back.
  FldActSys *sys = (FldActSys *)GameData_GetFldActSys(field->gameData);
  field->actorSystem = sys;
  FldActSys_AttachField(sys, field->heapId, field->gameData, field, field->g3dMapper, field->noGridMapper);
  FldActSys_InitBillboardActor(sys, field->actorBillboards, FIELD_ACTOR_BILLBOARDS);
  FldActSys_LoadCachedBillboardActor(sys);
  // In the link rooms the player is himself; elsewhere the world's owner.
  const u32 zone = field->openingZoneId;
  const u32 sex = GetZoneIsUnionRoom(zone) || IsZone150Or151(zone)
                      ? getTrainerGender((const PlayerInfo *)GetGameDataPlayerInfo(field->gameData))
                      : IntrudeField_GetBasePlayerGender(GSYS_GetGameCommSystem(field->gsys));
  FldActSys_LoadStaticBillboardActor(sys, FieldPlayer_GetObjCodeByExState(sex, PLAYER_EXSTATE_NONE));
  FieldActorG3DSystem_Create(sys, field->g3dObjSys);
  // The address of the camera's yaw is passed, not its present value. Without a camera it is null.
  FldActSys_InitDraw(sys, field->camera ? (const u16 *)&field->camera->viewYaw : nullptr);
  FldActSys_WakeUpAllActors(sys);
  FldActSys_SetShadowsEnabled(sys, IsZoneShadowsEnabled(field->openingZoneId));
}

// A close before map load step 3 finds no actor system bound.
void Field_SuspendActorSystem(Field *field) {
  if (!field->actorSystem) return;
  // The counterpart of FldActSys_WakeUpAllActors in Field_InitActorSystem. With the pointer
  // cleared afterwards, a second call does nothing.
  FldActSys_SuspendAllActors(field->actorSystem);
  FldActSys_DetachField(field->actorSystem);
  field->actorSystem = nullptr;
}
FieldSkillMapEff *Field_GetSkillMapEff(Field *field) { return field->skillMapEff; }
FieldExpObj *Field_GetExpObjSystem(Field *field) { return field->expObj; }
FieldSubscreen *Field_GetSubscreen(Field *field) { return field->subscreen; }
DayCare *Field_GetDayCare(Field *field) { return field ? field->dayCare : nullptr; }
FieldDispControl *FieldG2D_GetDispControl(Field *field) { return field->dispControl; }
u32 Field_GetFadeFlag(Field *field) { return field->fadeFlag; }
// The value is stored as given, while the effect and banner flags above are reduced to 0 or 1.
void Field_SetFadeFlag(Field *field, u32 on) { field->fadeFlag = on; }

void FldActSys_AsyncMatLoadTCBFunc(QJL_TCB *, void *work) {
  auto *field = (Field *)work;
  // While a cartridge transfer is enabled, material and resource setup is left out. The task stays
  // registered, so a later vertical blank takes it up. The display control is updated either way.
  if (!QJL_IRQCartDataTransferIsEnabled()) {
    if (field->actorSystem) FldActSys_FinishAsyncMatLoadSafe(field->actorSystem);
    FieldG3DObjSystem_SetupResources(field->g3dObjSys);
  }
  if (field->dispControl) FieldDispControl_Update(field->dispControl);
}
u32 Field_GetRenderMode(Field *field) { return field->renderMode; }
void Field_SetRenderMode(Field *field, u32 mode) { field->renderMode = mode; }

void Field_RenderStart(Field *field) {
  QJL_G3DSysResetGeometryCounter();
  if (field->camera) FieldCamera_CalcTransform(field->camera);
  // The offset depends on the camera's pitch, so it is worked out again for each drawing.
  field->actorYOffset = Field_CalcActorYOffset(field);
  FieldG3D_RenderPhase1(field);
}

// Fixed point with 4096 as 1.0: the result is 4 * |cos(pitch)| - 4, held at -2 or above. A cosine
// of 4096 gives 0, 3072 gives 12288 - 16384 = -4096, and 2048 gives -8192, where the floor begins.
// Without a camera the offset is 0.
FX_fx32 Field_CalcActorYOffset(Field *field) {
  if (!field->camera) return 0;
  const FX_fx32 c = FX_CosIdx((u16)field->camera->viewPitch);
  const FX_fx32 offset = (c < 0 ? -c : c) * 4 - 4 * 4096;
  return offset < -2 * 4096 ? -2 * 4096 : offset;
}

}  // namespace QZ_NS
