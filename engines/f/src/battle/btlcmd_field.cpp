// The script commands of protection, hazards and the field: Protect and
// Endure, substitutes, the layered hazards and what they do to a battler
// entering, the side conditions and their tests, the weather's healing,
// and the moves that ready a reaction for later in the turn. Failures
// jump; results stay in the context for the script to read.
#include <cstddef>
#include <cstring>

#include "base/machine_mem.h"

#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_escape.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/btlcmd_moves.h"
#include "f/btlcmd_util.h"
#include "f/services.h"
#include "f/voskel.h"

#include "host/asset.h"

namespace QZ_NS {

// The chance of a protection by how many came before it in a row.
QZ_MACHDATA static u16 sProtectSuccessRate[4];
// The index is the two-bit protection chain, 0 to 3, so four entries cover every value the field
// can hold.
QZ_ASSET(QZ_GAME_CODE, "btlcmd_field_sProtectSuccessRate", sProtectSuccessRate, "u16")
// By terrain: Camouflage's type, the move the terrain calls and the side
// effect its own move adds.
QZ_MACHDATA static u8 sTerrainCamouflageType[13];
// This table and the next two have 13 entries and are read through TerrainKind, which holds the
// index at 12 or below.
QZ_ASSET(QZ_GAME_CODE, "btlcmd_field_sTerrainCamouflageType", sTerrainCamouflageType, "u8")
QZ_MACHDATA static u16 sTerrainMove[13];
QZ_ASSET(QZ_GAME_CODE, "btlcmd_field_sTerrainMove", sTerrainMove, "u16")
QZ_MACHDATA static u32 sTerrainSideEffect[13];
QZ_ASSET(QZ_GAME_CODE, "btlcmd_field_sTerrainSideEffect", sTerrainSideEffect, "u32")

namespace {

using namespace btlcmd;

constexpr u32 kMoveProtect = 182, kMoveDetect = 197, kMoveEndure = 203;
constexpr u32 kEffectProtect = 111, kEffectEndure = 116;
constexpr u32 kTurnProtecting = 0x4, kTurnHelped = 0x8, kTurnMagicCoat = 0x10, kTurnSnatch = 0x20,
              kTurnEnduring = 0x200;
// The first three values belong to word 0 of actionInfo, while kActionSubstituteHit is tested in
// word 5. kActionDrawnByAbility is two bits, and either one counts.
constexpr u32 kActionOnePP = 0x1, kActionDrawnByAbility = 0x6, kActionRebuildOrder = 0x10, kActionSubstituteHit = 0x8;
constexpr u32 kRangeBothFoes = 4, kRangeAllOthers = 8;
constexpr u32 kControlReflected = 0x8;
// Transform: the record's first 40 bytes, species to ability, are copied;
// of the entry announcements, bits 0-5 and 8-10 and the Slow Start ones go.
constexpr size_t kTransformBytes = offsetof(BattleVren, announced);
// Together the masks make 0x7FF, so bits 0 to 10 are cleared and bits 11 to 15 stay.
constexpr u16 kAnnouncedCleared = 0x3F | 0x700 | 0x40 | 0x80;
constexpr u32 kBvpTruant = 72, kBvpMimickedSlots = 75, kBvpLastResortCount = 78;
constexpr u8 kTransformMostPP = 5;
// Infatuation has one bit per battler index, from bit 16 up. The bind is a three-bit field that is
// cleared as a whole.
constexpr u32 kVolInfatuation = 0xF0000, kVolBind = 0xE000, kVolFocusEnergy = 0x100000, kVolTransformed = 0x200000,
              kVolSubstitute = 0x1000000;
// kMefYawn covers a two-bit count at bit 11, and kMefYawnSet is that count at 2, since 2 << 11 is
// 0x1000.
constexpr u32 kMefLeechSeed = 0x4, kMefLeechSeedBattler = 0x3, kMefPerish = 0x20, kMefYawn = 0x1800, kMefYawnSet = 0x1000;
// Reflect, Light Screen, Mist, Safeguard and the layered hazards also keep a count in sideTimers,
// and flag and count have to change together. Stealth Rock is the flag alone.
constexpr u32 kSideReflect = 0x1, kSideLightScreen = 0x2, kSideSpikes = 0x4, kSideSafeguard = 0x8,
              kSideFutureAttack = 0x10, kSideMist = 0x40, kSideStealthRock = 0x80,
              kSideToxicSpikes = 0x400;
constexpr u32 kMoveStatusFailed = 0x40;
constexpr u32 kAbilitySoundproof = 43, kAbilityMultitype = 121;
constexpr u32 kMefImprison = 0x2000, kMefGrudge = 0x4000, kMefImprisonMark = 0x40000000;
constexpr u32 kMoveFallback = 165;
constexpr u32 kTypePoison = 3, kTypeRock = 5;
constexpr u32 kSunAny = 0x30;
constexpr u32 kActionDone = 39;
constexpr u32 kSubUnbound = 116, kSubHazardCleared = 117;
constexpr u32 kMsgLeechSeedCleared = 73, kMsgSpikesCleared = 191, kMsgToxicSpikesCleared = 390,
              kMsgStealthRockCleared = 446;
constexpr u32 kMsgProtected = 282, kMsgEnduring = 442, kMsgSafeguard = 198;

// Each pair is the lowest bit and the width, so kProtectChain takes bits 11 and 12 and holds 0 to
// 3.
constexpr Field kProtectChain{11, 2}, kPerishCount{13, 2}, kBindSource{38, 2};
// The layer counts start at bit 32, so sideTimers has to be handled as 64-bit values; a 32-bit
// copy would lose them.
constexpr Field kReflectTurns{2, 3}, kLightScreenTurns{7, 3}, kMistTurns{12, 3}, kSafeguardUser{15, 2},
    kSafeguardTurns{17, 3}, kFollowMe{20, 1}, kFollowMeBattler{21, 2}, kSpikesLayers{32, 2}, kToxicLayers{34, 2};

// The mask leaves 0 or 1, so the result can index the per-side arrays and ^ 1 gives the other
// side.
u32 Side(BattleSystem *sys, u32 b) { return BattleSystem_GetBattlerSide(sys, b) & 1; }

// A party member that could come in: a creature, not an egg, with HP.
bool CanComeIn(BattleSystem *sys, u32 battler, u32 slot) {
  // A member already standing in battle passes too, so the caller must leave out the slots in use.
  Voskel *z = BattleSystem_GetPartyVoskel(sys, battler, slot);
  return Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr) && !Voskel_GetValue(z, VOSKEL_VALUE_IS_EGG, nullptr) &&
         Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr);
}

// Terrains past the table's last use its last entry.
u32 TerrainKind(BattleSystem *sys) {
  const u32 t = BattleSystem_GetTerrain(sys);
  return t > 12 ? 12 : t;
}

// Reads a battler operand and a jump, in that order.
u32 BattlerAndJump(BattleSystem *sys, BattleContext *ctx, s32 *jump) {
  // Both operands are read before the caller tests anything, so the script stands past them
  // whether or not the command jumps.
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx));
  *jump = BattleScript_Read(ctx);
  return b & 3;
}

// A hazard with layers on the attacker's foes' side.
u32 LayHazard(BattleSystem *sys, BattleContext *ctx, u32 flag, Field layers, u32 most) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3, s = Side(sys, a) ^ 1;
  const u32 d = GetField(ctx->sideTimers[s], layers);
  // With most at 3, three uses bring the count from 0 to 3 and the fourth fails. The limit must
  // fit the field, and two bits hold no more than 3.
  if (d >= most) {
    ctx->actionInfo[a][0] |= kActionOnePP;
    return Jumped(ctx, jump);
  }
  ctx->sideFlags[s] |= flag;
  SetField(ctx->sideTimers[s], layers, d + 1);
  return 0;
}

// Magic Coat and Snatch wait for a later move this turn: none comes after
// the battler that acts last.
u32 ReadyReaction(BattleContext *ctx, u32 bit) {
  const s32 jump = FailJump(ctx);
  if (ctx->actingCount == 1) return Jumped(ctx, jump);
  ctx->turnInfo[ctx->attacker & 3][0] |= bit;
  return 0;
}

}  // namespace

// The chain counts successes in a row. It starts over when the last move wasn't one of the three,
// goes back to 0 on a failure and rises by 1 on a success, stopping at 3. Four successes running
// use entries 0, 1, 2 and 3, and a fifth uses entry 3 again.
u32 BtlCmd_TryProtection(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  BattleVren &v = ctx->battlers[a];
  u64 &bits = v.moveEffects.bits;
  const u32 last = ctx->moveUsedLast[a];
  if (last != kMoveProtect && last != kMoveDetect && last != kMoveEndure) SetField(bits, kProtectChain, 0);
  const u32 chain = GetField(bits, kProtectChain);
  // The draw stands first in the test, so a random number is used up even when the battler acts
  // last and must fail anyway. Swapping the two halves would shift every later draw. A draw equal
  // to the rate succeeds.
  if (sProtectSuccessRate[chain] < BattleSystem_RandNext(sys) || ctx->actingCount == 1) {
    SetField(bits, kProtectChain, 0);
    return Jumped(ctx, jump);
  }
  const u32 effect = BattleContext_MoveRecord(ctx, ctx->moveCurrent)->effect;
  const s32 name = (s32)BattleSystem_NicknameTag(ctx, a);
  // The move's effect, not its number, picks the turn bit. Any other effect sets no bit and
  // buffers no message, yet still lengthens the chain below.
  if (effect == kEffectProtect) {
    ctx->turnInfo[a][0] |= kTurnProtecting;
    BtlCmd_BufferMessage(ctx, kMsgProtected, 2, {name});
  } else if (effect == kEffectEndure) {
    ctx->turnInfo[a][0] |= kTurnEnduring;
    BtlCmd_BufferMessage(ctx, kMsgEnduring, 2, {name});
  }
  // A chain of 4 would not fit the two-bit field, so it rests at 3, the table's last entry.
  if (chain < 3) SetField(bits, kProtectChain, chain + 1);
  return 0;
}

// Outside trainer battles BattleSystem_CanWhirlwind alone decides and no slot is chosen. Against a
// trainer there must also be a member to bring in, and a random one is left in switchSlot for the
// defender.
u32 BtlCmd_TryWhirlwind(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 type = BattleSystem_GetBattleType(sys);
  if (!(type & BT_TRAINER)) return BattleSystem_CanWhirlwind(sys, ctx) ? 0 : Jumped(ctx, jump);
  const u32 d = ctx->defender & 3;
  const u32 count = BattleSystem_GetPartyCount(sys, d);
  const u32 own = ctx->partySlot[d];
  // With partner equal to own, the loop below excludes one slot; it excludes two once the
  // partner's slot is filled in.
  u32 partner = own, standing = 1;
  // The partner matters only when both battlers draw on one party: a double battle without four
  // parties, and not the foes' side when two foes stand there.
  if (!((type & BT_FOUR_PARTIES) || ((type & BT_TWO_FOES) && Side(sys, d) == 1) || !(type & BT_DOUBLE))) {
    partner = ctx->partySlot[BattleSystem_GetPartner(sys, d) & 3];
    standing = 2;
  }
  u32 able = 0;
  for (u32 i = 0; i < count; i++) able += CanComeIn(sys, d, i);
  // In a double battle with a shared party, two able members are both taken as standing and the
  // move fails, while three leave one to bring in. The count is tested first, so
  // BattleSystem_CanWhirlwind isn't called when there is nobody.
  if (able <= standing || !BattleSystem_CanWhirlwind(sys, ctx)) return Jumped(ctx, jump);
  // More able members than battlers standing: one outside the excluded
  // slots exists, so the draws end.
  u32 slot;
  // Each rejected slot costs another random number, so the number of draws varies with the party.
  do {
    slot = BattleSystem_RandNext(sys) % count;
  } while (slot == own || slot == partner || !CanComeIn(sys, d, slot));
  ctx->switchSlot[d] = (u8)slot;
  return 0;
}

// The attacker takes over the defender's copied bytes, while the state kept outside them is reset
// or set here by hand: the disable, the mimicked slots, the Last Resort count, the announcements
// and the two ability timers. A new field outside the copied range needs its own line.
u32 BtlCmd_Transform(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  BattleVren &v = ctx->battlers[a];
  const BattleVren &from = ctx->battlers[d];
  const u32 zero = 0;
  v.volatileStatus |= kVolTransformed;
  v.moveEffects.disabledMove = 0;
  BattleVren_Set(ctx, a, BVP_DISABLE_TURNS, &zero);
  v.moveEffects.transformedPersonality = from.personality;
  v.moveEffects.transformedGender = from.genders & 0xF;
  BattleVren_Set(ctx, a, kBvpMimickedSlots, &zero);
  BattleVren_Set(ctx, a, kBvpLastResortCount, &zero);
  // memcpy must not be given overlapping memory, so a battler aimed at itself skips the copy.
  if (a != d) std::memcpy(&v, &from, kTransformBytes);
  // The copy stops just before announced, so these are still the attacker's own bits.
  v.announced &= (u16)~kAnnouncedCleared;
  const u32 truant = ctx->turnCount & 1;
  BattleVren_Set(ctx, a, kBvpTruant, &truant);
  v.moveEffects.slowStartTurn = (s32)ctx->turnCount + 1;
  // This runs after the copy, so v.moves already holds the moves taken over. A move with a base PP
  // of 10 gets 5, and one with a base of 1 gets 1.
  for (u32 i = 0; i < 4; i++) {
    const u8 base = BattleContext_MoveRecord(ctx, v.moves[i])->pp;
    v.pp[i] = base < kTransformMostPP ? base : kTransformMostPP;
  }
  return 0;
}

// The price is a quarter of the maximum HP, and the battler must keep at least 1 HP after paying
// it. With a maximum of 100 the cost is 25, so 25 HP fails and 26 succeeds. The command doesn't
// touch curHP or set kVolSubstitute; it leaves the loss in hpChange for the script.
u32 BtlCmd_TrySubstitute(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  BattleVren &v = ctx->battlers[ctx->attacker & 3];
  const s32 cost = BattleSystem_Divide((s32)v.maxHP, 4);
  if (cost >= v.curHP) return Jumped(ctx, jump);
  ctx->hpChange = -cost;
  v.moveEffects.substituteHP = cost;
  // Making a substitute also ends a bind on its maker.
  v.volatileStatus &= ~kVolBind;
  return 0;
}

u32 BtlCmd_TrySpikes(BattleSystem *sys, BattleContext *ctx) { return LayHazard(sys, ctx, kSideSpikes, kSpikesLayers, 3); }

u32 BtlCmd_TryToxicSpikes(BattleSystem *sys, BattleContext *ctx) {
  return LayHazard(sys, ctx, kSideToxicSpikes, kToxicLayers, 2);
}

// Jumps when the battler's side has no layers or the battler has no HP left; otherwise the loss is
// left in hpChange.
u32 BtlCmd_CheckSpikes(BattleSystem *sys, BattleContext *ctx) {
  s32 jump;
  const u32 b = BattlerAndJump(sys, ctx, &jump);
  const BattleVren &v = ctx->battlers[b];
  const s32 d = (s32)GetField(ctx->sideTimers[Side(sys, b)], kSpikesLayers);
  if (!d || v.curHP <= 0) return Jumped(ctx, jump);
  // One, two and three layers give divisors of 8, 6 and 4, so a maximum of 240 HP loses 30, 40 or
  // 60. The sign makes it a loss, and d is at most 3, so the divisor can't reach 0.
  ctx->hpChange = BattleSystem_Divide(-(s32)v.maxHP, (5 - d) * 2);
  return 0;
}

// No HP changes here. The script tells the outcomes apart by calcWork: 1 or 2 for the layers that
// act, and 0 when they were taken up. The jump is left for a side without layers.
u32 BtlCmd_CheckToxicSpikes(BattleSystem *sys, BattleContext *ctx) {
  s32 jump;
  const u32 b = BattlerAndJump(sys, ctx, &jump);
  const u32 s = Side(sys, b);
  const u32 d = GetField(ctx->sideTimers[s], kToxicLayers);
  if (!d) return Jumped(ctx, jump);
  ctx->calcWork = d;
  ctx->effectKind = 6;
  ctx->effectTarget = b;
  // A poison type entering takes the layers up instead.
  const u32 sw = ctx->switchingBattler & 3;
  if (Battler_VrenType(ctx, sw, BVP_TYPE1) == kTypePoison || Battler_VrenType(ctx, sw, BVP_TYPE2) == kTypePoison) {
    // Flag and count go together, or a later entry would still find layers.
    ctx->sideFlags[s] &= ~kSideToxicSpikes;
    SetField(ctx->sideTimers[s], kToxicLayers, 0);
    ctx->calcWork = 0;
  }
  return 0;
}

// This hazard has no layers, so the side flag is the whole state and the type matchup sets the
// size of the loss.
u32 BtlCmd_CheckStealthRock(BattleSystem *sys, BattleContext *ctx) {
  s32 jump;
  const u32 b = BattlerAndJump(sys, ctx, &jump);
  const BattleVren &v = ctx->battlers[b];
  if (!(ctx->sideFlags[Side(sys, b)] & kSideStealthRock) || v.curHP <= 0) return Jumped(ctx, jump);
  // A multiplier of 40 is neutral, and the loss is the multiplier over 320 of the maximum HP. With
  // 160 HP, multipliers of 10, 20, 40, 80 and 160 cost 5, 10, 20, 40 and 80.
  const s32 mul = BattleSystem_TypeMatchupMultiplier(kTypeRock, Battler_VrenType(ctx, b, BVP_TYPE1),
                                                     Battler_VrenType(ctx, b, BVP_TYPE2));
  s32 divisor;
  switch (mul) {
    // No effect means no loss at all, so this case jumps instead of looking for a divisor.
    case 0: return Jumped(ctx, jump);
    case 10: divisor = 32; break;
    case 20: divisor = 16; break;
    case 40: divisor = 8; break;
    case 80: divisor = 4; break;
    case 160: divisor = 2; break;
    default:
      // The chart gives no other value; an odd one deals the neutral share.
      ErrorHandling_AssertFail();
      divisor = 8;
      break;
  }
  ctx->hpChange = BattleSystem_Divide(-(s32)v.maxHP, divisor);
  return 0;
}

u32 BtlCmd_TrySafeguard(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3, s = Side(sys, a);
  // A second use doesn't refresh the count: it marks the move as failed and jumps.
  if (ctx->sideFlags[s] & kSideSafeguard) {
    ctx->moveStatus |= kMoveStatusFailed;
    return Jumped(ctx, jump);
  }
  // The flag, the count of 5 and the user's index are set as one. The count needs the field's
  // three bits, and the index fits in two.
  ctx->sideFlags[s] |= kSideSafeguard;
  SetField(ctx->sideTimers[s], kSafeguardTurns, 5);
  SetField(ctx->sideTimers[s], kSafeguardUser, a);
  BtlCmd_BufferMessage(ctx, kMsgSafeguard, 1, {(s32)a});
  return 0;
}

// Mode 0 jumps when the condition is off and mode 1 when it is on. Mode 2 removes it and doesn't
// jump, even if there was nothing to remove.
u32 BtlCmd_CheckSideCondition(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx)) & 3;
  // The declarators of one declaration are evaluated left to right, so mode is read before
  // condition. Passing both reads as arguments of one call would lose that order.
  const u32 mode = (u32)BattleScript_Read(ctx), condition = (u32)BattleScript_Read(ctx);
  const s32 jump = BattleScript_Read(ctx);
  // The script's condition operand is the index into this table, so the rows can't be reordered
  // without changing what scripts test.
  static constexpr struct {
    u32 flag;
    Field counter;
  } kConditions[] = {{kSideReflect, kReflectTurns}, {kSideLightScreen, kLightScreenTurns},
                     {kSideMist, kMistTurns},       {kSideSafeguard, kSafeguardTurns},
                     {kSideSpikes, kSpikesLayers},  {kSideToxicSpikes, kToxicLayers}};
  const u32 s = Side(sys, b);
  // A condition of 6 or more never reaches the table. It counts as off, so mode 0 jumps and modes
  // 1 and 2 do nothing.
  const bool known = condition < 6;
  const bool on = known && GetField(ctx->sideTimers[s], kConditions[condition].counter) != 0;
  if ((mode == 0 && !on) || (mode == 1 && on)) return Jumped(ctx, jump);
  if (mode == 2 && known) {
    ctx->sideFlags[s] &= ~kConditions[condition].flag;
    SetField(ctx->sideTimers[s], kConditions[condition].counter, 0);
  }
  return 0;
}

u32 BtlCmd_TryFeint(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  // The protection is only tested here; the bit stays set.
  if (!(ctx->turnInfo[ctx->defender & 3][0] & kTurnProtecting)) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_CheckSubstitute(BattleSystem *sys, BattleContext *ctx) {
  s32 jump;
  const u32 b = BattlerAndJump(sys, ctx, &jump);
  // The second test can hold when the status bit is clear, so a battler whose action record shows
  // a hit on the substitute still takes the jump.
  if ((ctx->battlers[b].volatileStatus & kVolSubstitute) || (ctx->actionInfo[b][5] & kActionSubstituteHit))
    return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_CheckIgnoreWeather(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  if (!BattleSystem_WeatherCounts(sys, ctx)) return Jumped(ctx, jump);
  return 0;
}

// This command can't fail and reads no jump; it leaves a positive amount in hpChange. With a
// maximum of 150 HP that is 75 without weather, 100 in sun and 37 in other weather.
u32 BtlCmd_WeatherHPRecovery(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const s32 max = (s32)ctx->battlers[ctx->attacker & 3].maxHP;
  if (!BattleSystem_WeatherCounts(sys, ctx) || !(ctx->fieldFlags & 0x80FF))
    ctx->hpChange = max / 2;
  else if (ctx->fieldFlags & kSunAny)
    ctx->hpChange = BattleSystem_Divide(max * 20, 30);
  else
    ctx->hpChange = BattleSystem_Divide(max, 4);
  return 0;
}

u32 BtlCmd_TryBreakScreens(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 s = Side(sys, ctx->defender & 3);
  // Either screen is enough to go on, and then both flags and both counts are cleared, whichever
  // was up.
  if (!(ctx->sideFlags[s] & (kSideReflect | kSideLightScreen))) return Jumped(ctx, jump);
  ctx->sideFlags[s] &= ~(kSideReflect | kSideLightScreen);
  SetField(ctx->sideTimers[s], kReflectTurns, 0);
  SetField(ctx->sideTimers[s], kLightScreenTurns, 0);
  return 0;
}

u32 BtlCmd_TryYawn(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  BattleVren &v = ctx->battlers[ctx->defender & 3];
  if (v.moveEffectsMask & kMefYawn) return Jumped(ctx, jump);
  // The test above has shown the two-bit count to be 0, so an OR is enough to set it to 2.
  v.moveEffectsMask |= kMefYawnSet;
  return 0;
}

u32 BtlCmd_TryWish(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  if (ctx->wishTurns[a]) return Jumped(ctx, jump);
  // The wish belongs to the battler's position, which is why the party slot of the one who made it
  // is stored beside the count.
  ctx->wishTurns[a] = 2;
  ctx->wishSlot[a] = ctx->partySlot[a];
  return 0;
}

u32 BtlCmd_TrySetMagicCoat(BattleSystem *, BattleContext *ctx) { return ReadyReaction(ctx, kTurnMagicCoat); }

u32 BtlCmd_TrySnatch(BattleSystem *, BattleContext *ctx) { return ReadyReaction(ctx, kTurnSnatch); }

// The move is turned round: the battler that was its target becomes the attacker. It goes to a
// living battler drawing moves on the user's side, else to one whose ability draws it, else back
// to the user. If battler 1 reflects battler 0's move, attacker becomes 1, and defender becomes 0
// unless one of the others draws it.
u32 BtlCmd_MagicCoat(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 user = ctx->attacker & 3;
  ctx->reflectedAttacker = ctx->attacker;
  // The roles change before the target is looked for, because BattleSystem_Defender below is given
  // the new attacker. The old one survives in user and reflectedAttacker.
  ctx->attacker = ctx->defender;
  u32 target = user;
  const u64 timers = ctx->sideTimers[Side(sys, user)];
  const u32 drawer = GetField(timers, kFollowMeBattler);
  if (GetField(timers, kFollowMe) && ctx->battlers[drawer].curHP > 0) {
    target = drawer;
  } else {
    const u32 range = BattleContext_MoveRecord(ctx, ctx->moveCurrent)->range;
    if (range != kRangeBothFoes && range != kRangeAllOthers) {
      // The pick is kept only when its action record shows an ability drew the move; any other
      // pick is dropped and the user stays the target. The range check comes first because picked
      // indexes actionInfo.
      const u32 picked = BattleSystem_Defender(sys, ctx, ctx->attacker, ctx->moveCurrent, TRUE, 0);
      if (picked < BATTLERS_MAX && (ctx->actionInfo[picked][0] & kActionDrawnByAbility)) target = picked;
    }
  }
  ctx->defender = target;
  ctx->controlFlags2 |= kControlReflected;
  return 0;
}

u32 BtlCmd_TrickRoom(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // Only the request to rebuild the order is set here; the field flags are left alone.
  ctx->actionInfo[ctx->attacker & 3][0] |= kActionRebuildOrder;
  return 0;
}

u32 BtlCmd_FollowMe(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3;
  u64 &timers = ctx->sideTimers[Side(sys, a)];
  // Each side has room for one drawer, so a later user on the same side replaces the earlier one.
  // BtlCmd_MagicCoat reads both fields.
  SetField(timers, kFollowMe, 1);
  SetField(timers, kFollowMeBattler, a);
  return 0;
}

// The user is counted like everyone else. The jump is taken only when nobody was newly affected:
// with four battlers, one fainted and one with Soundproof, skipped is 2 and the other two start at
// 3.
u32 BtlCmd_TryPerishSong(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 count = (u32)BattleSystem_GetMaxBattlers(sys);
  ctx->calcWork = count;
  u32 skipped = 0;
  for (u32 b = 0; b < count && b < BATTLERS_MAX; b++) {
    BattleVren &v = ctx->battlers[b];
    // A battler already counting down is passed over, so its count doesn't go back to 3.
    if ((v.moveEffectsMask & kMefPerish) || v.curHP <= 0 ||
        Battler_IgnorableAbility(ctx, ctx->attacker, b, kAbilitySoundproof) == 1) {
      skipped++;
      continue;
    }
    v.moveEffectsMask |= kMefPerish;
    SetField(v.moveEffects.bits, kPerishCount, 3);
  }
  if (skipped == count) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_CopyStatStages(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  BattleVren &a = ctx->battlers[ctx->attacker & 3];
  const BattleVren &d = ctx->battlers[ctx->defender & 3];
  for (u32 i = 0; i < 8; i++) a.statStages[i] = d.statStages[i];
  // The bit is only added: an attacker that has it keeps it when the defender doesn't.
  if (d.volatileStatus & kVolFocusEnergy) a.volatileStatus |= kVolFocusEnergy;
  return 0;
}

u32 BtlCmd_CheckCanShareStatus(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const BattleVren &a = ctx->battlers[ctx->attacker & 3], &d = ctx->battlers[ctx->defender & 3];
  // This only tests. The attacker must have a status to give, and the defender neither a status
  // nor a substitute.
  if (d.status || (d.volatileStatus & kVolSubstitute) || !a.status) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_TryTeleport(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  if (Battler_IsTrappedMsg(sys, ctx, ctx->attacker & 3, nullptr)) return Jumped(ctx, jump);
  return 0;
}

// The pair comes from scriptBattler and effectTarget rather than attacker and defender, so the
// script must have set both.
u32 BtlCmd_TryAttract(BattleSystem *, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 from = ctx->scriptBattler & 3, t = ctx->effectTarget & 3;
  const u32 g1 = Battler_VrenType(ctx, from, BVP_GENDER), g2 = Battler_VrenType(ctx, t, BVP_GENDER);
  BattleVren &target = ctx->battlers[t];
  if (g1 == g2 || g1 == 2 || g2 == 2 || (target.volatileStatus & kVolInfatuation)) return Jumped(ctx, jump);
  // Battler 1 sets bit 17, inside kVolInfatuation, so the source can be read back from the bit.
  // The test above keeps it to one source at a time.
  target.volatileStatus |= 1u << (16 + from);
  return 0;
}

// One thing is cleared per run. While something is found, the command calls a subscript without
// stepping past itself, so it runs again on return. A battler that is bound and seeded with Spikes
// on its side makes three calls, and the fourth run moves on.
u32 BtlCmd_RapidSpin(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3, s = Side(sys, a);
  BattleVren &v = ctx->battlers[a];
  u32 message = 0;
  if (v.volatileStatus & kVolBind) {
    // Each branch must clear what it reports, or the next run would find it again and the script
    // would not get past this command.
    v.volatileStatus &= ~kVolBind;
    ctx->scriptBattler = GetField(v.moveEffects.bits, kBindSource);
    ctx->scriptMove = v.moveEffects.bindMove;
    BattleScript_Call(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kSubUnbound);
    return 0;
  }
  if (v.moveEffectsMask & kMefLeechSeed) {
    v.moveEffectsMask &= ~(kMefLeechSeed | kMefLeechSeedBattler);
    message = kMsgLeechSeedCleared;
  } else if (ctx->sideFlags[s] & kSideSpikes) {
    ctx->sideFlags[s] &= ~kSideSpikes;
    SetField(ctx->sideTimers[s], kSpikesLayers, 0);
    message = kMsgSpikesCleared;
  } else if (ctx->sideFlags[s] & kSideToxicSpikes) {
    ctx->sideFlags[s] &= ~kSideToxicSpikes;
    SetField(ctx->sideTimers[s], kToxicLayers, 0);
    message = kMsgToxicSpikesCleared;
  } else if (ctx->sideFlags[s] & kSideStealthRock) {
    ctx->sideFlags[s] &= ~kSideStealthRock;
    message = kMsgStealthRockCleared;
  }
  if (!message) {
    // Nothing left: the script goes on past the command.
    BattleScript_Iter(ctx, 1);
    return 0;
  }
  // scriptMove carries the message number for the subscript here, not a move.
  ctx->scriptMove = message;
  BattleScript_Call(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kSubHazardCleared);
  return 0;
}

u32 BtlCmd_TryHelpingHand(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  if (!(BattleSystem_GetBattleType(sys) & BT_DOUBLE)) return Jumped(ctx, jump);
  const u32 p = BattleScript_Battler(sys, ctx, BTLSEL_ATTACKER_PARTNER) & 3;
  // The partner must be present, still have its action to come and have HP. A battler that has
  // been helped this turn can't help in turn.
  if ((ctx->absentMask & (1u << p)) || ctx->actions[p].state == kActionDone || ctx->battlers[p].curHP <= 0 ||
      (ctx->turnInfo[a][0] & kTurnHelped) || (ctx->turnInfo[p][0] & kTurnHelped))
    return Jumped(ctx, jump);
  ctx->scriptBattler = p;
  ctx->turnInfo[p][0] |= kTurnHelped;
  return 0;
}

// One attack can wait per target position. Its move, attacker and damage are all stored now, under
// the target's index.
u32 BtlCmd_TryFutureSight(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  if (ctx->futureTurns[d]) return Jumped(ctx, jump);
  const u32 s = Side(sys, d);
  ctx->sideFlags[s] |= kSideFutureAttack;
  ctx->futureTurns[d] = 3;
  ctx->futureMove[d] = (u16)ctx->moveCurrent;
  ctx->futureAttacker[d] = a;
  // The damage is negated before the variance, so futureDamage holds an HP change like hpChange,
  // with losses below 0.
  s32 damage = BattleSystem_CalcDamageVariance(
      sys, ctx,
      -BattleSystem_CalcMoveDamage(sys, ctx, ctx->moveCurrent, ctx->sideFlags[s], ctx->fieldFlags, 0, 0, (u8)a,
                                   (u8)d, 1));
  // The division drops the fraction: -41 becomes -615 / 10, which is -61.
  if (ctx->turnInfo[a][0] & kTurnHelped) damage = damage * 15 / 10;
  ctx->futureDamage[d] = damage;
  return 0;
}

u32 BtlCmd_TryCamouflage(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  const u32 type = sTerrainCamouflageType[TerrainKind(sys)];
  // Having the terrain's type in either place is enough to fail, even for a battler whose other
  // type would have changed.
  if (Battler_Ability(ctx, a) == kAbilityMultitype || BattleVren_Get(ctx, a, BVP_TYPE1, nullptr) == type ||
      BattleVren_Get(ctx, a, BVP_TYPE2, nullptr) == type)
    return Jumped(ctx, jump);
  ctx->battlers[a].type1 = ctx->battlers[a].type2 = (u8)type;
  ctx->scriptNumber = type;
  return 0;
}

u32 BtlCmd_GetTerrainMove(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  ctx->scriptMove = sTerrainMove[TerrainKind(sys)];
  return 0;
}

u32 BtlCmd_GetTerrainSecondaryEffect(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  ctx->secondaryEffect = sTerrainSideEffect[TerrainKind(sys)];
  return 0;
}

u32 BtlCmd_TryImprison(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  // The foes are marked before any test, so the marks stay even when the command then jumps.
  for (u32 slot : {0u, 2u}) ctx->battlers[BattleSystem_GetEnemyInSlot(sys, a, slot) & 3].moveEffectsMask |= kMefImprisonMark;
  BattleVren &v = ctx->battlers[a];
  if (v.moveEffectsMask & kMefImprison) return Jumped(ctx, jump);
  const u32 count = (u32)BattleSystem_GetMaxBattlers(sys);
  for (u32 b = 0; b < count && b < BATTLERS_MAX; b++) {
    if (Side(sys, b) == Side(sys, a)) continue;
    for (u16 m : ctx->battlers[b].moves)
      for (u16 own : v.moves)
        if (m && m == own) {
          v.moveEffectsMask |= kMefImprison;
          return 0;
        }
  }
  return Jumped(ctx, jump);
}

u32 BtlCmd_TryGrudge(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3, f = ctx->faintedBattler;
  // faintedBattler may name nobody, so that is checked before it is used as an index. The fallback
  // move fails too, since its use doesn't stand for a chosen slot to empty.
  if (!BattleScript_IsBattler(sys, f) || !(ctx->battlers[f].moveEffectsMask & kMefGrudge) ||
      Side(sys, f) == Side(sys, a) || ctx->battlers[a].curHP <= 0 || ctx->moveChosen == kMoveFallback)
    return Jumped(ctx, jump);
  const u32 slot = ctx->chosenSlot[a] & 3;
  ctx->battlers[a].pp[slot] = 0;
  ctx->scriptMove = ctx->battlers[a].moves[slot];
  // The copy follows the PP change so that the party's record gets the 0 as well.
  BattleVren_CopyToParty(sys, ctx, a);
  return 0;
}

}  // namespace QZ_NS
