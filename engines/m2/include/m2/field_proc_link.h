// The application-call event: leaves the field once, runs a chain of
// applications (party list, bag, status, mail and the others) on the game
// system's process manager, each one's parameter built from the previous
// one's results, and reopens the field with one outcome for its caller.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/game_system.h"
#include "m2/play_time.h"
#include "m2/vstatus.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Declares the request, the working state and the table behind a chain of applications. The caller
// fills a FieldProcLinkParam and gets an event; the event's work tracks the current, previous and
// next application and uses the table entry of the current one to build its parameter, read its
// result and release it. The result either leads to another application or is converted to the
// outcome that the caller reads back from its request, which must therefore outlive the event.
struct VoskParty;
struct PartyVsk;

enum : s32 {
  FPL_APP_VOSK_LIST = 0,
  FPL_APP_VOSKZUV = 1,
  FPL_APP_BAG = 2,
  FPL_APP_TRAINER_CARD = 3,
  FPL_APP_SAVE = 4,
  FPL_APP_CONFIG = 5,
  FPL_APP_INF_DUNGEON_RETIRE = 6,
  FPL_APP_VSTATUS = 7,
  FPL_APP_TOWNMAP = 8,
  FPL_APP_WIFI_NOTE = 9,
  FPL_APP_MAIL = 10,
  FPL_APP_EVOLUTION_DEMO = 11,
  FPL_APP_BATTLE_RECORDER = 12,
  FPL_APP_VOCARIND = 13,
  FPL_APP_MEDALBOX = 14,
  // Not an application but the length of FIELD_PROC_LINK_LIST, 15 for indices 0 to 14. A new
  // application goes before it and needs a table entry at the same index.
  FPL_APP_COUNT = 15,

  // Outcomes and application results.
  FPL_RESULT_BACK_TO_MENU = 0,
  FPL_RESULT_CLOSE_MENU = 1,
  FPL_RESULT_FIELD_MOVE = 2,
  FPL_RESULT_COMMON_EVENT = 3,
  // Asks for a further application, so the field stays closed between the two.
  FPL_RESULT_NEXT_APP = 4,
  FPL_RESULT_SCRIPT = 5,

  FPL_APP_HEAP = 4,
  FPL_OVL_MAIL_BUILD = 215,
  FPL_RECORD_FLIGHTS = 42,
};

struct FieldProcLinkParam;
typedef BOOL (*FieldProcLinkCallback)(FieldProcLinkParam *request, void *userData);

struct FieldProcLinkParam {
  GameSystem *system;
  Field *field;
  GameEvent *caller;
  s32 lowerScreenMode;
  s32 firstApp;
  s32 argument;
  FieldProcLinkCallback canRetry;
  FieldProcLinkCallback canLeave;
  FieldProcLinkCallback onEnd;
  void *userData;
  s32 outcome;
  s32 outcomeValue;
  s32 partyPos;
  s32 moveArgs[4];
};
// With 8-byte pointers, three pointers and three s32 end at 36 and pad to 40. Four more pointers
// reach 72, three s32 reach 84, and moveArgs ends at 100, padded to 104.
static_assert(sizeof(FieldProcLinkParam) == 104 && offsetof(FieldProcLinkParam, canRetry) == 40 &&
                  offsetof(FieldProcLinkParam, outcome) == 72 && offsetof(FieldProcLinkParam, moveArgs) == 84,
              "the application-call request");

struct FieldAppCallParam {
  FieldProcLinkCallback canRetry;
  FieldProcLinkCallback canLeave;
  FieldProcLinkCallback onEnd;
  void *userData;
  // Kept because a callback takes the request as its first argument.
  FieldProcLinkParam *request;
};
static_assert(sizeof(FieldAppCallParam) == 40, "the callbacks of a request");

struct FieldProcLinkWork {
  s32 heapId;
  s32 app;
  s32 prevApp;
  s32 nextApp;
  s32 result;
  GameEvent *event;
  FieldProcLinkParam *request;
  void *param;
  FieldAppCallParam callbacks;
  u8 perms[32];
  u8 fieldMoves[32];
  u16 partyPos;
  u16 item;
  u16 secondValue;
  s32 chainMode;
  s32 formItem;
};
// The callbacks start at 48 and take 40 bytes, which puts perms at 88. Two 32-byte arrays reach
// 152, three u16 end at 158, and chainMode is aligned up to 160.
static_assert(sizeof(FieldProcLinkWork) <= 176 && offsetof(FieldProcLinkWork, callbacks) == 48 &&
                  offsetof(FieldProcLinkWork, perms) == 88 && offsetof(FieldProcLinkWork, partyPos) == 152 &&
                  offsetof(FieldProcLinkWork, chainMode) == 160,
              "the application-call work");

// The previous parameter is an input here, so it must not be released until the next one has been
// built from it.
typedef void *(*FieldProcLinkBuilder)(FieldProcLinkWork *work, s32 argument, s32 prevApp, void *prevParam);
typedef s32 (*FieldProcLinkReader)(FieldProcLinkWork *work, void *param);
typedef void (*FieldProcLinkAction)(FieldProcLinkWork *work, s32 argument);
typedef void (*FieldProcLinkRelease)(void *param);

// One row per application, found by its FPL_APP_ index. The order of the rows must follow that
// enum.
struct FieldProcLinkEntry {
  const PROC_FUNCTIONS *funcs;
  FieldProcLinkBuilder build;
  FieldProcLinkReader read;
  FieldProcLinkAction action;
  FieldProcLinkRelease release;
};


// Options, Wi-Fi notes, medal box and battle recorder: the owner and the end value.
struct SmallAppParam {
  void *owner;
  s32 endValue;
  s32 pad[3];
};
// An 8-byte pointer, a 4-byte end value and 12 bytes of padding make 24.
static_assert(sizeof(SmallAppParam) == 24, "the small applications' parameter");

extern FieldProcLinkEntry FIELD_PROC_LINK_LIST[FPL_APP_COUNT];

GameEvent *EventFieldAppCall_Create(FieldProcLinkParam *request, HeapID heap);
BOOL EventFieldAppCall_Callback(GameEvent *event, int *seq, void *work);
void EventFieldAppCall_ConvAppResultToEventType(s32 result, s32 *outcome);
void FieldAppCallParam_Init(FieldAppCallParam *param, FieldProcLinkParam *request);
BOOL FieldAppCallParam_CanRetry(FieldAppCallParam *param);
BOOL FieldAppCallParam_RunCallback1(FieldAppCallParam *param);
BOOL FieldAppCallParam_RunCallback2(FieldAppCallParam *param);
void FieldAppCall_ClearBagFreeSpaceFilter(FieldProcLinkWork *work);
u32 FieldAppCall_GetBagMode(GameSystem *system);
// The event runs after this call has returned, so the result pointer must stay valid until the
// event ends.
GameEvent *EventSave_Create(GameSystem *system, Field *field, HeapID heap, void *printer, s32 lowerScreenMode,
                            s32 *result);
BOOL EventSave_Callback(GameEvent *event, int *seq, void *work);
void FieldProcLink_FreeParam(void *param);

// ---- services of other units the chain calls
void *Field_GetMessagePrinter(Field *field);
GameEvent *InfDungeonRetire_CreateEvent(GameSystem *system, Field *field, s32 lowerScreenMode, s32 *result);
void FieldG2D_SetLCDConfig(void);
void FieldG2D_Prepare3DSurface(Field *field);

void *TrainerCardParam_Create(GameData *gd, HeapID heap, BOOL full);
void TrainerCardParam_SetStart(void *cardParam, s32 start);
s32 TrainerCardParam_GetEndValue(void *cardParam);
void FieldAppCall_FreeMailParam(void *mailParam);
// Matches the FieldProcLinkBuilder signature, so it can serve as the build function of a table
// row.
void *script_evo(FieldProcLinkWork *work, s32 argument, s32 prevApp, void *prevParam);

extern PROC_FUNCTIONS VOSKZUV_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BAG_PROC_FUNCTIONS;
extern PROC_FUNCTIONS TRCARD_SYS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS CONFIG_PANEL_PROC_FUNCTIONS;
extern PROC_FUNCTIONS TOWNMAP_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIFI_NOTE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MAILSYS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOCARIND_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MEDALBOX_PROC_FUNCTIONS;

} // namespace QZ_NS
