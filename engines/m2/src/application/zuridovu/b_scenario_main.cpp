// The film battle's scenario screen: the movie acted in the battle, on the
// lower screen, as a summary, its script two lines to a page with the line
// acted now marked, and the co-star's cast one member at a time. One task
// of the battle effect system runs it; it frees itself and sets the
// caller's finished flag last.
#include "m2/b_scenario.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/btlv_effect.h"
#include "m2/font.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// PrintSummary adds the movie number to each of the first three entries to get the messages for
// windows 3 to 5, so these are bases and not finished message numbers.
QZ_MACHDATA s16 sBScenarioSummaryMessages[4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_main_sBScenarioSummaryMessages", sBScenarioSummaryMessages, "s16")
QZ_MACHDATA s16 sBScenarioLabelMessages[16] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_main_sBScenarioLabelMessages", sBScenarioLabelMessages, "s16")
QZ_MACHDATA u16 sBScenarioSummaryLabels[6][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_main_sBScenarioSummaryLabels", sBScenarioSummaryLabels, "u16")
QZ_MACHDATA u16 sBScenarioScriptLabels[4][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_main_sBScenarioScriptLabels", sBScenarioScriptLabels, "u16")
QZ_MACHDATA u16 sBScenarioCastLabels[6][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_main_sBScenarioCastLabels", sBScenarioCastLabels, "u16")
QZ_MACHDATA s16 sBScenarioScriptMessages[2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_main_sBScenarioScriptMessages", sBScenarioScriptMessages, "s16")
QZ_MACHDATA s16 sBScenarioScriptWindowIndices[5] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_main_sBScenarioScriptWindowIndices", sBScenarioScriptWindowIndices, "s16")
QZ_MACHDATA s16 sBScenarioCastMessages[11] = {};
QZ_ASSET(QZ_GAME_CODE, "b_scenario_main_sBScenarioCastMessages", sBScenarioCastMessages, "s16")

// The label tables of the three pages, in page order, and their sizes.
QZ_MACHDATA u16 (*sBScenarioLabelTables[3])[4] = {sBScenarioSummaryLabels, sBScenarioScriptLabels,
                                                  sBScenarioCastLabels};
// Each count must match the first dimension of the table at the same place above, since
// PrintLabels reads that many rows unless a 0xFFFF row ends the table sooner.
QZ_MACHDATA u8 sBScenarioLabelCounts[3] = {6, 4, 6};

// Three entries to a page: init, update, exit. pageIndex indexes this directly, and the page code
// uses plain numbers: 0, 3 and 6 start a page, 1, 4 and 7 update it. Reordering the rows means
// changing those numbers in the init and update functions too.
QZ_MACHDATA BScenarioPageFunc sBScenarioPageFuncs[BSCN_PAGE_FUNCS] = {
    BScenarioMain_SummaryInit, BScenarioMain_SummaryUpdate, BScenarioMain_SummaryExit,
    BScenarioMain_ScriptInit,  BScenarioMain_ScriptUpdate,  BScenarioMain_ScriptExit,
    BScenarioMain_CastInit,    BScenarioMain_CastUpdate,    BScenarioMain_CastExit,
};

namespace {

enum : u32 {
  MSG_ARC = 2,
  MSG_COMMON_FILE = 354,
  MSG_SCRIPT_FILES = 314,
  MSG_SCRIPT_END = 41,
  FONT_ARC = 23,
  FONT_FILE = 3,
  POSITION_ARC = 100,
  POSITION_FILE = 41,
  QUEUE_SIZE = 2048,
  TEXT_CHARS = 256,
  FADE_SLOTS = 0xA,  // the lower screen's background and sprite palettes
  SE_MOVE = 1352,
  SE_DECIDE = 1357,
  SE_BACK = 1362,
  SEQ_BACK = 1,
  SEQ_LEFT = 3,
  SEQ_LEFT_PRESSED = 4,
  SEQ_LEFT_OFF = 5,
  SEQ_RIGHT = 6,
  SEQ_RIGHT_PRESSED = 7,
  SEQ_RIGHT_OFF = 8,
  // Sub steps of a page's update function. SUB_INPUT reads input, and the others wait for a button
  // or flash to finish before acting. EnterPage leaves the sub step at 0, which each update turns
  // into SUB_INPUT.
  SUB_INPUT = 100,
  SUB_BACK = 200,
  SUB_LEFT = 210,
  SUB_RIGHT = 220,
  SUB_TAB = 300,
  SUB_TAB2 = 310,
  P_SPECIES = 5,
  P_ITEM = 6,
  P_ABILITY = 10,
  // The four moves are read as P_MOVE1 + 0 to 3, so parameters 54 to 57 must stay in a row.
  P_MOVE1 = 54,
  P_LEVEL = 158,
  P_TYPE1 = 174,
  P_TYPE2 = 175,
  COLOUR_TEXT = 0x0440,
  COLOUR_LABEL = 0x3C40,
  COLOUR_MALE = 0x18A0,
  COLOUR_FEMALE = 0x1060,
  CENTRE_X = 112,
  SEX_X = 62,
  ALIGN_LEFT = 0,
  ALIGN_CENTRE = 2,
};

// Lies outside the item numbers 0 to 3, so the B key can't be mistaken for an item under the
// cursor.
enum : u32 { ITEM_BACK_KEY = 0xFF };

} // namespace

static HeapID Heap(const BScenarioWork *w) { return w->param->heap; }

// A missing queue counts as empty. Otherwise ReadInput would drop all input and Finish would wait
// for ever.
static BOOL QueueEmpty(const BScenarioWork *w) { return !w->queue || PrintQueue_IsEmpty(w->queue); }

static BOOL KeyMode(const BScenarioWork *w) { return (w->flags & BSCN_KEY_MODE) != 0; }

static void StartFade(BScenarioWork *w, u8 from, u8 to) {
  if (w->fade) PaletteFade_StartFade(w->fade, FADE_SLOTS, 0xFFFF, 0, from, to, 0, BtlvEffect_GetTCBManager());
}

// Without a fade object this is FALSE, so the closing step moves on at once instead of waiting for
// a fade that StartFade never began.
static BOOL Fading(const BScenarioWork *w) { return w->fade && PaletteFade_GetActiveMask(w->fade) != 0; }

// A message of one of the two files, or none when the file is missing.
static QJL_StrBuf *Message(BScenarioWork *w, u32 file, s32 number) {
  // The caller owns the returned buffer and must free it. A negative number is the callers' way to
  // say there is no message, and it gives null just like a missing file.
  QJL_MsgData *m = file < 2 ? w->msg[file] : nullptr;
  if (!m || number < 0) return nullptr;
  QJL_StrBuf *s = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  if (s) QJL_MsgDataLoadStrbuf(m, (u32)number, s);
  return s;
}

// Centred text ignores x and is placed about CENTRE_X. With keep set, the text is added to what
// the window already shows, so a missing message then leaves the window alone. Without keep it
// clears the window, so that no old text stays.
static void PrintMessage(BScenarioWork *w, u32 window, u32 file, s32 number, u32 align, u16 colour, BOOL own,
                         BOOL keep = FALSE, s32 x = 0) {
  QJL_StrBuf *s = Message(w, file, number);
  if (!s) {
    if (!keep) BScenarioGraphic_ClearWindow(w, window);
    return;
  }
  BScenarioGraphic_Print(w, window, align == ALIGN_CENTRE ? (s32)CENTRE_X : x, 0, s, align, colour, own, keep);
  QJL_StrBufFree(s);
}

// A format of the common file with word slot 0 filled in.
static void PrintFormat(BScenarioWork *w, u32 window, s32 number, s32 x = 0) {
  QJL_StrBuf *format = Message(w, BSCN_MSG_COMMON, number);
  if (!format) {
    BScenarioGraphic_ClearWindow(w, window);
    return;
  }
  QJL_StrBuf *s = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  // The word set puts slot 0 into the format. Without a word set the format is printed as it
  // stands, so the window still gets its fixed text.
  if (s && w->words) QJL_WordSetFormatStrbuf(w->words, s, format);
  else if (s) QJL_StrBufCopy(s, format);
  BScenarioGraphic_Print(w, window, x, 0, s, ALIGN_LEFT, COLOUR_TEXT, FALSE, FALSE);
  if (s) QJL_StrBufFree(s);
  QJL_StrBufFree(format);
}

// Rounds up so that an odd last line gets a page of its own: 5 lines give 3 pages, 6 also give 3,
// and 0 lines give 0 pages.
u32 BScenarioMain_GetPageCount(const BScenarioWork *w) { return (w->lineCount + 1) / 2; }

static u32 CursorOf(const BScenarioWork *w) {
  switch (w->pageKind) {
  case BSCN_PAGE_SCRIPT: return w->scriptCursor;
  case BSCN_PAGE_CAST: return w->castCursor;
  default: return w->summaryCursor;
  }
}

// Reads the key mode flag, the page kind and that page's cursor together, so it has to be called
// after a change to one of them, not before.
static void PlaceCursor(BScenarioWork *w) { BScenarioGraphic_UpdateCursor(w, KeyMode(w), w->pageKind, CursorOf(w)); }

// ---------------------------------------------------------------- start and the task

void BScenarioMain_Start(BScenarioParam *param) {
  // Without a manager no task could ever finish the screen, so the finished flag is set here to
  // keep the caller from waiting on it.
  QJL_TCBMgr *mgr = BtlvEffect_GetTCBManager();
  if (!mgr) {
    std::fprintf(stderr, "qzport: the film's scenario screen has no task manager to run on; it closes at once\n");
    param->finished = 1;
    return;
  }
  // The flags, the three cursors and castIndex are not set below but are read later, so they count
  // on this block starting out as zero.
  BScenarioWork *w = (BScenarioWork *)QJL_HeapAlloc(param->heap, sizeof(BScenarioWork), TRUE);
  w->param = param;
  w->fade = BtlvEffect_GetPaletteFade();
  w->step = BSCN_STEP_BUILD;
  w->pageIndex = 0;
  // -2 means that no page has been chosen yet. -1 asks to close the screen, and 0 or more is an
  // index into sBScenarioPageFuncs.
  w->nextPage = -2;
  w->movieNumber = param->movieNumber & 0xFF;
  VoskParty *party = param->party;
  // The count is cut to BSCN_CAST because ReadCast uses it to index the cast array. A missing
  // party gives 0, which also switches off the cast page's arrows.
  const u32 count = party ? VoskParty_GetVskCount(party) : 0;
  w->partyCount = count < BSCN_CAST ? count : BSCN_CAST;
  for (s32 &r : w->palettes) r = -1;
  for (s32 &r : w->chars) r = -1;
  for (s32 &r : w->cells) r = -1;
  // The task is stored before the first step, which builds the screen right here in the caller's
  // call. That step ends in BSCN_STEP_WIPE, so the work can't be freed before this function
  // returns.
  w->task = QJL_TCBMgrAddTask(mgr, BScenarioMain_Task, w, BSCN_TASK_PRIORITY);
  BScenarioMain_Step(w);
}

void BScenarioMain_Task(QJL_TCB *, void *work) {
  BScenarioWork *w = (BScenarioWork *)work;
  // A forced end overrides the current step. Step does nothing in BSCN_STEP_END, so Finish is
  // reached in this same call, with no closing fade.
  if (w->param->forcedEnd == 1) w->step = BSCN_STEP_END;
  BScenarioMain_Step(w);
  // Once Finish returns TRUE the work is freed and nothing below may touch it. While it returns
  // FALSE the updates below go on, and it is tried again on the next call.
  if (w->step == BSCN_STEP_END && BScenarioMain_Finish(w)) return;
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  BScenarioGraphic_UpdateFlash(w);
  BScenarioGraphic_UpdatePrint(w);
  // The page functions only raise this flag. The background, buttons and cursor are switched here,
  // after the new page's windows have been made and its text requested.
  if (w->flags & BSCN_DRESS_PENDING) BScenarioMain_ApplyPage(w);
}

void BScenarioMain_Step(BScenarioWork *w) {
  switch (w->step) {
  case BSCN_STEP_BUILD:
    BScenarioMain_Init(w);
    w->step = BSCN_STEP_WIPE;
    break;
  case BSCN_STEP_WIPE:
    // The page functions start only after the wipe that Init set going is over, so no input is
    // read during it.
    if (QJL_WipeIsFinished()) w->step = BSCN_STEP_PAGES;
    break;
  case BSCN_STEP_PAGES:
    // TRUE means that the screen is to close, either by the user's choice or by the caller's
    // closeRequest. Moving from page to page stays inside this step.
    if (BScenarioMain_UpdatePage(w)) {
      StartFade(w, 0, 16);
      w->step = BSCN_STEP_FADE;
    }
    break;
  case BSCN_STEP_FADE:
    if (!Fading(w)) w->step = BSCN_STEP_END;
    break;
  default:
    break;
  }
}

BOOL BScenarioMain_Finish(BScenarioWork *w) {
  BScenarioParam *p = w->param;
  // A forced end does not wait: it drops the queued text and cuts the wipe short. A normal end
  // returns FALSE until both are done.
  if (p->forcedEnd == 1) {
    if (w->queue) PrintQueue_Clear(w->queue);
    if (!QJL_WipeIsFinished()) QJL_WipeForceEnd();
  } else if (!QueueEmpty(w) || !QJL_WipeIsFinished()) {
    return FALSE;
  }
  BScenarioGraphic_FreeActors(w);
  BScenarioMain_FreeBG();
  if (w->tasks) QJL_TCBExMgrFree(w->tasks);
  for (QJL_MsgData *&m : w->msg) {
    if (m) QJL_MsgDataFree(m);
    m = nullptr;
  }
  if (w->positions) QJL_HeapFree(w->positions);
  if (w->words) QJL_WordSetSystemFree(w->words);
  BScenarioGraphic_FreeWindows(w);
  if (w->queue) PrintQueue_Free(w->queue);
  if (w->font) QJL_FontFree(w->font);
  p->finished = 1;
  // Hands the input mode on to whoever runs next: keys if the summary page was closed by key,
  // otherwise touch. This reads the flags, so it must come before the work is freed.
  GCTX_HIDSetUsingTouch((w->flags & BSCN_CLOSED_BY_KEY) ? FALSE : TRUE);
  // The task goes before its work does, as it would otherwise be left holding a pointer to freed
  // memory.
  if (w->task) QJL_TCBRemove(w->task);
  QJL_HeapFree(w);
  return TRUE;
}

// ---------------------------------------------------------------- building

// The position table is a file: what it lacks reads 0.
static s16 *ReadPositions(HeapID heap) {
  s16 *t = (s16 *)QJL_HeapAlloc(heap, BSCN_POSITIONS * sizeof(s16), TRUE);
  const u32 length = QJL_ArcSysGetDataLength(POSITION_ARC, POSITION_FILE);
  if (!t || !length) return t;
  // A longer file is cut to the size of the table, so the read can't run past the buffer. A
  // shorter one fills only the front.
  const u32 size = length < BSCN_POSITIONS * sizeof(s16) ? length : BSCN_POSITIONS * sizeof(s16);
  QJL_ArcSysReadRange(t, POSITION_ARC, POSITION_FILE, 0, size);
  return t;
}

// Copies what the cast page shows into the work once, so that changing member reads w->cast and
// not the party. A slot with no member is skipped and its entry stays as it was.
static void ReadCast(BScenarioWork *w) {
  for (u32 i = 0; i < w->partyCount; i++) {
    PartyVsk *c = VoskParty_GetVsk(w->param->party, i);
    if (!c) continue;
    BScenarioCastEntry &e = w->cast[i];
    e.species = (s32)VoskParty_GetParam(c, P_SPECIES, nullptr);
    e.sex = (s32)VoskParty_GetSex(c);
    e.level = (s32)VoskParty_GetParam(c, P_LEVEL, nullptr);
    e.item = (s32)VoskParty_GetParam(c, P_ITEM, nullptr);
    e.ability = (s32)VoskParty_GetParam(c, P_ABILITY, nullptr);
    e.type1 = (s32)VoskParty_GetParam(c, P_TYPE1, nullptr);
    e.type2 = (s32)VoskParty_GetParam(c, P_TYPE2, nullptr);
    for (u32 m = 0; m < 4; m++) {
      e.moves[m] = (s32)VoskParty_GetParam(c, P_MOVE1 + m, nullptr);
      // Move 0 is an empty slot: its type is not looked up, and the cast page clears its window
      // and hides its icon.
      e.moveTypes[m] = e.moves[m] ? (s32)QVL_MoveGetParam((u32)e.moves[m], 0) : 0;
    }
  }
}

// The order matters in several places. The message files must be loaded before the script lines
// are counted, the count is needed to choose the first script page, and the summary windows must
// exist before the summary is printed.
void BScenarioMain_Init(BScenarioWork *w) {
  const HeapID heap = Heap(w);
  G2S_BlendNone();
  // Brightness -16 is full black, which hides the lower screen while it is being built.
  GXS_SetMasterBrightness(-16);
  w->tasks = QJL_TCBExMgrCreate(heap, heap, 1, 4);
  w->font = QJL_FontCreate(FONT_ARC, FONT_FILE, FONT_STREAMED, FALSE, heap);
  w->queue = PrintQueue_Create(QUEUE_SIZE, heap);
  w->words = QJL_WordSetSystemCreateDefault(heap);
  w->positions = ReadPositions(heap);
  w->msg[BSCN_MSG_COMMON] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_COMMON_FILE, heap);
  // Each movie has its own script file, counted on from the first: movie 3 uses file 317.
  w->msg[BSCN_MSG_SCRIPT] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_SCRIPT_FILES + w->movieNumber, heap);
  BScenarioMain_InitBG(&sBScenarioDisplay, sBScenarioFrameHeaders);
  BScenarioGraphic_LoadBG(w);
  BScenarioMain_CountScriptLines(w);
  BScenarioMain_InitScriptPage(w);
  BScenarioGraphic_CreateWindows(w, BSCN_PAGE_SUMMARY);
  ReadCast(w);
  // The summary is already printed here, before the page functions run, which is why the first
  // SummaryInit does not print it again.
  BScenarioMain_PrintSummary(w);
  BScenarioGraphic_InitActors(w);
  QJL_WipeSet(4, 1, 1, 0, 6, 1, heap);
  BScenarioMain_InitPalettes(w);
  w->flags |= BSCN_SKIP_INPUT;
  // If touch was not in use on entry, the screen starts in key mode and the first key already
  // acts.
  if (!GCTX_HIDIsUsingTouch()) w->flags |= BSCN_KEY_MODE;
  // No plane is named as first target, so only sprites in translucent mode blend, at 8/16 of their
  // own colour and 3/16 of what lies behind.
  G2S_SetBlendAlpha(0, PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ | 0x20, 8, 3);
}

void BScenarioMain_CountScriptLines(BScenarioWork *w) {
  w->lineCount = 0;
  // Message 41 of the script file is an end mark. The lines are counted by comparing each line's
  // second message with it, so a match at index 5 means 5 lines, 0 to 4. Without the mark the
  // script counts as empty.
  QJL_StrBuf *end = Message(w, BSCN_MSG_SCRIPT, MSG_SCRIPT_END);
  if (!end) return;
  // This count stands when no line matches the end mark.
  w->lineCount = BSCN_SCRIPT_LINES;
  for (u32 i = 0; i < BSCN_SCRIPT_LINES; i++) {
    QJL_StrBuf *second = Message(w, BSCN_MSG_SCRIPT, sBScenarioScriptMessages[1] + (s32)i);
    // A nonzero result is taken as equal here, the opposite of strcmp.
    const BOOL same = second && QJL_StrBufCmp(second, end);
    if (second) QJL_StrBufFree(second);
    if (same) {
      w->lineCount = i;
      break;
    }
  }
  QJL_StrBufFree(end);
}

void BScenarioMain_InitScriptPage(BScenarioWork *w) {
  const s32 line = w->param->currentLine;
  const s32 page = (line - 1) / 2;
  w->scriptPage = page < 0 || line > (s32)w->lineCount ? 0u : (u32)page;
}

// ---------------------------------------------------------------- the page program

BOOL BScenarioMain_UpdatePage(BScenarioWork *w) {
  // The caller's request closes the screen at once, without waiting for a button or flash to
  // finish, but Step still plays the closing fade. Only forcedEnd skips that.
  if (w->param->closeRequest == 1) {
    w->nextPage = -1;
    return TRUE;
  }
  if (w->pageIndex < BSCN_PAGE_FUNCS) sBScenarioPageFuncs[w->pageIndex](w);
  // An update that chooses -1 is noticed in the same call, so the page's exit function is not run
  // when the screen closes, only when it changes page.
  return w->nextPage == -1;
}

static void EnterPage(BScenarioWork *w, u32 update, u32 kind) {
  w->pageIndex = update;
  w->subStep = 0;
  w->pageKind = kind;
}

// Moves from a page's update to its exit, which then jumps to next. From summary to script the
// index goes 1, 2, 3, one entry a call.
static void PageDone(BScenarioWork *w, s32 next) {
  w->pageIndex++;
  w->nextPage = next;
}

static void LeavePage(BScenarioWork *w) {
  if (w->nextPage != -1 && w->nextPage >= 0) w->pageIndex = (u32)w->nextPage;
}

// The arrows' limits; at a page's start they also get their sequences.
static void ComputeArrows(BScenarioWork *w, BOOL setSequences) {
  BOOL left, right;
  if (w->pageKind == BSCN_PAGE_SCRIPT) {
    left = (s32)w->scriptPage <= 0;
    // With an empty script the page count is 0 and the limit is -1, so page 0 is at both ends and
    // both arrows are off.
    right = (s32)w->scriptPage >= (s32)BScenarioMain_GetPageCount(w) - 1;
  } else {
    // The cast page wraps round, so its arrows have no ends and are off only when there is no
    // second member to go to.
    left = right = w->partyCount <= 1;
  }
  w->flags &= ~(u32)(BSCN_LEFT_DISABLED | BSCN_RIGHT_DISABLED);
  if (left) w->flags |= BSCN_LEFT_DISABLED;
  if (right) w->flags |= BSCN_RIGHT_DISABLED;
  // Page steps stop here, because the arrow just pressed is still playing its pressed sequence.
  // ArrowDone gives it the off sequence later if needed.
  if (!setSequences) return;
  BScenarioGraphic_SetButtonAnim(w, BSCN_BTN_LEFT, left ? SEQ_LEFT_OFF : SEQ_LEFT);
  BScenarioGraphic_SetButtonAnim(w, BSCN_BTN_RIGHT, right ? SEQ_RIGHT_OFF : SEQ_RIGHT);
}

void BScenarioMain_SummaryInit(BScenarioWork *w) {
  EnterPage(w, 1, BSCN_PAGE_SUMMARY);
  // Init has already made and printed the first summary, so only later visits build it again.
  if (w->flags & BSCN_SUMMARY_BUILT) {
    BScenarioGraphic_CreateWindows(w, BSCN_PAGE_SUMMARY);
    BScenarioMain_PrintSummary(w);
  }
  w->flags |= BSCN_SUMMARY_BUILT | BSCN_SKIP_INPUT;
}

void BScenarioMain_ScriptInit(BScenarioWork *w) {
  EnterPage(w, 4, BSCN_PAGE_SCRIPT);
  // The marker is hidden first, and PrintScript shows it again if the line being acted is on this
  // page.
  BScenarioGraphic_SetMarker(w, 0, 0, FALSE);
  BScenarioGraphic_CreateWindows(w, BSCN_PAGE_SCRIPT);
  BScenarioMain_PrintScript(w, TRUE);
  ComputeArrows(w, TRUE);
  w->flags |= BSCN_SKIP_INPUT;
}

// castIndex is not reset here or on going back, so the page opens again on the member last shown.
// EnterPage must run first, since ComputeArrows decides by pageKind.
void BScenarioMain_CastInit(BScenarioWork *w) {
  EnterPage(w, 7, BSCN_PAGE_CAST);
  BScenarioGraphic_CreateWindows(w, BSCN_PAGE_CAST);
  BScenarioMain_PrintCast(w, TRUE);
  BScenarioMain_UpdateCastActors(w);
  ComputeArrows(w, TRUE);
  w->flags |= BSCN_SKIP_INPUT;
}

void BScenarioMain_SummaryExit(BScenarioWork *w) { LeavePage(w); }
void BScenarioMain_ScriptExit(BScenarioWork *w) { LeavePage(w); }
void BScenarioMain_CastExit(BScenarioWork *w) { LeavePage(w); }

// The back button closes the whole screen from this page, whereas on the other two it returns
// here. SUB_TAB leads to the script and SUB_TAB2 to the cast.
void BScenarioMain_SummaryUpdate(BScenarioWork *w) {
  if (w->subStep == 0) w->subStep = SUB_INPUT;
  switch (w->subStep) {
  case SUB_INPUT: BScenarioMain_SummaryInput(w); break;
  case SUB_BACK:
    if (!BScenarioGraphic_IsButtonAnimating(w, BSCN_BTN_BACK)) PageDone(w, -1);
    break;
  case SUB_TAB:
    if (!BScenarioGraphic_IsFlashing(w)) PageDone(w, 3);
    break;
  case SUB_TAB2:
    if (!BScenarioGraphic_IsFlashing(w)) PageDone(w, 6);
    break;
  default: break;
  }
}

static void ArrowDone(BScenarioWork *w, u32 button, u32 disabledBit, u32 offSequence) {
  if (BScenarioGraphic_IsButtonAnimating(w, button)) return;
  w->subStep = SUB_INPUT;
  // A script step may just have reached an end: with 3 pages, going from the second to the third
  // disables the right arrow, and it turns off here once its press has played. A disabled arrow on
  // the cast page can't be pressed at all.
  if (w->pageKind == BSCN_PAGE_SCRIPT && (w->flags & disabledBit)) BScenarioGraphic_SetButtonAnim(w, button, offSequence);
}

void BScenarioMain_ScriptUpdate(BScenarioWork *w) {
  if (w->subStep == 0) w->subStep = SUB_INPUT;
  switch (w->subStep) {
  case SUB_INPUT: BScenarioMain_ScriptInput(w); break;
  case SUB_BACK:
    if (BScenarioGraphic_IsButtonAnimating(w, BSCN_BTN_BACK)) break;
    // The marker belongs to this page alone and the other pages do not hide it, so it is switched
    // off before leaving.
    BScenarioGraphic_SetMarker(w, 0, 0, FALSE);
    PageDone(w, 0);
    break;
  case SUB_LEFT: ArrowDone(w, BSCN_BTN_LEFT, BSCN_LEFT_DISABLED, SEQ_LEFT_OFF); break;
  case SUB_RIGHT: ArrowDone(w, BSCN_BTN_RIGHT, BSCN_RIGHT_DISABLED, SEQ_RIGHT_OFF); break;
  case SUB_TAB:
    if (BScenarioGraphic_IsFlashing(w)) break;
    BScenarioGraphic_SetMarker(w, 0, 0, FALSE);
    PageDone(w, 6);
    break;
  default: break;
  }
}

void BScenarioMain_CastUpdate(BScenarioWork *w) {
  if (w->subStep == 0) w->subStep = SUB_INPUT;
  switch (w->subStep) {
  case SUB_INPUT: BScenarioMain_CastInput(w); break;
  case SUB_BACK:
    if (!BScenarioGraphic_IsButtonAnimating(w, BSCN_BTN_BACK)) PageDone(w, 0);
    break;
  case SUB_LEFT: ArrowDone(w, BSCN_BTN_LEFT, BSCN_LEFT_DISABLED, SEQ_LEFT_OFF); break;
  case SUB_RIGHT: ArrowDone(w, BSCN_BTN_RIGHT, BSCN_RIGHT_DISABLED, SEQ_RIGHT_OFF); break;
  case SUB_TAB:
    if (!BScenarioGraphic_IsFlashing(w)) PageDone(w, 3);
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- input

// What one input pass read: a touched item, a key's item, or nothing.
struct BScenarioInput {
  s32 item;  // -1 none; ITEM_BACK_KEY for B
  BOOL touch;
};

// The shared scheme: the print queue first, the skip, touch, then keys; a
// key outside key mode only enters it. Cursor moves happen here.
static BScenarioInput ReadInput(BScenarioWork *w, u32 *cursor, u32 last) {
  // Input is ignored, not saved up, while text is still being printed. The skip flag also waits
  // until the queue is empty.
  if (!QueueEmpty(w)) return {-1, FALSE};
  if (w->flags & BSCN_SKIP_INPUT) {
    // The first pass after a page opens only places the cursor, so the touch or key that led here
    // does not act again on the new page.
    w->flags &= ~(u32)BSCN_SKIP_INPUT;
    PlaceCursor(w);
    return {-1, FALSE};
  }
  const s32 touched = BScenarioGraphic_GetTouched(w, w->pageKind);
  if (touched >= 0) return {touched, TRUE};
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  const BOOL left = (typed & KEY_LEFT) != 0, right = (typed & KEY_RIGHT) != 0;
  const BOOL a = (pressed & KEY_A) != 0, b = (pressed & KEY_B) != 0;
  if (!left && !right && !a && !b) return {-1, FALSE};
  if (!KeyMode(w)) {
    // Even A and B only wake the cursor on the first item, so leaving with B takes a second press.
    w->flags |= BSCN_KEY_MODE;
    *cursor = 0;
    QJL_SndSEPlay(SE_MOVE);
    PlaceCursor(w);
    return {-1, FALSE};
  }
  if (left || right) {
    // The cursor stops at both ends without wrapping, and makes a sound only when it really moves.
    // Left wins if both directions are down, and a direction wins over A or B.
    const u32 to = left ? (*cursor > 0 ? *cursor - 1 : 0) : (*cursor < last ? *cursor + 1 : last);
    if (to != *cursor) {
      *cursor = to;
      QJL_SndSEPlay(SE_MOVE);
      PlaceCursor(w);
    }
    return {-1, FALSE};
  }
  if (a) return {(s32)*cursor, FALSE};
  return {(s32)ITEM_BACK_KEY, FALSE};
}

// Only clears the flag. The cursor is redrawn by the caller, or when the next page is dressed.
static void LeaveKeyMode(BScenarioWork *w) { w->flags &= ~(u32)BSCN_KEY_MODE; }

static void StartTab(BScenarioWork *w, u32 kind, u32 subStep, BOOL touch) {
  BScenarioGraphic_StartFlash(w, kind);
  QJL_SndSEPlay(SE_DECIDE);
  w->subStep = subStep;
  if (touch) LeaveKeyMode(w);
}

static void StartBack(BScenarioWork *w, BOOL touch) {
  BScenarioGraphic_SetButtonAnim(w, BSCN_BTN_BACK, SEQ_BACK);
  QJL_SndSEPlay(SE_BACK);
  w->subStep = SUB_BACK;
  if (touch) LeaveKeyMode(w);
}

// Items 0 and 1 lead to the script and the cast, and item 2 is the back button.
void BScenarioMain_SummaryInput(BScenarioWork *w) {
  const BScenarioInput in = ReadInput(w, &w->summaryCursor, 2);
  switch (in.item) {
  case 0: StartTab(w, 0, SUB_TAB, in.touch); break;
  case 1: StartTab(w, 1, SUB_TAB2, in.touch); break;
  case 2:
  case ITEM_BACK_KEY:
    StartBack(w, in.touch);
    // Finish reads this to leave the next screen in key mode.
    if (!in.touch) w->flags |= BSCN_CLOSED_BY_KEY;
    break;
  default: return;
  }
  if (in.touch) PlaceCursor(w);
}

// Each arrow marked for refresh gets its sequence by its pushed-at-limit mark.
static void RefreshArrows(BScenarioWork *w) {
  // The refresh marks come from StepScript. A step clears the opposite arrow's limit mark, so that
  // arrow lights up again, while a push at the end sets the arrow's own mark, so it shows its off
  // sequence.
  if (w->flags & BSCN_LEFT_REFRESH)
    BScenarioGraphic_SetButtonAnim(w, BSCN_BTN_LEFT, (w->flags & BSCN_LEFT_AT_LIMIT) ? SEQ_LEFT_OFF : SEQ_LEFT);
  if (w->flags & BSCN_RIGHT_REFRESH)
    BScenarioGraphic_SetButtonAnim(w, BSCN_BTN_RIGHT, (w->flags & BSCN_RIGHT_AT_LIMIT) ? SEQ_RIGHT_OFF : SEQ_RIGHT);
  w->flags &= ~(u32)(BSCN_LEFT_REFRESH | BSCN_RIGHT_REFRESH);
}

// A page step of the script; TRUE when the page really moved.
static BOOL StepScript(BScenarioWork *w, BOOL back) {
  const s32 last = (s32)BScenarioMain_GetPageCount(w) - 1;
  const s32 page = (s32)w->scriptPage;
  BOOL moved = FALSE;
  if (back ? page > 0 : page < last) {
    QJL_SndSEPlay(SE_DECIDE);
    // The new page number must be set before PrintScript and ComputeArrows, as both read it.
    w->scriptPage = (u32)(back ? page - 1 : page + 1);
    BScenarioGraphic_SetButtonAnim(w, back ? BSCN_BTN_LEFT : BSCN_BTN_RIGHT, back ? SEQ_LEFT_PRESSED : SEQ_RIGHT_PRESSED);
    w->flags |= back ? BSCN_RIGHT_REFRESH : BSCN_LEFT_REFRESH;
    w->flags &= ~(u32)(back ? BSCN_RIGHT_AT_LIMIT : BSCN_LEFT_AT_LIMIT);
    BScenarioMain_PrintScript(w, FALSE);
    w->subStep = back ? SUB_LEFT : SUB_RIGHT;
    moved = TRUE;
  } else {
    w->flags |= back ? (BSCN_LEFT_AT_LIMIT | BSCN_LEFT_REFRESH) : (BSCN_RIGHT_AT_LIMIT | BSCN_RIGHT_REFRESH);
  }
  ComputeArrows(w, FALSE);
  return moved;
}

// All cursors return to the first item, but the script page and the cast member are kept for the
// next visit.
static void BackToSummary(BScenarioWork *w, BOOL touch) {
  StartBack(w, touch);
  w->summaryCursor = 0;
  w->scriptCursor = 0;
  w->castCursor = 0;
}

void BScenarioMain_ScriptInput(BScenarioWork *w) {
  const BScenarioInput in = ReadInput(w, &w->scriptCursor, 3);
  switch (in.item) {
  case 0:
    w->scriptCursor = 0;
    StartTab(w, 2, SUB_TAB, in.touch);
    break;
  case 1:
  case 2:
    if (StepScript(w, in.item == 1) && in.touch) {
      LeaveKeyMode(w);
      PlaceCursor(w);
    }
    break;
  case 3:
  case ITEM_BACK_KEY: BackToSummary(w, in.touch); break;
  default: break;
  }
  // Runs on every pass, but does nothing unless StepScript has marked an arrow.
  RefreshArrows(w);
}

static BOOL StepMember(BScenarioWork *w, BOOL back) {
  if (w->flags & (back ? BSCN_LEFT_DISABLED : BSCN_RIGHT_DISABLED) || w->partyCount == 0) return FALSE;
  QJL_SndSEPlay(SE_DECIDE);
  const s32 n = (s32)w->castIndex + (back ? -1 : 1);
  // Wraps both ways: with 3 members, back from 0 gives 2 and forward from 2 gives 0.
  w->castIndex = n < 0 ? w->partyCount - 1 : (u32)n >= w->partyCount ? 0u : (u32)n;
  BScenarioGraphic_SetButtonAnim(w, back ? BSCN_BTN_LEFT : BSCN_BTN_RIGHT, back ? SEQ_LEFT_PRESSED : SEQ_RIGHT_PRESSED);
  w->subStep = back ? SUB_LEFT : SUB_RIGHT;
  BScenarioMain_PrintCast(w, FALSE);
  BScenarioMain_UpdateCastActors(w);
  return TRUE;
}

void BScenarioMain_CastInput(BScenarioWork *w) {
  // Item 0 leads to the script, 1 and 2 are the arrows and 3 is the back button. No arrow refresh
  // is needed, since stepping through members never changes the arrows' limits.
  const BScenarioInput in = ReadInput(w, &w->castCursor, 3);
  switch (in.item) {
  case 0:
    w->castCursor = 0;
    StartTab(w, 3, SUB_TAB, in.touch);
    break;
  case 1:
  case 2:
    if (StepMember(w, in.item == 1) && in.touch) {
      LeaveKeyMode(w);
      PlaceCursor(w);
    }
    break;
  case 3:
  case ITEM_BACK_KEY: BackToSummary(w, in.touch); break;
  default: break;
  }
}

// ---------------------------------------------------------------- text

void BScenarioMain_PrintLabels(BScenarioWork *w, u32 page) {
  if (page >= 3) return;
  const u16(*t)[4] = sBScenarioLabelTables[page];
  for (u32 i = 0; i < sBScenarioLabelCounts[page] && i < BSCN_LABELS; i++) {
    // A row holds the label's index into sBScenarioLabelMessages, its window, its colour choice (1
    // for text colour) and its file (1 for the script file). Label 0 is a centred one.
    const u16 *e = t[i];
    if (e[0] == 0xFFFF) break;
    // An index outside the message table becomes -1, which makes PrintMessage clear the window.
    const s32 number = e[0] < 16 ? sBScenarioLabelMessages[e[0]] : -1;
    const u16 colour = e[2] == 1 ? (u16)COLOUR_TEXT : (u16)COLOUR_LABEL;
    PrintMessage(w, e[1], e[3] == 1 ? BSCN_MSG_SCRIPT : BSCN_MSG_COMMON, number, e[0] == 0 ? ALIGN_CENTRE : ALIGN_LEFT,
                 colour, FALSE);
  }
}

void BScenarioMain_PrintSummary(BScenarioWork *w) {
  BScenarioMain_PrintLabels(w, BSCN_PAGE_SUMMARY);
  for (u32 i = 0; i < 3; i++)
    PrintMessage(w, i + 3, BSCN_MSG_COMMON, (s32)w->movieNumber + sBScenarioSummaryMessages[i],
                 i == 0 ? ALIGN_CENTRE : ALIGN_LEFT, COLOUR_TEXT, FALSE);
  w->flags |= BSCN_DRESS_PENDING;
}

void BScenarioMain_PrintScript(BScenarioWork *w, BOOL whole) {
  const s32 second = sBScenarioScriptWindowIndices[1];
  // A negative entry can't simply be cast: -1 would become the largest u32, and secondWindow + 1
  // below would wrap round to window 0.
  const u32 secondWindow = second >= 0 ? (u32)second : BSCN_WINDOWS;
  // The labels and the title are printed only when the page opens. A page step reprints just the
  // lines, the marker and the page numbers.
  if (whole) {
    BScenarioMain_PrintLabels(w, BSCN_PAGE_SCRIPT);
    const s32 title = sBScenarioScriptWindowIndices[0];
    PrintMessage(w, title >= 0 ? (u32)title : BSCN_WINDOWS, BSCN_MSG_COMMON, sBScenarioCastMessages[10], ALIGN_LEFT,
                 COLOUR_TEXT, TRUE);
    w->flags |= BSCN_DRESS_PENDING;
  }
  const s32 n = 2 * (s32)w->scriptPage;
  PrintMessage(w, 1, BSCN_MSG_SCRIPT, sBScenarioScriptMessages[0] + n, ALIGN_LEFT, COLOUR_TEXT, FALSE);
  PrintMessage(w, secondWindow, BSCN_MSG_SCRIPT, sBScenarioScriptMessages[1] + n, ALIGN_LEFT, COLOUR_TEXT, FALSE);
  // The last page of an odd script has one line: with 5 lines, page 2 has n = 4 and 5 < 5 fails.
  // The lower windows are then cleared, or the lines of the page before would stay.
  if (n + 1 < (s32)w->lineCount) {
    PrintMessage(w, 2, BSCN_MSG_SCRIPT, sBScenarioScriptMessages[0] + n + 1, ALIGN_LEFT, COLOUR_TEXT, FALSE);
    PrintMessage(w, secondWindow + 1, BSCN_MSG_SCRIPT, sBScenarioScriptMessages[1] + n + 1, ALIGN_LEFT, COLOUR_TEXT,
                 FALSE);
  } else {
    BScenarioGraphic_ClearWindow(w, 2);
    BScenarioGraphic_ClearWindow(w, secondWindow + 1);
  }
  const s32 line = w->param->currentLine;
  if (line >= 1 && (line - 1) / 2 == (s32)w->scriptPage) BScenarioGraphic_SetMarker(w, (u32)((line - 1) % 2), 0, TRUE);
  else BScenarioGraphic_SetMarker(w, 0, 0, FALSE);
  BScenarioGraphic_PrintNumber(w, 6, 0, 0, (s32)w->scriptPage + 1, 2, ALIGN_LEFT, TRUE);
  BScenarioGraphic_PrintNumber(w, 7, 0, 0, (s32)BScenarioMain_GetPageCount(w), 2, ALIGN_LEFT, TRUE);
}

static const BScenarioCastEntry &Member(const BScenarioWork *w) { return w->cast[w->castIndex < BSCN_CAST ? w->castIndex : 0]; }

void BScenarioMain_PrintCast(BScenarioWork *w, BOOL whole) {
  if (whole) {
    BScenarioMain_PrintLabels(w, BSCN_PAGE_CAST);
    w->flags |= BSCN_DRESS_PENDING;
  }
  const BScenarioCastEntry &c = Member(w);
  QJL_WordSet *words = w->words;
  // Word slot 0 is filled again before each format below. That works because PrintFormat builds
  // its string before it returns.
  if (words) WordSet_LoadSpeciesName(words, 0, (u32)c.species);
  PrintFormat(w, 1, sBScenarioCastMessages[0]);
  // The sign is added to window 1 beside the name, so it must come after the name, whose print
  // clears the window's old text. A sex other than 0 or 1 prints no sign.
  if (c.sex == 0) PrintMessage(w, 1, BSCN_MSG_COMMON, sBScenarioCastMessages[1], ALIGN_LEFT, COLOUR_MALE, FALSE, TRUE, SEX_X);
  else if (c.sex == 1)
    PrintMessage(w, 1, BSCN_MSG_COMMON, sBScenarioCastMessages[2], ALIGN_LEFT, COLOUR_FEMALE, FALSE, TRUE, SEX_X);
  if (words) WordSetNumber(words, 0, c.level, 3, NUMBER_LEFT, FALSE);
  PrintFormat(w, 2, sBScenarioCastMessages[3]);
  if (words) loadItemNameToStrbuf(words, 0, (u32)c.item);
  PrintFormat(w, 4, sBScenarioCastMessages[4]);
  for (u32 m = 0; m < 4; m++) {
    if (!c.moves[m]) {
      // Clears the move name left by the member shown before.
      BScenarioGraphic_ClearWindow(w, 5 + m);
      continue;
    }
    if (words) loadMoveNameToStrbuf(words, 0, (u32)c.moves[m]);
    PrintFormat(w, 5 + m, sBScenarioCastMessages[6 + m]);
  }
  if (words) loadAbilityNameToStrbuf(words, 0, (u32)c.ability);
  PrintFormat(w, 10, sBScenarioCastMessages[5]);
}

void BScenarioMain_UpdateCastActors(BScenarioWork *w) {
  const BScenarioCastEntry &c = Member(w);
  for (u32 i = 0; i < BSCN_CAST; i++) BScenarioGraphic_SetActorVisible(w, BSCN_GROUP_ICON, i, i == w->castIndex);
  BScenarioGraphic_SetIconPalette(w, w->castIndex, (u32)c.species, (u32)c.sex);
  BScenarioGraphic_SetTypeIcon(w, 0, 0, (u32)c.type1);
  BScenarioGraphic_SetActorVisible(w, BSCN_GROUP_TYPE, 0, TRUE);
  BScenarioGraphic_SetTypeIcon(w, 1, 0, (u32)c.type2);
  // A member with one type has it in both fields, so the second icon is hidden instead of showing
  // the same type twice.
  BScenarioGraphic_SetActorVisible(w, BSCN_GROUP_TYPE, 1, c.type2 != c.type1);
  for (u32 m = 0; m < 4; m++) {
    // Type icons 0 and 1 are the member's own, and 2 to 5 belong to the four moves.
    if (c.moves[m]) BScenarioGraphic_SetTypeIcon(w, 2 + m, 0, (u32)c.moveTypes[m]);
    BScenarioGraphic_SetActorVisible(w, BSCN_GROUP_TYPE, 2 + m, c.moves[m] != 0);
  }
}

void BScenarioMain_ApplyPage(BScenarioWork *w) {
  BScenarioGraphic_ScrollBG(w, w->pageKind);
  BScenarioGraphic_SetButtonsVisible(w, w->pageKind);
  BScenarioGraphic_SetPlateVisible(w, w->pageKind);
  // The cast page is left out because UpdateCastActors has already chosen which of its icons show.
  // The other pages hide them all.
  if (w->pageKind != BSCN_PAGE_CAST)
    for (u32 i = 0; i < BSCN_CAST; i++) {
      BScenarioGraphic_SetActorVisible(w, BSCN_GROUP_TYPE, i, FALSE);
      BScenarioGraphic_SetActorVisible(w, BSCN_GROUP_ICON, i, FALSE);
    }
  PlaceCursor(w);
  w->flags &= ~(u32)BSCN_DRESS_PENDING;
}

} // namespace QZ_NS
