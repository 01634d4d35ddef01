// Trainer sight: the trainers whose line reaches the player, the clash
// script that starts with them in its slots, and the approach that walks
// them up to the player before the battle.
#pragma once

#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/script_work.h"

namespace QZ_NS {

struct Field;
struct FieldPlayer;
struct FieldTerrainEffectTCB;
struct FldActor;
struct GameEvent;
struct GSYS;
struct VM;

enum : u32 {
  TRAINER_CLASH_SCRIPT = 3616,
  SIGHT_FACING = 1,  // along the facing only
  SIGHT_AROUND = 2,  // all four ways
  TRAINER_EYE_STATES = 18,
};
enum : s32 { TRAINER_PAIR_SINGLE = 0, TRAINER_PAIR_DOUBLE = 1, TRAINER_PAIR_TWO = 2 };

// One trainer's walk up to the player.
struct TrainerEyeWork {
  s32 state;  // EVENT_TRAINER_EYE_ROUTINES' row
  s32 done;
  TrainerSightSetup setup;  // its distance counts down as the trainer walks
  s32 slot;
  s32 frames;
  FieldTerrainEffectTCB *bubble;
  Field *field;
  FieldPlayer *player;
};

GameEvent *EventTrainerEye_CheckAll(Field *field);
BOOL EventTrainerEye_FindClashActor(Field *field, FldActor *excluded, TrainerSightSetup *out);
s32 EventTrainerEye_CheckActorClash(void *encountSystem, FldActor *actor, FldActor *player, s16 *outDirection);
s32 EventTrainerEye_CalcLineOfSight(u32 direction, s32 range, const s16 *trainerPos, const s16 *playerPos);
BOOL EventTrainerEye_CheckPathObstacle(FldActor *trainer, u32 direction, s32 distance, void *encountSystem);
u32 EventTrainerEye_GetSightType(FldActor *actor);
GameEvent *CreateTrainerClashEvent(Field *field, FldActor *trainer);
void EventTrainerEye_SetupPair(GameEvent *event, TrainerSightSetup *a, TrainerSightSetup *b, s32 pairKind);
void InitFieldScriptTrainerSetup(TrainerSightSetup *out, FldActor *actor, s32 distance, s32 direction);
TrainerEyeWork *EventTrainerEye_CreateData(HeapID heap, Field *field, TrainerSlot *slot, u32 slotIndex);
GameEvent *EventTrainerEye_Create(GSYS *gsys, TrainerEyeWork *work0, TrainerEyeWork *work1);
int EventTrainerEye_Callback(GameEvent *event, int *state, void *work);
BOOL EventTrainerEye_Update(TrainerEyeWork *work);

// The clash script's commands: the approach of slot 0 or 1 (the operand),
// then the event that runs both, which the script waits for.
u32 Scrcmd_Trainer_TrainerEyeEventInit(VM *vm, void *env);
u32 Scrcmd_Trainer_TrainerEyeEventStart(VM *vm, void *env);

}  // namespace QZ_NS
