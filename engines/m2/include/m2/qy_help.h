// The communication hub's help: fifteen pages read by touch on the lower
// screen, each with a title, a body and one of two guide figures in a pose.
#pragma once
#include "base/qz_types.h"
#include "m2/app_task_menu.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct GameSystem;

enum : u32 {
  QY_HELP_HEAP = 138,
  QY_HELP_HEAP_SIZE = 0x60000,
  QY_HELP_PAGES = 15,
  QY_HELP_POSES = 8,
  QY_HELP_MSG_FILE = 24,
  QY_HELP_MSG_NEXT = 30,
  QY_HELP_MSG_CLOSE = 31,
  QY_HELP_MSG_PREVIOUS = 32,
  QY_HELP_SE_PAGE = 1356,
  QY_HELP_SE_CLOSE = 1361,
};

enum : s32 { QY_HELP_FADE_IN = 0, QY_HELP_FADING_IN = 1, QY_HELP_CLOSING = 2, QY_HELP_FADING_OUT = 3, QY_HELP_INPUT = 4 };

struct QYHelpParam {
  PlayerInfo *player;  // its sex picks the figures' palettes
  GameSystem *system;  // none when started without a caller
};

struct QYHelp {
  u16 heapId;
  QYHelpParam *param;
  s32 netErrorSeen;
  s32 firstDraw;
  s32 state;
  QJL_TCB *vblankTask;
  u8 page;
  s32 pagePending;
  BmpWin *bodyWindow;
  BmpWin *titleWindow;
  QJL_Font *font;
  QJL_MsgData *messages;
  PrintQueue *printQueue;
  AppTaskMenuRes *taskMenuRes;
  AppTaskMenuWin *previousButton, *nextButton, *closeButton;
  ClActUnit *actorUnit;
  u32 figurePalettes;
  u32 figureChars[2];
  u32 figureCells[2];
  ClActor *figures[2];
  s32 ownParam;  // the parameter (and its player info) were made here
};

extern PROC_FUNCTIONS QY_HELP_PROC_FUNCTIONS;

int QYHelp_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int QYHelp_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int QYHelp_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

void QYHelp_DrawPage(QYHelp *help);
void QYHelp_ShowAnimation(QYHelp *help, u32 page);
// One frame of the help; 1 once it has closed.
BOOL QYHelp_Update(QYHelp *help);

} // namespace QZ_NS
