// Stat stage changes: the stat changes a move's data lists, one stat at a
// time, each offered to handlers to veto, scale or redirect, shown with the
// stages really moved or the reason it failed.
#include "m2/btl_svflow.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Carries a move's stat change entries to one target through a chain of handler events.
// ServerControl_ApplyMoveStatChanges gets an entry from ServerEvent_GetMoveStatChangeValue and
// passes it to ServerControl_StatChangeCore, which lets the volume be rewritten, tests the limit
// and the substitute, asks for a veto and only then moves the stage. Answers from handlers are
// read before the variable frame is popped. All changes of one move share one serial number.
enum : u32 {
  STAT_ATTACK = 1,
  STAT_SPEED = 5,
  STAT_NONE = 8,
  STAT_ALL_FIVE = 10,

  MOVE_STAT_CHANCE = 18,

  EV_CHANCE = 81,
  EV_VALUE = 89,
  EV_REWRITE = 90,
  EV_CHECK = 91,
  EV_FAILED = 92,
  EV_CHANGED = 93,
  EV_MOVE_APPLIED = 94,

  VAR_TARGET_ID = 2,
  VAR_CAUSE = 3,
  VAR_TARGET = 4,
  VAR_MOVE = 18,
  VAR_SERIAL = 25,
  VAR_STAT = 31,
  VAR_VOLUME = 32,
  VAR_CHANCE = 38,
  VAR_FACTOR = 53,
  VAR_FLAG = 65,

  CMD_RAISE = 9,
  CMD_LOWER = 10,
  CMD_RAISE_SHOW = 55,
  CMD_LOWER_SHOW = 56,
};

// The volume handlers leave for a stat change: event 90 may rewrite it once.
s32 CheckSubstituteInteraction(BtlServerFlow *flow, BattleVren *target, u32 source, u32 stat, s32 volume) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_TARGET_ID, (s32)GetVrenID(target));
  BattleEventVar_SetConstValue(VAR_CAUSE, (s32)source);
  BattleEventVar_SetConstValue(VAR_STAT, (s32)stat);
  BattleEventVar_SetRewriteOnceValue(VAR_VOLUME, volume);
  BattleEvent_CallHandlers(flow, EV_REWRITE);
  volume = BattleEventVar_GetValue(VAR_VOLUME);
  BattleEventVar_Pop();
  return volume;
}

} // namespace

u32 ServerControl_NextSerial(BtlServerFlow *flow) {
  // Zero is skipped when the counter wraps, so no caller gets 0 as a serial: after the largest
  // value comes 1.
  if (++flow->serialNo == 0) flow->serialNo = 1;
  return flow->serialNo;
}

BOOL ServerEvent_RollStatDropEffectChance(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                          BattleVren *target) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_CAUSE, (s32)GetVrenID(attacker));
  BattleEventVar_SetConstValue(VAR_TARGET, (s32)GetVrenID(target));
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEventVar_SetValue(VAR_CHANCE, (s32)QVL_MoveGetParam(param->move, MOVE_STAT_CHANCE));
  BattleEvent_CallHandlers(flow, EV_CHANCE);
  const BOOL blocked = BattleEventVar_GetValue(VAR_FLAG) != 0;
  const s32 chance = BattleEventVar_GetValue(VAR_CHANCE);
  BattleEventVar_Pop();
  // A block returns before the roll, so no random number is drawn for it. Otherwise the roll must
  // be below the chance: with a chance of 30, a roll of 29 passes and 30 does not.
  if (blocked) return FALSE;
  return (s32)BattleRandom(100) < chance;
}

void ServerEvent_GetMoveStatChangeValue(BtlServerFlow *flow, u16 move, u32 entry, BattleVren *attacker,
                                        BattleVren *target, u32 *stat, s32 *volume) {
  s32 v = 0;
  u32 s = QVL_MoveGetStatChangeStage(move, entry, &v);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_CAUSE, (s32)GetVrenID(attacker));
  BattleEventVar_SetConstValue(VAR_TARGET, (s32)GetVrenID(target));
  BattleEventVar_SetValue(VAR_STAT, (s32)s);
  BattleEventVar_SetValue(VAR_VOLUME, v);
  BattleEventVar_SetValue(VAR_FACTOR, 1);
  BattleEvent_CallHandlers(flow, EV_VALUE);
  s = (u32)BattleEventVar_GetValue(VAR_STAT);
  v = BattleEventVar_GetValue(VAR_VOLUME);
  const u8 factor = (u8)BattleEventVar_GetValue(VAR_FACTOR);
  BattleEventVar_Pop();
  // The factor is applied after the event and keeps the sign: a volume of -1 with a factor of 2
  // becomes -2. Factors 0 and 1 leave the volume as it is.
  if (factor > 1) v *= factor;
  // Mapped to 0, the value on which ServerControl_ApplyMoveStatChanges skips the entry, whether
  // the data or a handler chose it.
  if (s == STAT_NONE) s = 0;
  *stat = s;
  *volume = v;
}

BOOL ServerControl_ApplyMoveStatChanges(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                        BattleVren *target, BOOL showFailure) {
  const u32 serial = ServerControl_NextSerial(flow);
  const u32 cause = GetVrenID(attacker);
  const u32 entries = QVL_MoveGetStatChangeStat(param->move);
  BOOL any = FALSE;
  for (u32 e = 0; e < entries; e++) {
    u32 stat = 0;
    s32 volume = 0;
    ServerEvent_GetMoveStatChangeValue(flow, param->move, e, attacker, target, &stat, &volume);
    if (stat == 0) continue;
    BOOL changed = FALSE;
    if (stat == STAT_ALL_FIVE) {
      // One entry for all five stats runs as five separate changes, stats 1 to 5, each with its
      // own checks and messages. The |= does not short-circuit, so later stats are still tried
      // after one succeeds, and one success is enough to count the entry as changed.
      for (u32 s = STAT_ATTACK; s <= STAT_SPEED; s++)
        changed |= ServerControl_StatChangeCore(flow, cause, target, s, volume, cause, 0, serial, showFailure, TRUE);
    } else {
      changed = ServerControl_StatChangeCore(flow, cause, target, stat, volume, cause, 0, serial, showFailure, TRUE);
    }
    if (!changed) continue;
    any = TRUE;
    // Runs once per entry that changed something, so the five-stat entry reports stat 10. The
    // volume is the one from event 89; a rewrite by event 90 stays inside
    // ServerControl_StatChangeCore.
    const u32 saved = PushState(&flow->handlerState);
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_CAUSE, (s32)GetVrenID(target));
    BattleEventVar_SetConstValue(VAR_MOVE, param->move);
    BattleEventVar_SetConstValue(VAR_STAT, (s32)stat);
    BattleEventVar_SetConstValue(VAR_VOLUME, volume);
    BattleEvent_CallHandlers(flow, EV_MOVE_APPLIED);
    BattleEventVar_Pop();
    PopState(&flow->handlerState, saved);
  }
  return any;
}

// Returns TRUE only when the change got past the limit, the substitute and the veto. source goes
// just to the rewrite event; cause goes to the check and changed events and tells whether the
// target is changing itself.
BOOL ServerControl_StatChangeCore(BtlServerFlow *flow, u32 cause, BattleVren *target, u32 stat, s32 volume,
                                  u32 source, u16 item, u32 serial, BOOL showFailure, BOOL message) {
  // The rewrite comes first so that the limit test judges the final volume: if a handler turns -1
  // into 1, the raise is tested and not the drop.
  volume = CheckSubstituteInteraction(flow, target, source, stat, volume);
  if (!IsStatChangeValid(target, stat, volume)) {
    if (showFailure) {
      ServerDisplay_StatChangeLimit(flow, target, stat, volume);
      flow->flowFlags |= FLOWF_FAIL_SHOWN;
    }
    return FALSE;
  }
  // A substitute stops changes caused by others, while a creature can still change its own stats
  // behind it.
  if (IsSubstituteActive(target) && cause != GetVrenID(target)) {
    if (showFailure) ServerDisplay_SkyDropTargetAppear(flow, target, 210);
    return FALSE;
  }
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_TARGET_ID, (s32)GetVrenID(target));
  BattleEventVar_SetConstValue(VAR_CAUSE, (s32)cause);
  BattleEventVar_SetConstValue(VAR_STAT, (s32)stat);
  BattleEventVar_SetConstValue(VAR_VOLUME, volume);
  BattleEventVar_SetConstValue(VAR_SERIAL, (s32)serial);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_CHECK);
  const BOOL refused = BattleEventVar_GetValue(VAR_FLAG) != 0;
  BattleEventVar_Pop();

  if (!refused) {
    // This call moves the stages as well as showing them, so event 93 runs with the new stages in
    // place. That event gets the requested volume, not the number of stages that moved.
    ServerDisplay_StatChange(flow, target, stat, volume, item, message);
    const u32 saved = PushState(&flow->handlerState);
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_CAUSE, (s32)cause);
    BattleEventVar_SetConstValue(VAR_TARGET_ID, (s32)GetVrenID(target));
    BattleEventVar_SetConstValue(VAR_STAT, (s32)stat);
    BattleEventVar_SetConstValue(VAR_VOLUME, volume);
    BattleEvent_CallHandlers(flow, EV_CHANGED);
    BattleEventVar_Pop();
    PopState(&flow->handlerState, saved);
    return TRUE;
  }
  if (showFailure) {
    const u32 saved = PushState(&flow->handlerState);
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_TARGET_ID, (s32)GetVrenID(target));
    BattleEventVar_SetConstValue(VAR_SERIAL, (s32)serial);
    BattleEvent_CallHandlers(flow, EV_FAILED);
    BattleEventVar_Pop();
    PopState(&flow->handlerState, saved);
  }
  return FALSE;
}

void ServerDisplay_StatChange(BtlServerFlow *flow, BattleVren *target, u32 stat, s32 volume, u16 item,
                              BOOL message) {
  const u32 id = GetVrenID(target);
  // Zero counts as a lowering here and in ServerDisplay_StatChangeLimit, so both read the sign
  // alike. Negating before the cast turns -2 into a count of 2.
  if (volume <= 0) {
    const u32 n = BattleVren_LowerStatStage(target, stat, (u32)-volume);
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_LOWER, id, stat, n);
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_LOWER_SHOW, id, stat, n);
    BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, 90, id, stat, n, BTL_MSG_END);
    return;
  }
  const u32 n = BattleVren_RaiseStatStage(target, stat, (u32)volume);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_RAISE, id, stat, n);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_RAISE_SHOW, id, stat, n);
  if (!message) return;
  if (item != 0)
    BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, 938, id, (u32)item, stat, n, BTL_MSG_END);
  else
    BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, 27, id, stat, n, BTL_MSG_END);
}

void ServerDisplay_StatChangeLimit(BtlServerFlow *flow, BattleVren *target, u32 stat, s32 volume) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, volume <= 0 ? 174 : 153, GetVrenID(target), stat, BTL_MSG_END);
}

} // namespace QZ_NS
