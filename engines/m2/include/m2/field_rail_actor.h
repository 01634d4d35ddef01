// People and the player on rail maps: an actor's place held by a rail
// unit, its location and the step under way, the collision test of a step,
// finding actors by location, the facing vector on a line, and the
// movement codes of rail people (stand, turn, walk at random, patrol).
#pragma once
#include "base/qz_types.h"
#include "m2/fldeff_actor.h"
#include "fx/fx_vec.h"
#include "m2/event_data.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_rail.h"

namespace QZ_NS {

// Collision bits of a rail step.
enum : u32 { RAIL_HIT_REFUSED = 1, RAIL_HIT_TILE = 2, RAIL_HIT_ACTOR = 4 };
// The end mark 9 lies beyond the rail directions 0 to 4, so it can't be mistaken for one of them.
enum : u32 { RAIL_DIR_LISTS = 12, RAIL_DIR_LIST_END = 9, RAIL_WAIT_TIMES = 8 };
// Wait times need a signed end mark, which is why it stands in an enum of its own; -1 can't be a
// time to wait.
enum : s32 { RAIL_WAIT_END = -1 };

// A direction list's row: its id and its directions ending with 9.
struct RailDirList {
  u32 id;
  // There is no count, so readers walk until they meet the 9. A list of two directions takes three
  // words, and one without the 9 would be read past its end.
  const u32 *dirs;
};

// The rail movement codes' rows of the movement code table (69 to 84).
extern MoveCodeFuncs sMoveCodeRailStay, sMoveCodeRailTurnRandom, sMoveCodeRailTurnRandomUpLeft,
    sMoveCodeRailTurnRandomUpRight, sMoveCodeRailTurnRandomDownLeft, sMoveCodeRailTurnRandomDownRight,
    sMoveCodeRailTurnRandomUpDownLeft, sMoveCodeRailTurnRandomUpDownRight, sMoveCodeRailTurnRandomUpLeftRight,
    sMoveCodeRailTurnRandomDownLeftRight, sMoveCodeRailTurnRandomUpDown, sMoveCodeRailTurnRandomLeftRight,
    sMoveCodeRailWalkRandom, sMoveCodeRailWalkRandomUpDown, sMoveCodeRailWalkRandomUpDown2, sMoveCodeRailPatrol;

void GetActorRailPos(FieldActor *actor, RailLocation *out);
void RailActor_GetNowLocation(FieldActor *actor, RailLocation *out);
// The unit comes from the rail system's array, so the actor holds its place there but doesn't free
// it as memory of its own.
RailUnit *FldAct_GetRailUnit(FieldActor *actor);
void RailActor_UpdateRailWork(FieldActor *actor);
// A grid step is 16 sub-units, so 8 frames mean 2 a frame and 2 frames mean 8. The walking lengths
// 16, 8, 4 and 2 divide it evenly; 32 would need half a sub-unit and occurs just among the
// StayWalk commands.
void RailActor_SetMoveRequest(FieldActor *actor, u32 dir, u32 frames);
void RailActor_SetGridPosByDir(FieldActor *actor, u32 dir);
// The answer combines the RAIL_HIT bits: 6 is a blocking tile and an actor together, and 0 means
// nothing stands in the way. Test single bits with a mask and not by equality.
u32 RailActor_GetHitBitsDir(FieldActor *actor, u32 dir, u32 *attr);
u32 RailActor_GetHitBitsDirNoAttr(FieldActor *actor, u32 dir);
BOOL RailActor_GetFrontLocation(FieldActor *actor, RailLocation *out);
BOOL GetActorRailPosForDir(FieldActor *actor, u32 dir, RailLocation *out);
// An actor in the middle of a step has two places to its name, and alsoNow decides whether the
// second one counts as a match too.
FieldActor *FindActorByRailPos(FldActSys *sys, const RailLocation *loc, BOOL alsoNow);
// Leaving one actor out lets it search around itself without finding itself first.
FieldActor *FindActorByRailPosExcluding(FldActSys *sys, const RailLocation *loc, BOOL alsoNow, FieldActor *skip);
void RailActor_GetDrawOffset(FieldActor *actor, VEC_Fx16 *out);
void RailActor_GetDrawOffsetByDir(FieldActor *actor, u32 dir, VEC_Fx16 *out);

// The movement codes' operations.
void RailActor_StayInit(FieldActor *actor);
void RailActor_StayMove(FieldActor *actor);
void RailActor_StayDelete(FieldActor *actor);
// The wait codes have eleven inits but share RailActor_WaitMove and RailActor_WaitDelete. The init
// therefore has to leave the choice of directions in the actor, for the shared move can't tell the
// codes apart otherwise.
void RailActor_WaitInitAll(FieldActor *actor);
void RailActor_WaitInitUpLeft(FieldActor *actor);
void RailActor_WaitInitUpRight(FieldActor *actor);
void RailActor_WaitInitDownLeft(FieldActor *actor);
void RailActor_WaitInitDownRight(FieldActor *actor);
void RailActor_WaitInitUpDownLeft(FieldActor *actor);
void RailActor_WaitInitUpDownRight(FieldActor *actor);
void RailActor_WaitInitUpLeftRight(FieldActor *actor);
void RailActor_WaitInitDownLeftRight(FieldActor *actor);
void RailActor_WaitInitUpDown(FieldActor *actor);
void RailActor_WaitInitLeftRight(FieldActor *actor);
void RailActor_WaitMove(FieldActor *actor);
void RailActor_WaitDelete(FieldActor *actor);
// As with waiting, two inits share one move and one delete operation, so the permitted directions
// are settled here.
void RailActor_WalkInitAll(FieldActor *actor);
void RailActor_WalkInitUpDown(FieldActor *actor);
void RailActor_WalkMove(FieldActor *actor);
void RailActor_WalkDelete(FieldActor *actor);
void RailActor_PatrolInit(FieldActor *actor);
void RailActor_PatrolMove(FieldActor *actor);
void RailActor_PatrolDelete(FieldActor *actor);
void RailActor_Recover(FieldActor *actor);

// ---------------------------------------------------------------- the rail actor's frame and commands
struct FieldEffects;
FieldEffects *FldAct_GetFieldEffects(FieldActor *actor);
BOOL RailActor_CacheTerrain(FieldActor *actor);
u32 RailActor_GetLocationAttr(FieldActor *actor, const RailLocation *loc);
// The angle is a u16 that wraps at the full circle, so 0xFFFF and 0 are neighbours and must fall
// to the same direction.
u32 RailActor_GetDirByAngle(FieldActor *actor, u16 angle);
// The MapAttr operations are split by the phase of a step, with jump variants apart, so a command
// calls the one that suits its moment.
void RailActor_MapAttrProcMoveStartFirst(FieldActor *actor);
void RailActor_MapAttrProcMoveStartSecond(FieldActor *actor);
void RailActor_MapAttrProcMoveStartJumpSecond(FieldActor *actor);
void RailActor_MapAttrProcMoveEnd(FieldActor *actor);
void RailActor_MapAttrProcMoveEndJump(FieldActor *actor);
void RailActor_MapAttrGrassProc0(FieldActor *actor);
void RailActor_MapAttrGrassProc12(FieldActor *actor);
void RailActor_MapAttrFootMarkProc1(FieldActor *actor);
void RailActor_MapAttrShadowProc(FieldActor *actor);
void RailActor_EnsureShadow(FieldActor *actor);
void RailActor_StartReflection(FieldActor *actor);
void RailActor_ClearReflectionIfOffTile(FieldActor *actor);
void RailActor_UpdateShadowGroup(FieldActor *actor);
void RailActor_MapAttrLandingDustProc(FieldActor *actor);
BOOL RailActor_AcSetAcmdEnd(FieldActor *actor);
BOOL RailActor_AcNextState(FieldActor *actor);
BOOL RailActor_AcWalk1(FieldActor *actor);
BOOL RailActor_AcWalkEnd(FieldActor *actor);
BOOL RailActor_AcStayWalk1(FieldActor *actor);
void RailActorAcmd_InitJump(FieldActor *actor, u32 dir, FX_fx32 advance, u32 frames, u32 status, u32 table,
                            s32 heightStep, u32 sound);
// The same arguments as RailActorAcmd_InitJump but for the sound, which the caller doesn't choose
// here.
void RailActorAcmd_InitJumpWithSe(FieldActor *actor, u32 dir, FX_fx32 advance, u32 frames, u32 status, u32 table,
                                  s32 heightStep);

// The rail command steps, by direction up, down, left, right.
#define QZ_RAIL_STEPS4(prefix, suffix)                                                                \
  BOOL RailActor_Ac##prefix##U##suffix(FieldActor *actor);                                            \
  BOOL RailActor_Ac##prefix##D##suffix(FieldActor *actor);                                            \
  BOOL RailActor_Ac##prefix##L##suffix(FieldActor *actor);                                            \
  BOOL RailActor_Ac##prefix##R##suffix(FieldActor *actor);
// Each use declares four functions, direction before suffix: Walk with 16F0 gives
// RailActor_AcWalkU16F0 and its D, L and R siblings. The empty suffix here gives
// RailActor_AcFaceU. The eleven uses make 44 functions.
QZ_RAIL_STEPS4(Face, )
QZ_RAIL_STEPS4(Walk, 16F0)
QZ_RAIL_STEPS4(Walk, 8F0)
QZ_RAIL_STEPS4(Walk, 4F0)
QZ_RAIL_STEPS4(Walk, 2F0)
QZ_RAIL_STEPS4(Dash, 4F0)
QZ_RAIL_STEPS4(StayWalk, 32F0)
QZ_RAIL_STEPS4(StayWalk, 16F0)
QZ_RAIL_STEPS4(StayWalk, 8F0)
QZ_RAIL_STEPS4(StayWalk, 4F0)
QZ_RAIL_STEPS4(StayWalk, 2F0)
#undef QZ_RAIL_STEPS4
BOOL PortRailDash2F_Up_init(FieldActor *actor);
BOOL PortRailDash2F_Down_init(FieldActor *actor);
BOOL PortRailDash2F_Left_init(FieldActor *actor);
BOOL PortRailDash2F_Right_init(FieldActor *actor);

// The rail rows of the action command table.
#define QZ_RAIL_ROWS4(name) extern AcmdStepFn name##U[], name##D[], name##L[], name##R[];
// Each use declares four arrays of step functions, twelve uses making 48 rows. Their lengths
// aren't given here, so sizeof can't be applied to them through this header.
QZ_RAIL_ROWS4(sRailAcmdFace)
QZ_RAIL_ROWS4(sRailAcmdWalk16)
QZ_RAIL_ROWS4(sRailAcmdWalk8)
QZ_RAIL_ROWS4(sRailAcmdWalk4)
QZ_RAIL_ROWS4(sRailAcmdWalk2)
QZ_RAIL_ROWS4(sRailAcmdDash4)
QZ_RAIL_ROWS4(sRailAcmdStayWalk32)
QZ_RAIL_ROWS4(sRailAcmdStayWalk16)
QZ_RAIL_ROWS4(sRailAcmdStayWalk8)
QZ_RAIL_ROWS4(sRailAcmdStayWalk4)
QZ_RAIL_ROWS4(sRailAcmdStayWalk2)
QZ_RAIL_ROWS4(sRailAcmdPortDash2F)
#undef QZ_RAIL_ROWS4

// The field effects a rail actor starts.

} // namespace QZ_NS
