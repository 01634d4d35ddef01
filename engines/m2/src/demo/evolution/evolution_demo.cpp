// The evolution scene's process: the opening, the change with its music
// and sound timeline, the commit to the save, and the move lessons with
// the forget question answered on the status screen or the battle party
// list.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btlv_input.h"
#include "m2/demo_graphic.h"
#include "m2/evolution_demo.h"
#include "m2/evolution_demo_proc.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/mail.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/record.h"
#include "m2/scrcmd_proc.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/two_choice_menu.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vstatus.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The six opening sprites.
QZ_MACHDATA static ClActorSetup sActorSetups[EVO_OPENING_ACTORS] = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_sActorSetups", sActorSetups, "s16*2,u16,u8*2")

namespace {
enum : u32 {
  PARENT_HEAP = 1,
  SCENE_HEAP_SIZE = 0x10000,
  // The graphics heap is separate from the scene heap so that it can be deleted whole before the
  // status screen runs and made again afterwards. The work, the old nickname and the status
  // parameters live in the scene heap and outlast it.
  GRAPHICS_HEAP_SIZE = 0x70000,
  OVL_GRAPHICS = 139,
  OVL_STATUS = 207,
  OVL_PLIST_A = 285,
  OVL_PLIST_B = 287,
  MSG_ARC = 2,
  BANK_SCENE = 364,
  BANK_MOVES = 401,
  BANK_MENU = 440,
  BANK_SPECIES = 90,
  FONT_ARC = 23,
  WINDOW_PALETTE_FILE = 5,
  SCENE_ARC = 179,
  LAYER_3D = 0,
  LAYER_MSG = 1,
  LAYER_PICTURE = 2,
  LAYER_SUB = 4,
  WINDOW_PALETTE = 1,
  FRAME_PALETTE = 2,
  BACK_COLOUR = 15,
  TEXT_CHARS = 256,
  // Frames counted down in state 0. The counter goes from 5 to 0 over five steps, and the sixth
  // starts the fade in.
  OPENING_WAIT = 5,
  // Music and sounds.
  BGM_OPENING = 1010,
  BGM_EVOLUTION = 1011,
  BGM_FANFARE = 1305,
  BGM_LEVEL_UP = 1301,
  SE_START = 2011,
  SE_SPIN = 2012,
  SE_PULSE = 2013,
  SE_RETURN = 2014,
  SE_LAST = 2015,
  SE_PAGE = 1351,
  SE_PRINT_EVENT = 1387,
  // Creature parameters.
  P_SPECIES = 5,
  P_HELD_ITEM = 6,
  P_MARKINGS = 11,
  P_MOVE1 = 54,
  P_NICKNAME = 115,
  P_BALL = 152,
  P_CONDITION = 157,
  P_159 = 159,
  P_MAIL = 167,
  P_179 = 179,
  // Conditions the scene tests.
  COND_TRADED_HOLDING = 6,
  COND_ITEM = 8,
  COND_EXTRA = 14,
  COND_ITEM_MALE = 17,
  COND_ITEM_FEMALE = 18,
  COND_HOLDING_DAY = 19,
  COND_HOLDING_NIGHT = 20,
  EXTRA_SPECIES = 292,
  EXTRA_ITEM = 4,
  // Both record numbers go up together, by one for the evolution itself and by one more when
  // MakePemevoflan adds its extra creature.
  RECORD_EVOLUTIONS = 10,
  RECORD_EVOLUTIONS_TOO = 88,
  LEARN_NONE = 0,
  // This value has the LEARN_FULL bit set as well (0xFFFE & 0x8000 is 0x8000), so it has to be
  // tested before that bit.
  LEARN_KNOWN = 0xFFFE,
  LEARN_FULL = 0x8000,
  // Move slots run from 0 to 3, so a chosen slot of 4 or more means that no move is to be
  // forgotten.
  FORGET_NONE = 4,
};
} // namespace

static HeapID SceneHeap(const EvolutionDemoWork *w) { return (HeapID)w->heapId; }
static HeapID GfxHeap(const EvolutionDemoWork *w) { return (HeapID)w->graphicsHeapId; }
// For number parameters VoskParty_SetParam is handed the address of the value, here that of the
// local copy. The nickname and the mail do not go through this helper, because for them the
// object's own pointer is passed.
static void SetP(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

// ---------------------------------------------------------------- music

static void EvolutionDemo_InitBGM(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  // When first is not set, the music already playing is left alone here, and neither the push in
  // UpdateBGM nor the pop in RestoreBGM takes place. All three test the same flag, which keeps the
  // push and the pop paired.
  if (p->first) QJL_SndBGMFadeOut(30);
  w->bgmState = EVO_BGM_FIELD_FADING;
}
static void EvolutionDemo_FreeBGM(EvolutionDemoParam *, EvolutionDemoWork *) {}
static void EvolutionDemo_PlayBGM(EvolutionDemoWork *w) {
  // Music calls act in one expected state and return quietly in any other. Step and Evolving can
  // therefore call them without checking first, but a call made too early is dropped rather than
  // queued.
  if (w->bgmState != EVO_BGM_IDLE) return;
  QJL_SndBGMPlay(BGM_OPENING, 0xFFFF);
  w->bgmState = EVO_BGM_OPENING;
}
// Evolving calls this on each frame once the pieces have started, and the idle test lets just the
// first call through. The load is opened here with TRUE, then UpdateBGM repeats the step with
// FALSE and the same loaderWord until it reports completion.
static void EvolutionDemo_PlayTrade(EvolutionDemoWork *w) {
  if (w->bgmState != EVO_BGM_IDLE) return;
  w->loaderWord = 0;
  QJL_SndBGMLoadStep(BGM_EVOLUTION, &w->loaderWord, TRUE);
  w->bgmState = EVO_BGM_LOADING;
}
// Keeps the evolution music on the stack, above the field music if that was pushed, so that a
// fanfare can play over it. PopBGM brings it back and DiscardBGM drops it.
static void EvolutionDemo_PushBGM(EvolutionDemoWork *w) {
  if (w->bgmState != EVO_BGM_PLAYING) return;
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  w->bgmState = EVO_BGM_PUSHED;
}
static void EvolutionDemo_FadeOutBGM(EvolutionDemoWork *w) {
  if (w->bgmState != EVO_BGM_PLAYING) return;
  QJL_SndBGMFadeOut(60);
  w->bgmState = EVO_BGM_FADING_OUT;
}
static void EvolutionDemo_PlayFanfare(EvolutionDemoWork *w) {
  // The evolution music must already be pushed, because UpdateBGM pops it when the fanfare ends.
  // Commit relies on Evolving having done that push.
  if (w->bgmState != EVO_BGM_PUSHED) return;
  w->loaderWord = 0;
  QJL_SndBGMLoadStep(BGM_FANFARE, &w->loaderWord, TRUE);
  w->bgmState = EVO_BGM_FANFARE_LOADING;
}
static void EvolutionDemo_PlayLevelUp(EvolutionDemoWork *w) {
  // If the jingle of an earlier move is still sounding, the state is not PLAYING and the new
  // request is dropped. The stack then holds the evolution music once, however quickly moves are
  // learnt.
  if (w->bgmState != EVO_BGM_PLAYING) return;
  EvolutionDemo_PushBGM(w);
  QJL_SndBGMPlay(BGM_LEVEL_UP, 0xFFFF);
  w->bgmState = EVO_BGM_LEVEL_UP;
}
static void EvolutionDemo_PopBGM(EvolutionDemoWork *w) {
  // Returns to PLAYING from a push or from either jingle. State 42 waits for that value before it
  // fades the music out.
  if (w->bgmState != EVO_BGM_PUSHED && w->bgmState != EVO_BGM_FANFARE && w->bgmState != EVO_BGM_LEVEL_UP) return;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  QJL_SndBGMFadeIn(6);
  w->bgmState = EVO_BGM_PLAYING;
}
// The cancelled path's counterpart to PopBGM. Popping the evolution music and stopping it at once
// uncovers the field music as the next entry, which is what the pop in RestoreBGM expects.
static void EvolutionDemo_DiscardBGM(EvolutionDemoWork *w) {
  if (w->bgmState != EVO_BGM_PUSHED) return;
  QJL_SndBGMPop();
  QJL_SndBGMStopImmediate();
  w->bgmState = EVO_BGM_IDLE;
}
static void EvolutionDemo_RestoreBGM(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  // The idle test makes sure that the scene's own music has stopped and left the stack. The state
  // is not changed here, so a second call would pop again; state 43 moves on in the same step to
  // prevent that.
  if (w->bgmState != EVO_BGM_IDLE || !p->first) return;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  QJL_SndBGMFadeIn(60);
}
static BOOL EvolutionDemo_IsFanfarePlaying(const EvolutionDemoWork *w) {
  return w->bgmState == EVO_BGM_FANFARE_LOADING || w->bgmState == EVO_BGM_FANFARE;
}

// Called once a frame after Step, it moves the states that wait on the sound system: fades, loads
// and tunes that end by themselves. IDLE, PLAYING and PUSHED have no case because they wait for a
// call from the scene.
static void EvolutionDemo_UpdateBGM(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  switch (w->bgmState) {
  case EVO_BGM_FIELD_FADING:
    if (QJL_SndBGMIsFading()) break;
    // The field music is paused and pushed after its fade has ended. State 2 waits for this before
    // it goes on, so the opening music cannot start on top of an unsaved tune.
    if (p->first) {
      QJL_SndBGMSetPaused(TRUE);
      QJL_SndBGMPush();
    }
    w->bgmState = EVO_BGM_IDLE;
    break;
  case EVO_BGM_OPENING:
    if (!QJL_SndBGMIsPlaying()) w->bgmState = EVO_BGM_IDLE;
    break;
  case EVO_BGM_LOADING:
    if (QJL_SndBGMLoadStep(BGM_EVOLUTION, &w->loaderWord, FALSE)) w->bgmState = EVO_BGM_PLAYING;
    break;
  case EVO_BGM_FADING_OUT:
    if (QJL_SndBGMIsFading()) break;
    QJL_SndBGMStopImmediate();
    w->bgmState = EVO_BGM_IDLE;
    break;
  case EVO_BGM_FANFARE_LOADING:
    if (QJL_SndBGMLoadStep(BGM_FANFARE, &w->loaderWord, FALSE)) w->bgmState = EVO_BGM_FANFARE;
    break;
  case EVO_BGM_FANFARE:
  case EVO_BGM_LEVEL_UP:
    if (!QJL_SndBGMIsPlaying()) EvolutionDemo_PopBGM(w);
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- messages

static QJL_StrBuf *EvolutionDemo_FormatMessage(HeapID heap, QJL_MsgData *bank, u32 message, u32 kind0,
                                               const void *data0, u32 kind1, const void *data1) {
  // The caller owns the returned buffer and frees it. A missing bank or message gives null, which
  // Print and MenuResult both handle.
  if (!bank) return nullptr;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(bank, message);
  // With no words to insert, the loaded text is handed over as it is, without a word set or a
  // second buffer.
  if (!raw || (kind0 == EVO_WORD_NONE && kind1 == EVO_WORD_NONE)) return raw;
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(heap);
  const u32 kinds[2] = {kind0, kind1};
  const void *data[2] = {data0, data1};
  for (u32 n = 0; n < 2; n++) {
    // The position in the argument list is the word slot in the message. State 38 passes nothing
    // first and the move second, so the move's name goes to slot 1 and slot 0 stays unset.
    if (!data[n]) continue;
    switch (kinds[n]) {
    case EVO_WORD_STRING: QJL_WordSetSetStrbuf(set, n, (const QJL_StrBuf *)data[n], 0, TRUE); break;
    case EVO_WORD_SPECIES: setPartyVoskelSpeciesNameToStrbuf(set, n, (PartyVsk *)data[n]); break;
    case EVO_WORD_NICKNAME: loadVoskelNicknameToStrbuf(set, n, (PartyVsk *)data[n]); break;
    case EVO_WORD_MOVE: loadMoveNameToStrbuf(set, n, *(const u16 *)data[n]); break;
    default: break;
    }
  }
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, heap);
  QJL_WordSetFormatStrbuf(set, out, raw);
  QJL_StrBufFree(raw);
  QJL_WordSetSystemFree(set);
  return out;
}

// State 33 gives this to the print stream along with the forget message. Event 3 starts a sound,
// and event 5 answers 1 for as long as any sound player is active.
u32 EvolutionDemo_OnPrintEvent(u32 event) {
  switch (event) {
  case 3: QJL_SndSEPlay(SE_PRINT_EVENT); return 0;
  case 5: return QJL_SndPlayerIsActiveAny() ? 1 : 0;
  default: return 0;
  }
}

static void EvolutionDemo_ClearWindow(EvolutionDemoWork *w, u8 colour) {
  if (w->window) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->window), colour);
    BmpWin_FlushChar(w->window);
    QJL_BGSysLoadScr(LAYER_MSG);
  }
  // The stream was created on this text and window, so it is deleted before the text is freed.
  // Clearing both pointers lets FreeMsg run later without freeing them twice.
  if (w->printer) PrintStream_Delete(w->printer), w->printer = nullptr;
  if (w->text) QJL_StrBufFree(w->text), w->text = nullptr;
}

static void EvolutionDemo_Print(EvolutionDemoWork *w, QJL_MsgData *bank, u32 message, PrintStreamCallback callback,
                                u32 kind0, const void *data0, u32 kind1, const void *data1) {
  // The last message's stream and text go first, since the work holds just one of each. The words
  // are formatted into the new buffer straight away, so offeredMove may change afterwards without
  // altering a message on show.
  EvolutionDemo_ClearWindow(w, BACK_COLOUR);
  w->text = EvolutionDemo_FormatMessage(GfxHeap(w), bank, message, kind0, data0, kind1, data1);
  if (!w->text || !w->window || !w->font) return;
  w->printer = PrintStream_CreateWithCallback(w->window, 0, 0, w->text, w->font, TextSpeed_GetCurrentWait(),
                                              w->textTasks, 2, GfxHeap(w), BACK_COLOUR, callback);
}

// A touch is remembered in usingTouch, which later tells the party list whether to start with the
// key cursor. A key press is tested first and leaves the flag as it was.
static BOOL AnyNewPress(EvolutionDemoWork *w) {
  const BOOL key = (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0;
  if (key) return TRUE;
  if (QJL_HIDIsTouchPressed()) {
    w->usingTouch = 1;
    return TRUE;
  }
  return FALSE;
}

static BOOL EvolutionDemo_IsPrintDone(EvolutionDemoWork *w) {
  // A message that could not be made is done at once: the scene goes on.
  if (!w->printer) return TRUE;
  switch (PrintStream_GetState(w->printer)) {
  case STREAM_PRINTING:
    // Holding a key or the screen is enough to hurry the text, while turning a page below needs a
    // new press. A button held down thus speeds up one page without running through the next.
    if ((GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) != 0) {
      PrintStream_SkipWait(w->printer, 0);
    } else if (QJL_HIDIsTouchHeld()) {
      PrintStream_SkipWait(w->printer, 0);
      w->usingTouch = 1;
    }
    return FALSE;
  case STREAM_WAITING:
    if (AnyNewPress(w)) {
      QJL_SndSEPlay(SE_PAGE);
      PrintStream_Continue(w->printer);
    }
    // False is returned even on the frame that turns the page. Callers test this before
    // WaitButton, so one press cannot both turn the page and dismiss the message.
    return FALSE;
  default: return TRUE;
  }
}

static BOOL EvolutionDemo_WaitButton(EvolutionDemoWork *w) { return AnyNewPress(w); }

static void EvolutionDemo_ShowWindow(EvolutionDemoParam *, EvolutionDemoWork *w, BOOL show) {
  if (!show) {
    // Hiding is just a request that the vertical blank callback carries out. Showing draws the
    // frame and an empty window below but leaves the layer off; the next state sets request 1 to
    // switch it on.
    w->windowRequest = 2;
    return;
  }
  if (!w->window) return;
  BmpWin_DrawFrameEndOfHeap(w->window, BMPWIN_FRAME_QUEUE, w->frameChars, FRAME_PALETTE);
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), BACK_COLOUR);
  BmpWin_FlushChar(w->window);
  BmpWin_FlushMap(w->window);
  QJL_BGSysLoadScr(LAYER_MSG);
}

static void EvolutionDemo_UpdateMsg(EvolutionDemoWork *w) {
  if (w->textTasks) QJL_TCBExMgrUpdate(w->textTasks);
}

static void EvolutionDemo_InitMsg(EvolutionDemoParam *, EvolutionDemoWork *w) {
  const HeapID heap = GfxHeap(w);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, WINDOW_PALETTE_FILE, 0, 32, 32, heap);
  w->blankWindow = BmpWin_CreateDynamic(LAYER_MSG, 0, 0, 1, 1, WINDOW_PALETTE, 0);
  if (w->blankWindow) QJL_BitmapFill(BmpWin_GetBitmap(w->blankWindow), 0);
  // The window covers columns 1 to 30 and rows 19 to 22, which leaves one tile on each side for
  // the frame on a screen of 32 by 24 tiles.
  w->window = BmpWin_CreateDynamic(LAYER_MSG, 1, 19, 30, 4, WINDOW_PALETTE, 1);
  if (w->window) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->window), 0);
    BmpWin_FlushChar(w->window);
    BmpWin_FlushMap(w->window);
    QJL_BGSysLoadScr(LAYER_MSG);
  }
  w->frameChars = LoadCursorImageEndOfHeap(LAYER_MSG, FRAME_PALETTE, 0, heap);
  w->bank364 = QJL_MsgSysLoadData(0, MSG_ARC, BANK_SCENE, heap);
  w->bank401 = QJL_MsgSysLoadData(0, MSG_ARC, BANK_MOVES, heap);
  w->textTasks = QJL_TCBExMgrCreate(heap, heap, 1, 0);
  // Three values packed five bits apart: 1024 + 64 + 15 gives 1103. The lowest one is the same 15
  // that fills the window as BACK_COLOUR.
  w->textColour = (u16)(1 << 10 | 2 << 5 | 15);
  w->printer = nullptr;
  w->text = nullptr;
  w->keyCursor = KeyCursor_Create(15, TRUE, TRUE, heap);
  w->windowRequest = 0;
  QJL_BGSysSetBGEnabled(LAYER_MSG, FALSE);
  // A rebuild after the status screen comes through here too. With the layer off and this flag
  // clear, the next ShowWindow draws the window again instead of taking it as already open.
  w->windowShown = 0;
}

static void EvolutionDemo_FreeMsg(EvolutionDemoWork *w) {
  if (w->keyCursor) KeyCursor_Free(w->keyCursor), w->keyCursor = nullptr;
  // The stream goes before the task manager and the text it was created with, and the manager's
  // tasks are freed before the manager itself.
  if (w->printer) PrintStream_Delete(w->printer), w->printer = nullptr;
  if (w->textTasks) QJL_TCBExMgrFreeTasks(w->textTasks), QJL_TCBExMgrFree(w->textTasks), w->textTasks = nullptr;
  if (w->text) QJL_StrBufFree(w->text), w->text = nullptr;
  if (w->bank364) QJL_MsgDataFree(w->bank364), w->bank364 = nullptr;
  if (w->bank401) QJL_MsgDataFree(w->bank401), w->bank401 = nullptr;
  FreeCursorImageEndOfHeap(LAYER_MSG, w->frameChars);
  w->frameChars = 0;
  if (w->window) BmpWin_Free(w->window), w->window = nullptr;
  if (w->blankWindow) BmpWin_Free(w->blankWindow), w->blankWindow = nullptr;
}

// ---------------------------------------------------------------- menu

static void CreateMenu(EvolutionDemoWork *w, HeapID heap) {
  w->menuBank = QJL_MsgSysLoadData(0, MSG_ARC, BANK_MENU, heap);
  w->menu = TwoChoiceMenu_Create(heap, 5, 0, 1, 0, w->graphic ? EvolutionDemoGraphic_GetClActUnit(w->graphic) : nullptr,
                                 w->font, w->printQueue);
  // The old pointers are dropped without being freed, so FreeMenu must have run before a menu is
  // made again. StartPartyList and FreeGraphics both see to that.
  w->choices[0] = w->choices[1] = nullptr;
}
static void EvolutionDemo_InitMenu(EvolutionDemoParam *, EvolutionDemoWork *w) { CreateMenu(w, GfxHeap(w)); }

static void EvolutionDemo_FreeMenu(EvolutionDemoWork *w) {
  if (w->menu) TwoChoiceMenu_Free(w->menu), w->menu = nullptr;
  for (QJL_StrBuf *&c : w->choices)
    if (c) QJL_StrBufFree(c), c = nullptr;
  if (w->menuBank) QJL_MsgDataFree(w->menuBank), w->menuBank = nullptr;
}

static void EvolutionDemo_SetMenuChoices(EvolutionDemoWork *w, u32 message0, u32 kind0, const void *data0,
                                         u32 message1, u32 kind1, const void *data1) {
  // The choices go to the heap the menu was made in. That is the graphics heap at first, but the
  // scene heap once EndPartyList has made the menu again.
  const HeapID heap = w->menu ? (HeapID)w->menu->heapId : GfxHeap(w);
  for (QJL_StrBuf *&c : w->choices)
    if (c) QJL_StrBufFree(c), c = nullptr;
  w->choices[0] = EvolutionDemo_FormatMessage(heap, w->menuBank, message0, kind0, data0, EVO_WORD_NONE, nullptr);
  w->choices[1] = EvolutionDemo_FormatMessage(heap, w->menuBank, message1, kind1, data1, EVO_WORD_NONE, nullptr);
}

static void OpenMenu(EvolutionDemoWork *w) {
  if (w->menu && w->choices[0] && w->choices[1]) TwoChoiceMenu_Open(w->menu, w->choices[0], w->choices[1]);
}

// The menu's answer; a menu that could not be made answers its second choice.
static s32 MenuResult(EvolutionDemoWork *w) {
  if (!w->menu || !w->choices[0] || !w->choices[1]) return TWOCHOICE_LOWER;
  return TwoChoiceMenu_GetResult(w->menu);
}

// ---------------------------------------------------------------- background and opening sprites

static void EvolutionDemo_InitBG(EvolutionDemoParam *, EvolutionDemoWork *w) {
  const HeapID heap = GfxHeap(w);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_ARC, heap);
  // If the archive cannot be opened, the picture is left out and the rest of the set-up carries
  // on.
  if (!arc) return;
  QJL_G2DIOLoadArcVCLRDefault(arc, 3, 0, 0, 32, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 5, LAYER_PICTURE, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 4, LAYER_PICTURE, 0, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
  QJL_BGSysLoadScr(LAYER_PICTURE);
}
static void EvolutionDemo_FreeBG(EvolutionDemoParam *, EvolutionDemoWork *) {}

static void EvolutionDemo_FreeActors(EvolutionDemoWork *w) {
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  // An index of -1 means that the resource was not loaded. The sprites are deleted before the
  // cells, characters and palette they use, and resetting the indices keeps a second call from
  // freeing anything again.
  if (w->actorCells >= 0) ClActSys_FreeCellAnims((u32)w->actorCells);
  if (w->actorChars >= 0) ClActSys_FreeChars((u32)w->actorChars);
  if (w->actorPltt >= 0) ClActSys_FreePltt((u32)w->actorPltt);
  w->actorCells = w->actorChars = w->actorPltt = -1;
  w->actorsExist = 0;
}

static void EvolutionDemo_InitActors(EvolutionDemoParam *, EvolutionDemoWork *w) {
  const HeapID heap = GfxHeap(w);
  w->actorCells = w->actorChars = w->actorPltt = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_ARC, heap);
  if (arc) {
    w->actorPltt = ClActSys_LoadPlttRange(arc, 3, CLACT_VRAM_MAIN, 0, 0, 1, heap);
    w->actorChars = ClActSys_LoadChars(arc, 2, FALSE, CLACT_VRAM_MAIN, heap);
    w->actorCells = ClActSys_LoadCellAnims(arc, 1, 0, heap);
    QJL_ArcToolFree(arc);
  }
  ClActUnit *unit = w->graphic ? EvolutionDemoGraphic_GetClActUnit(w->graphic) : nullptr;
  // Sprites are made when all three resources have loaded and there is a unit to hold them.
  // Otherwise the pointers stay null and AreActorsDone treats the opening as finished.
  if (unit && w->actorPltt >= 0 && w->actorChars >= 0 && w->actorCells >= 0) {
    for (u32 n = 0; n < EVO_OPENING_ACTORS; n++) {
      w->actors[n] = ClActor_Create(unit, (u16)w->actorChars, (u16)w->actorPltt, (u16)w->actorCells,
                                    &sActorSetups[n], 0, heap);
      // Each sprite is held still under the opening fade until StartActors rewinds it and sets it
      // going.
      if (w->actors[n]) ClActor_SetAutoAnim(w->actors[n], FALSE);
    }
  }
  // Set even when loading failed in part, so that FreeActors still releases whatever did load.
  w->actorsExist = 1;
}

static void EvolutionDemo_StartActors(EvolutionDemoWork *w) {
  for (ClActor *a : w->actors)
    if (a) ClActor_SetAnimFrame(a, 0), ClActor_SetAutoAnim(a, TRUE);
}

static BOOL EvolutionDemo_AreActorsDone(EvolutionDemoWork *w) {
  if (!w->actorsExist) return TRUE;
  for (ClActor *a : w->actors)
    if (a && ClActor_IsAnimActive(a)) return FALSE;
  // The first call that finds no sprite animating also frees them all. Later calls return at the
  // top because actorsExist is then clear.
  EvolutionDemo_FreeActors(w);
  return TRUE;
}

// ---------------------------------------------------------------- graphics

static void EvolutionDemo_VBlank(QJL_TCB *, void *work) {
  EvolutionDemoWork *w = (EvolutionDemoWork *)work;
  // The layer is switched in the vertical blank so that it does not appear or vanish partway down
  // a frame. A request is cleared once served, and windowShown records the result for ShowWindow.
  if (w->windowRequest == 1) {
    QJL_BGSysSetBGEnabled(LAYER_MSG, TRUE);
    w->windowShown = 1;
    w->windowRequest = 0;
  } else if (w->windowRequest == 2) {
    QJL_BGSysSetBGEnabled(LAYER_MSG, FALSE);
    w->windowShown = 0;
    w->windowRequest = 0;
  }
  // The palette fade exists just while the party list is up. EndPartyList clears the pointer,
  // which stops the transfer.
  if (w->plistFade) PaletteFade_Transfer(w->plistFade);
}

// Runs at the start with state 0 and again after the status screen with state 26. The state
// decides whether the opening sprites are made and whether the view and effect begin as already
// evolved. The font, the print queue and the graphic come first because the menu is built from
// them.
static void EvolutionDemo_InitGraphics(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  QJL_HeapCreateChild(PARENT_HEAP, EVO_GRAPHICS_HEAP, GRAPHICS_HEAP_SIZE);
  w->graphicsHeapId = EVO_GRAPHICS_HEAP;
  const HeapID heap = GfxHeap(w);
  QJL_OvlLoad(OVL_GRAPHICS);
  for (u32 layer = 0; layer < 8; layer++) QJL_BGSysSetBGEnabled(layer, FALSE);
  w->graphic = EvolutionDemoGraphic_Create(DEMO_GRAPHIC_LAYOUT_MAIN_UP, heap);
  if (w->graphic) EvolutionDemoGraphic_InitSubBG(w->graphic);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  EvolutionDemo_InitMsg(p, w);
  w->menu = nullptr;
  EvolutionDemo_InitMenu(p, w);
  EvolutionDemo_InitBG(p, w);
  w->actorsExist = 0;
  w->actorCells = w->actorChars = w->actorPltt = -1;
  if (w->state == 0) EvolutionDemo_InitActors(p, w);
  // A lower number lies in front: messages at 0 cover the picture at 1, which covers the 3D layer
  // at 2.
  QJL_BGSysSetBGPriority(LAYER_3D, 2);
  QJL_BGSysSetBGPriority(LAYER_PICTURE, 1);
  QJL_BGSysSetBGPriority(LAYER_MSG, 0);
  QJL_BGSysSetBGPriority(LAYER_SUB, 2);
  QJL_BGSysSetBGEnabled(LAYER_3D, TRUE);
  QJL_BGSysSetBGEnabled(LAYER_PICTURE, TRUE);
  QJL_BGSysSetBGEnabled(LAYER_SUB, TRUE);
  QJL_BGSysResetStdPalette(LAYER_3D, 0);
  QJL_BGSysResetStdPalette(LAYER_SUB, 0);
  // An evolution by an item cannot be stopped.
  if (w->state == 0 && (p->method == COND_ITEM || p->method == COND_ITEM_MALE || p->method == COND_ITEM_FEMALE))
    p->second = 0;
  const BOOL evolved = w->state != 0;
  w->view = EvolutionDemoView_Create(heap, evolved, w->creature, p->species);
  w->effect = EvolutionDemoEffect_Create(heap, evolved);
  // Translucent 3D polygons blend with what lies behind them.
  G2_SetBlendAlpha(PLANE_BG0, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ | 32, 0, 0);
}

static void EvolutionDemo_FreeGraphics(EvolutionDemoParam *, EvolutionDemoWork *w) {
  // Teardown runs roughly in reverse of InitGraphics. The sprites and the menu go before the
  // graphic whose sprite unit they use, and the heap goes last, after everything allocated in it.
  if (w->effect) EvolutionDemoEffect_Free(w->effect), w->effect = nullptr;
  if (w->view) EvolutionDemoView_Free(w->view), w->view = nullptr;
  if (w->actorsExist) EvolutionDemo_FreeActors(w);
  EvolutionDemo_FreeBG(nullptr, w);
  EvolutionDemo_FreeMenu(w);
  EvolutionDemo_FreeMsg(w);
  if (w->printQueue) PrintQueue_Clear(w->printQueue), PrintQueue_Free(w->printQueue), w->printQueue = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
  if (w->graphic) {
    EvolutionDemoGraphic_FreeSubBG(w->graphic);
    EvolutionDemoGraphic_Free(w->graphic);
    w->graphic = nullptr;
  }
  QJL_OvlUnload(OVL_GRAPHICS);
  if (w->graphicsHeapId) QJL_HeapDelete(EVO_GRAPHICS_HEAP);
  // Zero tells EvolutionDemo_Exit that the graphics are already gone, as they are while the status
  // screen runs.
  w->graphicsHeapId = 0;
}

// ---------------------------------------------------------------- the save's changes

void EvolutionDemo_RemoveHeldItem(EvolutionDemoParam *, EvolutionDemoWork *w) { SetP(w->creature, P_HELD_ITEM, 0); }

void EvolutionDemo_MakePemevoflan(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  // The extra creature needs a free place in the party and one EXTRA_ITEM in the bag. If either is
  // missing, nothing is changed and the scene goes on to the move lessons.
  if ((s32)VoskParty_GetVskCount(p->party) >= VoskParty_GetCapacity(p->party)) return;
  BagSaveData *bag = GameData_GetBag(p->gameData);
  if (!bag || !BagSave_CheckAmount(bag, EXTRA_ITEM, 1)) return;
  const HeapID heap = SceneHeap(w);
  PartyVsk *copy = (PartyVsk *)QJL_HeapAlloc(heap, sizeof(PartyVsk), TRUE);
  std::memset(copy, 0, sizeof(PartyVsk));
  // Commit has already run, so the copy starts from the evolved creature. Its species is changed
  // next, and then the values that should not carry over are cleared or replaced.
  copyPartyVsk(w->creature, copy);
  setChangedVskSpecies(copy, EXTRA_SPECIES);
  // The item that will be taken from the bag is also the one recorded as the copy's ball.
  SetP(copy, P_BALL, EXTRA_ITEM);
  SetP(copy, P_HELD_ITEM, 0);
  SetP(copy, P_MARKINGS, 0);
  for (u32 r = 25; r <= 53; r++) SetP(copy, r, 0);
  for (u32 r = 77; r <= 108; r++) SetP(copy, r, 0);
  for (u32 r = 120; r <= 140; r++) SetP(copy, r, 0);
  if (QJL_MsgData *names = QJL_MsgSysLoadData(0, MSG_ARC, BANK_SPECIES, heap)) {
    // The species is read back from the copy after the change, so the name loaded is that of the
    // new species. It replaces the nickname copied from the original.
    const u32 species = VoskParty_GetParam(copy, P_SPECIES, nullptr);
    if (QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(names, species)) {
      VoskParty_SetParam(copy, P_NICKNAME, name);
      QJL_StrBufFree(name);
    }
    QJL_MsgDataFree(names);
  }
  SetP(copy, P_CONDITION, 0);
  // A newly created mail overwrites whatever mail the original carried.
  if (MailData *mail = CreateMailData(heap)) {
    VoskParty_SetParam(copy, P_MAIL, mail);
    QJL_HeapFree(mail);
  }
  SetP(copy, P_159, 0);
  SetP(copy, P_179, 0);
  VoskParty_AddVsk(p->party, copy);
  BagSave_SubItem(bag, EXTRA_ITEM, 1);
  VoskZuvSave *index = GameData_GetVoskzuv(p->gameData);
  VoskZuv_RegistVsk(index, VoskParty_GetBoxVsk(copy));
  addVskToZuv(index, VoskParty_GetBoxVsk(copy));
  // The copy is a scratch buffer in the scene heap. It is freed after the party and the index have
  // both been given it.
  QJL_HeapFree(copy);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(p->gameData);
  RecordAddOne(records, RECORD_EVOLUTIONS);
  RecordAddOne(records, RECORD_EVOLUTIONS_TOO);
}

// ---------------------------------------------------------------- process

int EvolutionDemo_Init(QJL_Proc *proc, int *, void *param, void *) {
  EvolutionDemoParam *p = (EvolutionDemoParam *)param;
  QJL_HeapCreateChild(PARENT_HEAP, EVO_SCENE_HEAP, SCENE_HEAP_SIZE);
  EvolutionDemoWork *w = (EvolutionDemoWork *)QJL_ProcInitSubsystem(proc, sizeof(EvolutionDemoWork), EVO_SCENE_HEAP);
  // Exit tests each pointer and the graphics heap id before freeing, so the zeroed work lets it
  // clean up even when the refusal below returns before anything is created.
  std::memset(w, 0, sizeof *w);
  w->heapId = EVO_SCENE_HEAP;
  // A target that is no species would be written into the party and the
  // index: the scene ends as cancelled before it touches anything.
  if (p->species == 0 || p->species > VOSKZUV_SPECIES_MAX) {
    std::fprintf(stderr, "qzport: evolution into species %u refused\n", (unsigned)p->species);
    w->cancelled = 1;
    w->state = EVO_STATE_END;
    return 1;
  }
  w->state = 0;
  w->counter = OPENING_WAIT;
  w->bgmState = EVO_BGM_IDLE;
  w->creature = VoskParty_GetVsk(p->party, p->slot);
  // The name is saved before the change, because the message in state 11 and the beacon in Commit
  // both need it after the species has been replaced.
  w->oldNickname = QJL_StrBufCreate(TEXT_CHARS, EVO_SCENE_HEAP);
  if (w->creature) VoskParty_GetParam(w->creature, P_NICKNAME, w->oldNickname);
  w->cancelled = 0;
  w->status = (VStatusParam *)QJL_HeapAlloc(EVO_SCENE_HEAP, sizeof(VStatusParam), TRUE);
  std::memset(w->status, 0, sizeof(VStatusParam));
  // Start and end are both 16, which holds the screen faded out until state 0 fades it from 16 to
  // 0.
  QJL_FadeSet(3, 16, 16, -16);
  EvolutionDemo_InitBGM(p, w);
  w->vblank = QJL_VBlankTCBAdd(EvolutionDemo_VBlank, w, 1);
  w->counting = w->returnSoundPlayed = w->reversingSeen = w->startSoundPlayed = 0;
  w->procMgr = CreateGameProcManager(EVO_SCENE_HEAP);
  EvolutionDemo_InitGraphics(p, w);
  QJL_NetSetIconScreen(0, EVO_SCENE_HEAP);
  return 1;
}

// Shows the window, or goes straight to `printing` when it is shown already.
static u32 ShowWindow(EvolutionDemoParam *p, EvolutionDemoWork *w, u32 request, u32 printing) {
  if (w->windowShown) return printing;
  // Drawing and switching on are spread over two steps: this step draws and returns the request
  // state, which sets windowRequest on the next frame and leads on to printing.
  EvolutionDemo_ShowWindow(p, w, TRUE);
  return request;
}

static u16 MoveIn(PartyVsk *c, u32 slot) { return (u16)VoskParty_GetParam(c, P_MOVE1 + slot, nullptr); }

static void Evolving(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  // The end is tested first, so nothing below runs on a finished view. A cancelled change goes to
  // state 13 and bypasses Commit, which leaves the creature and the index as they were.
  if (EvolutionDemoView_IsDone(w->view)) {
    w->state = w->cancelled ? 13 : 9;
    return;
  }
  if (EvolutionDemoView_HavePiecesStarted(w->view)) EvolutionDemo_PlayTrade(w);
  // The push waits for PLAYING, so a request that comes while the music is still loading does
  // nothing on that frame.
  if (EvolutionDemoView_ShouldPushBGM(w->view)) EvolutionDemo_PushBGM(w);
  if (EvolutionDemoView_HavePiecesReturned(w->view)) {
    EvolutionDemoEffect_Start3D(w->effect);
    if (!w->returnSoundPlayed) {
      QJL_SndSEPlay(SE_RETURN);
      w->returnSoundPlayed = 1;
      // The sound timeline stops here and resumes from the same count when the 3D effect starts to
      // reverse. After a cancel it does not resume, so the later pulses are not heard.
      w->counting = 0;
    }
  }
  if (EvolutionDemoEffect_Is3DHeld(w->effect)) EvolutionDemoView_Reveal(w->view);
  if (EvolutionDemoEffect_Is3DReversing(w->effect)) {
    EvolutionDemoView_FadeIn(w->view);
    if (!w->reversingSeen) {
      w->reversingSeen = 1;
      if (!w->cancelled) w->counting = 1;
    }
  }
  if (w->counting) {
    // The spin sound is due at count 90 but waits for the evolution music to be playing. The count
    // goes on meanwhile, so a late spin does not push back the pulses. These come 55 counts apart
    // from 530 to 695, with the last sound at 740; the count grows by one at a time, so each
    // equality is met once.
    if (w->startSoundPlayed || w->counter < 90) {
      if (w->counter == 530 || w->counter == 585 || w->counter == 640 || w->counter == 695) QJL_SndSEPlay(SE_PULSE);
      if (w->counter == 740) QJL_SndSEPlay(SE_LAST);
    } else if (w->bgmState == EVO_BGM_PLAYING) {
      QJL_SndSEPlay(SE_SPIN);
      w->startSoundPlayed = 1;
    }
    w->counter++;
  }
  // B counts only between the end of the music's load and its push, and only once. The call to the
  // view stands last because it carries out the cancel, so it must not run unless all the other
  // tests have passed.
  if (p->second && w->bgmState == EVO_BGM_PLAYING && !w->cancelled && (pressed & KEY_B) &&
      EvolutionDemoView_Cancel(w->view)) {
    w->cancelled = 1;
    w->usingTouch = 0;
    EvolutionDemoEffect_Cancel(w->effect);
  }
}

// The single point where the evolved species is written. The change comes first, so the index
// entries are made from the creature in its new form.
static void Commit(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  setChangedVskSpecies(w->creature, p->species);
  VoskZuvSave *index = GameData_GetVoskzuv(p->gameData);
  VoskZuv_RegistVsk(index, VoskParty_GetBoxVsk(w->creature));
  addVskToZuv(index, VoskParty_GetBoxVsk(w->creature));
  GameBeaconSys_SendEvolution(p->species, w->oldNickname);
  EvolutionDemo_PlayFanfare(w);
}

static void StartStatusScreen(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  VStatusParam *s = w->status;
  // The structure is reused for each lesson, so the result and slot of an earlier visit are wiped
  // before the screen starts.
  std::memset(s, 0, sizeof *s);
  s->source = p->party;
  s->trainer = getTrainerDataBlkAddress(GameData_GetSaveControl(p->gameData));
  s->gameData = p->gameData;
  s->sourceKind = VSTATUS_SOURCE_PARTY;
  s->mode = VSTATUS_MODE_FORGET;
  s->count = (u8)VoskParty_GetVskCount(p->party);
  s->index = p->slot;
  s->startPage = 1;
  s->learnMove = w->offeredMove;
  s->fromFieldMenu = 0;
  s->exitRequest = 0;
  QJL_OvlLoad(OVL_STATUS);
  // The status screen runs under the scene's own process manager. Main updates that first and
  // holds the scene still while it reports 1.
  QueueGameProc(w->procMgr, -1, &VSTATUS_PROC_FUNCTIONS, s);
}

static void StartPartyList(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  // The list takes over from the menu and the sub background, which EndPartyList makes again. The
  // 3D view stays alive, and Main goes on updating and drawing it behind the list.
  EvolutionDemo_FreeMenu(w);
  if (w->graphic) EvolutionDemoGraphic_FreeSubBG(w->graphic);
  // The list is given a pointer to this flag. State 30 reads it back into usingTouch, so a switch
  // between touch and keys made inside the list carries over.
  w->keysInUse = w->usingTouch ? 0 : 1;
  const HeapID heap = SceneHeap(w);
  // The size is worked out for the same 8 tasks that the manager is created with, so the two
  // numbers must change together. The memory is freed after the manager.
  w->plistTaskMemory = QJL_HeapAlloc(heap, QJL_TCBMgrCalcAllocSize(8), TRUE);
  w->plistTasks = QJL_TCBMgrCreate(8, w->plistTaskMemory);
  w->plistFade = PaletteFade_Create(heap);
  PaletteFade_SetTransferAll(w->plistFade, TRUE);
  PaletteFade_AllocBuffer(w->plistFade, 1, 480, heap);
  PaletteFade_AllocBuffer(w->plistFade, 3, 480, heap);
  BPlistSetup &l = w->plist;
  std::memset(&l, 0, sizeof l);
  l.gameData = p->gameData;
  l.party = p->party;
  l.font = w->font;
  l.heap = heap;
  l.listType = 4;
  l.selectedIndex = p->slot;
  l.option = w->offeredMove;
  l.finished = 0;
  l.keyCursorFlag = &w->keysInUse;
  l.tasks = w->plistTasks;
  l.paletteFade = w->plistFade;
  l.soundFlag = 1;
  QJL_OvlLoad(OVL_PLIST_A);
  QJL_OvlLoad(OVL_PLIST_B);
  BPlistMain_Start(&l);
  QJL_FadeSet(2, 16, 0, 0);
}

static void EndPartyList(EvolutionDemoWork *w) {
  QJL_OvlUnload(OVL_PLIST_A);
  QJL_OvlUnload(OVL_PLIST_B);
  if (w->plistFade) {
    PaletteFade_FreeBuffer(w->plistFade, 1);
    PaletteFade_FreeBuffer(w->plistFade, 3);
    PaletteFade_Free(w->plistFade);
    w->plistFade = nullptr;
  }
  if (w->plistTasks) QJL_TCBMgrDelete(w->plistTasks), w->plistTasks = nullptr;
  if (w->plistTaskMemory) QJL_HeapFree(w->plistTaskMemory), w->plistTaskMemory = nullptr;
  if (w->graphic) EvolutionDemoGraphic_InitSubBG(w->graphic);
  // This menu is made in the scene heap, unlike the first one. SetMenuChoices follows the menu's
  // own heap id, so the choices land beside it.
  CreateMenu(w, SceneHeap(w));
  QJL_NetSetIconScreen(0, EVO_SCENE_HEAP);
  QJL_FadeSet(2, 16, 0, 0);
}

// One step of the scene; false when the scene has ended.
static bool Step(EvolutionDemoParam *p, EvolutionDemoWork *w) {
  PartyVsk *c = w->creature;
  // States 0 to 7 are the opening, 8 the change, 9 to 12 the result, 13 to 16 the cancelled
  // ending, 17 the effects of the method, 18 to 41 the move lessons and 42 to 44 the close. One
  // case runs per frame, and a wait is a case that leaves the state unchanged.
  switch (w->state) {
  case 0:
    if (w->counter > 0) {
      w->counter--;
      break;
    }
    QJL_FadeSet(3, 16, 0, -16);
    w->state = 1;
    break;
  case 1:
    if (QJL_FadeIsRunning()) break;
    EvolutionDemo_StartActors(w);
    w->state = 2;
    break;
  case 2:
    // The music is tested first, so the sprites are neither checked nor freed until the field
    // music has been put away.
    if (w->bgmState != EVO_BGM_FIELD_FADING && EvolutionDemo_AreActorsDone(w)) w->state = ShowWindow(p, w, 3, 4);
    break;
  case 3: w->windowRequest = 1, w->state = 4; break;
  case 4:
    EvolutionDemo_Print(w, w->bank364, 0, nullptr, EVO_WORD_NICKNAME, c, EVO_WORD_NONE, nullptr);
    w->state = 5;
    break;
  case 5:
    if (EvolutionDemo_IsPrintDone(w) && EvolutionDemo_WaitButton(w)) {
      w->windowRequest = 2;
      w->state = 6;
      EvolutionDemoView_Start(w->view);
    }
    break;
  case 6:
    if (EvolutionDemoView_IsCryDone(w->view)) EvolutionDemo_PlayBGM(w), w->state = 7;
    break;
  case 7:
    // The opening tune has to end by itself. UpdateBGM then returns the state to idle, which
    // PlayTrade needs before it can load the evolution music.
    if (w->bgmState == EVO_BGM_OPENING) break;
    w->state = 8;
    EvolutionDemoView_Evolve(w->view);
    EvolutionDemoEffect_Start(w->effect);
    QJL_SndSEPlay(SE_START);
    w->counting = 1;
    // The counter that timed the opening wait starts again here as the clock for the sounds in
    // Evolving.
    w->counter = 0;
    break;
  case 8: Evolving(p, w); break;
  case 9:
    Commit(p, w);
    w->state = ShowWindow(p, w, 10, 11);
    break;
  case 10: w->windowRequest = 1, w->state = 11; break;
  case 11:
    EvolutionDemo_Print(w, w->bank364, 2, nullptr, EVO_WORD_STRING, w->oldNickname, EVO_WORD_SPECIES, c);
    w->state = 12;
    break;
  case 12:
    // The message stays until the fanfare has loaded, played and ended, even if a button is
    // pressed earlier.
    if (EvolutionDemo_IsPrintDone(w) && !EvolutionDemo_IsFanfarePlaying(w) && EvolutionDemo_WaitButton(w)) {
      RecordBlock *records = (RecordBlock *)GameData_GetRecords(p->gameData);
      RecordAddOne(records, RECORD_EVOLUTIONS);
      RecordAddOne(records, RECORD_EVOLUTIONS_TOO);
      w->state = 17;
    }
    break;
  case 13:
    EvolutionDemo_DiscardBGM(w);
    w->state = ShowWindow(p, w, 14, 15);
    break;
  case 14: w->windowRequest = 1, w->state = 15; break;
  case 15:
    EvolutionDemo_Print(w, w->bank364, 1, nullptr, EVO_WORD_NICKNAME, c, EVO_WORD_NONE, nullptr);
    w->state = 16;
    break;
  case 16:
    if (EvolutionDemo_IsPrintDone(w) && EvolutionDemo_WaitButton(w)) w->state = 42;
    break;
  case 17:
    if (p->method == COND_TRADED_HOLDING || p->method == COND_HOLDING_DAY || p->method == COND_HOLDING_NIGHT)
      EvolutionDemo_RemoveHeldItem(p, w);
    else if (p->method == COND_EXTRA)
      EvolutionDemo_MakePemevoflan(p, w);
    // The cursor is reset once per scene and then kept through every return to state 18, so each
    // move of this level is offered in turn.
    w->learnCursor = 0;
    w->state = 18;
    break;
  case 18: {
    const u32 r = VoskParty_LearnNextLevelMove(c, &w->learnCursor, SceneHeap(w));
    if (r == LEARN_NONE) {
      w->state = 42;
    } else if (r == LEARN_KNOWN) {
      // The next frame asks again, past the known move.
    } else if (r & LEARN_FULL) {
      // With the flag removed the move number remains: 0x8021 becomes 0x21, which is move 33.
      w->offeredMove = (u16)(r & ~LEARN_FULL);
      w->state = 20;
    } else {
      w->offeredMove = (u16)r;
      EvolutionDemo_Print(w, w->bank401, 3, nullptr, EVO_WORD_NICKNAME, c, EVO_WORD_MOVE, &w->offeredMove);
      EvolutionDemo_PlayLevelUp(w);
      w->state = 19;
    }
    break;
  }
  case 19:
    if (EvolutionDemo_IsPrintDone(w) && EvolutionDemo_WaitButton(w)) w->state = 18;
    break;
  case 20:
    EvolutionDemo_Print(w, w->bank401, 4, nullptr, EVO_WORD_NICKNAME, c, EVO_WORD_MOVE, &w->offeredMove);
    w->state = 21;
    break;
  case 21:
    if (!EvolutionDemo_IsPrintDone(w)) break;
    EvolutionDemo_SetMenuChoices(w, 2, EVO_WORD_NONE, nullptr, 3, EVO_WORD_NONE, nullptr);
    OpenMenu(w);
    w->state = 22;
    break;
  case 22: {
    const s32 r = MenuResult(w);
    if (r == TWOCHOICE_PENDING) break;
    if (w->menu) TwoChoiceMenu_Close(w->menu);
    if (r == TWOCHOICE_UPPER) {
      // With first set, both screens fade and the graphics are torn down for the status screen.
      // Otherwise the party list opens over the running scene.
      if (p->first) QJL_FadeSet(3, 0, 16, 0), w->state = 23;
      else QJL_FadeSet(2, 0, 16, 0), w->state = 27;
    } else {
      w->state = 36;
    }
    break;
  }
  case 23:
    if (QJL_FadeIsRunning()) break;
    EvolutionDemo_FreeGraphics(p, w);
    w->state = 24;
    StartStatusScreen(p, w);
    break;
  // The first step after the status screen has ended lands here. The graphics do not exist in this
  // state or the next, so Main returns before it updates or draws them.
  case 24: w->state = 25; break;
  case 25:
    QJL_OvlUnload(OVL_STATUS);
    w->state = 26;
    EvolutionDemo_InitGraphics(p, w);
    QJL_NetSetIconScreen(0, EVO_SCENE_HEAP);
    QJL_FadeSet(3, 16, 0, 0);
    break;
  case 26:
    if (QJL_FadeIsRunning()) break;
    // Leaving without choosing, or choosing a slot past the fourth, leads to the question about
    // giving up the move.
    if (w->status->result != VSTATUS_RESULT_CHOSEN || w->status->forgetSlot >= FORGET_NONE) {
      w->state = 36;
    } else {
      w->forgetSlot = w->status->forgetSlot;
      w->forgottenMove = MoveIn(c, w->forgetSlot);
      w->state = 31;
    }
    break;
  case 27:
    if (QJL_FadeIsRunning()) break;
    w->state = 28;
    StartPartyList(p, w);
    break;
  case 28:
    if (w->plistTasks) QJL_TCBMgrUpdate(w->plistTasks);
    if (w->plist.finished) QJL_FadeSet(2, 0, 16, 0), w->state = 29;
    break;
  case 29:
    if (QJL_FadeIsRunning()) break;
    // Moving to 30 before the clean-up is just order of writing; what counts is that the list's
    // fade has ended, because its overlays are unloaded in this step.
    w->state = 30;
    EndPartyList(w);
    break;
  case 30:
    if (QJL_FadeIsRunning()) break;
    w->forgetSlot = w->plist.selectedMoveSlot;
    if (w->forgetSlot >= FORGET_NONE) {
      w->state = 36;
    } else {
      // The old move is read now because state 34 overwrites its slot, and the message in state 33
      // needs its name.
      w->forgottenMove = MoveIn(c, w->forgetSlot);
      w->state = 31;
    }
    w->usingTouch = w->keysInUse ? 0 : 1;
    break;
  case 31: w->state = ShowWindow(p, w, 32, 33); break;
  case 32: w->windowRequest = 1, w->state = 33; break;
  case 33:
    EvolutionDemo_Print(w, w->bank401, 5, EvolutionDemo_OnPrintEvent, EVO_WORD_NICKNAME, c, EVO_WORD_MOVE,
                        &w->forgottenMove);
    w->state = 34;
    break;
  case 34:
    if (!EvolutionDemo_IsPrintDone(w)) break;
    // The slot is written after the forget message has finished and before the learnt message
    // appears. The count of moves does not change.
    VoskParty_SetMove(c, w->offeredMove, w->forgetSlot);
    EvolutionDemo_Print(w, w->bank401, 6, nullptr, EVO_WORD_NICKNAME, c, EVO_WORD_MOVE, &w->offeredMove);
    EvolutionDemo_PlayLevelUp(w);
    w->state = 35;
    break;
  case 35:
    // No button is awaited here, so the next lesson or the close follows as soon as the text is
    // done.
    if (EvolutionDemo_IsPrintDone(w)) w->state = 18;
    break;
  case 36: w->state = ShowWindow(p, w, 37, 38); break;
  case 37: w->windowRequest = 1, w->state = 38; break;
  case 38:
    EvolutionDemo_Print(w, w->bank401, 7, nullptr, EVO_WORD_NONE, nullptr, EVO_WORD_MOVE, &w->offeredMove);
    w->state = 39;
    break;
  case 39:
    if (!EvolutionDemo_IsPrintDone(w)) break;
    EvolutionDemo_SetMenuChoices(w, 4, EVO_WORD_MOVE, &w->offeredMove, 5, EVO_WORD_MOVE, &w->offeredMove);
    OpenMenu(w);
    w->state = 40;
    break;
  case 40: {
    const s32 r = MenuResult(w);
    if (r == TWOCHOICE_PENDING) break;
    if (w->menu) TwoChoiceMenu_Close(w->menu);
    if (r == TWOCHOICE_UPPER) {
      EvolutionDemo_Print(w, w->bank401, 8, nullptr, EVO_WORD_NICKNAME, c, EVO_WORD_MOVE, &w->offeredMove);
      w->state = 41;
    } else {
      // Refusing to give up returns to the first question with the same offeredMove, so the two
      // questions can alternate until one is accepted.
      w->state = 20;
    }
    break;
  }
  case 41:
    if (EvolutionDemo_IsPrintDone(w)) w->state = 18;
    break;
  case 42:
    if (!w->cancelled) {
      // A level-up jingle may still be playing, so the close waits until UpdateBGM has popped back
      // to the evolution music. A cancelled scene has already dropped that music in state 13 and
      // does not wait.
      if (w->bgmState != EVO_BGM_PLAYING) break;
      EvolutionDemo_FadeOutBGM(w);
    }
    QJL_FadeSet(3, 0, 16, 2);
    w->state = 43;
    break;
  case 43:
    // The field music is brought back once the evolution music has faded and stopped, while the
    // screen may still be fading out.
    if (w->bgmState != EVO_BGM_FADING_OUT) EvolutionDemo_RestoreBGM(p, w), w->state = 44;
    break;
  case 44:
    if (QJL_FadeIsRunning()) break;
    w->state = EVO_STATE_END;
    return false;
  default: return false;
  }
  return true;
}

int EvolutionDemo_Main(QJL_Proc *, int *, void *param, void *work) {
  EvolutionDemoParam *p = (EvolutionDemoParam *)param;
  EvolutionDemoWork *w = (EvolutionDemoWork *)work;
  if (w->state == EVO_STATE_END) return 1;
  // As long as a queued process is running, nothing else in the scene moves, its music states
  // included.
  if (QJL_ProcMgrUpdate(w->procMgr) == 1) return 0;
  if (w->state != 24 && w->state != 25 && w->printer && w->keyCursor && w->window)
    KeyCursor_Update(w->keyCursor, w->printer, w->window);
  if (!Step(p, w)) return 1;
  EvolutionDemo_UpdateBGM(p, w);
  // Tested after Step, because state 23 may have freed the view and effect in this very call. The
  // step in state 25 rebuilds them and sets 26, so drawing resumes on that same frame.
  if (w->state == 24 || w->state == 25) return 0;
  if (w->menu) TwoChoiceMenu_Main(w->menu);
  EvolutionDemo_UpdateMsg(w);
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  EvolutionDemoView_Update(w->view);
  EvolutionDemoEffect_Update(w->effect);
  if (w->graphic) {
    EvolutionDemoGraphic_Update(w->graphic);
    EvolutionDemoGraphic_Begin3D(w->graphic);
  }
  EvolutionDemoEffect_Draw(w->effect);
  EvolutionDemoView_Draw(w->view);
  if (w->graphic) EvolutionDemoGraphic_End3D(w->graphic);
  return 0;
}

int EvolutionDemo_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  EvolutionDemoParam *p = (EvolutionDemoParam *)param;
  EvolutionDemoWork *w = (EvolutionDemoWork *)work;
  if (w->graphicsHeapId) EvolutionDemo_FreeGraphics(p, w);
  if (w->procMgr) FreeGameProcManager(w->procMgr), w->procMgr = nullptr;
  if (w->vblank) QJL_TCBRemove(w->vblank), w->vblank = nullptr;
  EvolutionDemo_FreeBGM(p, w);
  if (w->status) QJL_HeapFree(w->status), w->status = nullptr;
  if (w->oldNickname) QJL_StrBufFree(w->oldNickname), w->oldNickname = nullptr;
  // The work was allocated from the scene heap, so the pointers in it are dealt with before this
  // release, and the heap itself is deleted last.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(EVO_SCENE_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS = {EvolutionDemo_Init, EvolutionDemo_Main,
                                                            EvolutionDemo_Exit};

} // namespace QZ_NS
