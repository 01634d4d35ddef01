// The save deletion the title opens: two questions, and after two yes
// answers everything on the card is erased and the machine starts again.
// It runs without a loaded game, so its texts come in language 0 at the
// speed of setting 0.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "host/host_services.h"

#include "m2/delete_save.h"

#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/bitmap.h"
#include "m2/confirm_dialog.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/title.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA static QJL_BGSysLCDConfig sDisplayModes;
QZ_ASSET(QZ_GAME_CODE, "delete_save_sDisplayModes", sDisplayModes, "s32*4")
QZ_MACHDATA static QJL_BGSysHeader sBG0Setup;
QZ_ASSET(QZ_GAME_CODE, "delete_save_sBG0Setup", sBG0Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")

// The V-blank callback that animates it takes no argument.
QZ_MACHBSS static WaitIcon *sWaitIcon;

namespace {

enum : u32 {
  MSG_ARC = 2,
  MSG_FILE = 4,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  MAIN_BG0 = 0,
  WINDOW_PALETTE = 15,
  FRAME_CHAR = 1,
  FRAME_PAL = 14,
  SE_CONTINUE = 1351,
  BACKDROP = 0x7D8C,
  OBJ_MAPPING_1D_128K = 0x200010,
  MSG_QUESTION = 0,
  MSG_WARNING = 1,
  MSG_ERASING = 2,
  EXTRA_BLOCKS = 21,
};

enum : s32 { YESNO_OPEN = -1, YESNO_YES = 0 };

// The process steps.
enum : int {
  STEP_START = 0,
  STEP_WAIT_WIPE_IN = 1,
  STEP_PRINT_QUESTION = 2,
  STEP_ASK = 3,
  STEP_PRINT_WARNING = 4,
  STEP_ASK_AGAIN = 5,
  STEP_DELETE = 6,
  STEP_WAIT_WIPE_OUT = 7,
  STEP_END = 8,
};

} // namespace

// DeleteSave_Init zeroes it and DeleteSave_Start fills it. savedLangId keeps the message language
// that was in force, since this screen switches the default to 0. keyAck is 1 once the current key
// wait has been answered.
struct DeleteSaveWork {
  QJL_TCB *vblankTask;
  QJL_Font *font;
  QJL_MsgData *msgData;
  u8 savedLangId;
  QJL_StrBuf *expandBuf;
  PrintStream *printStream;
  QJL_TCBExMgr *tcbMgr;
  BmpWin *window;
  ConfirmDialog *yesNo;
  KeyCursor *keyCursor;
  s32 keyAck;
};

QZ_MACHDATA PROC_FUNCTIONS DELETE_SAVE_PROC_FUNCTIONS = {DeleteSave_Init, DeleteSave_Main, DeleteSave_Exit};

// ---------------------------------------------------------------- screen

static void DeleteSave_VBlankTask(QJL_TCB *, void *) { QJL_BGSysUpdate(); }

// Builds the screen in the order its parts depend on each other: banks, BG system, layer, then
// texts, window and palettes. The V-blank task comes after them because it updates the BG system.
static void DeleteSave_Start(DeleteSaveWork *w) {
  QJL_BGSysInitVRAM(0);
  const QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0,
                                    OBJ_MAPPING_1D_128K, OBJ_MAPPING_1D_128K};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(DELETE_SAVE_HEAP);
  QJL_BGSysSetLCDConfig(&sDisplayModes);
  QJL_BGSysCreateBG(MAIN_BG0, &sBG0Setup, 0);
  QJL_BGSysSetBGEnabled(MAIN_BG0, TRUE);
  QJL_BGSysResetStdPalette(0, BACKDROP);
  QJL_BGSysResetStdPalette(4, BACKDROP);
  // The old language must be read before it is overwritten, and language 0 set before the messages
  // load. DeleteSave_FreeScreen puts the old one back.
  w->savedLangId = QJL_MsgDataGetDefaultLangID();
  QJL_MsgDataSetDefaultLangID(0);
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, DELETE_SAVE_HEAP);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, DELETE_SAVE_HEAP);
  w->expandBuf = QJL_StrBufCreate(1024, DELETE_SAVE_HEAP);
  w->tcbMgr = QJL_TCBExMgrCreate(DELETE_SAVE_HEAP, DELETE_SAVE_HEAP, 1, 4);
  w->keyCursor = KeyCursor_Create(15, TRUE, FALSE, DELETE_SAVE_HEAP);
  BmpWin_InitAllocator(DELETE_SAVE_HEAP);
  w->window = BmpWin_CreateDynamic(MAIN_BG0, 1, 19, 30, 4, WINDOW_PALETTE, FALSE);
  LoadSysMsgBox(MAIN_BG0, FRAME_CHAR, FRAME_PAL, 0, DELETE_SAVE_HEAP);
  // Palette 15 starts at byte 15 * 32 = 480, and 32 bytes fill its 16 colours.
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, WINDOW_PALETTE * 32, 32, DELETE_SAVE_HEAP);
  w->vblankTask = QJL_VBlankTCBAdd(DeleteSave_VBlankTask, w, 0);
  QJL_WipeSet(0, 1, 1, 0, 6, 1, DELETE_SAVE_HEAP);
}

// Runs after the player declined and the wipe out is over. The V-blank task goes first because it
// still updates the BG system, which is freed last. The dialog and the print stream need no
// freeing here: the dialog is gone on its answer, and the stream is deleted before a dialog opens.
static void DeleteSave_FreeScreen(DeleteSaveWork *w) {
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  w->vblankTask = nullptr;
  if (w->window) BmpWin_Free(w->window);
  w->window = nullptr;
  BmpWin_FreeAllocator();
  if (w->keyCursor) KeyCursor_Free(w->keyCursor);
  if (w->tcbMgr) QJL_TCBExMgrFree(w->tcbMgr);
  if (w->expandBuf) QJL_StrBufFree(w->expandBuf);
  if (w->font) QJL_FontFree(w->font);
  if (w->msgData) QJL_MsgDataFree(w->msgData);
  w->keyCursor = nullptr;
  w->tcbMgr = nullptr;
  w->expandBuf = nullptr;
  w->font = nullptr;
  w->msgData = nullptr;
  QJL_MsgDataSetDefaultLangID(w->savedLangId);
  QJL_BGSysSetBGEnabled(MAIN_BG0, FALSE);
  QJL_BGSysReleaseBG(MAIN_BG0);
  QJL_BGSysFree();
}

// ---------------------------------------------------------------- messages and questions

static void DeleteSave_Print(DeleteSaveWork *w, u32 id) {
  // Without a window no stream is made, and DeleteSave_UpdatePrint then reports the message as
  // finished, so the steps still move on.
  if (!w->window) return;
  QJL_MsgDataLoadStrbuf(w->msgData, id, w->expandBuf);
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), 15);
  BmpWin_DrawFrame(w->window, 0, FRAME_CHAR, FRAME_PAL);
  if (w->printStream) PrintStream_Delete(w->printStream);
  w->printStream = PrintStream_Create(w->window, 0, 0, w->expandBuf, w->font, TextSpeed_GetWait(0), w->tcbMgr, 10,
                                      DELETE_SAVE_HEAP, 15);
  w->keyAck = 0;
  BmpWin_FlushChar(w->window);
}

// 0 once the message has finished, 1 while it prints or waits for a key.
static s32 DeleteSave_UpdatePrint(DeleteSaveWork *w) {
  // The stream was created with this task manager, so the manager is run before the stream's state
  // is read.
  if (w->tcbMgr) QJL_TCBExMgrUpdate(w->tcbMgr);
  if (!w->printStream) return 0;
  if (w->keyCursor) KeyCursor_Update(w->keyCursor, w->printStream, w->window);
  switch (PrintStream_GetState(w->printStream)) {
  case STREAM_PRINTING:
    // Held keys do not speed the text up.
    w->keyAck = 0;
    break;
  case STREAM_WAITING:
    // One press answers one wait: keyAck blocks a second until the stream is seen printing again.
    if ((GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) && w->keyAck == 0) {
      QJL_SndSEPlay(SE_CONTINUE);
      PrintStream_Continue(w->printStream);
      w->keyAck = 1;
    }
    break;
  default:
    PrintStream_Delete(w->printStream);
    w->printStream = nullptr;
    w->keyAck = 0;
    return 0;
  }
  return 1;
}

// Both questions start on the no row.
static void DeleteSave_OpenYesNo(DeleteSaveWork *w) {
  const ConfirmPlacement place = {MAIN_BG0, 24, 13, WINDOW_PALETTE};
  w->yesNo = ShopUI_CreateConfirmDialog(&place, FRAME_CHAR, FRAME_PAL, 1, DELETE_SAVE_HEAP);
}

// -1 while open, 0 for yes, -2 for no or B.
static s32 DeleteSave_UpdateYesNo(DeleteSaveWork *w) {
  // A dialog that could not be made counts as no, so nothing is erased without a yes.
  if (!w->yesNo) return -2;
  const s32 r = ConfirmDialog_Update(w->yesNo);
  if (r != YESNO_OPEN) w->yesNo = nullptr;  // the dialog freed itself on the answer
  return r;
}

// ---------------------------------------------------------------- the erasure

static void DeleteSave_VBlank(void *) {
  if (sWaitIcon) WaitIcon_Main(sWaitIcon);
}

// Each erase that did not reach the card says so; the restart comes all the same.
static void ReportFailed(BOOL ok, const char *what) {
  if (!ok) std::fprintf(stderr, "qzport: the save deletion could not erase %s\n", what);
}

// Goes through the outside stores, the radar data, the main save and the extra blocks 0 to 20. A
// reported failure does not stop the erases after it. The overlay is loaded for SaveOutside_Erase
// alone.
static void EraseEverything(void) {
  QJL_OvlLoad(OUTSIDE_SAVE_OVERLAY);
  SaveOutside_Erase(DELETE_SAVE_HEAP);
  QJL_OvlUnload(OUTSIDE_SAVE_OVERLAY);
  ReportFailed(SomnarRadar_EraseSaveData(DELETE_SAVE_HEAP), "the companion radar data");
  SaveControl *save = SaveControlWork;
  ReportFailed(SaveControl_Erase(save), "the main save");
  // A block that does not load is erased too: the player asked for everything gone.
  for (u32 id = 0; id < EXTRA_BLOCKS; id++) {
    // A block is opened, cleared and released before the next one, so one is held at a time.
    SaveControl_OpenExtraBlock(save, id, DELETE_SAVE_HEAP);
    if (!SaveControl_ClearExtraBlock(save, id, DELETE_SAVE_HEAP)) {
      char what[32];
      std::snprintf(what, sizeof what, "extra block %u", (unsigned)id);
      ReportFailed(FALSE, what);
    }
    freeIntermediateSaveExtraBlksAfterLoad(save, id);
  }
}

static void DeleteSave_Delete(DeleteSaveWork *w) {
  // The icon must exist before the callback is set. The callback keeps it moving, because the
  // process itself stands still inside EraseEverything until the erasing is over.
  sWaitIcon = WaitIcon_Create(nullptr, w->window, 15, 16, DELETE_SAVE_HEAP);
  if (w->window) QJL_BGSysLoadScr(BmpWin_GetBGIndex(w->window));
  QJL_VBlankSetCallback(DeleteSave_VBlank, nullptr);
  EraseEverything();
  QJL_VBlankResetCallback();
  PORT_ResetSystem(0, "DeleteSave_Delete");
}

// ---------------------------------------------------------------- the process

int DeleteSave_Init(QJL_Proc *proc, int *, void *, void *) {
  // The heap comes first because the work is allocated in it. The screen waits for the first step
  // of DeleteSave_Main.
  QJL_HeapCreateChild(1, DELETE_SAVE_HEAP, DELETE_SAVE_HEAP_SIZE);
  auto *w = (DeleteSaveWork *)QJL_ProcInitSubsystem(proc, sizeof(DeleteSaveWork), DELETE_SAVE_HEAP);
  std::memset(w, 0, sizeof *w);
  return 1;
}

// Runs one step a call and returns 0 until the end. Two yes answers go through steps 0 to 6 in
// order. A no at step 3 or 5 goes to 7 and then 8, where the next call returns 1. Step 6 ends in
// the reset and sets no further step.
int DeleteSave_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (DeleteSaveWork *)work;
  switch (*seq) {
  case STEP_START:
    DeleteSave_Start(w);
    *seq = STEP_WAIT_WIPE_IN;
    break;
  case STEP_WAIT_WIPE_IN:
    if (QJL_WipeIsFinished()) {
      DeleteSave_Print(w, MSG_QUESTION);
      *seq = STEP_PRINT_QUESTION;
    }
    break;
  case STEP_PRINT_QUESTION:
  case STEP_PRINT_WARNING:
    if (DeleteSave_UpdatePrint(w) == 0) {
      // Both rounds share this code, and the dialog opens once the message has been read to its
      // end.
      DeleteSave_OpenYesNo(w);
      *seq = *seq == STEP_PRINT_QUESTION ? STEP_ASK : STEP_ASK_AGAIN;
    }
    break;
  case STEP_ASK:
  case STEP_ASK_AGAIN: {
    const s32 r = DeleteSave_UpdateYesNo(w);
    if (r == YESNO_OPEN) break;
    if (r == YESNO_YES) {
      const bool first = *seq == STEP_ASK;
      // The first yes leads to the warning and the second to the erasing message, which finishes
      // printing before DeleteSave_Delete starts.
      DeleteSave_Print(w, first ? MSG_WARNING : MSG_ERASING);
      *seq = first ? STEP_PRINT_WARNING : STEP_DELETE;
    } else {
      // An answer other than open or yes lands here, and the save is kept.
      QJL_WipeSet(0, 0, 0, 0, 6, 1, DELETE_SAVE_HEAP);
      *seq = STEP_WAIT_WIPE_OUT;
    }
    break;
  }
  case STEP_DELETE:
    if (DeleteSave_UpdatePrint(w) == 0) DeleteSave_Delete(w);
    break;
  case STEP_WAIT_WIPE_OUT:
    if (QJL_WipeIsFinished()) {
      DeleteSave_FreeScreen(w);
      *seq = STEP_END;
    }
    break;
  default: return 1;
  }
  return 0;
}

// The work is released before the heap it lies in. The title then takes over, which is the way
// back after a no.
int DeleteSave_Exit(QJL_Proc *proc, int *, void *, void *) {
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(DELETE_SAVE_HEAP);
  GCTX_ProcMgrReplaceProc(TITLE_OVERLAY, &TITLE_PROC_FUNCTIONS, nullptr);
  return 1;
}

} // namespace QZ_NS
