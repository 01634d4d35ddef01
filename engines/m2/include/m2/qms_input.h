// The sentence input: its word tables and word search, the controller's
// work and procedures, and the view operations the controller drives.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/print_align.h"
#include "m2/proc.h"
#include "m2/qms_data.h"

namespace QZ_NS {

// Lets a player build a word, a pair of words or a whole sentence from fixed word lists. QMSIData
// holds the lists by group and which words are enabled, and QMSISearch narrows them by typed
// initials. QMSInputWork holds the state of one session and runs a main and a sub procedure, each
// resumed through its own step counter. A procedure updates the work, posts a numbered command to
// the view, then polls until that command has ended. The view reads cursors and words back through
// the query functions, so the work has to be up to date before a command is posted.
struct QMSIParam;
struct QJL_StrBuf;
struct QJL_MsgData;
struct QJL_BMN;
struct QJL_TCBMgr;
struct QMSIView;
struct QMSInputWork;

enum : u32 {
  QMSI_GROUPS = 12,
  // Four fewer than the 1808 codes that have an enable bit, so this bounds places in groupWords
  // and not word codes.
  QMSI_GROUP_WORDS = 1804,
  QMSI_ENABLE_CODES = 1808,
  QMSI_INITIALS = 27,
  // Initials run from 0 to 26, with QMSI_INITIAL_OTHER as the last index.
  QMSI_INITIAL_OTHER = 26,
  QMSI_SEARCH_MAX = 264,
  // One entry more than QMSI_TYPED_LEN_MAX, which leaves a place for QMSI_TYPED_NONE after twelve
  // typed initials.
  QMSI_TYPED = 13,
  QMSI_TYPED_LEN_MAX = 12,
  QMSI_EXCLUDED_WORDS = 10,
  QMSI_HEAP = 41,
  QMSI_VIEW_HEAP = 42,
};
// Both markers lie far above the last word code, 1807. They have no bit in enableFlags, so test
// for them before using a code as an index.
enum : u16 { QMSI_DUPLICATE = 0xFFFE, QMSI_END = 0xFFFF };
enum : u8 { QMSI_TYPED_NONE = 255 };
// Category cursor places beside the groups and initials.
enum : u16 { QMSI_CURSOR_SEARCH = 252, QMSI_CURSOR_DELETE = 253, QMSI_CURSOR_RETURN = 254, QMSI_CURSOR_NONE = 255 };

// ---------------------------------------------------------------- word tables

struct QMSIData {
  QMSIParam *param;
  QMSWordBank *wordBank;
  s32 groupCount[QMSI_GROUPS];
  // Each group is a run inside the shared groupWords: its start is here and its length is in
  // groupCount.
  s32 groupFirst[QMSI_GROUPS];
  u16 groupWords[QMSI_GROUP_WORDS];
  // One bit per word code, 1808 / 8 = 226 bytes. Code 1807 falls in the last byte, 225; a larger
  // code would reach past the array.
  u8 enableFlags[QMSI_ENABLE_CODES / 8];
};

QMSIData *QMSIData_Create(HeapID heap, QMSIParam *param);
void QMSIData_Delete(QMSIData *data);
u32 QMSIData_GetCategoryWordCount(const QMSIData *data, u32 group);
u16 QMSIData_GetCategoryWordCode(const QMSIData *data, u32 group, u32 index);
void QMSIData_GetCategoryWord(const QMSIData *data, u32 group, u32 index, QJL_StrBuf *strbuf);
void QMSIData_GetWordStr(const QMSIData *data, u16 code, QJL_StrBuf *strbuf);
u16 QMSIData_GetInitialWordCode(const QMSIData *data, u32 initial, u32 entry);
// Neither table comes with a length, so dst must have room for as many codes as list can yield.
u32 QMSIData_CountTableWords(const QMSIData *data, const u16 *list, u16 *dst);
u16 QMSIData_GetEndWord(void);
BOOL QMSIData_IsWordEnabled(const QMSIData *data, u16 code);

// ---------------------------------------------------------------- initials

struct QMSIInitialRow {
  u16 code;
  u8 x, y;
  // Neighbours are u8, wide enough for an initial (0 to 26) as well as for the special cursor
  // places 252 to 255.
  u8 up, down, left, right;
  u8 unused;
  u8 bottom;
};
// 2 + 2 + 4 + 1 + 1 bytes, with no padding; a field added to the row or widened trips this.
static_assert(sizeof(QMSIInitialRow) == 10, "an initial's row");

u32 QMSIInitial_GetCount(void);
void QMSIInitial_GetString(u32 initial, QJL_StrBuf *strbuf);
u16 QMSIInitial_GetCode(u32 initial);
void QMSIInitial_GetPos(u32 initial, u32 *x, u32 *y);
u8 QMSIInitial_GetUp(u32 initial);
u8 QMSIInitial_GetDown(u32 initial);
u8 QMSIInitial_GetLeft(u32 initial);
u8 QMSIInitial_GetRight(u32 initial);
u8 QMSIInitial_GetBottom(u32 initial);

// ---------------------------------------------------------------- search

struct QMSISearch {
  QMSInputWork *input;
  QMSIData *wordData;
  u16 heapId;
  // One message bank for each initial, so a typed initial selects its bank directly by index.
  QJL_MsgData *initialBanks[QMSI_INITIALS];
  MsgSearch *matcher;
  MsgSearchResult matches[QMSI_SEARCH_MAX];
  // As long as matches, so a pass that drops some matches and keeps the rest cannot overrun it.
  u16 results[QMSI_SEARCH_MAX];
  QJL_StrBuf *searchStr;
  // Holds initial indices, not characters; typedLen tells how many count.
  u8 typed[QMSI_TYPED];
  u8 typedLen;
  u16 resultCount;  // a one-initial search can find more than 255
};

QMSISearch *QMSISearch_Create(QMSInputWork *input, QMSIData *data, HeapID heap);
void QMSISearch_Delete(QMSISearch *search);
void QMSISearch_Reset(QMSISearch *search);
void QMSISearch_AddChar(QMSISearch *search, u32 initial);
BOOL QMSISearch_DelChar(QMSISearch *search);
u32 QMSISearch_GetInputLen(const QMSISearch *search);
void QMSISearch_GetInputStr(const QMSISearch *search, QJL_StrBuf *strbuf);
BOOL QMSISearch_Search(QMSISearch *search);
u32 QMSISearch_GetResultCount(const QMSISearch *search);
u16 QMSISearch_GetResultWord(const QMSISearch *search, u32 index);
void QMSISearch_GetResultStr(const QMSISearch *search, u32 index, QJL_StrBuf *strbuf);

// ---------------------------------------------------------------- the controller

enum : u32 { QMSI_KEYS = 0, QMSI_TOUCH = 1 };
// The mode decides what a category cursor means: 3 is the fourth group in one mode and the fourth
// initial in the other. An initial such as 20 has no counterpart among the 12 groups, so the
// cursor cannot simply be kept across a change of mode.
enum : u8 { QMSI_CATEGORY_GROUP = 0, QMSI_CATEGORY_INITIAL = 1 };

// View commands by number.
enum : u32 {
  QMSIV_CMD_INIT = 0,
  QMSIV_CMD_QUIT = 1,
  QMSIV_CMD_FADE_IN = 2,
  QMSIV_CMD_UPDATE_EDIT_AREA = 3,
  QMSIV_CMD_KT_EDIT_AREA = 4,
  QMSIV_CMD_EDIT_AREA_TO_BUTTON = 7,
  QMSIV_CMD_BUTTON_TO_EDIT_AREA = 8,
  QMSIV_CMD_BUTTON_TO_EDIT_AREA_SELECT = 9,
  QMSIV_CMD_EDIT_AREA_TO_CATEGORY = 10,
  QMSIV_CMD_CATEGORY_TO_EDIT_AREA = 11,
  QMSIV_CMD_CATEGORY_TO_WORD_WIN = 12,
  QMSIV_CMD_WORD_WIN_TO_CATEGORY = 13,
  QMSIV_CMD_WORD_WIN_TO_EDIT_AREA = 14,
  QMSIV_CMD_MOVE_EDIT_AREA_CURSOR = 16,
  QMSIV_CMD_MOVE_BUTTON_CURSOR = 17,
  QMSIV_CMD_MOVE_CATEGORY_CURSOR = 18,
  QMSIV_CMD_MOVE_WORD_WIN_CURSOR = 19,
  QMSIV_CMD_SCROLL_WORD_WIN = 20,
  QMSIV_CMD_PUSH_BUTTON = 21,
  QMSIV_CMD_CHANGE_CATEGORY_MODE_ENABLE = 25,
  QMSIV_CMD_CHANGE_CATEGORY_MODE = 30,
  QMSIV_CMD_SET_WORD_WIN_ARROWS = 31,
  QMSIV_CMD_SHOW_MENU = 32,
  QMSIV_CMD_MOVE_CATEGORY = 33,
  QMSIV_CMD_MOVE_WORD_WIN = 34,
  // One past the highest command number and not a count of the names: 5, 6, 15, 22 to 24 and 26 to
  // 29 are gaps, so a table indexed by command needs 35 places with those left empty.
  QMSIV_COMMANDS = 35,
};

// The step is passed by pointer, so a procedure can do a part of its work, move the step on and
// carry on from there at the next call.
typedef BOOL (*QMSInputProc)(QMSInputWork *work, u32 *seq);
typedef void (*QMSInputKTChange)(QMSInputWork *work);

struct QMSIWordWin {
  u16 top;
  u16 scrollMax;
  u16 wordMax;
  u8 cursorX;
  u8 cursorY;
  // Signed, because the list can move either way.
  s32 scrollVector;
  u16 touchedWord;
};

struct QMSISentenceWork {
  s16 type;
  s8 id;
  s8 count;
};

struct QMSInputWork {
  QMSIParam *param;
  u32 inputMode;
  // Held by value, which is why qms_data.h is included here while QMSIParam needs only a
  // declaration.
  QMSData sentence;
  u16 words[2];
  QMSIView *view;
  QMSIData *wordData;
  QMSISearch *search;
  u32 mainSeq;
  QMSInputProc mainProc;
  QMSInputProc nextProc;
  // Separate from mainSeq, so a sub procedure can run through its steps without disturbing the
  // place the main procedure will resume from. There is a single sub slot, so a second sub
  // procedure would replace the first.
  u32 subSeq;
  QMSInputProc subProc;
  u16 trgKeys;
  u16 repeatKeys;
  u32 modeButton;
  QJL_BMN *buttonManager;
  u16 buttonCursor;
  u16 editCursor;
  // A group or an initial, depending on categoryMode, or one of the QMSI_CURSOR places from 252
  // up; rule those out before using it as an index.
  u16 categoryCursor;
  u16 categoryPrevCursor;
  u16 categorySavedCursor;
  QMSIWordWin wordWin;
  QMSISentenceWork sentenceWork;
  u8 editPosMax;
  u8 categoryMode;
  u8 scrollBarDrag;
  // QMSI_KEYS or QMSI_TOUCH. View parts hold pointers to this very field, so the work must stay in
  // place for as long as they exist.
  u32 keyMode;
  // Gets only the work, so what has to be redrawn when the input method changes is settled by
  // which function is stored here.
  QMSInputKTChange ktChange;
  void *tcbWork;
  QJL_TCBMgr *tcbManager;
};

extern PROC_FUNCTIONS QMS_INPUT_PROC_FUNCTIONS;
// These three take an int step and untyped param and work pointers, unlike QMSInputProc, so the
// two kinds of procedure are not interchangeable.
int QMSInput_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int QMSInput_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int QMSInput_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// Queries of the view and its components.
u32 *QMSInput_GetKeyModePtr(QMSInputWork *work);
u32 QMSInput_GetInputMode(const QMSInputWork *work);
u32 QMSInput_GetCategoryMode(const QMSInputWork *work);
u32 QMSInput_GetSentenceType(const QMSInputWork *work);
u16 QMSInput_GetEditWord(const QMSInputWork *work, u32 index);
QJL_StrBuf *QMSInput_GetEditSourceString(const QMSInputWork *work, HeapID heap);
u32 QMSInput_GetEditAreaCursorPos(const QMSInputWork *work);
u32 QMSInput_GetButtonCursorPos(const QMSInputWork *work);
u32 QMSInput_GetCategoryCursorPos(const QMSInputWork *work);
u32 QMSInput_GetCategoryPosSaved(const QMSInputWork *work);
u32 QMSInput_GetCategoryWordMax(const QMSInputWork *work);
void QMSInput_GetCategoryWord(const QMSInputWork *work, u32 index, QJL_StrBuf *strbuf);
u32 QMSInput_GetWordWinCursorPos(const QMSInputWork *work);
s32 QMSInput_GetWordWinScrollVector(const QMSInputWork *work);
u32 QMSInput_GetWordWinUpArrowVisible(const QMSInputWork *work);
u32 QMSInput_GetWordWinDownArrowVisible(const QMSInputWork *work);
void QMSInput_GetWordWinScroll(const QMSInputWork *work, u32 *top, u32 *scrollMax);
BOOL QMSInput_HasStartSentence(const QMSInputWork *work);
QJL_TCBMgr *QMSInput_GetTCBManager(QMSInputWork *work);
void QMSInput_GetSearchInputStr(const QMSInputWork *work, QJL_StrBuf *strbuf);
// A u8 is enough for at most 12 initials; the result count below is u32 because it can reach 264.
u8 QMSInput_GetSearchInputLen(const QMSInputWork *work);
u32 QMSInput_GetSearchResultCount(const QMSInputWork *work);
void QMSInput_GetSearchResultStr(const QMSInputWork *work, u32 index, QJL_StrBuf *strbuf);
BOOL QMSInput_IsEditComplete(const QMSInputWork *work);
void QMSInput_ResetSearch(QMSInputWork *work);
void QMSInput_ResetCategoryPos(QMSInputWork *work);

// The procedure machine, for the area handlers.
void QMSInput_ChangeMainProc(QMSInputWork *work, QMSInputProc proc);
void QMSInput_SetSubProc(QMSInputWork *work, QMSInputProc proc);
void QMSInput_QuitSubProc(QMSInputWork *work);
void QMSInput_StartWordWin(QMSInputWork *work);
void QMSInput_SetupWordWin(QMSIWordWin *wordWin, QMSInputWork *work);
BOOL QMSInput_SetSelectWord(QMSInputWork *work);
BOOL QMSInput_CheckInputComplete(const QMSInputWork *work);
BOOL QMSInput_IsCategoryEnabled(const QMSInputWork *work);
BOOL QMSInput_MainProcEditArea(QMSInputWork *work, u32 *seq);
BOOL QMSInput_MainProcCategory(QMSInputWork *work, u32 *seq);
BOOL QMSInput_MainProcWordWin(QMSInputWork *work, u32 *seq);
BOOL QMSInput_MainProcQuit(QMSInputWork *work, u32 *seq);
BOOL QMSInput_SubProcCommandOK(QMSInputWork *work, u32 *seq);
BOOL QMSInput_SubProcCommandCancel(QMSInputWork *work, u32 *seq);
void QMSInput_SentenceDecrement(QMSInputWork *work);
void QMSInput_SentenceIncrement(QMSInputWork *work);
void QMSInput_SentenceSetDirect(QMSInputWork *work, u32 type);

// The areas' key and touch handling.
BOOL QMSInput_KeyStatusChange(QMSInputWork *work);
BOOL QMSInput_MainProcWord(QMSInputWork *work, u32 *seq);
BOOL QMSInput_MainProcDoubleWord(QMSInputWork *work, u32 *seq);
BOOL QMSInput_MainProcSentence(QMSInputWork *work, u32 *seq);
void QMSInput_CategoryInput(QMSInputWork *work, u32 *seq);
void QMSInput_WordWinInput(QMSInputWork *work, u32 *seq);
u32 QMSInput_WordWinCheckKey(QMSInputWork *work);

// ---------------------------------------------------------------- the view

struct QMSIRect {
  // Sides are in the order top, bottom, left, right, and each is a u8, so an area cannot extend
  // beyond 255.
  u8 top, bottom, left, right;
};

QMSIView *QMSIView_Create(QMSInputWork *input, QMSIData *wordData);
void QMSIView_Delete(QMSIView *view);
void QMSIView_SetCommand(QMSIView *view, u32 command);
BOOL QMSIView_WaitCommandAll(QMSIView *view);
// Asks about one command by its number, where WaitCommandAll covers whatever is still running.
// Both return a BOOL, so a procedure stays on its step and asks again until the answer is TRUE.
BOOL QMSIView_WaitCommand(QMSIView *view, u32 command);
void QMSIView_ChangeKTEditArea(QMSIView *view, QMSInputWork *input, QMSIData *wordData);
void QMSIView_ChangeKTCategory(QMSIView *view, QMSInputWork *input, QMSIData *wordData);
void QMSIView_ChangeKTWordWin(QMSIView *view, QMSInputWork *input, QMSIData *wordData);
u32 QMSIView_GetSentenceEditPosMax(QMSIView *view);
u32 QMSIView_GetSentenceWord(QMSIView *view, u32 slot);
void QMSIView_GetSentenceWordArea(QMSIView *view, QMSIRect *rect, u8 slot);
s32 QMSIView_GetMenuButton(QMSIView *view);
void QMSIView_SetMenuButton(QMSIView *view, u32 button);
u32 QMSIView_GetWordWinScrollDir(QMSIView *view, u32 x, u32 y);
void QMSIView_SetWordWinScrollBarY(QMSIView *view, u32 y);
u32 QMSIView_GetWordWinScrollBarPos(QMSIView *view, u32 scrollMax);

} // namespace QZ_NS
