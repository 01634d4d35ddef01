// The tournament entrance's win record screen: how often the player has won
// each tournament open to him, their total, his name and trainer picture,
// and a touch bar to leave by.
#pragma once
#include "base/qz_types.h"
#include "m2/app_graphic.h"
#include "m2/bmp_menu_list.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/wordset.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

enum : u32 {
  WIN_RECORD_HEAP = 158,
  WIN_RECORD_TOURNAMENTS = 29,
  WIN_RECORD_WINDOWS = 5,
  WIN_RECORD_ACTORS = 7,
  WIN_RECORD_RESOURCES = 9,
  WIN_RECORD_POSITIONS = 30,
  WIN_RECORD_COUNT_MAX = 9999,
  WIN_RECORD_ALWAYS_LISTED = 18,
};

// Sequence steps.
enum : u32 {
  WIN_RECORD_SEQ_DRAW = 0,
  WIN_RECORD_SEQ_MAIN = 100,
  WIN_RECORD_SEQ_DOWN = 110,
  WIN_RECORD_SEQ_UP = 120,
  WIN_RECORD_SEQ_CLOSE = 200,
  WIN_RECORD_SEQ_END = 10000,
};

// Flags word.
enum : u32 {
  WIN_RECORD_F_SHORT = 0x40,
  WIN_RECORD_F_RETURN = 0x100,
  WIN_RECORD_F_EXIT = 0x200,
  WIN_RECORD_F_KEY = 0x400,
  WIN_RECORD_F_PASSED = 0x800,
  WIN_RECORD_F_LEAVING = 0x1000,
  WIN_RECORD_F_DRAWN = 0x10000,
};

struct WinRecordGraphic {
  ClActUnit *actorUnit;
  QJL_TCB *vblankTask;
};

struct WinRecordWork {
  u16 heap;
  u32 resources[WIN_RECORD_RESOURCES];
  ClActor *actors[WIN_RECORD_ACTORS];
  WinRecordGraphic *graphic;
  ZalnWinRecordParam *param;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_MsgData *msg[2];
  PrintWindow windows[WIN_RECORD_WINDOWS];
  QJL_WordSet *wordSet;
  u32 seq;
  u32 mode;
  u32 flags;
  u32 trainerKind;
  s32 bgScroll;
  u32 listed;
  u32 total;
  s16 counts[31];
  s16 order[31];
  FrameList *list;
  s16 *positions;
  s16 *rects;
  u32 rectBytes;
  u8 touch[WIN_RECORD_WINDOWS * 4 + 4];
};

WinRecordGraphic *WinRecordGraphic_Create(u32 layout, HeapID heap);
void WinRecordGraphic_Main(WinRecordGraphic *g);
void WinRecordGraphic_Begin3D(WinRecordGraphic *g);
void WinRecordGraphic_End3D(WinRecordGraphic *g);
ClActUnit *WinRecordGraphic_GetClActUnit(WinRecordGraphic *g);
void WinRecordGraphic_Delete(WinRecordGraphic *g);

int WinRecord_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int WinRecord_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int WinRecord_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// The screen's data from the parameter: counts, listed rows and total.
void WinRecord_InitWins(WinRecordWork *w);
// What a list result does; true when it was consumed.
BOOL WinRecord_ListResult(WinRecordWork *w, s32 result);
s16 WinRecord_GetPosition(const WinRecordWork *w, u32 index);

extern PROC_FUNCTIONS WIN_RECORD_PROC_FUNCTIONS;

} // namespace QZ_NS
