// The battle recorder's buttons: the button data of the twelve menus, a
// single touch button with its label, a moving button and the menu system
// that stacks the chosen buttons on the other screen.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_main.h"
#include "m2/br_res.h"
#include "m2/heap.h"

namespace QZ_NS {

// Builds the recorder's touch menus from a table of u16 parameters. BrBtnData holds the entries of
// the menus, BrBtn draws one button from a cell actor and a label, and BrBtnWork joins a drawn
// button to its entry and its movement. BrBtnSys keeps the buttons of a menu and the stack of
// chosen ones; its Main runs them, and the caller then reads the outcome with BrBtnSys_GetInput.
// The history lets a chain of menus be recorded and taken back.
struct BmpOam;
struct BmpOamActor;
struct BrMsgWin;
struct BrSeq;
struct ClActUnit;
struct ClActor;
struct PrintQueue;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;

enum : u32 {
  BR_BTN_MENUS = 12,
  BR_BTN_PARAMS = 12,
  BR_BTN_STACK_MAX = 6,
  BR_BTN_STACK_POS = 4,
  BR_BTN_WIDTH = 160,
  BR_BTN_SE_TOUCH = 1795,
  BR_BTN_SE_DISABLED = 1796,
  BR_BTN_INPUT_NONE = 0,
  BR_BTN_INPUT_SCREEN = 1,
  BR_BTN_INPUT_LEAVE = 2,
};

// The twelve parameters of a button.
enum : u32 {
  BR_BTN_PARAM_X = 0,
  BR_BTN_PARAM_Y = 1,
  BR_BTN_PARAM_MENU = 2,
  BR_BTN_PARAM_MSG = 3,
  BR_BTN_PARAM_ANM = 4,
  BR_BTN_PARAM_ACTION = 5,
  BR_BTN_PARAM_ID = 6,
  BR_BTN_PARAM_VALUE = 7,
  BR_BTN_PARAM_VALID = 8,
  BR_BTN_PARAM_INFO = 9,
  BR_BTN_PARAM_INFO_MSG = 10,
  BR_BTN_PARAM_CONDITION = 11,
};

// The values found in a button's BR_BTN_PARAM_ACTION.
enum : u32 {
  BR_BTN_ACTION_MENU = 0,
  BR_BTN_ACTION_MENU_EXPLAIN = 1,
  BR_BTN_ACTION_BACK = 2,
  BR_BTN_ACTION_EXIT = 3,
  BR_BTN_ACTION_SCREEN = 4,
};

// An array type, so stepping from one entry to the next moves 12 * 2 = 24 bytes. Passed to a
// function it becomes a plain u16 pointer, and an index of 12 or more reads into the following
// entry.
typedef u16 BrBtnEntry[BR_BTN_PARAMS];

struct BrBtnDataRow {
  u16 count;
  BrBtnEntry *menu;
};

struct BrBtnData {
  const BrRecordInfo *info;
  // The entries of all menus lie in one array, so button i of menu m is entry[first[m] + i]. If
  // menu 0 has 3 entries, menu 1 starts at 3 and its button 1 is entry[4].
  u32 first[BR_BTN_MENUS];  // each menu's first entry
  u32 total;
  // Declared with one element but used as an array of total entries, so the allocation must add
  // the rest: for 40 entries, sizeof(BrBtnData) + 39 * 24 bytes. sizeof alone, or a copy by value,
  // covers a single entry.
  BrBtnEntry entry[1];      // total of them
};

struct BrBtnPos {
  s16 x, y;
  u16 anmSeq;
  u8 softPri;
  u8 bgPri;
};

struct BrBtn {
  ClActor *cell;
  BmpOamActor *label;
  QJL_Bitmap *bitmap;
  u32 display;
  u32 width;
};

struct BrBtnWork;
// A movement gets its state by pointer and so can work in phases over several calls; moveState in
// the work keeps the phase between them.
typedef BOOL (*BrBtnMoveFunc)(BrBtnWork *work, u32 *state);

struct BrBtnWork {
  u32 inUse;
  u32 display;
  BrBtn *btn;
  // Points at an entry and holds no copy, so the BrBtnData it came from has to stay until the work
  // is finished with.
  const u16 *data;
  BrBtnMoveFunc moveFunc;
  s32 targetX, targetY;
  u32 moveState;
  s16 startY, endY, counter, total;
  u32 objBase;
  // Also a pointer to a position kept elsewhere, which must remain valid while it is set.
  BrBallPos *follow;
  BrRes *res;
  HeapID heap;
  ClActUnit *clunit;
  BmpOam *bmpoam;
  QJL_StrBuf *label;
};

struct BrBtnSys {
  HeapID heap;
  BrRes *res;
  ClActUnit *clunit;
  BrSeq *seq;
  u32 objBase;
  u32 busy;
  u32 input;
  u32 action, valid, id, value;
  u32 pressed;
  BrBallPos touch;
  u8 capacity, count, stackCapacity, stackCount;
  // The stacked works are part of the system itself, with room for six, whereas btns points to a
  // separate array. stackCount must not pass this limit.
  BrBtnWork stack[BR_BTN_STACK_MAX];
  BrBtnWork *btns;
  BrBtnData *data;
  BmpOam *bmpoam;
  PrintQueue *queue;
  BrMsgWin *text;
  u32 exitValue;
  BrBallEff *ball;
  BrBtnRecovery *history;
};

BrBtnData *BrBtnData_Init(const BrRecordInfo *info, HeapID heap);
void BrBtnData_Exit(BrBtnData *data);
const u16 *BrBtnData_GetData(const BrBtnData *data, u32 menu, u32 index);
u32 BrBtnData_GetNum(const BrBtnData *data, u32 menu);
u32 BrBtnData_GetMaxNum(const BrBtnData *data);
u32 BrBtnData_GetParam(const u16 *entry, u32 index);
// Makes a new string on the given heap, which the caller has to delete.
QJL_StrBuf *BrBtnData_CreateStr(const BrBtnData *data, const u16 *entry, QJL_MsgData *msg, HeapID heap);

BrBtn *BrBtn_Init(const BrBtnPos *pos, const QJL_StrBuf *label, u32 width, u32 display, ClActUnit *unit,
                  BmpOam *bmpoam, QJL_Font *font, const BrResObjData *obj, HeapID heap);
// Differs from BrBtn_Init in taking a message number and its message data instead of a finished
// string.
BrBtn *BrBtn_InitEx(const BrBtnPos *pos, u32 msgId, u32 width, u32 display, ClActUnit *unit, BmpOam *bmpoam,
                    QJL_Font *font, QJL_MsgData *msg, const BrResObjData *obj, HeapID heap);
void BrBtn_Exit(BrBtn *btn);
BOOL BrBtn_GetHit(const BrBtn *btn, u32 x, u32 y);
BOOL BrBtn_GetTrg(const BrBtn *btn, u32 x, u32 y);
void BrBtn_GetPos(const BrBtn *btn, s16 *x, s16 *y);
void BrBtn_SetPos(BrBtn *btn, s16 x, s16 y);
u8 BrBtn_GetSoftPriority(const BrBtn *btn);
void BrBtn_SetSoftPriority(BrBtn *btn, u8 pri);
u32 BrBtn_GetBgPriority(const BrBtn *btn);
void BrBtn_SetBgPriority(BrBtn *btn, u32 pri);
void BrBtn_SetPalette(BrBtn *btn, u32 palette);

void BrBtnWork_Init(BrBtnWork *work, const u16 *entry, ClActUnit *unit, BmpOam *bmpoam, BrRes *res,
                    const QJL_StrBuf *label, u32 objBase, HeapID heap);
void BrBtnWork_Exit(BrBtnWork *work);
// The source is not const and the copy is given its own display, so the two works can show the
// same button on different screens.
void BrBtnWork_Copy(BrBtnWork *dst, BrBtnWork *src, u32 display);
void BrBtnWork_ChangeDisplay(BrBtnWork *work, u32 display);
void BrBtnWork_StartMove(BrBtnWork *work, u32 kind, const BrBallPos *target);
BOOL BrBtnWork_MainMove(BrBtnWork *work);
u32 BrBtnWork_GetParam(const BrBtnWork *work, u32 kind);
void BrBtnWork_GetPos(const BrBtnWork *work, s16 *x, s16 *y);
void BrBtnWork_SetPosY(BrBtnWork *work, s16 y);
void BrBtnWork_SetStackPos(BrBtnWork *work, u32 depth);
void BrBtnWork_SetFollow(BrBtnWork *work, BrBallPos *follow);
void BrBtnWork_SetSoftPriority(BrBtnWork *work, u8 pri);
void BrBtnWork_SetBgPriority(BrBtnWork *work, u32 pri);
void BrBtnWork_SetPalette(BrBtnWork *work, u32 palette);

BrBtnSys *BrBtnSys_Init(u32 menuId, ClActUnit *unit, BrRes *res, const BrRecordInfo *info, BrBtnRecovery *history,
                        BrBallEff *ball, HeapID heap);
void BrBtnSys_Exit(BrBtnSys *sys);
void BrBtnSys_Main(BrBtnSys *sys);
// Returns the kind of input and hands the id and value out through the pointers.
u32 BrBtnSys_GetInput(const BrBtnSys *sys, u32 *id, u32 *value);
BOOL BrBtnSys_IsBusy(const BrBtnSys *sys);
u32 BrBtnSys_GetUnk54(const BrBtnSys *sys);

// Push reports through its result whether the entry was taken; Pop gives no result, so it cannot
// tell the caller that nothing was left.
BOOL BrBtnRecovery_Push(BrBtnRecovery *history, u32 menu, u32 index);
void BrBtnRecovery_Pop(BrBtnRecovery *history);

}  // namespace QZ_NS
