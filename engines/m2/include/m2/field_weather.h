// The field's weather: a manager per opened map that runs transitions from
// one weather to the next, and the two tasks that each run one weather's
// stages over its particles, billboards, fog, light and sound.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/field_3d_bg.h"
#include "m2/heap.h"
#include "m2/main.h"

namespace QZ_NS {

struct FieldCamera;
struct FieldLight;
struct FieldFog;
struct FieldFogCtrl;
struct FieldSnd;
struct WeatherTask;

enum : u16 {
  FIELD_WEATHER_CLEAR = 0,
  FIELD_WEATHER_FLAKE = 1,
  FIELD_WEATHER_RAIN = 2,
  FIELD_WEATHER_SANDSTORM = 3,
  FIELD_WEATHER_BLIZZARD = 4,
  FIELD_WEATHER_FLUTTER = 5,
  FIELD_WEATHER_THUNDERSTORM = 6,
  FIELD_WEATHER_GUSTY_RAIN = 7,
  FIELD_WEATHER_SPECK = 8,
  FIELD_WEATHER_SANDSTORM_2 = 12,
  FIELD_WEATHER_COUNT = 15,
  FIELD_WEATHER_NONE = 0xFFFF,
};

enum : u32 {
  WEATHER_PARTICLES = 32,
  WEATHER_PARTICLE_WORK = 40,
  WEATHER_BILLBOARDS = 2,
  WEATHER_TASK_STATES = 13,
  WEATHER_UNIT_ACTORS = 64,
  WEATHER_UNIT_PRIORITY = 8,
  WEATHER_VBLANK_PRIORITY = 64,
  WEATHER_BILLBOARD_POLYGON_ID = 32,
  WEATHER_WORK_MIN = 128,  // room for every kind's work
};

// Apply modes: the weather owns fog and light, or it is one half of a
// cross-fade (fog set-up and light reset skipped).
enum : u8 { WEATHER_APPLY_OWN = 1, WEATHER_APPLY_CROSSFADE = 2 };

// Phases the task reports (from WEATHER_STATE_KINDS).
enum : u32 { WEATHER_PHASE_IDLE = 0, WEATHER_PHASE_LOADING = 1, WEATHER_PHASE_ENDING = 4, WEATHER_PHASE_EXITING = 5 };

enum : u8 {
  WEATHER_STATE_IDLE = 0,
  WEATHER_STATE_LOAD_ALL = 1,
  WEATHER_STATE_LOAD_RES = 2,
  WEATHER_STATE_LOAD_BILLBOARDS = 3,
  WEATHER_STATE_ALLOC = 4,
  WEATHER_STATE_INIT = 5,
  WEATHER_STATE_FADE_IN = 6,
  WEATHER_STATE_INIT_NO_FADE = 7,
  WEATHER_STATE_MAIN = 8,
  WEATHER_STATE_INIT_FADE_OUT = 9,
  WEATHER_STATE_FADE_OUT = 10,
  WEATHER_STATE_EXIT = 11,
  WEATHER_STATE_FREE = 12,
};

enum : u16 { WEATHER_SOUND_NONE = 0, WEATHER_SOUND_PLAYING = 1, WEATHER_SOUND_WAITING = 2 };

struct WeatherParticle {
  WeatherTask *task;
  ClActor *actor;
  u8 work[WEATHER_PARTICLE_WORK];
  WeatherParticle *prev, *next;  // prev null: a free slot
};

typedef BOOL (*WeatherStageFunc)(WeatherTask *task, u32 mode, HeapID heap);
typedef void (*WeatherMoveFunc)(WeatherParticle *particle);
typedef void (*WeatherAddFunc)(WeatherTask *task, s32 amount, HeapID heap);

// A billboard's texture as the weather's archive gives it.
struct WeatherBgTexSetup {
  u16 member;
  u8 sizeS, sizeT, repeat, flip, format, color0;
  u8 alpha;  // replaced by 31 at load
  u8 extra[3];
};
static_assert(sizeof(WeatherBgTexSetup) == 12, "billboard texture set-up");

struct WeatherDesc {
  u16 archive;
  u16 hasParticles;
  u16 billboardCount;
  u16 charMember, plttMember, cellMember, animMember;
  WeatherBgTexSetup billboards[WEATHER_BILLBOARDS];
  u32 workSize;
  WeatherStageFunc init, fadeIn, initNoFade, main, initFadeOut, fadeOut, exit;
  WeatherMoveFunc move;
};

struct WeatherOverlay {
  WeatherDesc *desc;
  u32 overlay;
};

// A background billboard: size, depth and polygon id.
struct WeatherBgSetup {
  u16 width, height;
  s32 depth;
  u8 polygonId;
  u8 reserved[7];
};
static_assert(sizeof(WeatherBgSetup) == 16, "billboard set-up");

struct WeatherSurfaceSetup {
  ClActSurfaceSetup surface;
  u32 reserved;
};
static_assert(sizeof(WeatherSurfaceSetup) == 20, "surface set-up");

struct WeatherObjSetup {
  ClActorSetup actor;
  u16 surface;
  u16 reserved;
};
static_assert(sizeof(WeatherObjSetup) == 12, "particle actor set-up");

struct WeatherSpawner {
  WeatherTask *user;
  s16 amount;
  u16 countdown;
  u16 interval;
  u16 repetitions;
  u16 targetAmount;
  u16 targetInterval;
  s16 intervalStep;
  u16 repetitionsPerStep;
  s32 amountStep;
  WeatherAddFunc add;
};

struct WeatherTask {
  ClActUnit *unit;
  FieldFog *fog;
  FieldLight *light;
  FieldSnd *sound;
  FieldFogCtrl *fogCtrl;
  FieldCamera *camera;
  Field3DBGBillboard **billboards;
  u16 season;
  const WeatherDesc *desc;
  u8 mode;  // fade flag << 4 | apply mode
  u8 loadMode;
  u8 state;
  u8 started;
  u16 spriteLoaded;
  u16 charRes, plttRes, cellRes;
  u32 billboardLoaded[WEATHER_BILLBOARDS];
  QJL_ArcTool *arc;
  void *work;
  u16 soundState;
  u16 soundId;
  u32 soundViaField;
  WeatherSpawner spawner;
  FX_fx32 cameraX, cameraY, cameraZ;
  WeatherParticle particles[WEATHER_PARTICLES];
  WeatherParticle *head;
  u32 particleCount;
  u8 fogQueued;
  u8 fogQueuedShift;
  u8 fogQueuedFrames;
  s32 fogQueuedOffset;
};

struct FieldWeather {
  Field3DBGBillboard *billboards[WEATHER_BILLBOARDS];
  u16 transitionMode;  // 0 sequential, 1 cross-fade
  u16 transitionStep;  // 0: no transition
  u16 current;
  u16 next;
  u32 soundViaField;
  u16 queued;
  ClActUnit *unit;
  ClActRenderer *renderer;
  WeatherTask *tasks[2];  // 0 the running weather, 1 a cross-fade's incoming one
  u32 overlay;
  QJL_TCB *vblank;
};

// ---- the manager
FieldWeather *FieldWeather_Create(FieldCamera *camera, FieldLight *light, FieldFog *fog, FieldFogCtrl *ctrl,
                                  FieldSnd *sound, u32 season, HeapID heap);
void FieldWeather_Delete(FieldWeather *weather);
void SetWeatherInit(FieldWeather *weather, u32 weatherId, HeapID heap);
void FieldWeather_Update(FieldWeather *weather, HeapID heap);
BOOL FieldWeather_RequestChange(FieldWeather *weather, u32 weatherId);
BOOL FieldWeather_RequestChangeNoFade(FieldWeather *weather, u32 weatherId);
void FieldWeather_Draw(FieldWeather *weather);
BOOL FieldWeather_IsTaskActive(FieldWeather *weather);
u32 FieldWeather_GetWeatherId(FieldWeather *weather);

// ---- the task
WeatherTask *WeatherTask_Create(ClActUnit *unit, FieldCamera *camera, FieldLight *light, FieldFog *fog,
                                FieldFogCtrl *ctrl, FieldWeather *manager, FieldSnd *sound, u32 season, HeapID heap);
void WeatherTask_Start(WeatherTask *task, const WeatherDesc *desc, u32 loadMode, BOOL fadeIn, u32 applyMode,
                       BOOL viaFieldSound, HeapID heap);
void WeatherTask_Update(WeatherTask *task, HeapID heap);
void WeatherTask_RequestEnd(WeatherTask *task, BOOL fadeOut, u32 applyMode);
void WeatherTask_ForceEnd(WeatherTask *task);
u32 WeatherTask_GetPhase(const WeatherTask *task);
void WeatherTask_Delete(WeatherTask *task);

// ---- sound, which the task's life-cycle retries and stops
void WeatherTask_PlaySe(WeatherTask *task, u16 sound);
void WeatherTask_StopSe(WeatherTask *task);
void WeatherTask_PlaySeDirect(WeatherTask *task, u16 sound);
void WeatherTask_PlaySeWithVolume(WeatherTask *task, u16 sound, s32 volume);

}  // namespace QZ_NS
