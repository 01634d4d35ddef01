// The field's weather: a system per field that shows one weather at a time
// from its overlay and changes it in sequence or by a crossfade, and the
// weather task that loads one weather and steps its stage functions, with
// the particles, spawner, fog, light, billboard, camera and sound helpers
// those functions use.
#pragma once
#include "m1/field_3d_bg.h"
#include "m1/cl_act.h"
#include "m1/tcb.h"

namespace QZ_NS {

// The field's parts a weather reads and changes.
struct FieldCamera;
struct FieldFog;
struct FieldFogCtrl;
struct FieldLight;
struct FieldSnd;

struct FieldWeather;
struct WeatherTask;

// Valid ids are 0 to 14, the entries of WEATHER_DESCRIPTORS. WEATHER_ID_NONE lies far outside that
// range and must be ruled out before an id is used as an index.
enum : u16 { WEATHER_ID_COUNT = 15, WEATHER_ID_NONE = 0xFFFF };

enum : u32 {
  WEATHER_PARTICLE_MAX = 32,
  WEATHER_PARTICLE_WORK_SIZE = 80,
  WEATHER_BILLBOARD_COUNT = 2,
  // One more than WTS_FREE (12), the last state; a state added below has to raise it.
  WEATHER_TASK_STATE_COUNT = 13,
  WEATHER_SPRITE_UNIT_SIZE = 64,
  WEATHER_SPRITE_UNIT_PRIORITY = 8,
  WEATHER_UPLOAD_TASK_PRIORITY = 64,
  WEATHER_BILLBOARD_POLY_ID = 32,
  WEATHER_LIGHT_FRAMES = 60,
};

// The stage argument: the weather alone, or beside another during a
// crossfade (it then leaves fog and light to the other).
enum : u32 { WEATHER_STAGE_ALONE = 1, WEATHER_STAGE_BESIDE = 2 };

enum : s32 { WEATHER_FOG_FAR = 0x7FDF };

// Phases of WeatherTask_GetStagePhase.
enum : u32 { WEATHER_PHASE_STOPPED = 0, WEATHER_PHASE_LOADING = 1, WEATHER_PHASE_ENDING = 4, WEATHER_PHASE_FREEING = 5 };

// States 5 to 11 stand in the same order as the seven stage functions of WeatherDesc, from init to
// exit: WTS_MAIN (8) is the fourth of them and main is the fourth pointer. Keep both orders in
// step.
enum : u8 {
  WTS_NONE = 0,
  WTS_LOAD_ONCE = 1,
  WTS_LOAD_RESOURCES = 2,
  WTS_LOAD_BILLBOARDS = 3,
  WTS_LOAD_PARTICLES = 4,
  WTS_INIT = 5,
  WTS_FADE_IN = 6,
  WTS_INIT_NO_FADE = 7,
  WTS_MAIN = 8,
  WTS_INIT_FADE_OUT = 9,
  WTS_FADE_OUT = 10,
  WTS_EXIT = 11,
  WTS_FREE = 12,
};

enum : u16 { WEATHER_SE_OFF = 0, WEATHER_SE_PLAYING = 1, WEATHER_SE_WAITING = 2 };

struct WeatherParticle {
  WeatherTask *task;
  ClActor *actor;
  // Raw bytes for the weather's own data on one particle, reached through
  // WeatherTask_GetParticleWork. A struct laid over them must fit in 80 bytes, since prev and next
  // follow directly and would be overwritten.
  u8 work[WEATHER_PARTICLE_WORK_SIZE];
  // As null marks a free slot, a particle in use needs a non-null prev even when it is the first
  // of the list.
  WeatherParticle *prev;  // null: free
  WeatherParticle *next;
};

typedef BOOL (*WeatherStageFunc)(WeatherTask *wt, u32 stageArg, HeapID heap);
typedef void (*WeatherMoveFunc)(WeatherParticle *particle);
// The spawner's emission; the timer step passes its argument, the spawner
// step 0.
typedef void (*WeatherEmitFunc)(WeatherTask *wt, s32 value, HeapID heap, u32 argument);
// Argument comes before group here, while WeatherTask_PrewarmParticles takes group before
// argument. All are u32, so a swapped pair compiles without a warning.
typedef void (*WeatherPrewarmFunc)(WeatherTask *wt, u32 count, u32 argument, u32 group);

// One weather as its overlay lays it out (112 bytes).
struct WeatherDesc {
  u16 archive;
  u16 hasSprites;
  u16 billboardCount;
  u16 charFile, plttFile, cellFile, animFile;
  Field3DBGTexSetup billboards[WEATHER_BILLBOARD_COUNT];
  u32 workSize;
  // Fills the 4 bytes that bring the 8-byte function pointers to an aligned offset: workSize sits
  // at 40, this at 44, init at 48.
  u32 pad;
  WeatherStageFunc init, fadeIn, initNoFade, main, initFadeOut, fadeOut, exit;
  WeatherMoveFunc move;
};
// The eight pointers take 64 bytes from offset 48, which gives 112. The descriptors follow the
// overlays' layout, so a field added or widened would shift what comes after it.
static_assert(sizeof(WeatherDesc) == 112, "a weather descriptor");

struct WeatherOverlayEntry {
  WeatherDesc *desc;
  u32 overlay;
};
// An 8-byte pointer, the 4-byte overlay number and 4 bytes of tail padding.
static_assert(sizeof(WeatherOverlayEntry) == 16, "a weather's overlay entry");

struct WeatherSpawner {
  WeatherTask *task;
  // Unsigned, while targetValue is signed 16-bit: a value above 32767 could not be matched by a
  // target.
  u16 value;
  s16 timer;
  s16 interval;
  s16 ticks;
  s16 targetValue;
  s16 targetInterval;
  s16 intervalStep;
  s16 ticksPerStep;
  s32 valueStep;
  WeatherEmitFunc emit;
};

struct WeatherTask {
  ClActUnit *unit;
  FieldCamera *camera;
  FieldLight *light;
  FieldFog *fog;
  FieldFogCtrl *fogCtrl;
  FieldWeather *owner;
  FieldSnd *sound;
  u16 season;
  // Borrowed, not a copy: the descriptor and the overlay code its functions lie in must stay
  // loaded until the task has stopped.
  const WeatherDesc *desc;
  // A faded start alone gives 0x11, one beside another weather without a fade 0x02. The stage
  // argument must stay below 16 to keep clear of the flag.
  u8 mode;  // fade flag << 4 | stage argument
  u8 loadMode;
  u8 state;
  u8 started;
  u8 spritesLoaded;
  u16 charSlot, plttSlot, cellSlot;
  QJL_ArcTool *arc;
  u8 billboardInUse[WEATHER_BILLBOARD_COUNT];
  void *work;
  u16 seState;
  u16 seId;
  u8 seViaAmbience;
  WeatherSpawner spawner;
  s32 savedTargetX, savedTargetZ;
  // The pool is part of the task: 32 particles of 112 bytes, 3584 in all. Particles and spawner
  // point back to the task and the particles to each other, so a WeatherTask can't be copied or
  // moved as plain memory.
  WeatherParticle particles[WEATHER_PARTICLE_MAX];
  WeatherParticle *first;
  s32 particleCount;
  u8 fogQueued;
  // Narrower than the u32 arguments of WeatherTask_ChangeFog: a queued shift must fit in 0 to 255
  // and a queued frame count in 0 to 65535.
  u8 fogQueuedShift;
  u16 fogQueuedFrames;
  s32 fogQueuedOffset;
};

struct FieldWeather {
  Field3DBG *billboards[WEATHER_BILLBOARD_COUNT];
  u16 transitionMode;  // 0 sequential, 1 crossfade
  u16 changeState;     // 0 idle
  u16 current;
  u16 next;
  u16 ambience;
  u16 pending;
  ClActUnit *unit;
  ClActRenderer *renderer;
  // Both slots are in use only during a crossfade; a sequential change makes do with slot 0.
  WeatherTask *tasks[2];  // 0 the running weather, 1 the incoming one of a crossfade
  s32 overlay;
  QJL_TCB *uploadTask;
};

// ---- the system
FieldWeather *FieldWeather_Create(FieldCamera *camera, FieldLight *light, FieldFog *fog, FieldFogCtrl *fogCtrl,
                                  FieldSnd *sound, u32 season, HeapID heap);
void FieldWeather_Delete(FieldWeather *weather);
void FieldWeather_SetWeatherInit(FieldWeather *weather, u32 id);
// Ids come in as u32 but are kept as u16, so pass WEATHER_ID_NONE for no weather and not -1, which
// would not compare equal to it.
BOOL FieldWeather_RequestChange(FieldWeather *weather, u32 id);
BOOL FieldWeather_StartTransition(FieldWeather *weather, u32 id);
void FieldWeather_RequestChangeNoAmbience(FieldWeather *weather, u32 id);
void FieldWeather_Update(FieldWeather *weather, HeapID heap);
void FieldWeather_UpdateSequential(FieldWeather *weather, HeapID heap);
void FieldWeather_UpdateCrossfade(FieldWeather *weather, HeapID heap);
void FieldWeather_Draw(FieldWeather *weather);
BOOL FieldWeather_IsTaskActive(FieldWeather *weather);
u16 FieldWeather_GetWeatherId(FieldWeather *weather);
void FieldWeather_LoadOverlay(FieldWeather *weather, u32 id);
void FieldWeather_UnloadOverlay(FieldWeather *weather);
void FieldWeather_UploadBillboardTask(QJL_TCB *task, void *work);
u16 FieldWeather_GetTransitionMode(u32 current, u32 next);

// ---- the task's life cycle
WeatherTask *WeatherTask_Create(ClActUnit *unit, FieldCamera *camera, FieldLight *light, FieldFog *fog,
                                FieldFogCtrl *fogCtrl, FieldWeather *owner, FieldSnd *sound, u32 season, HeapID heap);
void WeatherTask_Delete(WeatherTask *wt);
void WeatherTask_Start(WeatherTask *wt, const WeatherDesc *desc, u32 loadMode, BOOL fade, u32 stageArg,
                       BOOL useAmbience);
void WeatherTask_RequestEnd(WeatherTask *wt, BOOL fade, u32 stageArg);
void WeatherTask_ForceEnd(WeatherTask *wt);
void WeatherTask_Update(WeatherTask *wt, HeapID heap);
u32 WeatherTask_GetPhase(const WeatherTask *wt);
// Takes a WTS state, not a task, and the phases are numbered differently: WTS_LOAD_PARTICLES is 4,
// and so is WEATHER_PHASE_ENDING. Never compare a state with a phase.
u8 WeatherTask_GetStagePhase(u32 state);
void WeatherTask_Reset(WeatherTask *wt);
void WeatherTask_FreeParticles(WeatherTask *wt);
void WeatherTask_UpdateParticles(WeatherTask *wt);

// ---- the toolkit
void *WeatherTask_GetWorkBuffer(WeatherTask *wt);
// The pool holds 32 particles and does not grow, so an emitter has to reckon with a full pool.
WeatherParticle *WeatherTask_AddParticle(WeatherTask *wt);
void WeatherTask_RemoveParticle(WeatherParticle *particle);
s32 WeatherTask_GetParticleCount(const WeatherTask *wt);
void *WeatherTask_GetParticleWork(WeatherParticle *particle);
ClActor *WeatherTask_GetParticleActor(WeatherParticle *particle);
void WeatherTask_GetParticlePos(WeatherParticle *particle, s16 *out);
void WeatherTask_SetParticlePos(WeatherParticle *particle, const s16 *pos);
void WeatherTask_SetParticlePosWrapped(WeatherParticle *particle, const s16 *pos);

// Five s16 arguments in a row convert silently into one another; check their order against the
// names at each call.
void WeatherTask_SetupSpawner(WeatherTask *wt, u16 value, s16 interval, s16 targetValue, s16 targetInterval,
                              s16 intervalStep, s16 ticksPerStep, s32 valueStep, WeatherEmitFunc emit);
// Takes s32 values, but the spawner's target and interval fields are s16, so they must lie within
// -32768 to 32767. There is no argument for ticksPerStep or emit.
void WeatherTask_RetargetSpawner(WeatherTask *wt, s32 targetValue, s32 targetInterval, s32 intervalStep,
                                 s32 valueStep);
BOOL WeatherTask_TickSpawner(WeatherTask *wt, HeapID heap);
BOOL WeatherTask_StepSpawner(WeatherTask *wt, HeapID heap);
// Unlike the spawner step, which hands emit a 0, this passes the caller's argument through to it.
BOOL WeatherTask_TickSpawnTimer(WeatherTask *wt, HeapID heap, u32 argument);
BOOL WeatherTask_StepSpawnTimer(WeatherTask *wt, HeapID heap, u32 argument);
void WeatherTask_PrewarmParticles(WeatherTask *wt, WeatherPrewarmFunc create, u32 count, u32 group, u32 step,
                                  u32 argument);

void WeatherTask_InitFog(WeatherTask *wt, u32 depthShift, s32 offset, u32 stageArg);
void WeatherTask_DisableFog(WeatherTask *wt, u32 stageArg);
void WeatherTask_ChangeFog(WeatherTask *wt, u32 depthShift, s32 offset, u32 frames, u32 kind);
void WeatherTask_ChangeFogOffset(WeatherTask *wt, s32 offset, u32 frames, u32 stageArg);
BOOL WeatherTask_IsFogIdle(const WeatherTask *wt);
// The zone's own fog record and static light, which weather 0 shows.
BOOL WeatherTask_IsZoneFogActive(const WeatherTask *wt);
BOOL WeatherTask_IsZoneFog(const WeatherTask *wt);
BOOL WeatherTask_IsZoneFogLight(const WeatherTask *wt);
u32 WeatherTask_GetZoneFogOffset(const WeatherTask *wt);
u32 WeatherTask_GetZoneFogSlope(const WeatherTask *wt);
u32 WeatherTask_GetZoneFogLightId(const WeatherTask *wt);

// Light changes over 60 frames (fade) or one (set).
void WeatherTask_FadeLight(WeatherTask *wt, u32 lightData, u32 index);
void WeatherTask_SetLight(WeatherTask *wt, u32 lightData, u32 index);
void WeatherTask_ResetLight(WeatherTask *wt, u32 stageArg);
void WeatherTask_FlashLight(WeatherTask *wt, u16 color, s16 framesTo, s16 framesBack);
void WeatherTask_FlashLightOneWay(WeatherTask *wt, u16 color, u32 frames);
BOOL WeatherTask_IsLightFlashing(const WeatherTask *wt);

// Particles keep to the world while the camera scrolls.
s32 WeatherTask_GetCameraSettingId(WeatherTask *wt);
void WeatherTask_SaveCameraPos(WeatherTask *wt);
// Measured against savedTargetX and savedTargetZ, so WeatherTask_SaveCameraPos has to set a
// starting point first. The two results are in the form WeatherTask_ShiftParticles takes.
void WeatherTask_GetCameraScroll(WeatherTask *wt, s32 *dx, s32 *dy);
void WeatherTask_ShiftParticles(WeatherTask *wt, s32 dx, s32 dy);

// The value comes before the index in all five billboard setters, and the index must be 0 or 1.
void WeatherTask_SetBillboardVisible(WeatherTask *wt, s32 value, u32 index);
void WeatherTask_SetBillboardScaleX(WeatherTask *wt, FX_fx32 value, u32 index);
void WeatherTask_SetBillboardScaleY(WeatherTask *wt, FX_fx32 value, u32 index);
void WeatherTask_SetBillboardTexOffsetX(WeatherTask *wt, s32 value, u32 index);
void WeatherTask_SetBillboardTexOffsetY(WeatherTask *wt, s32 value, u32 index);

void WeatherTask_PlaySe(WeatherTask *wt, u16 id);
void WeatherTask_StopSe(WeatherTask *wt);
void WeatherTask_PlaySeDirect(WeatherTask *wt, u16 id);
void WeatherTask_PlaySeWithVolume(WeatherTask *wt, u16 id, s32 volume);

// The weathers' descriptors, their header values from the ROM image.
extern WeatherDesc WEATHER_DESCRIPTORS[WEATHER_ID_COUNT];

}  // namespace QZ_NS
