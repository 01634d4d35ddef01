// The battle subway's events (member choice, battles, the linked battle,
// the opponents' and leaders' balloons, the records screen), the
// creature selections the scripts start, and the world tournament's
// screens and battle.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/btl_rule_lists.h"  // VOSK_SELECT_NONE: the party list's "no slot"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/subway_save.h"
#include "m2/vosk_list.h"

namespace QZ_NS {

// Declares the events and process functions of the battle subway, the script-started creature
// selections and the tournament screens. Creators return a GameEvent for the caller to run;
// callbacks advance through the step in seq, and processes are described by PROC_FUNCTIONS tables
// with a parameter struct. The linked battle is layered: one event around it, another that runs
// the process, and the process itself with Init, Main and Exit. Many parameters are untyped, so
// the caller must pass the record that the creator expects.
struct BSubwayScrWork;
struct BtlSetup;
struct Field;
struct FieldCamera;
struct GameData;
struct GameEvent;
struct GameSystem;
struct MsgBGPrinter;
struct TalkMsgWinSlot;
struct QJL_StrBuf;
struct VoskListParam;
struct VStatusParam;
struct ZalnSystem;

enum : u32 {
  BSUBWAY_EVENT_HEAP = 4,
  BSUBWAY_LIST_MODE = 22,
  BSUBWAY_MSG_CHARS = 768,
  BSUBWAY_MSG_FILE = 376,
  // Valid message numbers are 0 to 941; BSUBWAY_SENTENCE_NONE lies outside them and must be tested
  // for before a lookup.
  BSUBWAY_MSG_COUNT = 942,
  BSUBWAY_SENTENCE_NONE = 0xFFFF,
  BSUBWAY_LEADER_SENTENCE_AT = 24,
  BSUBWAY_RECORDS_OVERLAY = 141,
  BSUBWAY_SE_NEXT = 1351,
  BSUBWAY_COMM_ENCEFF = 9,
  // The same heap number as BSUBWAY_EVENT_HEAP, so the selections and the subway events draw on
  // one heap.
  VOSK_SELECT_HEAP = 4,
  VSTATUS_OVERLAY = 207,
  ZALN_LIST_OVERLAY = 320,
  ZALN_RECORD_OVERLAY = 326,
  ZALN_LIST_SOUND_PLAYER = 2,
  ZALN_LIST_VOLUME_LOW = 63,
  ZALN_LIST_VOLUME_FULL = 127,
};

// The parameter the linked battle's process runs with.
struct BSubwayCommBattleParam {
  GameData *gameData;
  BtlSetup *setup;
  void *extra;
};

// The records screen's parameter.
struct BSubwayRecordsParam {
  GameData *gameData;
  u32 leaderRank;
  u32 leaderRoom;
};

// A balloon over a subway actor.
struct BSubwayMsgWork {
  GameSystem *system;
  // A copy of the position, so it lasts as long as the event's work and not just for the creating
  // call.
  VEC_Vec pos;
  TalkMsgWinSlot *talk;
  u32 actorId;
  QJL_StrBuf *text;
};

GameEvent *EventBSubwayVoskSelect_Create(BSubwayScrWork *work, GameSystem *system, u32 ownParty);
GameEvent *EventBSubwayBattle_Create(BSubwayScrWork *work, GameSystem *system, Field *field);
GameEvent *EventBSubwayCommBattle_CreateFromScrWork(BSubwayScrWork *work, GameSystem *system, Field *field);
// Takes the set-up and extra data directly; the variant above takes the subway's script work
// instead.
GameEvent *EventBSubwayCommBattle_Create(GameSystem *system, Field *field, BtlSetup *setup, void *extra);
BOOL EventBSubwayCommBattle_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventBSubwayCommBattleProc_Create(GameSystem *system, BtlSetup *setup, void *extra);
GameEvent *EventBSubwayTrainerMsg_Create(BSubwayScrWork *work, GameSystem *system, u32 index, u32 actorId, u32 kind);
GameEvent *EventBSubwayLeaderMsg_Create(GameSystem *system, u32 index, u32 actorId);
GameEvent *EventBSubwayRecords_Create(GameSystem *system);
BOOL EventBSubwayRecords_Callback(GameEvent *event, int *seq, void *work);
// The party is untyped, so the compiler can't catch a wrong pointer; pos should name a member
// within count.
void InitSummaryParam(VStatusParam *status, void *party, GameData *gd, u32 page, u32 count, u32 pos, s32 national);

int BSubwayCommBattleProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BSubwayCommBattleProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BSubwayCommBattleProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
// Ties the three functions above together, so their signatures must keep to what PROC_FUNCTIONS
// expects.
extern PROC_FUNCTIONS BSUBWAY_COMM_BATTLE_PROC_FUNCTIONS;

// The selections; the request is the script command's record.
GameEvent *EventVoskSelect_Create(GameSystem *system, void *request);
GameEvent *EventMoveTutorVoskSelect_Create(GameSystem *system, void *request);
GameEvent *EventMusicalVoskSelect_Create(GameSystem *system, void *request);
GameEvent *EventVoskMoveReplace_Create(GameSystem *system, void *request);
BOOL EventVoskSelect_Callback(GameEvent *event, int *seq, void *work);
BOOL EventVoskMoveReplace_Callback(GameEvent *event, int *seq, void *work);

GameEvent *EventZalnVoskSelect_Create(GameSystem *system, void *zaln);
GameEvent *EventZalnList_Create(GameSystem *system, void *setup);
GameEvent *EventZalnBattle_Create(GameSystem *system, void *zaln);
GameEvent *EventZalnWinRecord_Create(GameSystem *system, void *param);
GameEvent *EventZalnDownload_Create(GameSystem *system, void *param);

// ---- services of other units these events call
extern PROC_FUNCTIONS BSUBWAY_RECORDS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS ZALN_LIST_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIN_RECORD_PROC_FUNCTIONS;
extern PROC_FUNCTIONS T_DOWNLOAD_PROC_FUNCTIONS;
// Prepares the list's parameter before the screen opens; ZalnMakeMatch_ReadPick takes the same
// list afterwards, so it must still exist then.
void ZalnMakeMatch_SetupVoskList(ZalnSystem *system, GameData *gd, VoskListParam *list);
void ZalnMakeMatch_SetupVStatus(ZalnSystem *system, GameData *gd, VStatusParam *status);
void ZalnMakeMatch_ReadPick(ZalnSystem *system, VoskListParam *list);
BtlSetup *ZalnBattle_SetupBattle(ZalnSystem *system, GameSystem *gameSystem);
// Needs the set-up that ZalnBattle_SetupBattle returned, so call it before ZalnBattle_FreeBattle.
void ZalnBattle_EndBattle(ZalnSystem *system, GameData *gd, BtlSetup *setup);
void ZalnBattle_FreeBattle(ZalnSystem *system, BtlSetup *setup);
void ZalnSetup_Free(void *setup);
// The win record and download parameters have their own free functions; as both are void pointers,
// a mix-up would compile without a warning.
void ZalnSetup_FreeWinRecordParam(void *param);
void ZalnSetup_FreeDownloadParam(void *param);

} // namespace QZ_NS
