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
};

GameEvent *CallEventPrepareResidentActorsForZoneChange(GameSystem *system, Field *field);
GameEvent *EventActorLinearMove_Create(GameSystem *system, FieldActor *actor, const VEC_Vec *start, const VEC_Vec *end,
                                       s32 frames);

// What this asks of the field's actors.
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
