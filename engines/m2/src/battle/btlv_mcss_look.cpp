// The creatures' living look: their animations run, they blink now and then,
// play an idle animation after some completed ones, and show the status
// their gauge shows by tint, stillness, the blink image or a slower pace.
#include "m2/btlv_mcss.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/btlv_effect.h"
#include "m2/btlv_effect_parts.h"
#include "m2/btlv_gauge.h"
#include "m2/gauge.h"
#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/random.h"
#include "m2/tcb.h"

namespace QZ_NS {

namespace {

// Both the table size and the random draw in BtlvMcss_IdleTask come from this count, so a drawn
// index stays inside the table.
enum : u32 { IDLE_WAITS = 3 };

} // namespace

QZ_MACHDATA static u8 sIdleWaits[IDLE_WAITS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_sIdleWaits", sIdleWaits, "u8")

namespace {

enum : u32 {
  TASK_GROUP = 2,
  TASK_PRIORITY = 0,
  // One draw in this many starts a blink, so a creature with no blink running starts one about
  // every 100 frames.
  BLINK_CHANCE = 100,
  RANDOM_BLINK_WAIT = 4,
  IDLE_COUNTDOWN = 3,
  IDLE_NODES_NONE = 255,  // the sprite restarts its animation instead
  // Bit 31 shares the node callback's parameter with the slot index: set, it leaves just the idle
  // nodes moving; clear, it wakes the nodes again. The callback strips it before using the index.
  IDLE_MARK = 0x80000000u,
  STATUS_FRAMES = 25,
  STATUS_LEVEL_TOP = 12,
  SCRIPT_MOVE = 0,
};

// Blink image modes.
enum : u32 { STOP_OFF = 0, STOP_ON = 1, STOP_TOGGLE = 2, STOP_LOCK = 3, STOP_UNLOCK = 4 };

// Gauge status kinds.
enum : u32 {
  STATUS_YELLOW = 1,
  STATUS_FROZEN = 2,
  STATUS_BLINK = 3,
  STATUS_PURPLE = 4,
  STATUS_RED = 5,
  STATUS_CLEAR = 6,
  STATUS_PURPLE_TOO = 7,
  STATUS_NONE = 8,
};

// Five bits a channel with red lowest: 0x01EF is red 15, green 15, blue 0.
constexpr u16 COLOUR_YELLOW = 0x01EF, COLOUR_PALE_BLUE = 0x7DEF, COLOUR_PURPLE = 0x3C0F, COLOUR_RED = 0x000F;
constexpr u8 FROZEN_STRENGTH = 8;
// Fixed point with 12 fraction bits: 4096 is 1.0 and 1365 about a third of it.
constexpr FX_fx32 SLOW = 1365, NORMAL = 4096;

// One running blink. waitCount counts down from wait between toggles, and generation tells whether
// a later blink at the same position has replaced this one.
struct BlinkWork {
  BtlvMcss *mcss;
  u32 pos;
  s32 waitCount;
  s32 wait;
  s32 togglesLeft;
  u8 generation;
};

struct IdleWork {
  u32 step;
  u32 slot;
  s32 waitCount;
};

// Finds a sprite by the position it shows at, not by its slot index, since a side rotation changes
// viewPos. Null for a null system or an empty position, which callers use as their guard.
BtlvMcssSlot *Slot(BtlvMcss *m, u32 pos) {
  if (!m) return nullptr;
  for (BtlvMcssSlot &s : m->slots)
    if (s.sprite && s.viewPos == pos) return &s;
  return nullptr;
}

bool Turning(const BtlvMcss *m) { return (m->styleFlags & BTLV_MCSS_STYLE_SIDE_TURNING) != 0; }

bool MoveScriptLoaded() { return BtlvEffvm_GetScriptKind(BtlvEffect_GetEffvm()) == SCRIPT_MOVE; }

void InstallAnimationEnd(BtlvMcss *m, BtlvMcssSlot *s) {
  // The pointer difference is the slot index, which BtlvMcss_OnAnimationEnd gets back as its first
  // argument.
  MCSS_SetAnimationEndCallback(s->sprite, (uintptr_t)(s - m->slots), BtlvMcss_OnAnimationEnd);
}

} // namespace

// ---------------------------------------------------------------- blink image

static void BtlvMcss_SetAnimStop(BtlvMcss *m, u32 pos, u32 mode) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  // The lock must go before the check below, or unlocking would be refused by the very lock it
  // removes.
  if (mode == STOP_UNLOCK) {
    MCSS_DisableFlipV(s->sprite);
    s->state &= (u16)~BTLV_MCSS_STATE_BLINK_LOCK;
  }
  // A locked image stays on whatever blinks ask.
  if (s->state & BTLV_MCSS_STATE_BLINK_LOCK) return;
  switch (mode) {
  case STOP_TOGGLE: MCSS_ToggleFlipV(s->sprite); break;
  case STOP_ON: MCSS_EnableFlipV(s->sprite); break;
  case STOP_LOCK:
    MCSS_EnableFlipV(s->sprite);
    s->state |= BTLV_MCSS_STATE_BLINK_LOCK;
    break;
  default: MCSS_DisableFlipV(s->sprite); break;
  }
}

static BOOL BtlvMcss_IsAnimStopped(BtlvMcss *m, u32 pos) {
  const BtlvMcssSlot *s = Slot(m, pos);
  return s && MCSS_IsPaused(s->sprite) != 0;
}

static void BtlvMcss_SetPaletteBlend(BtlvMcss *m, u32 pos, u8 strength, u16 colour) {
  if (BtlvMcssSlot *s = Slot(m, pos)) MCSS_BlendPalette(m->sys, s->sprite, strength, colour);
}

static void BtlvMcss_ResetPaletteBlend(BtlvMcss *m, u32 pos) {
  if (BtlvMcssSlot *s = Slot(m, pos)) MCSS_ResetPalette(m->sys, s->sprite);
}

// ---------------------------------------------------------------- blinks

static void BtlvMcss_MoveTask_Blink(QJL_TCB *task, void *work) {
  BlinkWork *w = (BlinkWork *)work;
  BtlvMcss *m = w->mcss;
  // A newer blink has bumped the counter, or the sprite has left: end without touching the image.
  if (!Slot(m, w->pos) || m->generation[BTLV_MCSS_GEN_BLINK][w->pos] != w->generation) {
    BtlvEffect_EndTask(task);
    return;
  }
  if (w->waitCount > 0) {
    w->waitCount--;
    return;
  }
  // With wait 4 and one blink: the first run toggles the image on, the next four count 4 down to
  // 0, and the sixth toggles it back and ends the task.
  w->waitCount = w->wait;
  BtlvMcss_SetAnimStop(m, w->pos, STOP_TOGGLE);
  // Counted to 0 or below, so a count of 0 still ends.
  if (--w->togglesLeft > 0) return;
  // Forces the image off whatever state the toggles began from; a lock still holds it on.
  BtlvMcss_SetAnimStop(m, w->pos, STOP_OFF);
  BtlvEffect_EndTask(task);
}

static void BtlvMcss_MoveTaskEnd_Blink(QJL_TCB *task) {
  const BlinkWork *w = (const BlinkWork *)QJL_TCBGetData(task);
  // A replaced blink leaves the bit alone, because it now stands for the newer one.
  if (w->mcss->generation[BTLV_MCSS_GEN_BLINK][w->pos] == w->generation)
    w->mcss->busy[BTLV_MCSS_BUSY_BLINK] &= ~BtlvEffect_PosBit(w->pos);
}

void BtlvMcss_Blink(BtlvMcss *m, u32 pos, u32 type, s32 wait, s32 count) {
  if (!Slot(m, pos)) return;
  switch (type) {
  case BTLV_MCSS_BLINK_ON: BtlvMcss_SetAnimStop(m, pos, STOP_ON); return;
  case BTLV_MCSS_BLINK_OFF: BtlvMcss_SetAnimStop(m, pos, STOP_OFF); return;
  case BTLV_MCSS_BLINK_TASK: break;
  default: return;
  }
  BlinkWork *w = (BlinkWork *)QJL_HeapAlloc(m->heap | HEAPID_TAIL, sizeof(BlinkWork), TRUE);
  w->mcss = m;
  w->pos = pos;
  w->waitCount = 0;
  w->wait = wait;
  // A blink is two toggles, on and off.
  w->togglesLeft = count * 2;
  // Bumped before the task is added, so an older blink here ends on its next run and this one
  // carries the current number.
  w->generation = ++m->generation[BTLV_MCSS_GEN_BLINK][pos];
  QJL_TCB *task = QJL_TCBMgrAddTask(m->tasks, BtlvMcss_MoveTask_Blink, w, TASK_PRIORITY);
  BtlvEffect_AddTask(task, BtlvMcss_MoveTaskEnd_Blink, TASK_GROUP);
  m->busy[BTLV_MCSS_BUSY_BLINK] |= BtlvEffect_PosBit(pos);
}

// ---------------------------------------------------------------- status looks

namespace {

void Tint(BtlvMcss *m, u32 pos, bool levelChanged, u8 strength, u16 colour) {
  // The palette is rewritten just on frames where the level moved, once in 26, rather than on each
  // frame.
  if (levelChanged) BtlvMcss_SetPaletteBlend(m, pos, strength, colour);
}

// Runs once a frame from BtlvMcss_Main. The pulse counts only once STATUS_LOOK is set, so the
// frame that first sees a status sets the flag and the count starts on the next one.
void StatusLook(BtlvMcss *m, BtlvMcssSlot *s, u32 pos, u32 kind, u32 hpColour) {
  bool changed = false;
  if (s->state & BTLV_MCSS_STATE_STATUS_LOOK) {
    // The level swings 0 to 12 and back, one unit every 26 frames.
    if (s->statusStep == 0) s->statusStep = 1;
    // The old value is compared, so the counter goes through 0 to 25 and the step comes on the
    // 26th frame. From level 0 to 12 and back is 24 steps, or 624 frames.
    if (s->statusCounter++ >= (s32)STATUS_FRAMES) {
      s->statusCounter = 0;
      s->statusLevel += s->statusStep;
      // The step turns round at both ends: reaching 12 makes it -1, reaching 0 makes it 1 again.
      if (s->statusLevel <= 0 || s->statusLevel >= (s32)STATUS_LEVEL_TOP) s->statusStep = -s->statusStep;
      changed = true;
    }
  }
  const u8 level = (u8)s->statusLevel;
  switch (kind) {
  case STATUS_YELLOW:
  case STATUS_PURPLE:
  case STATUS_PURPLE_TOO:
  case STATUS_RED:
    Tint(m, pos, changed, level, kind == STATUS_YELLOW ? COLOUR_YELLOW : kind == STATUS_RED ? COLOUR_RED : COLOUR_PURPLE);
    BtlvMcss_SetAnimStop(m, pos, STOP_UNLOCK);
    MCSS_UnfreezeAnimation(s->sprite);
    s->state |= BTLV_MCSS_STATE_STATUS_LOOK;
    break;
  case STATUS_FROZEN:
    // The strength is fixed at 8, but it still waits for a level change, so the pale blue first
    // appears 26 counted frames after the look begins.
    Tint(m, pos, changed, FROZEN_STRENGTH, COLOUR_PALE_BLUE);
    BtlvMcss_SetAnimStop(m, pos, STOP_UNLOCK);
    MCSS_FreezeAnimation(s->sprite);
    s->state |= BTLV_MCSS_STATE_STATUS_LOOK;
    break;
  case STATUS_BLINK:
    BtlvMcss_ResetPaletteBlend(m, pos);
    // The lock keeps random blinks from toggling the image off while this status lasts.
    BtlvMcss_SetAnimStop(m, pos, STOP_LOCK);
    MCSS_UnfreezeAnimation(s->sprite);
    MCSS_SetAnimSpeed(s->sprite, SLOW);
    s->state |= BTLV_MCSS_STATE_STATUS_LOOK;
    break;
  case STATUS_CLEAR:
  case STATUS_NONE:
    // Undone once, on leaving a look; the zeroed level, step and counter let the next status start
    // its pulse from nothing.
    if (s->state & BTLV_MCSS_STATE_STATUS_LOOK) {
      BtlvMcss_ResetPaletteBlend(m, pos);
      BtlvMcss_SetAnimStop(m, pos, STOP_UNLOCK);
      MCSS_UnfreezeAnimation(s->sprite);
      s->state &= (u16)~BTLV_MCSS_STATE_STATUS_LOOK;
      s->statusLevel = s->statusStep = s->statusCounter = 0;
    }
    break;
  default: break;
  }
  // Little health slows a creature without a status down.
  if (kind == STATUS_NONE)
    MCSS_SetAnimSpeed(s->sprite, hpColour == HP_COLOR_RED || hpColour == HP_COLOR_EMPTY ? SLOW : NORMAL);
}

} // namespace

// ---------------------------------------------------------------- per frame

void BtlvMcss_Main(BtlvMcss *m) {
  if (!m) return;
  // BtlvMcss_OnAnimationEnd only marks a restart; it is carried out here, ahead of the update. The
  // mark is cleared first so that one request gives one restart.
  for (u32 pos = 0; pos < BTLV_MCSS_CREATURES; pos++) {
    BtlvMcssSlot *s = Slot(m, pos);
    if (!s || !(s->state & BTLV_MCSS_STATE_RESTART)) continue;
    s->state &= (u16)~BTLV_MCSS_STATE_RESTART;
    MCSS_RestartAnimation(s->sprite);
  }
  MCSSSys_Update(m->sys);
  // During a side turn the sprites still animate, but random blinks and status looks wait.
  if (Turning(m)) return;
  for (u32 pos = 0; pos < BTLV_MCSS_CREATURES; pos++) {
    BtlvMcssSlot *s = Slot(m, pos);
    if (!s) continue;
    // The draw comes first, so one number is taken for each creature present whether or not it may
    // blink. Testing the other conditions first would change the sequence later draws see.
    if (QJL_RandomMTRange(BLINK_CHANCE) == 0 && !(m->busy[BTLV_MCSS_BUSY_BLINK] & BtlvEffect_PosBit(pos)) &&
        !BtlvMcss_IsAnimStopped(m, pos))
      BtlvMcss_Blink(m, pos, BTLV_MCSS_BLINK_TASK, RANDOM_BLINK_WAIT, 1);
    // A fade started for a running effect is the effect's until it ends;
    // the effect system is asked only when a fade is in question.
    const bool busy = (s->state & (BTLV_MCSS_STATE_FADE_STARTED | BTLV_MCSS_STATE_FADE_OWNED)) && BtlvEffect_IsBusy();
    // While an effect runs, a started fade becomes an owned one, and the status look then leaves
    // the palette alone. The first frame with no effect running clears the ownership and the look
    // resumes.
    if (busy && (s->state & BTLV_MCSS_STATE_FADE_STARTED)) {
      s->state &= (u16)~BTLV_MCSS_STATE_FADE_STARTED;
      s->state |= BTLV_MCSS_STATE_FADE_OWNED;
    }
    if (busy && (s->state & BTLV_MCSS_STATE_FADE_OWNED)) continue;
    s->state &= (u16)~BTLV_MCSS_STATE_FADE_OWNED;
    if (s->flags & BTLV_MCSS_FLAG_SUBSTITUTE_IMAGE) continue;
    u32 band = 0, kind = BTLV_GAUGE_NO_STATUS;
    if (BtlvEffect_GetGaugeStatus(pos, &band, &kind)) StatusLook(m, s, pos, kind, band);
  }
}

// ---------------------------------------------------------------- idle animation

static BOOL BtlvMcss_IdleNodeCallback(uintptr_t param, const G2dMultiCellHierarchyData *, G2dCellAnimation *cellAnim,
                                      u16 nodeIdx) {
  if (!cellAnim) return TRUE;
  // Without the mark this is the way back from an idle animation: the cell is set moving again.
  if (!(param & IDLE_MARK)) {
    cellAnim->animCtrl.bActive = TRUE;
    return TRUE;
  }
  BtlvMcss *m = BtlvEffect_GetMcss();
  const u32 slot = (u32)(param & ~(uintptr_t)IDLE_MARK);
  // The slot is looked up afresh because the callback receives no pointer; a sprite that has gone
  // gives FALSE.
  if (!m || slot >= BTLV_MCSS_SLOTS || !m->slots[slot].sprite) return FALSE;
  const MCSS *sprite = m->slots[slot].sprite;
  BOOL idle = FALSE;
  for (u32 i = 0; i < MCSS_GetIdleNodeCount(sprite) && !idle; i++) idle = MCSS_GetIdleNode(sprite, i) == nodeIdx;
  cellAnim->animCtrl.bActive = idle;
  return TRUE;
}

// Runs in two steps and removes itself. It is not handed to BtlvEffect_AddTask, so it frees its
// own work on both ways out, and clears the slot's task so that another idle animation may start.
static void BtlvMcss_IdleTask(QJL_TCB *task, void *work) {
  IdleWork *w = (IdleWork *)work;
  BtlvMcss *m = BtlvEffect_GetMcss();
  BtlvMcssSlot *s = m && w->slot < BTLV_MCSS_SLOTS ? &m->slots[w->slot] : nullptr;
  if (!s || !s->sprite) {
    if (s) s->task = nullptr;
    QJL_HeapFree(w);
    QJL_TCBRemove(task);
    return;
  }
  switch (w->step) {
  case 0:
    // Only the idle nodes move while the whole picture holds still.
    MCSS_GetMultiCellAnimation(s->sprite)->animCtrl.bActive = FALSE;
    MCSS_TraverseNodes(s->sprite, w->slot | IDLE_MARK, BtlvMcss_IdleNodeCallback);
    // The table gives the length: a wait of 5 holds through four runs of step 1 and ends on the
    // fifth, while 0 or 1 ends on the first.
    w->waitCount = sIdleWaits[QJL_RandomMTRange(IDLE_WAITS)];
    w->step = 1;
    return;
  case 1:
    // A rotation motion or a loaded move script cuts the wait short, so the creature is back on
    // sequence 0 for it.
    if (--w->waitCount > 0 && m->busy[BTLV_MCSS_BUSY_ROTATION] == 0 && !MoveScriptLoaded()) return;
    MCSS_SetAnimation(s->sprite, 0);
    MCSS_GetMultiCellAnimation(s->sprite)->animCtrl.bActive = TRUE;
    MCSS_TraverseNodes(s->sprite, w->slot, BtlvMcss_IdleNodeCallback);
    w->step = 2;
    [[fallthrough]];
  default:
    // Installed again after the change of sequence, so that a later end can bring the next idle
    // animation.
    InstallAnimationEnd(m, s);
    QJL_HeapFree(w);
    QJL_TCBRemove(task);
    s->task = nullptr;
    return;
  }
}

void BtlvMcss_OnAnimationEnd(uintptr_t slotIndex, u32) {
  BtlvMcss *m = BtlvEffect_GetMcss();
  if (!m || slotIndex >= BTLV_MCSS_SLOTS) return;
  BtlvMcssSlot *s = &m->slots[slotIndex];
  // One idle animation at a time: a second would leave the first's task behind.
  if (!s->sprite || s->task || MoveScriptLoaded() || Turning(m)) return;
  // This count is a marker, not a number of nodes, so it must be caught before an idle task walks
  // the list.
  if (MCSS_GetIdleNodeCount(s->sprite) == IDLE_NODES_NONE) {
    s->state |= BTLV_MCSS_STATE_RESTART;
    return;
  }
  // Chance 1/3, then 1/2, then always.
  const u32 c = (s->state & BTLV_MCSS_STATE_IDLE_MASK) >> BTLV_MCSS_STATE_IDLE_SHIFT;
  // The countdown is stored lowered before the draw: a miss at 3 leaves 2, then 1, where the draw
  // is sure to be 0. Each of the three ends is thus equally likely, 1/3 overall. A countdown of 0
  // wraps to 3 and starts an idle animation at once.
  s->state = (u16)((s->state & ~BTLV_MCSS_STATE_IDLE_MASK) | ((c - 1) & 3) << BTLV_MCSS_STATE_IDLE_SHIFT);
  if (c != 0 && QJL_RandomMTRange(c) != 0) return;
  s->state = (u16)((s->state & ~BTLV_MCSS_STATE_IDLE_MASK) | IDLE_COUNTDOWN << BTLV_MCSS_STATE_IDLE_SHIFT);
  IdleWork *w = (IdleWork *)QJL_HeapAlloc(m->heap | HEAPID_TAIL, sizeof(IdleWork), TRUE);
  w->step = 0;
  w->slot = (u32)slotIndex;
  w->waitCount = 0;
  if (MCSS_GetSequenceCount(s->sprite) > 1) MCSS_SetAnimation(s->sprite, 1);
  // The slot's task pointer bars a second idle animation and makes a side rotation wait until this
  // one is done.
  s->task = QJL_TCBMgrAddTask(m->tasks, BtlvMcss_IdleTask, w, TASK_PRIORITY);
}

} // namespace QZ_NS
