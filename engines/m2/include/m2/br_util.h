// The battle recorder's small building blocks: a text box on a bitmap
// window, the bottom text line, a sliding list of text or picture rows, the
// owner's profile panel and the step runner the screens are written in.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_res.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpWin;
struct ClActor;
struct ClActUnit;
struct PrintQueue;
struct QdzProfile;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QMSDraw;

enum : u32 {
  BR_MSGWIN_POS_XY = 0,
  BR_MSGWIN_POS_CENTRE = 1,
  BR_MSGWIN_CHARS = 255,
  BR_TEXT_COLOUR = 0x3DAC,
  BR_LIST_COLOUR = 0x3DA0,
  BR_LIST_TOUCH = 0,
  BR_LIST_CURSOR = 1,
  BR_LIST_RECTS = 10,
  BR_LIST_SE_MOVE = 1790,
  BR_LIST_SE_DECIDE = 1795,
  BR_PROFILE_WINDOWS = 7,
  BR_CURSOR_ROWS = 10,
  BR_UNION_LOOKS = 16,
  BR_SLIDE_RECTS = 3,
};

struct BrMsgWin {
  PrintWindow printWin;
  PrintQueue *queue;
  BmpWin *window;
  QJL_StrBuf *str;
  u16 clearColour;
  u8 frame;
  u32 posMode;
  s32 x, y;
};

BrMsgWin *BrMsgWin_Init(u32 frame, u32 x, u32 y, u32 width, u32 height, u32 palette, PrintQueue *printQueue,
                        HeapID heap);
void BrMsgWin_Exit(BrMsgWin *win);
void BrMsgWin_Print(BrMsgWin *win, QJL_MsgData *msgData, u32 msgId, QJL_Font *font, u16 colour);
void BrMsgWin_PrintBuf(BrMsgWin *win, const QJL_StrBuf *string, QJL_Font *font, u16 colour);
// True when nothing is left to print.
BOOL BrMsgWin_Main(BrMsgWin *win);
void BrMsgWin_SetPos(BrMsgWin *win, s32 x, s32 y, u32 mode);

BrMsgWin *BrText_Init(BrRes *res, PrintQueue *printQueue, HeapID heap);
void BrText_Exit(BrMsgWin *win, BrRes *res);
void BrText_Print(BrMsgWin *win, BrRes *res, u32 msgId);
void BrText_PrintBuf(BrMsgWin *win, BrRes *res, const QJL_StrBuf *string);
BOOL BrText_Main(BrMsgWin *win);

struct BrListItem {
  const QJL_StrBuf *str;  // none: a picture given through SetBmp
  u32 value;
};

struct BrListParam {
  const BrListItem *items;
  u32 count;
  u8 x, y, width, height;  // characters
  u8 palette;
  u8 frame;      // above 3: the sub screen
  u8 rowHeight;  // characters
  u32 kind;
  BrRes *res;
  ClActUnit *cellUnit;
  BrBallEff *cursorEffect;  // or none
  BrBallEff *touchEffect;   // or none
  u16 *restore;             // {scroll, cursor}, or none
};

struct BrList;
typedef BOOL (*BrListMoveFunc)(BrList *list, s32 direction);
typedef BOOL (*BrListCanMoveFunc)(const BrList *list);
typedef void (*BrListDecideFunc)(BrList *list);

enum : u32 { BR_LIST_ARROW_UP = 0, BR_LIST_ARROW_DOWN = 1, BR_LIST_SIDE_L = 2, BR_LIST_SIDE_R = 3, BR_LIST_SPRITES = 4 };

struct BrList {
  BrListParam param;
  ClActor *sprites[BR_LIST_SPRITES];
  BmpWin *window;
  u16 count;
  u16 cursor;
  u16 scroll;
  u16 visible;
  s32 select;
  s8 lastSlide;
  u8 arrowsShown;
  u8 objId;
  BrListMoveFunc move;
  BrListCanMoveFunc canMove;
  BrListDecideFunc decide;
  u8 rects[(BR_LIST_RECTS + 1) * 4];
  u8 touching;
  u32 touchY;
  BrBallPos effectPos;  // where the ball effects point
  QJL_Bitmap *bmp[1];  // count of them
};

enum : u32 { BR_LIST_PARAM_CURSOR = 0, BR_LIST_PARAM_SCROLL = 1, BR_LIST_PARAM_SLIDE = 2, BR_LIST_PARAM_COUNT = 3 };

BrList *BrList_Init(const BrListParam *param, HeapID heap);
void BrList_Exit(BrList *list);
void BrList_Main(BrList *list);
BOOL BrList_IsMove(const BrList *list);
s32 BrList_GetSelect(const BrList *list);
void BrList_SetBmp(BrList *list, u32 index, QJL_Bitmap *bitmap);
QJL_Bitmap *BrList_GetBmp(const BrList *list, u32 index);
u32 BrList_GetParam(const BrList *list, u32 kind);
void BrList_Write(BrList *list);
// Copies width x height characters from character width x y + x of the
// source to the same place relative to (destination x, destination y).
void BrList_BlitBmp(const QJL_Bitmap *src, QJL_Bitmap *dst, u32 srcX, u32 srcY, u32 dstX, u32 dstY, u32 width,
                    u32 height);

struct BrProfileMsgRow {
  u8 x, y, width, height;
  u32 msgId;
};
static_assert(sizeof(BrProfileMsgRow) == 8, "a profile window row");

struct BrProfile {
  BrMsgWin *win[BR_PROFILE_WINDOWS];
  BrRes *res;
  QMSDraw *sentences;
  ClActor *icon;
  ClActor *figure;
  s32 iconPltt, iconChars, iconCells;
  s32 figurePltt, figureChars, figureCells;
  HeapID heap;
};

BrProfile *BrProfile_Init(const QdzProfile *profile, BrRes *res, ClActUnit *cellUnit, PrintQueue *printQueue,
                          u32 figureKind, HeapID heap);
void BrProfile_Exit(BrProfile *panel);
BOOL BrProfile_Main(BrProfile *panel);

struct BrSeq;
typedef void (*BrSeqFunc)(BrSeq *seq, u32 *counter, void *work);
struct BrSeq {
  BrSeqFunc step;
  u32 counter;
  void *work;
};

BrSeq *BrSeq_Init(void *ownerWork, BrSeqFunc firstStep, HeapID heap);
void BrSeq_SetNext(BrSeq *seq, BrSeqFunc step);
void BrSeq_Main(BrSeq *seq);
BOOL BrSeq_IsEnd(const BrSeq *seq);
void BrSeq_End(BrSeq *seq);
BOOL BrSeq_IsComp(const BrSeq *seq, BrSeqFunc step);
void BrSeq_Exit(BrSeq *seq);

}  // namespace QZ_NS
