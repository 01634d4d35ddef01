// The jumps of rail actors: one tile in 8 frames or two in 16, along the
// rail, with a height arc from the jump tables.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "m2/field_actor.h"

namespace QZ_NS {

struct RailUnit;

enum : u32 { RAIL_JUMP_TABLES = 3, RAIL_JUMP_HEIGHTS = 16 };

// The rail jump's command work.
struct RailJumpWork {
  FX_fx32 advance, advanced;
  s16 heightStep, heightIndex;
  u8 dir, frames, status, table;
};

extern FX_fx32 RAIL_JUMP_HEIGHTS_HIGH[RAIL_JUMP_HEIGHTS];
extern FX_fx32 RAIL_JUMP_HEIGHTS_LOW[RAIL_JUMP_HEIGHTS];
extern FX_fx32 RAIL_JUMP_HEIGHTS_MID[RAIL_JUMP_HEIGHTS];

BOOL RailActor_AcJumpU1G8F0(FieldActor *actor);
BOOL RailActor_AcJumpD1G8F0(FieldActor *actor);
BOOL RailActor_AcJumpL1G8F0(FieldActor *actor);
BOOL RailActor_AcJumpR1G8F0(FieldActor *actor);
BOOL RailActor_AcJumpU2G16F0(FieldActor *actor);
BOOL RailActor_AcJumpD2G16F0(FieldActor *actor);
BOOL RailActor_AcJumpL2G16F0(FieldActor *actor);
BOOL RailActor_AcJumpR2G16F0(FieldActor *actor);
BOOL RailJump_Update(FieldActor *actor);
// The rail command rows 52 to 59.
extern AcmdStepFn sRailAcmdJump1U[], sRailAcmdJump1D[], sRailAcmdJump1L[], sRailAcmdJump1R[], sRailAcmdJump2U[],
    sRailAcmdJump2D[], sRailAcmdJump2L[], sRailAcmdJump2R[];

// What the jumps ask of the rail actors.
RailUnit *FldAct_GetRailUnit(FieldActor *actor);
void RailActor_UpdateRailWork(FieldActor *actor);
void RailActor_SetMoveRequest(FieldActor *actor, u32 dir, u32 frames);
void RailActor_SetGridPosByDir(FieldActor *actor, u32 dir);
void RailActorAcmd_InitJumpWithSe(FieldActor *actor, u32 dir, FX_fx32 advance, u32 frames, u32 status, u32 table,
                                  s32 heightStep);

} // namespace QZ_NS
