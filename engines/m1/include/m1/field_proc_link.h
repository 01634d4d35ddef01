// The field's application calls: one event closes the field, runs the
// party list, the bag, the save report and the other full-screen
// applications (one leading into the next without the field between
// them), reopens the field and hands its caller a verdict.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/key_cursor.h"

namespace QZ_NS {

// Runs full-screen applications from the field through a table with one row for each. A caller
// describes the call in a FieldAppCallRequest, and EventFieldAppCall_Create makes an event of it
// whose state lives in EventFieldAppCallWork. A row's builder makes the untyped param its process
// works on, and its reader turns that param into an answer code afterwards. When one application
// leads into another, the next builder also gets the previous row and param. The verdict goes back
// to the caller in the request.
struct Field;
struct GameData;
struct GameEvent;
struct GSYS;
struct PROC_FUNCTIONS;
struct FieldAppCallRequest;
struct EventFieldAppCallWork;

extern char field_proc_link_sFileName[32];

// Rows, answers and FIELD_APP_PARAM_HEAP share one unnamed enum, so the compiler can't catch one
// used for another: 4 is the save row, the chain answer and the heap constant.
enum : u32 {
  FIELD_APP_VOSKLIST = 0,
  FIELD_APP_VOSKZUV = 1,
  FIELD_APP_BAG = 2,
  FIELD_APP_TRAINER_CARD = 3,
  FIELD_APP_SAVE = 4,
  FIELD_APP_CONFIG = 5,
  FIELD_APP_VSTATUS = 6,
  FIELD_APP_TOWNMAP = 7,
  FIELD_APP_WIFINOTE = 8,
  FIELD_APP_MAIL = 9,
  FIELD_APP_EVOLUTION = 10,
  FIELD_APP_BATTLE_RECORDER = 11,
  // Also the length of PortFieldApp_answers. A new application would take 12 and move this to 13;
  // without that its answer would lie past the array's end.
  FIELD_APP_ROWS = 12,
  // A result reader's answers, and the verdicts a request carries back.
  FIELD_APP_BACK = 0,
  FIELD_APP_CLOSE = 1,
  FIELD_APP_FIELD_MOVE = 2,
  FIELD_APP_COMMON_EVENT = 3,
  FIELD_APP_CHAIN = 4,
  FIELD_APP_PARAM_HEAP = 4,
};

// The request arrives as a non-const pointer, so a callback can write to it as well as read it.
typedef BOOL (*FieldAppCallback)(void *data, FieldAppCallRequest *request);

// The event's work and FieldAppCallParam hold pointers to a request, not copies, so it has to
// outlive their use of it.
struct FieldAppCallRequest {
  GSYS *gsys;
  Field *field;  // the field reopened last
  GameEvent *caller;
  u32 application;
  // Signed, so that -1 stays distinct from sub-mode 0.
  s32 subMode;  // -1: none
  FieldAppCallback canRetry;
  FieldAppCallback canLeaveField;
  FieldAppCallback onAppEnd;
  void *callbackData;
  u32 verdict;
  u32 eventNumber;
  u32 partySlot;
  u32 destination[3];
  u32 spare;
};

// Bundles the callbacks with their data and request, so the functions that run them need just this
// one pointer.
struct FieldAppCallParam {
  FieldAppCallback canRetry;
  FieldAppCallback canLeaveField;
  FieldAppCallback onAppEnd;
  void *data;
  FieldAppCallRequest *request;
};

struct EventFieldAppCallWork {
  s16 heapId;
  u32 row;
  u32 previousRow;
  u32 nextRow;
  u32 result;
  GameEvent *event;
  FieldAppCallRequest *request;
  // Untyped because the layout depends on the application: a VoskListParam for row 0, a MailParam
  // for row 9. Cast it only by the row it was built for.
  void *param;
  FieldAppCallParam callbacks;
  // Held by value, so the full type must be defined before this struct; a forward declaration
  // isn't enough.
  PlayerActionPerms perms;
  // 4 words of 64 bits, 256 bits in all, the same size as the array in VoskListParam.
  u64 possibilities[4];
  u8 slot;
  u16 item;
  u32 extra;
  u32 chainMode;
  u32 fixedItem;
};

// What each application is handed and what it leaves; the field fills and
// reads these fields, the applications define the rest.
struct VoskListParam {
  GameData *gameData;
  void *party;
  void *bag;
  void *mailbox;
  void *zukan;
  u64 possibilities[4];
  u16 zone;
  u8 season;
  u8 mode;
  u8 slot;
  u8 tutor;
  u8 movePosition;
  u16 item;
  u16 move;
  u32 extra;
  u32 returnType;
};
struct VoskZuvParam {
  GameData *gameData;
  void *zukan;
  void *playerInfo;
  u32 startMode;
  u32 closed;
};
struct TrainerCardParam {
  GameData *gameData;
  u32 ownCard;
  s32 startOption;
  u32 endCode;
};
struct ConfigParam {
  GSYS *gsys;
  u32 endWord;
};
struct VStatusParam {
  GameData *gameData;
  void *trainer;
  void *party;
  u32 set;
  u32 nationalObtained;
  u32 count;
  u32 position;
  u32 pageKind;
  u32 mode;
  u16 move;
  u8 listFlag;
  u8 selectedMove;
  u32 endCode;
};
struct TownMapParam {
  u32 direct;
  GSYS *gsys;
  u16 zone;
  u16 escapeZone;
  u32 endCode;
  // Same three-word shape as the destination in FieldAppCallRequest.
  u32 destination[3];
};
struct WifiNoteParam {
  GameData *gameData;
  u32 endWord;
};
struct MailParam {
  GameData *gameData;
  u32 viewOnly;
  u32 slot;
  u16 item;
  u8 design;
  u8 written;
};
struct EvolutionDemoParam {
  GameData *gameData;
  void *party;
  u16 species;
  u8 slot;
  u8 kind;
  u32 one;
  u32 zero;
};
struct BattleRecorderParam {
  GameData *gameData;
  u32 endWord;
};

// previousRow is what tells which struct the untyped previous points to, so check it before
// casting.
typedef void *(*FieldAppBuilder)(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
typedef u32 (*FieldAppReader)(EventFieldAppCallWork *w, void *param);
// Returns nothing and gets no param, so its outcome has to travel through the work.
typedef void (*FieldAppDirectCall)(EventFieldAppCallWork *w, s32 subMode);
// Gets the param alone, without the work, so whatever it frees must be reachable from the param
// itself.
typedef void (*FieldAppRelease)(void *param);

// Save is the application with a direct function; the other eleven have a process, a builder and a
// reader.
struct FieldProcLinkRow {
  u32 overlay;
  const PROC_FUNCTIONS *process;
  FieldAppBuilder build;
  FieldAppReader read;
  FieldAppDirectCall direct;
  FieldAppRelease release;
};

GameEvent *EventFieldAppCall_Create(FieldAppCallRequest *request, HeapID heap);
// The step number is the caller's and comes by pointer, so progress lasts from one call to the
// next.
int EventFieldAppCall_Callback(GameEvent *event, int *state, void *work);
// Has to run before the three functions below, which get nothing but this struct.
void FieldAppCallParam_Init(FieldAppCallParam *param, FieldAppCallRequest *request);
BOOL FieldAppCallParam_CanRetry(FieldAppCallParam *param);
BOOL FieldAppCallParam_RunCallback1(FieldAppCallParam *param);
BOOL FieldAppCallParam_RunCallback2(FieldAppCallParam *param);
u32 FieldAppCall_GetBagMode(GSYS *gsys);
void FieldProcLink_FreeParam(void *param);

void *FieldAppCall_CreateVoskListParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetVoskListResult(EventFieldAppCallWork *w, void *param);
void *FieldAppCall_CreateVoskzuvParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetVoskzuvResult(EventFieldAppCallWork *w, void *param);
void *FieldAppCall_CreateBagParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetBagResult(EventFieldAppCallWork *w, void *param);
void *FieldAppCall_CreateTrainerCardParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetTrainerCardResult(EventFieldAppCallWork *w, void *param);
void FieldAppCall_CallSave(EventFieldAppCallWork *w, s32 subMode);
void *FieldAppCall_CreateConfigParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetConfigResult(EventFieldAppCallWork *w, void *param);
void *FieldAppCall_CreateVStatusParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetVStatusResult(EventFieldAppCallWork *w, void *param);
void *FieldAppCall_CreateTownMapParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetTownMapResult(EventFieldAppCallWork *w, void *param);
void *FieldAppCall_CreateWifiNoteParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetWifiNoteResult(EventFieldAppCallWork *w, void *param);
void *FieldAppCall_CreateMailParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetMailResult(EventFieldAppCallWork *w, void *param);
// Has the FieldAppRelease signature, as FieldProcLink_FreeParam does, so either fits a row's
// release field.
void FieldAppCall_FreeMailParam(void *param);
void *FieldAppCall_CreateEvolutionDemoParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetEvolutionDemoResult(EventFieldAppCallWork *w, void *param);
void *FieldAppCall_CreateBattleRecorderParam(EventFieldAppCallWork *w, s32 subMode, u32 previousRow, void *previous);
u32 FieldAppCall_GetBattleRecorderResult(EventFieldAppCallWork *w, void *param);

// The answer each application's stand-in ends with, by row (a case chooses).
extern u32 PortFieldApp_answers[FIELD_APP_ROWS];

// The applications' processes.
extern PROC_FUNCTIONS VOSKLIST_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOSKZUV_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BAG_PROC_FUNCTIONS;
extern PROC_FUNCTIONS TRCARD_SYS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS CONFIG_PANEL_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VSTATUS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS TOWNMAP_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIFINOTE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MAILSYS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_MAIN_PROC_FUNCTIONS;

// What the field's moves and the mail give the calls.
void PlayerActionPerms_Create(PlayerActionPerms *perms, GSYS *gsys, Field *field);
BOOL MailTool_IsWritten(void *param);
void *MailTool_CreateWriteParam(GameData *gd, u32 kind, u8 item, u32 design, HeapID heap);
void *MailTool_CreateItemViewParam(GameData *gd, u32 design, HeapID heap);
void *MailTool_CreateVoskelViewParam(GameData *gd, void *party, u32 slot, HeapID heap);
void MailTool_GiveMail(void *param, void *party, u32 slot);
void MailTool_FreeParam(void *param);

} // namespace QZ_NS
