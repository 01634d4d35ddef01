// The creature centre's healing machine and the hall-of-fame recorder: the
// party's balls appear one by one on the machine, which then plays.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldPropSystem;
struct FieldPropHandle;
struct FieldChunkPropHolder;
struct GameEvent;
struct GameSystem;

// This bounds both position tables and the ball handles, so a ball index must stay within 0 to 5.
// A count above 6 would run past all of these arrays if used unclamped.
enum : u32 { MACHINE_BALLS_MAX = 6 };

extern VEC_Vec VOSKCEN_HEAL_VRENSBALL_POSITIONS[MACHINE_BALLS_MAX];
extern VEC_Vec sBallPositions[MACHINE_BALLS_MAX];

// ballCount is the target and ballsShown the progress towards it, as the balls appear one at a
// time. The record has no state field: the event's sequence number is kept apart from it.
struct VoskCenHealWork {
  u16 heapId;
  Field *field;
  VEC_Vec machinePos;
  u8 ballCount;
  u8 ballsShown;
  u16 frames;
  FieldPropSystem *props;
  FieldPropHandle *balls[MACHINE_BALLS_MAX];
  FieldChunkPropHolder *machine;
};

// The fields up to machine repeat VoskCenHealWork in the same order, with machineHandle added at
// the end. The two are still separate types, so a change to the shared part must be made in both.
struct HallOfFameMachineWork {
  u16 heapId;
  Field *field;
  VEC_Vec machinePos;
  u8 ballCount;
  u8 ballsShown;
  u16 frames;
  FieldPropSystem *props;
  FieldPropHandle *balls[MACHINE_BALLS_MAX];
  FieldChunkPropHolder *machine;
  FieldPropHandle *machineHandle;
};

GameEvent *EventVoskCenHeal_Create(GameSystem *system, GameEvent *parent, u32 ballCount);
BOOL EventVoskCenHeal_Callback(GameEvent *event, int *seq, void *work);
void EventVoskCenHeal_Init(VoskCenHealWork *work, GameSystem *system, u32 ballCount);
void EventVoskCenHeal_SpawnVrensBall(VoskCenHealWork *work);
// It takes seq as a pointer because the sequence number belongs to the event, so a state change
// has to reach the variable the callback was given.
void EventVoskCenHeal_ChangeState(VoskCenHealWork *work, int *seq, int state);
void EventVoskCenHeal_StartAnimations(VoskCenHealWork *work);
BOOL EventVoskCenHeal_IsAnimationDone(VoskCenHealWork *work);
void EventVoskCenHeal_PauseAnimation(VoskCenHealWork *work);
void EventVoskCenHeal_End(VoskCenHealWork *work);

GameEvent *EventHallOfFameMachine_Create(GameSystem *system, GameEvent *parent);
void EventHallOfFameMachine_Init(HallOfFameMachineWork *work, GameSystem *system);
void EventHallOfFameMachine_SpawnVrensBall(HallOfFameMachineWork *work);
void EventHallOfFameMachine_StartAnimations(HallOfFameMachineWork *work);
BOOL EventHallOfFameMachine_IsAnimationDone(HallOfFameMachineWork *work);
void EventHallOfFameMachine_End(HallOfFameMachineWork *work);
u32 countNonEggsInParty(GameSystem *system);

// The centre's computer logging off: its sound and closing animation.
struct PcLogOffWork {
  GameSystem *system;
  Field *field;
  FieldChunkPropHolder *prop;
  u32 silent;
};
GameEvent *FieldDoorAnime_StartClose(GameEvent *parent, GameSystem *system, Field *field, BOOL silent);

} // namespace QZ_NS
