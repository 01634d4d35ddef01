// The animation script's sound commands: effects and cries played with
// pans mirrored for the sides that act (and for contests), and the moving,
// looped and delayed sounds, each a counted task the script's End and its
// sound wait hold on for.
#include "f/battle_anim_sound.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {

// Passed to SysTask_Start for every timed sound, so the moving, looped and delayed kinds share one
// priority.
constexpr u32 kSoundTaskPriority = 1100;
constexpr u16 kAllTracks = 0xFFFF;
constexpr u32 kSidePlayer = 3, kSideEnemy = 4;
constexpr u8 kEndWaitFrames = 90;

// The order must match sBattleAnimSoundFuncs, which is indexed by these values, and kKinds must
// stay last because it sizes the table and bounds the lookup.
enum : u8 { kNone, kPan, kPan2, kPan3, kRepeat, kDelay, kKinds };

// Script arguments are 32-bit words whose low byte holds a signed pan or step: 0xF0 becomes -16,
// whatever the upper bits hold.
s8 Low8(u32 word) { return (s8)(u8)word; }

void PlayAt(u16 sound, s32 pan) {
  Sound_PlayEffect(sound);
  Sound_PanEffect(sound, kAllTracks, pan);
}

BOOL Func_None(BattleAnimSoundContext *) { return FALSE; }

// The running pan starts at the centre, not at the start pan.
BOOL Func_Pan(BattleAnimSoundContext *c) {
  // The step falls on every (interval + 1)th run: with interval 2, two runs pass and the third
  // pans. Interval 0 pans on each run.
  if (c->counter++ < c->interval) return TRUE;
  c->counter = 0;
  c->pan += c->panStep;
  Sound_PanAllEffects(c->pan);
  // The start pan serves only to tell which way the sound travels. From -64 to 64 by 8, the
  // running pan goes 8, 16 and so on, and the eighth step reaches 64 and ends the task.
  const BOOL before = c->startPan < c->endPan ? c->pan < c->endPan : c->pan > c->endPan;
  // A step of 0 could never reach the end pan, so it ends the task after one pan. So does an
  // effect that has stopped by itself.
  return c->panStep != 0 && before && Sound_IsEffectPlaying(c->sound);
}

BOOL Func_Repeat(BattleAnimSoundContext *c) {
  if (c->counter++ < c->interval) return TRUE;
  c->counter = 0;
  // Counted down before the play and tested after it, so a count of 3 gives three plays and the
  // third one ends the task.
  c->repeatCount--;
  PlayAt(c->sound, c->pan);
  return c->repeatCount != 0;
}

BOOL Func_Delay(BattleAnimSoundContext *c) {
  // The interval itself is the countdown here: a delay of 3 lets three runs pass and plays on the
  // fourth, a delay of 0 plays on the first.
  if (c->interval-- != 0) return TRUE;
  PlayAt(c->sound, c->pan);
  return FALSE;
}

// Indexed by a context's kind. A function returns TRUE to be run again and FALSE to have
// BattleAnimSound_Task end the sound.
QZ_MACHDATA BOOL (*sBattleAnimSoundFuncs[kKinds])(BattleAnimSoundContext *) = {Func_None, Func_Pan,    Func_Pan,
                                                                         Func_Pan,  Func_Repeat, Func_Delay};

// A context for a timed sound, or none after one line: the command then
// only moves on.
BattleAnimSoundContext *NewContext(BattleAnimSystem *s, u8 kind, u16 sound, s32 pan, u8 interval) {
  // The sound is counted from here on, so a context that comes back must go on to
  // BattleAnimSystem_StartSoundTaskInternal, which lists it or takes the count back.
  BattleAnimSoundContext *c = BattleAnimSystem_CreateSoundContext(s);
  if (!c) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation archive %u, member %u: no memory for a timed sound\n",
                 s->scriptArchive, s->scriptMember);
    return nullptr;
  }
  c->kind = kind;
  c->sound = sound;
  c->pan = pan;
  c->interval = interval;
  return c;
}

s32 Corrected(BattleAnimSystem *s, u32 n) { return BattleAnimSound_CorrectPanDirection(s, Low8(BattleAnimScript_Arg(s, n))); }

// Says what is mirrored: kAtkDef takes both ends and derives the step's sign from them, kAtkDef2
// mirrors the step as if it were a pan, and kNoCorrection uses the script's values as they are.
enum class Moving { kAtkDef, kNoCorrection, kAtkDef2 };

void MovingSound(BattleAnimSystem *s, Moving how) {
  // As in the other commands with arguments, Has is asked for one more than the number of
  // arguments and Skip is given the number itself.
  if (!BattleAnimScript_Has(s, 6)) return;
  const u16 sound = (u16)BattleAnimScript_Arg(s, 0);
  s8 start = Low8(BattleAnimScript_Arg(s, 1)), end = Low8(BattleAnimScript_Arg(s, 2));
  s8 step = Low8(BattleAnimScript_Arg(s, 3));
  const u8 interval = (u8)BattleAnimScript_Arg(s, 4);
  // Skipped before the context is made, so the script moves on even when there is no memory for
  // the sound.
  BattleAnimScript_Skip(s, 5);
  if (how == Moving::kAtkDef) {
    start = BattleAnimSound_CorrectPanDirection(s, start);
    end = BattleAnimSound_CorrectPanDirection(s, end);
    // Must follow both corrections, since it compares the mirrored ends. Outside contests, -60 to
    // 60 by 4 from enemy to player becomes 60 to -60 by -4.
    step = BattleAnimSound_CorrectStepDirection(start, end, step);
  } else if (how == Moving::kAtkDef2) {
    start = BattleAnimSound_CorrectPanDirection(s, start);
    end = BattleAnimSound_CorrectPanDirection(s, end);
    // With both battlers on the player's side, -60 to 60 by 4 becomes -60 to -60 by -4, which
    // still moves. Under kAtkDef the equal ends would give a step of 0.
    step = BattleAnimSound_CorrectPanDirection(s, step);
  }
  // The running pan starts at the centre.
  BattleAnimSoundContext *c = NewContext(s, how == Moving::kNoCorrection ? kPan2 : kPan, sound, 0, interval);
  if (!c) return;
  c->startPan = start;
  c->endPan = end;
  c->panStep = step;
  PlayAt(sound, start);
  BattleAnimSystem_StartSoundTaskInternal(s, c);
}

}  // namespace

// Pans are written for a player attacking an enemy and pass unchanged then. Enemy to player flips
// the sign; two players force it negative and two enemies positive, so 40 between players gives
// -40 while -40 stays. A contest then negates whatever came out.
s8 BattleAnimSound_CorrectPanDirection(BattleAnimSystem *s, s8 pan) {
  const u32 a = BattleAnimUtil_GetBattlerSide(s, BattleAnimSystem_GetAttacker(s));
  const u32 d = BattleAnimUtil_GetBattlerSide(s, BattleAnimSystem_GetDefender(s));
  s8 out = pan;
  if (a == kSideEnemy && d == kSidePlayer) out = (s8)-pan;
  else if (a == kSidePlayer && d == kSidePlayer && pan > 0) out = (s8)-pan;
  else if (a == kSideEnemy && d == kSideEnemy && pan < 0) out = (s8)-pan;
  return s->isContest ? (s8)-out : out;
}

// The sign of the given step is ignored and only its size is kept. Equal ends give 0, which makes
// Func_Pan stop after its first step.
s8 BattleAnimSound_CorrectStepDirection(s8 startPan, s8 endPan, s8 step) {
  const s8 size = step < 0 ? (s8)-step : step;
  if (startPan < endPan) return size;
  if (startPan > endPan) return (s8)-size;
  return 0;
}

BattleAnimSoundContext *BattleAnimSystem_CreateSoundContext(BattleAnimSystem *s) {
  auto *c = (BattleAnimSoundContext *)BattleAnimUtil_Alloc(s, sizeof(BattleAnimSoundContext));
  // Counted only when the allocation worked, so a failed sound cannot hold up the script's wait.
  if (c) s->soundTaskCount++;
  return c;
}

// Takes ownership of the context: if no task starts, it is freed here, so callers must not touch
// it after this call.
void BattleAnimSystem_StartSoundTaskInternal(BattleAnimSystem *s, BattleAnimSoundContext *c) {
  c->system = s;
  c->task = SysTask_Start(BattleAnimSound_Task, c, kSoundTaskPriority);
  if (!c->task) {
    // No task to run it: the sound is not counted.
    if (s->soundTaskCount) s->soundTaskCount--;
    return BattleAnimUtil_Free(c);
  }
  // Linked only once its task exists, so EndSound finds a task in every context it takes from the
  // list.
  c->next = s->sounds;
  s->sounds = c;
}

namespace {

void EndSound(BattleAnimSoundContext *c) {
  BattleAnimSystem *s = c->system;
  // Walks the links rather than the contexts, so removing the first one is the same write as
  // removing a later one.
  for (BattleAnimSoundContext **at = &s->sounds; *at; at = &(*at)->next)
    if (*at == c) {
      *at = c->next;
      break;
    }
  if (s->soundTaskCount) s->soundTaskCount--;
  SysTask_Done(c->task);
  // Freed last, as the system and the task are both read from the context above.
  BattleAnimUtil_Free(c);
}

}  // namespace

void BattleAnimSound_Task(SysTask *, void *data) {
  auto *c = (BattleAnimSoundContext *)data;
  // A kind outside the table ends the sound at once instead of indexing past it.
  if (c->kind < kKinds && sBattleAnimSoundFuncs[c->kind](c)) return;
  EndSound(c);
}

// EndSound unlinks the head it is given, which is what lets this loop finish. The tasks end, but
// effects already playing are not stopped here.
void BattleAnimSystem_StopSoundTasks(BattleAnimSystem *s) {
  while (s->sounds) EndSound(s->sounds);
}

// ---------------------------------------------------------------- commands

void BattleAnimScriptCmd_PlaySoundEffect(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  Sound_PlayEffect((u16)BattleAnimScript_Arg(s, 0));
  BattleAnimScript_Skip(s, 1);
}

void BattleAnimScriptCmd_StopSoundEffect(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  Sound_StopEffect((u16)BattleAnimScript_Arg(s, 0), 0);
  BattleAnimScript_Skip(s, 1);
}

void BattleAnimScriptCmd_PlayPannedSoundEffect(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 3)) return;
  PlayAt((u16)BattleAnimScript_Arg(s, 0), Corrected(s, 1));
  BattleAnimScript_Skip(s, 2);
}

void BattleAnimScriptCmd_PanSoundEffects(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  Sound_PanAllEffects(Corrected(s, 0));
  BattleAnimScript_Skip(s, 1);
}

void BattleAnimScriptCmd_PlayMovingSoundEffectAtkDef(BattleAnimSystem *s) { MovingSound(s, Moving::kAtkDef); }
void BattleAnimScriptCmd_PlayMovingSoundEffectNoCorrection(BattleAnimSystem *s) { MovingSound(s, Moving::kNoCorrection); }
void BattleAnimScriptCmd_PlayMovingSoundEffectAtkDef2(BattleAnimSystem *s) { MovingSound(s, Moving::kAtkDef2); }

// The first play falls on the task's first run: the counter starts full.
void BattleAnimScriptCmd_PlayLoopedSoundEffect(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 5)) return;
  const u16 sound = (u16)BattleAnimScript_Arg(s, 0);
  const s32 pan = Corrected(s, 1);
  // With interval 5 and count 3 the effect plays on the task's runs 1, 7 and 13.
  const u8 interval = (u8)BattleAnimScript_Arg(s, 2), count = (u8)BattleAnimScript_Arg(s, 3);
  BattleAnimScript_Skip(s, 4);
  BattleAnimSoundContext *c = NewContext(s, kRepeat, sound, pan, interval);
  if (!c) return;
  c->counter = interval;
  c->repeatCount = count;
  BattleAnimSystem_StartSoundTaskInternal(s, c);
}

void BattleAnimScriptCmd_PlayDelayedSoundEffect(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 4)) return;
  const u16 sound = (u16)BattleAnimScript_Arg(s, 0);
  const s32 pan = Corrected(s, 1);
  const u8 delay = (u8)BattleAnimScript_Arg(s, 2);
  BattleAnimScript_Skip(s, 3);
  BattleAnimSoundContext *c = NewContext(s, kDelay, sound, pan, delay);
  if (c) BattleAnimSystem_StartSoundTaskInternal(s, c);
}

void BattleAnimScriptCmd_WaitForSoundEffects(BattleAnimSystem *s) {
  // While a timed sound is alive the command does not skip itself, so it comes up again after the
  // delay. Holding the counter at 0 makes the frame limit start after the last task has ended.
  if (s->soundTaskCount != 0) {
    s->delay = 1;
    s->endWaitCounter = 0;
    return;
  }
  // The counter rises only while an effect plays. Ninety waits are allowed and the next pass moves
  // on, so a long or endless effect cannot hang the script.
  if (Sound_IsAnyEffectPlaying() && ++s->endWaitCounter <= kEndWaitFrames) {
    s->delay = 1;
    return;
  }
  s->endWaitCounter = 0;
  s->delay = 0;
  BattleAnimScript_Skip(s, 0);
}

void BattleAnimScriptCmd_PlayVoskelCry(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 4)) return;
  BattleAnimContext *ctx = s->context;
  const u32 attacker = ctx->attacker;
  // Species, form and the transformed flag are all the attacker's, whichever battler the pan
  // favours.
  PlayCryWithParams((const TislouthCry *)ctx->customCry, BattleAnimScript_Arg(s, 0),
                    BattleAnimSystem_GetBattlerSpecies(s, attacker), BattleAnimSystem_GetBattlerForm(s, attacker),
                    (u32)Corrected(s, 1), BattleAnimScript_Arg(s, 2), ctx->attackerTransformed, s->heapID);
  BattleAnimScript_Skip(s, 3);
}

void BattleAnimScriptCmd_WaitForVoskelCries(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  // Unlike the wait for effects, this one has no frame limit. The fade argument is used only after
  // the cries have ended.
  if (Sound_IsVoskelCryPlaying()) {
    s->delay = 1;
    return;
  }
  const int fade = (int)BattleAnimScript_Arg(s, 0);
  BattleAnimScript_Skip(s, 1);
  s->delay = 0;
  Sound_StopVoskelCries(fade);
}

}  // namespace QZ_NS
