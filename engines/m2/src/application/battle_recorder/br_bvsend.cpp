// The recorder's video send and video delete screens.
#include "m2/br_bvsend.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/battle_rec.h"
#include "m2/bg_sys.h"
#include "m2/br_proc_sys.h"
#include "m2/br_record.h"
#include "m2/br_sidebar.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qdz_rap.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Both rows start as zeros and are tied to a named asset by the next line. Its format string, four
// bytes and then a 32-bit word, has to match the fields BrBvDelete_CreateConfirm reads: x, y,
// width, height and msgId.
QZ_MACHDATA static BrRecordWinRow sBrBvDeleteConfirmWins[2] = {};
QZ_ASSET(QZ_GAME_CODE, "br_bvsend_sBrBvDeleteConfirmWins", sBrBvDeleteConfirmWins, "u8*4,u32")

enum : u32 {
  COLOUR = 0x3DA0,
  LOWER_FRAME = 4,
  WIN_PALETTE = 14,
  BG_CONFIRM = 30,
  MSG_UPLOADING = 111,
  MSG_QUESTION = 321,
  MSG_QUESTION_AGAIN = 322,
  MSG_DELETING = 323,
  MSG_DELETED = 324,
  MSG_NUMBER = 334,
  SE_TOUCH = 1795,
  BALL_WAIT = 0,
  BALL_SPREAD = 1,
  BALL_ROT = 4,
  FADE_ALPHA = 2,
  FADE_SUB = 2,
  FADE_BOTH = 3,
  FADE_IN = 0,
  FADE_OUT = 1,
  RESULT_FATAL = 3,
};

// Words 0-2 := the number's 2-5-5 digit groups, zero-padded, as the number
// input takes them.
static void BrBvSend_SetNumberWords(QJL_WordSet *words, u64 number) {
  // For 123456789012 the groups are 12, 34567 and 89012; for 7 they are 00, 00000 and 00007. The
  // split is done in 64 bits, and a group stays below 100000, so the cast to s32 loses nothing.
  // The % 100 here drops digits above the twelfth.
  WordSetNumber(words, 0, (s32)(number / 100000 / 100000 % 100), 2, NUMBER_ZEROS, TRUE);
  WordSetNumber(words, 1, (s32)(number / 100000 % 100000), 5, NUMBER_ZEROS, TRUE);
  WordSetNumber(words, 2, (s32)(number % 100000), 5, NUMBER_ZEROS, TRUE);
}

// Callers pass a position inside their work block, not a local, so the address given to
// BrBallEff_Start is still valid after this returns.
static void BrBv_Feedback(BrBallEff *eff, BrBallPos *at, u32 x, u32 y) {
  at->x = (s32)x;
  at->y = (s32)y;
  BrBallEff_Start(eff, BALL_SPREAD, at);
  QJL_SndSEPlay(SE_TOUCH);
}

// ================================================================ send

static BrBvSendWork *SendWork(void *work) { return (BrBvSendWork *)work; }

// Starts the fade on step 0 and then polls it once per frame. The upload cannot begin before the
// fade has ended, because the request is made from BrBvSend_SeqMain.
void BrBvSend_SeqFadeIn(BrSeq *seq, u32 *step, void *work) {
  BrBvSendWork *w = SendWork(work);
  if (*step == 0) {
    BrFade_StartFade(w->param->fade, FADE_ALPHA, FADE_BOTH, FADE_IN);
    *step = 1;
  } else if (BrFade_IsEnd(w->param->fade)) {
    BrSeq_SetNext(seq, BrBvSend_SeqMain);
  }
}

// Shows what the upload answered; false when the recorder is to end.
static BOOL BrBvSend_ShowResult(BrBvSendWork *w) {
  BrBvSendParam *p = w->param;
  BrRes *res = p->res;
  u32 msg = 0;
  // Zero means the upload succeeded. RESULT_FATAL is passed up as FALSE so the caller aborts, and
  // other values come with a message id in msg that is printed as it is.
  const u32 r = BrNet_GetResultMsg(p->net, &msg);
  if (r == RESULT_FATAL) return FALSE;
  if (r != 0) {
    BrText_Print(w->text, res, msg);
    return TRUE;
  }
  u64 number = 0;
  // Without a number there is nothing to format, so the uploading message stays on screen and the
  // screen still goes on to wait for a touch.
  if (!BrNet_GetUploadVideoNumber(p->net, &number)) return TRUE;
  QJL_WordSet *words = BrRes_GetWordSet(res);
  // The word set belongs to BrRes and is shared with its other users, so old words are cleared
  // before the three number groups go in.
  QJL_WordSetClearAll(words);
  BrBvSend_SetNumberWords(words, number);
  // raw receives the message with its placeholders and text the expanded result. Both are
  // temporary and are freed below, once BrText_PrintBuf has returned.
  QJL_StrBuf *raw = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_StrBuf *text = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_MsgDataLoadStrbuf(BrRes_GetMsgData(res), MSG_NUMBER, raw);
  QJL_WordSetFormatStrbuf(words, text, raw);
  BrText_PrintBuf(w->text, res, text);
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
  return TRUE;
}

// The steps do not run in numeric order: 0 loads the record, 1 sends the request, 2 waits for the
// answer, 4 (the default case) waits for a touch, and 3 leaves for the fade-out.
void BrBvSend_SeqMain(BrSeq *seq, u32 *step, void *work) {
  BrBvSendWork *w = SendWork(work);
  BrBvSendParam *p = w->param;
  switch (*step) {
    case 0: {
      u32 result = 0;
      BattleRec_LoadToCurrent(GameData_GetSaveControl(p->gameData), BR_BVSEND_HEAP, &result, 0);
      // Anything but a load result of 1, or a missing network object, goes straight to the
      // fade-out without a request. p->net must therefore be non-null in the later steps.
      if (result != 1 || !p->net) {
        if (!p->net) std::fprintf(stderr, "qzport: the recorder's video send has no online service\n");
        BrSeq_SetNext(seq, BrBvSend_SeqFadeOut);
        break;
      }
      *step = 1;
      break;
    }
    case 1:
      w->counter = 0;
      BrNet_StartRequest(p->net, BR_NET_VIDEO_UPLOAD, nullptr);
      *step = 2;
      break;
    case 2:
      ++w->counter;
      // Both conditions must hold, so a quick answer still leaves the uploading message up for at
      // least BR_BVSEND_WAIT calls. The counter restarts in step 1, just before the request.
      if (!BrNet_IsRequestEnd(p->net) || w->counter < BR_BVSEND_WAIT) break;
      if (!BrBvSend_ShowResult(w)) {
        // On a fatal result the sequence ends at once, with no fade-out and no BrProcSys_Pop,
        // since the whole recorder is being aborted.
        BrProcSys_Abort(p->procSys);
        BrSeq_End(seq);
        break;
      }
      // The result is on screen now, so ball effect 0 changes from the rotation started in
      // BrBvSend_ProcInit to its waiting form.
      BrBallEff_Start(w->ballEff[0], BALL_WAIT, nullptr);
      *step = 4;
      break;
    case 3:
      BrSeq_SetNext(seq, BrBvSend_SeqFadeOut);
      break;
    // Reached as step 4, after the result is shown. The touch may be anywhere on the screen; it
    // starts effect 1 there and moves on to step 3.
    default: {
      u32 x = 0, y = 0;
      if (!QJL_HIDGetTouchPressedPoint(&x, &y)) break;
      BrBv_Feedback(w->ballEff[1], &w->touch, x, y);
      *step = 3;
      break;
    }
  }
}

void BrBvSend_SeqFadeOut(BrSeq *seq, u32 *step, void *work) {
  BrBvSendWork *w = SendWork(work);
  if (*step == 0) {
    BrFade_StartFade(w->param->fade, FADE_ALPHA, FADE_BOTH, FADE_OUT);
    *step = 1;
  } else if (BrFade_IsEnd(w->param->fade)) {
    // The pop is requested before the sequence is ended, because ending it lets BrBvSend_ProcMain
    // return 1 and finish the screen.
    BrProcSys_Pop(w->param->procSys);
    BrSeq_End(seq);
  }
}

static int BrBvSend_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrBvSendParam *p = (BrBvSendParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrBvSendWork *w = (BrBvSendWork *)QJL_ProcInitSubsystem(proc, sizeof(BrBvSendWork), heap);
  // The clear matters to later code: the main and exit functions test w->text for null, and the
  // counter starts from zero.
  std::memset(w, 0, sizeof(*w));
  w->param = p;
  w->heap = heap;
  w->seq = BrSeq_Init(w, BrBvSend_SeqFadeIn, heap);
  // The queue has to exist before BrText_Init, which is given it to print through. The first
  // message is printed here so that it is already there when the fade-in starts.
  w->queue = PrintQueue_CreateDefault(heap);
  w->text = BrText_Init(p->res, w->queue, heap);
  BrText_Print(w->text, p->res, MSG_UPLOADING);
  // Effect 0 shows progress and effect 1 answers touches. They are separate so that a touch does
  // not replace the progress animation.
  w->ballEff[0] = BrBallEff_Init(p->clunit, p->res, 0, heap);
  w->ballEff[1] = BrBallEff_Init(p->clunit, p->res, 1, heap);
  w->busy = {0, 0};
  BrBallEff_Start(w->ballEff[0], BALL_ROT, &w->busy);
  return 1;
}

static int BrBvSend_ProcMain(QJL_Proc *, int *, void *param, void *work) {
  BrBvSendWork *w = SendWork(work);
  BrBvSendParam *p = (BrBvSendParam *)param;
  // Network errors are looked at before the sequence runs, in whatever step it is, so an upload
  // that breaks off leaves the wait in step 2 through this abort. The check is skipped while
  // events are paused.
  if (!GameData_CheckEventsPaused(p->gameData) && p->net && BrNet_CheckError(p->net) == 2) {
    BrProcSys_Abort(p->procSys);
    return 1;
  }
  BrSeq_Main(w->seq);
  // Returning 1 ends the screen, so the effects and text are not updated again in the frame the
  // sequence ends.
  if (BrSeq_IsEnd(w->seq)) return 1;
  BrBallEff_Main(w->ballEff[0]);
  BrBallEff_Main(w->ballEff[1]);
  PrintQueue_Main(w->queue);
  if (w->text) BrText_Main(w->text);
  return 0;
}

static int BrBvSend_ProcExit(QJL_Proc *proc, int *, void *param, void *work) {
  BrBvSendWork *w = SendWork(work);
  BrBvSendParam *p = (BrBvSendParam *)param;
  BrBallEff_Exit(w->ballEff[0]);
  BrBallEff_Exit(w->ballEff[1]);
  // The text is released before the queue it was created with. The work block goes last, because
  // the pointers freed here are stored in it.
  if (w->text) BrText_Exit(w->text, p->res);
  PrintQueue_Free(w->queue);
  BrSeq_Exit(w->seq);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_BVSEND_PROC_FUNCTIONS = {BrBvSend_ProcInit, BrBvSend_ProcMain, BrBvSend_ProcExit};

// ================================================================ delete

static BrBvDeleteWork *DeleteWork(void *work) { return (BrBvDeleteWork *)work; }

// Turns the caller's slot into a usable index without changing the parameter: 2 stays 2, while -1
// or anything from BR_RECORDS up becomes the last slot. The question and the deletion both use it,
// so they name the same video.
static u32 BrBvDelete_Slot(const BrBvDeleteWork *w) {
  const s32 s = w->param->slot;
  return s >= 0 && s < (s32)BR_RECORDS ? (u32)s : BR_RECORDS - 1;
}

static void BrBvDelete_CreateConfirm(BrBvDeleteWork *w) {
  // confirmShown pairs this with BrBvDelete_DeleteConfirm: while it is set, a second call neither
  // loads the background again nor overwrites the window pointers.
  if (w->confirmShown) return;
  BrBvDeleteParam *p = w->param;
  BrRes *res = p->res;
  if (!w->text) w->text = BrText_Init(res, w->queue, w->heap);
  const u32 slot = BrBvDelete_Slot(w);
  const BrRecordInfo *info = p->recInfo;
  QJL_WordSet *words = BrRes_GetWordSet(res);
  QJL_WordSetClearAll(words);
  // If there is no record info or no name for the slot, word 0 stays cleared and the question is
  // printed without a name.
  if (info && info->name[slot]) QJL_WordSetSetStrbuf(words, 0, info->name[slot], info->sex[slot], TRUE);
  QJL_StrBuf *raw = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_StrBuf *text = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_MsgDataLoadStrbuf(BrRes_GetMsgData(res), MSG_QUESTION, raw);
  QJL_WordSetFormatStrbuf(words, text, raw);
  BrText_PrintBuf(w->text, res, text);
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
  BrRes_LoadBG(res, BG_CONFIRM, w->heap);
  for (u32 i = 0; i < 2; ++i) {
    const BrRecordWinRow &r = sBrBvDeleteConfirmWins[i];
    w->confirmWin[i] = BrMsgWin_Init(LOWER_FRAME, r.x, r.y, r.width, r.height, WIN_PALETTE, w->queue, w->heap);
    BrMsgWin_SetPos(w->confirmWin[i], 0, 0, BR_MSGWIN_POS_CENTRE);
    BrMsgWin_Print(w->confirmWin[i], BrRes_GetMsgData(res), r.msgId, BrRes_GetFont(res), COLOUR);
  }
  // Set last, once the background and both windows exist, since it tells BrBvDelete_DeleteConfirm
  // that there is something to release.
  w->confirmShown = 1;
}

static void BrBvDelete_DeleteConfirm(BrBvDeleteWork *w) {
  // Step 3 of BrBvDelete_SeqMain and BrBvDelete_ProcExit both call this. After a yes the second
  // call stops here; after a no the windows are still up and the exit call removes them.
  if (!w->confirmShown) return;
  // Taken by reference so that the null is written back into the array. BrBvDelete_ProcMain keeps
  // looping over it after the windows are gone and skips null entries.
  for (BrMsgWin *&win : w->confirmWin) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  QJL_BGSysLoadScr(LOWER_FRAME);
  BrRes_UnloadBG(w->param->res, BG_CONFIRM);
  w->confirmShown = 0;
}

static void BrBvDelete_DeleteText(BrBvDeleteWork *w) {
  if (w->text) BrText_Exit(w->text, w->param->res);
  w->text = nullptr;
}

static BOOL BrBvDelete_GetTrg(BrBvDeleteWork *w, u32 x, u32 y, u32 left, u32 right) {
  // One unsigned comparison checks both ends of a range. With left 32 and right 104, x = 31 wraps
  // to a huge value and misses, while 32 and 104 give 0 and 72 and hit. The y range is 48 to 64,
  // also inclusive.
  if (x - left > right - left || y - 48 > 64 - 48) return FALSE;
  BrBv_Feedback(w->ballEff[1], &w->touch, x, y);
  return TRUE;
}

// Yes covers x 32 to 104 and no covers 144 to 216. A touch in the gap, such as x = 120, matches
// neither and leaves the question waiting.
static BOOL BrBvDelete_GetTrgYes(BrBvDeleteWork *w, u32 x, u32 y) { return BrBvDelete_GetTrg(w, x, y, 32, 104); }
static BOOL BrBvDelete_GetTrgNo(BrBvDeleteWork *w, u32 x, u32 y) { return BrBvDelete_GetTrg(w, x, y, 144, 216); }

void BrBvDelete_SeqFadeIn(BrSeq *seq, u32 *step, void *work) {
  BrBvDeleteWork *w = DeleteWork(work);
  if (*step == 0) {
    BrFade_StartFade(w->param->fade, FADE_ALPHA, FADE_BOTH, FADE_IN);
    *step = 1;
  } else if (BrFade_IsEnd(w->param->fade)) {
    BrSeq_SetNext(seq, BrBvDelete_SeqMain);
  }
}

// Steps 0 and 1 ask twice, 2 to 5 swap the question for the deleting message behind a fade, 6 and
// 7 delete, 8 holds the message, 9 waits for a touch, and 10 leaves. A no in either question jumps
// to 10.
void BrBvDelete_SeqMain(BrSeq *seq, u32 *step, void *work) {
  BrBvDeleteWork *w = DeleteWork(work);
  BrBvDeleteParam *p = w->param;
  const u32 slot = BrBvDelete_Slot(w);
  switch (*step) {
    case 0:
    case 1: {
      u32 x = 0, y = 0;
      if (!QJL_HIDGetTouchPressedPoint(&x, &y)) break;
      if (BrBvDelete_GetTrgYes(w, x, y)) {
        // The first yes only changes the text and moves to step 1. The same area must be touched
        // again before step 2 starts the deletion.
        if (*step == 0) BrText_Print(w->text, p->res, MSG_QUESTION_AGAIN);
        ++*step;
      } else if (BrBvDelete_GetTrgNo(w, x, y)) {
        *step = 10;
      }
      break;
    }
    case 2:
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_SUB, FADE_OUT);
      ++*step;
      break;
    case 3:
      if (!BrFade_IsEnd(p->fade)) break;
      // Done once the fade-out has ended, so the windows and their background go while the screen
      // is faded.
      BrBvDelete_DeleteConfirm(w);
      BrText_Print(w->text, p->res, MSG_DELETING);
      w->busy = {128, 96};
      BrBallEff_Start(w->ballEff[0], BALL_ROT, &w->busy);
      // The counter starts here and runs through steps 6, 7 and 8, so time spent deleting counts
      // towards the minimum display time.
      w->counter = 0;
      ++*step;
      break;
    case 4:
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_SUB, FADE_IN);
      ++*step;
      break;
    case 5:
      if (BrFade_IsEnd(p->fade)) ++*step;
      break;
    case 6:
      // Starts the deletion once, in a step of its own; step 7 then polls
      // BattleRecOv_DeleteVideoMain with the same slot until it reports done or failed.
      BattleRecOv_StartDeleteVideo(p->gameData, w->heap, slot);
      ++w->counter;
      ++*step;
      break;
    case 7: {
      const u32 r = BattleRecOv_DeleteVideoMain(p->gameData, slot);
      ++w->counter;
      if (r == SAVE_STEP_DONE) {
        // The caller learns of the deletion through this flag, which is set on success alone.
        p->deleted = 1;
        ++*step;
      } else if (r == SAVE_STEP_FAILED) {
        // The slot on the card still holds the video: not reported deleted.
        std::fprintf(stderr, "qzport: the video in slot %u could not be deleted\n", (unsigned)slot);
        // Failure goes on to step 9, so it skips the hold in step 8 and the deleted message but
        // still waits for a touch.
        BrBallEff_Start(w->ballEff[0], BALL_WAIT, nullptr);
        BrText_Print(w->text, p->res, BR_BVDELETE_MSG_FAILED);
        *step = 9;
      }
      break;
    }
    case 8:
      // If step 7 finishes on its tenth poll, the counter enters here as 11: one from step 6 and
      // ten from step 7. A deletion slower than BR_BVDELETE_WAIT thus passes on the first test.
      if (w->counter > BR_BVDELETE_WAIT) {
        BrBallEff_Start(w->ballEff[0], BALL_WAIT, nullptr);
        BrText_Print(w->text, p->res, MSG_DELETED);
        ++*step;
      }
      ++w->counter;
      break;
    case 9: {
      u32 x = 0, y = 0;
      if (!QJL_HIDGetTouchPressedPoint(&x, &y)) break;
      BrBv_Feedback(w->ballEff[1], &w->touch, x, y);
      ++*step;
      break;
    }
    default:
      BrSeq_SetNext(seq, BrBvDelete_SeqFadeOut);
      break;
  }
}

void BrBvDelete_SeqFadeOut(BrSeq *seq, u32 *step, void *work) {
  BrBvDeleteWork *w = DeleteWork(work);
  if (*step == 0) {
    BrFade_StartFade(w->param->fade, FADE_ALPHA, FADE_BOTH, FADE_OUT);
    *step = 1;
  } else if (BrFade_IsEnd(w->param->fade)) {
    BrProcSys_Pop(w->param->procSys);
    BrSeq_End(seq);
  }
}

static int BrBvDelete_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrBvDeleteParam *p = (BrBvDeleteParam *)param;
  // This only reports a bad slot. The replacement happens in BrBvDelete_Slot each time the slot is
  // needed.
  if (p->slot < 0 || p->slot > 3)
    std::fprintf(stderr, "qzport: the recorder's delete screen has no slot %d; slot 3 is used\n", (int)p->slot);
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrBvDeleteWork *w = (BrBvDeleteWork *)QJL_ProcInitSubsystem(proc, sizeof(BrBvDeleteWork), heap);
  std::memset(w, 0, sizeof(*w));
  w->param = p;
  w->heap = heap;
  w->seq = BrSeq_Init(w, BrBvDelete_SeqFadeIn, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  // Needs the parameter, heap and queue set above, and the cleared work block, whose zero
  // confirmShown and null text make it build everything.
  BrBvDelete_CreateConfirm(w);
  w->ballEff[0] = BrBallEff_Init(p->clunit, p->res, 0, heap);
  w->ballEff[1] = BrBallEff_Init(p->clunit, p->res, 1, heap);
  return 1;
}

static int BrBvDelete_ProcMain(QJL_Proc *, int *, void *, void *work) {
  BrBvDeleteWork *w = DeleteWork(work);
  BrSeq_Main(w->seq);
  if (BrSeq_IsEnd(w->seq)) return 1;
  BrBallEff_Main(w->ballEff[0]);
  BrBallEff_Main(w->ballEff[1]);
  PrintQueue_Main(w->queue);
  if (w->text) BrText_Main(w->text);
  // The windows exist only until the question is answered with a second yes; after that both
  // entries are null.
  for (BrMsgWin *win : w->confirmWin)
    if (win) BrMsgWin_Main(win);
  return 0;
}

static int BrBvDelete_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  BrBvDeleteWork *w = DeleteWork(work);
  BrBallEff_Exit(w->ballEff[0]);
  BrBallEff_Exit(w->ballEff[1]);
  // The text and any windows still open were created with the print queue, so they are released
  // before it is freed.
  BrBvDelete_DeleteText(w);
  BrBvDelete_DeleteConfirm(w);
  PrintQueue_Free(w->queue);
  BrSeq_Exit(w->seq);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_BVDELETE_PROC_FUNCTIONS = {BrBvDelete_ProcInit, BrBvDelete_ProcMain,
                                                        BrBvDelete_ProcExit};

}  // namespace QZ_NS
