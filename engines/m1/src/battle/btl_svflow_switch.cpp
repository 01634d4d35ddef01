// Battlers coming onto the field and leaving it: the switch-in with its
// member-in events in speed order, a switch action with the interrupt that
// lets waiting battlers strike the leaving one, the clean-up of what depended
// on a leaving battler, the rotation battle's trio, the triple battle's shifts,
// and leaving the battle by escape.
#include <initializer_list>

#include "host/divzero.h"

#include "m1/btl_calc.h"
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_field.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

namespace {

// A battler's place is held twice, as its slot in the client's party and as its entry in
// flow->posTable, and the routines here keep the two in step while queueing commands that describe
// each change. Coming in marks the battler in memberInPending, and ServerControl_AfterSwitchIn
// later collects the marks and fires the events, so several arrivals can be handled together.
// Going out runs the other way: interrupts, leaving events, removal of handlers and dependent
// effects, then the reset and the position. Rotation and shifts reorder battlers without a full
// switch. Escape decides by rule, handler or speed roll, and records the client in flow->escaped.
enum : u32 {
  LEAVE_EFFECT_SWITCH = 620,
  MOVE_PURSUIT = 228,
  ABILITY_UNNERVE = 127,
  FIELD_GRAVITY = 2,
  CONDITION_FLOATING = 30,
  CONDITION_TELEKINESIS = 32,
  TURN_FLAG_SHIFTED = 12,
  SWITCH_NOT_COUNTED = 255,
  CENTRE_SLOT = 1,
  CLIENT_WILD_FOE = 1,
  RECORD_ESCAPE_FAILED = 78,
  MSG_SHIFTED = 231,
  MSG_ESCAPE_FAILED = 73,
  MSG_FOE_ESCAPE_FAILED = 875,
  MSG_ESCAPED = 72,
  MSG_FOE_ESCAPED = 75,
  MSG_LINK_ESCAPED = 198,
  SE_ESCAPE = 1386,
  RUN_MODE_WILD = 0,
  TYPE_WILD_BATTLE = 0,
};

// Server commands.
enum : u32 {
  SC_CURE_STATUS = 16,
  SC_CURE_MOVE_CONDITION = 17,
  SC_SWITCH_IN = 18,
  SC_CLEAR_FOR_SWITCH = 32,
  SC_REMOVE_DEPENDENT_FIELD = 35,
  SC_CURE_FROM_VREN = 44,
  SC_STATUS_ICON = 53,
  SC_RECALL = 59,
  SC_SWITCH_OUT = 60,
  SC_FILL_SLOT = 61,
  SC_MOVE_POS = 68,
  SC_ROTATION = 72,
  SC_SHIFT_TO_CENTRE = 80,
  SC_STD_MSG = 90,
  SC_STD_MSG_SE = 92,
};

BattleParty *Party(BtlServerFlow *flow, u32 client) {
  // Null stands for either missing battle data or a client number out of range, so callers test
  // the party before using it.
  return flow->con && client < BTL_CLIENTS ? GetClientParty(flow->con, client) : nullptr;
}

u32 ClientOf(const BattleVren *vren) { return GetClientIDFromVrenID(GetVrenID(vren)); }

BOOL IsPlayers(BtlServerFlow *flow, const BattleVren *vren) {
  return ClientOf(vren) == GetPlayerClientID(flow->main);
}

// The battler's slot in its client's party, or -1.
s32 SlotOf(BtlServerFlow *flow, const BattleVren *vren) {
  const BattleParty *party = Party(flow, ClientOf(vren));
  return party ? BattleParty_FindVrenID(party, GetVrenID(vren)) : -1;
}

// A slot or member past the party (a peer's word) brings nobody in.
BOOL InParty(BtlServerFlow *flow, u32 client, u32 slot, u32 partyIndex) {
  const BattleParty *party = Party(flow, client);
  return party && slot < party->count && partyIndex < party->count;
}

// Fires an event naming one battler, inside its own variable frame.
void FireVrenEvent(BtlServerFlow *flow, u32 eventId, const BattleVren *vren) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEvent_CallHandlers(flow, eventId);
  BattleEventVar_Pop(__LINE__);
}

// Asks one flag of the handlers about a battler: 0 unless one rewrites it.
BOOL AskVrenFlag(BtlServerFlow *flow, u32 eventId, BattleVren *vren, u16 flag, BOOL trapped) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  BattleEventVar_SetRewriteOnceValue(flag, 0);
  // The trapped test runs inside the frame, after the flag has been set to 0 and before the
  // handlers, so both can answer through the same flag.
  if (trapped) Condition_CheckTrapped(flow, vren);
  BattleEvent_CallHandlers(flow, eventId);
  const BOOL set = BattleEventVar_GetValue(flag) != 0;
  BattleEventVar_Pop(__LINE__);
  return set;
}

// The one battler of a party that has not fainted, with its slot; none when there are more or none.
BattleVren *LoneSurvivor(BtlServerFlow *flow, u32 client, u32 *slot) {
  const BattleParty *party = Party(flow, client);
  BattleVren *lone = nullptr;
  for (u32 i = 0; party && i < party->count; i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    if (!v || IsFainted(v)) continue;
    // A second able member ends the search with null. By then slot has already been written, so it
    // means something only when a battler is returned.
    if (lone) return nullptr;
    lone = v;
    *slot = i;
  }
  return lone;
}

} // namespace

// ---------------------------------------------------------------- events

void ServerEvent_MemberInPrev(BtlServerFlow *flow) { BattleEvent_CallHandlers(flow, BTL_EVENT_MEMBER_IN_PREV); }

void ServerEvent_MemberIn(BtlServerFlow *flow, BattleVren *vren) { FireVrenEvent(flow, BTL_EVENT_MEMBER_IN, vren); }

void ServerEvent_MemberInComplete(BtlServerFlow *flow) {
  BattleEvent_CallHandlers(flow, BTL_EVENT_MEMBER_IN_COMPLETE);
}

void ServerEvent_AbilityMemberIn(BtlServerFlow *flow, BattleVren *vren) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(vren));
  // The ability's handlers alone get the member-in event here, unlike ServerEvent_MemberIn, which
  // calls handlers of every kind.
  BattleEvent_CallFactorHandlers(flow, BTL_EVENT_MEMBER_IN, BTL_EVENT_FACTOR_ABILITY);
  BattleEventVar_Pop(__LINE__);
}

void ServerEvent_RotationIn(BtlServerFlow *flow) { BattleEvent_CallHandlers(flow, BTL_EVENT_ROTATION_IN); }

void ServerEvent_AfterMove(BtlServerFlow *flow, BattleVren *vren) { FireVrenEvent(flow, BTL_EVENT_AFTER_MOVE, vren); }

BOOL ServerEvent_CheckSureEscape(BtlServerFlow *flow, BattleVren *vren) {
  // A fainted battler gets FALSE without the handlers being asked.
  return !IsFainted(vren) && AskVrenFlag(flow, BTL_EVENT_CHECK_SURE_ESCAPE, vren, BTL_VAR_GEN_FLAG, FALSE);
}

BOOL ServerEvent_CheckEscapeBlocked(BtlServerFlow *flow, BattleVren *vren) {
  return AskVrenFlag(flow, BTL_EVENT_CHECK_ESCAPE_BLOCKED, vren, BTL_VAR_FAIL_FLAG, TRUE);
}

BOOL ServerEvent_EscapeMessage(BtlServerFlow *flow, BattleVren *vren) {
  return AskVrenFlag(flow, BTL_EVENT_ESCAPE_MESSAGE, vren, BTL_VAR_GEN_FLAG, FALSE);
}

// ---------------------------------------------------------------- coming in

void ServerControl_SwitchInCore(BtlServerFlow *flow, u32 client, u32 slot, u32 partyIndex) {
  if (!InParty(flow, client, slot, partyIndex)) return;
  BattleParty *party = Party(flow, client);
  BtlServerCmdQueue_Put(flow->queue, BTL_SC_ILLUSION_REFRESH, client);
  // Disguises are brought up to date while the party still has its old order, before the swap
  // below.
  UpdatePartyIllusionDisguises(flow->main, party, client);
  // Bringing member 3 into slot 0 puts the old slot 0 member at index 3. The battler is fetched
  // from the slot after this, so the lookup depends on the swap being done.
  if (slot != partyIndex) BattleParty_Swap(party, slot, partyIndex);
  BattleVren *in = BattleParty_GetVren(party, slot);
  const u8 id = GetVrenID(in);
  RegisterZuvVren(flow->main, id);
  // Ability and item handlers are registered now so that they are in place when the member-in
  // events are fired later.
  AbilityEvent_AddItem(in);
  ItemEvent_AddItem(in);
  BattleVren_SetAppearTurn(in, (u16)flow->turnCount);
  BattleVren_ClearForSwitchIn(in);
  // The back of a rotation trio joins without member-in events.
  if (id < sizeof flow->memberInPending &&
      (BtlSetup_GetBattleStyle(flow->main) != BTL_RULE_ROTATION || slot < GetClientBattlerCount(flow->main, client)))
    flow->memberInPending[id] = 1;
  // The command carries both the slot and the party index, enough for its reader to repeat the
  // same swap.
  BtlServerCmdQueue_Put(flow->queue, SC_SWITCH_IN, client, slot, partyIndex, (u16)flow->turnCount);
  BtlPosVosk_SetVren(&flow->posTable, GetClientBattlePos(flow->main, client, slot), id, flow->con);
}

void ServerControl_SwitchInFillSlot(BtlServerFlow *flow, u32 client, u32 slot, u32 partyIndex, u32 display) {
  // The same test is made inside the core, but it is needed here too, or a refused switch would
  // still queue a fill command.
  if (!InParty(flow, client, slot, partyIndex)) return;
  ServerControl_SwitchInCore(flow, client, slot, partyIndex);
  BtlServerCmdQueue_Put(flow->queue, SC_FILL_SLOT, client, slot, partyIndex, display);
}

// Call this after all the arrivals of one step have been placed. It returns TRUE if any of its
// events led to a handler result, and the first and last events fire even when nobody is pending.
BOOL ServerControl_AfterSwitchIn(BtlServerFlow *flow) {
  BtlVrenSet *set = &flow->switchIn;
  BtlVrenSet_Clear(set);
  BtlFlowVrenIter iter;
  BattleVren *v;
  for (BtlFlowVrenIter_Init(&iter, flow); BtlFlowVrenIter_Next(&iter, flow, &v);) {
    const u8 id = GetVrenID(v);
    if (id >= sizeof flow->memberInPending || !flow->memberInPending[id]) continue;
    BtlVrenSet_Add(set, v);
    // The mark is dropped as the battler is collected, so one arrival gets its member-in event
    // once, even if this routine runs again.
    flow->memberInPending[id] = 0;
  }
  // Sorting waits until the set is complete, so battlers that arrive together act in speed order
  // and not in field order.
  SortBySpeed(set, flow);
  BOOL acted = FALSE;
  ServerEvent_MemberInPrev(flow);
  if (BattleHandler_Result(flow)) acted = TRUE;
  BtlVrenSet_ResetIndex(set);
  while ((v = BtlVrenSet_GetNext(set)) != nullptr) {
    ServerEvent_MemberIn(flow, v);
    if (BattleHandler_Result(flow)) acted = TRUE;
  }
  ServerEvent_MemberInComplete(flow);
  if (BattleHandler_Result(flow)) acted = TRUE;
  return acted;
}

// ---------------------------------------------------------------- going out

void ServerDisplay_RecallMessage(BtlServerFlow *flow, BattleVren *vren) {
  BtlServerCmdQueue_Put(flow->queue, SC_RECALL, ClientOf(vren), GetVrenID(vren));
}

void ServerControl_ChangeVoskel(BtlServerFlow *flow, BattleVren *vren, u32 partyIndex) {
  ServerDisplay_RecallMessage(flow, vren);
  // Slot and client are noted before the switch-out, since the replacement must go into the same
  // place.
  const s32 slot = SlotOf(flow, vren);
  const u32 client = ClientOf(vren);
  // One that fainted to an interrupting attack stays; the replacement run refills its position.
  if (!ServerControl_SwitchOut(flow, vren, FALSE) || slot < 0) return;
  // A count of 255 marks a client whose switches are not counted, and a count that climbs to 255
  // stays there.
  if (flow->switchCount[client] != SWITCH_NOT_COUNTED) flow->switchCount[client]++;
  ServerControl_SwitchInFillSlot(flow, client, (u32)slot, partyIndex, 1);
}

void AddSwitchOutInterrupt(BtlServerFlow *flow, u8 battler) {
  // Entries past the end of the array are dropped without notice.
  if (flow->interruptCount < sizeof flow->interrupt) flow->interrupt[flow->interruptCount++] = battler;
}

// Returns how many battlers will strike the one that is leaving. Their move handlers are lent for
// this one event and taken back afterwards; the strikes themselves are run by the caller.
u32 ServerEvent_InterruptSwitch(BtlServerFlow *flow, BattleVren *vren) {
  const u8 id = GetVrenID(vren);
  for (u32 i = 0; i < flow->actionCount; i++) {
    ActionOrderWork *e = &flow->actionOrder[i];
    // Skipped are actions already done, entries without a battler, the leaving battler itself and
    // those that chose another move.
    if (e->done || !e->vren || GetVrenID(e->vren) == id || ActionOrder_GetMove(e) != MOVE_PURSUIT) continue;
    // The mark is set only when a handler was really added, so the clean-up loop removes just the
    // ones that came from here.
    if (MoveEvent_AddItem(GetVrenID(e->vren), MOVE_PURSUIT, (u32)GetBattleVrenStat(e->vren, BVP_SPEED)))
      e->interruptItem = 1;
  }
  // The count is cleared before the event because the list is filled while the handlers run.
  flow->interruptCount = 0;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_TARGET1, id);
  BattleEvent_CallHandlers(flow, BTL_EVENT_INTERRUPT_SWITCH);
  BattleEventVar_Pop(__LINE__);
  for (u32 i = 0; i < flow->actionCount; i++) {
    ActionOrderWork *e = &flow->actionOrder[i];
    if (!e->interruptItem) continue;
    RemoveForce(e->vren, MOVE_PURSUIT);
    e->interruptItem = 0;
  }
  return flow->interruptCount;
}

BOOL ServerControl_SwitchOut(BtlServerFlow *flow, BattleVren *vren, BOOL noInterrupt) {
  if (!noInterrupt && ServerEvent_InterruptSwitch(flow, vren)) {
    // The flag is up only while the interrupting attacks run and is lowered before the faint test,
    // so it does not leak into later actions.
    flow->flags |= BTL_FLOW_FLAG_SWITCH_INTERRUPT;
    // The strikes stop as soon as the leaving battler faints, even if others are still waiting in
    // the list.
    for (u32 i = 0; i < flow->interruptCount && !IsFainted(vren); i++)
      ActionOrder_InterruptProc(flow, flow->interrupt[i], GetVrenID(vren));
    flow->flags &= (u8)~BTL_FLOW_FLAG_SWITCH_INTERRUPT;
  }
  // FALSE tells the caller that the battler fell before it could leave, so none of the leaving
  // steps below have run.
  if (IsFainted(vren)) return FALSE;
  ServerControl_SwitchOutCore(flow, vren, LEAVE_EFFECT_SWITCH);
  return TRUE;
}

void ServerControl_SwitchOutConfirm(BtlServerFlow *flow, BattleVren *vren) {
  FireVrenEvent(flow, BTL_EVENT_SWITCH_OUT, vren);
}

void ServerControl_SwitchOutCore(BtlServerFlow *flow, BattleVren *vren, u32 effect) {
  const u8 id = GetVrenID(vren);
  const u32 pos = GetBattlePos(&flow->posTable, id);
  // The command needs the position, so it is queued while the table still holds the battler; one
  // without a position leaves with no such command.
  if (pos != BTL_FLOW_NO_POS) BtlServerCmdQueue_Put(flow->queue, SC_SWITCH_OUT, pos, effect);
  ActionOrder_ForceDone(flow, id);
  // The leaving event must come before the clean-up on the next line, which removes the battler's
  // ability and item handlers; after that they could not respond.
  ServerControl_SwitchOutConfirm(flow, vren);
  ServerControl_ClearVrenDependentEffects(flow, vren, FALSE);
  // The battler is reset only after the dependent clean-up, which still reads its ability.
  Clear_ForSwitch(vren);
  BtlServerCmdQueue_Put(flow->queue, SC_CLEAR_FOR_SWITCH, id);
  BtlPosVosk_RemoveVren(&flow->posTable, id);
}

// With rotation set, the battler stays in the trio and its handlers are put to sleep, to be woken
// when it rotates back. Otherwise they are removed and have to be added again at the next
// switch-in.
void ServerControl_ClearVrenDependentEffects(BtlServerFlow *flow, BattleVren *vren, BOOL rotation) {
  const u8 id = GetVrenID(vren);
  ServerEvent_BeforeFaint(flow, vren);
  ServerControl_SkyDropCheckRelease(flow, vren, FALSE);
  if (rotation) {
    AbilityEvent_ItemRotationSleep(vren);
    ItemEvent_ItemRotationSleep(vren);
  } else {
    AbilityEvent_RemoveItem(vren);
    ItemEvent_RemoveItem(vren);
  }
  RemoveForceAll(vren);
  BtlFlowVrenIter iter;
  BattleVren *v;
  BtlFlowVrenIter_Init(&iter, flow);
  BtlFlowVrenIter_SetRotation(&iter, flow);
  while (BtlFlowVrenIter_Next(&iter, flow, &v)) {
    // Conditions that this battler placed on others end with its leaving. The command is queued
    // for every battler visited, whether or not it had such a condition.
    BattleVren_CureConditionsFromVren(v, id);
    BtlServerCmdQueue_Put(flow->queue, SC_CURE_FROM_VREN, GetVrenID(v), id);
  }
  FieldStatusRemoveDependVosk(id);
  BtlServerCmdQueue_Put(flow->queue, SC_REMOVE_DEPENDENT_FIELD, id);
  // Once the matchup check reports TRUE, the Unnerve step is skipped, as there is nothing left for
  // it to affect.
  if (ServerControl_CheckMatchup(flow)) return;
  if (GetBattleVrenStat(vren, BVP_ABILITY) == (s32)ABILITY_UNNERVE) ServerControl_UnnerveAction(flow, vren);
}

void ServerControl_CureCondition(BtlServerFlow *flow, BattleVren *vren, u32 condition, Condition *out) {
  if (condition == 0) return;
  // The parameters are copied out before the cure, while they still describe the condition.
  if (out) *out = GetConditionContinuationParam(vren, condition);
  const u8 id = GetVrenID(vren);
  // Numbers 1 to 5 share one status cure, while higher ones are cured one by one: condition 7 goes
  // through here and leaves a status such as sleep alone.
  if (condition > 5) {
    CureMoveCondition(vren, condition);
    BtlServerCmdQueue_Put(flow->queue, SC_CURE_MOVE_CONDITION, id, condition);
    return;
  }
  CureCondition(vren);
  BtlServerCmdQueue_Put(flow->queue, SC_CURE_STATUS, id);
  // A benched battler can be cured as well, but the icon command is queued only for one that is on
  // the field.
  if (DoesBattleVrenExist(&flow->posTable, id)) BtlServerCmdQueue_Put(flow->queue, SC_STATUS_ICON, id, 0);
}

// ---------------------------------------------------------------- rotation and shifts

void ServerControl_Rotation(BtlServerFlow *flow, u32 client, u32 direction) {
  BattleParty *party = Party(flow, client);
  // Directions 0 and 1 do not rotate anything, so no command is queued for them.
  if (direction < 2 || !party) return;
  BtlServerCmdQueue_Put(flow->queue, SC_ROTATION, client, direction);
  BattleVren *out = nullptr, *in = nullptr;
  BattleParty_Rotate(party, direction, &out, &in);
  // A fainted battler skips this clean-up, and a fainted arrival likewise does not have its
  // handlers woken.
  if (out && !IsFainted(out)) ServerControl_ClearVrenDependentEffects(flow, out, TRUE);
  if (in && !IsFainted(in)) {
    // Under gravity the arriving battler loses these airborne conditions before its ability and
    // item wake, so their handlers start from the grounded state.
    if (IsFieldEffectActive(FIELD_GRAVITY)) {
      if (CheckCondition(in, CONDITION_TELEKINESIS)) ServerControl_CureCondition(flow, in, CONDITION_TELEKINESIS, nullptr);
      if (CheckCondition(in, CONDITION_FLOATING)) ServerControl_CureCondition(flow, in, CONDITION_FLOATING, nullptr);
    }
    AbilityEvent_ItemRotationWake(in);
    ItemEvent_ItemRotationWake(in);
  }
  BtlPosVosk_Rotate(&flow->posTable, direction, client, in, flow->con);
}

void ServerControl_RotationIn(BtlServerFlow *flow) { ServerEvent_RotationIn(flow); }

void ServerControl_MoveCore(BtlServerFlow *flow, u32 client, u32 slotA, u32 slotB, BOOL silent) {
  BattleParty *party = Party(flow, client);
  if (!party || slotA >= party->count || slotB >= party->count) return;
  const u32 posA = GetClientBattlePos(flow->main, client, slotA), posB = GetClientBattlePos(flow->main, client, slotB);
  // Table and party are swapped together; changing only one would leave a battler's slot and its
  // position pointing at different places.
  BtlPosVosk_Swap(&flow->posTable, posA, posB);
  BattleParty_Swap(party, slotA, slotB);
  // A silent caller queues its own command for the move, and the turn flags are not set in that
  // case.
  if (silent) return;
  BtlServerCmdQueue_Put(flow->queue, SC_MOVE_POS, client, posA, posB);
  for (u32 slot : {slotA, slotB})
    if (BattleVren *v = BattleParty_GetVren(party, slot); v && !IsFainted(v)) BattleVren_SetTurnFlag(v, TURN_FLAG_SHIFTED);
}

void ServerControl_AfterMoveCore(BtlServerFlow *flow, BattleVren *vren) {
  if (vren && !IsFainted(vren)) ServerEvent_AfterMove(flow, vren);
}

// The slots are read after the swap. When slot 0 shifts to the centre, the battler pushed out to
// slot 0 gets its event first and the one that shifted gets it second.
void ServerControl_AfterMove(BtlServerFlow *flow, u32 client, u32 slotA, u32 slotB) {
  const BattleParty *party = Party(flow, client);
  if (!party) return;
  ServerControl_AfterMoveCore(flow, BattleParty_GetVren(party, slotA));
  ServerControl_AfterMoveCore(flow, BattleParty_GetVren(party, slotB));
}

void ServerControl_TripleShift(BtlServerFlow *flow, BattleVren *vren) {
  const s32 slot = SlotOf(flow, vren);
  // Only the two outer slots can shift. The centre, the bench and a battler that was not found,
  // given as -1, are all ignored.
  if (slot != 0 && slot != 2) return;
  const u32 client = ClientOf(vren);
  ServerControl_MoveCore(flow, client, (u32)slot, CENTRE_SLOT, FALSE);
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, MSG_SHIFTED, GetVrenID(vren), BTL_MSG_END);
  ServerControl_AfterMove(flow, client, (u32)slot, CENTRE_SLOT);
}

void ServerControl_TripleBattleShiftToCenter(BtlServerFlow *flow) {
  if (BtlSetup_GetBattleStyle(flow->main) != BTL_RULE_TRIPLE) return;
  u32 a = GetPlayerClientID(flow->main), b = GetPlayerOpponentClientID(flow->main, 0);
  // The lower client number goes first, so the command and the events come in the same order
  // whichever side the player is on.
  if (b < a) {
    const u32 t = a;
    a = b;
    b = t;
  }
  u32 slotA = 0, slotB = 0;
  BattleVren *va = LoneSurvivor(flow, a, &slotA), *vb = LoneSurvivor(flow, b, &slotB);
  // Both sides must be down to one able battler; two left on either side stops the shift.
  if (!va || !vb) return;
  const u32 posA = GetBattlePos(&flow->posTable, GetVrenID(va)), posB = GetBattlePos(&flow->posTable, GetVrenID(vb));
  if (posA == BTL_FLOW_NO_POS || posB == BTL_FLOW_NO_POS) return;
  const u32 indexA = GetPosIndexInClient(flow->main, posA), indexB = GetPosIndexInClient(flow->main, posB);
  // Both must have the same index away from the centre: 0 and 0 shifts, 0 and 2 does not. As the
  // indexes match, testing one position for the centre covers both.
  if (indexA != indexB || IsTripleCenterPos(posA)) return;
  BtlServerCmdQueue_Put(flow->queue, SC_SHIFT_TO_CENTRE, a, indexA, b, indexB);
  // One command has already described both moves, so these run silently. The after-move events
  // wait until both battlers are in the centre.
  ServerControl_MoveCore(flow, a, indexA, CENTRE_SLOT, TRUE);
  ServerControl_MoveCore(flow, b, indexB, CENTRE_SLOT, TRUE);
  ServerControl_AfterMove(flow, a, indexA, CENTRE_SLOT);
  ServerControl_AfterMove(flow, b, indexB, CENTRE_SLOT);
}

// ---------------------------------------------------------------- escape

BOOL ServerControl_Escape(BtlServerFlow *flow, BattleVren *vren) {
  if (ServerControl_EscapeSub(flow, vren, FALSE)) return TRUE;
  if (IsPlayers(flow, vren)) {
    IncRecord(flow->main, RECORD_ESCAPE_FAILED);
    BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, MSG_ESCAPE_FAILED, BTL_MSG_END);
    // Only the player's failed attempts are counted, up to the cap, and each one raises the chance
    // of the next try.
    if (flow->escapeAttempts < BTL_FLOW_ESCAPE_ATTEMPTS_MAX) flow->escapeAttempts++;
  } else {
    BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, MSG_FOE_ESCAPE_FAILED, GetVrenID(vren), BTL_MSG_END);
  }
  return FALSE;
}

// Two answers are worked out apart: force skips the speed roll, and sure also skips the blocked
// check. A wild battler that flees gets only the first, so it can still be held back.
BOOL ServerControl_EscapeSub(BtlServerFlow *flow, BattleVren *vren, BOOL force) {
  BOOL sure = FALSE;
  if (GetRunMode(flow->main) != RUN_MODE_WILD) {
    force = TRUE;
    sure = TRUE;
  } else if (!IsPlayers(flow, vren)) {
    force = TRUE;
  } else if (ServerEvent_CheckSureEscape(flow, vren)) {
    force = TRUE;
    sure = TRUE;
  }
  if (!force) {
    const BattleVren *foe = flow->con ? GetClientVrenData(flow->con, CLIENT_WILD_FOE, 0) : nullptr;
    if (foe) {
      const u32 mine = (u32)RawBattleVrenStat(vren, BVP_SPEED), theirs = (u32)RawBattleVrenStat(foe, BVP_SPEED);
      // A faster battler gets away without a roll, though a block can still stop it. A missing
      // opponent also skips the roll.
      if (mine <= theirs) {
        // The opposing speed comes from a creature record: a zero divides as the handheld does.
        const u32 ratio = (u32)_u32_div_f(mine * 4096, theirs);
        // The ratio is in 4096ths. Speed 50 against 100 gives 2048, which becomes 64, so the first
        // try passes on 64 of 256 rolls. After two failures it is 124, and at 256 or more the roll
        // cannot fail.
        const u32 chance = ((ratio * 128) >> 12) + flow->escapeAttempts * 30u;
        if (BattleRandom(256) >= chance) return FALSE;
      }
    }
  }
  return ServerControl_EscapeCore(flow, vren, sure, FALSE);
}

// On success the client is added to flow->escaped; the one refusal is a blocked escape in a wild
// battle.
BOOL ServerControl_EscapeCore(BtlServerFlow *flow, BattleVren *vren, BOOL skipBlockedCheck, BOOL skipMessageEvent) {
  if (GetRunMode(flow->main) == RUN_MODE_WILD) {
    if (!skipBlockedCheck && !IsFainted(vren) && ServerEvent_CheckEscapeBlocked(flow, vren)) return FALSE;
    // The flag keeps the escape text to one showing, even when several battlers leave in the same
    // step.
    if (!(flow->flags & BTL_FLOW_FLAG_ESCAPE_MSG)) {
      if (skipMessageEvent || !ServerEvent_EscapeMessage(flow, vren)) {
        if (IsPlayerSide(flow->main, GetSideFromVrenID(GetVrenID(vren))))
          BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG_SE, MSG_ESCAPED, SE_ESCAPE, BTL_MSG_END);
        else if (BtlSetup_GetBattleType(flow->main) == TYPE_WILD_BATTLE)
          BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG_SE, MSG_FOE_ESCAPED, SE_ESCAPE, GetVrenID(vren),
                                   BTL_MSG_END);
      }
      // The flag is set even if a handler gave its own message or no text applied, so a later call
      // does not add one.
      flow->flags |= BTL_FLOW_FLAG_ESCAPE_MSG;
    }
  } else if (GetCommMode(flow->main) && !(flow->flags & BTL_FLOW_FLAG_ESCAPE_MSG)) {
    BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, MSG_LINK_ESCAPED, BTL_MSG_END);
    flow->flags |= BTL_FLOW_FLAG_ESCAPE_MSG;
  } else {
    // Outside wild and link battles nothing is printed, but the escape still counts as announced.
    flow->flags |= BTL_FLOW_FLAG_ESCAPE_MSG;
  }
  BtlClientIDList_Add(&flow->escaped, ClientOf(vren));
  return TRUE;
}

} // namespace QZ_NS
