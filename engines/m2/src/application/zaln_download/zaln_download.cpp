// The world tournament download's process: login, download, logout and the
// tournament list, each a process of its own run by a small step runner.
// A failed login gives the field's music back and ends the run. The
// download screen is a process of its own: a background with a cycling
// palette, one message window and a stack of steps driving the common
// download module.
#include "m2/zaln_download.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "m2/app_graphic.h"
#include "m2/app_params.h"
#include "m2/arc.h"
#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/net_common_download.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/event_bsubway.h"
#include "m2/event_wifi.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/t_download.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

enum : u32 {
  LOGIN_SERVICE = 54,
  LOGIN_MUSIC = 1153,
  MUSIC_FADE = 6,
  TDOWNLOAD_RECEIVED_MODE = 1,
};

// SEQ_START must stay the zero value, because ZalnDownloadSeq_Init clears the runner with memset
// and relies on that to begin there. A step passes through queue, run and finish, then goes back
// to start or on to end.
enum : u32 { SEQ_START, SEQ_QUEUE, SEQ_RUN, SEQ_FINISH, SEQ_END };

// ---------------------------------------------------------------- the tournament file

BOOL ZalnDownloadTournament_IsForThisVersion(u32 kind) { return TDownloadSave_IsKindUsable(kind); }

// The checksum covers the bytes in front of TOURNAMENT_CRC_AT and is stored right behind them. The
// stored value is copied out with memcpy, so the record needs no alignment, and it is compared as
// a full 32-bit word, not just its low half.
BOOL ZalnDownloadTournament_IsChecksumValid(const u8 *record) {
  u32 stored;
  std::memcpy(&stored, record + TOURNAMENT_CRC_AT, 4);
  return stored == getCRC16(record, TOURNAMENT_CRC_AT);
}

BOOL ZalnDownloadTournament_IsValid(const u8 *record) { return TDownloadSave_IsValid(record); }

// ---------------------------------------------------------------- steps

static void *ZalnDownload_SetupLogin(HeapID heap, ZalnDownloadWork *owner, s32 previous) {
  // The parameter block belongs to this step: the matching finish function reads the result out of
  // it and frees it. The other setup and finish pairs share this rule.
  auto *p = (WifiLoginParam *)QJL_HeapAlloc(heap, sizeof(WifiLoginParam), TRUE);
  p->gameData = owner->param->gameData;
  p->kind = 0;
  p->variant = 1;
  p->service = LOGIN_SERVICE;
  p->token = nullptr;
  p->keepMusic = 1;
  // Coming back from the download step means the connection was lost while the login music was
  // already started. That path changes the entry mode and leaves the music alone, so it does not
  // restart.
  if (previous == ZALN_STEP_DOWNLOAD) {
    p->entryMode = 1;
  } else {
    p->entryMode = 0;
    QJL_SndBGMPlay(LOGIN_MUSIC, 0xFFFF);
    QJL_SndBGMFadeIn(MUSIC_FADE);
  }
  return p;
}

// On success the next step is set to the download. On failure the next step is left as it is,
// still the login, and the runner takes an unchanged step as the end of the run. The music pushed
// in ZalnDownload_Init is popped here because the logout step, which otherwise pops it, will not
// run.
static void ZalnDownload_FinishLogin(void *stepWork, ZalnDownloadWork *owner) {
  auto *p = (WifiLoginParam *)stepWork;
  if (p->result == 0)
    ZalnDownloadSeq_SetNext(&owner->seq, ZALN_STEP_DOWNLOAD);
  else
    QJL_SndBGMPop();
  QJL_HeapFree(p);
}

static void *ZalnDownload_SetupLogout(HeapID heap, ZalnDownloadWork *owner, s32) {
  auto *p = (WifiLogoutParam *)QJL_HeapAlloc(heap, sizeof(WifiLogoutParam), TRUE);
  *p = {owner->param->gameData, 0, 1, 1, 0};
  return p;
}

// The tournament list follows only if the download left no error. With an error set, next still
// equals the logout step and the run ends here. The music is popped on both paths, which balances
// the push in ZalnDownload_Init.
static void ZalnDownload_FinishLogout(void *stepWork, ZalnDownloadWork *owner) {
  if (!owner->error) ZalnDownloadSeq_SetNext(&owner->seq, ZALN_STEP_TOURNAMENTS);
  QJL_SndBGMFadeOut(MUSIC_FADE);
  QJL_SndBGMPop();
  QJL_HeapFree(stepWork);
}

static void *ZalnDownload_SetupDownload(HeapID heap, ZalnDownloadWork *owner, s32) {
  auto *p = (ZalnDownloadNetParam *)QJL_HeapAlloc(heap, sizeof(ZalnDownloadNetParam), TRUE);
  p->gameData = owner->param->gameData;
  // The step gets the owner's buffer, not one of its own, so the received data outlives this
  // parameter block and can be handed to the tournament list later.
  p->buffer = owner->buffer;
  return p;
}

static void ZalnDownload_FinishDownload(void *stepWork, ZalnDownloadWork *owner) {
  auto *p = (ZalnDownloadNetParam *)stepWork;
  // A lost connection goes back to the login without a logout. The other results go through the
  // logout, and owner->error carries the outcome across that step, since this parameter block is
  // freed below.
  if (p->result == ZALN_DOWNLOAD_CONNECTION_ERROR) {
    ZalnDownloadSeq_SetNext(&owner->seq, ZALN_STEP_LOGIN);
  } else {
    owner->error = p->result == ZALN_DOWNLOAD_NOTHING_USABLE ? 1 : 0;
    ZalnDownloadSeq_SetNext(&owner->seq, ZALN_STEP_LOGOUT);
  }
  QJL_HeapFree(p);
}

static void *ZalnDownload_SetupTournaments(HeapID heap, ZalnDownloadWork *owner, s32) {
  auto *p = (ZalnDownloadParam *)QJL_HeapAlloc(heap, sizeof(ZalnDownloadParam), TRUE);
  p->gameSystem = owner->param->system;
  // This is the buffer the download step filled. It stays allocated until ZalnDownload_Exit, so it
  // remains valid for as long as the list runs.
  p->received = owner->buffer;
  p->mode = TDOWNLOAD_RECEIVED_MODE;
  return p;
}

static void ZalnDownload_FinishTournaments(void *stepWork, ZalnDownloadWork *) { QJL_HeapFree(stepWork); }

// The runner indexes this table with the ZALN_STEP values, so the row order has to match them. The
// first column is passed to QueueGameProc as the overlay number.
QZ_MACHDATA static ZalnDownloadStep sZalnDownloadSteps[ZALN_DOWNLOAD_STEPS] = {
    {0, &WIFILOGIN_PROC_FUNCTIONS, ZalnDownload_SetupLogin, ZalnDownload_FinishLogin},
    {0, &WIFILOGOUT_PROC_FUNCTIONS, ZalnDownload_SetupLogout, ZalnDownload_FinishLogout},
    {0, &ZALN_DOWNLOAD_NET_PROC_FUNCTIONS, ZalnDownload_SetupDownload, ZalnDownload_FinishDownload},
    {0, &T_DOWNLOAD_PROC_FUNCTIONS, ZalnDownload_SetupTournaments, ZalnDownload_FinishTournaments},
};
// The layout text describes one row, a u32 followed by three pointers, and has to change together
// with ZalnDownloadStep.
QZ_ASSET(QZ_GAME_CODE, "zaln_download_sZalnDownloadSteps", sZalnDownloadSteps, "u32,ptr*3")

// ---------------------------------------------------------------- the runner

void ZalnDownloadSeq_Init(ZalnDownloadSeq *seq, const ZalnDownloadStep *steps, ZalnDownloadWork *owner, HeapID heap) {
  // Clearing the struct sets the state to SEQ_START and the current and next step to 0. Call
  // ZalnDownloadSeq_SetNext after this function, as an earlier choice would be wiped.
  std::memset(seq, 0, sizeof *seq);
  seq->procMgr = CreateGameProcManager(heap);
  seq->heap = heap;
  seq->owner = owner;
  seq->steps = steps;
}

// This records the choice without acting on it. The runner compares it with the current step once
// the finish function has returned, so finish functions are the place to call it.
void ZalnDownloadSeq_SetNext(ZalnDownloadSeq *seq, s32 step) { seq->next = step; }

// Advances the runner by one state per call and returns TRUE once it has reached the end state.
// Setup, the child process and finish therefore happen in separate calls, and even a step that
// ends at once takes several frames.
BOOL ZalnDownloadSeq_Update(ZalnDownloadSeq *seq) {
  // The row is looked up before the switch. SEQ_START changes the current step but does not use
  // the row, so the new step's row is first picked up on the following call.
  const ZalnDownloadStep &row = seq->steps[seq->current];
  switch (seq->state) {
  case SEQ_START:
    // The previous step is kept for the setup functions; the login uses it to tell a first entry
    // from a reconnect. On the very first pass both values are 0.
    seq->previous = seq->current;
    seq->current = seq->next;
    seq->state = SEQ_QUEUE;
    break;
  case SEQ_QUEUE:
    seq->stepWork = row.setup ? row.setup(seq->heap, seq->owner, seq->previous) : nullptr;
    QueueGameProc(seq->procMgr, (s32)row.overlay, row.procs, seq->stepWork);
    seq->state = SEQ_RUN;
    break;
  case SEQ_RUN: {
    const int r = QJL_ProcMgrUpdate(seq->procMgr);
    // The network error display is called for return values 0 and 2, but only 0 means the child
    // process is over and moves the runner on to finish.
    if (r == 0 || r == 2) QJL_NetErrShow(0);
    if (r == 0) seq->state = SEQ_FINISH;
    break;
  }
  case SEQ_FINISH:
    if (row.finish) row.finish(seq->stepWork, seq->owner);
    // The finish function has already freed the block, so the runner just forgets the pointer.
    // ZalnDownloadSeq_Free asserts that this has happened.
    seq->stepWork = nullptr;
    // A step that names no successor leaves next equal to current, and that is the end condition.
    // As a consequence a step cannot directly follow itself. For example, a download that loses
    // its connection sets the login, which differs, so the runner starts again.
    seq->state = seq->next == seq->current ? SEQ_END : SEQ_START;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

void ZalnDownloadSeq_Free(ZalnDownloadSeq *seq) {
  // The runner may be freed only between steps. A block still held here would mean that a step was
  // set up but its finish function did not run.
  QJL_ASSERT(seq->stepWork == nullptr);
  FreeGameProcManager(seq->procMgr);
  seq->procMgr = nullptr;
}

// ---------------------------------------------------------------- the process

static int ZalnDownload_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The work area, the buffer and the runner all come from this child heap, so it is created first
  // here and deleted last in ZalnDownload_Exit.
  QJL_HeapCreateChild(1, ZALN_DOWNLOAD_HEAP, ZALN_DOWNLOAD_HEAP_SIZE);
  auto *w = (ZalnDownloadWork *)QJL_ProcInitSubsystem(proc, sizeof(ZalnDownloadWork), ZALN_DOWNLOAD_HEAP);
  std::memset(w, 0, sizeof *w);
  w->buffer = (u8 *)QJL_HeapAlloc(ZALN_DOWNLOAD_HEAP, ZALN_DOWNLOAD_BUFFER, TRUE);
  w->param = (ZalnDownloadCall *)param;
  ZalnDownloadSeq_Init(&w->seq, sZalnDownloadSteps, w, ZALN_DOWNLOAD_HEAP);
  // Saves the field's music before the login step starts its own. The matching pop is in the
  // failed login or in the logout, whichever the run ends up passing through.
  QJL_SndBGMPush();
  ZalnDownloadSeq_SetNext(&w->seq, ZALN_STEP_LOGIN);
  return 1;
}

static int ZalnDownload_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (ZalnDownloadWork *)work;
  switch (*seq) {
  case 0:
    *seq = 1;
    break;
  case 1:
    // The runner is polled once per frame. Its TRUE only moves this process to state 2, and the
    // process itself ends on the next call.
    if (ZalnDownloadSeq_Update(&w->seq)) *seq = 2;
    break;
  default:
    return 1;
  }
  return 0;
}

static int ZalnDownload_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (ZalnDownloadWork *)work;
  ZalnDownloadSeq_Free(&w->seq);
  QJL_HeapFree(w->buffer);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(ZALN_DOWNLOAD_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS ZALN_DOWNLOAD_PROC_FUNCTIONS = {ZalnDownload_Init, ZalnDownload_Main, ZalnDownload_Exit};

// ================================================================ the download screen

// The request's two attribute texts, from the edition's data.
QZ_MACHDATA static char sDownloadAttr1[ZALN_DOWNLOAD_ATTR_CHARS];
QZ_ASSET(QZ_GAME_CODE, "zaln_download_sDownloadAttr1", sDownloadAttr1, "u8")
QZ_MACHDATA static char sDownloadAttr2[ZALN_DOWNLOAD_ATTR_CHARS];
QZ_ASSET(QZ_GAME_CODE, "zaln_download_sDownloadAttr2", sDownloadAttr2, "u8")

enum : u32 {
  NET_OVERLAY_A = 196,
  NET_OVERLAY_B = 189,
  NET_HEAP_PARENT = 1,
  FONT_ARC = 23,
  FONT_PALETTE_MEMBER = 5,
  MSG_ARC = 2,
  BG_ARC = 145,
  BG_CYCLE_MEMBER = 2,
  BG_PALETTE_MEMBER = 3,
  BG_CHAR_MEMBER = 4,
  BG_MAIN0_SCREEN = 5,
  BG_SUB0_SCREEN = 6,
  BG_MAIN3_SCREEN = 7,
  MAIN_BG0 = 0,
  MAIN_BG1 = 1,
  MAIN_BG2 = 2,
  MAIN_BG3 = 3,
  SUB_BG0 = 4,
  FRAME_PALETTE = 13,
  FONT_PALETTE = 12,
  MSG_X = 1,
  MSG_Y = 19,
  MSG_WIDTH = 30,
  MSG_HEIGHT = 4,
  // The low five bits double as the window's background colour: 0x44F & 0x1F is 15, and that value
  // fills the bitmap before text is drawn.
  MSG_COLOUR = 0x44F,
  MSG_CHARS = 768,
  FRAME_TRANSFER = 2,
  MSG_WAIT_ICON_FRAMES = 16,
  CYCLE_FIRST = 4,
  CYCLE_COLOURS = 7,
  CYCLE_STEPS = 4,
  CYCLE_BLEND_STEP = 1536,
  CYCLE_BLEND_FULL = 4096,
  CYCLE_TASK_PRIORITY = 20,
  SCROLL_STEP = 7,
  BG_SCROLL_X_DEC = 2,
  FADE_BOTH = 3,
  FILE_ENTRIES = 1,
  BLEND_BG0 = 0x01,
  BLEND_BG3 = 0x08,
};

// ---------------------------------------------------------------- the function stack

static ZalnDownloadStackEntry *ZalnDownloadStack_GetEntry(ZalnDownloadStack *stack, s32 depth) {
  // Entries lie directly behind the header in the same allocation. The range check gives null for
  // a depth outside the stack, and the callers in this section test for it.
  if (depth < 0 || depth >= stack->capacity) return nullptr;
  return (ZalnDownloadStackEntry *)(stack + 1) + depth;
}

// Writes the function into the current entry and resets its counter to 0, so a pushed step begins
// at its first case even when the slot was used before.
static void ZalnDownloadStack_SetFunc(ZalnDownloadStack *stack, ZalnDownloadStackFunc func) {
  if (ZalnDownloadStackEntry *e = ZalnDownloadStack_GetEntry(stack, stack->depth)) *e = {func, 0};
}

ZalnDownloadStack *ZalnDownloadStack_Create(s32 capacity, void *owner, ZalnDownloadStackFunc root, HeapID heap) {
  // At least one entry is needed to hold the root function, so a capacity of zero or less is
  // raised to 1.
  if (capacity < 1) capacity = 1;
  const u32 bytes = sizeof(ZalnDownloadStack) + (u32)capacity * sizeof(ZalnDownloadStackEntry);
  auto *stack = (ZalnDownloadStack *)QJL_HeapAlloc(heap, bytes, TRUE);
  std::memset(stack, 0, bytes);
  stack->owner = owner;
  stack->depth = 0;
  stack->capacity = capacity;
  ZalnDownloadStack_SetFunc(stack, root);
  return stack;
}

void ZalnDownloadStack_Push(ZalnDownloadStack *stack, ZalnDownloadStackFunc func) {
  // Depth counts from 0, so the last usable depth is capacity - 1. With a capacity of 4, a push at
  // depth 2 moves to 3, and a push at depth 3 is refused and leaves the current step in place.
  if (stack->depth + 1 >= stack->capacity) {
    // A step past the stack would write behind it: it is not taken.
    std::fprintf(stderr, "zaln_download: a step pushed past the %d of the function stack; not taken\n",
                 (int)stack->capacity);
    return;
  }
  stack->depth++;
  ZalnDownloadStack_SetFunc(stack, func);
}

// Clears the current entry before stepping down. At depth 0 there is nothing below, so the depth
// stays put and the cleared root entry is what ZalnDownloadStack_IsEmpty detects.
void ZalnDownloadStack_Pop(ZalnDownloadStack *stack) {
  ZalnDownloadStack_SetFunc(stack, nullptr);
  if (stack->depth > 0) stack->depth--;
}

// Runs only the topmost step, once. The step gets a pointer to the counter in its own entry, so
// after pushing another function it still advances its own counter and not the new one.
void ZalnDownloadStack_Run(ZalnDownloadStack *stack) {
  ZalnDownloadStackEntry *e = ZalnDownloadStack_GetEntry(stack, stack->depth);
  if (e && e->func) e->func(stack, &e->counter, stack->owner);
}

// Testing the root entry is enough: pushed steps sit above it, and it becomes null only when the
// root pops itself.
BOOL ZalnDownloadStack_IsEmpty(const ZalnDownloadStack *stack) {
  return ((const ZalnDownloadStackEntry *)(stack + 1))[0].func == nullptr;
}

void ZalnDownloadStack_Free(ZalnDownloadStack *stack) {
  if (stack) QJL_HeapFree(stack);
}

// ---------------------------------------------------------------- the message window

static u8 ZalnDownloadMessage_GetBgColor(const ZalnDownloadMessage *win) { return (u8)(win->colour & 0x1F); }

// The text always starts at the window's top-left corner.
static void ZalnDownloadMessage_Align(s32 *x, s32 *y) {
  *x = 0;
  *y = 0;
}

// Marks the message as done even when there is no icon. The map and screen are reloaded only if an
// icon was really there to be removed.
static void ZalnDownloadMessage_StopWaitIcon(ZalnDownloadMessage *win) {
  win->done = 1;
  if (!win->waitIcon) return;
  WaitIcon_Free(win->waitIcon);
  win->waitIcon = nullptr;
  BmpWin_FlushMap(win->window);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(win->window));
}

static void ZalnDownloadMessage_FreeStream(ZalnDownloadMessage *win) {
  if (win->stream) PrintStream_Delete(win->stream);
  win->stream = nullptr;
}

static void ZalnDownloadMessage_FreeCursor(ZalnDownloadMessage *win) {
  if (win->cursor) KeyCursor_Free(win->cursor);
  win->cursor = nullptr;
}

// Returns null when the window cannot be created, after giving back the block. The functions
// taking the window accept null, and ZalnDownloadMessage_IsDone then reports TRUE, so the download
// goes on without a message instead of waiting for one.
ZalnDownloadMessage *ZalnDownloadMessage_Create(u32 layer, u8 x, u8 y, u8 width, u8 height, u8 palette,
                                                QJL_Font *font, HeapID heap) {
  auto *win = (ZalnDownloadMessage *)QJL_HeapAlloc(heap, sizeof(ZalnDownloadMessage), TRUE);
  std::memset(win, 0, sizeof *win);
  win->window = BmpWin_CreateDynamic(layer, x, y, width, height, palette, 1);
  if (!win->window) {
    // No room for its characters: no window, and nothing to wait for.
    std::fprintf(stderr, "zaln_download: no characters for the %ux%u message window on layer %u\n",
                 (unsigned)width, (unsigned)height, (unsigned)layer);
    QJL_HeapFree(win);
    return nullptr;
  }
  win->font = font;
  win->queue = PrintQueue_CreateDefault(heap);
  win->mode = ZALN_DOWNLOAD_PRINT_NONE;
  win->heap = (u16)heap;
  win->text = QJL_StrBufCreate(MSG_CHARS, heap);
  PrintWindow_Init(&win->printWindow, win->window);
  // The colour is still 0 from the memset, so this first fill uses index 0. The background from
  // ZalnDownloadMessage_SetColor takes effect with the next print.
  QJL_BitmapFill(BmpWin_GetBitmap(win->window), ZalnDownloadMessage_GetBgColor(win));
  BmpWin_FlushChar(win->window);
  BmpWin_FlushMap(win->window);
  win->tasks = QJL_TCBExMgrCreate(heap, heap, 1, 32);
  return win;
}

void ZalnDownloadMessage_SetColor(ZalnDownloadMessage *win, u16 colour) {
  if (win) win->colour = colour;
}

void ZalnDownloadMessage_DrawFrame(ZalnDownloadMessage *win, u32 frameChars, u8 palette) {
  if (win) BmpWin_DrawFrame(win->window, FRAME_TRANSFER, (u16)(frameChars & 0xFFFF), palette);
}

void ZalnDownloadMessage_PrintMsg(ZalnDownloadMessage *win, QJL_MsgData *msg, u32 number, u32 type) {
  if (!win) return;
  QJL_MsgDataLoadStrbuf(msg, number, win->text);
  ZalnDownloadMessage_Print(win, type);
}

// Drops whatever the previous message left behind (queued text, stream, cursor, wait icon) before
// starting the new one, so it may be called while an earlier message is still printing. The text
// is taken from win->text, which ZalnDownloadMessage_PrintMsg fills.
void ZalnDownloadMessage_Print(ZalnDownloadMessage *win, u32 type) {
  if (!win) return;
  PrintQueue_Clear(win->queue);
  const u8 back = ZalnDownloadMessage_GetBgColor(win);
  QJL_BitmapFill(BmpWin_GetBitmap(win->window), back);
  ZalnDownloadMessage_FreeStream(win);
  ZalnDownloadMessage_FreeCursor(win);
  ZalnDownloadMessage_StopWaitIcon(win);
  s32 x, y;
  ZalnDownloadMessage_Align(&x, &y);
  const HeapID heap = (HeapID)win->heap;
  switch (type) {
  case ZALN_DOWNLOAD_PRINT_NOW_WAIT_ICON:
    win->waitIcon = WaitIcon_Create(QJL_VBlankGetTCBMgr(), win->window, back, MSG_WAIT_ICON_FRAMES, heap);
    [[fallthrough]];
  case ZALN_DOWNLOAD_PRINT_NOW:
    PrintWindow_Print(&win->printWindow, win->queue, x, y, win->text, win->font, win->colour);
    win->mode = ZALN_DOWNLOAD_PRINT_NOW;
    break;
  case ZALN_DOWNLOAD_PRINT_STREAM:
  case ZALN_DOWNLOAD_PRINT_STREAM_FIXED: {
    const BOOL fixed = type == ZALN_DOWNLOAD_PRINT_STREAM_FIXED;
    // The fixed variant differs in two ways: the keys cannot speed the text up, and the wait comes
    // from a set entry instead of the current text speed.
    AppPrintsysCommon_Init(&win->advance, fixed ? PRINTSYS_KEYS | PRINTSYS_NO_SPEED_UP : PRINTSYS_KEYS);
    win->cursor = KeyCursor_Create(back, TRUE, FALSE, heap);
    const s32 wait = fixed ? TextSpeed_GetWait(1) : TextSpeed_GetCurrentWait();
    win->stream = PrintStream_Create(win->window, x, y, win->text, win->font, wait, win->tasks, 0, heap, back);
    win->mode = ZALN_DOWNLOAD_PRINT_STREAM;
    break;
  }
  default: break;
  }
  // This has to come last, because ZalnDownloadMessage_StopWaitIcon above sets done to 1.
  // Otherwise a caller polling for the end would see the new message as finished at once.
  win->done = 0;
}

// No window counts as done, so a step waiting on a message that could not be created does not
// hang.
BOOL ZalnDownloadMessage_IsDone(const ZalnDownloadMessage *win) { return !win || win->done ? TRUE : FALSE; }

void ZalnDownloadMessage_Update(ZalnDownloadMessage *win) {
  if (!win) return;
  PrintQueue_Main(win->queue);
  switch (win->mode) {
  case ZALN_DOWNLOAD_PRINT_NOW: {
    PrintWindow &p = win->printWindow;
    // The characters are sent to video memory only once the queue no longer has work for this
    // bitmap. Until then pending stays set and the message is not done.
    if (p.pending && !PrintQueue_IsBitmapPending(win->queue, BmpWin_GetBitmap(p.window))) {
      BmpWin_FlushChar(p.window);
      p.pending = FALSE;
    }
    win->done = p.pending ? 0 : 1;
    break;
  }
  case ZALN_DOWNLOAD_PRINT_STREAM:
    if (win->stream) {
      KeyCursor_Update(win->cursor, win->stream, win->window);
      // A finished stream is not deleted here. It is kept until the next print or until the window
      // is freed, and done stays set meanwhile.
      if (AppPrintsysCommon_Update(&win->advance, win->stream)) win->done = 1;
    }
    break;
  default: break;
  }
  // The text stream was created on this task manager, so the manager has to be updated each frame
  // for the stream to advance.
  QJL_TCBExMgrUpdate(win->tasks);
}

void ZalnDownloadMessage_Free(ZalnDownloadMessage *win) {
  if (!win) return;
  // The stream goes before the task manager it was created on, and the bitmap window goes after
  // the things that draw into it. The icon is freed directly, without the map reload of
  // ZalnDownloadMessage_StopWaitIcon, as the window is about to disappear.
  ZalnDownloadMessage_FreeStream(win);
  if (win->waitIcon) WaitIcon_Free(win->waitIcon);
  win->waitIcon = nullptr;
  ZalnDownloadMessage_FreeCursor(win);
  QJL_TCBExMgrFree(win->tasks);
  BmpWin_ClearFrame(win->window, FRAME_TRANSFER);
  BmpWin_Free(win->window);
  QJL_StrBufFree(win->text);
  PrintQueue_Free(win->queue);
  QJL_HeapFree(win);
}

// ---------------------------------------------------------------- the background

static void ZalnDownloadNetBG_CyclePalette(QJL_TCB *, void *work) {
  auto *bg = (ZalnDownloadNetBG *)work;
  if (!bg->active) return;
  // The toggle lets only every second call through: the first call sets it to 1 and returns, the
  // second sets it to 0 and loads a row.
  bg->toggle ^= 1;
  if (bg->toggle) return;
  const u16 *colours = &bg->cycle[bg->row][CYCLE_FIRST];
  // Offsets and sizes are in bytes and a colour takes two. Colours 4 to 10 are replaced, which is
  // 14 bytes from offset 8, on both the main and the sub screen.
  GX_LoadBGPltt(colours, CYCLE_FIRST * 2, CYCLE_COLOURS * 2);
  GXS_LoadBGPltt(colours, CYCLE_FIRST * 2, CYCLE_COLOURS * 2);
  if (++bg->row >= (s16)ZALN_DOWNLOAD_CYCLE_ROWS) bg->row = 0;
  QJL_BGSysMoveBG(bg->layer, BG_SCROLL_X_DEC, SCROLL_STEP);
}

// Builds the table of blended palette rows that the vertical blank task steps through. Without an
// archive or with a short file the missing base palettes stay zero, and the cycle still runs with
// black in their place.
void ZalnDownloadNetBG_InitCycle(ZalnDownloadNetBG *bg, QJL_ArcTool *arc, HeapID heap) {
  std::memset(bg->base, 0, sizeof bg->base);
  std::memset(bg->cycle, 0, sizeof bg->cycle);
  G2dPaletteData *pd = nullptr;
  void *file = arc ? QJL_G2DIOReadVCLRArc(arc, BG_CYCLE_MEMBER, &pd, heap) : nullptr;
  const u32 want = sizeof bg->base;
  u32 have = pd ? pd->szByte : 0;
  if (have < want)
    // Palettes the file lacks stay black.
    std::fprintf(stderr, "zaln_download: archive %u member %u holds %u of the %u bytes of its 15 palettes\n",
                 (unsigned)BG_ARC, (unsigned)BG_CYCLE_MEMBER, (unsigned)have, (unsigned)want);
  if (have > want) have = want;
  // The copy is clamped to the size of base, so a longer file cannot overrun it, and it is made
  // before the file behind pd is freed.
  if (pd && have) std::memcpy(bg->base, pd->pRawData, have);
  if (file) QJL_HeapFree(file);
  std::memcpy(bg->cycle, bg->base, sizeof bg->base);
  u32 row = 0;
  for (u32 i = 0; i < ZALN_DOWNLOAD_CYCLE_BASES; i++) {
    // The last base palette blends back into the first, so the cycle closes without a jump.
    const u32 next = i + 1 < ZALN_DOWNLOAD_CYCLE_BASES ? i + 1 : 0;
    u32 blend = 0;
    // Four rows are written per base palette, so the cycle table needs room for four times
    // ZALN_DOWNLOAD_CYCLE_BASES rows.
    for (u32 step = 0; step < CYCLE_STEPS; step++, row++) {
      for (u32 c = CYCLE_FIRST; c < CYCLE_FIRST + CYCLE_COLOURS; c++)
        BlendColors(&bg->base[i][c], &bg->cycle[row][c], 1, (u8)(blend >> 8), bg->base[next][c]);
      blend += CYCLE_BLEND_STEP;
      // The blend runs 0, 1536, 3072 and then 4608, which is cut to 4096. Shifted down by 8 this
      // gives weights of 0, 6, 12 and 16, so the fourth row has fully reached the next palette.
      // Without the limit the last weight would be 18, above the full 16.
      if (blend > CYCLE_BLEND_FULL) blend = CYCLE_BLEND_FULL;
    }
  }
  // Writes the finished rows out of the data cache to main memory, where a DMA copy to palette
  // memory reads them.
  DC_FlushRange(bg->cycle, sizeof bg->cycle);
  bg->row = 0;
  bg->toggle = 0;
  bg->active = 1;
  // The task is registered after the table is built and row, toggle and active are set, since it
  // may run from the next vertical blank on.
  bg->vblank = QJL_VBlankTCBAdd(ZalnDownloadNetBG_CyclePalette, bg, CYCLE_TASK_PRIORITY);
  // Layer 0 is added at 8/16 of its brightness to layer 3 at 16/16, so the moving layer brightens
  // the one behind it. ZalnDownloadNetBG_Unload turns this off again.
  G2_SetBlendAlpha(BLEND_BG0, BLEND_BG3, 8, 16);
  bg->layer = MAIN_BG0;
}

// Characters loaded anywhere in the layer, the screen shifted onto them.
static void LoadLayer(QJL_ArcTool *arc, u32 screen, u32 layer, HeapID heap) {
  // Only the low half of the returned value is used below as the character offset for the screen.
  const u32 chars = QJL_BGSysLoadArcVCGRDynamic(arc, BG_CHAR_MEMBER, layer, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, screen, layer, 0, chars & 0xFFFF, 0, FALSE, heap);
}

void ZalnDownloadNetBG_Load(ZalnDownloadNetBG *bg, HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BG_ARC, heap);
  if (arc) {
    QJL_G2DIOLoadArcVCLRDefault(arc, BG_PALETTE_MEMBER, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    QJL_G2DIOLoadArcVCLRDefault(arc, BG_PALETTE_MEMBER, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    LoadLayer(arc, BG_SUB0_SCREEN, SUB_BG0, heap);
    LoadLayer(arc, BG_MAIN0_SCREEN, MAIN_BG0, heap);
    LoadLayer(arc, BG_MAIN3_SCREEN, MAIN_BG3, heap);
  } else {
    std::fprintf(stderr, "zaln_download: archive %u can't be opened; the background stays blank\n",
                 (unsigned)BG_ARC);
  }
  // Runs after the normal palettes are loaded and before the archive is closed, because it reads
  // the cycle palettes from the same archive. It is called with a null archive too, so that the
  // task and its state are set up either way.
  ZalnDownloadNetBG_InitCycle(bg, arc, heap);
  if (arc) QJL_ArcToolFree(arc);
  // The first character of each window layer stays blank.
  QJL_BGSysAllocChar(MAIN_BG1, 32, FALSE);
  QJL_BGSysAllocChar(MAIN_BG2, 32, FALSE);
  // The frames are loaded after the 32 bytes, one 16-colour character, have been reserved on each
  // layer, so they cannot take that place.
  bg->frameChars[0] = LoadCursorImageEndOfHeap(MAIN_BG1, FRAME_PALETTE, 0, heap);
  bg->frameChars[1] = LoadCursorImageEndOfHeap(MAIN_BG2, FRAME_PALETTE, 0, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE_MEMBER, G2DIO_PLTT_MAIN_BG, 0, FONT_PALETTE * 32, 32, heap);
}

void ZalnDownloadNetBG_Create(ZalnDownloadNetBG *bg, HeapID heap) {
  std::memset(bg, 0, sizeof *bg);
  ZalnDownloadNetBG_Load(bg, heap);
}

// The stored value is kept whole because the free call needs it. Drawing uses just the low half,
// and an index other than 0 or 1 gives 0.
u32 ZalnDownloadNetBG_GetFrameChars(const ZalnDownloadNetBG *bg, u32 which) {
  return which < 2 ? bg->frameChars[which] & 0xFFFF : 0;
}

void ZalnDownloadNetBG_Update(ZalnDownloadNetBG *) {}

void ZalnDownloadNetBG_Unload(ZalnDownloadNetBG *bg) {
  for (u32 i = 0; i < 2; i++) {
    // Zero stands for nothing loaded. Each value is cleared after it is freed, so a second unload
    // does not free it twice.
    if (bg->frameChars[i]) FreeCursorImageEndOfHeap(i == 0 ? MAIN_BG1 : MAIN_BG2, bg->frameChars[i]);
    bg->frameChars[i] = 0;
  }
  // The task holds a pointer to bg, so it must be removed before the memory around bg is released.
  if (bg->vblank) QJL_TCBRemove(bg->vblank);
  bg->vblank = nullptr;
  bg->active = 0;
  G2_BlendNone();
}

void ZalnDownloadNetBG_Free(ZalnDownloadNetBG *bg) { ZalnDownloadNetBG_Unload(bg); }

// ---------------------------------------------------------------- the received file

u32 ZalnDownloadNet_SelectFile(const u8 *files, u32 count) {
  for (u32 i = 0; i < count; i++) {
    const u8 *e = files + i * NET_COMMON_DOWNLOAD_FILE_SIZE;
    for (u32 b = 0; b < NET_COMMON_DOWNLOAD_FILE_SIZE; b++)
      if (e[b]) return i;
  }
  return 0;
}

u32 ZalnDownloadNet_CountUsable(const u8 *file) {
  u32 stored;
  std::memcpy(&stored, file + ZALN_DOWNLOAD_FILE_CRC_AT, 4);
  // The file's own checksum is tested before its records. If it fails, the count is 0 even when
  // single records would pass their own check.
  if (stored != getCRC16(file, ZALN_DOWNLOAD_FILE_CRC_AT)) {
    std::fprintf(stderr, "zaln_download: the received tournament file's checksum word fails; nothing used\n");
    return 0;
  }
  u32 usable = 0;
  for (u32 i = 0; i < TOURNAMENT_FILE_RECORDS; i++)
    usable += ZalnDownloadTournament_IsValid(file + i * TOURNAMENT_RECORD_SIZE) ? 1 : 0;
  return usable;
}

// ---------------------------------------------------------------- the screen's steps

static ZalnDownloadNetWork *NetWork(void *owner) { return (ZalnDownloadNetWork *)owner; }

// Shared by both fades: start the fade, wait for it to end, then pop. The step below on the stack
// resumes on the next frame.
static void ZalnDownloadNet_FadeStep(ZalnDownloadStack *stack, u32 *counter, s32 from, s32 to) {
  switch (*counter) {
  case 0:
    QJL_FadeSet(FADE_BOTH, from, to, 0);
    (*counter)++;
    break;
  case 1:
    if (!QJL_FadeIsRunning()) (*counter)++;
    break;
  default:
    ZalnDownloadStack_Pop(stack);
    break;
  }
}

static void ZalnDownloadNet_FadeInStep(ZalnDownloadStack *stack, u32 *counter, void *) {
  ZalnDownloadNet_FadeStep(stack, counter, 16, 0);
}

static void ZalnDownloadNet_FadeOutStep(ZalnDownloadStack *stack, u32 *counter, void *) {
  ZalnDownloadNet_FadeStep(stack, counter, 0, 16);
}

static void ZalnDownloadNet_ShowResult(ZalnDownloadNetWork *w, u32 message, s32 result) {
  ZalnDownloadMessage_PrintMsg(w->msgWin, w->msg, message, ZALN_DOWNLOAD_PRINT_STREAM);
  w->param->result = result;
}

static void ZalnDownloadNet_DownloadStep(ZalnDownloadStack *stack, u32 *counter, void *owner) {
  ZalnDownloadNetWork *w = NetWork(owner);
  switch (*counter) {
  case 0: {
    // The texts come from loaded data, so the last character is forced to 0 to make sure both
    // strings end inside their arrays.
    sDownloadAttr1[ZALN_DOWNLOAD_ATTR_CHARS - 1] = 0;
    sDownloadAttr2[ZALN_DOWNLOAD_ATTR_CHARS - 1] = 0;
    NetCommonDownloadListArgs request{};
    request.maxFiles = FILE_ENTRIES;
    request.attr[0] = sDownloadAttr1;
    request.attr[1] = sDownloadAttr2;
    request.attr[2] = sDownloadAttr2;
    request.select = ZalnDownloadNet_SelectFile;
    request.expectedSize = ZALN_DOWNLOAD_FILE_SIZE;
    // The counter moves on only when the request is accepted. Otherwise the same case builds and
    // tries it again on the next frame.
    if (NetCommonDownload_Request(w->handle, NET_COMMON_DOWNLOAD_REQ_FILE_LIST, &request)) *counter = 1;
    break;
  }
  case 1:
    // Waits until the module is idle again. The status is read only after that, here and in the
    // next case.
    if (NetCommonDownload_GetKind(w->handle) != NET_COMMON_DOWNLOAD_KIND_IDLE) break;
    if (NetCommonDownload_GetStatus(w->handle) == NET_COMMON_DOWNLOAD_RESULT_DONE)
      std::memcpy(w->param->buffer, NetCommonDownload_GetData(w->handle), ZALN_DOWNLOAD_BUFFER);
    *counter = 2;
    break;
  // The data has already been copied to the caller's buffer at this point, whether or not it is
  // usable. The result set here decides if it is used: ZALN_DOWNLOAD_NOTHING_USABLE makes the
  // owner skip the tournament list.
  case 2:
    switch (NetCommonDownload_GetStatus(w->handle)) {
    case NET_COMMON_DOWNLOAD_RESULT_DONE:
      if (ZalnDownloadNet_CountUsable(NetCommonDownload_GetData(w->handle)) > 0)
        ZalnDownloadNet_ShowResult(w, ZALN_DOWNLOAD_MSG_RECEIVED, ZALN_DOWNLOAD_RECEIVED);
      else
        ZalnDownloadNet_ShowResult(w, ZALN_DOWNLOAD_MSG_NOTHING_USABLE, ZALN_DOWNLOAD_NOTHING_USABLE);
      break;
    case NET_COMMON_DOWNLOAD_RESULT_TIMEOUT:
      ZalnDownloadNet_ShowResult(w, ZALN_DOWNLOAD_MSG_TIMED_OUT, ZALN_DOWNLOAD_NOTHING_USABLE);
      break;
    default:
      ZalnDownloadNet_ShowResult(w, ZALN_DOWNLOAD_MSG_FAILED, ZALN_DOWNLOAD_NOTHING_USABLE);
      break;
    }
    *counter = 3;
    break;
  case 3:
    // Printing the result cleared the done flag in the previous case, so this waits for that
    // message and not for the one before it.
    if (ZalnDownloadMessage_IsDone(w->msgWin)) *counter = 4;
    break;
  default:
    ZalnDownloadStack_Pop(stack);
    break;
  }
}

// The root step pushes fade in, download and fade out one after the other. Its counter goes up in
// the same call as the push, so when the pushed step pops itself the root resumes at the next
// case. In the end it pops itself and the stack is empty, which ends the process.
static void ZalnDownloadNet_FirstStep(ZalnDownloadStack *stack, u32 *counter, void *) {
  switch (*counter) {
  case 0: ZalnDownloadStack_Push(stack, ZalnDownloadNet_FadeInStep); break;
  case 1: ZalnDownloadStack_Push(stack, ZalnDownloadNet_DownloadStep); break;
  case 2: ZalnDownloadStack_Push(stack, ZalnDownloadNet_FadeOutStep); break;
  default:
    ZalnDownloadStack_Pop(stack);
    return;
  }
  (*counter)++;
}

// ---------------------------------------------------------------- the screen's process

static int ZalnDownloadNet_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(NET_OVERLAY_A);
  QJL_OvlLoad(NET_OVERLAY_B);
  QJL_HeapCreateChild(NET_HEAP_PARENT, ZALN_DOWNLOAD_NET_HEAP, ZALN_DOWNLOAD_NET_HEAP_SIZE);
  const HeapID heap = (HeapID)ZALN_DOWNLOAD_NET_HEAP;
  auto *w = (ZalnDownloadNetWork *)QJL_ProcInitSubsystem(proc, sizeof(ZalnDownloadNetWork), heap);
  std::memset(w, 0, sizeof *w);
  // This parameter block is also the way back: the result written into it is read by
  // ZalnDownload_FinishDownload.
  w->param = (ZalnDownloadNetParam *)param;
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, ZALN_DOWNLOAD_NET_MSG_FILE, heap);
  w->words = QJL_WordSetSystemCreateDefault(heap);
  w->graphic = ZalnDownloadGraphic_Create(1, heap);
  ZalnDownloadNetBG_Create(&w->bg, heap);
  const NetCommonDownloadArgs args{0, w->param->gameData, ZALN_DOWNLOAD_BUFFER, (u16)heap};
  w->handle = NetCommonDownload_Create(&args);
  QJL_NetSetIconScreen(1, heap);
  // The window may be null if there was no room for it, and the calls below accept that. The
  // colour has to be set before the first print, and frame index 0 holds the characters loaded for
  // this same layer.
  w->msgWin = ZalnDownloadMessage_Create(MAIN_BG1, MSG_X, MSG_Y, MSG_WIDTH, MSG_HEIGHT, FONT_PALETTE, w->font, heap);
  ZalnDownloadMessage_SetColor(w->msgWin, MSG_COLOUR);
  ZalnDownloadMessage_DrawFrame(w->msgWin, ZalnDownloadNetBG_GetFrameChars(&w->bg, 0), FRAME_PALETTE);
  ZalnDownloadMessage_PrintMsg(w->msgWin, w->msg, ZALN_DOWNLOAD_MSG_CONNECTING, ZALN_DOWNLOAD_PRINT_NOW_WAIT_ICON);
  // The stack comes last because its steps use the module handle, the message window and the
  // message data prepared above.
  w->stack = ZalnDownloadStack_Create(ZALN_DOWNLOAD_STACK_DEPTH, w, ZalnDownloadNet_FirstStep, heap);
  return 1;
}

static int ZalnDownloadNet_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (ZalnDownloadNetWork *)work;
  switch (NetCommonDownload_Update(w->handle)) {
  // An error resets the module's update and skips the rest of this frame. The stack is not run, so
  // the current step keeps its counter and continues where it was.
  case NET_COMMON_DOWNLOAD_STATUS_ERROR:
    NetCommonDownload_ResetUpdate(w->handle);
    return 0;
  case NET_COMMON_DOWNLOAD_STATUS_FATAL:
    // A fatal error ends the process at once, without the fade out. The result sends the owner
    // back to the login step.
    w->param->result = ZALN_DOWNLOAD_CONNECTION_ERROR;
    return 1;
  default: break;
  }
  NetCommonDownload_Start(w->handle);
  // The steps run between the module's start and step calls, so a request made by a step is
  // already in place when NetCommonDownload_Step is reached in the same frame.
  ZalnDownloadStack_Run(w->stack);
  ZalnDownloadGraphic_Update(w->graphic);
  ZalnDownloadNetBG_Update(&w->bg);
  PrintQueue_Main(w->queue);
  ZalnDownloadMessage_Update(w->msgWin);
  NetCommonDownload_Step(w->handle);
  return ZalnDownloadStack_IsEmpty(w->stack) ? 1 : 0;
}

static int ZalnDownloadNet_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (ZalnDownloadNetWork *)work;
  // Resources are released before the heap that holds them. The message window goes before the
  // font it was given, and the background has to remove its vertical blank task while its work
  // area still exists. The overlays are unloaded last, in the reverse of their load order.
  ZalnDownloadStack_Free(w->stack);
  ZalnDownloadMessage_Free(w->msgWin);
  NetCommonDownload_Free(w->handle);
  ZalnDownloadNetBG_Free(&w->bg);
  ZalnDownloadGraphic_Free(w->graphic);
  QJL_WordSetSystemFree(w->words);
  QJL_MsgDataFree(w->msg);
  PrintQueue_Free(w->queue);
  QJL_FontFree(w->font);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(ZALN_DOWNLOAD_NET_HEAP);
  QJL_OvlUnload(NET_OVERLAY_B);
  QJL_OvlUnload(NET_OVERLAY_A);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS ZALN_DOWNLOAD_NET_PROC_FUNCTIONS = {ZalnDownloadNet_Init, ZalnDownloadNet_Main,
                                                               ZalnDownloadNet_Exit};

} // namespace QZ_NS
