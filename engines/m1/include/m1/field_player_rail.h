// The player's controller on rail maps.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/field_player_core.h"
#include "m1/field_rail.h"

namespace QZ_NS {

enum : u32 {
  FIELD_PLAYER_RAIL_IDLE = 0,
  FIELD_PLAYER_RAIL_MOVING = 1,
  FIELD_PLAYER_RAIL_TURNING = 2,
  FIELD_PLAYER_RAIL_BRAKING = 3,
  // Flags.
  FIELD_PLAYER_RAIL_FORCED = 0x01,        // a forced move runs
  FIELD_PLAYER_RAIL_FORCED_ENDED = 0x02,  // none again until a real step
  FIELD_PLAYER_RAIL_SPIN_A = 0x08,
  FIELD_PLAYER_RAIL_SPIN_B = 0x10,
  FIELD_PLAYER_RAIL_FACE_RIGHT = 0x20,  // when the forced move ends
  FIELD_PLAYER_RAIL_HOLD = 0x40,        // the input hold runs
};

// On the walk-on tiles: bit 0 on, 1 keep walking, 2 armed this frame, bits
// 3-7 timed out; the idle frames and the direction held.
struct FieldPlayerRailHold {
  u8 bits;
  s16 idle;
  u32 dir;
};

struct FieldPlayerRail {
  u32 state;
  u32 flags;
  u8 spinActive, spinKind;
  s16 spinIndex;
  FieldPlayerRailHold hold;
  FieldPlayerCore *core;
  Field *field;
  FldActor *actor;
  RailUnit *unit;  // none after FieldPlayerRail_ClearRailUnit
};

void FieldPlayerRail_SetFlags(FieldPlayerRail *rail, u32 flags);
void FieldPlayerRail_ClearFlags(FieldPlayerRail *rail, u32 flags);
BOOL FieldPlayerRail_HasFlags(const FieldPlayerRail *rail, u32 flags);
void FieldPlayerRail_SetForcedMove(FieldPlayerRail *rail);
void FieldPlayerRail_ClearForcedMove(FieldPlayerRail *rail);
void FieldPlayerRail_SetForcedMoveEnded(FieldPlayerRail *rail);
void FieldPlayerRail_ClearForcedMoveEnded(FieldPlayerRail *rail);
void FieldPlayerRail_SetSpinA(FieldPlayerRail *rail);
void FieldPlayerRail_ClearSpinA(FieldPlayerRail *rail);
void FieldPlayerRail_SetSpinB(FieldPlayerRail *rail);
void FieldPlayerRail_ClearSpinB(FieldPlayerRail *rail);
void FieldPlayerRail_SetFaceRight(FieldPlayerRail *rail);
void FieldPlayerRail_ClearFaceRight(FieldPlayerRail *rail);
void FieldPlayerRail_SetInputHold(FieldPlayerRail *rail);
void FieldPlayerRail_ClearInputHold(FieldPlayerRail *rail);
u32 FieldPlayerRail_GetHitBits(FieldPlayerRail *rail, FldActor *actor, u32 dir, u32 *outTile);
BOOL FieldPlayerRail_CheckWarpAtHitWall(FieldPlayerRail *rail, u32 dir);
void FieldPlayerRail_EndForcedMove(FieldPlayerRail *rail);
void FieldPlayerRail_InitInputHold(FieldPlayerRailHold *hold);
void FieldPlayerRail_ResetInputHold(FieldPlayerRailHold *hold);
void FieldPlayerRail_EnableInputHold(FieldPlayerRailHold *hold);
void FieldPlayerRail_UpdateInputHold(FieldPlayerRailHold *hold, u32 dir, FldActor *actor);
u32 FieldPlayerRail_GetInputHoldDir(const FieldPlayerRailHold *hold, u32 dir);
BOOL FieldPlayerRail_IsInputHoldKept(const FieldPlayerRailHold *hold);
void FieldPlayerRail_EndInputHoldFrame(FieldPlayerRailHold *hold);

// The zone's rail warp at a rail location, 0xFFFF for none.
u32 GetWarpIDByPlayerPosRail(void *eventData, const RailLocation *loc);

}  // namespace QZ_NS
