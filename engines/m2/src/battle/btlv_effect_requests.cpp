// Requests of the effect system that act on the sprites and the camera
// rather than through one script: the damage blink, the animated change of
// look, the rotation, trainer sprites, swaps, the camera on a position, and
// the party-ball rows. Timed ones run as tasks in the effect's table and
// hold a request bit until their end callback.
#include "m2/btlv_effect.h"

#include "fx/fx_vec.h"

#include "m2/btlv_camera.h"
#include "m2/btlv_clact.h"
#include "m2/btl_main.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect_parts.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_input.h"
#include "m2/btlv_mcss.h"
#include "m2/btlv_scu.h"
#include "m2/btlv_scu_encount.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/btlv_stage.h"
#include "m2/tcb.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  CATEGORY_PHYSICAL = 1,
  TINT_PHYSICAL = 0x0842,
  TINT_OTHER = 0x6318,
  TINT_CLEAR = 0x7FFF,
  BLINKS = 3,
  BLINK_WAIT = 3,
  TASK_PRIORITY = 0,
  STYLE_SINGLE = 0,
  STYLE_DOUBLE = 1,
  STYLE_TRIPLE = 2,
  STYLE_ROTATION = 3,
  // Request bits are laid out by kind: a blink takes bit 0 plus its position, a change of look bit
  // 8 plus its position, a rotation bit 16 plus its side. Position 3 thus holds bit 3 or bit 11.
  CHANGE_BIT = 8,
  ROTATION_BIT = 16,
  EFFECT_CHANGE_OUT = 595,
  EFFECT_CHANGE_IN = 596,
  EFFECT_SUBSTITUTE_OUT = 612,
  EFFECT_SUBSTITUTE_BACK = 613,
  SPRITE_FLAG_SUBSTITUTE = 1,
  SE_CHANGE = 1450,
  SE_CHANGED = 1376,
  SE_PLAYER = 1,
  SE_PAN_OF_POS = 14,
  SE_VOLUME = 127,
  ALPHA_HALF = 16,
  ALPHA_FULL = 31,
  MOSAIC_MOVE = 1,
  MOSAIC_CHANGED = 8,
  MOSAIC_FRAMES = 8,
  MOSAIC_WAIT = 1,
  DIRECTION_NONE = 1,
  DIRECTION_NO_TURN = 3,
  STUDIO_PLAYER = 1,
  STUDIO_MOVIE = 2,
  TRAINER_FIRST = 8,
};

enum : s32 { SE_CHANGE_PITCH = -500 };

// BtlvEffect_StartDamage leaves phase and wait unset, so the blink relies on the block being
// cleared when it is allocated.
struct DamageWork {
  u32 pos;
  u32 phase;
  s32 count;
  s32 wait;
  u16 colour;
  BOOL hidden;
};

// Walks tint, hide and show, then counts one blink. Each step but the last sets a wait of 3, so a
// step falls on every fourth call: three blinks make nine steps, on calls 1, 5, 9 and so on up to
// 33.
void DamageTask(QJL_TCB *task, void *work) {
  DamageWork *w = (DamageWork *)work;
  if (w->wait != 0) {
    w->wait--;
    return;
  }
  BtlvMcss *mcss = BtlvEffect_GetMcss();
  // Asked again on each step, since the sprite may go away during the blink; the steps still count
  // down, so the request bit is released. A sprite that was hidden at the start is left alone, as
  // the show step would reveal it.
  const BOOL touch = !w->hidden && mcss && BtlvMcss_Exists(mcss, w->pos);
  switch (w->phase) {
  case 0:
    if (touch) BtlvMcss_StartPaletteFade(mcss, w->pos, 16, 16, 0, w->colour);
    w->phase = 1;
    break;
  case 1:
    if (touch) BtlvMcss_SetVanish(mcss, w->pos, BTLV_MCSS_HIDE);
    w->phase = 2;
    break;
  default:
    if (touch) {
      BtlvMcss_SetVanish(mcss, w->pos, BTLV_MCSS_SHOW);
      BtlvMcss_StartPaletteFade(mcss, w->pos, 0, 0, 0, TINT_CLEAR);
    }
    w->phase = 0;
    if (--w->count <= 0) {
      // Returns right after ending the task, so that w is not written once the task is done with.
      BtlvEffect_EndTask(task);
      return;
    }
    break;
  }
  w->wait = BLINK_WAIT;
}

void DamageTaskEnd(QJL_TCB *task) {
  const DamageWork *w = (const DamageWork *)QJL_TCBGetData(task);
  if (BtlvEffect *e = BtlvEffect_GetInstance()) e->requests &= ~(1u << w->pos);
}

// A script of these requests starts at once, not behind the queue.
void StartNow(BtlvEffect *e, u32 pos, u32 effect) {
  BtlvEffvm_Start(e->effvm, pos, BTLV_EFFECT_NO_POS, (u16)effect, nullptr);
  // Set by hand because the steps of BtlvEffect_SubstituteTask wait on busy to learn when the
  // script has finished.
  e->busy = 1;
}

// info is kept in the record because the sprite is reloaded only in step 3, after the request
// itself has returned.
struct ChangeWork {
  u32 pos;
  u32 step;
  MCSSLoadInfo info;
};

BOOL Substitute(BtlvEffect *e, u32 pos) { return (BtlvMcss_GetFlags(e->mcss, pos) & SPRITE_FLAG_SUBSTITUTE) != 0; }

// A step that must wait returns and is tried again on the next call; one that breaks moves on by
// one. The order keeps the exchange covered: scripts 595 and, behind a substitute, 612 run first,
// the level rises to 8, the sprite is reloaded, the level falls to 0, then 613 and 596 follow.
void BtlvEffect_SubstituteTask(QJL_TCB *task, void *work) {
  ChangeWork *w = (ChangeWork *)work;
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e) return;
  switch (w->step) {
  case 0:
    StartNow(e, w->pos, EFFECT_CHANGE_OUT);
    break;
  case 1:
    if (e->busy) return;
    if (Substitute(e, w->pos)) StartNow(e, w->pos, EFFECT_SUBSTITUTE_OUT);
    break;
  case 2:
    if (e->busy) return;
    BtlvMcss_MoveAlpha(e->mcss, w->pos, 0, ALPHA_HALF, 0, 0, 0);
    BtlvMcss_MoveLevel(e->mcss, w->pos, MOSAIC_MOVE, MOSAIC_CHANGED, MOSAIC_FRAMES, MOSAIC_WAIT, 0);
    BtlvEffvm_PlaySEAt(e->effvm, SE_CHANGE, SE_PLAYER, SE_PAN_OF_POS, SE_CHANGE_PITCH, SE_VOLUME, 0, 0, 0);
    BtlvEffvm_SlideSE(e->effvm, 1, 0, 1, 127, 0, 30, 10, 0, 0);
    break;
  case 3:
    // The reload waits for the level movement to finish, so the picture changes at its peak.
    if (BtlvMcss_IsBusy(e->mcss, w->pos)) return;
    BtlvMcss_ReloadSprite(e->mcss, w->pos, &w->info);
    break;
  case 4:
    BtlvMcss_MoveLevel(e->mcss, w->pos, MOSAIC_MOVE, 0, MOSAIC_FRAMES, MOSAIC_WAIT, 0);
    break;
  case 5:
    if (BtlvMcss_IsBusy(e->mcss, w->pos)) return;
    BtlvEffvm_PlaySEAt(e->effvm, SE_CHANGED, SE_PLAYER, SE_PAN_OF_POS, 0, 0, 0, 0, 0);
    BtlvMcss_MoveAlpha(e->mcss, w->pos, 0, ALPHA_FULL, 0, 0, 0);
    if (Substitute(e, w->pos)) StartNow(e, w->pos, EFFECT_SUBSTITUTE_BACK);
    break;
  case 6:
    if (e->busy) return;
    StartNow(e, w->pos, EFFECT_CHANGE_IN);
    break;
  default:
    if (e->busy) return;
    BtlvEffect_EndTask(task);
    return;
  }
  w->step++;
}

void SubstituteTaskEnd(QJL_TCB *task) {
  const ChangeWork *w = (const ChangeWork *)QJL_TCBGetData(task);
  if (BtlvEffect *e = BtlvEffect_GetInstance()) e->requests &= ~(1u << (CHANGE_BIT + w->pos));
}

struct RotateWork {
  u32 side;
  u32 step;
  BOOL rotate;
  BOOL animate;
};

void BtlvEffect_RotateTask(QJL_TCB *task, void *work) {
  RotateWork *w = (RotateWork *)work;
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e) return;
  // Covers bits 0 to 15, the blinks and changes of look. The rotation bits are left out because
  // this task's own bit is already set, and testing it would make the wait endless.
  const u32 blinksAndChanges = (1u << ROTATION_BIT) - 1;
  if (w->step == 0) {
    if ((e->requests & blinksAndChanges) || e->busy) return;
    BtlvMcss_StartRotation(e->mcss, w->side, w->rotate, w->animate);
    w->step = 1;
    return;
  }
  if (BtlvStage_IsAnimating(e->stage) || BtlvMcss_IsAnyBusy(e->mcss)) return;
  BtlvEffect_EndTask(task);
}

void RotateTaskEnd(QJL_TCB *task) {
  const RotateWork *w = (const RotateWork *)QJL_TCBGetData(task);
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (e && w->side < 2) e->requests &= ~(1u << (ROTATION_BIT + w->side));
}

} // namespace

void BtlvEffect_StartDamage(u32 viewPos, u16 move) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e || viewPos >= BTLV_MCSS_CREATURES) return;
  DamageWork *w = (DamageWork *)QJL_HeapAlloc(e->heap | HEAPID_TAIL, sizeof(DamageWork), TRUE);
  w->pos = viewPos;
  w->count = BLINKS;
  w->colour = QVL_MoveGetCategory(move) == CATEGORY_PHYSICAL ? TINT_PHYSICAL : TINT_OTHER;
  w->hidden = BtlvMcss_Exists(e->mcss, viewPos) && BtlvMcss_GetVanish(e->mcss, viewPos);
  QJL_TCB *task = QJL_TCBMgrAddTask(e->tasks, DamageTask, w, TASK_PRIORITY);
  // No task owns the record yet, so it is freed here. The request bit is set only after the task
  // and its end callback are registered, as that callback is what clears it.
  if (!task) {
    QJL_HeapFree(w);
    return;
  }
  BtlvEffect_AddTask(task, DamageTaskEnd, 0);
  e->requests |= 1u << viewPos;
}

void BtlvEffect_StartChangeSprite(PartyVsk *data, u32 viewPos) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e || viewPos >= BTLV_MCSS_CREATURES || !BtlvMcss_Exists(e->mcss, viewPos)) return;
  ChangeWork *w = (ChangeWork *)QJL_HeapAlloc(e->heap | HEAPID_TAIL, sizeof(ChangeWork), TRUE);
  w->pos = viewPos;
  BtlvMcss_ChangeVoskel(e->mcss, viewPos, data);
  BtlvMcss_SetupVoskelLoadInfo(e->mcss, &w->info, viewPos, data);
  QJL_TCB *task = QJL_TCBMgrAddTask(e->tasks, BtlvEffect_SubstituteTask, w, TASK_PRIORITY);
  if (!task) {
    QJL_HeapFree(w);
    return;
  }
  BtlvEffect_AddTask(task, SubstituteTaskEnd, 0);
  e->requests |= 1u << (CHANGE_BIT + viewPos);
}

void BtlvEffect_StartRotation(u32 direction, u32 side, BOOL animate) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e || direction == DIRECTION_NONE) return;
  RotateWork *w = (RotateWork *)QJL_HeapAlloc(e->heap | HEAPID_TAIL, sizeof(RotateWork), TRUE);
  w->side = side;
  // Direction 3 still goes through the task and BtlvMcss_StartRotation, only with rotate false;
  // direction 1 has already returned above.
  w->rotate = direction != DIRECTION_NO_TURN;
  w->animate = animate;
  QJL_TCB *task = QJL_TCBMgrAddTask(e->tasks, BtlvEffect_RotateTask, w, TASK_PRIORITY);
  if (!task) {
    QJL_HeapFree(w);
    return;
  }
  BtlvEffect_AddTask(task, RotateTaskEnd, 0);
  if (side < 2) e->requests |= 1u << (ROTATION_BIT + side);
}

// Settles the type in two passes: types 0 and 1 are first replaced from client 0 in the studio
// modes, then the shooter mapping is applied to the result. A gender of 1 with the shooter enabled
// thus ends as 181.
void BtlvEffect_SetTrainer(u32 type, u32 viewPos, s32 x, s32 y, s32 z) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e || viewPos < TRAINER_FIRST || viewPos - TRAINER_FIRST >= BTLV_EFFECT_TRAINERS) return;
  BtlMainWork *main = e->setup.mainModule;
  if (main && type <= 1) {
    if (e->setup.studioMode == STUDIO_PLAYER) {
      if (const PlayerInfo *player = GetClientPlayerInfo(main, 0)) type = getTrainerGender(player);
    } else if (e->setup.studioMode == STUDIO_MOVIE) {
      type = GetClientTrainerClass(main, 0);
    }
  }
  if (main && IsShooterEnabled(main)) {
    switch (type) {
    case 0: type = 180; break;
    case 1: type = 181; break;
    case 182: type = 184; break;
    case 183: type = 185; break;
    default: break;
    }
  }
  BtlvMcss_AddTrainer(e->mcss, type, viewPos);
  // All three coordinates at zero mean that none were given, and the sprite keeps the place it was
  // added at.
  if (x != 0 || y != 0 || z != 0) BtlvMcss_SetPosition(e->mcss, viewPos, x, y, z);
  e->trainers[viewPos - TRAINER_FIRST] = (s32)viewPos;
}

void BtlvEffect_SwapVoskel(u32 viewA, u32 viewB) {
  if (BtlvMcss *mcss = BtlvEffect_GetMcss()) BtlvMcss_SwapPositions(mcss, viewA, viewB);
}

// Odd positions drive the camera directly, by a jump for mode 0 or a movement for mode 1. Even
// ones start a script chosen by battle style and ignore mode, frames, wait and brake.
void BtlvEffect_ZoomCamera(u32 viewPos, u32 mode, u32 frames, u32 wait, u32 brake) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e) return;
  if (viewPos & 1) {
    VEC_Vec target;
    BtlvMcss_GetDefaultPos(e->mcss, &target, viewPos);
    // Taken before the target is raised, so the camera's offset counts from the sprite's default
    // position. The values have 12 fraction bits: 19251 is about 4.7, and the 2 * 4096 below is
    // 2.0.
    const VEC_Vec pos = {target.x + 19251, target.y + 8857, target.z + 39373};
    target.y += 2 * 4096;
    if (mode == 0) BtlvCamera_SetPosTarget(e->camera, &pos, &target);
    else if (mode == 1) BtlvCamera_MoveTo(e->camera, &pos, &target, (s32)frames, (s32)wait, (s32)brake);
    return;
  }
  u32 effect = 0;
  switch (e->setup.battleStyle) {
  case STYLE_SINGLE: effect = 575; break;
  case STYLE_DOUBLE: effect = viewPos == 2 ? 576 : 577; break;
  case STYLE_TRIPLE: effect = viewPos == 2 ? 578 : viewPos == 4 ? 575 : 579; break;
  case STYLE_ROTATION: effect = 581; break;
  default: return;
  }
  BtlvEffect_StartPos(viewPos, effect);
}

void BtlvEffect_AddBallGauge(const BtlvScuBallGauge *request) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e || !request) return;
  const u32 side = request->side;
  if (side >= 2) return;
  // The old row goes first, since its pointer in this slot is overwritten below.
  if (e->ballGauges[side]) BtlvBGauge_Delete(e->ballGauges[side]);
  BtlvBGaugeParam p = {};
  p.side = side;
  for (u32 i = 0; i < BTLV_BGAUGE_BALLS; i++) p.balls[i] = request->ballState[i];
  p.studioMode = request->studioMode;
  e->ballGauges[side] = BtlvBGauge_Create(&p, e->heap);
}

void BtlvEffect_DelBallGauge(u32 side) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e || side >= 2 || !e->ballGauges[side]) return;
  BtlvBGauge_Delete(e->ballGauges[side]);
  // Cleared so that a later delete or add does not free the row twice.
  e->ballGauges[side] = nullptr;
}

BOOL BtlvEffect_IsBallGaugeBusy(u32 side) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  return e && side < 2 && BtlvBGauge_IsBusy(e->ballGauges[side]);
}

} // namespace QZ_NS
