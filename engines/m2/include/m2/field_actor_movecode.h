// How people move on their own: the movement code records, the helpers the
// codes share (direction sets, sight toward a running player, the B-button
// reactions, the mirror turn) and the actor event types that take over a
// code for a while.
#pragma once
#include "base/qz_types.h"
#include "m2/fldeff_oneshot.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"

namespace QZ_NS {

enum : u32 {
  MOVECODE_DIR_NONE = 9,
  MOVECODE_DIR_SETS = 39,
  MOVECODE_SET_SPIN_SIGHT = 38,
  MOVECODE_END = 255,
  MOVECODE_EVTYPES = 21,
  MOVECODE_SUBWORK_SIZE = 9,
  // Command families of the codes.
  ACMD_FAMILY_FACE = 0,
  ACMD_FAMILY_WALK_8F = 12,
  ACMD_FAMILY_WALK_4F = 16,
  ACMD_FAMILY_WALK_ON_SPOT_16F = 28,
  ACMD_FAMILY_WALK_ON_SPOT_8F = 32,
  ACMD_FAMILY_HOP_ON_SPOT = 48,
  // Walking modes of the random walkers.
  WALK_RANDOM_NORMAL = 0,
  WALK_RANDOM_BUMP = 2,
  // Turn orders of the spinners.
  SPIN_ORDER_LEFT = 2,
  SPIN_ORDER_RIGHT = 3,
};

// One direction set: its number and its list of directions ended by 9.
struct MoveCodeDirSet {
  u32 set;
  u32 *dirs;
};
extern MoveCodeDirSet sDirSets[MOVECODE_DIR_SETS + 1];

// The saved facing, the mirror side and whether the facing lock was set.
struct MoveCodeMirrorWork {
  u8 savedFacing;
  u8 side;
  u8 lockWasSet;
};

// A code's work over the actor's movement work, and its step machine: the
// state's step runs again in the same frame while it returns TRUE.
template <class T> inline T *MoveCodeWork(FieldActor *a) {
  static_assert(sizeof(T) <= sizeof a->moveWork, "a code's work fits the actor's");
  return reinterpret_cast<T *>(GetNPCRailPosPtrAddr(a));
}
template <class T> inline T *MoveCodeClearWork(FieldActor *a, u32 n = sizeof(T)) {
  static_assert(sizeof(T) <= sizeof a->moveWork, "a code's work fits the actor's");
  return reinterpret_cast<T *>(ClearActorPositionBlock(a, n));
}
template <class W>
inline void MoveCodeRunSteps(FieldActor *a, W *w, BOOL (*const *steps)(FieldActor *, W *), u32 count) {
  while (w->state < count && steps[w->state](a, w)) {
  }
}

// The records of the codes.
extern MoveCodeFuncs sMoveCode1, sMoveCodeTurnRandom, sMoveCodeWalkRandom, sMoveCodeWalkRandomUpDown,
    sMoveCodeWalkRandomLeftRight, sMoveCodeTurnRandomUpLeft, sMoveCodeTurnRandomUpRight, sMoveCodeTurnRandomDownLeft,
    sMoveCodeTurnRandomDownRight, sMoveCodeTurnRandomUpDownLeft, sMoveCodeTurnRandomUpDownRight,
    sMoveCodeTurnRandomUpLeftRight, sMoveCodeTurnRandomDownLeftRight, sMoveCodeFaceUp, sMoveCodeFaceDown,
    sMoveCodeFaceLeft, sMoveCodeFaceRight, sMoveCodeSpinCounterclockwise, sMoveCodeSpinClockwise,
    sMoveCodeWalkBackAndForth, sMoveCodeRouteUpRightLeftDown, sMoveCodeRouteRightLeftDownUp,
    sMoveCodeRouteDownUpRightLeft, sMoveCodeRouteLeftDownUpRight, sMoveCodeRouteLeftRightDownUp,
    sMoveCodeRouteLeftRightDownUp2, sMoveCodeRouteDownUpLeftRight, sMoveCodeRouteRightDownUpLeft,
    sMoveCodeRouteLeftUpDownRight, sMoveCodeRouteUpDownRightLeft, sMoveCodeRouteRightLeftUpDown,
    sMoveCodeRouteDownRightLeftUp, sMoveCodeRouteRightUpDownLeft, sMoveCodeRouteUpDownLeftRight,
    sMoveCodeRouteLeftRightUpDown, sMoveCodeRouteDownLeftRightUp, sMoveCodeLoopUpLeftDownRight,
    sMoveCodeLoopDownRightUpLeft, sMoveCodeLoopLeftDownRightUp, sMoveCodeLoopRightUpLeftDown,
    sMoveCodeLoopUpRightDownLeft, sMoveCodeLoopDownLeftUpRight, sMoveCodeLoopLeftUpRightDown,
    sMoveCodeLoopRightDownLeftUp, sMoveCodeTurnRandomUpDown, sMoveCodeTurnRandomLeftRight, sMoveCodeFollowPlayer,
    sMoveCodeSwing, sMoveCodeFollowPairedTrainer, sMoveCodeHide33, sMoveCodeHide34, sMoveCodeHide35,
    sMoveCodeHide36, sMoveCodeTurnWithPlayer0, sMoveCodeTurnWithPlayer1, sMoveCodeTurnWithPlayer2,
    sMoveCodeTurnWithPlayer3, sMoveCodeTurnWithPlayerFlag0, sMoveCodeTurnWithPlayerFlag1,
    sMoveCodeTurnWithPlayerFlag2, sMoveCodeTurnWithPlayerFlag3, sMoveCodeWallWalkLeftHand,
    sMoveCodeWallWalkRightHand, sMoveCodeWallWalkLeftHandReversing, sMoveCodeWallWalkRightHandReversing,
    sMoveCodeWalkRandomLeftRightBump, sMoveCodeCommActor, sMoveCodeRailStay, sMoveCodeRailTurnRandom,
    sMoveCodeRailTurnRandomUpLeft, sMoveCodeRailTurnRandomUpRight, sMoveCodeRailTurnRandomDownLeft,
    sMoveCodeRailTurnRandomDownRight, sMoveCodeRailTurnRandomUpDownLeft, sMoveCodeRailTurnRandomUpDownRight,
    sMoveCodeRailTurnRandomUpLeftRight, sMoveCodeRailTurnRandomDownLeftRight, sMoveCodeRailTurnRandomUpDown,
    sMoveCodeRailTurnRandomLeftRight, sMoveCodeRailWalkRandom, sMoveCodeRailWalkRandomUpDown,
    sMoveCodeRailWalkRandomUpDown2, sMoveCodeRailPatrol, sMoveCodeHideLeaves;

// Shared helpers.
u32 *FieldActorMovecode_GetDirSet(u32 set);
u32 FieldActorMovecode_FindTableEnd(const u32 *list, u32 end);
u32 FieldActorMovecode_GetRandomTableEntry(const u32 *list, u32 end);
u32 FieldActorMovecode_GetRandomDirFromSet(const u32 *set, u32 end);
u32 FieldActorMovecode_GetSightDirToPlayer(FieldActor *actor);
u32 FieldActorMovecode_GetDirTowardPlayerInSet(FieldActor *actor, const u32 *set, u32 end);
u32 FieldActorMovecode_GetNextDirInRotation(u32 code, u32 direction);
BOOL FieldActorMovecode_IsBButtonPressed(void);
BOOL FieldActorMovecode_IsBButtonHeld(void);
BOOL FieldActorMovecode_IsPlayerWalking(FieldActor *actor);
BOOL FieldActorMovecode_UpdateTriggerWait(FieldActor *actor, u8 *counter);
BOOL FieldActorMovecode_IsDashEventType(FieldActor *actor);
BOOL FieldActorMovecode_IsMirrorEventType(FieldActor *actor);
void FieldActorMovecode_InitMirrorSide(FieldActor *actor, MoveCodeMirrorWork *mirror);
void FieldActorMovecode_StartMirrorTurn(FieldActor *actor, MoveCodeMirrorWork *mirror);
void FieldActorMovecode_EndMirrorTurn(FieldActor *actor, MoveCodeMirrorWork *mirror);
void StartDirAcmd(FieldActor *actor, u32 direction, u32 family);
BOOL FieldActorMovecode_HasLeftOldGrid(FieldActor *actor);
BOOL FieldActorMovecode_IsAtOldGrid(FieldActor *actor);
// The walking family of a step: the 4-frame walk for a dash type while B is
// held beside the player, else the 8-frame one.
u32 FieldActorMovecode_WalkFamily(FieldActor *actor);

// The codes' inits and moves.
void FieldActorMovecode_InitTurnRandom(FieldActor *actor, u32 set);
void FieldActorMovecode_MoveTurnRandom(FieldActor *actor);
void FieldActorMovecode_InitWalkRandom(FieldActor *actor, u32 family, u32 set, u32 mode);
void FieldActorMovecode_MoveWalkRandom(FieldActor *actor);
void FieldActorMovecode_InitFixedDir(FieldActor *actor, u32 direction);
void FieldActorMovecode_MoveFixedDir(FieldActor *actor);
void FieldActorMovecode_InitSpin(FieldActor *actor, u32 order);
void FieldActorMovecode_MoveSpin(FieldActor *actor);
void FieldActorMovecode_MoveSwing(FieldActor *actor);

// The event types.
void FieldActorMove_InitEvTypeNone(FieldActor *actor);
BOOL FieldActorMove_CheckEvTypeNone(FieldActor *actor);
BOOL FieldActorMove_UpdateEvTypeNone(FieldActor *actor);
void FieldActorMove_InitWalkRepeatLookAround(FieldActor *actor);
BOOL FieldActorMove_CheckWalkRepeatLookAround(FieldActor *actor);
BOOL FieldActorMove_TurnLookAround(FieldActor *actor);
void FieldActorMove_InitWalkRepeatSpin(FieldActor *actor);
BOOL FieldActorMove_CheckWalkRepeatSpin(FieldActor *actor);
BOOL FieldActorMove_TurnSpin(FieldActor *actor);
extern void (*ACTOR_EVENTTYPE_FUNCS[MOVECODE_EVTYPES + 1])(FieldActor *actor);
extern BOOL (*ACTOR_EVENTTYPE_CHECK_FUNCS[MOVECODE_EVTYPES + 1])(FieldActor *actor);
extern BOOL (*ACTOR_EVENTTYPE_UPDATE_FUNCS[MOVECODE_EVTYPES + 1])(FieldActor *actor);

// Routes, pairs and hiding.
void FieldActorMovecode_InitRoutePatrol(FieldActor *actor, u32 turningLeg, u32 axis, u32 set);
void FieldActorMovecode_InitRoutePatrolSwap(FieldActor *actor, u32 turningLeg, u32 axis, u32 set);
void FieldActorMove_InitHide(FieldActor *actor, u32 kind);
FieldActor *FindPairedTrainerActor(FieldActor *actor);

// What the codes ask of the trainers' sight and of the field's effects.
struct EncountState;
s32 EventTrainerEyeSub_GetPlayerDistance(FieldActor *actor, u32 direction, s32 range, EncountState *state);

} // namespace QZ_NS
