// The game communication system: at most one background communication,
// stepped once a frame through init, init wait, main, exit and exit wait;
// exit requests are kept until the step that can take them, and only the
// first requester is told of the end.
#include "m2/game_comm_sys.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// An empty slot means the step has nothing to do and is done.
QZ_MACHDATA GameCommFuncs sGameCommFuncs[GAMECOMM_KINDS] = {
    {},
    {GameBeaconSearch_Init, GameBeaconSearch_InitWait, GameBeaconSearch_Main, GameBeaconSearch_Exit,
     GameBeaconSearch_ExitWait, nullptr, nullptr},
    {},
    {UnionComm_Init, UnionComm_InitWait, UnionComm_Main, UnionComm_Exit, UnionComm_ExitWait, UnionMain_OnFieldIn,
     UnionMain_OnFieldOut},
    {MusComm_Init, nullptr, MusComm_Update, MusComm_Exit, MusComm_ExitWait, nullptr, nullptr},
    {GameBeaconSearch_Init, GameBeaconSearch_InitWait, GameBeaconSearch_Main, GameBeaconSearch_Exit,
     GameBeaconSearch_ExitWait, nullptr, nullptr},
};
// Each row holds seven function pointers, which is what the layout string spells out, and a row's
// index is the kind passed to GameCommSys_Boot. Adding a slot means changing the string as well as
// the rows.
QZ_ASSET(QZ_GAME_CODE, "game_comm_sys_sGameCommFuncs", sGameCommFuncs, "ptr*7")

// ---------------------------------------------------------------- life

GameCommSys *GameCommSys_Create(HeapID heapId, GameData *gameData) {
  GameCommSys *sys = (GameCommSys *)QJL_HeapAlloc(heapId, sizeof(GameCommSys), TRUE);
  std::memset(sys, 0, sizeof *sys);
  sys->gameData = gameData;
  const u16 *own = GetPlayerName(GetGameDataPlayerInfo(gameData));
  // The name buffers are made once here and refilled by each log entry, so logging allocates
  // nothing. They start with the own player's name, but GAMECOMM_LOG_USED stays clear, so these
  // records don't count as entries.
  for (GameCommLogRecord &r : sys->playerLog) {
    r.nameA = QJL_StrBufCreate(GAMECOMM_LOG_NAME, heapId);
    r.nameB = QJL_StrBufCreate(GAMECOMM_LOG_NAME, heapId);
    QJL_StrBufLoadFixedString(r.nameA, own, GAMECOMM_LOG_NAME);
    QJL_StrBufLoadFixedString(r.nameB, own, GAMECOMM_LOG_NAME);
  }
  return sys;
}

void FreeGameComm(GameCommSys *sys) {
  if (!sys) return;
  // The records hold the pointers to the name buffers, so these go before the block that contains
  // them.
  for (GameCommLogRecord &r : sys->playerLog) {
    QJL_StrBufFree(r.nameA);
    QJL_StrBufFree(r.nameB);
  }
  QJL_HeapFree(sys);
}

// Only sets up the state; the kind's init runs in the next GameCommSys_Main. Nothing here checks
// for a communication still under way, so the caller has to know that the last one has ended.
// param is kept as a pointer and handed to every slot function, so it must stay valid until the
// end.
void GameCommSys_Boot(GameCommSys *sys, u32 kind, void *param) {
  sys->param = param;
  sys->flags &= (u8)~GAMECOMM_FLAG_EXIT_AGAIN;
  sys->kind = (u8)kind;
  sys->exitCallback = nullptr;
  sys->exitArg = nullptr;
  sys->subState = 0;
  sys->step = GAMECOMM_STEP_INIT;
  // subState was cleared directly above, so the first frame needs no reset.
  sys->stepChanged = 0;
  std::memset(sys->shared, 0, sizeof sys->shared);
}

// ---------------------------------------------------------------- frame

static void ChangeStep(GameCommSys *sys, u8 step) {
  sys->step = step;
  // The reset of subState is left to the next GameCommSys_Main. A slot function that requests the
  // exit itself may still write to subState before it returns, and that value must not reach the
  // next step.
  sys->stepChanged = 1;
}

// A kind past the table runs as one whose slots are all empty.
static const GameCommFuncs &Funcs(const GameCommSys *sys) {
  // Static because a reference to it is returned. With all slots empty, two calls of
  // GameCommSys_Main lead from init to main, where the kind then idles until an exit is requested.
  static constexpr GameCommFuncs kNone = {};
  return sys->kind < GAMECOMM_KINDS ? sGameCommFuncs[sys->kind] : kNone;
}

static void Ended(GameCommSys *sys) {
  ChangeStep(sys, GAMECOMM_STEP_ENDED);
  sys->work = nullptr;
  sys->kind = GAMECOMM_KIND_NONE;
  // Callback and argument are copied and cleared before the call, and the call comes last, so a
  // callback may boot the next communication without having its new state wiped here.
  const GameCommExitCallback callback = sys->exitCallback;
  void *arg = sys->exitArg;
  sys->exitCallback = nullptr;
  sys->exitArg = nullptr;
  // Tells the callback whether another exit request arrived after the exit had begun.
  const BOOL again = (sys->flags & GAMECOMM_FLAG_EXIT_AGAIN) != 0;
  sys->flags &= (u8)~GAMECOMM_FLAG_EXIT_AGAIN;
  if (callback) callback(arg, again);
}

// Runs at most one step per call, so even a step with an empty slot takes a frame.
void GameCommSys_Main(GameCommSys *sys) {
  if (!sys || sys->kind == GAMECOMM_KIND_NONE) return;
  if (sys->stepChanged) {
    sys->subState = 0;
    sys->stepChanged = 0;
  }
  const GameCommFuncs &f = Funcs(sys);
  switch (sys->step) {
  case GAMECOMM_STEP_INIT:
    // What init returns is the work given to all later slot functions; it is null when the slot is
    // empty.
    sys->work = f.init ? f.init(&sys->subState, sys->param) : nullptr;
    // Ended resets kind, so the kind is saved here for queries made afterwards.
    sys->lastKind = sys->kind;
    sys->counter = 0;
    ChangeStep(sys, GAMECOMM_STEP_INIT_WAIT);
    break;
  case GAMECOMM_STEP_INIT_WAIT:
    // Only a return of exactly 1 moves on; with any other value the same function is called again
    // next frame.
    if (!f.initWait || f.initWait(&sys->subState, sys->param, sys->work) == 1) ChangeStep(sys, GAMECOMM_STEP_MAIN);
    break;
  case GAMECOMM_STEP_MAIN:
    // A request made during init or init wait is honoured here, before f.main has run even once.
    // The kind's exit function then follows in the next call, so whatever init set up is still
    // taken down.
    if (sys->flags & GAMECOMM_FLAG_EXIT_EARLY) {
      sys->flags &= (u8)~GAMECOMM_FLAG_EXIT_EARLY;
      ChangeStep(sys, GAMECOMM_STEP_EXIT);
    } else if (f.main) {
      f.main(&sys->subState, sys->param, sys->work);
    }
    break;
  case GAMECOMM_STEP_EXIT:
    if (!f.exit || f.exit(&sys->subState, sys->param, sys->work) == 1) ChangeStep(sys, GAMECOMM_STEP_EXIT_WAIT);
    break;
  case GAMECOMM_STEP_EXIT_WAIT:
    if (!f.exitWait || f.exitWait(&sys->subState, sys->param, sys->work) == 1) Ended(sys);
    break;
  default:
    break;
  }
}

void GameCommSys_FieldCreate(GameCommSys *sys, Field *fieldMap) {
  // After the end there is no work to pass. Between boot and the first GameCommSys_Main the
  // handler is still called, though init has not yet supplied a work.
  if (!sys || sys->step == GAMECOMM_STEP_ENDED) return;
  if (const GameCommFieldFunc fn = Funcs(sys).fieldCreate) fn(sys->param, sys->work, fieldMap);
}

void GameCommSys_FieldDelete(GameCommSys *sys, Field *fieldMap) {
  if (!sys || sys->step == GAMECOMM_STEP_ENDED) return;
  if (const GameCommFieldFunc fn = Funcs(sys).fieldDelete) fn(sys->param, sys->work, fieldMap);
}

// ---------------------------------------------------------------- exit requests

void GameCommSys_ExitReq(GameCommSys *sys) { GameCommSys_ExitReqCallback(sys, nullptr, nullptr); }

// The end is reported later, from Ended. For a request made in main between two frames, that is
// the second GameCommSys_Main call at the earliest: one for exit, one for exit wait.
void GameCommSys_ExitReqCallback(GameCommSys *sys, GameCommExitCallback callback, void *arg) {
  if (!sys) return;
  switch (sys->step) {
  case GAMECOMM_STEP_MAIN:
    ChangeStep(sys, GAMECOMM_STEP_EXIT);
    sys->exitCallback = callback;
    sys->exitArg = arg;
    break;
  case GAMECOMM_STEP_INIT:
  case GAMECOMM_STEP_INIT_WAIT:
    // Init can't be cut short, so the request is only noted and the main step acts on it.
    sys->flags |= GAMECOMM_FLAG_EXIT_EARLY;
    sys->exitCallback = callback;
    sys->exitArg = arg;
    break;
  default:
    // The exit is already running or over. If A asked with a callback in main and B asks during
    // exit, A is called with again set and B's callback is dropped; B's is stored only if none is
    // waiting.
    sys->flags |= GAMECOMM_FLAG_EXIT_AGAIN;
    if (!sys->exitCallback) {
      sys->exitCallback = callback;
      sys->exitArg = arg;
    }
    break;
  }
}

// ---------------------------------------------------------------- queries and flags

u32 GameCommSys_BootCheck(GameCommSys *sys) { return sys ? sys->kind : 0u; }
// True from boot until main is reached, and from the exit request in main until the end; false
// when nothing runs.
BOOL GameCommSys_IsTransitioning(GameCommSys *sys) {
  return sys && sys->kind != GAMECOMM_KIND_NONE && sys->step != GAMECOMM_STEP_MAIN;
}
void *GameCommSys_GetWork(GameCommSys *sys) { return sys ? sys->work : nullptr; }
u32 GameCommSys_GetLastCommNo(GameCommSys *sys) { return sys ? sys->lastKind : 0u; }
u32 GameCommSys_GetCounter(GameCommSys *sys) { return sys ? sys->counter : 0; }
void GameCommSys_ClearCounter(GameCommSys *sys) {
  if (sys) sys->counter = 0;
}
GameData *getBasePlayerBlk(GameCommSys *sys) { return sys ? sys->gameData : nullptr; }

// The exit request bits live in the same byte, so only the given bit may change.
static void SetFlag(GameCommSys *sys, u8 bit, BOOL on) {
  if (!sys) return;
  if (on) sys->flags |= bit;
  else sys->flags &= (u8)~bit;
}
void GameCommSys_SetInResearchGraph(GameCommSys *sys, BOOL on) { SetFlag(sys, GAMECOMM_FLAG_RESEARCH_GRAPH, on); }
void GameCommSys_SetInRotadaMission(GameCommSys *sys, BOOL on) { SetFlag(sys, GAMECOMM_FLAG_MISSION, on); }
BOOL GameCommSys_IsInResearchGraphOrMission(GameCommSys *sys) {
  return sys && (sys->flags & (GAMECOMM_FLAG_RESEARCH_GRAPH | GAMECOMM_FLAG_MISSION)) != 0;
}

// ---------------------------------------------------------------- player log

static PlayerInfo *PlayerOf(GameData *gd, u32 netId) {
  // The own net ID is answered from the own player data, not from the lookup by net ID.
  return netId == GameData_GetNetID(gd) ? GetGameDataPlayerInfo(gd) : GameData_GetPlayerInfoByNetID(gd, netId);
}

void GameCommSys_LogPlayers(GameCommSys *sys, u32 netA, u32 netB, u32 code) {
  if (!sys) return;
  PlayerInfo *a = PlayerOf(sys->gameData, netA);
  PlayerInfo *b = PlayerOf(sys->gameData, netB);
  // An entry needs both players with names; otherwise nothing is written and the position stays.
  if (!a || !b || PlayerInfo_IsNameEmpty(a) || PlayerInfo_IsNameEmpty(b)) return;
  GameCommLogRecord &r = sys->playerLog[sys->logPos % GAMECOMM_LOG_RECORDS];
  if (r.flags & GAMECOMM_LOG_USED) sys->overwritten++;
  r.code = (u16)code;
  r.netId = (u8)netA;
  // A plain assignment, so gender bits of the overwritten entry don't survive.
  r.flags = GAMECOMM_LOG_USED;
  if (getTrainerGender(a) & 1) r.flags |= GAMECOMM_LOG_GENDER_A;
  if (getTrainerGender(b) & 1) r.flags |= GAMECOMM_LOG_GENDER_B;
  QJL_StrBufLoadFixedString(r.nameA, GetPlayerName(a), GAMECOMM_LOG_NAME);
  QJL_StrBufLoadFixedString(r.nameB, GetPlayerName(b), GAMECOMM_LOG_NAME);
  sys->logPos = (u8)((sys->logPos + 1) % GAMECOMM_LOG_RECORDS);
  // Counts overwritten records within one round of the ring. Starting from an empty log of N
  // records, entry N+1 replaces record 0 and makes it 1; entry 2N brings it to N, which wraps to
  // 0.
  if (sys->overwritten >= GAMECOMM_LOG_RECORDS) sys->overwritten = 0;
}

void GameCommSys_LogPassPowerReceived(GameCommSys *sys, u32 netA, u32 netB) {
  GameCommSys_LogPlayers(sys, netA, netB, netA == netB ? GAMECOMM_LOG_PASS_POWER_SELF : GAMECOMM_LOG_PASS_POWER);
}

void GameCommSys_LogMissionJoined(GameCommSys *sys) {
  if (!sys) return;
  const u32 own = GameData_GetNetID(sys->gameData);
  // The own player fills both sides of the record, as only one player is involved.
  GameCommSys_LogPlayers(sys, own, own, GAMECOMM_LOG_MISSION_JOINED);
}

} // namespace QZ_NS
