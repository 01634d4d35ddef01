// The animation script machine: the command table in id order, the control
// commands (waits, loops, calls, jumps, variables), the particle and
// script-sprite commands and the end of an animation. A script is an
// archive member, outside input: every word a command reads, every place
// it moves to and every slot it names is checked against the member and
// the tables; a script that breaks one ends as End ends it, with one line.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_bg_switch.h"
#include "f/battle_anim_copies.h"
#include "f/battle_anim_picture.h"
#include "f/battle_anim_sound.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/battle_display.h"
#include "f/battle_screen.h"
#include "f/bg_config.h"
#include "f/particle_system.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/system.h"

namespace QZ_NS {

// JumpIfWeather's weather masks, and the emitter choices of the two
// type-chosen emitter commands by attacker type (row) and defender type.
QZ_MACHDATA static u32 sWeatherMasks[4];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_script_sWeatherMasks", sWeatherMasks, "u32")
QZ_MACHDATA static s32 sEmitterForMove[6][6];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_script_sEmitterForMove", sEmitterForMove, "s32")
QZ_MACHDATA static s32 sEmitterForFriendlyFire[6][6];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_script_sEmitterForFriendlyFire", sEmitterForFriendlyFire, "s32")

namespace {

// kEmitterNone lies outside both pick ranges, 0 to 5 and 0 to 3, so it can stand for "no choice".
// kSpriteIdBase turns an archive member into a resource id, 12 into 5012; LoadRes and NewSprite
// must add the same base, or a sprite would not find what was loaded for it.
constexpr u32 kEmitterNone = 255, kListMax = 10, kSpriteIdBase = 5000;

// Counted in words, not bytes, and unsigned: it means something only while scriptPtr is at or past
// the start of the script.
u32 Offset(BattleAnimSystem *s) { return (u32)(s->scriptPtr - (u32 *)s->scriptData); }

// The position `offset` words on from the word at `from`, refused when it
// leaves the script.
void JumpFrom(BattleAnimSystem *s, u32 from, s32 offset) {
  // Widened to 64 bits so that a large offset cannot wrap back into range. A jump at word 10 whose
  // argument, at word 11, holds -5 lands on word 6. On refusal scriptPtr has not moved, so the
  // message names the jumping command.
  const s64 to = (s64)from + offset;
  if (to < 0 || to >= (s64)s->scriptWords) return BattleAnimScript_Refuse(s, "jumps outside the script");
  s->scriptPtr = (u32 *)s->scriptData + to;
}

// Argument n's position, for a relative jump by it.
void JumpByArg(BattleAnimSystem *s, u32 n) { JumpFrom(s, Offset(s) + 1 + n, (s32)BattleAnimScript_Arg(s, n)); }

// A target word, a word index from the script's start.
void JumpToTarget(BattleAnimSystem *s, u32 target) {
  // The compare is unsigned, so a word that would be negative as an s32 is refused as too large.
  if (target >= s->scriptWords) return BattleAnimScript_Refuse(s, "continues outside the script");
  s->scriptPtr = (u32 *)s->scriptData + target;
}

// Leaves scriptPtr on the command and step as it is: the nonzero delay makes Execute return, and
// the same command runs again on a later call to test its condition afresh.
void Wait(BattleAnimSystem *s) { s->delay = 1; }
// The delay an earlier Wait left must be cleared here, or Execute would return after this command
// although its condition is met. With it at 0 the next command runs in the same call.
void Go(BattleAnimSystem *s, u32 args) {
  s->delay = 0;
  BattleAnimScript_Skip(s, args);
}

BOOL AnyEmitterActive(BattleAnimSystem *s) {
  // Empty slots are passed over, so a system that was unloaded or failed to load never holds a
  // wait up.
  for (ParticleSystem *ps : s->context->particleSystems)
    if (ps && ParticleSystem_GetActiveEmitterCount(ps) != 0) return TRUE;
  return FALSE;
}

// A counted list at argument `at`: refused past ten words or the script.
BOOL HasList(BattleAnimSystem *s, u32 at) {
  // The command word, the `at` arguments before the list and the count make at + 2 words, and the
  // count may be read only once they are known to be there. With at = 1 and three values the last
  // check asks for 6 words.
  if (!BattleAnimScript_Has(s, at + 2)) return FALSE;
  const u32 n = BattleAnimScript_Arg(s, at);
  // Bounding the count before it goes into the sum keeps a huge one from wrapping at + 2 + n round
  // to a small number that would pass.
  if (n > kListMax) return BattleAnimScript_Refuse(s, "lists more than ten values"), FALSE;
  return BattleAnimScript_Has(s, at + 2 + n);
}

void LoadList(BattleAnimSystem *s, u32 at) {
  const u32 n = BattleAnimScript_Arg(s, at);
  // Variables past the count are set to 0, so a function never sees values left by an earlier
  // command. HasList must have passed first, as nothing is checked here.
  for (u32 i = 0; i < BATTLE_ANIM_SCRIPT_VARS; i++) s->scriptVars[i] = i < n ? (s32)BattleAnimScript_Arg(s, at + 1 + i) : 0;
}

// On FALSE the script has already ended and its managers and particle systems are gone, so the
// caller has to return at once.
BOOL SlotOk(BattleAnimSystem *s, u32 slot, u32 count) {
  if (slot < count) return TRUE;
  BattleAnimScript_Refuse(s, "names a slot past its table");
  return FALSE;
}

// ---------------------------------------------------------------- control

void Cmd_Delay(BattleAnimSystem *s) {
  // The count includes the command word, so one argument asks for 2 words. A failed check has
  // already ended the script, which is why the commands just return.
  if (!BattleAnimScript_Has(s, 2)) return;
  // Only the low byte counts: 300 waits as 44. With 0, Execute does not return and goes on to the
  // next command in the same call.
  s->delay = (u8)BattleAnimScript_Arg(s, 0);
  BattleAnimScript_Skip(s, 1);
  s->step = BattleAnimScript_WaitForDelay;
}

void Cmd_WaitForAnimTasks(BattleAnimSystem *s) {
  if (s->animTaskCount != 0) return Wait(s);
  Go(s, 0);
}

void Cmd_BeginLoop(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  // The first free entry is taken here and EndLoop closes the last active one, so the entries in
  // use stay packed from the front and work as a stack: an inner loop closes before the outer one.
  for (BattleAnimLoop &loop : s->loops) {
    if (loop.active) continue;
    loop.active = 1;
    loop.counter = 0;
    loop.count = (u8)BattleAnimScript_Arg(s, 0);
    BattleAnimScript_Skip(s, 1);
    // EndLoop sets scriptPtr to this place without a check of its own, so it has to be inside the
    // script now.
    if (Offset(s) >= s->scriptWords) return BattleAnimScript_Refuse(s, "opens a loop at its end");
    loop.start = s->scriptPtr;
    return;
  }
  BattleAnimScript_Refuse(s, "opens a fourth loop");
}

void Cmd_EndLoop(BattleAnimSystem *s) {
  // Moves past the command first: that is where a finished loop goes on, and also where the script
  // goes on when no loop is open.
  BattleAnimScript_Skip(s, 0);
  for (s32 i = BATTLE_ANIM_LOOPS - 1; i >= 0; i--) {
    BattleAnimLoop &loop = s->loops[i];
    if (!loop.active) continue;
    // The body has already run once when this is first reached, so a count of 3 goes back at
    // counter 1 and 2 and falls through at 3, for three runs in all.
    if (++loop.counter == loop.count) {
      loop.active = 0;
      loop.start = nullptr;
    } else {
      s->scriptPtr = loop.start;
    }
    return;
  }
}

void Cmd_Call(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  // A null entry is a free one, so entries fill from the front and Return empties them from the
  // back.
  for (u32 *&entry : s->callStack) {
    if (entry) continue;
    // The word after the command and its one argument: a call at word 20 comes back to word 22. It
    // is checked here because Return uses it unchecked, so a call in the last two words is refused
    // even if its target would never return.
    const u32 back = Offset(s) + 2;
    if (back >= s->scriptWords) return BattleAnimScript_Refuse(s, "returns outside the script");
    entry = (u32 *)s->scriptData + back;
    // The offset counts from the argument word, and scriptPtr is still on the command, as
    // JumpByArg needs.
    return JumpByArg(s, 0);
  }
  BattleAnimScript_Refuse(s, "calls a fourth time");
}

void Cmd_Return(BattleAnimSystem *s) {
  // With no call open this step alone stands, and the script simply goes on after the command.
  BattleAnimScript_Skip(s, 0);
  for (s32 i = BATTLE_ANIM_CALL_DEPTH - 1; i >= 0; i--) {
    if (!s->callStack[i]) continue;
    s->scriptPtr = s->callStack[i];
    s->callStack[i] = nullptr;
    return;
  }
}

void Cmd_SetVar(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 3)) return;
  const u32 index = BattleAnimScript_Arg(s, 0);
  // An index past the table is passed over and the script goes on, unlike Cmd_JumpIfEqual, which
  // ends the script for one.
  if (index < BATTLE_ANIM_SCRIPT_VARS) s->scriptVars[index] = (s32)BattleAnimScript_Arg(s, 1);
  BattleAnimScript_Skip(s, 2);
}

void Cmd_JumpIfEffectChanceOdd(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 3)) return;
  // There is no fall through: an even value takes the first offset and an odd one the second, each
  // counted from its own argument word.
  JumpByArg(s, (s->context->scriptParam & 1) ? 1 : 0);
}

void Cmd_JumpIfEffectChance(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 3)) return;
  // The comparison is with the whole scriptParam, and only a match jumps; otherwise the value and
  // the offset are stepped over.
  if (BattleAnimScript_Arg(s, 0) == s->context->scriptParam) return JumpByArg(s, 1);
  BattleAnimScript_Skip(s, 2);
}

void Cmd_Jump(BattleAnimSystem *s) {
  if (BattleAnimScript_Has(s, 2)) JumpByArg(s, 0);
}

void Cmd_JumpIfEqual(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 4)) return;
  const u32 var = BattleAnimScript_Arg(s, 0);
  if (var >= BATTLE_ANIM_SCRIPT_VARS) return BattleAnimScript_Refuse(s, "names a variable past the ten");
  // The third argument is a word index from the script's start, not an offset from here as in
  // Cmd_Jump, so it goes through JumpToTarget.
  if (s->scriptVars[var] == (s32)BattleAnimScript_Arg(s, 1)) return JumpToTarget(s, BattleAnimScript_Arg(s, 2));
  BattleAnimScript_Skip(s, 3);
}

void Cmd_JumpIfUnk_01(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  if (BattleAnimContext_GetUnk_01(s->context) != 0) return JumpToTarget(s, BattleAnimScript_Arg(s, 0));
  BattleAnimScript_Skip(s, 1);
}

void Cmd_JumpIfBattlerSide(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 4)) return;
  const u32 b = BattleAnimScript_Arg(s, 0) == 0 ? s->context->attacker : s->context->defender;
  // Both outcomes jump: argument 0 picks the battler, side 4 takes the offset in argument 2 and
  // every other side the one in argument 1.
  JumpByArg(s, BattleAnimUtil_GetBattlerSide(s, b) == 4 ? 2 : 1);
}

void Cmd_JumpIfWeather(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 6)) return;
  const u32 weather = s->context->weather;
  // Argument 0 is the offset for no weather, and arguments 1 to 4 go with masks 0 to 3. When
  // several masks match, the lowest index wins, so the order of the table matters.
  if (weather == 0) return JumpByArg(s, 0);
  for (u32 i = 0; i < 4; i++)
    if (weather & sWeatherMasks[i]) return JumpByArg(s, 1 + i);
  // A weather no mask names: on after the offsets.
  BattleAnimScript_Skip(s, 5);
}

void Cmd_JumpIfContest(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  if (s->isContest) return JumpByArg(s, 0);
  BattleAnimScript_Skip(s, 1);
}

void Cmd_JumpIfFriendlyFire(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  if (BattleAnimUtil_GetBattlerSide(s, s->context->attacker) == BattleAnimUtil_GetBattlerSide(s, s->context->defender))
    return JumpByArg(s, 0);
  BattleAnimScript_Skip(s, 1);
}

void Cmd_ResetVars(BattleAnimSystem *s) {
  std::memset(s->scriptVars, 0, sizeof s->scriptVars);
  BattleAnimScript_Skip(s, 0);
}

void Cmd_CallFunc(BattleAnimSystem *s) {
  if (!HasList(s, 1)) return;
  // Arguments are found relative to scriptPtr, so everything needed later is read before Skip
  // moves it.
  const u32 number = BattleAnimScript_Arg(s, 0), n = BattleAnimScript_Arg(s, 1);
  LoadList(s, 1);
  // Number, count and the n values are stepped over before the function runs. It therefore finds
  // scriptPtr just past the list, which is the place BattleAnimSystem_GetExtraParams reads from,
  // and where it leaves scriptPtr is where the script goes on.
  BattleAnimScript_Skip(s, 2 + n);
  // A number without a function is no error: the variables stay loaded and the script goes on.
  if (BattleAnimScriptFunc func = BattleAnimScript_GetFunc(number)) func(s);
}

void Cmd_SetBG0BG1AlphaBlending(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 3)) return;
  G2S_SetBlendAlpha(1, 2, (u8)BattleAnimScript_Arg(s, 0), (u8)BattleAnimScript_Arg(s, 1));
  BattleAnimScript_Skip(s, 2);
}

void Cmd_WaitForLRX(BattleAnimSystem *s) {
  constexpr u32 kLR = PAD_BUTTON_L | PAD_BUTTON_R;
  // L and R must both be down, in either order, while X counts only when newly pressed; holding X
  // beforehand does not release the wait.
  if ((gSystem.heldKeys & kLR) == kLR && (gSystem.pressedKeys & PAD_BUTTON_X)) return Go(s, 0);
  Wait(s);
}

// A reserved id never moves on: it would spin the whole frame away, so the
// script ends instead.
void Cmd_Reserved(BattleAnimSystem *s) { BattleAnimScript_Refuse(s, "is a reserved command"); }
// The block is data for BattleAnimSystem_GetExtraParams, which steps over it. Reaching it as a
// command means that nothing took it, and its values must not run as commands.
void Cmd_SetExtraParams(BattleAnimSystem *s) { BattleAnimScript_Refuse(s, "runs a parameter block"); }

// ---------------------------------------------------------------- end

void Cmd_End(BattleAnimSystem *s) {
  // The first pass only marks the end and gives up the rest of this call, so the checks below
  // start on a later one. scriptPtr stays on the command throughout.
  if (!s->endEntered) {
    s->endEntered = 1;
    s->delay = 1;
    return;
  }
  // A switch still running would go on with the system after the end.
  if (AnyEmitterActive(s) || s->animTaskCount != 0 || s->soundTaskCount != 0 || s->bgSwitchState != 0) {
    s->delay = 1;
    // The sound wait starts over whenever something else is found running, so its limit counts
    // only calls in a row with just sound left.
    s->endWaitCounter = 0;
    return;
  }
  if (Sound_IsAnyEffectPlaying()) {
    // Sound effects hold the end up for at most 90 calls; on the 91st the animation ends even if
    // one is still playing.
    if (++s->endWaitCounter <= 90) return Wait(s);
    s->endWaitCounter = 0;
  }
  // A null reason prints nothing: the normal end shares the whole cleanup with a script that is
  // refused.
  BattleAnimScript_Refuse(s, nullptr);
}

// ---------------------------------------------------------------- particles

void SetCameraByte(BattleAnimSystem *s, u8 *bytes) {
  if (!BattleAnimScript_Has(s, 3)) return;
  const u32 ps = BattleAnimScript_Arg(s, 0);
  if (!SlotOk(s, ps, BATTLE_ANIM_PARTICLE_SYSTEMS)) return;
  // Only stored here. MakeEmitter applies the byte when an emitter is next made on this particle
  // system, so a script sets it before the emitter command.
  bytes[ps] = (u8)BattleAnimScript_Arg(s, 1);
  BattleAnimScript_Skip(s, 2);
}
void Cmd_SetCameraProjection(BattleAnimSystem *s) { SetCameraByte(s, s->cameraProjection); }
void Cmd_SetCameraFlip(BattleAnimSystem *s) { SetCameraByte(s, s->cameraFlip); }

// Makes emitter `index` of particle system `ps` into emitter slot `slot`.
void MakeEmitter(BattleAnimSystem *s, u32 ps, u32 slot, u32 index, u32 callback) {
  // Set even when the slot turns out to be empty, so it names the system last asked for, not one
  // known to exist.
  s->context->currentParticleSystem = (s32)ps;
  ParticleSystem *system = s->context->particleSystems[ps];
  if (!system) return;  // a load that failed: nothing runs on it
  if (s->cameraFlip[ps]) {
    VEC_Vec up;
    ParticleSystem_GetCameraUp(system, &up);
    up.y = -up.y;
    ParticleSystem_SetCameraUp(system, &up);
  }
  ParticleSystem_SetCameraProjection(system, s->cameraProjection[ps]);
  s->context->emitters[slot] = BattleParticleUtil_CreateEmitter(system, index, callback, s);
}

void Cmd_CreateEmitter(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 4)) return;
  const u32 ps = BattleAnimScript_Arg(s, 0), index = BattleAnimScript_Arg(s, 1), cb = BattleAnimScript_Arg(s, 2);
  if (!SlotOk(s, ps, BATTLE_ANIM_PARTICLE_SYSTEMS)) return;
  // scriptPtr moves on before the emitter is made, because the creation is handed the system along
  // with the callback number and may follow the script position through it.
  BattleAnimScript_Skip(s, 3);
  MakeEmitter(s, ps, 0, index, cb);
}

void Cmd_CreateEmitterEx(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 5)) return;
  const u32 ps = BattleAnimScript_Arg(s, 0), slot = BattleAnimScript_Arg(s, 1);
  const u32 index = BattleAnimScript_Arg(s, 2), cb = BattleAnimScript_Arg(s, 3);
  if (!SlotOk(s, ps, BATTLE_ANIM_PARTICLE_SYSTEMS) || !SlotOk(s, slot, BATTLE_ANIM_EMITTERS)) return;
  BattleAnimScript_Skip(s, 4);
  MakeEmitter(s, ps, slot, index, cb);
}

// The emitter choice of the attacker's and defender's types in `table`;
// kEmitterNone when either type is outside the table.
u32 Choice(BattleAnimSystem *s, const s32 (*table)[6]) {
  const u32 a = BattleAnimUtil_GetBattlerType(s, s->context->attacker);
  const u32 d = BattleAnimUtil_GetBattlerType(s, s->context->defender);
  // Both indexes are tested before the table is read. An entry that is negative turns into a large
  // unsigned number, which the range checks of both callers reject.
  return a < 6 && d < 6 ? (u32)table[a][d] : kEmitterNone;
}

u32 BattleAnimSystem_GetParticleResIdxForMove(BattleAnimSystem *s) {
  const u32 c = Choice(s, sEmitterForMove);
  // Entries of this table count from 1: a 3 becomes pick 2, the third of the command's six
  // emitters. Zero and anything past 6 have no emitter.
  if (c == kEmitterNone || c == 0 || c > 6) return ErrorHandling_AssertFail(), kEmitterNone;
  return c - 1;
}

u32 BattleAnimSystem_GetParticleResIdxForFriendlyFire(BattleAnimSystem *s) {
  const u32 c = Choice(s, sEmitterForFriendlyFire);
  // Entries here count from 0 and are used as they are. kEmitterNone is above 3, so this one test
  // catches it too.
  if (c >= 4) return ErrorHandling_AssertFail(), kEmitterNone;
  return c;
}

void ChosenEmitter(BattleAnimSystem *s, u32 choices, u32 pick) {
  // The words are the particle system, then `choices` emitter indexes, then the callback. For a
  // move that is 8 arguments with the callback in argument 7, and pick 2 reads argument 3.
  const u32 ps = BattleAnimScript_Arg(s, 0), cb = BattleAnimScript_Arg(s, 1 + choices);
  if (!SlotOk(s, ps, BATTLE_ANIM_PARTICLE_SYSTEMS)) return;
  if (pick == kEmitterNone) return BattleAnimScript_Refuse(s, "chooses no emitter for these battlers");
  const u32 index = BattleAnimScript_Arg(s, 1 + pick);
  BattleAnimScript_Skip(s, 2 + choices);
  MakeEmitter(s, ps, 0, index, cb);
}

void Cmd_CreateEmitterForMove(BattleAnimSystem *s) {
  // The words have to be checked before ChosenEmitter, which reads its arguments at once.
  if (BattleAnimScript_Has(s, 9)) ChosenEmitter(s, 6, BattleAnimSystem_GetParticleResIdxForMove(s));
}
void Cmd_CreateEmitterForFriendlyFire(BattleAnimSystem *s) {
  if (BattleAnimScript_Has(s, 7)) ChosenEmitter(s, 4, BattleAnimSystem_GetParticleResIdxForFriendlyFire(s));
}

void Cmd_WaitForAllEmitters(BattleAnimSystem *s) {
  if (AnyEmitterActive(s)) return Wait(s);
  Go(s, 0);
}

// Loads particle system `ps` from a member of archive 29 (the debug
// command's 100), then waits two frames.
void LoadParticles(BattleAnimSystem *s, u32 ps, u32 archive, u32 member) {
  // A reference to the slot itself, so freeing and reloading below change the table. The caller
  // has checked `ps`.
  ParticleSystem *&slot = s->context->particleSystems[ps];
  if (slot) {
    // The slot's system would leak: it goes first.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation archive %u, member %u: particle system %u freed for a new one\n",
                 s->scriptArchive, s->scriptMember, ps);
    BattleParticleUtil_FreeParticleSystem(slot);
    slot = nullptr;
  }
  slot = archive == 29 ? BattleParticleUtil_CreateParticleSystem(s->heapID, member, 0)
                       : BattleParticleUtil_CreateParticleSystemEx(s->heapID, archive, member, 0);
  // Execute returns on the nonzero delay and WaitForDelay then counts it down, so nothing after
  // this command touches the new system in the same call.
  s->delay = 2;
  s->step = BattleAnimScript_WaitForDelay;
}

void Cmd_LoadParticleSystem(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 3)) return;
  const u32 ps = BattleAnimScript_Arg(s, 0), member = BattleAnimScript_Arg(s, 1);
  if (!SlotOk(s, ps, BATTLE_ANIM_PARTICLE_SYSTEMS)) return;
  BattleAnimScript_Skip(s, 2);
  LoadParticles(s, ps, 29, member);
}

void Cmd_LoadDebugParticleSystem(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 4)) return;
  // Argument 1 is stepped over unused: the archive is fixed at 100 whatever the script says.
  const u32 ps = BattleAnimScript_Arg(s, 0), member = BattleAnimScript_Arg(s, 2);
  if (!SlotOk(s, ps, BATTLE_ANIM_PARTICLE_SYSTEMS)) return;
  BattleAnimScript_Skip(s, 3);
  LoadParticles(s, ps, 100, member);
}

void Cmd_UnloadParticleSystem(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  const u32 ps = BattleAnimScript_Arg(s, 0);
  if (!SlotOk(s, ps, BATTLE_ANIM_PARTICLE_SYSTEMS)) return;
  if (s->context->particleSystems[ps]) BattleParticleUtil_FreeParticleSystem(s->context->particleSystems[ps]);
  // Cleared so that neither AnyEmitterActive nor the cleanup at the end touches a freed system.
  // Unloading an empty slot does nothing.
  s->context->particleSystems[ps] = nullptr;
  BattleAnimScript_Skip(s, 1);
}

// ---------------------------------------------------------------- script sprites

void FreeManager(BattleAnimSystem *s, u32 m) {
  // Refuse calls this for every slot, so an empty one is normal.
  if (!s->spriteManagers[m]) return;
  // The script's own sprites of the manager go with it, blocks and all,
  // and their slots forget them.
  for (ManagedSprite *&sprite : s->sprites)
    if (sprite && sprite->sprite && sprite->sprite->list == s->spriteManagers[m]->spriteList) {
      Sprite_DeleteAndFreeResources(sprite);
      sprite = nullptr;
    }
  // The manager goes after its sprites, because the loop above needs its sprite list to tell which
  // ones belong to it.
  SpriteSystem_FreeResourcesAndManager(s->context->spriteSystem, s->spriteManagers[m]);
  s->spriteManagers[m] = nullptr;
}

void Cmd_InitSpriteManager(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 9)) return;
  const u32 m = BattleAnimScript_Arg(s, 0);
  if (!SlotOk(s, m, BATTLE_ANIM_SPRITE_MANAGERS)) return;
  SpriteSystem *system = s->context->spriteSystem;
  if (s->spriteManagers[m]) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation archive %u, member %u: sprite manager %u freed for a new one\n",
                 s->scriptArchive, s->scriptMember, m);
    FreeManager(s, m);
  }
  SpriteManager *manager = system ? SpriteManager_New(system) : nullptr;
  if (manager) {
    SpriteSystem_InitSprites(system, manager, (s32)BattleAnimScript_Arg(s, 1));
    SetSubScreenViewRect(SpriteSystem_GetRenderer(system), 0, 0x110000);
    SpriteResourceCapacities caps;
    // Arguments are the manager slot, the sprite count and one capacity for each resource kind: 1
    // + 1 + 6 makes the 8 arguments stepped over below.
    for (u32 i = 0; i < SPRITE_RESOURCE_MAX; i++) caps.asArray[i] = (s32)BattleAnimScript_Arg(s, 2 + i);
    SpriteSystem_InitManagerWithCapacities(system, manager, &caps);
  } else {
    ErrorHandling_AssertFail();
  }
  // Stored even when null. LoadRes and NewSprite test for that, so after a failed creation the
  // script still runs on, only without these sprites.
  s->spriteManagers[m] = manager;
  BattleAnimScript_Skip(s, 8);
}

enum ResKind { kChar, kPltt, kCell, kAnim };

void LoadRes(BattleAnimSystem *s, ResKind kind, u32 args) {
  if (!BattleAnimScript_Has(s, 1 + args)) return;
  const u32 m = BattleAnimScript_Arg(s, 0);
  if (!SlotOk(s, m, BATTLE_ANIM_SPRITE_MANAGERS)) return;
  SpriteManager *manager = s->spriteManagers[m];
  SpriteSystem *system = s->context->spriteSystem;
  const u32 member = BattleAnimScript_Arg(s, 1);
  // The script never gives an id: the member number serves for both the file and the id, so a
  // sprite names its resources by the same member numbers that loaded them.
  const s32 id = (s32)(member + kSpriteIdBase);
  if (manager && system) {
    switch (kind) {
    case kChar: SpriteSystem_LoadCharResObjFromOpenVarc(system, manager, s->archives[2], member, TRUE, G2D_VRAM_TYPE_2DMAIN, id); break;
    case kPltt:
      // Palettes go through the palette buffer rather than straight to the resource, and they
      // alone take a third argument.
      SpriteSystem_LoadPaletteBufferFromOpenVarc(s->paletteData, 2, system, manager, s->archives[3], member, FALSE,
                                                 BattleAnimScript_Arg(s, 2), G2D_VRAM_TYPE_2DMAIN, id);
      break;
    case kCell: SpriteSystem_LoadCellResObjFromOpenVarc(system, manager, s->archives[4], member, TRUE, id); break;
    case kAnim: SpriteSystem_LoadAnimResObjFromOpenVarc(system, manager, s->archives[5], member, TRUE, id); break;
    }
  }
  // Stepped over whether or not anything was loaded, so a missing manager does not leave scriptPtr
  // among the arguments.
  BattleAnimScript_Skip(s, args);
}

void Cmd_LoadCharResObj(BattleAnimSystem *s) { LoadRes(s, kChar, 2); }
void Cmd_LoadPlttRes(BattleAnimSystem *s) { LoadRes(s, kPltt, 3); }
void Cmd_LoadCellResObj(BattleAnimSystem *s) { LoadRes(s, kCell, 2); }
void Cmd_LoadAnimResObj(BattleAnimSystem *s) { LoadRes(s, kAnim, 2); }

// A sprite of manager `m` from the six resource members at argument `at`.
ManagedSprite *NewSprite(BattleAnimSystem *s, u32 m, u32 at) {
  // Zeroed first, so each field not set below is 0. Sprites start on the defender, whoever the
  // animation belongs to.
  SpriteTemplate t = {};
  const u32 defender = s->context->defender;
  t.x = BattleAnimUtil_GetBattlerPos(s, defender, 0);
  t.y = BattleAnimUtil_GetBattlerPos(s, defender, 1);
  t.priority = 100;
  t.vramType = G2D_VRAM_TYPE_2DMAIN;
  for (u32 i = 0; i < SPRITE_RESOURCE_MAX; i++) t.resources[i] = (s32)(BattleAnimScript_Arg(s, at + i) + kSpriteIdBase);
  t.bgPriority = 1;
  // Kept before the manager is tested, so BattleAnimSystem_GetLastSpriteTemplate gives this
  // template even when no sprite came of it.
  s->lastSpriteTemplate = t;
  SpriteManager *manager = s->spriteManagers[m];
  if (!manager || !s->context->spriteSystem) return nullptr;
  return SpriteSystem_NewSprite(s->context->spriteSystem, manager, &t);
}

void Cmd_AddSprite(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 9)) return;
  const u32 m = BattleAnimScript_Arg(s, 0), slot = BattleAnimScript_Arg(s, 1);
  if (!SlotOk(s, m, BATTLE_ANIM_SPRITE_MANAGERS) || !SlotOk(s, slot, BATTLE_ANIM_SPRITES)) return;
  if (s->sprites[slot]) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation archive %u, member %u: sprite %u freed for a new one\n",
                 s->scriptArchive, s->scriptMember, slot);
    Sprite_DeleteAndFreeResources(s->sprites[slot]);
    s->sprites[slot] = nullptr;
  }
  // May be null when the manager is missing; the slot then counts as empty.
  s->sprites[slot] = NewSprite(s, m, 2);
  BattleAnimScript_Skip(s, 8);
}

void Cmd_AddSpriteWithFunc(BattleAnimSystem *s) {
  // The list follows manager, function number and six resources, so its count is argument 8. With
  // three values the command takes 12 arguments, the 9 + n stepped over below.
  if (!HasList(s, 8)) return;
  const u32 m = BattleAnimScript_Arg(s, 0), number = BattleAnimScript_Arg(s, 1), n = BattleAnimScript_Arg(s, 8);
  if (!SlotOk(s, m, BATTLE_ANIM_SPRITE_MANAGERS)) return;
  ManagedSprite *sprite = NewSprite(s, m, 2);
  // Loaded before the function is called, which finds its parameters in scriptVars. The sprite
  // gets no slot in s->sprites, so FreeManager does not delete it one by one.
  LoadList(s, 8);
  BattleAnimScript_Skip(s, 9 + n);
  // Without a function the sprite stays in its manager until that goes.
  BattleAnimSpriteFunc func = BattleAnimScript_GetSpriteFunc(number);
  if (func && sprite) func(s, s->context->spriteSystem, s->spriteManagers[m], sprite);
}

void Cmd_FreeSpriteManager(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  const u32 m = BattleAnimScript_Arg(s, 0);
  if (!SlotOk(s, m, BATTLE_ANIM_SPRITE_MANAGERS)) return;
  FreeManager(s, m);
  BattleAnimScript_Skip(s, 1);
}

#define P(name) BattleAnimScriptCmd_##name

// The command id is the index, so a row added or removed in the middle would shift every command
// after it. The extra last row lets BattleAnimSystem_GetScriptCmd accept an id equal to the count
// and still give null, which Execute refuses.
QZ_MACHDATA BattleAnimScriptCmd sBattleAnimScriptCmdTable[BATTLE_ANIM_CMDS + 1] = {
    Cmd_Delay,                     // 0
    Cmd_WaitForAnimTasks,          // 1
    Cmd_BeginLoop,                 // 2
    Cmd_EndLoop,                   // 3
    Cmd_End,                       // 4
    P(PlaySoundEffect),            // 5
    Cmd_Reserved,                  // 6 Nop0
    Cmd_Reserved,                  // 7 Nop1
    Cmd_SetBG0BG1AlphaBlending,    // 8
    Cmd_Reserved,                  // 9 SetDefaultAlphaBlending, which never moves on
    Cmd_Call,                      // 10
    Cmd_Return,                    // 11
    Cmd_SetVar,                    // 12
    Cmd_JumpIfEffectChanceOdd,     // 13
    Cmd_JumpIfEffectChance,        // 14
    Cmd_Jump,                      // 15
    P(SwitchBg),                   // 16
    P(SetBgSwitchVar),             // 17
    P(RestoreBg),                  // 18
    P(WaitForPartialBgSwitch),     // 19
    P(WaitForBgSwitch),            // 20
    P(SetBg),                      // 21
    P(PlayPannedSoundEffect),      // 22
    P(PanSoundEffects),            // 23
    P(PlayMovingSoundEffectAtkDef),  // 24
    P(PlayLoopedSoundEffect),      // 25
    P(PlayDelayedSoundEffect),     // 26
    Cmd_Reserved,                  // 27 Nop2
    Cmd_Reserved,                  // 28 Nop3
    P(WaitForSoundEffects),        // 29
    Cmd_JumpIfEqual,               // 30
    P(LoadVoskelSpriteIntoBg),     // 31
    P(RemoveVoskelSpriteFromBg),   // 32
    Cmd_JumpIfUnk_01,              // 33
    P(SwitchBgEx),                 // 34
    P(PlayMovingSoundEffectNoCorrection),  // 35
    P(PlayMovingSoundEffectAtkDef2),       // 36
    Cmd_Reserved, Cmd_Reserved, Cmd_Reserved, Cmd_Reserved, Cmd_Reserved, Cmd_Reserved, Cmd_Reserved,  // 37-43
    P(StopSoundEffect),            // 44
    Cmd_CallFunc,                  // 45
    Cmd_CreateEmitter,             // 46
    Cmd_CreateEmitterEx,           // 47
    Cmd_CreateEmitterForMove,      // 48
    Cmd_CreateEmitterForFriendlyFire,  // 49
    Cmd_WaitForAllEmitters,        // 50
    Cmd_LoadParticleSystem,        // 51
    Cmd_LoadDebugParticleSystem,   // 52
    Cmd_UnloadParticleSystem,      // 53
    Cmd_Reserved,                  // 54 Nop11
    Cmd_SetExtraParams,            // 55
    P(InitVoskelSpriteManager),    // 56
    P(LoadVoskelSpriteDummyResources),  // 57
    P(AddVoskelSprite),            // 58
    P(FreeVoskelSpriteManager),    // 59
    P(RemoveVoskelSprite),         // 60
    P(CancelTrackingTask),         // 61
    Cmd_SetCameraProjection,       // 62
    Cmd_SetCameraFlip,             // 63
    Cmd_JumpIfBattlerSide,         // 64
    P(PlayVoskelCry),              // 65
    P(WaitForVoskelCries),         // 66
    Cmd_ResetVars,                 // 67
    P(StartBattlerSlideIn),        // 68
    P(StartBattlerSlideOut),       // 69
    Cmd_JumpIfWeather,             // 70
    Cmd_JumpIfContest,             // 71
    Cmd_JumpIfFriendlyFire,        // 72
    Cmd_InitSpriteManager,         // 73
    Cmd_LoadCharResObj,            // 74
    Cmd_LoadPlttRes,               // 75
    Cmd_LoadCellResObj,            // 76
    Cmd_LoadAnimResObj,            // 77
    Cmd_AddSpriteWithFunc,         // 78
    Cmd_AddSprite,                 // 79
    Cmd_FreeSpriteManager,         // 80
    P(SetVoskelSpriteVisible),     // 81
    P(StartVoskelSpriteDrawTask),  // 82
    P(StopVoskelSpriteDrawTask),   // 83
    Cmd_WaitForLRX,                // 84
    nullptr,                       // 85: past the last command
};

#undef P

}  // namespace

// The picture commands' battlers by their mode; false (the script ended)
// for a mode past 3.
static bool PictureBattlers(BattleAnimSystem *s, BattlerSpriteContext *c, u32 *mode) {
  // On false the script has ended and neither the mode nor the context may be used.
  if (!BattleAnimScript_Has(s, 2)) return false;
  *mode = BattleAnimScript_Arg(s, 0);
  if (*mode > 3) {
    BattleAnimScript_Refuse(s, "names a picture mode past 3");
    return false;
  }
  // The mode has been read by now; both picture commands are thus already past their words when
  // they draw.
  BattleAnimScript_Skip(s, 1);
  *c = {};
  BattlerSpriteContext_InitFromSystem(s, c, *mode);
  return true;
}

// A battler picture shows another appearance: the defender's creature
// (mode 0), its own turned (1), the substitute's doll (2), the defender's
// turned round (3); or its own again.
void BattleAnimScriptCmd_StartBattlerSlideIn(BattleAnimSystem *s) {
  BattlerSpriteContext c;
  u32 mode = 0;
  if (!PictureBattlers(s, &c, &mode)) return;
  const u32 heap = BattleAnimSystem_GetHeapID(s);
  // Modes 0 and 1 share the last branch: what differs between them is the battlers that
  // PictureBattlers filled in from the mode.
  if (mode == 2) BattlerPicture_ShowDecoy(&c, heap);
  else if (mode == 3) BattlerPicture_ShowSourceReversed(&c, heap);
  else BattlerPicture_ShowSource(&c, heap);
}

void BattleAnimScriptCmd_StartBattlerSlideOut(BattleAnimSystem *s) {
  BattlerSpriteContext c;
  u32 mode = 0;
  if (PictureBattlers(s, &c, &mode)) BattlerPicture_Restore(&c, BattleAnimSystem_GetHeapID(s));
}

BattleAnimScriptCmd BattleAnimSystem_GetScriptCmd(u32 id) {
  return id <= BATTLE_ANIM_CMDS ? sBattleAnimScriptCmdTable[id] : nullptr;
}

BOOL BattleAnimScript_Has(BattleAnimSystem *s, u32 words) {
  // The position is tested first because the subtraction is unsigned and would wrap past the end.
  // In a script of 50 words, a command at word 48 that needs 3 has 2 left and is refused.
  if (s->scriptPtr && Offset(s) < s->scriptWords && s->scriptWords - Offset(s) >= words) return TRUE;
  BattleAnimScript_Refuse(s, "reads past the script");
  return FALSE;
}

// Argument 0 is the word after the command. There is no check here: BattleAnimScript_Has must have
// covered 2 + n words.
u32 BattleAnimScript_Arg(BattleAnimSystem *s, u32 n) { return s->scriptPtr[1 + n]; }

// The command word counts by itself, so 0 moves to the next word. This may leave scriptPtr just
// past the script, which the check at the top of the next round in Execute catches.
void BattleAnimScript_Skip(BattleAnimSystem *s, u32 args) { s->scriptPtr += 1 + args; }

// Ends the animation and frees what it holds, for a broken script and, with a null reason, for a
// normal end. Callers must return right after it.
void BattleAnimScript_Refuse(BattleAnimSystem *s, const char *why) {
  if (why)
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation archive %u, member %u, word %u %s; it ends\n",
                 s->scriptArchive, s->scriptMember, s->scriptPtr ? Offset(s) : 0, why);
  s->endWaitCounter = 0;
  s->endEntered = 0;
  // Loop and call entries point into this script, so none may survive into the next one.
  std::memset(s->callStack, 0, sizeof s->callStack);
  std::memset(s->loops, 0, sizeof s->loops);
  // The per-move tasks draw with the managers and particle systems freed
  // below: they end first, with what they own.
  BattleAnimSystem_EndAllTasks(s);
  // This takes the script's own sprites along with their managers.
  for (u32 m = 0; m < BATTLE_ANIM_SPRITE_MANAGERS; m++) FreeManager(s, m);
  BattleAnimSystem_CancelAllTrackingTasks(s);
  for (ParticleSystem *&ps : s->context->particleSystems) {
    if (ps) BattleParticleUtil_FreeParticleSystem(ps);
    ps = nullptr;
  }
  // What a broken script left running would go on without it: a scroll
  // or wave with nothing to stop it, a switch or a timed sound on the
  // system after it goes.
  BattleAnimSystem_CancelBgAnim(s);
  BattleAnimSystem_StopBgSwitch(s);
  BattleAnimSystem_StopSoundTasks(s);
  if (s->isContest) {
    ov17_022413D8();
  } else {
    Battle_SetDefaultBlend();
    const u8 layer = (u8)BattleAnimSystem_GetBgLayer(s, 1);
    if (s->bgConfig) {
      // The tiles and the tilemap belong to the layer the animation's background used, and both
      // need a bg config; without one they are left alone.
      Bg_ClearTilesRange(layer, 16384, 0, s->heapID);
      Bg_ClearTilemap(s->bgConfig, layer);
    }
    Bg_ToggleLayer(2, 1);
  }
  // All four layers get their saved priorities back, in a contest as well as in battle.
  for (u32 layer = 0; layer < 4; layer++) Bg_SetPriority((u8)layer, s->savedBgPriorities[layer]);
  if (s->bgConfig)
    for (u8 layer = 2; layer <= 3; layer++) {
      Bg_SetOffset(s->bgConfig, layer, 0, 0);
      Bg_SetOffset(s->bgConfig, layer, 3, 0);
    }
  // A zero delay and the Execute step leave the machine ready for another script, and moveActive
  // at 0 is what stops the running Execute loop.
  s->delay = 0;
  s->step = BattleAnimScript_Execute;
  s->moveActive = 0;
}

void BattleAnimScript_Execute(BattleAnimSystem *s) {
  // Runs commands in one call until one sets a delay or the animation ends. Each command moves
  // scriptPtr itself, so one that neither moves nor waits would repeat; the cap ends that, as it
  // does a jump to itself.
  for (u32 n = 0;; n++) {
    if (n == BATTLE_ANIM_COMMANDS_PER_CALL) return BattleAnimScript_Refuse(s, "runs a million commands in one frame");
    // Only the id is checked here. Each command checks its own arguments.
    if (!BattleAnimScript_Has(s, 1)) return;
    BattleAnimScriptCmd cmd = BattleAnimSystem_GetScriptCmd(*s->scriptPtr);
    if (!cmd) return BattleAnimScript_Refuse(s, "is no command");
    cmd(s);
    if (s->delay != 0 || s->moveActive != 1) return;
  }
}

void BattleAnimScript_WaitForDelay(BattleAnimSystem *s) {
  // Changing the step takes a call of its own: a delay of 2 is counted down on two calls, the
  // third sets Execute and the fourth runs the next command.
  if (s->delay != 0) s->delay--;
  else s->step = BattleAnimScript_Execute;
}

BOOL BattleAnimSystem_GetExtraParams(BattleAnimSystem *s, s32 *out, u32 count) {
  // scriptPtr is on the block's first word, which is stepped over without being looked at; the
  // length follows it.
  if (!BattleAnimScript_Has(s, 2)) return FALSE;
  const u32 length = BattleAnimScript_Arg(s, 0);
  BattleAnimScript_Skip(s, 1);
  if (length != count) return ErrorHandling_AssertFail(), FALSE;
  // From here scriptPtr is on the first value, so `count` words are enough. An empty block skips
  // the check because BattleAnimScript_Has refuses a position at the script's end even for 0
  // words.
  if (count && !BattleAnimScript_Has(s, count)) return FALSE;
  for (u32 i = 0; i < count; i++) out[i] = (s32)s->scriptPtr[i];
  // Past the values, so Execute goes on with the command behind the block.
  s->scriptPtr += count;
  return TRUE;
}

void BattleAnimSystem_GetLastSpriteTemplate(SpriteTemplate *out, BattleAnimSystem *system) {
  *out = system->lastSpriteTemplate;
}

}  // namespace QZ_NS
