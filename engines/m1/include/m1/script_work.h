// A field script's work as its event keeps it: the script, its parent actor
// and heap and the two trainer slots a trainer's clash fills; and the script
// commands' environment.
#pragma once

#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;
struct FldActor;
struct GameData;
struct GameEvent;
struct GSYS;
struct TrainerEyeWork;
struct VM;

enum : u32 { SCRIPT_TRAINER_SLOTS = 2 };

// A trainer who saw the player, as the sight check found him.
struct TrainerSightSetup {
  FldActor *actor;
  s32 distance;   // tiles along the line, 1 beside the player
  s32 direction;  // the trainer's way towards the player
  u32 scriptId;
  u32 trainerId;
  s32 pairKind;  // TRAINER_PAIR_*
};

struct TrainerSlot {
  TrainerSightSetup setup;
  TrainerEyeWork *approach;  // made by the clash script
};

struct ScriptWork {
  GSYS *gsys;
  GameEvent *event;  // the script's own event
  u32 scriptId;
  FldActor *parentActor;
  HeapID heapId;
  TrainerSlot trainers[SCRIPT_TRAINER_SLOTS];
  u16 params[4];  // work values 0x8000-0x8003
};

// What a script command runs in.
struct FieldScriptEnv {
  ScriptWork *work;
};

ScriptWork *EventScriptCall_GetWork(GameEvent *event);
// Sets the work values 0x8000-0x8003.
void ScriptWork_SetParams(ScriptWork *work, u16 a, u16 b, u16 c, u16 d);
// A script event in the event's place; its work.
ScriptWork *EventScriptCall_Replace(GameEvent *event, u32 script, FldActor *actor, HeapID heap);
// None for a slot other than 0 or 1.
TrainerSlot *ScriptWork_GetTrainerState(ScriptWork *work, u32 slot);
GSYS *ScriptWork_GetGameSystem(ScriptWork *work);
Field *ScriptWork_GetFieldWork(ScriptWork *work);
// Chains the event under the script's own, which waits until it ends.
void ScriptWork_CallEvent(ScriptWork *work, GameEvent *event);
ScriptWork *FieldScriptEnv_GetScriptWork(FieldScriptEnv *env);
// The next operand as the storage of the variable it names; none for an id
// that names nothing.
u16 *ScriptReadVar(VM *vm, void *env);
// The next operand's value: a variable's value when it names one, else
// itself.
u16 ScriptReadAny(VM *vm, void *env);
// The storage of variable `id`; none for an id that names nothing.
u16 *ScriptWork_GetWkAddr(ScriptWork *work, GameData *gd, u16 id);
GSYS *FieldScriptEnv_GetGameSystem(FieldScriptEnv *env);

}  // namespace QZ_NS
