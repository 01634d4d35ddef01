// The tournament's bracket screen between matches: the eight entrants in two
// columns, their panels, names, result markers and icons, and the round's
// presentation played through the message window.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BmpOam;
struct BmpOamActor;
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct KeyCursor;
struct PrintQueue;
struct PrintStream;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct ZalnSetup;

enum : u32 {
  ZALN_LIST_HEAP = 157,
  ZALN_LIST_HEAP_SIZE = 0x30000,
  ZALN_LIST_OVL = 139,
  ZALN_LIST_ARC = 245,
  ZALN_LIST_MSG_FILE = 406,
  ZALN_LIST_ACTORS = 22,
  ZALN_LIST_WINDOWS = 3,
  ZALN_LIST_LABELS = 8,
  ZALN_LIST_ICONS = 8,
  ZALN_LIST_RECORDS = 11,
  ZALN_LIST_POSITIONS = 92,
  ZALN_LIST_STRING_CHARS = 200,
  ZALN_LIST_SLIDE_FRAMES = 9,
  ZALN_LIST_FINISHED = 10000,
  ZALN_LIST_SLIDE_ACTIVE = 1,
  ZALN_LIST_SLIDE_DONE = 2,
  ZALN_LIST_MSG_NO_FOLLOW = 1,
  ZALN_LIST_MSG_FOLLOWED = 2,
  ZALN_LIST_MSG_INTRO_A = 4,
  ZALN_LIST_MSG_INTRO_B = 8,
  ZALN_LIST_MSG_CLOSING = 16,
};

struct ZalnListGraphic {
  HeapID heapId;
  ClActUnit *unit;
  QJL_TCB *vblank;
  u32 layersMade;  // bit per layer set-up row
};

struct ZalnListSlide {
  s16 from, to;
  u32 flags;
  s32 step, pos;  // hundredths of a pixel
};

struct ZalnListLine {
  u8 loser, winner, mask, match, side, base, first, second;
};
static_assert(sizeof(ZalnListLine) == 8, "a line record");

struct ZalnList {
  HeapID heapId;
  s32 objRes[3];  // palette, characters, cells with their animations
  ClActor *actors[ZALN_LIST_ACTORS];
  ZalnListGraphic *graphic;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *msg;
  ClActor *icons[ZALN_LIST_ICONS];
  s32 iconRes[3];
  u32 iconCount;
  QJL_Bitmap *labelBitmaps[ZALN_LIST_LABELS];
  BmpOamActor *labels[ZALN_LIST_LABELS];
  BmpOam *bmpOam;
  ZalnSetup *param;
  BmpWin *windows[ZALN_LIST_WINDOWS];
  u8 windowPending[ZALN_LIST_WINDOWS];
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  QJL_StrBuf *string;
  QJL_WordSet *words;
  KeyCursor *cursor;
  AppPrintsysCommon printsys;
  u32 mode;
  u32 state;
  u32 step;
  u32 playerPos;
  u32 mask;
  u32 msgFlags;
  s8 lineOrder[4];
  u32 followIndex;
  s32 timers[2];
  ZalnListSlide slides[2];
  ZalnListLine lines[ZALN_LIST_RECORDS];
  u16 savedPalettes[256];  // 128 saved from object palettes 6-13, 128 grey
  u16 *positions;
  u32 positionCount;
  u32 pendingPalettes;  // bit i: palette 6 + i waits for the vertical blank
  u32 paletteShown;     // bit i: palette 6 + i is grey
  u32 soundPlayer;      // of the growing line's sound
};

extern PROC_FUNCTIONS ZALN_LIST_PROC_FUNCTIONS;

int ZalnListProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int ZalnListProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int ZalnListProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

ZalnListGraphic *ZalnListGraphic_Create(u32 layout, HeapID heap);
void ZalnListGraphic_Free(ZalnListGraphic *g);
void ZalnListGraphic_Update(ZalnListGraphic *g);
void ZalnListGraphic_Begin3D(ZalnListGraphic *g);
void ZalnListGraphic_End3D(ZalnListGraphic *g);
ClActUnit *ZalnListGraphic_GetClActUnit(ZalnListGraphic *g);

void ZalnList_InitMatches(ZalnList *w);
u32 ZalnList_GetMatchValue(const ZalnList *w, u32 byte, s32 offset);
void ZalnList_ShuffleLines(ZalnList *w);
u32 ZalnList_GetPosition(const ZalnList *w, u32 index);
BOOL ZalnList_NextStep(ZalnList *w);
BOOL ZalnList_IsLastStep(const ZalnList *w);
u32 ZalnList_GetMessage(ZalnList *w);
void ZalnList_StartSlide(ZalnListSlide *s, s16 from, s16 to, u32 frames);
s32 ZalnList_UpdateSlide(ZalnListSlide *s);
void ZalnList_MakeGrayPalette(ZalnList *w, u32 position);
void ZalnList_SequenceStep(ZalnList *w);

}  // namespace QZ_NS
