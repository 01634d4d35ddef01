// The statue gym: a platform carried between four tiers and three columns
// along curves, the statue showing the stage of the platform's place, the
// tier buttons and the gym's own heap for the move curves.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/event_work.h"
#include "m2/field_exp_obj.h"
#include "m2/game_system.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;

enum : u32 {
  KESLAEKA_GIMMICK = 10,
  KESLAEKA_WORK_TAG = 1,
  KESLAEKA_WORK_SIZE = 168,
  KESLAEKA_PARENT_HEAP = 21,
  KESLAEKA_HEAP = 156,
  KESLAEKA_HEAP_SIZE = 0x30000,
  KESLAEKA_SLOT = 0,
  KESLAEKA_OBJECTS = 5,
  KESLAEKA_STATUE = 0,
  KESLAEKA_TIERS = 4,
  KESLAEKA_COLUMNS = 3,
  KESLAEKA_DIRECTIONS = 4,
  KESLAEKA_STAGES = 24,
  KESLAEKA_PLATES = 12,
  KESLAEKA_STEPS = 48,
  KESLAEKA_CURVES = 32,
  KESLAEKA_CURVE_FILES = 8,
  KESLAEKA_CURVE_ARC = 160,
  KESLAEKA_STAGE_WORK = 0x4000,
  KESLAEKA_BUTTON_WORK = 16591,
  KESLAEKA_BUTTON_PRESSED = 2,
  KESLAEKA_ANM_MOVE = 4,
  KESLAEKA_ANM_STAGE = 5,
};

// The saved record over the gimmick state's user words.
struct GymKeslaekaSave {
  u8 column;
  u8 tier;
  u8 unused[2];
  FX_fx32 frame[KESLAEKA_OBJECTS];  // by actor
};

struct GymKeslaekaObject {
  s32 scene;
  s32 actor;
  FieldExpObj *set;
};

struct GymKeslaekaWork {
  u16 parentHeap;
  u16 heap;
  FieldExpObj *set;
  Field *field;
  EventWork *eventWork;
  GymKeslaekaSave *save;
  GymKeslaekaObject objects[KESLAEKA_OBJECTS];
  u32 heapExists;
};
static_assert(sizeof(GymKeslaekaWork) <= KESLAEKA_WORK_SIZE, "the statue gym's work block");

struct GymKeslaekaPlate {
  u8 x, z, width, depth;
  s32 height;
};

// A move's row for (tier, column, direction).
struct GymKeslaekaStep {
  u16 playerCurve;
  u16 slot;
  u16 curve1;
  u16 actor1;
  u16 curve2;
  u16 actor2;
  u32 uses1;
  u32 uses2;
  u32 thud;
};
static_assert(sizeof(GymKeslaekaStep) == 24, "a move row");

struct GymKeslaekaCurve {
  u8 file;
  u8 unused[3];
  u32 start;
  u32 end;
};
static_assert(sizeof(GymKeslaekaCurve) == 12, "a curve row");

void GymKeslaeka_Init(Field *field);
void GymKeslaeka_End(Field *field);
void GymKeslaeka_Update(Field *field);
void GymKeslaeka_RefreshVars(GameSystem *gameSystem);
GameEvent *GymKeslaeka_CreateButtonEvent(GameSystem *gameSystem, u16 button);
void GymKeslaeka_FreeHeap(GameSystem *gameSystem);
void GymKeslaeka_CreateHeap(GameSystem *gameSystem);
GameEvent *GymKeslaeka_CreateMoveEvent(GameSystem *gameSystem, u16 direction);

// Shared by the moves. The work is null unless the statue gym runs with
// its own block.
GymKeslaekaWork *GymKeslaeka_GetWork(Field *field);
u32 GymKeslaeka_GetStage(EventWork *eventWork, u32 tier, u32 column);
void GymKeslaeka_SetVarsOfStage(u32 stage, EventWork *eventWork);
void GymKeslaeka_ShowState(GymKeslaekaWork *work);
// The translation of object i; none past the objects.
const VEC_Vec *GymKeslaeka_GetObjectOffset(u32 object);
FieldExpObjAnm *GymKeslaeka_GetAnm(GymKeslaekaWork *work, u32 actor, u32 anm);
// How many animations the actor's row names.
u32 GymKeslaeka_GetAnmCount(u32 actor);

}  // namespace QZ_NS
