// The overworld's weather: a director that holds the current weather and
// runs transitions between two, a context with the kind table, background
// sets, a sprite system shared by every kind and the open weather archive,
// and per loaded kind the run record its task function steps.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "f/field_system.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sys_task.h"
#include "f/varc.h"

namespace QZ_NS {

enum : u32 {
  WEATHER_KINDS = 31,
  WEATHER_NONE_QUEUED = 31,
  WEATHER_BG_SETS = 12,
  WEATHER_PARTICLES = 48,
  WEATHER_SPRITES = 96,
  WEATHER_ARCHIVE = 65,
  WEATHER_STEP_IDLE = 6,
  WEATHER_NO_SET = 0xFFFF,
};

enum WeatherId : u32 {
  WEATHER_CLEAR = 0,
  WEATHER_RAIN_ID = 2,
  WEATHER_SNOW_ID = 5,
  WEATHER_DRIFTING_SNOW_ID = 6,
  WEATHER_BLIZZARD_ID = 7,
  WEATHER_FLASHES_ID = 17,
  WEATHER_DRIFTING_SNOW_LAYER_ID = 21,
  WEATHER_FOG_DARK_BLUE_ID = 26,
};

enum WeatherKindState : u16 {
  WEATHER_KIND_NOT_LOADED = 0,
  WEATHER_KIND_LOADING = 1,
  WEATHER_KIND_LOADED = 2,
  WEATHER_KIND_RUNNING = 3,
};

enum WeatherOp : u32 {
  WEATHER_OP_LOAD = 0,
  WEATHER_OP_LOAD_ASYNC = 1,
  WEATHER_OP_START_FADE_IN = 2,
  WEATHER_OP_START_NOW = 3,
  WEATHER_OP_START_BLEND_FOG = 4,
  WEATHER_OP_STOP_FADE_OUT = 5,
  WEATHER_OP_STOP_NOW = 6,
  WEATHER_OP_STOP_KEEP_FOG = 7,
  WEATHER_OP_UNLOAD = 8,
};

enum WeatherRunState : u16 {
  WEATHER_RUN_BEGIN_FADE_IN = 0,
  WEATHER_RUN_FADING_IN = 1,
  WEATHER_RUN_BEGIN_FULL = 2,
  WEATHER_RUN_RUNNING = 3,
  WEATHER_RUN_FADING_OUT = 4,
  WEATHER_RUN_FINISHING = 5,
};

struct WeatherContext;
struct WeatherInstance;

struct WeatherBgSet {
  u32 palette;
  u32 tiles;
  u32 screen;
};

struct WeatherSpriteSystem {
  SpriteResourceCollection *collections[4];  // characters, palettes, cells, animations
  SpriteResourceTable *tables;               // four, in the same order
  SpriteRenderer renderer;
  SpriteList *spriteList;
  SysTask *updateTask;
};

struct WeatherSpriteSet {
  SpriteResource *resources[4];  // characters, palette, cells, animations
  AffineSpriteSetup spriteSetup;
  SpriteResourcesHeader header;
};

struct WeatherKind {
  u16 spriteSet;
  u16 bgSet;
  u32 workSize;
  WeatherInstance *instance;
  WeatherSpriteSet *spriteRes;
  u16 state;
  u16 loadStep;
  SysTask *loadTask;
  SysTaskFunc taskFn;
};

// One node of a kind's particle pool; `dataArea` holds the particle's
// own fields while it is in use.
struct WeatherParticle {
  void *owner;  // the instance's context while in use, null when free
  Sprite *sprite;
  void *dataPtr;
  alignas(8) u8 dataArea[80];
  WeatherParticle *next;
  WeatherParticle *prev;
};

struct WeatherInstance {
  WeatherContext *context;
  WeatherKind *kind;
  WeatherSpriteSet *spriteRes;
  WeatherParticle particles;
  WeatherParticle pool[WEATHER_PARTICLES];
  SysTask *task;
  VEC_Vec cameraTarget;
  void *extra;
  u32 soundPlaying;
  u16 soundId;
  u16 runState;
  u16 fogMode;
  u16 stopRequest;
};

struct WeatherContext {
  WeatherKind *kinds;
  WeatherBgSet *bgSets;
  WeatherSpriteSystem sprites;
  FieldSystem *fieldSystem;
  VARC *archive;
};

struct WeatherDirector {
  WeatherContext *context;
  u32 current;
  u32 next;
  u32 step;
  u32 queued;
  SysTask *transitionTask;
};

WeatherDirector *ov5_021D5EB8(FieldSystem *fieldSystem);
void ov5_021D5EF8(WeatherDirector *director);
void ov5_021D5F24(WeatherDirector *director, u32 id);
BOOL ov5_021D5F7C(WeatherDirector *director, u32 id);
u32 ov5_021D5FE0(const WeatherDirector *director);
WeatherContext *ov5_021D6364(FieldSystem *fieldSystem);
void ov5_021D63A4(WeatherDirector *director);
BOOL ov5_021D6418(WeatherContext *context, u32 op, u32 id);
u16 ov5_021D64D0(const WeatherContext *context, u32 id);
// Ends a kind's run: every task function calls it in its finishing state.
void ov5_021D69B8(WeatherKind *kind);

// The kinds' task functions (the families' in f/weather_kinds.h).
void ov5_WeatherClear_Task(SysTask *task, void *instance);
void ov5_021DA748(SysTask *task, void *instance);  // flashes
void ov5_021DB04C(SysTask *task, void *instance);  // darkness circle

} // namespace QZ_NS
