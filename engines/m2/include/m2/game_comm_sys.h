// The game's background communication: one kind at a time run through its
// five steps, the flags other players see in the beacon and the short log of
// who gave whom a pass power; and the beacon search, its kinds 1 and 5.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct GameCommSys;
struct QJL_StrBuf;

enum : u32 {
  GAMECOMM_KIND_NONE = 0,
  GAMECOMM_KIND_BEACON_SEARCH = 1,
  GAMECOMM_KIND_UNION = 3,
  GAMECOMM_KIND_STAGE_SHOW = 4,
  GAMECOMM_KIND_BEACON_SEARCH_AGAIN = 5,
  GAMECOMM_KINDS = 6,
  GAMECOMM_SHARED_SIZE = 24,
  GAMECOMM_LOG_RECORDS = 6,
  GAMECOMM_LOG_NAME = 8,
  GAMECOMM_LOG_PASS_POWER = 38,
  GAMECOMM_LOG_PASS_POWER_SELF = 39,
  GAMECOMM_LOG_MISSION_JOINED = 55,
};

enum : u8 {
  GAMECOMM_STEP_INIT = 0,
  GAMECOMM_STEP_INIT_WAIT = 1,
  GAMECOMM_STEP_MAIN = 2,
  GAMECOMM_STEP_EXIT = 3,
  GAMECOMM_STEP_EXIT_WAIT = 4,
  GAMECOMM_STEP_ENDED = 5,
};

enum : u8 {
  GAMECOMM_FLAG_EXIT_EARLY = 0x1,
  GAMECOMM_FLAG_EXIT_AGAIN = 0x2,
  GAMECOMM_FLAG_RESEARCH_GRAPH = 0x4,
  GAMECOMM_FLAG_MISSION = 0x8,
};

typedef void *(*GameCommInitFunc)(u32 *subState, void *param);
typedef BOOL (*GameCommWaitFunc)(u32 *subState, void *param, void *work);
typedef void (*GameCommMainFunc)(u32 *subState, void *param, void *work);
typedef void (*GameCommFieldFunc)(void *param, void *work, Field *field);
typedef void (*GameCommExitCallback)(void *arg, BOOL requestedAgain);

struct GameCommFuncs {
  GameCommInitFunc init;
  GameCommWaitFunc initWait;
  GameCommMainFunc main;
  GameCommWaitFunc exit;
  GameCommWaitFunc exitWait;
  GameCommFieldFunc fieldCreate;
  GameCommFieldFunc fieldDelete;
};

struct GameCommLogRecord {
  u16 code;
  u8 netId;
  u8 flags;  // bit 0 used, bit 1 first player's gender, bit 2 second player's
  QJL_StrBuf *nameA;
  QJL_StrBuf *nameB;
};

enum : u8 {
  GAMECOMM_LOG_USED = 0x1,
  GAMECOMM_LOG_GENDER_A = 0x2,
  GAMECOMM_LOG_GENDER_B = 0x4,
};

struct GameCommSys {
  GameData *gameData;
  u8 flags;
  u8 kind;
  u8 lastKind;
  u32 counter;
  u32 subState;
  u8 step;
  u8 stepChanged;
  void *param;
  void *work;
  GameCommExitCallback exitCallback;
  void *exitArg;
  u8 shared[GAMECOMM_SHARED_SIZE];
  GameCommLogRecord playerLog[GAMECOMM_LOG_RECORDS];
  u8 overwritten;
  u8 logPos;
};

extern GameCommFuncs sGameCommFuncs[GAMECOMM_KINDS];

GameCommSys *GameCommSys_Create(HeapID heapId, GameData *gameData);
void FreeGameComm(GameCommSys *sys);
void GameCommSys_Boot(GameCommSys *sys, u32 kind, void *param);
void GameCommSys_Main(GameCommSys *sys);
void GameCommSys_FieldCreate(GameCommSys *sys, Field *fieldMap);
void GameCommSys_FieldDelete(GameCommSys *sys, Field *fieldMap);
void GameCommSys_ExitReq(GameCommSys *sys);
void GameCommSys_ExitReqCallback(GameCommSys *sys, GameCommExitCallback callback, void *arg);
u32 GameCommSys_BootCheck(GameCommSys *sys);
BOOL GameCommSys_IsTransitioning(GameCommSys *sys);
void *GameCommSys_GetWork(GameCommSys *sys);
u32 GameCommSys_GetLastCommNo(GameCommSys *sys);
u32 GameCommSys_GetCounter(GameCommSys *sys);
void GameCommSys_ClearCounter(GameCommSys *sys);
GameData *getBasePlayerBlk(GameCommSys *sys);
void GameCommSys_SetInResearchGraph(GameCommSys *sys, BOOL on);
void GameCommSys_SetInRotadaMission(GameCommSys *sys, BOOL on);
BOOL GameCommSys_IsInResearchGraphOrMission(GameCommSys *sys);
void GameCommSys_LogPlayers(GameCommSys *sys, u32 netA, u32 netB, u32 code);
void GameCommSys_LogPassPowerReceived(GameCommSys *sys, u32 netA, u32 netB);
void GameCommSys_LogMissionJoined(GameCommSys *sys);

// ---------------------------------------------------------------- the beacon search

enum : u32 {
  BEACON_SEARCH_HEAP = 5,
  BEACON_SEARCH_BEACON_SIZE = 104,
  BEACON_SEARCH_GAME_BEACON_AT = 8,
  BEACON_SEARCH_COMMAND_BASE = 3,
  BEACON_SEARCH_SESSION_BASE = 53,
  BEACON_SEARCH_CAPACITY = 3,
  BEACON_SEARCH_COOLDOWN = 1800,
  BEACON_SEARCH_KIND_JOIN = 1,
  BEACON_SEARCH_KIND_GAME_BEACON = 2,
};

// Bits of the u16 at byte 1 of a search beacon.
enum : u16 {
  BEACON_SEARCH_MEMBERS = 0x000F,
  BEACON_SEARCH_CAPACITY_SHIFT = 4,
  BEACON_SEARCH_ERROR = 0x0100,
  BEACON_SEARCH_KIND_SHIFT = 9,
  BEACON_SEARCH_KIND_MASK = 0x1F,
  BEACON_SEARCH_PARENTAL = 0x4000,
  BEACON_SEARCH_ENHANCED = 0x8000,
};

// Bits of byte 3.
enum : u8 {
  BEACON_SEARCH_IN_GRAPH_OR_MISSION = 0x1,
  BEACON_SEARCH_ALWAYS = 0x2,
  BEACON_SEARCH_LID_OPEN = 0x4,
};

enum : s32 {
  BEACON_SEARCH_NET_NONE = 0,
  BEACON_SEARCH_NET_READY = 1,
  BEACON_SEARCH_SEARCHING = 2,
};

struct WihXncWork;

struct GameBeaconSearchWork {
  GameData *gameData;
  GameCommSys *commSys;
  s32 state;
  u8 netError;
  s32 cooldown;
  alignas(4) u8 sendBeacon[BEACON_SEARCH_BEACON_SIZE];
  WihXncWork *apHelper;
  u8 netRefused;  // the layer refused the settings: nothing to stop
};

void *GameBeaconSearch_Init(u32 *subState, void *gameSystem);
BOOL GameBeaconSearch_InitWait(u32 *subState, void *gameSystem, void *work);
void GameBeaconSearch_Main(u32 *subState, void *gameSystem, void *work);
BOOL GameBeaconSearch_Exit(u32 *subState, void *gameSystem, void *work);
BOOL GameBeaconSearch_ExitWait(u32 *subState, void *gameSystem, void *work);
void GameBeaconSearch_StartType35Wait(void *search);
void GameBeaconSearch_OnNetInit(void *work);
void GameBeaconSearch_OnNetExit(void *work);
void GameBeaconSearch_OnNetError(void *handle, s32 code, void *work);
void GameBeaconSearch_OnNetEnd(void *work);
void *GameBeaconSearch_GetSendBeacon(void *work);
u32 GameBeaconSearch_GetBeaconSize(void *work);
BOOL GameBeaconSearch_AcceptAnyBeacon(u32 own, u32 heard);
BOOL GameBeaconSearch_ScanBeacons(GameBeaconSearchWork *work, u32 *slotOut);
const u8 *GameBeaconSearch_FindJoinableBeacon(GameBeaconSearchWork *work, u32 *slotOut);
const u8 *GameBeaconSearch_PickBetterBeacon(const u8 *later, const u8 *best);

// ---------------------------------------------------------------- the other kinds

void *UnionComm_Init(u32 *subState, void *param);
BOOL UnionComm_InitWait(u32 *subState, void *param, void *work);
void UnionComm_Main(u32 *subState, void *param, void *work);
BOOL UnionComm_Exit(u32 *subState, void *param, void *work);
BOOL UnionComm_ExitWait(u32 *subState, void *param, void *work);
void UnionMain_OnFieldIn(void *param, void *work, Field *field);
void UnionMain_OnFieldOut(void *param, void *work, Field *field);
void *MusComm_Init(u32 *subState, void *param);
void MusComm_Update(u32 *subState, void *param, void *work);
BOOL MusComm_Exit(u32 *subState, void *param, void *work);
BOOL MusComm_ExitWait(u32 *subState, void *param, void *work);

} // namespace QZ_NS
