// Download play, the parent side: the multiboot control over the SDK's
// library, the link protocol with the booted child program, the message
// windows, the parent's batches and results, and the key data transfer.
#pragma once
#include "base/qz_types.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "mb/mb.h"
#include "m2/heap.h"

namespace QZ_NS {

// Lets this machine send a program to other handhelds by wireless and then exchange data with the
// program once it runs. The MBP_ functions wrap the multiboot library, from MBP_Init and MBP_Start
// to the reboot of the children. After that MBComm carries the link: its receive functions take in
// what the child sends, and its getters are polled for it. MBDataConv and MBParentWork each point
// to an MBComm and drive it step by step, the first for key data and the second for the batches,
// with MBUtilMsg showing the messages.
struct GameData;
struct TrainerGameInfo;
struct PROC_FUNCTIONS;

// ---------------------------------------------------------------- multiboot control

enum : u16 {
  // The value 3 has no name here, so the states are not a run of consecutive numbers.
  MBP_STATE_NONE = 0,
  MBP_STATE_INIT = 1,
  MBP_STATE_ENTRY = 2,
  MBP_STATE_REBOOTING = 4,
  MBP_STATE_REBOOTED = 5,
  MBP_STATE_CANCEL = 6,
  MBP_STATE_ERROR = 7,
};

struct MBParentControl {
  u16 state;
  u16 connected, requested, entered, downloading, bootable, rebooting;
  u16 reserved;
  u32 started;
};

// One entry is 30 bytes: the 6-byte address and the 2-byte id leave 22 for the library's user
// record.
struct MBChildInfo {
  MbUserInfo user;
  u8 mac[6];
  u16 id;
};
static_assert(sizeof(MBChildInfo) == 30, "one child's entry");

// The registration handed to the library: program path, title, description,
// icon paths, group id, player count, the rest zero.
using MBProgramEntry = MbGameRegistry;
// The type is the library's own, so its layout is fixed from outside; fields of ours cannot be
// added to it.
static_assert(sizeof(MBProgramEntry) == 80, "the program entry");

enum : u32 { MBP_GGID = 0x1380, MBP_WORK_SIZE = 0xC000, MBP_SEGMENT_SIZE = 0x10000 };

void MBP_Init(HeapID heap, u32 ggid, u32 tgid);
void MBP_Start(const MBProgramEntry *entry, u16 channel);
u16 MBP_GetState(void);
u32 MBP_IsStarted(void);
BOOL MBP_IsBootableAll(void);
void MBP_StartRebootAll(void);
void MBP_Cancel(void);
void MBP_FreeBuffers(void);
BOOL MBP_RegistFile(const MBProgramEntry *entry);
// Has the shape of a library callback: the child's aid, the event and an argument. Code elsewhere
// learns of progress by polling MBP_GetState and MBP_GetChildState.
void MBP_ParentStateCallback(u16 aid, u32 event, void *arg);
u32 MBP_GetChildState(u16 aid);
void MBP_DisconnectChild(u16 aid);
const MBChildInfo *MBP_GetChildInfo(void);

// ---------------------------------------------------------------- link protocol

enum : u32 {
  // The four command numbers are consecutive from 1024, so a command less 1024 is an index from 0
  // to 3. A further command has to raise MBCOMM_COMMANDS as well.
  MBCOMM_CMD_PACKET = 1024,
  MBCOMM_CMD_PARENT_INFO = 1025,
  MBCOMM_CMD_VOSKEL = 1026,
  MBCOMM_CMD_DATA = 1027,
  MBCOMM_COMMANDS = 4,
  MBCOMM_PACKET_SIZE = 8,
  MBCOMM_PARENT_INFO_SIZE = 8,
  MBCOMM_VOSKEL_MAX = 6,
  MBCOMM_VSK_SIZE = 136,
  // Room for 4 bytes and six records of 136: 4 + 6 * 136 = 820 bytes. The size is that of a full
  // message, whatever number of records is in use.
  MBCOMM_VOSKEL_SIZE = 4 + MBCOMM_VOSKEL_MAX * MBCOMM_VSK_SIZE,
  MBCOMM_DATA_SIZE = 1280,
  MBCOMM_LAST_CODE = 22,
};

// The child program's announced states.
enum : u32 {
  // These numbers come from the program running on the child, so both sides must agree on them; 7
  // has no name here.
  MBCHILD_READY = 2,
  MBCHILD_FILE_RECEIVED = 3,
  MBCHILD_SENDING = 4,
  MBCHILD_SENT = 5,
  MBCHILD_SAVE_READY = 6,
  MBCHILD_END_EMPTY = 8,
  MBCHILD_END_BATCH = 9,
  MBCHILD_ABORT = 10,
  MBCHILD_FAIL_MENU = 11,
  MBCHILD_FAIL_DATA = 12,
  MBCHILD_CANCEL_FIRST = 13,
};

struct MBComm {
  u16 heapId;
  u32 linkStep;
  // The two sides' states are kept apart: this one is the parent's, and peerState is what the
  // child last announced.
  u32 ownState;
  u32 peerState;
  u8 *voskel;
  u8 *parentInfo;
  u16 flags;
  u8 flagByte;
  u8 saveValue;
  u16 emptySlots;
  u8 choice;
  u32 result;
  u8 *data;
};

// The fields add up to 4 + 2 + 1 + 1 = 8 bytes with no padding, and reserved fills the last one.
// The record crosses the link, so a change of order or size must be made on the child's side too.
struct MBParentInfo {
  u32 textWait;
  u16 bestScore;
  u8 language;
  u8 reserved;
};
static_assert(sizeof(MBParentInfo) == 8, "command 1025");

MBComm *MBComm_Create(HeapID heap);
void MBComm_Delete(MBComm *comm);
void MBComm_StartNet(MBComm *comm);
BOOL MBComm_IsNetReady(MBComm *comm);
BOOL MBComm_IsNetEnded(MBComm *comm);
void MBComm_Connect(MBComm *comm);
BOOL MBComm_IsConnected(MBComm *comm);
void MBComm_StartDisconnect(MBComm *comm);
BOOL MBComm_IsDisconnected(MBComm *comm);
void MBComm_EndNet(MBComm *comm);
void MBComm_Update(MBComm *comm);
BOOL MBComm_SendCommand(MBComm *comm, u32 code, u32 value);
BOOL MBComm_SendParentInfo(MBComm *comm, const MBParentInfo *info);
void MBComm_SendProgram(MBComm *comm, const void *buffer, u32 length);
u32 MBComm_GetState(MBComm *comm);
void MBComm_ResetCommands(MBComm *comm);
void MBComm_ClearVoskel(MBComm *comm);
BOOL MBComm_IsVoskelReceived(MBComm *comm);
u32 MBComm_GetVoskelCount(MBComm *comm);
// The index should stay below MBComm_GetVoskelCount, which a message limits to 6, so 5 is the
// highest. The pointer is untyped and the caller casts it.
void *MBComm_GetVoskel(MBComm *comm, u32 i);
u16 MBComm_GetScore(MBComm *comm);
BOOL MBComm_IsAcked(MBComm *comm);
BOOL MBComm_IsSaveReady(MBComm *comm);
BOOL MBComm_IsSaveStarted(MBComm *comm);
BOOL MBComm_IsSaveMidReached(MBComm *comm);
BOOL MBComm_IsSaved(MBComm *comm);
BOOL MBComm_IsSaveSync1(MBComm *comm);
BOOL MBComm_IsSaveSync4(MBComm *comm);
BOOL MBComm_HasResult(MBComm *comm);
u32 MBComm_GetResultCount(MBComm *comm);
u32 MBComm_GetResultMoreCount(MBComm *comm);
BOOL MBComm_GetResultFlag1(MBComm *comm);
BOOL MBComm_GetResultFlag2(MBComm *comm);
BOOL MBComm_HasMore(MBComm *comm);
BOOL MBComm_HasItemInfo(MBComm *comm);
BOOL MBComm_HasItem(MBComm *comm);
BOOL MBComm_IsDataReceived(MBComm *comm);
void *MBComm_GetData(MBComm *comm);
u8 MBComm_GetItemAnswer(MBComm *comm);

// The four receive functions share one signature, so they can stand in one command table. The work
// pointer is untyped and has to lead back to the MBComm being filled.
void MBComm_RecvPacket(s32 netId, s32 size, const void *data, void *work, void *handle);
void MBComm_RecvParentInfo(s32 netId, s32 size, const void *data, void *work, void *handle);
void MBComm_RecvVoskel(s32 netId, s32 size, const void *data, void *work, void *handle);
void MBComm_RecvData(s32 netId, s32 size, const void *data, void *work, void *handle);
// The buffer functions take work before size, unlike the receive functions, where size comes
// second. The plain packet command has no buffer function here.
void *MBComm_GetParentInfoBuffer(s32 netId, void *work, s32 size);
void *MBComm_GetVoskelBuffer(s32 netId, void *work, s32 size);
void *MBComm_GetDataBuffer(s32 netId, void *work, s32 size);
void *MBComm_GetBeaconData(void *work);
u32 MBComm_GetBeaconDataSize(void *work);

// ---------------------------------------------------------------- key data distribution

enum : u32 { MBDATACONV_REQ_DISTRIBUTE = 0, MBDATACONV_REQ_HOLD = 1, MBDATACONV_REQ_CANCEL = 2, MBDATACONV_REQ_CONNECT = 3 };

struct MBDataConv;
// The struct is declared ahead because the step type takes a pointer to it while the struct itself
// stores a step in func.
typedef BOOL (*MBDataConvStep)(MBDataConv *conv);

struct MBDataConv {
  u16 heapId;
  MBComm *comm;
  MBProgramEntry *entry;
  u32 connectTimer;
  // A position inside the current func, so the two belong together: a change of func needs a step
  // that is valid for the new function.
  u32 step;
  u32 hold;
  u32 cancel;
  u32 distributed;
  u32 wirelessUp;
  MBParentInfo parentInfo;
  MBDataConvStep func;
  u32 result;
};

MBDataConv *MBDataConv_Create(HeapID heap);
void MBDataConv_Delete(MBDataConv *conv);
void MBDataConv_SetGameInfo(MBDataConv *conv, const u16 *title, const u16 *description);
BOOL MBDataConv_Request(MBDataConv *conv, u32 request);
void MBDataConv_Update(MBDataConv *conv);
BOOL MBDataConv_IsIdle(MBDataConv *conv);
u32 MBDataConv_GetResult(MBDataConv *conv);
void *MBDataConv_GetReceivedData(MBDataConv *conv);
// Distribute and Connect both match MBDataConvStep, so either can be stored in func and run from
// the update.
BOOL MBDataConv_Distribute(MBDataConv *conv);
BOOL MBDataConv_Connect(MBDataConv *conv);
u32 MBDataConv_UpdateEntry(MBDataConv *conv);
void MBDataConv_SoftResetCallback(void *arg);

// The download-play menu's texts of the other handheld: line breaks and
// full-width digits in the description, full-width I, D and digits in the title.
void MBParent_ConvertTexts(u16 *title, u16 *description);
// Counted in 16-bit characters: 48 take 96 bytes and 96 take 192. MBParent_ConvertTexts gets both
// texts through writable pointers and returns nothing, so its changes are made in place.
enum : u32 { MB_TITLE_CHARS = 48, MB_DESCRIPTION_CHARS = 96 };

// ---------------------------------------------------------------- message windows

struct BmpWin;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_WordSet;
struct QJL_TCBExMgr;
struct PrintStream;
struct PrintQueue;
struct AppTaskMenu;
struct AppTaskMenuRes;
struct KeyCursor;
struct ConfirmDialog;
struct WaitIcon;

enum : u32 { MBMSG_LAYOUTS = 8, MBMSG_TEXT_CHARS = 379 };

struct MBUtilMsg {
  u16 heapId;
  u8 textLayer, menuLayer;
  u32 layout;
  u32 keyAdvance;
  QJL_TCBExMgr *tasks;
  BmpWin *window;
  QJL_Font *font;
  // Text can be shown through this stream or through the print queue, and each has its own test
  // for completion, MBUtilMsg_IsPrintDone and MBUtilMsg_IsQueueDone.
  PrintStream *stream;
  QJL_MsgData *msgData;
  QJL_StrBuf *text;
  QJL_WordSet *wordSet;
  struct {
    u8 released;
    s32 mode;
  } advance;
  PrintQueue *queue;
  u32 flushPending;
  u32 shown;
  AppTaskMenu *menu;
  AppTaskMenuRes *menuRes;
  // Two strings, one for each answer of the yes/no menu.
  QJL_StrBuf *menuItems[2];
  KeyCursor *cursor;
  u8 confirmPlace[5];
  ConfirmDialog *confirm;
  u32 talkWindow;
  u32 showWaitIcon;
  WaitIcon *waitIcon;
};

MBUtilMsg *MBUtilMsg_Create(HeapID heap, u8 textLayer, u8 menuLayer, u32 msgFile, BOOL talkWindow, BOOL keyAdvance);
void MBUtilMsg_Delete(MBUtilMsg *m);
void MBUtilMsg_Update(MBUtilMsg *m);
void MBUtilMsg_SetWindow(MBUtilMsg *m, u32 layout);
void MBUtilMsg_Print(MBUtilMsg *m, u32 message, s32 wait);
void MBUtilMsg_PrintAtOnce(MBUtilMsg *m, u32 message);
void MBUtilMsg_PrintNoWireless(MBUtilMsg *m, s32 wait);
void MBUtilMsg_ClearWindow(MBUtilMsg *m);
void MBUtilMsg_ShowWindow(MBUtilMsg *m, BOOL shown);
// The word set has its own creation and release, apart from MBUtilMsg_Create. Numbers are put into
// it by slot, so create it before setting a number and keep it until the message has been
// expanded.
void MBUtilMsg_CreateWordSet(MBUtilMsg *m);
void MBUtilMsg_FreeWordSet(MBUtilMsg *m);
void MBUtilMsg_SetNumber(MBUtilMsg *m, u32 slot, s32 value, u32 digits);
void MBUtilMsg_SetNumberZeroPadded(MBUtilMsg *m, u32 slot, s32 value, u32 digits);
void MBUtilMsg_CreateYesNoMenu(MBUtilMsg *m, u32 position);
u32 MBUtilMsg_GetMenuResult(MBUtilMsg *m);
void MBUtilMsg_FreeMenu(MBUtilMsg *m);
void MBUtilMsg_CreateConfirm(MBUtilMsg *m, u32 kind);
u32 MBUtilMsg_UpdateConfirm(MBUtilMsg *m);
void MBUtilMsg_ForgetConfirm(MBUtilMsg *m);
void MBUtilMsg_SetShowWaitIcon(MBUtilMsg *m, u32 flag);
BOOL MBUtilMsg_IsPrintDone(MBUtilMsg *m);
BOOL MBUtilMsg_IsQueueDone(MBUtilMsg *m);
QJL_MsgData *MBUtilMsg_GetMsgData(MBUtilMsg *m);
QJL_WordSet *MBUtilMsg_GetWordSet(MBUtilMsg *m);
QJL_Font *MBUtilMsg_GetFont(MBUtilMsg *m);

// ---------------------------------------------------------------- the parent's batches and results

enum : u32 {
  MB_OUTCOME_BATCH = 0,
  MB_OUTCOME_HIGH_SCORE = 1,
  MB_OUTCOME_EMPTY = 2,
  MB_OUTCOME_ERROR = 3,
  MB_OUTCOME_CANCEL = 4,
  // Kept apart from the plain error because creatures had already arrived by then, so the caller
  // cannot treat the session as if nothing had been received.
  MB_OUTCOME_ERROR_AFTER_CREATURES = 5,
};

struct QJL_TCB;

// The caller's parameter: the mode, then the game data.
struct MBParentParam {
  u8 mode;
  GameData *gameData;
};

// The download-play parent's work record.
struct MBParentWork {
  u16 heapId;
  QJL_TCB *vblankTask;
  MBParentParam *param;
  MBComm *comm;
  u32 linkError, wirelessError, saveInterrupted, wirelessUp;
  u32 mainState;
  // One counter serves two sequences, so new distribution steps must not run into the range 9 to
  // 22.
  u8 distStep;  // also the batch step 9-22
  u8 resultStep, cancelStep, saveCountdown, mode;
  u16 connectTimer;
  u32 fileSent, distributed, answer;
  u16 bestScore;
  s16 batches;
  u16 received;
  u32 noRoom, creaturesGot, itemGot;
  TrainerGameInfo *gameInfo;
  u16 *title;
  u16 *description;
  MBParentInfo parentInfo;
  void *dataFile;
  u32 dataFileLength;
  MBUtilMsg *msg;
  MBProgramEntry entry;
  GameData *gameData;
  // When this is clear, the record behind param belongs to the caller and must not be freed here.
  u32 ownParam;     // the parameter record is the process's own
  u32 cancelling;   // a cancel of the distribution is in progress
  u32 itemOffered;  // the child reported an item
  u32 failing;      // the wireless layer is being finalised after a failure
  ClActUnit *unit;  // the return button's
  // The mark for an unloaded resource is -1 because 0 can be a valid index; set all three before
  // any path that may release them.
  s32 barRes[3];    // its palette, characters and cells; -1 when not loaded
  ClActor *button;
  // Both halves share one word: 32 tiles from tile 5 give 32 << 16 | 5 = 0x00200005. Shift right
  // by 16 for the size and mask with 0xFFFF for the first tile.
  u32 barChars;     // the touch bar's dynamic characters on layer 6 (size << 16 | first tile)
  BmpWin *titleWin; // the top screen's title, on a hidden layer
};

struct QJL_Proc;
extern PROC_FUNCTIONS MB_PARENT_PROC_FUNCTIONS;
// The three process functions share one signature. The seq pointer lets a function keep its place
// between calls, and work is the process's own record, passed untyped.
int MBParentProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MBParentProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MBParentProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
BOOL MBParent_Main(MBParentWork *work);
void MBParent_UpdateResult(MBParentWork *work);
BOOL MBParent_UpdateDistribution(MBParentWork *work);
void MBParent_SoftResetCallback(void *arg);
BOOL MBParent_CardPulledOut(void);

void MBParent_SetVidArozResult(MBParentWork *work, u32 code);
u32 MBParent_StoreVoskel(MBParentWork *work);
void MBParent_ReceiveVoskel(MBParentWork *work);
void MBParent_UpdateTransfer(MBParentWork *work);

} // namespace QZ_NS
