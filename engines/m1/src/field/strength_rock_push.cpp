// The strength rock push. The contact test answers a push event when the
// player walks against a strength rock with room (or only holes) behind
// it; the event walks rock and player a tile, and a rock over holes sinks
// into them, shakes and stays, its place kept in the save.
#include "m1/strength_rock_push.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_player_core.h"
#include "m1/fieldmap.h"
#include "m1/map_tile.h"
#include "m1/snd.h"

namespace QZ_NS {

namespace {

enum : s32 {
  FX_ONE = 4096,
  // Positions are fixed point with 12 fraction bits, so a tile is 16 units, or 0x10000.
  TILE = 16 * FX_ONE,
  CONT_SAME_DIR = 1,
  TRIGGER_STRENGTH = 1,
  COLL_WALK_AREA = 0x01,
  COLL_MAP = 0x02,
  // Movement commands come in groups ordered by direction, so adding dir to the base picks the one
  // wanted: dir 2 gives 10 for the rock's walk.
  ACMD_WALK = 8,
  ACMD_WALK_ON_SPOT = 32,
  SINK_ROCK = 0xE000,
  SINK_OTHER = 0x1A000,
  // The rock sinks 4 units a frame. From ground level a 14-unit drop takes four frames and a
  // 26-unit drop seven, the last step being shortened in both.
  SINK_STEP = 0x4000,
  SHAKE_START = 0x2000,
  SHAKE_EASE = 0x1000,
};

// Indexed by direction: 0 is towards negative z, 1 positive z, 2 negative x and 3 positive x.
constexpr s32 kDirX[4] = {0, 0, -1, 1}, kDirZ[4] = {-1, 1, 0, 0};

}  // namespace

GameEvent *FieldPlayerGrid_CheckObjContactEvent(FieldPlayerGrid *grid, u32, u32 keysHeld, u32 triggerBits) {
  const u32 dir = FieldPlayerCore_GetMoveDirByKey(grid->core, keysHeld);
  // No push starts while the player is still carrying out a movement command.
  if (!IsAllActorAcmdFinished(FieldPlayerCore_GetActor(grid->core))) return nullptr;
  return FieldPlayerGrid_CheckObjContactEventCore(grid, dir, triggerBits);
}

GameEvent *FieldPlayerGrid_CheckObjContactEventCore(FieldPlayerGrid *grid, u32 dir, u32 triggerBits) {
  if (!(triggerBits & TRIGGER_STRENGTH)) return nullptr;
  return FieldPlayerGrid_CheckStrengthRockPushEvent(grid, dir, FieldPlayerGrid_GetMoveDirContType(grid, dir));
}

GameEvent *FieldPlayerGrid_CheckStrengthRockPushEvent(FieldPlayerGrid *grid, u32 dir, u32 contType) {
  // A direction above 3 has no entry in the tables and is turned away here.
  if (contType != CONT_SAME_DIR || dir > 3) return nullptr;
  FldActor *rock = FieldPlayerGrid_FindFrontActor(grid, dir);
  if (!rock || !IsNPCStrengthRock(FldAct_GetObjCode(rock))) return nullptr;
  const u32 space = StrengthRockSpaceCheck(rock, dir, Field_GetG3DMapper(FieldPlayerCore_GetField(grid->core)));
  // Leaving its own walk area does not stop a rock, so that bit is dropped from the collision
  // result.
  u32 bits = ActorRouteCollCheckOneTileInDir(rock, (s32)dir) & ~(u32)COLL_WALK_AREA;
  // Hole tiles count as map collision, so that bit is forgiven when the space ahead has holes and
  // no other blocking tile. Remaining bits still refuse the push.
  if ((bits & COLL_MAP) && (space == STRENGTH_SPACE_HOLE_AND_FREE || space == STRENGTH_SPACE_HOLES)) bits &= ~COLL_MAP;
  return bits ? nullptr : EventStrengthRockPush_Create(grid, dir, rock, space == STRENGTH_SPACE_HOLES);
}

// Examines the rock's whole footprint moved one tile ahead. Columns extend towards positive x and
// rows towards negative z from the rock's position.
u32 StrengthRockSpaceCheck(FldActor *rock, u32 dir, FieldG3DMapper *mapper) {
  VEC_Vec start;
  CopyActorWPos(rock, &start);
  start.x += kDirX[dir & 3] * TILE;
  start.z += kDirZ[dir & 3] * TILE;
  // A size of 0 covers one tile.
  const u32 width = rock->collisionWidth ? rock->collisionWidth : 1, height = rock->collisionHeight ? rock->collisionHeight : 1;
  bool hole = false, free = false;
  for (u32 row = 0; row < height; row++) {
    for (u32 col = 0; col < width; col++) {
      const VEC_Vec at = {start.x + (s32)col * TILE, start.y, start.z - (s32)row * TILE};
      const u32 attr = GetTileTypeAtPos(mapper, &at);
      if (!MapTile_BlocksCollision(attr)) {
        free = true;
      } else if (GetTileClass(attr) == TILE_CLASS_STRENGTH_HOLE) {
        hole = true;
      } else {
        // One blocking tile that is not a hole settles the answer for the whole footprint.
        return STRENGTH_SPACE_BLOCKED;
      }
    }
  }
  if (!hole) return STRENGTH_SPACE_FREE;
  // A rock with part of its footprint on free ground does not fall; the push event sinks it only
  // for STRENGTH_SPACE_HOLES.
  return free ? STRENGTH_SPACE_HOLE_AND_FREE : STRENGTH_SPACE_HOLES;
}

GameEvent *EventStrengthRockPush_Create(FieldPlayerGrid *grid, u32 dir, FldActor *rock, BOOL fillsHole) {
  GameEvent *event = GameEvent_Create(FieldPlayerCore_GetGameSystem(grid->core), nullptr,
                                      EventStrengthRockPush_Callback, sizeof(EventStrengthRockPushWork));
  auto *w = (EventStrengthRockPushWork *)GameEvent_GetData(event);
  *w = EventStrengthRockPushWork{};
  w->grid = grid;
  w->dir = (u16)dir;
  w->fillsHole = fillsHole ? 1 : 0;
  w->rock = rock;
  w->player = FieldPlayerCore_GetActor(grid->core);
  return event;
}

// Returning 0 from inside a case repeats that step next frame, while breaking out advances to the
// next step. A push without holes jumps to step 4, where the default finishes the event.
int EventStrengthRockPush_Callback(GameEvent *, int *seq, void *work) {
  auto *w = (EventStrengthRockPushWork *)work;
  switch (*seq) {
    case 0:
      if (!IsAllActorAcmdFinished(w->rock)) return 0;
      // A player who is merely turning or blocked can be stopped at once, so the push need not
      // wait for that command.
      if (!IsAllActorAcmdFinished(w->player) && !FieldPlayerGrid_StopTurnOrBlocked(w->grid)) return 0;
      FldAct_SetAcmd(w->rock, ACMD_WALK + w->dir);
      FldAct_SetAcmd(w->player, ACMD_WALK_ON_SPOT + w->dir);
      QJL_SndSEPlay(SE_STRENGTH_PUSH);
      break;
    case 1: {
      if (!FldAct_CheckAcmdEnd(w->rock) || !FldAct_CheckAcmdEnd(w->player)) return 0;
      if (!w->fillsHole) {
        *seq = 4;
        return 0;
      }
      VEC_Vec pos;
      CopyActorWPos(w->rock, &pos);
      // Starts from the rock's own height, so there is a usable value if the lookup writes none.
      FX_fx32 ground = pos.y;
      GetHeightFromMap(w->rock, &pos, &ground);
      w->targetHeight = ground - (FldAct_GetObjCode(w->rock) == OBJCODE_STRENGTH_ROCK ? SINK_ROCK : SINK_OTHER);
      // The height calculation is switched off so that it does not pull the sinking rock back to
      // ground level.
      FldAct_SetHeightCalcDisabled(w->rock, TRUE);
      SetActorCollisionEnabled(w->rock, FALSE);
      QJL_SndSEPlay(SE_STRENGTH_DROP);
      break;
    }
    case 2: {
      VEC_Vec pos;
      CopyActorWPos(w->rock, &pos);
      // Clamped to the target so that the equality test below is met exactly.
      pos.y = pos.y - SINK_STEP > w->targetHeight ? pos.y - SINK_STEP : w->targetHeight;
      SetActorWPosValue(w->rock, &pos);
      if (pos.y != w->targetHeight) return 0;
      w->shakeOffset.y = SHAKE_START;
      break;
    }
    case 3: {
      // The offset that reached 0 is placed on the next frame, so the last
      // step of the shake is seen.
      if (w->shakeOffset.y == 0) {
        VEC_Vec pos;
        CopyActorWPos(w->rock, &pos);
        SetActorWPosAll(w->rock, &pos, w->dir);
        FldAct_SetOuterDrawOffset(w->rock, &w->shakeOffset);
        // Saved after the final position is set, so the stored place is the sunken one.
        SaveActorStrengthRockPosition(w->rock);
        break;
      }
      FldAct_SetOuterDrawOffset(w->rock, &w->shakeOffset);
      w->shakeOffset.y = -w->shakeOffset.y;
      w->shakeCount++;
      // The sign flips each frame, and from the fourth the size shrinks by one unit. Starting at 2
      // units the offsets drawn are 2, -2, 2, -2 and 1, and the next frame places the 0.
      if (w->shakeCount & 4) {
        if (w->shakeOffset.y > 0) w->shakeOffset.y = w->shakeOffset.y > SHAKE_EASE ? w->shakeOffset.y - SHAKE_EASE : 0;
        else if (w->shakeOffset.y < 0) w->shakeOffset.y = w->shakeOffset.y < -SHAKE_EASE ? w->shakeOffset.y + SHAKE_EASE : 0;
      }
      return 0;
    }
    default: return 1;
  }
  (*seq)++;
  return 0;
}

}  // namespace QZ_NS
