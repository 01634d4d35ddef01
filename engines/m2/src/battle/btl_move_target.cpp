// Move target selection: which creatures a used move affects, by battle
// style and target kind, with the targets handlers decide or draw to
// themselves and the retargeting away from a chosen foe that has fainted;
// and the per-creature effectiveness record the target filters fill.
#include <cstdlib>

#include "m2/btl_calc.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_state.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Works out which creatures a move hits and hands them to the caller in a set. CollectMoveTargets
// is the way in: it lets handlers name a target, adjusts the chosen position for one special move,
// then passes control to the single, double or triple rule, which fills the set. When the set ends
// up with exactly one creature, that creature's position is recorded on the flow and a fainted foe
// may be swapped for a living one. Handler events run between a push and a pop of the event
// variables, so each result has to be read before the pop. The effectiveness functions at the end
// are separate and work on a caller's table indexed by creature id.
enum : u32 {
  MOVE_CURSE = 174,
  MOVEFLAG_REACHES_ANY = 11,
  PARAM_TARGET_FIXED = 1,  // the move parameters' flag: no decision event
  GROUP_OPPONENTS_NEXT = 1,
  GROUP_ALL_OPPONENTS = 6,
  ACTION_KIND_MASK = 0xF,
};

// Positions outside the field give null, so the rules can pass BTL_POS_NONE or an unfilled slot
// through without a check of their own.
BattleVren *AtPos(BtlServerFlow *flow, u32 pos) {
  return pos < BTL_POSITIONS ? VoskCon_GetPosVren(flow->voskCon, pos) : nullptr;
}

u32 PosOf(BtlServerFlow *flow, const BattleVren *creature) {
  return GetBattlePos(&flow->posTable, GetVrenID(creature));
}

// Turns BTL_VREN_NONE, or an id past the table, into null; the rules rely on this to test whether
// a handler decided a target.
BattleVren *Vren(BtlServerFlow *flow, u32 id) { return id < BTL_VRENS ? GetVoskParam(flow->voskCon, id) : nullptr; }

// The creature at the index-th position opposing the given one.
BattleVren *GetOpposingVrenAt(BtlServerFlow *flow, u32 pos, u32 index) {
  if (pos >= BTL_POSITIONS) return nullptr;
  return AtPos(flow, GetOpposingPos(flow->mainModule, pos, index));
}

BattleVren *GetAllyVrenAt(BtlServerFlow *flow, u32 pos) {
  if (pos >= BTL_POSITIONS) return nullptr;
  return AtPos(flow, GetPartnerPos(flow->mainModule, pos));
}

// Lets handlers name the target outright. The defender starts as BTL_VREN_NONE, so an event that
// no handler answers returns that value and the rule falls back on its own choice.
u8 ServerEvent_DecideMoveTarget(BtlServerFlow *flow, BattleVren *user, const MoveParam *param) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER_ID, GetVrenID(user));
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEventVar_SetConstValue(VAR_MOVE_ID, param->move);
  // Both variables accept one rewrite, so the first handler to write the defender settles it for
  // those that follow.
  BattleEventVar_SetRewriteOnceValue(VAR_DEFENDER_ID, BTL_VREN_NONE);
  BattleEventVar_SetRewriteOnceValue(VAR_TARGET_DECIDED, 0);
  BattleEvent_CallHandlers(flow, EVENT_DECIDE_MOVE_TARGET);
  const s32 decided = BattleEventVar_GetValue(VAR_DEFENDER_ID);
  BattleEventVar_Pop();
  // The variable is signed and written by handlers; anything outside 0 to BTL_VRENS - 1 is folded
  // into BTL_VREN_NONE before it is narrowed to a byte.
  return decided >= 0 && decided < (s32)BTL_VRENS ? (u8)decided : (u8)BTL_VREN_NONE;
}

// Asks handlers whether they draw the move to another creature. Unlike the decision event, the
// defender starts as the present target, and an out-of-range answer also leaves that target in
// place.
u8 ServerEvent_BaitMoveTarget(BtlServerFlow *flow, BattleVren *user, const MoveParam *param, u8 target) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER_ID, GetVrenID(user));
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEventVar_SetConstValue(VAR_MOVE_ID, param->move);
  BattleEventVar_SetRewriteOnceValue(VAR_DEFENDER_ID, target);
  BattleEvent_CallHandlers(flow, EVENT_BAIT_MOVE_TARGET);
  const s32 defender = BattleEventVar_GetValue(VAR_DEFENDER_ID);
  BattleEventVar_Pop();
  return defender >= 0 && defender < (s32)BTL_VRENS ? (u8)defender : target;
}

// The creature a handler draws the move to, 31 when it stays on its target.
u8 RedirectMoveTarget(BtlServerFlow *flow, BattleVren *user, const MoveParam *param, u8 target) {
  // The handler state is saved before the event and restored from the same value after it; the two
  // calls must stay paired around the event.
  const u32 saved = PushState(&flow->handlerState);
  const u8 defender = ServerEvent_BaitMoveTarget(flow, user, param, target);
  PopState(&flow->handlerState, saved);
  return defender == target ? (u8)BTL_VREN_NONE : defender;
}

// Adds the creature at the position, or the one a handler draws the move
// to; nothing when the position is empty.
void AddRedirectable(BtlServerFlow *flow, BattleVren *user, const MoveParam *param, BattleVren *target,
                     BtlVrenSet *set) {
  // Tested before the event because the target's id is read for it.
  if (!target) return;
  const u8 redirected = RedirectMoveTarget(flow, user, param, GetVrenID(target));
  if (redirected != BTL_VREN_NONE) target = Vren(flow, redirected);
  BtlVrenSet_Add(set, target);
}

// Adjusts the chosen position for MOVE_CURSE and passes other moves through unchanged. Kind 7 is
// aimed at the user's own position. Kind 0 keeps a real choice, but when the choice is the user
// itself or no position, a target is picked automatically. With the user at 2 and a choice of 3,
// kind 0 stays on 3; with a choice of 2 it is picked anew.
u32 GetCurseTargetPos(BtlServerFlow *flow, const MoveParam *param, BattleVren *user, u32 userPos, u32 chosenPos) {
  if (param->move != MOVE_CURSE) return chosenPos;
  if (param->targetKind == 7) return userPos;
  if (param->targetKind == 0 && (chosenPos == userPos || chosenPos == BTL_POS_NONE))
    return DecideMoveTargetAuto(flow->mainModule, flow->voskCon, user, MOVE_CURSE);
  return chosenPos;
}

// Takes no chosen position: a decided creature wins, otherwise the kind alone implies the target,
// the foe at index 0 or the user. Kind 13 has no fallback and depends entirely on the decision.
// Kinds without a case add nothing, so the caller returns 0.
void SingleRule(BtlServerFlow *flow, BattleVren *user, const MoveParam *param, u8 decided, BtlVrenSet *set) {
  const u32 pos = PosOf(flow, user);
  BattleVren *chosen = Vren(flow, decided);
  switch (param->targetKind) {
  case 0: case 3: case 4: case 5: case 9: BtlVrenSet_Add(set, chosen ? chosen : GetOpposingVrenAt(flow, pos, 0)); break;
  case 1: case 7: BtlVrenSet_Add(set, chosen ? chosen : user); break;
  case 8:
    BtlVrenSet_Add(set, user);
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 0));
    break;
  case 13: BtlVrenSet_Add(set, chosen); break;
  default: break;
  }
}

// The kinds that end on one foe or one chosen creature (0, 3, 9 and 13) go through
// AddRedirectable, so handlers can draw them away. The kinds that spread (4, 5 and 8) add their
// creatures directly, with no bait event. Kind 4 takes in the ally and both foes but leaves out
// the user, while kind 8 includes the user.
void DoubleRule(BtlServerFlow *flow, BattleVren *user, const MoveParam *param, u8 decided, u32 targetPos,
                BtlVrenSet *set) {
  const u32 pos = PosOf(flow, user);
  BattleVren *chosen = Vren(flow, decided);
  switch (param->targetKind) {
  case 0: case 3: AddRedirectable(flow, user, param, AtPos(flow, targetPos), set); break;
  case 1: BtlVrenSet_Add(set, AtPos(flow, targetPos)); break;
  case 2: BtlVrenSet_Add(set, GetAllyVrenAt(flow, pos)); break;
  case 4:
    BtlVrenSet_Add(set, GetAllyVrenAt(flow, pos));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 0));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 1));
    break;
  case 5:
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 0));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 1));
    break;
  case 7: BtlVrenSet_Add(set, chosen ? chosen : user); break;
  case 8:
    BtlVrenSet_Add(set, user);
    BtlVrenSet_Add(set, GetAllyVrenAt(flow, pos));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 0));
    BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, 1));
    break;
  // Draws index 0 or 1 without looking at who stands there. An empty position adds nothing, and a
  // fainted foe is dealt with later by RetargetFromFaintedFoe.
  case 9: AddRedirectable(flow, user, param, GetOpposingVrenAt(flow, pos, BattleRandom(2)), set); break;
  case 13: AddRedirectable(flow, user, param, chosen, set); break;
  default: break;
  }
}

// Follows the same pattern as DoubleRule, but reach comes from the adjacency record of the user's
// position rather than from the whole opposing side. Kind 8 is the exception and covers all three
// positions on both sides.
void TripleRule(BtlServerFlow *flow, BattleVren *user, const MoveParam *param, u8 decided, u32 targetPos,
                BtlVrenSet *set) {
  const u32 pos = PosOf(flow, user);
  BattleVren *chosen = Vren(flow, decided);
  const u8 *adjacency = GetAdjacentOpponentData(pos);
  // Both counts are read as two bytes, low byte first: bytes 2 and 0 give 2 | 0 << 8 = 2. The
  // opposing positions start at byte 4 and the own side's at byte 7.
  const u32 opponents = adjacency[0] | adjacency[1] << 8, own = adjacency[2] | adjacency[3] << 8;
  // Three is the room each list has: opponents fill bytes 4 to 6, and a larger count would run on
  // into the own side's list.
  const u32 nOpp = opponents < 3 ? opponents : 3, nOwn = own < 3 ? own : 3;
  switch (param->targetKind) {
  case 0: case 3: AddRedirectable(flow, user, param, AtPos(flow, targetPos), set); break;
  case 1: case 2: BtlVrenSet_Add(set, AtPos(flow, targetPos)); break;
  case 4:
    for (u32 i = 0; i < nOpp; i++) BtlVrenSet_Add(set, AtPos(flow, adjacency[4 + i]));
    // The user's own position is skipped if the list holds it, so the move does not strike its
    // user.
    for (u32 i = 0; i < nOwn; i++)
      if (adjacency[7 + i] != pos) BtlVrenSet_Add(set, AtPos(flow, adjacency[7 + i]));
    break;
  case 5:
    for (u32 i = 0; i < nOpp; i++) BtlVrenSet_Add(set, AtPos(flow, adjacency[4 + i]));
    break;
  case 7: BtlVrenSet_Add(set, chosen ? chosen : user); break;
  case 8:
    // The user goes in first, and the loop then passes over the user's position so that it is not
    // added twice.
    BtlVrenSet_Add(set, user);
    for (u32 s = 0; s < 3; s++)
      if (GetPosOnSameSide(pos, s) != pos) BtlVrenSet_Add(set, AtPos(flow, GetPosOnSameSide(pos, s)));
    for (u32 s = 0; s < 3; s++) BtlVrenSet_Add(set, GetOpposingVrenAt(flow, pos, s));
    break;
  case 9:
    // With no adjacent opponent there is nothing to draw from, so the random call is skipped and
    // the set stays empty.
    if (nOpp) AddRedirectable(flow, user, param, AtPos(flow, adjacency[4 + BattleRandom(nOpp)]), set);
    break;
  case 13: AddRedirectable(flow, user, param, chosen, set); break;
  default: break;
  }
}

// A move aimed at a foe that has fainted goes to a living foe in reach: the
// one nearer the chosen position, then the one with less HP, then either.
void RetargetFromFaintedFoe(BtlServerFlow *flow, BattleVren *user, const MoveParam *param, u32 targetPos,
                            BtlVrenSet *set) {
  // Needs another position to turn to and a set of exactly one; moves that hit several creatures
  // keep their fainted members.
  if (GetActivePosCount(flow->mainModule) < 2 || BtlVrenSet_GetCount(set) != 1) return;
  BattleVren *target = BtlVrenSet_Get(set, 0);
  // A fainted ally is not replaced. It stays in the set, and the caller reports 0 targets.
  if (!IsFainted(target) || IsAllyVrenID(GetVrenID(user), GetVrenID(target))) return;
  // Removed before the search, so that a replacement becomes entry 0, which the caller reads back.
  BtlVrenSet_Remove(set, target);

  const u32 group = getMoveFlag(param->move, MOVEFLAG_REACHES_ANY) ? GROUP_ALL_OPPONENTS : GROUP_OPPONENTS_NEXT;
  u8 positions[BTL_POSITIONS];
  // The group goes in the high byte and the user's position in the low one: group 6 from position
  // 2 is 0x0602.
  const u32 n = ExpandPosFlags(flow->mainModule, (u16)(group << 8 | PosOf(flow, user)), positions);
  BattleVren *best = nullptr;
  u32 bestPos = BTL_POS_NONE;
  for (u32 i = 0; i < n && i < BTL_POSITIONS; i++) {
    BattleVren *v = AtPos(flow, positions[i]);
    if (!v || IsFainted(v)) continue;
    if (best) {
      // Distance is the plain difference of position numbers. With the choice at 3, candidates at
      // 1 and 5 are both 2 away, so HP decides; a candidate at 4 would beat both.
      const s32 d = std::abs((s32)positions[i] - (s32)targetPos), bestD = std::abs((s32)bestPos - (s32)targetPos);
      if (d > bestD) continue;
      if (d == bestD) {
        const s32 hp = GetBattleVrenStat(v, BVS_HP), bestHp = GetBattleVrenStat(best, BVS_HP);
        // Continuing keeps the earlier candidate. Between 40 and 25 HP the one with 25 wins; on
        // equal HP a draw of 0 keeps the earlier and 1 takes the later. A random number is used
        // only on this full tie.
        if (hp > bestHp || (hp == bestHp && BattleRandom(2) == 0)) continue;
      }
    }
    best = v;
    bestPos = positions[i];
  }
  BtlVrenSet_Add(set, best);
}

} // namespace

// Fills the set and returns how many targets the move has. The position recorded on the flow is
// BTL_POS_NONE unless the rule added exactly one creature, so callers can't rely on it for spread
// moves.
u32 CollectMoveTargets(BtlServerFlow *flow, BattleVren *user, u8 targetPos, const MoveParam *param, BtlVrenSet *set) {
  const u8 decided = param->flags & PARAM_TARGET_FIXED ? (u8)BTL_VREN_NONE : ServerEvent_DecideMoveTarget(flow, user, param);
  BtlVrenSet_Clear(set);
  flow->firstTargetPos = BTL_POS_NONE;
  const u32 style = BtlSetup_GetBattleStyle(flow->mainModule);
  const u32 pos = GetCurseTargetPos(flow, param, user, PosOf(flow, user), targetPos);
  switch (style) {
  case BTL_STYLE_DOUBLE: DoubleRule(flow, user, param, decided, pos, set); break;
  case BTL_STYLE_TRIPLE: TripleRule(flow, user, param, decided, pos, set); break;
  default: SingleRule(flow, user, param, decided, set); break;
  }
  // The count of what the rule added: a double battle's kind 8 adds four.
  const u32 added = BtlVrenSet_GetCount(set);
  // Zero or several targets go back as they are, with no test for fainted members.
  if (added != 1) return added;
  // Recorded before retargeting, so it keeps the position of the first target even if a living foe
  // then takes its place. A redirection by a handler has already been applied.
  flow->firstTargetPos = (u8)PosOf(flow, BtlVrenSet_Get(set, 0));
  RetargetFromFaintedFoe(flow, user, param, pos, set);
  BattleVren *left = BtlVrenSet_Get(set, 0);
  // A result of 0 does not mean an empty set: a fainted target that could not be exchanged may
  // still be in it.
  return left && !IsFainted(left) ? 1 : 0;
}

// The low four bits hold the action kind and the move starts at bit 7, sixteen bits wide. Move 174
// is stored as 174 << 7 = 22272 plus the kind, and shifting back gives 174. Actions other than a
// fight give 0, which callers can read as no move.
u16 BattleAction_GetMove(u32 action) {
  return (action & ACTION_KIND_MASK) == BTL_ACTION_FIGHT ? (u16)(action >> 7 & 0xFFFF) : (u16)0;
}

// ---------------------------------------------------------------- the effectiveness record

void EffectivenessTable_Init(u32 *table) {
  // The table belongs to the caller and must have room for BTL_VRENS entries. Running this first
  // lets a later read tell a creature without a code from one with a code.
  for (u32 i = 0; i < BTL_VRENS; i++) table[i] = BTL_EFF_NONE;
}
// Ids past the table are ignored, which keeps BTL_VREN_NONE from writing outside it; a second code
// for the same creature replaces the first.
void EffectivenessTable_Set(u32 *table, u8 id, u32 code) {
  if (id < BTL_VRENS) table[id] = code;
}
// An id past the table reads as BTL_EFF_NONE, the same answer as a creature with nothing recorded.
u32 EffectivenessTable_Get(const u32 *table, u8 id) { return id < BTL_VRENS ? table[id] : (u32)BTL_EFF_NONE; }
u32 EffectivenessTable_GetValue(const u32 *table, u8 id) { return EffectivenessTable_Get(table, id); }

} // namespace QZ_NS
