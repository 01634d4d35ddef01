// The effect background: layer 3 of the upper screen scrolled at the next
// V-blank, along a movement of the step tools, or waved line by line from
// the H-blank. The busy bits are what the effect scripts wait on.
#include "m2/btlv_bg.h"

#include <cstring>

#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/bg_sys.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_efftool.h"
#include "m2/main.h"
#include "m2/tcb.h"

namespace QZ_NS {

namespace {

// The ramp modes are compared by equality, not tested as bits, so any other value leaves the wave
// at full height throughout. The row counts are the lengths at which the table index wraps, so the
// table needs at least 256 entries.
enum : u32 {
  MOVE_PRIORITY = 0,
  WAVE_PRIORITY = 0,
  HBLANK_PRIORITY = 0,
  VBLANK_PRIORITY = 10,
  OFFSET_PRIORITY = 0,
  WAVE_ROWS_H = 192,
  WAVE_ROWS_V = 256,
  RAMP_GROW = 1,
  RAMP_SHRINK = 2,
  RAMP_BOTH = 3,
};

struct OffsetReq {
  s32 x, y;
};

struct MoveWork {
  BtlvBg *bg;
  VEC_Vec value;
  BtlvEffToolMove move;
};

// Shared by the frame task, which owns it, and the two interrupt tasks, which only borrow it and
// must be gone before it is freed.
struct WaveWork {
  BtlvBg *bg;
  QJL_TCB *vblank;
  QJL_TCB *hblank;
  s32 total;
  FX_fx32 amplitude;
  s32 angleStep;
  s32 rampMode;
  s32 rampFrames;
  s16 table[BTLV_BG_WAVE_LINES];
  s16 phase;
  u16 counter;
  u16 size;
  u32 direction;
  FX_fx32 amplitudeStep;
};

// The shift rounds toward minus infinity, not zero: -0.5 (-2048) becomes -1.
s32 Whole(FX_fx32 v) { return v >> 12; }

// Ends a task of the effect system's table; one that never got a slot (no
// effect system) is freed here.
void EndOwn(QJL_TCB *task) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  if (e)
    for (const BtlvEffectTaskSlot &slot : e->slots)
      if (slot.task == task) {
        BtlvEffect_EndTask(task);
        return;
      }
  if (void *work = QJL_TCBGetData(task)) QJL_HeapFree(work);
  QJL_TCBRemove(task);
}

void OffsetTask(QJL_TCB *task, void *work) {
  const OffsetReq *r = (const OffsetReq *)work;
  QJL_BGSysMoveBG(BTLV_BG_LAYER, 0, r->x);
  QJL_BGSysMoveBG(BTLV_BG_LAYER, 3, r->y);
  EndOwn(task);
}

// Each request carries its own copy of the offset, so the caller's work may be freed before the
// V-blank runs it.
void OffsetReqFor(BtlvBg *bg, s32 x, s32 y) {
  OffsetReq *r = (OffsetReq *)QJL_HeapAlloc(bg->heap | HEAPID_TAIL, sizeof(OffsetReq), TRUE);
  r->x = x;
  r->y = y;
  QJL_TCB *task = QJL_VBlankTCBAdd(OffsetTask, r, OFFSET_PRIORITY);
  if (!task) {
    QJL_HeapFree(r);
    return;
  }
  BtlvEffect_AddTask(task, nullptr, 0);
}

void MoveEnd(QJL_TCB *task) { ((MoveWork *)QJL_TCBGetData(task))->bg->busy &= ~BTLV_BG_MOVING; }

void MoveTask(QJL_TCB *task, void *work) {
  MoveWork *w = (MoveWork *)work;
  BOOL finished;
  if (w->move.type == EFFTOOL_LINEAR2) {
    // A velocity: the goal is added each frame, ticks + 1 frames in all.
    w->value.x += w->move.goal.x;
    // With ticks 2 and a goal of 8 pixels, the count is seen as 2, 1 and 0, so the layer travels
    // 24 pixels.
    w->value.y += w->move.goal.y;
    finished = w->move.count <= 0;
    if (!finished) w->move.count--;
  } else {
    finished = BtlvEffTool_Move(&w->move, &w->value);
  }
  // The request goes out before the task can end, so the last position still reaches the layer.
  OffsetReqFor(w->bg, Whole(w->value.x), Whole(w->value.y));
  if (finished) EndOwn(task);
}

void FillTable(WaveWork *w, FX_fx32 amplitude) {
  // Turns degrees per line into a 16-bit angle index, rounded down: 90 gives 16383. The u16 cast
  // below wraps the running angle at a full turn.
  const s32 step = (s32)((s64)w->angleStep * 65535 / 360);
  for (u32 i = 0; i < BTLV_BG_WAVE_LINES; i++)
    w->table[i] = (s16)Whole(FX_Mul(FX_SinIdx((s32)(u16)((s64)i * step)), amplitude));
}

void WaveVBlank(QJL_TCB *, void *work) {
  WaveWork *w = (WaveWork *)work;
  // Advancing one entry per V-blank makes the wave travel along the layer.
  w->phase = (s16)((w->phase + 1) % w->size);
}

void WaveHBlank(QJL_TCB *, void *work) {
  const WaveWork *w = (const WaveWork *)work;
  if (!GX_IsHBlank()) return;
  const s32 line = GX_GetVCount();
  const u32 i = (u32)(line + w->phase + 1) % w->size;
  // The base offsets are read afresh for each line, so the wave rides on top of a running move and
  // does not accumulate.
  const s32 x = QJL_BGSysGetBGOffsetX(BTLV_BG_LAYER), y = QJL_BGSysGetBGOffsetY(BTLV_BG_LAYER);
  if (w->direction == 0) G2_SetBG3Offset(x + w->table[i], y);
  else G2_SetBG3Offset(x, y + w->table[i]);
}

void WaveEnd(QJL_TCB *task) {
  WaveWork *w = (WaveWork *)QJL_TCBGetData(task);
  // Both interrupt tasks read this work, so they go first. Either pointer is null if its task
  // could not be added.
  if (w->hblank) QJL_TCBRemove(w->hblank);
  if (w->vblank) QJL_TCBRemove(w->vblank);
  w->hblank = w->vblank = nullptr;
  w->bg->busy &= ~BTLV_BG_WAVING;
}

void WaveTask(QJL_TCB *task, void *work) {
  WaveWork *w = (WaveWork *)work;
  const s32 c = w->counter;
  if (w->rampMode == RAMP_GROW || w->rampMode == RAMP_BOTH) {
    if (c < w->rampFrames) {
      // Growth starts flat: with 4 ramp frames, frames 0 to 3 use 0, 1, 2 and 3 steps, and frame 4
      // takes the full amplitude.
      FillTable(w, FX_Mul(w->amplitudeStep, c * 4096));
    } else if (c == w->rampFrames) {
      // The step was rounded down: the ramp ends on the wave's own height.
      FillTable(w, w->amplitude);
      if (w->rampMode == RAMP_BOTH) w->rampMode = RAMP_SHRINK;
    }
  }
  // With total 60 and 10 ramp frames, shrinking starts at frame 51 with 9 steps and the last
  // frame, 59, still has 1. RAMP_BOTH gets here only once growth has switched the mode.
  if (w->rampMode == RAMP_SHRINK && c > w->total - w->rampFrames)
    FillTable(w, FX_Mul(w->amplitudeStep, (w->total - c) * 4096));
  w->counter++;
  if ((s32)w->counter >= w->total) EndOwn(task);
}

} // namespace

BtlvBg *BtlvBg_Create(QJL_TCBMgr *tasks, HeapID heap) {
  BtlvBg *bg = (BtlvBg *)QJL_HeapAlloc(heap, sizeof(BtlvBg), TRUE);
  bg->tasks = tasks;
  bg->heap = heap;
  return bg;
}

// Moves and waves keep a pointer to the background and clear its busy bits as they end, so they
// must be over before this call.
void BtlvBg_Delete(BtlvBg *bg) {
  if (bg) QJL_HeapFree(bg);
}

void BtlvBg_SetOffsetReq(BtlvBg *bg, s32 x, s32 y) {
  if (bg) OffsetReqFor(bg, x, y);
}

void BtlvBg_StartMove(BtlvBg *bg, u32 position, s32 type, s32 x, s32 y, s32 ticks, s32 wait, s32 repetitions) {
  if (!bg) return;
  MoveWork *w = (MoveWork *)QJL_HeapAlloc(bg->heap | HEAPID_TAIL, sizeof(MoveWork), TRUE);
  w->bg = bg;
  const VEC_Vec start = {QJL_BGSysGetBGOffsetX(BTLV_BG_LAYER) * 4096, QJL_BGSysGetBGOffsetY(BTLV_BG_LAYER) * 4096, 0};
  VEC_Vec goal = {x * 4096, y * 4096, 0};
  // For a velocity move, an odd position mirrors the horizontal direction; the other types ignore
  // the position.
  if (type == EFFTOOL_LINEAR2 && (position & 1)) goal.x = -goal.x;
  // Only this type takes x and y relative to the present offset: from 16, an x of 32 gives a goal
  // of 48.
  if (type == EFFTOOL_LINEAR) {
    goal.x += start.x;
    goal.y += start.y;
  }
  w->value = start;
  BtlvEffToolMove &m = w->move;
  m.type = type;
  m.goal = goal;
  m.count = m.countReload = ticks;
  m.wait = 0;
  m.waitReload = wait;
  m.repetitions = 2 * repetitions;
  m.rest = start;
  if (type == EFFTOOL_LINEAR) {
    BtlvEffTool_CalcStepVec(&start, &goal, &m.step, ticks * 4096);
  } else if (type == EFFTOOL_BOUNCE || type == EFFTOOL_SWING) {
    // A script's tick count may be 0: the divider's rule then holds.
    m.step = {FX_Div(goal.x, ticks * 4096), FX_Div(goal.y, ticks * 4096), 0};
    if (type == EFFTOOL_SWING) m.repetitions = 4 * repetitions;
  }
  QJL_TCB *task = QJL_TCBMgrAddTask(bg->tasks, MoveTask, w, MOVE_PRIORITY);
  // The busy bit is set only once the task exists, so a failed start leaves no script waiting on a
  // move that never runs.
  if (!task) {
    QJL_HeapFree(w);
    return;
  }
  BtlvEffect_AddTask(task, MoveEnd, 0);
  bg->busy |= BTLV_BG_MOVING;
}

BOOL BtlvBg_IsMoving(const BtlvBg *bg) { return bg && (bg->busy & BTLV_BG_MOVING) != 0; }

void BtlvBg_StartWave(BtlvBg *bg, u32 direction, FX_fx32 amplitude, s32 angleStep, s32 totalFrames, s32 rampMode,
                      s32 rampFrames) {
  if (!bg) return;
  WaveWork *w = (WaveWork *)QJL_HeapAlloc(bg->heap | HEAPID_TAIL, sizeof(WaveWork), TRUE);
  w->bg = bg;
  w->total = totalFrames;
  w->amplitude = amplitude;
  w->angleStep = angleStep;
  w->rampMode = rampMode;
  w->rampFrames = rampFrames;
  w->direction = direction;
  w->size = direction == 0 ? WAVE_ROWS_H : WAVE_ROWS_V;
  // The height gained or lost per ramp frame: 8.0 over 16 frames gives 0.5, or 2048.
  w->amplitudeStep = FX_Div(amplitude, rampFrames * 4096);
  // Filled at full height before the H-blank task can read it; without a ramp mode the table is
  // never filled again.
  FillTable(w, amplitude);
  QJL_TCB *task = QJL_TCBMgrAddTask(bg->tasks, WaveTask, w, WAVE_PRIORITY);
  if (!task) {
    QJL_HeapFree(w);
    return;
  }
  // Added only after the frame task exists, since that task's end handler is what removes them.
  w->hblank = QJL_HBlankTCBAdd(WaveHBlank, w, HBLANK_PRIORITY);
  w->vblank = QJL_VBlankTCBAdd(WaveVBlank, w, VBLANK_PRIORITY);
  BtlvEffect_AddTask(task, WaveEnd, 0);
  bg->busy |= BTLV_BG_WAVING;
}

// A null background counts as not waving, so a wait on it ends at once.
BOOL BtlvBg_IsWaving(const BtlvBg *bg) { return bg && (bg->busy & BTLV_BG_WAVING) != 0; }

} // namespace QZ_NS
