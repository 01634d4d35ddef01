// The battle recorder's text windows, side bar and network layer, as the
// recorder's screens use them.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Text windows, side bars and online requests share one life cycle: an Init that takes a heap, a
// Main called while the object is in use, and an Exit. Callers handle them only through pointers,
// so the types can stay incomplete here.
struct BrMsgWin;
struct BrSidebar;
struct BrNet;
struct BrRes;
struct BrFade;
struct ClActUnit;
struct GameData;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;

BrMsgWin *BrMsgWin_Init(u16 frame, u16 x, u16 y, u16 width, u16 height, u16 palette, PrintQueue *queue, HeapID heap);
void BrMsgWin_Exit(BrMsgWin *win);
void BrMsgWin_Print(BrMsgWin *win, QJL_MsgData *msg, u32 msgId, QJL_Font *font, u16 colour);
BOOL BrMsgWin_Main(BrMsgWin *win);

// The text line is also a BrMsgWin, but it pairs with BrText_Exit, which takes the BrRes too.
BrMsgWin *BrText_Init(BrRes *res, PrintQueue *queue, HeapID heap);
void BrText_Exit(BrMsgWin *win, BrRes *res);
// No font or message data is passed, since the BrRes holds both.
void BrText_Print(BrMsgWin *win, BrRes *res, u32 msgId);
void BrText_Main(BrMsgWin *win);

BrSidebar *BrSidebar_Init(ClActUnit *unit, BrFade *fade, BrRes *res, HeapID heap);
void BrSidebar_Exit(BrSidebar *bar, BrRes *res);
void BrSidebar_Main(BrSidebar *bar);
void BrSidebar_StartOpen(BrSidebar *bar);
void BrSidebar_StartBound(BrSidebar *bar);
void BrSidebar_StartClose(BrSidebar *bar);
void BrSidebar_SetEndPos(BrSidebar *bar);

BrNet *BrNet_Init(GameData *gameData, u32 loginResult, HeapID heap);
void BrNet_Exit(BrNet *net);
void BrNet_Main(BrNet *net);
BOOL BrNet_IsFailed(const BrNet *net);

}  // namespace QZ_NS
