// The field's side of a battle's opening effect: which overlay holds a
// kind's script, the task that calls it each frame, the default kind, and
// what the scripts share: tweens and brightness flashes, window wipes and
// rectangles, backgrounds and sprites from the intro archive, the frozen
// picture with its particles, and per-line register tables.
#include "e/encounter_intro.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "fx/fx_mtx.h"
#include "g3d/g3d_glb.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"

#include "e/battle_setup.h"
#include "e/camera.h"
#include "e/bg_config.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/gfx_loader.h"
#include "e/hblank_system.h"
#include "e/heap.h"
#include "e/overlay_manager.h"
#include "e/particle_system.h"
#include "e/qjx_gfx.h"
#include "e/rom_table.h"
#include "e/scanline_effect.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/window.h"

namespace QZ_NS {

// Set when an intro's task has been made; a refused start leaves the earlier kind here.
QZ_MACHBSS u32 sEncounterIntroKind;
// The running intro's task, so that a capture that can't start ends it.
QZ_MACHBSS static SysTask *sRunningIntro;

// Turns each name in the shared script list into one table entry. A script's place in that list is
// its kind number, so reordering the list renumbers the intros.
#define ENCOUNTER_INTRO_ENTRY(name) name,
QZ_MACHDATA constinit EncounterIntroScript ov01_022068C4[ENCOUNTER_INTRO_KINDS] = {
    ENCOUNTER_INTRO_SCRIPTS(ENCOUNTER_INTRO_ENTRY)};
#undef ENCOUNTER_INTRO_ENTRY

namespace {

constexpr u32 OVERLAY_MODE = OVERLAY_LOAD_ASYNC_WAITED;
constexpr u32 BRIGHTNESS_PRIORITY = 10, FLASH_OTHER_STEPS = 8, FLASH_STEPS = 3;
constexpr u32 TRAINER_BATTLE = 1u << 0, WILD_KINDS = 0x20 | 0x100 | 0x200 | 0x400 | 0x1000;
constexpr u32 TERRAIN_CAVE = 5, TERRAIN_WATER = 7;

// `last` is the highest kind in the range, itself included; a range begins just after the one
// before it.
struct OverlayRange {
  u32 last;
  s32 overlay;
};
// Kinds in ascending ranges; anything past them loads overlay 114.
constexpr OverlayRange OVERLAY_RANGES[] = {{5, 120},  {11, 119}, {33, 115}, {36, 116},
                                           {38, 114}, {44, 117}, {45, 118}, {46, 120}};
constexpr s32 OVERLAY_OTHERS = 114;

// When `ref` is set it wins over `level` and is read at the moment of writing, not when the write
// is queued. The variable it points to must therefore live until then.
struct BrightnessWrite {
  u32 screen;
  s32 level;
  const s32 *ref;
};

void Task_WriteBrightness(SysTask *task, void *data) {
  auto *w = static_cast<BrightnessWrite *>(data);
  ov01_021EFF90(w->screen, w->ref ? *w->ref : w->level);
  Heap_Free(w);
  SysTask_Destroy(task);
}

// Writes at the next vertical-blank wait; with no room it writes now, so a
// flash still ends where it should.
void QueueBrightness(u32 screen, s32 level, const s32 *ref) {
  auto *w = static_cast<BrightnessWrite *>(Heap_Alloc(ENCOUNTER_INTRO_HEAP, sizeof(BrightnessWrite)));
  if (w) {
    *w = {screen, level, ref};
    if (SysTask_CreateOnVWaitQueue(Task_WriteBrightness, w, BRIGHTNESS_PRIORITY)) return;
    // No task took the record over, so it has to be freed here before the direct write.
    Heap_Free(w);
  }
  ov01_021EFF90(screen, ref ? *ref : level);
}

// A tween over `steps` steps: i runs 0..steps and the call that reaches
// steps answers TRUE. No steps at all lands on the end at once.
template <typename T, typename Value> BOOL StepTween(T *t, Value value) {
  if (t->steps <= 0) {
    t->value = t->to;
    t->step = t->steps = 0;
    return TRUE;
  }
  // The value is taken before the step moves on, so a tween of 3 steps needs 4 calls: from 0 to 9
  // it gives 0, 3, 6, 9, and the fourth answers TRUE. Calls after that stay on the end and answer
  // TRUE again.
  t->value = value(t->step);
  if (t->step + 1 > t->steps) {
    t->step = t->steps;
    return TRUE;
  }
  t->step++;
  return FALSE;
}

constexpr s64 FX_ONE = 0x1000;
// Turns a whole number into fixed point with 12 fraction bits. The product is formed in 64 bits
// but returned in 32, so n must lie within -524288 to 524287.
FX_fx32 Fx(s32 n) { return (FX_fx32)((s64)n * FX_ONE); }

// A flash runs through states 0 to 5: start the other screen, start towards the level, run there,
// start back, run back, finish. The starter fills in five fields and relies on `state`, `count`
// and `hasOther` beginning at 0.
struct FlashWork {
  u32 screen;
  s32 flashLevel, otherLevel;
  BOOL *done;
  u32 repeats, count;
  s32 state;
  BOOL hasOther;
  IntroBrightnessTween flash, other;
};

void Task_Flash(SysTask *task, void *data) {
  auto *f = static_cast<FlashWork *>(data);
  switch (f->state) {
  case 0:
    if (f->screen == 1 || f->screen == 2) {
      // The other screen goes to its own level once, over 8 steps, and is left there; it does not
      // flash back. For a screen number besides 1 and 2 there is no other screen.
      ov01_021EFFB0(&f->other, 0, f->otherLevel, FLASH_OTHER_STEPS, f->screen == 1 ? 2 : 1);
      f->hasOther = TRUE;
    }
    f->state = 1;
    break;
  case 1:
    ov01_021EFFB0(&f->flash, 0, f->flashLevel, FLASH_STEPS, f->screen);
    f->state = 2;
    break;
  case 2:
    if (ov01_021EFFBC(&f->flash)) f->state = 3;
    break;
  case 3:
    ov01_021EFFB0(&f->flash, f->flashLevel, 0, FLASH_STEPS, f->screen);
    f->state = 4;
    break;
  case 4:
    // With more flashes to come the state goes back to 1, which sets the first tween up again from
    // 0.
    if (!ov01_021EFFBC(&f->flash)) break;
    // Counted up to at least one flash: a count of 0 would never end.
    f->state = ++f->count >= f->repeats ? 5 : 1;
    break;
  default:
    if (f->done) *f->done = TRUE;
    // Frees the work along with the task, so the code must return without touching `f` again.
    DestroySysTaskAndEnvironment(task);
    return;
  }
  // Stepped alongside the flash on the same call. For a single flash the done flag is set on call
  // 12, while this tween reaches its end on call 9, so the other screen is at its level in time.
  if (f->hasOther) ov01_021EFFBC(&f->other);
}

} // namespace

// ---------------------------------------------------------------- kinds and the intro task

s32 EncounterIntro_OverlayOf(u32 kind) {
  // The first range that reaches the kind wins, so the table must stay in ascending order. Kind 12
  // passes 5 and 11 and stops at 33, giving overlay 115; kind 47 passes them all and gives 114.
  for (const OverlayRange &r : OVERLAY_RANGES)
    if (kind <= r.last) return kind == 37 || kind == 38 ? OVERLAY_OTHERS : r.overlay;
  return OVERLAY_OTHERS;
}

void ov01_021EFB64(u32 kind) { HandleLoadOverlay(EncounterIntro_OverlayOf(kind), OVERLAY_MODE); }

// The overlay is worked out again from the kind, so this needs the same kind that was given to the
// load.
void ov01_021EFC04(u32 kind) { UnloadOverlayByID(EncounterIntro_OverlayOf(kind)); }

void ov01_021EFC94(u32 kind, FieldSystem *fs, BOOL *done) {
  if (done) *done = FALSE;
  // Checked before the kind indexes the script table. The refused paths also set the caller's
  // flag, or a caller waiting on it would wait forever.
  if (kind >= ENCOUNTER_INTRO_KINDS) {
    // The table has no such kind: the battle opens without an intro.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": encounter intro %u is past the %u kinds: none plays\n",
                 (unsigned)kind, (unsigned)ENCOUNTER_INTRO_KINDS);
    if (done) *done = TRUE;
    return;
  }
  SysTask *task = CreateSysTaskAndEnvironment(ov01_022068C4[kind], sizeof(EncounterIntroWork),
                                              ENCOUNTER_INTRO_PRIORITY, ENCOUNTER_INTRO_HEAP);
  if (!task) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for encounter intro %u: none plays\n", (unsigned)kind);
    if (done) *done = TRUE;
    return;
  }
  sEncounterIntroKind = kind;
  sRunningIntro = task;
  auto *work = static_cast<EncounterIntroWork *>(SysTask_GetData(task));
  work->fieldSystem = fs;
  work->done = done;
  work->pieceDone = FALSE;
  // Opened once for the whole intro; ov01_021EFCDC closes it.
  work->archive = VARC_New(ENCOUNTER_INTRO_ARCHIVE, ENCOUNTER_INTRO_HEAP);
}

// The common end of an intro. It does not set the caller's done flag, so whoever ends the intro
// has to do that first, while the work still exists.
void ov01_021EFCDC(EncounterIntroWork *work, SysTask *task) {
  if (work->archive) VARC_Delete(work->archive);
  work->archive = nullptr;
  if (work->scriptBlock) Heap_Free(work->scriptBlock);
  work->scriptBlock = nullptr;
  // Cleared just for the intro on record, so ending some other task can't make EndRunningIntro
  // miss the running one.
  if (task == sRunningIntro) sRunningIntro = nullptr;
  // Frees the work together with the task, so it must stay last and the script must not use `work`
  // afterwards.
  DestroySysTaskAndEnvironment(task);
}

BOOL ov01_021EFE30(EncounterIntroWork *work) { return work->pieceDone; }

u32 ov01_021F0D20(const BattleSetup *setup) {
  const u32 type = setup->battleType;
  u32 trainer = 0;
  // The trainer bit is tested first, so a trainer battle is not held against the wild mask. Type 0
  // passes as wild.
  if (type & TRAINER_BATTLE) {
    trainer = 6;
  } else if (type != 0 && !(type & WILD_KINDS)) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle type 0x%x has no encounter intro: intro 0\n", (unsigned)type);
    return 0;
  }
  // The result is trainer 0 or 6, plus terrain 0, 2 or 4, plus night 0 or 1, so it lies in 0-11. A
  // trainer battle in a cave at timeOfDay 3 gives 6 + 4 + 1 = 11; a wild one on water at timeOfDay
  // 1 gives 2.
  const u32 terrain = setup->terrain == TERRAIN_CAVE ? 4 : setup->terrain == TERRAIN_WATER ? 2 : 0;
  const u32 night = setup->timeOfDay == 3 || setup->timeOfDay == 4 ? 1 : 0;
  return trainer + terrain + night;
}

// ---------------------------------------------------------------- tweens

void ov01_021EFE34(IntroTween *t, s32 from, s32 to, s32 steps) { *t = {from, to, from, steps, 0}; }

// The product is formed in 64 bits so that a long way times many steps can't overflow. Division
// cuts toward zero: from 0 to -10 in 4 steps gives 0, -2, -5, -7, -10.
BOOL ov01_021EFE44(IntroTween *t) {
  return StepTween(t, [t](s32 i) { return t->from + (s32)((s64)(t->to - t->from) * i / t->steps); });
}

void ov01_021EFE70(IntroTweenFx *t, FX_fx32 from, FX_fx32 to, s32 steps) { *t = {from, to, from, steps, 0}; }

// Like the whole-number tween but multiplied and divided in fixed point, which keeps the fraction
// between steps.
BOOL ov01_021EFE80(IntroTweenFx *t) {
  return StepTween(t, [t](s32 i) { return t->from + FX_Div(FX_Mul(t->to - t->from, Fx(i)), Fx(t->steps)); });
}

void ov01_021EFEC8(IntroAccelTween *t, FX_fx32 from, FX_fx32 to, FX_fx32 speed, s32 steps) {
  *t = {from, to, from, speed, 0, steps, 0};
  // Finds the acceleration that, with the given starting speed, covers the way in exactly `steps`
  // steps: twice the way left over, divided by steps squared. From 0 to 255 at speed 0 in 10 steps
  // it is 510 / 100 = 5.1. Without steps it stays 0, which avoids a division by zero, and the
  // first call lands on the end.
  if (steps > 0)
    t->accel = FX_Div(FX_Mul(to - from - FX_Mul(speed, Fx(steps)), Fx(2)), Fx(steps * steps));
}

BOOL ov01_021EFF28(IntroAccelTween *t) {
  return StepTween(t, [t](s32 i) {
    // Start plus speed times i plus half the acceleration times i squared. The end comes out of
    // this formula and is not set, so rounding can leave it a tiny fraction away from `to`.
    return t->from + FX_Mul(t->speed, Fx(i)) + FX_Div(FX_Mul(t->accel, Fx(i * i)), Fx(2));
  });
}

// ---------------------------------------------------------------- brightness and flashes

void ov01_021EFF90(u32 screen, s32 level) {
  // Screen 1 is the main engine; any other number goes to the sub engine.
  if (screen == 1) GX_SetMasterBrightness(level);
  else GXS_SetMasterBrightness(level);
}

void ov01_021EFFB0(IntroBrightnessTween *t, s32 from, s32 to, s32 steps, u32 screen) {
  ov01_021EFE34(&t->tween, from, to, steps);
  t->screen = screen;
}

BOOL ov01_021EFFBC(IntroBrightnessTween *t) {
  // TRUE comes back on the call that queues the last level, so the screen itself changes slightly
  // later, when the queued write runs.
  const BOOL end = ov01_021EFE44(&t->tween);
  QueueBrightness(t->screen, t->tween.value, nullptr);
  return end;
}

// Passes the pointer on, so the level shown on screen 1 is the one the variable holds when the
// write happens.
void ov01_021F0DC8(const s32 *level) { QueueBrightness(1, 0, level); }

void ov01_021EFCF8(u32 screen, s32 flashLevel, s32 otherLevel, BOOL *done, u32 repeats) {
  if (done) *done = FALSE;
  SysTask *task = CreateSysTaskAndEnvironment(Task_Flash, sizeof(FlashWork), ENCOUNTER_INTRO_PRIORITY,
                                              ENCOUNTER_INTRO_HEAP);
  if (!task) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for a flash: it ends at once\n");
    // With no task to set the flag later, it is set here so that the waiting script goes on.
    if (done) *done = TRUE;
    return;
  }
  auto *f = static_cast<FlashWork *>(SysTask_GetData(task));
  f->screen = screen;
  f->flashLevel = flashLevel;
  f->otherLevel = otherLevel;
  f->done = done;
  f->repeats = repeats;
}

// ---------------------------------------------------------------- window pieces

namespace {

constexpr u32 PIECE_PRIORITY = 1024, ALL_PLANES = 0x1F, WINDOW_0 = 1, WINDOW_1 = 2;
constexpr s32 SPLIT_LINE = 96, LAST_X = 255;

// The line the next horizontal blank leads to, or -1 outside the picture.
s32 NextLine() {
  // The line functions below run in a line's horizontal blank and set the registers for the line
  // that follows. A call outside a blank, or past the picture, gives -1 and they leave the
  // registers alone.
  const s32 v = GX_GetVCount();
  if (v >= (s32)INTRO_LINES || !GX_IsHBlank()) return -1;
  return v == (s32)INTRO_LINES - 1 ? 0 : v + 1;
}

// The sign does not matter to the sizes: for x of 40 or -40, window 0 ends at 215 and window 1 at
// 41. ShakeLine then picks the window that suits each line's direction.
void ShakeWindows(s32 x) {
  G2_SetWnd0Position(0, 0, (u32)(x < 0 ? x + LAST_X : LAST_X - x), INTRO_LINES);
  G2_SetWnd1Position(0, 0, (u32)(x < 0 ? 1 - x : x + 1), INTRO_LINES);
}

void ShakeLine(HBlankSlot *, void *data) {
  auto *p = static_cast<IntroWindowPiece *>(data);
  const s32 line = NextLine();
  if (line < 0) return;
  const s32 offset = (line / p->band) % 2 == 0 ? p->x.value >> 12 : (-p->x.value) >> 12;
  G2_SetBG0Offset(offset, 0);
  G2_SetBG1Offset(offset, 0);
  G2_SetBG2Offset(offset, 0);
  G2_SetBG3Offset(offset, 0);
  // The shift brings the wrapped-round edge of the backgrounds into view, on the left for a
  // negative offset and on the right for a positive one. Window 1 hides the left strip and shows
  // all outside it; window 0 shows its inside and hides the strip beyond it.
  if (offset < 0) {
    GX_SetVisibleWnd(WINDOW_1);
    G2_SetWndOutsidePlane(ALL_PLANES, TRUE);
  } else {
    GX_SetVisibleWnd(WINDOW_0);
    G2_SetWndOutsidePlane(0, FALSE);
  }
}

void SplitLine(HBlankSlot *, void *) {
  const s32 line = NextLine();
  if (line < 0) return;
  GX_SetVisibleWnd(line > SPLIT_LINE ? WINDOW_1 : WINDOW_0);
}

void CurtainLine(HBlankSlot *, void *data) {
  auto *p = static_cast<IntroWindowPiece *>(data);
  const s32 line = NextLine();
  if (line < 0) return;
  // The table gives each line a lead over the common level. At level 100 a line with offset 30
  // opens from 70; a lead past the left edge is held at 0, as a negative edge would wrap to a
  // large one.
  const s32 left = p->level.value - p->offsets[line];
  G2_SetWnd0Position((u32)(left < 0 ? 0 : left), 0, LAST_X, INTRO_LINES);
}

// One frame of the piece's tween; TRUE once it has reached its end.
BOOL StepPiece(IntroWindowPiece *p) {
  switch (p->kind) {
  case INTRO_PIECE_SHAKE: {
    const BOOL end = ov01_021EFF28(&p->x);
    ShakeWindows(p->x.value >> 12);
    return end;
  }
  case INTRO_PIECE_SPLIT: {
    // Both tweens are started with the same number of steps, so the answer of `x` below stands for
    // the pair.
    ov01_021EFF28(&p->y);
    const BOOL end = ov01_021EFF28(&p->x);
    const s32 x = p->x.value >> 12, y = p->y.value >> 12;
    // For x in 0-255 the exclusive-or equals 255 - x. With x at 55 and y at 16, window 0 covers
    // 0-200 across and 0-80 down, and window 1 starts at 55 across and 112 down.
    G2_SetWnd0Position(0, 0, (u32)(x ^ LAST_X), (u32)(SPLIT_LINE - y));
    G2_SetWnd1Position((u32)x, (u32)(SPLIT_LINE + y), LAST_X, INTRO_LINES);
    return end;
  }
  // The curtain moves just its level here; CurtainLine places the window from it line by line.
  default: return ov01_021EFE44(&p->level);
  }
}

void FinishPiece(IntroWindowPiece *p) {
  // A curtain ends with the windows off. The other two end with an empty window 0 and no planes
  // outside it, which keeps the picture hidden once the wipe is over.
  if (p->kind == INTRO_PIECE_CURTAIN) {
    GX_SetVisibleWnd(0);
  } else {
    G2_SetWnd0InsidePlane(ALL_PLANES, TRUE);
    G2_SetWndOutsidePlane(0, FALSE);
    G2_SetWnd0Position(0, 0, 0, 0);
    GX_SetVisibleWnd(WINDOW_0);
  }
  if (p->doneFlag) *p->doneFlag = TRUE;
  // The slot and the tasks hold a pointer to the piece, so they must be given up before the piece
  // can be freed.
  if (p->slot) ov01_021FB554(p->slot);
  if (p->registerTask) SysTask_Destroy(p->registerTask);
  // This may be the very task that is running, called through Task_PieceFrame, which is why that
  // function returns straight afterwards.
  if (p->frameTask) SysTask_Destroy(p->frameTask);
  p->slot = nullptr, p->registerTask = p->frameTask = nullptr;
  p->running = p->ending = FALSE;
}

// Indexed by the piece's kind, so the order here must match the numbering of the INTRO_PIECE
// kinds.
QZ_MACHDATA constinit HBlankSlotFunc sPieceLines[3] = {ShakeLine, SplitLine, CurtainLine};

void Task_PieceFrame(SysTask *, void *data) {
  auto *p = static_cast<IntroWindowPiece *>(data);
  // The piece finishes one call after its tween has ended, so the final position is in place for a
  // frame before the windows are reset.
  if (p->ending) {
    FinishPiece(p);
    return;
  }
  if (StepPiece(p)) p->ending = TRUE;
}

void Task_PieceRegister(SysTask *task, void *data) {
  auto *p = static_cast<IntroWindowPiece *>(data);
  // Taken from inside the queue and not at the start call. Without a slot the frame task still
  // runs, so the tween ends and the done flag is set as usual.
  p->slot = p->hBlank ? ov01_021FB530(p->hBlank, sPieceLines[p->kind], p) : nullptr;
  if (!p->slot)
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no horizontal-blank slot for an intro window: drawn by frame only\n");
  p->frameTask = SysTask_CreateOnVWaitQueue(Task_PieceFrame, p, PIECE_PRIORITY);
  // Cleared before the task destroys itself, or FinishPiece would destroy it a second time.
  p->registerTask = nullptr;
  SysTask_Destroy(task);
}

// The pieces made and not yet freed, so that an intro ended early frees them.
constexpr u32 LIVE_PIECES = 8;
QZ_MACHBSS IntroWindowPiece *sLivePieces[LIVE_PIECES];

IntroWindowPiece *NewPiece(u32 kind, u32 heapId) {
  auto *p = static_cast<IntroWindowPiece *>(Heap_Alloc(heapId, sizeof(IntroWindowPiece)));
  if (!p) return nullptr;
  // Zeroing leaves the piece not running and without tasks, the state that BeginPiece and
  // FreePiece test for.
  std::memset(p, 0, sizeof *p);
  p->kind = kind;
  // Listed in the first free place so that EndRunningIntro and Task_EndIntro can find the piece;
  // FreePiece clears the entry again.
  for (IntroWindowPiece *&slot : sLivePieces)
    if (!slot) {
      slot = p;
      break;
    }
  return p;
}

// The checks and book-keeping every start shares; FALSE when refused.
BOOL BeginPiece(EncounterIntroWork *work, IntroWindowPiece *p) {
  if (!p || p->running) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": an intro window started while it runs: refused\n");
    return FALSE;
  }
  work->pieceDone = FALSE;
  // The flag lies inside the intro's work, so a running piece must be finished before that work is
  // freed.
  p->doneFlag = &work->pieceDone;
  FieldSystem *fs = work->fieldSystem;
  // A missing field system or map leaves this null, which Task_PieceRegister takes as having no
  // slot.
  p->hBlank = fs && fs->mapData ? fs->mapData->hBlankSystem : nullptr;
  p->running = TRUE;
  p->ending = FALSE;
  // Line drawing and the frame task begin with this queued task, which gives the caller time to
  // set the tweens up after this returns. The handle is kept so that a piece stopped before then
  // can still cancel it.
  p->registerTask = SysTask_CreateOnVWaitQueue(Task_PieceRegister, p, PIECE_PRIORITY);
  return TRUE;
}

void FreePiece(IntroWindowPiece *p) {
  if (!p) return;
  // A piece freed in mid-run is finished first, which also sets its done flag. All windows go off
  // afterwards, so nothing stays hidden.
  if (p->running) FinishPiece(p);
  GX_SetVisibleWnd(0);
  for (IntroWindowPiece *&slot : sLivePieces)
    if (slot == p) slot = nullptr;
  Heap_Free(p);
}

// The script of an intro ended early is not run again: on the next frame
// its windows and its work are given back.
void Task_EndIntro(SysTask *task, void *data) {
  // The pieces go before the work, because finishing one that is still running writes a flag
  // inside the work.
  for (IntroWindowPiece *p : sLivePieces) FreePiece(p);
  ov01_021EFCDC(static_cast<EncounterIntroWork *>(data), task);
}

// The running intro ends in its end state: its windows stopped and off,
// the caller's flag set. The script's frame in progress may still use
// its pieces, so they are freed on the next frame.
void EndRunningIntro() {
  if (!sRunningIntro) return;
  // Finishes the running pieces but frees none. `doneFlag` is set as well, so a script frame still
  // in progress sees its window as ended.
  for (IntroWindowPiece *p : sLivePieces)
    if (p && p->running) FinishPiece(p);
  GX_SetVisibleWnd(0);
  auto *work = static_cast<EncounterIntroWork *>(SysTask_GetData(sRunningIntro));
  if (work->done) *work->done = TRUE;
  SysTask_SetFunc(sRunningIntro, Task_EndIntro);
}

} // namespace

IntroWindowPiece *ov01_021EFFEC(u32 heapId) {
  IntroWindowPiece *p = NewPiece(INTRO_PIECE_SHAKE, heapId);
  G2_SetWnd0InsidePlane(ALL_PLANES, TRUE);
  // Window 1 marks the strip to hide: it shows no planes inside, and ShakeLine turns on everything
  // outside it.
  G2_SetWnd1InsidePlane(0, FALSE);
  return p;
}

void ov01_021F0050(EncounterIntroWork *work, IntroWindowPiece *p, s32 band, s32 frames, FX_fx32 from, FX_fx32 to,
                   FX_fx32 speed) {
  if (!BeginPiece(work, p)) return;
  // A band of no lines would divide by 0: the whole screen is one band.
  p->band = band > 0 ? band : (s32)INTRO_LINES;
  ov01_021EFEC8(&p->x, from, to, speed, frames);
  // Places the windows for the first value right away, by the same sums as ShakeWindows, so that
  // they are not stale until the first frame task. From 0 gives window 0 up to 255 and window 1 up
  // to 1.
  const s32 s = from >> 12;
  if (s >= 0) {
    G2_SetWnd0Position(0, 0, (u32)(LAST_X - s) & 0xFF, INTRO_LINES);
    G2_SetWnd1Position(0, 0, (u32)(s + 1) & 0xFF, INTRO_LINES);
  } else {
    G2_SetWnd0Position(0, 0, (u32)(s + LAST_X) & 0xFF, INTRO_LINES);
    G2_SetWnd1Position(0, 0, (u32)(1 - s) & 0xFF, INTRO_LINES);
  }
}

void ov01_021F0028(IntroWindowPiece *p) { FreePiece(p); }

IntroWindowPiece *ov01_021F0250(u32 heapId) {
  IntroWindowPiece *p = NewPiece(INTRO_PIECE_SPLIT, heapId);
  // Whatever lies in either window is shown and the rest is hidden, so shrinking the two windows
  // wipes the picture away.
  G2_SetWnd0InsidePlane(ALL_PLANES, TRUE);
  G2_SetWnd1InsidePlane(ALL_PLANES, TRUE);
  G2_SetWndOutsidePlane(0, FALSE);
  return p;
}

void ov01_021F02C4(EncounterIntroWork *work, IntroWindowPiece *p, s32 frames, FX_fx32 vx, FX_fx32 vy) {
  if (!BeginPiece(work, p)) return;
  // Both windows start over the whole screen. At the end x is 255 and y is 96, so window 0 has
  // shrunk to nothing at the top left and window 1 to nothing at the bottom right.
  ov01_021EFEC8(&p->x, 0, LAST_X << 12, vx, frames);
  ov01_021EFEC8(&p->y, 0, SPLIT_LINE << 12, vy, frames);
  G2_SetWnd0Position(0, 0, LAST_X, INTRO_LINES);
  G2_SetWnd1Position(0, 0, LAST_X, INTRO_LINES);
}

void ov01_021F029C(IntroWindowPiece *p) { FreePiece(p); }

// No planes are set yet, as ov01_021F0B78 gets them as arguments.
IntroWindowPiece *ov01_021F0B44(u32 heapId) { return NewPiece(INTRO_PIECE_CURTAIN, heapId); }

void ov01_021F0B78(EncounterIntroWork *work, IntroWindowPiece *p, s32 frames, s32 band, s32 amplitude,
                   u32 insidePlanes, u32 outsidePlanes) {
  if (!BeginPiece(work, p)) return;
  // The level falls from the right edge to 0, so the window opens from right to left.
  ov01_021EFE34(&p->level, LAST_X, 0, frames);
  for (s32 i = 0; i < (s32)INTRO_LINES; i++) {
    // A band of no lines gives a straight edge rather than a division by 0.
    const s32 rise = band > 0 ? amplitude * (i % band) / band : 0;
    p->offsets[i] = (u8)(band > 0 && (i / band) % 2 ? amplitude - rise : rise);
  }
  p->insidePlanes = insidePlanes, p->outsidePlanes = outsidePlanes;
  G2_SetWnd0InsidePlane(insidePlanes & ALL_PLANES, TRUE);
  G2_SetWndOutsidePlane(outsidePlanes & ALL_PLANES, FALSE);
  // Starts with no width, so the frame before the first step shows just the outside planes.
  G2_SetWnd0Position(0, 0, 0, INTRO_LINES);
  GX_SetVisibleWnd(WINDOW_0);
}

void ov01_021F0B5C(IntroWindowPiece *p) { FreePiece(p); }

// ---------------------------------------------------------------- rectangles on a window

QZ_MACHDATA u8 sFallingBlockColumns[FALLING_COLUMNS];
VAZ_ROM_TABLE("encounter_intro_sFallingBlockColumns", sFallingBlockColumns, "u8")

namespace {

constexpr s32 CLIP = 256, BLOCK = 32;

// Fills the rectangle clipped to 0-256; nothing when empty or wholly left
// of or above the window.
void FillClipped(Window *window, u8 colour, s32 left, s32 top, s32 width, s32 height) {
  // The far edges are worked out before the near ones are clipped, so a rectangle partly off the
  // window loses its hidden part and is not pushed inwards. Left -10 with width 32 fills 0 to 22.
  s32 right = left + width, bottom = top + height;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > CLIP) right = CLIP;
  if (bottom > CLIP) bottom = CLIP;
  if (!window || right <= left || bottom <= top) return;
  // By now the four edges lie in 0-256, so the casts lose nothing.
  FillWindowPixelRect(window, colour, (u16)left, (u16)top, (u16)(right - left), (u16)(bottom - top));
}

IntroRect *NewRect(u32 heapId) {
  auto *r = static_cast<IntroRect *>(Heap_Alloc(heapId, sizeof(IntroRect)));
  // Zeroing leaves `started` off, so stepping a rectangle that was not started draws nothing.
  if (r) std::memset(r, 0, sizeof *r);
  return r;
}

void StartRect(IntroRect *r, s32 xFrom, s32 xTo, s32 yFrom, s32 yTo, s32 steps, Window *window, s32 width,
               s32 height, u8 colour) {
  // The tweens move the rectangle's centre; StepRect turns it into the top left corner.
  ov01_021EFE34(&r->x, xFrom, xTo, steps);
  ov01_021EFE34(&r->y, yFrom, yTo, steps);
  r->window = window, r->width = width, r->height = height, r->colour = colour;
  r->started = TRUE;
  // Without this a rectangle used again would first erase the last place of its earlier run.
  r->drawn = FALSE;
}

BOOL StepRect(IntroRect *r, bool clearLast) {
  // A missing or unstarted rectangle counts as ended, so a script waiting on it is not held up.
  if (!r || !r->started) return TRUE;
  // Erasing comes before drawing, as the old and new places usually overlap and the other order
  // would cut a hole in the new one. Colour 0 is written, not what was there before.
  if (clearLast && r->drawn) FillClipped(r->window, 0, r->lastX, r->lastY, r->width, r->height);
  ov01_021EFE44(&r->y);
  // Both tweens were given the same steps, so this answer stands for the pair.
  const BOOL end = ov01_021EFE44(&r->x);
  // Centre to corner: a centre of 16 with width 32 starts at 0.
  r->lastX = r->x.value - r->width / 2, r->lastY = r->y.value - r->height / 2;
  FillClipped(r->window, r->colour, r->lastX, r->lastY, r->width, r->height);
  r->drawn = TRUE;
  return end;
}

} // namespace

IntroRect *ov01_021F0768(u32 heapId) { return NewRect(heapId); }
void ov01_021F0780(IntroRect *rect) {
  if (rect) Heap_Free(rect);
}
void ov01_021F0788(IntroRect *rect, s32 xFrom, s32 xTo, s32 yFrom, s32 yTo, s32 steps, Window *window, s32 width,
                   s32 height, u8 colour) {
  StartRect(rect, xFrom, xTo, yFrom, yTo, steps, window, width, height, colour);
}
// Earlier positions stay painted, so the rectangle leaves a filled trail behind it.
BOOL ov01_021F07E0(IntroRect *rect) { return StepRect(rect, false); }

IntroRect *ov01_021F0848(u32 heapId) { return NewRect(heapId); }
void ov01_021F0860(IntroRect *rect) { ov01_021F0780(rect); }
void ov01_021F0868(IntroRect *rect, s32 xFrom, s32 xTo, s32 yFrom, s32 yTo, s32 steps, Window *window, s32 width,
                   s32 height, u8 colour) {
  StartRect(rect, xFrom, xTo, yFrom, yTo, steps, window, width, height, colour);
}
// The last position is erased first, so a single moving block is seen.
BOOL ov01_021F08C0(IntroRect *rect) { return StepRect(rect, true); }

FallingBlocks *ov01_021F09BC(u32 heapId) {
  auto *f = static_cast<FallingBlocks *>(Heap_Alloc(heapId, sizeof(FallingBlocks)));
  if (!f) return nullptr;
  std::memset(f, 0, sizeof *f);
  // Each block is a rectangle of its own, and ov01_021F09EC frees them before the holder.
  for (IntroRect *&b : f->blocks) b = ov01_021F0848(heapId);
  return f;
}

void ov01_021F09EC(FallingBlocks *f) {
  if (!f) return;
  for (IntroRect *b : f->blocks) ov01_021F0860(b);
  Heap_Free(f);
}

void ov01_021F0A0C(FallingBlocks *f, s32 steps, s32 interval, Window *window, u8 colour) {
  // A countdown of 0 lets the first call drop a block at once instead of waiting for a whole
  // interval.
  f->started = f->firstUnfinished = f->countdown = 0;
  f->steps = steps, f->interval = interval, f->window = window, f->colour = colour;
}

BOOL ov01_021F0A4C(FallingBlocks *f) {
  // With an interval of 4, blocks start on calls 1, 5, 9 and so on. Intervals of 1 or less start
  // one on every call until all have begun.
  if (f->started < (s32)FALLING_BLOCKS && --f->countdown <= 0) {
    f->countdown = f->interval;
    const s32 i = f->started++;
    // The table sets the column order within a row, and the remainder keeps any value inside the
    // window. Blocks are numbered row by row, with row 0 landing at the bottom.
    const s32 column = sFallingBlockColumns[i % FALLING_COLUMNS] % FALLING_COLUMNS, row = i / FALLING_COLUMNS;
    const s32 x = column * BLOCK + BLOCK / 2;
    // Positions are centres. Row 0 falls from -16 to 176 and row 2 from -80 to 112, so each row
    // covers 192 lines in the same steps and lands on top of the one before.
    ov01_021F0868(f->blocks[i], x, x, -BLOCK * row - BLOCK / 2, 176 - BLOCK * row, f->steps, f->window, BLOCK, BLOCK,
                  f->colour);
  }
  BOOL last = FALSE;
  for (s32 i = f->firstUnfinished; i < f->started; i++) {
    last = ov01_021F08C0(f->blocks[i]);
    // The blocks share one step count and start in order, so they also finish in order. A landed
    // block at the front is passed over from the next call on and keeps its last drawing.
    if (last && i == f->firstUnfinished) f->firstUnfinished++;
  }
  // TRUE is answered once, on the call in which the last block lands. On later calls the loop has
  // nothing to step and `last` stays FALSE, so the caller must act on that one answer.
  return f->firstUnfinished >= (s32)FALLING_BLOCKS && last;
}

// ---------------------------------------------------------------- backgrounds

namespace {

constexpr u32 PALETTE_BYTES = 32, SCREEN_MAX_TILES = 32, MIRROR_WIDTH = 16, MIRROR_ROWS = 24;
// Bit 10 of a tilemap entry flips its tile left to right.
constexpr u16 TILE_HFLIP = 0x400;

// The screen's size in tiles from its header; the entries it holds, cut to
// them (a screen too short for its size gives its whole rows only).
const u16 *ScreenRect(void *file, const void *screen, u8 *width, u8 *height) {
  void *entries = nullptr;
  u32 bytes = 0;
  if (!file || !screen || !QjxGfxLoader_ScreenEntries(file, &entries, &bytes)) return nullptr;
  // The first four bytes of the screen are its width and height in pixels, two bytes each;
  // dividing by 8 gives tiles.
  u16 w = 0, h = 0;
  std::memcpy(&w, screen, 2);
  std::memcpy(&h, static_cast<const u8 *>(screen) + 2, 2);
  u32 tw = w / 8u, th = h / 8u;
  if (tw > SCREEN_MAX_TILES) tw = SCREEN_MAX_TILES;
  if (th > SCREEN_MAX_TILES) th = SCREEN_MAX_TILES;
  // Each entry takes 2 bytes. A screen of 32 by 24 tiles needs 1536, so with 1000 bytes present it
  // is cut to 1000 / 64 = 15 rows, and nothing past the data is read.
  if (tw && tw * th * 2 > bytes) th = bytes / (tw * 2);
  *width = (u8)tw, *height = (u8)th;
  // The entries lie inside the loaded file, so the file must stay allocated while the caller
  // copies them.
  return tw && th ? static_cast<const u16 *>(entries) : nullptr;
}

void LoadLayer(VARC *archive, u32 screenMember, u32 charMember, u32 plttSlot, BgConfig *bg, u32 layer) {
  QjxGfxLoader_LoadCharDataFromOpenVarc(archive, charMember, bg, layer, 0, 0, FALSE, ENCOUNTER_INTRO_HEAP);
  void *screen = nullptr;
  void *file = QjxGfxLoader_GetScrnDataFromOpenVarc(archive, screenMember, FALSE, &screen, ENCOUNTER_INTRO_HEAP);
  u8 width = 0, height = 0;
  if (const u16 *tiles = ScreenRect(file, screen, &width, &height)) {
    LoadRectToBgTilemapRect(bg, (u8)layer, tiles, 0, 0, width, height);
    // Points the copied tiles at the palette slot that LoadPalette filled, whatever slot the
    // screen data names.
    BgTilemapRectChangePalette(bg, (u8)layer, 0, 0, width, height, (u8)plttSlot);
  } else {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": intro screen member %u can't be read; the layer keeps its map\n",
                 (unsigned)screenMember);
  }
  // Freed after the tiles have been copied, and also when the screen could not be used.
  if (file) Heap_Free(file);
}

void LoadPalette(VARC *archive, u32 plttMember, u32 plttSlot, u32 plttCount) {
  // Slots are turned into bytes at 16 colours of 2 bytes each, so slot 3 begins at byte 96.
  QjxGfxLoader_GXLoadPalFromOpenVarc(archive, plttMember, GFX_PAL_MAIN_BG, plttSlot * PALETTE_BYTES,
                                     plttCount * PALETTE_BYTES, ENCOUNTER_INTRO_HEAP);
}

} // namespace

void ov01_021F0454(VARC *archive, u32 screenMember, u32 charMember, u32 plttMember, u32 plttSlot, u32 plttCount,
                   BgConfig *bgConfig, u32 layer) {
  LoadPalette(archive, plttMember, plttSlot, plttCount);
  // Without a background configuration the palette is still loaded, but no layer changes.
  if (!bgConfig) return;
  LoadLayer(archive, screenMember, charMember, plttSlot, bgConfig, layer);
  ScheduleBgTilemapBufferTransfer(bgConfig, (u8)layer);
}

void ov01_021F0500(VARC *archive, u32 screenMember, u32 charMember, u32 plttMember, u32 plttSlot, u32 plttCount,
                   BgConfig *bgConfig, u32 layer, u32 mirroredLayer) {
  ov01_021F0454(archive, screenMember, charMember, plttMember, plttSlot, plttCount, bgConfig, layer);
  if (!bgConfig) return;
  // The same picture is loaded a second time for the other layer, and the swap below then mirrors
  // that copy in its buffer before the transfer is scheduled.
  LoadLayer(archive, screenMember, charMember, plttSlot, bgConfig, mirroredLayer);
  auto *map = static_cast<u16 *>(GetBgTilemapBuffer(bgConfig, (u8)mirroredLayer));
  // A layer whose map is narrower or shorter than the area is left as loaded.
  if (map && bgConfig->layers[mirroredLayer].bufferSize >= MIRROR_ROWS * SCREEN_MAX_TILES * 2) {
    for (u32 row = 0; row < MIRROR_ROWS; row++) {
      u16 *line = map + row * SCREEN_MAX_TILES;
      // Half the width is enough, because each pass swaps a pair: columns 0 and 15, then 1 and 14,
      // up to 7 and 8. Columns from 16 on stay as loaded.
      for (u32 j = 0; j < MIRROR_WIDTH / 2; j++) {
        const u16 left = line[j], right = line[MIRROR_WIDTH - 1 - j];
        // Moving a tile is not enough for a mirror image; its pixels must be turned too. The
        // exclusive-or toggles the flip, so a tile already flipped is turned back.
        line[j] = (u16)(right ^ TILE_HFLIP);
        line[MIRROR_WIDTH - 1 - j] = (u16)(left ^ TILE_HFLIP);
      }
    }
  }
  ScheduleBgTilemapBufferTransfer(bgConfig, (u8)mirroredLayer);
}

// ---------------------------------------------------------------- sprites

namespace {
// These values index both the managers and the resource objects, and are the kinds the managers
// are created with, so their order can't be changed on its own.
enum : u32 { RES_CHAR = 0, RES_PLTT = 1, RES_CELL = 2, RES_ANIM = 3 };
constexpr FX_fx32 SPRITE_SCALE_ONE = 0x1000;
} // namespace

void ov01_021F05C4(IntroSprites *record, u32 spriteCount, u32 resourceCount) {
  std::memset(record, 0, sizeof *record);
  record->list = G2dRenderer_Init((s32)spriteCount, &record->renderer, ENCOUNTER_INTRO_HEAP);
  for (u32 kind = 0; kind < INTRO_SPRITE_KINDS; kind++)
    record->managers[kind] = Create2DGfxResObjMan((s32)resourceCount, kind, ENCOUNTER_INTRO_HEAP);
}

// Release the loaded resources with ov01_021F06EC before this, as that call needs the managers
// destroyed here. The pointers are cleared, so a second call does nothing.
void ov01_021F05F4(IntroSprites *record) {
  if (record->list) SpriteList_Delete(record->list);
  record->list = nullptr;
  for (SpriteResourceCollection *&m : record->managers) {
    if (m) Destroy2DGfxResObjMan(m);
    m = nullptr;
  }
}

void ov01_021F0614(VARC *archive, IntroSprites *record, IntroSpriteResources *r, u32 plttMember, u32 plttCount,
                   u32 charMember, u32 cellMember, u32 animMember, s32 id) {
  std::memset(r, 0, sizeof *r);
  // One id serves all four kinds, since each kind has a manager of its own. Within one record,
  // different sets of resources need different ids.
  r->objs[RES_CHAR] = AddCharResObjFromOpenVarc(record->managers[RES_CHAR], archive, charMember, FALSE, id,
                                                G2D_VRAM_TYPE_2DMAIN, ENCOUNTER_INTRO_HEAP);
  r->objs[RES_PLTT] = AddPlttResObjFromOpenVarc(record->managers[RES_PLTT], archive, plttMember, FALSE, id,
                                                G2D_VRAM_TYPE_2DMAIN, plttCount, ENCOUNTER_INTRO_HEAP);
  r->objs[RES_CELL] =
      AddCellOrAnimResObjFromOpenVarc(record->managers[RES_CELL], archive, cellMember, FALSE, id, RES_CELL, ENCOUNTER_INTRO_HEAP);
  r->objs[RES_ANIM] =
      AddCellOrAnimResObjFromOpenVarc(record->managers[RES_ANIM], archive, animMember, FALSE, id, RES_ANIM, ENCOUNTER_INTRO_HEAP);
  // A resource that failed to load is left null and gets no transfer; ov01_021F06EC skips it in
  // the same way.
  if (r->objs[RES_CHAR]) {
    SpriteTransfer_CreateCharTransferTask_AllocAtEnd(r->objs[RES_CHAR]);
    sub_0200A740(r->objs[RES_CHAR]);
  }
  if (r->objs[RES_PLTT]) SpriteTransfer_CreatePlttTransferTask(r->objs[RES_PLTT]);
  // The header finds its four resources by id in the managers, so they have to be loaded first.
  // The -1 values stand for the two kinds that are not used.
  CreateSpriteResourcesHeader(&r->header, id, id, id, id, -1, -1, 0, 0, record->managers[RES_CHAR],
                              record->managers[RES_PLTT], record->managers[RES_CELL], record->managers[RES_ANIM],
                              nullptr, nullptr);
}

void ov01_021F06EC(IntroSprites *record, IntroSpriteResources *r) {
  // The transfers are looked up by their resource objects, so they must be deleted before the
  // objects are destroyed.
  if (r->objs[RES_CHAR]) SpriteTransfer_DeleteCharTransferTask(r->objs[RES_CHAR]);
  if (r->objs[RES_PLTT]) SpriteTransfer_DeletePlttTransferTask(r->objs[RES_PLTT]);
  for (u32 kind = 0; kind < INTRO_SPRITE_KINDS; kind++) {
    if (r->objs[kind] && record->managers[kind]) DestroySingle2DGfxResObj(record->managers[kind], r->objs[kind]);
    r->objs[kind] = nullptr;
  }
}

Sprite *ov01_021F0718(IntroSprites *record, IntroSpriteResources *r, FX_fx32 x, FX_fx32 y, FX_fx32 z, s32 priority) {
  const AffineSpriteCreateTemplate t = {record->list, &r->header, {x, y, z},
                                        {SPRITE_SCALE_ONE, SPRITE_SCALE_ONE, SPRITE_SCALE_ONE}, 0, priority,
                                        G2D_VRAM_TYPE_2DMAIN, ENCOUNTER_INTRO_HEAP};
  // Without a sprite list nothing is created and the answer is null, so callers have to be ready
  // for that.
  Sprite *sprite = record->list ? Sprite_CreateAffine(&t) : nullptr;
  if (!sprite) QJX_AssertFail();
  return sprite;
}

void ov01_021F074C(VEC_Vec *out, FX_fx32 x, FX_fx32 y, FX_fx32 z) { out->x = x, out->y = y, out->z = z; }

// ---------------------------------------------------------------- scanline offsets

namespace {
constexpr u32 SCANLINE_PRIORITY = 1024;

// The shown table restarts each frame; the two swap every second one.
void Task_IntroScanlines(SysTask *, void *data) {
  auto *r = static_cast<IntroScanlines *>(data);
  sub_02014C40(r->effect);
  if (++r->frames % 2 == 0) sub_02014C08(r->effect);
}
} // namespace

void ov01_021F12B4(IntroScanlines *record, u32 heapId) {
  record->frames = 0;
  record->effect = sub_02014AD8(heapId);
  // The task keeps a pointer to the record, so the record must stay where it is until
  // ov01_021F12D0. Without an effect there is no task, as it would have nothing to work on.
  record->vblankTask = record->effect ? SysTask_CreateOnVBlankQueue(Task_IntroScanlines, record, SCANLINE_PRIORITY) : nullptr;
}

void ov01_021F12E8(IntroScanlines *record, u8 firstLine, u8 lastLine, u16 angleStep, FX_fx32 amplitude,
                   s16 phaseSpeed, void *destRegister, u32 baseValue, u32 priority) {
  sub_02014B08(record->effect, firstLine, lastLine, angleStep, amplitude, phaseSpeed, destRegister, baseValue, priority);
}

void ov01_021F12D0(IntroScanlines *record) {
  // The task goes before the effect it uses, so that no vertical blank can reach a freed effect.
  if (record->vblankTask) SysTask_Destroy(record->vblankTask);
  record->vblankTask = nullptr;
  if (record->effect) sub_02014BD8(record->effect);
  record->effect = nullptr;
}

void ov01_021F1310(IntroScanlines *record, s32 band) {
  if (!record->effect) return;
  u32 *lines = sub_02014BF8(record->effect);
  // A band of 0 is one band over the whole screen.
  const s32 b = band > 0 ? band : (s32)SCANLINE_LINES;
  for (s32 line = 0; line < (s32)SCANLINE_LINES; line++) {
    const u16 low = (u16)lines[line];
    lines[line] = (line / b) % 2 ? (u16)-(s16)low : low;
  }
}

// ---------------------------------------------------------------- capture and particles

QZ_MACHDATA GraphicsBanks sCaptureBanks;
VAZ_ROM_TABLE("encounter_intro_sCaptureBanks", sCaptureBanks, "u32")
QZ_MACHDATA GraphicsModes sCaptureModes;
VAZ_ROM_TABLE("encounter_intro_sCaptureModes", sCaptureModes, "u32")
QZ_MACHDATA BgTemplate sCaptureLayer2;
VAZ_ROM_TABLE("encounter_intro_sCaptureLayer2", sCaptureLayer2, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA VEC_Vec sCaptureBaseScale;
VAZ_ROM_TABLE("encounter_intro_sCaptureBaseScale", sCaptureBaseScale, "s32")

namespace {

constexpr u32 CAPTURE_PRIORITY = 1024, CAPTURE_BANK_BYTES = 0x20000, CAPTURE_BANK_C = 2;
// The two blend weights count in sixteenths, 4 for the picture and 12 for the bank, and add up to
// the full 16.
constexpr u32 CAPTURE_SIZE_256x192 = 3, CAPTURE_BLEND = 2, CAPTURE_TO_BANK_C = 2, CAPTURE_WEIGHT_PICTURE = 4,
              CAPTURE_WEIGHT_BANK = 12;
constexpr u8 PLANE_BG0 = 1, PLANES_BG1_TO_BG3 = 2 | 4 | 8, PLANE_BG3 = 8, PLANE_OBJ = 16;
constexpr u32 BITMAP_256x256 = 1, BITMAP_BASE_BLOCK = 8, BITMAP_PRIORITY = 3, LAYER2 = 2;
constexpr u32 PARTICLE_PROJECTION = 1;
// Fixed-point distances, 1.0 and 900.0.
constexpr FX_fx32 CLIP_NEAR = 0x1000, CLIP_FAR = 900 * 0x1000;

// The state of the one capture at a time. The wait task shows the bitmap once it is requested and
// sets phase 2; the main task sees that, finishes the setup and sets `ready`, which a script polls
// through ov01_021F0E90.
struct IntroCapture {
  u32 phase;  // 0 made, 1 waiting for the request, 2 the bitmap shows
  BOOL requested;
  BOOL ready;
  FieldSystem *fieldSystem;
  // Each task clears its pointer here when it ends, so ov01_021F0EC0 destroys just those still
  // waiting.
  SysTask *waitTask, *mainTask;
  ParticleSystem *particles;
  void *particleWork;
  // The next free offsets for the particles. They only grow, and begin at 0 again with a new
  // capture.
  u32 textureNext, paletteNext;
};
QZ_MACHBSS IntroCapture *sIntroCapture;

// A capture operation without the capture is a failed check.
IntroCapture *Capture() {
  if (!sIntroCapture) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": an intro capture operation with no capture: nothing done\n");
  }
  return sIntroCapture;
}

BgConfig *CaptureBg(const IntroCapture *c) { return c->fieldSystem ? c->fieldSystem->bgConfig : nullptr; }

void ShowCaptureBitmap(IntroCapture *c) {
  QjxGfx_SetBanks(&sCaptureBanks);
  SetBothScreensModesAndDisable(&sCaptureModes);
  // The 3D plane is hidden while the layers are rebuilt.
  QjxGfx_EngineATogglePlanes(PLANE_BG0, 0);
  BgConfig *bg = CaptureBg(c);
  // The field's layers are gone after this, which is why ov01_021F0EC0 sets the backgrounds up
  // again once phase 2 was reached.
  if (bg) Thunk_ov01_021E6138(bg);
  G2_SetBG3ControlDCBmp(BITMAP_256x256, 0, BITMAP_BASE_BLOCK);
  // Priority 3 is the lowest, so the captured picture lies behind the other layers.
  G2_SetBG3Priority(BITMAP_PRIORITY);
  MTX_Mtx22 identity;
  // Ones in fixed point on the diagonal, so the bitmap is shown unscaled and unturned.
  identity.a[0] = 0x1000, identity.a[1] = 0, identity.a[2] = 0, identity.a[3] = 0x1000;
  G2_SetBG3Affine(&identity, 0, 0, 0, 0);
  QjxGfx_EngineATogglePlanes(PLANE_BG3, 1);
  if (bg) {
    InitBgFromTemplate(bg, LAYER2, &sCaptureLayer2, BG_MODE_TEXT);
    BG_ClearCharDataRange(LAYER2, 32, 0, ENCOUNTER_INTRO_HEAP);
    // Clears layer 2 before use, so no tiles of the field's show over the captured picture.
    BgClearTilemapBufferAndCommit(bg, LAYER2);
  }
  QjxGfx_EngineATogglePlanes(PLANE_OBJ, 1);
}

void Task_CaptureWait(SysTask *task, void *data) {
  auto *c = static_cast<IntroCapture *>(data);
  // The first call just passes, so at least one more wait goes by before the bitmap can show, even
  // if the request has already come. The request is a flag, so an early one is not lost.
  if (c->phase == 0) {
    c->phase = 1;
    return;
  }
  if (!c->requested) return;
  ShowCaptureBitmap(c);
  c->phase = 2;
  c->waitTask = nullptr;
  SysTask_Destroy(task);
}

void Task_CaptureMain(SysTask *task, void *data) {
  auto *c = static_cast<IntroCapture *>(data);
  // Waits until the bitmap shows, because the steps below change 3D state that the field's own
  // picture still uses up to then.
  if (c->phase != 2) return;
  sub_02014DA0();
  const VEC_Vec origin = {0, 0, 0};
  // Translation, scale and rotation are all set again, so that nothing left by the field's drawing
  // moves or turns the particles.
  QVS_G3dGlbSetBaseTrans(&origin);
  QVS_G3dGlbSetBaseScale(&sCaptureBaseScale);
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  QVS_G3dGlbSetBaseRot(&identity);
  // ov01_021F0EC0 makes the same two calls with 1 to undo this.
  if (c->fieldSystem) ov01_021E631C(c->fieldSystem, 0), ov01_021E6340(c->fieldSystem, 0);
  SetBgPriority(0, 0);
  c->ready = TRUE;
  c->mainTask = nullptr;
  SysTask_Destroy(task);
}

// The particles' VRAM is handed out from the start of each kind's space.
u32 CaptureTextureVram(u32 size, BOOL is4x4) {
  if (is4x4) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": an intro particle texture asks for 4x4 space\n");
  }
  if (!sIntroCapture) return 0;
  // Hands out offsets one after another: requests of 256 and 128 get 0 and 256, and the next would
  // start at 384. A request for 4x4 space fails the check above but is still given an offset.
  const u32 at = sIntroCapture->textureNext;
  sIntroCapture->textureNext += size;
  return at;
}

// Works as the texture one does but on a counter of its own, since palettes have a separate space.
// The second argument makes no difference.
u32 CapturePaletteVram(u32 size, BOOL) {
  if (!sIntroCapture) return 0;
  const u32 at = sIntroCapture->paletteNext;
  sIntroCapture->paletteNext += size;
  return at;
}

} // namespace

void ov01_021F0DDC(FieldSystem *fs) {
  // Nothing is allocated while a capture exists, so a null pointer covers both a second start and
  // a full heap; the message tells them apart.
  auto *c = sIntroCapture ? nullptr : static_cast<IntroCapture *>(Heap_Alloc(ENCOUNTER_INTRO_HEAP, sizeof(IntroCapture)));
  if (!c) {
    // The intro can't go on without its picture: it ends as it would.
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the intro capture %s: the intro ends\n",
                 sIntroCapture ? "started while one runs" : "has no room");
    EndRunningIntro();
    return;
  }
  std::memset(c, 0, sizeof *c);
  c->fieldSystem = fs;
  sIntroCapture = c;
  // The layers are hidden before their video memory is taken away, or they would show whatever the
  // banks then held.
  QjxGfx_EngineATogglePlanes(PLANES_BG1_TO_BG3, 0);
  GX_ResetBankForBG();
  // The capture blends the bank's own contents in, so leftovers there would show through the
  // picture if it were not cleared.
  std::memset(GXi_SimVramBankHome(CAPTURE_BANK_C), 0, CAPTURE_BANK_BYTES);
  GX_SetCapture(CAPTURE_SIZE_256x192, CAPTURE_BLEND, 0, 0, CAPTURE_TO_BANK_C, CAPTURE_WEIGHT_PICTURE,
                CAPTURE_WEIGHT_BANK);
  // One task waits for the vertical blank to change the display, the other runs on the main queue
  // for the 3D state; `phase` keeps them in order.
  c->waitTask = SysTask_CreateOnVWaitQueue(Task_CaptureWait, c, CAPTURE_PRIORITY);
  c->mainTask = SysTask_CreateOnMainQueue(Task_CaptureMain, c, CAPTURE_PRIORITY);
}

void ov01_021F0E74(void) {
  if (IntroCapture *c = Capture()) c->requested = TRUE;
}

BOOL ov01_021F0E90(void) {
  IntroCapture *c = Capture();
  return c ? c->ready : FALSE;
}

void ov01_021F0EC0(void) {
  IntroCapture *c = Capture();
  if (!c) return;
  sub_02014F84();
  // The particle system lives in the work memory, so its pointer is dropped before that memory is
  // freed.
  c->particles = nullptr;
  if (c->particleWork) Heap_Free(c->particleWork);
  c->particleWork = nullptr;
  // Ended before the bitmap showed, the field's layers were never torn down.
  BgConfig *bg = CaptureBg(c);
  if (c->phase == 2 && bg) {
    FreeBgTilemapBuffer(bg, LAYER2);
    Thunk_BgConfig_Init(bg);
  }
  // Done in either phase, even if the main task did not get as far as switching these off.
  if (c->fieldSystem) ov01_021E631C(c->fieldSystem, 1), ov01_021E6340(c->fieldSystem, 1);
  // Tasks that have not finished still point to the capture, so they must go before it is freed.
  if (c->waitTask) SysTask_Destroy(c->waitTask);
  if (c->mainTask) SysTask_Destroy(c->mainTask);
  Heap_Free(c);
  sIntroCapture = nullptr;
}

void ov01_021F0F08(VARC *archive, u32 member) {
  IntroCapture *c = Capture();
  if (!c) return;
  if (c->particles) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a second intro particle system: refused\n");
    return;
  }
  // The memory the particle system works in. It is kept in the capture because it must outlast the
  // system and is freed separately.
  c->particleWork = Heap_Alloc(ENCOUNTER_INTRO_HEAP, INTRO_PARTICLE_WORK);
  if (!c->particleWork) return;
  c->particles = sub_02014DB4(CaptureTextureVram, CapturePaletteVram, c->particleWork, INTRO_PARTICLE_WORK, TRUE,
                              ENCOUNTER_INTRO_HEAP);
  if (!c->particles) {
    Heap_Free(c->particleWork);
    c->particleWork = nullptr;
    return;
  }
  // The projection is set before the camera is fetched, so that the clipping distances go to the
  // camera in use.
  sub_02015528(c->particles, PARTICLE_PROJECTION);
  if (Camera *camera = sub_02015524(c->particles)) Camera_SetPerspectiveClippingPlane(CLIP_NEAR, CLIP_FAR, camera);
  if (void *file = archive ? VARC_AllocAndReadWholeMember(archive, member, ENCOUNTER_INTRO_HEAP) : nullptr)
    sub_0201526C(c->particles, file, 0, TRUE);
}

void ov01_021F0FB8(u32 count) {
  IntroCapture *c = Capture();
  if (!c || !c->particles) return;
  const VEC_Vec origin = {0, 0, 0};
  // Starts the entries 0 to count - 1 of the loaded particle file, all at the origin.
  for (u32 i = 0; i < count; i++) sub_02015484(c->particles, i, &origin);
}

void ov01_021F0EAC(void) {
  if (Capture()) sub_0201543C();
}

BOOL ov01_021F1008(void) {
  IntroCapture *c = Capture();
  // Without particles the answer is TRUE, so a script waiting for them to finish goes on.
  if (!c || !c->particles) return TRUE;
  sub_02015460();
  // Counted after the call above, so particles that ended in this very frame no longer hold the
  // script up.
  return sub_020154B0(c->particles) == 0;
}

// Asks the same question as ov01_021F1008 but without its call to sub_02015460, so it can be used
// in a frame without advancing anything.
BOOL ov01_021F1044(void) {
  IntroCapture *c = Capture();
  return !c || !c->particles || sub_020154B0(c->particles) == 0;
}

void ov01_021F1060(void) {
  IntroCapture *c = Capture();
  if (!c || !c->particles) return;
  // Releases the particles but keeps the capture, so the picture stays up. The pointers are
  // cleared so that ov01_021F0EC0 does not free the memory again.
  sub_02014EBC(c->particles);
  c->particles = nullptr;
  if (c->particleWork) Heap_Free(c->particleWork);
  c->particleWork = nullptr;
}

} // namespace QZ_NS
