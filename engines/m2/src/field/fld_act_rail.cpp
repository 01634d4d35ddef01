// Rail actors' jumps: the start of each of the eight and the per-frame
// step, which carries the actor along its rail tile by tile and lifts it on
// the jump's arc until both the frames and the rail move are done.
#include "m2/fld_act_rail.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/field_acmd.h"
#include "m2/field_actor_grid.h"
#include "m2/field_rail.h"
#include "m2/snd.h"

namespace QZ_NS {

QZ_MACHDATA FX_fx32 RAIL_JUMP_HEIGHTS_HIGH[RAIL_JUMP_HEIGHTS];
QZ_ASSET(QZ_GAME_CODE, "fld_act_rail_RAIL_JUMP_HEIGHTS_HIGH", RAIL_JUMP_HEIGHTS_HIGH, "fx32")
QZ_MACHDATA FX_fx32 RAIL_JUMP_HEIGHTS_LOW[RAIL_JUMP_HEIGHTS];
QZ_ASSET(QZ_GAME_CODE, "fld_act_rail_RAIL_JUMP_HEIGHTS_LOW", RAIL_JUMP_HEIGHTS_LOW, "fx32")
QZ_MACHDATA FX_fx32 RAIL_JUMP_HEIGHTS_MID[RAIL_JUMP_HEIGHTS];
QZ_ASSET(QZ_GAME_CODE, "fld_act_rail_RAIL_JUMP_HEIGHTS_MID", RAIL_JUMP_HEIGHTS_MID, "fx32")

enum : u32 {
  JUMP_ADVANCE = 0x2000,  // 2.0 a frame
  JUMP_STATUS = 3,
  JUMP_HEIGHT_MAX = 0xF00,
  RAIL_STEP_FRAMES = 8,
  SE_RAIL_LANDING = 1659,
};

static const FX_fx32 *Heights(u32 table) {
  switch (table) {
  case 0: return RAIL_JUMP_HEIGHTS_HIGH;
  case 1: return RAIL_JUMP_HEIGHTS_LOW;
  default: return RAIL_JUMP_HEIGHTS_MID;
  }
}

static BOOL Start(FieldActor *a, u32 dir, u32 frames, s32 heightStep) {
  RailActorAcmd_InitJumpWithSe(a, dir, JUMP_ADVANCE, frames, JUMP_STATUS, 0, heightStep);
  return TRUE;
}
BOOL RailActor_AcJumpU1G8F0(FieldActor *a) { return Start(a, DIR_UP, 8, 512); }
BOOL RailActor_AcJumpD1G8F0(FieldActor *a) { return Start(a, DIR_DOWN, 8, 512); }
BOOL RailActor_AcJumpL1G8F0(FieldActor *a) { return Start(a, DIR_LEFT, 8, 512); }
BOOL RailActor_AcJumpR1G8F0(FieldActor *a) { return Start(a, DIR_RIGHT, 8, 512); }
BOOL RailActor_AcJumpU2G16F0(FieldActor *a) { return Start(a, DIR_UP, 16, 256); }
BOOL RailActor_AcJumpD2G16F0(FieldActor *a) { return Start(a, DIR_DOWN, 16, 256); }
BOOL RailActor_AcJumpL2G16F0(FieldActor *a) { return Start(a, DIR_LEFT, 16, 256); }
BOOL RailActor_AcJumpR2G16F0(FieldActor *a) { return Start(a, DIR_RIGHT, 16, 256); }

#define RAIL_JUMP_ROW(name, start) \
  QZ_MACHDATA AcmdStepFn name[] = {start, RailJump_Update, FieldAcmdTCB_SetAcmdEnd, nullptr};
RAIL_JUMP_ROW(sRailAcmdJump1U, RailActor_AcJumpU1G8F0)
RAIL_JUMP_ROW(sRailAcmdJump1D, RailActor_AcJumpD1G8F0)
RAIL_JUMP_ROW(sRailAcmdJump1L, RailActor_AcJumpL1G8F0)
RAIL_JUMP_ROW(sRailAcmdJump1R, RailActor_AcJumpR1G8F0)
RAIL_JUMP_ROW(sRailAcmdJump2U, RailActor_AcJumpU2G16F0)
RAIL_JUMP_ROW(sRailAcmdJump2D, RailActor_AcJumpD2G16F0)
RAIL_JUMP_ROW(sRailAcmdJump2L, RailActor_AcJumpL2G16F0)
RAIL_JUMP_ROW(sRailAcmdJump2R, RailActor_AcJumpR2G16F0)
#undef RAIL_JUMP_ROW

BOOL RailJump_Update(FieldActor *a) {
  RailJumpWork *w = (RailJumpWork *)FldAct_GetMoveCmdWork(a);
  if (w->frames) w->frames--;
  RailUnit *unit = FldAct_GetRailUnit(a);
  if (w->advance != 0) {
    RailActor_UpdateRailWork(a);
    if (unit) {
      VEC_Vec p;
      RailUnit_GetCalcPos(unit, &p);
      SetActorWPosValue(a, &p);
    }
    // Each tile crossed in the air asks the rail for the next one.
    if (w->advanced > 0xFFFF && w->frames) {
      w->advanced = 0;
      RailActor_SetMoveRequest(a, w->dir, RAIL_STEP_FRAMES);
      RailActor_SetGridPosByDir(a, w->dir);
      SetActorMovementFlag(a, FLDACT_MV_START);
    }
    w->advanced += w->advance < 0 ? -w->advance : w->advance;
  }
  w->heightIndex = (s16)(w->heightIndex + w->heightStep);
  if (w->heightIndex > (s16)JUMP_HEIGHT_MAX) w->heightIndex = (s16)JUMP_HEIGHT_MAX;
  const u32 at = w->heightIndex < 0 ? 0 : (u32)w->heightIndex / 256;
  const VEC_Vec lift = {0, Heights(w->table)[at], 0};
  SetActorWPosOffset(a, &lift);
  if (w->frames || (unit && RailUnit_IsMovePending(unit))) return FALSE;
  const VEC_Vec none = {0, 0, 0};
  SetActorWPosOffset(a, &none);
  SetActorMovementFlag(a, FLDACT_MV_END | FLDACT_MV_JUMP_END | FLDACT_MV_ACMD_END);
  SetActorInitialGPosToNowGPos(a);
  FldAct_SetDrawStatus(a, 0);
  FieldActor_NextAcmdState(a);
  QJL_SndSEPlay(SE_RAIL_LANDING);
  return TRUE;
}

} // namespace QZ_NS
