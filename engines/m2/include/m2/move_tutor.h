// The move tutor: a party creature relearns a move from the list its caller
// made, into a free slot or in place of a move picked on the summary screen.
// Its step machine lives in move_tutor_main, its two screens in
// move_tutor_screen.
#pragma once
#include "base/qz_types.h"
#include "m2/app_task_menu.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/field_proc_link.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/script_helpers.h"

namespace QZ_NS {

struct CursorMove;
struct ClActUnit;
struct ClActor;
struct KeyCursor;
struct PrintQueue;
struct PrintStream;
struct QJL_ArcTool;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;

enum : u32 {
  MOVE_TUTOR_HEAP = 79,
  MOVE_TUTOR_HEAP_SIZE = 0x50000,
  MOVE_TUTOR_ROWS = 4,
  MOVE_TUTOR_WINDOWS = 16,
  MOVE_TUTOR_ACTORS = 14,
  MOVE_TUTOR_RESOURCES = 24,
  MOVE_TUTOR_NO_SLOT = 4,
  MOVE_TUTOR_MSG_KINDS = 11,
  MOVE_TUTOR_MOVES_END = 0xFFFF,
};

// Steps of the tutor's machine.
enum : u32 {
  MOVE_TUTOR_SEQ_FADE_WAIT = 0,
  MOVE_TUTOR_SEQ_SELECT = 1,
  MOVE_TUTOR_SEQ_MESSAGE = 2,
  MOVE_TUTOR_SEQ_YESNO_INIT = 3,
  MOVE_TUTOR_SEQ_YESNO = 4,
  MOVE_TUTOR_SEQ_SET_MOVE = 5,
  MOVE_TUTOR_SEQ_FORGOT = 6,
  MOVE_TUTOR_SEQ_STATUS_RESULT = 7,
  MOVE_TUTOR_SEQ_FADE_OUT = 8,
  MOVE_TUTOR_SEQ_END = 9,
  MOVE_TUTOR_SEQ_STATUS_FADE_OUT = 10,
  MOVE_TUTOR_SEQ_STATUS_CALL = 11,
  MOVE_TUTOR_SEQ_STATUS_RETURN = 12,
  MOVE_TUTOR_SEQ_DECIDE_WAIT = 13,
  MOVE_TUTOR_SEQ_QUIT = 14,
  MOVE_TUTOR_SEQ_MOVE_CHOSEN = 15,
  MOVE_TUTOR_SEQ_COUNT = 16,
};

// A label of the buttons or the yes/no answers: message of file 401, item type.
struct MoveTutorItemRow {
  u32 message;
  u32 type;
};

// One pending reload of a known move's type icon characters.
struct MoveTutorIconReload {
  u32 type;
  u32 pending;
};

struct MoveTutorWork {
  MoveReminderProcessData *data;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_StrBuf *expandBuf;
  QJL_Font *font;
  QJL_TCBExMgr *tasks;
  PrintStream *printer;
  VStatusParam summaryParam;
  u32 step;
  u32 next;
  u16 moveCount;  // 16 bits: a caller's list may run past 255 entries
  u8 yesNoHandler;
  CursorMove *cursorMove;
  u16 prevPos;
  u16 decideIndex, decideNext, decideKind;
  AppTaskMenuRes *taskMenuRes;
  AppTaskMenu *yesNoMenu;
  AppTaskMenuItem buttonItems[2];
  AppTaskMenuItem yesNoItems[2];
  PrintQueue *printQueue;
  KeyCursor *keyCursor;
  AppTaskMenuWin *buttons[2];
  // the screen's
  BmpWin *windows[MOVE_TUTOR_WINDOWS];
  QJL_StrBuf *ppLabel;
  QJL_StrBuf *ppFormat;
  ListMenuCore *options;
  QJL_TCB *vblankTask;
  s32 resources[MOVE_TUTOR_RESOURCES];
  ClActUnit *actorUnit;
  ClActor *actors[MOVE_TUTOR_ACTORS];
  QJL_ArcTool *uiArc;
  MoveTutorIconReload iconReload[8];
};

int MoveTutorProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MoveTutorProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MoveTutorProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS MoveTutorProcFunctions;

// ---- the screen
void MoveTutor_InitScreen(MoveTutorWork *w);
void MoveTutor_FreeScreen(MoveTutorWork *w);
void MoveTutor_SetCursorActor(MoveTutorWork *w, u32 position);
void MoveTutor_DrawMoveInfo(MoveTutorWork *w, s32 move);
void MoveTutor_DrawList(MoveTutorWork *w);
void MoveTutor_UpdateListTypes(MoveTutorWork *w);
void MoveTutor_UpdateArrowPositions(MoveTutorWork *w);
void MoveTutor_AnimateArrows(MoveTutorWork *w, s32 direction);
void MoveTutor_ShowButtons(MoveTutorWork *w, BOOL show);
void MoveTutor_UpdateButtons(MoveTutorWork *w);
BOOL MoveTutor_AreButtonsShown(const MoveTutorWork *w);
// The entry `scroll` + `cursorRow` of the list, or the end mark past it.
u32 MoveTutor_GetCursorMove(const MoveTutorWork *w);
// The entry at a list row, or the end mark when the row is past the list.
u32 MoveTutor_GetRowMove(const MoveTutorWork *w, u32 row);

} // namespace QZ_NS
