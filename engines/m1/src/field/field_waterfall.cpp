// The surf start and the waterfall task's creation. The surf start places
// the surfing creature one tile ahead (two from a surf edge), waits, jumps
// the player onto it and ends once the surf form is on.
#include "m1/field_waterfall.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_effects.h"
#include "m1/field_player_grid.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_surf.h"
#include "m1/map_tile.h"

namespace QZ_NS {

// Runs the start of surfing as a stepped field task and sets up the task for a waterfall. Each
// create function fills a work block from the player and hands it to the field's task manager; the
// surf callback then moves through its steps by the block's seq. The callback never removes its
// own task, so the owner has to poll for the end and then free it.
QZ_MACHDATA char field_waterfall_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_waterfall_sFileName", field_waterfall_sFileName, "u8")

namespace {

enum : u32 {
  FX_ONE = 4096,
  TILE = 16 * FX_ONE,
  SURF_WAIT_FRAMES = 16,
  ACMD_JUMP_ONE = 52,
  ACMD_JUMP_TWO = 56,
  PLAYER_SEQ_SURF = 4,
};

// Indexed by direction 0 to 3: 0 is z - 1, 1 is z + 1, 2 is x - 1 and 3 is x + 1.
constexpr s32 kDirX[4] = {0, 0, -1, 1}, kDirZ[4] = {-1, 1, 0, 0};

void *Allocate(HeapID heap, u32 size) {
  return QJL_HeapAllocate((HeapID)(heap | HEAPID_TAIL), size, TRUE, field_waterfall_sFileName, __LINE__);
}

QJL_TCB *AddTask(Field *field, QJL_TCBFunc callback, void *work) {
  QJL_TCBMgr *tasks = field ? Field_GetTCBMgr(field) : nullptr;
  return tasks ? QJL_TCBMgrAddTask(tasks, callback, work, 0) : nullptr;
}

void FreeTask(QJL_TCB *task) {
  if (!task) return;
  // The work pointer is read out of the task, so this has to come before the task is removed.
  QJL_HeapFree(QJL_TCBGetData(task));
  QJL_TCBRemove(task);
}

// The surf target: the centre of the player's cell, `tiles` ahead.
VEC_Vec SurfTarget(FldActor *actor, u32 dir, u32 tiles) {
  VEC_Vec pos;
  CopyActorWPos(actor, &pos);
  ConvGXZToVector(GetGPosX(actor) + kDirX[dir & 3] * (s32)tiles, GetGPosZ(actor) + kDirZ[dir & 3] * (s32)tiles, &pos);
  FX_fx32 height = pos.y;
  if (GetHeightFromMap(actor, &pos, &height)) pos.y = height;
  return pos;
}

}  // namespace

QJL_TCB *FieldSurfTCB_Create(FieldPlayer *player, u32 dir, u32 tileAhead, HeapID heap) {
  auto *w = (FieldSurfTCBWork *)Allocate(heap, sizeof(FieldSurfTCBWork));
  w->dir = (u16)dir;
  w->edgeJump = MapTile_IsSurfEdge(GetTileClass(tileAhead)) ? 1 : 0;
  w->field = FieldPlayer_GetField(player);
  w->player = player;
  w->grid = FieldPlayer_GetGrid(player);
  QJL_TCB *task = AddTask(w->field, FieldSurfTCB_Callback, w);
  // With no task nothing else holds the work block, so it is freed here and the caller gets null.
  if (!task) QJL_HeapFree(w);
  return task;
}

void FieldSurfTCB_Callback(QJL_TCB *, void *work) {
  auto *w = (FieldSurfTCBWork *)work;
  FldActor *actor = FieldPlayer_GetActor(w->player);
  const u32 d = (u32)GetActorFaceDir(actor) & 3;
  // A break moves on to the next step; a return keeps the same step for the next call.
  switch (w->seq) {
    case 0: {
      const VEC_Vec target = SurfTarget(actor, d, w->edgeJump ? 2 : 1);
      FieldTerrainEffectTCB *ride = FldeffSurfVoskel_Start(Field_GetFieldEffects(w->field), d, &target, actor,
                                                           SURF_FOLLOW_STILL);
      FieldPlayer_SetRideEffect(w->player, ride);
      // World units divided by 65536 give whole tiles: an x of 360448 is 5.5 tiles, so cell 5.
      const u16 cell[3] = {(u16)(target.x / TILE), (u16)(target.y / TILE), (u16)(target.z / TILE)};
      if (EncountState_CheckSpecialEncountPos(w->field->encountSystem, cell))
        EncountSystem_NotifySpecialEncountEffect(w->field->encountSystem, 1);
      break;
    }
    case 1:
      // Fifteen calls return here; the sixteenth brings wait to 16 and goes on.
      if (++w->wait < (s16)SURF_WAIT_FRAMES) return;
      break;
    // The direction is added to the base code, so a two-tile jump in direction 3 is 56 + 3 = 59.
    case 2: FldAct_SetAcmd(actor, (w->edgeJump ? ACMD_JUMP_TWO : ACMD_JUMP_ONE) + d); break;
    case 3:
      if (!FldAct_CheckAcmdEnd(actor)) return;
      FldAct_EndAcmd(actor);
      FldeffSurfVoskel_SetFollowMode(FieldPlayer_GetRideEffect(w->player), SURF_FOLLOW_BOBBING);
      FieldPlayer_SetSpecialSeq(w->player, PLAYER_SEQ_SURF);
      // Set before falling through, because step 4 may return without reaching the increment
      // below; the next call would then run step 3 again.
      w->seq = 4;
      [[fallthrough]];
    case 4:
      if (!FieldPlayer_StepFormChange(w->player)) return;
      FieldPlayer_SetVerticalMoveOnlyFlag(w->player, 1);
      w->end = 1;
      break;
    default: return;
  }
  w->seq++;
}

// A null task counts as ended, so a failed creation does not keep a caller waiting.
BOOL FieldSurfTCB_CheckEnd(QJL_TCB *task) { return task ? ((FieldSurfTCBWork *)QJL_TCBGetData(task))->end : TRUE; }
void FieldSurfTCB_Free(QJL_TCB *task) { FreeTask(task); }

QJL_TCB *FieldWaterfallTCB_Create(FieldPlayer *player, u32 dir, u32, HeapID heap) {
  auto *w = (FieldWaterfallTCBWork *)Allocate(heap, sizeof(FieldWaterfallTCBWork));
  w->dir = (s16)dir;
  w->player = player;
  w->field = FieldPlayer_GetField(player);
  w->grid = FieldPlayer_GetGrid(player);
  FldActor *actor = FieldPlayer_GetActor(player);
  VEC_Vec here;
  CopyActorWPos(actor, &here);
  VEC_Vec ahead = here;
  ahead.x += kDirX[dir & 3] * 2 * (FX_fx32)TILE;
  ahead.z += kDirZ[dir & 3] * 2 * (FX_fx32)TILE;
  FX_fx32 height = here.y;
  // Higher ground two tiles ahead means going up; level or lower ground, or no height from the
  // map, leaves climbing at 0.
  w->climbing = GetHeightFromMap(actor, &ahead, &height) && height > here.y ? 1 : 0;
  QJL_TCB *task = AddTask(w->field, FieldWaterfallTCB_Callback, w);
  if (!task) QJL_HeapFree(w);
  return task;
}

BOOL FieldWaterfallTCB_CheckEnd(QJL_TCB *task) {
  return task ? ((FieldWaterfallTCBWork *)QJL_TCBGetData(task))->end : TRUE;
}
void FieldWaterfallTCB_Free(QJL_TCB *task) { FreeTask(task); }

}  // namespace QZ_NS
