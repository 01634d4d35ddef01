// The insect gym: gates pushed through up or down, switches and targets
// that scripts press, the gates targets open, and one scene object.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_acmd.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GSYS;
struct QJL_TCB;

enum : u32 {
  INSECT_GIMMICK = 6,
  INSECT_WORK_KEY = 1,
  INSECT_SWITCHES = 8,
  INSECT_TARGETS = 10,
  INSECT_GATES = 7,
  INSECT_NO_GATE = 7,
  INSECT_SCENE_POSITIONS = 2,
  INSECT_OBJ_TARGET = 8,
  INSECT_OBJ_CLOSED = 18,
  INSECT_OBJ_OPEN = 25,
  INSECT_OBJ_SCENE = 32,
  INSECT_OBJ_EFFECT = 33,
  INSECT_OBJ_PUSH = 34,
  INSECT_ACTORS = 35,
  INSECT_WORD_TARGET = 8,
  INSECT_WORD_GATE = 18,
  INSECT_PUSH_STEPS = 32,
  INSECT_ACT_COMMANDS = 15,
  INSECT_HIT_NONE = 0,
  INSECT_HIT_CENTRE = 1,
  INSECT_HIT_SIDE = 2,
};

struct GymInsectWork {
  u8 switchIndex;
  u8 targetIndex;
  u8 sceneValue;
  u8 gate;
  u8 gateToOpen;
  u8 steps;
  u8 facing;  // 0 up, 1 down
  u8 held;
  VEC_Vec start;
  QJL_TCB *task;
  s32 released;
  s32 started;
  s32 soundPlayed;
};

// An action-command list of the ROM; the end after it is the program's.
struct GymInsectActList {
  AcmdListEntry commands[INSECT_ACT_COMMANDS];
  AcmdListEntry end;
};

struct GymInsectGateHit {
  u32 gate;  // INSECT_NO_GATE for none
  u32 kind;
  s32 word;
};

void GymInsect_Init(Field *field);
void GymInsect_End(Field *field);
void GymInsect_Update(Field *field);
GymInsectGateHit GymInsect_FindGate(const u32 *words, s32 x, s32 z);
GameEvent *GymInsect_CheckInteract(GSYS *gsys, s32 x, s32 z);
GameEvent *GymInsect_PressSwitch(GSYS *gsys, u32 index);
GameEvent *GymInsect_ActivateTarget(GSYS *gsys, u32 index);
GameEvent *GymInsect_StartSceneObject(GSYS *gsys, u32 value);

}  // namespace QZ_NS
