// The question after a recordable battle: keep the recording in the own
// slot or not, with the overwrite question when the slot holds one, the
// step-by-step save and its outcome, and after a link battle a 60-second
// limit on the question and the wait for the partner.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "host/asset.h"

#include "m2/bag_save.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/confirm_dialog.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/net_command.h"
#include "m2/ovl.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"

namespace QZ_NS {

struct BtlRecSelMode {
  u8 nameMsg;
  u8 fourParties;
};

// The 41 recording modes: the name's message and the layout.
QZ_MACHDATA static BtlRecSelMode sModes[BATTLE_REC_MODES];
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sModes", sModes, "u8*2")

namespace {

enum : u32 {
  HEAP = 117,
  HEAP_SIZE = 0x50000,
  PARENT_HEAP = 1,
  WORK_OVERLAY = 139,
  MSG_ARC = 2,
  MSG_FILE = 3,
  FONT_ARC = 23,
  FONT_PALETTE_FILE = 5,
  FRAME_MSG = 1,
  MSG_PALETTE = 12,
  YESNO_PALETTE = 11,
  FRAME_PALETTE = 10,
  FRAME_CHAR = 1,
  CLEAR_COLOUR = 15,
  RECORDER_ITEM = 465,
  OWN_SLOT = 0,
  SE_CONTINUE = 1351,
  SE_SAVED = 1368,
  AUTO_CONTINUE = 120,
  TIMER_SECONDS = 60,
  TIMING_NUMBER = 150,
  TIMING_GROUP = 43,
  FADE_BOTH = 3,
  OBJ_MAPPING_1D_128K = 0x200010,
  BACKDROP = 0x7D8C,
  // Messages.
  MSG_SAVE = 0,
  MSG_REALLY_NOT = 3,
  MSG_OVERWRITE = 6,
  MSG_SAVING = 9,
  MSG_SAVED = 10,
  MSG_NOT_SAVED = 11,
  MSG_LINK_CLOSE = 12,
  MSG_NOT_POSSIBLE_LINK = 13,
  MSG_NOT_POSSIBLE = 14,
  MSG_CLOSE = 15,
  MSG_NONE = 0xFFFF,
};

enum : s32 { YESNO_OPEN = -1, YESNO_YES = 0 };
enum : u32 { FADE_BRIGHTNESS = 0, FADE_PALETTE = 1 };

enum : int {
  ST_FADE = 0,
  ST_FADE_WAIT = 1,
  ST_ASK = 2,
  ST_ASK_WAIT = 3,
  ST_MESSAGE = 4,
  ST_SAVE_QUESTION = 5,
  ST_REALLY_NOT = 6,
  ST_OVERWRITE = 7,
  ST_SHOW_PREVIOUS = 8,
  ST_HIDE_PREVIOUS = 9,
  ST_SAVING = 10,
  ST_SAVING_PRINTED = 11,
  ST_SAVE_STEP = 12,
  ST_SAVED = 13,
  ST_NOT_SAVED = 14,
  ST_CLOSE = 15,
  ST_CLOSE_PRINTED = 16,
  ST_PARTNER = 17,
  ST_DONE = 18,
};

struct Timer {
  s32 framesLeft;
  s32 tailFrames;
  s32 rate;
  BOOL running;
  BOOL paused;
  BOOL timeout;
};

struct BtlRecSelWork {
  const BattleRecSelectCall *param;
  BOOL hasRecorder;
  BOOL skip;
  // The fade to run and the state after it.
  int fadeNext;
  u32 fadeScreens;
  s32 fadeStart, fadeEnd, fadeSpeed;
  u32 fadeKind;
  // The question and the state after its answer window opens.
  int questionState;
  u32 questionMsg;
  // After a message.
  int messageState;
  u32 messageMsg;
  int afterHide;
  QJL_Font *font;
  QJL_MsgData *msg;
  QJL_StrBuf *text;
  BmpWin *window;
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  QJL_TCB *vblank;
  ConfirmDialog *yesNo;
  WaitIcon *waitIcon;
  s32 autoContinue;
  BOOL keyAtEnd;
  Timer timer;
  u16 saveStep, saveSubStep;
  u32 saveResult;
  // The previous recording's mode row and the twelve creatures it shows.
  u32 previousMode;
  u16 previousSpecies[BATTLE_REC_CREATURES];
};

BOOL IsLink(const BtlRecSelWork *w) { return w->param->one0 != 0; }
BOOL Asks(const BtlRecSelWork *w) { return w->param->one1 != 0; }
BOOL Allowed(const BtlRecSelWork *w) { return w->param->canSave != 0; }

void BtlRecSel_VBlank(QJL_TCB *, void *) { QJL_BGSysUpdate(); }

// ---------------------------------------------------------------- the timer

void Timer_Start(Timer *t) {
  t->rate = GCTX_HIDGetUpdateRate() == 30 ? 30 : 60;
  t->framesLeft = t->rate * (TIMER_SECONDS + 1) - 1;
  t->tailFrames = t->rate / 2;
  t->running = TRUE;
  t->paused = TRUE;
  t->timeout = FALSE;
}

void Timer_Stop(Timer *t) { t->running = FALSE; }

// Runs from 60 down to 1, shows 0 for half a second; the time is out as 0 appears.
void Timer_Update(Timer *t) {
  if (!t->running || t->paused) return;
  if (t->framesLeft < t->rate) {
    if (--t->tailFrames <= 0) Timer_Stop(t);
    return;
  }
  if (--t->framesLeft < t->rate) t->timeout = TRUE;
}

// ---------------------------------------------------------------- the message window

void StartStream(BtlRecSelWork *w, u32 id, BOOL keyAtEnd) {
  QJL_MsgDataLoadStrbuf(w->msg, id, w->text);
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), CLEAR_COLOUR);
  BmpWin_DrawFrame(w->window, 0, FRAME_CHAR, FRAME_PALETTE);
  if (w->stream) PrintStream_Delete(w->stream);
  // After a link battle messages come at once: the partner is waiting.
  const s32 speed = IsLink(w) ? 0 : TextSpeed_GetCurrentWait();
  w->stream = PrintStream_Create(w->window, 0, 0, w->text, w->font, speed, w->tasks, 10, HEAP, CLEAR_COLOUR);
  w->keyAtEnd = keyAtEnd;
  w->autoContinue = 0;
  BmpWin_FlushChar(w->window);
}

BOOL Pressed(void) { return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0 || QJL_HIDIsTouchPressed(); }

// True once the stream has finished (and is gone).
BOOL UpdateStream(BtlRecSelWork *w) {
  if (!w->stream) return TRUE;
  switch (PrintStream_GetState(w->stream)) {
  case STREAM_PRINTING:
    if ((GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchHeld()) PrintStream_SkipWait(w->stream, 0);
    return FALSE;
  case STREAM_WAITING:
    if (Pressed()) {
      QJL_SndSEPlay(SE_CONTINUE);
      PrintStream_Continue(w->stream);
    }
    return FALSE;
  default:
    if (w->autoContinue > 0) {
      w->autoContinue--;
      return FALSE;
    }
    if (w->keyAtEnd && !Pressed()) return FALSE;
    PrintStream_Delete(w->stream);
    w->stream = nullptr;
    return TRUE;
  }
}

void OpenYesNo(BtlRecSelWork *w) {
  const ConfirmPlacement place = {FRAME_MSG, 24, 13, YESNO_PALETTE};
  w->yesNo = ShopUI_CreateConfirmDialog(&place, FRAME_CHAR, FRAME_PALETTE, 0, HEAP);
}

void CloseYesNo(BtlRecSelWork *w) {
  if (w->yesNo) ConfirmDialog_Free(w->yesNo);
  w->yesNo = nullptr;
}

// -1 while open; a timeout closes the window and answers -2.
s32 UpdateYesNo(BtlRecSelWork *w) {
  if (!w->yesNo) return -2;
  if (w->timer.timeout) {
    CloseYesNo(w);
    return -2;
  }
  const s32 r = ConfirmDialog_Update(w->yesNo);
  if (r != YESNO_OPEN) {
    CloseYesNo(w);
    GCTX_HIDSetUsingTouch(FALSE);
  }
  return r;
}

void Ask(BtlRecSelWork *w, u32 id, int state) {
  w->questionMsg = id;
  w->questionState = state;
}

void FadeTo(BtlRecSelWork *w, u32 kind, u32 screens, s32 start, s32 end, s32 speed, int next, int *seq) {
  w->fadeKind = kind;
  w->fadeScreens = screens;
  w->fadeStart = start;
  w->fadeEnd = end;
  w->fadeSpeed = speed;
  w->fadeNext = next;
  *seq = ST_FADE;
}

// ---------------------------------------------------------------- the previous recording

// The slot's recording read into its own buffer only for what it shows.
BOOL ReadPrevious(BtlRecSelWork *w) {
  u32 result = 0;
  void *video = BattleRec_LoadVideo(GameData_GetSaveControl(w->param->gameData), HEAP, &result, OWN_SLOT);
  const BOOL ok = result == BATTLE_REC_LOAD_OK;
  if (ok) {
    const BattleRecHeader *h = BattleRec_GetVideoHeader(video);
    w->previousMode = (u32)BattleRec_GetHeaderValue(h, 3, 0);
    if (w->previousMode >= BATTLE_REC_MODES) w->previousMode = 0;
    for (u32 i = 0; i < BATTLE_REC_CREATURES; i++) w->previousSpecies[i] = (u16)BattleRec_GetHeaderValue(h, 0, i);
  }
  BattleRec_FreeVideo(video);
  return ok;
}

// ---------------------------------------------------------------- the screen

void CreateScreen(BtlRecSelWork *w) {
  QJL_BGSysInitVRAM(0);
  const QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0,
                                    OBJ_MAPPING_1D_128K, OBJ_MAPPING_1D_128K};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(HEAP);
  QJL_BGSysHeader h{};
  h.screenBufferSize = 0x800;
  h.screenSize = 1;
  h.screenBase = 31;
  h.charBase = 0;
  h.charAreaSize = 0x4000;
  QJL_BGSysCreateBG(FRAME_MSG, &h, BG_MODE_TEXT);
  QJL_BGSysClearScr(FRAME_MSG);
  QJL_BGSysSetBGEnabled(FRAME_MSG, TRUE);
  QJL_BGSysResetStdPalette(0, BACKDROP);
  QJL_BGSysResetStdPalette(4, BACKDROP);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, HEAP);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, HEAP);
  w->text = QJL_StrBufCreate(1024, HEAP);
  w->tasks = QJL_TCBExMgrCreate(HEAP, HEAP, 1, 4);
  BmpWin_InitAllocator(HEAP);
  w->window = BmpWin_CreateDynamic(FRAME_MSG, 1, 19, 30, 4, MSG_PALETTE, FALSE);
  LoadSysMsgBox(FRAME_MSG, FRAME_CHAR, FRAME_PALETTE, 0, HEAP);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, MSG_PALETTE * 32, 32, HEAP);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, YESNO_PALETTE * 32, 32, HEAP);
  w->vblank = QJL_VBlankTCBAdd(BtlRecSel_VBlank, w, 0);
}

void FreeScreen(BtlRecSelWork *w) {
  CloseYesNo(w);
  if (w->waitIcon) WaitIcon_Free(w->waitIcon);
  if (w->stream) PrintStream_Delete(w->stream);
  if (w->vblank) QJL_TCBRemove(w->vblank);
  if (w->window) BmpWin_Free(w->window);
  BmpWin_FreeAllocator();
  if (w->tasks) QJL_TCBExMgrFree(w->tasks);
  if (w->text) QJL_StrBufFree(w->text);
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->font) QJL_FontFree(w->font);
  QJL_BGSysSetBGEnabled(FRAME_MSG, FALSE);
  QJL_BGSysReleaseBG(FRAME_MSG);
  QJL_BGSysFree();
}

// The closing message and whether one is shown.
u32 ClosingMessage(const BtlRecSelWork *w) {
  if (!w->hasRecorder) return IsLink(w) ? (u32)MSG_LINK_CLOSE : (u32)MSG_NONE;
  if (!Asks(w)) return MSG_CLOSE;
  if (!Allowed(w)) return IsLink(w) ? MSG_NOT_POSSIBLE_LINK : MSG_NOT_POSSIBLE;
  return IsLink(w) ? (u32)MSG_LINK_CLOSE : (u32)MSG_NONE;
}

// ---------------------------------------------------------------- the process

int BtlRecSelProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(WORK_OVERLAY);
  QJL_HeapCreateChild(PARENT_HEAP, HEAP, HEAP_SIZE);
  auto *w = (BtlRecSelWork *)QJL_ProcInitSubsystem(proc, sizeof(BtlRecSelWork), HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (const BattleRecSelectCall *)param;
  CreateScreen(w);
  w->hasRecorder = BagSave_GetItemCountByID(GameData_GetBag(w->param->gameData), RECORDER_ITEM) >= 1;
  GX_SetMasterBrightness(16);
  GXS_SetMasterBrightness(16);
  int first = ST_FADE;
  if (w->hasRecorder && Asks(w) && Allowed(w)) {
    FadeTo(w, FADE_BRIGHTNESS, FADE_BOTH, 16, 0, 2, ST_ASK, &first);
    Ask(w, MSG_SAVE, ST_SAVE_QUESTION);
    // Only a link battle's question has its limit.
    if (IsLink(w)) Timer_Start(&w->timer);
  } else if (w->hasRecorder || IsLink(w)) {
    FadeTo(w, FADE_BRIGHTNESS, FADE_BOTH, 16, 0, 2, ST_CLOSE, &first);
  } else {
    w->skip = TRUE;
  }
  // The wireless signal, on the upper screen while the question runs.
  QJL_NetSetIconScreen(1, HEAP);
  return 1;
}

int BtlRecSelProc_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (BtlRecSelWork *)work;
  switch (*seq) {
  case ST_FADE:
    if (w->skip) {
      *seq = ST_DONE;
      break;
    }
    if (w->fadeKind == FADE_BRIGHTNESS) QJL_FadeSet(w->fadeScreens, w->fadeStart, w->fadeEnd, w->fadeSpeed);
    *seq = ST_FADE_WAIT;
    break;
  case ST_FADE_WAIT:
    if (w->fadeKind == FADE_BRIGHTNESS && QJL_FadeIsRunning()) break;
    w->timer.paused = FALSE;
    *seq = w->fadeNext;
    break;
  case ST_ASK:
    StartStream(w, w->questionMsg, FALSE);
    *seq = ST_ASK_WAIT;
    break;
  case ST_ASK_WAIT:
    if (!UpdateStream(w)) break;
    OpenYesNo(w);
    *seq = w->questionState;
    break;
  case ST_MESSAGE:
    StartStream(w, w->messageMsg, TRUE);
    *seq = w->messageState;
    break;
  case ST_SAVE_QUESTION: {
    const s32 r = UpdateYesNo(w);
    if (r == YESNO_OPEN) break;
    if (r == YESNO_YES) {
      u32 result = 0;
      if (BattleRec_IsSlotValid(GameData_GetSaveControl(w->param->gameData), HEAP, &result, OWN_SLOT)) {
        w->timer.paused = TRUE;
        FadeTo(w, FADE_PALETTE, 1, 0, 16, -2, ST_SHOW_PREVIOUS, seq);
      } else {
        Timer_Stop(&w->timer);
        *seq = ST_SAVING;
      }
    } else if (w->timer.timeout) {
      *seq = ST_CLOSE;
    } else {
      Ask(w, MSG_REALLY_NOT, ST_REALLY_NOT);
      *seq = ST_ASK;
    }
    break;
  }
  case ST_REALLY_NOT: {
    const s32 r = UpdateYesNo(w);
    if (r == YESNO_OPEN) break;
    if (r == YESNO_YES) {
      Timer_Stop(&w->timer);
      *seq = ST_CLOSE;
    } else if (w->timer.timeout) {
      *seq = ST_CLOSE;
    } else {
      Ask(w, MSG_SAVE, ST_SAVE_QUESTION);
      *seq = ST_ASK;
    }
    break;
  }
  case ST_OVERWRITE: {
    const s32 r = UpdateYesNo(w);
    if (r == YESNO_OPEN) break;
    w->afterHide = r == YESNO_YES && !w->timer.timeout ? ST_SAVING : ST_CLOSE;
    Timer_Stop(&w->timer);
    FadeTo(w, FADE_PALETTE, 1, 0, 16, -2, ST_HIDE_PREVIOUS, seq);
    break;
  }
  case ST_SHOW_PREVIOUS:
    if (ReadPrevious(w)) {
      Ask(w, MSG_OVERWRITE, ST_OVERWRITE);
      FadeTo(w, FADE_PALETTE, 1, 16, 0, -2, ST_ASK, seq);
    } else {
      FadeTo(w, FADE_PALETTE, 1, 16, 0, -2, ST_SAVING, seq);
    }
    break;
  case ST_HIDE_PREVIOUS:
    std::memset(w->previousSpecies, 0, sizeof w->previousSpecies);
    Timer_Stop(&w->timer);
    FadeTo(w, FADE_PALETTE, 1, 16, 0, -2, w->afterHide, seq);
    break;
  case ST_SAVING:
    StartStream(w, MSG_SAVING, FALSE);
    *seq = ST_SAVING_PRINTED;
    break;
  case ST_SAVING_PRINTED:
    if (!UpdateStream(w)) break;
    w->waitIcon = WaitIcon_CreateTCBEx(w->tasks, w->window, CLEAR_COLOUR, 16, HEAP);
    w->saveStep = w->saveSubStep = 0;
    w->saveResult = 0;
    *seq = ST_SAVE_STEP;
    break;
  case ST_SAVE_STEP:
    if (w->saveResult != SAVE_STEP_DONE && w->saveResult != SAVE_STEP_FAILED)
      w->saveResult = BattleRec_FinishAndSaveSlot(w->param->gameData, HEAP, w->param->battleMode, w->param->secondMode,
                                                  OWN_SLOT, &w->saveStep, &w->saveSubStep);
    if (w->saveResult != SAVE_STEP_DONE && w->saveResult != SAVE_STEP_FAILED) break;
    // The save scrambled the current recording; the caller may still replay it.
    if (w->saveResult == SAVE_STEP_DONE) BattleRec_DecryptBody();
    if (w->waitIcon) WaitIcon_Free(w->waitIcon);
    w->waitIcon = nullptr;
    if (w->saveResult == SAVE_STEP_DONE) QJL_SndSEPlay(SE_SAVED);
    StartStream(w, w->saveResult == SAVE_STEP_DONE ? MSG_SAVED : MSG_NOT_SAVED, FALSE);
    w->autoContinue = AUTO_CONTINUE;
    *seq = w->saveResult == SAVE_STEP_DONE ? ST_SAVED : ST_NOT_SAVED;
    break;
  case ST_SAVED:
  case ST_NOT_SAVED:
    if (UpdateStream(w)) *seq = ST_CLOSE;
    break;
  case ST_CLOSE: {
    const u32 id = ClosingMessage(w);
    if (id == MSG_NONE) {
      if (w->hasRecorder) FadeTo(w, FADE_BRIGHTNESS, FADE_BOTH, 0, 16, 2, ST_DONE, seq);
      else *seq = ST_DONE;
      break;
    }
    StartStream(w, id, !IsLink(w));
    *seq = ST_CLOSE_PRINTED;
    break;
  }
  case ST_CLOSE_PRINTED:
    if (!UpdateStream(w)) break;
    if (IsLink(w) && NetHandle_GetOwn()) {
      NetHandle_SendTimingPair(NetHandle_GetOwn(), TIMING_NUMBER, TIMING_GROUP);
      w->waitIcon = WaitIcon_CreateTCBEx(w->tasks, w->window, CLEAR_COLOUR, 16, HEAP);
    }
    *seq = ST_PARTNER;
    break;
  case ST_PARTNER:
    // A link already gone has no partner to wait for.
    if (IsLink(w) && NetHandle_GetOwn() && !NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), TIMING_NUMBER, TIMING_GROUP) &&
        !QJL_NetErrCheck())
      break;
    if (w->waitIcon) WaitIcon_Free(w->waitIcon);
    w->waitIcon = nullptr;
    FadeTo(w, FADE_BRIGHTNESS, FADE_BOTH, 0, 16, 2, ST_DONE, seq);
    break;
  default: return 1;
  }
  if (w->tasks) {
    QJL_TCBExMgrUpdate(w->tasks);
    if (GCTX_HIDGetUpdateRate() == 30) QJL_TCBExMgrUpdate(w->tasks);
  }
  Timer_Update(&w->timer);
  return 0;
}

int BtlRecSelProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  FreeScreen((BtlRecSelWork *)work);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  QJL_OvlUnload(WORK_OVERLAY);
  return 1;
}

} // namespace

QZ_MACHDATA PROC_FUNCTIONS BtlRecSelProcFunctions = {BtlRecSelProc_Init, BtlRecSelProc_Main, BtlRecSelProc_Exit};

} // namespace QZ_NS
