// The small steps every part of a move's effect shares: setting a condition
// and telling the clients, effect animations at a battler's position,
// counters and condition flags with their commands, and the faint check that
// runs after every move and failure.
#include "m1/btl_event.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SC_FAINT = 57,
  SC_ADD_CONDITION = 15,
  SC_CONT_FLAG_SET = 25,
  SC_CONT_FLAG_RESET = 26,
  SC_COUNTER = 37,
  SC_STATUS_ICON = 53,
  SC_EFFECT_AT_POS = 77,
  ICON_BADLY_POISONED = 6,
  STATUS_POISON = 5,
  MSG_FAINTED = 0,
  MSG_MUST_RECHARGE = 848,
  TYPE_FLAG_QUIET_FOE_FAINT = 512,
  STRONG_FOE_LEVELS = 30,
  RECORD_OWN_FAINTED = 76,
  RECORD_FOES_DEFEATED = 25,
  RECORD_FOES_DEFEATED_TOO = 82,
};

} // namespace

void ServerDisplay_AddEffectAtPosition(BtlServerFlow *flow, BattleVren *vren, u32 effect) {
  const u32 pos = GetBattlePos(&flow->posTable, GetVrenID(vren));
  if (pos != BTL_FLOW_NO_POS) BtlServerCmdQueue_Put(flow->queue, SC_EFFECT_AT_POS, pos, effect);
}

void ServerDisplay_AddCondition(BtlServerFlow *flow, BattleVren *vren, u32 condition, Condition value) {
  SetMoveCondition(vren, condition, value);
  BtlServerCmdQueue_Put(flow->queue, SC_ADD_CONDITION, GetVrenID(vren), condition, value);
  if (condition < 1 || condition > 5) return;
  const u32 icon = condition == STATUS_POISON && Condition_IsBadlyPoisoned(value) ? (u32)ICON_BADLY_POISONED : condition;
  BtlServerCmdQueue_Put(flow->queue, SC_STATUS_ICON, GetVrenID(vren), icon);
}

void ServerControl_SetVrenCounter(BtlServerFlow *flow, BattleVren *vren, u32 counter, u8 value) {
  COUNTER_Set(vren, counter, value);
  BtlServerCmdQueue_Put(flow->queue, SC_COUNTER, GetVrenID(vren), counter, value);
}

void scPut_SetContFlag(BtlServerFlow *flow, BattleVren *vren, u32 flag) {
  BattleVren_SetConditionFlag(vren, flag);
  BtlServerCmdQueue_Put(flow->queue, SC_CONT_FLAG_SET, GetVrenID(vren), flag);
}

void scPut_ResetContFlag(BtlServerFlow *flow, BattleVren *vren, u32 flag) {
  BattleVren_ClearConditionFlag(vren, flag);
  BtlServerCmdQueue_Put(flow->queue, SC_CONT_FLAG_RESET, GetVrenID(vren), flag);
}

void ServerDisplay_SkyDropTargetAppear(BtlServerFlow *flow, BattleVren *vren, u32 message) {
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, message, GetVrenID(vren), BTL_MSG_END);
}

void ServerDisplay_MustRecharge(BtlServerFlow *flow, BattleVren *vren) {
  ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_MUST_RECHARGE);
}

BOOL ServerControl_CheckFainted(BtlServerFlow *flow, BattleVren *vren) {
  const u8 id = GetVrenID(vren);
  if (id >= sizeof flow->faintHandled || flow->faintHandled[id] || !IsFainted(vren)) return FALSE;
  flow->faintHandled[id] = 1;
  BtlFaintRec_Add(&flow->faintRec, id);
  const u32 client = GetClientIDFromVrenID(id);
  const BOOL quiet = BtlSetup_IsBattleType(flow->main, TYPE_FLAG_QUIET_FOE_FAINT) && client != 0;
  if (!quiet && id != flow->silentFaintVren) ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_FAINTED);
  BtlServerCmdQueue_Put(flow->queue, SC_FAINT, id);
  ServerControl_ClearVrenDependentEffects(flow, vren, FALSE);
  Clear_ForFainted(vren);
  const u32 player = GetPlayerClientID(flow->main);
  if (client == player) {
    const u32 level = (u32)GetBattleVrenStat(vren, BVP_LEVEL);
    ChangeFriendshipWhenFainted(flow->main, id, GetEnemyMaxLevel(flow) >= level + STRONG_FOE_LEVELS);
  }
  BtlPosVosk_RemoveVren(&flow->posTable, id);
  if (client == player) {
    IncRecord(flow->main, RECORD_OWN_FAINTED);
  } else if (AreClientsOnOppositeSides(client, player)) {
    IncRecord(flow->main, RECORD_FOES_DEFEATED);
    IncRecord(flow->main, RECORD_FOES_DEFEATED_TOO);
  }
  return TRUE;
}

} // namespace QZ_NS
