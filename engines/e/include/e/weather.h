// The field's weather: the manager that holds the weather in force and
// changes it over frames, the system of one slot per weather id with its
// loaded graphics and running effect, the sprites, particles and helpers
// the effect kinds share, and the kinds' per-frame tasks.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "e/g2d_renderer.h"
#include "e/gfx_res_collection.h"
#include "e/sprite_list.h"
#include "e/sprite_transfer.h"
#include "e/sys_task.h"
#include "e/varc.h"

namespace QZ_NS {

struct FieldSystem;
struct Fog;
struct WeatherSystem;
struct WeatherWork;

enum : u32 {
  WEATHER_IDS = 14,
  WEATHER_NONE_PENDING = 14,
  WEATHER_BG_ROWS = 9,
  WEATHER_OBJECTS = 64,
  WEATHER_OBJECT_DATA = 40,
  WEATHER_ARCHIVE = 63,
  WEATHER_CHANGE_IDLE = 6,
  WEATHER_NO_SPRITES = 0xFFFF,
  WEATHER_SOUND_RAIN = 1592,
};

// A slot's status: never loaded, loading over frames, ready, running.
enum WeatherSlotStatus : u16 { WEATHER_SLOT_NEVER, WEATHER_SLOT_LOADING, WEATHER_SLOT_READY, WEATHER_SLOT_RUNNING };

enum WeatherOperation : u32 {
  WEATHER_OP_LOAD = 0,
  WEATHER_OP_LOAD_OVER_FRAMES = 1,
  WEATHER_OP_START_FADE_IN = 2,
  WEATHER_OP_START_FULL = 3,
  WEATHER_OP_STOP = 5,
  WEATHER_OP_UNLOAD = 8,
};

enum WeatherKindState : u16 {
  WEATHER_STATE_START_FADE_IN = 0,
  WEATHER_STATE_FADING_IN = 1,
  WEATHER_STATE_START_FULL = 2,
  WEATHER_STATE_RUNNING = 3,
  WEATHER_STATE_FADING_OUT = 4,
  WEATHER_STATE_FINISH = 5,
  WEATHER_REQUEST_STOP = 5,
};

// The four sprite resources a weather's sprite set loads, in list order.
enum : u32 {
  WEATHER_RES_CHARS = 0,
  WEATHER_RES_PLTT = 1,
  WEATHER_RES_CELLS = 2,
  WEATHER_RES_ANIMS = 3,
  WEATHER_RES_KINDS = 4,
};

struct WeatherSpriteResources {
  QJX2DGfxResObj *objects[WEATHER_RES_KINDS];
  AffineSpriteCreateTemplate spriteTemplate;
  SpriteResourcesHeader header;
};

// One row per weather id.
struct WeatherDescriptor {
  u16 spriteSet;
  s16 bgSet;
  s32 kindWorkSize;
  WeatherWork *work;
  WeatherSpriteResources *resources;
  u16 status;
  u16 loadStep;
  SysTask *loadTask;
  SysTaskFunc effectTask;
};

struct WeatherGfxVarcData {
  u32 palette;
  u32 characters;
  u32 screen;
};

struct WeatherDraw {
  SpriteResourceCollection *managers[WEATHER_RES_KINDS];
  QJX2DGfxResHeader *headers;
  G2dRendererSet renderer;
  SpriteList *spriteList;
  SysTask *drawTask;
};

struct WeatherSystem {
  WeatherDescriptor *slots;
  WeatherGfxVarcData *bgTable;
  WeatherDraw draw;
  FieldSystem *fieldSystem;
  VARC *archive;
};

struct WeatherManager {
  WeatherSystem *system;
  u32 weather;
  u32 next;
  u32 changeState;
  u32 pending;
  SysTask *changeTask;
};

struct WeatherObject {
  WeatherSystem *owner;  // none: free
  Sprite *sprite;
  s32 *data;
  alignas(8) s32 dataArea[WEATHER_OBJECT_DATA / 4];
  WeatherObject *next;
  WeatherObject *prev;
};

struct WeatherWork {
  WeatherSystem *system;
  WeatherDescriptor *descriptor;
  WeatherSpriteResources *resources;
  WeatherObject list;
  WeatherObject objects[WEATHER_OBJECTS];
  SysTask *effectTask;
  VEC_Vec cameraReference;
  void *kindWork;
  u32 soundPlaying;
  u16 soundId;
  u16 state;
  u16 fogFlag;
  u16 request;
  s32 soundDelay;
  SysTask *soundDelayTask;
};

typedef void (*WeatherSpawnFunc)(WeatherWork *work, s32 count);
typedef void (*WeatherUpdateFunc)(WeatherObject *object);

struct WeatherSpawner {
  WeatherWork *work;
  s16 count;
  s16 countdown;
  s16 interval;
  s16 steps;
  s16 targetCount;
  s16 targetInterval;
  s16 intervalStep;
  s16 stepsPerChange;
  s32 countStep;
  WeatherSpawnFunc spawn;
};

struct WeatherFogFader {
  Fog *fog;
  u8 table[32];
  s32 level;
  s32 counter;
  s16 period;
  s16 direction;
};

struct WeatherInterpolator {
  s32 value, start, delta, frame, frames;
};

// The manager, with the weather in force and the change under way.
WeatherManager *WeatherManager_New(FieldSystem *fs);
void WeatherManager_Delete(WeatherManager *manager);
u32 WeatherManager_GetWeather(const WeatherManager *manager);
// A weather at once, or a change over frames (queued behind a running one;
// always 1).
void WeatherManager_SetWeather(WeatherManager *manager, u32 weather);
u32 WeatherManager_ChangeWeather(WeatherManager *manager, u32 weather);
// The system: one operation on one weather's slot, FALSE when it failed.
WeatherSystem *WeatherSystem_New(FieldSystem *fs);
BOOL WeatherSystem_Process(WeatherSystem *system, u32 operation, u32 weather);
void WeatherSystem_Delete(WeatherManager *manager);
// A kind's finish: its graphics back off, its particles and sound gone,
// its effect task ended.
void ov01_021EBCA4(WeatherWork *work);

// Drawing: the renderer and resource managers, the sets' loading.
void WeatherDraw_Init(WeatherDraw *draw);
void WeatherDraw_Delete(WeatherDraw *draw);
// A resource list of archive 63 into header `index`; one entry's resource
// object (none for an entry past its list or a member the archive lacks).
void Weather_Init2DGfxRes(QJX2DGfxResHeader *headers, s32 index, u32 member);
QJX2DGfxResObj *Weather_AddResObjFromOpenVarc(QJX2DGfxResHeader *headers, u32 kind, s32 entry,
                                              SpriteResourceCollection *manager, VARC *archive, BOOL atEnd);
// One sprite resource of the descriptor's set into its manager (the
// characters and palette also queued for VRAM); the header and template
// from the four; the 64 sprites; the set's release.
void WeatherDraw_LoadSpriteResource(WeatherSystem *system, WeatherDescriptor *slot, u32 kind);
void WeatherDraw_BuildSpriteHeader(WeatherSystem *system, WeatherSpriteResources *set);
void WeatherDraw_CreateSprites(WeatherWork *work);
void WeatherDraw_DeleteSprites(WeatherWork *work);
void WeatherDraw_ReleaseSpriteResources(WeatherSystem *system, WeatherSpriteResources *set);
// One step of a background set: 0 palette, 1 characters, 2 screen.
void WeatherDraw_LoadBgStep(WeatherSystem *system, s32 row, u32 step);

// Particle objects.
void WeatherObject_Delete(WeatherObject *object);
void WeatherObject_DeleteAll(WeatherObject *list);
void WeatherObject_GetSpriteMatrixPtr(VEC_Vec *out, WeatherObject *object);
void WeatherDraw_SetSpriteMatrix(Sprite *sprite, const VEC_Vec *position);
WeatherObject *ov01_021EC1F4(WeatherWork *work, u32 size);
void ov01_021EC2E4(WeatherObject *list, WeatherUpdateFunc update);
void ov01_021EC470(WeatherWork *work);

// Spawner, fog fader, interpolator, blending, sound.
void ov01_021EC504(WeatherSpawner *spawner, WeatherWork *work, s16 count, s16 interval, s16 targetCount,
                   s16 targetInterval, s16 intervalStep, s16 stepsPerChange, s32 countStep, WeatherSpawnFunc spawn);
void ov01_021EC52C(WeatherSpawner *spawner, s16 targetCount, s16 targetInterval, s16 intervalStep, s32 countStep);
u32 ov01_021EC538(WeatherSpawner *spawner);
void ov01_021EC85C(WeatherWork *work, WeatherSpawnFunc spawn, s32 count, s32 every, s32 add, WeatherUpdateFunc update);
void ov01_021EC5FC(WeatherFogFader *fader, Fog *fog, s32 shift, s32 offset, u16 colour, s16 period, u16 fogFlag);
void ov01_021EC7C8(WeatherFogFader *fader);
void ov01_021EC790(WeatherFogFader *fader, s16 period, u32 fadeIn);
BOOL ov01_021EC7AC(WeatherFogFader *fader);
BOOL ov01_021EC650(WeatherFogFader *fader, u16 fogFlag);
void ov01_021EC678(Fog *fog, s32 shift, s32 offset, u16 colour);
void ov01_021EB830(WeatherInterpolator *interpolator, s32 start, s32 end, s32 frames);
BOOL ov01_021EB840(WeatherInterpolator *interpolator);
void ov01_021EB818(u32 weightA, u32 weightB);
void ov01_021EDAB4(WeatherWork *work, u16 sound);
void ov01_021EDAE0(WeatherWork *work);
void ov01_021EDA7C(SysTask *task, void *work);

// The kinds' effect tasks, over a weather work record.
void ov01_021EC8F8(SysTask *task, void *work);  // none
void ov01_021EC94C(SysTask *task, void *work);  // rain
void ov01_021ED584(SysTask *task, void *work);  // mist
void ov01_021ED710(SysTask *task, void *work);  // darkness
void ov01_021ED924(SysTask *task, void *work);  // flashed darkness
void ov01_021EDA50(SysTask *task, void *work);  // dark fog
// The snow and sparkle kinds, and the work size each kind keeps.
void WeatherKind_SnowTask(SysTask *task, void *work);
void WeatherKind_SparkleTask(SysTask *task, void *work);
u32 WeatherKind_WorkSize(SysTaskFunc effectTask);

} // namespace QZ_NS
