// The frame of an actor on the rails (its terrain effects, its command or
// movement code), the rail steps of its action commands, and the direction
// an angle names for a rail actor.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail_actor.h"
#include "m2/fieldmap.h"
#include "m2/fld_act_rail.h"
#include "m2/map_tile.h"
#include "m2/services.h"

namespace QZ_NS {

// Runs a rail actor's frame and supplies the step functions of its action commands.
// RailActor_UpdateMove runs either the command in progress or the movement code, and start and end
// flags raised in the movement flags choose the grass, footprint, shadow, reflection and dust
// effects around it. The effects read two cached tile words, which RailActor_CacheTerrain
// refreshes before each group of them. A command is a row of functions: its init asks the unit for
// a step or loads a wait and moves the command state on, the per-frame function works until the
// step or wait is over, and a last entry ends the command.
QZ_MACHDATA static u8 FACE_DIRS_BY_ANGLE[16];
// Sixteen sectors of 4096 angle units each, read by RailActor_GetDirByAngle.
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_move_FACE_DIRS_BY_ANGLE", FACE_DIRS_BY_ANGLE, "u8")

enum : u32 { SE_RAIL_JUMP = 1374, RAIL_NO_TILE = 0xFFFFFFFF };

FieldEffects *FldAct_GetFieldEffects(FieldActor *a) {
  return a->system ? Field_GetFieldEffects(GetMMSysField(a->system)) : nullptr;
}

// Without a mapper the answer is RAIL_NO_TILE, the same word that the helpers below treat as
// having no flags.
u32 RailActor_GetLocationAttr(FieldActor *a, const RailLocation *loc) {
  FieldNoGridMapper *m = a->system ? FldActSys_GetNoGridMapper(a->system) : nullptr;
  return m ? FieldNoGridMapper_GetTileAtPos(m, loc) : RAIL_NO_TILE;
}

// Caches two tiles: the one at the actor's current location, and the one at the end of its step,
// which is the same tile when it stands still. The result depends on the second alone; if that is
// unknown the invalid flag is set, and RailActor_UpdateMove tries again in a later frame.
BOOL RailActor_CacheTerrain(FieldActor *a) {
  u32 prev = RAIL_NO_TILE, cur = RAIL_NO_TILE;
  if (!FldAct_IsMapAttrDisabled(a)) {
    RailLocation now, to;
    RailActor_GetNowLocation(a, &now);
    GetActorRailPos(a, &to);
    prev = RailActor_GetLocationAttr(a, &now);
    cur = RailActor_GetLocationAttr(a, &to);
  }
  SetCachedOrigYTileUnderActor(a, prev);
  SetCachedTileUnderActor(a, cur);
  if (cur == RAIL_NO_TILE) {
    SetActorMovementFlag(a, FLDACT_MV_ATTR_INVALID);
    return FALSE;
  }
  ClearActorMovementFlag(a, FLDACT_MV_ATTR_INVALID);
  return TRUE;
}

// RAIL_NO_TILE has all its bits set, so it has to be ruled out before the flags are read, or it
// might seem to have any of them.
static BOOL Has(u32 word, u32 flag) { return word != RAIL_NO_TILE && (GetTileFlags(word) & flag); }
static u32 Cur(FieldActor *a) { return GetCachedTileUnderActor(a); }
static u32 Prev(FieldActor *a) { return GetCachedOrigYTileUnderActor(a); }

// Goes by the tile being entered, as does RailActor_MapAttrGrassProc12; the two differ in the
// third argument they pass to the grass task.
void RailActor_MapAttrGrassProc0(FieldActor *a) {
  if (Has(Cur(a), TILE_FLAG_GRASS)) GrassTask_Start(FldAct_GetFieldEffects(a), a, 0, 0);
}
void RailActor_MapAttrGrassProc12(FieldActor *a) {
  if (Has(Cur(a), TILE_FLAG_GRASS)) GrassTask_Start(FldAct_GetFieldEffects(a), a, 1, 0);
}
// Prints are left on the tile the actor is leaving, so this one reads the previous tile and not
// the current one.
void RailActor_MapAttrFootMarkProc1(FieldActor *a) {
  if (Has(Prev(a), TILE_FLAG_FOOTPRINTS))
    Footmark_SetActor(a, FldAct_GetFieldEffects(a), GetActorMdlInfo(a)->bytes[5] == 2 ? 1 : 0);
}
// Rail actors get their shadow whenever shadows are on, whatever the tile.
void RailActor_EnsureShadow(FieldActor *a) {
  // The movement flag records that the shadow was started, so repeated calls do not start a second
  // one.
  if (!FldActSys_AreShadowsEnabled(a->system) || CheckActorMovementFlag(a, FLDACT_MV_SHADOW)) return;
  FldeffShadow_Start(a, FldAct_GetFieldEffects(a));
  SetActorMovementFlag(a, FLDACT_MV_SHADOW);
}
void RailActor_MapAttrShadowProc(FieldActor *a) { RailActor_EnsureShadow(a); }
void RailActor_StartReflection(FieldActor *a) {
  if (!GetActorMdlInfo(a)->bytes[6] || CheckActorMovementFlag(a, FLDACT_MV_REFLECTING) || Cur(a) == RAIL_NO_TILE)
    return;
  u32 tile = Cur(a);
  // A tile that does not reflect gets a second chance through its neighbour toward DIR_DOWN, so an
  // actor standing just above a reflective tile is reflected too.
  if (!Has(tile, TILE_FLAG_REFLECTIVE)) tile = FldAct_GetTileTypeInDir(a, DIR_DOWN);
  if (!Has(tile, TILE_FLAG_REFLECTIVE)) return;
  SetActorMovementFlag(a, FLDACT_MV_REFLECTING);
  ReflectTask_SetActor(a->system, a, FldAct_GetFieldEffects(a), 1);
}
// Checks the neighbour toward DIR_DOWN alone. Clearing the flag lets RailActor_StartReflection
// start a new reflection later.
void RailActor_ClearReflectionIfOffTile(FieldActor *a) {
  if (!GetActorMdlInfo(a)->bytes[6] || !CheckActorMovementFlag(a, FLDACT_MV_REFLECTING)) return;
  if (!Has(FldAct_GetTileTypeInDir(a, DIR_DOWN), TILE_FLAG_REFLECTIVE)) ClearActorMovementFlag(a, FLDACT_MV_REFLECTING);
}
void RailActor_UpdateShadowGroup(FieldActor *a) {
  FldAct_SetShadowGroup(a, Cur(a) != RAIL_NO_TILE && (GetTileFlags(Cur(a)) & TILE_FLAG_SHADOW_GROUP) ? 1 : 0);
}
// The dust rises over water too.
void RailActor_MapAttrLandingDustProc(FieldActor *a) { FldeffDust_StartFacing(a, FldAct_GetFieldEffects(a)); }

// The terrain is cached before the draw test, so the cached tiles are refreshed even when the
// actor is not ready to be drawn and its effects are skipped.
static BOOL Ready(FieldActor *a) { return RailActor_CacheTerrain(a) && FldAct_IsDrawReady(a); }

// Effects for an actor that begins a frame with the start flag already set, for example once its
// terrain has become known. It leaves no footprints, as no step has been made.
void RailActor_MapAttrProcMoveStartFirst(FieldActor *a) {
  if (!Ready(a)) return;
  RailActor_MapAttrGrassProc0(a);
  RailActor_MapAttrShadowProc(a);
  RailActor_StartReflection(a);
  RailActor_UpdateShadowGroup(a);
}
// Effects for a walk step that began during this frame's command. Footprints belong here because
// the previous tile is now one the actor is leaving.
void RailActor_MapAttrProcMoveStartSecond(FieldActor *a) {
  if (!Ready(a)) return;
  RailActor_MapAttrGrassProc12(a);
  RailActor_MapAttrFootMarkProc1(a);
  RailActor_EnsureShadow(a);
  RailActor_StartReflection(a);
  RailActor_UpdateShadowGroup(a);
}
// A jump leaves the ground, so grass and footprints are left out at its start;
// RailActor_MapAttrProcMoveEndJump stirs the grass on landing.
void RailActor_MapAttrProcMoveStartJumpSecond(FieldActor *a) {
  if (!Ready(a)) return;
  RailActor_EnsureShadow(a);
  RailActor_StartReflection(a);
  RailActor_UpdateShadowGroup(a);
}
void RailActor_MapAttrProcMoveEnd(FieldActor *a) {
  if (!Ready(a)) return;
  RailActor_ClearReflectionIfOffTile(a);
  RailActor_UpdateShadowGroup(a);
}
void RailActor_MapAttrProcMoveEndJump(FieldActor *a) {
  if (!Ready(a)) return;
  RailActor_ClearReflectionIfOffTile(a);
  RailActor_MapAttrGrassProc12(a);
  RailActor_MapAttrLandingDustProc(a);
  RailActor_UpdateShadowGroup(a);
}

void RailActor_InitMove(FieldActor *a) {
  FldAct_CallMoveInitProc(a);
  SetActorFlag(a, FLDACT_MOVE_STARTED);
}

// Rail actors take no height from the terrain: the unit places them.
void RailActor_UpdateMove(FieldActor *a) {
  // Terrain that was unknown earlier is looked up again here. Once it is found, the start flag
  // makes the first effects run in this same frame.
  if (CheckActorMovementFlag(a, FLDACT_MV_ATTR_INVALID) && RailActor_CacheTerrain(a))
    SetActorMovementFlag(a, FLDACT_MV_START);
  if (CheckActorMovementFlag(a, FLDACT_MV_START)) RailActor_MapAttrProcMoveStartFirst(a);
  // Cleared before the command or movement code runs, so that a start flag seen afterwards was
  // raised by this frame's work.
  ClearActorMovementFlag(a, FLDACT_MV_START | FLDACT_MV_JUMP_START);
  // A command that is set takes precedence over the movement code, which does not run until the
  // command is gone.
  if (CheckActorMovementFlag(a, FLDACT_MV_ACMD_SET)) FieldAcmdTCB_RunCmds(a);
  else if (!IsActorMovementDisabled(a)) FldAct_CallMoveProc(a);
  // RailActorAcmd_InitJump raises both start flags, so the jump has to be tested first or it would
  // get the effects of a walk.
  if (CheckActorMovementFlag(a, FLDACT_MV_JUMP_START)) RailActor_MapAttrProcMoveStartJumpSecond(a);
  else if (CheckActorMovementFlag(a, FLDACT_MV_START)) RailActor_MapAttrProcMoveStartSecond(a);
  // Without this clear, the step that began now would count as a fresh start at the top of the
  // next frame.
  ClearActorMovementFlag(a, FLDACT_MV_START | FLDACT_MV_JUMP_START);
  if (CheckActorMovementFlag(a, FLDACT_MV_JUMP_END)) RailActor_MapAttrProcMoveEndJump(a);
  else if (CheckActorMovementFlag(a, FLDACT_MV_END)) RailActor_MapAttrProcMoveEnd(a);
  ClearActorMovementFlag(a, FLDACT_MV_END | FLDACT_MV_JUMP_END);
}

u32 RailActor_GetDirByAngle(FieldActor *a, u16 angle) {
  VEC_Fx16 v;
  RailActor_GetDrawOffsetByDir(a, (u32)GetActorFaceDir(a), &v);
  // Height is dropped and the vector normalised again, so a slope does not influence the angle.
  v.y = 0;
  VEC_Fx16Normalize(&v, &v);
  // The difference is wrapped into 0..65535 and its top four bits pick the sector: 8192 - 24576 is
  // -16384, which wraps to 49152 and reads entry 12.
  s32 d = (s32)FX_Atan2Idx(v.x, v.z) - (s32)angle;
  if (d < 0) d += 65536;
  return FACE_DIRS_BY_ANGLE[(d >> 12) & 15];
}

// ---------------------------------------------------------------- command steps

static void KeepGridPos(FieldActor *a) {
  SetActorInitialGPosX(a, GetGPosX(a));
  SetActorInitialGPosY(a, FldAct_GetGPosY(a));
  SetActorInitialGPosZ(a, GetGPosZ(a));
}

BOOL RailActor_AcSetAcmdEnd(FieldActor *a) {
  SetActorMovementFlag(a, FLDACT_MV_ACMD_END);
  return FALSE;
}
BOOL RailActor_AcNextState(FieldActor *a) {
  FieldActor_NextAcmdState(a);
  return TRUE;
}

static BOOL RailActorAcmd_InitTurn(FieldActor *a, u32 d) {
  CheckSetActorFaceDir(a, (s32)d);
  FldAct_SetDrawStatus(a, 0);
  KeepGridPos(a);
  FieldActor_NextAcmdState(a);
  return TRUE;
}
BOOL RailActor_AcFaceU(FieldActor *a) { return RailActorAcmd_InitTurn(a, DIR_UP); }
BOOL RailActor_AcFaceD(FieldActor *a) { return RailActorAcmd_InitTurn(a, DIR_DOWN); }
BOOL RailActor_AcFaceL(FieldActor *a) { return RailActorAcmd_InitTurn(a, DIR_LEFT); }
BOOL RailActor_AcFaceR(FieldActor *a) { return RailActorAcmd_InitTurn(a, DIR_RIGHT); }

// The grid position is stepped from the unit's present location, so asking for the move first does
// not count the step twice. The start flag makes RailActor_UpdateMove run the step's effects in
// the same frame.
static BOOL RailActorAcmd_InitMove(FieldActor *a, u32 d, u32 frames, u32 status) {
  RailActor_SetMoveRequest(a, d, frames);
  RailActor_SetGridPosByDir(a, d);
  ChangeActorDirection(a, (s32)d);
  FldAct_SetDrawStatus(a, (u16)status);
  SetActorMovementFlag(a, FLDACT_MV_START);
  FieldActor_NextAcmdState(a);
  return TRUE;
}

// Advances the unit by one update and copies its computed position to the actor, before testing
// whether the step is still pending. The final position therefore reaches the actor in the frame
// that ends the walk.
BOOL RailActor_AcWalk1(FieldActor *a) {
  RailActor_UpdateRailWork(a);
  RailUnit *u = FldAct_GetRailUnit(a);
  if (u) {
    VEC_Vec p;
    RailUnit_GetCalcPos(u, &p);
    SetActorWPosValue(a, &p);
  }
  // An actor without a unit cannot step: its walk ends at once.
  if (!u || !RailUnit_IsMovePending(u)) {
    // The end flag triggers the arrival effects in RailActor_UpdateMove; the other one marks the
    // command as finished.
    SetActorMovementFlag(a, FLDACT_MV_END | FLDACT_MV_ACMD_END);
    FldAct_SetDrawStatus(a, 0);
    FieldActor_NextAcmdState(a);
  }
  return FALSE;
}
BOOL RailActor_AcWalkEnd(FieldActor *a) {
  FldAct_SetDrawStatus(a, 0);
  return FALSE;
}

// Command work for walking on the spot; frames counts down in RailActor_AcStayWalk1.
struct RailWaitWork {
  u16 status;
  u16 frames;
};

// Faces the direction and plays the given status for some frames without asking the unit to move,
// which is why the grid position is kept.
static BOOL RailActorAcmd_InitWait(FieldActor *a, u32 d, u32 frames, u32 status) {
  RailWaitWork *w = (RailWaitWork *)FldAct_InitMoveCmdWork(a, sizeof(RailWaitWork));
  w->status = (u16)status;
  w->frames = (u16)frames;
  CheckSetActorFaceDir(a, (s32)d);
  FldAct_SetDrawStatus(a, (u16)status);
  KeepGridPos(a);
  FieldActor_NextAcmdState(a);
  return TRUE;
}

BOOL RailActor_AcStayWalk1(FieldActor *a) {
  RailWaitWork *w = (RailWaitWork *)FldAct_GetMoveCmdWork(a);
  w->frames = (u16)(w->frames - 1);
  // Tested as signed: a count of 8 ends on the 8th call, and a count of 0 wraps to 65535, which
  // reads as -1 and ends at once.
  if ((s16)w->frames > 0) return FALSE;
  SetActorMovementFlag(a, FLDACT_MV_ACMD_END);
  FldAct_SetDrawStatus(a, 0);
  FieldActor_NextAcmdState(a);
  return TRUE;
}

void RailActorAcmd_InitJump(FieldActor *a, u32 d, FX_fx32 advance, u32 frames, u32 status, u32 table, s32 step,
                            u32 sound) {
  // The work must be set up here, since the function that runs the jump reads its parameters from
  // it. Direction, frames, status and table are kept in a byte each, so values above 255 lose
  // their high bits.
  RailJumpWork *w = (RailJumpWork *)FldAct_InitMoveCmdWork(a, sizeof(RailJumpWork));
  w->dir = (u8)d;
  w->advance = advance;
  w->frames = (u8)frames;
  w->status = (u8)status;
  w->table = (u8)table;
  w->heightStep = (s16)step;
  // A non-zero advance makes the jump one rail step, requested at 8 frames whatever the jump's own
  // frame count is. Zero jumps on the spot.
  if (advance != 0) {
    RailActor_SetMoveRequest(a, d, 8);
    RailActor_SetGridPosByDir(a, d);
  } else {
    KeepGridPos(a);
  }
  SetActorMovementFlag(a, FLDACT_MV_START | FLDACT_MV_JUMP_START);
  ChangeActorDirection(a, (s32)d);
  FldAct_SetDrawStatus(a, (u16)status);
  FieldActor_NextAcmdState(a);
  // A sound number of 0 makes the jump silent.
  if (sound) QJL_SndSEPlay((u16)sound);
}

void RailActorAcmd_InitJumpWithSe(FieldActor *a, u32 d, FX_fx32 advance, u32 frames, u32 status, u32 table,
                                  s32 step) {
  RailActorAcmd_InitJump(a, d, advance, frames, status, table, step, SE_RAIL_JUMP);
}

// Makes the up, down, left and right variants of one init, so frames and draw status are given
// once for the four.
#define QZ_RAIL_MOVE4(prefix, suffix, frames, status, init)                                          \
  BOOL RailActor_Ac##prefix##U##suffix(FieldActor *a) { return init(a, DIR_UP, frames, status); }    \
  BOOL RailActor_Ac##prefix##D##suffix(FieldActor *a) { return init(a, DIR_DOWN, frames, status); }  \
  BOOL RailActor_Ac##prefix##L##suffix(FieldActor *a) { return init(a, DIR_LEFT, frames, status); }  \
  BOOL RailActor_Ac##prefix##R##suffix(FieldActor *a) { return init(a, DIR_RIGHT, frames, status); }
// Each frame count here reaches its own speed code in RailActor_SetMoveRequest: 16, 8, 4 and 2
// give 0, 1, 2 and 3. The 4-frame dash moves like the 4-frame walk and differs in its draw status,
// 10 in place of 4.
QZ_RAIL_MOVE4(Walk, 16F0, 16, 2, RailActorAcmd_InitMove)
QZ_RAIL_MOVE4(Walk, 8F0, 8, 3, RailActorAcmd_InitMove)
QZ_RAIL_MOVE4(Walk, 4F0, 4, 4, RailActorAcmd_InitMove)
QZ_RAIL_MOVE4(Walk, 2F0, 2, 5, RailActorAcmd_InitMove)
QZ_RAIL_MOVE4(Dash, 4F0, 4, 10, RailActorAcmd_InitMove)
QZ_RAIL_MOVE4(StayWalk, 32F0, 32, 1, RailActorAcmd_InitWait)
QZ_RAIL_MOVE4(StayWalk, 16F0, 16, 2, RailActorAcmd_InitWait)
QZ_RAIL_MOVE4(StayWalk, 8F0, 8, 3, RailActorAcmd_InitWait)
QZ_RAIL_MOVE4(StayWalk, 4F0, 4, 4, RailActorAcmd_InitWait)
QZ_RAIL_MOVE4(StayWalk, 2F0, 2, 5, RailActorAcmd_InitWait)
#undef QZ_RAIL_MOVE4

// The host's 2-frame rail dashes: the 2-frame walk start, drawn as a dash.
#define QZ_RAIL_DASH2(D, name)                 \
  BOOL PortRailDash2F_##name##_init(FieldActor *a) { \
    RailActor_AcWalk##D##2F0(a);               \
    FldAct_SetDrawStatus(a, 10);               \
    return TRUE;                               \
  }
QZ_RAIL_DASH2(U, Up)
QZ_RAIL_DASH2(D, Down)
QZ_RAIL_DASH2(L, Left)
QZ_RAIL_DASH2(R, Right)
#undef QZ_RAIL_DASH2

// The rail command rows.
#define QZ_RAIL_ROW(name, init, step) QZ_MACHDATA AcmdStepFn name[] = {init, step, FieldAcmdTCB_SetAcmdEnd, nullptr};
#define QZ_RAIL_ROWS4(name, prefix, suffix, step)                  \
  QZ_RAIL_ROW(name##U, RailActor_Ac##prefix##U##suffix, step)      \
  QZ_RAIL_ROW(name##D, RailActor_Ac##prefix##D##suffix, step)      \
  QZ_RAIL_ROW(name##L, RailActor_Ac##prefix##L##suffix, step)      \
  QZ_RAIL_ROW(name##R, RailActor_Ac##prefix##R##suffix, step)
QZ_MACHDATA AcmdStepFn sRailAcmdFaceU[] = {RailActor_AcFaceU, FieldAcmdTCB_SetAcmdEnd, nullptr};
// A turn is done in its init, which moves the state on, so these rows have no per-frame entry
// between it and the one that ends the command.
QZ_MACHDATA AcmdStepFn sRailAcmdFaceD[] = {RailActor_AcFaceD, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA AcmdStepFn sRailAcmdFaceL[] = {RailActor_AcFaceL, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA AcmdStepFn sRailAcmdFaceR[] = {RailActor_AcFaceR, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Rows that step along the rail share RailActor_AcWalk1, because the speed already lies in the
// unit's request. The StayWalk rows share RailActor_AcStayWalk1 and carry their length in the
// command work.
QZ_RAIL_ROWS4(sRailAcmdWalk16, Walk, 16F0, RailActor_AcWalk1)
QZ_RAIL_ROWS4(sRailAcmdWalk8, Walk, 8F0, RailActor_AcWalk1)
QZ_RAIL_ROWS4(sRailAcmdWalk4, Walk, 4F0, RailActor_AcWalk1)
QZ_RAIL_ROWS4(sRailAcmdWalk2, Walk, 2F0, RailActor_AcWalk1)
QZ_RAIL_ROWS4(sRailAcmdDash4, Dash, 4F0, RailActor_AcWalk1)
QZ_RAIL_ROWS4(sRailAcmdStayWalk32, StayWalk, 32F0, RailActor_AcStayWalk1)
QZ_RAIL_ROWS4(sRailAcmdStayWalk16, StayWalk, 16F0, RailActor_AcStayWalk1)
QZ_RAIL_ROWS4(sRailAcmdStayWalk8, StayWalk, 8F0, RailActor_AcStayWalk1)
QZ_RAIL_ROWS4(sRailAcmdStayWalk4, StayWalk, 4F0, RailActor_AcStayWalk1)
QZ_RAIL_ROWS4(sRailAcmdStayWalk2, StayWalk, 2F0, RailActor_AcStayWalk1)
QZ_RAIL_ROW(sRailAcmdPortDash2FU, PortRailDash2F_Up_init, RailActor_AcWalk1)
QZ_RAIL_ROW(sRailAcmdPortDash2FD, PortRailDash2F_Down_init, RailActor_AcWalk1)
QZ_RAIL_ROW(sRailAcmdPortDash2FL, PortRailDash2F_Left_init, RailActor_AcWalk1)
QZ_RAIL_ROW(sRailAcmdPortDash2FR, PortRailDash2F_Right_init, RailActor_AcWalk1)
#undef QZ_RAIL_ROWS4
#undef QZ_RAIL_ROW

} // namespace QZ_NS
