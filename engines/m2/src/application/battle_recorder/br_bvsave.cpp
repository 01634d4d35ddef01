// The recorder's video save. Each page's create and delete run at most once,
// so any way out of a sequence can delete whatever page is set.
#include "m2/br_bvsave.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/battle_rec.h"
#include "m2/bg_sys.h"
#include "m2/bmp_oam.h"
#include "m2/br_proc_sys.h"
#include "m2/br_record.h"
#include "m2/br_sidebar.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qdz_profile.h"
#include "m2/qdz_rap.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Each row describes one window of confirmWin: CreateConfirm takes its position, size and message
// number from here. The rows are zeroed in this definition and tied to the named asset on the next
// line.
QZ_MACHDATA static BrRecordWinRow sBrBvSaveConfirmWins[2] = {};
QZ_ASSET(QZ_GAME_CODE, "br_bvsave_sBrBvSaveConfirmWins", sBrBvSaveConfirmWins, "u8*4,u32")

enum : u32 {
  COLOUR = 0x3DA0,
  LOWER_FRAME = 4,
  WIN_PALETTE = 14,
  OBJ_BUTTONS = 1,
  BG_CONFIRM = 30,
  MSG_EMPTY_SLOT = 9,
  MSG_SLOT_OWNER = 26,
  MSG_CANCEL = 4,
  MSG_UPLOADER = 92,
  MSG_ALREADY_STORED = 316,
  MSG_SAVING = 317,
  MSG_REPORTING = 319,
  MSG_SAVED = 320,
  MSG_OVERWRITE = 321,
  MSG_FETCHING = 331,
  MSG_NOT_FOUND = 339,
  SE_TOUCH = 1795,
  BALL_WAIT = 0,
  BALL_SPREAD = 1,
  BALL_ROT = 4,
  FADE_ALPHA = 2,
  FADE_BOTH = 3,
  FADE_IN = 0,
  FADE_OUT = 1,
};

static BrBvSaveWork *Work(void *work) { return (BrBvSaveWork *)work; }

// Returns the slot that holds the given video number, or 0 when there is no match or no record
// info. The search starts at slot 1, so 0 can't be mistaken for a hit and callers can use the
// result as a truth value.
u32 BrBvSave_FindStored(const BrRecordInfo *info, u64 number) {
  if (!info) return 0;
  for (u32 s = 1; s < BR_RECORDS; ++s)
    if (info->videoNumber[s] == number) return s;
  return 0;
}

// ---------------------------------------------------------------- touches

static void BrBvSave_Feedback(BrBvSaveWork *w, u32 x, u32 y) {
  // The effect is handed a pointer, so the point lives in the work, which outlasts this call, and
  // not in a local.
  w->touch.x = (s32)x;
  w->touch.y = (s32)y;
  BrBallEff_Start(w->ballEff[1], BALL_SPREAD, &w->touch);
}

// A hit has side effects: it starts the touch effect and plays the sound. Call it only with the
// coordinates of a real press.
static BOOL BrBvSave_Hit(BrBvSaveWork *w, u32 x, u32 y, u32 left, u32 right) {
  // Unsigned subtraction folds two comparisons into one. With left 32 and right 104, x = 31 wraps
  // to 0xFFFFFFFF, which is above 72 and misses, while x = 104 gives 72 and hits. In the same way
  // y hits from 48 to 64, both ends included.
  if (x - left > right - left || y - 48 > 64 - 48) return FALSE;
  BrBvSave_Feedback(w, x, y);
  QJL_SndSEPlay(SE_TOUCH);
  return TRUE;
}

// The two answer boxes don't overlap, so one press can't give both answers. A press between them,
// at x = 120 for example, hits neither and the page keeps waiting.
static BOOL BrBvSave_GetTrgYes(BrBvSaveWork *w, u32 x, u32 y) { return BrBvSave_Hit(w, x, y, 32, 104); }
static BOOL BrBvSave_GetTrgNo(BrBvSaveWork *w, u32 x, u32 y) { return BrBvSave_Hit(w, x, y, 144, 216); }

// Accepts a press at any point, for messages that only wait to be dismissed.
static BOOL BrBvSave_Touched(BrBvSaveWork *w) {
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  BrBvSave_Feedback(w, x, y);
  QJL_SndSEPlay(SE_TOUCH);
  return TRUE;
}

// ---------------------------------------------------------------- pages

static void BrBvSave_TextOn(BrBvSaveWork *w) {
  // Creating the window only when there is none lets a page and the save sequence both ask for it
  // without losing an earlier one.
  if (!w->text) w->text = BrText_Init(w->param->res, w->queue, w->heap);
}

// Clearing the pointer makes a repeated call harmless, which matters because ProcExit calls this
// again after a page may already have done so.
static void BrBvSave_TextOff(BrBvSaveWork *w) {
  if (w->text) BrText_Exit(w->text, w->param->res);
  w->text = nullptr;
}

// Effect 0 shows that work is going on and effect 1 shows touches, so a press doesn't replace the
// busy animation.
static void BrBvSave_StartBusy(BrBvSaveWork *w) {
  w->busy = {128, 96};
  BrBallEff_Start(w->ballEff[0], BALL_ROT, &w->busy);
}

// This can run twice for one wait: once when the request ends and again from DeleteDownload, which
// also covers leaving in the middle of a request.
static void BrBvSave_StopBusy(BrBvSaveWork *w) { BrBallEff_Start(w->ballEff[0], BALL_WAIT, nullptr); }

// Prints message `msgId` with word 0 the given name and its sex.
static void BrBvSave_PrintNamed(BrBvSaveWork *w, u32 msgId, const QJL_StrBuf *name, u32 sex) {
  BrRes *res = w->param->res;
  QJL_WordSet *words = BrRes_GetWordSet(res);
  QJL_StrBuf *raw = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_StrBuf *text = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  // The word set comes from the shared resources and may still hold words from an earlier message.
  // Without the clear, a null name would let an old word 0 show up here.
  QJL_WordSetClearAll(words);
  if (name) QJL_WordSetSetStrbuf(words, 0, name, sex, TRUE);
  QJL_MsgDataLoadStrbuf(BrRes_GetMsgData(res), msgId, raw);
  QJL_WordSetFormatStrbuf(words, text, raw);
  BrText_PrintBuf(w->text, res, text);
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
}

static void BrBvSave_CreateDownload(BrBvSaveWork *w) {
  BrBvSave_TextOn(w);
  BrText_Print(w->text, w->param->res, MSG_FETCHING);
  BrBvSave_StartBusy(w);
}

static void BrBvSave_DeleteDownload(BrBvSaveWork *w) {
  BrBvSave_StopBusy(w);
  BrBvSave_TextOff(w);
}

static void BrBvSave_CreateSelect(BrBvSaveWork *w) {
  BrBvSaveParam *p = w->param;
  BrRes *res = p->res;
  BrRes_LoadOBJ(res, OBJ_BUTTONS, w->heap);
  // Records the load, so that DeleteSelect unloads the data only if it was really loaded.
  w->objLoaded = 1;
  BrResObjData obj = {};
  BrRes_GetObjData(res, OBJ_BUTTONS, &obj);
  QJL_Font *font = BrRes_GetFont(res);
  QJL_MsgData *msg = BrRes_GetMsgData(res);
  QJL_WordSet *words = BrRes_GetWordSet(res);
  QJL_StrBuf *raw = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_StrBuf *label = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  // Slots count from 1 and buttons from 0, so slot s is kept in btn[s - 1]. SeqSelect relies on
  // the same shift.
  for (u32 s = 1; s <= BR_BVSAVE_SLOT_BUTTONS; ++s) {
    const BrRecordInfo *info = p->recInfo;
    // With no record info every slot counts as empty and its button gets the empty label.
    const BOOL held = info && info->present[s];
    QJL_WordSetClearAll(words);
    if (held && info->name[s]) QJL_WordSetSetStrbuf(words, 0, info->name[s], info->sex[s], TRUE);
    QJL_MsgDataLoadStrbuf(msg, held ? MSG_SLOT_OWNER : MSG_EMPTY_SLOT, raw);
    QJL_WordSetFormatStrbuf(words, label, raw);
    // Buttons are 40 apart vertically: slot 1 is at 40 + 40 * 0 = 40 and slot 2 at 40 + 40 * 1 =
    // 80.
    const BrBtnPos pos = {48, (s16)(40 + 40 * (s - 1)), 11, 0, 1};
    w->btn[s - 1] = BrBtn_Init(&pos, label, 160, 1, p->clunit, w->bmpOam, font, &obj, w->heap);
  }
  QJL_StrBufFree(label);
  QJL_StrBufFree(raw);
  const BrBtnPos cancel = {48, 160, 1, 0, 1};
  // The cancel button has the fixed index 3, which SeqSelect tests separately from the slot
  // buttons.
  w->btn[3] = BrBtn_InitEx(&cancel, MSG_CANCEL, 160, 1, p->clunit, w->bmpOam, font, msg, &obj, w->heap);
  BrBvSave_TextOn(w);
  const QdzProfile *uploader = (const QdzProfile *)getVSPlayerAllocation();
  // The name buffer is created for this message alone and freed right after printing. Without a
  // profile the message is printed with no name and sex 0.
  QJL_StrBuf *name = uploader ? QdzProfile_CreateNameStrBuf(uploader, w->heap) : nullptr;
  BrBvSave_PrintNamed(w, MSG_UPLOADER, name, uploader ? QdzProfile_GetSex(uploader) : 0);
  if (name) QJL_StrBufFree(name);
}

static void BrBvSave_DeleteSelect(BrBvSaveWork *w) {
  BrBvSave_TextOff(w);
  // The loop takes references so that the null is written into the array itself. The buttons go
  // before the OBJ data they were built from.
  for (BrBtn *&b : w->btn) {
    if (b) BrBtn_Exit(b);
    b = nullptr;
  }
  if (w->objLoaded) BrRes_UnloadOBJ(w->param->res, OBJ_BUTTONS);
  w->objLoaded = 0;
}

static void BrBvSave_CreateConfirm(BrBvSaveWork *w) {
  BrBvSaveParam *p = w->param;
  BrRes *res = p->res;
  BrBvSave_TextOn(w);
  // chosen is the button index that SeqSelect stored, so button 1 means slot 2. This page must not
  // be created before a choice was made.
  const u32 slot = (u32)w->chosen + 1;
  const BrRecordInfo *info = p->recInfo;
  BrBvSave_PrintNamed(w, MSG_OVERWRITE, info ? info->name[slot] : nullptr, info ? info->sex[slot] : 0);
  BrRes_LoadBG(res, BG_CONFIRM, w->heap);
  w->confirmBgLoaded = 1;
  for (u32 i = 0; i < 2; ++i) {
    const BrRecordWinRow &r = sBrBvSaveConfirmWins[i];
    w->confirmWin[i] = BrMsgWin_Init(LOWER_FRAME, r.x, r.y, r.width, r.height, WIN_PALETTE, w->queue, w->heap);
    BrMsgWin_SetPos(w->confirmWin[i], 0, 0, BR_MSGWIN_POS_CENTRE);
    BrMsgWin_Print(w->confirmWin[i], BrRes_GetMsgData(res), r.msgId, BrRes_GetFont(res), COLOUR);
  }
}

static void BrBvSave_DeleteConfirm(BrBvSaveWork *w) {
  // The windows are released before the background they were shown with, and the flag below keeps
  // the unload from running without a matching load.
  for (BrMsgWin *&win : w->confirmWin) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  QJL_BGSysLoadScr(LOWER_FRAME);
  if (w->confirmBgLoaded) BrRes_UnloadBG(w->param->res, BG_CONFIRM);
  w->confirmBgLoaded = 0;
  BrBvSave_TextOff(w);
}

QZ_MACHDATA static BrBvSavePage sBrBvSaveDownloadPage = {BrBvSave_CreateDownload, BrBvSave_DeleteDownload};
QZ_MACHDATA static BrBvSavePage sBrBvSaveSelectPage = {BrBvSave_CreateSelect, BrBvSave_DeleteSelect};
QZ_MACHDATA static BrBvSavePage sBrBvSaveConfirmPage = {BrBvSave_CreateConfirm, BrBvSave_DeleteConfirm};

// The pair is copied, so clearing its pointers later leaves the shared tables intact. Setting a
// page also overwrites the previous destroy function, so the old page has to be deleted first.
static void BrBvSave_SetPage(BrBvSaveWork *w, const BrBvSavePage *page) { w->page = *page; }

static void BrBvSave_CreatePage(BrBvSaveWork *w) {
  BrBvSavePageFunc f = w->page.create;
  // Cleared before the call, so the page can't be created a second time. The destroy function
  // stays set until DeletePage takes it.
  w->page.create = nullptr;
  if (f) f(w);
}

static void BrBvSave_DeletePage(BrBvSaveWork *w) {
  BrBvSavePageFunc f = w->page.destroy;
  // After this the page has no destroy function, so a further DeletePage, such as the one in
  // ProcExit, does nothing.
  w->page.destroy = nullptr;
  if (f) f(w);
}

// ---------------------------------------------------------------- sequences

static void BrBvSave_Fade(BrBvSaveWork *w, u32 direction) {
  BrFade_StartFade(w->param->fade, FADE_ALPHA, FADE_BOTH, direction);
}

static BOOL BrBvSave_FadeEnded(const BrBvSaveWork *w) { return BrFade_IsEnd(w->param->fade); }

// Steps 0 to 5 show the page, fetch the video and judge the result. A new video goes on through 6
// to 8 into slot selection; any other outcome goes to 9, waits for a touch, fades out and ends.
void BrBvSave_SeqDownload(BrSeq *seq, u32 *step, void *work) {
  BrBvSaveWork *w = Work(work);
  BrBvSaveParam *p = w->param;
  switch (*step) {
    case 0:
      BrBvSave_SetPage(w, &sBrBvSaveDownloadPage);
      BrBvSave_CreatePage(w);
      ++*step;
      break;
    case 1:
      BrBvSave_Fade(w, FADE_IN);
      ++*step;
      break;
    // One wait serves three fades, and adding 1 keeps them apart: 2 leads to 3, 7 to 8, and 11 to
    // 12, which is handled by the default case.
    case 2:
    case 7:
    case 11:
      if (BrBvSave_FadeEnded(w)) ++*step;
      break;
    case 3: {
      if (!p->net) {
        // Without the online service nothing can be fetched.
        BrBvSave_StopBusy(w);
        BrText_Print(w->text, p->res, MSG_NOT_FOUND);
        *step = 9;
        break;
      }
      const u64 block[2] = {p->videoNumber, 0};
      BrNet_StartRequest(p->net, BR_NET_VIDEO_DOWNLOAD, block);
      w->counter = 0;
      ++*step;
      break;
    }
    case 4:
      ++w->counter;
      // Both conditions must hold, so even an instant answer leaves the fetching message up until
      // the counter has passed BR_BVSAVE_WAIT.
      if (BrNet_IsRequestEnd(p->net) && w->counter > BR_BVSAVE_WAIT) {
        BrBvSave_StopBusy(w);
        ++*step;
      }
      break;
    case 5: {
      u32 msg = 0;
      void *video = nullptr;
      u64 value = 0;
      // A nonzero result means the request failed and msg holds the message to show, so this is
      // checked before asking for the video.
      if (BrNet_GetResultMsg(p->net, &msg) != 0) {
        BrText_Print(w->text, p->res, msg);
        *step = 9;
      } else if (BrNet_GetDownloadVideo(p->net, &video, &value) && video) {
        const u8 *v = (const u8 *)video;
        // The downloaded block holds three parts: one at its start and two at fixed offsets. They
        // must be stored before the next line, which reads the video number from the stored
        // header.
        BattleRec_StoreDownloaded(v, v + BATTLE_REC_HEADER_AT, v + BATTLE_REC_BODY_AT);
        const u64 number = BattleRec_GetHeaderValue(BattleRec_GetHeader(), 4, 0);
        if (BrBvSave_FindStored(p->recInfo, number)) {
          BrText_Print(w->text, p->res, MSG_ALREADY_STORED);
          *step = 9;
        } else {
          *step = 6;
        }
      } else {
        BrText_Print(w->text, p->res, MSG_NOT_FOUND);
        *step = 9;
      }
      break;
    }
    case 6:
    case 10:
      BrBvSave_Fade(w, FADE_OUT);
      ++*step;
      break;
    case 8:
      // The page has to go before the next sequence starts, because step 0 there sets a new page
      // over it.
      BrBvSave_DeletePage(w);
      BrSeq_SetNext(seq, BrBvSave_SeqSelect);
      break;
    case 9:
      if (BrBvSave_Touched(w)) ++*step;
      break;
    default:
      BrBvSave_DeletePage(w);
      BrSeq_End(seq);
      break;
  }
}

// From the touch in step 3 there are three ways out: 4 to 6 save into an empty slot, 7 to 9 ask
// before overwriting, and 10 onwards ends without saving.
void BrBvSave_SeqSelect(BrSeq *seq, u32 *step, void *work) {
  BrBvSaveWork *w = Work(work);
  switch (*step) {
    case 0:
      BrBvSave_SetPage(w, &sBrBvSaveSelectPage);
      BrBvSave_CreatePage(w);
      ++*step;
      break;
    case 1:
      BrBvSave_Fade(w, FADE_IN);
      ++*step;
      break;
    case 2:
    case 5:
    case 8:
    case 11:
      if (BrBvSave_FadeEnded(w)) ++*step;
      break;
    case 3: {
      u32 x = 0, y = 0;
      if (!QJL_HIDGetTouchPressedPoint(&x, &y)) break;
      // The loop doesn't stop at a hit, and the cancel button is tested after it, so a later hit
      // decides the step.
      for (u32 i = 0; i < BR_BVSAVE_SLOT_BUTTONS; ++i) {
        if (!w->btn[i] || !BrBtn_GetTrg(w->btn[i], x, y)) continue;
        BrBvSave_Feedback(w, x, y);
        w->chosen = (s32)i;
        // Button i stands for slot i + 1. An occupied slot leads to step 7 and the confirm page;
        // an empty one, or missing record info, leads to step 4 and straight to saving.
        const BrRecordInfo *info = w->param->recInfo;
        *step = info && info->present[i + 1] ? 7 : 4;
      }
      if (w->btn[3] && BrBtn_GetTrg(w->btn[3], x, y)) {
        BrBvSave_Feedback(w, x, y);
        *step = 10;
      }
      break;
    }
    case 4:
    case 7:
    case 10:
      BrBvSave_Fade(w, FADE_OUT);
      ++*step;
      break;
    case 6:
      BrBvSave_DeletePage(w);
      BrSeq_SetNext(seq, BrBvSave_SeqSave);
      break;
    case 9:
      BrBvSave_DeletePage(w);
      BrSeq_SetNext(seq, BrBvSave_SeqConfirm);
      break;
    default:
      BrBvSave_DeletePage(w);
      BrSeq_End(seq);
      break;
  }
}

// Yes runs through steps 4 to 6 into the save. No runs through 7 and 8 to the default case, which
// returns to the slot choice so that another slot can be picked.
void BrBvSave_SeqConfirm(BrSeq *seq, u32 *step, void *work) {
  BrBvSaveWork *w = Work(work);
  switch (*step) {
    case 0:
      BrBvSave_SetPage(w, &sBrBvSaveConfirmPage);
      BrBvSave_CreatePage(w);
      ++*step;
      break;
    case 1:
      BrBvSave_Fade(w, FADE_IN);
      ++*step;
      break;
    case 2:
    case 5:
    case 8:
      if (BrBvSave_FadeEnded(w)) ++*step;
      break;
    case 3: {
      u32 x = 0, y = 0;
      if (!QJL_HIDGetTouchPressedPoint(&x, &y)) break;
      if (BrBvSave_GetTrgYes(w, x, y))
        *step = 4;
      else if (BrBvSave_GetTrgNo(w, x, y))
        *step = 7;
      break;
    }
    case 4:
    case 7:
      BrBvSave_Fade(w, FADE_OUT);
      ++*step;
      break;
    case 6:
      BrBvSave_DeletePage(w);
      BrSeq_SetNext(seq, BrBvSave_SeqSave);
      break;
    default:
      BrBvSave_DeletePage(w);
      BrSeq_SetNext(seq, BrBvSave_SeqSelect);
      break;
  }
}

// This sequence sets no page. It makes the text window itself and frees it in the last step, and
// ProcExit covers the case where it is cut short.
void BrBvSave_SeqSave(BrSeq *seq, u32 *step, void *work) {
  BrBvSaveWork *w = Work(work);
  BrBvSaveParam *p = w->param;
  switch (*step) {
    case 0:
      BrBvSave_TextOn(w);
      BrText_Print(w->text, p->res, MSG_SAVING);
      BrBvSave_StartBusy(w);
      BrBvSave_Fade(w, FADE_IN);
      ++*step;
      break;
    case 1:
    case 8:
      if (BrBvSave_FadeEnded(w)) ++*step;
      break;
    case 2:
      w->counter = 0;
      // These two carry the slot writer's progress from one call to the next, so they must be zero
      // before the first call.
      w->saveStep = 0;
      w->saveWork = 0;
      ++*step;
      break;
    case 3: {
      const u32 slot = (u32)w->chosen + 1;
      // The writer wants a pointer to u16 while the work keeps the step as s16, so the value goes
      // through a local and is copied back.
      u16 saveStep = (u16)w->saveStep;
      const u32 r = BattleRecOv_SaveVideo(p->gameData, slot, (u32)p->secure & 0xFF, &saveStep, &w->saveWork, w->heap);
      w->saveStep = (s16)saveStep;
      ++w->counter;
      // Any other result means the writer isn't finished. The step stays at 3, and the next pass
      // calls it again with the progress it left.
      if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) break;
      // The slot writer scrambled the body for storage; the view keeps a
      // playable copy either way.
      BattleRec_DecryptBody();
      if (r == SAVE_STEP_FAILED) {
        // Not kept: no saved flag, nothing reported to the service.
        std::fprintf(stderr, "qzport: the video could not be saved into slot %u\n", (unsigned)slot);
        BrBvSave_StopBusy(w);
        BrText_Print(w->text, p->res, BR_BVSAVE_MSG_SAVE_FAILED);
        *step = 6;
        break;
      }
      // Set only once the writer reports that it is done, so the caller never sees a failed save
      // as kept. savedSlot is the slot number counted from 1, not the button index.
      p->saved = 1;
      p->savedSlot = (s32)slot;
      ++*step;
      break;
    }
    case 4: {
      // The video is already stored at this point, so without the service only the report is
      // skipped and the result is still a success.
      if (!p->net) {
        BrBvSave_StopBusy(w);
        BrText_Print(w->text, p->res, MSG_SAVED);
        *step = 6;
        break;
      }
      const u64 block[2] = {BattleRec_GetHeaderValue(BattleRec_GetHeader(), 4, 0), 0};
      BrNet_StartRequest(p->net, BR_NET_FAVOURITE, block);
      BrText_Print(w->text, p->res, MSG_REPORTING);
      w->counter2 = 0;
      ++w->counter;
      ++*step;
      break;
    }
    case 5:
      ++w->counter;
      ++w->counter2;
      // counter has run since saving began and counter2 since the report was sent. Both limits
      // must be passed as well as the request ended, so neither message flashes by.
      if (BrNet_IsRequestEnd(p->net) && w->counter > BR_BVSAVE_WAIT && w->counter2 > BR_BVSAVE_REPORT_WAIT) {
        BrBvSave_StopBusy(w);
        BrText_Print(w->text, p->res, MSG_SAVED);
        ++*step;
      }
      break;
    // Success and failure both end up here with their message showing until a touch.
    case 6:
      if (BrBvSave_Touched(w)) ++*step;
      break;
    case 7:
      BrBvSave_Fade(w, FADE_OUT);
      ++*step;
      break;
    default:
      BrBvSave_TextOff(w);
      BrSeq_End(seq);
      break;
  }
}

// ---------------------------------------------------------------- process

static int BrBvSave_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrBvSaveParam *p = (BrBvSaveParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrBvSaveWork *w = (BrBvSaveWork *)QJL_ProcInitSubsystem(proc, sizeof(BrBvSaveWork), heap);
  // Zeroing is needed because the text, buttons, windows and page functions are tested for null
  // before they are used or released.
  std::memset(w, 0, sizeof(*w));
  w->param = p;
  w->heap = heap;
  w->bmpOam = BmpOam_Init(heap, p->clunit);
  w->seq = BrSeq_Init(w, BrBvSave_SeqDownload, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->ballEff[0] = BrBallEff_Init(p->clunit, p->res, 0, heap);
  w->ballEff[1] = BrBallEff_Init(p->clunit, p->res, 1, heap);
  return 1;
}

static int BrBvSave_ProcMain(QJL_Proc *, int *, void *param, void *work) {
  BrBvSaveWork *w = (BrBvSaveWork *)work;
  BrBvSaveParam *p = (BrBvSaveParam *)param;
  // The error check runs ahead of the sequence, but not while events are paused or without the
  // service. An abort can leave any step half done, so ProcExit must cope with a page that is
  // still up.
  if (!GameData_CheckEventsPaused(p->gameData) && p->net && BrNet_CheckError(p->net) == 2) {
    BrProcSys_Abort(p->procSys);
    return 1;
  }
  BrSeq_Main(w->seq);
  if (BrSeq_IsEnd(w->seq)) return 1;
  BrBallEff_Main(w->ballEff[0]);
  BrBallEff_Main(w->ballEff[1]);
  PrintQueue_Main(w->queue);
  // The sequence above may have created or released the text and windows in this same pass, so the
  // pointers are tested afresh.
  if (w->text) BrText_Main(w->text);
  for (BrMsgWin *win : w->confirmWin)
    if (win) BrMsgWin_Main(win);
  return 0;
}

static int BrBvSave_ProcExit(QJL_Proc *proc, int *, void *param, void *work) {
  BrBvSaveWork *w = (BrBvSaveWork *)work;
  BrBvSaveParam *p = (BrBvSaveParam *)param;
  // This comes first because a page may still use ball effect 0, the print queue and the button
  // drawing system, which are released below.
  BrBvSave_DeletePage(w);
  BrBallEff_Exit(w->ballEff[0]);
  BrBallEff_Exit(w->ballEff[1]);
  // Needed for the save sequence, whose text window belongs to no page.
  BrBvSave_TextOff(w);
  PrintQueue_Free(w->queue);
  BrSeq_Exit(w->seq);
  BmpOam_Exit(w->bmpOam);
  BrProcSys_Pop(p->procSys);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_BVSAVE_PROC_FUNCTIONS = {BrBvSave_ProcInit, BrBvSave_ProcMain, BrBvSave_ProcExit};

}  // namespace QZ_NS
