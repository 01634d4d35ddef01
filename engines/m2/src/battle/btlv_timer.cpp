// The battle's countdown clocks: real time from the OS tick, drawn every
// frame as minutes and seconds with one sprite per digit.
#include "m2/btlv_timer.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/frame_hooks.h"

#include "m2/arc.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_gauge.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Each timer's six actors' first sequences, their x places and each row's
// y, and the remaining time at which a clock turns to its warning colour.
QZ_MACHDATA static s32 sInitialSequences[BTLV_TIMERS][BTLV_TIMER_ACTORS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_timer_sInitialSequences", sInitialSequences, "s32")
QZ_MACHDATA static s16 sActorX[BTLV_TIMER_ACTORS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_timer_sActorX", sActorX, "s16")
QZ_MACHDATA static s16 sRowY[BTLV_TIMERS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_timer_sRowY", sRowY, "s16")
QZ_MACHDATA static s32 sWarningTimes[BTLV_TIMERS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_timer_sWarningTimes", sWarningTimes, "s32")

namespace {

enum : u32 {
  ARC_BATTLE = 11,
  FILE_CHARS = 427,
  FILE_CELLS = 428,
  FILE_ANIMS = 429,
  PALETTE = 7,
  FADE_SLOT = 2,
  TASK_PRIORITY = 0,
  SEQ_LABEL_0 = 0,
  A_LABEL = 0,
  A_MIN_TENS = 1,
  A_MIN = 2,
  A_COLON = 3,
  A_SEC_TENS = 4,
  A_SEC = 5,
};

// OS ticks run at 33514000 / 64 a second.
constexpr u64 TICKS_NUM = 64, TICKS_DEN = 33514000;

// The product is taken before the division, so whole seconds come out rounded down: 523,656 ticks
// still give 0 and 523,657 give 1.
u32 Elapsed(const BtlvTimer *t, u32 which) { return (u32)((PORT_GetTick() - t->startTicks[which]) * TICKS_NUM / TICKS_DEN); }

// Goes below zero once the limit has passed, so callers that show or return the value clamp it
// themselves.
s32 Remaining(const BtlvTimer *t, u32 which) { return t->limits[which] - (s32)Elapsed(t, which); }

void Show(ClActor *a, BOOL on, u32 seq) {
  ClActor_SetVisible(a, on);
  ClActor_SetSequence(a, (u16)seq);
}

// Leading zeros are hidden, not drawn: 125 seconds gives m1 0, m0 2, s1 0, s0 5 and shows 2:05,
// while 9 seconds shows the last digit alone.
void Draw(BtlvTimer *t, u32 which) {
  ClActor **a = t->actors[which];
  // A row without its label actor was given no actors by BtlvTimer_Start, so there is nothing to
  // draw.
  if (!a[A_LABEL]) return;
  s32 left = Remaining(t, which);
  if (left < 0) left = 0;
  // The base stays set after this second has gone by. Later draws keep adding it to every sequence
  // number until a start or a visible restart puts it back to 0.
  if (left == sWarningTimes[which]) t->colourBase[which] = BTLV_TIMER_WARNING_BASE;
  const u32 base = t->colourBase[which];
  const u32 m = (u32)left / 60, s = (u32)left % 60;
  const u32 m1 = m / 10, m0 = m % 10, s1 = s / 10, s0 = s % 10;
  ClActor_SetSequence(a[A_LABEL], (u16)(SEQ_LABEL_0 + which + base));
  Show(a[A_MIN_TENS], m1 != 0, BTLV_TIMER_SEQ_DIGIT + m1 + base);
  Show(a[A_MIN], m1 || m0, BTLV_TIMER_SEQ_DIGIT + m0 + base);
  Show(a[A_COLON], m1 || m0, BTLV_TIMER_SEQ_COLON + base);
  // A zero in the tens of seconds must still show while minutes are left, hence the test on all
  // three digits.
  Show(a[A_SEC_TENS], m1 || m0 || s1, BTLV_TIMER_SEQ_DIGIT + s1 + base);
  Show(a[A_SEC], TRUE, BTLV_TIMER_SEQ_DIGIT + s0 + base);
}

void DrawTask(QJL_TCB *, void *work) {
  BtlvTimer *t = (BtlvTimer *)work;
  for (u32 i = 0; i < BTLV_TIMERS; i++) Draw(t, i);
}

// Clearing each pointer lets this run again from a second start or from the delete, and makes Draw
// skip the row.
void DeleteActors(BtlvTimer *t) {
  for (auto &row : t->actors)
    for (ClActor *&a : row) {
      if (a) ClActor_Delete(a);
      a = nullptr;
    }
}

} // namespace

BtlvTimer *BtlvTimer_Create(HeapID heap) {
  BtlvTimer *t = (BtlvTimer *)QJL_HeapAlloc(heap, sizeof(BtlvTimer), TRUE);
  t->heap = heap;
  // -1 marks a resource that is not loaded. Start makes no actors unless all three are 0 or more,
  // and Delete frees just those that are.
  t->chars = t->cells = t->pltt = -1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_BATTLE, heap | HEAPID_TAIL)) {
    t->chars = ClActSys_LoadChars(arc, FILE_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
    t->cells = ClActSys_LoadCellAnims(arc, FILE_CELLS, FILE_ANIMS, heap);
    t->pltt = ClActSys_LoadPltt(arc, BtlvGauge_PaletteFile(), CLACT_VRAM_MAIN, PALETTE * 32, heap);
    QJL_ArcToolFree(arc);
  }
  PaletteFade *fade = BtlvEffect_GetPaletteFade();
  // The offset here is 7 * 16 = 112, counted in colours, where the load above takes 7 * 32 = 224
  // bytes for the same palette.
  if (fade && fade->slots[FADE_SLOT].unfaded && t->pltt >= 0) PaletteFade_LoadFromVRAM(fade, FADE_SLOT, PALETTE * 16, 32);
  for (ClActUnit *&u : t->units) u = ClActUnit_Create(BTLV_TIMER_ACTORS, 0, heap);
  return t;
}

// Actors go before the units and graphics they were made from, and the task is removed before the
// memory it draws from is freed.
void BtlvTimer_Delete(BtlvTimer *t) {
  if (!t) return;
  DeleteActors(t);
  if (t->task) QJL_TCBRemove(t->task);
  for (ClActUnit *u : t->units)
    if (u) ClActUnit_Delete(u);
  if (t->chars >= 0) ClActSys_FreeChars((u32)t->chars);
  if (t->cells >= 0) ClActSys_FreeCellAnims((u32)t->cells);
  if (t->pltt >= 0) ClActSys_FreePltt((u32)t->pltt);
  QJL_HeapFree(t);
}

void BtlvTimer_Start(BtlvTimer *t, s32 gameSeconds, s32 commandSeconds) {
  if (!t) return;
  const s32 limits[BTLV_TIMERS] = {gameSeconds, commandSeconds};
  DeleteActors(t);
  // One reading serves both clocks, so they start on the same tick.
  const u64 now = PORT_GetTick();
  for (u32 i = 0; i < BTLV_TIMERS; i++) {
    s32 limit = limits[i] > (s32)BTLV_TIMER_LIMIT_MAX ? (s32)BTLV_TIMER_LIMIT_MAX : limits[i];
    t->limits[i] = limit;
    t->startTicks[i] = now;
    t->colourBase[i] = 0;
    // A limit of 0 leaves the row without actors, yet its clock still runs and IsTimeUp is true
    // for it at once.
    if (limit != 0 && t->units[i] && t->chars >= 0 && t->cells >= 0 && t->pltt >= 0) {
      for (u32 a = 0; a < BTLV_TIMER_ACTORS; a++) {
        const ClActorSetup s = {sActorX[a], sRowY[i], (u16)sInitialSequences[i][a], 0, 0};
        t->actors[i][a] = ClActor_Create(t->units[i], (u16)t->chars, (u16)t->pltt, (u16)t->cells, &s, CLACT_VRAM_MAIN,
                                         t->heap);
        if (t->actors[i][a]) ClActor_SetAutoAnim(t->actors[i][a], TRUE);
      }
    }
    // Both rows start out inactive; BtlvTimer_SetVisible turns them on.
    if (t->units[i]) ClActUnit_SetActive(t->units[i], FALSE);
  }
  // The task is added once and kept over later starts, since it finds the current actors through
  // t.
  if (!t->task)
    if (QJL_TCBMgr *tasks = BtlvEffect_GetTCBManager()) t->task = QJL_TCBMgrAddTask(tasks, DrawTask, t, TASK_PRIORITY);
}

// Hiding a row does not stop its clock. A restart counts only together with showing, and keeps the
// limit given at the start.
void BtlvTimer_SetVisible(BtlvTimer *t, u32 which, BOOL visible, BOOL restart) {
  if (!t || which >= BTLV_TIMERS || !t->actors[which][A_LABEL]) return;
  if (visible && restart) {
    t->startTicks[which] = PORT_GetTick();
    t->colourBase[which] = 0;
    // Drawn at once, so the row does not appear with the digits of the old count.
    Draw(t, which);
  }
  ClActUnit_SetActive(t->units[which], visible);
}

// True from the moment the whole seconds left reach 0; a null timer or a bad index is never up.
BOOL BtlvTimer_IsTimeUp(BtlvTimer *t, u32 which) { return t && which < BTLV_TIMERS && Remaining(t, which) < 1; }

s32 BtlvTimer_GetRemaining(BtlvTimer *t, u32 which) {
  if (!t || which >= BTLV_TIMERS) return 0;
  const s32 left = Remaining(t, which);
  return left < 0 ? 0 : left;
}

} // namespace QZ_NS
