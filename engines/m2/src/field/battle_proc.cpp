// The linked battle process. Each step waits for its sub-process on a
// private manager; a network error while the battle is being set up or run
// ends the process with what it held released, the players left as they were.
#include "m2/battle_proc.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/battle_rec.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_main.h"
#include "m2/btl_net.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/ovl.h"
#include "m2/services.h"

namespace QZ_NS {

namespace {

// Runs a linked battle as a stepped process: an opening demo, a party list for multi battles, the
// battle itself between two network timings, a result demo and the record selection. An event from
// EventMake_Create queues the process and ends once the game system's process manager is idle.
// BattleProc_Main moves on by its step number, and a sub-process queued in one step is waited for
// in a later one. Flags in the work remember what is held, so that a network error can release
// just that, and the outcome reaches the caller through the players' block.
struct BattleProcWork {
  QJL_ProcMgr *mgr;
  BattleMultiListCall multiList;
  u32 commOverlay;
  u32 commandTable;
  u32 recorder;
};

struct BattleCallWork {
  GameSystem *system;
  BtlSetup *setup;
  BattlePlayers *players;
  u32 value;
  BattleProcParam param;
};

// A network error can end the process in steps 0 to 12. From step 13 on the link is no longer used
// and the outcome is being stored, so the process runs through to STEP_END, which the default case
// answers with 1.
enum : u32 { LAST_GUARDED_STEP = 12, STEP_END = 17 };

} // namespace

QZ_MACHDATA PROC_FUNCTIONS data_ov010_0215039c = {BattleProc_Init, BattleProc_Main, BattleProc_Exit};

int BattleProc_Init(QJL_Proc *proc, int *, void *, void *) {
  QJL_HeapCreateChild(1, BATTLE_PROC_HEAP, BATTLE_PROC_HEAP_SIZE);
  // The work and the manager come from the heap made just above, so that heap is created first and
  // deleted last, in BattleProc_Exit.
  BattleProcWork *w = (BattleProcWork *)QJL_ProcInitSubsystem(proc, BATTLE_PROC_WORK_SIZE, BATTLE_PROC_HEAP);
  std::memset(w, 0, sizeof *w);
  w->mgr = QJL_ProcMgrCreate(BATTLE_PROC_HEAP);
  return 1;
}

// What the battle and its communication hold, given back.
static void ReleaseBattle(BattleProcWork *w) {
  // A flag is set only for what is held, so an error before step 6 releases nothing. The table
  // goes before the overlay, the reverse of step 6.
  if (w->commandTable) NetCommand_RemoveTable(BATTLE_NET_TABLE);
  if (w->commOverlay) QJL_OvlUnload(BATTLE_COMM_OVERLAY);
  if (w->recorder) freeVSPlayerBlkClearPtr();
  w->commandTable = w->commOverlay = w->recorder = 0;
}

static u32 ResultOf(s32 battle, u32 before) {
  switch (battle) {
  case 0:
  case 3:
    return BATTLE_RESULT_LOST;
  case 1:
  case 4:
    return BATTLE_RESULT_WON;
  // Result 6 leaves the earlier result standing; step 13 also skips the result demo for it.
  case 6:
    return before;
  default:
    return BATTLE_RESULT_OTHER;
  }
}

// Each side's creatures' states after the battle, from the clients as the
// own net position numbers them into the players' entries.
// The demo's entries go by client: the own side's two clients first, then the
// opponents'. The battle leaves its states seen from the player (0 the
// player, 2 the ally, 1 and 3 the opponents) on every machine, so each
// client is looked up through its slot rather than read by its id.
static void CopyStates(const BtlSetup *setup, BattlePlayers *players) {
  const bool multi = setup->multiMode != 0;
  const u32 p = setup->netId;
  for (u32 i = 0; i < (multi ? 4u : 2u); i++) {
    u32 client, entry;
    // In a multi battle with net id 1, clients 1 and 3 go to entries 0 and 1, clients 0 and 2 to
    // entries 2 and 3. In a single battle with the same id, client 1 goes to entry 0 and client 0
    // to entry 1.
    if ((i & 1) == (p & 1)) {
      client = (p & 1) ? (i & 2) + 1 : (i & 2);
      entry = i / 2;
    } else {
      client = (p & 1) ? (i & 2) : (i & 2) + 1;
      entry = multi ? i / 2 + 2 : i / 2 + 1;
    }
    const u32 slot = ClientIDToSetupIndex(p, client);
    std::memcpy(players->entries[entry].states, setup->creatureStates[slot], sizeof players->entries[entry].states);
  }
}

int BattleProc_Main(QJL_Proc *proc, int *seq, void *param, void *work) {
  BattleProcParam *bp = (BattleProcParam *)param;
  BattleProcWork *w = (BattleProcWork *)work;
  BtlSetup *setup = bp->setup;
  BattlePlayers *players = bp->players;
  const bool multi = setup->multiMode != 0;
  const int update = QJL_ProcMgrUpdate(w->mgr);
  // An update of 1 means a sub-process is still running, so done also holds when none was queued;
  // step 16 relies on that.
  const bool done = update != 1;
  // Waiting for done keeps the overlay and the recorder from being taken away under a running
  // sub-process.
  if (done && QJL_NetErrCheck() && *seq >= 0 && *seq <= (int)LAST_GUARDED_STEP) {
    ReleaseBattle(w);
    return 1;
  }
  switch (*seq) {
  case 0:
    players->demoType = multi ? BATTLE_DEMO_VS_MULTI : BATTLE_DEMO_VS_SINGLE;
    QJL_ProcMgrQueueProc(w->mgr, BATTLE_DEMO_OVERLAY, &CommBtlDemoProc, players);
    *seq = 1;
    break;
  case 1:
    // A single battle has no party list and goes straight to step 6.
    if (done) *seq = multi ? 2 : 6;
    break;
  case 2:
    QJL_NetSendTiming(NetHandle_GetOwn(), BATTLE_TIMING_MULTI_LIST);
    *seq = 3;
    break;
  case 3:
    if (QJL_NetIsTimingRecv(NetHandle_GetOwn(), BATTLE_TIMING_MULTI_LIST)) *seq = 4;
    break;
  case 4: {
    // Net ids 0 and 1 put entry 0 first, 2 and 3 entry 1, so the player's own party leads the list
    // and the ally's follows.
    const bool second = setup->netId > 1;
    w->multiList.side = second ? 1 : 0;
    w->multiList.firstParty = players->entries[second ? 1 : 0].party;
    w->multiList.secondParty = players->entries[second ? 0 : 1].party;
    // The list gets a pointer into the work, which lasts until BattleProc_Exit; a local would be
    // gone before the list runs.
    QJL_ProcMgrQueueProc(w->mgr, BATTLE_MULTI_LIST_OVERLAY, &VS_MULTI_LIST_PROC_FUNCTIONS, &w->multiList);
    *seq = 5;
    break;
  }
  case 5:
    if (done) *seq = 6;
    break;
  case 6:
    QJL_OvlLoad(BATTLE_COMM_OVERLAY);
    w->commOverlay = 1;
    // The commands are registered before the start timing is sent, and the battle is queued only
    // once that timing has arrived, so no battle command can come in without a table to take it.
    NetCommand_AddTable(BATTLE_NET_TABLE, BTL_NET_COMMANDS, BATTLE_NET_COMMAND_COUNT, nullptr);
    w->commandTable = 1;
    QJL_NetSendTiming(NetHandle_GetOwn(), BATTLE_TIMING_START);
    *seq = 7;
    break;
  case 7:
    if (QJL_NetIsTimingRecv(NetHandle_GetOwn(), BATTLE_TIMING_START)) *seq = 8;
    break;
  case 8:
    w->recorder = 1;
    BattleRec_Init(BATTLE_PROC_HEAP);
    QJL_ProcMgrQueueProc(w->mgr, -1, &BATTLE_PROC_FUNCTIONS, setup);
    *seq = 9;
    break;
  case 9:
    if (done) *seq = 10;
    break;
  case 10:
    *seq = 11;
    break;
  case 11:
    QJL_NetSendTiming(NetHandle_GetOwn(), BATTLE_TIMING_END);
    *seq = 12;
    break;
  case 12:
    // The table and the overlay stay until the end timing has arrived, as another machine may
    // still be in its battle up to then.
    if (!QJL_NetIsTimingRecv(NetHandle_GetOwn(), BATTLE_TIMING_END)) break;
    NetCommand_RemoveTable(BATTLE_NET_TABLE);
    QJL_OvlUnload(BATTLE_COMM_OVERLAY);
    w->commandTable = w->commOverlay = 0;
    BattleRec_LoadToolOverlay();
    BattleRecTool_StoreSetup(setup);
    BattleRec_UnloadToolOverlay();
    *seq = 13;
    break;
  case 13:
    players->demoType = multi ? BATTLE_DEMO_RESULT_MULTI : BATTLE_DEMO_RESULT_SINGLE;
    // Result and states are written before the demo is queued, because the demo is given the same
    // players' block.
    players->result = ResultOf(setup->result, players->result);
    CopyStates(setup, players);
    if (setup->result == 6) {
      *seq = 16;
    } else {
      QJL_ProcMgrQueueProc(w->mgr, BATTLE_DEMO_OVERLAY, &CommBtlDemoProc, players);
      *seq = 14;
    }
    break;
  case 14:
    if (done) *seq = 15;
    break;
  case 15:
    // The second value is 1 only when there is a record buffer and its version is supported. The
    // block sits in the caller's parameters because the selection runs after this step has
    // returned.
    bp->recSelect = {bp->gameData,
                     setup->recBuffer && BattleRec_IsVersionSupported(setup->commonVersion) ? 1u : 0u,
                     1,
                     1,
                     bp->battleMode,
                     bp->secondMode};
    QJL_ProcMgrQueueProc(w->mgr, BATTLE_REC_SELECT_OVERLAY, &BtlRecSelProcFunctions, &bp->recSelect);
    *seq = 16;
    break;
  case 16:
    // The recorder is kept until the record selection has ended. After result 6 nothing was
    // queued, and this passes at once.
    if (!done) break;
    freeVSPlayerBlkClearPtr();
    w->recorder = 0;
    *seq = STEP_END;
    break;
  default:
    return 1;
  }
  return 0;
}

int BattleProc_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  BattleProcParam *bp = (BattleProcParam *)param;
  BattleProcWork *w = (BattleProcWork *)work;
  // A caller that passed another value than 1 finds the error still unmarked.
  if (bp->markError == 1 && QJL_NetErrCheck()) QJL_NetErrMarkShown();
  QJL_ProcMgrFree(w->mgr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BATTLE_PROC_HEAP);
  return 1;
}

BOOL EventMake_Callback(GameEvent *event, int *seq, void *work) {
  BattleCallWork *w = (BattleCallWork *)work;
  switch (*seq) {
  case 0:
    w->param.gameData = GSYS_GetGameData(w->system);
    w->param.setup = w->setup;
    w->param.players = w->players;
    w->param.battleMode = w->players->battleMode;
    w->param.secondMode = w->players->secondMode;
    w->param.markError = w->value;
    // The parameters lie in the event's work, since the process goes on using them after this
    // callback has returned.
    GSYS_QueueProc(w->system, -1, &data_ov010_0215039c, &w->param);
    *seq = 1;
    return FALSE;
  default:
    return GSYS_GetProcMgrState(w->system) == 0;
  }
}

GameEvent *EventMake_Create(GameSystem *system, BtlSetup *setup, BattlePlayers *players, u32 value) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventMake_Callback, sizeof(BattleCallWork));
  BattleCallWork *w = (BattleCallWork *)event->work;
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->setup = setup;
  w->players = players;
  w->value = value;
  return event;
}

GameEvent *eventMakeFunc(GameSystem *system, void *args) {
  const BattleMakeArgs *a = (const BattleMakeArgs *)args;
  return EventMake_Create(system, a->setup, a->players, a->value);
}

} // namespace QZ_NS
