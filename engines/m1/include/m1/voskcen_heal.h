// The small events field scripts start and wait for: the creature centre's
// healing machine, the hall-of-fame machine, the PC's three sounds and the
// hub's shutdown on the lower screen.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct GSYS;
struct GameEvent;
struct Field;
struct FieldPropSystem;
struct FieldPropHandle;
struct FieldChunkPropHolder;
struct FieldSubscreen;

enum : u32 {
  MACHINE_BALLS_MAX = 6,
  MACHINE_BALL_RESOURCE = 98,
  MACHINE_BALL_SE = 1384,
  VOSKCEN_HEAL_ME = 1300,
  PC_SE_OPEN = 1371,
  PC_SE_IDLE = 1372,
  PC_SE_CLOSE = 1373,
  SUBSCREEN_HALOX_SHUTDOWN = 9,
  SUBSCREEN_RETURN_SHUTDOWN_DONE = 14,
};

// Both ball machines' work; only the hall-of-fame machine takes a handle
// over the map's machine.
struct VoskCenBallMachine {
  u16 heapId;
  Field *field;
  VEC_Vec machinePos;  // zero without a machine in reach
  u8 ballCount;
  u8 ballsPlaced;
  u16 frames;
  FieldPropSystem *props;
  FieldPropHandle *balls[MACHINE_BALLS_MAX];
  FieldChunkPropHolder *machine;
  FieldPropHandle *machineHandle;
};

// Ball offsets from the machine, one per ball.
extern VEC_Vec VOSKCEN_HEAL_VRENSBALL_POSITIONS[MACHINE_BALLS_MAX];
extern VEC_Vec sBallPositions[MACHINE_BALLS_MAX];

GameEvent *EventVoskCenHeal_Create(GSYS *gsys, GameEvent *parent, u32 ballCount);
int EventVoskCenHeal_Callback(GameEvent *event, int *state, void *work);
void EventVoskCenHeal_SpawnVrensBall(VoskCenBallMachine *work);
// One ball for each party member that is no egg.
GameEvent *EventDizuveMachine_Create(GSYS *gsys, GameEvent *parent);
int EventDizuveMachine_Callback(GameEvent *event, int *state, void *work);
void EventDizuveMachine_SpawnVrensBall(VoskCenBallMachine *work);

GameEvent *CreatePCSoundCallEvent(GameEvent *parent, GSYS *gsys, Field *field);
GameEvent *CreatePCIdleCallEvent(GameEvent *parent, GSYS *gsys, Field *field);
GameEvent *CreatePCLogOffCallEvent(GameEvent *parent, GSYS *gsys, Field *field, s32 silent);

// Shows the hub's shutdown screen until it reports done, then the normal
// lower screen.
GameEvent *EventHaloxShutdown_Create(GSYS *gsys);

}  // namespace QZ_NS
