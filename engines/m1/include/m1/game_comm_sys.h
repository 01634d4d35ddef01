// The game communication system: at most one communication mode at a time
// (beacon search, shared-forest session, link room, musical), stepped once
// a frame through five states, with the linked players' status table and
// a six-entry log of link events.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct GSYS;
struct QJL_StrBuf;

enum : u32 {
  GAMECOMM_NONE = 0,
  GAMECOMM_BEACON_SEARCH = 1,
  GAMECOMM_TESSARI = 2,
  GAMECOMM_LINK_ROOM = 3,
  GAMECOMM_MUSICAL = 4,
  GAMECOMM_BEACON_SEARCH_B = 5,
  GAMECOMM_MODES = 6,
  GAMECOMM_PLAYERS = 3,
  GAMECOMM_LOG_ENTRIES = 6,
  GAMECOMM_NAME_CHARS = 8,
};

// States of a mode: starting, waiting for its start, running, exiting,
// waiting for its exit, finished.
enum : u8 {
  GAMECOMM_SEQ_INIT = 0,
  GAMECOMM_SEQ_WAIT_INIT = 1,
  GAMECOMM_SEQ_UPDATE = 2,
  GAMECOMM_SEQ_EXIT = 3,
  GAMECOMM_SEQ_WAIT_EXIT = 4,
  GAMECOMM_SEQ_FINISH = 5,
};

enum : u8 {
  GAMECOMM_EXIT_PENDING = 0x01,
  GAMECOMM_EXIT_AGAIN = 0x02,
  GAMECOMM_IN_ROTADA_MISSION = 0x04,
};

using GameCommFinishCallback = void (*)(void *arg, BOOL again);

// The mode's hooks; an absent one is null.
struct GameCommModeHooks {
  void *(*init)(u32 *step, void *parent);
  BOOL (*waitInit)(u32 *step, void *parent, void *work);
  void (*update)(u32 *step, void *parent, void *work);
  BOOL (*exit)(u32 *step, void *parent, void *work);
  BOOL (*waitExit)(u32 *step, void *parent, void *work);
  void (*fieldCreate)(void *parent, void *work, void *fieldMap);
  void (*fieldDelete)(void *parent, void *work, void *fieldMap);
};

struct GameCommStatus {
  u16 zone;
  u16 previousZone;
  u8 value;
  u8 partner;
  u8 previousPartner;
  u8 spare;
};
static_assert(sizeof(GameCommStatus) == 8, "a linked player's status");

struct GameCommLogEntry {
  u16 kind;
  u8 netId;
  u8 flags;  // bit 0 valid, bit 1 the first player's gender, bit 2 the second's
  u8 spare[4];
  QJL_StrBuf *first;
  QJL_StrBuf *second;
};
static_assert(sizeof(GameCommLogEntry) == 24, "a link log entry");

// A log entry as read back.
struct GameCommLogRead {
  QJL_StrBuf *first;
  QJL_StrBuf *second;
  u8 flags[4];  // 0, 1, the first player's gender, the second's
  u16 kind;
  u8 spare[2];
};

struct GameCommSys {
  GameData *gameData;
  u8 flags;
  u8 mode;
  u8 lastMode;
  u8 spare11;
  u32 counter;
  u32 step;
  u8 seq;
  u8 seqChanged;
  u8 spare22[2];
  void *parent;
  void *work;
  void *finishArg;
  GameCommFinishCallback finish;
  GameCommStatus status[GAMECOMM_PLAYERS];
  GameCommLogEntry log[GAMECOMM_LOG_ENTRIES];
  u8 logRead;
  u8 logWrite;
  u8 spare226[6];
};
static_assert(sizeof(GameCommSys) == 232, "the game communication system");

// The modes' hooks, one row a mode.
extern const GameCommModeHooks kGameCommModes[GAMECOMM_MODES];

GameCommSys *GameCommSys_Create(HeapID heap, GameData *gd);
void FreeGameComm(GameCommSys *sys);
void GameCommSys_Boot(GameCommSys *sys, u32 mode, GSYS *parent);
void GameCommSys_Main(GameCommSys *sys);
void GameCommSys_FieldCreate(GameCommSys *sys, void *fieldMap);
void GameCommSys_FieldDelete(GameCommSys *sys, void *fieldMap);
void GameCommSys_ExitReq(GameCommSys *sys);
void GameCommSys_ExitReqCallback(GameCommSys *sys, GameCommFinishCallback callback, void *arg);
BOOL GameCommSys_BootCheck(GameCommSys *sys);
BOOL GameCommSys_IsTransitioning(GameCommSys *sys);
void *GameCommSys_GetWork(GameCommSys *sys);
void GameComm_SetSeq(GameCommSys *sys, u8 seq);
void GameCommSys_ClearStatus(GameCommSys *sys);

// The linked players' status and the link log.
enum : u16 {
  GAMECOMM_LOG_PARTNER_CHANGED = 29,
  GAMECOMM_LOG_PARTNER_SELF = 30,
  GAMECOMM_LOG_PLAYER_EVENT = 31,
  GAMECOMM_LOG_MISSION_JOINED = 38,
  GAMECOMM_LOG_MISSION_JOINED_SELF = 39,
};
GameData *getBasePlayerBlk(GameCommSys *sys);
u32 GameCommSys_GetLastCommNo(GameCommSys *sys);
void GameCommSys_SetCounter(GameCommSys *sys, u32 value);
void GameCommSys_ClearCounter(GameCommSys *sys);
u32 GameCommSys_GetCounter(GameCommSys *sys);
void GameCommSys_SetInRotadaMission(GameCommSys *sys, BOOL on);
BOOL GameCommSys_IsInRotadaMission(GameCommSys *sys);
void GameCommSys_SetPlayerStatus(GameCommSys *sys, u32 netId, u32 zone, u32 partner, u32 value, BOOL quiet);
void GameCommSys_LogPassPowerReceived(GameCommSys *sys, u32 netId, u32 partner);
void GameCommSys_LogMissionJoined(GameCommSys *sys, u32 a, u32 b);
void GameCommSys_LogPlayerEvent(GameCommSys *sys, u32 netId);
void GameCommSys_LogPlayers(GameCommSys *sys, u32 a, u32 b, u32 kind);
BOOL GameCommSys_ReadLog(GameCommSys *sys, GameCommLogRead *out);
void GameCommSys_ClearLog(GameCommSys *sys);

} // namespace QZ_NS
