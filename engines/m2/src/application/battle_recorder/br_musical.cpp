// The recorder's stage photo screens. Every part is made at most once and
// may be removed twice, so any step can tear down whatever is shown.
#include "m2/br_musical.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/bmp_oam.h"
#include "m2/br_proc_sys.h"
#include "m2/br_sidebar.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/musical_event.h"
#include "m2/musical_save.h"
#include "m2/mus_shot_photo.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/qdz_profile.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

// Runs two recorder screens as processes: one uploads the stage photo held in the save, the other
// downloads photos for a chosen species and pages through them. In both, init builds the work and
// starts a BrSeq, main runs the current sequence function and then updates whatever parts exist,
// and exit tears down the rest. A sequence function with steps counts them from 0 and swaps parts
// only between a finished fade out and the next fade in. A normal exit ends the sequence and pops
// the screen stack, while a net check of 2 aborts the whole stack.
enum : u32 {
  COLOUR = 0x3DA0,
  LOWER_FRAME = 4,
  UPPER_BG = 0,
  UPPER_DISPLAY = 0,
  WIN_PALETTE = 14,
  BG_SEND_BUTTONS = 23,
  BG_LOOK_BUTTON = 22,
  OBJ_BUTTONS = 6,
  MSG_BACK = 4,
  MSG_SEND = 43,
  MSG_SEARCH = 44,
  MSG_TITLE_PHOTO = 113,
  MSG_TITLE_PROFILE = 114,
  MSG_SENDING = 325,
  MSG_FETCHING = 326,
  MSG_NONE_FOUND = 333,
  SE_TOUCH = 1795,
  BALL_WAIT = 0,
  BALL_SPREAD = 1,
  BALL_ROT = 4,
  FADE_WHITE = 1,
  FADE_ALPHA = 2,
  FADE_BRIGHT_ALPHA = 4,
  FADE_UPPER = 1,
  FADE_BOTH = 3,
  FADE_IN = 0,
  FADE_OUT = 1,
};

// The position is kept in the screen's work, so the address given to the effect stays valid after
// this call. Touches and the busy animation have separate positions, so a touch cannot move the
// busy ball.
static void BrMusical_Feedback(BrBallEff *eff, BrBallPos *at, u32 x, u32 y) {
  at->x = (s32)x;
  at->y = (s32)y;
  BrBallEff_Start(eff, BALL_SPREAD, at);
}

// The rotation goes on until BrMusical_StopBusy puts the same effect back to BALL_WAIT, so a path
// that ends the wait has to call it, including the one without an online service.
static void BrMusical_StartBusy(BrBallEff *eff, BrBallPos *at) {
  *at = {128, 96};
  BrBallEff_Start(eff, BALL_ROT, at);
}

static void BrMusical_StopBusy(BrBallEff *eff) { BrBallEff_Start(eff, BALL_WAIT, nullptr); }

// The upper screen gives its side bars, picture and palette to the 3D photo,
// and takes them back after it.
static MusShotPhoto *BrMusical_PhotoOn(BrSidebar *sidebar, BrRes *res, BrGraphic *graphic, const MusicalShotData *shot,
                                       HeapID heap) {
  // The background and palette are released before 3D starts, and BrMusical_PhotoOff has to undo
  // exactly this set. The side bar and graphic are optional and are skipped when null.
  if (sidebar) BrSidebar_SetVisible(sidebar, UPPER_DISPLAY, FALSE);
  BrRes_UnloadBG(res, UPPER_BG);
  BrRes_UnloadCommonPltt(res, UPPER_DISPLAY);
  if (graphic) BrGraphic_StartMain3D(graphic);
  // The view passes a null shot when its index has no entry, so the upper screen is handed over
  // even without picture data.
  return MusShotPhoto_Create(shot, heap);
}

static void BrMusical_PhotoOff(BrSidebar *sidebar, BrRes *res, BrGraphic *graphic, MusShotPhoto *photo,
                               HeapID heap) {
  // Works backwards through BrMusical_PhotoOn: the photo goes while 3D is still on, then the
  // palette and background return, and the side bar is shown last, over a restored screen.
  if (photo) MusShotPhoto_Delete(photo);
  if (graphic) BrGraphic_EndMain3D(graphic);
  BrRes_LoadCommonPltt(res, UPPER_DISPLAY, heap);
  BrRes_LoadBG(res, UPPER_BG, heap);
  if (sidebar) BrSidebar_SetVisible(sidebar, UPPER_DISPLAY, TRUE);
}

// Used on message pages, where a press at any position moves on. A press also starts the ring and
// the sound, so callers need no feedback of their own.
static BOOL BrMusical_Touched(BrBallEff *eff, BrBallPos *at) {
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  BrMusical_Feedback(eff, at, x, y);
  QJL_SndSEPlay(SE_TOUCH);
  return TRUE;
}

// ================================================================ send

static BrMusicalSendWork *SendWork(void *work) { return (BrMusicalSendWork *)work; }

static void BrMusicalSend_CreatePhoto(BrMusicalSendWork *w) {
  // photoShown is the guard, not the photo pointer: once BrMusical_PhotoOn has run, the upper
  // screen must be given back even if no photo object came of it.
  if (w->photoShown) return;
  BrMusicalSendParam *p = w->param;
  w->photo = BrMusical_PhotoOn(p->sidebar, p->res, p->graphic, w->shot, w->heap);
  w->photoShown = 1;
}

static void BrMusicalSend_DeletePhoto(BrMusicalSendWork *w) {
  if (!w->photoShown) return;
  BrMusicalSendParam *p = w->param;
  BrMusical_PhotoOff(p->sidebar, p->res, p->graphic, w->photo, w->heap);
  w->photo = nullptr;
  w->photoShown = 0;
}

static void BrMusicalSend_CreateButtons(BrMusicalSendWork *w) {
  // The first button stands for the whole set, including the background and sprites loaded below.
  if (w->btn[0]) return;
  BrRes *res = w->param->res;
  BrRes_LoadBG(res, BG_SEND_BUTTONS, w->heap);
  // The sprites are loaded before BrRes_GetObjData describes them in obj, from which both buttons
  // are built.
  BrRes_LoadOBJ(res, OBJ_BUTTONS, w->heap);
  BrResObjData obj = {};
  BrRes_GetObjData(res, OBJ_BUTTONS, &obj);
  ClActUnit *unit = BrGraphic_GetClunit(w->param->graphic);
  const BrBtnPos back = {32, 168, 0, 0, 1}, send = {128, 168, 4, 0, 1};
  w->btn[0] = BrBtn_InitEx(&back, MSG_BACK, 96, 1, unit, w->bmpOam, BrRes_GetFont(res), BrRes_GetMsgData(res), &obj,
                           w->heap);
  w->btn[1] = BrBtn_InitEx(&send, MSG_SEND, 96, 1, unit, w->bmpOam, BrRes_GetFont(res), BrRes_GetMsgData(res), &obj,
                           w->heap);
}

static void BrMusicalSend_DeleteButtons(BrMusicalSendWork *w) {
  if (!w->btn[0]) return;
  // The buttons go before the sprites they were built from. The lower screen is reloaded at the
  // end, after the button background has been released.
  for (BrBtn *&b : w->btn) {
    if (b) BrBtn_Exit(b);
    b = nullptr;
  }
  BrRes_UnloadOBJ(w->param->res, OBJ_BUTTONS);
  BrRes_UnloadBG(w->param->res, BG_SEND_BUTTONS);
  QJL_BGSysLoadScr(LOWER_FRAME);
}

void BrMusicalSend_SeqFadeIn(BrSeq *seq, u32 *step, void *work) {
  BrMusicalSendWork *w = SendWork(work);
  // Step 0 starts the fade once and later calls only wait for it. Without the step the fade would
  // start again on every call and never finish.
  if (*step == 0) {
    BrFade_StartFade(w->param->fade, FADE_BRIGHT_ALPHA, FADE_BOTH, FADE_IN);
    *step = 1;
  } else if (BrFade_IsEnd(w->param->fade)) {
    BrSeq_SetNext(seq, BrMusicalSend_SeqTouch);
  }
}

void BrMusicalSend_SeqTouch(BrSeq *seq, u32 *, void *work) {
  BrMusicalSendWork *w = SendWork(work);
  BrMusicalSendParam *p = w->param;
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return;
  if (w->btn[0] && BrBtn_GetTrg(w->btn[0], x, y)) {
    BrMusical_Feedback(w->ballEff[1], &w->touch, x, y);
    // The result is written at the touch, before any fade or upload: 0 means back and 1 means send
    // was chosen. It does not tell whether the upload worked.
    p->result = 0;
    BrSeq_SetNext(seq, BrMusicalSend_SeqReturn);
  }
  if (w->btn[1] && BrBtn_GetTrg(w->btn[1], x, y)) {
    BrMusical_Feedback(w->ballEff[1], &w->touch, x, y);
    p->result = 1;
    BrSeq_SetNext(seq, BrMusicalSend_SeqSend);
  }
}

void BrMusicalSend_SeqReturn(BrSeq *seq, u32 *step, void *work) {
  BrMusicalSendWork *w = SendWork(work);
  if (*step == 0) {
    BrFade_StartFade(w->param->fade, FADE_BRIGHT_ALPHA, FADE_BOTH, FADE_OUT);
    *step = 1;
  } else if (BrFade_IsEnd(w->param->fade)) {
    // Both calls are needed: BrSeq_End lets the process finish, and the pop chooses the screen
    // that follows it. They wait for the fade so that the change happens out of sight.
    BrSeq_End(seq);
    BrProcSys_Pop(w->param->procSys);
  }
}

void BrMusicalSend_SeqSend(BrSeq *seq, u32 *step, void *work) {
  BrMusicalSendWork *w = SendWork(work);
  BrMusicalSendParam *p = w->param;
  // Steps 0 to 4 fade out, swap the photo for a message and fade in; 5 to 7 send, wait and read
  // the result; 8 holds an error message until a touch; 9 and 10 fade out, and step 11 falls to
  // the default, which leaves.
  switch (*step) {
    case 0:
    case 3:
      BrFade_StartFade(p->fade, FADE_BRIGHT_ALPHA, FADE_BOTH, *step == 0 ? FADE_OUT : FADE_IN);
      ++*step;
      break;
    case 1:
    case 4:
    case 10:
      if (BrFade_IsEnd(p->fade)) ++*step;
      break;
    case 2:
      BrMusicalSend_DeleteButtons(w);
      BrMusicalSend_DeletePhoto(w);
      // BrMusicalSend_ProcInit makes no text, so this is where it first appears; the exit function
      // releases it, not this sequence.
      if (!w->text) w->text = BrText_Init(p->res, w->queue, w->heap);
      BrText_Print(w->text, p->res, MSG_SENDING);
      BrMusical_StartBusy(w->ballEff[0], &w->busy);
      ++*step;
      break;
    case 5: {
      // With no service there is nothing to wait for, so the step jumps from 5 to 9 and the screen
      // closes without a message. The busy animation is stopped here because step 6 is skipped.
      if (!p->net) {
        std::fprintf(stderr, "qzport: the recorder's photo send has no online service\n");
        BrMusical_StopBusy(w->ballEff[0]);
        *step = 9;
        break;
      }
      // The request gets the address of the shot, not its data, so the shot must stay in place
      // until the request has ended.
      const u64 block[2] = {(u64)(uintptr_t)w->shot, 0};
      BrNet_StartRequest(p->net, BR_NET_PHOTO_UPLOAD, block);
      w->counter = 0;
      ++*step;
      break;
    }
    case 6:
      ++w->counter;
      // Both conditions must hold, which keeps the sending message readable when the service
      // answers at once. The counter rises before the test, so the earliest pass is call
      // BR_MUSICAL_WAIT + 1 of this step.
      if (BrNet_IsRequestEnd(p->net) && w->counter > BR_MUSICAL_WAIT) {
        BrMusical_StopBusy(w->ballEff[0]);
        ++*step;
      }
      break;
    case 7: {
      u32 msg = 0;
      // A nonzero result brings a message that waits for a touch in step 8. Zero goes straight to
      // the closing fade in step 9.
      if (BrNet_GetResultMsg(p->net, &msg) != 0) {
        BrText_Print(w->text, p->res, msg);
        *step = 8;
      } else {
        *step = 9;
      }
      break;
    }
    case 8:
      if (BrMusical_Touched(w->ballEff[1], &w->touch)) ++*step;
      break;
    case 9:
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_BOTH, FADE_OUT);
      ++*step;
      break;
    default:
      BrSeq_End(seq);
      BrProcSys_Pop(p->procSys);
      break;
  }
}

// The overlays are loaded before anything else is made, and the exit function unloads them last
// and in reverse order. The photo and buttons are made before the sequence starts, so its fade in
// shows a complete screen.
static int BrMusicalSend_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrMusicalSendParam *p = (BrMusicalSendParam *)param;
  QJL_OvlLoad(BR_MUSICAL_OVERLAY_A);
  QJL_OvlLoad(BR_MUSICAL_OVERLAY_B);
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrMusicalSendWork *w = (BrMusicalSendWork *)QJL_ProcInitSubsystem(proc, sizeof(BrMusicalSendWork), heap);
  std::memset(w, 0, sizeof(*w));
  w->heap = heap;
  w->param = p;
  ClActUnit *unit = BrGraphic_GetClunit(p->graphic);
  w->queue = PrintQueue_CreateDefault(heap);
  w->bmpOam = BmpOam_Init(heap, unit);
  w->ballEff[0] = BrBallEff_Init(unit, p->res, 0, heap);
  w->ballEff[1] = BrBallEff_Init(unit, p->res, 1, heap);
  // The shot is borrowed from the game's save data, and nothing in this screen frees it.
  w->shot = (MusicalShotData *)MusicalSave_GetShot(getAddressOfMusicalDataInfo(GameData_GetSaveControl(p->gameData)));
  BrMusicalSend_CreatePhoto(w);
  BrMusicalSend_CreateButtons(w);
  w->seq = BrSeq_Init(w, BrMusicalSend_SeqFadeIn, heap);
  return 1;
}

static int BrMusicalSend_ProcMain(QJL_Proc *, int *, void *param, void *work) {
  BrMusicalSendWork *w = SendWork(work);
  BrMusicalSendParam *p = (BrMusicalSendParam *)param;
  // An abort empties the screen stack, so the recorder closes instead of going back one screen.
  // The sequence gets no further call, and the exit function cleans up from whatever step it had
  // reached.
  if (p->net && BrNet_CheckError(p->net) == 2) {
    BrProcSys_Abort(p->procSys);
    return 1;
  }
  BrSeq_Main(w->seq);
  if (BrSeq_IsEnd(w->seq)) return 1;
  BrBallEff_Main(w->ballEff[0]);
  BrBallEff_Main(w->ballEff[1]);
  PrintQueue_Main(w->queue);
  // Tested after BrSeq_Main on purpose, since the sequence may have made or removed the text or
  // the photo during this same call.
  if (w->text) BrText_Main(w->text);
  if (w->photo) MusShotPhoto_Main(w->photo);
  return 0;
}

static int BrMusicalSend_ProcExit(QJL_Proc *proc, int *, void *param, void *work) {
  BrMusicalSendWork *w = SendWork(work);
  BrMusicalSendParam *p = (BrMusicalSendParam *)param;
  // This may follow an abort in the middle of a sequence, so each optional part is checked before
  // release. Buttons and text go before the sprite manager and print queue they were built with.
  BrSeq_Exit(w->seq);
  BrMusicalSend_DeleteButtons(w);
  BrMusicalSend_DeletePhoto(w);
  BrBallEff_Exit(w->ballEff[0]);
  BrBallEff_Exit(w->ballEff[1]);
  if (w->text) BrText_Exit(w->text, p->res);
  BmpOam_Exit(w->bmpOam);
  PrintQueue_Free(w->queue);
  QJL_ProcReleaseSubsystem(proc);
  QJL_OvlUnload(BR_MUSICAL_OVERLAY_B);
  QJL_OvlUnload(BR_MUSICAL_OVERLAY_A);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_MUSICAL_SEND_PROC_FUNCTIONS = {BrMusicalSend_ProcInit, BrMusicalSend_ProcMain,
                                                            BrMusicalSend_ProcExit};

// ================================================================ view

static BrMusicalLookWork *LookWork(void *work) { return (BrMusicalLookWork *)work; }

// Moves one place and wraps at both ends; a direction of 0 counts as forward. With 3 entries, back
// from 0 gives 2 and forward from 2 gives 0, while an index of 7 is first pulled to 2. A count of
// 0 returns 0 and avoids the division by zero.
u32 BrMusicalLook_StepIndex(u32 index, s32 direction, u32 count) {
  if (count == 0) return 0;
  if (index >= count) index = count - 1;
  if (direction < 0) return index == 0 ? count - 1 : index - 1;
  return (index + 1) % count;
}

static const void *BrMusicalLook_Entry(const BrMusicalLookWork *w) {
  // The count is tested as a signed value first, so a zero or negative count cannot turn into a
  // large unsigned limit.
  return w->entryCount > 0 && w->index < (u32)w->entryCount ? w->entry[w->index] : nullptr;
}

static void BrMusicalLook_CreateSearch(BrMusicalLookWork *w) {
  if (w->search) return;
  BrMusicalLookParam *p = w->param;
  // A text that already exists is reused, and its message is replaced by the search prompt.
  if (!w->text) w->text = BrText_Init(p->res, w->queue, w->heap);
  BrText_Print(w->text, p->res, MSG_SEARCH);
  w->search = BrVoskSearch_Init(GameData_GetVoskzuv(p->gameData), p->res, BrGraphic_GetClunit(p->graphic),
                                w->bmpOam, p->fade, w->ballEff[0], w->ballEff[1], w->heap);
  BrVoskSearch_StartUp(w->search);
}

static void BrMusicalLook_DeleteSearch(BrMusicalLookWork *w) {
  if (!w->search) return;
  // The text goes together with the search, so the next page starts with a fresh one. The lower
  // screen is reloaded after the search has let go of it.
  BrVoskSearch_CleanUp(w->search);
  BrVoskSearch_Exit(w->search);
  w->search = nullptr;
  QJL_BGSysLoadScr(LOWER_FRAME);
  if (w->text) BrText_Exit(w->text, w->param->res);
  w->text = nullptr;
}

static void BrMusicalLook_CreateText(BrMusicalLookWork *w) {
  if (!w->text) w->text = BrText_Init(w->param->res, w->queue, w->heap);
  BrText_Print(w->text, w->param->res, MSG_FETCHING);
}

static void BrMusicalLook_DeleteText(BrMusicalLookWork *w) {
  if (w->text) BrText_Exit(w->text, w->param->res);
  w->text = nullptr;
}

static void BrMusicalLook_CreatePhoto(BrMusicalLookWork *w) {
  if (w->photoShown) return;
  BrMusicalLookParam *p = w->param;
  const u8 *e = (const u8 *)BrMusicalLook_Entry(w);
  // A downloaded entry is one block: the owner's profile starts at byte 0 and the shot lies
  // BR_MUSICAL_ENTRY_PHOTO_AT bytes further on.
  const MusicalShotData *shot = e ? (const MusicalShotData *)(e + BR_MUSICAL_ENTRY_PHOTO_AT) : nullptr;
  w->photo = BrMusical_PhotoOn(p->sidebar, p->res, p->graphic, shot, w->heap);
  w->photoShown = 1;
}

static void BrMusicalLook_DeletePhoto(BrMusicalLookWork *w) {
  if (!w->photoShown) return;
  BrMusicalLookParam *p = w->param;
  BrMusical_PhotoOff(p->sidebar, p->res, p->graphic, w->photo, w->heap);
  w->photo = nullptr;
  w->photoShown = 0;
}

static void BrMusicalLook_PrintLabel(BrMusicalLookWork *w, u32 msgId) {
  if (w->label)
    BrMsgWin_Print(w->label, BrRes_GetMsgData(w->param->res), msgId, BrRes_GetFont(w->param->res), COLOUR);
}

static void BrMusicalLook_CreateProfile(BrMusicalLookWork *w) {
  if (w->profile) return;
  BrMusicalLookParam *p = w->param;
  const QdzProfile *owner = (const QdzProfile *)BrMusicalLook_Entry(w);
  // Without an entry no profile is made, but the title still changes. w->profile then stays null,
  // so a later call tries again.
  if (owner) w->profile = BrProfile_Init(owner, p->res, BrGraphic_GetClunit(p->graphic), w->queue, 1, w->heap);
  BrMusicalLook_PrintLabel(w, MSG_TITLE_PROFILE);
}

static void BrMusicalLook_DeleteProfile(BrMusicalLookWork *w) {
  if (w->profile) BrProfile_Exit(w->profile);
  w->profile = nullptr;
}

static void BrMusicalLook_CreateButton(BrMusicalLookWork *w) {
  // The label is the guard for the button, label and background together. The button sprites are
  // not loaded here; BrMusicalLook_ProcInit loads them once for the whole screen.
  if (w->label) return;
  BrMusicalLookParam *p = w->param;
  BrRes *res = p->res;
  BrResObjData obj = {};
  if (!BrRes_GetObjData(res, OBJ_BUTTONS, &obj))
    std::fprintf(stderr, "qzport: the photo view's button sprites are not loaded\n");
  const BrBtnPos back = {80, 168, 0, 0, 1};
  w->back = BrBtn_InitEx(&back, MSG_BACK, 96, 1, BrGraphic_GetClunit(p->graphic), w->bmpOam, BrRes_GetFont(res),
                         BrRes_GetMsgData(res), &obj, w->heap);
  w->label = BrMsgWin_Init(LOWER_FRAME, 8, 3, 16, 2, WIN_PALETTE, w->queue, w->heap);
  BrMsgWin_SetPos(w->label, 0, 0, BR_MSGWIN_POS_CENTRE);
  BrMusicalLook_PrintLabel(w, MSG_TITLE_PHOTO);
  BrRes_LoadBG(res, BG_LOOK_BUTTON, w->heap);
}

static void BrMusicalLook_DeleteButton(BrMusicalLookWork *w) {
  // Either part is enough to start the cleanup, so a half-made set is released too. The button
  // sprites stay loaded for the next visit.
  if (!w->label && !w->back) return;
  BrRes_UnloadBG(w->param->res, BG_LOOK_BUTTON);
  if (w->back) BrBtn_Exit(w->back);
  w->back = nullptr;
  if (w->label) BrMsgWin_Exit(w->label);
  w->label = nullptr;
  QJL_BGSysLoadScr(LOWER_FRAME);
}

static void BrMusicalLook_Fade(BrMusicalLookWork *w, u32 kind, u32 screens, u32 direction) {
  BrFade_StartFade(w->param->fade, kind, screens, direction);
}

static BOOL BrMusicalLook_FadeEnded(const BrMusicalLookWork *w) { return BrFade_IsEnd(w->param->fade); }

void BrMusicalLook_SeqFadeIn(BrSeq *seq, u32 *step, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  switch (*step) {
    case 0:
      // The search needs several calls to set itself up. The fade in waits until BrVoskSearch_Main
      // reports that it is ready, so the unfinished page is never faded in.
      BrVoskSearch_PrintMain(w->search);
      if (BrVoskSearch_Main(w->search)) ++*step;
      break;
    case 1:
      BrMusicalLook_Fade(w, FADE_ALPHA, FADE_BOTH, FADE_IN);
      ++*step;
      break;
    default:
      if (BrMusicalLook_FadeEnded(w)) BrSeq_SetNext(seq, BrMusicalLook_SeqSearch);
      break;
  }
}

void BrMusicalLook_SeqSearch(BrSeq *seq, u32 *, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  if (!w->search) return;
  BrVoskSearch_Main(w->search);
  BrVoskSearch_PrintMain(w->search);
  u32 species = 0;
  const u32 r = BrVoskSearch_GetSelect(w->search, &species);
  // NONE keeps the search running and CHOSEN starts the download with the chosen species. Any
  // other result counts as leaving the screen.
  if (r == BR_VOSKSEARCH_RESULT_NONE) return;
  if (r == BR_VOSKSEARCH_RESULT_CHOSEN) {
    w->species = (u16)species;
    BrSeq_SetNext(seq, BrMusicalLook_SeqStartDownload);
  } else {
    BrSeq_SetNext(seq, BrMusicalLook_SeqReturn);
  }
}

void BrMusicalLook_SeqStartDownload(BrSeq *seq, u32 *step, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  switch (*step) {
    case 0:
    case 3:
      BrMusicalLook_Fade(w, FADE_ALPHA, FADE_BOTH, *step == 0 ? FADE_OUT : FADE_IN);
      ++*step;
      break;
    case 1:
      if (BrMusicalLook_FadeEnded(w)) ++*step;
      break;
    case 2:
      // Deleting the search also removes its text, so the fetching message is printed into a new
      // one. The busy animation begins while the screen is still dark.
      BrMusicalLook_DeleteSearch(w);
      BrMusicalLook_CreateText(w);
      BrMusical_StartBusy(w->ballEff[0], &w->busy);
      ++*step;
      break;
    default:
      if (BrMusicalLook_FadeEnded(w)) BrSeq_SetNext(seq, BrMusicalLook_SeqDownload);
      break;
  }
}

void BrMusicalLook_SeqDownload(BrSeq *seq, u32 *step, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  BrMusicalLookParam *p = w->param;
  // Step 0 sends the request, 1 waits, 2 reads the result, and 3 holds a message until a touch
  // leads back to the search. Success skips step 3 and goes straight to the photo.
  switch (*step) {
    case 0: {
      w->counter = 0;
      if (!p->net) {
        std::fprintf(stderr, "qzport: the recorder's photo view has no online service\n");
        BrMusical_StopBusy(w->ballEff[0]);
        BrText_Print(w->text, p->res, MSG_NONE_FOUND);
        *step = 3;
        break;
      }
      // The species chosen in BrMusicalLook_SeqSearch is the only search term; the second word of
      // the block stays 0.
      const u64 block[2] = {w->species, 0};
      BrNet_StartRequest(p->net, BR_NET_PHOTO_DOWNLOAD, block);
      ++*step;
      break;
    }
    case 1:
      ++w->counter;
      if (BrNet_IsRequestEnd(p->net) && w->counter > BR_MUSICAL_WAIT) {
        BrMusical_StopBusy(w->ballEff[0]);
        ++*step;
      }
      break;
    case 2: {
      u32 msg = 0;
      if (BrNet_GetResultMsg(p->net, &msg) != 0) {
        BrText_Print(w->text, p->res, msg);
        *step = 3;
        break;
      }
      u32 count = 0;
      // Old pointers are wiped before the new list is filled in, so places behind a shorter list
      // are null.
      std::memset(w->entry, 0, sizeof w->entry);
      if (!BrNet_GetDownloadMusicalShot(p->net, w->entry, BR_MUSICAL_ENTRIES, &count) || count == 0) {
        w->entryCount = 0;
        BrText_Print(w->text, p->res, MSG_NONE_FOUND);
        *step = 3;
        break;
      }
      // The reported count is limited to the size of the entry array, because BrMusicalLook_Entry
      // and the paging trust entryCount. A count of 0 has already left through the message above.
      w->entryCount = (s32)(count < BR_MUSICAL_ENTRIES ? count : BR_MUSICAL_ENTRIES);
      w->index = 0;
      BrSeq_SetNext(seq, BrMusicalLook_SeqShowPhoto);
      break;
    }
    default:
      if (BrMusical_Touched(w->ballEff[1], &w->touch)) BrSeq_SetNext(seq, BrMusicalLook_SeqDownloadEnd);
      break;
  }
}

void BrMusicalLook_SeqDownloadEnd(BrSeq *seq, u32 *step, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  switch (*step) {
    case 0:
      BrMusicalLook_Fade(w, FADE_ALPHA, FADE_BOTH, FADE_OUT);
      ++*step;
      break;
    case 1:
      if (!BrMusicalLook_FadeEnded(w)) break;
      // The message text has to go first, because BrMusicalLook_CreateSearch would otherwise reuse
      // it. Step 2 then waits in the dark until the new search is ready.
      BrMusicalLook_DeleteText(w);
      BrMusicalLook_CreateSearch(w);
      ++*step;
      break;
    case 2:
      BrVoskSearch_PrintMain(w->search);
      if (BrVoskSearch_Main(w->search)) ++*step;
      break;
    case 3:
      BrMusicalLook_Fade(w, FADE_ALPHA, FADE_BOTH, FADE_IN);
      ++*step;
      break;
    default:
      if (BrMusicalLook_FadeEnded(w)) BrSeq_SetNext(seq, BrMusicalLook_SeqSearch);
      break;
  }
}

void BrMusicalLook_SeqShowPhoto(BrSeq *seq, u32 *step, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  switch (*step) {
    case 0:
    case 3:
      BrMusicalLook_Fade(w, FADE_BRIGHT_ALPHA, FADE_BOTH, *step == 0 ? FADE_OUT : FADE_IN);
      ++*step;
      break;
    case 1:
      if (BrMusicalLook_FadeEnded(w)) ++*step;
      break;
    case 2:
      BrMusicalLook_DeleteText(w);
      BrMusicalLook_CreatePhoto(w);
      BrMusicalLook_CreateButton(w);
      ++*step;
      break;
    default:
      if (!BrMusicalLook_FadeEnded(w)) break;
      // Each new download starts on the photo, even if the last visit ended on the profile. The
      // flag later decides what a page change rebuilds and which fade it uses.
      w->photoView = 1;
      BrSeq_SetNext(seq, BrMusicalLook_SeqTouch);
      break;
  }
}

static BOOL BrMusicalLook_Area(BrMusicalLookWork *w, u32 x, u32 y, u32 left, u32 right, u32 top, u32 bottom) {
  // The unsigned subtraction tests both sides at once, edges included. For 64 to 184, x = 184
  // gives 120 and passes, while x = 60 wraps to 4294967292 and fails.
  if (x - left > right - left || y - top > bottom - top) return FALSE;
  BrMusical_Feedback(w->ballEff[1], &w->touch, x, y);
  QJL_SndSEPlay(SE_TOUCH);
  return TRUE;
}

void BrMusicalLook_SeqTouch(BrSeq *seq, u32 *, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return;
  const u32 count = (u32)w->entryCount;
  if (w->back && BrBtn_GetTrg(w->back, x, y)) {
    BrMusical_Feedback(w->ballEff[1], &w->touch, x, y);
    BrSeq_SetNext(seq, BrMusicalLook_SeqReturnSearch);
  }
  // The title area switches between photo and profile, and the two areas below it step through the
  // entries. The three do not overlap, so one touch hits at most one of them.
  if (BrMusicalLook_Area(w, x, y, 64, 184, 16, 48)) BrSeq_SetNext(seq, BrMusicalLook_SeqChangeView);
  if (BrMusicalLook_Area(w, x, y, 24, 64, 64, 104)) {
    // The index moves at once while the old entry is still on show; BrMusicalLook_SeqChangePhoto
    // rebuilds the page from the new index. With a single entry the index stays 0 and the same
    // page is rebuilt.
    w->index = (u16)BrMusicalLook_StepIndex(w->index, -1, count);
    BrSeq_SetNext(seq, BrMusicalLook_SeqChangePhoto);
  }
  if (BrMusicalLook_Area(w, x, y, 184, 224, 64, 104)) {
    w->index = (u16)BrMusicalLook_StepIndex(w->index, 1, count);
    BrSeq_SetNext(seq, BrMusicalLook_SeqChangePhoto);
  }
}

void BrMusicalLook_SeqChangeView(BrSeq *seq, u32 *step, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  switch (*step) {
    case 0:
    case 3:
      BrMusicalLook_Fade(w, FADE_WHITE, FADE_UPPER, *step == 0 ? FADE_OUT : FADE_IN);
      ++*step;
      break;
    case 1:
      if (BrMusicalLook_FadeEnded(w)) ++*step;
      break;
    case 2:
      // photoView still names the page on show and is flipped only after the swap. The old page is
      // always removed first, because the photo takes over the upper screen's background and
      // palette and must return them before a profile is made.
      if (w->photoView) {
        BrMusicalLook_DeletePhoto(w);
        BrMusicalLook_CreateProfile(w);
        w->photoView = 0;
        BrMusicalLook_PrintLabel(w, MSG_TITLE_PROFILE);
      } else {
        BrMusicalLook_DeleteProfile(w);
        BrMusicalLook_CreatePhoto(w);
        w->photoView = 1;
        BrMusicalLook_PrintLabel(w, MSG_TITLE_PHOTO);
      }
      ++*step;
      break;
    default:
      if (BrMusicalLook_FadeEnded(w)) BrSeq_SetNext(seq, BrMusicalLook_SeqTouch);
      break;
  }
}

void BrMusicalLook_SeqChangePhoto(BrSeq *seq, u32 *step, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  switch (*step) {
    case 0:
    case 3:
      // The fade kind is fixed in step 0 and kept in the work, so the fade in of step 3 matches
      // the fade out.
      if (*step == 0) w->fadeKind = w->photoView ? FADE_WHITE : FADE_ALPHA;
      BrMusicalLook_Fade(w, w->fadeKind, FADE_UPPER, *step == 0 ? FADE_OUT : FADE_IN);
      ++*step;
      break;
    case 1:
      if (BrMusicalLook_FadeEnded(w)) ++*step;
      break;
    case 2:
      // Both removals are called because the one that is not shown does nothing. photoView is left
      // as it is, so paging stays in the same view with the new entry.
      BrMusicalLook_DeleteProfile(w);
      BrMusicalLook_DeletePhoto(w);
      if (w->photoView)
        BrMusicalLook_CreatePhoto(w);
      else
        BrMusicalLook_CreateProfile(w);
      ++*step;
      break;
    default:
      if (BrMusicalLook_FadeEnded(w)) BrSeq_SetNext(seq, BrMusicalLook_SeqTouch);
      break;
  }
}

void BrMusicalLook_SeqReturnSearch(BrSeq *seq, u32 *step, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  switch (*step) {
    case 0:
    case 3:
      // The choice depends on what covers the upper screen now. It is stored because by step 3 the
      // photo is gone, though photoView still has its old value.
      if (*step == 0) w->fadeKind = w->photoView ? FADE_BRIGHT_ALPHA : FADE_ALPHA;
      BrMusicalLook_Fade(w, w->fadeKind, FADE_BOTH, *step == 0 ? FADE_OUT : FADE_IN);
      ++*step;
      break;
    case 1:
      if (BrMusicalLook_FadeEnded(w)) ++*step;
      break;
    case 2:
      BrMusicalLook_DeleteProfile(w);
      BrMusicalLook_DeletePhoto(w);
      // The button and label leave the lower screen before the search is set up there again.
      BrMusicalLook_DeleteButton(w);
      BrMusicalLook_CreateSearch(w);
      ++*step;
      break;
    default:
      if (BrMusicalLook_FadeEnded(w)) BrSeq_SetNext(seq, BrMusicalLook_SeqSearch);
      break;
  }
}

void BrMusicalLook_SeqReturn(BrSeq *seq, u32 *step, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  if (*step == 0) {
    BrMusicalLook_Fade(w, FADE_ALPHA, FADE_BOTH, FADE_OUT);
    *step = 1;
  } else if (BrMusicalLook_FadeEnded(w)) {
    BrSeq_End(seq);
    BrProcSys_Pop(w->param->procSys);
  }
}

static int BrMusicalLook_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrMusicalLookParam *p = (BrMusicalLookParam *)param;
  QJL_OvlLoad(BR_MUSICAL_OVERLAY_A);
  QJL_OvlLoad(BR_MUSICAL_OVERLAY_B);
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrMusicalLookWork *w = (BrMusicalLookWork *)QJL_ProcInitSubsystem(proc, sizeof(BrMusicalLookWork), heap);
  std::memset(w, 0, sizeof(*w));
  w->param = p;
  w->heap = heap;
  ClActUnit *unit = BrGraphic_GetClunit(p->graphic);
  w->queue = PrintQueue_CreateDefault(heap);
  w->bmpOam = BmpOam_Init(heap, unit);
  w->ballEff[0] = BrBallEff_Init(unit, p->res, 0, heap);
  w->ballEff[1] = BrBallEff_Init(unit, p->res, 1, heap);
  // Loaded here rather than with the button, and released in the exit function, so the sprites
  // outlive each visit to the photo page.
  BrRes_LoadOBJ(p->res, OBJ_BUTTONS, heap);
  QJL_BGSysSetBGEnabled(0, TRUE);
  // Must come before the sequence runs: BrMusicalLook_SeqFadeIn uses w->search without testing it.
  BrMusicalLook_CreateSearch(w);
  w->seq = BrSeq_Init(w, BrMusicalLook_SeqFadeIn, heap);
  return 1;
}

static int BrMusicalLook_ProcMain(QJL_Proc *, int *, void *param, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  BrMusicalLookParam *p = (BrMusicalLookParam *)param;
  if (p->net && BrNet_CheckError(p->net) == 2) {
    BrProcSys_Abort(p->procSys);
    return 1;
  }
  BrSeq_Main(w->seq);
  if (BrSeq_IsEnd(w->seq)) return 1;
  BrBallEff_Main(w->ballEff[0]);
  BrBallEff_Main(w->ballEff[1]);
  PrintQueue_Main(w->queue);
  if (w->label) BrMsgWin_Main(w->label);
  if (w->profile) BrProfile_Main(w->profile);
  if (w->text) BrText_Main(w->text);
  if (w->photo) MusShotPhoto_Main(w->photo);
  return 0;
}

static int BrMusicalLook_ProcExit(QJL_Proc *proc, int *, void *param, void *work) {
  BrMusicalLookWork *w = LookWork(work);
  BrMusicalLookParam *p = (BrMusicalLookParam *)param;
  // An abort can leave any page up, so all the removals are called. BrMusicalLook_DeleteSearch
  // also takes the text, after which BrMusicalLook_DeleteText finds nothing to do.
  BrMusicalLook_DeletePhoto(w);
  BrMusicalLook_DeleteButton(w);
  BrMusicalLook_DeleteProfile(w);
  BrMusicalLook_DeleteSearch(w);
  BrMusicalLook_DeleteText(w);
  BrSeq_Exit(w->seq);
  // Released after the button, which was built from these sprites.
  BrRes_UnloadOBJ(p->res, OBJ_BUTTONS);
  BrBallEff_Exit(w->ballEff[0]);
  BrBallEff_Exit(w->ballEff[1]);
  BmpOam_Exit(w->bmpOam);
  PrintQueue_Free(w->queue);
  QJL_ProcReleaseSubsystem(proc);
  QJL_OvlUnload(BR_MUSICAL_OVERLAY_B);
  QJL_OvlUnload(BR_MUSICAL_OVERLAY_A);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_MUSICAL_LOOK_PROC_FUNCTIONS = {BrMusicalLook_ProcInit, BrMusicalLook_ProcMain,
                                                            BrMusicalLook_ProcExit};

}  // namespace QZ_NS
