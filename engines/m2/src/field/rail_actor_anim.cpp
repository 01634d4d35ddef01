// The actors' billboard draw procedures. Each draw picks the billboard's
// animation from what the actor does and how the camera sees it, lets it
// animate or pause, places it and lights it; a billboard still loading
// draws nothing. Suspending deletes the billboard; waking makes it anew.
#include "m2/rail_actor_anim.h"

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"

#include "m2/billboard_actor.h"
#include "m2/field_acmd.h"
#include "m2/field_actor_grid.h"
#include "m2/field_billboard_actor.h"
#include "m2/fieldmap.h"
#include "m2/g3d_camera.h"
#include "m2/main.h"
#include "m2/script_event.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Looked up by object code in RailActorAnim_DrawMultiPattern. The low four bits of a row's kind
// choose the rule, and a kind above 15 also follows the direction.
QZ_MACHDATA RailObjAnim RAIL_OBJ_ANIMS[RAIL_OBJ_ANIM_ROWS];
QZ_ASSET(QZ_GAME_CODE, "rail_actor_anim_RAIL_OBJ_ANIMS", RAIL_OBJ_ANIMS, "s16,u8*2")
QZ_MACHDATA u8 sWalkResumeSteps[WALK_RESUME_STEPS];
QZ_ASSET(QZ_GAME_CODE, "rail_actor_anim_sWalkResumeSteps", sWalkResumeSteps, "u8")

enum : u32 {
  WORK_SIZE = 8,
  // Equals no direction the draws compare it with, so the first draw after a reset always sets an
  // animation. FACING_UNSET does the same for the facing kept in state.
  NO_DIR = 8,
  FACING_UNSET = 9,
  MDL_BYTE_BILLBOARD = 2,
  MDL_BYTE_DRAW_KIND = 3,
  KIND_WALKING_LIFTED = 11,
  // Fixed point with 4096 as 1: the lift is 1.5 units, the walk shift 2 and the forest shift about
  // 2.1.
  WALK_LIFT = 6144,
  WALK_SHIFT = 8192,
  FOREST_SHIFT = 8602,
  OBJ_TYPE_A1 = 211,
  OBJ_TYPE_A2 = 213,
  OBJ_TYPE_B1 = 221,
  OBJ_TYPE_B2 = 222,
  OBJ_ANIM_ENDS1 = 123,
  OBJ_ANIM_ENDS2 = 374,
  OBJ_SIZED_PAUSE_ONLY = 204,
};

static RailActorAnimWork *Work(FieldActor *a) { return (RailActorAnimWork *)FldAct_GetBillboardActorWorkPtr(a); }
static BillboardActorSys *Billboards(FieldActor *a) {
  return FieldBillboardActor_GetBillboardActorSys(FldAct_GetFieldBillboardActor(a));
}
static u32 DrawKind(FieldActor *a) { return GetActorMdlInfo(a)->bytes[MDL_BYTE_DRAW_KIND]; }

// The billboard an actor's drawing holds, or none.
static u16 BillboardIndex(FieldActor *a) {
  if (!a->drawFuncs || !a->drawFuncs->getBillboardActorIdx || !Billboards(a)) return FLDBB_NONE;
  return (u16)FldAct_GetBillboardActorIdx(a, 0);
}

// A step of 0 isn't written, which leaves the step as setting the animation left it. Any other
// step has to follow the animation it belongs to.
static void SetAnim(BillboardActorSys *bb, u16 index, u16 anim, u16 step = 0) {
  BillboardActorSys_SetActorAnim(bb, index, anim);
  if (step) BillboardActorSys_SetActorStep(bb, index, step);
}

// ---------------------------------------------------------------- shared steps

void RailActorAnim_Reset(RailActorAnimWork *w) {
  w->lastDir = NO_DIR;
  w->lastStatus = 0;
  w->resume = 0;
  w->stopDelay = 0;
}

// Gives the direction as the camera sees it, so an actor that stands still can still need another
// animation when the camera turns. Actors on rails work it out from the angle, the others turn
// their facing by it.
u32 RailActor_GetCameraRelativeDir(FieldActor *a) {
  const u16 angle = FldActSys_GetCameraAngle(GetActorMModelSystem(a));
  if (CheckActorFlag(a, FLDACT_RAIL)) return RailActor_GetDirByAngle(a, angle);
  return RotateDirByAngle((u32)GetActorFaceDir(a), angle);
}

// A step that begins and ends within one frame leaves status 0 behind, which would look like
// standing; the step's own animation is given instead.
u16 PortRail_DrawStatus(FieldActor *a) {
  const u16 s = FldAct_GetDrawStatus(a);
  return s == 0 && PortRail_Step1FNow(a) ? (u16)gPortStep1FAnim : s;
}

// Disabled movement pauses the animation only while no movement command is set, so a scripted
// movement still animates. The pause flag holds either way.
BOOL FieldAcmdTCB_CheckAnimePaused(FieldActor *a) {
  return (CheckActorMovementFlag(a, FLDACT_MV_DISABLED) && !FldAct_CheckAcmdSet(a)) ||
         CheckActorFlag(a, FLDACT_ANIME_PAUSED);
}

BOOL PortRail_AnimePaused(FieldActor *a) { return PortRail_Step1FNow(a) ? FALSE : FieldAcmdTCB_CheckAnimePaused(a); }

void PortRail_SetAnimating(FieldActor *a, BillboardActorSys *bb, u16 index, BOOL on) {
  BillboardActorSys_SetActorAnimating(bb, index, on ? 1 : 0);
  // A step begun and ended in this frame still shows its step from the start.
  if (on && PortRail_Step1FNow(a)) BillboardActorSys_SetActorStep(bb, index, BillboardActorSys_GetActorStep(bb, index));
}

void RailActor_UpdateVisibilityAndAnimation(FieldActor *a, BillboardActorSys *bb, u16 index, BOOL changed,
                                            u32 mode) {
  // Mode 1 looks at the pause flag alone and ignores disabled movement.
  const BOOL paused = mode == 1 ? CheckActorFlag(a, FLDACT_ANIME_PAUSED) : PortRail_AnimePaused(a);
  // A changed animation always runs for this frame, even when paused, so the new picture is taken
  // up. Without a change it stops only if the actor is paused and its entry hook flag is set.
  const BOOL animate = changed || !(FldBillboardActor_GetEntryHookFlag(a) && paused);
  PortRail_SetAnimating(a, bb, index, animate);
  BillboardActorSys_SetActorVisible(bb, index, IsActorHidden(a) ? 0 : 1);
}

void RailActorAnim_AddHeightOffset(FieldActor *a, VEC_Vec *pos) {
  pos->y += Field_GetActorYOffset(GetMMSysField(GetActorMModelSystem(a)));
}

static void Place(FieldActor *a, BillboardActorSys *bb, u16 index, const VEC_Vec *shift = nullptr) {
  VEC_Vec p;
  CopyActorPosAllAdd(a, &p);
  RailActorAnim_AddHeightOffset(a, &p);
  if (shift) VEC_Add(&p, shift, &p);
  BillboardActorScene_SetActorPos(BillboardActorSys_GetScene(bb), BillboardActorSys_GetSceneActor(bb, index), &p);
}

// Turns on one light of four: light 0 for shadow group 0 and light 3 for any other group. Without
// a work pointer the billboard is looked up through the actor's draw functions.
void FldAct_SyncLights(BillboardActorSys *bb, FieldActor *a, u8 *work) {
  const u16 index = work ? ((RailActorAnimWork *)work)->index : BillboardIndex(a);
  if (!bb || index == FLDBB_NONE) return;
  const u32 on = FldAct_GetShadowGroup(a) == 0 ? 0 : 3;
  for (u32 light = 0; light < 4; light++) BillboardActorSys_SetActorLight(bb, index, light == on, light);
}

// Picks the animation of a walking actor and keeps the steps in rhythm across stops and starts.
// The order of the checks matters: a turn wins over a change of status and starts the new
// animation afresh, and only without a turn are steps carried over.
void RailActorAnim_Update(FieldActor *a, BillboardActorSys *bb, RailActorAnimWork *w) {
  const u32 v = RailActor_GetCameraRelativeDir(a);
  const u32 s = PortRail_DrawStatus(a);
  // Each status has four animations, one per direction: status 3 seen from direction 2 is
  // animation 14.
  const u16 anim = (u16)(v + 4 * s);
  BOOL changed = FALSE;
  // The actor moves again with the status it had before the stop, so the delayed stop is dropped
  // and the walk goes on without a restart.
  if (w->stopDelay && s == w->lastStatus) w->stopDelay = 0;
  if (v != w->lastDir) {
    w->lastStatus = (u8)s;
    w->lastDir = (u8)v;
    w->resume = 0;
    SetAnim(bb, w->index, anim);
    changed = TRUE;
  } else if (s != w->lastStatus) {
    if (s != 0) {
      // Between two movements the other foot leads; from standing, the
      // step the actor stopped at.
      if (w->lastStatus != 0) w->resume = BillboardActorSys_GetActorStep(bb, w->index) < 2 ? 2 : 0;
      // Between movements, step 0 or 1 leads to step 2 and a later one to 0. From standing, resume
      // still holds the value stored when the actor stopped.
      SetAnim(bb, w->index, anim, w->resume);
      w->lastStatus = (u8)s;
      w->stopDelay = 0;
      changed = TRUE;
    } else if (!w->stopDelay) {
      w->stopDelay = 1;  // the walk runs one more frame
    } else {
      // The second standing frame in a row, reached because lastStatus was left unchanged in the
      // first. The standing animation takes over the current step, and the table gives the step at
      // which the next walk will begin.
      const u16 step = BillboardActorSys_GetActorStep(bb, w->index);
      // Steps above 3 use entry 0, which keeps the index within the first four entries.
      w->resume = sWalkResumeSteps[step > 3 ? 0 : step];
      SetAnim(bb, w->index, anim, step);
      w->lastStatus = 0;
      w->stopDelay = 0;
      changed = TRUE;
    }
  }
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, changed, 0);
}

// ---------------------------------------------------------------- init and delete

static void InitWithState(FieldActor *a, BOOL animState, u8 state) {
  RailActorAnimWork *w = (RailActorAnimWork *)FldAct_ResetBillboardActorWork(a, WORK_SIZE);
  w->state = state;
  if (animState) RailActorAnim_Reset(w);
  // The draws compare this index with FLDBB_NONE before they use it, so an actor whose billboard
  // isn't there yet is passed over.
  FldBillboardActor_AddFieldActorOrReserve(a, &w->index);
}
void RailActorAnim_InitDirAnime(FieldActor *a) { InitWithState(a, TRUE, 0); }
void RailActorAnim_InitDirAnimeB(FieldActor *a) { InitWithState(a, TRUE, 0); }
void RailActorAnim_InitDirAnimeC(FieldActor *a) { InitWithState(a, TRUE, 0); }
// Leaves out the reset, because RailActorAnim_DrawWalking goes by state and counter and not by the
// last direction and status. The unset facing makes its first draw choose an animation.
void RailActorAnim_InitFixedState(FieldActor *a) { InitWithState(a, FALSE, FACING_UNSET); }

static void Delete(FieldActor *a) { FldBillboardActor_DeleteFieldActor(a, Work(a)->index); }
void RailActorAnim_DeleteDirAnime(FieldActor *a) { Delete(a); }
void RailActorAnim_DeleteDirAnimeB(FieldActor *a) { Delete(a); }
void RailActorAnim_DeleteDirAnimeC(FieldActor *a) { Delete(a); }
void RailActorAnim_DeleteFixedState(FieldActor *a) { Delete(a); }

static u32 GetIndex(FieldActor *a, u32) { return Work(a)->index; }

// The billboard work and system of a drawn actor, or none while it loads.
static bool Ready(FieldActor *a, RailActorAnimWork **w, BillboardActorSys **bb) {
  *w = Work(a);
  *bb = Billboards(a);
  // Both outputs are written even when the answer is no, so a caller must return before it uses
  // them.
  return (*w)->index != FLDBB_NONE && *bb;
}

// ---------------------------------------------------------------- the draws

static void DrawStandard(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  RailActorAnim_Update(a, bb, w);
  Place(a, bb, w->index);
  FldAct_SyncLights(bb, a, (u8 *)w);
}
void RailActorAnim_DrawDirAnime(FieldActor *a) { DrawStandard(a); }
void RailActorAnim_DrawDirAnimeB(FieldActor *a) { DrawStandard(a); }

// The animation depends on the direction alone. A new status sets the same animation again but
// isn't counted as a change, so a pause still holds.
void RailActorAnim_DrawDirAnimeMoving(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  const u32 v = RailActor_GetCameraRelativeDir(a), s = PortRail_DrawStatus(a);
  BOOL changed = FALSE;
  if (v != w->lastDir) {
    SetAnim(bb, w->index, (u16)v);
    w->lastDir = (u8)v;
    w->lastStatus = (u8)s;
    changed = TRUE;
  } else if (s != w->lastStatus) {
    SetAnim(bb, w->index, (u16)v);
    w->lastStatus = (u8)s;
  }
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, changed, 0);
  Place(a, bb, w->index);
  FldAct_SyncLights(bb, a, (u8 *)w);
}

// The directions start at animation 4, 8 or 16 according to the draw kind: kind 15 seen from
// direction 2 shows animation 6. The status is not used.
void RailActorAnim_DrawDirAnimeSized(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  const u32 kind = DrawKind(a);
  const u32 base = kind == 15 ? 4 : kind == 5 ? 8 : 16;
  const u32 v = RailActor_GetCameraRelativeDir(a);
  BOOL changed = FALSE;
  if (v != w->lastDir) {
    SetAnim(bb, w->index, (u16)(base + v));
    w->lastDir = (u8)v;
    changed = TRUE;
  }
  // The comparison is passed on as the mode, so this one object code gets mode 1 and heeds only
  // the pause flag.
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, changed, FldAct_GetObjCode(a) == OBJ_SIZED_PAUSE_ONLY);
  Place(a, bb, w->index);
  FldAct_SyncLights(bb, a, (u8 *)w);
}

// Statuses below 10 fill animations 0 to 39, four each; from 10 on each status has a single
// animation, starting at 40. With alwaysChanged set, those later ones keep animating even when the
// actor is paused.
static void DrawWalk(FieldActor *a, BOOL alwaysChanged) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  const u32 s = PortRail_DrawStatus(a);
  if (s < 10) {
    RailActorAnim_Update(a, bb, w);
  } else {
    BOOL changed = alwaysChanged;
    if (s != w->lastStatus) {
      SetAnim(bb, w->index, (u16)(s + 30));
      // Kept up to date here so that RailActorAnim_Update has a recent direction to compare with
      // once the status falls below 10 again.
      w->lastDir = (u8)RailActor_GetCameraRelativeDir(a);
      w->lastStatus = (u8)s;
      changed = TRUE;
    }
    RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, changed, 0);
  }
  Place(a, bb, w->index);
  FldAct_SyncLights(bb, a, (u8 *)w);
}
void RailActorAnim_DrawWalkAnime(FieldActor *a) { DrawWalk(a, FALSE); }
void RailActorAnim_DrawWalkAnimeB(FieldActor *a) { DrawWalk(a, TRUE); }

// The status is the animation number as long as it is below the limit; a higher status leaves the
// last picture standing. With a limit of 2, status 5 changes nothing. Changes aren't reported, so
// a pause holds through them, and the lights are left alone.
static void DrawFrames(FieldActor *a, u32 limit) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  const u32 s = PortRail_DrawStatus(a);
  if (w->lastStatus >= limit) {
    w->lastStatus = 0;
    SetAnim(bb, w->index, 0);
  }
  if (s < limit && s != w->lastStatus) {
    SetAnim(bb, w->index, (u16)s);
    w->lastStatus = (u8)s;
  }
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, FALSE, 0);
  Place(a, bb, w->index);
}
void RailActorAnim_DrawTwoFrame(FieldActor *a) { DrawFrames(a, 2); }
void RailActorAnim_DrawThreeFrame(FieldActor *a) { DrawFrames(a, 3); }

void RailActorAnim_DrawBillboardOffset(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  const u32 v = RailActor_GetCameraRelativeDir(a), s = PortRail_DrawStatus(a);
  BOOL changed = FALSE;
  if (v != w->lastDir || s != w->lastStatus) {
    SetAnim(bb, w->index, (u16)(s * 4 + v));
    w->lastDir = (u8)v;
    w->lastStatus = (u8)s;
    changed = TRUE;
  }
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, changed, 1);
  // Used when RailActorAnim_SetState has set a state other than 0: the billboard moves 12 units
  // down and 8 along z.
  const VEC_Vec lift = {0, -12 * 0x1000, 8 * 0x1000};
  Place(a, bb, w->index, w->state ? &lift : nullptr);
}

// Follows the camera direction but passes no change on, so a paused actor turns without starting
// to animate.
void RailActorAnim_DrawStatic(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  const u32 v = RailActor_GetCameraRelativeDir(a);
  if (v != w->lastDir) {
    SetAnim(bb, w->index, (u16)v);
    w->lastDir = (u8)v;
  }
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, FALSE, 0);
  Place(a, bb, w->index);
}

void RailActorAnim_DrawPositionOnly(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, FALSE, 0);
  Place(a, bb, w->index);
}

// Tells whether the walker is on the ground in a cycle of 20 frames, and wraps the counter as it
// does so. The usual answer is yes for 5 to 9 and 15 to 19. The lifted kind is down for 0 to 9, or
// facing down for 0 to 4 and 15 to 19.
BOOL RailActorAnim_CheckStepFrame(FieldActor *a, RailActorAnimWork *w) {
  const u32 t = w->counter % 20;
  w->counter = (u8)t;
  if (DrawKind(a) == KIND_WALKING_LIFTED)
    return GetActorFaceDir(a) != DIR_DOWN ? t < 10 : (t < 5 || t > 14);
  return (t > 4 && t < 10) || t > 14;
}

// Builds the whole offset anew in each draw: the bob in y, then the shift away from the player's
// depth, then the shift to the side of the facing.
void RailActorAnim_UpdateWalkOffset(FieldActor *a, RailActorAnimWork *w) {
  VEC_Vec off = {0, 0, 0}, now;
  CopyActorWPosOffset(a, &now);
  // Keeps the present height while paused, so the actor doesn't drop in mid-step. A height above
  // the bob's own must come from elsewhere and is kept too, except for the lifted kind.
  if (PortRail_AnimePaused(a) || (now.y > (FX_fx32)WALK_LIFT && DrawKind(a) != KIND_WALKING_LIFTED)) {
    off.y = now.y;
  } else {
    BOOL moving = TRUE;
    // The player bobs only while moving; other walkers bob all the time.
    if (GetActorUID(a) == FLDACT_PLAYER_ID) {
      FieldPlayer *player = Field_GetPlayer(GetMMSysField(GetActorMModelSystem(a)));
      moving = player && FieldPlayer_GetMoveStatus(player) != 0;
    }
    // The step check stands first because it also wraps the counter. Were the operands swapped, a
    // standing player's counter would run on and break the cycle when it overflows at 256, which
    // is no multiple of 20.
    if (!RailActorAnim_CheckStepFrame(a, w) && moving) off.y = WALK_LIFT;
  }
  if (GetActorUID(a) != FLDACT_PLAYER_ID) {
    off.z -= WALK_SHIFT;
    if (GetZoneIsTotuskyForest(GetActorZoneID(a))) {
      // Gives a remainder of 0 to 2 for negative positions too: -1 leads to 2. Columns with
      // remainder 1 get no forest shift.
      const s32 m = ((GetGPosX(a) % 3) + 3) % 3;
      if (m == 0) off.z -= FOREST_SHIFT;
      else if (m == 2) off.z += FOREST_SHIFT;
    }
  }
  const s32 face = GetActorFaceDir(a);
  if (face == DIR_LEFT) off.x -= WALK_SHIFT;
  else if (face == DIR_RIGHT) off.x += WALK_SHIFT;
  // Comes last, so that it clears all that was added above, height included.
  if (GetActorUID(a) == FLDACT_COMM_ID) off = VEC_Vec{0, 0, 0};
  SetActorWPosOffset(a, &off);
  w->counter++;
}

void RailActorAnim_DrawWalking(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  // Takes the facing itself and not the direction seen by the camera, unlike most of the other
  // draws.
  const u32 face = (u32)GetActorFaceDir(a);
  BOOL changed = FALSE;
  if (face != w->state) {
    SetAnim(bb, w->index, (u16)face);
    w->state = (u8)face;
    // Turning starts the bob cycle again from its first frame.
    w->counter = 0;
    changed = TRUE;
  }
  // Runs before Place, so the offset of this frame is already set when the actor's position is
  // read.
  RailActorAnim_UpdateWalkOffset(a, w);
  Place(a, bb, w->index);
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, changed, 0);
}

void RailActorAnim_DrawMultiPattern(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  const RailObjAnim *e = nullptr;
  for (const RailObjAnim &r : RAIL_OBJ_ANIMS)
    if (r.objCode == (s16)FldAct_GetObjCode(a)) {
      e = &r;
      break;
    }
  // An object code without a row isn't touched at all: neither its position nor its visibility is
  // updated.
  if (!e) return;
  const u32 v = RailActor_GetCameraRelativeDir(a), s = PortRail_DrawStatus(a);
  BOOL changed = FALSE;
  // Kinds above 15 also react to a turn, but only below status 10, where no special animation is
  // playing.
  if (s != w->lastStatus || (e->kind > 15 && s < 10 && v != w->lastDir)) {
    u32 add = 0;
    // The rule adds to the row's base animation. Under rule 1, status 11 gives base + 3, while a
    // low status seen from direction 1 gives base + 1. Under rule 0, statuses 10 to 12 give 1 to
    // 3.
    switch (e->kind & 15) {
    case 0:
      if (s >= 10 && s <= 12) add = s - 9;
      break;
    case 1:
      add = s == 10 ? 2 : s == 11 ? 3 : v == 1 ? 1 : 0;
      break;
    case 3:
      add = s == 10 ? 2 : v == 0 ? 1 : 0;
      break;
    case 4:
      if (s == 10) add = 2;
      break;
    default: break;
    }
    // Other kinds never compare the direction, so it isn't stored for them.
    if (e->kind > 15) w->lastDir = (u8)v;
    w->lastStatus = (u8)s;
    SetAnim(bb, w->index, (u16)(e->base + add));
    changed = TRUE;
  }
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, changed, 1);
  Place(a, bb, w->index);
}

// Knows only statuses 0 and 1 and keeps its picture for others. Unlike RailActorAnim_DrawTwoFrame
// it reports the change, so the new animation starts even when paused.
void RailActorAnim_DrawTwoPattern(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  const u32 s = PortRail_DrawStatus(a);
  BOOL changed = FALSE;
  if (s < 2 && s != w->lastStatus) {
    SetAnim(bb, w->index, (u16)s);
    w->lastStatus = (u8)s;
    changed = TRUE;
  }
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, changed, 0);
  Place(a, bb, w->index);
}

void RailActorAnim_DrawThreePattern(FieldActor *a) {
  RailActorAnimWork *w;
  BillboardActorSys *bb;
  if (!Ready(a, &w, &bb)) return;
  const u32 s = PortRail_DrawStatus(a);
  BOOL changed = FALSE;
  if (s != w->lastStatus) {
    // Two object codes have special animations: statuses 10 to 12 give 1 to 3 for the first, and
    // status 13 gives 4 for the second. Everything else shows animation 0.
    const u16 code = FldAct_GetObjCode(a);
    u16 anim = 0;
    if (code == OBJ_ANIM_ENDS1 && s >= 10 && s <= 12) anim = (u16)(s - 9);
    else if (code == OBJ_ANIM_ENDS2 && s == 13) anim = 4;
    SetAnim(bb, w->index, anim);
    w->lastStatus = (u8)s;
    changed = TRUE;
  }
  RailActor_UpdateVisibilityAndAnimation(a, bb, w->index, changed, 0);
  Place(a, bb, w->index);
}

// ---------------------------------------------------------------- the vanish procedure

void FieldActorMove_VanishProc(FieldActor *a) {
  // Sits in the init slot of its table: the actor and its shadow are hidden, and the empty draw
  // never shows them again.
  SetActorHidden(a, 1);
  SetActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
}
void FieldActorMove_VanishDraw(FieldActor *) {}
void FieldActorMove_VanishDelete(FieldActor *) {}
void FieldActorMove_VanishSuspend(FieldActor *) {}
void FieldActorMove_VanishWakeUp(FieldActor *) {}
// Nothing to draw: no billboard.
static u32 VanishIndex(FieldActor *, u32) { return FLDBB_NONE; }

// ---------------------------------------------------------------- the tables

#define DRAW_TABLE(name, init, draw, remove) \
  QZ_MACHDATA FldActDrawFuncs name = {init, draw, remove, remove, init, GetIndex};
QZ_MACHDATA FldActDrawFuncs FIELD_ACTOR_VTABLE_VANISH = {FieldActorMove_VanishProc, FieldActorMove_VanishDraw,
                                                         FieldActorMove_VanishDelete, FieldActorMove_VanishSuspend,
                                                         FieldActorMove_VanishWakeUp, VanishIndex};
// Each table uses one function for both deleting and suspending, and one for both starting and
// waking. Waking therefore begins with fresh work: the animation is chosen again, and a state
// given through RailActorAnim_SetState is back at its starting value.
DRAW_TABLE(FIELD_ACTOR_VTABLE_DIR_ANIME_1, RailActorAnim_InitDirAnime, RailActorAnim_DrawDirAnime,
           RailActorAnim_DeleteDirAnime)
DRAW_TABLE(FIELD_ACTOR_VTABLE_DIR_ANIME_3, RailActorAnim_InitDirAnime, RailActorAnim_DrawDirAnime,
           RailActorAnim_DeleteDirAnime)
DRAW_TABLE(FIELD_ACTOR_VTABLE_DIR_ANIME_MOVING, RailActorAnim_InitDirAnime, RailActorAnim_DrawDirAnimeMoving,
           RailActorAnim_DeleteDirAnime)
DRAW_TABLE(FIELD_ACTOR_VTABLE_DIR_ANIME_B, RailActorAnim_InitDirAnimeB, RailActorAnim_DrawDirAnimeB,
           RailActorAnim_DeleteDirAnimeB)
DRAW_TABLE(FIELD_ACTOR_VTABLE_DIR_ANIME_SIZED, RailActorAnim_InitDirAnime, RailActorAnim_DrawDirAnimeSized,
           RailActorAnim_DeleteDirAnime)
DRAW_TABLE(FIELD_ACTOR_VTABLE_WALK_ANIME, RailActorAnim_InitDirAnime, RailActorAnim_DrawWalkAnime,
           RailActorAnim_DeleteDirAnime)
DRAW_TABLE(FIELD_ACTOR_VTABLE_WALK_ANIME_B, RailActorAnim_InitDirAnimeB, RailActorAnim_DrawWalkAnimeB,
           RailActorAnim_DeleteDirAnimeB)
DRAW_TABLE(FIELD_ACTOR_VTABLE_TWO_FRAME, RailActorAnim_InitDirAnimeC, RailActorAnim_DrawTwoFrame,
           RailActorAnim_DeleteDirAnimeC)
DRAW_TABLE(FIELD_ACTOR_VTABLE_THREE_FRAME, RailActorAnim_InitDirAnimeC, RailActorAnim_DrawThreeFrame,
           RailActorAnim_DeleteDirAnimeC)
DRAW_TABLE(FIELD_ACTOR_VTABLE_BILLBOARD_OFFSET, RailActorAnim_InitDirAnime, RailActorAnim_DrawBillboardOffset,
           RailActorAnim_DeleteDirAnime)
DRAW_TABLE(FIELD_ACTOR_VTABLE_STATIC, RailActorAnim_InitDirAnimeC, RailActorAnim_DrawStatic,
           RailActorAnim_DeleteDirAnimeC)
DRAW_TABLE(FIELD_ACTOR_VTABLE_POSITION_ONLY, RailActorAnim_InitDirAnimeC, RailActorAnim_DrawPositionOnly,
           RailActorAnim_DeleteDirAnimeC)
DRAW_TABLE(FIELD_ACTOR_VTABLE_WALKING, RailActorAnim_InitFixedState, RailActorAnim_DrawWalking,
           RailActorAnim_DeleteFixedState)
DRAW_TABLE(FIELD_ACTOR_VTABLE_MULTI_PATTERN, RailActorAnim_InitDirAnimeC, RailActorAnim_DrawMultiPattern,
           RailActorAnim_DeleteDirAnimeC)
DRAW_TABLE(FIELD_ACTOR_VTABLE_TWO_PATTERN, RailActorAnim_InitDirAnimeC, RailActorAnim_DrawTwoPattern,
           RailActorAnim_DeleteDirAnimeC)
DRAW_TABLE(FIELD_ACTOR_VTABLE_THREE_PATTERN, RailActorAnim_InitDirAnimeC, RailActorAnim_DrawThreePattern,
           RailActorAnim_DeleteDirAnimeC)
#undef DRAW_TABLE

// ---------------------------------------------------------------- reads and writes of commands

static bool IsBillboardKind(FieldActor *a) { return GetActorMdlInfo(a)->bytes[MDL_BYTE_BILLBOARD] == 1; }

// Both outputs are always written; an actor that has no billboard, or isn't of the billboard kind,
// reads as animation 0, step 0.
void RailActorAnim_GetBillboardActorAnime(FieldActor *a, u16 *anim, u16 *step) {
  const u16 i = BillboardIndex(a);
  if (!IsBillboardKind(a) || i == FLDBB_NONE) {
    *anim = *step = 0;
    return;
  }
  *anim = BillboardActorSys_GetActorAnim(Billboards(a), i);
  *step = BillboardActorSys_GetActorStep(Billboards(a), i);
}

void RailActorAnim_SetBillboardActorAnime(FieldActor *a, u16 anim, u16 step) {
  const u16 i = BillboardIndex(a);
  if (!IsBillboardKind(a) || i == FLDBB_NONE) return;
  BillboardActorSys_SetActorAnim(Billboards(a), i, anim);
  // Must follow the animation. Unlike SetAnim, this writes a step of 0 as well.
  BillboardActorSys_SetActorStep(Billboards(a), i, step);
}

// Returns FALSE only when the object code fits but its billboard isn't there. Other codes give
// TRUE with zeros, so a caller isn't held up by actors this doesn't concern.
static BOOL AnimeOfCodes(FieldActor *a, u16 c1, u16 c2, u16 *anim, u16 *step) {
  const u16 code = FldAct_GetObjCode(a);
  *anim = *step = 0;
  if (code != c1 && code != c2) return TRUE;
  const u16 i = BillboardIndex(a);
  if (i == FLDBB_NONE) return FALSE;
  *anim = BillboardActorSys_GetActorAnim(Billboards(a), i);
  *step = BillboardActorSys_GetActorStep(Billboards(a), i);
  return TRUE;
}
BOOL RailActorAnim_GetBillboardActorAnimeTypeA(FieldActor *a, u16 *anim, u16 *step) {
  return AnimeOfCodes(a, OBJ_TYPE_A1, OBJ_TYPE_A2, anim, step);
}
BOOL RailActorAnim_GetBillboardActorAnimeTypeB(FieldActor *a, u16 *anim, u16 *step) {
  return AnimeOfCodes(a, OBJ_TYPE_B1, OBJ_TYPE_B2, anim, step);
}

static bool EndsItsAnimation(FieldActor *a) {
  const u16 code = FldAct_GetObjCode(a);
  return code == OBJ_ANIM_ENDS1 || code == OBJ_ANIM_ENDS2;
}

// Only the two object codes whose animation ends can answer no: they need a billboard and a last
// command from it. The command itself is dropped, as just the success of the read counts.
BOOL RailActorAnim_CheckBillboardActorReady(FieldActor *a) {
  if (!EndsItsAnimation(a)) return TRUE;
  const u16 i = BillboardIndex(a);
  u16 last = 0;
  return i != FLDBB_NONE && BillboardActorSys_GetActorLastCmd(Billboards(a), i, &last);
}

void RailActorAnim_ResetBillboardActorAnime(FieldActor *a) {
  const u16 i = BillboardIndex(a);
  if (EndsItsAnimation(a) && i != FLDBB_NONE) BillboardActorSys_SetActorStep(Billboards(a), i, 0);
}

void RailActorAnim_SetState(FieldActor *a, u8 state) { Work(a)->state = state; }

BOOL RailActorAnim_SyncFrameGroup(FieldActor *a, u32 value) {
  const u16 i = BillboardIndex(a);
  if (i == FLDBB_NONE) return FALSE;
  u32 group;
  // Splits the value into ever shorter spans: sixes up to 23 give groups 0 to 3, fours up to 39
  // give 4 to 7, twos up to 47 give 8 to 11, and the rest is 12. So 30 falls in group 5 and 43 in
  // group 9.
  if (value < 24) group = value / 6;
  else if (value < 40) group = 4 + (value - 24) / 4;
  else if (value < 48) group = 8 + (value - 40) / 2;
  else group = 12;
  BillboardActorSys *bb = Billboards(a);
  if (group != BillboardActorSys_GetActorStep(bb, i)) BillboardActorSys_SetActorStep(bb, i, 0);
  return TRUE;
}

// Turns a vector given along the camera's axes into world axes. The view matrix goes from world to
// camera, so its inverse is used.
void TransformVecByCamera(const QJL_G3DCamera *camera, const VEC_Vec *vec, VEC_Vec *out) {
  VEC_Vec pos, up, target;
  QJL_G3DCameraGetLookatPos(camera, &pos);
  QJL_G3DCameraGetLookatUpVector(camera, &up);
  QJL_G3DCameraGetLookatTarget(camera, &target);
  MTX_Mtx43 view;
  MTX_LookAt(&pos, &up, &target, &view);
  MTX_Mtx33 rot, inv;
  // Dropping the translation leaves the rotation alone, so the vector is treated as a direction
  // and the camera's position has no effect.
  MTX_Copy43To33(&view, &rot);
  MTX_Inverse33(&rot, &inv);
  MTX_MultVec33(vec, &inv, out);
}

GameEvent *CreatePlayerXActorScriptCall(GameSystem *gameSystem, Field *, u32 scriptId, FieldActor *, FieldActor *target,
                                        void *) {
  return EventScriptCall_Create(gameSystem, scriptId, target);
}

} // namespace QZ_NS
