// The server flow's work and its runs: the start of the battle, the turn from
// its action order to the turn-end sequence, and the runs that fill empty
// positions during and after a turn. Each run stops where the clients must be
// asked something, and tells the server by its result which run comes next.
#include <cstring>

#include "m2/btl_svflow.h"

#include "m2/arc.h"
#include "m2/btl_main.h"
#include "m2/btl_result.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/evolution.h"

namespace QZ_NS {

namespace {

// The frame at frameDepth is the one the flow's working pointers refer to, because
// BtlServerFlow_SetFrame runs whenever the depth changes.
BtlFlowFrame &Frame(BtlServerFlow *flow) { return flow->frames[flow->frameDepth]; }

BOOL ClientHasActions(const BtlClientActions *actions, u32 client) { return ClientActions_GetCount(actions, client) != 0; }

// Whether any creature of the client's battle party can still fight.
BOOL PartyAlive(BtlServerFlow *flow, u32 client) {
  // A client without party data counts as having no one left, so callers need no null check of
  // their own.
  BattleParty *party = GetPartyData(flow->voskCon, client);
  if (!party) return FALSE;
  for (u32 i = 0; i < party->count; i++)
    if (party->members[i] && !IsFainted(party->members[i])) return TRUE;
  return FALSE;
}

// One living creature in the party of an existing client is enough. A side on which no client
// exists is therefore not alive, and ServerControl_CheckMatchup then calls the battle decided.
BOOL SideAlive(BtlServerFlow *flow, u32 side) {
  for (u32 c = 0; c < BTL_CLIENTS; c++)
    if (DoesClientExist(flow->mainModule, c) && GetClientSide(flow->mainModule, c) == side && PartyAlive(flow, c))
      return TRUE;
  return FALSE;
}

// Only the count matters here; the array exists because the position query has to write its list
// somewhere.
BOOL ClientHasEmptyPos(BtlServerFlow *flow, u32 client) {
  u8 empty[BTL_POSITIONS];
  return BtlPosVosk_GetEmptyPositions(&flow->posTable, flow->mainModule, client, empty) != 0;
}

} // namespace

// ---------------------------------------------------------------- the work and its frames

BtlServerFlow *BtlServerFlow_Create(BattleServer *server, BtlMainWork *mainModule, VoskCon *voskCon,
                                    BtlServerCmdQueue *cmdQueue, u32 bagMode, HeapID heapId) {
  BtlServerFlow *flow = (BtlServerFlow *)QJL_HeapAlloc(heapId, sizeof(BtlServerFlow), TRUE);
  flow->server = server;
  flow->mainModule = mainModule;
  flow->voskCon = voskCon;
  flow->cmdQueue = cmdQueue;
  flow->bagMode = bagMode;
  flow->heapId = heapId;
  flow->actionCount = 0;
  flow->turnCount = 0;
  flow->flowResult = FLOW_RESULT_NONE;
  // Loaded here and not in BtlServerFlow_InitWork, so that BtlServerFlow_ResetSystem can run the
  // init again without loading a second copy. BtlServerFlow_Delete releases it.
  flow->evoData = loadEvolutionFile(heapId);
  BtlServerFlow_InitWork(flow);
  return flow;
}

// Brings the battle state back to its start. The pointers handed to BtlServerFlow_Create, the
// evolution data, turnCount, actionCount and flowResult are not touched, so a reset keeps their
// values.
void BtlServerFlow_InitWork(BtlServerFlow *flow) {
  BattleEvent_Init();
  FieldStatusInit(0);
  BtlMoveRec_Init(&flow->moveRec);
  BtlFaintRec_Init(&flow->faintRec);
  BtlPosVosk_Init(&flow->posTable, flow->mainModule, flow->voskCon);
  std::memset(flow->faintHandled, 0, sizeof(flow->faintHandled));
  std::memset(flow->memberInPending, 0, sizeof(flow->memberInPending));
  std::memset(flow->switchCount, 0, sizeof(flow->switchCount));
  std::memset(flow->revivedIds, 0, sizeof(flow->revivedIds));
  std::memset(flow->interruptIds, 0, sizeof(flow->interruptIds));
  std::memset(flow->handlerWork, 0, sizeof(flow->handlerWork));
  std::memset(flow->expWork, 0, sizeof(flow->expWork));
  std::memset(flow->levelUpInfo, 0, sizeof(flow->levelUpInfo));
  std::memset(flow->emptyPosClients, 0, sizeof(flow->emptyPosClients));
  std::memset(&flow->handlerString, 0, sizeof(flow->handlerString));
  std::memset(flow->effectivenessCounts, 0, sizeof(flow->effectivenessCounts));
  EffectivenessTable_Init(flow->effectivenessTable);
  flow->revivedCount = 0;
  flow->interruptCount = 0;
  // The depth must be 0 before the frame is set up, so that depth and working pointers agree. The
  // deeper frames need no clearing here: BtlServerFlow_PushFrame clears each one as it is entered.
  flow->frameDepth = 0;
  BtlServerFlow_SetFrame(flow, 0, TRUE);
  BtlClientIDList_Init(&flow->escapedClients);
  InitState(&flow->handlerState);
  flow->reservedCounter = 0;
  SideEffectsInit();
  flow->escapeTries = 0;
  // FLOWF_ONCE and FLOWF_FAIL_SHOWN are missing from this mask because BtlServerFlow_SetFrame has
  // just loaded both from the fresh frame, where they are 0.
  flow->flowFlags &= (u8) ~(FLOWF_SWITCHING_OUT | FLOWF_WIN_MUSIC | FLOWF_ESCAPE_MSG | FLOWF_BIT6);
  flow->actionsBuilt = 0;
  flow->multiHitTargetId = BTL_VREN_NONE;
  flow->lastMoveUsed = 0;
  flow->capturedPos = BTL_POS_NONE;
  flow->simDepth = 0;
  flow->turnEndStep = 0;
  flow->serialNo = 0;
}

void BtlServerFlow_ResetSystem(BtlServerFlow *flow) { BtlServerFlow_InitWork(flow); }

void BtlServerFlow_Delete(BtlServerFlow *flow) {
  // The pointer to the evolution data lives inside the flow, so this must come before the flow
  // itself is freed.
  if (flow->evoData) QJL_ArcToolFree((QJL_ArcTool *)flow->evoData);
  QJL_HeapFree(flow);
}

// Points the flow's working pointers into one frame, so code that goes through them works on that
// frame without knowing its index. With fresh set the frame is emptied first; without it the
// contents are found as they were left. An index out of range changes nothing.
void BtlServerFlow_SetFrame(BtlServerFlow *flow, u32 index, BOOL fresh) {
  if (index >= BTL_FRAMES) return;
  BtlFlowFrame &f = flow->frames[index];
  for (u32 i = 0; i < 7; i++) flow->targetSets[i] = &f.sets[i];
  flow->damageLists[0] = &f.damageLists[0];
  flow->damageLists[1] = &f.damageLists[1];
  flow->moveEffectState = &f.effectState;
  flow->paramActual = &f.paramActual;
  flow->paramSelected = &f.paramSelected;
  flow->hitWork = &f.hitWork;
  flow->stealWork = &f.stealWork;
  flow->reflectList = &f.reflectList;
  if (fresh) {
    for (BtlVrenSet &s : f.sets) BtlVrenSet_Clear(&s);
    BattleMoveEffectState_Init(&f.effectState);
    f.paramActual = {};
    f.paramSelected = {};
    f.hitWork = {};
    f.stealWork = {};
    BtlFlowReactionList_Init(&f.reflectList);
    f.damageLists[0] = {};
    f.damageLists[1] = {};
    f.savedFirstTargetPos = BTL_POS_NONE;
    f.savedOnce = 0;
    f.savedFailShown = 0;
  }
  // Runs for both cases: a fresh frame has just had these saved fields set to no position and 0,
  // while a returning frame gives back what BtlServerFlow_PushFrame stored.
  flow->firstTargetPos = f.savedFirstTargetPos;
  // Only two bits are exchanged with the frame. The other flags, such as FLOWF_WIN_MUSIC, belong
  // to the whole battle and must survive a push or a pop.
  flow->flowFlags = (u8)((flow->flowFlags & ~(FLOWF_ONCE | FLOWF_FAIL_SHOWN)) | (f.savedOnce & 1 ? FLOWF_ONCE : 0) |
                         (f.savedFailShown & 1 ? FLOWF_FAIL_SHOWN : 0));
}

// The frame being left keeps the interrupted action's first target and flags,
// so that after the pop the action reads its own again.
void BtlServerFlow_PushFrame(BtlServerFlow *flow) {
  if (flow->frameDepth >= BTL_FRAME_DEPTH_MAX) return;
  BtlFlowFrame &f = Frame(flow);
  f.savedFirstTargetPos = flow->firstTargetPos;
  f.savedOnce = (flow->flowFlags & FLOWF_ONCE) ? 1 : 0;
  f.savedFailShown = (flow->flowFlags & FLOWF_FAIL_SHOWN) ? 1 : 0;
  flow->frameDepth++;
  BtlServerFlow_SetFrame(flow, flow->frameDepth, TRUE);
}

void BtlServerFlow_PopFrame(BtlServerFlow *flow) {
  if (flow->frameDepth == 0) return;
  flow->frameDepth--;
  // FALSE keeps the contents: the outer action is still in the middle of its work and needs its
  // target sets and damage lists as they were.
  BtlServerFlow_SetFrame(flow, flow->frameDepth, FALSE);
}

// ---------------------------------------------------------------- queries

BtlClientIDList *BtlServerFlow_GetClientIDList(BtlServerFlow *flow) { return &flow->escapedClients; }
u8 ServerControl_GetChosenSlot(const BtlServerFlow *flow) { return flow->capturedPos; }
u16 GetTurnCounter(const BtlServerFlow *flow) { return flow ? (u16)flow->turnCount : 0; }
u8 BtlServerFlow_GetSwitchCount(const BtlServerFlow *flow, u32 client) {
  return flow && client < BTL_CLIENTS ? flow->switchCount[client] : 0;
}
// The five counters of the result: the player's attacks without effect,
// super effective and not very effective, the foe's without effect and not
// very effective.
u8 BtlServerFlow_GetHitCount(const BtlServerFlow *flow, u32 which) {
  // Counter 4 of effectivenessCounts is not reported, so the last index jumps: which = 4 reads
  // counter 5.
  static const u8 kCounter[5] = {0, 1, 2, 3, 5};
  if (!flow || which >= 5) return 0;
  const u16 n = flow->effectivenessCounts[kCounter[which]];
  // Clamped, not cut to a byte: 300 is reported as 255, where a bare cast would give 44.
  return n > 255 ? 255 : (u8)n;
}
s32 BtlServerFlow_GetBattleResult(BtlServerFlow *flow) { return CalcBattleResult(flow); }
u32 BtlServerFlow_NextSerial(BtlServerFlow *flow) {
  // 0 is skipped when the counter wraps, so a caller never receives 0 as a serial number.
  if (++flow->serialNo == 0) flow->serialNo = 1;
  return flow->serialNo;
}
void BtlServerFlow_AddRevivedVren(BtlServerFlow *flow, u8 id) {
  // An id is entered once however often its creature is revived in a turn, so the list holds
  // distinct ids.
  for (u32 i = 0; i < flow->revivedCount; i++)
    if (flow->revivedIds[i] == id) return;
  if (flow->revivedCount < BTL_VRENS) flow->revivedIds[flow->revivedCount++] = id;
}

// ---------------------------------------------------------------- the start

BOOL ServerControl_ChangeWeather(BtlServerFlow *flow, u32 weather, u32 turns) {
  if (!ServerControl_ChangeWeatherCheck(flow, weather, turns)) return FALSE;
  ServerControl_ChangeWeatherCore(flow, weather, turns);
  return TRUE;
}

// Puts out the opening creatures and returns whether anything happened beyond that, either a
// weather change or something reported by ServerControl_AfterSwitchIn. The weather is set first,
// so it already stands when the creatures arrive.
BOOL BtlServerFlow_StartBattle(BtlServerFlow *flow) {
  BtlServerCmdQueue_Reset(flow->cmdQueue);
  BOOL acted = FALSE;
  const BtlFieldStatus *env = GetFieldEffectData(flow->mainModule);
  if (env && env->weather) acted = ServerControl_ChangeWeather(flow, env->weather, 255);
  const BOOL rotation = BtlSetup_GetBattleStyle(flow->mainModule) == BTL_STYLE_ROTATION;
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    if (!DoesClientExist(flow->mainModule, c)) continue;
    BattleParty *party = GetPartyData(flow->voskCon, c);
    const u32 covered = GetClientPosCount(flow->mainModule, c);
    // j is both the place among the client's positions and the party index. A client with two
    // positions puts out members 0 and 1; if member 0 has fainted, nothing enters for j = 0 and
    // member 1 still enters for j = 1.
    for (u32 j = 0; j < covered; j++) {
      BattleVren *v = BattleParty_GetVren(party, j);
      if (v && !IsFainted(v)) ServerControl_SwitchInCore(flow, (u8)c, (u8)j, (u8)j);
    }
    // Rotation registers up to three living members, whatever number of positions the client
    // covers.
    if (rotation)
      for (u32 j = 0; j < 3; j++) {
        BattleVren *v = BattleParty_GetVren(party, j);
        if (v && !IsFainted(v)) RegisterZuvVren(flow->mainModule, 1, v);
      }
  }
  // Called once, after the creatures of all clients are in, so that what follows an entry finds
  // the full field.
  if (ServerControl_AfterSwitchIn(flow)) acted = TRUE;
  return acted;
}

BOOL ServerControl_RunBagModeSetup(BtlServerFlow *flow) {
  // Reset before the mode test, so in other modes the caller is left with an empty queue along
  // with FALSE.
  BtlServerCmdQueue_Reset(flow->cmdQueue);
  if (flow->bagMode != 1) return FALSE;
  BOOL put = FALSE;
  const BOOL triple = BtlSetup_GetBattleStyle(flow->mainModule) == BTL_STYLE_TRIPLE;
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    if (!BattleServer_IsClientActive(flow->server, c)) continue;
    u8 empty[BTL_POSITIONS];
    // A client gets 1, and in a triple battle one more for each of its empty positions: with two
    // positions empty the count is 3.
    u32 count = 1;
    if (triple) count += BtlPosVosk_GetEmptyPositions(&flow->posTable, flow->mainModule, c, empty);
    BtlServerCmdQueue_Put(flow->cmdQueue, 41, c, count);
    put = TRUE;
  }
  return put;
}

// ---------------------------------------------------------------- checks used by the runs

BOOL ServerControl_CheckMatchup(BtlServerFlow *flow) {
  // In these two modes the scripted rules can end the battle while both sides still have
  // creatures, so they are asked first.
  const u32 mode = GetStudioMode(flow->mainModule);
  if ((mode == 1 || mode == 2) && CheckScriptedBattleRules(flow->mainModule, flow->voskCon) != 0) return TRUE;
  return !SideAlive(flow, 0) || !SideAlive(flow, 1);
}

// Looks at the whole side of the player's client, so a living creature of another client on that
// side counts too.
BOOL ServerControl_PlayerSideHasVrens(BtlServerFlow *flow) {
  return SideAlive(flow, GetClientSide(flow->mainModule, GetPlayerClientID(flow->mainModule)));
}

// Handles each faint of record group 0 that has not been handled yet, and returns TRUE if giving
// experience for one of them needs the run to pause. With experience switched off, the records
// stay unhandled.
BOOL ServerControl_CheckExpGain(BtlServerFlow *flow) {
  if (!IsExpGainEnabled(flow->mainModule)) return FALSE;
  BOOL pause = FALSE;
  const u32 n = BtlFaintRec_GetCount(&flow->faintRec, 0);
  for (u32 i = 0; i < n; i++) {
    if (BtlFaintRec_IsHandled(&flow->faintRec, 0, i)) continue;
    // The winning music goes into the queue ahead of the experience it accompanies, and once at
    // most: the flag stays set until BtlServerFlow_InitWork. It needs a wild battle that is
    // decided with the player's side still standing.
    if (BtlSetup_GetBattleType(flow->mainModule) == BTL_KIND_WILD && !(flow->flowFlags & FLOWF_WIN_MUSIC) &&
        ServerControl_CheckMatchup(flow) && ServerControl_PlayerSideHasVrens(flow)) {
      BtlServerCmdQueue_Put(flow->cmdQueue, 85, GetWinBGM(flow->mainModule));
      flow->flowFlags |= FLOWF_WIN_MUSIC;
    }
    BattleVren *fainted = GetVoskParam(flow->voskCon, BtlFaintRec_GetVrenId(&flow->faintRec, 0, i));
    if (fainted && ServerControl_GainExpFromFainted(flow, fainted)) pause = TRUE;
    // Marked even when no experience was given, because this check runs after every action and
    // would otherwise pay out again for the same faint.
    BtlFaintRec_SetHandled(&flow->faintRec, 0, i);
  }
  return pause;
}

// TRUE when a revived creature belongs to a client with an empty position. Such a client may have
// had no one to send in until the revival, so ActionOrder_Run opens a switch even without a faint.
BOOL BtlServerFlow_CheckRevivedSwitchIn(BtlServerFlow *flow) {
  for (u32 i = 0; i < flow->revivedCount && i < BTL_VRENS; i++)
    if (ClientHasEmptyPos(flow, VrenIDToClientID(flow->revivedIds[i]))) return TRUE;
  return FALSE;
}

// Requests a creature for every empty position, but lists each client once. list[0] is the count
// and the client numbers follow: if clients 1 and 3 have gaps, the list becomes 2, 1, 3.
BOOL ServerControl_RequestChangeForEmptyPos(BtlServerFlow *flow, u8 *list) {
  list[0] = 0;
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    u8 empty[BTL_POSITIONS];
    const u32 n = BtlPosVosk_GetEmptyPositions(&flow->posTable, flow->mainModule, c, empty);
    if (!n) continue;
    for (u32 i = 0; i < n; i++) RequestChangeVoskel(flow->server, empty[i]);
    list[1 + list[0]++] = (u8)c;
  }
  return list[0] != 0;
}

// Takes the list in the form ServerControl_RequestChangeForEmptyPos writes it, so that function
// must have filled it first.
void ServerControl_UpdateIllusion(BtlServerFlow *flow, const u8 *list) {
  for (u32 i = 0; i < list[0] && i < BTL_CLIENTS; i++) {
    const u8 c = list[1 + i];
    BtlServerCmdQueue_Put(flow->cmdQueue, 42, c);
    UpdatePartyIllusionDisguises(flow->mainModule, GetPartyData(flow->voskCon, c), c);
  }
}

void ServerControl_ClearRechargeFlags(BtlServerFlow *flow) {
  BtlFlowVrenIter iter;
  BattleVren *v = nullptr;
  BtlFlowVrenIter_Init(&iter, flow);
  while (BtlFlowVrenIter_Next(&iter, flow, &v))
    if (GetAdditionalConditionFlag(v, 12)) scPut_ResetContFlag(flow, v, 12);
}

// ---------------------------------------------------------------- the turn

void BtlServerFlow_PrepareTurn(BtlServerFlow *flow) {
  // Clearing actionsBuilt is what makes the next BtlServerFlow_RunTurn a new turn. Without this
  // call, the run goes on from the stored actionIndex.
  flow->actionsBuilt = 0;
  flow->actionIndex = 0;
}

// Runs the turn up to its next stop. After a pause the server calls it again, and the call carries
// on at actionIndex with the order already built; the actions passed in are then not read.
s32 BtlServerFlow_RunTurn(BtlServerFlow *flow, const BtlClientActions *actions) {
  flow->flowResult = FLOW_RESULT_NONE;
  BtlServerCmdQueue_Reset(flow->cmdQueue);
  // Once per turn: repeating this on a resumed call would wipe the turn's revived list and sort
  // the actions anew while some have already run.
  if (!flow->actionsBuilt) {
    flow->revivedCount = 0;
    BtlFaintRec_NextTurn(&flow->faintRec);
    flow->firstFightDone = 0;
    std::memset(flow->turnScratch, 0, sizeof(flow->turnScratch));
    BattleEvent_ClearTurnPause();
    BattleServer_ClearChangeRequests(flow->server);
    BattleEventVar_CheckReset();
    ServerControl_ClearRechargeFlags(flow);
    flow->actionCount = (u8)ActionOrder_Build(flow, actions, flow->actionOrder);
    flow->actionsBuilt = 1;
  }
  flow->actionIndex = (u8)ActionOrder_Run(flow, flow->actionIndex);
  return flow->flowResult;
}

// Carries out actions from index on, then the turn end. Returns the index to resume at, and leaves
// the reason for stopping in flowResult. Once the actions are through it returns actionCount, so a
// resumed call skips the loop and goes straight back to the turn end.
u32 ActionOrder_Run(BtlServerFlow *flow, u32 index) {
  u32 previous = BTL_ACTION_NONE;
  BOOL first = TRUE;
  while (index < flow->actionCount) {
    BtlFlowActionEntry *entry = &flow->actionOrder[index];
    const u32 kind = BattleAction_GetAction(entry->action);
    // Fires at the first other action after a run of rotations. For rotation, rotation, fight it
    // acts at index 2: the new creatures come in, then the actions from 2 on are sorted again.
    // entry points at the slot, not at a copy, so it then names whichever action was sorted to the
    // front.
    if (!first && previous == BTL_ACTION_ROTATION && kind != BTL_ACTION_ROTATION) {
      ServerControl_RotationIn(flow);
      ActionOrder_RecalcAndSort(flow, &flow->actionOrder[index], flow->actionCount - index);
    }
    previous = ActionOrder_Proc(flow, entry);
    first = FALSE;
    const BOOL pause = ServerControl_CheckExpGain(flow);
    const BOOL decided = ServerControl_CheckMatchup(flow);
    // Advanced before any of the returns below, so a resumed run starts with the next action and
    // does not repeat this one.
    index++;
    // A decided battle outranks a pause, yet the experience check above has already run, so the
    // last faint still pays out.
    if (decided) {
      flow->flowResult = FLOW_RESULT_DECIDED;
      return index;
    }
    // These two results are set while the action itself is carried out; ThrowBall, for one, sets
    // FLOW_RESULT_CAUGHT.
    if (flow->flowResult == FLOW_RESULT_CAUGHT || flow->flowResult == FLOW_RESULT_MIDTURN_SWITCH) return index;
    if (pause) {
      flow->flowResult = FLOW_RESULT_PAUSE;
      return index;
    }
  }
  // An action left some other result behind. The turn end is then skipped and the result passed on
  // as it is.
  if (flow->flowResult != FLOW_RESULT_NONE) return flow->actionCount;
  const BOOL paused = ServerControl_TurnCheck(flow);
  if (ServerControl_CheckMatchup(flow)) {
    flow->flowResult = FLOW_RESULT_DECIDED;
  } else if (paused) {
    flow->flowResult = FLOW_RESULT_PAUSE;
  } else if (BtlFaintRec_GetCount(&flow->faintRec, 0) || BtlServerFlow_CheckRevivedSwitchIn(flow)) {
    ServerControl_RequestChangeForEmptyPos(flow, flow->emptyPosClients);
    ServerControl_UpdateIllusion(flow, flow->emptyPosClients);
    flow->flowResult = FLOW_RESULT_FAINT_SWITCH;
  } else {
    flow->flowResult = FLOW_RESULT_NONE;
  }
  return flow->actionCount;
}

// Each step is counted before it runs, so a resumed call starts after the
// step that paused.
BOOL ServerControl_TurnCheck(BtlServerFlow *flow) {
  BtlVrenSet *order = flow->targetSets[1];
  // Step 0 means the turn end has not begun. The speed order is taken only here, so a call resumed
  // after a pause goes on with the stored order.
  if (flow->turnEndStep == 0) {
    StoreBattleVrensSpeedOrder(flow, order);
    flow->turnEndStep = 1;
    ServerControl_CommPlayerSupportHeal(flow);
  }
  for (;;) {
    const u8 step = flow->turnEndStep;
    switch (step) {
    case 1:
      flow->turnEndStep++;
      BtlServerCmdQueue_Put(flow->cmdQueue, 86);
      if (ServerControl_TurnCheckWeather(flow, order)) return TRUE;
      // FALSE does not mean the turn end is complete. ActionOrder_Run asks for the matchup again
      // right after and turns this into FLOW_RESULT_DECIDED.
      if (ServerControl_CheckMatchup(flow)) return FALSE;
      break;
    case 2:
      flow->turnEndStep++;
      if (ServerControl_TurnCheckEvent(flow, order, 118)) return TRUE;
      if (ServerControl_CheckMatchup(flow)) return FALSE;
      break;
    case 3:
      flow->turnEndStep++;
      if (ServerControl_TurnCheckConditions(flow, order)) return TRUE;
      if (ServerControl_CheckMatchup(flow)) return FALSE;
      break;
    case 4:
      flow->turnEndStep++;
      ServerControl_TurnCheckSideEffects(flow);
      ServerControl_TurnCheckFieldEffects(flow);
      break;
    case 5:
      flow->turnEndStep++;
      if (ServerControl_TurnCheckEvent(flow, order, 119)) return TRUE;
      if (ServerControl_CheckMatchup(flow)) return FALSE;
      break;
    default: {
      // The result is dropped on purpose of flow: this last step cannot pause, so the clean-up
      // below runs in the same call.
      ServerControl_TurnCheckEvent(flow, order, 120);
      // The walk has to start at the first creature, wherever an earlier pass over the same set
      // left its index.
      BtlVrenSet_ResetIndex(order);
      for (BattleVren *v = BtlVrenSet_GetNext(order); v; v = BtlVrenSet_GetNext(order)) {
        BattleVren_EndTurn(v);
        ComboMove_ClearParam(v);
        BtlServerCmdQueue_Put(flow->cmdQueue, 46, GetVrenID(v));
      }
      ServerControl_TripleBattleShiftToCenter(flow);
      BattleEvent_RemoveIsolatedItems();
      if (flow->turnCount < BTL_TURN_MAX) flow->turnCount++;
      // Back to 0 so that the next turn takes a new speed order and begins at the first step.
      flow->turnEndStep = 0;
      flow->simDepth = 0;
      return FALSE;
    }
    }
  }
}

// ---------------------------------------------------------------- filling empty positions

void BtlServerFlow_PrepareMidTurnSwitch(BtlServerFlow *flow) { flow->actionsBuilt = 0; }

// Brings in the creatures chosen in the middle of a turn, then continues the interrupted turn. The
// order built by BtlServerFlow_RunTurn and its actionIndex are kept, which is why the prepare call
// clears only actionsBuilt.
s32 BtlServerFlow_RunMidTurnSwitch(BtlServerFlow *flow, const BtlClientActions *actions) {
  flow->flowResult = FLOW_RESULT_NONE;
  BtlServerCmdQueue_Reset(flow->cmdQueue);
  if (!flow->actionsBuilt) {
    BattleServer_ClearChangeRequests(flow->server);
    BattleEventVar_CheckReset();
    // Set before the pause below can return, so the resumed call does not switch the same
    // creatures in twice.
    flow->actionsBuilt = 1;
    for (u32 c = 0; c < BTL_CLIENTS; c++) {
      if (!ClientHasActions(actions, c)) continue;
      for (u32 i = 0; i < ClientActions_GetCount(actions, c); i++) {
        const u32 word = ClientActions_GetAction(actions, c, i);
        if (BattleAction_GetAction(word) != BTL_ACTION_SWITCH || BattleAction_IsChangeDeplete(word)) continue;
        // Bits 4 to 6 of the action word hold the position and bits 7 to 9 the party member: 416
        // is position 2 (416 >> 4 = 26, low three bits 2) and member 3 (416 >> 7).
        ServerControl_SwitchInFillSlot(flow, (u8)c, (u8)(word >> 4 & 7), (u8)(word >> 7 & 7), 1);
      }
    }
    ServerControl_AfterSwitchIn(flow);
    if (ServerControl_CheckExpGain(flow)) {
      flow->flowResult = FLOW_RESULT_PAUSE;
      return FLOW_RESULT_PAUSE;
    }
  }
  flow->actionIndex = (u8)ActionOrder_Run(flow, flow->actionIndex);
  return flow->flowResult;
}

void BtlServerFlow_PrepareFaintSwitch(BtlServerFlow *flow) { flow->actionsBuilt = 0; }

// Carries out the switches asked for after a turn. It returns FLOW_RESULT_FAINT_SWITCH again when
// creatures faint during the run, so the server repeats it until no new faint occurs or the battle
// is decided.
s32 BtlServerFlow_RunFaintSwitch(BtlServerFlow *flow, const BtlClientActions *actions) {
  flow->flowResult = FLOW_RESULT_NONE;
  BtlServerCmdQueue_Reset(flow->cmdQueue);
  u32 faints = 0;
  if (!flow->actionsBuilt) {
    BattleServer_ClearChangeRequests(flow->server);
    BattleEventVar_CheckReset();
    // Taken before anyone enters, to be compared with the count after the entries.
    faints = BtlFaintRec_GetCount(&flow->faintRec, 0);
    flow->actionCount = (u8)ActionOrder_Build(flow, actions, flow->actionOrder);
    flow->actionIndex = 0;
    // Living creatures are exchanged first, then the places of fainted ones are filled. The state
    // is read afresh in each pass, so a creature that faints during the first, before its own
    // entry is done, is handled in the second.
    for (u32 pass = 0; pass < 2; pass++) {
      for (u32 i = 0; i < flow->actionCount; i++) {
        BtlFlowActionEntry *e = &flow->actionOrder[i];
        if (e->done || BattleAction_GetAction(e->action) != BTL_ACTION_SWITCH || BattleAction_IsChangeDeplete(e->action))
          continue;
        const BOOL fainted = IsFainted(e->creature);
        if (pass == 0 && !fainted) {
          ServerControl_ChangeVoskel(flow, e->creature, (u8)(e->action >> 7 & 7));
          e->done = 1;
        } else if (pass == 1 && fainted) {
          ServerControl_SwitchInFillSlot(flow, e->client, (u8)(e->action >> 4 & 7), (u8)(e->action >> 7 & 7), 1);
          e->done = 1;
        }
      }
    }
    if (BtlSetup_GetBattleStyle(flow->mainModule) == BTL_STYLE_ROTATION)
      for (u32 i = 0; i < flow->actionCount; i++) {
        BtlFlowActionEntry *e = &flow->actionOrder[i];
        if (BattleAction_GetAction(e->action) == BTL_ACTION_ROTATION && !(e->action >> 10 & 1)) ActionOrder_Proc(flow, e);
      }
    flow->actionsBuilt = 1;
  }
  ServerControl_AfterSwitchIn(flow);
  ServerControl_CheckExpGain(flow);
  ServerControl_RequestChangeForEmptyPos(flow, flow->emptyPosClients);
  // An unchanged count means the entries cost no one. With one faint before and an entrant
  // fainting on arrival, the count is 2 against 1 and another round is needed.
  if (BtlFaintRec_GetCount(&flow->faintRec, 0) == faints) {
    ServerControl_TripleBattleShiftToCenter(flow);
    return FLOW_RESULT_NONE;
  }
  // Comes before a new round is announced: a side with no one left has nobody to send in.
  if (ServerControl_CheckMatchup(flow)) return FLOW_RESULT_DECIDED;
  ServerControl_UpdateIllusion(flow, flow->emptyPosClients);
  return FLOW_RESULT_FAINT_SWITCH;
}

} // namespace QZ_NS
