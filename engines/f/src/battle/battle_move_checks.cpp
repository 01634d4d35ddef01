// The move checks before the hit (controller states 13 and 22-25). A check
// with something to show starts a subscript and names the state to come
// back to; multi-step checks keep their step in the context and are
// re-entered after each script.
#include "f/battle_move_checks.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_damage.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/move_table.h"
#include "f/player.h"

namespace QZ_NS {

// Accuracy by the combined stage 0..12: numerator, denominator.
QZ_MACHDATA static u8 HitRateByStage[BATTLE_HIT_RATE_STAGES][2];
// The row is picked in CheckMoveHitAccuracy, where unchanged accuracy and evasion give row 6. The
// stage is clamped to 0..12 before the lookup, so the table needs those 13 rows and no denominator
// may be zero.
QZ_ASSET(QZ_GAME_CODE, "battle_move_checks_HitRateByStage", HitRateByStage, "u8")

namespace {

enum : u32 {
  kMoveCurse = 174,
  kMoveSleepTalk = 214,
  kMoveSnore = 173,
  kMoveRage = 99,
  kMoveBide = 117,
  kMoveSpite = 286,
  kMoveAlwaysTypeChecked = 86,
};
enum : u32 {
  kAbilityCompoundEyes = 14,
  kAbilityInsomnia = 15,
  kAbilitySandVeil = 8,
  kAbilitySoundproof = 43,
  kAbilityPressure = 46,
  kAbilityEarlyBird = 48,
  kAbilityHustle = 55,
  kAbilityVitalSpirit = 72,
  kAbilityTangledFeet = 77,
  kAbilitySnowCloak = 81,
  kAbilityMagicGuard = 98,
  kAbilityNoGuard = 99,
};
enum : s32 {
  kHoldLowersAccuracy = 48,
  kHoldRaisesAccuracy = 93,
  kHoldKeepsDefender = 99,
  kHoldAccuracyAfterFoe = 104,
};
// These masks belong to three different words: kStatus to status, kVol to volatileStatus and kMef
// to moveEffectsMask. Some are counters and not flags: sleep and confusion count in the low three
// bits, Bide counts in two bits in steps of 0x100, and infatuation holds one bit per battler from
// bit 16.
enum : u32 {
  kStatusSleep = 0x7,
  kStatusFreeze = 0x20,
  kStatusParalysis = 0x40,
  kVolConfusion = 0x7,
  kVolFlinch = 0x8,
  kVolUproar = 0x70,
  kVolBide = 0x300,
  kVolRampage = 0xC00,
  kVolMoveLocked = 0x1000,
  kVolInfatuation = 0xF0000,
  kVolRecharge = 0x400000,
  kVolRage = 0x800000,
  kVolUntilNextMove = 0x2000000,
  kVolForesight = 0x20000000,
  kMefLockOn = 0x18,
  kMefInAir = 0x40,
  kMefUnderground = 0x80,
  kMefGrudge = 0x4000,
  kMefUnderwater = 0x40000,
  kMefMiracleEye = 0x400000,
  kMefVanished = 0x20000000,
};
// Selectors for BattleVren_Get and BattleVren_Set, not bit masks.
enum : u32 {
  kBvpEncoreTurns = 62,
  kBvpTauntTurns = 64,
  kBvpLockOnTarget = 74,
  kBvpAccuracyBerry = 84,
};
// Bits of controlFlags, except kControl2MoveScript, which goes into controlFlags2.
enum : u32 {
  kControlSelfHit = 0x2,
  kControlHitsInAir = 0x4,
  kControlHitsUnderground = 0x8,
  kControlHitsUnderwater = 0x10,
  kControlSureHit = 0x20,
  kControlExecutingTurn = 0x200,
  kControlNoAccuracy = 0x400,
  kControlNoEffectiveness = 0x8000,
  kControlReflected = 0x100000,
  kControlHitsVanished = 0x80000,
  kControl2MoveScript = 0x40,
};
// Bits of checkSkip, each passing over one step. Obedience, disruption, PP and stealing are steps
// of BeforeMove; accuracy, overrides, type chart and immunity are steps of TryMove.
enum : u32 {
  kSkipObedience = 0x1,
  kSkipTypeChart = 0x2,
  kSkipDisruption = 0x4,
  kSkipPP = 0x8,
  kSkipImmunity = 0x10,
  kSkipAccuracy = 0x20,
  kSkipOverrides = 0x40,
  kSkipStealing = 0x80,
};
// Bits of turnInfo[battler][0]. Magic Coat and Snatch are cleared as soon as they catch a move, so
// each use catches one.
enum : u32 {
  kTurnMustStruggle = 0x1,
  kTurnPPPaid = 0x2,
  kTurnProtecting = 0x4,
  kTurnMagicCoat = 0x10,
  kTurnSnatch = 0x20,
};
// Masks over moveStatus. kFailedOrDone is kDidNotLand plus kStopped and bit 0x200, so a move that
// Stop has ended counts as failed there but is not covered by kDidNotLand.
constexpr u32 kFailedOrDone = 0x801FDA49, kDidNotLand = 0x1FD849, kStopped = 0x80000000u;
constexpr u32 kFieldUproar = 0xF00, kGravity = 0x7000;
// Ranges are compared for equality here and not tested as bits.
constexpr u32 kRangeBothFoes = 4, kRangeAllOthers = 8, kRangeSelf = 16, kRangeUserSide = 32, kRangeOthersSide = 64,
              kRangeFoesField = 128, kRangeField = 256, kRangeSomeone = 512;
constexpr u32 kMoveFlagProtectable = 0x2, kMoveFlagMagicCoat = 0x4, kMoveFlagSnatch = 0x8;
constexpr u32 kSubscriptArchive = 1;
constexpr u32 kStatusReachesAnywhere = 0x400;

BattleVren &Vren(BattleContext *ctx, u32 battler) { return ctx->battlers[battler & 3]; }

// The subscript runs, then the controller goes to `back`.
void Subscript(BattleContext *ctx, u32 subscript, u32 back) {
  // Only one script and one return state are held, so a caller has to return to the controller
  // after this; a second call in the same pass would replace the first.
  BattleSystem_LoadScript(ctx, kSubscriptArchive, subscript);
  ctx->resumeState = back;
  ctx->controlState = BCS_EXEC_SCRIPT;
}

// A check that ends the move: its script, then the move's end, marked as
// failed before anything landed.
void Stop(BattleContext *ctx, u32 subscript) {
  Subscript(ctx, subscript, BCS_UPDATE_MOVE_BUFFERS);
  ctx->controlFlags |= kControlSelfHit;
  ctx->moveStatus |= kStopped;
}

// For checks that let the move go on: BeforeMove is entered again after the script and picks up
// from the steps kept in the context.
void Show(BattleContext *ctx, u32 subscript) { Subscript(ctx, subscript, BCS_BEFORE_MOVE); }

// Move 1 (or 165 in confusion) at power 40 against itself.
s32 SelfHit(BattleSystem *sys, BattleContext *ctx, u32 move) {
  const u8 a = (u8)ctx->attacker;
  // The damage comes back negated, as both callers store it in hpChange.
  return -BattleSystem_CalcDamageVariance(sys, ctx, BattleSystem_CalcMoveDamage(sys, ctx, move, 0, 0, 40, 0, a, a, 1));
}

// Integer division drops the fraction, so 95 scaled by 130/100 gives 123. Chained calls round down
// each time, which makes their order part of the result.
u16 Scale(u16 value, u32 numerator, u32 denominator) { return (u16)((s32)value * (s32)numerator / (s32)denominator); }

// Keeps the move that was chosen, not the one being carried out, and clears moveUsedLast. The
// index is not masked here, so callers pass a battler already cut to 0..3.
void RememberMove(BattleContext *ctx, u32 attacker) {
  ctx->moveUsedLast[attacker] = 0;
  ctx->movePrevious[attacker] = (u16)ctx->moveChosen;
  ctx->moveLastInBattle = ctx->moveChosen;
}

// The type chart's step of state 23.
void CheckTypeChart(BattleSystem *sys, BattleContext *ctx) {
  const MoveTable *m = BattleContext_MoveRecord(ctx, ctx->moveCurrent);
  // Moves on the user or its side, moves without power and moves under either control flag skip
  // the chart. Move 86 is looked up whatever its range, power or flags, so that an immune type can
  // still stop it.
  if (ctx->moveCurrent != kMoveAlwaysTypeChecked &&
      (m->range == kRangeSelf || m->range == kRangeUserSide || m->power == 0 ||
       (ctx->controlFlags & (kControlNoEffectiveness | kControlSureHit))))
    return;
  ctx->damage = BattleSystem_ApplyTypeChart(sys, ctx, ctx->moveCurrent, ctx->moveType, ctx->attacker, ctx->defender,
                                            ctx->damage, &ctx->moveStatus);
  if (ctx->moveStatus & MOVE_STATUS_INEFFECTIVE) ctx->moveFailFlags[ctx->attacker & 3] |= 0x2;
}

}  // namespace

u32 CalcMoveType(BattleContext *ctx, u32 battler, u32 move) {
  // Normalize comes before the override in moveType. A moveType of 0 means no override, and the
  // type from the move table is used.
  if (Battler_Ability(ctx, battler) == ABILITY_NORMALIZE) return TYPE_NORMAL;
  if (ctx->moveType) return ctx->moveType;
  return BattleContext_MoveRecord(ctx, move)->type;
}

u32 CalcCurrentMoveType(BattleContext *ctx) { return CalcMoveType(ctx, ctx->attacker, ctx->moveCurrent); }

// Settles the attacker, the move and the target for this action, then hands over to BeforeMove.
// The sources are tried in order: Struggle, an encored move, the slot the battler picked, and last
// the move it is locked into.
void BattleControllerPlayer_FightCommand(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->actionOrder[ctx->actionIndex & 3] & 3;
  ctx->attacker = a;
  BattleVren &v = ctx->battlers[a];
  const u32 encoredSlot = v.moveEffects.encoredSlot & 3;
  BOOL randomTarget = FALSE;
  if (ctx->turnInfo[a][0] & kTurnMustStruggle) {
    // randomTarget is set where the move may not be the one the target was picked for, so
    // BattleSystem_Defender is told not to rely on that pick.
    ctx->moveChosen = MOVE_STRUGGLE, randomTarget = TRUE;
  } else if (v.moveEffects.encoredMove && v.moveEffects.encoredMove == v.moves[encoredSlot]) {
    ctx->moveChosen = v.moveEffects.encoredMove, randomTarget = TRUE;
  } else if (v.moveEffects.encoredMove) {
    // The encored slot now holds another move. That move is still used this time, but the encore
    // ends: move, slot and turn count are all cleared.
    ctx->moveChosen = v.moves[encoredSlot];
    v.moveEffects.encoredMove = 0, v.moveEffects.encoredSlot = 0;
    const u8 none = 0;
    BattleVren_Set(ctx, a, kBvpEncoreTurns, &none);
    randomTarget = TRUE;
  } else if (Battler_CanPickCommand(ctx, a)) {
    ctx->moveChosen = v.moves[ctx->chosenSlot[a] & 3];
    randomTarget = ctx->moveChosen != ctx->chosenMove[a];
  } else {
    ctx->moveChosen = ctx->lockedMove[a];
  }
  // Both start out equal. They differ once one move calls another, and the checks below depend on
  // which of the two they read.
  ctx->moveCurrent = ctx->moveChosen;
  ctx->defender = BattleSystem_Defender(sys, ctx, a, ctx->moveChosen, randomTarget, 0);
  BattleController_EmitClearMessageBox(sys);
  ctx->controlState = BCS_BEFORE_MOVE;
}

void BattleControllerPlayer_LoadQuickClawCheck(BattleSystem *, BattleContext *ctx) { Show(ctx, 278); }

// Runs the checks in a fixed order until one starts a script. The step is advanced before its case
// runs, so the next call goes on with the following check. TRUE means a script is waiting and the
// caller must return; FALSE means every check has passed.
BOOL BattleControllerPlayer_CheckStatusDisruption(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3;
  BattleVren &v = ctx->battlers[a];
  const u32 ability = Battler_Ability(ctx, a);
  const MoveTable *m = BattleContext_MoveRecord(ctx, ctx->moveCurrent);
  const bool thawingMove = m->effect == 125 || m->effect == 253;
  bool started = false;
  while (!started) {
    switch (ctx->disruptionStep++) {
      case 0:
        // Both marks last only until the battler's next move, so they go first, before a later
        // check can end the move.
        v.volatileStatus &= ~kVolUntilNextMove;
        v.moveEffectsMask &= ~kMefGrudge;
        break;
      case 1: {
        if (!(v.status & kStatusSleep)) break;
        // An uproar wakes the sleeper whatever its counter says, unless it has Soundproof. The
        // script returns to BeforeMove, so the move still goes ahead this turn.
        if ((ctx->fieldFlags & kFieldUproar) && ability != kAbilitySoundproof) {
          v.status &= ~kStatusSleep;
          ctx->scriptBattler = a;
          Show(ctx, 19), started = true;
          break;
        }
        // A move called by Sleep Talk passes through here a second time in the same turn. Leaving
        // now keeps the sleep counter from dropping twice.
        if (ctx->moveChosen == kMoveSleepTalk && ctx->moveCurrent != kMoveSleepTalk) break;
        const u32 drop = ability == kAbilityEarlyBird ? 2 : 1, turns = v.status & kStatusSleep;
        // The counter stops at 0 instead of wrapping: 3 turns become 2, or 1 with Early Bird, and
        // 1 turn with a drop of 2 becomes 0. At 0 the battler wakes and moves at once.
        v.status = (v.status & ~kStatusSleep) | (turns > drop ? turns - drop : 0);
        if (!(v.status & kStatusSleep)) {
          ctx->scriptBattler = a;
          Show(ctx, 19), started = true;
        } else if (ctx->moveCurrent != kMoveSnore && ctx->moveChosen != kMoveSleepTalk) {
          Subscript(ctx, 20, BCS_UPDATE_MOVE_BUFFERS), started = true;
        }
        break;
      }
      case 2:
        if (!(v.status & kStatusFreeze)) break;
        // One chance in five to thaw. A thawing move goes on even when the roll fails, and case 15
        // shows its message later.
        if (BattleSystem_RandNext(sys) % 5 == 0) {
          v.status &= ~kStatusFreeze;
          Show(ctx, 29), started = true;
        } else if (!thawingMove) {
          Stop(ctx, 28), started = true;
        }
        break;
      case 3:
        if (Battler_CheckTruant(ctx, a)) Stop(ctx, 191), started = true;
        break;
      case 4:
        if (v.volatileStatus & kVolRecharge) {
          // Cleared as it is used, so the recharge costs one move only.
          v.volatileStatus &= ~kVolRecharge;
          Stop(ctx, 65), started = true;
        }
        break;
      case 5:
        if (v.volatileStatus & kVolFlinch) {
          v.volatileStatus &= ~kVolFlinch;
          // moveFailFlags records why the move was lost, one bit per cause: here 0x40 for a
          // flinch. Sleep, freeze, Truant and recharge record nothing.
          ctx->moveFailFlags[a] |= 0x40;
          Stop(ctx, 15), started = true;
        }
        break;
      case 6:
        // Compares the chosen move, while Imprison, gravity and Heal Block below test the current
        // one. A disabledMove of 0 means nothing is disabled.
        if (v.moveEffects.disabledMove && v.moveEffects.disabledMove == ctx->moveChosen) {
          ctx->moveFailFlags[a] |= 0x10;
          Stop(ctx, 71), started = true;
        }
        break;
      case 7:
        if (BattleVren_Get(ctx, a, kBvpTauntTurns, nullptr) && m->power == 0) {
          ctx->moveFailFlags[a] |= 0x20;
          Stop(ctx, 133), started = true;
        }
        break;
      case 8:
        if (Move_Imprisoned(sys, ctx, a, ctx->moveCurrent)) {
          ctx->moveFailFlags[a] |= 0x4;
          Stop(ctx, 144), started = true;
        }
        break;
      case 9:
        if (Move_FailsInHighGravity(sys, ctx, a, ctx->moveCurrent)) {
          ctx->moveFailFlags[a] |= 0x100;
          Stop(ctx, 157), started = true;
        }
        break;
      case 10:
        if (Move_HealBlocked(sys, ctx, a, ctx->moveCurrent)) {
          ctx->moveFailFlags[a] |= 0x200;
          Stop(ctx, 174), started = true;
        }
        break;
      case 11:
        if (!(v.volatileStatus & kVolConfusion)) break;
        // The counter sits in the lowest bits and is known to be above 0, so a plain decrement
        // cannot borrow from the other flags. At 0 the confusion ends and the move goes on;
        // otherwise half of the rolls still let it through.
        v.volatileStatus--;
        if (!(v.volatileStatus & kVolConfusion)) {
          Show(ctx, 40), started = true;
        } else if (BattleSystem_RandNext(sys) & 1) {
          Show(ctx, 38), started = true;
        } else {
          ctx->moveFailFlags[a] |= 0x80;
          // The battler becomes its own target before the damage is worked out. The return state
          // differs from Stop's because HP is lost here, so the two status marks are set by hand.
          ctx->defender = ctx->scriptBattler = a;
          ctx->hpChange = SelfHit(sys, ctx, MOVE_STRUGGLE);
          Subscript(ctx, 39, BCS_LOOP_WHILE_FAINTED);
          ctx->controlFlags |= kControlSelfHit;
          ctx->moveStatus |= kStopped;
          started = true;
        }
        break;
      case 12:
        // One chance in four. The roll comes last in the condition, so a battler that is not
        // paralysed draws no random number; moving it forward would shift all later rolls.
        if ((v.status & kStatusParalysis) && ability != kAbilityMagicGuard && (BattleSystem_RandNext(sys) & 3) == 0) {
          ctx->moveFailFlags[a] |= 0x1;
          Stop(ctx, 32), started = true;
        }
        break;
      case 13: {
        const u32 with = (v.volatileStatus & kVolInfatuation) >> 16;
        if (!with) break;
        // The lowest set bit names the battler: 0x40000 shifts down to 4, which is battler 2.
        ctx->scriptBattler = with & 1 ? 0 : with & 2 ? 1 : with & 4 ? 2 : 3;
        if (BattleSystem_RandNext(sys) & 1) {
          Show(ctx, 107), started = true;
        } else {
          ctx->moveFailFlags[a] |= 0x8;
          Stop(ctx, 108), started = true;
        }
        break;
      }
      case 14:
        if (!(v.volatileStatus & kVolBide)) break;
        // Counts down in bits 8 and 9: 0x200 becomes 0x100 and the battler keeps storing, then
        // 0x100 becomes 0 and it lets go. A script starts on every path from here.
        v.volatileStatus -= 0x100;
        started = true;
        if (!(v.volatileStatus & kVolBide) && ctx->bideDamage[a]) {
          // Stored damage of 35 is returned as 70, at the battler recorded in bideAttacker, or at
          // a random opponent if that one has no HP left.
          ctx->damage = ctx->bideDamage[a] * 2;
          const u32 by = ctx->bideAttacker[a] & 3;
          ctx->defender = ctx->battlers[by].curHP ? by : BattleSystem_RandomOpponent(sys, ctx, a);
          if (!Vren(ctx, ctx->defender).curHP) {
            Subscript(ctx, 282, BCS_UPDATE_MOVE_BUFFERS);
            // Leaves the switch, so that Show(36) does not replace the script just loaded.
            break;
          }
        }
        Show(ctx, 36);
        break;
      case 15:
        // Stands last so that the thaw is shown only when no other check has stopped the move. The
        // status bit is not cleared here.
        if ((v.status & kStatusFreeze) && thawingMove) Show(ctx, 30), started = true;
        break;
      default:
        // Reset here so that the next move starts again from case 0.
        ctx->disruptionStep = 0;
        BattleVren_CopyToParty(sys, ctx, a);
        return FALSE;
    }
  }
  // The checks change status in the battle copy, so it is written back to the party on this exit
  // as well as on the one above.
  BattleVren_CopyToParty(sys, ctx, a);
  return TRUE;
}

// Returns 0 when the battler obeys, 1 when it loses the move, 2 when it uses another move and 3
// when it hits itself. The subscript is set only for results above 0, and BeforeMove chooses the
// return state from the result.
int BattleControllerPlayer_CheckObedience(BattleSystem *sys, BattleContext *ctx, u32 *subscript) {
  const u32 a = ctx->attacker & 3;
  BattleVren &v = ctx->battlers[a];
  const u32 type = BattleSystem_GetBattleType(sys);
  if (type & (BT_LINK | BT_FACILITY)) return 0;
  if (BattleSystem_GetBattlerSide(sys, a)) return 0;
  if ((type & BT_AI_PARTNER) && BattleSystem_GetBattlerType(sys, a) == BTR_PLAYER_SLOT_2) return 0;
  if (BattleSystem_TrainerIsOT(sys, ctx)) return 0;
  // A battler that cannot pick a command is carrying on an earlier move, which is not tested
  // again.
  if (!Battler_CanPickCommand(ctx, a)) return 0;
  if (ctx->moveCurrent == kMoveBide && (ctx->controlFlags & kControlExecutingTurn)) return 0;
  const u32 badges = TrainerInfo_BadgeCount(BattleSystem_GetTrainerInfo(sys, 0));
  if (badges > 7) return 0;
  // The highest level that is sure to obey: 10 with 0 or 1 badge, 30 with 2 or 3, 50 with 4 or 5,
  // 70 with 6 or 7.
  const u32 limit = badges >= 6 ? 70 : badges >= 4 ? 50 : badges >= 2 ? 30 : 10;
  const u32 level = v.level;
  if (limit >= level) return 0;
  // The further the level is above the limit, the rarer obedience gets. With limit 30 and level 50
  // the test is (r * 80) >> 8 < 30, true for r from 0 to 95, or 96 of 256 rolls.
  if ((((BattleSystem_RandNext(sys) & 0xFF) * (limit + level)) >> 8) < limit) return 0;
  if (ctx->moveCurrent == kMoveRage) v.volatileStatus &= ~kVolRage;
  if ((v.status & kStatusSleep) && (ctx->moveCurrent == kMoveSnore || ctx->moveCurrent == kMoveSleepTalk)) {
    *subscript = 254;
    return 1;
  }
  // A second roll at the same odds decides whether the battler uses another of its moves instead.
  if ((((BattleSystem_RandNext(sys) & 0xFF) * (limit + level)) >> 8) < limit) {
    const u32 invalid =
        BattleSystem_CheckInvalidMoves(sys, ctx, a, 1u << (ctx->chosenSlot[a] & 3), 0xFFFFFFFF) & 0xF;
    // Must come before the loop below, which would never end with all four slots ruled out.
    if (invalid == 0xF) {
      *subscript = 255;
      return 1;
    }
    u32 slot;
    do slot = BattleSystem_RandNext(sys) & 3;
    while (invalid & (1u << slot));
    ctx->chosenSlot[a] = (u16)slot;
    // Both moves are replaced, so PP is later paid for the substitute and not for the move that
    // was ordered.
    ctx->moveChosen = ctx->moveCurrent = v.moves[slot];
    ctx->defender = BattleSystem_Defender(sys, ctx, a, ctx->moveCurrent, TRUE, 0);
    ctx->actions[a].target =
        ctx->defender != BATTLE_NO_BATTLER ? ctx->defender : BattleSystem_RandomOpponent(sys, ctx, a);
    // Keeps the substitute from being tested for obedience if BeforeMove starts over from step 0.
    ctx->checkSkip |= kSkipObedience;
    *subscript = 256;
    return 2;
  }
  // One roll is shared by the two outcomes below. With level 50 and limit 30, d is 20: r below 20
  // is a nap, 20 to 39 a hit on itself, and 40 or more does nothing. If a status, an ability or an
  // uproar rules out the nap, r below 20 also becomes a hit on itself.
  const s32 r = (s32)(BattleSystem_RandNext(sys) & 0xFF), d = (s32)(level - limit);
  const u32 ability = Battler_Ability(ctx, a);
  if (r < d && !v.status && ability != kAbilityVitalSpirit && ability != kAbilityInsomnia &&
      !(ctx->fieldFlags & kFieldUproar)) {
    *subscript = 257;
    return 1;
  }
  if (r - d < d) {
    ctx->defender = ctx->scriptBattler = a;
    ctx->hpChange = SelfHit(sys, ctx, 1);
    ctx->controlFlags |= kControlSelfHit;
    *subscript = 258;
    return 3;
  }
  *subscript = 255;
  return 1;
}

// The outcome is left in moveStatus; the return value is FALSE on every path and BeforeMove
// ignores it.
BOOL BattleControllerPlayer_DecrementPP(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3, d = ctx->defender;
  BattleVren &v = ctx->battlers[a];
  // PP is charged for the chosen move, so a move called by another one costs its caller's PP.
  const u32 range = BattleContext_MoveRecord(ctx, ctx->moveChosen)->range;
  u32 cost = 1;
  if ((ctx->actionInfo[a][0] & 0x1) || d == BATTLE_NO_BATTLER) {
    cost = 1;
  } else if (ctx->moveChosen == kMoveSpite || range == kRangeBothFoes || range == kRangeFoesField) {
    // Each Pressure counted adds one: two of them make the move cost 3.
    cost = 1 + BattleSystem_CountAbility(sys, ctx, 3, a, kAbilityPressure);
  } else if (range == kRangeAllOthers || range == kRangeOthersSide) {
    cost = 1 + BattleSystem_CountAbility(sys, ctx, 9, a, kAbilityPressure);
  } else if (range == kRangeSelf || range == kRangeUserSide || range == kRangeField || range == kRangeSomeone) {
    cost = 1;
  } else {
    // A move with one target costs 2 against Pressure, but not when the battler targets itself.
    cost = d != a && Battler_Ability(ctx, d & 3) == kAbilityPressure ? 2 : 1;
  }
  const u32 slot = Battler_SlotForMove(&v, ctx->moveChosen);
  if ((ctx->turnInfo[a][0] & (kTurnPPPaid | kTurnMustStruggle)) || RodeReved4_CheatSide(sys, a)) {
    // Nothing is deducted on this path. An empty slot still counts as a failure, unless the move
    // is already under way or the battler is locked into it.
    if (slot < 4 && v.pp[slot] == 0 && !(ctx->controlFlags & kControlExecutingTurn) &&
        !(v.volatileStatus & (kVolMoveLocked | kVolRampage | kVolUproar)))
      ctx->moveStatus |= MOVE_STATUS_NO_PP;
    return FALSE;
  }
  // Marked before the deduction, so passing through again in the same turn cannot charge twice.
  ctx->turnInfo[a][0] |= kTurnPPPaid;
  if (slot < 4 && v.pp[slot]) {
    // A cost above what is left takes the slot to 0 and the move still works: 2 PP at cost 3
    // leaves 0. Only an empty slot, or a move found in none of the four, fails.
    v.pp[slot] = (u8)(v.pp[slot] > cost ? v.pp[slot] - cost : 0);
    BattleVren_CopyToParty(sys, ctx, a);
  } else {
    ctx->moveStatus |= MOVE_STATUS_NO_PP;
  }
  return FALSE;
}

BOOL BattleControllerPlayer_HasNoTarget(BattleSystem *sys, BattleContext *ctx) {
  if (ctx->defender != BATTLE_NO_BATTLER) return FALSE;
  const u32 a = ctx->attacker & 3;
  const BattleVren &v = ctx->battlers[a];
  const bool locked = (v.volatileStatus & kVolMoveLocked) != 0;
  // Without a target only the charging turn of a multi-turn move may go on; anything else ends
  // with script 281.
  if (!Move_IsMultiTurn(ctx, ctx->moveCurrent) || locked || (ctx->controlFlags & kControlExecutingTurn)) {
    Subscript(ctx, 281, BCS_UPDATE_MOVE_BUFFERS);
    return TRUE;
  }
  const bool sunCharge =
      BattleContext_MoveRecord(ctx, ctx->moveCurrent)->effect == 151 && (ctx->fieldFlags & FIELD_SUN) &&
      BattleSystem_WeatherCounts(sys, ctx);
  // A charging turn aims at the user itself for now. When sun or the held item lets the move skip
  // its charge, the target stays BATTLE_NO_BATTLER, and TryMove passes over the steps that need
  // one.
  if (!sunCharge && Battler_HeldItemEffect(ctx, a) != kHoldKeepsDefender) ctx->defender = a;
  return FALSE;
}

// BeforeMove does not advance its step when this returns TRUE, so the check runs again after the
// script and a reflected move can still be snatched. Clearing the turn bit before each script
// keeps the same battler from catching it twice.
BOOL BattleControllerPlayer_MoveStolen(BattleSystem *sys, BattleContext *ctx) {
  if (ctx->defender == BATTLE_NO_BATTLER) return FALSE;
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  const u32 flags = BattleContext_MoveRecord(ctx, ctx->moveCurrent)->flags;
  if (!(ctx->moveStatus & kFailedOrDone) && (ctx->turnInfo[d][0] & kTurnMagicCoat) && (flags & kMoveFlagMagicCoat)) {
    ctx->turnInfo[d][0] &= ~kTurnMagicCoat;
    RememberMove(ctx, a);
    ctx->controlFlags |= kControlReflected;
    Show(ctx, 139);
    BattleSystem_DecPPForPressure(ctx, d, a);
    return TRUE;
  }
  const s32 n = BattleSystem_GetMaxBattlers(sys);
  for (s32 i = 0; i < n && !(ctx->moveStatus & kFailedOrDone); i++) {
    // Walks the battlers in speed order, so the first one in that order waiting with Snatch gets
    // the move.
    const u32 b = ctx->speedOrder[i] & 3;
    if (!(ctx->turnInfo[b][0] & kTurnSnatch) || !(flags & kMoveFlagSnatch)) continue;
    ctx->scriptBattler = b;
    ctx->turnInfo[b][0] &= ~kTurnSnatch;
    // A reflected move was already recorded by the Magic Coat branch.
    if (!(ctx->controlFlags & kControlReflected)) RememberMove(ctx, a);
    Show(ctx, 146);
    BattleSystem_DecPPForPressure(ctx, b, a);
    return TRUE;
  }
  return FALSE;
}

// Runs the steps in a loop until one needs a script or the last hands over to another state. Since
// beforeMoveStep lives in the context, coming back after a script resumes where it left off.
void BattleControllerPlayer_BeforeMove(BattleSystem *sys, BattleContext *ctx) {
  for (;;) {
    switch (ctx->beforeMoveStep) {
      case 0:
        ctx->beforeMoveStep++;
        BattleControllerPlayer_LoadQuickClawCheck(sys, ctx);
        return;
      case 1:
        // The step stays at 1 while disruption scripts play, as that check keeps its own step and
        // must be called until it returns FALSE.
        if (!(ctx->checkSkip & kSkipDisruption) && BattleControllerPlayer_CheckStatusDisruption(sys, ctx)) return;
        ctx->beforeMoveStep++;
        break;
      case 2: {
        ctx->beforeMoveStep++;
        if (ctx->checkSkip & kSkipObedience) break;
        u32 subscript = 0;
        const int result = BattleControllerPlayer_CheckObedience(sys, ctx, &subscript);
        if (result == 0) break;
        Subscript(ctx, subscript,
                  result == 1 ? BCS_UPDATE_MOVE_BUFFERS : result == 2 ? BCS_BEFORE_MOVE : BCS_LOOP_WHILE_FAINTED);
        return;
      }
      case 3:
        ctx->beforeMoveStep++;
        if (!(ctx->checkSkip & kSkipPP)) BattleControllerPlayer_DecrementPP(sys, ctx);
        break;
      case 4:
        ctx->beforeMoveStep++;
        if (BattleControllerPlayer_HasNoTarget(sys, ctx)) return;
        break;
      case 5:
        if (!(ctx->checkSkip & kSkipStealing) && BattleControllerPlayer_MoveStolen(sys, ctx)) return;
        ctx->beforeMoveStep++;
        break;
      default:
        BattleSystem_CheckRedirectionAbilities(sys, ctx, ctx->attacker, ctx->moveCurrent);
        ctx->beforeMoveStep = 0;
        // A failure found so far, such as missing PP, goes straight to CheckMoveFailure. Otherwise
        // the move's own script runs first and TryMove follows it.
        if (ctx->moveStatus & kFailedOrDone) {
          ctx->controlState = BCS_CHECK_MOVE_FAILURE;
        } else {
          ctx->controlFlags2 |= kControl2MoveScript;
          BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_MOVES, ctx->moveCurrent);
          ctx->resumeState = BCS_TRY_MOVE;
          ctx->controlState = BCS_EXEC_SCRIPT;
          BattleSystem_UpdateLastResort(sys, ctx);
        }
        BattleSystem_UpdateMetronomeCount(sys, ctx);
        return;
    }
  }
}

// Reports through MOVE_STATUS_MISSED only; the return value is 0 on every path.
int BattleControllerPlayer_CheckMoveHitAccuracy(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 defender,
                                                u32 move) {
  if ((BattleSystem_GetBattleType(sys) & BT_TUTORIAL) || RodeReved4_CheatSide(sys, attacker)) return 0;
  attacker &= 3, defender &= 3;
  const BattleVren &av = ctx->battlers[attacker], &dv = ctx->battlers[defender];
  const u32 ability = Battler_Ability(ctx, attacker);
  // Stages are stored with 6 as neutral. Accuracy 7 gives a = 1 and evasion 8 gives e = -2, so the
  // row used is 6 + 1 - 2 = 5.
  s32 a = av.statStages[6] - 6, e = 6 - dv.statStages[7];
  if (ability == ABILITY_SIMPLE) a *= 2;
  if (Battler_IgnorableAbility(ctx, attacker, defender, ABILITY_SIMPLE)) e *= 2;
  // Unaware on the defender drops the attacker's accuracy stages; on the attacker it drops the
  // defender's evasion stages.
  if (Battler_IgnorableAbility(ctx, attacker, defender, ABILITY_UNAWARE)) a = 0;
  if (ability == ABILITY_UNAWARE) e = 0;
  // Only raised evasion is ignored; lowered evasion still helps the attacker.
  if (e < 0 && ((dv.volatileStatus & kVolForesight) || (dv.moveEffectsMask & kMefMiracleEye))) e = 0;
  s32 stage = e + 6 + a;
  stage = stage < 0 ? 0 : stage > 12 ? 12 : stage;
  const MoveTable *m = BattleContext_MoveRecord(ctx, move);
  // Accuracy 0 means the move cannot miss. Leaving here also skips the random roll and keeps the
  // one-time bonus below unspent.
  if (m->accuracy == 0 || (ctx->controlFlags & (kControlSureHit | kControlNoAccuracy))) return 0;
  const bool weather = BattleSystem_WeatherCounts(sys, ctx);
  const u32 field = ctx->fieldFlags;
  u16 accuracy = m->accuracy;
  if (weather && m->effect == 152 && (field & FIELD_SUN)) accuracy = 50;
  const u8 *rate = HitRateByStage[stage];
  accuracy = (u16)_u32_div_f((u32)accuracy * rate[0], rate[1]);
  if (ability == kAbilityCompoundEyes) accuracy = Scale(accuracy, 130, 100);
  if (weather && (field & FIELD_SANDSTORM) && Battler_IgnorableAbility(ctx, attacker, defender, kAbilitySandVeil))
    accuracy = Scale(accuracy, 80, 100);
  if (weather && (field & FIELD_HAIL) && Battler_IgnorableAbility(ctx, attacker, defender, kAbilitySnowCloak))
    accuracy = Scale(accuracy, 80, 100);
  if (weather && (field & FIELD_FOG)) accuracy = Scale(accuracy, 6, 10);
  if (ability == kAbilityHustle && m->moveClass == 0) accuracy = Scale(accuracy, 80, 100);
  if (Battler_IgnorableAbility(ctx, attacker, defender, kAbilityTangledFeet) && (dv.volatileStatus & kVolConfusion))
    accuracy = Scale(accuracy, 50, 100);
  if (Battler_HeldItemEffect(ctx, defender) == kHoldLowersAccuracy)
    accuracy = (u16)((s32)accuracy * (100 - Battler_HeldItemPower(ctx, defender, 0)) / 100);
  const s32 hold = Battler_HeldItemEffect(ctx, attacker);
  if (hold == kHoldRaisesAccuracy || (hold == kHoldAccuracyAfterFoe && Battler_MovedThisTurn(ctx, defender)))
    accuracy = (u16)((s32)accuracy * (100 + Battler_HeldItemPower(ctx, attacker, 0)) / 100);
  // Spent by this check whether or not the move then hits.
  if (BattleVren_Get(ctx, attacker, kBvpAccuracyBerry, nullptr)) {
    const u8 none = 0;
    BattleVren_Set(ctx, attacker, kBvpAccuracyBerry, &none);
    accuracy = Scale(accuracy, 120, 100);
  }
  if (field & kGravity) accuracy = Scale(accuracy, 10, 6);
  // The roll is 1..100, so accuracy 70 misses on 71 to 100 and accuracy of 100 or more cannot
  // miss.
  if (accuracy < BattleSystem_RandNext(sys) % 100 + 1) ctx->moveStatus |= MOVE_STATUS_MISSED;
  return 0;
}

// Curse as a ghost uses it: aimed at a foe, not at itself.
BOOL Move_IsGhostCurse(BattleContext *ctx, u32 move, u32 battler) {
  return move == kMoveCurse && (BattleVren_Get(ctx, battler, BVP_TYPE1, nullptr) == TYPE_GHOST ||
                                BattleVren_Get(ctx, battler, BVP_TYPE2, nullptr) == TYPE_GHOST);
}

int BattleControllerPlayer_CheckMoveHitOverrides(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 defender,
                                                 u32 move) {
  if (ctx->controlFlags & kControlSureHit) return 0;
  attacker &= 3, defender &= 3;
  const BattleVren &av = ctx->battlers[attacker], &dv = ctx->battlers[defender];
  const MoveTable *m = BattleContext_MoveRecord(ctx, move);
  const bool ghostCurse = Move_IsGhostCurse(ctx, move, attacker);
  // The turn that only charges a multi-turn move is not blocked by protection.
  const bool charging = Move_IsMultiTurn(ctx, move) && !(av.volatileStatus & kVolMoveLocked) &&
                        !(ctx->controlFlags & kControlExecutingTurn);
  // Protection is tested before lock-on and No Guard, so neither gets through it. Curse is exempt
  // unless a ghost uses it.
  if ((ctx->turnInfo[defender][0] & kTurnProtecting) && (m->flags & kMoveFlagProtectable) &&
      !(move == kMoveCurse && !ghostCurse) && !charging) {
    ctx->moveStatus |= MOVE_STATUS_PROTECTED;
    Battler_UnlockMoveChoice(sys, ctx, attacker);
    return 0;
  }
  // The flag alone is not enough: the defender also keeps which battler locked on, and only that
  // one benefits.
  const bool lockedOn =
      (dv.moveEffectsMask & kMefLockOn) && BattleVren_Get(ctx, defender, kBvpLockOnTarget, nullptr) == attacker;
  if (!(ctx->controlFlags & kControlNoAccuracy) &&
      (lockedOn || Battler_Ability(ctx, attacker) == kAbilityNoGuard || Battler_Ability(ctx, defender) == kAbilityNoGuard)) {
    // Takes back a miss and leaves before the out-of-reach test, so the move also hits a battler
    // that is in the air, underground, underwater or vanished.
    ctx->moveStatus &= ~MOVE_STATUS_MISSED;
    return 0;
  }
  const bool weather = BattleSystem_WeatherCounts(sys, ctx);
  // These weather cases take back a miss only; the out-of-reach test below still applies.
  if (weather && (ctx->fieldFlags & FIELD_RAIN) && m->effect == 152) ctx->moveStatus &= ~MOVE_STATUS_MISSED;
  if (weather && (ctx->fieldFlags & FIELD_HAIL) && m->effect == 260) ctx->moveStatus &= ~MOVE_STATUS_MISSED;
  if ((ctx->moveStatus & kStatusReachesAnywhere) ||
      BattleContext_MoveRecord(ctx, ctx->moveCurrent)->range == kRangeFoesField)
    return 0;
  const u32 cf = ctx->controlFlags, mef = dv.moveEffectsMask;
  // Each hiding place needs its own control flag to be reached.
  if (((mef & kMefInAir) && !(cf & kControlHitsInAir)) || ((mef & kMefUnderground) && !(cf & kControlHitsUnderground)) ||
      ((mef & kMefUnderwater) && !(cf & kControlHitsUnderwater)) ||
      ((mef & kMefVanished) && !(cf & kControlHitsVanished)))
    ctx->moveStatus |= MOVE_STATUS_OUT_OF_REACH;
  return 0;
}

int BattleControllerPlayer_CheckMoveHit(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 defender, u32 move) {
  // Accuracy has to come first, since the overrides clear the miss it may have set.
  BattleControllerPlayer_CheckMoveHitAccuracy(sys, ctx, attacker, defender, move);
  BattleControllerPlayer_CheckMoveHitOverrides(sys, ctx, attacker, defender, move);
  return 0;
}

BOOL BattleControllerPlayer_TriggerImmunityAbilities(BattleSystem *, BattleContext *ctx) {
  const u32 subscript = BattleSystem_TriggerImmunityAbility(ctx, ctx->attacker, ctx->defender);
  // A move that already failed to land shows no immunity script, except 181.
  if (!subscript || ((ctx->moveStatus & kDidNotLand) && subscript != 181)) return FALSE;
  Subscript(ctx, subscript, BCS_TRY_MOVE);
  // TryMove has passed its last check by the time the script returns, so it moves on to
  // PrimaryEffect, and CheckMoveFailure then sees this mark.
  ctx->moveStatus |= kStopped;
  return TRUE;
}

void BattleControllerPlayer_TryMove(BattleSystem *sys, BattleContext *ctx) {
  for (;;) {
    const u32 step = ctx->tryMoveStep++;
    // Steps 2 to 5 read the defender. The step is already advanced, so continue goes on to the
    // next one.
    if (step >= 2 && step <= 5 && ctx->defender == BATTLE_NO_BATTLER) continue;
    switch (step) {
      case 0:
        if (BattleControllerPlayer_HasNoTarget(sys, ctx)) return;
        break;
      case 1:
        if (BattleSystem_TriggerRedirectionAbilities(sys, ctx)) return;
        break;
      case 2:
        if (!(ctx->checkSkip & kSkipAccuracy))
          BattleControllerPlayer_CheckMoveHitAccuracy(sys, ctx, ctx->attacker, ctx->defender, ctx->moveCurrent);
        break;
      case 3:
        if (!(ctx->checkSkip & kSkipOverrides))
          BattleControllerPlayer_CheckMoveHitOverrides(sys, ctx, ctx->attacker, ctx->defender, ctx->moveCurrent);
        break;
      case 4:
        if (!(ctx->checkSkip & kSkipTypeChart)) CheckTypeChart(sys, ctx);
        break;
      case 5:
        if (!(ctx->checkSkip & kSkipImmunity) && BattleControllerPlayer_TriggerImmunityAbilities(sys, ctx)) return;
        break;
      default:
        ctx->tryMoveStep = 0;
        ctx->controlState = BCS_PRIMARY_EFFECT;
        return;
    }
  }
}

void BattleControllerPlayer_PrimaryEffect(BattleSystem *sys, BattleContext *ctx) {
  u32 subscript = 0;
  // Both paths end in CheckMoveFailure; a primary effect only puts its script in between.
  if (BattleSystem_TriggerPrimaryEffect(sys, ctx, &subscript))
    Subscript(ctx, subscript, BCS_CHECK_MOVE_FAILURE);
  else
    ctx->controlState = BCS_CHECK_MOVE_FAILURE;
}

void BattleControllerPlayer_CheckMoveFailure(BattleSystem *, BattleContext *ctx) {
  // Tested first because the script that stopped the move has already been shown, and a second
  // failure message must not follow.
  if (ctx->moveStatus & kStopped) {
    ctx->controlState = BCS_LOOP_SPREAD_MOVES;
  } else if (ctx->moveStatus & MOVE_STATUS_NO_PP) {
    Subscript(ctx, 42, BCS_UPDATE_MOVE_BUFFERS);
  } else if (ctx->loopHit && (ctx->moveStatus & MOVE_STATUS_MISSED)) {
    ctx->moveStatus = (ctx->moveStatus & ~MOVE_STATUS_MISSED) | 0x4000;
    ctx->controlState = BCS_AFTER_MOVE_MESSAGE;
  } else if (ctx->moveStatus & kDidNotLand) {
    Subscript(ctx, 7, BCS_LOOP_WHILE_FAINTED);
  } else {
    ctx->controlState = BCS_USE_MOVE;
  }
}

}  // namespace QZ_NS
