// Which battler a move lands on: by its range, the chosen target, Follow Me
// and chance; then the abilities that draw Electric and Water moves, and
// the types of the moves whose type is settled in battle.
#include <initializer_list>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_queries.h"
#include "f/move_table.h"
#include "f/trainer_ai.h"

namespace QZ_NS {

namespace {

// A move's range is matched against these by equality, never bit by bit. BattleSystem_Defender
// also compares with a few bare numbers that have no name here.
enum : u32 {
  kRangeChosen = 0,
  kRangeRandomFoe = 0x2,
  kRangeBothFoes = 0x4,
  kRangeAllOthers = 0x8,
  kRangeRandomFoeAlways = 0x80,
  kRangePartner = 0x100,
  kRangeUserOrPartner = 0x200,
  kRangeRandomFoeIfRandom = 0x400,
};
// In a side's timers this bit is the mark and the two bits above it hold the battler's number, so
// 0x500000 has the mark set and names battler 2.
constexpr u64 kFollowMe = 1ull << 20;
constexpr u32 kControlSureHit = 0x20;
constexpr u32 kNotLanded = 0x801FDA49u;
constexpr u32 kDrawnByLightningRod = 0x2, kDrawnByStormDrain = 0x4;
constexpr u32 kRedirectSubscript = 180;
constexpr u32 kAbilityLightningRod = 31, kAbilityStormDrain = 114;
constexpr u32 kTypeWater = 11, kTypeElectric = 13;
constexpr u32 kCountOthersAlive = 9;

bool Alive(BattleSystem *sys, BattleContext *ctx, u32 b) {
  // The bounds test comes first, so a number past the battlers in play is turned down before it
  // can index the array.
  return b < (u32)BattleSystem_GetMaxBattlers(sys) && ctx->battlers[b].curHP != 0;
}
bool Doubles(BattleSystem *sys) { return (BattleSystem_GetBattleType(sys) & BT_DOUBLE) != 0; }

// The Follow Me user on the attacker's foes' side, when it still stands.
u32 FollowMeUser(BattleSystem *sys, BattleContext *ctx, u32 attacker) {
  // Flipping the low bit picks the timers of the side facing the attacker.
  const u64 t = ctx->sideTimers[(BattleSystem_GetBattlerSide(sys, attacker) ^ 1u) & 1u];
  if (!(t & kFollowMe)) return BATTLE_NO_BATTLER;
  const u32 b = (u32)(t >> 21) & 3u;
  return Alive(sys, ctx, b) ? b : (u32)BATTLE_NO_BATTLER;
}

// The next battler in speed order from the spread cursor that `takes`;
// the cursor is left past it.
template <typename Takes>
u32 SpreadNext(BattleSystem *sys, BattleContext *ctx, Takes takes) {
  const u32 n = (u32)BattleSystem_GetMaxBattlers(sys);
  u32 found = BATTLE_NO_BATTLER;
  ctx->spreadIndex = 0;
  for (; ctx->spreadIndex < n; ctx->spreadIndex++) {
    const u32 b = ctx->speedOrder[ctx->spreadIndex];
    if (Alive(sys, ctx, b) && takes(b)) {
      found = b;
      break;
    }
  }
  // A hit leaves the index below n, so this step puts it just past the battler returned. After a
  // miss it already equals n and stays there.
  if (ctx->spreadIndex < n) ctx->spreadIndex++;
  return found;
}

}  // namespace

// In doubles one coin picks a foe and a fallen pick gives way to the other, whose HP is not looked
// at. The result can therefore be a fallen battler, which a caller has to check for itself.
u32 BattleSystem_RandomOpponent(BattleSystem *sys, BattleContext *ctx, u32 attacker) {
  if (!Doubles(sys)) return attacker ^ 1u;
  const u32 foes[2] = {BattleSystem_GetEnemyInSlot(sys, attacker, 0), BattleSystem_GetEnemyInSlot(sys, attacker, 2)};
  const u32 c = BattleSystem_RandNext(sys) & 1u;
  return Alive(sys, ctx, foes[c]) ? foes[c] : foes[c ^ 1u];
}

u32 BattleSystem_Defender(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 move, BOOL randomTarget,
                          u32 inRange) {
  const u32 a = attacker & 3;
  // Move 0 has no record to consult here, so the caller's inRange stands in for it.
  const u32 range = move ? BattleContext_MoveRecord(ctx, move)->range : inRange;
  const u32 side = BattleSystem_GetBattlerSide(sys, a);
  const bool doubles = Doubles(sys);
  const u32 chosen = ctx->actions[a].target;

  if (range == kRangeBothFoes)
    return SpreadNext(sys, ctx, [&](u32 b) { return BattleSystem_GetBattlerSide(sys, b) != side; });
  if (range == kRangeAllOthers) return SpreadNext(sys, ctx, [&](u32 b) { return b != a; });
  // With a random target the coin is tossed in doubles even when the partner has fallen. A fallen
  // partner sends the move back to its user.
  if (range == kRangeUserOrPartner && randomTarget) {
    if (!doubles || (BattleSystem_RandNext(sys) & 1u)) return a;
    const u32 p = BattleSystem_GetPartner(sys, a);
    return Alive(sys, ctx, p) ? p : a;
  }
  if ((range == kRangeRandomFoeIfRandom && randomTarget) || range == kRangeRandomFoeAlways)
    return BattleSystem_RandomOpponent(sys, ctx, a);
  // These ranges and the partner's return without an HP check, so the result may have fallen.
  if (range == 0x10 || range == 0x20 || range == 0x1 || range == 0x40) return a;
  if (range == kRangePartner) return doubles ? BattleSystem_GetPartner(sys, a) : a;
  if (range == kRangeUserOrPartner) return doubles && Alive(sys, ctx, chosen) ? chosen : a;

  // Follow Me is looked up after the spread, self and partner ranges have returned, which is why
  // it cannot draw them.
  const u32 drawn = FollowMeUser(sys, ctx, a);
  if (range == kRangeRandomFoe || randomTarget) {
    if (!doubles) return Alive(sys, ctx, a ^ 1u) ? a ^ 1u : (u32)BATTLE_NO_BATTLER;
    if (drawn != BATTLE_NO_BATTLER) return drawn;
    const u32 e0 = BattleSystem_GetEnemyInSlot(sys, a, 0), e2 = BattleSystem_GetEnemyInSlot(sys, a, 2);
    const bool live0 = Alive(sys, ctx, e0), live2 = Alive(sys, ctx, e2);
    // The random number is drawn just when both foes stand. BattleSystem_RandomOpponent draws in
    // doubles regardless, so swapping one for the other would shift the sequence of random
    // numbers.
    if (live0 && live2) return (BattleSystem_RandNext(sys) & 1u) ? e2 : e0;
    if (live0) return e0;
    if (live2) return e2;
    return BATTLE_NO_BATTLER;
  }
  // One chosen target; Follow Me draws even moves aimed at the partner.
  if (drawn != BATTLE_NO_BATTLER) return drawn;
  if (Alive(sys, ctx, chosen)) return chosen;
  const u32 foe = BattleSystem_RandomOpponent(sys, ctx, a);
  // The second check is needed because BattleSystem_RandomOpponent may hand back a fallen foe.
  return Alive(sys, ctx, foe) ? foe : (u32)BATTLE_NO_BATTLER;
}

// Works on a defender already stored in the context and may replace it. The mark it leaves on the
// new defender is what BattleSystem_TriggerRedirectionAbilities later looks for, so it has to run
// first.
void BattleSystem_CheckRedirectionAbilities(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 move) {
  if (ctx->defender == BATTLE_NO_BATTLER) return;
  const u32 a = attacker & 3;
  const u32 own = Battler_Ability(ctx, a);
  if (own == ABILITY_NORMALIZE || own == ABILITY_MOLD_BREAKER) return;
  // A standing Follow Me user outranks the abilities, so the defender is left alone.
  if (FollowMeUser(sys, ctx, a) != BATTLE_NO_BATTLER) return;
  const MoveTable *m = BattleContext_MoveRecord(ctx, move);
  u32 type = CalcMoveType(sys, ctx, a, move);
  // A computed type of 0 means nothing changed the move's type, and the record's own is used.
  if (!type) type = m->type;
  if ((m->range != kRangeChosen && m->range != kRangeRandomFoe) || (ctx->controlFlags & kControlSureHit)) return;
  u32 ability, mark;
  if (type == kTypeElectric)
    ability = kAbilityLightningRod, mark = kDrawnByLightningRod;
  else if (type == kTypeWater)
    ability = kAbilityStormDrain, mark = kDrawnByStormDrain;
  else
    return;
  if (!BattleSystem_CountAbility(sys, ctx, kCountOthersAlive, a, ability)) return;
  const u32 n = (u32)BattleSystem_GetMaxBattlers(sys);
  for (u32 i = 0; i < n; i++) {
    const u32 b = ctx->speedOrder[i];
    if (b == a || !Alive(sys, ctx, b) || Battler_Ability(ctx, b) != ability) continue;
    // The fastest holder settles the matter. If it is already the defender it gets no mark, so no
    // script plays, and the return below keeps a slower holder from taking the move.
    if (b != ctx->defender) {
      ctx->actionInfo[b][0] |= mark;
      ctx->defender = b;
    }
    return;
  }
}

BOOL BattleSystem_TriggerRedirectionAbilities(BattleSystem *, BattleContext *ctx) {
  if ((ctx->moveStatus & kNotLanded) || ctx->defender >= BATTLERS_MAX) return FALSE;
  u32 &marks = ctx->actionInfo[ctx->defender][0];
  for (u32 mark : {kDrawnByLightningRod, kDrawnByStormDrain}) {
    if (!(marks & mark)) continue;
    // The mark is cleared before the script starts, so a later call does not start it again for
    // the same draw.
    marks &= ~mark;
    BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kRedirectSubscript);
    // The current state has to be saved before the next line overwrites it.
    ctx->resumeState = ctx->controlState;
    ctx->controlState = BCS_EXEC_SCRIPT;
    return TRUE;
  }
  return FALSE;
}

// The AI reads these types by the same rule.
u32 CalcMoveType(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move) {
  return TrainerAI_MoveType(sys, ctx, battler, move);
}

}  // namespace QZ_NS
