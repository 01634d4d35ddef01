// The link battle's team selection: the party list, with the status screen
// opened from it and back, until the list ends; then the chosen creatures go
// to the other machine and both wait for each other.
#include "m2/battle_select.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_tick.h"

#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/play_time.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/wifibattlematch_net.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

namespace {

enum : u32 {
  REG_PARAM_LIST_SETTING = 19,
  REG_PARAM_TIME_LIMIT = 20,
  REG_PARAM_SELECT_MODE = 21,
  LIST_END_STATUS = 1,
};

// The list and status steps form a loop, 0 to 5 and back to 0, for as long as the list ends by
// asking for the status screen. Any other ending goes on to 6, 7 and 8, from which there is no way
// back.
enum : u32 {
  STEP_LIST = 0,
  STEP_LIST_RUN = 1,
  STEP_LIST_DONE = 2,
  STEP_STATUS = 3,
  STEP_STATUS_RUN = 4,
  STEP_STATUS_DONE = 5,
  STEP_BUILD = 6,
  STEP_SEND = 7,
  STEP_WAIT = 8,
};

}  // namespace

// Pairs the function that handles an arrived team with the one that says where its bytes are to be
// put.
QZ_MACHDATA NetCommandRow sBattleSelectNetCommands[1] = {{BattleSelect_RecvParty, BattleSelect_GetPartyBuffer}};

QZ_MACHDATA PROC_FUNCTIONS BATTLE_SELECT_PROC_FUNCTIONS = {BattleSelect_Init, BattleSelect_Main, BattleSelect_Exit};

static BattleSelectWork *Work(void *work) { return (BattleSelectWork *)work; }

// ---------------------------------------------------------------- the team from the other machine

void *BattleSelect_GetPartyBuffer(s32 netId, void *work, s32 size) {
  BattleSelectWork *w = Work(work);
  // The machine number is checked before it indexes received. A null result means there is no
  // place for this team.
  if (!w || netId < 0 || netId >= (s32)BATTLE_SELECT_MACHINES || !w->received[netId]) return nullptr;
  // The size must match exactly, since the buffers were allocated at this size and the party is
  // later read as a whole.
  if (size != (s32)VoskParty_GetSaveDataSize()) {
    std::fprintf(stderr, "qzport: battle team selection: a team of %d bytes from machine %d is dropped\n", size, netId);
    return nullptr;
  }
  return w->received[netId];
}

// A team lands in the machine's party buffer only when it holds.
void BattleSelect_RecvParty(s32 netId, s32 size, const void *, void *work, void *) {
  BattleSelectWork *w = Work(work);
  // Asking for the buffer again repeats the machine and size checks and finds the bytes just
  // received. They stay in this holding buffer until the party check below passes, so a rejected
  // team leaves the caller's copy as it was.
  VoskParty *got = (VoskParty *)BattleSelect_GetPartyBuffer(netId, w, size);
  if (!got) return;
  if (!WifiBattleMatchNet_PartyHolds(got)) {
    std::fprintf(stderr, "qzport: battle team selection: machine %d's team is damaged or over %u; it is dropped\n",
                 netId, (unsigned)PARTY_SLOTS);
    return;
  }
  if (VoskParty *into = w->param.parties[netId]) std::memcpy(into, got, VoskParty_GetSaveDataSize());
}

// ---------------------------------------------------------------- set-up

void BattleSelect_SetupVoskList(BattleSelectWork *w) {
  VoskListParam *l = &w->list;
  BattleSelectParam *p = &w->param;
  // This comes first because it sets the list's party, which the level rule on the next line works
  // on, and because the fields below are laid over its defaults.
  VoskListParam_Setup(l, p->gameData, BATTLE_SELECT_LIST_MODE, p->own);
  VoskRegulation_ApplyLevelToParty(p->regulation, l->party);
  l->regulation = p->regulation;
  switch (Regulation_GetParam(p->regulation, REG_PARAM_SELECT_MODE)) {
  case 0: l->battleWords[0] = 0, l->battleWords[1] = 1; break;
  case 1: case 2: case 3: l->battleWords[0] = 1, l->battleWords[1] = 1; break;
  case 4: l->battleWords[0] = 2, l->battleWords[1] = 2; break;
  default: l->battleWords[0] = l->battleWords[1] = 0; break;
  }
  l->position = 0;
  l->result = 0;
  std::memset(l->entryOrder, 0, sizeof l->entryOrder);
  l->levelMoveCursor = 0;
  l->syncDoneCount = 0;
  l->timeUp = 0;
  l->partners[0].party = p->partnerParty;
  l->partners[0].name = p->partnerName;
  l->partners[0].nameForm = p->partnerSex;
  l->battleKind = Regulation_GetParam(p->regulation, REG_PARAM_LIST_SETTING);
  // A limit of 0 seconds means no limit: the timer is then hidden, and the countdown and TimeIsUp
  // both ignore it.
  const u32 seconds = Regulation_GetParam(p->regulation, REG_PARAM_TIME_LIMIT);
  l->showTimer = seconds != 0 ? 1 : 0;
  l->timerSeconds = (u16)seconds;
  // The overlay has to be in memory before the sync is started. BattleSelect_Exit undoes the two
  // in the opposite order.
  QJL_OvlLoad(BATTLE_SELECT_OVL_SYNC);
  NetSync_Init(l);
}

static void SetupStatus(BattleSelectWork *w) {
  VStatusParam *s = &w->status;
  GameData *gd = w->param.gameData;
  std::memset(s, 0, sizeof *s);
  s->source = w->param.own;
  s->trainer = gd ? getTrainerDataBlkAddress(GameData_GetSaveControl(gd)) : nullptr;
  s->gameData = gd;
  s->sourceKind = VSTATUS_SOURCE_PARTY;
  s->mode = 1;
  // Without a party the count stays 0. The index is only a start value here; BattleSelect_Main
  // sets it from the list's cursor before each visit.
  s->count = w->param.own ? (u8)VoskParty_GetVskCount(w->param.own) : 0;
  s->index = 0;
  s->nationalDud = gd && VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd)) ? 1 : 0;
  s->exitRequest = 0;
}

int BattleSelect_Init(QJL_Proc *proc, int *, void *param, void *) {
  BattleSelectWork *w = (BattleSelectWork *)QJL_ProcInitSubsystem(proc, sizeof(BattleSelectWork), BATTLE_SELECT_HEAP);
  std::memset(w, 0, sizeof *w);
  w->caller = (BattleSelectParam *)param;
  // The work runs on its own copy of the parameters. The caller's block is kept just for writing
  // the result back, and without one the copy stays zeroed.
  if (w->caller) w->param = *w->caller;
  w->heap = BATTLE_SELECT_HEAP;
  w->procs = QJL_ProcMgrCreate(BATTLE_SELECT_HEAP);
  // The loop variable is a reference, so each allocation lands in the array itself.
  for (VoskParty *&r : w->received) r = (VoskParty *)QJL_HeapAlloc(BATTLE_SELECT_HEAP, VoskParty_GetSaveDataSize(), TRUE);
  // Registered once the buffers exist, because from here on an arriving team can call back into
  // this work.
  NetCommand_AddTable(BATTLE_SELECT_COMMAND, sBattleSelectNetCommands, 1, w);
  BattleSelect_SetupVoskList(w);
  SetupStatus(w);
  w->frames = 0;
  // The countdown measures from this moment, so the set-up above is not charged to the player's
  // time.
  w->lastVBlank = OS_GetVBlankCount();
  w->step = STEP_LIST;
  return 1;
}

// ---------------------------------------------------------------- each frame

void BattleSelect_UpdateCountdown(BattleSelectWork *w, u32 vblank) {
  VoskListParam *l = &w->list;
  // With no timer, or once it has reached 0, nothing more is counted, so the seconds cannot wrap
  // below zero.
  if (!l->showTimer || l->timerSeconds == 0) return;
  // Kept wider than the byte so a long frame cannot wrap it.
  u32 frames = (u32)w->frames + (u8)(vblank - w->lastVBlank);
  w->lastVBlank = vblank;
  // At most one second is taken per call and the rest is carried over. If a second were 60 frames,
  // 50 carried and 15 new ones would make 65: one second goes and 5 frames remain. Exactly 60
  // would wait for the next frame.
  if (frames > BATTLE_SELECT_SECOND) {
    l->timerSeconds--;
    frames -= BATTLE_SELECT_SECOND;
  }
  w->frames = (u8)(frames > 0xFF ? 0xFF : frames);
}

// Both tests are needed, because timerSeconds is also 0 when there is no limit at all.
static BOOL TimeIsUp(const BattleSelectWork *w) { return w->list.showTimer && w->list.timerSeconds == 0; }

static void BuildTeam(BattleSelectWork *w) {
  VoskParty *own = w->param.own, *out = w->param.battleParty;
  if (!own || !out) return;
  const u32 count = VoskParty_GetVskCount(own);
  // Picks count from 1 and 0 marks an unused place, so pick 3 takes party index 2. In a party of
  // two, that same pick is past the end and is skipped, and the later picks still join in their
  // chosen order.
  for (u8 pick : w->list.entryOrder) {
    if (pick == 0) continue;
    if ((u32)pick - 1 >= count) {
      std::fprintf(stderr, "qzport: battle team selection: pick %u is past the party of %u; it is left out\n", pick,
                   count);
      continue;
    }
    VoskParty_AddVsk(out, VoskParty_GetVsk(own, (u32)pick - 1));
  }
}

int BattleSelect_Main(QJL_Proc *, int *, void *, void *work) {
  BattleSelectWork *w = Work(work);
  // Runs before the step, so a timer that reaches 0 this frame already closes the status screen in
  // this frame.
  BattleSelect_UpdateCountdown(w, OS_GetVBlankCount());
  NetSync_Update(&w->list);
  switch (w->step) {
  case STEP_LIST:
    QJL_OvlLoad(BATTLE_SELECT_OVL_LIST);
    QJL_ProcMgrQueueProc(w->procs, -1, &VOSKLIST_PROC_FUNCTIONS, &w->list);
    w->step = STEP_LIST_RUN;
    break;
  case STEP_LIST_RUN:
    // The update reports false once the queued process has ended. The overlay holding its code is
    // unloaded in the next step, a frame later.
    if (!QJL_ProcMgrUpdate(w->procs)) w->step = STEP_LIST_DONE;
    break;
  case STEP_LIST_DONE:
    QJL_OvlUnload(BATTLE_SELECT_OVL_LIST);
    if (w->list.result == LIST_END_STATUS) {
      // The cursor is carried both ways: the status screen opens on the creature the list was on,
      // and STEP_STATUS_DONE hands back the one last viewed.
      w->status.index = (u8)w->list.position;
      w->step = STEP_STATUS;
    } else {
      if (w->caller) w->caller->result = 0;
      w->step = STEP_BUILD;
    }
    break;
  case STEP_STATUS:
    QJL_OvlLoad(BATTLE_SELECT_OVL_STATUS);
    QJL_ProcMgrQueueProc(w->procs, -1, &VSTATUS_PROC_FUNCTIONS, &w->status);
    w->step = STEP_STATUS_RUN;
    break;
  case STEP_STATUS_RUN:
    // The status screen is asked to close, not cut off. The step still waits for its process to
    // finish before moving on.
    if (TimeIsUp(w) || QJL_NetErrCheck()) w->status.exitRequest = 1;
    if (!QJL_ProcMgrUpdate(w->procs)) w->step = STEP_STATUS_DONE;
    break;
  case STEP_STATUS_DONE:
    QJL_OvlUnload(BATTLE_SELECT_OVL_STATUS);
    w->list.position = w->status.index;
    w->step = STEP_LIST;
    break;
  case STEP_BUILD:
    BuildTeam(w);
    w->step = STEP_SEND;
    break;
  case STEP_SEND:
    // A refused send leaves the step as it is, so it is tried again next frame. The timing signal
    // goes out only once the team has been accepted for sending.
    if (w->param.battleParty &&
        QJL_NetSendCommandToMachine(NetHandle_GetOwn(), NET_ALL_MACHINES, BATTLE_SELECT_COMMAND,
                                    VoskParty_GetSaveDataSize(), w->param.battleParty, FALSE, FALSE, TRUE)) {
      NetHandle_SendTimingPair(NetHandle_GetOwn(), BATTLE_SELECT_TIMING, BATTLE_SELECT_TIMING_PAIR);
      w->step = STEP_WAIT;
    }
    break;
  case STEP_WAIT:
    if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), BATTLE_SELECT_TIMING, BATTLE_SELECT_TIMING_PAIR)) return 1;
    break;
  default: break;
  }
  const u32 s = w->step;
  // While the list or status process is running or being unloaded, the network error check is held
  // back. In the other steps an error ends the selection with a result of 1, where the normal
  // ending wrote 0.
  const BOOL screen = s == STEP_LIST_RUN || s == STEP_LIST_DONE || s == STEP_STATUS_RUN || s == STEP_STATUS_DONE;
  if (!screen && QJL_NetIsInitialized() && XNCRapCommon_CheckError(TRUE, TRUE) != XNCRAP_ERR_NONE) {
    if (w->caller) w->caller->result = 1;
    return 1;
  }
  return 0;
}

int BattleSelect_Exit(QJL_Proc *proc, int *, void *, void *work) {
  BattleSelectWork *w = Work(work);
  // A team arriving later must find no table pointing at this work.
  NetCommand_RemoveTable(BATTLE_SELECT_COMMAND);
  // The sync is ended before its overlay is unloaded, and the buffers go after the command table
  // that led to them.
  NetSync_Exit();
  QJL_OvlUnload(BATTLE_SELECT_OVL_SYNC);
  QJL_ProcMgrFree(w->procs);
  for (VoskParty *&r : w->received) {
    if (r) QJL_HeapFree(r);
    r = nullptr;
  }
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

} // namespace QZ_NS
