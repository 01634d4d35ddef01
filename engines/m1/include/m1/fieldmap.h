// The field: the record that owns the overworld while it is on screen, made
// by the field's process and driven by it once a tick.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/fieldmap_ctrl.h"
#include "m1/heap.h"
#include "m1/player_save.h"

namespace QZ_NS {

struct GSYS;
struct GameData;
struct FieldmapCtrlFuncs;
struct FieldAsyncProcManager;
struct FieldG3DMapper;
struct AreaData;
struct BlActSys;
struct QJL_G3DCamera;
struct QJL_G3DLight;
struct FieldG3DObjSystem;
struct QJL_TCBMgr;
struct FieldTaskManager;
struct FieldCamera;
struct FieldSceneArea;
struct FieldNoGridMapper;
struct FieldSceneAreaLoader;
struct FldActSys;
struct FieldPlayer;
struct GameCommSys;
struct FieldFogCtrl;
struct FieldWeather;
struct FieldPalaceSys;
struct FieldFog;
struct FieldLight;
struct FieldEffects;
struct FieldExpObj;
struct FieldParticle;
struct FieldSkillMapEff;
struct Fld3DCi;
struct UnionEff;
struct FieldDispControl;
struct FieldSubscreen;
struct DayCare;
struct QJL_TCB;
struct EncEff;

enum : u32 {
  FIELD_MAP_LOADING = 0,
  FIELD_MAP_SPAWNED = 1,
  FIELD_MAP_CLOSING = 2,
  FIELD_STAGE_OPEN = 0,
  FIELD_STAGE_MAP_LOAD = 1,
  FIELD_STAGE_SPAWN_FINISH = 2,
  FIELD_STAGE_RUN = 3,
  FIELD_STAGE_MAP_UNLOAD = 4,
  FIELD_STAGE_CLOSE = 5,
  FIELD_STAGES = 6,
  FIELD_MAP_LOAD_STEPS = 7,
};

// Sub-systems not made yet are null; the unload frees only those that exist.
struct Field {
  u16 heapId;
  GSYS *gsys;
  GameData *gameData;
  FieldAsyncProcManager *asyncProcs;
  u32 mapState;
  u32 stage;
  u8 step;
  u8 alternate;
  s32 ticks;
  u16 openingZoneId;
  const FieldmapCtrlFuncs *ctrl;
  AreaData *areaData;
  FieldG3DMapper *g3dMapper;
  FieldCamera *camera;
  FieldSceneArea *sceneArea;
  FieldSceneAreaLoader *sceneAreaLoader;
  FieldNoGridMapper *noGridMapper;
  FieldMapSetup mapSetup;
  VEC_Vec playerPos;
  u32 renderMode;
  FX_fx32 objDepthOffset;
  FX_fx32 actorYOffset;
  QJL_G3DCamera *g3dCamera;
  QJL_G3DLight *g3dLight;
  BlActSys *actorBillboards, *effectBillboards, *wildBillboards;
  FieldG3DObjSystem *g3dObjSys;
  FieldTaskManager *tasks;
  QJL_TCBMgr *tcbMgr;  // the field's plain tasks, over tcbMemory
  void *tcbMemory;
  FldActSys *actorSystem;  // the game data's, bound from map load step 3 to map unload
  FieldPlayer *player;
  void *controller;              // the map controller's work
  const VEC_Vec *playerPosSrc;   // where the player's position is read each frame
  void *msgPrinter;              // the message printer, none until its unit is built
  void *placeName;               // the place-name banner
  void *encountSystem;           // the wild encounters' EncSys
  FieldFogCtrl *fogCtrl;         // none until the fog is built
  FieldWeather *weather;         // none until the weather is built
  FieldPalaceSys *palace;        // the shared forest's grey filter
  // Drawn by the render phases; each none until its unit is built.
  FieldFog *fog;
  FieldLight *light;
  FieldEffects *effects;
  FieldExpObj *expObj;
  FieldParticle *particles;      // from map load step 6 to the unload
  FieldSkillMapEff *skillMapEff;
  Fld3DCi *cutin;
  UnionEff *unionEff;            // the link room and the link zones only
  ZoneSpawnInfo zoneState;       // the current zone and the last player position seen
  u8 effectRunning;              // a still picture stands in for the field
  u8 seasonBannerOverdraw;
  u32 fadeFlag;                  // set while a field fade runs
  FieldDispControl *dispControl; // applied at the V-blank
  QJL_TCB *matTask;              // the field's V-blank task
  FieldSubscreen *subscreen;     // the lower screen, from map load step 5 to the unload
  EncEff *encEff;                // the encounter effect runner, from map load step 6 to the unload
  DayCare *dayCare;              // over the day-care block, from map load step 6 to the unload
  s32 gimmickId;                 // the zone gimmick's work block and its id, -1 unused
  void *gimmickWork;
};

Field *Field_Create(GSYS *gsys, HeapID heap);
void Field_Free(Field *field);
// 1 once the routine has finished, else 0.
int Field_CallRoutines(GSYS *gsys, Field *field);
// From the next tick on the routine unloads the map, whatever stage it is in.
void Field_RequestClose(Field *field);
BOOL Field_CheckMapLoadFinished(Field *field);
// Zones whose music loads in two passes; a continue waits for the second.
BOOL IsZoneTwoPassLoad(u32 zone);

u16 Field_GetHeapID(Field *field);
void *Field_GetMsgBGSys(Field *field);
void *Field_GetPlaceName(Field *field);
void Field_SetEffectRunningFlag(Field *field, BOOL on);
BOOL Field_GetSeasonBannerOverdrawFlag(Field *field);
void Field_SetSeasonBannerOverdrawFlag(Field *field, BOOL on);
// The current zone, which follows the player across the matrix.
u16 Field_GetPlayerStateZoneID(Field *field);
// 1 when the player's walk swapped the zone in place this frame.
BOOL Field_CheckDoRealTimeLoad(Field *field);
GSYS *Field_GetGameSystem(Field *field);
FieldAsyncProcManager *Field_GetAsyncProcMgr(Field *field);
FieldG3DMapper *Field_GetG3DMapper(Field *field);
FieldCamera *Field_GetCameraSystem(Field *field);
FieldSceneArea *Field_GetSceneArea(Field *field);
FieldNoGridMapper *Field_GetNoGridMapper(Field *field);
FldActSys *Field_GetActorSystem(Field *field);
FieldEffects *Field_GetFieldEffects(Field *field);
BlActSys *Field_GetEffectBlAct(Field *field);
BlActSys *Field_GetWildEffectBlAct(Field *field);
FieldG3DObjSystem *Field_GetG3DObjSys(Field *field);
QJL_TCBMgr *Field_GetTCBMgr(Field *field);
FieldPlayer *Field_GetPlayer(Field *field);
EncEff *Field_GetEncEff(Field *field);
Fld3DCi *Field_Get3DCi(Field *field);
BOOL Field_HasPlayer(Field *field);
void *Field_GetController(Field *field);
void Field_SetController(Field *field, void *work);
void Field_ResetController(Field *field);
void Field_SetPlayerPosPtr(Field *field, const VEC_Vec *pos);
// Binds the game data's actors to the field and starts their drawing.
void Field_InitActorSystem(Field *field);
// Suspends the actors and unbinds them from the field.
void Field_SuspendActorSystem(Field *field);
// Shadows are off in zone 63 and the two link zones.
BOOL IsZoneShadowsEnabled(u32 zone);
// 0 grid, 1 rail only, 2 hybrid: the controller table's type as it stands now.
u32 Field_GetResolvedControllerTypeID(Field *field);
// Hides or shows the player's actor.
void Field_SetPlayerHidden(Field *field, BOOL hidden);
// Whether the player got on or off the bicycle.
BOOL Field_ToggleCycling(Field *field);
// 1 when the saved zone gimmick is this one.
BOOL Field_CheckGimmickID(Field *field, u32 gimmick);
// The one zone-gimmick work block: a cleared block of `size` from `heap`
// for gimmick `id`, none for id -1 or while a block exists.
void *Field_AllocGimmickWorkBlock(Field *field, s32 id, HeapID heap, u32 size);
// Frees the block whatever gimmick asks, unless the id is -1.
void Field_DeleteGimmickWorkBlock(Field *field, s32 id);
// The zone gimmick's work block when the field's block has this id, else null.
void *Field_GetGimmickWorkBlock(Field *field, s32 id);
// Marks the gimmick work block unused.
void Field_InitCommonWork(Field *field);
// The Keslaeka gym's switch `sw` (0-2) set to `state`: its rail lines on and off.
void GymKeslaeka_ApplySwitch(Field *field, u32 sw, u32 state);
FieldSkillMapEff *Field_GetSkillMapEff(Field *field);
FieldExpObj *Field_GetExpObjSystem(Field *field);
FieldSubscreen *Field_GetSubscreen(Field *field);
DayCare *Field_GetDayCare(Field *field);
FieldDispControl *FieldG2D_GetDispControl(Field *field);
u32 Field_GetFadeFlag(Field *field);
void Field_SetFadeFlag(Field *field, u32 on);
// The field's V-blank: the actors' pending material load and the 3D
// objects' pending resources (unless the card is transferring), then the
// display requests.
void FldActSys_AsyncMatLoadTCBFunc(QJL_TCB *task, void *work);
u32 Field_GetRenderMode(Field *field);
void Field_SetRenderMode(Field *field, u32 mode);
void Field_RenderStart(Field *field);
// The actors' vertical draw offset for the camera's view pitch.
FX_fx32 Field_CalcActorYOffset(Field *field);
// The gender of the player whose world this is, in an intrude session.
u32 IntrudeField_GetBasePlayerGender(GameCommSys *comm);

}  // namespace QZ_NS
