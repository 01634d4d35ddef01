// The running game: the game-system process, its own process manager, the
// event stack it runs every frame and the host's hooks that follow saves,
// transitions and the pilot.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/services.h"

// Declares the record a running game hangs from and the calls that build it, step it and tear it
// down. The GameSystem sits in the process's work block, and most calls here take a pointer to it
// to reach the game data, the field, the communication and the current event. Control starts from
// a GameSysProcData, from which the entry point makes the first event; others come from the
// provider or are chained over the running one. Processes and events have a similar shape: an int
// passed by address that keeps the step between calls, and an untyped work block.
struct ZuraRizorAdapter;

namespace QZ_NS {

enum : u32 {
  GAMESYS_HEAP = 3,
  GAMESYS_EVENT_HEAP = 4,
  GAMESYS_SMALL_HEAP = 5,
  GAMESYS_HEAP_SIZE = 0xC000,
  GAMESYS_EVENT_HEAP_SIZE = 0x10000,
  GAMESYS_SMALL_HEAP_SIZE = 5120,
  GAMESYS_WORK_SIZE = 112,
  OVL_FIELD_GLUE = 35,
  OVL_FIELDMAP = 36,
  // A bit mask for the flags byte of GameSystem, not an index, so a further flag can be 0x80 at
  // the highest.
  GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF = 0x1,
};

struct Field;
struct GameCommSys;
struct ISS;
struct LinkFestival;

typedef GameEvent *(*GameEventProvider)(GameSystem *system, void *work);
// Has the same signature as GameEventProvider, so the compiler won't notice if the two are
// swapped. This one goes with its arg to an overlay delegate, while a provider is kept in the
// GameSystem.
typedef GameEvent *(*GameEventCreateFunc)(GameSystem *system, void *arg);

struct GameSystem {
  u16 heapId;
  // The struct keyword lets this pointer be declared ahead of the type's definition further down.
  struct GameSysProcData *param;
  QJL_ProcMgr *procMgr;
  s32 procMgrState;
  // Belongs with providerWork: GSYS_SetEventProvider takes both in one call, as the callback can
  // only make sense of its own work.
  GameEventProvider provider;
  void *providerWork;
  // The top of the event stack; events waiting below are reached through returnEvent. While A
  // waits for B, this is B and B's returnEvent is A.
  GameEvent *nowEvent;
  GameData *gameData;
  Field *field;
  GameCommSys *comm;
  ISS *iss;
  LinkFestival *festival;
  u8 netErrorPending;
  u8 eventRunning;
  u8 commPaused;
  u8 flags;
};
// With 8-byte pointers the fields come to 104 bytes, so one more pointer fits before the 112 are
// used up.
static_assert(sizeof(GameSystem) <= GAMESYS_WORK_SIZE, "the game system fits its process work");

struct GameSysProcData {
  // Takes a START_MODE value: 0 opening, 1 continue, 2 first start.
  u32 mode;
  // Held by value, so the record does not depend on the vector it was filled from.
  VEC_Vec pos;
  u16 zone;
  u16 dir;
};
// 4 bytes of mode, 12 of position and two fields of 2 make 20 without padding.
static_assert(sizeof(GameSysProcData) == 20, "the game-system start parameter");

struct GameEvent {
  GameEvent *returnEvent;
  GameEventFunc callback;
  // Callbacks get this by address, so a step set in one call is still there in the next.
  int seq;
  void *work;
  GameSystem *system;
};
// Counts on 8-byte pointers: 8 + 8 + 4, then 4 of padding, then 8 + 8. With 4-byte pointers the
// sum is 20 and the build stops here.
static_assert(sizeof(GameEvent) == 40, "the event record");

extern PROC_FUNCTIONS GAMESYSTEM_PROC_FUNCTIONS;
extern GameSysProcData g_GameSysProcData;

int GameSystem_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int GameSystem_MainLoop(QJL_Proc *proc, int *seq, void *param, void *work);
int GameSystem_End(QJL_Proc *proc, int *seq, void *param, void *work);
u32 GameSystem_GetWorkSize(void);
GameSysProcData *GameSystem_CreateProcData(u32 mode, u16 zone, const VEC_Vec *pos, u16 dir);
void SetupGameSystem(GameSystem *system, HeapID heap, GameSysProcData *param);
void GSYS_Create(GameSystem *system, HeapID heap, GameSysProcData *param);
void GSYS_Terminate(GameSystem *system);
void GSYS_Free(GameSystem *system);
GameEvent *CallCreateGameEntryPointEvent(GameSystem *system, GameSysProcData *param);
BOOL GSYS_Update(GameSystem *system);
void LoadFieldGlueOverlay(void);
void UnloadFieldGlueOverlay(void);

PlayerState *GSYS_GetPlayerState(GameSystem *system);
GameEvent *GSYS_GetNowEvent(GameSystem *system);
void GSYS_SetNowEvent(GameSystem *system, GameEvent *event);
Field *GSYS_GetField(GameSystem *system);
void GSYS_SetField(GameSystem *system, Field *field);
BOOL GSYS_CheckField(GameSystem *system);
s32 GSYS_GetProcMgrState(GameSystem *system);
BOOL GSYS_GetEventRunningFlag(GameSystem *system);
GameCommSys *GSYS_GetGameCommSystem(GameSystem *system);
ISS *GameSystem_GetISS(GameSystem *system);
LinkFestival *GSYS_GetLinkFestival(GameSystem *system);
void GSYS_SetNetErrorPending(GameSystem *system, BOOL pending);
BOOL GSYS_IsNetErrorPending(GameSystem *system);
void GSYS_SetGameCommPaused(GameSystem *system, BOOL paused);
BOOL GSYS_IsGameCommPaused(GameSystem *system);
BOOL GSYS_IsHaloxOn(GameSystem *system);
void GSYS_SetHaloxOn(GameSystem *system, BOOL on);
BOOL GSYS_IsLowBatteryHaloxOff(GameSystem *system);
void GSYS_ClearLowBatteryHaloxOff(GameSystem *system);
u32 GameSystem_GetSeason(GameSystem *system);
void GSYS_SetEventProvider(GameSystem *system, GameEventProvider provider, void *work);
void GSYS_QueueProc(GameSystem *system, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
void GSYS_StartFieldmapProc(GameSystem *system);
BOOL GSYS_CanBootGameComm(GameSystem *system);
BOOL GSYS_TryBootGameComm(GameSystem *system);
void GSYS_UpdateGameCommBoot(GameSystem *system);
// Takes void * to fit a general callback slot; the argument must still be a GameSystem.
void GSYS_UICallback(void *system);
BOOL GSYS_SleepCheckCallback(void *system);

// ---- the event stack
// A null sub chains nothing.
void GameEvent_ChainNext(GameEvent *event, GameEvent *sub);
void GameEvent_Replace(GameEvent *event, GameEvent *next);
// Returns no new event: the record stays where it is, so pointers to it hold while its callback
// and work change.
void GameEvent_Transplant(GameEvent *event, GameEventFunc callback, u32 workSize);
void GameEvent_Free(GameEvent *event);
GameEvent *GameEvent_GetReturnEvent(GameEvent *event);
GameSystem *GameEvent_GetGameSystem(GameEvent *event);
// Gives the address of seq, the record's one int; the pointer must not be used after the event is
// freed.
int *GameEvent_GetStatePtr(GameEvent *event);
BOOL GameEvent_RunCallback(GameEvent *event);
BOOL GSYS_CheckNowEvent(GameSystem *system);
BOOL GSYS_FeedEventsFromProvider(GameSystem *system, GameEventProvider provider, void *work);
BOOL GSYS_UpdateEvents_game(GameSystem *system);
BOOL GSYS_UpdateEvents(GameSystem *system);
// Needs no GameSystem argument, since the event carries its own in the system field.
void GSYS_QueueProcAsEvent(GameEvent *event, s32 ovl, const PROC_FUNCTIONS *funcs, void *param);
GameEvent *GameEvent_CreateOverlayDelegate(GameSystem *system, s32 ovl, GameEventCreateFunc create, void *arg);
BOOL EventProcessCall_Callback(GameEvent *event, int *seq, void *work);
BOOL EventCallOverlayDelegateEvent_Callback(GameEvent *event, int *seq, void *work);

// ---- services of other units the game system calls
GameEvent *CreateGameEntryPointEvent(GameSystem *system, GameSysProcData *param);
void GameBeaconSys_SetGameSystem(GameSystem *system);
void GameBeaconSys_SetGameData(GameData *data);
// With no argument and no result, this can only act on state shared by the whole program, not on
// one GameSystem.
void GameSystemTimer_Disable(void);
void GameSystemTimer_Update(GameData *data);
GameCommSys *GameCommSys_Create(HeapID heap, GameData *data);
void FreeGameComm(GameCommSys *comm);
void GameCommSys_Main(GameCommSys *comm);
u32 GameCommSys_BootCheck(GameCommSys *comm);
void GameCommSys_Boot(GameCommSys *comm, u32 kind, void *param);
ISS *ISS_Create(GameData *data, HeapID heap);
void ISS_Free(ISS *iss);
void ISS_Update(ISS *iss);
LinkFestival *CreateLinkFestival(HeapID heap, GameSystem *system);
void FreeLinkFestival(LinkFestival *festival);
void LinkFestival_Update(LinkFestival *festival);
void InitZoneDataSystem(HeapID heap);
// Takes no handle, so the zone data is program-wide too, and the heap given to InitZoneDataSystem
// has to last until this call.
void FreeZoneDataSystem(void);
void FieldSnd_Update(FieldSnd *sound);
BOOL FieldSnd_IsBusy(FieldSnd *sound);
BOOL Field_CheckMapLoadFinished(Field *field);
void Field_RequestClose(Field *field);
int FieldmapProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int FieldmapProc_Update(QJL_Proc *proc, int *seq, void *param, void *work);
int FieldmapProc_End(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS FIELDMAP_PROC_FUNCS;
BOOL IsZoneGameCommDisabled(u32 zone);
u32 QJL_NetErrCheck(void);
BOOL Intrude_CanBootGameComm(GameSystem *system);
BOOL NetIw_IsRunning(void);
// The pilot's hooks into this copy.
void PortSaveFirst_Frame(GameSystem *system);
BOOL PortSave_InChain(GameSystem *system, s32 *step);
BOOL PortTransition_InChain(GameSystem *system);
void PortStory_Hook(GameSystem *system);
void PortQzSweep_Frame(GameSystem *system);
// The type belongs to the global namespace, which is why it is declared before QZ_NS opens; a
// declaration inside would name a different type.
extern ::ZuraRizorAdapter kZuraRizorGen5;

} // namespace QZ_NS
