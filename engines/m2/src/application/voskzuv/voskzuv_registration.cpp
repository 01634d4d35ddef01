// The registration screen after a catch: the new entry presented and
// covered by the index's cover picture under a brightness blend, or a
// repeated catch's picture with its cry; then the nickname question on the
// battle's lower-screen buttons, with the box message when a full party
// sends the creature away and the player declines a nickname.
#include "m2/voskzuv_registration.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/voskzuv_info.h"
#include "m2/vsk.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One frame's number, BG header, mode and first visibility. Graphic_Create and Graphic_Free both
// walk the table of these, and a frame number of 8 or more makes them pass over the entry.
struct VoskzuvRegistrationBGSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
  u32 shown;
};
// The asset's format string fills this layout field by field: 4 bytes for frame, 32 for header and
// 4 each for mode and shown make 44.
static_assert(sizeof(VoskzuvRegistrationBGSetup) == 44, "a frame's set-up");

// Used twice: to set the banks for the BG system and again when the actor system is created, so
// both work from the same layout.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVoskzuvRegistrationVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_registration_sVoskzuvRegistrationVRAMConfig", sVoskzuvRegistrationVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sVoskzuvRegistrationLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_registration_sVoskzuvRegistrationLCDConfig", sVoskzuvRegistrationLCDConfig, "s32*4")
QZ_MACHDATA static VoskzuvRegistrationBGSetup sVoskzuvRegistrationBGSetups[4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_registration_sVoskzuvRegistrationBGSetups", sVoskzuvRegistrationBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sVoskzuvRegistrationClActSetup;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_registration_sVoskzuvRegistrationClActSetup", sVoskzuvRegistrationClActSetup,
         "s16*4,u8*4,u32,u16*6")
// The two buttons' key stops, touch rectangles (with the end marker),
// flags and flash rows.
QZ_MACHDATA static BtlvInputKeyRow sVoskzuvNicknameKeyStops[2];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_registration_sVoskzuvNicknameKeyStops", sVoskzuvNicknameKeyStops, "s8")
QZ_MACHDATA static u8 sVoskzuvNicknameButtonRects[3][4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_registration_sVoskzuvNicknameButtonRects", sVoskzuvNicknameButtonRects, "u8")
QZ_MACHDATA static u32 sVoskzuvNicknameButtonFlags[2];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_registration_sVoskzuvNicknameButtonFlags", sVoskzuvNicknameButtonFlags, "u32")
QZ_MACHDATA static s32 sVoskzuvNicknameButtonFlashRows[2];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_registration_sVoskzuvNicknameButtonFlashRows", sVoskzuvNicknameButtonFlashRows, "s32")
QZ_MACHDATA static BtlvInputButtonSet sVoskzuvNicknameButtonSet = {
    sVoskzuvNicknameButtonRects[0], sVoskzuvNicknameButtonFlags, sVoskzuvNicknameButtonFlashRows};

QZ_MACHDATA PROC_FUNCTIONS VOSKZUV_REGISTRATION_PROC_FUNCTIONS = {VoskzuvRegistration_Init, VoskzuvRegistration_Main,
                                                                   VoskzuvRegistration_Exit};

namespace {
// BLEND_STEP_FRAMES and LEVEL_NORMAL set the blend's length: 16 levels at 4 calls each take 64
// calls down and 64 up. The STATE_ values are the steps of VoskzuvNickname_Update.
enum : u32 {
  OVERLAY_INDEX = 139,
  OVERLAY_INDEX_DATA = 296,
  OVERLAY_INPUT = 168,
  FONT_ARC = 23,
  FONT_FILE = 0,
  FONT_PALETTE_FILE = 5,
  MSG_ARC = 2,
  MSG_BANK_REGIST = 441,
  MSG_BANK_YESNO = 440,
  MSG_ASK = 175,
  ARC_COVER = 157,
  COVER_PALETTE = 7,
  COVER_CHARS = 17,
  COVER_SCREEN = 40,
  COVER_CHAR_BYTES = 2048,
  COVER_SCREEN_BYTES = 1536,
  FRAME_BACK = 0,
  FRAME_COVER = 1,
  FRAME_LABEL = 2,
  FRAME_TEXT = 3,
  TEXT_PALETTE = 9,
  FRAME_PALETTE = 8,
  WIN_X = 1,
  WIN_Y = 19,
  WIN_W = 30,
  WIN_H = 4,
  WIN_BACK = 15,
  FADE_BUFFER = 480,
  PFADE_SUB_BG = 1,
  PFADE_SUB_OBJ = 3,
  BLEND_PLANES = PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3,
  BLEND_STEP_FRAMES = 4,
  LEVEL_NORMAL = 16,
  ACTORS = 128,
  P_NO_NICKNAME = 178,
  STATE_IDLE = 0,
  STATE_ASK = 1,
  STATE_ANSWER = 2,
  STATE_BOX = 3,
  STATE_BOX_WAIT = 4,
  STATE_DONE = 5,
};
enum : u16 { SE_CONTINUE = 1351 };

// One of the given keys is enough for a true result, here and in Held.
bool Pressed(u32 keys) { return (GCTX_HIDGetPressedKeys() & keys) != 0; }
bool Held(u32 keys) { return (GCTX_HIDGetHeldKeys() & keys) != 0; }

// A or B, or the finger, newly down; the one used becomes the input mode.
bool NewConfirm() {
  if (Pressed(KEY_A | KEY_B)) {
    GCTX_HIDSetUsingTouch(FALSE);
    return true;
  }
  if (QJL_HIDIsTouchPressed()) {
    GCTX_HIDSetUsingTouch(TRUE);
    return true;
  }
  return false;
}

// Like NewConfirm, but true on each call while the button or finger stays down. Keys are tested
// first, so they decide the input mode when both are in use.
bool HeldConfirm() {
  if (Held(KEY_A | KEY_B)) {
    GCTX_HIDSetUsingTouch(FALSE);
    return true;
  }
  if (QJL_HIDIsTouchHeld()) {
    GCTX_HIDSetUsingTouch(TRUE);
    return true;
  }
  return false;
}

void GraphicVBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Hides the back and label frames once the cover is up. LoadCover raises coverLoaded, and this
// task lowers it again after acting, so each load switches the frames off once, during VBlank.
void CoverVBlank(QJL_TCB *, void *data) {
  auto *w = (VoskzuvRegistWork *)data;
  if (!w->coverLoaded) return;
  QJL_BGSysSetBGEnabled(FRAME_BACK, FALSE);
  QJL_BGSysSetBGEnabled(FRAME_LABEL, FALSE);
  w->coverLoaded = 0;
}

// Sends the faded palettes out during VBlank. The fade exists before this task is added and is
// freed only after the task is removed.
void NicknameVBlank(QJL_TCB *, void *data) {
  auto *n = (VoskzuvNickname *)data;
  if (n->fade) PaletteFade_Transfer(n->fade);
}

// Level 16 gives a brightness of 0, the normal picture; level 0 gives -16, black; level 10 gives
// -6. Only the four BG planes are blended, not the actors.
void Brightness(u32 level) {
  G2_SetBlendBrightnessExt(BLEND_PLANES, BLEND_PLANES, level, 0, (s32)level - (s32)LEVEL_NORMAL);
}

// Runs the stream's printing: held A, B or finger hurries it, a new one
// goes on from a wait.
void RunStream(VoskzuvNickname *n) {
  if (!n->stream) return;
  switch (PrintStream_GetState(n->stream)) {
  case STREAM_PRINTING:
    if (HeldConfirm()) PrintStream_SkipWait(n->stream, 0);
    break;
  case STREAM_WAITING:
    // Needs a new press: a button still held from hurrying the text does not go past the wait.
    if (NewConfirm()) {
      PrintStream_Continue(n->stream);
      QJL_SndSEPlay(SE_CONTINUE);
    }
    break;
  default: break;
  }
}

// Replaces the running text. The old stream is deleted first because the task manager was created
// for a single task. Without a window no stream is made, and StreamDone then counts the text as
// finished.
void Print(VoskzuvNickname *n, const QJL_StrBuf *text) {
  if (n->stream) PrintStream_Delete(n->stream), n->stream = nullptr;
  if (!n->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(n->window), WIN_BACK);
  BmpWin_FlushChar(n->window);
  n->stream = PrintStream_Create(n->window, 0, 0, text, n->font, TextSpeed_GetCurrentWait(), n->textTasks, 0,
                                 n->heapId, WIN_BACK);
  if (n->stream) QJL_TextRndSetColour(&n->stream->renderer, QJL_TextRndPackColour(1, 2, WIN_BACK));
}

// A missing stream counts as done, so a failed creation can't hold up the question's states.
bool StreamDone(const VoskzuvNickname *n) { return !n->stream || PrintStream_GetState(n->stream) == STREAM_DONE; }

// Fills the caller's template with the nickname in slot 0 and the box name in slot 1, writing over
// the question in n->message. boxMessage must not be null; Update checks that before calling.
void ShowBoxMessage(VoskzuvNickname *n) {
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(n->heapId);
  loadVoskelNicknameToStrbuf(words, 0, n->creature);
  loadBoxNameForDisplay(words, 1, n->boxAccessor, (s32)n->boxNumber);
  QJL_WordSetFormatStrbuf(words, n->message, n->boxMessage);
  QJL_WordSetSystemFree(words);
  Print(n, n->message);
}

}  // namespace

// ---------------------------------------------------------------- graphics

VoskzuvRegistrationGraphic *VoskzuvRegistrationGraphic_Create(u32 layout, HeapID heap) {
  auto *g = (VoskzuvRegistrationGraphic *)QJL_HeapAlloc(heap, sizeof(VoskzuvRegistrationGraphic), TRUE);
  // Blending and windows are switched off first, since settings left by an earlier screen would
  // still affect this one.
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sVoskzuvRegistrationVRAMConfig);
  QJL_BGSysSetDisplayLayout(layout);
  QJL_BGSysEnableEngines();
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_TextRndInitColorIndexLUT();
  QJL_BGSysCreate(heap);
  // Windows are allocated from here on, so this precedes VoskzuvNickname_Create and is undone only
  // after its windows are freed.
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sVoskzuvRegistrationLCDConfig);
  for (const VoskzuvRegistrationBGSetup &s : sVoskzuvRegistrationBGSetups) {
    // There are eight frames, four to each engine, so a larger number marks an entry without a
    // frame.
    if (s.frame >= 8) continue;
    QJL_BGSysCreateBG(s.frame, &s.header, s.mode);
    QJL_BGSysClearScr(s.frame);
    QJL_BGSysSetBGEnabled(s.frame, s.shown ? TRUE : FALSE);
  }
  ClActSys_Create(&sVoskzuvRegistrationClActSetup, &sVoskzuvRegistrationVRAMConfig, heap);
  g->unit = ClActUnit_Create(ACTORS, 0, heap);
  ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // Added last, when the BG and actor systems that GraphicVBlank updates both exist.
  g->vblank = QJL_VBlankTCBAdd(GraphicVBlank, g, 0);
  return g;
}

// Takes things down in reverse: the VBlank task before the systems it touches, the actor unit
// before the actor system, the frames before the BG system. A null pointer is accepted.
void VoskzuvRegistrationGraphic_Free(VoskzuvRegistrationGraphic *g) {
  if (!g) return;
  if (g->vblank) QJL_TCBRemove(g->vblank);
  ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  for (const VoskzuvRegistrationBGSetup &s : sVoskzuvRegistrationBGSetups)
    if (s.frame < 8 && QJL_BGSysIsScrHeapExists(s.frame)) QJL_BGSysReleaseBG(s.frame);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_HeapFree(g);
}

void VoskzuvRegistrationGraphic_Update(VoskzuvRegistrationGraphic *) { ClActSys_Draw(); }
void VoskzuvRegistrationGraphic_Begin3D(VoskzuvRegistrationGraphic *) {}
void VoskzuvRegistrationGraphic_End3D(VoskzuvRegistrationGraphic *) {}
// The unit stays owned by the graphic; the info and question parts only borrow it, so they must be
// freed first.
ClActUnit *VoskzuvRegistrationGraphic_GetClActUnit(VoskzuvRegistrationGraphic *g) { return g->unit; }

// ---------------------------------------------------------------- the screen

void VoskzuvRegistration_LoadCover(VoskzuvRegistWork *w) {
  const HeapID heap = w->heapId;
  // Raised before the loads, so the next VBlank hides the back and label frames even if the
  // archive can't be opened.
  w->coverLoaded = 1;
  QJL_BGSysClearScr(FRAME_TEXT);
  // Priority 3 is the rearmost and 0 the foremost, so the text window stays in front of the cover.
  QJL_BGSysSetBGPriority(FRAME_COVER, 3);
  QJL_BGSysSetBGPriority(FRAME_TEXT, 0);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_COVER, heap);
  if (!arc) return;
  QJL_G2DIOLoadArcVCLR(arc, COVER_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 0, 32, heap);
  // coverChars packs the character position in its low half and the size in its high half:
  // 0x08000040 would mean position 0x40 and size 0x800. Zero means nothing is loaded. Freeing the
  // old area first lets the cover be loaded again without losing memory.
  if (w->coverChars) QJL_BGSysFreeCharMemory(FRAME_COVER, w->coverChars & 0xFFFF, w->coverChars >> 16);
  w->coverChars = QJL_BGSysLoadArcVCGRDynamic(arc, COVER_CHARS, FRAME_COVER, COVER_CHAR_BYTES, FALSE, heap);
  // The position just allocated is passed on so that the screen's cells point at the cover's
  // characters wherever they landed.
  QJL_G2DIOLoadVSCRSync(arc, COVER_SCREEN, FRAME_COVER, 0, w->coverChars & 0xFFFF, COVER_SCREEN_BYTES, FALSE, heap);
  QJL_ArcToolFree(arc);
  QJL_BGSysLoadScr(FRAME_COVER);
}

int VoskzuvRegistration_Init(QJL_Proc *proc, int *, void *paramp, void *) {
  auto *param = (VoskzuvRegistParam *)paramp;
  // The overlays are loaded before anything else and unloaded last in Exit, in the opposite order.
  QJL_OvlLoad(OVERLAY_INDEX);
  QJL_OvlLoad(OVERLAY_INDEX_DATA);
  QJL_HeapCreateChild(1, VOSKZUV_REGIST_HEAP, VOSKZUV_REGIST_HEAP_SIZE);
  auto *w = (VoskzuvRegistWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskzuvRegistWork), VOSKZUV_REGIST_HEAP);
  std::memset(w, 0, sizeof *w);
  const HeapID heap = w->heapId = VOSKZUV_REGIST_HEAP;
  w->graphic = VoskzuvRegistrationGraphic_Create(1, heap);
  w->font = QJL_FontCreate(FONT_ARC, FONT_FILE, FONT_STREAMED, FALSE, heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  // Chooses which sequence Main runs, Present for 0 and Ask for 1. Both count in the same phase
  // field, so its meaning depends on this one.
  w->nicknamePart = param->alreadyCaught ? 1 : 0;
  w->phase = 0;
  ClActUnit *unit = VoskzuvRegistrationGraphic_GetClActUnit(w->graphic);
  // The info part and the question share the font, print queue and actor unit made above, so Exit
  // frees both parts before those.
  w->info = VoskzuvInfo_CreateForPartyVsk(heap, param->creature, param->nationalNumbering, TRUE,
                                          param->alreadyCaught ? VOSKZUV_INFO_KIND_PICTURE : VOSKZUV_INFO_KIND_REGIST,
                                          VOSKZUV_INFO_SCREEN_MAIN, 0, unit, w->font, w->printQueue, nullptr, nullptr,
                                          nullptr);
  // Built now but idle: it shows and asks nothing until Ask calls VoskzuvNickname_Start.
  w->nickname = VoskzuvNickname_Create(heap, param->creature, param->boxMessage, param->boxAccessor, param->boxNumber,
                                       unit, w->font, w->printQueue, param->gameData);
  QJL_NetSetIconScreen(0, heap);
  // A repeated catch skips Present, the other place that loads the cover, so it is put up here
  // while the screen is still black.
  if (param->alreadyCaught) VoskzuvRegistration_LoadCover(w);
  w->vblankTask = QJL_VBlankTCBAdd(CoverVBlank, w, 1);
  // Fades from 16, black, to 0. Phase 0 of either sequence waits for this to end.
  QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 2);
  return 1;
}

// The entry's presentation; true when it hands over to the question.
static void Present(VoskzuvRegistWork *w) {
  switch (w->phase) {
  case 0:
    if (QJL_FadeIsRunning()) break;
    VoskzuvInfo_Start(w->info);
    w->phase = 1;
    break;
  case 1:
    if (!NewConfirm()) break;
    VoskzuvInfo_SetReady(w->info);
    w->phase = 2;
    break;
  case 2:
    // Goes on as soon as the entry starts to slide in; the done test catches a slide that is
    // already over.
    if (!VoskzuvInfo_IsSlidingIn(w->info) && !VoskzuvInfo_IsDone(w->info)) break;
    w->counter = 0;
    w->level = LEVEL_NORMAL;
    w->phase = 3;
    break;
  case 3:
  case 4: {
    // Phases 3 and 4 share one body, 3 lowering the level and 4 raising it. With a step every 4
    // calls, the level goes from 16 to 15 on the fourth call and reaches 0 on the 64th.
    const bool darken = w->phase == 3;
    if (++w->counter >= BLEND_STEP_FRAMES) {
      w->counter = 0;
      w->level = darken ? w->level - 1 : w->level + 1;
    }
    Brightness(w->level);
    // At level 0 the BG planes are black, so the entry is freed and the cover put in its place
    // without the change being seen.
    if (darken && w->level == 0) {
      VoskzuvInfo_FreeEntry(w->info);
      VoskzuvRegistration_LoadCover(w);
      w->phase = 4;
    } else if (!darken && w->level >= LEVEL_NORMAL) {
      w->phase = 5;
    }
    break;
  }
  case 5:
    if (!VoskzuvInfo_IsDone(w->info)) break;
    w->nicknamePart = 1;
    // Enters Ask at phase 1, not 0: no fade is pending and the cry of phase 0 is requested only
    // for a repeated catch.
    w->phase = 1;
    break;
  default: break;
  }
}

// The question; true once the screen has faded out with its answer.
static bool Ask(VoskzuvRegistWork *w, VoskzuvRegistParam *param, bool answered) {
  switch (w->phase) {
  case 0:
    if (QJL_FadeIsRunning()) break;
    VoskzuvInfo_RequestCry(w->info);
    w->phase = 1;
    break;
  // Both sequences meet here: a repeated catch arrives from phase 0, a new entry from the end of
  // Present.
  case 1:
    VoskzuvNickname_Start(w->nickname);
    w->phase = 2;
    break;
  case 2:
    if (!answered) break;
    QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 0, 16, 2);
    w->phase = 3;
    break;
  case 3:
    if (QJL_FadeIsRunning()) break;
    // Read only after the fade has ended. Every answer but yes is stored as 0, including the one
    // given for a creature that can't be named.
    param->wantsNickname = VoskzuvNickname_GetAnswer(w->nickname) == VOSKZUV_NICKNAME_YES ? 1 : 0;
    w->phase = 4;
    return true;
  default: return true;
  }
  return false;
}

// Updates the info and question parts first, so Ask sees an answer finished on this same call. The
// question is updated during Present too, but stays idle until started. Printing and drawing come
// last and pick up what the steps changed.
int VoskzuvRegistration_Main(QJL_Proc *, int *, void *paramp, void *workp) {
  auto *w = (VoskzuvRegistWork *)workp;
  auto *param = (VoskzuvRegistParam *)paramp;
  VoskzuvInfo_Update(w->info);
  const bool answered = VoskzuvNickname_Update(w->nickname);
  bool finished = false;
  // Tested once a call, so when Present sets nicknamePart, Ask begins on the next call.
  if (w->nicknamePart == 0) Present(w);
  else finished = Ask(w, param, answered);
  PrintQueue_Main(w->printQueue);
  VoskzuvRegistrationGraphic_Update(w->graphic);
  VoskzuvRegistrationGraphic_Begin3D(w->graphic);
  VoskzuvRegistrationGraphic_End3D(w->graphic);
  return finished ? 1 : 0;
}

int VoskzuvRegistration_Exit(QJL_Proc *proc, int *, void *, void *workp) {
  auto *w = (VoskzuvRegistWork *)workp;
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  // The cover's characters belong to a BG frame, so they are given back before the graphic
  // releases the frames.
  if (w->coverChars) QJL_BGSysFreeCharMemory(FRAME_COVER, w->coverChars & 0xFFFF, w->coverChars >> 16);
  // Uses the font, windows and BG frames, so it goes before all of them.
  VoskzuvNickname_Free(w->nickname);
  VoskzuvInfo_Free(w->info);
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  QJL_FontFree(w->font);
  VoskzuvRegistrationGraphic_Free(w->graphic);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VOSKZUV_REGIST_HEAP);
  QJL_OvlUnload(OVERLAY_INDEX_DATA);
  QJL_OvlUnload(OVERLAY_INDEX);
  return 1;
}

// ---------------------------------------------------------------- the question

VoskzuvNickname *VoskzuvNickname_Create(HeapID heap, PartyVsk *creature, QJL_StrBuf *boxMessage,
                                        BoxSaveAccessor *boxAccessor, u32 boxNumber, ClActUnit *actorUnit,
                                        QJL_Font *font, PrintQueue *printQueue, GameData *gameData) {
  auto *n = (VoskzuvNickname *)QJL_HeapAlloc(heap, sizeof(VoskzuvNickname), TRUE);
  n->heapId = heap;
  // The pointers taken here are borrowed: VoskzuvNickname_Free does not release them, so they must
  // outlive this object.
  n->creature = creature;
  n->boxMessage = boxMessage;
  n->boxAccessor = boxAccessor;
  n->boxNumber = boxNumber;
  n->actorUnit = actorUnit;
  n->font = font;
  n->printQueue = printQueue;
  n->gameData = gameData;
  n->state = STATE_IDLE;
  n->answer = VOSKZUV_NICKNAME_NONE;
  n->counter = 0;
  n->noNickname = (u8)VoskParty_GetParam(creature, P_NO_NICKNAME, nullptr);
  // A 16-colour palette is 32 bytes, so palette 9 starts at byte 288.
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, TEXT_PALETTE * 32, 32, heap);
  // Made whether or not the message bank loads, so later printing has a buffer to use.
  // ShowBoxMessage uses it again for its own text.
  n->message = QJL_StrBufCreate(VOSKZUV_REGIST_MSG_CHARS, heap);
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_BANK_REGIST, heap)) {
    // 176 when the creature can't be given a nickname.
    if (QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(msg, MSG_ASK + (n->noNickname ? 1u : 0u))) {
      QJL_WordSet *words = QJL_WordSetSystemCreateDefault(heap);
      setPartyVoskelSpeciesNameToStrbuf(words, 0, creature);
      QJL_WordSetFormatStrbuf(words, n->message, raw);
      QJL_WordSetSystemFree(words);
      QJL_StrBufFree(raw);
    }
    QJL_MsgDataFree(msg);
  }
  // A single cell of colour 0, which a BG shows as transparent, allocated before the text window.
  n->dot = BmpWin_CreateDynamic(FRAME_TEXT, 0, 0, 1, 1, TEXT_PALETTE, FALSE);
  if (n->dot) {
    QJL_BitmapFill(BmpWin_GetBitmap(n->dot), 0);
    BmpWin_FlushChar(n->dot);
  }
  // Room for one task with a PrintStream as its work, so only one text can print at a time.
  n->textTasks = QJL_TCBExMgrCreate(heap, heap, 1, sizeof(PrintStream));
  // Covers columns 1 to 30 and rows 19 to 22 of a 32 by 24 cell screen, leaving one cell free on
  // every side for the frame drawn in Start.
  n->window = BmpWin_CreateDynamic(FRAME_TEXT, WIN_X, WIN_Y, WIN_W, WIN_H, TEXT_PALETTE, TRUE);
  if (n->window) {
    QJL_BitmapFill(BmpWin_GetBitmap(n->window), WIN_BACK);
    // The stream is ready now but prints nothing yet, as Update runs textTasks only in the ask and
    // box states.
    n->stream = PrintStream_Create(n->window, 0, 0, n->message, font, TextSpeed_GetCurrentWait(), n->textTasks, 0,
                                   heap, WIN_BACK);
    if (n->stream) QJL_TextRndSetColour(&n->stream->renderer, QJL_TextRndPackColour(1, 2, WIN_BACK));
  }
  n->frameChars = LoadCursorImageEndOfHeap(FRAME_TEXT, FRAME_PALETTE, 0, heap);
  // 0 for touch and 1 for keys. The input object receives this field's address, so the field must
  // live as long as that object.
  n->keyMode = GCTX_HIDIsUsingTouch() ? 0 : 1;
  // Loaded before the fade and input objects are made, and unloaded in Free only after both are
  // gone.
  QJL_OvlLoad(OVERLAY_INPUT);
  n->fade = PaletteFade_Create(heap);
  PaletteFade_SetTransferAll(n->fade, TRUE);
  // The lower screen's BG and actor palettes each get a buffer, and Free must release both before
  // the fade.
  PaletteFade_AllocBuffer(n->fade, PFADE_SUB_BG, FADE_BUFFER, heap);
  PaletteFade_AllocBuffer(n->fade, PFADE_SUB_OBJ, FADE_BUFFER, heap);
  n->input = BtlvInput_CreateSimple(gameData, 0, n->fade, font, &n->keyMode, heap);
  n->inputMode = VOSKZUV_NICKNAME_INPUT_NONE;
  n->vblankTask = QJL_VBlankTCBAdd(NicknameVBlank, n, 1);
  return n;
}

// Removes the VBlank task first, because it reads n->fade. The input object goes before the fade
// it was created with, and the stream before the task manager and window it uses.
void VoskzuvNickname_Free(VoskzuvNickname *n) {
  if (!n) return;
  if (n->vblankTask) QJL_TCBRemove(n->vblankTask);
  BtlvInput_Delete(n->input);
  PaletteFade_FreeBuffer(n->fade, PFADE_SUB_OBJ);
  PaletteFade_FreeBuffer(n->fade, PFADE_SUB_BG);
  PaletteFade_Free(n->fade);
  QJL_OvlUnload(OVERLAY_INPUT);
  if (n->stream) PrintStream_Delete(n->stream);
  if (n->textTasks) {
    QJL_TCBExMgrFreeTasks(n->textTasks);
    QJL_TCBExMgrFree(n->textTasks);
  }
  FreeCursorImageEndOfHeap(FRAME_TEXT, n->frameChars);
  if (n->window) BmpWin_Free(n->window);
  if (n->dot) BmpWin_Free(n->dot);
  QJL_StrBufFree(n->message);
  QJL_HeapFree(n);
}

// Works once: after the state has left idle, further calls do nothing. Without a window only the
// frame is skipped, and the question still goes ahead.
void VoskzuvNickname_Start(VoskzuvNickname *n) {
  if (n->state != STATE_IDLE) return;
  if (n->window) {
    BmpWin_DrawFrameEndOfHeap(n->window, BMPWIN_FRAME_QUEUE, n->frameChars, FRAME_PALETTE);
    BmpWin_FlushChar(n->window);
    BmpWin_FlushMap(n->window);
  }
  n->state = STATE_ASK;
}

// Two sequences run side by side: state follows the text and inputMode the buttons, linked by
// answer. The state is handled first, so an answer given in UpdateInput is acted on in the next
// call.
BOOL VoskzuvNickname_Update(VoskzuvNickname *n) {
  switch (n->state) {
  case STATE_ASK:
  case STATE_BOX:
    if (n->textTasks) QJL_TCBExMgrUpdate(n->textTasks);
    RunStream(n);
    if (!StreamDone(n)) break;
    if (n->state == STATE_ASK) {
      n->state = STATE_ANSWER;
      // Input opens only when the question has been printed in full. A creature that can't be
      // named gets a plain confirmation in place of the yes and no buttons.
      n->inputMode = n->noNickname ? VOSKZUV_NICKNAME_INPUT_ACK : VOSKZUV_NICKNAME_INPUT_SETUP;
    } else {
      n->state = STATE_BOX_WAIT;
      n->counter = 0;
    }
    break;
  case STATE_ANSWER:
    if (n->answer == VOSKZUV_NICKNAME_NONE) break;
    // The box message follows only a refusal, and only if the caller supplied one. The plain
    // confirmation counts as a refusal, so it leads there too.
    if (n->answer == VOSKZUV_NICKNAME_YES || !n->boxMessage) {
      n->state = STATE_DONE;
      break;
    }
    ShowBoxMessage(n);
    n->state = STATE_BOX;
    break;
  case STATE_BOX_WAIT:
    // Holds the finished box message for a fixed number of calls and takes no input meanwhile.
    if (++n->counter >= VOSKZUV_REGIST_BOX_WAIT) n->state = STATE_DONE;
    break;
  default: break;
  }
  VoskzuvNickname_UpdateInput(n);
  // Stays true on every call after the end, so Ask can't miss it.
  return n->state == STATE_DONE;
}

void VoskzuvNickname_UpdateInput(VoskzuvNickname *n) {
  switch (n->inputMode) {
  case VOSKZUV_NICKNAME_INPUT_ACK:
    // Tests the held state, so a button still down from hurrying the text confirms at once.
    if (!HeldConfirm()) break;
    QJL_SndSEPlay(SE_CONTINUE);
    n->answer = VOSKZUV_NICKNAME_NO;
    n->inputMode = VOSKZUV_NICKNAME_INPUT_DONE;
    break;
  case VOSKZUV_NICKNAME_INPUT_SETUP: {
    // Read again here because the player may have changed between touch and keys since the object
    // was created.
    n->keyMode = GCTX_HIDIsUsingTouch() ? 0 : 1;
    QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_BANK_YESNO, n->heapId);
    QJL_StrBuf *yes = msg ? QJL_MsgDataLoadStrbufNew(msg, 0) : nullptr;
    QJL_StrBuf *no = msg ? QJL_MsgDataLoadStrbufNew(msg, 1) : nullptr;
    const BtlvInputYesNoParams params = {yes, no, 1};
    // The buttons are set only if both labels loaded. The labels and the bank are freed below in
    // either case.
    if (yes && no) BtlvInput_SetScreen(n->input, BTLVIN_SCREEN_YESNO, &params);
    for (QJL_StrBuf *s : {yes, no})
      if (s) QJL_StrBufFree(s);
    if (msg) QJL_MsgDataFree(msg);
    n->inputMode = VOSKZUV_NICKNAME_INPUT_CHOOSE;
    break;
  }
  case VOSKZUV_NICKNAME_INPUT_CHOOSE: {
    const s32 b = BtlvInput_CheckInput(n->input, &sVoskzuvNicknameButtonSet, sVoskzuvNicknameKeyStops);
    // Any other value means no decision yet, so the mode stays the same and the check is repeated
    // on the next call.
    if (b != BTLVIN_BUTTON_YES && b != BTLVIN_BUTTON_NO) break;
    BtlvInput_SetScreen(n->input, BTLVIN_SCREEN_STANDBY, nullptr);
    n->inputMode = VOSKZUV_NICKNAME_INPUT_DONE;
    n->answer = b == BTLVIN_BUTTON_YES ? VOSKZUV_NICKNAME_YES : VOSKZUV_NICKNAME_NO;
    // Hands the mode used on the buttons back to the system: 1 turns touch off and 0 turns it on.
    GCTX_HIDSetUsingTouch(n->keyMode ? FALSE : TRUE);
    break;
  }
  default: break;
  }
  // Runs in every mode, including after the answer, so the change to the standby screen can still
  // play out.
  BtlvInput_Update(n->input);
}

u32 VoskzuvNickname_GetAnswer(const VoskzuvNickname *n) { return n->answer; }

} // namespace QZ_NS
