// The party-ball row beside a trainer: six balls and their bar slide in from
// outside the screen one after another, overshoot their places and settle.
#include "m2/btlv_clact.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/btlv_effect.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

// A side takes five entries, ball states 0-3 and then the bar, so side 1 starts at 5; the landed
// sequences follow from 10.
enum : u32 { BGAUGE_SIDES = 2, BGAUGE_SEQUENCES = 15 };

// Per side: the first ball's x and y, the bar's x and y. Per side the
// starting sequences of ball states 0-3 and the bar; then the landed
// sequences of ball states 0-3.
QZ_MACHDATA static s16 SIDE_POSITIONS[BGAUGE_SIDES][4] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_bgauge_SIDE_POSITIONS", SIDE_POSITIONS, "s16")
QZ_MACHDATA static u32 BALL_SEQUENCES[BGAUGE_SEQUENCES] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_bgauge_BALL_SEQUENCES", BALL_SEQUENCES, "u32")

namespace {

enum : u32 {
  ARC_BATTLE = 11,
  FILE_CHARS = 459,
  FILE_PLTT = 460,
  FILE_CELLS = 461,
  FILE_ANIMS = 462,
  PALETTE = 6,
  FADE_MAIN_OBJ = 2,
  STUDIO_PLAYBACK = 2,
  BALL_STATES = 4,
  SEQ_BAR = 4,
  SEQ_LANDED = 10,
  SE_START = 1392,
  SE_LAND = 1393,
  SE_LAND_9 = 1394,
  TASK_PRIORITY = 0,
  BAR = BTLV_BGAUGE_BALLS,
};
// Distances are in pixels, steps in pixels per frame and the delay in frames.
enum : s16 { OUTSIDE = 128, BALL_SPACING = 15, BALL_STEP = 12, BAR_STEP = 16, SETTLE_STEP = 2, BALL_DELAY = 6 };

void SetSeq(BtlvBGaugeRecord &r, u32 seq) {
  if (r.actor) ClActor_SetSequence(r.actor, (u16)seq);
}

void Place(BtlvBGaugeRecord &r) {
  if (r.actor) ClActor_SetPos(r.actor, r.x, r.y);
}

// Runs once per record, on the frame it reaches its target. Sequences 10 and 11 land silently. The
// others flip the player between 0 and 1, so that two landings in a row sound on different
// players. The bar passes through here too, with its starting sequence as its landed one.
void Landed(BtlvBGauge *g, BtlvBGaugeRecord &r) {
  SetSeq(r, r.landedSeq);
  if (r.landedSeq == 10 || r.landedSeq == 11) return;
  QJL_SEPlayKeepVol(r.landedSeq == 9 ? SE_LAND_9 : SE_LAND, g->player);
  g->player ^= 1;
}

// Returns TRUE while a record still waits or moves, including the frame of its landing, so the
// phase changes only on a frame where nothing was left to do. Ball 0 waits 6 frames, then covers
// 130 pixels at 12 a frame and lands on its 11th step.
BOOL SlideFrame(BtlvBGauge *g) {
  BOOL any = FALSE;
  for (BtlvBGaugeRecord &r : g->records) {
    if (r.delay > 0) {
      r.delay--;
      any = TRUE;
      continue;
    }
    if (r.step == 0) continue;
    any = TRUE;
    r.x = (s16)(r.x + r.step);
    // The sign of the step picks the comparison, since the two sides travel in opposite
    // directions. The last step rarely fits exactly, so x is snapped to the target; a step of 0
    // then marks the record as landed.
    if (r.step < 0 ? r.x <= r.targetX : r.x >= r.targetX) {
      r.x = r.targetX;
      r.step = 0;
      Landed(g, r);
    }
    Place(r);
  }
  return any;
}

// Brings each ball back from its overshoot, 2 pixels a frame. Ball 0 is 2 pixels past its place
// and needs one frame, ball 5 is 12 past and needs six. The bar has no overshoot and is skipped.
BOOL SettleFrame(BtlvBGauge *g) {
  BOOL any = FALSE;
  for (BtlvBGaugeRecord &r : g->records) {
    if (r.x == r.homeX) continue;
    any = TRUE;
    const s16 d = (s16)(r.homeX - r.x);
    const s16 step = SETTLE_STEP;
    // The last step is cut to the remaining distance, so x meets homeX exactly and cannot swing
    // around it.
    if (d > 0) r.x = (s16)(r.x + (d < step ? d : step));
    else r.x = (s16)(r.x - (-d < step ? -d : step));
    Place(r);
  }
  return any;
}

// The task's own work, so the table frees this and not the gauge.
struct SlideWork {
  BtlvBGauge *gauge;
};

// Phase 0 slides and phase 1 settles. A gauge whose graphics did not load has nothing to move, so
// its task ends on the first run.
void SlideTask(QJL_TCB *task, void *work) {
  BtlvBGauge *g = ((SlideWork *)work)->gauge;
  if (g->loaded) {
    if (g->phase == 0) {
      if (!SlideFrame(g)) g->phase = 1;
      return;
    }
    if (SettleFrame(g)) return;
  }
  BtlvEffect_EndTask(task);
}

// Clearing the task pointer here keeps BtlvBGauge_Delete from ending a task that has already
// finished.
void SlideTaskEnd(QJL_TCB *task) {
  BtlvBGauge *g = ((SlideWork *)QJL_TCBGetData(task))->gauge;
  g->busy = 0;
  g->task = nullptr;
}

void Load(BtlvBGauge *g) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_BATTLE, g->heap | HEAPID_TAIL);
  if (!arc) return;
  g->chars = ClActSys_LoadChars(arc, FILE_CHARS, FALSE, CLACT_VRAM_MAIN, g->heap);
  g->cells = ClActSys_LoadCellAnims(arc, FILE_CELLS, FILE_ANIMS, g->heap);
  g->pltt = ClActSys_LoadPltt(arc, FILE_PLTT, CLACT_VRAM_MAIN, PALETTE * 32, g->heap);
  QJL_ArcToolFree(arc);
  // Returning here leaves loaded at 0; whichever handles did load are released by
  // BtlvBGauge_Delete.
  if (g->chars < 0 || g->cells < 0 || g->pltt < 0) return;
  PaletteFade *fade = BtlvEffect_GetPaletteFade();
  if (fade && fade->slots[FADE_MAIN_OBJ].unfaded) PaletteFade_LoadFromVRAM(fade, FADE_MAIN_OBJ, PALETTE * 16, 32);
  const u32 side = g->param.side != 0 ? 1 : 0;
  const s16 dir = side == 0 ? 1 : -1;  // the player's row comes from the right
  const s16 *p = SIDE_POSITIONS[side];
  for (u32 i = 0; i < BTLV_BGAUGE_RECORDS; i++) {
    BtlvBGaugeRecord &r = g->records[i];
    u32 seq;
    if (i < BAR) {
      // A ball state above 3 is treated as 0, which keeps both table lookups in range.
      const u32 state = g->param.balls[i] < BALL_STATES ? g->param.balls[i] : 0;
      seq = BALL_SEQUENCES[side * 5 + state];
      r.homeX = (s16)(p[0] + dir * BALL_SPACING * (s16)i);
      // The target lies beyond home in the direction of travel, 2 pixels further for each ball:
      // ball 3 on side 0 has its home at p[0] + 45 and its target at p[0] + 37.
      r.targetX = (s16)(r.homeX - dir * 2 * (s16)(i + 1));
      r.step = (s16)(-dir * BALL_STEP);
      r.delay = (s16)(BALL_DELAY * (i + 1));
      r.landedSeq = (u16)BALL_SEQUENCES[SEQ_LANDED + state];
      r.x = (s16)(r.homeX + dir * OUTSIDE);
      r.y = p[1];
    } else {
      seq = BALL_SEQUENCES[side * 5 + SEQ_BAR];
      r.homeX = r.targetX = p[2];
      r.step = (s16)(-dir * BAR_STEP);
      r.landedSeq = (u16)seq;
      r.x = (s16)(p[2] + dir * OUTSIDE);
      r.y = p[3];
    }
    const ClActorSetup s = {r.x, r.y, (u16)seq, 0, 0};
    r.actor = ClActor_Create(g->unit, (u16)g->chars, (u16)g->pltt, (u16)g->cells, &s, CLACT_VRAM_MAIN, g->heap);
    if (r.actor) ClActor_SetAutoAnim(r.actor, TRUE);
  }
  g->loaded = 1;
}

} // namespace

// In playback mode no graphics are loaded, yet the start sound still plays and the task still runs
// once to clear busy.
BtlvBGauge *BtlvBGauge_Create(const BtlvBGaugeParam *param, HeapID heap) {
  BtlvBGauge *g = (BtlvBGauge *)QJL_HeapAlloc(heap | HEAPID_TAIL, sizeof(BtlvBGauge), TRUE);
  g->heap = heap;
  g->param = *param;
  g->chars = g->cells = g->pltt = -1;
  g->unit = ClActUnit_Create(BTLV_BGAUGE_RECORDS, 0, heap);
  if (param->studioMode != STUDIO_PLAYBACK) Load(g);
  QJL_TCBMgr *tasks = BtlvEffect_GetTCBManager();
  SlideWork *w = (SlideWork *)QJL_HeapAlloc(heap | HEAPID_TAIL, sizeof(SlideWork), TRUE);
  w->gauge = g;
  QJL_TCB *task = tasks ? QJL_TCBMgrAddTask(tasks, SlideTask, w, TASK_PRIORITY) : nullptr;
  if (task) {
    BtlvEffect_AddTask(task, SlideTaskEnd, 0);
    g->task = task;
    g->busy = 1;
  } else {
    // Without a task nobody else would free the work, and busy stays 0 so that no caller waits for
    // a slide that never runs.
    QJL_HeapFree(w);
  }
  QJL_SndSEPlay(SE_START);
  return g;
}

void BtlvBGauge_Delete(BtlvBGauge *g) {
  if (!g) return;
  // The task goes first because it writes to the records and actors; the actors go before the unit
  // and the graphics they were created from.
  if (g->task) BtlvEffect_EndTask(g->task);
  for (BtlvBGaugeRecord &r : g->records)
    if (r.actor) ClActor_Delete(r.actor);
  if (g->unit) ClActUnit_Delete(g->unit);
  if (g->chars >= 0) ClActSys_FreeChars((u32)g->chars);
  if (g->cells >= 0) ClActSys_FreeCellAnims((u32)g->cells);
  if (g->pltt >= 0) ClActSys_FreePltt((u32)g->pltt);
  QJL_HeapFree(g);
}

BOOL BtlvBGauge_IsBusy(BtlvBGauge *g) { return g && g->busy; }

} // namespace QZ_NS
