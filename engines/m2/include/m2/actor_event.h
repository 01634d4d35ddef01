// Field events that move actors: the resident actors' running moves let
// finish before a zone change, an action-command list run on one actor, a
// one-tile step ahead, a jump along an arc and a straight move over a
// number of frames.
#pragma once
#include "base/qz_types.h"
#include "m2/fldeff_actor.h"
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
struct FieldEffects;

enum : u32 {
  ACTION_CALL_PLAYER = 255,
  ONE_TILE_DIRECTIONS = 4,
  ACMD_LIST_ENTRIES = 2,
  JUMP_STEPS = 16,
  JUMP_SE = 1374,
  JUMP_LAND_SE = 1659,
};
enum : s32 { JUMP_DESCENT = 0x8000 };

// One entry of an action-command list: a command and how often it runs.
struct AcmdListEntry {
  u16 code;
  u16 repeat;
};

// The one-tile walks north, south, west and east, and the jump's height
// by frame step (the game's).
extern AcmdListEntry ACMD_QUEUE_WALK_N_8F[ACMD_LIST_ENTRIES];
extern AcmdListEntry ACMD_QUEUE_WALK_S_8F[ACMD_LIST_ENTRIES];
extern AcmdListEntry ACMD_QUEUE_WALK_W_8F[ACMD_LIST_ENTRIES];
extern AcmdListEntry ACMD_QUEUE_WALK_E_8F[ACMD_LIST_ENTRIES];
extern FX_fx32 JUMP_ANY_HEIGHT_TABLE[JUMP_STEPS];

struct ActorJumpWork {
  FieldEffects *effects;
  FieldActor *actor;
  s16 step;
  VEC_Vec start;
  VEC_Vec move;
};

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

const AcmdListEntry *GetOneTileList(u32 direction);
GameEvent *CallMoveOneTileFrontEvent(GameSystem *system, Field *field);
FieldAcmdTCB *FieldAcmdTCB_CreateWalkOneTile(FieldActor *actor, u32 direction);
GameEvent *EventActorJump_Create(GameSystem *system, FieldActor *actor, const VEC_Vec *start, const VEC_Vec *target);
BOOL EventActorJump_Callback(GameEvent *event, int *seq, void *work);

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
void SetActorWPosAll(FieldActor *actor, const VEC_Vec *pos, u32 direction);
void CopyActorWPos(FieldActor *actor, VEC_Vec *out);
u32 GetActorFaceDir(FieldActor *actor);
void FldAct_FreeAcmd(FieldActor *actor);
FieldEffects *Field_GetFieldEffects(Field *field);

} // namespace QZ_NS
