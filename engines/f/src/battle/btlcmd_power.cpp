// The script commands that work out a move's power or type when the move
// table's number is not the whole story (rolling, escalating, random, HP-,
// weight-, speed- and weather-based moves, Hidden Power), and the small
// tests the move scripts ask for: the hit check, Copycat, Last Resort, the
// current move's data and a random target. The damage step then reads
// what they leave in the context.
#include "base/machine_mem.h"

#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"
#include "f/battle_shared_rules.h"
#include "f/battle_command_selection.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/services.h"
#include "f/btlcmd_util.h"
#include "f/move_table.h"
#include "f/btlcmd_moves.h"
#include "f/species_data.h"
#include "f/sound_effects.h"
#include "f/voskel.h"

#include "host/asset.h"
#include "host/divzero.h"

namespace QZ_NS {

// Weight limits and the power up to each, ending at the limit 0xFFFF.
QZ_MACHDATA static u16 sWeightToPower[6][2];
QZ_ASSET(QZ_GAME_CODE, "btlcmd_power_sWeightToPower", sWeightToPower, "u16")
// The power by PP left: 0, 1, 2, 3, and 4 or more.
QZ_MACHDATA static u8 sCurrentPPScaledPower[5];
QZ_ASSET(QZ_GAME_CODE, "btlcmd_power_sCurrentPPScaledPower", sCurrentPPScaledPower, "u8")

namespace {

using namespace btlcmd;

// These two are tested against volatileStatus. The locked bit tells BtlCmd_CalcRolloutPower
// whether a run is already going, and the other doubles that run's power.
constexpr u32 kVolMoveLocked = 0x1000, kVolDefenseCurl = 0x40000000;
// The value of actions[].state once a battler has had its action. ActionDone tests it, and
// BtlCmd_TryPursuit writes it so that a battler that strikes early does not act again.
constexpr u32 kActionDone = 39;
constexpr u32 kAbilitySereneGrace = 32;
constexpr u32 kTurnNoMove = 0x1;
// A single bit of this mask in moveStatus is enough for BtlCmd_CheckMoveHit to take its jump.
constexpr u32 kMissedMask = 0x1FD849;
// kWeatherAny is wider than the four named weathers together: they cover 0xFF, and it adds 0x8000.
// With that bit alone, Weather Ball doubles its power but keeps its type.
constexpr u32 kWeatherAny = 0x80FF, kRain = 0x3, kSandstorm = 0xC, kSun = 0x30, kHail = 0xC0;
constexpr u32 kTypeWater = 11, kTypeRock = 5, kTypeFire = 10, kTypeIce = 15, kTypeMystery = 9;

// These counters live in the battler's moveEffects.bits, while the two fields below are read from
// a side's sideTimers.
constexpr Field kRolloutCount{15, 3}, kFuryCutterCount{18, 3}, kLastResortCount{42, 3};
constexpr Field kFollowMe{20, 1}, kFollowMeBattler{21, 2};

constexpr u32 kVolTransformed = 0x200000;
constexpr u32 kTurnHelped = 0x8;
constexpr u32 kStatusSleepOrFreeze = 0x27;
constexpr u32 kEffectPursuit = 128;
constexpr u32 kAbilityStickyHold = 46;
// These are compared with the result of Battler_HeldItemEffect, so they are hold effects and not
// item numbers.
constexpr s32 kChoiceItems[] = {55, 115, 125};
// Bit 62 of the 64-bit moveEffects.bits, which is why the constant has to be built from 1ull.
constexpr u64 kMeFirstBoost = 1ull << 62;
constexpr u32 kSpeciesChatterer = 441, kSpeciesEgg = 494;
constexpr u32 kMsgBeatUp = 481;
constexpr u32 kBeatUpChecksSkipped = 253;
constexpr u32 kResumeAfterMove = 38, kSubNoTarget = 281;
constexpr u32 kAssistMoves = 24;

u32 Side(BattleSystem *sys, u32 b) { return BattleSystem_GetBattlerSide(sys, b & 3) & 1; }

// Reads the table record of moveCurrent and not ctx->movePower, so a formula that starts here does
// not build on a power left by an earlier command.
u32 BasePower(BattleContext *ctx) { return BattleContext_MoveRecord(ctx, ctx->moveCurrent)->power; }

bool ActionDone(BattleContext *ctx, u32 b) { return ctx->actions[b & 3].state == kActionDone; }

// The move a battler is about to use: its encored move while that is still
// in its slot, else the one it selected.
u32 PendingMove(BattleContext *ctx, u32 b) {
  // The slot is compared as well as the move: if the encored slot now holds another move, the
  // encore is ignored. The mask keeps the index within the four slots.
  const BattleVrenMoveEffects &e = ctx->battlers[b].moveEffects;
  if (e.encoredMove && ctx->battlers[b].moves[e.encoredSlot & 3] == e.encoredMove) return e.encoredMove;
  return Battler_SelectedMove(ctx, b);
}

// Beat Up's strikers: the attacker itself always, any other member with
// HP, a species and no status condition.
bool BeatUpEligibleVren(BattleContext *ctx, Voskel *z) {
  // The test uses ctx->beatUpSlot and not z, so z must be the party member in that slot. Returning
  // here skips the HP and status tests, so an attacker with a status condition still strikes.
  if (ctx->beatUpSlot == ctx->partySlot[ctx->attacker & 3]) return true;
  const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
  return Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr) && species && species != kSpeciesEgg &&
         !Voskel_GetValue(z, VOSKEL_VALUE_STATUS, nullptr);
}

// Moves Beat Up's slot on to the next striker from where it stands: false
// when none is left in the party.
bool NextStriker(BattleSystem *sys, BattleContext *ctx) {
  // The search begins at the current slot and stays there if that member qualifies, so a caller
  // that has just used a slot must step past it first. On failure beatUpSlot equals the party
  // count and must not be used as an index.
  const u32 a = ctx->attacker & 3, count = BattleSystem_GetPartyCount(sys, a);
  for (; ctx->beatUpSlot < count; ctx->beatUpSlot++)
    if (BeatUpEligibleVren(ctx, BattleSystem_GetPartyVoskel(sys, a, ctx->beatUpSlot))) return true;
  return false;
}

}  // namespace

// The counter runs down from 5 while the power doubles. With a base power of 30, successive uses
// give 30, 60, 120, 240 and 480, each doubled again if kVolDefenseCurl is set.
u32 BtlCmd_CalcRolloutPower(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3;
  BattleVren &v = ctx->battlers[a];
  u64 &bits = v.moveEffects.bits;
  // Keeps the counter as it stood before this use in bits 6 to 8 of the action info. This has to
  // come before the counter is restarted or lowered below.
  ctx->actionInfo[a][0] = (ctx->actionInfo[a][0] & ~(7u << 6)) | GetField(bits, kRolloutCount) << 6;
  // The first use of a run: the battler is locked into the move and the counter starts at 5, which
  // the subtraction below turns into 4, for a shift of 0.
  if (!(v.volatileStatus & kVolMoveLocked)) {
    Battler_LockMoveChoice(sys, ctx, a);
    SetField(bits, kRolloutCount, 5);
  }
  // The count is unsigned, so a battler that is already locked must arrive with at least 1 left.
  const u32 count = GetField(bits, kRolloutCount) - 1;
  SetField(bits, kRolloutCount, count);
  // The fifth use brings the counter to 0 and ends the lock, yet still strikes at 16 times the
  // base power.
  if (!count) Battler_UnlockMoveChoice(sys, ctx, a);
  u32 power = BasePower(ctx) << (4 - count);
  if (v.volatileStatus & kVolDefenseCurl) power *= 2;
  ctx->movePower = power;
  return 0;
}

// The counter goes up before it is used, and stops at 5. A base power of 10 gives 10, 20, 40, 80
// and 160, then stays at 160. Nothing here resets it.
u32 BtlCmd_CalcFuryCutterPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  u64 &bits = ctx->battlers[ctx->attacker & 3].moveEffects.bits;
  u32 count = GetField(bits, kFuryCutterCount);
  if (count < 5) SetField(bits, kFuryCutterCount, ++count);
  ctx->movePower = BasePower(ctx) << (count - 1);
  return 0;
}

// One roll from 0 to 255 picks the outcome: 102 values give power 40, 76 give 80 and 26 give 120.
// The other 52 take the jump with a quarter of the defender's maximum HP in hpChange, and leave
// movePower alone.
u32 BtlCmd_Present(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 r = BattleSystem_RandNext(sys) & 0xFF;
  if (r < 102) {
    ctx->movePower = 40;
  } else if (r < 178) {
    ctx->movePower = 80;
  } else if (r < 204) {
    ctx->movePower = 120;
  } else {
    ctx->hpChange = BattleSystem_Divide((s32)ctx->battlers[ctx->defender & 3].maxHP, 4);
    return Jumped(ctx, jump);
  }
  return 0;
}

u32 BtlCmd_CalcMagnitudePower(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // A magnitude that is already set is kept together with its power, so running the command again
  // does not roll anew; only scriptNumber is written again.
  if (!ctx->magnitude) {
    // Each row holds the highest roll it accepts, the magnitude and the power. The rows must rise,
    // since the first match wins: a roll of 40 passes 34, stops at 64 and gives magnitude 7 with
    // power 70. The last limit, 99, catches every remaining roll.
    static constexpr u8 kLimits[][3] = {{4, 4, 10}, {14, 5, 30}, {34, 6, 50}, {64, 7, 70},
                                        {84, 8, 90}, {94, 9, 110}, {99, 10, 150}};
    const u32 r = BattleSystem_RandNext(sys) % 100;
    for (const auto &row : kLimits)
      if (r <= row[0]) {
        ctx->magnitude = row[1];
        ctx->movePower = row[2];
        break;
      }
  }
  ctx->scriptNumber = ctx->magnitude;
  return 0;
}

// The six IVs are packed five bits apiece. Bit 1 of each one builds a 6-bit number for the power
// and bit 0 another for the type. Six IVs of 31 make both numbers 63, giving power 63 * 40 / 63 +
// 30 = 70 and type 15 + 1 = 16, which the skip below turns into 17.
u32 BtlCmd_CalcHiddenPowerParams(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 ivs = ctx->battlers[ctx->attacker & 3].ivs;
  u32 power = 0, type = 0;
  for (u32 i = 0; i < 6; i++) {
    const u32 iv = ivs >> (i * 5) & 31;
    power |= (iv >> 1 & 1) << i;
    type |= (iv & 1) << i;
  }
  ctx->movePower = power * 40 / 63 + 30;
  type = type * 15 / 63 + 1;
  // Type 9 cannot be a result, so values from 9 up move on by one. The types that can come out are
  // 1 to 8 and 10 to 17.
  if (type >= kTypeMystery) type++;
  ctx->moveType = type;
  return 0;
}

u32 BtlCmd_CheckMoveHit(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // All four operands are read before the test, in script order, so the script stands at the same
  // place whether or not the jump is taken.
  const u32 a = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx));
  const u32 d = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx));
  const u32 moveOperand = (u32)BattleScript_Read(ctx);
  const s32 jump = BattleScript_Read(ctx);
  // The move operand names the current move (1) or the script's (255).
  const u32 move = moveOperand == 255 ? ctx->scriptMove : moveOperand == 1 ? ctx->moveCurrent : moveOperand;
  BattleControllerPlayer_CheckMoveHit(sys, ctx, a, d, move);
  if (ctx->moveStatus & kMissedMask) return Jumped(ctx, jump);
  return 0;
}

// The attacker's turn record has an amount per battler at 1 to 4 with a mask at 6, and a second
// such set at 7 to 10 with a mask at 12. Both the defender's amount and its mask bit must be set
// to count. The multiplier is in tenths: 20 doubles, 10 changes nothing.
u32 BtlCmd_CalcRevengePowerMul(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  const u32 *info = ctx->turnInfo[a];
  const bool physical = info[1 + d] && (info[6] & (1u << d));
  const bool special = info[7 + d] && (info[12] & (1u << d));
  ctx->powerMultiplier = physical || special ? 20 : 10;
  return 0;
}

u32 BtlCmd_CalcHPFalloffPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // A power that is already set is left as it is.
  if (ctx->movePower) return 0;
  const BattleVren &v = ctx->battlers[ctx->attacker & 3];
  // The product comes before the division, so the fraction is not lost: base power 150 at 100 of
  // 200 HP gives 75. A result that rounds down to 0 is raised to 1 below.
  const u32 power = v.maxHP ? BasePower(ctx) * (u32)v.curHP / v.maxHP : 0;
  ctx->movePower = power ? power : 1;
  return 0;
}

u32 BtlCmd_CalcWeightBasedPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 weight = ctx->battlers[ctx->defender & 3].weight;
  u32 power = 120;
  // The first limit at or above the weight wins, so the table must be in rising order. The end
  // mark is tested first because 0xFFFF would otherwise match and its own entry would replace the
  // default of 120.
  for (const auto &pair : sWeightToPower) {
    if (pair[0] == 0xFFFF) break;
    if (pair[0] >= weight) {
      power = pair[1];
      break;
    }
  }
  ctx->movePower = power;
  return 0;
}

u32 BtlCmd_CalcWeatherBallParams(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // When weather does not count, both movePower and moveType stay untouched. That differs from
  // clear weather, where the base power is written.
  if (!BattleSystem_WeatherCounts(sys, ctx)) return 0;
  const u32 flags = ctx->fieldFlags;
  if (!(flags & kWeatherAny)) {
    ctx->movePower = BasePower(ctx);
    return 0;
  }
  ctx->movePower = BasePower(ctx) * 2;
  // The tests are not exclusive; if flags of several weathers were set, the last match would
  // decide the type.
  if (flags & kRain) ctx->moveType = kTypeWater;
  if (flags & kSandstorm) ctx->moveType = kTypeRock;
  if (flags & kSun) ctx->moveType = kTypeFire;
  if (flags & kHail) ctx->moveType = kTypeIce;
  return 0;
}

u32 BtlCmd_CalcGyroBallPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // A speed of 0 counts as 1: the slowest battler still gets the most.
  const u32 own = ctx->speedValue[ctx->attacker & 3];
  // A defender at speed 200 against an attacker at 50 gives 200 * 25 / 50 + 1 = 101. The result is
  // at least 1 and is capped at 150.
  const u32 power = ctx->speedValue[ctx->defender & 3] * 25 / (own ? own : 1) + 1;
  ctx->movePower = power > 150 ? 150 : power;
  return 0;
}

u32 BtlCmd_CalcPaybackPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  ctx->movePower = BasePower(ctx) * (ActionDone(ctx, ctx->defender) ? 2 : 1);
  return 0;
}

u32 BtlCmd_CalcTrumpCardPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3;
  // The PP is read from the slot the attacker chose, as it stands when this command runs.
  const u32 left = ctx->battlers[a].pp[ctx->chosenSlot[a] & 3];
  ctx->movePower = sCurrentPPScaledPower[left < 4 ? left : 4];
  return 0;
}

u32 BtlCmd_CalcWringOutPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const BattleVren &v = ctx->battlers[ctx->defender & 3];
  // The power follows the defender's remaining HP: 121 at full, 61 at half. The added 1 keeps it
  // above 0.
  ctx->movePower = (v.maxHP ? (u32)v.curHP * 120 / v.maxHP : 0) + 1;
  return 0;
}

u32 BtlCmd_CalcPunishmentPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // Only stages above neutral are summed, and lowered ones do not offset them. Stages of +2, +1
  // and -3 count as 3, for a power of 120; the cap of 200 is reached at 7.
  u32 raised = 0;
  for (s8 stage : ctx->battlers[ctx->defender & 3].statStages)
    if (stage > (s8)BATTLER_STAGE_NEUTRAL) raised += (u32)(stage - (s8)BATTLER_STAGE_NEUTRAL);
  const u32 power = 60 + 20 * raised;
  ctx->movePower = power > 200 ? 200 : power;
  return 0;
}

u32 BtlCmd_TryCopycat(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 last = ctx->moveLastInBattle;
  // The zero test goes first because there may be no last move. When the command fails, scriptMove
  // keeps its old value.
  if (!last || Move_IsInvoker(last) || !Move_CanBeMetronomed(sys, ctx, ctx->attacker, last)) return Jumped(ctx, jump);
  ctx->scriptMove = last;
  return 0;
}

u32 BtlCmd_TryLastResort(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  const u32 known = Battler_CountMoves(sys, ctx, a);
  // A battler with four moves needs a count of 3. The test for fewer than two moves also keeps
  // known - 1 from wrapping when no moves are counted.
  if (known < 2 || GetField(ctx->battlers[a].moveEffects.bits, kLastResortCount) < known - 1) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_GetCurrentMoveData(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  u32 field = (u32)BattleScript_Read(ctx);
  // Field 11 is an alias for the effect. It is translated before the range check, which answers 0
  // for numbers past the last attribute.
  if (field == 11) field = MOVEATTRIBUTE_EFFECT;
  ctx->calcWork = field <= MOVEATTRIBUTE_CONTEST_EFFECT
                      ? MoveTable_Get(BattleContext_MoveRecord(ctx, ctx->moveCurrent), field)
                      : 0;
  return 0;
}

u32 BtlCmd_BoostRandomStatBy2(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const BattleVren &v = ctx->battlers[ctx->defender & 3];
  // Gathers the stats from 1 to 7 that can still rise, so the roll never lands on one at its
  // maximum. The jump is taken if there are none, which also avoids a remainder by zero.
  u32 stages[7], count = 0;
  for (u32 i = 1; i < 8; i++)
    if (v.statStages[i] < (s8)BATTLER_STAGE_MAX) stages[count++] = i;
  if (!count) return Jumped(ctx, jump);
  const u32 stage = stages[BattleSystem_RandNext(sys) % count];
  // Stat 1 becomes effect 39 and stat 7 becomes 45, with the top bit set on each.
  ctx->primaryEffect = (39 + stage - 1) | 0x80000000u;
  return 0;
}

u32 BtlCmd_SetRandomTarget(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx));
  ctx->defender = BattleSystem_RandomOpponent(sys, ctx, b & 3);
  return 0;
}

u32 BtlCmd_CheckCurMoveIsType(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 type = (u32)BattleScript_Read(ctx);
  const s32 jump = BattleScript_Read(ctx);
  // Compares the type in the move table and not ctx->moveType, so a type set by Hidden Power or
  // Weather Ball is not seen. The jump is taken on a match.
  if (BattleContext_MoveRecord(ctx, ctx->moveCurrent)->type == type) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_TrySuckerPunch(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 d = ctx->defender & 3;
  // Fails if the defender has already acted, or if its pending move has no power. The second
  // ground is dropped when its kTurnNoMove flag is set.
  if (ActionDone(ctx, d) ||
      (!BattleContext_MoveRecord(ctx, PendingMove(ctx, d))->power && !(ctx->turnInfo[d][0] & kTurnNoMove)))
    return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_CheckEffectActivation(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  u32 chance = BattleContext_MoveRecord(ctx, ctx->moveCurrent)->effectChance;
  // A chance of 30 becomes 60, so rolls 0 to 59 pass. A doubled chance of 100 or more passes on
  // each roll.
  if (Battler_Ability(ctx, ctx->attacker & 3) == kAbilitySereneGrace) chance *= 2;
  if (!chance) {
    // A side effect without a chance never happens.
    ErrorHandling_AssertFail();
    return Jumped(ctx, jump);
  }
  // The roll comes first, so a random number is used up even when the effect's target has no HP
  // left.
  if (BattleSystem_RandNext(sys) % 100 >= chance || ctx->battlers[ctx->effectTarget & 3].curHP <= 0)
    return Jumped(ctx, jump);
  return 0;
}

// Each run works out one strike and then looks for the next striker; hitsLeft tells the move loop
// whether there is one. The damage comes from the striker's level and species base attack against
// the defender's species base defense, so stat stages play no part here.
u32 BtlCmd_BeatUp(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  // A hit count of 0 marks the first strike, the only time the slot search starts from the front
  // of the party.
  if (ctx->hitCount == 0) {
    ctx->hitCount = 2;
    ctx->loopCheckSkip = kBeatUpChecksSkipped;
    ctx->beatUpSlot = 0;
    // The attacker's own slot always strikes; one past the party names no
    // creature, so the attacker stands in.
    if (!NextStriker(sys, ctx)) ctx->beatUpSlot = ctx->partySlot[a];
  }
  Voskel *z = BattleSystem_GetPartyVoskel(sys, a, ctx->beatUpSlot);
  const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 form = Voskel_GetValue(z, VOSKEL_VALUE_FORM, nullptr);
  const u32 level = Voskel_GetValue(z, VOSKEL_VALUE_LEVEL, nullptr);
  const BattleVren &target = ctx->battlers[d];
  const u32 targetForm = target.formShiny & 0x1F;
  u32 damage = SpeciesData_GetFormValue(species, form, SPECIES_DATA_BASE_ATTACK) * BasePower(ctx);
  // At level 50 this factor is 22. Base attack 100 with power 10 makes 22000, base defense 80
  // brings that to 275, and the next step gives 275 / 50 + 2 = 7.
  damage *= level * 2 / 5 + 2;
  damage = (u32)_u32_div_f(damage, SpeciesData_GetFormValue(target.species, targetForm, SPECIES_DATA_BASE_DEFENSE));
  damage = damage / 50 + 2;
  damage *= ctx->critMultiplier;
  if (ctx->turnInfo[a][0] & kTurnHelped) damage = damage * 15 / 10;
  // Damage is stored as a negative HP change.
  ctx->damage = -BattleSystem_CalcDamageVariance(sys, ctx, (s32)damage);
  // The message takes the battler in the low byte and the party slot above it, so it must be
  // filled in before the slot advances.
  BtlCmd_BufferMessage(ctx, kMsgBeatUp, 2, {(s32)(a | (u32)ctx->beatUpSlot << 8)});
  ctx->beatUpSlot++;
  ctx->hitsLeft = 2;
  if (!NextStriker(sys, ctx)) ctx->hitsLeft = 1;
  return 0;
}

// Pools the usable moves of the other party members and picks one. Duplicates stay in the pool, so
// a move known by two members is twice as likely to be drawn as one known by a single member.
u32 BtlCmd_TryAssist(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  u32 moves[kAssistMoves];
  u32 n = 0;
  const u32 count = BattleSystem_GetPartyCount(sys, a);
  for (u32 slot = 0; slot < count; slot++) {
    if (slot == ctx->partySlot[a]) continue;
    Voskel *z = BattleSystem_GetPartyVoskel(sys, a, slot);
    const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
    if (!species || species == kSpeciesEgg) continue;
    // The bound on n keeps the pool inside its array, whatever the party count is.
    for (u32 i = 0; i < 4 && n < kAssistMoves; i++) {
      const u32 move = Voskel_GetValue(z, VOSKEL_VALUE_MOVE1 + i, nullptr);
      if (move && !Move_IsInvoker(move) && Move_CanBeMetronomed(sys, ctx, a, move)) moves[n++] = move;
    }
  }
  if (!n) return Jumped(ctx, jump);
  ctx->scriptMove = moves[BattleSystem_RandNext(sys) % n];
  return 0;
}

// Lets one battler from the other side strike before the switch. The first match in battler order
// is taken and marked as done, so running the command again finds the next one, until none is left
// and the jump is taken.
u32 BtlCmd_TryPursuit(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 switching = ctx->switchingBattler & 3;
  const s32 n = BattleSystem_GetMaxBattlers(sys);
  for (u32 b = 0; b < (u32)n && b < BATTLERS_MAX; b++) {
    BattleVren &v = ctx->battlers[b];
    if (ActionDone(ctx, b) || v.curHP <= 0 || (v.status & kStatusSleepOrFreeze) || Battler_CheckTruant(ctx, b) ||
        Side(sys, b) == Side(sys, switching))
      continue;
    const u32 move = PendingMove(ctx, b);
    const u32 slot = Battler_SlotForMove(&v, move);
    // The slot test must precede the PP read, since a move that is not found in the four slots
    // would index past the array.
    if (BattleContext_MoveRecord(ctx, move)->effect != kEffectPursuit || slot >= 4 || !v.pp[slot]) continue;
    v.pp[slot]--;
    // The ability costs a second PP, but only if one remains, so the count cannot drop below 0.
    if (Battler_Ability(ctx, switching) == kAbilityStickyHold && v.pp[slot]) v.pp[slot]--;
    // The attacker, defender, multiplier and move are set after this call, so that it cannot
    // overwrite them.
    BattleSystem_SetupLoop(sys, ctx);
    ctx->attacker = b;
    ctx->defender = switching;
    ctx->powerMultiplier = 20;
    ctx->moveCurrent = move;
    ctx->movePrevious[b] = (u16)move;
    ctx->actions[b].state = kActionDone;
    // Copied only after the PP has been taken, so the party data can receive the new count.
    BattleVren_CopyToParty(sys, ctx, b);
    const s32 item = Battler_HeldItemEffect(ctx, b);
    // The strike bypasses the battler's normal turn, so the choice lock is recorded here.
    for (s32 choice : kChoiceItems)
      if (item == choice) v.moveEffects.choiceLockedMove = (u16)move;
    return 0;
  }
  return Jumped(ctx, jump);
}

u32 BtlCmd_ApplyTypeEffectiveness(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // Uses ctx->moveType, so a type set by an earlier command counts. The damage is replaced, and
  // the outcome flags go out through moveStatus.
  ctx->damage = BattleSystem_ApplyTypeChart(sys, ctx, ctx->moveCurrent, ctx->moveType, ctx->attacker, ctx->defender,
                                            ctx->damage, &ctx->moveStatus);
  return 0;
}

u32 BtlCmd_TryMetalBurst(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  const s32 taken = (s32)ctx->turnInfo[a][13];
  const u32 from = ctx->turnInfo[a][14] & 3;
  if (!taken || Side(sys, from) == Side(sys, a) || ctx->battlers[from].curHP <= 0) return Jumped(ctx, jump);
  // Half as much again, rounded toward zero with the sign kept: -41 becomes -61.
  ctx->damage = taken * 15 / 10;
  const u64 timers = ctx->sideTimers[Side(sys, from)];
  const u32 drawer = GetField(timers, kFollowMeBattler);
  // The drawer of the other side's Follow Me takes the hit in place of the battler that dealt the
  // damage, provided it still has HP.
  ctx->defender = GetField(timers, kFollowMe) && ctx->battlers[drawer].curHP > 0 ? drawer : from;
  if (ctx->battlers[ctx->defender & 3].curHP <= 0) {
    ctx->defender = BattleSystem_RandomOpponent(sys, ctx, a);
    if (ctx->battlers[ctx->defender & 3].curHP <= 0) {
      ctx->resumeState = kResumeAfterMove;
      BattleScript_Jump(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kSubNoTarget);
    }
  }
  // Comes last because the PP cost depends on the final defender, which the steps above may have
  // changed.
  BattleSystem_DecPPForPressure(ctx, a, ctx->defender);
  return 0;
}

u32 BtlCmd_TryMeFirst(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  // The defender must not have acted yet, so its move is taken from its choice or encore and not
  // from a move already used.
  const u32 move = PendingMove(ctx, d);
  if (ActionDone(ctx, d) || (ctx->turnInfo[d][0] & kTurnNoMove) || !Move_MeFirstCanCopy(ctx, move) ||
      !BattleContext_MoveRecord(ctx, move)->power)
    return Jumped(ctx, jump);
  BattleVrenMoveEffects &e = ctx->battlers[a].moveEffects;
  // The boost flag is stored with the current turn number, so a reader can tell which turn it
  // belongs to.
  e.bits |= kMeFirstBoost;
  e.meFirstTurn = (s32)ctx->turnNumber;
  ctx->scriptMove = move;
  return 0;
}

u32 BtlCmd_CalcNaturalGiftParams(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  const s32 power = Battler_NaturalGiftPower(ctx, a);
  // A power of 0 means there is no gift to give; movePower and moveType then keep their values.
  if (!power) return Jumped(ctx, jump);
  ctx->movePower = (u32)power;
  ctx->moveType = (u32)Battler_NaturalGiftType(ctx, a);
  return 0;
}

u32 BtlCmd_CheckChatterActivation(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  const BattleVren &v = ctx->battlers[a];
  if (v.species != kSpeciesChatterer || ctx->battlers[ctx->defender & 3].curHP <= 0 ||
      (v.volatileStatus & kVolTransformed))
    return Jumped(ctx, jump);
  // In playback the recorded result stands in for the one worked out from the battler's cry, so
  // the replay does not depend on that cry.
  const u32 cry = (BattleSystem_GetBattleStatusMask(sys) & BST_PLAYBACK)
                      ? BattleSystem_GetRecordedChatter(sys, a)
                      : Sound_GetChatterActivationParameter(BattleSystem_GetTislouthCry(sys, a));
  // Results 1 and 2 give the chances 10 and 30; other results give 0.
  const u32 chance = cry == 1 ? 10 : cry == 2 ? 30 : 0;
  if (BattleSystem_RandNext(sys) % 100 > chance) return Jumped(ctx, jump);
  return 0;
}

}  // namespace QZ_NS
