// Trainer sight: which trainers see the player when he stops, the script
// that leads to the battle, and the approach they walk before it.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldPlayer;
struct FldEffTask;
struct GameEvent;
struct GameSystem;
struct EncountState;

enum : u32 {
  TRAINER_EYE_SPECIAL_SCRIPT = 10745,
  TRAINER_EYE_SPECIAL_CLASH_SCRIPT = 10744,
  TRAINER_EYE_CLASH_SCRIPT = 3816,
  TRAINER_EYE_SPECIAL_UID_FIRST = 176,
  TRAINER_EYE_ACMD_JUMP_OUT = 101,
  TRAINER_EYE_WAIT_FRAMES = 30,
  TRAINER_EYE_STOP_FRAMES = 8,
};

enum : s32 { TRAINER_CLASH_SINGLE = 0, TRAINER_CLASH_PAIR = 1, TRAINER_CLASH_TWO = 2, TRAINER_CLASH_ALLY = 3 };

// What the search found for one trainer; the first bytes of a script
// work's trainer slot.
struct TrainerSightSetup {
  FieldActor *actor;
  s32 distance;
  s32 direction;
  s32 scriptId;
  s32 trainerId;
  s32 clashKind;
};
static_assert(sizeof(TrainerSightSetup) <= 32, "a trainer slot's sighting");

struct TrainerEyeWork {
  s32 state;
  s32 done;
  TrainerSightSetup sight;
  s32 zero;
  s32 slot;
  s32 frames;
  FldEffTask *bubble;
  Field *field;
  FieldPlayer *player;
};

s32 EventTrainerEye_CalcLineOfSight(u32 direction, s32 range, const s16 *trainerPos, const s16 *playerPos);
BOOL EventTrainerEye_CheckPathObstacle(FieldActor *trainer, u32 direction, s32 distance, EncountState *state);
u32 EventTrainerEye_GetSightType(FieldActor *actor);
BOOL EventTrainerEye_UsesSpecialScript(FieldActor *actor);
u32 GetNPCTrainerID(FieldActor *actor);
s32 EventTrainerEye_CheckActorClash(EncountState *state, FieldActor *actor, FieldActor *player, s32 *outDirection);
s32 EventTrainerEyeSub_GetPlayerDistance(FieldActor *trainer, u32 direction, s32 range, EncountState *state);
BOOL CheckTrainerAlreadyDefeated(Field *field, FieldActor *actor);
BOOL EventTrainerEye_FindClashActor(Field *field, FieldActor *excluded, TrainerSightSetup *out);
GameEvent *EventTrainerEye_CheckAll(Field *field);
TrainerEyeWork *EventTrainerEye_CreateData(HeapID heap, Field *field, const u8 *trainerSlot, u32 slotIndex);
GameEvent *EventTrainerEye_Create(GameSystem *system, TrainerEyeWork *data0, TrainerEyeWork *data1);
BOOL EventTrainerEye_Update(TrainerEyeWork *work);

// What this asks of the encounter system.
BOOL EncountState_CheckSpecialEncountPos(EncountState *state, s32 x, s32 y, s32 z);

} // namespace QZ_NS
