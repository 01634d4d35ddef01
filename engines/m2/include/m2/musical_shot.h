// The musical's photo application: the photo on the upper screen, and on the
// touch screen the question whether to keep it (after a show) or a return
// button (viewing the kept one).
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/mus_shot_photo.h"
#include "m2/proc.h"

namespace QZ_NS {

struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct MusicalSave;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct WaitIcon;

enum : u32 {
  MUSICAL_SHOT_MODE_VIEW = 0,
  MUSICAL_SHOT_MODE_KEEP = 1,
  MUSICAL_SHOT_HEAP = 74,
  MUSICAL_SHOT_HEAP_SIZE = 0x80000,
  MUSICAL_SHOT_OVL_A = 211,
  MUSICAL_SHOT_OVL_B = 210,
  MUSICAL_SHOT_TIMING = 71,
  MUS_SHOT_INFO_FINISHED = 7,
};

struct MusicalShotParam {
  u32 mode;
  u32 loadOvl211;
  u32 loadOvl210;
  MusicalShotData *shot;
  MusicalSave *save;  // whose photo a kept photo replaces (mode 1)
  void *comm;         // the musical link work; none alone
};

struct MusShotInfo {
  HeapID heapId;
  u32 state;
  u32 mode;
  const MusicalShotData *shot;
  MusicalSave *save;
  BmpWin *msgWin;
  QJL_Font *font;
  QJL_TCBExMgr *tasks;
  PrintStream *stream;
  QJL_StrBuf *text;
  QJL_MsgData *msgData;
  u32 printNow;
  WaitIcon *waitIcon;
  PrintQueue *printQueue;
  AppTaskMenu *menu;
  AppTaskMenuRes *menuRes;
  void *comm;
  ClActUnit *unit;
  s32 barPltt;
  s32 barChars;
  s32 barCells;
  ClActor *returnButton;
  u32 frames;
};

struct MusicalShotSys {
  HeapID heapId;
  QJL_TCB *vblankTask;
  MusicalShotParam *param;
  MusShotPhoto *photo;
  MusShotInfo *info;
  u32 sample;  // started without a parameter
};

int MusicalShotSys_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalShotSys_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalShotSys_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS MUSICAL_SHOT_PROC_FUNCTIONS;

MusShotInfo *MusShotInfo_Create(const MusicalShotData *shot, MusicalSave *save, u32 mode, void *comm, HeapID heap);
void MusShotInfo_Main(MusShotInfo *info);
BOOL MusShotInfo_IsFinished(const MusShotInfo *info);
void MusShotInfo_Delete(MusShotInfo *info);

}  // namespace QZ_NS
