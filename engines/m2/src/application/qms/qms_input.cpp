// The sentence input's controller: its process, the work, the procedure
// machine of its screen areas, the decide and cancel procedures and the
// queries its view reads. It never draws: it issues view commands and waits
// for them.
#include "m2/qms_input.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bmn.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/qms_iparam.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

namespace {
// TASKS sizes both the memory block and the task manager in ConstructWork, so both calls must keep
// using it. LAST_TYPE is the highest sentence type: the stepping functions wrap between 0 and 4.
enum : u32 {
  OVERLAY = 139,
  HEAP_SIZE = 0x18000,
  VIEW_HEAP_SIZE = 0x32000,
  TASKS = 5,
  LAST_TYPE = 4,
};
}  // namespace

// Row 0 is the mode button; the rest of its six rows end the table.
QZ_MACHDATA static u8 sQMSInputModeButtonRects[6][4];
QZ_ASSET(QZ_GAME_CODE, "qms_input_sQMSInputModeButtonRects", sQMSInputModeButtonRects, "u8")

QZ_MACHDATA static QMSInputProc sQMSInputEditAreaProcs[3] = {QMSInput_MainProcWord, QMSInput_MainProcDoubleWord,
                                                              QMSInput_MainProcSentence};

static QMSInputWork *Work(void *work) { return (QMSInputWork *)work; }

// ---------------------------------------------------------------- building and freeing

static BOOL SubProcFadeIn(QMSInputWork *w, u32 *seq) {
  // Step 0 issues the fade once; later frames poll until every view command is done, then the
  // sub-procedure removes itself. No main procedure runs until then, so the player's input does
  // nothing during the fade.
  if (*seq == 0) {
    QMSIView_SetCommand(w->view, QMSIV_CMD_FADE_IN);
    *seq = 1;
  } else if (QMSIView_WaitCommandAll(w->view)) {
    QMSInput_QuitSubProc(w);
  }
  // QMSInput_Main ignores what a sub-procedure returns; it ends by calling QMSInput_QuitSubProc.
  return FALSE;
}

// Keeps modeButton at the touched row while the touch lasts. A hold event leaves the value alone,
// and any other event puts back 1, the resting value ConstructWork also sets.
static void ButtonCallback(u32 button, u32 event, void *arg) {
  QMSInputWork *w = (QMSInputWork *)arg;
  if (event == QJL_BMN_EVENT_TOUCH) w->modeButton = button;
  else if (event != QJL_BMN_EVENT_HOLD) w->modeButton = 1;
}

// Copies the position of the edited sentence into the stepping state, so that
// QMSInput_SentenceIncrement and QMSInput_SentenceDecrement go on from it. The sentence must
// already be filled from the parameters.
static void SetupSentenceWork(QMSInputWork *w) {
  w->sentenceWork.type = (s16)QMSData_GetType(&w->sentence);
  w->sentenceWork.id = (s8)QMSData_GetID(&w->sentence);
  w->sentenceWork.count = (s8)QMSData_GetSentenceCount(QMSData_GetType(&w->sentence));
}

// Builds the work in order of need: the word data reads the parameters, and the view and the
// search both take the word data.
static QMSInputWork *ConstructWork(QJL_Proc *proc, QMSIParam *param) {
  QMSInputWork *w = (QMSInputWork *)QJL_ProcInitSubsystem(proc, sizeof(QMSInputWork), QMSI_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = param;
  w->inputMode = QMSIParam_GetMode(param);
  w->keyMode = QMSIParam_IsUsingTouch(param) ? QMSI_TOUCH : QMSI_KEYS;
  // QMS_NONE marks an empty slot, which is what QMSInput_CheckInputComplete tests, so both slots
  // are set before the parameters' earlier result is read over them.
  w->words[0] = w->words[1] = QMS_NONE;
  QMSData_Clear(&w->sentence);
  QMSIParam_GetResult(param, w->words, &w->sentence);
  if (w->inputMode == QMSI_MODE_SENTENCE) SetupSentenceWork(w);
  // The task manager lives in this block but does not own it: QMSInput_Exit deletes the manager
  // first and frees the block after it.
  w->tcbWork = QJL_HeapAlloc(QMSI_HEAP, QJL_TCBMgrCalcAllocSize(TASKS), FALSE);
  w->tcbManager = QJL_TCBMgrCreate(TASKS, w->tcbWork);
  w->wordData = QMSIData_Create(QMSI_HEAP, param);
  w->view = QMSIView_Create(w, w->wordData);
  w->buttonManager = QJL_BMN_Create(&sQMSInputModeButtonRects[0][0], ButtonCallback, w, QMSI_HEAP);
  w->categoryMode = QMSI_CATEGORY_GROUP;
  w->subProc = nullptr;
  w->editCursor = 0;
  w->buttonCursor = 0;
  w->modeButton = 1;
  w->search = QMSISearch_Create(w, w->wordData, QMSI_HEAP);
  // Only installed here. QMSInput_Init never calls sub-procedures, so the fade starts with the
  // first QMSInput_Main.
  QMSInput_SetSubProc(w, SubProcFadeIn);
  return w;
}

// ---------------------------------------------------------------- the process

int QMSInput_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  QMSInputWork *w = Work(work);
  switch (*seq) {
  case 0:
    QJL_OvlLoad(OVERLAY);
    // Both heaps must exist before ConstructWork, which takes the work itself from QMSI_HEAP.
    QJL_HeapCreateChild(1, QMSI_HEAP, HEAP_SIZE);
    QJL_HeapCreateChild(1, QMSI_VIEW_HEAP, VIEW_HEAP_SIZE);
    // The work exists only from here on, so the local pointer is replaced for the task update at
    // the end of this call. Later steps get it through `work`.
    w = ConstructWork(proc, (QMSIParam *)param);
    QMSIView_SetCommand(w->view, QMSIV_CMD_INIT);
    *seq = 1;
    break;
  case 1:
    if (!QMSIView_WaitCommandAll(w->view)) break;
    // The view is asked for the sentence's positions only once its init command has finished. The
    // word modes have no such positions and keep 0.
    w->editPosMax = w->inputMode == QMSI_MODE_SENTENCE ? (u8)QMSIView_GetSentenceEditPosMax(w->view) : 0;
    QMSIView_SetCommand(w->view, QMSIV_CMD_KT_EDIT_AREA);
    *seq = 2;
    break;
  // Step 2: with the edit area's command done, the first main procedure is set and 1 ends the
  // init. This last call returns before the task update below.
  default:
    if (!QMSIView_WaitCommandAll(w->view)) break;
    QMSInput_ChangeMainProc(w, QMSInput_MainProcEditArea);
    QJL_NetSetIconScreen(1, QMSI_VIEW_HEAP);
    return 1;
  }
  // Waiting steps break out of the switch to reach this line, so tasks keep running on each frame
  // the init spends waiting.
  QJL_TCBMgrUpdate(w->tcbManager);
  return 0;
}

// Runs one frame: keys, buttons, one procedure, then tasks. A sub-procedure replaces the main one
// for as long as it is set, so the process can end only on a frame where the main procedure runs
// and returns true.
int QMSInput_Main(QJL_Proc *, int *, void *, void *work) {
  QMSInputWork *w = Work(work);
  w->trgKeys = (u16)GCTX_HIDGetPressedKeys();
  w->repeatKeys = (u16)GCTX_HIDGetTypedKeys();
  QJL_BMN_Main(w->buttonManager);
  BOOL done = FALSE;
  if (w->subProc) w->subProc(w, &w->subSeq);
  else done = w->mainProc(w, &w->mainSeq);
  QJL_TCBMgrUpdate(w->tcbManager);
  return done ? 1 : 0;
}

// Frees what ConstructWork built before deleting the heaps it came from, and unloads the overlay
// last, after all other calls.
int QMSInput_Exit(QJL_Proc *proc, int *, void *, void *work) {
  QMSInputWork *w = Work(work);
  // Hands the last used key mode back through the parameters, from which ConstructWork picks its
  // starting mode. It must happen before the work is released.
  QMSIParam_SetUsingTouch(w->param, w->keyMode == QMSI_TOUCH);
  QJL_BMN_Delete(w->buttonManager);
  QMSIView_Delete(w->view);
  QJL_TCBMgrDelete(w->tcbManager);
  QJL_HeapFree(w->tcbWork);
  QMSIData_Delete(w->wordData);
  QMSISearch_Delete(w->search);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(QMSI_HEAP);
  QJL_HeapDelete(QMSI_VIEW_HEAP);
  QJL_OvlUnload(OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS QMS_INPUT_PROC_FUNCTIONS = {QMSInput_Init, QMSInput_Main, QMSInput_Exit};

// ---------------------------------------------------------------- queries

u32 *QMSInput_GetKeyModePtr(QMSInputWork *w) { return &w->keyMode; }
u32 QMSInput_GetInputMode(const QMSInputWork *w) { return w->inputMode; }
u32 QMSInput_GetCategoryMode(const QMSInputWork *w) { return w->categoryMode; }
u32 QMSInput_GetSentenceType(const QMSInputWork *w) { return QMSData_GetType(&w->sentence); }

// In sentence mode `index` is a word slot of the sentence. In the other modes it picks one of the
// two free words, and anything from 2 up reads as empty.
u16 QMSInput_GetEditWord(const QMSInputWork *w, u32 index) {
  if (w->inputMode == QMSI_MODE_SENTENCE) return QMSData_GetWord(&w->sentence, index);
  return index < 2 ? w->words[index] : (u16)QMS_NONE;
}

QJL_StrBuf *QMSInput_GetEditSourceString(const QMSInputWork *w, HeapID heap) {
  return QMSData_GetSentenceString(&w->sentence, heap);
}

u32 QMSInput_GetEditAreaCursorPos(const QMSInputWork *w) { return w->editCursor; }
u32 QMSInput_GetButtonCursorPos(const QMSInputWork *w) { return w->buttonCursor; }
u32 QMSInput_GetCategoryCursorPos(const QMSInputWork *w) { return w->categoryCursor; }
u32 QMSInput_GetCategoryPosSaved(const QMSInputWork *w) { return w->categorySavedCursor; }

// Adds two places that hold no word after the last one. A group of 30 words gives 32 places;
// picking place 30 or 31 finds QMS_NONE in QMSInput_SetSelectWord and changes nothing.
u32 QMSInput_GetCategoryWordMax(const QMSInputWork *w) {
  if (w->categoryMode == QMSI_CATEGORY_INITIAL) return QMSISearch_GetResultCount(w->search) + 2;
  return QMSIData_GetCategoryWordCount(w->wordData, w->categoryCursor) + 2;
}

void QMSInput_GetCategoryWord(const QMSInputWork *w, u32 index, QJL_StrBuf *strbuf) {
  if (w->categoryMode == QMSI_CATEGORY_INITIAL) QMSISearch_GetResultStr(w->search, index, strbuf);
  else QMSIData_GetCategoryWord(w->wordData, w->categoryCursor, index, strbuf);
}

// The window has two columns, so the place is row times two plus column: row 3, column 1 is place
// 7. It is relative to the top row shown, not to the whole list.
u32 QMSInput_GetWordWinCursorPos(const QMSInputWork *w) { return w->wordWin.cursorY * 2u + w->wordWin.cursorX; }
s32 QMSInput_GetWordWinScrollVector(const QMSInputWork *w) { return w->wordWin.scrollVector; }
// Returns the top row itself, so test it for nonzero rather than for TRUE.
u32 QMSInput_GetWordWinUpArrowVisible(const QMSInputWork *w) { return w->wordWin.top; }
u32 QMSInput_GetWordWinDownArrowVisible(const QMSInputWork *w) { return w->wordWin.scrollMax; }

void QMSInput_GetWordWinScroll(const QMSInputWork *w, u32 *top, u32 *scrollMax) {
  *top = w->wordWin.top;
  *scrollMax = w->wordWin.scrollMax;
}

BOOL QMSInput_HasStartSentence(const QMSInputWork *w) { return QMSIParam_HasStartSentence(w->param); }
QJL_TCBMgr *QMSInput_GetTCBManager(QMSInputWork *w) { return w->tcbManager; }
void QMSInput_GetSearchInputStr(const QMSInputWork *w, QJL_StrBuf *strbuf) { QMSISearch_GetInputStr(w->search, strbuf); }
u8 QMSInput_GetSearchInputLen(const QMSInputWork *w) { return (u8)QMSISearch_GetInputLen(w->search); }
u32 QMSInput_GetSearchResultCount(const QMSInputWork *w) { return QMSISearch_GetResultCount(w->search); }

void QMSInput_GetSearchResultStr(const QMSInputWork *w, u32 index, QJL_StrBuf *strbuf) {
  QMSISearch_GetResultStr(w->search, index, strbuf);
}

BOOL QMSInput_IsEditComplete(const QMSInputWork *w) { return QMSInput_CheckInputComplete(w); }

void QMSInput_ResetSearch(QMSInputWork *w) { QMSISearch_Reset(w->search); }

// QMSI_CURSOR_DELETE as the saved position tells step 1 of QMSInput_MainProcCategory that there is
// nothing to restore.
void QMSInput_ResetCategoryPos(QMSInputWork *w) {
  w->categoryCursor = 0;
  w->categoryPrevCursor = QMSI_CURSOR_NONE;
  w->categorySavedCursor = QMSI_CURSOR_DELETE;
}

// ---------------------------------------------------------------- the procedure machine

static void EditAreaKTChange(QMSInputWork *w) { QMSIView_ChangeKTEditArea(w->view, w, w->wordData); }
static void CategoryKTChange(QMSInputWork *w) { QMSIView_ChangeKTCategory(w->view, w, w->wordData); }
static void WordWinKTChange(QMSInputWork *w) { QMSIView_ChangeKTWordWin(w->view, w, w->wordData); }

// Switches the screen area and runs the new area's view hook at once. A main procedure's `seq`
// points at mainSeq, so it must not write `*seq` after calling this, or the new procedure would
// start at the wrong step.
void QMSInput_ChangeMainProc(QMSInputWork *w, QMSInputProc proc) {
  w->mainProc = proc;
  w->mainSeq = 0;
  w->ktChange = nullptr;
  // The hook is chosen by comparing pointers, so the edit area has to be entered through
  // QMSInput_MainProcEditArea. One of the three mode procedures set directly would get no hook.
  if (proc == QMSInput_MainProcEditArea) w->ktChange = EditAreaKTChange;
  else if (proc == QMSInput_MainProcCategory) w->ktChange = CategoryKTChange;
  else if (proc == QMSInput_MainProcWordWin) w->ktChange = WordWinKTChange;
  if (w->ktChange) w->ktChange(w);
}

// Takes over from the main procedure at the next check in QMSInput_Main; the main procedure keeps
// its own step and resumes there afterwards.
void QMSInput_SetSubProc(QMSInputWork *w, QMSInputProc proc) {
  w->subProc = proc;
  w->subSeq = 0;
}

void QMSInput_QuitSubProc(QMSInputWork *w) { w->subProc = nullptr; }

BOOL QMSInput_MainProcEditArea(QMSInputWork *w, u32 *seq) {
  // The table has one procedure for each of the three modes, so a mode of 3 or more falls back to
  // the single word one instead of reading past it.
  const u32 mode = w->inputMode < 3 ? w->inputMode : (u32)QMSI_MODE_WORD;
  return sQMSInputEditAreaProcs[mode](w, seq);
}

// Step 0 takes input, and QMSInput_CategoryInput gets `seq` so that it can choose the next step.
// Step 1 restores a saved cursor, 2 and 3 leave for nextProc, and 4 waits for a change of category
// mode. No step ends the screen.
BOOL QMSInput_MainProcCategory(QMSInputWork *w, u32 *seq) {
  QMSIView *v = w->view;
  switch (*seq) {
  case 0:
    if (QMSIView_WaitCommand(v, QMSIV_CMD_MOVE_CATEGORY_CURSOR) && QMSIView_WaitCommand(v, QMSIV_CMD_MOVE_CATEGORY) &&
        QMSIView_WaitCommand(v, QMSIV_CMD_SHOW_MENU))
      QMSInput_CategoryInput(w, seq);
    break;
  case 1:
    if (!QMSIView_WaitCommand(v, QMSIV_CMD_SHOW_MENU)) break;
    // The saved position is put back only after the menu is shown, and the view is told to move
    // its cursor to match. Step 0 then waits for that move before taking input.
    if (w->categorySavedCursor != QMSI_CURSOR_DELETE) {
      w->categoryCursor = w->categorySavedCursor;
      QMSIView_SetCommand(v, QMSIV_CMD_MOVE_CATEGORY_CURSOR);
    }
    *seq = 0;
    break;
  case 2:
    if (!QMSIView_WaitCommandAll(v)) break;
    // Returning to the edit area needs one more view command, which step 3 waits out before the
    // switch. nextProc must be set before step 2 is entered.
    if (w->nextProc == QMSInput_MainProcEditArea) QMSIView_SetCommand(v, QMSIV_CMD_KT_EDIT_AREA);
    *seq = 3;
    break;
  case 3:
    if (QMSIView_WaitCommandAll(v)) QMSInput_ChangeMainProc(w, w->nextProc);
    break;
  case 4:
    if (QMSIView_WaitCommand(v, QMSIV_CMD_CHANGE_CATEGORY_MODE_ENABLE)) *seq = 0;
    break;
  default: break;
  }
  return FALSE;
}

// Step 0 takes input. Steps 1 and 2 both wait for a scroll, but 2 then moves the cursor as well; 3
// waits for the arrows, and 4 waits for every command before switching to nextProc.
BOOL QMSInput_MainProcWordWin(QMSInputWork *w, u32 *seq) {
  QMSIView *v = w->view;
  switch (*seq) {
  case 0: QMSInput_WordWinInput(w, seq); break;
  case 1:
    if (QMSIView_WaitCommand(v, QMSIV_CMD_SCROLL_WORD_WIN)) *seq = 0;
    break;
  case 2:
    if (!QMSIView_WaitCommand(v, QMSIV_CMD_SCROLL_WORD_WIN)) break;
    QMSIView_SetCommand(v, QMSIV_CMD_MOVE_WORD_WIN_CURSOR);
    *seq = 0;
    break;
  case 3:
    if (QMSIView_WaitCommand(v, QMSIV_CMD_SET_WORD_WIN_ARROWS)) *seq = 0;
    break;
  case 4:
    if (QMSIView_WaitCommandAll(v)) QMSInput_ChangeMainProc(w, w->nextProc);
    break;
  default: break;
  }
  return FALSE;
}

// Issues the quit command on its first call and then returns true once the view has finished. That
// result passes through QMSInput_Main and ends the process.
BOOL QMSInput_MainProcQuit(QMSInputWork *w, u32 *seq) {
  if (*seq == 0) {
    QMSIView_SetCommand(w->view, QMSIV_CMD_QUIT);
    *seq = 1;
    return FALSE;
  }
  return QMSIView_WaitCommandAll(w->view);
}

// The window state is reset before the view command is issued, because the view reads it through
// the queries above. nextProc only names the target: the category procedure makes the switch once
// the view is done.
void QMSInput_StartWordWin(QMSInputWork *w) {
  QJL_SndSEPlay(1356);
  QMSInput_SetupWordWin(&w->wordWin, w);
  w->nextProc = QMSInput_MainProcWordWin;
  QMSIView_SetCommand(w->view, QMSIV_CMD_CATEGORY_TO_WORD_WIN);
}

// Looks at the group under the cursor only, not at search results. A group can be empty, as the
// moves are when the parameters turn them off.
BOOL QMSInput_IsCategoryEnabled(const QMSInputWork *w) {
  return QMSIData_GetCategoryWordCount(w->wordData, w->categoryCursor) != 0;
}

void QMSInput_SetupWordWin(QMSIWordWin *ww, QMSInputWork *w) {
  ww->top = 0;
  ww->cursorX = 0;
  ww->cursorY = 0;
  ww->scrollVector = 0;
  // Cleared so that QMSInput_SetSelectWord uses the cursor until a word is touched.
  ww->touchedWord = QMS_NONE;
  ww->wordMax = (u16)QMSInput_GetCategoryWordMax(w);
  // Up to 14 places fit without scrolling; beyond that, this is the number of further rows of two,
  // with an odd place taking a row of its own. 15 places give 0 + 1 = 1, 16 give 1 + 0 = 1, and 17
  // give 1 + 1 = 2.
  ww->scrollMax = ww->wordMax < 15 ? 0 : (u16)((ww->wordMax - 14) / 2 + (ww->wordMax & 1));
}

BOOL QMSInput_SetSelectWord(QMSInputWork *w) {
  const QMSIWordWin &ww = w->wordWin;
  // A touched word wins over the cursor. Otherwise the place counts from the start of the list:
  // top row 3, cursor row 2, column 1 gives 6 + 4 + 1 = 11.
  const u32 index = ww.touchedWord != QMS_NONE ? ww.touchedWord : ww.top * 2u + ww.cursorY * 2u + ww.cursorX;
  const u16 code = w->categoryMode == QMSI_CATEGORY_INITIAL
                       ? QMSISearch_GetResultWord(w->search, index)
                       : QMSIData_GetCategoryWordCode(w->wordData, w->categoryCursor, index);
  // A place past the list holds no word: the slot keeps what it had.
  if (code != QMS_NONE) {
    switch (w->inputMode) {
    case QMSI_MODE_WORD: w->words[0] = code; break;
    case QMSI_MODE_TWO_WORDS:
      if (w->editCursor < 2) w->words[w->editCursor] = code;
      break;
    case QMSI_MODE_SENTENCE:
      // The cursor counts positions on the screen, so the view translates it into the sentence's
      // word slot.
      QMSData_SetWord(&w->sentence, QMSIView_GetSentenceWord(w->view, w->editCursor), code);
      break;
    default: break;
    }
  }
  // Tells the caller whether the whole input is now complete, even when this pick stored nothing.
  return QMSInput_CheckInputComplete(w);
}

// A mode outside the three is never complete, so the decide procedure cannot store a result for
// it.
BOOL QMSInput_CheckInputComplete(const QMSInputWork *w) {
  switch (w->inputMode) {
  case QMSI_MODE_WORD: return w->words[0] != QMS_NONE;
  case QMSI_MODE_TWO_WORDS: return w->words[0] != QMS_NONE && w->words[1] != QMS_NONE;
  case QMSI_MODE_SENTENCE: return QMSData_IsComplete(&w->sentence, QMSI_VIEW_HEAP);
  default: return FALSE;
  }
}

// ---------------------------------------------------------------- decide and cancel

BOOL QMSInput_SubProcCommandOK(QMSInputWork *w, u32 *seq) {
  // An incomplete input jumps straight to step 3, which stores nothing and hands control back to
  // the main procedure. A complete one pushes the button, stores the result and sets the quit
  // procedure.
  switch (*seq) {
  case 0:
    if (!QMSIView_WaitCommandAll(w->view)) break;
    if (!QMSInput_CheckInputComplete(w)) {
      *seq = 3;
      break;
    }
    w->buttonCursor = 0;
    QMSIView_SetCommand(w->view, QMSIV_CMD_PUSH_BUTTON);
    *seq = 1;
    break;
  case 1:
    if (QMSIView_GetMenuButton(w->view) != 1) break;
    if (w->inputMode == QMSI_MODE_SENTENCE) {
      // Must come before QMSIParam_SetResult, which is given the sentence as it stands here.
      QMSData_ClearUnusedWords(&w->sentence, QMSI_VIEW_HEAP);
      QMSIParam_SetResult(w->param, nullptr, &w->sentence);
    } else {
      QMSIParam_SetResult(w->param, w->words, nullptr);
    }
    // The quit procedure is set now but does not run until this sub-procedure ends at step 3,
    // since QMSInput_Main calls only one of the two in a frame.
    QMSInput_ChangeMainProc(w, QMSInput_MainProcQuit);
    *seq = 3;
    break;
  default:
    if (QMSIView_WaitCommandAll(w->view)) QMSInput_QuitSubProc(w);
    break;
  }
  return FALSE;
}

// Follows the same path as the decide procedure, with button 1 in place of 0, but tests nothing
// and writes no result to the parameters.
BOOL QMSInput_SubProcCommandCancel(QMSInputWork *w, u32 *seq) {
  switch (*seq) {
  case 0:
    w->buttonCursor = 1;
    QMSIView_SetCommand(w->view, QMSIV_CMD_PUSH_BUTTON);
    *seq = 1;
    break;
  case 1:
    if (QMSIView_GetMenuButton(w->view) != 1) break;
    QMSInput_ChangeMainProc(w, QMSInput_MainProcQuit);
    *seq = 2;
    break;
  default:
    if (QMSIView_WaitCommandAll(w->view)) QMSInput_QuitSubProc(w);
    break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- sentence stepping

// A type of no sentences (a ROM count of 0) is stepped over.
static void SetType(QMSInputWork *w, s32 type) {
  // Changes the type and its count but not the id; callers must bring the id into the new range
  // themselves.
  QMSISentenceWork &s = w->sentenceWork;
  s.type = (s16)type;
  s.count = (s8)QMSData_GetSentenceCount((u32)type);
}

// The id is below 0 here when QMSInput_SentenceDecrement found no type with sentences; it is then
// applied as 0.
static void ApplySentence(QMSInputWork *w) {
  QMSData_SetSentence(&w->sentence, (u32)w->sentenceWork.type, (u32)(w->sentenceWork.id < 0 ? 0 : w->sentenceWork.id));
}

void QMSInput_SentenceDecrement(QMSInputWork *w) {
  QMSISentenceWork &s = w->sentenceWork;
  s.id--;
  // Stepping below 0 moves to the last sentence of the previous type, and type 0 wraps to 4. From
  // type 2, id 0, with type 1 empty and 20 sentences in type 0, the id goes -1, -1, 19. Five tries
  // visit each type once, so the loop ends even if all are empty.
  for (u32 tries = 0; s.id < 0 && tries <= LAST_TYPE; tries++) {
    SetType(w, s.type <= 0 || s.type > (s32)LAST_TYPE ? (s32)LAST_TYPE : s.type - 1);
    s.id = (s8)(s.count - 1);
  }
  ApplySentence(w);
}

void QMSInput_SentenceIncrement(QMSInputWork *w) {
  QMSISentenceWork &s = w->sentenceWork;
  s.id++;
  // Going past the last sentence moves to the first of the next type, and type 4 wraps to 0. An
  // empty type has 0 >= 0 and is passed over; the five tries bound the loop here too.
  for (u32 tries = 0; s.id >= s.count && tries <= LAST_TYPE; tries++) {
    s.id = 0;
    SetType(w, s.type >= (s32)LAST_TYPE || s.type < 0 ? 0 : s.type + 1);
  }
  if (s.id >= s.count) s.id = 0;
  ApplySentence(w);
}

// Goes to the first sentence of `type`, or of type 0 when it is above 4. Unlike the two steps
// above, it does not pass over an empty type.
void QMSInput_SentenceSetDirect(QMSInputWork *w, u32 type) {
  w->sentenceWork.id = 0;
  SetType(w, (s32)(type <= LAST_TYPE ? type : 0));
  ApplySentence(w);
}

} // namespace QZ_NS
