// The battle view core: the one object through which the player's client
// shows the battle and asks for decisions. It owns the upper screen's control
// unit and the lower screen's controller, runs the numbered view commands and
// the selections in its main procedure slot and the multi-step displays in its
// sub-procedure slot, and keeps the records the sub-screens fill.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/b_plist.h"

namespace QZ_NS {

struct BtlMainWork;
struct BattleClient;
struct VoskCon;
struct VoskParty;
struct VoskSelect;
struct BattleVren;
struct BattleParty;
struct GameData;
struct BagSaveData;
struct BagCursor;
struct PaletteFade;
struct QJL_StrBuf;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCBMgr;
struct QJL_TCBExMgr;
struct BtlvEffectSetup;
struct BtlvScu;
struct BtlvScd;
struct BtlvCore;

enum : u32 {
  BTLV_WORK_SIZE = 128,
  BTLV_MSG_CHARS = 768,
  BTLV_TASKS = 64,
  BTLV_STR_ARGS = 9,
  BTLV_STR_WAIT_DEFAULT = 80,
  BTLV_CMD_ROWS = 2,
  BTLV_CHOICE_STRINGS = 4,
  BTLV_YESNO_CHARS = 32,
  BTLV_MULTI_DAMAGE_MAX = 6,
  BTLV_ROTATION_SLOTS = 3,
  BTLV_PARTY_RESULTS = 3,
  BTLV_PARTY_SLOTS = 6,
  BTLV_BAG_POCKETS = 4,
  BTLV_REC_PARAMS = 4,
};

// The idle view command; the client's requests (battle start 0, capture
// demo 1) are named beside the client.
enum : u32 { VC_NONE = 4 };

// String kinds of a message description (its low 4 bits of kind and count).
enum : u8 {
  BTLV_STR_NONE = 0,
  BTLV_STR_STD = 1,
  BTLV_STR_SET = 2,
  BTLV_STR_UI = 3,
  BTLV_STR_MOVE = 4,
  BTLV_STR_LEARN = 5,
  BTLV_STR_YESNO = 6,
  BTLV_STR_TRAINER = 7,
  BTLV_STR_MOVIE_SCRIPT = 8,
  BTLV_STR_MOVIE = 9,
};

// Steps of a running sub-screen; 0 none.
enum : u8 { BTLV_SUBAPP_NONE = 0 };

// A main procedure (view command or selection): (core, its step, the work area).
typedef BOOL (*BtlvMainProc)(BtlvCore *core, s32 *seq, void *work);
// A pre-step or sub-procedure (multi-step display): (its step, its argument).
typedef BOOL (*BtlvSubProc)(s32 *seq, void *arg);

// One message as a caller describes it before the core prints it.
struct Btlv_StringParam {
  u16 id;
  u8 wait;          // frames the finished message stays
  u8 kindAndCount;  // low 4 bits the kind, high 4 bits the argument count
  s32 args[BTLV_STR_ARGS];
};

// ---- the sub-screens' parameter records (members of the core)

struct BtlvBagParam {
  BagSaveData *bag;
  QJL_Font *font;
  u32 mode;  // 2 the capture demo
  HeapID heap;
  const u8 *shooterSettings;
  u8 shooterEnergy;
  u8 shooterCostSpent;
  u16 selectedItem;  // 0 until an item is chosen
  u8 itemCost;
  u8 finished;
  BagCursor *cursor;
  u32 quitRequest;
  u8 screenKind;
  u8 wildBattle;
  u8 pocket;  // of the chosen item
  u8 *keyCursorFlag;
  s16 pocketCursor[BTLV_BAG_POCKETS];
  s16 pocketScroll[BTLV_BAG_POCKETS];
  u8 notComm;
  u32 immediateEnd;  // set by the caller: the bag ends in this frame
};

// The battle party list's request and result record.
typedef BPlistSetup BtlvPartyListParam;


// The film battle's scenario screen's record: the core fills it, the screen
// sets finished as the last act of its teardown.
struct BScenarioParam {
  QJL_Font *font;  // the battle's; all text but the script title and page numbers
  HeapID heap;
  u8 finished;
  VoskParty *party;  // client 1's: the co-star's cast
  u32 movieNumber;   // the studio's movie id, low 8 bits
  s32 currentLine;   // the film's turn, 1-based: the script line acted now
  s32 closeRequest;  // 1: end at the next page step
  s32 forcedEnd;     // 1: end at once
};
typedef BScenarioParam BtlvScenarioParam;

// The film battle's choice screen's record: two to four lines to pick from;
// the pick goes through result at teardown.
struct BChoiceParam {
  QJL_Font *font;
  HeapID heap;
  u8 finished;
  s32 count;
  QJL_StrBuf *texts[BTLV_CHOICE_STRINGS];
  s32 *result;
  s32 forcedEnd;  // 1: end at once with choice 0
};
typedef BChoiceParam BtlvChoiceParam;

// The recorder screen's parameters.
struct BtlvRecorderParam {
  u32 chapter;
  u32 chapterShown;
  u32 chapterCount;
  u32 messageKind;
};
static_assert(sizeof(BtlvRecorderParam) == BTLV_REC_PARAMS * sizeof(u32), "four words");

// ---- records laid at the start of the work area (one in use at a time)

struct BtlvDamageWork {
  s16 move;
  u8 effectiveness;
  u8 pos;  // battle position
};

struct BtlvMultiDamageWork {
  u8 pos[BTLV_MULTI_DAMAGE_MAX];
  u8 count;
  u16 step;
  s32 effectiveness;
  s32 move;
};

struct BtlvSwitchInWork {
  u8 pos;
  u8 clientId;
  u8 partyIndex;
  u8 vrenId;
};

struct BtlvSwapWork {
  u8 clientId;
  u8 posIndexA;
  u8 posIndexB;
  u8 viewA;
  u8 viewB;
  u8 battleA;
  u8 battleB;
};

struct BtlvRotationWork {
  u8 clientId;
  u8 direction;
  u8 view[BTLV_ROTATION_SLOTS];
  u8 battle[BTLV_ROTATION_SLOTS];
};

struct BtlvYesNoWork {
  QJL_StrBuf *labels[2];  // BTLV_YESNO_CHARS each
  u32 canCancel;
};

// The capture demo's record.
struct BtlvCaptureDemoWork {
  QJL_MsgData *messages;
  u32 counter;
  u8 keyCursorFlag;
};

static_assert(sizeof(BtlvDamageWork) <= BTLV_WORK_SIZE, "the damage record fits the work area");
static_assert(sizeof(BtlvMultiDamageWork) <= BTLV_WORK_SIZE, "the multi-damage record fits the work area");
static_assert(sizeof(BtlvSwitchInWork) <= BTLV_WORK_SIZE, "the switch-in record fits the work area");
static_assert(sizeof(BtlvSwapWork) <= BTLV_WORK_SIZE, "the swap record fits the work area");
static_assert(sizeof(BtlvRotationWork) <= BTLV_WORK_SIZE, "the rotation record fits the work area");
static_assert(sizeof(BtlvYesNoWork) <= BTLV_WORK_SIZE, "the question record fits the work area");
static_assert(sizeof(BtlvCaptureDemoWork) <= BTLV_WORK_SIZE, "the demo record fits the work area");

// ---- the core

struct BtlvCore {
  BtlMainWork *mainModule;
  BattleClient *client;
  VoskCon *container;
  u8 clientId;
  u32 command;  // VC_NONE when none runs
  BtlvMainProc mainProc;
  s32 mainSeq;
  BtlvSubProc preProc;
  BtlvSubProc subProc;
  void *subArg;
  s32 subSeq;
  alignas(8) u8 work[BTLV_WORK_SIZE];
  QJL_StrBuf *msg;  // BTLV_MSG_CHARS
  QJL_Font *largeFont;
  QJL_Font *smallFont;
  u32 *actionRecord;
  BattleVren *selectingVren;
  u32 selectingVrenId;
  u32 selectResult;
  BtlvBagParam bagParam;
  BtlvPartyListParam partyListParam;
  BtlvScenarioParam scenarioParam;
  BtlvChoiceParam choiceParam;
  VoskSelect *vrenSelect;
  BtlvRecorderParam recorder;
  BattleParty *rotationParty;
  u8 subAppState;
  u8 selectArg;
  QJL_TCBExMgr *tasks;
  BtlvScu *scu;
  BtlvScd *scd;
  HeapID heap;
};

// The work area's start; the size names the caller's record and is compared with nothing.
void *BtlvCore_GetWork(BtlvCore *core, u32 size);

// A record laid at the start of the work area: one that does not fit, or
// needs a stricter alignment, is refused where it is asked for.
template <class Record> Record *BtlvCore_GetWorkAs(BtlvCore *core) {
  static_assert(sizeof(Record) <= BTLV_WORK_SIZE, "a view record passes the work area");
  static_assert(alignof(Record) <= 8, "a view record needs a stricter alignment than the work area's");
  return static_cast<Record *>(BtlvCore_GetWork(core, sizeof(Record)));
}

// ---- the system, set up once by the battle process
void BtlvCore_InitSystem(HeapID heap);
void BtlvCore_ExitSystem(void);
void BtlvCore_InitGraphics(HeapID heap);
void BtlvCore_ExitGraphics(void);
void BtlvCore_ResetGraphics(HeapID heap);

// ---- the object
BtlvCore *BtlvCore_Create(BtlMainWork *work, BattleClient *client, VoskCon *container, BOOL competitor, HeapID heap);
void BtlvCore_Delete(BtlvCore *core);
void BtlvCore_Update(BtlvCore *core);
void BtlvCore_StartCommand(BtlvCore *core, u32 command);
BOOL BtlvCore_WaitCommand(BtlvCore *core);
BattleVren *BtlvCore_GetVrenAtViewPos(BtlvCore *core, u32 viewPos);

// ---- the view commands
BOOL BtlvCore_CmdBattleStart(BtlvCore *core, s32 *seq, void *work);
BOOL BtlvCore_CmdCaptureDemo(BtlvCore *core, s32 *seq, void *work);

// ---- message descriptions
void Btlv_StringParam_Setup(Btlv_StringParam *param, u8 kind, u16 id);
void Btlv_StringParam_AddArg(Btlv_StringParam *param, s32 value);
void Btlv_StringParam_SetWait(Btlv_StringParam *param, u8 wait);
u32 Btlv_StringParam_GetKind(const Btlv_StringParam *param);
u32 Btlv_StringParam_GetArgCount(const Btlv_StringParam *param);
void BtlvCore_MakeString(const Btlv_StringParam *param, QJL_StrBuf *out);
// True once, on the poll after the message's last page finished printing.
BOOL BtlvCore_IsMsgJustDone(BtlvCore *core);

// ---- procedure slots (the view operations build on them)
void BtlvCore_SetMainProc(BtlvCore *core, BtlvMainProc proc);
void BtlvCore_ClearMainProc(BtlvCore *core);
BOOL BtlvCore_RunMainProc(BtlvCore *core);
void BtlvCore_SetPreProc(BtlvCore *core, BtlvSubProc proc);
void BtlvCore_SetSubProc(BtlvCore *core, BtlvSubProc proc);
BOOL BtlvCore_RunSubProc(BtlvCore *core);

// ---- accessors
BtlMainWork *BtlvCore_GetMainModule(const BtlvCore *core);
BattleClient *BtlvCore_GetClient(const BtlvCore *core);
VoskCon *BtlvCore_GetContainer(const BtlvCore *core);
u8 BtlvCore_GetClientId(const BtlvCore *core);
u32 BtlvCore_GetCommand(const BtlvCore *core);
QJL_StrBuf *BtlvCore_GetMsgStr(BtlvCore *core);
QJL_Font *BtlvCore_GetLargeFont(BtlvCore *core);
QJL_Font *BtlvCore_GetSmallFont(BtlvCore *core);
QJL_TCBExMgr *BtlvCore_GetTaskManager(BtlvCore *core);
BtlvScu *BtlvCore_GetScu(BtlvCore *core);
BtlvScd *BtlvCore_GetScd(BtlvCore *core);
HeapID BtlvCore_GetHeapID(const BtlvCore *core);

// ---- the pilot's probe: the V-blank of the latest command-selection poll;
// the open bag's state
void BtlvCore_ProbeCommandPoll(void);
void BtlvCore_ProbeBag(const BtlvCore *core);

// ---- what the core asks of the client's playback
BOOL BattleClient_IsRecPlay(const BattleClient *client);
u32 BattleClient_GetRecMaxChapter(const BattleClient *client);

// ---- what the core asks of the lower screen's controller
BtlvScd *BtlvScd_Create(BtlvCore *core, BtlMainWork *work, VoskCon *container, QJL_Font *font, BattleClient *client,
                        BOOL competitor, HeapID heap);
void BtlvScd_Delete(BtlvScd *scd);
void BtlvScd_CreateInput(BtlvScd *scd);
u8 *BtlvScd_GetKeyCursorFlag(BtlvScd *scd);
void BtlvScd_ShowRecorderScreen(BtlvScd *scd, BtlvRecorderParam *recorder);
void BtlvScd_StartCommandDemo(BtlvScd *scd, BattleVren *vren, u32 argument, u32 *action);
void BtlvScd_StartMoveDemo(BtlvScd *scd, BattleVren *vren, u32 *action);
u32 BtlvScd_GetCommandResult(BtlvScd *scd);
void BtlvScd_ResetScreen(BtlvScd *scd);
BOOL BtlvScd_IsIdle(BtlvScd *scd);

// ---- what the core asks of the effect system
BtlvEffectSetup *BtlvEffect_CreateSetup(BtlMainWork *work, BtlvScu *scu, HeapID heap);
void BtlvCore_Init3D(HeapID heap);
void BtlvEffect_Init(BtlvEffectSetup *setup, QJL_Font *font, HeapID heap);
void BtlvEffect_Exit(void);
void BtlvEffect_Main(void);
void BtlvEffect_StartBallThrow(u32 viewPos, u16 ball, u32 shakes, BOOL caught, BOOL critical);
void BtlvEffect_Resume(void);

// ---- what the capture demo asks of the bag's operations
void BattleClientCmd_StartItemSelect(BtlvCore *core, u32 bagMode, u32 shooterEnergy, u32 shooterSpent,
                                     BOOL firstVren, BOOL greyBalls);
BOOL BtlvCore_WaitItemSelect(BtlvCore *core);

} // namespace QZ_NS
