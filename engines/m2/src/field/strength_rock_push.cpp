// A strength boulder pushed one tile: the boulder walks, the player pushes
// in place, and a boulder over a hole sinks into it with a short jolt.
#include "m2/strength_rock_push.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_player.h"
#include "m2/game_system.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Runs the push as an event in steps, from starting the movement to an optional fall. Step 0 waits
// until both actors can take a command, step 1 until both commands end, step 2 lowers the boulder
// and step 3 shakes it and saves its place. Without a drop, step 1 goes straight to the end. The
// work block filled by EventStrengthRockPush_Create carries the actors, target height and shake
// between calls.
enum : u32 {
  ACMD_WALK_16F = 8,
  ACMD_WALK_IN_PLACE_8F = 32,
  SE_PUSH = 1652,
  SE_DROP = 1653,
};
// Fixed-point values with 12 fraction bits: 0x1000 is 1.0, so the depths are 14 and 26 units and
// the fall is 4 a frame.
enum : s32 {
  DROP_DEPTH_SMALL = 0xE000,
  DROP_DEPTH = 0x1A000,
  DROP_STEP = 0x4000,
  SHAKE_START = 0x2000,
  SHAKE_STEP = 0x1000,
};

struct StrengthRockPushWork {
  FieldPlayerGrid *grid;
  u16 direction;
  u16 drop;
  FX_fx32 target;
  VEC_Vec shake;
  s16 frames;
  FieldActor *rock;
  FieldActor *player;
};

// Stops exactly on the target instead of passing it: from 0x2000 towards 0 by 0x4000 gives 0.
// Steps 2 and 3 rely on this when they test for equality.
static FX_fx32 Towards(FX_fx32 v, FX_fx32 target, FX_fx32 step) {
  if (v > target) return v - step < target ? target : v - step;
  if (v < target) return v + step > target ? target : v + step;
  return v;
}

BOOL EventStrengthRockPush_Callback(GameEvent *, int *seq, void *data) {
  StrengthRockPushWork *w = (StrengthRockPushWork *)data;
  switch (*seq) {
  case 0:
    if (!IsAllActorAcmdFinished(w->rock)) break;
    // A player still in a command may go on if the grid can stop a turn or a blocked step.
    if (!IsAllActorAcmdFinished(w->player) && !FieldPlayerGrid_StopTurnOrBlocked(w->grid)) break;
    FldAct_SetAcmd(w->rock, (u16)GetAcmdForDir(w->direction, ACMD_WALK_16F));
    FldAct_SetAcmd(w->player, (u16)GetAcmdForDir(w->direction, ACMD_WALK_IN_PLACE_8F));
    QJL_SndSEPlay(SE_PUSH);
    *seq = 1;
    break;
  case 1: {
    if (!FldAct_CheckAcmdEnd(w->rock) || !FldAct_CheckAcmdEnd(w->player)) break;
    FldAct_EndAcmd(w->rock);
    FldAct_EndAcmd(w->player);
    if (!w->drop) {
      *seq = 4;
      break;
    }
    VEC_Vec pos;
    CopyActorWPos(w->rock, &pos);
    FX_fx32 ground;
    GetHeightFromMap(w->rock, &pos, &ground);
    w->target = ground - (FldAct_GetObjCode(w->rock) == OBJCODE_STRENGTH_ROCK ? DROP_DEPTH_SMALL : DROP_DEPTH);
    // Height calculation goes off before the fall, as the boulder has to leave the ground height.
    FldAct_SetHeightCalcDisabled(w->rock, TRUE);
    SetActorCollisionEnabled(w->rock, FALSE);
    QJL_SndSEPlay(SE_DROP);
    *seq = 2;
    break;
  }
  case 2: {
    VEC_Vec pos;
    CopyActorWPos(w->rock, &pos);
    pos.y = Towards(pos.y, w->target, DROP_STEP);
    SetActorWPosValue(w->rock, &pos);
    if (pos.y != w->target) break;
    w->shake = VEC_Vec{0, SHAKE_START, 0};
    *seq = 3;
    break;
  }
  case 3: {
    FldAct_SetOuterDrawOffset(w->rock, &w->shake);
    w->shake.y = -w->shake.y;
    w->frames++;
    // The sign flips each frame, and the size shrinks only while bit 2 of the count is set.
    // Counting from 0, the offsets drawn are 2, -2, 2, -2 and 1 units, and the fifth frame reaches
    // 0.
    if (w->frames & 4) w->shake.y = Towards(w->shake.y, 0, SHAKE_STEP);
    if (w->shake.y != 0) break;
    VEC_Vec pos;
    CopyActorWPos(w->rock, &pos);
    // The resting position is fixed and the draw offset, now 0, applied before the place is saved.
    SetActorWPosAll(w->rock, &pos, GetActorFaceDir(w->rock));
    FldAct_SetOuterDrawOffset(w->rock, &w->shake);
    SaveActorStrengthRockPosition(w->rock);
    *seq = 4;
    break;
  }
  default:
    return TRUE;
  }
  return FALSE;
}

GameEvent *EventStrengthRockPush_Create(FieldPlayerGrid *grid, u32 direction, FieldActor *rock, u32 drop) {
  GameEvent *ev = GameEvent_Create(FieldPlayerCore_GetGameSystem(grid->core), nullptr, EventStrengthRockPush_Callback,
                                   sizeof(StrengthRockPushWork));
  StrengthRockPushWork *w = (StrengthRockPushWork *)GameEvent_GetData(ev);
  w->grid = grid;
  w->direction = (u16)direction;
  w->drop = (u16)drop;
  w->rock = rock;
  w->player = FieldPlayerCore_GetActor(grid->core);
  return ev;
}

} // namespace QZ_NS
