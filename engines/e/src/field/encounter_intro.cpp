// The field's side of a battle's opening effect: which overlay holds a
// kind's script, the task that calls it each frame, the default kind, and
// the tweens and brightness flashes the scripts share.
#include "e/encounter_intro.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "e/battle_setup.h"
#include "e/heap.h"
#include "e/overlay_manager.h"
#include "e/screen_fade.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

QZ_MACHBSS u32 sEncounterIntroKind;

#define ENCOUNTER_INTRO_ENTRY(name) name,
QZ_MACHDATA constinit EncounterIntroScript ov01_022068C4[ENCOUNTER_INTRO_KINDS] = {
    ENCOUNTER_INTRO_SCRIPTS(ENCOUNTER_INTRO_ENTRY)};
#undef ENCOUNTER_INTRO_ENTRY

namespace {

constexpr u32 OVERLAY_MODE = OVERLAY_LOAD_ASYNC_WAITED;
constexpr u32 BRIGHTNESS_PRIORITY = 10, FLASH_OTHER_STEPS = 8, FLASH_STEPS = 3;
constexpr u32 TRAINER_BATTLE = 1u << 0, WILD_KINDS = 0x20 | 0x100 | 0x200 | 0x400 | 0x1000;
constexpr u32 TERRAIN_CAVE = 5, TERRAIN_WATER = 7;

struct OverlayRange {
  u32 last;
  s32 overlay;
};
// Kinds in ascending ranges; anything past them loads overlay 114.
constexpr OverlayRange OVERLAY_RANGES[] = {{5, 120},  {11, 119}, {33, 115}, {36, 116},
                                           {38, 114}, {44, 117}, {45, 118}, {46, 120}};
constexpr s32 OVERLAY_OTHERS = 114;

u32 BrightnessScreen(u32 screen) { return screen == 1 ? FADE_SCREEN_MAIN : FADE_SCREEN_SUB; }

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
  t->value = value(t->step);
  if (t->step + 1 > t->steps) {
    t->step = t->steps;
    return TRUE;
  }
  t->step++;
  return FALSE;
}

constexpr s64 FX_ONE = 0x1000;
FX_fx32 Fx(s32 n) { return (FX_fx32)((s64)n * FX_ONE); }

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
    if (!ov01_021EFFBC(&f->flash)) break;
    // Counted up to at least one flash: a count of 0 would never end.
    f->state = ++f->count >= f->repeats ? 5 : 1;
    break;
  default:
    if (f->done) *f->done = TRUE;
    DestroySysTaskAndEnvironment(task);
    return;
  }
  if (f->hasOther) ov01_021EFFBC(&f->other);
}

} // namespace

// ---------------------------------------------------------------- kinds and the intro task

s32 EncounterIntro_OverlayOf(u32 kind) {
  for (const OverlayRange &r : OVERLAY_RANGES)
    if (kind <= r.last) return kind == 37 || kind == 38 ? OVERLAY_OTHERS : r.overlay;
  return OVERLAY_OTHERS;
}

void ov01_021EFB64(u32 kind) { HandleLoadOverlay(EncounterIntro_OverlayOf(kind), OVERLAY_MODE); }

void ov01_021EFC04(u32 kind) { UnloadOverlayByID(EncounterIntro_OverlayOf(kind)); }

void ov01_021EFC94(u32 kind, FieldSystem *fs, BOOL *done) {
  if (done) *done = FALSE;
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
  auto *work = static_cast<EncounterIntroWork *>(SysTask_GetData(task));
  work->fieldSystem = fs;
  work->done = done;
  work->pieceDone = FALSE;
  work->archive = VARC_New(ENCOUNTER_INTRO_ARCHIVE, ENCOUNTER_INTRO_HEAP);
}

void ov01_021EFCDC(EncounterIntroWork *work, SysTask *task) {
  if (work->archive) VARC_Delete(work->archive);
  work->archive = nullptr;
  if (work->scriptBlock) Heap_Free(work->scriptBlock);
  work->scriptBlock = nullptr;
  DestroySysTaskAndEnvironment(task);
}

BOOL ov01_021EFE30(EncounterIntroWork *work) { return work->pieceDone; }

u32 ov01_021F0D20(const BattleSetup *setup) {
  const u32 type = setup->battleType;
  u32 trainer = 0;
  if (type & TRAINER_BATTLE) {
    trainer = 6;
  } else if (type != 0 && !(type & WILD_KINDS)) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle type 0x%x has no encounter intro: intro 0\n", (unsigned)type);
    return 0;
  }
  const u32 terrain = setup->terrain == TERRAIN_CAVE ? 4 : setup->terrain == TERRAIN_WATER ? 2 : 0;
  const u32 night = setup->timeOfDay == 3 || setup->timeOfDay == 4 ? 1 : 0;
  return trainer + terrain + night;
}

// ---------------------------------------------------------------- tweens

void ov01_021EFE34(IntroTween *t, s32 from, s32 to, s32 steps) { *t = {from, to, from, steps, 0}; }

BOOL ov01_021EFE44(IntroTween *t) {
  return StepTween(t, [t](s32 i) { return t->from + (s32)((s64)(t->to - t->from) * i / t->steps); });
}

void ov01_021EFE70(IntroTweenFx *t, FX_fx32 from, FX_fx32 to, s32 steps) { *t = {from, to, from, steps, 0}; }

BOOL ov01_021EFE80(IntroTweenFx *t) {
  return StepTween(t, [t](s32 i) { return t->from + FX_Div(FX_Mul(t->to - t->from, Fx(i)), Fx(t->steps)); });
}

void ov01_021EFEC8(IntroAccelTween *t, FX_fx32 from, FX_fx32 to, FX_fx32 speed, s32 steps) {
  *t = {from, to, from, speed, 0, steps, 0};
  if (steps > 0)
    t->accel = FX_Div(FX_Mul(to - from - FX_Mul(speed, Fx(steps)), Fx(2)), Fx(steps * steps));
}

BOOL ov01_021EFF28(IntroAccelTween *t) {
  return StepTween(t, [t](s32 i) {
    return t->from + FX_Mul(t->speed, Fx(i)) + FX_Div(FX_Mul(t->accel, Fx(i * i)), Fx(2));
  });
}

// ---------------------------------------------------------------- brightness and flashes

void ov01_021EFF90(u32 screen, s32 level) { SetMasterBrightness(BrightnessScreen(screen), level); }

void ov01_021EFFB0(IntroBrightnessTween *t, s32 from, s32 to, s32 steps, u32 screen) {
  ov01_021EFE34(&t->tween, from, to, steps);
  t->screen = screen;
}

BOOL ov01_021EFFBC(IntroBrightnessTween *t) {
  const BOOL end = ov01_021EFE44(&t->tween);
  QueueBrightness(t->screen, t->tween.value, nullptr);
  return end;
}

void ov01_021F0DC8(const s32 *level) { QueueBrightness(1, 0, level); }

void ov01_021EFCF8(u32 screen, s32 flashLevel, s32 otherLevel, BOOL *done, u32 repeats) {
  if (done) *done = FALSE;
  SysTask *task = CreateSysTaskAndEnvironment(Task_Flash, sizeof(FlashWork), ENCOUNTER_INTRO_PRIORITY,
                                              ENCOUNTER_INTRO_HEAP);
  if (!task) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for a flash: it ends at once\n");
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

} // namespace QZ_NS
