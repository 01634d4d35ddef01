// The game system, root of a running game, and the game events it runs as
// a stack linked through their return events.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/proc.h"

namespace QZ_NS {

// Ties a running game together through one shared record, GSYS, which holds the process manager,
// the current event, the game data, the field and communication. An event keeps a callback, a
// state number and a work block, so work that lasts many frames can be split into steps. Events
// link back through returnEvent while nowEvent names the current one, and a registered provider is
// a function that hands back an event. Processes can be queued on the system itself or on behalf
// of a parent event.
struct GameEvent;
struct GSYS;
struct GameData;
struct GameCommSys;
struct ISS;
// The state pointer lets a callback store its next step in the event, so a later call can resume
// there instead of starting over.
typedef int (*GameEventFunc)(GameEvent *event, int *state, void *work);
typedef GameEvent *(*GameEventProvider)(GSYS *gsys, void *work);
typedef GameEvent *(*GameEventCreateFunc)(GSYS *gsys, void *userData);

enum : u16 { GAMESYS_HEAP = 3, GAMESYS_EVENT_HEAP = 4 };
enum : int { GAME_EVENT_CONTINUE = 0, GAME_EVENT_FINISHED = 1, GAME_EVENT_RUN_AGAIN = 33 };
// A bit mask for GSYS::flags, so it must be tested and cleared with bit operations that leave the
// other bits alone.
enum : u8 { GSYS_FLAG_LOW_BATTERY_HALOX_OFF = 0x01 };

struct GameEvent {
  GameEvent *returnEvent;
  GameEventFunc callback;
  int state;
  void *work;
  GSYS *gsys;
};

// What the start menu hands the game-system process; the entry events give
// the location and the two values their meaning.
enum : u32 { GAMESYS_ENTRY_NEW_GAME = 0, GAMESYS_ENTRY_CONTINUE = 1, GAMESYS_ENTRY_FIRST_FIELD = 2 };
// The location is held as raw bytes, so this header needs no zone type. It starts at offset 4,
// right after kind, which keeps it aligned for 32-bit reads.
struct GameSysProcData {
  u32 kind;
  u8 location[12];
  u16 valueA;
  u16 valueB;
};
// 4 bytes of kind, 12 of location and two 2-byte values make 20 with no padding; a new or widened
// field stops the build here.
static_assert(sizeof(GameSysProcData) == 20);
extern GameSysProcData g_GameSysProcData;

struct GSYS {
  u16 heap;
  void *startParams;
  QJL_ProcMgr *procMgr;
  u32 procMgrState;
  GameEventProvider provider;
  // Belongs to the provider above and is meant for its work argument, so the two are set together
  // by GSYS_SetEventProvider.
  void *providerWork;
  GameEvent *nowEvent;
  GameData *gameData;
  // Untyped, so whoever reads it must cast it to the right field type without help from the
  // compiler.
  void *field;
  GameCommSys *gameComm;
  ISS *iss;
  u8 netErrorPending;
  u8 eventRunning;
  u8 gameCommPaused;
  u8 flags;
};

extern char game_event_sFileName[32];
extern PROC_FUNCTIONS GAMESYSTEM_PROC_FUNCTIONS;
extern char game_system_sFileName[32];

// valueA comes before the location here but after it in GameSysProcData, so arguments must not be
// listed in field order.
GameSysProcData *GameSystem_CreateProcData(u32 kind, u16 valueA, const void *location, u16 valueB);
u32 GameSystem_GetWorkSize(void);
// The game-system process: heaps 3, 4 and 5, the record and the first
// event; it ends once no process and no event remain, and resets.
int GameSystem_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int GameSystem_MainLoop(QJL_Proc *proc, int *seq, void *param, void *work);
int GameSystem_End(QJL_Proc *proc, int *seq, void *param, void *work);
void SetupGameSystem(GSYS *gsys, HeapID heap, GameSysProcData *param);
void GSYS_Create(GSYS *gsys, HeapID heap, GameSysProcData *param);
// True once the game system has nothing left to run.
BOOL GSYS_Update(GSYS *gsys);
void GSYS_Terminate(GSYS *gsys);
void GSYS_Free(GSYS *gsys);
void GSYS_StartFieldmapProc(GSYS *gsys);
struct PlayerState;
PlayerState *GSYS_GetPlayerState(GSYS *gsys);
GameCommSys *GSYS_GetGameCommSystem(GSYS *gsys);
ISS *GameSystem_GetISS(GSYS *gsys);
BOOL GSYS_IsHaloxOn(GSYS *gsys);
void GSYS_SetHaloxOn(GSYS *gsys, BOOL on);
void GSYS_UpdateGameCommBoot(GSYS *gsys);
BOOL GSYS_TryBootGameComm(GSYS *gsys);
BOOL GSYS_CanBootGameComm(GSYS *gsys);
void GSYS_UICallback(void *gsys);
BOOL GSYS_SleepCheckCallback(void *gsys);
void GSYS_SetupUICallback(GSYS *gsys);
void GSYS_ClearUICallback(GSYS *gsys);
void GSYS_SetupSleepCheckCallback(GSYS *gsys);
void GSYS_ClearSleepCheckCallback(GSYS *gsys);
void GSYS_QueueProc(GSYS *gsys, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void GSYS_SetEventProvider(GSYS *gsys, GameEventProvider provider, void *work);
void GSYS_SetField(GSYS *gsys, void *field);
void *GSYS_GetField(GSYS *gsys);
BOOL GSYS_CheckField(GSYS *gsys);
GameEvent *GSYS_GetNowEvent(GSYS *gsys);
void GSYS_SetNowEvent(GSYS *gsys, GameEvent *event);
void GSYS_UpdateEventRunningFlag(GSYS *gsys);
BOOL GSYS_GetEventRunningFlag(GSYS *gsys);
u32 GSYS_GetProcMgrState(GSYS *gsys);
GameData *GSYS_GetGameData(GSYS *gsys);
void GSYS_SetNetErrorPending(GSYS *gsys, BOOL value);
BOOL GSYS_IsNetErrorPending(GSYS *gsys);
void GSYS_SetGameCommPaused(GSYS *gsys, BOOL value);
BOOL GSYS_IsGameCommPaused(GSYS *gsys);
BOOL GSYS_IsLowBatteryHaloxOff(GSYS *gsys);
void GSYS_ClearLowBatteryHaloxOff(GSYS *gsys);

GameEvent *GameEvent_Create(GSYS *gsys, GameEvent *returnEvent, GameEventFunc callback, u32 workSize);
// Takes neither a game system nor a return event, unlike GameEvent_Create; the event passed in
// already carries both.
GameEvent *GameEvent_Transplant(GameEvent *event, GameEventFunc callback, u32 workSize);
void GameEvent_Replace(GameEvent *old, GameEvent *next);
void GameEvent_ChainNext(GameEvent *parent, GameEvent *child);
void GameEvent_Free(GameEvent *event);
int GameEvent_RunCallback(GameEvent *event);
void *GameEvent_GetData(GameEvent *event);
GSYS *GameEvent_GetGameSystem(GameEvent *event);
int *GameEvent_GetStatePtr(GameEvent *event);
GameEvent *GameEvent_GetReturnEvent(GameEvent *event);
BOOL GSYS_CheckNowEvent(GSYS *gsys);
BOOL GSYS_FeedEventsFromProvider(GSYS *gsys, GameEventProvider provider, void *work);
BOOL GSYS_UpdateEvents_game(GSYS *gsys);
BOOL GSYS_UpdateEvents(GSYS *gsys);
// Takes the same overlay, functions and parameter as GSYS_QueueProc, but a parent event in place
// of the game system.
void GSYS_QueueProcAsEvent(GameEvent *parent, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
int EventProcessCall_Callback(GameEvent *event, int *state, void *work);
// The create function has the GameEventCreateFunc shape, so userData must be what that function
// expects to receive.
GameEvent *GameEvent_CreateOverlayDelegate(GSYS *gsys, s32 ovl, GameEventCreateFunc create, void *userData);
int EventCallOverlayDelegateEvent_Callback(GameEvent *event, int *state, void *work);

// The port's hooks around the event run.
extern u8 PortTransition_waterfall;
void PortSaveFirst_Frame(GSYS *gsys);
BOOL PortSave_InChain(GSYS *gsys, s32 *step);
BOOL PortTransition_InChain(GameEvent *event);

}  // namespace QZ_NS
