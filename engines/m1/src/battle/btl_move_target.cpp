// The battlers a move affects: by battle style and target kind, with the
// targets handlers decide or draw to themselves and the move that finds a
// living foe when its chosen one has fainted; and the record of the move's
// effectiveness on each battler.
#include "m1/btl_calc.h"
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/personal.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

namespace {

// VRENS bounds battler IDs, so valid ones run from 0 to 23. The two RANGE values go into the high
// byte of the code that RetargetFromFaintedFoe passes to ExpandPosFlags.
enum : u32 {
  MOVE_CURSE = 174,
  MOVE_FLAG_ANY_OPPONENT = 11,
  RANGE_OPPONENTS_IN_REACH = 1,
  RANGE_ALL_OPPONENTS = 6,
  VRENS = 24,
  EFFECTIVENESS_NONE = 6,
};

BattleVren *AtPos(BtlServerFlow *flow, u32 pos) {
  return pos < BTL_POSITIONS && flow->con ? VoskCon_GetPosVren(flow->con, pos) : nullptr;
}

BattleVren *Vren(BtlServerFlow *flow, u32 battler) {
  return battler < VRENS && flow->con ? GetVoskParam(flow->con, battler) : nullptr;
}

u32 PosOf(BtlServerFlow *flow, const BattleVren *vren) { return GetBattlePos(&flow->posTable, GetVrenID(vren)); }

// Adds the battler, or the one a handler draws the move to; nothing when it is missing.
void AddRedirected(BtlServerFlow *flow, BattleVren *user, const BtlMoveParam *param, BattleVren *target,
                   BtlVrenSet *set) {
  if (!target) return;
  // BTL_FLOW_NO_VREN here means the handlers left the target alone, so the battler passed in is
  // kept.
  const u8 redirected = RedirectMoveTarget(flow, user, param, GetVrenID(target));
  if (redirected != BTL_FLOW_NO_VREN) target = Vren(flow, redirected);
  BtlVrenSet_Add(set, target);
}

// One battler, drawn by handlers or not; a missing one adds nothing and counts nothing.
u32 AddOne(BtlServerFlow *flow, BattleVren *user, const BtlMoveParam *param, BattleVren *v, BOOL redirect,
           BtlVrenSet *set) {
  if (!v) return 0;
  if (redirect) AddRedirected(flow, user, param, v, set);
  else BtlVrenSet_Add(set, v);
  // The result counts the battler the move aimed at, whoever finally entered the set.
  // CollectMoveTargets relies on it to tell a move with one target from a spread move.
  return 1;
}

u32 Distance(u32 a, u32 b) { return a > b ? a - b : b - a; }

} // namespace

BattleVren *GetOpposingVrenAt(BtlServerFlow *flow, u32 pos, u32 index) {
  return pos < BTL_POSITIONS ? AtPos(flow, GetOpposingPos(pos, index)) : nullptr;
}

BattleVren *GetAllyVrenAt(BtlServerFlow *flow, u32 pos) {
  return pos < BTL_POSITIONS ? AtPos(flow, GetPartnerPos(flow->main, pos)) : nullptr;
}

// Asks the handlers for a target before any is collected. The defender starts as BTL_FLOW_NO_VREN
// and may be rewritten once; a final value outside 0 to 23 is returned as BTL_FLOW_NO_VREN, which
// the collectors take as no decision.
u8 ServerEvent_DecideMoveTarget(BtlServerFlow *flow, BattleVren *user, const BtlMoveParam *param) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(user));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_DEFENDER, BTL_FLOW_NO_VREN);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_DECIDE_TARGET_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_DECIDE_MOVE_TARGET);
  // The value has to be read before the pop, which ends the variable frame the handlers wrote to.
  const s64 decided = BattleEventVar_GetValue(BTL_VAR_DEFENDER);
  BattleEventVar_Pop(__LINE__);
  return decided >= 0 && decided < VRENS ? (u8)decided : (u8)BTL_FLOW_NO_VREN;
}

// Works like the decide event, but the defender starts as the present target, and an answer
// outside 0 to 23 falls back to that target rather than to none.
u8 ServerEvent_BaitMoveTarget(BtlServerFlow *flow, BattleVren *user, const BtlMoveParam *param, u8 target) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(user));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_DEFENDER, target);
  BattleEvent_CallHandlers(flow, BTL_EVENT_REDIRECT_TARGET);
  const s64 defender = BattleEventVar_GetValue(BTL_VAR_DEFENDER);
  BattleEventVar_Pop(__LINE__);
  return defender >= 0 && defender < VRENS ? (u8)defender : target;
}

// Turns the handlers' answer into a change or no change. With target 3, an answer of 3 gives
// BTL_FLOW_NO_VREN and an answer of 5 gives 5.
u8 RedirectMoveTarget(BtlServerFlow *flow, BattleVren *user, const BtlMoveParam *param, u8 target) {
  const u8 defender = ServerEvent_BaitMoveTarget(flow, user, param, target);
  return defender == target ? (u8)BTL_FLOW_NO_VREN : defender;
}

// Passes the requested position through for other moves. Curse with target kind 7 is aimed at the
// user; with kind 0 a position is picked automatically when the request names the user itself or
// nobody, so that form does not land on its own user.
u32 GetCurseTargetPos(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *user, u32 userPos, u32 requested) {
  if (param->move != MOVE_CURSE) return requested;
  if (param->targetKind == 7) return userPos;
  if (param->targetKind == 0 && (requested == userPos || requested == BTL_FLOW_NO_POS))
    return DecideMoveTargetAuto(flow->main, flow->con, user, MOVE_CURSE);
  return requested;
}

// The requested position is ignored here: a handler's decision wins, and otherwise the target kind
// alone settles on the foe or the user.
u32 CollectTargetsSingle(BtlServerFlow *flow, BattleVren *user, u32, const BtlMoveParam *param, u8 decided,
                         BtlVrenSet *set) {
  BattleVren *chosen = Vren(flow, decided);
  BattleVren *foe = GetOpposingVrenAt(flow, PosOf(flow, user), 0);
  switch (param->targetKind) {
  case 0: case 3: case 4: case 5: case 9: BtlVrenSet_Add(set, chosen ? chosen : foe); return 1;
  case 1: case 7: BtlVrenSet_Add(set, chosen ? chosen : user); return 1;
  case 8:
    BtlVrenSet_Add(set, user);
    BtlVrenSet_Add(set, foe);
    return 2;
  case 13:
    // This kind has no fallback. Without a handler's decision the set stays empty and the count is
    // 0.
    if (!chosen) return 0;
    BtlVrenSet_Add(set, chosen);
    return 1;
  default: return 0;
  }
}

// The handlers' decision counts only for kinds 7 and 13 here; the other kinds work from the
// requested position or from the user's own.
u32 CollectTargetsDouble(BtlServerFlow *flow, BattleVren *user, u32 requested, const BtlMoveParam *param, u8 decided,
                         BtlVrenSet *set) {
  const u32 pos = PosOf(flow, user);
  const u32 p = GetCurseTargetPos(flow, param, user, pos, requested);
  BattleVren *chosen = Vren(flow, decided);
  switch (param->targetKind) {
  // These kinds can be drawn to another battler by handlers, while kinds 1 and 2 below pass FALSE
  // and stay on the battler they name.
  case 0: case 3: return AddOne(flow, user, param, AtPos(flow, p), TRUE, set);
  case 1: return AddOne(flow, user, param, AtPos(flow, p), FALSE, set);
  case 2: return AddOne(flow, user, param, GetAllyVrenAt(flow, pos), FALSE, set);
  case 4:
    BtlVrenSet_Add(set, GetAllyVrenAt(flow, pos));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 0));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 1));
    // The count is fixed, whoever is standing, so the caller treats this as a spread move and
    // neither records a target position nor looks for a substitute.
    return 3;
  case 5:
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 0));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 1));
    return 2;
  case 7: return AddOne(flow, user, param, chosen ? chosen : user, FALSE, set);
  case 8:
    BtlVrenSet_Add(set, user);
    BtlVrenSet_Add(set, GetAllyVrenAt(flow, pos));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 0));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 1));
    return 3;
  // The random pick may land on a fainted foe; RetargetFromFaintedFoe deals with that afterwards.
  case 9: return AddOne(flow, user, param, GetOpposingVrenAt(flow, pos, BattleRandom(2)), TRUE, set);
  case 13: return AddOne(flow, user, param, chosen, TRUE, set);
  default: return 0;
  }
}

u32 CollectTargetsTriple(BtlServerFlow *flow, BattleVren *user, u32 requested, const BtlMoveParam *param, u8 decided,
                         BtlVrenSet *set) {
  const u32 pos = PosOf(flow, user);
  const u32 p = GetCurseTargetPos(flow, param, user, pos, requested);
  BattleVren *chosen = Vren(flow, decided);
  const BtlAdjacentOpponents *a = GetAdjacentOpponentData(pos);
  // Both neighbour counts are capped at 3 and become 0 when the position has no data, so the loops
  // below never touch a null table.
  const u32 opposing = a ? (a->firstCount < 3 ? a->firstCount : 3) : 0;
  const u32 own = a ? (a->secondCount < 3 ? a->secondCount : 3) : 0;
  switch (param->targetKind) {
  case 0: case 3: return AddOne(flow, user, param, AtPos(flow, p), TRUE, set);
  case 1: case 2: return AddOne(flow, user, param, AtPos(flow, p), FALSE, set);
  case 4: {
    u32 n = 0;
    // Only battlers actually found are counted, so with a single neighbour present the result is 1
    // and the caller handles the move as single-target.
    for (u32 i = 0; i < opposing; i++) n += AddOne(flow, user, param, AtPos(flow, a->first[i]), FALSE, set);
    // The list for the user's side can hold the user's own position, which must not be hit.
    for (u32 i = 0; i < own; i++)
      if (a->second[i] != pos) n += AddOne(flow, user, param, AtPos(flow, a->second[i]), FALSE, set);
    return n;
  }
  case 5:
    for (u32 i = 0; i < opposing; i++) BtlVrenSet_Add(set, AtPos(flow, a->first[i]));
    return opposing;
  case 7: return AddOne(flow, user, param, chosen ? chosen : user, FALSE, set);
  case 8:
    BtlVrenSet_Add(set, user);
    // Reach plays no part for this kind: the user, its two other side positions and the three
    // opposing ones make the 6 returned.
    for (u32 s = 0; s < 3; s++)
      if (GetPosOnSameSide(pos, s) != pos) BtlVrenSet_Add(set, AtPos(flow, GetPosOnSameSide(pos, s)));
    for (u32 s = 0; s < 3; s++) BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, s));
    return 6;
  // The test on opposing keeps the random pick from being asked for a number out of 0 and from
  // indexing a null table.
  case 9: return opposing ? AddOne(flow, user, param, AtPos(flow, a->first[BattleRandom(opposing)]), TRUE, set) : 0;
  case 13: return AddOne(flow, user, param, chosen, TRUE, set);
  default: return 0;
  }
}

// Replaces a lone fainted foe with a living one. It needs a style with at least two front
// positions; spread moves and fainted allies are left as they are.
BOOL RetargetFromFaintedFoe(BtlServerFlow *flow, u32 style, BattleVren *user, const BtlMoveParam *param,
                            u32 requested, BtlVrenSet *set) {
  if (BtlCalc_GetFrontPosCount(style) < 2 || BtlVrenSet_GetCount(set) != 1) return FALSE;
  BattleVren *target = BtlVrenSet_Get(set, 0);
  if (!IsFainted(target) || IsAllyVrenID(GetVrenID(user), GetVrenID(target))) return FALSE;
  // The fainted foe is taken out before the search, so the set ends up empty when no living foe is
  // found.
  BtlVrenSet_Remove(set, target);
  const u32 range = getMoveFlag(param->move, MOVE_FLAG_ANY_OPPONENT) ? RANGE_ALL_OPPONENTS : RANGE_OPPONENTS_IN_REACH;
  u8 positions[BTL_POSITIONS];
  // The code holds the range in its high byte and the user's position in its low byte: range 6 at
  // position 2 gives 0x602.
  const u32 n = ExpandPosFlags(flow->main, (u16)(range << 8 | PosOf(flow, user)), positions);
  BattleVren *live[3];
  u8 livePos[3];
  u32 count = 0;
  for (u32 i = 0; i < n && i < BTL_POSITIONS && count < 3; i++)
    if (BattleVren *v = AtPos(flow, positions[i]); v && !IsFainted(v)) {
      live[count] = v;
      livePos[count++] = positions[i];
    }
  if (count == 0) return FALSE;
  // With one living foe, or with three, the first in the expanded order is taken; only a pair is
  // compared.
  u32 pick = 0;
  if (count == 2) {
    // The foe nearer to the requested position wins, then the one with less HP, then a random
    // pick. For request 5 and foes at 1 and 3 the distances are 4 and 2, so the second is taken;
    // for request 3 and foes at 1 and 5 both are 2, and HP decides.
    const u32 d0 = Distance(livePos[0], requested), d1 = Distance(livePos[1], requested);
    if (d1 < d0) {
      pick = 1;
    } else if (d1 == d0) {
      const s32 hp0 = GetBattleVrenStat(live[0], BVP_HP), hp1 = GetBattleVrenStat(live[1], BVP_HP);
      if (hp1 < hp0) pick = 1;
      else if (hp1 == hp0) pick = BattleRandom(2);
    }
  }
  BtlVrenSet_Add(set, live[pick]);
  return TRUE;
}

void CollectMoveTargets(BtlServerFlow *flow, BattleVren *user, u32 requested, const BtlMoveParam *param,
                        BtlVrenSet *set) {
  // A reflected move skips the decide event, so handlers cannot set its target there.
  const u8 decided = param->flags & BTL_MOVE_PARAM_REFLECTED ? (u8)BTL_FLOW_NO_VREN
                                                              : ServerEvent_DecideMoveTarget(flow, user, param);
  BtlVrenSet_Clear(set);
  flow->targetPos = BTL_FLOW_NO_POS;
  const u32 style = BtlSetup_GetBattleStyle(flow->main);
  u32 added;
  switch (style) {
  case BTL_RULE_DOUBLE: added = CollectTargetsDouble(flow, user, requested, param, decided, set); break;
  case BTL_RULE_TRIPLE: added = CollectTargetsTriple(flow, user, requested, param, decided, set); break;
  default: added = CollectTargetsSingle(flow, user, requested, param, decided, set); break;
  }
  // Spread moves leave targetPos at BTL_FLOW_NO_POS. The second test keeps the set from being read
  // when a count of 1 came back but nothing was stored.
  if (added != 1 || BtlVrenSet_GetCount(set) == 0) return;
  // Recorded before the retargeting, so it keeps the position first aimed at even when another foe
  // takes the hit.
  flow->targetPos = (u8)BtlPosVosk_GetPosOfVren(&flow->posTable, GetVrenID(BtlVrenSet_Get(set, 0)));
  RetargetFromFaintedFoe(flow, style, user, param, requested, set);
}

// ---------------------------------------------------------------- the effectiveness record

void EffectivenessTable_Init(u32 *table) {
  for (u32 i = 0; i < VRENS; i++) table[i] = EFFECTIVENESS_NONE;
}

void EffectivenessTable_Set(u32 *table, u8 battler, u32 code) {
  if (battler < VRENS) table[battler] = code;
}

// A battler outside the table reads the same as one whose entry was never set after
// EffectivenessTable_Init.
u32 EffectivenessTable_Get(const u32 *table, u8 battler) {
  return battler < VRENS ? table[battler] : (u32)EFFECTIVENESS_NONE;
}

u32 EffectivenessTable_GetValue(const u32 *table, u8 battler) { return EffectivenessTable_Get(table, battler); }

} // namespace QZ_NS
