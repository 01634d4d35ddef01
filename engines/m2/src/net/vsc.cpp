// The companion-world forest's catch-return scene. The battle scene is
// set up around the creature, a message window fades over it by alpha
// blending, and the player leaves or throws a ball picked in the bag.
#include "m2/vsc.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/b_bag.h"
#include "m2/bag_save.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_gauge.h"
#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g3d_sys.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/print_stream.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Passed to both QJL_BGSysSetVRAMBanks and ClActSys_Create, so the two systems work from one bank
// layout.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "vsc_sVRAMConfig", sVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "vsc_sLCDConfig", sLCDConfig, "s32*4")
QZ_MACHDATA static ClActSysSetup sClActSysSetup;
QZ_ASSET(QZ_GAME_CODE, "vsc_sClActSysSetup", sClActSysSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static VscMsgBGSetup sMsgBGSetup;
QZ_ASSET(QZ_GAME_CODE, "vsc_sMsgBGSetup", sMsgBGSetup, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32,u8*8")
// The two-button choice: key stops, touch rectangles (with the end
// marker), flags and flash rows.
QZ_MACHDATA static BtlvInputKeyRow sKeyStops[2];
QZ_ASSET(QZ_GAME_CODE, "vsc_sKeyStops", sKeyStops, "s8")
QZ_MACHDATA static u8 sButtonRects[3][4];
QZ_ASSET(QZ_GAME_CODE, "vsc_sButtonRects", sButtonRects, "u8")
QZ_MACHDATA static u32 sButtonFlags[2];
QZ_ASSET(QZ_GAME_CODE, "vsc_sButtonFlags", sButtonFlags, "u32")
QZ_MACHDATA static s32 sButtonFlashRows[2];
QZ_ASSET(QZ_GAME_CODE, "vsc_sButtonFlashRows", sButtonFlashRows, "s32")
QZ_MACHDATA static BtlvInputButtonSet sButtonSet = {sButtonRects[0], sButtonFlags, sButtonFlashRows};

QZ_MACHDATA PROC_FUNCTIONS VSC_PROC_FUNCTIONS = {Vsc_ProcInit, Vsc_ProcMain, Vsc_ProcExit};

namespace {

enum : u32 {
  TASKS = 64,
  TASK_WORK = 128,
  SCREEN_FADE_MODE = 3,
  SCREEN_FADE_MODE_FROM_WHITE = 12,
  SCREEN_FADE_SPEED = 2,
  MUSIC_FADE_FRAMES = 8,
  ALL_TRACKS = 0xFFFF,
  MAIN_OBJ_PLANE = 16,
  GAUGE_POS = 1,
  BALL_SHAKES = 4,
  // Fraction bits of the fade's ev1 and ev2. A value of 1.5 is held as 6144, and 6144 >> 12 gives
  // 1.
  FADE_SHIFT = 12,
};

// Only the whole parts reach the blend registers. The fractions stay in the fade record, so steps
// smaller than one level still add up over several frames.
void Blend(const VscMsgFade *f) {
  G2_SetBlendAlpha(PLANE_BG1, VSC_FADE_SECOND_TARGETS, f->ev1 >> FADE_SHIFT, f->ev2 >> FADE_SHIFT);
}

BOOL Confirmed() { return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0 || QJL_HIDIsTouchPressed(); }

// Resets seq so the next handler starts at its case 0. A handler must return right after calling
// this, or its closing seq++ would make the new handler skip that first step.
void Switch(VscMain *m, VscProc proc) {
  m->proc = proc;
  m->seq = 0;
}

// Runs from 0 to 16, the reverse of VscMain_FadeIn. It only starts the fade; handlers poll
// QJL_FadeIsRunning before they report a result.
void ScreenFadeOut() { QJL_FadeSet(SCREEN_FADE_MODE, 0, 16, SCREEN_FADE_SPEED); }

// Has to run before anything else in VscMain_Create, since the message window needs the background
// system and the window allocator made here.
void InitGraphics(HeapID heap) {
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_TextRndInitColorIndexLUT();
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetDispSelect(1);
  QJL_BGSysSetLCDConfig(&sLCDConfig);
  BtlvCore_Init3D(heap);
  ClActSys_Create(&sClActSysSetup, &sVRAMConfig, heap);
  QJL_BGSysSet3DBGPriority(1);
  QJL_BGSysSetBGEnabledA(MAIN_OBJ_PLANE, TRUE);
}

// Call this last: windows and backgrounds made on top of these systems must already be released,
// which VscMsg_Free does.
void FreeGraphics() {
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_G3DSysFree();
}

// The message with its word 0 set, into the window's string.
QJL_StrBuf *Raw(VscMsg *msg, u32 index) {
  // Null when there is no message data; Format then leaves the text empty. A string returned here
  // is freed by Format.
  return msg->msgData ? QJL_MsgDataLoadStrbufNew(msg->msgData, index) : nullptr;
}

// Takes ownership of raw. The text is cleared first, so a null raw gives an empty message instead
// of the previous one. Words must be set before the call.
void Format(VscMsg *msg, QJL_StrBuf *raw) {
  QJL_StrBufClear(msg->text);
  if (!raw) return;
  QJL_WordSetFormatStrbuf(msg->words, msg->text, raw);
  QJL_StrBufFree(raw);
}

// Puts the nickname in word slot 0, then formats and prints. A null creature leaves the slot as it
// was. The wait also picks the print style, as VscMsg_Print explains.
void CreatureMessage(VscMsg *msg, u32 index, PartyVsk *creature, u32 wait) {
  if (creature) loadVoskelNicknameToStrbuf(msg->words, 0, creature);
  Format(msg, Raw(msg, index));
  VscMsg_Print(msg, wait);
}

void PlayerMessage(VscMsg *msg, u32 index, PlayerInfo *player, u32 wait) {
  if (player) {
    QJL_StrBuf *name = copyTrainerNameToNewStrbuf(player, msg->heapId);
    QJL_WordSetSetStrbuf(msg->words, 0, name, getTrainerGender(player), TRUE);
    QJL_StrBufFree(name);
  }
  Format(msg, Raw(msg, index));
  VscMsg_Print(msg, wait);
}

// Clearing the pointer makes a second call do nothing, which matters because VscMsg_Print,
// VscMsg_Step and VscMsg_Free can each reach this for the same message.
void DeleteStream(VscMsg *msg) {
  if (!msg->stream) return;
  PrintStream_Delete(msg->stream);
  msg->stream = nullptr;
}

} // namespace

// ---------------------------------------------------------------- the event's record

VscWork *VscWork_Create(GameData *gameData, PartyVsk *creature, BtlFieldStatus *fieldStatus, PlayerInfo *playerInfo,
                        BagSaveData *bag, void *options, void *creatureIndex, HeapID heapId) {
  // Allocated from the caller's heap, and not freed by VscMain_Free or Vsc_ProcExit, so the result
  // can be read after the scene has ended. The result starts as VSC_RUNNING.
  VscWork *w = (VscWork *)QJL_HeapAlloc(heapId, sizeof(VscWork), TRUE);
  std::memset(w, 0, sizeof *w);
  *w = {gameData, creature, fieldStatus, playerInfo, bag, options, creatureIndex, heapId, VSC_RUNNING};
  return w;
}

GameData *VscWork_GetGameData(VscWork *w) { return w->gameData; }
PartyVsk *VscWork_GetVsk(VscWork *w) { return w->creature; }
BtlFieldStatus *VscWork_GetFieldStatus(VscWork *w) { return w->fieldStatus; }
PlayerInfo *VscWork_GetPlayerInfo(VscWork *w) { return w->playerInfo; }
BagSaveData *VscWork_GetBag(VscWork *w) { return w->bag; }
// Returns the options pointer, which VscMain_Create hands to VscMsg_Create for the text speed.
void *VscWork_GetTrainerData(VscWork *w) { return w->options; }
void *VscWork_GetVoskzuv(VscWork *w) { return w->creatureIndex; }
// Not a plain yes or no: it holds the last value of VscMain_Update, which is VSC_RUNNING, VSC_LEFT
// or VSC_JOINED. Compare it with those constants.
s32 VscWork_IsCaught(const VscWork *w) { return w->caught; }

// ---------------------------------------------------------------- the process

int Vsc_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The child heap must exist before the process work, which is allocated from it. Vsc_ProcExit
  // undoes these steps in reverse order.
  QJL_OvlLoad(VSC_OVERLAY);
  QJL_HeapCreateChild(VSC_HEAP_PARENT, VSC_HEAP, VSC_HEAP_SIZE);
  VscProcWork *w = (VscProcWork *)QJL_ProcInitSubsystem(proc, sizeof(VscProcWork), VSC_HEAP);
  std::memset(w, 0, sizeof *w);
  w->vscWork = (VscWork *)param;
  w->heapId = VSC_HEAP;
  w->main = VscMain_Create(w->vscWork, VSC_HEAP);
  return 1;
}

int Vsc_ProcMain(QJL_Proc *, int *, void *, void *work) {
  // Stores the scene's result on each call and returns 1 once it is no longer VSC_RUNNING, so the
  // final outcome is already in the record when the process ends.
  VscProcWork *w = (VscProcWork *)work;
  w->vscWork->caught = VscMain_Update(w->main);
  return w->vscWork->caught != VSC_RUNNING ? 1 : 0;
}

int Vsc_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  VscProcWork *w = (VscProcWork *)work;
  VscMain_Free(w->main);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VSC_HEAP);
  QJL_OvlUnload(VSC_OVERLAY);
  return 1;
}

// ---------------------------------------------------------------- the main work

VscMain *VscMain_Create(VscWork *vscWork, HeapID heapId) {
  // The order below follows dependencies: the effects take the small font, the input takes the
  // effects' palette fade and the large font, and the message window takes the large font and the
  // task manager.
  VscMain *m = (VscMain *)QJL_HeapAlloc(heapId, sizeof(VscMain), TRUE);
  std::memset(m, 0, sizeof *m);
  m->vscWork = vscWork;
  m->heapId = heapId;
  InitGraphics(heapId);
  m->fonts[0] = QJL_FontCreate(VSC_FONT_ARC, VSC_FONT_LARGE, FONT_STREAMED, FALSE, heapId);
  m->fonts[1] = QJL_FontCreate(VSC_FONT_ARC, VSC_FONT_SMALL, FONT_STREAMED, FALSE, heapId);
  const s16 noTrainers[4] = {};
  BtlvEffectSetup *setup =
      BtlvEffect_Create(0, 0, VscWork_GetFieldStatus(vscWork), 0, noTrainers, nullptr, nullptr, heapId);
  BtlvEffect_Init(setup, m->fonts[1], heapId);
  QJL_HeapFree(setup);
  // 0 while touch is in use, 1 for keys. The input and the bag both get a pointer to this field,
  // so the choice carries over between them.
  m->keyCursor = GCTX_HIDIsUsingTouch() ? 0 : 1;
  m->input = BtlvInput_CreateSimple(VscWork_GetGameData(vscWork), 0, BtlvEffect_GetPaletteFade(), m->fonts[0],
                                    &m->keyCursor, heapId);
  m->tasks = QJL_TCBExMgrCreate(heapId, heapId, TASKS, TASK_WORK);
  m->creature = VscWork_GetVsk(vscWork);
  m->msg = VscMsg_Create(VscWork_GetGameData(vscWork), VscWork_GetTrainerData(vscWork), m->fonts[0], m->tasks,
                         heapId);
  // Made once and kept for the whole scene, while bagParam is cleared at each opening, so a
  // reopened bag gets the same cursor object.
  m->bagCursor = BagCursor_Create(heapId);
  m->proc = VscMain_ProcIntro;
  return m;
}

// The message goes before the task manager because its print stream was created on that manager.
// Fonts go after the message, input and effects that were given them, and the graphics systems go
// last.
void VscMain_Free(VscMain *m) {
  if (!m) return;
  if (m->bagCursor) BagCursor_Free(m->bagCursor);
  VscMsg_Free(m->msg);
  QJL_TCBExMgrFreeTasks(m->tasks);
  QJL_TCBExMgrFree(m->tasks);
  BtlvInput_Delete(m->input);
  BtlvEffect_Exit();
  for (QJL_Font *f : m->fonts)
    if (f) QJL_FontFree(f);
  FreeGraphics();
  QJL_HeapFree(m);
}

// Tasks, effects and input advance first, so the current handler polls this frame's state. A
// handler result other than VSC_RUNNING ends the scene.
s32 VscMain_Update(VscMain *m) {
  QJL_TCBExMgrUpdate(m->tasks);
  BtlvEffect_Main();
  BtlvInput_Update(m->input);
  return m->proc(m);
}

void VscMain_FadeIn(s32 speed) {
  // A positive master brightness means the screen is whitened: +16 selects the from-white mode,
  // while 0 or -16 selects the ordinary one.
  QJL_FadeSet(GX_GetMasterBrightness() > 0 ? SCREEN_FADE_MODE_FROM_WHITE : SCREEN_FADE_MODE, 16, 0, speed);
}

// A break moves on to the next step through the seq++ at the end; an early return repeats the same
// step next frame. The other handlers follow the same pattern.
s32 VscMain_ProcIntro(VscMain *m) {
  switch (m->seq) {
  // VscMsgFade_Init leaves the window shown, so it is faded away before the creature is added and
  // the screen fades in.
  case 0: VscMsg_StartHide(m->msg); break;
  case 1:
    if (!VscMsg_IsHideDone(m->msg)) return VSC_RUNNING;
    BtlvEffect_AddVoskel(m->creature, 1);
    BtlvEffect_Start(VSC_EFFECT_APPEAR);
    VscMain_FadeIn(SCREEN_FADE_SPEED);
    break;
  case 2:
    if (BtlvEffect_IsBusy()) return VSC_RUNNING;
    VscMsg_StartSawSomnar(m->msg, m->creature);
    break;
  case 3:
    if (!VscMsg_Step(m->msg)) return VSC_RUNNING;
    BtlvEffect_AddGaugeByVsk(VscWork_GetVoskzuv(m->vscWork), m->creature, GAUGE_POS);
    VscMsg_StartHide(m->msg);
    break;
  case 4:
    if (!VscMsg_IsHideDone(m->msg)) return VSC_RUNNING;
    BtlvEffect_Start(VSC_EFFECT_READY);
    break;
  default:
    if (BtlvEffect_IsBusy()) return VSC_RUNNING;
    Switch(m, VscMain_ProcAsk);
    return VSC_RUNNING;
  }
  m->seq++;
  return VSC_RUNNING;
}

s32 VscMain_ProcAsk(VscMain *m) {
  switch (m->seq) {
  // This message is drawn at once and stays up while the buttons are polled.
  case 0: VscMsg_StartWhatWill(m->msg, VscWork_GetPlayerInfo(m->vscWork)); break;
  case 1:
    if (!VscMsg_Step(m->msg)) return VSC_RUNNING;
    BtlvInput_SetScreen(m->input, VSC_INPUT_SCREEN, nullptr);
    break;
  default: {
    // -1 means no choice yet. Button 0 opens the bag and any other button leaves.
    const s32 button = BtlvInput_CheckInput(m->input, &sButtonSet, sKeyStops);
    if (button == -1) return VSC_RUNNING;
    Switch(m, button == 0 ? VscMain_ProcBag : VscMain_ProcLeave);
    return VSC_RUNNING;
  }
  }
  m->seq++;
  return VSC_RUNNING;
}

s32 VscMain_ProcLeave(VscMain *m) {
  switch (m->seq) {
  // The window is still shown from the question, so VscMsgFade_StartIn does nothing and the text
  // starts printing without a fade.
  case 0: VscMsg_StartLeft(m->msg, VscWork_GetPlayerInfo(m->vscWork)); break;
  case 1:
    if (!VscMsg_Step(m->msg)) return VSC_RUNNING;
    ScreenFadeOut();
    QJL_SndBGMFadeOut(MUSIC_FADE_FRAMES);
    break;
  default: return QJL_FadeIsRunning() ? VSC_RUNNING : VSC_LEFT;
  }
  m->seq++;
  return VSC_RUNNING;
}

s32 VscMain_ProcBag(VscMain *m) {
  BtlvBagParam *bag = &m->bagParam;
  switch (m->seq) {
  case 0:
    // Clears the finished flag of an earlier visit; left set, it would make step 2 close the new
    // bag at once.
    std::memset(bag, 0, sizeof *bag);
    bag->bag = VscWork_GetBag(m->vscWork);
    bag->cursor = m->bagCursor;
    bag->mode = VSC_BAG_MODE;
    bag->font = m->fonts[0];
    bag->heap = m->heapId;
    bag->selectedItem = 0;
    bag->keyCursorFlag = &m->keyCursor;
    m->bagOpened = 1;
    BtlvInput_StartPaletteFade(m->input, FALSE);
    QJL_OvlLoad(VSC_BAG_OVERLAY);
    break;
  case 1:
    if (BtlvInput_IsFading(m->input)) return VSC_RUNNING;
    QJL_OvlLoad(VSC_BAG_MAIN_OVERLAY);
    BBagMain_Start(bag);
    break;
  case 2:
    if (!bag->finished) return VSC_RUNNING;
    m->bagOpened = 0;
    QJL_OvlUnload(VSC_BAG_OVERLAY);
    QJL_OvlUnload(VSC_BAG_MAIN_OVERLAY);
    BtlvInput_StartFadeInWithGraphics(m->input);
    // Only a ball the bag really gave up is thrown.
    if (bag->selectedItem != 0 && BagSave_SubItem(bag->bag, bag->selectedItem, 1)) {
      // Jumps over step 3, the way back to the question. Returning here avoids the seq++ below,
      // which would skip step 4 and its message.
      m->seq = 4;
      return VSC_RUNNING;
    }
    bag->selectedItem = 0;
    break;
  case 3:
    if (BtlvInput_IsFading(m->input)) return VSC_RUNNING;
    Switch(m, VscMain_ProcAsk);
    return VSC_RUNNING;
  case 4:
    if (BtlvInput_IsFading(m->input)) return VSC_RUNNING;
    VscMsg_StartComeHere(m->msg, m->creature);
    break;
  case 5:
    if (!VscMsg_Step(m->msg)) return VSC_RUNNING;
    // selectedItem is read here and again in the last step, long after the bag has closed, so
    // bagParam must stay untouched until the scene ends.
    BtlvEffect_StartBallThrow(1, bag->selectedItem, BALL_SHAKES, TRUE, FALSE);
    break;
  case 6:
    if (BtlvEffect_IsBusy()) return VSC_RUNNING;
    VscMsg_StartJoinedParty(m->msg, m->creature);
    break;
  case 7: {
    const BOOL done = VscMsg_Step(m->msg);
    // The finished flag rises when the last text is printed, before the automatic wait runs out,
    // so the tune starts with the full text on screen. Consuming the flag keeps it from restarting
    // on later frames.
    if (VscMsg_ConsumeFinished(m->msg)) QJL_SndBGMPlay(VSC_MUSIC_JOINED, ALL_TRACKS);
    if (!done) return VSC_RUNNING;
    break;
  }
  case 8:
    // Holds until the joined tune has ended; only then do the effects resume and the next music
    // start.
    if (QJL_SndBGMIsPlaying()) return VSC_RUNNING;
    BtlvEffect_Resume();
    QJL_SndBGMPlay(VSC_MUSIC_AFTER, ALL_TRACKS);
    break;
  case 9:
    if (BtlvEffect_IsBusy()) return VSC_RUNNING;
    m->waitFrames = VSC_FINAL_WAIT;
    break;
  case 10:
    // With waitFrames at 3, two calls return early (3 to 2, 2 to 1) and the third reaches 0 and
    // goes on. A key press or touch ends the wait at once.
    if (!Confirmed() && m->waitFrames > 0 && --m->waitFrames > 0) return VSC_RUNNING;
    ScreenFadeOut();
    break;
  default: {
    if (QJL_FadeIsRunning()) return VSC_RUNNING;
    // Turns the thrown item into its ball ID and records it on the creature before VSC_JOINED is
    // returned.
    const u32 ball = QVL_ItemGetVrensBallID(bag->selectedItem);
    VoskParty_SetParam(m->creature, VSC_BALL_PARAM, &ball);
    return VSC_JOINED;
  }
  }
  m->seq++;
  return VSC_RUNNING;
}

// ---------------------------------------------------------------- the message window

VscMsg *VscMsg_Create(GameData *, void *options, QJL_Font *font, QJL_TCBExMgr *tasks, HeapID heapId) {
  VscMsg *msg = (VscMsg *)QJL_HeapAlloc(heapId, sizeof(VscMsg), TRUE);
  std::memset(msg, 0, sizeof *msg);
  msg->heapId = heapId;
  msg->font = font;
  msg->tasks = tasks;
  const VscMsgBGSetup &s = sMsgBGSetup;
  QJL_BGSysCreateBG(s.frame, &s.header, s.mode);
  QJL_BGSysClearScr(s.frame);
  msg->window = BmpWin_CreateDynamic(s.frame, s.x, s.y, s.width, s.height, s.palette, FALSE);
  VscMsgFade_Init(&msg->fade, msg->window);
  msg->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, VSC_MSG_ARC, VSC_MSG_FILE, heapId);
  msg->text = QJL_StrBufCreate(VSC_MSG_CHARS, heapId);
  msg->words = QJL_WordSetSystemCreateDefault(heapId);
  // Without options, the current text wait is used instead of the player's setting.
  msg->textWait = options ? TextSpeed_GetWait(Config_GetTextSpeed(options)) : TextSpeed_GetCurrentWait();
  // 6 is the idle state: VscMsg_Step returns TRUE at once until a message is printed.
  msg->msgSeq = 6;
  return msg;
}

void VscMsg_Free(VscMsg *msg) {
  if (!msg) return;
  DeleteStream(msg);
  QJL_WordSetSystemFree(msg->words);
  QJL_StrBufFree(msg->text);
  if (msg->msgData) QJL_MsgDataFree(msg->msgData);
  if (msg->window) BmpWin_Free(msg->window);
  QJL_BGSysReleaseBG(sMsgBGSetup.frame);
  QJL_HeapFree(msg);
}

// Prepares msg->text for display; VscMsg_Step then drives it. A nonzero wait prints it as a stream
// and holds it that many frames at each stop. Zero, or no window, draws the whole text now and
// uses no stream.
void VscMsg_Print(VscMsg *msg, u32 wait) {
  DeleteStream(msg);
  QJL_Bitmap *bitmap = msg->window ? BmpWin_GetBitmap(msg->window) : nullptr;
  if (bitmap) QJL_BitmapFill(bitmap, VSC_WINDOW_BACK);
  QJL_TextRndUpdateColorIndexLUT(1, 9, VSC_WINDOW_BACK);
  QJL_BGSysSetBGEnabled(VSC_WINDOW_LAYER, TRUE);
  if (wait != 0 && msg->window) {
    msg->stream = PrintStream_Create(msg->window, 0, 0, msg->text, msg->font, msg->textWait, msg->tasks, 0,
                                     msg->heapId, VSC_WINDOW_BACK);
    // Held until the fade-in ends and VscMsg_Step resumes it. VscMsgFade_StartIn wipes the bitmap,
    // so text printed earlier could be lost.
    if (msg->stream) PrintStream_Pause(msg->stream);
    msg->drawnAtOnce = 0;
  } else {
    if (bitmap) QJL_TextRendererDrawToBitmap(bitmap, 0, 0, msg->text, msg->font);
    if (msg->window) {
      BmpWin_FlushMap(msg->window);
      BmpWin_FlushChar(msg->window);
    }
    msg->drawnAtOnce = 1;
  }
  msg->msgSeq = 0;
  // autoWait counts down, while autoWaitInit keeps the start value so it can be reloaded after a
  // stop in the middle of the text.
  msg->autoWait = msg->autoWaitInit = (u16)wait;
  msg->finished = 0;
}

void VscMsg_StartSawSomnar(VscMsg *msg, PartyVsk *c) { CreatureMessage(msg, VSC_MSG_SAW, c, VSC_AUTO_WAIT); }
void VscMsg_StartComeHere(VscMsg *msg, PartyVsk *c) { CreatureMessage(msg, VSC_MSG_COME_HERE, c, VSC_AUTO_WAIT); }
void VscMsg_StartJoinedParty(VscMsg *msg, PartyVsk *c) { CreatureMessage(msg, VSC_MSG_JOINED, c, VSC_AUTO_WAIT); }
void VscMsg_StartWhatWill(VscMsg *msg, PlayerInfo *p) { PlayerMessage(msg, VSC_MSG_WHAT_WILL, p, 0); }
void VscMsg_StartLeft(VscMsg *msg, PlayerInfo *p) { PlayerMessage(msg, VSC_MSG_LEFT, p, VSC_AUTO_WAIT); }

// Call once per frame until it returns TRUE. A streamed message passes through fade, printing,
// wait and then either more text or the end; one drawn at once is done after the fade.
BOOL VscMsg_Step(VscMsg *msg) {
  switch (msg->msgSeq) {
  case 0:
    VscMsgFade_StartIn(&msg->fade, msg->drawnAtOnce);
    msg->msgSeq = 1;
    [[fallthrough]];
  case 1:
    if (!VscMsgFade_Update(&msg->fade)) return FALSE;
    if (msg->drawnAtOnce) {
      // Ends on the next call, leaving the text and the window on screen.
      msg->msgSeq = 6;
      return FALSE;
    }
    if (msg->stream) PrintStream_Resume(msg->stream);
    msg->msgSeq = 2;
    [[fallthrough]];
  case 2:
    // If no stream could be created, the message counts as done so that the scene does not hang.
    if (!msg->stream) return TRUE;
    msg->streamState = (s32)PrintStream_GetState(msg->stream);
    if (msg->streamState != STREAM_PRINTING) {
      msg->msgSeq = 3;
      if (msg->streamState == STREAM_DONE) msg->finished = 1;
    }
    return FALSE;
  case 3:
    // Zeroing the wait lets the code below move to state 5 in this same call. Otherwise a wait of
    // 2 takes three calls: 2 to 1, 1 to 0, then the change of state.
    if (Confirmed()) msg->autoWait = 0;
    [[fallthrough]];
  case 4:
    if (msg->autoWait > 0) msg->autoWait--;
    else msg->msgSeq = 5;
    return FALSE;
  case 5:
    // The stream stopped before its end, so it is continued and the wait reloaded for the next
    // stop. Only a finished stream goes on to the clean-up below.
    if (msg->streamState != STREAM_DONE) {
      PrintStream_Continue(msg->stream);
      msg->msgSeq = 2;
      msg->autoWait = msg->autoWaitInit;
      return FALSE;
    }
    QJL_TextRndResetColorIndexLUT();
    DeleteStream(msg);
    msg->msgSeq = 6;
    return TRUE;
  default: return TRUE;
  }
}

void VscMsg_StartHide(VscMsg *msg) { VscMsgFade_StartOut(&msg->fade); }
// Also advances the fade by one step, so it must be polled each frame; the window does not fade by
// itself.
BOOL VscMsg_IsHideDone(VscMsg *msg) { return VscMsgFade_Update(&msg->fade); }

// Reports the end of a streamed text once, then clears the flag.
BOOL VscMsg_ConsumeFinished(VscMsg *msg) {
  if (!msg->finished) return FALSE;
  msg->finished = 0;
  return TRUE;
}

// ---------------------------------------------------------------- the window's fade

void VscMsgFade_Init(VscMsgFade *f, BmpWin *window) {
  std::memset(f, 0, sizeof *f);
  f->window = window;
  f->ev1 = (VSC_FADE_SHOWN_EV1 << FADE_SHIFT);
  f->ev2 = (VSC_FADE_SHOWN_EV2 << FADE_SHIFT);
  f->fadeState = VSC_FADE_SHOWN;
  Blend(f);
}

void VscMsgFade_StartOut(VscMsgFade *f) {
  // Ignored when the window is hidden, already hiding or only about to show. From a half-finished
  // fade-in, the values jump to fully shown before the fade-out begins.
  if (f->fadeState != VSC_FADE_SHOWN && f->fadeState != VSC_FADE_SHOWING) return;
  f->ev1 = (VSC_FADE_SHOWN_EV1 << FADE_SHIFT);
  f->ev2 = (VSC_FADE_SHOWN_EV2 << FADE_SHIFT);
  f->delta1 = -VSC_FADE_DELTA_EV1;
  f->delta2 = VSC_FADE_DELTA_EV2;
  f->stepsLeft = VSC_FADE_STEPS;
  f->fadeState = VSC_FADE_HIDING;
}

void VscMsgFade_StartIn(VscMsgFade *f, u8 drawnAtOnce) {
  if (f->fadeState != VSC_FADE_HIDING && f->fadeState != VSC_FADE_HIDDEN) return;
  // Streamed text has not been printed yet, so the window is blanked to keep old text from fading
  // in. Text drawn at once is already in the bitmap and must be kept.
  if (!drawnAtOnce && f->window) {
    QJL_BitmapFill(BmpWin_GetBitmap(f->window), VSC_WINDOW_BACK);
    BmpWin_FlushChar(f->window);
  }
  f->ev1 = (VSC_FADE_HIDDEN_EV1 << FADE_SHIFT);
  f->ev2 = (VSC_FADE_HIDDEN_EV2 << FADE_SHIFT);
  f->delta1 = VSC_FADE_DELTA_EV1;
  f->delta2 = -VSC_FADE_DELTA_EV2;
  f->stepsLeft = VSC_FADE_STEPS;
  f->fadeState = VSC_FADE_SHOW_START;
}

// Returns TRUE only when the window was already at rest, shown or hidden, on entry. With n steps,
// a fade-out takes n stepping calls and one that sets the end values, and the next call returns
// TRUE. A fade-in needs one call more for its start state.
BOOL VscMsgFade_Update(VscMsgFade *f) {
  switch (f->fadeState) {
  case VSC_FADE_SHOW_START: f->fadeState = VSC_FADE_SHOWING; return FALSE;
  case VSC_FADE_HIDING:
  case VSC_FADE_SHOWING: {
    const BOOL hiding = f->fadeState == VSC_FADE_HIDING;
    if (f->stepsLeft > 0) {
      f->ev1 += f->delta1;
      f->ev2 += f->delta2;
      f->stepsLeft--;
    } else {
      // Sets the exact end values, so any remainder from steps that do not add up evenly is
      // dropped.
      f->ev1 = ((hiding ? VSC_FADE_HIDDEN_EV1 : VSC_FADE_SHOWN_EV1) << FADE_SHIFT);
      f->ev2 = ((hiding ? VSC_FADE_HIDDEN_EV2 : VSC_FADE_SHOWN_EV2) << FADE_SHIFT);
      f->fadeState = hiding ? VSC_FADE_HIDDEN : VSC_FADE_SHOWN;
    }
    Blend(f);
    return FALSE;
  }
  default: return TRUE;
  }
}

} // namespace QZ_NS
