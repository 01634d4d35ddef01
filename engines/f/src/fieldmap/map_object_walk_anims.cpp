// The five step tables of the walking renderers.
#include "f/map_object_walk_anims.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/billboard.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/map_object_gfx_resources.h"
#include "f/services.h"

namespace QZ_NS {

// Plays one step of a walking map object's billboard animation. MapObjectWalk_Step hands the
// facing and movement code to one of five table handlers, which choose an animation and move its
// frame, counted in fixed point with 4096 as one frame. The handlers detect turns and code changes
// by comparing with lastFacing and lastCode in the walk state. They do not record the new facing
// and code there, so the caller has to do so after each step. The state also carries the place in
// a step list and the flags that put off an animation change.
QZ_MACHDATA static u32 sWalkAnims[MAP_OBJ_FACING_MAP];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sWalkAnims", sWalkAnims, "u32")
QZ_MACHDATA static u32 sAltAnims[MAP_OBJ_FACING_MAP];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sAltAnims", sAltAnims, "u32")
QZ_MACHDATA static u32 sRunAnims[MAP_OBJ_FACING_MAP];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sRunAnims", sRunAnims, "u32")
QZ_MACHDATA static u32 sStandAnims[MAP_OBJ_FACING_MAP];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sStandAnims", sStandAnims, "u32")
QZ_MACHDATA static u32 sSwingAnims[MAP_OBJ_FACING_MAP];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sSwingAnims", sSwingAnims, "u32")
// Codes 6, 7 and 8's amounts, ended by 0: tables 1 and 2 share one set,
// tables 3 and 4 the other.
QZ_MACHDATA static FX_fx32 sWalkSteps6[MAP_OBJ_STEP_LIST_6];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sWalkSteps6", sWalkSteps6, "s32")
QZ_MACHDATA static FX_fx32 sWalkSteps7[MAP_OBJ_STEP_LIST_7];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sWalkSteps7", sWalkSteps7, "s32")
QZ_MACHDATA static FX_fx32 sWalkSteps8[MAP_OBJ_STEP_LIST_8];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sWalkSteps8", sWalkSteps8, "s32")
QZ_MACHDATA static FX_fx32 sTurnSteps6[MAP_OBJ_STEP_LIST_6];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sTurnSteps6", sTurnSteps6, "s32")
QZ_MACHDATA static FX_fx32 sTurnSteps7[MAP_OBJ_STEP_LIST_7];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sTurnSteps7", sTurnSteps7, "s32")
QZ_MACHDATA static FX_fx32 sTurnSteps8[MAP_OBJ_STEP_LIST_8];
QZ_ASSET(QZ_GAME_CODE, "map_object_walk_anims_sTurnSteps8", sTurnSteps8, "s32")

namespace {

constexpr FX_fx32 ONE = 4096;

// A facing outside 0 to 3 gives animation 0 instead of reading past the map.
u16 FromMap(const u32 *map, s32 facing) { return facing >= 0 && facing < 4 ? (u16)map[facing] : 0; }

FX_fx32 Rel(Billboard *b) { return (FX_fx32)Billboard_GetAnimFrameNum(b); }
// Negative frames stop at 0, since the cast to unsigned would turn them into huge ones. Table5's
// backward play relies on this to rest on frame 0.
void SetRel(Billboard *b, FX_fx32 frame) { Billboard_SetAnimFrameNum(b, (u32)(frame < 0 ? 0 : frame)); }
void Refresh(Billboard *b) { Billboard_AdvanceAnim(b, 0); }
void Restart(Billboard *b, u32 anim) { MapObjectWalk_SetAnim(b, anim, 0); }
// Rounds the frame down to a multiple of n whole frames: with n 8, frame 13.5 becomes 8 and frame
// 5 becomes 0. n must not be 0.
void Snap(Billboard *b, s32 n) {
  const s32 cells = Rel(b) / ONE;
  SetRel(b, cells / n * n * ONE);
  Refresh(b);
}
// The frame is read after the snap and carried into the new animation, so a change of gait goes on
// from the same part of the cycle: frame 21 carries over as 16 with n 8, or 20 with n 4.
void SwitchKeepingPhase(Billboard *b, u32 anim, s32 n = 8) {
  Snap(b, n);
  const FX_fx32 rel = Rel(b);
  MapObjectWalk_SetAnim(b, anim, rel);
}
// Advances unless the object's animation is frozen; FALSE when frozen.
BOOL Advance(MapObject *o, Billboard *b, FX_fx32 amount) {
  if (ov5_021ECD38(o)) return FALSE;
  Billboard_AdvanceAnim(b, amount);
  return TRUE;
}

// Frames per step. Eight frames take 16 steps at code 1 but two at code 5.
FX_fx32 SpeedOf(u32 code) {
  switch (code) {
  case 1: case 2: return ONE / 2;
  case 3: return ONE;
  case 4: return 2 * ONE;
  default: return 4 * ONE;
  }
}

// The code must be 6, 7 or 8, as code - 6 indexes the three lists.
void StepList(MapObject *o, Billboard *b, MapObjectWalkState *s, u32 code, BOOL turnSet) {
  const FX_fx32 *lists[3] = {turnSet ? sTurnSteps6 : sWalkSteps6, turnSet ? sTurnSteps7 : sWalkSteps7,
                             turnSet ? sTurnSteps8 : sWalkSteps8};
  const s32 sizes[3] = {MAP_OBJ_STEP_LIST_6, MAP_OBJ_STEP_LIST_7, MAP_OBJ_STEP_LIST_8};
  const FX_fx32 *list = lists[code - 6];
  // The lists differ in length and content, so a place in one means nothing in another.
  if (s->lastCode != (s32)code) s->step = 0;
  if (s->step < 0 || s->step >= sizes[code - 6]) s->step = 0;
  // Leaves before the step is counted, so a frozen object resumes at the same entry.
  if (ov5_021ECD38(o)) return;
  Billboard_AdvanceAnim(b, list[s->step]);
  s->step++;
  // The size is tested before the entry is read, so a list without a closing 0 also wraps without
  // reading past its end.
  if (s->step >= sizes[code - 6] || list[s->step] == 0) s->step = 0;
}

// Table 1's codes 1-8 (table 2 shares them).
void WalkCode(MapObject *o, Billboard *b, MapObjectWalkState *s, s32 facing, u32 code) {
  const BOOL turned = facing != s->lastFacing;
  if (code >= 6) {
    // The list starts over together with the animation, keeping its uneven amounts in line with
    // the frames.
    if (turned) Restart(b, ov5_021EDF18(facing)), s->step = 0;
    StepList(o, b, s, code, FALSE);
    return;
  }
  if (turned) Restart(b, ov5_021EDF18(facing));
  Advance(o, b, SpeedOf(code));
}

void Table1(MapObject *o, Billboard *b, MapObjectWalkState *s, s32 facing, u32 code) {
  if (code == 0) {
    if (facing == s->lastFacing)
      Snap(b, 8);
    else
      Restart(b, ov5_021EDF18(facing));
    Refresh(b);
    return;
  }
  WalkCode(o, b, s, facing, code);
}

void Table2(MapObject *o, Billboard *b, MapObjectWalkState *s, s32 facing, u32 code) {
  if (code == 0) {
    // After code 9 the billboard is still on animation 4, so snapping its frame would leave the
    // wrong animation showing; a restart brings back the walk.
    if (facing != s->lastFacing || s->lastCode == 9)
      Restart(b, ov5_021EDF18(facing));
    else
      Snap(b, 8);
    Refresh(b);
  } else if (code == 9) {
    // Animation 4 is used whatever the facing, and is started only on entry so that it plays on.
    // The advance below does not ask whether the object is frozen.
    if (s->lastCode != 9) MapObjectWalk_SetAnim(b, 4, 0);
    Billboard_AdvanceAnim(b, ONE);
  } else {
    WalkCode(o, b, s, facing, code);
  }
}

// Table 3's codes 0-9; table 4 takes its codes 1-8.
void Table3(MapObject *o, Billboard *b, MapObjectWalkState *s, s32 facing, u32 code) {
  const BOOL turned = facing != s->lastFacing;
  // Set on the first step after code 9 with the facing unchanged. A turn needs no such care, as it
  // restarts the animation anyway.
  const BOOL afterRun = !turned && s->lastCode == 9;
  const u16 walk = ov5_021EDF18(facing);
  switch (code) {
  case 0:
    if (turned) {
      Restart(b, walk);
      s->flags &= ~MAP_OBJ_WALK_RESYNC;
    } else if (afterRun) {
      // Stopping after code 9 holds the running frame for one step. With codes 9, 0, 0, 0 the
      // first 0 sets the flag, the second switches to the walk animation and the third only snaps.
      s->flags |= MAP_OBJ_WALK_RESYNC;
    } else if (s->flags & MAP_OBJ_WALK_RESYNC) {
      SwitchKeepingPhase(b, walk);
      s->flags &= ~MAP_OBJ_WALK_RESYNC;
    } else {
      Snap(b, 8);
    }
    return;
  case 1: case 2:
    // Slow walking puts the switch off in the same way, and this step does not advance.
    if (afterRun) {
      s->flags |= MAP_OBJ_WALK_RESYNC;
      return;
    }
    if (!turned && (s->flags & MAP_OBJ_WALK_RESYNC)) {
      SwitchKeepingPhase(b, walk);
      s->flags &= ~MAP_OBJ_WALK_RESYNC;
    } else if (turned) {
      Restart(b, walk);
    }
    Advance(o, b, ONE / 2);
    return;
  case 3: case 4: case 5:
    if (turned) Restart(b, walk);
    else if (afterRun) SwitchKeepingPhase(b, walk);
    Advance(o, b, SpeedOf(code));
    return;
  case 6: case 7: case 8:
    if (turned) Restart(b, walk), s->step = 0;
    else if (afterRun) SwitchKeepingPhase(b, walk);
    StepList(o, b, s, code, TRUE);
    return;
  default:
    // Enters the run at a multiple of 4 frames, where the switches back to the walk use 8. Later
    // steps of code 9 only advance.
    if (turned) Restart(b, ov5_021EDF24(facing));
    else if (s->lastCode != 9) SwitchKeepingPhase(b, ov5_021EDF24(facing), 4);
    Advance(o, b, ONE);
    return;
  }
}

void Table4(MapObject *o, Billboard *b, MapObjectWalkState *s, s32 facing, u32 code) {
  // No facing equals 255, so setting off from a settled stand counts as a turn here and in Table3,
  // and restarts the animation. With the flag set, the stand has not yet replaced the walk, which
  // can then carry on.
  if (s->lastCode == 0 && code != 0 && !(s->flags & MAP_OBJ_WALK_RESYNC)) s->lastFacing = 255;
  const BOOL turned = facing != s->lastFacing;
  if (code == 0) {
    const u16 stand = FromMap(sStandAnims, facing);
    // The first 0 after moving keeps the last frame and sets the flag, the second starts the stand
    // animation, and later ones advance it by a frame each.
    if (!turned && s->lastCode != 0) {
      s->flags |= MAP_OBJ_WALK_RESYNC;
    } else if (!turned && !(s->flags & MAP_OBJ_WALK_RESYNC)) {
      Billboard_AdvanceAnim(b, ONE);
    } else {
      Restart(b, stand);
      s->flags &= ~MAP_OBJ_WALK_RESYNC;
    }
    return;
  }
  if (code >= 9) {
    const u16 run = ov5_021EDF30(facing);
    // The animation number is compared too, so a billboard left on another animation is put right
    // even when facing and code are unchanged.
    if (turned || s->lastCode != (s32)code || Billboard_GetAnimNum(b) != run) Restart(b, run);
    Advance(o, b, code == 9 ? ONE / 2 : ONE);
    return;
  }
  Table3(o, b, s, facing, code);
}

void Table5(MapObject *o, Billboard *b, MapObjectWalkState *s, s32 facing, u32 code) {
  const BOOL fresh = facing != s->lastFacing || s->lastCode != (s32)code;
  const u16 anim = FromMap(sSwingAnims, facing);
  if (code == 1) {
    if (fresh) Restart(b, anim);
    Billboard_AdvanceAnim(b, ONE);
  } else if (code == 2) {
    // The phase lives in bits 1 and 2 of the flags. A cycle plays from frame 15 back to 10 in five
    // steps, forward to 15 in five more, then holds for 30.
    u32 phase = (s->flags >> 1) & 3;
    if (fresh) {
      MapObjectWalk_SetAnim(b, anim, 15 * ONE);
      phase = 0;
    }
    FX_fx32 frame = Rel(b);
    if (phase == 0) {
      frame -= ONE;
      if (frame <= 10 * ONE) phase = 1;
    } else if (phase == 1) {
      frame += ONE;
      if (frame > 0xefff) phase = 2, s->step = 0;
    } else if (++s->step >= 30) {
      s->step = 0, phase = 0;
    }
    s->flags = (s->flags & MAP_OBJ_WALK_RESYNC) | (phase << 1);
    SetRel(b, frame);
    Refresh(b);
  } else {
    // Plays backwards from frame 15 and stays on frame 0 once there.
    if (fresh) MapObjectWalk_SetAnim(b, anim, 15 * ONE);
    SetRel(b, Rel(b) - ONE);
    Refresh(b);
  }
  (void)o;
  // The thresholds below use Billboard_GetFrameNum, not the animation frame Rel reads. The offset
  // is written on every step, zero included, so an earlier one does not linger.
  const s32 n = (s32)(Billboard_GetFrameNum(b) / ONE);
  VEC_Vec jump = {0, 0, 0};
  if (facing == 1 && n > 23) jump.z = 6 * ONE;
  if (facing == 2) jump.x = n >= 40 ? -5 * ONE : ONE;
  if (facing == 3) jump.x = n > 55 ? 5 * ONE : -ONE;
  MapObject_SetSpriteJumpOffset(o, &jump);
}

}  // namespace

u16 ov5_021EDF18(s32 facing) { return FromMap(sWalkAnims, facing); }
u16 ov5_021EDF24(s32 facing) { return FromMap(sAltAnims, facing); }
u16 ov5_021EDF30(s32 facing) { return FromMap(sRunAnims, facing); }

// The frame counts within the new animation, so it is set after the number. An animation past the
// set becomes 0.
void MapObjectWalk_SetAnim(Billboard *billboard, u32 anim, FX_fx32 frame) {
  Billboard_SetAnimNum(billboard, (u16)(anim < MAP_OBJ_GFX_ANIMS ? anim : 0));
  SetRel(billboard, frame);
}

// The highest code each table handles. MapObjectWalk_Step does not check it, so callers must:
// table 1 with code 9 would index past StepList's three lists.
u32 MapObjectWalk_MaxCode(u32 table) {
  switch (table) {
  case 1: return 8;
  case 2: case 3: return 9;
  case 4: return 10;
  default: return 3;
  }
}

void MapObjectWalk_Step(u32 table, MapObject *object, Billboard *billboard, MapObjectWalkState *state, s32 facing,
                        u32 code) {
  switch (table) {
  case 1: Table1(object, billboard, state, facing, code); break;
  case 2: Table2(object, billboard, state, facing, code); break;
  case 3: Table3(object, billboard, state, facing, code); break;
  case 4: Table4(object, billboard, state, facing, code); break;
  default: Table5(object, billboard, state, facing, code); break;
  }
}

}  // namespace QZ_NS
