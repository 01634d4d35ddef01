// The compatibility ranking's list machinery: rows of 24 pixels running over
// both screens, moved between redraws by the layers' vertical offsets, a
// touch tracker that turns drags into moves and releases into flings, and a
// fling that slows by about 5 % a frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/tcb.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct GameData;
struct QJL_StrBuf;
struct IrcAppBar;

enum : u32 {
  IRC_RANKING_ROW_PIXELS = 24,
  IRC_RANKING_SHOWN_PIXELS = 288,
  IRC_RANKING_SE_CLICK = 1605,
  IRC_RANKING_FLING_MAX_FRAMES = 13,
  IRC_RANKING_HEAP = 67,
  IRC_RANKING_HEAP_SIZE = 0x60000,
  IRC_RANKING_FRAMES = 8,
};

// Packed: bits 0-6 score, 7-16 met count, 17-24 colour code, 25-31 rank.
struct IrcRankingEntry {
  QJL_StrBuf *name;
  u32 packed;
  u16 species;
  u8 form;
  u8 sex;
  u8 egg;
  u8 newest;
};

struct IrcRankingData {
  u32 count;
  IrcRankingEntry *entries;
};

u32 IrcRankingEntry_GetScore(const IrcRankingEntry *entry);
u32 IrcRankingEntry_GetMetCount(const IrcRankingEntry *entry);
u32 IrcRankingEntry_GetColour(const IrcRankingEntry *entry);
u32 IrcRankingEntry_GetRank(const IrcRankingEntry *entry);
IrcRankingData *IrcRankingData_Create(GameData *gameData, HeapID heap);
u32 IrcRankingData_GetCount(const IrcRankingData *data);
void IrcRankingData_Free(IrcRankingData *data);

enum : u32 { IRC_RANKING_PATTERN_CELLS = 96 };

// A row's text, drawn once when the list is made, and its lead creature's
// icon on each screen.
struct IrcRankingRow {
  const IrcRankingEntry *entry;
  QJL_Bitmap *bitmap;  // 32 x 3 characters
  ClActor *icons[2];   // upper, lower
  s16 baseY[2];
  s32 iconChars;       // -1 when not loaded
};

struct IrcRankingList {
  u8 frames[4];  // upper tiles, upper text, lower tiles, lower text
  IrcRankingRow *rows;
  BmpWin *windows[2];  // the upper and the lower text frame
  QJL_Font *font;
  QJL_MsgData *messages;
  QJL_WordSet *wordSet;
  QJL_TCB *vblank;
  HeapID heap;
  u16 count;
  s16 scroll, scrollMin, scrollMax;
  s16 topRow;
  s16 lastDelta;
  s16 leaveDirection;
  s16 atBoundary;
  s16 upperBase, lowerBase;
  u32 transferRequest, moved, offsetRequest;
  u16 patterns[2][IRC_RANKING_PATTERN_CELLS];  // a row's tiles for frames 1 and 5
  s32 iconPalettes[2];                         // main (upper) and sub (lower); -1 when not loaded
  s32 iconCells;
  ClActUnit *unit;
};

struct IrcRankingTouch {
  s32 downX, downY;
  s32 x, y;
  s32 movedX, movedY;
  s32 dx, dy;
  u32 held;
  u32 released;
  u32 keyHeld;
};

struct IrcRankingFling {
  FX_fx32 speed;
  FX_fx32 quickness;
  FX_fx32 velocity;
  u32 pending;
  s8 direction;
};

void IrcRankingList_InitScroll(IrcRankingList *list, u8 upperTiles, u8 upperText, u8 lowerTiles, u8 lowerText,
                               u32 count);
void IrcRankingList_Init(IrcRankingList *list, u8 upperTiles, u8 upperText, u8 lowerTiles, u8 lowerText,
                         QJL_ArcTool *backgrounds, const u16 *rowTileBases, ClActUnit *unit, QJL_MsgData *messages,
                         const IrcRankingData *data, QJL_Font *font, HeapID heap);
void IrcRankingRow_SetScroll(IrcRankingRow *row, s32 scroll);
void IrcRankingList_Free(IrcRankingList *list);
void IrcRankingList_Redraw(IrcRankingList *list);
s32 IrcRankingList_FindSelf(const IrcRankingList *list);
void IrcRankingList_Move(IrcRankingList *list, s32 delta);
void IrcRankingList_Settle(IrcRankingList *list);
void IrcRankingList_UpdateOffsets(IrcRankingList *list);
s32 IrcRankingList_GetScroll(const IrcRankingList *list);
s32 IrcRankingList_GetScrollMax(const IrcRankingList *list);

void IrcRankingTouch_Update(IrcRankingTouch *tracker);
u32 IrcRankingTouch_GetHeldKeys(const IrcRankingTouch *tracker, u32 *holdFrames);
BOOL IrcRankingTouch_GetMove(const IrcRankingTouch *tracker, s32 *dx, s32 *dy);
BOOL IrcRankingTouch_GetRelease(const IrcRankingTouch *tracker, VEC_Vec *vector, u32 *frames);

void IrcRankingFling_Start(IrcRankingFling *fling, FX_fx32 speed, u32 frames);
void IrcRankingFling_Stop(IrcRankingFling *fling);
BOOL IrcRankingFling_IsActive(const IrcRankingFling *fling);
s32 IrcRankingFling_Step(IrcRankingFling *fling);
void IrcRankingFling_Update(IrcRankingFling *fling);

// The screen: its steps run one a frame until one sets the done flag.
struct IrcRankingWork;
struct IrcRankingStepMan;
typedef void (*IrcRankingStep)(IrcRankingStepMan *man, u32 *seq, IrcRankingWork *work);
struct IrcRankingStepMan {
  IrcRankingStep step;
  u32 done;
  u32 seq;
  IrcRankingWork *owner;
};

// One of the screen's background frames: frame, set-up and mode.
struct IrcRankingBGInfo {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
};

// A column heading: a bitmap printed once and shown as sprites.
struct IrcRankingLabel {
  QJL_Bitmap *bitmap;
  u32 colour;
  u32 pending;
  s16 x, y;
  u32 align;  // 0 at the offsets, 1 centred, 2 at x and centred vertically
  QJL_StrBuf *text;
  BmpOamActor *actor;
  PrintQueue *queue;
};

struct IrcRankingWork {
  HeapID heap;
  BmpOam *bmpOam;
  IrcRankingLabel labels[4];
  s32 labelPalette;
  IrcRankingStepMan steps;
  IrcRankingList list;
  IrcRankingTouch touch;
  IrcRankingFling fling;
  IrcAppBar *appBar;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_MsgData *messages;
  GameData *gameData;
  u32 ownGameData;
  IrcRankingData *data;
  u16 autoScroll;
  BmpWin *header;
  ClActUnit *unit;
  QJL_TCB *vblank;
  QJL_ArcTool *bgArc;   // archive 76, open while the screen runs
  u32 rowChars[2];      // frames 1 and 5: the row tiles' dynamic area (size << 16 | first tile)
};

int IrcRanking_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcRanking_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcRanking_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void IrcRankingStepMan_SetStep(IrcRankingStepMan *man, IrcRankingStep step);
void IrcRankingStepMan_Run(IrcRankingStepMan *man);
void IrcRanking_StepFadeIn(IrcRankingStepMan *man, u32 *seq, IrcRankingWork *work);
void IrcRanking_StepScrollToSelf(IrcRankingStepMan *man, u32 *seq, IrcRankingWork *work);
void IrcRanking_StepInput(IrcRankingStepMan *man, u32 *seq, IrcRankingWork *work);
void IrcRanking_StepFadeOut(IrcRankingStepMan *man, u32 *seq, IrcRankingWork *work);

} // namespace QZ_NS
