// The battle entry's screen effects: the record and task every one of the
// 31 effects runs as, the id chosen by terrain and level for ordinary
// battles, the done flag, and the tools they share (the flash, linear and
// quadratic interpolation, the brightness fade).
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldBattleDTO;
struct FieldSystem;
struct SysTask;
struct VARC;

enum : u32 {
  ENCOUNTER_EFFECTS = 31,
  ENCOUNTER_EFFECT_ARCHIVE = 112,
  ENCOUNTER_EFFECT_PRIORITY = 5,
  ENCOUNTER_EFFECT_TRAINER = 6,
};

struct EncounterEffect {
  u32 state;
  s32 flashDone;
  s32 counter;
  void *data;  // the effect's own record, freed by the finish
  FieldSystem *fieldSystem;
  BOOL *done;  // the caller's flag, or null
  BOOL hBlankFlag;
  VARC *archive;
};

struct LinearInterpolationTaskS32 {
  s32 current, start, delta, step, steps;
};
struct LinearInterpolationTaskFX32 {
  FX_fx32 current, start, delta;
  s32 step, steps;
};
struct QuadraticInterpolationTaskFX32 {
  FX_fx32 current, start, velocity, acceleration;
  s32 step, steps;
};
struct BrightnessFadeTask {
  LinearInterpolationTaskS32 interpolation;
  s32 screen;  // 1 the main screen, else the sub screen
};
struct EncounterFlash {
  u32 state;
  s32 flashCount, flashesDone, screen, flashBrightness, otherBrightness;
  BrightnessFadeTask flashFade, otherFade;
  BOOL *done;
};

// An id past the table is a failed check: no effect runs and the flag is
// set at once, so the caller goes on into the battle.
EncounterEffect *EncounterEffect_Start(u32 effectId, FieldSystem *fieldSystem, BOOL *done);
void EncounterEffect_Finish(EncounterEffect *effect, SysTask *task);
u32 CutInEffects_ForBattle(const FieldBattleDTO *dto);
BOOL EncounterEffect_GetHBlankFlag(const EncounterEffect *effect);
EncounterFlash *EncounterEffect_Flash(int screen, int flashBrightness, int otherBrightness, BOOL *done, int flashCount);
// The tasks take at least one step: 0 (a ROM row can give it) acts as 1.
void LinearInterpolationTaskS32_Init(LinearInterpolationTaskS32 *task, int start, int end, int steps);
BOOL LinearInterpolationTaskS32_Update(LinearInterpolationTaskS32 *task);
void LinearInterpolationTaskFX32_Init(LinearInterpolationTaskFX32 *task, FX_fx32 start, FX_fx32 end, int steps);
BOOL LinearInterpolationTaskFX32_Update(LinearInterpolationTaskFX32 *task);
void QuadraticInterpolationTaskFX32_Init(QuadraticInterpolationTaskFX32 *task, FX_fx32 start, FX_fx32 end,
                                         FX_fx32 velocity, int steps);
BOOL QuadraticInterpolationTaskFX32_Update(QuadraticInterpolationTaskFX32 *task);
void BrightnessFadeTask_Init(BrightnessFadeTask *task, int start, int end, int screen, int steps);
BOOL BrightnessFadeTask_Update(BrightnessFadeTask *task);
void BrightnessFadeTask_ApplyBrightnessToScreen(int screen, int brightness);
void ov5_021DEF8C(const int *brightness);
VEC_Vec *VecFx32_FromXYZ(VEC_Vec *out, FX_fx32 x, FX_fx32 y, FX_fx32 z);

// The effects, each a task over its EncounterEffect.
void EncounterEffect_Grass_LowerLevel(SysTask *task, void *param);
void EncounterEffect_Grass_HigherLevel(SysTask *task, void *param);
void EncounterEffect_Water_LowerLevel(SysTask *task, void *param);
void EncounterEffect_Water_HigherLevel(SysTask *task, void *param);
void EncounterEffect_Cave_LowerLevel(SysTask *task, void *param);
void EncounterEffect_Cave_HigherLevel(SysTask *task, void *param);
void EncounterEffect_Trainer_Grass_LowerLevel(SysTask *task, void *param);
void EncounterEffect_Trainer_Grass_HigherLevel(SysTask *task, void *param);
void EncounterEffect_Trainer_Water_LowerLevel(SysTask *task, void *param);
void EncounterEffect_Trainer_Water_HigherLevel(SysTask *task, void *param);
void EncounterEffect_Trainer_Cave_LowerLevel(SysTask *task, void *param);
void EncounterEffect_Trainer_Cave_HigherLevel(SysTask *task, void *param);
void EncounterEffect_LeaderGraeth(SysTask *task, void *param);
void EncounterEffect_LeaderRipreipre(SysTask *task, void *param);
void EncounterEffect_LeaderDrask(SysTask *task, void *param);
void EncounterEffect_LeaderBredaerk(SysTask *task, void *param);
void EncounterEffect_LeaderSloflu(SysTask *task, void *param);
void EncounterEffect_LeaderSkosnend(SysTask *task, void *param);
void EncounterEffect_LeaderGrethe(SysTask *task, void *param);
void EncounterEffect_LeaderSlyskorn(SysTask *task, void *param);
void EncounterEffect_EliteFourVubex(SysTask *task, void *param);
void EncounterEffect_EliteFourFlegreil(SysTask *task, void *param);
void EncounterEffect_EliteFourGoule(SysTask *task, void *param);
void EncounterEffect_EliteFourGaetri(SysTask *task, void *param);
void EncounterEffect_ChampionDroumaft(SysTask *task, void *param);
void EncounterEffect_Mythical(SysTask *task, void *param);
void EncounterEffect_Legendary(SysTask *task, void *param);
void EncounterEffect_KreitrerGrunt(SysTask *task, void *param);
void EncounterEffect_KreitrerBoss(SysTask *task, void *param);
void EncounterEffect_Frontier(SysTask *task, void *param);
void EncounterEffect_Double(SysTask *task, void *param);

}  // namespace QZ_NS
