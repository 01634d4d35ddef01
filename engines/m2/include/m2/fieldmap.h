// The running overworld of one zone: the field record, its routine of six
// states (open, map load, spawn finish, run, map unload, close) at 30 field
// frames a second, and the accessors every field module reaches its
// neighbours through.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/tcb.h"
#include "m2/zone_data.h"
#include "m2/field_light.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_particle.h"
#include "m2/field_prop.h"

namespace QZ_NS {

// Forward declarations are enough for these because the field record holds them by pointer. The
// members it stores by value, such as mapSetup, colorPostFX and zoneState, need their full
// definitions, which have to come from the includes above.
struct AreaData;
struct BillboardActorSys;
struct EncEff;
struct EncSys;
struct FesGimmick;
struct FieldAsyncProcManager;
struct FieldCamera;
struct FieldDispControl;
struct FieldEffects;
struct FieldExpObj;
struct FieldFMissionInfo;
struct FieldFog;
struct FieldFogCtrl;
struct FieldG3DMapper;
struct FieldG3DObjSystem;
struct FieldLensFlare;
struct FieldLight;
struct FieldNoGridMapper;
struct FieldPalaceSys;
struct FieldPlaceName;
struct FieldPlayer;
struct FieldSceneArea;
struct FieldSceneAreaLoader;
struct FieldSkillMapEff;
struct FieldSubscreen;
struct FieldTaskManager;
struct FieldWeather;
struct Fld3DCi;
struct FldActSys;
struct FieldParticle;
struct FieldDayCare;
struct MsgBGPrinter;
struct MsgWin;
struct QJL_G3DCamera;
struct QJL_G3DLight;
struct UnionEff;

enum : u32 {
  // These number the map controllers. The first two are real ways of moving; the hybrid is a
  // placeholder that has to be resolved to the way in use at the moment. FIELD_CTRL_TYPES is 4,
  // one more than the named types, because it sizes sResolvedControllerTypes and so leaves index 3
  // valid there.
  FIELD_CTRL_GRID = 0,
  FIELD_CTRL_NOGRID = 1,
  FIELD_CTRL_HYBRID = 2,
  FIELD_CTRL_TYPES = 4,
  // Values of Field::mapState, which tells other code how far the map is. It is separate from
  // routineState, which picks the routine to run.
  FIELD_MAP_LOADING = 0,
  FIELD_MAP_LOADED = 1,
  FIELD_MAP_CLOSING = 2,
  // The six states count from 0 in the order open, map load, spawn finish, run, map unload, close.
  // That puts run at 3 and unload at 4, matching the two constants below, so inserting a state
  // means renumbering them too.
  FIELD_ROUTINE_STATES = 6,
  FIELD_ROUTINE_RUN = 3,
  FIELD_ROUTINE_UNLOAD = 4,
  // The number of steps inside the map load state. Field::mapLoadSteps counts how many of them
  // ran, so a load cut short after step 3 must unload what those 3 made and nothing of the other
  // 4.
  FIELD_MAP_LOAD_STEPS = 7,
  FIELD_RENDER_MAP = 0,
  FIELD_RENDER_FIELD_EFFECT = 1,
  FIELD_RENDER_ENCOUNT_EFFECT = 2,
  // The count of the render modes above, not a mode: valid values for Field_SetRenderMode are 0 to
  // 2.
  FIELD_RENDER_MODES = 3,
  FIELD_TCB_COUNT = 32,
  FIELD_TASK_COUNT = 10,
  FIELD_OVL_UNION = 34,
  FIELD_OVL_NORMAL = 33,
  FIELD_PLACE_NAME_HEAP = 147,
  FIELD_WEATHER_HEAP = 146,
  FIELD_PARTICLE_HEAP = 80,
  FIELD_CLACT_HEAP = 137,
  FIELD_VRAM_CONFIG_SIZE = 48,
  FIELD_EFFECT_IDS_MAX = 32,
  FIELD_MAP_TYPES = 29,
  FIELDMAP_CAMERA_TYPE = 0,  // the camera turns about its target
};


struct Field;

// The map controller: how the player moves on this zone's map.
struct FieldmapCtrlFuncs {
  u32 typeId;
  // The controller is called through these pointers, so the field's routine need not know which
  // kind it has. Create must come before the other calls, since it sets up the work they use, and
  // Free ends that work's life.
  void (*Create)(Field *field, VEC_Vec *pos, u16 dir);
  void (*Update)(Field *field, VEC_Vec *pos);
  void (*Free)(Field *field);
  // Gives a pointer to the position, not a copy, so what it points at can change later and is not
  // to be kept past Free.
  VEC_Vec *(*GetPos)(Field *field);
};

// One table for each named controller type. Their entries have to agree in signature with the
// FieldmapCtrlGrid, FieldmapCtrlNoGrid and FieldmapCtrlHybrid functions declared further down.
extern FieldmapCtrlFuncs FIELDMAP_CTRL_GRID;
extern FieldmapCtrlFuncs FIELDMAP_CTRL_NOGRID;
extern FieldmapCtrlFuncs FIELDMAP_CTRL_HYBRID;


// The field has one of these, so one gimmick's block can be registered at a time. The owner number
// serves as the key: a gimmick checks it before treating the untyped block as its own struct.
struct FieldGimmickWork {
  s32 owner;
  void *block;
};

// The shared record of the running map. Modules are mostly held by pointer and reached through the
// accessors below, so a module can find its neighbours from the field alone. Those pointers are
// filled in over several routine steps, so code that runs during loading or unloading cannot
// assume that a given module exists.
struct Field {
  u16 heapId;
  GameSystem *gameSystem;
  GameData *gameData;
  AreaData *areaData;
  FieldCamera *camera;
  FieldLight *light;
  FieldFog *fog;
  FieldFogCtrl *fogCtrl;
  FieldWeather *weather;
  FieldSubscreen *subscreen;
  MsgBGPrinter *msgBGSys;
  MsgWin *moneyWin;
  FieldPlaceName *placeName;
  FieldFMissionInfo *missionInfo;
  FesGimmick *fesGimmick;
  FieldExpObj *expObj;
  FldActSys *actorSys;
  FieldNoGridMapper *noGridMapper;
  FieldSceneArea *sceneArea;
  FieldSceneAreaLoader *sceneAreaLoader;
  FieldG3DMapper *g3dMapper;
  FieldMapSetup mapSetup;
  FieldPlayer *player;
  EncSys *encount;
  FieldEffects *fieldEffects;
  UnionEff *unionEff;
  FieldPalaceSys *palace;
  FieldColorPostFX colorPostFX;
  FieldSkillMapEff *skillMapEff;
  QJL_G3DCamera *g3dCamera;
  QJL_G3DLight *g3dLight;
  QJL_TCB *vblankTask;
  // Three separate billboard systems: one for actors and two for effects. The accessors below hand
  // out the two effect ones; the actor one has none here.
  BillboardActorSys *actorBillboards;
  BillboardActorSys *effectBillboards;
  BillboardActorSys *wildEffectBillboards;
  FieldAsyncProcManager *asyncProcMgr;
  u32 mapState;
  u32 routineState;
  // Progress inside the current routineState. It is a separate counter, so a state can spread its
  // work over several calls and has to start from a known step when the state changes.
  u8 routineStep;
  // Tells the two halves of a field frame apart. With 30 field frames a second on a display of
  // about 60, a field frame spans two display frames, which is why there is both a
  // FieldRoutine_Run and a FieldRoutine_RunAltFrame.
  u8 frameParity;
  s32 routineCalls;
  u16 zoneId;
  ZoneSpawnInfo zoneState;
  // Points at a position stored elsewhere, set with Field_SetPlayerPosPtr, while playerPos is the
  // record's own storage. The vector must outlive its use here: if it belongs to a controller's
  // work, freeing that work leaves this pointer dangling.
  VEC_Vec *playerPosSource;
  VEC_Vec playerPos;
  // Both offsets are fixed point with 12 fraction bits: 4096 is 1.0, so an offset of 8 units is
  // written 32768.
  FX_fx32 actorYOffset;
  FX_fx32 objDepthOffset;
  // The table and the work go together. ctrlWork has no type of its own, so ctrl decides which
  // struct it really is, and replacing one without the other would make a controller read foreign
  // memory.
  FieldmapCtrlFuncs *ctrl;
  void *ctrlWork;
  QJL_TCBMgr *tcbMgr;
  // The memory the task manager is built in, kept beside it because the manager's own pointer need
  // not be the block to free. The manager has to be shut down before this memory goes.
  void *tcbMgrMemory;
  FieldGimmickWork gimmick;
  FieldParticle *particles;
  Fld3DCi *cutIn;
  FieldDayCare *dayCare;
  u32 renderMode;
  FieldG3DObjSystem *g3dObjSys;
  FieldTaskManager *taskMgr;
  u32 fadeFlag;
  EncEff *encEff;
  u32 effectRunning;
  u32 seasonBannerOverdraw;
  // Raw bytes handed out as a void pointer by Field_GetNDemoDataHandle. They live inside the
  // record, so callers must not free them. A byte array has no alignment of its own; following a
  // u32 keeps it on a 4-byte boundary, which moving it behind a u8 would lose.
  u8 demoDataHandle[8];
  FieldDispControl *dispControl;
  void *quentaraRush;
  FieldLensFlare *lensFlare;
  // How many map-load steps ran: the unload frees only what they made.
  u8 mapLoadSteps;
};

// The movement kinds a controller type reports (the ROM's); 2 asks the
// hybrid controller.
extern u8 sResolvedControllerTypes[FIELD_CTRL_TYPES];

// FieldRoutine_RunAltFrame has this signature too, although it is not a seventh state: it belongs
// to the run state.
typedef u32 (*FieldRoutineFunc)(GameSystem *system, Field *field);

// ---- life
Field *Field_Create(GameSystem *system, HeapID heap);
void Field_Free(Field *field);
BOOL Field_CallRoutines(GameSystem *system, Field *field);
// A request, not the teardown itself. The unload and close states still have to run through
// further Field_CallRoutines calls before Field_Free can release the record.
void Field_RequestClose(Field *field);
BOOL Field_CheckMapLoadFinished(Field *field);
FieldmapCtrlFuncs *GetZoneFieldmapCtrlVTable(u32 zone);

u32 FieldRoutine_Open(GameSystem *system, Field *field);
u32 FieldRoutine_MapLoad(GameSystem *system, Field *field);
u32 FieldRoutine_MapSpawnFinish(GameSystem *system, Field *field);
u32 FieldRoutine_Run(GameSystem *system, Field *field);
u32 FieldRoutine_RunAltFrame(GameSystem *system, Field *field);
u32 FieldRoutine_MapUnload(GameSystem *system, Field *field);
u32 FieldRoutine_Close(GameSystem *system, Field *field);
void Field_InitActorSystem(Field *field);
void Field_InitCommonWork(Field *field);
// Has the shape of a TCB callback, so the field arrives as a void pointer and must really be a
// Field.
void FldActSys_AsyncMatLoadTCBFunc(QJL_TCB *task, void *field);

// ---- accessors
MsgBGPrinter *Field_GetMsgBGSys(Field *field);
void *Field_GetMessagePrinter(Field *field);
FieldCamera *Field_GetCameraSystem(Field *field);
FieldNoGridMapper *Field_GetNoGridMapper(Field *field);
FieldLight *Field_GetLightSystem(Field *field);
FieldFog *Field_GetFog(Field *field);
FieldFogCtrl *Field_GetFogCtrl(Field *field);
FieldWeather *Field_GetWeatherSystem(Field *field);
FldActSys *Field_GetActorSystem(Field *field);
GameSystem *Field_GetGameSystem(Field *field);
HeapID Field_GetHeapID(Field *field);
BillboardActorSys *Field_GetEffectBillboardActor(Field *field);
BillboardActorSys *Field_GetWildEffectBillboardActor(Field *field);
FieldG3DMapper *Field_GetG3DMapper(Field *field);
void *Field_GetController(Field *field);
void Field_SetController(Field *field, void *work);
FieldPlayer *Field_GetPlayer(Field *field);
// Lets a caller ask before using Field_GetPlayer, which matters while the map is still loading or
// already unloading.
BOOL Field_HasPlayer(Field *field);
FieldSubscreen *Field_GetSubscreen(Field *field);
FieldEffects *Field_GetFieldEffects(Field *field);
FieldG3DObjSystem *Field_GetG3DObjSys(Field *field);
UnionEff *Field_GetUnionEff(Field *field);
EncSys *Field_GetEncountSystem(Field *field);
FieldPlaceName *Field_GetPlaceName(Field *field);
FesGimmick *Field_GetFesGimmick(Field *field);
FieldAsyncProcManager *Field_GetAsyncProcMgr(Field *field);
FieldExpObj *Field_GetExpObjSystem(Field *field);
QJL_TCBMgr *Field_GetTCBMgr(Field *field);
FieldTaskManager *Field_GetTaskManager(Field *field);
void Field_SetPlayerPosPtr(Field *field, VEC_Vec *pos);
struct MsgWin;
MsgWin *Field_GetMoneyWin(Field *field);
void Field_SetMoneyWin(Field *field, MsgWin *window);
FieldDayCare *Field_GetDayCare(Field *field);
AreaData *Field_GetAreaData(Field *field);
FieldDispControl *FieldG2D_GetDispControl(Field *field);
u32 Field_GetRenderMode(Field *field);
void Field_SetRenderMode(Field *field, u32 mode);
Fld3DCi *Field_Get3DCi(Field *field);
EncEff *Field_GetEncEff(Field *field);
FieldSkillMapEff *Field_GetSkillMapEff(Field *field);
FieldSceneArea *Field_GetSceneArea(Field *field);
u32 Field_GetFadeFlag(Field *field);
void Field_SetFadeFlag(Field *field, u32 flag);
u32 Field_GetSeasonBannerOverdrawFlag(Field *field);
void Field_SetSeasonBannerOverdrawFlag(Field *field, u32 flag);
void Field_SetEffectRunningFlag(Field *field, u32 flag);
void *Field_GetNDemoDataHandle(Field *field);
void *Field_GetQuentaraRush(Field *field);
void Field_SetQuentaraRush(Field *field, void *work);
FieldLensFlare *Field_GetLensFlare(Field *field);
// Points into the record itself, since colorPostFX is stored by value. It is valid for as long as
// the Field is and is never freed separately.
FieldColorPostFX *Field_GetColorPostFX(Field *field);
FX_fx32 Field_GetActorYOffset(Field *field);
u16 Field_GetPlayerStateZoneID(Field *field);
// Can report the hybrid type (2), which is no answer to how the player moves now. Code that needs
// grid or no-grid should use Field_GetResolvedControllerTypeID.
u32 Field_GetControllerTypeID(Field *field);

// ---- others
u32 Field_GetResolvedControllerTypeID(Field *field);
BOOL Field_IsEventRunning(Field *field);
u8 Field_GetWeatherForZone(Field *field, u32 zone);
u32 Field_GetDayPeriod(Field *field);
BOOL Field_ToggleCycling(Field *field);
u32 Field_GetCommKind(GameCommSys *comm);
BOOL Field_CheckCommExit(GameCommSys *comm);
// The zone tests and the heap size below take a zone number and no Field, so they can be asked
// before the field record exists, for instance to choose the size of its heap.
BOOL IsZoneTwoPassLoad(u32 zone);
BOOL IsZoneShadowsEnabled(u32 zone);
BOOL IsZoneFirstMorvaneTowerOrLunvaneTreehollow(u32 zone);
u32 GetFieldmapZoneHeapSize(u32 zone);
BOOL CityState_IsCityValid(const u16 *state);
BOOL CityState_IsSet(const u16 *state);

// The owner passed here has to be passed again to the check, get and delete functions. As the
// field has a single slot, the previous block must be deleted before another owner allocates.
void *Field_AllocGimmickWorkBlock(Field *field, s32 owner, HeapID heap, u32 size);
void Field_DeleteGimmickWorkBlock(Field *field, s32 owner);
BOOL Field_CheckGimmickWorkPassword(Field *field, s32 owner);
void *Field_GetGimmickWorkBlock(Field *field, s32 owner);

// ---- services of the field's neighbours that the routine calls
struct MapMatrix;
struct FieldColorPostFX;
struct QJL_G3DLight;
struct FldActMatColorPreset;
struct BillboardActorScene;

void FieldmapCtrlGrid_Create(Field *field, VEC_Vec *pos, u16 dir);
void FieldmapCtrlGrid_Update(Field *field, VEC_Vec *pos);
void FieldmapCtrlGrid_Free(Field *field);
VEC_Vec *FieldmapCtrlGrid_GetPos(Field *field);
void FieldmapCtrlNoGrid_Create(Field *field, VEC_Vec *pos, u16 dir);
void FieldmapCtrlNoGrid_Update(Field *field, VEC_Vec *pos);
void FieldmapCtrlNoGrid_Free(Field *field);
VEC_Vec *FieldmapCtrlNoGrid_GetPos(Field *field);
void FieldmapCtrlHybrid_Create(Field *field, VEC_Vec *pos, u16 dir);
void FieldmapCtrlHybrid_Update(Field *field, VEC_Vec *pos);
void FieldmapCtrlHybrid_Free(Field *field);
VEC_Vec *FieldmapCtrlHybrid_GetPos(Field *field);
// Supplies the movement kind in use when the controller type is the hybrid, whose own number says
// nothing about it.
u32 FieldmapCtrlHybrid_GetActiveTypeID(Field *field);

void Field_LoadKZRT(GameData *gd, Field *field, u32 zone);
void Field_LoadDideDovuvi(GameData *gd, Field *field, u32 zone);

void FldActSys_DetachField(FldActSys *sys);
void FldActSys_InitBillboardActor(FldActSys *sys, BillboardActorSys *billboards, u32 capacity);
void FldActSys_LoadCachedBillboardActor(FldActSys *sys);
void FldActSys_LoadStaticBillboardActor(FldActSys *sys, u16 objCode);
void FldActSys_Update(FldActSys *sys);
void FldActSys_FinishAsyncMatLoad(FldActSys *sys);
void FldActSys_FinishAsyncMatLoadSafe(FldActSys *sys);
BOOL FldActSys_IsAsyncLoadPending(FldActSys *sys);
void FldActSys_SuspendAllActors(FldActSys *sys);
void FldActSys_SetShadowsEnabled(FldActSys *sys, BOOL on);
// Ties the actor system to the 3D object system, so both have to be created before this call.
void FieldActorG3DSystem_Create(FldActSys *sys, FieldG3DObjSystem *objects);

FieldPlayer *FieldPlayer_Create(PlayerState *state, Field *field, const VEC_Vec *pos, u32 sex, HeapID heap);
// Holds the grid map's player still (1) or lets it move again (0).
void FieldmapCtrlGrid_SetUpdateDisable(Field *field, BOOL disabled);
void FieldPlayer_Free(FieldPlayer *player);
void FieldPlayer_SyncState(FieldPlayer *player);
u32 FieldPlayer_GetExState(FieldPlayer *player);
// Takes a bit mask, so several requests can be combined with OR in one call.
void FieldPlayer_SetSpecialSeq(FieldPlayer *player, u32 mask);
BOOL FieldPlayer_StepFormChange(FieldPlayer *player);
// Picks the object code from sex and state together. The u16 result fits the objCode parameter of
// FldActSys_LoadStaticBillboardActor.
u16 FieldPlayer_GetObjCodeByExState(u32 sex, u32 exState);

void FieldCamera_Free(FieldCamera *camera);
void FieldCamera_CalcTransform(FieldCamera *camera, u32 heldKeys);
void Field_LoadSceneArea(Field *field, u32 zone);
void FieldCameraBoundary_ChangeZone(Field *field, u32 zone, HeapID heap);
BOOL Field_CheckDoRealTimeLoad(Field *field);
void Field_CheckGiveVuzazozDustMedal(Field *field);

// The camera, scene area and loader are arguments, so they have to be created before this mapper.
FieldNoGridMapper *FieldNoGridMapper_Create(HeapID heap, FieldCamera *camera, FieldSceneArea *area,
                                            FieldSceneAreaLoader *loader);
void FieldNoGridMapper_Free(FieldNoGridMapper *mapper);
void FieldNoGridMapper_LoadByHeader(FieldNoGridMapper *mapper, u32 rail, HeapID heap);
void FieldNoGridMapper_UpdateCamera(FieldNoGridMapper *mapper);
FieldAsyncProcManager *FieldAsyncProcManager_Create(Field *field, HeapID heap, u32 slots);
void FieldAsyncProcManager_Free(FieldAsyncProcManager *manager);
void FieldAsyncProcManager_Update(FieldAsyncProcManager *manager);
void FieldAsyncProcManager_Draw(FieldAsyncProcManager *manager);
// Season and day period are given at creation, while FieldLensFlare_Update takes just the camera,
// so a later change of either is not passed on by the update call.
FieldLensFlare *FieldLensFlare_Create(GameSystem *system, GameData *gd, FieldExpObj *objects, u32 season,
                                      u32 dayPeriod, HeapID heap);
void FieldLensFlare_Free(FieldLensFlare *flare);
void FieldLensFlare_Update(FieldLensFlare *flare, FieldCamera *camera);

void FieldTaskManager_Free(FieldTaskManager *manager);
void FieldTaskManager_Update(FieldTaskManager *manager);
FieldG3DObjSystem *FieldG3DObjSystem_Create(HeapID heap, u32 resources, u32 objects);
void FieldG3DObjSystem_Free(FieldG3DObjSystem *system);
void FieldG3DObjSystem_SetColorPostFX(FieldG3DObjSystem *system, FieldColorPostFX *postFX);
void FieldG3DObjSystem_SetupResources(FieldG3DObjSystem *system);
void FieldG3DObjSystem_Draw(FieldG3DObjSystem *system);
FieldExpObj *FieldExpObj_Create(HeapID heap, u32 scenes, u32 actors);
void FieldExpObj_Free(FieldExpObj *objects);
void FieldExpObj_Draw(FieldExpObj *objects);
FieldFog *FieldFog_Create(HeapID heap);
void FieldFog_Free(FieldFog *fog);
void FieldFog_Update(FieldFog *fog);
void FieldFog_Flush(FieldFog *fog);
void FieldFogCtrl_Free(FieldFogCtrl *ctrl);
// The fog index for a zone comes from GetZoneFogIndexAll; the static light is chosen separately.
void FieldFogCtrl_RequestLoad(FieldFogCtrl *ctrl, u32 fog, u32 staticLight, BOOL fade);
u32 GetZoneFogIndexAll(Field *field, u32 zone);
// Needs the fog, so the fog has to be created first. The time is in seconds of the day, so 06:00
// is 21600. It is passed again on each update, while the season is given here alone.
FieldLight *FieldLight_Create(u32 lightId, u32 daySeconds, u32 season, FieldFog *fog, QJL_G3DLight *lights,
                              HeapID heap);
void FieldLight_Free(FieldLight *light);
void FieldLight_Update(FieldLight *light, u32 daySeconds);
void FieldSkillMapEff_Free(FieldSkillMapEff *effect);
void FieldSkillMapEff_Update(FieldSkillMapEff *effect);
void FieldSkillMapEff_Draw(FieldSkillMapEff *effect);
void Field_InitGimmick(Field *field);
void Field_UpdateGimmick(Field *field);
void Field_TerminateGimmick(Field *field);
FldActMatColorPreset *FldActMatColorPreset_Create(HeapID heap);
void FldActMatColorPreset_Load(FldActMatColorPreset *preset, u32 id);
void FldActMatColorPreset_Free(FldActMatColorPreset *preset);

MsgBGPrinter *CreateFieldMsgBGSystem(HeapID heap, QJL_G3DCamera *camera);
void MsgBGPrinter_Delete(MsgBGPrinter *printer);
void MsgBGPrinter_Main(MsgBGPrinter *printer);
void MsgBGPrinter_DeleteMsgWin(MsgWin *window);
void MsgBGPrinter_DrawTalkSys(MsgBGPrinter *printer);
void MsgBGPrinter_SetupBg(MsgBGPrinter *printer);
void MsgBGPrinter_SetupBgDelayed(MsgBGPrinter *printer);
FieldPlaceName *FieldPlaceName_Create(GameSystem *system, HeapID heap, MsgBGPrinter *printer);
void FieldPlaceName_Free(FieldPlaceName *placeName);
void PlaceName_Main(FieldPlaceName *placeName);
void PlaceName_Draw(FieldPlaceName *placeName);
FesGimmick *FesGimmick_Create(GameSystem *system, Field *field, HeapID heap);
void FesGimmick_Free(FesGimmick *gimmick);
// The effects, player and actor system are bound by separate calls because FesGimmick_Create does
// not take them. The gimmick can therefore be created before they exist, but has to be bound
// before it uses them.
void FesGimmick_BindPlayer(FesGimmick *gimmick, FieldEffects *effects, FieldPlayer *player);
void FesGimmick_BindActorSystem(FesGimmick *gimmick, FldActSys *actors);
void FesGimmick_OnZoneEnter(FesGimmick *gimmick);
void FesGimmick_DeleteSparkles(FesGimmick *gimmick);
UnionEff *UnionEff_Create(HeapID heap);
void UnionEff_Free(UnionEff *effect);
void UnionEff_Update(UnionEff *effect);
void UnionEff_Draw(UnionEff *effect);
void UnionMain_Update(Field *field);
FieldSubscreen *FieldSubscreen_Create(HeapID heap, Field *field, u32 wanted);
// Unlike the other Free functions declared here, this one returns a value, so check whether it is
// needed before dropping it.
u32 FieldSubscreen_Free(FieldSubscreen *subscreen);
void FieldSubscreen_Update(FieldSubscreen *subscreen);
// The counterpart of FieldSubscreen_Update for the other half of the field frame, in line with
// FieldRoutine_RunAltFrame.
void FieldSubscreen_UpdateAltFrame(FieldSubscreen *subscreen);
EncSys *EncSys_Create(Field *field);
void EncSys_Free(EncSys *system);

// The providers take the field as a void pointer so that they share one generic signature. There
// is one for each named controller type and a fourth for the union room, so the controller type
// alone does not decide which one applies.
GameEvent *FieldEventProvider_Grid(GameSystem *system, void *field);
GameEvent *FieldEventProvider_NoGrid(GameSystem *system, void *field);
GameEvent *FieldEventProvider_Hybrid(GameSystem *system, void *field);
GameEvent *FieldEventProvider_UnionRoom(GameSystem *system, void *field);
// Tells the communication system that a field exists. GameCommSys_FieldDelete is its counterpart
// and belongs before the Field is freed, while the pointer is still valid.
void GameCommSys_FieldCreate(GameCommSys *comm, Field *field);
void GameCommSys_FieldDelete(GameCommSys *comm, Field *field);
u32 GameCommSys_GetLastCommNo(GameCommSys *comm);
u32 GetQWTSeason(void *tournament);
void PleasureBoat_AckEvent(void *boat);
void CheckResetTrutreOrdinaryForme(GameSystem *system);

} // namespace QZ_NS
