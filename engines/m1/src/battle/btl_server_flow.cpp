// The server flow: the object that computes each run of the battle server
// (start, turn, the two kinds of replacement), its frames, the action loop,
// the turn-end sequence and the checks for a decided battle and experience.
#include "m1/btl_server_flow.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_field.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server.h"
#include "m1/btl_vren.h"
#include "m1/evolution.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

namespace {

// Computes the outcome of each battle step and writes it as commands into a queue that belongs to
// the server. A new round begins with a Prepare call, then a Run call does the set-up once and
// works through the ordered actions; turnPrepared, nextAction and turnCheckStep let a later call
// resume after a pause. Each Run call empties the queue first, so its commands must be sent before
// the next one. The fainting record links the parts: it drives experience, the need for
// replacements and whether a replacement round repeats.
enum : u32 {
  ACTION_KIND_SWITCH = 3,
  ACTION_KIND_ROTATION = 6,
  CONT_FLAG_RECHARGE = 12,
  TYPE_WILD_BATTLE = 0,
};

// The pointer is derived from the index, so this has to follow each change of frameIndex.
void MakeFrameCurrent(BtlServerFlow *flow) { flow->frame = &flow->frames[flow->frameIndex]; }

// The target position and the frame flags live in the flow and not in the frame. Clearing them
// here would lose the outer frame's values, so a push saves them first.
void ClearFrame(BtlServerFlow *flow) {
  BtlFlowFrame *f = flow->frame;
  for (BtlVrenSet &set : f->sets) BtlVrenSet_Clear(&set);
  flow->targetPos = BTL_FLOW_NO_POS;
  flow->flags &= (u8)~BTL_FLOW_FRAME_FLAGS;
}

BattleParty *Party(BtlServerFlow *flow, u32 client) { return flow->con ? GetClientParty(flow->con, client) : nullptr; }

BattleVren *PartyMember(BtlServerFlow *flow, u32 client, u32 index) {
  const BattleParty *party = Party(flow, client);
  return party ? BattleParty_GetVren(party, index) : nullptr;
}

// Looks at the whole party, so a client whose battlers have all fainted still counts while a
// reserve is alive.
BOOL ClientHasLiveVren(BtlServerFlow *flow, u32 client) {
  const BattleParty *party = Party(flow, client);
  return party && GetAlivePartyCount(party) > 0;
}

// The live battler at the iterator's place, searching on from it.
BOOL SeekLive(BtlFlowVrenIter *iter, BtlServerFlow *flow) {
  // Starts from the place the iterator already holds. Moving to the next client sets the slot back
  // to 0, and that also happens when a client is skipped because it does not exist.
  for (; iter->client < BTL_CLIENTS; iter->client++, iter->slot = 0) {
    if (!DoesClientExist(flow->main, iter->client)) continue;
    // With the rotation flag the first three party members are searched instead of those the
    // client has in battle.
    const u32 limit = iter->rotation ? 3 : GetClientBattlerCount(flow->main, iter->client);
    for (; iter->slot < limit; iter->slot++)
      if (BtlFlow_IsVrenAlive(PartyMember(flow, iter->client, iter->slot))) return TRUE;
  }
  return FALSE;
}

// TRUE tells the turn end to stop here, and result is then what it returns: TRUE for a pause,
// FALSE for a decided battle. The caller checks the match-up again, so the FALSE is not taken for
// a normal end.
BOOL TurnEndFailed(BtlServerFlow *flow, BOOL paused, BOOL *result) {
  if (paused) {
    *result = TRUE;
    return TRUE;
  }
  if (ServerControl_CheckMatchup(flow)) {
    *result = FALSE;
    return TRUE;
  }
  return FALSE;
}

BOOL IsSwitchEntry(BattleAction action) {
  // A switch action marked as deplete names no replacement to bring in, so it is left out.
  return BattleAction_GetAction(action) == ACTION_KIND_SWITCH && !BattleAction_IsChangeDeplete(action);
}

// Bits 4 to 6 hold the position and bits 7 to 9 the party index. For 416, 416 >> 4 is 26 and 26 &
// 7 gives position 2, while 416 >> 7 gives party index 3.
u32 ActionPosIndex(BattleAction action) { return (action >> 4) & 7; }
u32 ActionPartyIndex(BattleAction action) { return (action >> 7) & 7; }

} // namespace

// ---------------------------------------------------------------- life

BtlServerFlow *BtlServerFlow_Create(BattleServer *server, BtlMainModule *main, VoskCon *con, BtlServerCmdQueue *queue,
                                    u32 bagMode, HeapID heap) {
  auto *flow = (BtlServerFlow *)QJL_HeapAllocate(heap, sizeof(BtlServerFlow), TRUE, __FILE_NAME__,
                                                  __LINE__);
  flow->server = server;
  flow->main = main;
  flow->con = con;
  flow->queue = queue;
  flow->heap = heap;
  flow->bagMode = bagMode;
  flow->turnCount = 0;
  flow->flowResult = BTL_FLOW_NEXT_TURN;
  flow->actionCount = 0;
  // Loaded here and not in BtlServerFlow_InitWork, so a reset of the system keeps the loaded file.
  // BtlServerFlow_Delete frees it.
  flow->evolution = loadEvolutionFile(heap);
  return BtlServerFlow_InitWork(flow);
}

// Creation and reset share this, so it relies on the main module, the VoskCon and the queue being
// set already and leaves those pointers alone.
BtlServerFlow *BtlServerFlow_InitWork(BtlServerFlow *flow) {
  BattleEvent_Init();
  FieldStatusInit(0);
  BtlFaintRec_Init(&flow->faintRec);
  BtlMoveRec_Init(&flow->moveRec);
  BtlPosVosk_Init(&flow->posTable, flow->main, flow->con, BtlSetup_GetBattleStyle(flow->main));
  std::memset(flow->faintHandled, 0, sizeof flow->faintHandled);
  std::memset(flow->memberInPending, 0, sizeof flow->memberInPending);
  std::memset(flow->switchCount, 0, sizeof flow->switchCount);
  std::memset(flow->effectiveness, 0, sizeof flow->effectiveness);
  BtlServerFlow_ResetFrames(flow);
  flow->escaped.count = 0;
  // Client IDs run from 0 to 3, so 4 marks an entry as empty; a plain 0 would name a real client.
  for (u8 &id : flow->escaped.ids) id = 4;
  SideEffectsInit();
  flow->escapeAttempts = 0;
  flow->turnPrepared = 0;
  flow->silentFaintVren = BTL_FLOW_NO_VREN;
  flow->lastUsedMove = 0;
  flow->caughtPos = BTL_FLOW_NO_POS;
  flow->simulationDepth = 0;
  flow->turnCheckStep = 0;
  flow->serial = 0;
  // Just these three flags are cleared by name; the frame flags were cleared by the reset of the
  // frames above.
  flow->flags &= (u8) ~(BTL_FLOW_FLAG_SWITCH_INTERRUPT | BTL_FLOW_FLAG_VICTORY_BGM | BTL_FLOW_FLAG_ESCAPE_MSG);
  return flow;
}

BtlServerFlow *BtlServerFlow_ResetSystem(BtlServerFlow *flow) { return BtlServerFlow_InitWork(flow); }

void BtlServerFlow_Delete(BtlServerFlow *flow) {
  // The file is tested before it is freed, so a flow whose load gave null can still be deleted.
  if (flow->evolution) QJL_ArcToolFree(flow->evolution);
  QJL_HeapFree(flow);
}

// ---------------------------------------------------------------- frames

void BtlServerFlow_ResetFrames(BtlServerFlow *flow) {
  // Clears the first frame only; a deeper one is cleared when a push makes it current.
  flow->frameIndex = 0;
  MakeFrameCurrent(flow);
  ClearFrame(flow);
}

void BtlServerFlow_PushFrame(BtlServerFlow *flow) {
  if (flow->frameIndex >= BTL_FLOW_FRAMES - 1) return;
  // The outer values go into the frame that is being left, before the index moves on and
  // ClearFrame overwrites them in the flow.
  flow->frame->savedTargetPos = flow->targetPos;
  flow->frame->savedFlags = flow->flags & BTL_FLOW_FRAME_FLAGS;
  flow->frameIndex++;
  MakeFrameCurrent(flow);
  ClearFrame(flow);
}

void BtlServerFlow_PopFrame(BtlServerFlow *flow) {
  // The first frame has nothing below it to return to, so a pop there changes nothing.
  if (flow->frameIndex == 0) return;
  flow->frameIndex--;
  MakeFrameCurrent(flow);
  flow->targetPos = flow->frame->savedTargetPos;
  // Only the frame's own flags go back to what they were. The rest, such as the one for the
  // victory music, keep what the inner work set.
  flow->flags = (u8)((flow->flags & ~BTL_FLOW_FRAME_FLAGS) | (flow->frame->savedFlags & BTL_FLOW_FRAME_FLAGS));
}

// ---------------------------------------------------------------- battlers

BOOL BtlFlow_IsVrenAlive(const BattleVren *vren) { return vren && !IsFainted(vren); }

// The iterator begins as ended and is opened when a live battler is found, so a loop over an empty
// field does not run at all.
void BtlFlowVrenIter_Init(BtlFlowVrenIter *iter, BtlServerFlow *flow) {
  iter->client = 0;
  iter->slot = 0;
  iter->end = 1;
  iter->rotation = 0;
  if (SeekLive(iter, flow)) iter->end = 0;
}

// Hands out the battler found earlier and then looks for the next one. That next battler is judged
// alive now, not when it is handed out, so one that faints in the loop's body is still returned.
BOOL BtlFlowVrenIter_Next(BtlFlowVrenIter *iter, BtlServerFlow *flow, BattleVren **out) {
  if (iter->end) return FALSE;
  *out = PartyMember(flow, iter->client, iter->slot);
  iter->slot++;
  if (!SeekLive(iter, flow)) iter->end = 1;
  return TRUE;
}

void BtlFlowVrenIter_SetRotation(BtlFlowVrenIter *iter, BtlServerFlow *flow) {
  // Must come after BtlFlowVrenIter_Init, which clears this flag. The first battler has been found
  // by then, so the wider limit counts from the next search on.
  if (BtlSetup_GetBattleStyle(flow->main) == BTL_RULE_ROTATION) iter->rotation = 1;
}

// ---------------------------------------------------------------- start

BOOL BtlServerFlow_StartBattle(BtlServerFlow *flow) {
  BtlServerCmdQueue_Init(flow->queue);
  BOOL weather = FALSE;
  const u32 start = flow->main->setup->field.weather;
  // A starting weather of 0 means none is set.
  if (start) weather = ServerControl_ChangeWeather(flow, start, 255);
  const BOOL rotation = BtlSetup_GetBattleStyle(flow->main) == BTL_RULE_ROTATION;
  for (u32 client = 0; client < BTL_CLIENTS; client++) {
    if (!DoesClientExist(flow->main, client)) continue;
    const u32 active = GetClientBattlerCount(flow->main, client);
    // The battlers of each client enter first, and what follows an entry runs once at the end,
    // when both sides are complete.
    for (u32 slot = 0; slot < active; slot++)
      if (BtlFlow_IsVrenAlive(PartyMember(flow, client, slot))) ServerControl_SwitchInCore(flow, client, slot, slot);
    if (!rotation) continue;
    // In a rotation battle the first three live members are registered, whether or not they were
    // switched in above.
    for (u32 slot = 0; slot < 3; slot++) {
      const BattleVren *v = PartyMember(flow, client, slot);
      if (BtlFlow_IsVrenAlive(v)) RegisterZuvVren(flow->main, GetVrenID(v));
    }
  }
  // The call stands on the left on purpose: with weather first, a TRUE there would skip the work
  // that follows the entries.
  return ServerControl_AfterSwitchIn(flow) || weather;
}

// ---------------------------------------------------------------- turns

void BtlServerFlow_PrepareTurn(BtlServerFlow *flow) {
  // Unlike the two Prepare functions for replacements, this also goes back to the first action.
  flow->turnPrepared = 0;
  flow->nextAction = 0;
}

void ServerControl_ClearRechargeFlags(BtlServerFlow *flow) {
  BtlFlowVrenIter iter;
  BattleVren *v;
  // Init finds the first battler and the loop needs no step of its own, as Next moves the
  // iterator.
  for (BtlFlowVrenIter_Init(&iter, flow); BtlFlowVrenIter_Next(&iter, flow, &v);)
    scPut_ResetContFlag(flow, v, CONT_FLAG_RECHARGE);
}

u32 BtlServerFlow_RunTurn(BtlServerFlow *flow, const BtlClientActions *replies) {
  flow->flowResult = BTL_FLOW_NEXT_TURN;
  BtlServerCmdQueue_Init(flow->queue);
  // Runs once per turn. When the server calls again after BTL_FLOW_CONTINUE, the order and the
  // records must stay as they are.
  if (!flow->turnPrepared) {
    flow->revivedCount = 0;
    // Moves the record on, so that turn 0 stands for the turn now starting and the checks below
    // count its fainted battlers.
    BtlFaintRec_NextTurn(&flow->faintRec);
    flow->beforeFightDone = 0;
    BattleEvent_ClearTurnPause();
    BattleServer_ClearChangeRequests(flow->server);
    BattleEventVar_CheckReset();
    ServerControl_ClearRechargeFlags(flow);
    flow->actionCount = ActionOrder_Build(flow, replies, flow->actionOrder, BTL_ACTION_ORDER_MAX);
    // The count is used as the bound of the loops over actionOrder, so it must not exceed the
    // array.
    if (flow->actionCount > BTL_ACTION_ORDER_MAX) flow->actionCount = BTL_ACTION_ORDER_MAX;
    flow->turnPrepared = 1;
  }
  // The returned index is where the next run begins, whatever made this one stop.
  flow->nextAction = (u8)ActionOrder_Run(flow, flow->nextAction);
  return flow->flowResult;
}

// Returns the index of the first action not yet done. If experience is gained after action 1, it
// returns 2, and the next call starts there.
u32 ActionOrder_Run(BtlServerFlow *flow, u32 index) {
  u32 lastKind = 0;
  for (u32 i = index; i < flow->actionCount; i++) {
    ActionOrderWork *entry = &flow->actionOrder[i];
    // When the rotations are done and the first other action comes up, the rotated battlers enter
    // and the rest is sorted again: with two rotations in four actions, that is the last 2 from
    // index 2. The entry pointer then refers to whatever action was sorted into that place.
    if (lastKind == ACTION_KIND_ROTATION && BattleAction_GetAction(entry->action) != ACTION_KIND_ROTATION) {
      ServerControl_RotationIn(flow);
      ActionOrder_RecalcAndSort(flow, i, flow->actionCount - i);
    }
    lastKind = ActionOrder_Proc(flow, entry);
    // Experience is given before the match-up is checked, so the commands for the last fainted
    // battler are in the queue even when the battle is decided.
    const BOOL exp = ServerControl_CheckExpGain(flow);
    if (ServerControl_CheckMatchup(flow)) {
      flow->flowResult = BTL_FLOW_DECIDED;
      return i + 1;
    }
    // A catch or a mid-turn replacement needs the server at once; the actions after this one wait.
    if (flow->flowResult == BTL_FLOW_CAUGHT || flow->flowResult == BTL_FLOW_MID_TURN_CHANGE) return i + 1;
    // The clients play the experience first, and the turn goes on in the next run.
    if (exp) {
      flow->flowResult = BTL_FLOW_CONTINUE;
      return i + 1;
    }
  }
  // A result already set by an action keeps the turn from ending now.
  if (flow->flowResult != BTL_FLOW_NEXT_TURN) return flow->actionCount;
  // After a pause the index equals the count, so the loop above is skipped and the turn end
  // resumes directly.
  const BOOL paused = ServerControl_TurnCheck(flow);
  // Checked before the pause, as a battle that is decided must not go on even if the turn end
  // asked for another run.
  if (ServerControl_CheckMatchup(flow)) {
    flow->flowResult = BTL_FLOW_DECIDED;
  } else if (paused) {
    flow->flowResult = BTL_FLOW_CONTINUE;
  } else if (BtlFaintRec_GetCount(&flow->faintRec, 0) || BtlServerFlow_CheckRevivedSwitchIn(flow)) {
    // This fills the list of clients to refill that ServerControl_UpdateIllusion goes through, so
    // the order of the two calls matters.
    ServerControl_RequestChangeForEmptyPos(flow);
    ServerControl_UpdateIllusion(flow);
    flow->flowResult = BTL_FLOW_FAINT_CHANGE;
  } else {
    flow->flowResult = BTL_FLOW_NEXT_TURN;
  }
  return flow->actionCount;
}

// Each case moves the step on before its work. If the weather pauses, the step is already 2, so
// the next call starts at case 2 and the weather does not strike twice. TRUE asks for another run.
BOOL ServerControl_TurnCheck(BtlServerFlow *flow) {
  BtlVrenSet *order = &flow->frame->sets[BTL_FRAME_SET_LIVE];
  BOOL result = FALSE;
  if (flow->turnCheckStep == 0) {
    // The speed order is taken once per turn end and kept in the frame, so the phases after a
    // pause use the same order.
    StoreBattleVrensSpeedOrder(flow, order);
    flow->turnCheckStep = 1;
    ServerControl_CommPlayerSupportHeal(flow);
  }
  switch (flow->turnCheckStep) {
  case 1:
    flow->turnCheckStep++;
    BtlServerCmdQueue_Put(flow->queue, BTL_SC_TURN_END_START);
    if (TurnEndFailed(flow, ServerControl_TurnCheckWeather(flow, order), &result)) return result;
    [[fallthrough]];
  case 2:
    flow->turnCheckStep++;
    if (TurnEndFailed(flow, ServerControl_TurnCheckEvent(flow, order, BTL_EVENT_TURN_CHECK_BEGIN), &result))
      return result;
    [[fallthrough]];
  case 3:
    flow->turnCheckStep++;
    if (TurnEndFailed(flow, ServerControl_TurnCheckConditions(flow, order), &result)) return result;
    [[fallthrough]];
  case 4:
    flow->turnCheckStep++;
    // These two are not followed by the pause and match-up test; the next phase runs in the same
    // call.
    ServerControl_TurnCheckSideEffects(flow);
    ServerControl_TurnCheckFieldEffects(flow);
    [[fallthrough]];
  case 5:
    flow->turnCheckStep++;
    if (TurnEndFailed(flow, ServerControl_TurnCheckEvent(flow, order, BTL_EVENT_TURN_CHECK_LATE), &result))
      return result;
    [[fallthrough]];
  // A pause in case 5 leaves the step at 6, so the next call lands here and does just the closing
  // work.
  default: break;
  }
  ServerControl_TurnCheckEvent(flow, order, BTL_EVENT_TURN_CHECK);
  // The set has a single read cursor that earlier phases may have moved; without this the loop
  // could miss battlers.
  BtlVrenSet_ResetIndex(order);
  for (BattleVren *v; (v = BtlVrenSet_GetNext(order)) != nullptr;) {
    BattleVren_EndTurn(v);
    ComboMove_ClearParam(v);
    BtlServerCmdQueue_Put(flow->queue, BTL_SC_TURN_END_VREN, GetVrenID(v));
  }
  ServerControl_TripleBattleShiftToCenter(flow);
  BattleEvent_RemoveIsolatedItems();
  // The count stops at its maximum and does not wrap.
  if (flow->turnCount < BTL_FLOW_TURN_MAX) flow->turnCount++;
  // Back to 0, so that the next turn takes a new speed order.
  flow->turnCheckStep = 0;
  flow->simulationDepth = 0;
  return FALSE;
}

// ---------------------------------------------------------------- replacements

void BtlServerFlow_PrepareMidTurnSwitch(BtlServerFlow *flow) { flow->turnPrepared = 0; }

// Works on the replies directly and not on the action order, because that still holds the
// interrupted turn.
void ServerControl_MidTurnSwitchIn(BtlServerFlow *flow, const BtlClientActions *actions) {
  for (u32 client = 0; client < BTL_CLIENTS; client++) {
    if (!DoesClientExist(flow->main, client)) continue;
    for (u32 k = 0; k < ClientActions_GetCount(actions, client); k++) {
      const BattleAction action = ClientActions_GetAction(actions, client, k);
      if (IsSwitchEntry(action))
        ServerControl_SwitchInFillSlot(flow, client, ActionPosIndex(action), ActionPartyIndex(action), 1);
    }
  }
}

u32 BtlServerFlow_RunMidTurnSwitch(BtlServerFlow *flow, const BtlClientActions *replies) {
  flow->flowResult = BTL_FLOW_NEXT_TURN;
  BtlServerCmdQueue_Init(flow->queue);
  // The replacements are made once. Turning the flag on before the early return below keeps the
  // next run from repeating them.
  if (!flow->turnPrepared) {
    BattleServer_ClearChangeRequests(flow->server);
    BattleEventVar_CheckReset();
    flow->turnPrepared = 1;
    ServerControl_MidTurnSwitchIn(flow, replies);
    ServerControl_AfterSwitchIn(flow);
    // A battler that faints on entry may give experience. The clients get to see that first, and
    // the next run takes up the turn.
    if (ServerControl_CheckExpGain(flow)) {
      flow->flowResult = BTL_FLOW_CONTINUE;
      return BTL_FLOW_CONTINUE;
    }
  }
  // The next action was not reset when the round was prepared, so the interrupted turn goes on
  // after the action that paused it.
  flow->nextAction = (u8)ActionOrder_Run(flow, flow->nextAction);
  return flow->flowResult;
}

void BtlServerFlow_PrepareFaintSwitch(BtlServerFlow *flow) { flow->turnPrepared = 0; }

u32 BtlServerFlow_RunFaintSwitch(BtlServerFlow *flow, const BtlClientActions *replies) {
  flow->flowResult = BTL_FLOW_NEXT_TURN;
  BtlServerCmdQueue_Init(flow->queue);
  QZ_MACHBSS static u32 sFaintCount;
  if (!flow->turnPrepared) {
    BattleServer_ClearChangeRequests(flow->server);
    BattleEventVar_CheckReset();
    // Taken before anybody enters, so that the comparison at the end shows who fainted while
    // entering. Being static, it would also serve a run that skips this set-up.
    sFaintCount = BtlFaintRec_GetCount(&flow->faintRec, 0);
    flow->actionCount = ActionOrder_Build(flow, replies, flow->actionOrder, BTL_ACTION_ORDER_MAX);
    if (flow->actionCount > BTL_ACTION_ORDER_MAX) flow->actionCount = BTL_ACTION_ORDER_MAX;
    flow->nextAction = 0;
    // Live battlers that shift out go first. Entries with no battler or a fainted one are left to
    // the next loop, which fills empty places; the done mark keeps an entry from being used in
    // both.
    for (u32 i = 0; i < flow->actionCount; i++) {
      ActionOrderWork *e = &flow->actionOrder[i];
      if (!IsSwitchEntry(e->action) || !e->vren || IsFainted(e->vren)) continue;
      ServerControl_ChangeVoskel(flow, e->vren, ActionPartyIndex(e->action));
      e->done = 1;
    }
    for (u32 i = 0; i < flow->actionCount; i++) {
      ActionOrderWork *e = &flow->actionOrder[i];
      if (e->done || !IsSwitchEntry(e->action)) continue;
      ServerControl_SwitchInFillSlot(flow, e->clientID, ActionPosIndex(e->action), ActionPartyIndex(e->action), 1);
      e->done = 1;
    }
    if (BtlSetup_GetBattleStyle(flow->main) == BTL_RULE_ROTATION)
      for (u32 i = 0; i < flow->actionCount; i++) {
        ActionOrderWork *e = &flow->actionOrder[i];
        // Entries with bit 10 set are passed over; the others run through the normal action code.
        if (BattleAction_GetAction(e->action) == ACTION_KIND_ROTATION && !(e->action & (1u << 10)))
          ActionOrder_Proc(flow, e);
      }
    flow->turnPrepared = 1;
  }
  ServerControl_AfterSwitchIn(flow);
  ServerControl_CheckExpGain(flow);
  // Comes before both outcomes, so the requests are ready if another round follows, and the list
  // of clients is filled for ServerControl_UpdateIllusion.
  ServerControl_RequestChangeForEmptyPos(flow);
  // With 2 fainted before the entries and 2 after, nobody fell while entering and the turn is
  // over. A count of 3 means a newcomer fainted, so the battle is decided or another round is
  // needed.
  if (BtlFaintRec_GetCount(&flow->faintRec, 0) == sFaintCount) {
    ServerControl_TripleBattleShiftToCenter(flow);
    return BTL_FLOW_NEXT_TURN;
  }
  if (ServerControl_CheckMatchup(flow)) return BTL_FLOW_DECIDED;
  ServerControl_UpdateIllusion(flow);
  return BTL_FLOW_FAINT_CHANGE;
}

// ---------------------------------------------------------------- checks

BOOL ServerControl_CheckMatchup(BtlServerFlow *flow) {
  // A side lives while one of its clients has a live party member, reserves included. TRUE means
  // that at least one side has none, so both sides falling together also counts as decided.
  BOOL alive[2] = {FALSE, FALSE};
  for (u32 client = 0; client < BTL_CLIENTS; client++)
    if (DoesClientExist(flow->main, client) && ClientHasLiveVren(flow, client)) alive[GetClientSide(client) & 1] = TRUE;
  return !(alive[0] && alive[1]);
}

// Tells a win from a loss once the match-up is decided, by looking at the player's side, partners
// included.
BOOL ServerControl_PlayerSideHasVrens(BtlServerFlow *flow) {
  const u32 side = GetClientSide(GetPlayerClientID(flow->main));
  for (u32 client = 0; client < BTL_CLIENTS; client++)
    if (DoesClientExist(flow->main, client) && GetClientSide(client) == side && ClientHasLiveVren(flow, client))
      return TRUE;
  return FALSE;
}

BOOL ServerControl_CheckExpGain(BtlServerFlow *flow) {
  if (!IsExpGainEnabled(flow->main)) return FALSE;
  BOOL gained = FALSE;
  // Read once before the loop. An entry added meanwhile stays unhandled and is met by the next
  // call.
  const u32 count = BtlFaintRec_GetCount(&flow->faintRec, 0);
  for (u32 i = 0; i < count; i++) {
    // This check runs after each action, so the mark is what keeps one fainted battler from giving
    // experience again.
    if (BtlFaintRec_IsHandled(&flow->faintRec, 0, i)) continue;
    // In a wild battle the victory music is queued ahead of the experience, when the other side is
    // beaten and the player's is not. The flag limits it to once.
    if (BtlSetup_GetBattleType(flow->main) == TYPE_WILD_BATTLE && !(flow->flags & BTL_FLOW_FLAG_VICTORY_BGM) &&
        ServerControl_CheckMatchup(flow) && ServerControl_PlayerSideHasVrens(flow)) {
      BtlServerCmdQueue_Put(flow->queue, BTL_SC_VICTORY_BGM, GetWinBGM(flow->main));
      flow->flags |= BTL_FLOW_FLAG_VICTORY_BGM;
    }
    if (ServerControl_GainExpFromFainted(flow, BtlFaintRec_GetVrenID(&flow->faintRec, 0, i))) gained = TRUE;
    // Marked even if nobody gained from it, so it is not tried again after the next action.
    BtlFaintRec_SetHandled(&flow->faintRec, 0, i);
  }
  return gained;
}

// Asks the server for a replacement for each empty position and notes each client concerned once,
// however many places it has to fill.
BOOL ServerControl_RequestChangeForEmptyPos(BtlServerFlow *flow) {
  flow->refillCount = 0;
  for (u32 client = 0; client < BTL_CLIENTS; client++) {
    u8 empty[6];
    const u32 n = BtlPosVosk_GetEmptyPositions(&flow->posTable, client, empty);
    if (!n) continue;
    for (u32 k = 0; k < n && k < 6; k++) RequestChangeVoskel(flow->server, empty[k]);
    flow->refillClients[flow->refillCount++] = (u8)client;
  }
  return flow->refillCount > 0;
}

// A battler revived in this turn needs a replacement round if its client has an empty place, even
// when nobody fainted. The list starts anew with each turn.
BOOL BtlServerFlow_CheckRevivedSwitchIn(BtlServerFlow *flow) {
  for (u32 i = 0; i < flow->revivedCount && i < sizeof flow->revived; i++) {
    u8 empty[6];
    if (BtlPosVosk_GetEmptyPositions(&flow->posTable, GetClientIDFromVrenID(flow->revived[i]), empty)) return TRUE;
  }
  return FALSE;
}

void ServerControl_UpdateIllusion(BtlServerFlow *flow) {
  // Depends on the list from the latest ServerControl_RequestChangeForEmptyPos call and does
  // nothing when that found no empty place.
  for (u32 i = 0; i < flow->refillCount; i++) {
    const u8 client = flow->refillClients[i];
    BtlServerCmdQueue_Put(flow->queue, BTL_SC_ILLUSION_REFRESH, client);
    if (BattleParty *party = Party(flow, client)) UpdatePartyIllusionDisguises(flow->main, party, client);
  }
}

void ServerControl_PushBagModePositions(BtlServerFlow *flow) {
  if (flow->bagMode != 1) return;
  const BOOL triple = BtlSetup_GetBattleStyle(flow->main) == BTL_RULE_TRIPLE;
  for (u32 client = 0; client < BTL_CLIENTS; client++) {
    if (!DoesClientExist(flow->main, client)) continue;
    u8 empty[6];
    // In a triple battle the count is one more than the empty places, so 2 empty places give 3; in
    // other styles it is 1.
    const u32 count = triple ? 1 + BtlPosVosk_GetEmptyPositions(&flow->posTable, client, empty) : 1;
    BtlServerCmdQueue_Put(flow->queue, BTL_SC_POS_COUNT, client, count);
  }
}

BOOL ServerControl_RunBagModeSetup(BtlServerFlow *flow) {
  BtlServerCmdQueue_Init(flow->queue);
  ServerControl_PushBagModePositions(flow);
  // The queue was emptied just above, so commands in it can only come from this call. With bagMode
  // other than 1 the answer is FALSE.
  return !BtlServerCmdQueue_IsEmpty(flow->queue);
}

BOOL BtlServerFlow_TryEscape(BtlServerFlow *flow) {
  BtlServerCmdQueue_Init(flow->queue);
  // The player's first party member makes the attempt, without a test of whether it is alive. No
  // such member means no escape.
  BattleVren *v = PartyMember(flow, GetPlayerClientID(flow->main), 0);
  return v ? ServerControl_Escape(flow, v) : FALSE;
}

// Hands out the flow's own list; the server keeps this pointer and reads it when it quits.
BtlClientIDList *BtlServerFlow_GetClientIDList(BtlServerFlow *flow) { return &flow->escaped; }

u8 ServerControl_GetChosenSlot(BtlServerFlow *flow) { return flow->caughtPos; }

// ---------------------------------------------------------------- services

BattleVren *GetBattleVren(BtlServerFlow *flow, u8 battler) {
  return flow && flow->con ? GetVoskParam(flow->con, battler) : nullptr;
}

// ---------------------------------------------------------------- records

void BtlFaintRec_Init(BtlFaintRec *rec) { std::memset(rec, 0, sizeof *rec); }

void BtlFaintRec_NextTurn(BtlFaintRec *rec) {
  // The ranges overlap, hence memmove. A count of 2 in turn 0 moves to turn 1, turn 0 starts empty
  // and the oldest turn is lost.
  std::memmove(&rec->turns[1], &rec->turns[0], sizeof rec->turns[0] * (BTL_FAINT_REC_TURNS - 1));
  std::memset(&rec->turns[0], 0, sizeof rec->turns[0]);
}

void BtlFaintRec_Add(BtlFaintRec *rec, u8 battler) {
  BtlFaintRecTurn *t = &rec->turns[0];
  // A battler is noted once per turn, and its later entries are ignored along with its handled
  // mark staying as it is.
  for (u32 i = 0; i < t->count; i++)
    if (t->ids[i] == battler) return;
  if (t->count >= sizeof t->ids) return;
  t->ids[t->count] = battler;
  t->handled[t->count++] = 0;
}

u32 BtlFaintRec_GetCount(const BtlFaintRec *rec, u32 turn) {
  // A turn out of range counts 0, and the index tests of the functions below rest on that.
  return turn < BTL_FAINT_REC_TURNS ? rec->turns[turn].count : 0;
}

u8 BtlFaintRec_GetVrenID(const BtlFaintRec *rec, u32 turn, u32 index) {
  return index < BtlFaintRec_GetCount(rec, turn) ? rec->turns[turn].ids[index] : (u8)BTL_FLOW_NO_VREN;
}

BOOL BtlFaintRec_IsHandled(const BtlFaintRec *rec, u32 turn, u32 index) {
  return index < BtlFaintRec_GetCount(rec, turn) && rec->turns[turn].handled[index];
}

void BtlFaintRec_SetHandled(BtlFaintRec *rec, u32 turn, u32 index) {
  if (index < BtlFaintRec_GetCount(rec, turn)) rec->turns[turn].handled[index] = 1;
}

u8 BtlFaintRec_GetLastFainted(const BtlFaintRec *rec) {
  // Turn 0 is the newest, so the first turn with an entry holds the answer, in its last place.
  for (const BtlFaintRecTurn &t : rec->turns)
    if (t.count) return t.ids[t.count - 1];
  return (u8)BTL_FLOW_NO_VREN;
}

void BtlMoveRec_Init(BtlMoveRec *rec) { std::memset(rec, 0, sizeof *rec); }

void BtlMoveRec_Add(BtlMoveRec *rec, u16 move, u32 turn, u8 user) {
  // The entries form a ring: when it is full, the oldest one is overwritten.
  BtlMoveRecEntry &e = rec->entries[rec->writeIndex % BTL_MOVEREC_MAX];
  e = BtlMoveRecEntry{turn, move, user, 0};
  rec->writeIndex = (rec->writeIndex + 1) % BTL_MOVEREC_MAX;
}

void BtlMoveRec_MarkLastSucceeded(BtlMoveRec *rec) {
  // Adding the size before taking 1 keeps the index from going below 0: with the next write at 0,
  // the last entry written is the one at BTL_MOVEREC_MAX - 1.
  rec->entries[(rec->writeIndex + BTL_MOVEREC_MAX - 1) % BTL_MOVEREC_MAX].succeeded = 1;
}

void BtlVrenSet_Clear(BtlVrenSet *set) { std::memset(set, 0, sizeof *set); }

void BtlVrenSet_Add(BtlVrenSet *set, BattleVren *vren) {
  if (!vren || set->count >= 6) return;
  for (u32 i = 0; i < set->count; i++)
    if (set->vrens[i] == vren) return;
  set->vrens[set->count] = vren;
  // The place may have belonged to a removed battler, so its damage values are cleared.
  set->damage[set->count] = 0;
  set->substituteDamage[set->count] = 0;
  set->damageKind[set->count] = 0;
  // countMax remembers the largest size reached and does not fall when battlers are removed.
  if (++set->count > set->countMax) set->countMax = set->count;
}

u32 BtlVrenSet_GetCount(const BtlVrenSet *set) { return set->count; }

void BtlVrenSet_ResetIndex(BtlVrenSet *set) { set->index = 0; }

BattleVren *BtlVrenSet_GetNext(BtlVrenSet *set) { return set->index < set->count ? set->vrens[set->index++] : nullptr; }

BattleVren *BtlVrenSet_Get(const BtlVrenSet *set, u32 index) { return index < set->count ? set->vrens[index] : nullptr; }

void BtlVrenSet_Remove(BtlVrenSet *set, BattleVren *vren) {
  for (u32 i = 0; i < set->count; i++) {
    if (set->vrens[i] != vren) continue;
    // The four arrays run in parallel, so they are moved down together to keep each battler with
    // its damage.
    for (u32 j = i; j + 1 < set->count; j++) {
      set->vrens[j] = set->vrens[j + 1];
      set->damage[j] = set->damage[j + 1];
      set->substituteDamage[j] = set->substituteDamage[j + 1];
      set->damageKind[j] = set->damageKind[j + 1];
    }
    set->count--;
    // Keeps a walk with GetNext in step: with A, B, C and the cursor at 2, removing A leaves B, C
    // and the cursor at 1, so C still comes next.
    if (set->index > i) set->index--;
    return;
  }
}

u32 BtlVrenSet_GetCountMax(const BtlVrenSet *set) { return set->countMax; }

BOOL BtlVrenSet_IsEmptyAfterTargeting(const BtlVrenSet *set) {
  // Tells a set that lost its battlers from one that never had any: the first gives TRUE, the
  // second FALSE.
  return (set->countMax || set->numTargets) && set->count == 0;
}

void BtlVrenSet_SetNumTargets(BtlVrenSet *set, u32 count) { set->numTargets = (u8)count; }

void BtlVrenSet_RemoveFainted(BtlVrenSet *set) {
  // Goes backwards because a removal moves the later battlers down; going forwards would skip the
  // one that slides into the gap.
  for (u32 i = set->count; i-- > 0;)
    if (IsFainted(set->vrens[i])) BtlVrenSet_Remove(set, set->vrens[i]);
}

} // namespace QZ_NS
