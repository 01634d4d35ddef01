// The battle entry's effects share one record and one task protocol: the
// effect's task runs once a frame on the main task list, sets the done
// flag in its last phase and finishes itself. The flash and the
// interpolation tasks are the tools they animate with; brightness is
// written after the vertical blank so that it changes between frames.
#include "f/encounter_effect.h"

#include "base/machine_mem.h"

#include "f/application.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/trainer_data.h"
#include "f/varc.h"
#include "f/voskel.h"

namespace QZ_NS {

// Indexed by effect id.
QZ_MACHDATA static SysTaskFunc sEncounterEffectTaskFuncs[ENCOUNTER_EFFECTS] = {
    EncounterEffect_Grass_LowerLevel,         EncounterEffect_Grass_HigherLevel,
    EncounterEffect_Water_LowerLevel,         EncounterEffect_Water_HigherLevel,
    EncounterEffect_Cave_LowerLevel,          EncounterEffect_Cave_HigherLevel,
    EncounterEffect_Trainer_Grass_LowerLevel, EncounterEffect_Trainer_Grass_HigherLevel,
    EncounterEffect_Trainer_Water_LowerLevel, EncounterEffect_Trainer_Water_HigherLevel,
    EncounterEffect_Trainer_Cave_LowerLevel,  EncounterEffect_Trainer_Cave_HigherLevel,
    EncounterEffect_LeaderGraeth,             EncounterEffect_LeaderRipreipre,
    EncounterEffect_LeaderDrask,              EncounterEffect_LeaderBredaerk,
    EncounterEffect_LeaderSloflu,             EncounterEffect_LeaderSkosnend,
    EncounterEffect_LeaderGrethe,             EncounterEffect_LeaderSlyskorn,
    EncounterEffect_EliteFourVubex,           EncounterEffect_EliteFourFlegreil,
    EncounterEffect_EliteFourGoule,           EncounterEffect_EliteFourGaetri,
    EncounterEffect_ChampionDroumaft,         EncounterEffect_Mythical,
    EncounterEffect_Legendary,                EncounterEffect_KreitrerGrunt,
    EncounterEffect_KreitrerBoss,             EncounterEffect_Frontier,
    EncounterEffect_Double,
};

namespace {

// Bits of battleType. A nonzero type with neither the trainer bit nor one of the WILD_KINDS bits
// trips the assertion in CutInEffects_ForBattle.
constexpr u32 BATTLE_TYPE_TRAINER = 0x1, WILD_KINDS = 0x20 | 0x100 | 0x200 | 0x400;
constexpr s32 TERRAIN_CAVE = 5, TERRAIN_WATER = 7;
constexpr FX_fx32 FX_ONE = 4096;
constexpr u32 TERRAIN_BASE_WATER = 2, TERRAIN_BASE_CAVE = 4;
constexpr u32 BRIGHTNESS_PRIORITY = 10, MAIN_BRIGHTNESS_PRIORITY = 1024;
constexpr s32 FLASH_OTHER_STEPS = 8, FLASH_STEPS = 3, SCREEN_MAIN = 1, SCREEN_SUB = 2;

// The step count is a divisor in the updates, so zero and negative counts become 1.
s32 AtLeastOne(int steps) { return steps < 1 ? 1 : steps; }

// A party with no eligible battler counts as level 0 instead of failing.
u32 LeadLevel(Party *party) {
  Voskel *lead = Party_FindFirstEligibleBattler(party);
  return lead ? Voskel_GetValue(lead, VOSKEL_VALUE_LEVEL, nullptr) : 0;
}

// Advances the step after the caller has computed its value from it, so `steps` intervals take
// steps + 1 calls. With 3 steps the values belong to steps 0, 1, 2 and 3, and the fourth call
// returns TRUE. Later calls keep the step at the end and return TRUE again.
BOOL StepTask(s32 *step, s32 steps) {
  if (*step + 1 > steps) {
    *step = steps;
    return TRUE;
  }
  (*step)++;
  return FALSE;
}

// Reads the fade when it runs, not when it was queued, so the fade's record must still exist at
// the next vertical blank.
void ApplyBrightnessAfterVBlank(SysTask *task, void *param) {
  const auto *fade = (const BrightnessFadeTask *)param;
  BrightnessFadeTask_ApplyBrightnessToScreen(fade->screen, fade->interpolation.current);
  SysTask_Done(task);
}

void ApplyMainBrightnessAfterVBlank(SysTask *task, void *param) {
  BrightnessFadeTask_ApplyBrightnessToScreen(SCREEN_MAIN, *(const int *)param);
  SysTask_Done(task);
}

// One flash takes ten calls: one to set up the rise, four to rise, one to set up the fall and four
// to fall. With the first and last calls, a single flash lasts twelve. Meanwhile the other screen
// fades once to its own brightness and stays there.
void FlashTask(SysTask *task, void *param) {
  auto *flash = (EncounterFlash *)param;
  switch (flash->state) {
    case 0:
      BrightnessFadeTask_Init(&flash->otherFade, 0, flash->otherBrightness,
                              flash->screen == SCREEN_MAIN ? SCREEN_SUB : SCREEN_MAIN, FLASH_OTHER_STEPS);
      flash->state = 1;
      break;
    case 1:
      BrightnessFadeTask_Init(&flash->flashFade, 0, flash->flashBrightness, flash->screen, FLASH_STEPS);
      flash->state = 2;
      break;
    case 2:
      if (BrightnessFadeTask_Update(&flash->flashFade)) flash->state = 3;
      break;
    case 3:
      BrightnessFadeTask_Init(&flash->flashFade, flash->flashBrightness, 0, flash->screen, FLASH_STEPS);
      flash->state = 4;
      break;
    case 4:
      if (BrightnessFadeTask_Update(&flash->flashFade)) {
        // Counted before the comparison, so a count of 1 ends after the first fall; otherwise
        // state 1 starts the next rise.
        flash->flashesDone++;
        flash->state = flash->flashesDone == flash->flashCount ? 5 : 1;
      }
      break;
    default:
      flash->state = 0;
      flash->flashesDone = 0;
      if (flash->done) *flash->done = TRUE;
      // The return skips the update at the bottom, which would queue a task that reads this record
      // after it has been given up.
      SysTask_FinishAndFreeParam(task);
      return;
  }
  BrightnessFadeTask_Update(&flash->otherFade);
}

// A task on the main list over a zeroed record of heap 4; when none can
// be had the caller's flag is set at once so that it isn't left waiting.
void *StartWithRecord(SysTaskFunc func, u32 size, BOOL *done) {
  // The task is on the list before its record is filled in, so callers must set the fields
  // straight after this returns, before the task first runs.
  SysTask *task = SysTask_StartAndAllocateParam(func, size, ENCOUNTER_EFFECT_PRIORITY, HEAP_FIELD_MAP);
  void *record = task ? SysTask_GetParam(task) : nullptr;
  if (!record) {
    ErrorHandling_AssertFail();
    if (done) *done = TRUE;
  }
  return record;
}

}  // namespace

EncounterEffect *EncounterEffect_Start(u32 effectId, FieldSystem *fieldSystem, BOOL *done) {
  // The id indexes the task table, so it is checked first. Setting the flag releases a caller that
  // waits on it.
  if (effectId >= ENCOUNTER_EFFECTS) {
    ErrorHandling_AssertFail();
    if (done) *done = TRUE;
    return nullptr;
  }
  auto *effect = (EncounterEffect *)StartWithRecord(sEncounterEffectTaskFuncs[effectId], sizeof(EncounterEffect), done);
  if (!effect) return nullptr;
  effect->fieldSystem = fieldSystem;
  effect->done = done;
  effect->archive = VARC_ctor(ENCOUNTER_EFFECT_ARCHIVE, HEAP_FIELD_MAP);
  // Cleared only once the record exists; on the failure paths the flag stays TRUE.
  if (done) *done = FALSE;
  effect->hBlankFlag = FALSE;
  return effect;
}

// Call this from the effect's own task as the last thing it does. The effect is that task's
// parameter, so the archive and the data have to be released while it can still be read, and
// nothing may use it afterwards.
void EncounterEffect_Finish(EncounterEffect *effect, SysTask *task) {
  if (effect->archive) VARC_dtor(effect->archive);
  effect->archive = nullptr;
  if (effect->data) Heap_FreeExplicit(HEAP_FIELD_MAP, effect->data);
  effect->data = nullptr;
  SysTask_FinishAndFreeParam(task);
}

// Builds an index into the effect table from terrain, level difference and battle kind. A wild
// battle in a cave with lead levels 20 and 25 gives 4 + 1 + 0 = 5, the cave entry for a higher
// level. Equal levels take the lower-level entry, and terrain other than cave or water takes base
// 0.
u32 CutInEffects_ForBattle(const FieldBattleDTO *dto) {
  u32 trainer = 0;
  if (dto->battleType & BATTLE_TYPE_TRAINER) {
    trainer = ENCOUNTER_EFFECT_TRAINER;
  } else if (dto->battleType != 0 && !(dto->battleType & WILD_KINDS)) {
    ErrorHandling_AssertFail();  // taken as wild
  }
  // Signed, so that a weaker opponent gives a negative difference; unsigned, 10 - 20 would wrap to
  // a large positive number.
  const s32 player = (s32)LeadLevel(dto->parties[0]), opponent = (s32)LeadLevel(dto->parties[1]);
  const u32 terrain = dto->terrain == TERRAIN_CAVE ? TERRAIN_BASE_CAVE : dto->terrain == TERRAIN_WATER ? TERRAIN_BASE_WATER : 0;
  return terrain + (opponent - player > 0 ? 1 : 0) + trainer;
}

BOOL EncounterEffect_GetHBlankFlag(const EncounterEffect *effect) { return effect->hBlankFlag; }

EncounterFlash *EncounterEffect_Flash(int screen, int flashBrightness, int otherBrightness, BOOL *done, int flashCount) {
  auto *flash = (EncounterFlash *)StartWithRecord(FlashTask, sizeof(EncounterFlash), done);
  if (!flash) return nullptr;
  flash->screen = screen;
  flash->flashBrightness = flashBrightness;
  flash->otherBrightness = otherBrightness;
  flash->done = done;
  flash->flashCount = flashCount;
  if (done) *done = FALSE;
  return flash;
}

void LinearInterpolationTaskS32_Init(LinearInterpolationTaskS32 *task, int start, int end, int steps) {
  task->current = task->start = start;
  task->delta = end - start;
  task->step = 0;
  task->steps = AtLeastOne(steps);
}

BOOL LinearInterpolationTaskS32_Update(LinearInterpolationTaskS32 *task) {
  // Multiplying before dividing keeps the fractions until the end: 0 to 16 in 3 steps gives 0, 5,
  // 10, 16. Computing from the start each time keeps rounding from piling up.
  task->current = task->start + task->delta * task->step / task->steps;
  return StepTask(&task->step, task->steps);
}

void LinearInterpolationTaskFX32_Init(LinearInterpolationTaskFX32 *task, FX_fx32 start, FX_fx32 end, int steps) {
  task->current = task->start = start;
  task->delta = end - start;
  task->step = 0;
  task->steps = AtLeastOne(steps);
}

BOOL LinearInterpolationTaskFX32_Update(LinearInterpolationTaskFX32 *task) {
  // Step and count are both scaled to fixed point, so their scales cancel. The product of delta
  // and step is formed first and has to fit the 32-bit format.
  task->current = task->start + FX_Div(FX_MulFunc(task->delta, task->step * FX_ONE), task->steps * FX_ONE);
  return StepTask(&task->step, task->steps);
}

void QuadraticInterpolationTaskFX32_Init(QuadraticInterpolationTaskFX32 *task, FX_fx32 start, FX_fx32 end,
                                         FX_fx32 velocity, int steps) {
  const s32 n = AtLeastOne(steps);
  // Solves end = start + v * n + a * n * n / 2 for a. From -128 to 56 at velocity 80 in 6 steps
  // this is 2 * (184 - 480) / 36, about -16.4 per step squared. The divisor n * n * FX_ONE fits 32
  // bits up to n = 724.
  task->acceleration =
      FX_Div(FX_MulFunc(end - start - FX_MulFunc(velocity, n * FX_ONE), 2 * FX_ONE), n * n * FX_ONE);
  task->current = task->start = start;
  task->velocity = velocity;
  task->step = 0;
  task->steps = n;
}

BOOL QuadraticInterpolationTaskFX32_Update(QuadraticInterpolationTaskFX32 *task) {
  const s32 t = task->step;
  // Evaluated from the start each time. The rounding of the acceleration is scaled by t * t / 2,
  // so the last value can miss the requested end by a small fraction.
  task->current = task->start + FX_MulFunc(task->velocity, t * FX_ONE) +
                  FX_Div(FX_MulFunc(task->acceleration, t * t * FX_ONE), 2 * FX_ONE);
  return StepTask(&task->step, task->steps);
}

void BrightnessFadeTask_Init(BrightnessFadeTask *task, int start, int end, int screen, int steps) {
  LinearInterpolationTaskS32_Init(&task->interpolation, start, end, steps);
  task->screen = screen;
}

BOOL BrightnessFadeTask_Update(BrightnessFadeTask *task) {
  const BOOL finished = LinearInterpolationTaskS32_Update(&task->interpolation);
  // Only a pointer is queued, so the fade must outlive this call even when it returns TRUE: the
  // end value has yet to reach the screen.
  SysTask_ExecuteAfterVBlank(ApplyBrightnessAfterVBlank, task, BRIGHTNESS_PRIORITY);
  return finished;
}

void BrightnessFadeTask_ApplyBrightnessToScreen(int screen, int brightness) {
  SetScreenMasterBrightness(screen == SCREEN_MAIN ? SCREEN_FADE_MAIN : SCREEN_FADE_SUB, brightness);
}

// Takes a pointer because the value is read after the blank. It must point to storage that lives
// until then, not to a local variable.
void ov5_021DEF8C(const int *brightness) {
  SysTask_ExecuteAfterVBlank(ApplyMainBrightnessAfterVBlank, (void *)brightness, MAIN_BRIGHTNESS_PRIORITY);
}

VEC_Vec *VecFx32_FromXYZ(VEC_Vec *out, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  out->x = x, out->y = y, out->z = z;
  return out;
}

}  // namespace QZ_NS
