// The musical's script side: the show, the dress-up room and the photo
// viewer; the questions about the show's save record and the running show;
// and the link work that lets nearby players perform together.
#pragma once
#include "base/qz_types.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/musical_event.h"
#include "m2/comm_entry_menu.h"

namespace QZ_NS {

struct CommEntryMenu;
struct Field;
struct FieldScriptEnv;
struct GameCommSys;
struct GameData;
struct MusicalEventWork;
struct PartyVsk;
struct PlayerInfo;
struct VM;

enum : u32 {
  MUSICAL_COMM_HEAP = 4,
  MUSICAL_COMM_WORK_SIZE = 112,
  MUSICAL_COMM_OVL_FIRST = 210,
  MUSICAL_COMM_OVL_SECOND = 211,
  MUSICAL_MATCH_MODE = 9,
  MUSICAL_MATCH_MODE_SHORT = 10,
  MUSICAL_MATCH_CANCELLED = 12,
  MUSICAL_MATCH_CANCELLED_SHORT = 13,
  // The timing the editions 20 and 21 do not take part in.
  MUSICAL_TIMING_NEW_EDITIONS = 142,
  MUSICAL_PARTNERS = 4,
};

// What the infrared match application is handed: its own record, with
// the link's start data and the error mark it sets.
struct MusicalIrcMatchParam {
  IrcMatchCall call;
};

// The link work of one show. It starts with the show's link record: the
// running show (none before the show) and the communication (none until
// it has booted).
struct MusicalCommWork {
  MusicalLinkRecord link;
  CommEntryMenu *menu;
  MusicalIrcMatchParam match;
  u16 *result;
  u16 timing;
};
static_assert(sizeof(MusicalCommWork) <= MUSICAL_COMM_WORK_SIZE, "the musical link work");

MusicalCommWork *MusicalCommWork_Create(GameData *gd);
// Frees the work and clears the game data's pointer to it.
void MusicalCommWork_Free(GameData *gd, MusicalCommWork *work);
void MusicalCommWork_QuitComm(MusicalCommWork *work);

// TRUE when a partner's edition keeps the timing from being sent: the
// editions 20 and 21 take no part in timing 142.
BOOL MusicalComm_PartnersBlockTiming(PlayerInfo *const partners[MUSICAL_PARTNERS], u32 timing);

int ScriptNative_MusicalCommEndWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_MusicalLeaderMenuWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_MusicalSelectLeaderMenuWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_MusicalTimingWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_MusicalScriptRecvWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_MusicalCommBootWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_MusicalVosksRecvWait(VM *vm, FieldScriptEnv *env);
void MusicalIrcMatch_OnReturn(void *record);

// The show's call event: the show first, then the link is quit and its work freed.
struct MusicalCallEventWork {
  GameEvent *show;
  MusicalCommWork *work;
  u32 linked;
};
BOOL MusicalCallEvent_Callback(GameEvent *event, int *seq, void *work);
BOOL MusicalDressUpEvent_Callback(GameEvent *event, int *seq, void *work);
void MusicalShotHolder_Free(void *holder);

// ---- services of other units these commands call
// The participant chooser's arguments.
struct MusicalVoskSelectArgs {
  u16 *first;
  u16 *second;
  void *scriptWork;
};
GameEvent *EventMusicalVoskSelect_Create(GameSystem *system, void *args);
void MusComm_Boot(HeapID heap, GameSystem *system, GameCommSys *commSys, u32 value);
void MusComm_Quit(void *comm);
void MusComm_UpdateRole(void *comm);
void MusComm_SendTiming(void *comm, u32 timing);
BOOL MusComm_IsTimingReached(void *comm, u32 timing);
BOOL MusComm_IsScriptReceived(void *comm);
BOOL MusComm_AreAllVosksReceived(void *comm);
void *MusComm_GetNetInitData(GameData *gd);
void MusComm_RegisterCommands(void *comm);
void *GameCommSys_GetWork(GameCommSys *comm);
BOOL QJL_NetIsEnded(void);

} // namespace QZ_NS
