// Actors on a rail map: their place is a rail unit's, their steps are the
// unit's steps, and what stands in their way is the network's answer.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"
#include "m1/field_rail.h"

namespace QZ_NS {

enum : u32 {
  RAIL_HIT_NO_LINE = 0x01,   // no rail connection that way
  RAIL_HIT_TILE = 0x02,      // the target tile's collision flag
  RAIL_HIT_ACTOR = 0x04,     // another actor at the target
  RAIL_TURN_DIRS = 32,
  RAIL_DIR_ANGLES = 8,
  RAIL_WAIT_TIMES = 8,
  RAIL_DIR_LISTS = 11,
  RAIL_DIR_LIST_LEN = 5,
};

RailUnit *FldAct_GetRailUnit(FldActor *actor);
u32 FldAct_RailHitCheck(FldActor *actor, u32 dir, u32 *outTile);
// The location one step ahead in the facing; false when there is none.
BOOL RailActor_GetFrontLocation(FldActor *actor, RailLocation *out);
// The unit's step vector turned toward grid direction dir (0-3), normalised.
void RailUnit_GetTurnedStepVector(RailUnit *unit, u32 dir, VEC_Vec *out);
// The hit bits of a step that way, the map's attributes left out.
u32 RailActor_GetHitBitsDirNoAttr(FldActor *actor, u32 dir);
// The unit asked for one step in a grid direction over a number of frames.
void RailActor_SetMoveRequest(FldActor *actor, u32 dir, u32 frames);
void RailActor_UpdateGridPos(FldActor *actor, u32 dir);
void RailActor_StepInDir(FldActor *actor, u32 dir, u32 frames);
// One frame of the unit's step, the actor put where the unit is; true
// while the step goes on.
BOOL RailActor_AdvanceUnit(FldActor *actor);
void RailActor_GetNowLocation(FldActor *actor, RailLocation *out);

// The rail stand code: the unit taken at Init and Recover, given back at Delete.
void RailActor_StayInit(FldActor *actor, u32 value);
void RailActor_StayMove(FldActor *actor);
void RailActor_StayDelete(FldActor *actor, u32 value);
void RailActor_Recover(FldActor *actor, u32 value);
// The rail people's codes (Delete is the stand's): turning at random and
// walking at random take the id of their direction list.
void RailActor_WaitInit(FldActor *actor, u32 list);
void RailActor_WaitMove(FldActor *actor);
void RailActor_WalkInit(FldActor *actor, u32 list);
void RailActor_WalkMove(FldActor *actor);
void RailActor_PatrolInit(FldActor *actor, u32 value);
void RailActor_PatrolMove(FldActor *actor);

}  // namespace QZ_NS
