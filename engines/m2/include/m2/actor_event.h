// Field events that move actors: the resident actors' running moves let
// finish before a zone change, and a straight move over a number of frames.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct GameSystem;
struct GameEvent;
struct Field;
struct FieldActor;
struct FldActSys;

enum : u32 {
  COMPANION_MOVE_CODE = 48,
  ACTOR_FLAG_LINEAR_MOVE = 0x8000,
  ACTION_CALL_TASKS = 8,
};
enum : s16 { ACTION_CALL_COMPANION = 242, ACTION_CALL_NONE = 241 };

struct FieldAcmdTCB;
struct GameData;

// An action-command list run on one actor, waited for.
struct ActionCallWork {
  GameSystem *system;
  Field *field;
  GameData *gameData;
  s16 actorId;
  const void *commands;
  FieldAcmdTCB *tasks[ACTION_CALL_TASKS];
};

GameEvent *CallEventPrepareResidentActorsForZoneChange(GameSystem *system, Field *field);
GameEvent *EventActorLinearMove_Create(GameSystem *system, FieldActor *actor, const VEC_Vec *start, const VEC_Vec *end,
                                       s32 frames);

GameEvent *EventActionCall_Create(GameSystem *system, Field *field, s16 actorId, const void *commands);
FieldActor *EventActionCall_FindActor(ActionCallWork *work);
void EventActionCall_AddTCB(ActionCallWork *work, FieldAcmdTCB *task);
BOOL EventActionCall_UpdateTCBs(ActionCallWork *work);
void EventActionCall_ClearTCBs(ActionCallWork *work);

// What this asks of the field's actors.
FieldActor *FindFieldActor(FldActSys *actors, u32 id);
FieldAcmdTCB *FieldAcmdTCB_Create(FieldActor *actor, const void *commands);
BOOL FieldAcmdTCB_CheckEnded(FieldAcmdTCB *task);
void FieldAcmdTCB_Remove(FieldAcmdTCB *task);
FieldActor *FindPlayerFieldActor(FldActSys *actors);
FieldActor *FindActorByMoveCode(FldActSys *actors, u32 code);
void DisableAllActorsMovement(FldActSys *actors);
void EnableActorMovement(FieldActor *actor);
void DisableActorMovement(FieldActor *actor);
BOOL IsActorFlag16(FieldActor *actor);
BOOL FldAct_CheckAcmdEnd(FieldActor *actor);
void SetActorMovementFlag(FieldActor *actor, u32 flag);
void SetActorWPosValue(FieldActor *actor, const VEC_Vec *pos);

} // namespace QZ_NS
