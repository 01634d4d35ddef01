// Requests of the effect system that act on the sprites and the camera
// rather than through one script: the damage blink, swaps, the camera on a
// position, and the party-ball rows. Timed ones run as tasks in the
// effect's table and hold a request bit until their end callback.
#include "m2/btlv_effect.h"

#include "fx/fx_vec.h"

#include "m2/btlv_camera.h"
#include "m2/btlv_clact.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_input.h"
#include "m2/btlv_mcss.h"
#include "m2/btlv_scu.h"
#include "m2/btlv_scu_encount.h"
#include "m2/heap.h"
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
};

struct DamageWork {
  u32 pos;
  u32 phase;
  s32 count;
  s32 wait;
  u16 colour;
  BOOL hidden;
};

void DamageTask(QJL_TCB *task, void *work) {
  DamageWork *w = (DamageWork *)work;
  if (w->wait != 0) {
    w->wait--;
    return;
  }
  BtlvMcss *mcss = BtlvEffect_GetMcss();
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
  if (!task) {
    QJL_HeapFree(w);
    return;
  }
  BtlvEffect_AddTask(task, DamageTaskEnd, 0);
  e->requests |= 1u << viewPos;
}

void BtlvEffect_SwapVoskel(u32 viewA, u32 viewB) {
  if (BtlvMcss *mcss = BtlvEffect_GetMcss()) BtlvMcss_SwapPositions(mcss, viewA, viewB);
}

void BtlvEffect_ZoomCamera(u32 viewPos, u32 mode, u32 frames, u32 wait, u32 brake) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (!e) return;
  if (viewPos & 1) {
    VEC_Vec target;
    BtlvMcss_GetDefaultPos(e->mcss, &target, viewPos);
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
  e->ballGauges[side] = nullptr;
}

BOOL BtlvEffect_IsBallGaugeBusy(u32 side) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  return e && side < 2 && BtlvBGauge_IsBusy(e->ballGauges[side]);
}

} // namespace QZ_NS
