// Creatures entering and leaving the field: switch-ins with their member-in
// events in speed order, a trainer's switch with the interrupt that lets
// waiting attackers strike the leaving creature first, the clean-up of what
// depended on a leaving creature, position moves, the triple battle's shift
// to the centre, rotations, and the processing of a faint.
#include "m2/btl_svflow.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_item_event.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"

#include <initializer_list>

namespace QZ_NS {

// Changes who stands where, keeping the party order, the position table and the queued commands in
// step. A trainer's switch runs through ServerControl_ChangeVoskel, which sends the old creature
// out and puts the new one in the same slot. Switching in only marks a creature as pending;
// ServerControl_AfterSwitchIn has to run later to fire its member-in events. Switching out,
// rotating and fainting share ServerControl_ClearVrenDependentEffects. Where a handler's result
// matters, it is read between PushState and PopState.
enum : u32 {
  EFFECT_SWITCH_OUT = 620,
  MOVE_PURSUIT = 228,
  ABILITY_UNNERVE = 127,
  FIELD_GRAVITY = 2,
  COND_FLOATING = 30,
  COND_TELEKINESIS = 32,
  TURN_FLAG_MOVED = 12,
  // These STAT_ numbers are the ones passed to GetBattleVrenStat and differ from the stage numbers
  // in btl_svflow_stat.cpp, where speed is 5.
  STAT_SPEED = 12,
  STAT_LEVEL = 15,
  STAT_ABILITY = 17,
  MSG_FAINTED = 0,
  MSG_SHIFTED = 231,
  SETUP_FLAG_QUIET_FOE_FAINT = 512,
  STRONG_FOE_LEVELS = 30,
  RECORD_OWN_FAINTED = 76,
  RECORD_FOES_DEFEATED = 25,
  RECORD_FOES_DEFEATED_2 = 82,
  SWITCH_NOT_COUNTED = 255,
  FLOW_SWITCHING_OUT = 0x01,
  CENTRE_SLOT = 1,
};

// Server commands.
enum : u32 {
  SC_CURE_STATUS = 16,
  SC_CURE_MOVE_CONDITION = 17,
  SC_SWITCH_IN = 18,
  SC_CLEAR_FOR_SWITCH = 32,
  SC_REMOVE_DEPENDENT_FIELD = 35,
  SC_UPDATE_ILLUSION = 42,
  SC_CURE_FROM_VREN = 44,
  SC_STATUS_ICON = 53,
  SC_FAINT = 57,
  SC_RECALL = 59,
  SC_SWITCH_OUT = 60,
  SC_FILL_SLOT = 61,
  SC_MOVE_POS = 68,
  SC_ROTATION = 72,
  SC_SHIFT_TO_CENTRE = 80,
  SC_MSG_VREN = 91,
};

enum : u32 {
  EV_SWITCH_INTERRUPT = 83,
  EV_SWITCH_CONFIRM = 84,
  EV_MEMBER_IN = 85,
  EV_MEMBER_IN_PREV = 86,
  EV_MEMBER_IN_COMPLETE = 87,
  EV_ROTATION_IN = 88,
  EV_AFTER_MOVE = 164,
  VAR_VREN = 2,
  VAR_LEAVING = 6,
  FACTOR_ABILITY = 4,
};

static BtlMainWork *Work(BtlServerFlow *flow) { return flow->mainModule; }
static BattleParty *Party(BtlServerFlow *flow, u32 client) { return GetPartyData(flow->voskCon, client); }
static u32 ClientOf(const BattleVren *creature) { return GetClientIDFromVrenID(GetVrenID(creature)); }

// The creature's slot in its client's party, or the party size when it is not there.
static u32 SlotOf(BtlServerFlow *flow, const BattleVren *creature) {
  BattleParty *party = Party(flow, ClientOf(creature));
  const s32 slot = BattleParty_FindVrenID(party, GetVrenID(creature));
  // One past the last slot fails the range tests of InParty and ServerControl_MoveCore, so a
  // creature missing from the party makes those calls do nothing instead of touching a wrong slot.
  return slot < 0 ? GetNumVrensInParty(party) : (u32)slot;
}

// Fires one event in its own handler state and variable frame. With no creature the event gets no
// variable. acted is set to true but not cleared, so a caller may gather several events in one
// flag, and null means the result is not wanted.
static void BracketEvent(BtlServerFlow *flow, u32 event, const BattleVren *creature, u32 var, BOOL constant,
                         bool *acted) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  if (creature) {
    if (constant) BattleEventVar_SetConstValue(var, GetVrenID(creature));
    else BattleEventVar_SetValue(var, GetVrenID(creature));
  }
  BattleEvent_CallHandlers(flow, event);
  BattleEventVar_Pop();
  if (acted && BattleHandler_Result(flow)) *acted = true;
  PopState(&flow->handlerState, saved);
}

// Gives 0 when no handler used the current state, 1 when one did with a zero result and 2 with a
// nonzero one. Call it before PopState, while the event's own state is still in place.
u32 BattleHandler_Result(BtlServerFlow *flow) {
  if (!IsUsed(&flow->handlerState)) return 0;
  return GetResult(&flow->handlerState) ? 2 : 1;
}

// ---------------------------------------------------------------- events

void ServerEvent_MemberInPrev(BtlServerFlow *flow) { BattleEvent_CallHandlers(flow, EV_MEMBER_IN_PREV); }

void ServerEvent_MemberIn(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(creature));
  BattleEvent_CallHandlers(flow, EV_MEMBER_IN);
  BattleEventVar_Pop();
}

void ServerEvent_MemberInComplete(BtlServerFlow *flow) { BattleEvent_CallHandlers(flow, EV_MEMBER_IN_COMPLETE); }

// Runs the same event as ServerEvent_MemberIn with the same variable, but limits it to the ability
// factor, so items and other handlers are not called a second time.
void ServerEvent_AbilityMemberIn(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(creature));
  BattleEvent_CallFactorHandlers(flow, EV_MEMBER_IN, FACTOR_ABILITY);
  BattleEventVar_Pop();
}

void ServerEvent_RotationIn(BtlServerFlow *flow) { BattleEvent_CallHandlers(flow, EV_ROTATION_IN); }

void ServerEvent_AfterMove(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN, GetVrenID(creature));
  BattleEvent_CallHandlers(flow, EV_AFTER_MOVE);
  BattleEventVar_Pop();
}

// ---------------------------------------------------------------- coming in

// A slot or member past the party (a peer's word) brings nobody in.
static bool InParty(BtlServerFlow *flow, u32 client, u32 slot, u32 partyIndex) {
  // The client is tested before its party is looked up. Both numbers must then lie below the party
  // size: in a party of 3, index 2 passes and 3 does not.
  if (client >= BTL_CLIENTS) return false;
  const u32 n = GetNumVrensInParty(Party(flow, client));
  return slot < n && partyIndex < n;
}

void ServerControl_SwitchInCore(BtlServerFlow *flow, u8 client, u8 slot, u8 partyIndex) {
  if (!InParty(flow, client, slot, partyIndex)) return;
  BattleParty *party = Party(flow, client);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_UPDATE_ILLUSION, client);
  UpdatePartyIllusionDisguises(Work(flow), party, client);
  // Brings the newcomer into slot, so the lookup below must come after it. When both numbers are
  // equal the creature already sits there.
  if (slot != partyIndex) BattleParty_Swap(party, slot, partyIndex);
  BattleVren *in = BattleParty_GetVren(party, slot);
  const u32 id = GetVrenID(in);
  RegisterZuvVren(Work(flow), TRUE, in);
  AbilityEvent_AddItem(in);
  ItemEvent_AddItem(in);
  BattleVren_SetAppearTurn(in, flow->turnCount);
  BattleVren_ClearForSwitchIn(in);
  // The back of a rotation joins without its member-in events.
  if (BtlSetup_GetBattleStyle(Work(flow)) != BTL_STYLE_ROTATION || slot < GetClientBattlerCount(Work(flow), client))
    flow->memberInPending[id] = 1;
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_SWITCH_IN, client, slot, partyIndex, (u16)flow->turnCount);
  const u32 pos = GetClientBattlePos(Work(flow), client, slot);
  if (pos != BTL_POS_NONE) BtlPosVosk_SetVren(&flow->posTable, pos, id, flow->voskCon);
}

// The range test is repeated here because ServerControl_SwitchInCore returns nothing: without it,
// SC_FILL_SLOT would be queued for a switch that was refused.
void ServerControl_SwitchInFillSlot(BtlServerFlow *flow, u8 client, u8 slot, u8 partyIndex, u8 flag) {
  if (!InParty(flow, client, slot, partyIndex)) return;
  ServerControl_SwitchInCore(flow, client, slot, partyIndex);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_FILL_SLOT, client, slot, partyIndex, flag);
}

// Collects the creatures marked by ServerControl_SwitchInCore, so several arrivals share one pass.
// The first event runs once, then member-in for each arrival from fastest set order, then the
// closing event once; the first and last run even when nobody is pending. Returns TRUE when a
// handler used its state in at least one of them.
BOOL ServerControl_AfterSwitchIn(BtlServerFlow *flow) {
  BtlVrenSet_Clear(&flow->switchInSet);
  BtlFlowVrenIter iter;
  BtlFlowVrenIter_Init(&iter, flow);
  BattleVren *v;
  while (BtlFlowVrenIter_Next(&iter, flow, &v)) {
    const u32 id = GetVrenID(v);
    if (id >= BTL_VRENS || !flow->memberInPending[id]) continue;
    BtlVrenSet_Add(&flow->switchInSet, v);
    flow->memberInPending[id] = 0;
  }
  SortBySpeed(&flow->switchInSet, flow);
  bool acted = false;
  u32 saved = PushState(&flow->handlerState);
  ServerEvent_MemberInPrev(flow);
  acted |= BattleHandler_Result(flow) != 0;
  PopState(&flow->handlerState, saved);
  BtlVrenSet_ResetIndex(&flow->switchInSet);
  while ((v = BtlVrenSet_GetNext(&flow->switchInSet)) != nullptr) {
    saved = PushState(&flow->handlerState);
    ServerEvent_MemberIn(flow, v);
    acted |= BattleHandler_Result(flow) != 0;
    PopState(&flow->handlerState, saved);
  }
  saved = PushState(&flow->handlerState);
  ServerEvent_MemberInComplete(flow);
  acted |= BattleHandler_Result(flow) != 0;
  PopState(&flow->handlerState, saved);
  return acted;
}

// ---------------------------------------------------------------- going out

void ServerDisplay_RecallMessage(BtlServerFlow *flow, BattleVren *creature) {
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_RECALL, ClientOf(creature), GetVrenID(creature));
}

void ServerDisplay_SkyDropTargetAppear(BtlServerFlow *flow, BattleVren *creature, u16 message) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, SC_MSG_VREN, message, GetVrenID(creature), BTL_MSG_END);
}

void ServerControl_ChangeVoskel(BtlServerFlow *flow, BattleVren *creature, u8 partyIndex) {
  const u32 client = ClientOf(creature);
  ServerDisplay_RecallMessage(flow, creature);
  // Read before the switch-out so that the newcomer can be put into the same slot.
  const u32 slot = SlotOf(flow, creature);
  // A creature that fainted to an interrupting attack stays; the faint
  // switch after the turn refills its position.
  if (!ServerControl_SwitchOut(flow, creature, FALSE)) return;
  // The counter stops at 255 instead of wrapping to 0. A switch ended by a faint has already
  // returned and is not counted.
  if (flow->switchCount[client] != SWITCH_NOT_COUNTED) flow->switchCount[client]++;
  ServerControl_SwitchInFillSlot(flow, (u8)client, (u8)slot, partyIndex, 1);
}

// Gives the MOVE_PURSUIT handlers to the other creatures that still have that move waiting, asks
// through the event who interrupts, then takes the handlers away again. The answer is left in
// flow->interruptCount and flow->interruptIds, which ServerControl_SwitchOut reads right after.
void ServerEvent_InterruptSwitch(BtlServerFlow *flow, BattleVren *creature) {
  const u32 id = GetVrenID(creature);
  for (u32 i = 0; i < flow->actionCount; i++) {
    BtlFlowActionEntry *e = &flow->actionOrder[i];
    if (e->done || GetVrenID(e->creature) == id || BattleAction_GetFightMove(e->action) != MOVE_PURSUIT) continue;
    // An entry is armed only when its handlers were really added, so the loop after the event
    // removes just those.
    if (MoveEvent_AddItem(e->creature, MOVE_PURSUIT, (u32)GetBattleVrenStat(e->creature, STAT_SPEED))) e->armed = 1;
  }
  flow->interruptCount = 0;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_LEAVING, id);
  BattleEvent_CallHandlers(flow, EV_SWITCH_INTERRUPT);
  BattleEventVar_Pop();
  for (u32 i = 0; i < flow->actionCount; i++) {
    BtlFlowActionEntry *e = &flow->actionOrder[i];
    if (!e->armed) continue;
    RemoveForce(e->creature, MOVE_PURSUIT);
    e->armed = 0;
  }
  if (flow->interruptCount > sizeof flow->interruptIds) flow->interruptCount = sizeof flow->interruptIds;
}

BOOL ServerControl_SwitchOut(BtlServerFlow *flow, BattleVren *creature, BOOL noInterrupt) {
  if (!noInterrupt) {
    ServerEvent_InterruptSwitch(flow, creature);
    const u32 n = flow->interruptCount;
    if (n) {
      flow->flowFlags |= FLOW_SWITCHING_OUT;
      // The interrupters act one by one, and the loop ends as soon as the creature faints. The
      // flag is up only while they act.
      for (u32 i = 0; i < n && !IsFainted(creature); i++)
        ActionOrder_InterruptProc(flow, flow->interruptIds[i], GetVrenID(creature));
      flow->flowFlags &= (u8)~FLOW_SWITCHING_OUT;
    }
  }
  if (IsFainted(creature)) return FALSE;
  ServerControl_SwitchOutCore(flow, creature, EFFECT_SWITCH_OUT);
  return TRUE;
}

void ServerControl_SwitchOutConfirm(BtlServerFlow *flow, BattleVren *creature) {
  BracketEvent(flow, EV_SWITCH_CONFIRM, creature, VAR_VREN, TRUE, nullptr);
}

// The position is released last, so the confirm handlers and the clean-up still find the creature
// in the position table. SC_SWITCH_OUT is queued only for a creature that has a position, while
// the clean-up runs for one without it too.
void ServerControl_SwitchOutCore(BtlServerFlow *flow, BattleVren *creature, BOOL effect) {
  const u32 id = GetVrenID(creature);
  const u32 pos = GetBattlePos(&flow->posTable, id);
  if (pos != BTL_POS_NONE) BtlServerCmdQueue_Put(flow->cmdQueue, SC_SWITCH_OUT, pos, effect);
  ActionOrder_ForceDone(flow, id);
  ServerControl_SwitchOutConfirm(flow, creature);
  ServerControl_ClearVrenDependentEffects(flow, creature, FALSE);
  Clear_ForSwitch(creature);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_CLEAR_FOR_SWITCH, id);
  BtlPosVosk_RemoveVren(&flow->posTable, id);
}

// Takes away what rested on this creature: its own handlers, then the conditions it put on others,
// then the field effects that depend on it. With rotating set the creature may come back, so its
// ability and item handlers sleep until ServerControl_Rotation wakes them instead of being
// removed.
void ServerControl_ClearVrenDependentEffects(BtlServerFlow *flow, BattleVren *creature, BOOL rotating) {
  const u32 id = GetVrenID(creature);
  ServerEvent_BeforeFaint(flow, creature);
  ServerControl_SkyDropCheckRelease(flow, creature, TRUE);
  if (rotating) {
    AbilityEvent_ItemRotationSleep(creature);
    ItemEvent_ItemRotationSleep(creature);
  } else {
    AbilityEvent_RemoveItem(creature);
    ItemEvent_RemoveItem(creature);
  }
  RemoveForceAll(creature);
  BtlFlowVrenIter iter;
  BtlFlowVrenIter_Init(&iter, flow);
  BtlFlowVrenIter_SetRotation(&iter, flow);
  BattleVren *v;
  while (BtlFlowVrenIter_Next(&iter, flow, &v)) {
    BattleVren_CureConditionsFromVren(v, id);
    BtlServerCmdQueue_Put(flow->cmdQueue, SC_CURE_FROM_VREN, GetVrenID(v), id);
  }
  FieldStatusRemoveDependVosk(id);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_REMOVE_DEPENDENT_FIELD, id);
  if (ServerControl_CheckMatchup(flow)) return;
  if (GetBattleVrenStat(creature, STAT_ABILITY) == (s32)ABILITY_UNNERVE) ServerControl_UnnerveAction(flow, creature);
}

// Condition 0 does nothing. outParam, when given, is filled before the cure, while the condition
// is still there to be read. Basic statuses and move conditions use separate cures and commands,
// and the icon is reset only for a basic status on a creature with a position.
void ServerControl_CureCondition(BtlServerFlow *flow, BattleVren *creature, u32 condition, u32 *outParam) {
  if (condition == 0) return;
  if (outParam) *outParam = GetConditionContinuationParam(creature, condition);
  const u32 id = GetVrenID(creature);
  if (!IsBasicStatus(condition)) {
    CureMoveCondition(creature, condition);
    BtlServerCmdQueue_Put(flow->cmdQueue, SC_CURE_MOVE_CONDITION, id, condition);
    return;
  }
  CureCondition(creature);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_CURE_STATUS, id);
  if (GetBattlePos(&flow->posTable, id) != BTL_POS_NONE)
    BtlServerCmdQueue_Put(flow->cmdQueue, SC_STATUS_ICON, id, 0);
}

// ---------------------------------------------------------------- moving between positions

void ServerControl_MoveCore(BtlServerFlow *flow, u8 client, u8 fromSlot, u8 toSlot, BOOL silent) {
  if (client >= BTL_CLIENTS) return;
  BattleParty *party = Party(flow, client);
  if (fromSlot >= GetNumVrensInParty(party) || toSlot >= GetNumVrensInParty(party)) return;
  const u32 from = GetClientBattlePos(Work(flow), client, fromSlot), to = GetClientBattlePos(Work(flow), client, toSlot);
  // The position table and the party are swapped together, because positions are looked up by
  // slot; changing one alone would make them disagree.
  BtlPosVosk_Swap(&flow->posTable, from, to);
  BattleParty_Swap(party, fromSlot, toSlot);
  // A silent caller queues its own command, as the shift to the centre does. The moved flag is
  // then not set either.
  if (silent) return;
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_MOVE_POS, client, from, to);
  for (u32 slot : {fromSlot, toSlot}) {
    BattleVren *v = BattleParty_GetVren(party, slot);
    if (v && !IsFainted(v)) BattleVren_SetTurnFlag(v, TURN_FLAG_MOVED);
  }
}

// Meant to run after the swap, when each slot holds the creature that moved into it. A slot that
// is empty or holds a fainted creature gets no event.
void ServerControl_AfterMove(BtlServerFlow *flow, u8 client, u8 slotA, u8 slotB) {
  if (client >= BTL_CLIENTS) return;
  for (u32 slot : {slotA, slotB}) {
    BattleVren *v = BattleParty_GetVren(Party(flow, client), slot);
    if (!v || IsFainted(v)) continue;
    const u32 saved = PushState(&flow->handlerState);
    ServerEvent_AfterMove(flow, v);
    PopState(&flow->handlerState, saved);
  }
}

void ServerControl_TripleShift(BtlServerFlow *flow, BattleVren *creature) {
  const u32 client = ClientOf(creature), slot = SlotOf(flow, creature);
  if (slot != 0 && slot != 2) return;
  ServerControl_MoveCore(flow, (u8)client, (u8)slot, CENTRE_SLOT, FALSE);
  ServerDisplay_SkyDropTargetAppear(flow, creature, (u16)MSG_SHIFTED);
  ServerControl_AfterMove(flow, (u8)client, (u8)slot, CENTRE_SLOT);
}

// The one creature of a party that has not fainted, with its slot; none when there are more or none.
static BattleVren *LoneSurvivor(BtlServerFlow *flow, u32 client, u32 *slot) {
  BattleParty *party = Party(flow, client);
  BattleVren *lone = nullptr;
  for (u32 i = 0; i < GetNumVrensInParty(party); i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    if (IsFainted(v)) continue;
    // A second survivor ends the search with null, but *slot then still holds the first one's
    // slot, so callers must test the result before using it.
    if (lone) return nullptr;
    lone = v;
    *slot = i;
  }
  return lone;
}

BOOL ServerControl_TripleBattleShiftToCenter(BtlServerFlow *flow) {
  if (BtlSetup_GetBattleStyle(Work(flow)) != BTL_STYLE_TRIPLE) return FALSE;
  u32 a = GetPlayerClientID(Work(flow)), b = GetPlayerOpponentClientID(Work(flow), 0);
  if (b < a) {
    const u32 t = a;
    a = b;
    b = t;
  }
  u32 slotA = 0, slotB = 0;
  BattleVren *va = LoneSurvivor(flow, a, &slotA), *vb = LoneSurvivor(flow, b, &slotB);
  // Both sides need one survivor, in the same outer slot: 0 and 0 shift, 0 and 2 do not, and 1 and
  // 1 are already in the centre.
  if (!va || !vb || slotA != slotB || slotA == CENTRE_SLOT) return FALSE;
  if (!DoesBattleVrenExist(&flow->posTable, GetVrenID(va)) || !DoesBattleVrenExist(&flow->posTable, GetVrenID(vb)))
    return FALSE;
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_SHIFT_TO_CENTRE, a, slotA, b, slotB);
  // Both moves are finished before either after-move event, so handlers see both creatures in the
  // centre.
  ServerControl_MoveCore(flow, (u8)a, (u8)slotA, CENTRE_SLOT, TRUE);
  ServerControl_MoveCore(flow, (u8)b, (u8)slotB, CENTRE_SLOT, TRUE);
  ServerControl_AfterMove(flow, (u8)a, (u8)slotA, CENTRE_SLOT);
  ServerControl_AfterMove(flow, (u8)b, (u8)slotB, CENTRE_SLOT);
  return TRUE;
}

// ---------------------------------------------------------------- rotations

void ServerControl_Rotation(BtlServerFlow *flow, u8 client, u32 direction) {
  if (direction < 2 || client >= BTL_CLIENTS) return;
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_ROTATION, client, direction);
  BattleVren *leaving = nullptr, *entering = nullptr;
  BattleParty_Rotate(Party(flow, client), direction, &leaving, &entering);
  if (leaving && !IsFainted(leaving)) ServerControl_ClearVrenDependentEffects(flow, leaving, TRUE);
  if (entering && !IsFainted(entering)) {
    // Under gravity these two conditions are taken off before the entering creature's handlers
    // wake.
    if (IsFieldEffectActive(FIELD_GRAVITY)) {
      ServerControl_CureCondition(flow, entering, COND_TELEKINESIS, nullptr);
      ServerControl_CureCondition(flow, entering, COND_FLOATING, nullptr);
    }
    AbilityEvent_ItemRotationWake(entering);
    ItemEvent_ItemRotationWake(entering);
  }
  // Comes last, so the clean-up of the leaving creature runs while the table still holds the old
  // order.
  BtlPosVosk_Rotate(&flow->posTable, direction, client, entering, flow->voskCon);
}

void ServerControl_RotationIn(BtlServerFlow *flow) {
  const u32 saved = PushState(&flow->handlerState);
  ServerEvent_RotationIn(flow);
  PopState(&flow->handlerState, saved);
}

// ---------------------------------------------------------------- fainting

BOOL ServerControl_CheckFainted(BtlServerFlow *flow, BattleVren *creature) {
  const u32 id = GetVrenID(creature);
  // The range test comes first because id indexes faintHandled. The mark is set before the
  // clean-up, so a nested call for the same creature returns FALSE and one faint is not processed
  // twice.
  if (id >= BTL_VRENS || flow->faintHandled[id] || !IsFainted(creature)) return FALSE;
  flow->faintHandled[id] = 1;
  BtlFaintRec_Add(&flow->faintRec, id);
  const u32 client = ClientOf(creature);
  // The setup flag silences the message only for clients other than 0; the faint command and the
  // clean-up still run.
  const bool quiet = (GetBattleSetup(Work(flow))->flags & SETUP_FLAG_QUIET_FOE_FAINT) && client != 0;
  // A multi-hit's target tells of its faint after the hits are counted.
  if (!quiet && id != flow->multiHitTargetId) ServerDisplay_SkyDropTargetAppear(flow, creature, (u16)MSG_FAINTED);
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_FAINT, id);
  ServerControl_ClearVrenDependentEffects(flow, creature, FALSE);
  Clear_ForFainted(creature);
  const u32 player = GetPlayerClientID(Work(flow));
  if (client == player) {
    const u32 level = (u32)GetBattleVrenStat(creature, STAT_LEVEL);
    // The gap counts from 30 levels up: for a level 20 creature the highest enemy level must be at
    // least 50.
    ChangeFriendshipWhenFainted(Work(flow), creature, GetEnemyMaxLevel(flow) >= level + STRONG_FOE_LEVELS);
  }
  BtlPosVosk_RemoveVren(&flow->posTable, id);
  if (client == player) {
    IncRecord(Work(flow), RECORD_OWN_FAINTED);
  } else if (!IsAllyClientID(client, player)) {
    IncRecord(Work(flow), RECORD_FOES_DEFEATED);
    IncRecord(Work(flow), RECORD_FOES_DEFEATED_2);
  }
  return TRUE;
}

} // namespace QZ_NS
