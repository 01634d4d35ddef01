// The actors' movement codes: what a person does when nobody scripts him
// (look around, wander, face one way, spin, swing, pace, patrol), chosen by
// the code of his zone record.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"

namespace QZ_NS {

enum : u32 {
  MOVE_CODE_SLOTS = 85,
  MOVECODE_DIR_SET_COUNT = 39,
  MOVECODE_DIR_SET_LEN = 8,
  MOVECODE_DIR_END = 9,
  MOVECODE_TURN_WAITS = 8,
  MOVECODE_ROTATION_ROWS = 12,
  MOVECODE_SWAP_PAIR_COUNT = 8,
  MOVECODE_SIGHT_CODE_COUNT = 14,
  MOVECODE_SPIN_SET = 38,
};

// A direction set: its id and its directions up to the end mark 9.
struct MoveCodeDirSet {
  u32 id;
  u32 dirs[MOVECODE_DIR_SET_LEN];
};

extern MoveCodeFuncs MOVE_CODE_TABLE[MOVE_CODE_SLOTS];
extern MoveCodeDirSet MOVECODE_DIR_SETS[MOVECODE_DIR_SET_COUNT + 1];
extern s32 MOVECODE_TURN_WAIT_TABLE[MOVECODE_TURN_WAITS];
extern u16 MOVECODE_ROTATION_TABLE[MOVECODE_ROTATION_ROWS][6];
extern s32 SPIN_DIR_SEQUENCES[2][5];
extern s32 SWING_DIR_SEQUENCES[2][5];
extern u32 MOVECODE_MIRROR_DIRS[2][4];
extern u16 MOVECODE_SWAP_PAIRS[MOVECODE_SWAP_PAIR_COUNT][2];
extern u32 MOVECODE_SIGHT_CODES[MOVECODE_SIGHT_CODE_COUNT];

// Shared selections.
const u32 *FieldActorMovecode_GetDirSet(u32 set);
u32 FieldActorMovecode_FindTableEnd(const u32 *list, u32 end);
u32 FieldActorMovecode_GetRandomTableEntry(const u32 *list, u32 end);
u32 FieldActorMovecode_GetRandomDirFromSet(u32 set, u32 end);
u32 FieldActorMovecode_GetNextDirInRotation(u32 code, u32 face);
u32 FieldActorMovecode_GetDirTowardPlayerInSet(FldActor *actor, u32 set, u32 end);
u32 FieldActorMovecode_GetSightDirToPlayer(FldActor *actor);
BOOL FieldActorMovecode_IsPlayerRunning(FldActor *actor);
BOOL FieldActorMovecode_IsBButtonPressed(void);
BOOL FieldActorMovecode_IsBButtonHeld(void);
BOOL FieldActorMovecode_IsMirrorEventType(FldActor *actor);
BOOL FieldActorMovecode_IsDashEventType(FldActor *actor);
BOOL FieldActorMovecode_UpdateTriggerWait(FldActor *actor, u8 *counter);
void StartDirAcmd(FldActor *actor, u32 dir, u32 command);

// Mirror walking: the face saved, the side's row of MOVECODE_MIRROR_DIRS,
// and whether the face lock was set before the turn.
struct MoveCodeMirrorWork {
  u8 savedFace, side, lockWasSet;
};
void FieldActorMovecode_InitMirrorSide(FldActor *actor, MoveCodeMirrorWork *mirror);
void FieldActorMovecode_StartMirrorTurn(FldActor *actor, MoveCodeMirrorWork *mirror);
void FieldActorMovecode_EndMirrorTurn(FldActor *actor, MoveCodeMirrorWork *mirror);

// The patrol that reverses on seeing the player, as its 12 bytes lie.
struct MoveCodePatrolSwapWork {
  u8 step, index, leg, axis, set, reverse, trigger, pad;
  MoveCodeMirrorWork mirror;
};
void FieldActorMovecode_StepRouteIndex(MoveCodePatrolSwapWork *work);

// The families.
void FieldActorMovecode_InitTurnRandom(FldActor *actor, u32 set);
void FieldActorMovecode_MoveTurnRandom(FldActor *actor);
void FieldActorMovecode_DeleteTurnRandom(FldActor *actor, u32 value);
void FieldActorMovecode_InitWalkRandom(FldActor *actor, u32 command, u32 set, u32 mode);
void FieldActorMovecode_MoveWalkRandom(FldActor *actor);
void FieldActorMovecode_InitFixedDir(FldActor *actor, u32 dir);
void FieldActorMovecode_MoveFixedDir(FldActor *actor);
void FieldActorMovecode_InitSpin(FldActor *actor, u32 sense);
void FieldActorMovecode_MoveSpin(FldActor *actor);
void FieldActorMovecode_InitSwing(FldActor *actor, u32 value);
void FieldActorMovecode_MoveSwing(FldActor *actor);
void FieldActorMovecode_InitBackForth(FldActor *actor, u32 value);
void FieldActorMovecode_MoveBackForth(FldActor *actor);
void FieldActorMovecode_InitPatrol(FldActor *actor, u32 leg, u32 axis, u32 set);
void FieldActorMovecode_MoveRoutePatrol(FldActor *actor);
void FieldActorMovecode_InitPatrolSwap(FldActor *actor, u32 leg, u32 axis, u32 set);
void FieldActorMovecode_MoveRoutePatrolSwap(FldActor *actor);

// Neighbours: the trainers' line of sight, none or the encounter system's
// special encounter blocking it.
s32 EventTrainerEyeSub_GetPlayerDistance(FldActor *actor, u32 dir, s32 range, void *encountSystem);

}  // namespace QZ_NS
