// The infrared battle match process: the shell that runs the matching
// screen's steps each frame and ends them on a network error.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct IrcMatchCall;
struct AppTaskMenu;
struct AppTaskMenuWin;
struct QJL_BMN;
struct QJL_WordSet;
struct QJL_TCB;
struct ClActUnit;
struct PrintQueue;
struct IrcBattleMatchWork;

typedef void (*IrcBattleMatchStep)(IrcBattleMatchWork *work);

enum : u32 {
  IRC_MATCH_HEAP = 31,
  IRC_MATCH_HEAP_SIZE = 0x20000,
  IRC_MATCH_BUFFER_SIZE = 512,
  IRC_MATCH_COMMAND_TABLE = 3072,
  IRC_MATCH_RESULT_ERROR = 12,
};

struct IrcBattleMatchWork {
  IrcMatchCall *param;
  HeapID heapId;
  u32 mode;
  IrcBattleMatchStep step;  // none: the match is over
  void *buffer;
  u32 paletteCycle;
  s32 scroll;  // background 4's vertical offset
  AppTaskMenu *taskMenu;
  AppTaskMenuWin *menuWindows[2];
  QJL_BMN *buttons;
  QJL_WordSet *wordSet;
  QJL_TCB *vblankTask;
  ClActUnit *actors;
  PrintQueue *printQueue;
  QJL_TCB *task;
  void *screen;  // the matching screen's own resources
};

extern PROC_FUNCTIONS IRCBATTLEMATCH_PROC_FUNCTIONS;
int IrcBattleMatch_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcBattleMatch_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcBattleMatch_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// ---- the matching screen's services
void IrcBattleMatch_InitScreen(IrcBattleMatchWork *work);
u32 IrcBattleMatch_CyclePalette(IrcBattleMatchWork *work);
void IrcBattleMatch_FreeScreen(IrcBattleMatchWork *work);

} // namespace QZ_NS
