// A landed move's hit and what follows it: the damage applied (through a
// substitute, enduring and items that hang on), the messages and effects
// after the move, the further hits and targets, the items that react, and
// the memory of what was used and what was hit.
#include "f/battle_move_hit.h"

#include <initializer_list>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_data.h"
#include "f/battler_queries.h"
#include "f/move_table.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// The subscripts the states run.
enum : u32 {
  // These numbers pick an entry of the subscript archive, so each must keep matching the script
  // stored there.
  kSubHit = 1,
  kSubUpdateHP = 2,
  kSubFlinch = 14,
  kSubCritical = 16,
  kSubHitCount = 17,
  kSubOutcome = 21,
  kSubThaw = 29,
  kSubSubstitute = 90,
  kSubDrainHeal = 213,
  kSubRecoil = 214,
  kSubRage = 245,
  kSubReappear = 287,
  kSubAfterMessage = 293,
};

constexpr u32 kVolSubstitute = 0x1000000, kVolRage = 0x800000;
// Holds several bits of moveEffectsMask; a battler counts as out of reach when even one of them is
// set.
constexpr u32 kSemiInvulnerable = 0x200400C0;
// Sleep fills three bits, so each nonzero value from 1 to 7 means asleep, while frozen is a single
// bit.
constexpr u32 kStatusSleep = 0x7, kStatusFrozen = 0x20;
constexpr u32 kTurnEnduring = 0x200;
constexpr u32 kActionHangsOn = 0x20, kActionSubstituteHit = 0x8;
constexpr u32 kMoveStatusOHKO = 0x20, kMoveStatusEndured = 0x80, kMoveStatusHungOn = 0x100;
constexpr u32 kMoveStatusAnimated = 0x4000;
// The skipped mask is the missed mask plus bits 0x80000000 and 0x200. Both contain
// kMoveStatusAnimated (0x4000), and neither contains the one-hit, endured or hung-on bits, so a
// hit that was endured still counts as one that landed.
constexpr u32 kMoveStatusMissedMask = 0x1FD849, kMoveStatusSkippedMask = 0x801FDA49;
constexpr u32 kControlNoChecks = 0x20, kControlDamaged = 0x2000, kControlAnimated = 0x4000;
constexpr u32 kControlStolen = 0x100000, kControlEndedEarly = 0x2;
constexpr u32 kControl2Used = 0x4, kControl2Reflected = 0x8, kControl2Called = 0x10, kControl2ScriptStarted = 0x40;
// Hold effects as Battler_HeldItemEffect returns them. For the two chance items and the draining
// one, Battler_HeldItemPower gives the percentage or the divisor.
constexpr s32 kItemHangOnAtFullHP = 103, kItemHangOnByChance = 65, kItemFlinchByChance = 56, kItemDrainDealt = 88,
              kItemBoostWithRecoil = 98;
// battle_move_usability.cpp tests the same three numbers in its own ChoiceItem, so the two lists
// have to change together.
constexpr s32 kItemChoiceLockA = 55, kItemChoiceLockB = 115, kItemChoiceLockC = 125;
constexpr u32 kAbilityNoRecoil = 98;
constexpr u32 kEffectLeavesOne = 101;
constexpr u32 kMoveRage = 99, kMoveFallback = 165, kMoveLockedUnlessCalled = 369, kMoveLockedUnlessScripted = 226;
constexpr u32 kMoveFlagMirrorable = 0x10, kMoveFlagFlinches = 0x20;
constexpr u32 kTypeFire = 10;
constexpr u32 kRangeFoes = 4, kRangeAllOthers = 8;
constexpr u32 kStageMax = 12, kStatAttack = 1;
constexpr u32 kRecordSelfHits = 97;

u32 MaxBattlers(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }

const MoveTable *Move(BattleContext *ctx, u32 move) { return BattleContext_MoveRecord(ctx, move); }

// The script runs, then the controller goes to `back`.
void RunThen(BattleContext *ctx, u32 subscript, u32 back) {
  // The order of these three writes does not matter, but the caller must return without setting
  // controlState again, or the script is never reached.
  BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, subscript);
  ctx->resumeState = back;
  ctx->controlState = BCS_EXEC_SCRIPT;
}

BOOL Run(BattleContext *ctx, u32 subscript) {
  // Unlike RunThen, this names no state to go to afterwards. The TRUE tells the step walks below
  // that a script is waiting and that they must end their pass.
  PrepareSubroutineSequence(ctx, subscript);
  return TRUE;
}

// The defender can be a value past the battlers when the move has none, so this has to be asked
// before an unmasked defender indexes an array.
bool HasDefender(BattleContext *ctx) { return ctx->defender < BATTLERS_MAX; }

bool ChoiceItem(s32 effect) {
  return effect == kItemChoiceLockA || effect == kItemChoiceLockB || effect == kItemChoiceLockC;
}

// Physical or special damage taken from this action.
bool TookDamage(BattleContext *ctx, u32 b) { return ctx->actionInfo[b][1] || ctx->actionInfo[b][3]; }

bool Used(BattleContext *ctx) { return ctx->controlFlags2 & kControl2Used; }

// The defender's damage words for its attacker, physical (base 1) or
// special (base 7): damage from each attacker, the last one, and the mask.
void NoteDamage(BattleContext *ctx, u32 a, u32 d, u32 base, u32 actionWord) {
  // From base 1, words 1 to 4 are the damage by attacker, 5 the last attacker and 6 the mask; base
  // 7 uses 7 to 12 in the same way. A physical hit for 30 by battler 2 writes -30 to word 3 and 2
  // to word 5, and sets bit 4 in word 6. A later hit by the same attacker overwrites its damage
  // word.
  ctx->turnInfo[d][base + a] = (u32)ctx->damage;
  ctx->turnInfo[d][base + 4] = a;
  ctx->turnInfo[d][base + 5] |= 1u << a;
  // The action words are the pairs 1 and 2 for physical, 3 and 4 for special. TookDamage reads
  // words 1 and 3, so a nonzero damage here is what marks the battler as hit.
  ctx->actionInfo[d][actionWord] = (u32)ctx->damage;
  ctx->actionInfo[d][actionWord + 1] = a;
}

// A hit that would leave the defender without HP leaves it 1.
bool HoldAtOne(BattleContext *ctx, const BattleVren &dv) {
  // Damage is negative. With 20 HP and damage -35 the sum is -15, so the damage becomes 1 - 20 =
  // -19 and one HP remains. A sum of exactly 0 is held back too; a battler already at 1 HP gets
  // damage 0.
  if (dv.curHP + ctx->damage > 0) return false;
  ctx->damage = 1 - dv.curHP;
  return true;
}

// The substitute takes the hit: the damage dealt counts what it had left
// when it breaks, and the creature behind it loses nothing.
void HitSubstitute(BattleContext *ctx, u32 a, u32 d) {
  BattleVren &dv = ctx->battlers[d];
  // A reference into the battler's record, so the changes below are stored at once.
  s32 &hp = dv.moveEffects.substituteHP;
  // With 25 left and damage -10, the substitute keeps 15 and -10 is added to the attacker's dealt
  // total. With damage -40 it breaks: only -25 is added and shown.
  if (hp + ctx->damage > 0) {
    hp += ctx->damage;
    ctx->actionInfo[a][6] += (u32)ctx->damage;
    ctx->hpChangeShown = ctx->damage;
  } else {
    ctx->actionInfo[a][6] -= (u32)hp;
    // Without the flag the next hit of the same move reaches the creature itself.
    dv.volatileStatus &= ~kVolSubstitute;
    ctx->hpChangeShown = -hp;
    hp = 0;
  }
  // UpdateHP returns right after this, so a hit taken here leaves the damage words, the hit
  // counter and kControlDamaged alone. Later steps that ask for real damage therefore pass over
  // it.
  ctx->actionInfo[d][5] |= kActionSubstituteHit;
  ctx->scriptBattler = d;
  RunThen(ctx, kSubSubstitute, BCS_AFTER_MOVE_MESSAGE);
}

enum AfterMessage : u8 { kCritical, kOutcome, kSecondary, kEveryPass, kRage, kAbility, kFlinch };
// The two orders differ only in the outcome message, which comes second in the first row and after
// the ability in the other. afterMessageOrder picks the row.
constexpr AfterMessage kAfterMessageOrders[2][7] = {
    {kCritical, kOutcome, kSecondary, kEveryPass, kRage, kAbility, kFlinch},
    {kCritical, kSecondary, kEveryPass, kRage, kAbility, kOutcome, kFlinch},
};

// TRUE means that the step has prepared a script and the walk must stop until it has run; FALSE
// lets the walk go on at once.
BOOL AfterMessageStep(BattleSystem *sys, BattleContext *ctx, AfterMessage step) {
  u32 subscript = 0;
  switch (step) {
    case kCritical:
      return BattleControllerPlayer_CriticalMessage(sys, ctx);
    case kOutcome:
      return BattleControllerPlayer_FollowupMessage(sys, ctx);
    case kSecondary:
      // The trigger stands before the miss test, so it is called for a missed move as well; only
      // its script is held back then.
      if (BattleSystem_TriggerSecondaryEffect(sys, ctx, &subscript) == 1 && !(ctx->moveStatus & kMoveStatusMissedMask))
        return Run(ctx, subscript);
      return FALSE;
    case kEveryPass:
      return Run(ctx, kSubAfterMessage);
    case kRage:
      return BattleControllerPlayer_RageBuilding(sys, ctx);
    case kAbility:
      if (BattleSystem_TriggerAbilityOnHit(sys, ctx, &subscript) == 1) return Run(ctx, subscript);
      return FALSE;
    case kFlinch:
      return BattleControllerPlayer_CheckExtraFlinch(sys, ctx);
  }
  return FALSE;
}

// One battler whose out-of-reach move ended shows itself again.
bool Reappears(BattleContext *ctx, u32 b) {
  BattleVren &v = ctx->battlers[b];
  // Looks for a change: a bit was set in the previous mask and none is set now. A battler that is
  // still out of reach stays as it is.
  if ((v.moveEffectsMask & kSemiInvulnerable) || !(v.moveEffectsPrev & kSemiInvulnerable)) return false;
  // Clearing the previous bits makes the change count once; otherwise every later pass would show
  // the battler again.
  v.moveEffectsPrev &= ~kSemiInvulnerable;
  ctx->scriptBattler = b;
  PrepareSubroutineSequence(ctx, kSubReappear);
  return true;
}

// One step of the walk after a hit. TRUE ends the pass, and the step and index kept in the context
// let the next pass go on from there. Most steps advance before they call anything, so that a
// script they start is not started twice.
BOOL AfterEffectStep(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3, n = MaxBattlers(sys);
  u32 subscript = 0;
  switch (ctx->afterEffectStep) {
    case 0:
      // The index moves on before the test, so after a battler's script the walk resumes with the
      // next battler.
      while (ctx->afterEffectIndex < n)
        if (Reappears(ctx, ctx->afterEffectIndex++)) return TRUE;
      // Step 7 walks with the same index and needs it to start from zero.
      ctx->afterEffectStep = 1, ctx->afterEffectIndex = 0;
      return FALSE;
    case 1:
      ctx->afterEffectStep++;
      return BattleSystem_SynchronizeStatus(sys, ctx, ctx->controlState);
    case 2:
      // The step does not advance while a script comes back, so this is asked again after each
      // script until nothing more is triggered.
      subscript = BattleSystem_TriggerEffectOnSwitch(sys, ctx);
      if (subscript) return Run(ctx, subscript);
      ctx->afterEffectStep++;
      return FALSE;
    case 3:
      ctx->afterEffectStep++;
      return BattleSystem_TriggerHeldItem(sys, ctx, a);
    case 4:
      ctx->afterEffectStep++;
      // The same item check as for the attacker, left out when the move has no battler as its
      // target.
      return HasDefender(ctx) && BattleSystem_TriggerHeldItem(sys, ctx, ctx->defender);
    case 5:
      ctx->afterEffectStep++;
      return BattleSystem_TriggerHeldItemOnHit(sys, ctx, &subscript) == 1 && Run(ctx, subscript);
    case 6: {
      ctx->afterEffectStep++;
      const u32 d = ctx->defender;
      if (!HasDefender(ctx) || d == a) return FALSE;
      const BattleVren &dv = ctx->battlers[d];
      // A frozen defender thaws only if it still has HP and this action's damage reached it, not
      // its substitute, with a fire move.
      if (!(dv.status & kStatusFrozen) || !dv.curHP || !TookDamage(ctx, d) || (ctx->moveStatus & kMoveStatusAnimated) ||
          CalcCurrentMoveType(ctx) != kTypeFire)
        return FALSE;
      ctx->scriptBattler = d;
      return Run(ctx, kSubThaw);
    }
    case 7:
      while (ctx->afterEffectIndex < n) {
        // Items react in speed order, not in battler order; the masks keep both lookups inside the
        // four entries.
        const u32 b = ctx->speedOrder[ctx->afterEffectIndex++ & 3] & 3;
        if (ctx->absentMask & (1u << b)) continue;
        if (BattleSystem_TriggerHeldItemOnStatus(sys, ctx, b, &subscript) == 1) {
          ctx->scriptBattler = b;
          return Run(ctx, subscript);
        }
      }
      ctx->afterEffectStep = 8, ctx->afterEffectIndex = 0;
      return FALSE;
    default:
      // The walk is over. The step is reset for the next hit, and the TRUE is what ends the loop
      // in AfterMoveEffects.
      ctx->afterEffectStep = 0, ctx->afterEffectIndex = 0;
      ctx->controlState = BCS_LOOP_MULTI_HIT;
      return TRUE;
  }
}

// The next battler of the spread walk that the move reaches, or none.
bool NextSpreadTarget(BattleSystem *sys, BattleContext *ctx, u32 range) {
  const u32 a = ctx->attacker & 3, n = MaxBattlers(sys);
  // The lowest bit of the battler type tells the side, so two battlers are foes when these bits
  // differ.
  const u32 side = BattlerData_GetBattlerType(BattleSystem_GetBattlerData(sys, a)) & 1;
  while (ctx->spreadIndex < n) {
    // spreadIndex is already past the found battler when this returns, so the next call goes on
    // behind it and no target is hit twice.
    const u32 b = ctx->speedOrder[ctx->spreadIndex++ & 3] & 3;
    if ((ctx->absentMask & (1u << b)) || !ctx->battlers[b].curHP) continue;
    // For kRangeFoes only the other side is reached. The other spread range takes in everyone but
    // the attacker, its partner included.
    const bool reached =
        range == kRangeFoes ? (BattlerData_GetBattlerType(BattleSystem_GetBattlerData(sys, b)) & 1) != side : b != a;
    if (!reached) continue;
    // The new defender then starts from BCS_BEFORE_MOVE, so the move is run for it as a whole and
    // not just its damage.
    BattleSystem_SetupLoop(sys, ctx);
    ctx->defender = b;
    ctx->controlState = BCS_BEFORE_MOVE;
    return true;
  }
  return false;
}

}  // namespace

void BattleControllerPlayer_UseMove(BattleSystem *, BattleContext *ctx) { RunThen(ctx, kSubHit, BCS_UPDATE_HP); }

void BattleControllerPlayer_UpdateHP(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  BattleVren &dv = ctx->battlers[d];
  // The loss is the full maximum, which is enough at whatever HP the defender has. Enduring and
  // the items below can still cut it down.
  if (ctx->moveStatus & kMoveStatusOHKO) ctx->damage = -(s32)dv.maxHP;
  // The result replaces the damage, so this has to stay ahead of the zero test and of everything
  // that records the hit.
  ctx->damage = RodeReved4_CheatDamage(sys, a, d, ctx->damage, dv.curHP);
  // No damage means no hit to record: the hit counter and the damage words stay as they were, and
  // only the messages follow.
  if (ctx->damage == 0) {
    ctx->controlState = BCS_AFTER_MOVE_MESSAGE;
    return;
  }
  if (ctx->damage > 0) ErrorHandling_AssertFail();  // damage is an HP loss here
  // This covers a hit on the partner as well as one on the attacker itself.
  if (BattleSystem_GetBattlerSide(sys, a) == BattleSystem_GetBattlerSide(sys, d))
    BattleController_EmitIncrementRecord(sys, a, 0, kRecordSelfHits);
  // Set ahead of the substitute test, so the last attacker is known even when the substitute takes
  // the hit; bideDamage grows only further down.
  ctx->bideAttacker[d] = a;
  if (dv.volatileStatus & kVolSubstitute) {
    HitSubstitute(ctx, a, d);
    return;
  }
  const MoveTable *move = Move(ctx, ctx->moveCurrent);
  // The result is ignored, so leaving 1 HP this way sets no status bit and counts as neither
  // enduring nor hanging on.
  if (move->effect == kEffectLeavesOne) HoldAtOne(ctx, dv);
  // Enduring goes before the items: their test is skipped then, and no random number is drawn for
  // them.
  const bool enduring = ctx->turnInfo[d][0] & kTurnEnduring;
  if (!enduring) {
    const s32 item = Battler_HeldItemEffect(ctx, d);
    // With a power of 10, draws 0 to 9 out of 0 to 99 succeed. The flag is set even if the hit
    // would not knock the battler out; whether it matters is decided below.
    if ((item == kItemHangOnByChance && (s32)(BattleSystem_RandNext(sys) % 100) < Battler_HeldItemPower(ctx, d, 0)) ||
        (item == kItemHangOnAtFullHP && dv.curHP == (s32)dv.maxHP))
      ctx->actionInfo[d][0] |= kActionHangsOn;
  }
  // HoldAtOne is true only if it had to cut the damage, so a survivable hit gets no status bit. A
  // move that leaves one HP was cut already and gets none either.
  if ((enduring || (ctx->actionInfo[d][0] & kActionHangsOn)) && HoldAtOne(ctx, dv))
    ctx->moveStatus |= enduring ? kMoveStatusEndured : kMoveStatusHungOn;
  ctx->bideDamage[d] += ctx->damage;
  // The counter stops at 255 and does not start over.
  if (dv.timesHit != 255) dv.timesHit++;
  // Class 0 is physical and class 1 special; other classes leave no entry in these words.
  if (move->moveClass == 0)
    NoteDamage(ctx, a, d, 1, 1);
  else if (move->moveClass == 1)
    NoteDamage(ctx, a, d, 7, 3);
  // The total counts no more than the HP that was there: damage -80 against 50 HP adds -50, while
  // -30 adds -30. The sum stays negative, and the draining item later turns it round.
  ctx->actionInfo[a][6] += (u32)(ctx->damage < -dv.curHP ? -dv.curHP : ctx->damage);
  // Words 13 and 14 hold the last damage and its attacker, whichever class the move has.
  ctx->turnInfo[d][13] = (u32)ctx->damage;
  ctx->turnInfo[d][14] = a;
  ctx->scriptBattler = d;
  ctx->hpChange = ctx->damage;
  RunThen(ctx, kSubUpdateHP, BCS_AFTER_MOVE_MESSAGE);
  // Set only for a hit on the creature itself. The draining item and the recoil in
  // TriggerAfterMoveHitEffects depend on it.
  ctx->controlFlags |= kControlDamaged;
}

void BattleControllerPlayer_AfterMoveMessage(BattleSystem *sys, BattleContext *ctx) {
  // An order of 2 or more skips all seven steps and goes straight to the effects.
  if (ctx->afterMessageOrder < 2) {
    const AfterMessage *order = kAfterMessageOrders[ctx->afterMessageOrder];
    // The step is counted up before it runs, so when a script has ended the pass, the next one
    // begins with the following step.
    while (ctx->afterMessageStep < 7)
      if (AfterMessageStep(sys, ctx, order[ctx->afterMessageStep++])) return;
  }
  ctx->afterMessageStep = 0;
  ctx->controlState = BCS_AFTER_MOVE_EFFECTS;
}

BOOL BattleControllerPlayer_CriticalMessage(BattleSystem *, BattleContext *ctx) { return Run(ctx, kSubCritical); }

// Shown once a multi-hit move is through its hits (or a battler fainted).
BOOL BattleControllerPlayer_FollowupMessage(BattleSystem *, BattleContext *ctx) {
  if (!ctx->moveStatus) return FALSE;
  // hitsLeft is lowered only later, in LoopMultiHit, so 1 means the last hit. A move of three hits
  // stays quiet at 3 and 2 and reports at 1, unless a battler fainted or the animated bit is set.
  if (ctx->hitCount && ctx->faintedBattler == BATTLE_NO_BATTLER && ctx->hitsLeft != 1 &&
      !(ctx->moveStatus & kMoveStatusAnimated))
    return FALSE;
  return Run(ctx, kSubOutcome);
}

BOOL BattleControllerPlayer_RageBuilding(BattleSystem *, BattleContext *ctx) {
  const u32 d = ctx->defender;
  if (!HasDefender(ctx) || d == ctx->attacker) return FALSE;
  BattleVren &dv = ctx->battlers[d];
  // At stage 12 there is nothing left to raise, so neither the stage nor the script follows.
  if (!(dv.volatileStatus & kVolRage) || !dv.curHP || !TookDamage(ctx, d) || (ctx->moveStatus & kMoveStatusAnimated) ||
      dv.statStages[kStatAttack] >= (s8)kStageMax)
    return FALSE;
  dv.statStages[kStatAttack]++;
  return Run(ctx, kSubRage);
}

BOOL BattleControllerPlayer_CheckExtraFlinch(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3, d = ctx->defender;
  if (Battler_HeldItemEffect(ctx, a) != kItemFlinchByChance || !HasDefender(ctx) ||
      (ctx->moveStatus & kMoveStatusSkippedMask) || !TookDamage(ctx, d))
    return FALSE;
  // The draw comes before the move's flag and the defender's HP are looked at. Moving it behind
  // them would change how many random numbers a battle uses.
  if ((s32)(BattleSystem_RandNext(sys) % 100) >= Battler_HeldItemPower(ctx, a, 0)) return FALSE;
  if (!(Move(ctx, ctx->moveCurrent)->flags & kMoveFlagFlinches) || !ctx->battlers[d].curHP) return FALSE;
  ctx->effectTarget = d;
  ctx->effectKind = 2;
  return Run(ctx, kSubFlinch);
}

void BattleControllerPlayer_AfterMoveEffects(BattleSystem *sys, BattleContext *ctx) {
  // This ends because each step either returns TRUE or moves on, and the last one always returns
  // TRUE.
  while (!AfterEffectStep(sys, ctx)) {
  }
}

void BattleControllerPlayer_LoopMultiHit(BattleSystem *sys, BattleContext *ctx) {
  // A hitCount of 0 marks a move that is not multi-hit.
  if (!ctx->hitCount) {
    ctx->controlState = BCS_LOOP_WHILE_FAINTED;
    return;
  }
  BattleController_EmitClearMessageBox(sys);
  const bool awake = !(ctx->battlers[ctx->attacker & 3].status & kStatusSleep);
  const bool goOn = ctx->faintedBattler == BATTLE_NO_BATTLER && awake && !(ctx->moveStatus & kMoveStatusAnimated);
  if (!goOn) {
    // The current hit has not been taken off hitsLeft yet. With hitCount 5 and hitsLeft 3, two
    // hits came before this one: a faint or sleep adds the current one and shows 3, while the
    // animated bit alone shows 2.
    ctx->scriptNumber =
        (u32)(ctx->hitCount - ctx->hitsLeft) + (ctx->faintedBattler == BATTLE_NO_BATTLER && awake ? 0 : 1);
    RunThen(ctx, kSubHitCount, BCS_LOOP_WHILE_FAINTED);
    return;
  }
  if (--ctx->hitsLeft == 0) {
    ctx->scriptNumber = ctx->hitCount;
    RunThen(ctx, kSubHitCount, BCS_LOOP_WHILE_FAINTED);
    return;
  }
  ctx->loopHit = 1;
  BattleSystem_SetupLoop(sys, ctx);
  ctx->controlFlags &= ~kControlAnimated;
  ctx->checkSkip = ctx->loopCheckSkip;
  // RunThen does not fit here, since the move's own script is loaded and not a subscript. It runs
  // again from its start for each further hit.
  BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_MOVES, ctx->moveCurrent);
  ctx->resumeState = BCS_TRY_MOVE;
  ctx->controlState = BCS_EXEC_SCRIPT;
}

void BattleControllerPlayer_LoopSpreadMoves(BattleSystem *sys, BattleContext *ctx) {
  if (ctx->controlFlags2 & kControl2Reflected) {
    // The flag is cleared so that the places are changed back once. This comes before
    // UpdateFlagsWhenHit, which files the move under both attacker and defender.
    ctx->controlFlags2 &= ~kControl2Reflected;
    ctx->defender = ctx->attacker;
    ctx->attacker = ctx->reflectedAttacker;
  }
  BattleControllerPlayer_UpdateFlagsWhenHit(sys, ctx);
  const u32 range = Move(ctx, ctx->moveCurrent)->range;
  // The flags above are updated for every target, also for moves that reach just one; those go on
  // to the fainting step directly.
  if (!(ctx->controlFlags & kControlEndedEarly) && (range == kRangeFoes || range == kRangeAllOthers) &&
      ctx->spreadIndex < MaxBattlers(sys)) {
    ctx->checkSkip = 13;
    BattleController_EmitClearMessageBox(sys);
    NextSpreadTarget(sys, ctx, range);  // none left: the next call ends the walk
    return;
  }
  ctx->controlState = BCS_FAINT_AFTER_SELFDESTRUCT;
}

void BattleControllerPlayer_TriggerAfterHitEffects(BattleSystem *sys, BattleContext *ctx) {
  // On TRUE a script or a faint is being handled and the state is left to that; this is then
  // called again until no step is left.
  if (!BattleControllerPlayer_TriggerAfterMoveHitEffects(sys, ctx)) ctx->controlState = BCS_UPDATE_MOVE_BUFFERS;
}

BOOL BattleControllerPlayer_TriggerAfterMoveHitEffects(BattleSystem *sys, BattleContext *ctx) {
  if (BattleControllerPlayer_AnyFainted(ctx, ctx->controlState, ctx->controlState, 1)) return TRUE;
  const u32 a = ctx->attacker & 3;
  BattleVren &av = ctx->battlers[a];
  // Despite its name this says nothing of HP: it is true when the move was not called by another
  // and did damage to a creature itself.
  const bool healthy = !(ctx->controlFlags2 & kControl2Called) && (ctx->controlFlags & kControlDamaged);
  // Steps with nothing to do fall through to the next in the same call. The stored step matters
  // only after a script, when the call is repeated.
  switch (ctx->afterHitStep) {
    case 0:
      ctx->afterHitStep++;
      // Using any other move ends the rage.
      if ((av.volatileStatus & kVolRage) && ctx->moveCurrent != kMoveRage) av.volatileStatus &= ~kVolRage;
      [[fallthrough]];
    case 1:
      ctx->afterHitStep++;
      if (HasDefender(ctx) && Battler_HeldItemEffect(ctx, a) == kItemDrainDealt && healthy && ctx->actionInfo[a][6] &&
          a != ctx->defender && av.curHP < (s32)av.maxHP && av.curHP > 0) {
        // The dealt total is negative, so the sign is turned to make a gain: -80 with an item
        // power of 8 asks for 80 / 8 = 10 HP.
        ctx->hpChange = BattleSystem_Divide(-(s32)ctx->actionInfo[a][6], Battler_HeldItemPower(ctx, a, 0));
        ctx->scriptBattler = a;
        return Run(ctx, kSubDrainHeal);
      }
      [[fallthrough]];
    case 2:
      ctx->afterHitStep++;
      if (Battler_HeldItemEffect(ctx, a) == kItemBoostWithRecoil && Battler_Ability(ctx, a) != kAbilityNoRecoil &&
          healthy && Move(ctx, ctx->moveCurrent)->moveClass != 2 && av.curHP) {
        // A tenth of the maximum as a loss: 200 HP gives -20. Moves of class 2 cost nothing.
        ctx->hpChange = BattleSystem_Divide(-(s32)av.maxHP, 10);
        ctx->scriptBattler = a;
        return Run(ctx, kSubRecoil);
      }
      [[fallthrough]];
    default:
      ctx->afterHitStep = 0, ctx->afterHitIndex = 0;
      return FALSE;
  }
}

void BattleControllerPlayer_UpdateMoveBuffers(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3;
  BattleVren &av = ctx->battlers[a];
  if ((ctx->controlFlags & kControlNoChecks) || Used(ctx)) {
    if (!ChoiceItem(Battler_HeldItemEffect(ctx, a))) {
      av.moveEffects.choiceLockedMove = 0;
    } else if (!(ctx->moveChosen == kMoveFallback ||
                 (ctx->moveChosen == kMoveLockedUnlessCalled && (ctx->controlFlags2 & kControl2Called)) ||
                 (ctx->moveChosen == kMoveLockedUnlessScripted && (ctx->controlFlags2 & kControl2ScriptStarted)))) {
      av.moveEffects.choiceLockedMove = (u16)ctx->moveChosen;
    }
  }
  // A stolen move leaves these memories as they were.
  if (!(ctx->controlFlags & kControlStolen)) {
    ctx->moveUsedLast[a] = (u16)(Used(ctx) ? ctx->moveCurrent : 0);
    ctx->moveLastInBattle = Used(ctx) ? ctx->moveChosen : 0;
    // This one asks whether the move's script started, not whether the move was used. The torment
    // test in CheckInvalidMoves compares against it.
    ctx->movePrevious[a] = (u16)((ctx->controlFlags2 & kControl2ScriptStarted) ? ctx->moveChosen : 0);
  }
  // Kept from before when the move was not used; it is not reset to 0 like the ones above.
  if (Used(ctx)) ctx->sketchMove[a] = (u16)ctx->moveChosen;
  BattleControllerPlayer_UpdateFlagsWhenHit(sys, ctx);
  BattleSystem_VerifyMetronomeCount(sys, ctx);
  ctx->controlState = BCS_MOVE_END;
}

void BattleControllerPlayer_UpdateFlagsWhenHit(BattleSystem *, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3, d = ctx->defender;
  const bool stolen = ctx->controlFlags & kControlStolen;
  if (!HasDefender(ctx)) return;
  // Mirrored moves are remembered per defender and also per attacker, and always as the picked
  // move.
  if ((Move(ctx, ctx->moveChosen)->flags & kMoveFlagMirrorable) && !stolen && Used(ctx)) {
    ctx->mirrorMove[d] = (u16)ctx->moveChosen;
    ctx->mirrorMoveBy[d][a] = (u16)ctx->moveChosen;
  }
  // A defender that no longer holds one of the choice items is freed from its lock, even when the
  // move was stolen.
  if (((ctx->controlFlags & kControlNoChecks) || Used(ctx)) && !ChoiceItem(Battler_HeldItemEffect(ctx, d)))
    ctx->battlers[d].moveEffects.choiceLockedMove = 0;
  if (stolen) return;
  const u32 type = CalcCurrentMoveType(ctx);
  if (Used(ctx)) {
    ctx->moveHitBy[d] = (u16)ctx->moveCurrent, ctx->battlerHitBy[d] = (u16)a, ctx->moveHitByType[d] = (u16)type;
    ctx->moveLastInBattle = ctx->moveChosen;
  } else {
    // A move that was not used wipes the entry, so an older hit is not taken for a current one.
    ctx->moveHitBy[d] = 0, ctx->battlerHitBy[d] = BATTLE_NO_BATTLER, ctx->moveHitByType[d] = 0;
    ctx->moveLastInBattle = 0;
  }
  const u32 range = Move(ctx, ctx->moveCurrent)->range;
  bool aimed = true;  // at a battler, not at a side, the field or itself
  // Ranges are compared as whole values, not as bits; the six listed here mean that no single
  // battler was aimed at.
  for (u32 r : {16u, 32u, 64u, 128u, 256u, 512u}) aimed = aimed && range != r;
  // This second set asks for a started script and no skipped bit, so it can be empty although the
  // first set above was filled.
  if ((ctx->controlFlags2 & kControl2ScriptStarted) && !(ctx->moveStatus & kMoveStatusSkippedMask) && aimed) {
    ctx->moveTargetedBy[d] = (u16)ctx->moveCurrent, ctx->battlerTargetedBy[d] = (u16)a;
    ctx->moveTargetedByType[d] = (u16)type;
  } else {
    ctx->moveTargetedBy[d] = 0, ctx->battlerTargetedBy[d] = BATTLE_NO_BATTLER, ctx->moveTargetedByType[d] = 0;
  }
}

BOOL BattleControllerPlayer_ToggleSemiInvulnVrens(BattleSystem *sys, BattleContext *ctx) {
  // Like step 0 of the after-effects but with an index of its own. TRUE is returned once per
  // battler shown, and the caller has to call again until it gets FALSE.
  while (ctx->semiInvulnIndex < MaxBattlers(sys))
    if (Reappears(ctx, ctx->semiInvulnIndex++)) return TRUE;
  ctx->semiInvulnIndex = 0;
  return FALSE;
}

void BattleControllerPlayer_ClearFlags(BattleSystem *sys, BattleContext *ctx) {
  for (u32 b = 0; b < MaxBattlers(sys); b++) {
    // The bits collected in volatileClear are taken away once, then the list is emptied for the
    // next use.
    ctx->battlers[b].volatileStatus &= ~ctx->volatileClear[b];
    ctx->volatileClear[b] = 0;
  }
  // Only the move entries of the attacker are reset; the battler and type stored beside them stay.
  ctx->moveHitBy[ctx->attacker & 3] = 0;
  ctx->moveTargetedBy[ctx->attacker & 3] = 0;
}

}  // namespace QZ_NS
