// Moves the server carries out by their own rules: making and breaking a
// substitute, the one-hit knockout with its hit check and its results
// against a substitute, a battler that endures and one that falls, and the
// forced switch: a random able member is dragged in, or in a wild single
// battle the wild battler is driven away and the battle ends.
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_calc.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/personal.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

namespace {

// Each routine here changes a battler and puts matching commands in flow->queue, so the order of
// the puts is part of the result. Questions that handlers may answer go through an event variable
// frame, which is pushed, filled, read and popped within one method. The one-hit knockout is split
// into a hit test and separate routines for its outcomes. A forced switch screens the target
// first, then asks the handlers, and only then touches the party or the battle result. Positions
// come from flow->posTable, where BTL_FLOW_NO_POS means there is no place on the field to address.
enum : u32 {
  SC_HP_ZERO = 3,
  SC_SUBSTITUTE_MADE = 39,
  SC_SUBSTITUTE_GONE = 40,
  SC_OHKO_EFFECT = 50,
  SC_OHKO_MARK = 52,
  SC_SUBSTITUTE_SHOW = 81,
  SC_SUBSTITUTE_HIDE = 82,
  SC_STD_MSG = 90,
  MSG_UNAFFECTED = 216,
  MSG_SUBSTITUTE_MADE = 785,
  MSG_SUBSTITUTE_THERE = 788,
  MSG_SUBSTITUTE_FADED = 794,
  STD_MSG_TOO_WEAK = 123,
  ITEM_REACTION_HP = 1,
  MOVE_PARAM_ACCURACY = 4,
  MSG_DRAGGED_OUT = 845,
  CONDITION_CANNOT_BE_FORCED = 33,
  PARTY_MAX = 6,
};

u32 PosOf(BtlServerFlow *flow, const BattleVren *vren) { return GetBattlePos(&flow->posTable, GetVrenID(vren)); }

u32 LevelOf(const BattleVren *vren) { return (u32)GetBattleVrenStat(vren, BVP_LEVEL); }

} // namespace

BOOL ServerControl_Substitute(BtlServerFlow *flow, BattleVren *vren) {
  // A standing substitute ends the attempt before any cost is worked out, so no HP is paid and the
  // old one keeps its HP.
  if (IsSubstituteActive(vren)) {
    ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_SUBSTITUTE_THERE);
    return FALSE;
  }
  // Strictly below the HP: paying exactly what is left would faint it.
  const u32 cost = DivideMaxHPZeroCheck(vren, 4);
  const u32 pos = PosOf(flow, vren);
  // With a cost of 25, a battler on 25 HP fails and one on 26 is left with 1. A battler without a
  // position takes the same failure path, since the show command needs one.
  if (cost < (u32)GetBattleVrenStat(vren, BVP_HP) && pos != BTL_FLOW_NO_POS) {
    ServerDisplay_SimpleHP(flow, vren, -(s32)cost, TRUE);
    // The item reaction is checked once the HP has been paid and before the substitute has any HP
    // of its own.
    ServerControl_CheckItemReaction(flow, vren, ITEM_REACTION_HP);
    // The HP paid becomes the substitute's HP, and the command below carries the same number.
    BattleVren_SetSubstituteHP(vren, (u16)cost);
    BtlServerCmdQueue_Put(flow->queue, SC_SUBSTITUTE_MADE, GetVrenID(vren), cost);
    BtlServerCmdQueue_Put(flow->queue, SC_SUBSTITUTE_SHOW, pos);
    ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_SUBSTITUTE_MADE);
    return TRUE;
  }
  BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, STD_MSG_TOO_WEAK, BTL_MSG_END);
  return FALSE;
}

// The message and the removal are queued even for a battler off the field; only the hide command
// depends on a position.
void ServerControl_BreakSubstitute(BtlServerFlow *flow, BattleVren *vren) {
  ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_SUBSTITUTE_FADED);
  BattleVren_SetSubstituteHP(vren, 0);
  BtlServerCmdQueue_Put(flow->queue, SC_SUBSTITUTE_GONE, GetVrenID(vren));
  const u32 pos = PosOf(flow, vren);
  if (pos != BTL_FLOW_NO_POS) BtlServerCmdQueue_Put(flow->queue, SC_SUBSTITUTE_HIDE, pos);
}

BOOL ServerEvent_CheckOHKOHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move) {
  const u32 attackerLevel = LevelOf(attacker), targetLevel = LevelOf(target);
  // This test comes before the handlers and the guaranteed hit, so neither can help an attacker of
  // lower level. It also keeps the level difference used below from going negative.
  if (attackerLevel < targetLevel) return FALSE;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_OHKO_HIT);
  const BOOL failed = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  // The frame is popped before the result is acted on, so both outcomes leave the variable stack
  // balanced.
  BattleEventVar_Pop(__LINE__);
  if (failed) return FALSE;
  if (IsGuaranteedHit(flow, attacker, target)) return TRUE;
  // Each level of advantage adds one point: accuracy 30 with level 50 against level 40 gives 40,
  // so rolls 0 to 39 hit.
  const u8 chance = (u8)(QVL_MoveGetParam(move, MOVE_PARAM_ACCURACY) + attackerLevel - targetLevel);
  return BattleRandom(100) < chance;
}

u32 ServerControl_OHKOSubstitute(BtlServerFlow *flow, BattleVren *target, const BtlMoveParam *param, u32 category) {
  // The HP is read first because breaking the substitute sets it to 0, and the caller is given the
  // amount that was lost.
  const u32 hp = BattleVren_GetSubstituteHP(target);
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_MARK, GetVrenID(target));
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_EFFECT, GetVrenID(target), category, param->move);
  ServerControl_BreakSubstitute(flow, target);
  return hp;
}

void ServerControl_OHKOSuccess(BtlServerFlow *flow, BattleVren *target, const BtlMoveParam *param, u32 category) {
  // The battler's own HP and the queued command must both say zero. No faint check is made here,
  // so that step is left to the caller.
  HPZero(target);
  BtlServerCmdQueue_Put(flow->queue, SC_HP_ZERO, GetVrenID(target));
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_EFFECT, GetVrenID(target), category, param->move);
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_MARK, GetVrenID(target));
}

void ServerControl_OHKOSurvived(BtlServerFlow *flow, BattleVren *target, const BtlMoveParam *param, u32 category,
                                u32 endure, u32 damage) {
  // The damage is applied as passed in, so it must already allow for the HP the target is to keep.
  ServerDisplay_DecreaseHP(flow, target, damage);
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_EFFECT, GetVrenID(target), category, param->move);
  ServerControl_Endure(flow, target, endure);
}

u32 ServerControl_GetForceSwitchMode(BtlServerFlow *flow) {
  // The mode is 0 only when style and type are both 0; any other pairing gives 1, which means a
  // replacement is dragged in.
  return BtlSetup_GetBattleStyle(flow->main) != 0 || BtlSetup_GetBattleType(flow->main) != 0;
}

BOOL ServerEvent_CheckForceSwitchBlocked(BtlServerFlow *flow, BattleVren *, BattleVren *target) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_FORCE_SWITCH_BLOCKED);
  // This check has to run inside the frame and before the flag is read, so that it can raise the
  // same flag as the handlers.
  Condition_CheckIngrainForceSwitch(flow, target);
  const BOOL blocked = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  return blocked;
}

s32 ServerControl_GetRandomSwitchSlot(BtlServerFlow *flow, u32 client) {
  const BattleParty *party = flow->con && client < BTL_CLIENTS ? GetClientParty(flow->con, client) : nullptr;
  if (!party) return -1;
  u8 slots[PARTY_MAX];
  u32 n = 0;
  const u32 count = GetNumVrensInParty(party);
  // Counting starts at the client's bench, so members already in battle places are not candidates.
  // The bound on n keeps the writes inside the slots array.
  for (u32 i = GetClientBenchStart(flow->main, client); i < count && n < PARTY_MAX; i++)
    if (const BattleVren *v = BattleParty_GetVren(party, i); v && CanVoskelBattle(v)) slots[n++] = (u8)i;
  // If members 3 and 5 can battle, n is 2 and a roll of 1 picks member 5. With no candidate, no
  // random number is drawn and the result is -1.
  return n ? slots[BattleRandom(n)] : -1;
}

BOOL ServerControl_ForceSwitchCore(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, BOOL forceMode1,
                                   BOOL *announced, u32 effect, BOOL ignoreLevels, const BattleHandlerStr *message) {
  *announced = FALSE;
  const u32 mode = forceMode1 ? 1 : ServerControl_GetForceSwitchMode(flow);
  const u32 pos = PosOf(flow, target);
  // These refusals come before any event is fired, and they leave announced FALSE.
  if (pos == BTL_FLOW_NO_POS || IsFainted(target) || CheckCondition(target, CONDITION_CANNOT_BE_FORCED) ||
      BtlFlow_GetSkyDropTarget(target) != BTL_FLOW_NO_VREN)
    return FALSE;
  const BOOL blocked = ServerEvent_CheckForceSwitchBlocked(flow, attacker, target);
  // The caller learns through announced that handlers produced a result while blocking, as
  // distinct from a block that passed without one.
  if (blocked && BattleHandler_Result(flow)) *announced = TRUE;
  if (blocked) return FALSE;
  const u32 client = BattlePosToClientID(flow->main, pos), slot = GetPosIndexInClient(flow->main, pos);
  if (mode == 1) {
    // The replacement is chosen before the target leaves, so a party with nobody able returns
    // FALSE with the field unchanged.
    const s32 partyIndex = ServerControl_GetRandomSwitchSlot(flow, client);
    if (partyIndex < 0) return FALSE;
    // The pointer is taken now because the switch-in swaps the two party entries; afterwards
    // partyIndex would hold the battler that left.
    BattleVren *in = BattleParty_GetVren(GetClientParty(flow->con, client), (u32)partyIndex);
    ServerControl_SwitchOutCore(flow, target, effect);
    if (message) BattleHandler_SetString(flow, message);
    ServerControl_SwitchInFillSlot(flow, client, slot, (u32)partyIndex, 1);
    ServerDisplay_SkyDropTargetAppear(flow, in, MSG_DRAGGED_OUT);
    // Member-in events wait until the new battler is in place and its message is queued.
    ServerControl_AfterSwitchIn(flow);
    return TRUE;
  }
  // Equal levels are enough: level 30 against 30 succeeds, while 30 against 31 fails unless
  // ignoreLevels is set.
  if (!ignoreLevels && LevelOf(attacker) < LevelOf(target)) return FALSE;
  // The attacker's client is the one listed as escaped, although it is the target that is taken
  // off the field.
  BtlClientIDList_Add(&flow->escaped, GetClientIDFromVrenID(GetVrenID(attacker)));
  ServerControl_SwitchOutCore(flow, target, effect);
  flow->flowResult = BTL_FLOW_ESCAPED;
  return TRUE;
}

void ServerDisplay_Unaffected(BtlServerFlow *flow, BattleVren *vren) { ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_UNAFFECTED); }

} // namespace QZ_NS
