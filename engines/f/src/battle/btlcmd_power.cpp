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

#include "host/asset.h"

namespace QZ_NS {

// Weight limits and the power up to each, ending at the limit 0xFFFF.
QZ_MACHDATA static u16 sWeightToPower[6][2];
QZ_ASSET(QZ_GAME_CODE, "btlcmd_power_sWeightToPower", sWeightToPower, "u16")
// The power by PP left: 0, 1, 2, 3, and 4 or more.
QZ_MACHDATA static u8 sCurrentPPScaledPower[5];
QZ_ASSET(QZ_GAME_CODE, "btlcmd_power_sCurrentPPScaledPower", sCurrentPPScaledPower, "u8")

namespace {

using namespace btlcmd;

constexpr u32 kVolMoveLocked = 0x1000, kVolDefenseCurl = 0x40000000;
constexpr u32 kActionDone = 39;
constexpr u32 kAbilitySereneGrace = 32;
constexpr u32 kTurnNoMove = 0x1;
constexpr u32 kMissedMask = 0x1FD849;
constexpr u32 kWeatherAny = 0x80FF, kRain = 0x3, kSandstorm = 0xC, kSun = 0x30, kHail = 0xC0;
constexpr u32 kTypeWater = 11, kTypeRock = 5, kTypeFire = 10, kTypeIce = 15, kTypeMystery = 9;

constexpr Field kRolloutCount{15, 3}, kFuryCutterCount{18, 3}, kLastResortCount{42, 3};

u32 BasePower(BattleContext *ctx) { return BattleContext_MoveRecord(ctx, ctx->moveCurrent)->power; }

bool ActionDone(BattleContext *ctx, u32 b) { return ctx->actions[b & 3].state == kActionDone; }

// The move a battler is about to use: its encored move while that is still
// in its slot, else the one it selected.
u32 PendingMove(BattleContext *ctx, u32 b) {
  const BattleVrenMoveEffects &e = ctx->battlers[b].moveEffects;
  if (e.encoredMove && ctx->battlers[b].moves[e.encoredSlot & 3] == e.encoredMove) return e.encoredMove;
  return Battler_SelectedMove(ctx, b);
}

}  // namespace

u32 BtlCmd_CalcRolloutPower(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3;
  BattleVren &v = ctx->battlers[a];
  u64 &bits = v.moveEffects.bits;
  ctx->actionInfo[a][0] = (ctx->actionInfo[a][0] & ~(7u << 6)) | GetField(bits, kRolloutCount) << 6;
  if (!(v.volatileStatus & kVolMoveLocked)) {
    Battler_LockMoveChoice(sys, ctx, a);
    SetField(bits, kRolloutCount, 5);
  }
  const u32 count = GetField(bits, kRolloutCount) - 1;
  SetField(bits, kRolloutCount, count);
  if (!count) Battler_UnlockMoveChoice(sys, ctx, a);
  u32 power = BasePower(ctx) << (4 - count);
  if (v.volatileStatus & kVolDefenseCurl) power *= 2;
  ctx->movePower = power;
  return 0;
}

u32 BtlCmd_CalcFuryCutterPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  u64 &bits = ctx->battlers[ctx->attacker & 3].moveEffects.bits;
  u32 count = GetField(bits, kFuryCutterCount);
  if (count < 5) SetField(bits, kFuryCutterCount, ++count);
  ctx->movePower = BasePower(ctx) << (count - 1);
  return 0;
}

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
  if (!ctx->magnitude) {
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
  if (type >= kTypeMystery) type++;
  ctx->moveType = type;
  return 0;
}

u32 BtlCmd_CheckMoveHit(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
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
  if (ctx->movePower) return 0;
  const BattleVren &v = ctx->battlers[ctx->attacker & 3];
  const u32 power = v.maxHP ? BasePower(ctx) * (u32)v.curHP / v.maxHP : 0;
  ctx->movePower = power ? power : 1;
  return 0;
}

u32 BtlCmd_CalcWeightBasedPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 weight = ctx->battlers[ctx->defender & 3].weight;
  u32 power = 120;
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
  if (!BattleSystem_WeatherCounts(sys, ctx)) return 0;
  const u32 flags = ctx->fieldFlags;
  if (!(flags & kWeatherAny)) {
    ctx->movePower = BasePower(ctx);
    return 0;
  }
  ctx->movePower = BasePower(ctx) * 2;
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
  const u32 left = ctx->battlers[a].pp[ctx->chosenSlot[a] & 3];
  ctx->movePower = sCurrentPPScaledPower[left < 4 ? left : 4];
  return 0;
}

u32 BtlCmd_CalcWringOutPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const BattleVren &v = ctx->battlers[ctx->defender & 3];
  ctx->movePower = (v.maxHP ? (u32)v.curHP * 120 / v.maxHP : 0) + 1;
  return 0;
}

u32 BtlCmd_CalcPunishmentPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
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
  if (!last || Move_IsInvoker(last) || !Move_CanBeMetronomed(sys, ctx, ctx->attacker, last)) return Jumped(ctx, jump);
  ctx->scriptMove = last;
  return 0;
}

u32 BtlCmd_TryLastResort(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  const u32 known = Battler_CountMoves(sys, ctx, a);
  if (known < 2 || GetField(ctx->battlers[a].moveEffects.bits, kLastResortCount) < known - 1) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_GetCurrentMoveData(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  u32 field = (u32)BattleScript_Read(ctx);
  if (field == 11) field = MOVEATTRIBUTE_EFFECT;
  ctx->calcWork = field <= MOVEATTRIBUTE_CONTEST_EFFECT
                      ? MoveTable_Get(BattleContext_MoveRecord(ctx, ctx->moveCurrent), field)
                      : 0;
  return 0;
}

u32 BtlCmd_BoostRandomStatBy2(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const BattleVren &v = ctx->battlers[ctx->defender & 3];
  u32 stages[7], count = 0;
  for (u32 i = 1; i < 8; i++)
    if (v.statStages[i] < (s8)BATTLER_STAGE_MAX) stages[count++] = i;
  if (!count) return Jumped(ctx, jump);
  const u32 stage = stages[BattleSystem_RandNext(sys) % count];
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
  if (BattleContext_MoveRecord(ctx, ctx->moveCurrent)->type == type) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_TrySuckerPunch(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 d = ctx->defender & 3;
  if (ActionDone(ctx, d) ||
      (!BattleContext_MoveRecord(ctx, PendingMove(ctx, d))->power && !(ctx->turnInfo[d][0] & kTurnNoMove)))
    return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_CheckEffectActivation(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  u32 chance = BattleContext_MoveRecord(ctx, ctx->moveCurrent)->effectChance;
  if (Battler_Ability(ctx, ctx->attacker & 3) == kAbilitySereneGrace) chance *= 2;
  if (!chance) {
    // A side effect without a chance never happens.
    ErrorHandling_AssertFail();
    return Jumped(ctx, jump);
  }
  if (BattleSystem_RandNext(sys) % 100 >= chance || ctx->battlers[ctx->effectTarget & 3].curHP <= 0)
    return Jumped(ctx, jump);
  return 0;
}

}  // namespace QZ_NS
