// The game communication system's mode machine: a booted mode starts,
// runs and exits through its hooks, whose answers alone delay the steps.
#include "m1/game_comm_sys.h"

#include <cstring>

#include "m1/game_data.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"

namespace QZ_NS {

// The hooks of modes 1 to 5 belong to the local-communication and field
// units; until those exist a mode starts, runs and exits at once.
const GameCommModeHooks kGameCommModes[GAMECOMM_MODES] = {};

namespace {

// A mode number outside the table falls back to the hooks of GAMECOMM_NONE.
const GameCommModeHooks &Hooks(const GameCommSys *sys) {
  return kGameCommModes[sys->mode < GAMECOMM_MODES ? sys->mode : (u8)GAMECOMM_NONE];
}

void Finish(GameCommSys *sys) {
  sys->work = nullptr;
  sys->mode = GAMECOMM_NONE;
  // The callback, its argument and the repeat flag are copied and cleared before the call, so a
  // callback that boots another mode does not have its new state wiped afterwards.
  const GameCommFinishCallback callback = sys->finish;
  void *const arg = sys->finishArg;
  const BOOL again = (sys->flags & GAMECOMM_EXIT_AGAIN) != 0;
  sys->finish = nullptr;
  sys->finishArg = nullptr;
  sys->flags &= (u8)~GAMECOMM_EXIT_AGAIN;
  if (callback) callback(arg, again);
}

} // namespace

GameCommSys *GameCommSys_Create(HeapID heap, GameData *gd) {
  auto *sys = (GameCommSys *)QJL_HeapAllocate(heap, sizeof(GameCommSys), TRUE, __FILE_NAME__, __LINE__);
  if (!sys) return nullptr;
  std::memset(sys, 0, sizeof *sys);
  sys->gameData = gd;
  const auto *own = (const PlayerInfo *)GetGameDataPlayerInfo(gd);
  // The name buffers are made once here and reused by each log write, so logging allocates
  // nothing. Until then they hold the player's own name.
  for (GameCommLogEntry &e : sys->log) {
    e.first = QJL_StrBufCreate(GAMECOMM_NAME_CHARS, heap);
    e.second = QJL_StrBufCreate(GAMECOMM_NAME_CHARS, heap);
    if (own) {
      textCopy(own, e.first);
      textCopy(own, e.second);
    }
  }
  return sys;
}

// Releases the log's buffers before the system that points to them. The game data is only borrowed
// and stays.
void FreeGameComm(GameCommSys *sys) {
  if (!sys) return;
  for (GameCommLogEntry &e : sys->log) {
    if (e.first) QJL_StrBufFree(e.first);
    if (e.second) QJL_StrBufFree(e.second);
  }
  QJL_HeapFree(sys);
}

void GameCommSys_Boot(GameCommSys *sys, u32 mode, GSYS *parent) {
  if (!sys) return;
  sys->parent = parent;
  sys->flags &= (u8)~GAMECOMM_EXIT_AGAIN;
  // An unknown mode becomes GAMECOMM_NONE, for which GameCommSys_Main does nothing.
  sys->mode = (u8)(mode < GAMECOMM_MODES ? mode : GAMECOMM_NONE);
  sys->finish = nullptr;
  sys->finishArg = nullptr;
  sys->step = 0;
  sys->seq = GAMECOMM_SEQ_INIT;
  sys->seqChanged = 0;
  GameCommSys_ClearStatus(sys);
}

// Takes at most one sequence step per call. Without hooks, the first call leads to WAIT_INIT and
// the second to UPDATE, where the mode stays. After an exit request, one call leads to WAIT_EXIT
// and the next one finishes.
void GameCommSys_Main(GameCommSys *sys) {
  if (!sys || sys->mode == GAMECOMM_NONE) return;
  // The step counter is cleared on the call after a sequence change, so each hook begins at step 0
  // whatever the previous one left there.
  if (sys->seqChanged == 1) {
    sys->step = 0;
    sys->seqChanged = 0;
  }
  const GameCommModeHooks &h = Hooks(sys);
  switch (sys->seq) {
  case GAMECOMM_SEQ_INIT:
    if (h.init) sys->work = h.init(&sys->step, sys->parent);
    // Outlives the mode, so GameCommSys_GetLastCommNo can still name it after Finish has cleared
    // the current one.
    sys->lastMode = sys->mode;
    sys->counter = 0;
    GameComm_SetSeq(sys, GAMECOMM_SEQ_WAIT_INIT);
    break;
  case GAMECOMM_SEQ_WAIT_INIT:
    // A hook must answer exactly 1 to let the sequence go on; with any other answer it is called
    // again next time.
    if (h.waitInit && h.waitInit(&sys->step, sys->parent, sys->work) != 1) break;
    GameComm_SetSeq(sys, GAMECOMM_SEQ_UPDATE);
    break;
  case GAMECOMM_SEQ_UPDATE:
    // An exit asked for during start-up is honoured here, before the update hook has run even
    // once.
    if (sys->flags & GAMECOMM_EXIT_PENDING) {
      sys->flags &= (u8)~GAMECOMM_EXIT_PENDING;
      GameComm_SetSeq(sys, GAMECOMM_SEQ_EXIT);
    } else if (h.update) {
      h.update(&sys->step, sys->parent, sys->work);
    }
    break;
  case GAMECOMM_SEQ_EXIT:
    if (h.exit && h.exit(&sys->step, sys->parent, sys->work) != 1) break;
    GameComm_SetSeq(sys, GAMECOMM_SEQ_WAIT_EXIT);
    break;
  case GAMECOMM_SEQ_WAIT_EXIT:
    if (h.waitExit && h.waitExit(&sys->step, sys->parent, sys->work) != 1) break;
    // The sequence is set before Finish because its callback may boot a new mode; the other order
    // would overwrite that mode's INIT.
    GameComm_SetSeq(sys, GAMECOMM_SEQ_FINISH);
    Finish(sys);
    break;
  default:
    Finish(sys);
    break;
  }
}

void GameCommSys_FieldCreate(GameCommSys *sys, void *fieldMap) {
  if (!sys || sys->seq == GAMECOMM_SEQ_FINISH) return;
  const GameCommModeHooks &h = Hooks(sys);
  if (h.fieldCreate) h.fieldCreate(sys->parent, sys->work, fieldMap);
}

void GameCommSys_FieldDelete(GameCommSys *sys, void *fieldMap) {
  // Once the sequence has finished, the work is gone, so the hook is not called.
  if (!sys || sys->seq == GAMECOMM_SEQ_FINISH) return;
  const GameCommModeHooks &h = Hooks(sys);
  if (h.fieldDelete) h.fieldDelete(sys->parent, sys->work, fieldMap);
}

void GameCommSys_ExitReq(GameCommSys *sys) { GameCommSys_ExitReqCallback(sys, nullptr, nullptr); }

void GameCommSys_ExitReqCallback(GameCommSys *sys, GameCommFinishCallback callback, void *arg) {
  if (!sys) return;
  // What happens depends on how far the mode is: a running one starts to exit at once, a starting
  // one is only flagged, and one already exiting records the repeated request. The order of the
  // sequence values matters for this.
  if (sys->seq == GAMECOMM_SEQ_UPDATE) {
    GameComm_SetSeq(sys, GAMECOMM_SEQ_EXIT);
  } else if (sys->seq < GAMECOMM_SEQ_UPDATE) {
    sys->flags |= GAMECOMM_EXIT_PENDING;
  } else {
    sys->flags |= GAMECOMM_EXIT_AGAIN;
    // The first callback registered keeps its place and learns of the repeat through its second
    // argument. A later one is taken only if none was set.
    if (sys->finish) return;
  }
  sys->finish = callback;
  sys->finishArg = arg;
}

// Returns the mode number itself, not just true or false.
BOOL GameCommSys_BootCheck(GameCommSys *sys) { return sys ? (BOOL)sys->mode : (BOOL)GAMECOMM_NONE; }

BOOL GameCommSys_IsTransitioning(GameCommSys *sys) {
  return sys && sys->mode != GAMECOMM_NONE && sys->seq != GAMECOMM_SEQ_UPDATE;
}

void *GameCommSys_GetWork(GameCommSys *sys) { return sys ? sys->work : nullptr; }

void GameComm_SetSeq(GameCommSys *sys, u8 seq) {
  sys->seq = seq;
  // The step is not cleared here but at the start of the next GameCommSys_Main, so a hook's step
  // stays intact until its call is over.
  sys->seqChanged = 1;
}

void GameCommSys_ClearStatus(GameCommSys *sys) { std::memset(sys->status, 0, sizeof sys->status); }

// ---------------------------------------------------------------- players and the link log

namespace {

// The player's own net id is answered from the own save. The result can be null for others, which
// GameCommSys_LogPlayers checks.
const PlayerInfo *InfoOf(GameCommSys *sys, u32 netId) {
  GameData *gd = sys->gameData;
  return (const PlayerInfo *)(netId == GameData_GetNetID(gd) ? GetGameDataPlayerInfo(gd)
                                                             : GameData_GetPlayerInfoByNetID(gd, netId));
}

u8 NextLogIndex(u8 i) { return (u8)((i + 1) % GAMECOMM_LOG_ENTRIES); }

} // namespace

GameData *getBasePlayerBlk(GameCommSys *sys) { return sys->gameData; }
u32 GameCommSys_GetLastCommNo(GameCommSys *sys) { return sys->lastMode; }
void GameCommSys_SetCounter(GameCommSys *sys, u32 value) { sys->counter = value; }
void GameCommSys_ClearCounter(GameCommSys *sys) { sys->counter = 0; }
u32 GameCommSys_GetCounter(GameCommSys *sys) { return sys->counter; }

void GameCommSys_SetInRotadaMission(GameCommSys *sys, BOOL on) {
  if (on) sys->flags |= GAMECOMM_IN_ROTADA_MISSION;
  else sys->flags &= (u8)~GAMECOMM_IN_ROTADA_MISSION;
}
BOOL GameCommSys_IsInRotadaMission(GameCommSys *sys) { return (sys->flags & GAMECOMM_IN_ROTADA_MISSION) != 0; }

void GameCommSys_SetPlayerStatus(GameCommSys *sys, u32 netId, u32 zone, u32 partner, u32 value, BOOL quiet) {
  if (netId >= GAMECOMM_PLAYERS) return;
  GameCommStatus &e = sys->status[netId];
  // Stored before the early return, so a new value is kept even when zone and partner are the
  // same.
  e.value = (u8)value;
  if (zone == e.zone && partner == e.partner) return;
  if (zone != e.zone) {
    e.previousZone = e.zone;
    e.zone = (u16)zone;
  }
  if (partner != e.partner) {
    e.previousPartner = e.partner;
    e.partner = (u8)partner;
    // A change of partner from 2 to 3 leaves 2 in previousPartner and adds a log entry; quiet
    // suppresses only that entry.
    if (!quiet) GameCommSys_LogPassPowerReceived(sys, netId, partner);
  }
}

void GameCommSys_LogPassPowerReceived(GameCommSys *sys, u32 netId, u32 partner) {
  GameCommSys_LogPlayers(sys, netId, partner,
                         partner == netId ? GAMECOMM_LOG_PARTNER_SELF : GAMECOMM_LOG_PARTNER_CHANGED);
}

void GameCommSys_LogMissionJoined(GameCommSys *sys, u32 a, u32 b) {
  GameCommSys_LogPlayers(sys, a, b, a == b ? GAMECOMM_LOG_MISSION_JOINED_SELF : GAMECOMM_LOG_MISSION_JOINED);
}

void GameCommSys_LogPlayerEvent(GameCommSys *sys, u32 netId) {
  GameCommSys_LogPlayers(sys, netId, netId, GAMECOMM_LOG_PLAYER_EVENT);
}

void GameCommSys_LogPlayers(GameCommSys *sys, u32 a, u32 b, u32 kind) {
  const PlayerInfo *first = InfoOf(sys, a), *second = InfoOf(sys, b);
  // An event is dropped whole if either player is unknown or has no name yet.
  if (!first || !second || PlayerInfo_IsNameEmpty(first) || PlayerInfo_IsNameEmpty(second)) return;
  GameCommLogEntry &e = sys->log[sys->logWrite];
  if (e.flags & 1) sys->logRead = NextLogIndex(sys->logRead);  // the oldest unread entry is lost
  e.netId = (u8)a;
  e.kind = (u16)kind;
  // Bit 0 marks the entry as unread, bit 1 holds the first player's gender and bit 2 the second's.
  // Genders 1 and 0 give 3, which GameCommSys_ReadLog splits again.
  e.flags = (u8)(1 | (getTrainerGender(first) & 1) << 1 | (getTrainerGender(second) & 1) << 2);
  textCopy(first, e.first);
  textCopy(second, e.second);
  sys->logWrite = NextLogIndex(sys->logWrite);
}

BOOL GameCommSys_ReadLog(GameCommSys *sys, GameCommLogRead *out) {
  GameCommLogEntry &e = sys->log[sys->logRead % GAMECOMM_LOG_ENTRIES];
  // Entries are read in order, so a read one at this index means nothing is waiting, and out is
  // left unchanged.
  if (!(e.flags & 1)) return FALSE;
  // Hands out the entry's own buffers, not copies. They stay with the log, and a later event that
  // lands in this slot overwrites them, so the names should be used soon.
  out->first = e.first;
  out->second = e.second;
  out->flags[0] = 0;
  out->flags[1] = 1;
  out->flags[2] = (u8)((e.flags >> 1) & 1);
  out->flags[3] = (u8)((e.flags >> 2) & 1);
  out->kind = e.kind;
  e.flags &= (u8)~1;
  sys->logRead = NextLogIndex(sys->logRead);
  return TRUE;
}

void GameCommSys_ClearLog(GameCommSys *sys) {
  // Dropping the unread marks is enough to empty the log; the name buffers stay for the next
  // entries.
  for (GameCommLogEntry &e : sys->log) e.flags &= (u8)~1;
  sys->logRead = sys->logWrite = 0;
}

} // namespace QZ_NS
