// The world tournament download: a process that runs the online login, the
// download screen, the logout and the tournament download application one
// after another, and the check of the downloaded tournament file.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BmpWin;
struct GameData;
struct NetCommonDownloadWork;
struct PrintQueue;
struct QJL_ArcTool;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct WaitIcon;
struct ZalnDownloadCall;
struct ZalnDownloadGraphic;

enum : u32 {
  ZALN_DOWNLOAD_HEAP = 162,
  ZALN_DOWNLOAD_HEAP_SIZE = 0x20000,
  // 0xE000 is 57344 bytes, which holds one file of ZALN_DOWNLOAD_FILE_SIZE with 1804 bytes to
  // spare. Raise it if the file ever outgrows it.
  ZALN_DOWNLOAD_BUFFER = 0xE000,
  ZALN_DOWNLOAD_FILE_SIZE = 55540,
  // The checksum is the last word of the file: 55536 + 4 = 55540. It has to move whenever the file
  // size changes.
  ZALN_DOWNLOAD_FILE_CRC_AT = 55536,
  ZALN_DOWNLOAD_STEPS = 4,
};

// The values name the steps and do not give their running order: the download screen is 2, yet it
// runs before the logout, which is 1. Never work out the following step by adding one.
enum : s32 {
  ZALN_STEP_LOGIN = 0,
  ZALN_STEP_LOGOUT = 1,
  ZALN_STEP_DOWNLOAD = 2,
  ZALN_STEP_TOURNAMENTS = 3,
};

// The download step's result.
enum : s32 {
  ZALN_DOWNLOAD_RECEIVED = 0,
  ZALN_DOWNLOAD_CONNECTION_ERROR = 1,
  ZALN_DOWNLOAD_NOTHING_USABLE = 2,
};

struct ZalnDownloadWork;
using ZalnDownloadSetup = void *(*)(HeapID heap, ZalnDownloadWork *owner, s32 previous);
using ZalnDownloadFinish = void (*)(void *stepWork, ZalnDownloadWork *owner);

// One row of the step table. The pointer setup returns is the step's work, and finish gets it back
// as void *, so the two functions of a row must agree on the type behind it.
struct ZalnDownloadStep {
  u32 overlay;
  PROC_FUNCTIONS *procs;
  ZalnDownloadSetup setup;
  ZalnDownloadFinish finish;
};

struct ZalnDownloadSeq {
  QJL_ProcMgr *procMgr;
  u32 state;
  void *stepWork;
  HeapID heap;
  ZalnDownloadWork *owner;
  const ZalnDownloadStep *steps;
  // A step's setup is handed the previous step, so it can prepare differently depending on where
  // the sequence came from. Since next is kept apart from current, a following step can be chosen
  // while one is still running.
  s32 previous, next, current;
};

struct ZalnDownloadWork {
  // The sequence is held by value while its owner field points to a ZalnDownloadWork. A copied or
  // moved work would therefore carry an owner that still points to the old place.
  ZalnDownloadSeq seq;
  ZalnDownloadCall *param;
  u8 *buffer;
  u32 error;
};

struct ZalnDownloadNetParam {
  GameData *gameData;
  u8 *buffer;
  s32 result;
};

void ZalnDownloadSeq_Init(ZalnDownloadSeq *seq, const ZalnDownloadStep *steps, ZalnDownloadWork *owner, HeapID heap);
void ZalnDownloadSeq_SetNext(ZalnDownloadSeq *seq, s32 step);
BOOL ZalnDownloadSeq_Update(ZalnDownloadSeq *seq);
void ZalnDownloadSeq_Free(ZalnDownloadSeq *seq);

BOOL ZalnDownloadTournament_IsForThisVersion(u32 kind);
// Tests a single record, apart from the checksum word of the whole file. No length is passed, so
// the caller must make sure that a complete record lies behind the pointer.
BOOL ZalnDownloadTournament_IsChecksumValid(const u8 *record);
BOOL ZalnDownloadTournament_IsValid(const u8 *record);

extern PROC_FUNCTIONS ZALN_DOWNLOAD_NET_PROC_FUNCTIONS;

// ---------------------------------------------------------------- the download screen

enum : u32 {
  // The id differs from ZALN_DOWNLOAD_HEAP, so the screen's heap can exist beside that of the
  // process around it.
  ZALN_DOWNLOAD_NET_HEAP = 163,
  ZALN_DOWNLOAD_NET_HEAP_SIZE = 0x50000,
  ZALN_DOWNLOAD_NET_MSG_FILE = 404,
  ZALN_DOWNLOAD_STACK_DEPTH = 5,
  ZALN_DOWNLOAD_CYCLE_BASES = 15,
  ZALN_DOWNLOAD_CYCLE_ROWS = 60,
  ZALN_DOWNLOAD_ATTR_CHARS = 16,
};

// The download screen's messages.
enum : u32 {
  // These are message numbers in the message data, hence the gaps. They change only together with
  // that data.
  ZALN_DOWNLOAD_MSG_CONNECTING = 13,
  ZALN_DOWNLOAD_MSG_RECEIVED = 22,
  ZALN_DOWNLOAD_MSG_NOTHING_USABLE = 36,
  ZALN_DOWNLOAD_MSG_FAILED = 37,
  ZALN_DOWNLOAD_MSG_TIMED_OUT = 38,
};

// The message window's print types.
enum : u32 {
  ZALN_DOWNLOAD_PRINT_NOW = 0,
  ZALN_DOWNLOAD_PRINT_STREAM = 1,
  ZALN_DOWNLOAD_PRINT_NOW_WAIT_ICON = 2,
  ZALN_DOWNLOAD_PRINT_STREAM_FIXED = 3,
  ZALN_DOWNLOAD_PRINT_NONE = 4,
};

struct ZalnDownloadStack;
// The counter comes by address, so a function can store how far it has got and carry on from there
// at its next run. Each entry has its own counter, so a function pushed on top does not disturb
// the one below.
typedef void (*ZalnDownloadStackFunc)(ZalnDownloadStack *stack, u32 *counter, void *owner);

struct ZalnDownloadStackEntry {
  ZalnDownloadStackFunc func;
  u32 counter;
};

// Followed by `capacity` entries.
struct ZalnDownloadStack {
  void *owner;
  s32 depth;
  // The entries lie directly behind this header, so an allocation must cover both: with 4-byte
  // pointers, a capacity of 5 takes 12 + 5 * 8 = 52 bytes. A depth above capacity would reach past
  // the block.
  s32 capacity;
};

struct ZalnDownloadMessage {
  QJL_Font *font;
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  WaitIcon *waitIcon;
  BmpWin *window;
  QJL_StrBuf *text;
  u16 colour;
  u16 heap;
  PrintWindow printWindow;
  PrintQueue *queue;
  u32 mode;
  u16 done;
  KeyCursor *cursor;
  AppPrintsysCommon advance;
};

struct ZalnDownloadNetBG {
  QJL_TCB *vblank;
  u32 active;
  u16 base[ZALN_DOWNLOAD_CYCLE_BASES][16];
  u16 cycle[ZALN_DOWNLOAD_CYCLE_ROWS][16];
  // As an index into cycle it must stay within 0 to ZALN_DOWNLOAD_CYCLE_ROWS - 1, that is 0 to 59.
  s16 row;
  u8 toggle;
  u8 layer;
  // For example, 0x00090001 means position 1 and size 9.
  u32 frameChars[2];  // position in the low half, size in the high half
};

struct ZalnDownloadNetWork {
  ZalnDownloadNetParam *param;
  ZalnDownloadStack *stack;
  ZalnDownloadGraphic *graphic;
  NetCommonDownloadWork *handle;
  ZalnDownloadNetBG bg;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  ZalnDownloadMessage *msgWin;
};

ZalnDownloadStack *ZalnDownloadStack_Create(s32 capacity, void *owner, ZalnDownloadStackFunc root, HeapID heap);
void ZalnDownloadStack_Push(ZalnDownloadStack *stack, ZalnDownloadStackFunc func);
void ZalnDownloadStack_Pop(ZalnDownloadStack *stack);
void ZalnDownloadStack_Run(ZalnDownloadStack *stack);
BOOL ZalnDownloadStack_IsEmpty(const ZalnDownloadStack *stack);
void ZalnDownloadStack_Free(ZalnDownloadStack *stack);

ZalnDownloadMessage *ZalnDownloadMessage_Create(u32 layer, u8 x, u8 y, u8 width, u8 height, u8 palette,
                                                QJL_Font *font, HeapID heap);
void ZalnDownloadMessage_SetColor(ZalnDownloadMessage *win, u16 colour);
// Expects frameChars in the packed form that ZalnDownloadNetBG_GetFrameChars returns, not a bare
// character position.
void ZalnDownloadMessage_DrawFrame(ZalnDownloadMessage *win, u32 frameChars, u8 palette);
void ZalnDownloadMessage_PrintMsg(ZalnDownloadMessage *win, QJL_MsgData *msg, u32 number, u32 type);
// No message is passed, so the window's own text buffer must already hold what is to be printed.
void ZalnDownloadMessage_Print(ZalnDownloadMessage *win, u32 type);
// The window is const here, so asking does not move the print forward.
BOOL ZalnDownloadMessage_IsDone(const ZalnDownloadMessage *win);
void ZalnDownloadMessage_Update(ZalnDownloadMessage *win);
void ZalnDownloadMessage_Free(ZalnDownloadMessage *win);

void ZalnDownloadNetBG_Create(ZalnDownloadNetBG *bg, HeapID heap);
void ZalnDownloadNetBG_Load(ZalnDownloadNetBG *bg, HeapID heap);
void ZalnDownloadNetBG_InitCycle(ZalnDownloadNetBG *bg, QJL_ArcTool *arc, HeapID heap);
u32 ZalnDownloadNetBG_GetFrameChars(const ZalnDownloadNetBG *bg, u32 which);
void ZalnDownloadNetBG_Update(ZalnDownloadNetBG *bg);
void ZalnDownloadNetBG_Free(ZalnDownloadNetBG *bg);
void ZalnDownloadNetBG_Unload(ZalnDownloadNetBG *bg);

// The index of the first of `count` 176-byte file entries that is not all
// zero, 0 when all are.
u32 ZalnDownloadNet_SelectFile(const u8 *files, u32 count);
// The usable tournaments of a received file: 0 when its checksum word
// fails, else the records valid for this edition.
u32 ZalnDownloadNet_CountUsable(const u8 *file);

} // namespace QZ_NS
