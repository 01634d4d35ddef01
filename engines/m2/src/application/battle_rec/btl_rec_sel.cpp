// The question after a recordable battle: keep the recording in the own
// slot or not, with the overwrite question when the slot holds one, the
// step-by-step save and its outcome, and after a link battle a 60-second
// limit on the question and the wait for the partner.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_graphic.h"
#include "m2/arc.h"

#include "m2/bag_save.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btl_rec_sel.h"
#include "m2/confirm_dialog.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/net_command.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/voskgra.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One row per recording mode. nameMsg is the message printed as the mode's name, and a nonzero
// fourParties chooses both the background picture and the icon layout of four parties of three.
struct BtlRecSelMode {
  u8 nameMsg;
  u8 fourParties;
};

// The 41 recording modes: the name's message and the layout.
QZ_MACHDATA static BtlRecSelMode sModes[BATTLE_REC_MODES];
// The string describes the row as two bytes, in the order of the struct's fields, so struct and
// string have to change together. The same goes for the other tables below.
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sModes", sModes, "u8*2")

// A text window's place: frame, x, y, width, height, direction.
struct BtlRecSelWindowRow {
  u8 frame, x, y, width, height, fromTail;
};

QZ_MACHDATA static BtlRecSelWindowRow sTextWindows[BTL_REC_SEL_TEXT_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sTextWindows", sTextWindows, "u8*6")

QZ_MACHDATA static QJL_BGSysVRAMBanks sBtlRecSelVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sBtlRecSelVRAMConfig", sBtlRecSelVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sBtlRecSelLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sBtlRecSelLCDConfig", sBtlRecSelLCDConfig, "s32*4")
QZ_MACHDATA static AppGraphicBGSetup sBtlRecSelBGSetups[BTL_REC_SEL_BG_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sBtlRecSelBGSetups", sBtlRecSelBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static AppGraphicBGSetup sBtlRecSelSubBGSetups[1] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sBtlRecSelSubBGSetups", sBtlRecSelSubBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sBtlRecSelClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sBtlRecSelClActSetup", sBtlRecSelClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static VEC_Vec sBtlRecSelCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sBtlRecSelCameraPosition", sBtlRecSelCameraPosition, "s32*3")
QZ_MACHDATA static VEC_Vec sBtlRecSelCameraUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sBtlRecSelCameraUpVector", sBtlRecSelCameraUpVector, "s32*3")
QZ_MACHDATA static VEC_Vec sBtlRecSelCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sBtlRecSelCameraTarget", sBtlRecSelCameraTarget, "s32*3")
QZ_MACHDATA static QJL_G3DLightData sBtlRecSelLights[4] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sel_sBtlRecSelLights", sBtlRecSelLights, "s16*3,u16")

// ---------------------------------------------------------------- the graphics set

enum : u32 { GRAPHIC_ACTORS = 128 };
enum : s32 {
  CAMERA_ANGLE = 3640,
  CAMERA_ASPECT = 5461,
  CAMERA_NEAR = 4096,
  CAMERA_FAR = 0x400000,
};

// Rows naming a layer outside the range are skipped. Creation and release both ask this function,
// so a layer that was never created is not released either.
static BOOL BtlRecSelLayerInRange(const AppGraphicBGSetup &row) { return row.layer < BG_LAYER_COUNT; }

// Runs in the vertical blank, so that the queued background changes and the actors reach video
// memory while nothing is being drawn.
static void BtlRecSelGraphic_VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

static void BtlRecSelGraphic_G3DInit(void) { AppGraphic_Common3DLook(TRUE, sBtlRecSelLights); }

// Builds the display from the bottom up: video memory banks and display layout, the background
// system with its window allocator, the layers, the actor system with one unit, then the 3D system
// and its camera. Each step uses what the earlier ones set up, and BtlRecSelGraphic_Free takes it
// down again.
BtlRecSelGraphic *BtlRecSelGraphic_Create(u32 displayLayout, HeapID heap) {
  auto *g = (BtlRecSelGraphic *)QJL_HeapAlloc(heap, sizeof(BtlRecSelGraphic), TRUE);
  *g = BtlRecSelGraphic{};
  // Blending and hardware windows may still be on from the screen before, so both are switched off
  // on the two engines first.
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sBtlRecSelVRAMConfig);
  QJL_BGSysSetDisplayLayout(displayLayout);
  QJL_BGSysEnableEngines();
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sBtlRecSelLCDConfig);
  for (const AppGraphicBGSetup &row : sBtlRecSelBGSetups) {
    if (!BtlRecSelLayerInRange(row)) continue;
    QJL_BGSysCreateBG(row.layer, &row.header, row.kind);
    QJL_BGSysClearBG(row.layer);
    QJL_BGSysSetBGEnabled(row.layer, row.visible);
  }
  ClActSys_Create(&sBtlRecSelClActSetup, &sBtlRecSelVRAMConfig, heap);
  g->unit = ClActUnit_Create(GRAPHIC_ACTORS, 0, heap);
  ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  QJL_G3DSysCreate(0, 1, 0, 1, 0, (u16)heap, BtlRecSelGraphic_G3DInit);
  // The angle 3640 is about 20 degrees when a full turn is 65536. The other values are fixed point
  // with 12 fraction bits: 5461 is 1.333, the 4:3 shape of the screen, and the view reaches from
  // 1.0 to 1024.0.
  g->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(CAMERA_ANGLE), FX_CosIdx(CAMERA_ANGLE), CAMERA_ASPECT, 0,
                                  CAMERA_NEAR, CAMERA_FAR, 0, &sBtlRecSelCameraPosition, &sBtlRecSelCameraUpVector,
                                  &sBtlRecSelCameraTarget, heap);
  // Registered last, when everything the callback touches exists.
  g->vblank = QJL_VBlankTCBAdd(BtlRecSelGraphic_VBlank, g, 0);
  return g;
}

// Accepts null. Actors and layers go before the systems that hold them, and the window allocator
// goes before the background system.
void BtlRecSelGraphic_Free(BtlRecSelGraphic *g) {
  if (!g) return;
  // No V-blank step may run on a half-freed set.
  if (g->vblank) QJL_TCBRemove(g->vblank);
  if (g->camera) QJL_G3DCameraFree(g->camera);
  QJL_G3DSysFree();
  if (g->unit) ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  for (const AppGraphicBGSetup &row : sBtlRecSelBGSetups)
    if (BtlRecSelLayerInRange(row)) QJL_BGSysReleaseBG(row.layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_HeapFree(g);
}

void BtlRecSelGraphic_Update(BtlRecSelGraphic *) { ClActSys_Draw(); }

// Opens a 3D frame, which BtlRecSelGraphic_End3D closes with the buffer swap request. Without a
// camera the reset and the view matrix still happen.
void BtlRecSelGraphic_Begin3D(BtlRecSelGraphic *g) {
  QJL_G3DSysReset();
  if (g && g->camera) QJL_G3DCameraFlush(g->camera);
  QJL_G3DSysMtxViewFlush();
}

void BtlRecSelGraphic_End3D(BtlRecSelGraphic *) { QJL_G3DSysReqSwapBuffers(); }

ClActUnit *BtlRecSelGraphic_GetClActUnit(BtlRecSelGraphic *g) { return g ? g->unit : nullptr; }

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
  FRAME_BACK = 2,
  FRAME_TEXT = 3,
  MSG_PALETTE = 12,
  YESNO_PALETTE = 11,
  FRAME_PALETTE = 10,
  TEXT_PALETTE = 9,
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
  BACKDROP = 0x7D8C,
  // The backgrounds: archive 185 for the main screen, 287 for the sub screen.
  ARC_BACK = 185,
  BACK_PALETTES = 0,
  BACK_PALETTE_BYTES = 320,
  BACK_CHARS = 1,
  BACK_TIMER = 2,
  BACK_TWO_SIDES = 3,
  BACK_FOUR_PARTIES = 4,
  ARC_SUB = 287,
  SUB_CHARS = 2,
  SUB_SCREEN = 3,
  // The palette fade: lines 0-13 of the main BG and OBJ palettes.
  PFADE_MAIN_BG = 0,
  PFADE_MAIN_OBJ = 2,
  // Fourteen palette lines of 16 colours at 2 bytes each: 14 * 32 = 448. PFADE_LINES has one bit
  // for each of them, so the two must agree.
  PFADE_BYTES = 448,
  PFADE_LINES = 0x3FFF,
  PFADE_TASKS = 2,
  // The creature icons.
  ICON_SIDES = 2,
  ICON_SLOTS = 6,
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
  MSG_TIMER_LABEL = 16,
  MSG_TIMER_NUMBER = 18,
  MSG_PREVIOUS_TITLE = 19,
  MSG_NONE = 0xFFFF,
};

// Answers other than these two count as no. UpdateYesNo adds -2 for a timeout or a missing dialog.
enum : s32 { YESNO_OPEN = -1, YESNO_YES = 0 };
enum : u32 { FADE_BRIGHTNESS = 0, FADE_PALETTE = 1 };
// PF_OUT and PF_SHOWN are the resting states, the only ones in which PaletteFadeUpdate takes a
// request; PF_IN and PF_OUTGOING last as long as the fade runs.
enum : u32 { PF_OUT = 0, PF_IN = 1, PF_SHOWN = 2, PF_OUTGOING = 3 };
enum : u32 { PF_REQUEST_NONE = 0, PF_REQUEST_IN = 1, PF_REQUEST_OUT = 2 };
enum : u32 { WIN_TITLE = 0, WIN_MODE = 1, WIN_TIMER_LABEL = 2, WIN_TIMER_NUMBER = 3 };
// The previous recording's title and mode share one queue, while the timer's label and number each
// have their own.
enum : u32 { QUEUE_MESSAGE = 0, QUEUE_PREVIOUS = 1, QUEUE_TIMER_LABEL = 2, QUEUE_TIMER_NUMBER = 3, QUEUES = 4 };
enum : u16 { TEXT_COLOUR_DARK = 0x294B, TEXT_COLOUR_LIGHT = 0x5694, TEXT_COLOUR_BACK = 0x7FFF };
enum : u16 { TIMER_COLOUR = 0x0440, TIMER_COLOUR_LATE = 0x0C80 };

// The usual way is fade, question, answer window, saving, outcome, close. A filled slot adds a
// detour: show the previous recording, ask about overwriting, hide it again. ST_FADE has to stay
// 0, because BtlRecSelProc_Init writes its first state into a local and relies on Main starting
// there.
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

// The countdown of a link battle's question. For other battles it stays zeroed, so it never runs
// and timeout stays FALSE.
struct Timer {
  s32 framesLeft;
  s32 tailFrames;
  s32 rate;
  BOOL running;
  BOOL paused;
  // Set once when the time is up and not cleared by Timer_Stop, so the question states can still
  // tell a timeout from a no after the countdown has left the screen.
  BOOL timeout;
  u32 colourMode;   // 0 above ten seconds, 1 at ten or less; 0xFF none printed
  s32 secondsShown;  // -1 none printed
};

struct TextWindow {
  BmpWin *window;
  // TRUE means there is nothing left to bring to the screen, which also holds for a cleared window
  // and for one that was never created.
  BOOL printed;
};

// Species 0 marks an empty slot, and chars is -1 while no character data is loaded, since 0 is a
// value the loader may return.
struct IconSlot {
  u16 species;
  u8 form, sex;
  s32 chars;
  ClActor *actor;
  s16 x, y;
  u8 priority;
};

struct BtlRecSelWork {
  const BattleRecSelectCall *param;
  BtlRecSelGraphic *graphic;
  BOOL hasRecorder;
  BOOL skip;
  // The fade to run and the state after it.
  int fadeNext;
  u32 fadeScreens;
  // For a palette fade only fadeStart counts, and only whether it is zero; the brightness fade
  // uses all three.
  s32 fadeStart, fadeEnd, fadeSpeed;
  u32 fadeKind;
  // The question and the state after its answer window opens.
  int questionState;
  u32 questionMsg;
  // Whether stopping the timer also clears frame 2. That is right while the timer's picture is
  // there and wrong once the previous recording's picture has taken its place.
  BOOL clearTimerBack;
  // After a message.
  int messageState;
  u32 messageMsg;
  // The state to enter once the previous recording is hidden, either saving or closing. The
  // overwrite answer is kept here because the fade out comes in between.
  int afterHide;
  QJL_Font *font;
  PrintQueue *queues[QUEUES];
  QJL_MsgData *msg;
  QJL_WordSet *words;
  QJL_StrBuf *text;
  BmpWin *blank;
  BmpWin *window;
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  QJL_TCB *vblank;
  ConfirmDialog *yesNo;
  WaitIcon *waitIcon;
  // Update calls a finished message still stays up; counted down before a key is asked for.
  s32 autoContinue;
  BOOL keyAtEnd;
  Timer timer;
  TextWindow texts[BTL_REC_SEL_TEXT_WINDOWS];
  // The previous recording's creatures, two sides of six.
  IconSlot icons[ICON_SIDES * ICON_SLOTS];
  s32 iconPalettes, iconCells;
  u32 previousMode;
  BtlRecSelMode modeRow;
  u16 saveStep, saveSubStep;
  u32 saveResult;
  // The palette fade.
  void *fadeTaskMemory;
  QJL_TCBMgr *fadeTasks;
  PaletteFade *fade;
  // fadeRequest is a one-place mailbox: ST_FADE writes it, and PaletteFadeUpdate empties it when
  // the fade starts.
  u32 fadeState, fadeRequest;
  // Frame 2's characters: the tile and the size they took.
  u32 backChars;
};

BOOL IsLink(const BtlRecSelWork *w) { return w->param->one0 != 0; }
BOOL Asks(const BtlRecSelWork *w) { return w->param->one1 != 0; }
BOOL Allowed(const BtlRecSelWork *w) { return w->param->canSave != 0; }

void BtlRecSel_VBlank(QJL_TCB *, void *work) {
  auto *w = (BtlRecSelWork *)work;
  // The callback is registered before the fade is created and removed after it is freed, so it has
  // to cope with a null pointer at both ends.
  if (w->fade) PaletteFade_Transfer(w->fade);
}

// ---------------------------------------------------------------- the text windows

void ClearText(BtlRecSelWork *w, u32 n) {
  TextWindow &t = w->texts[n];
  if (!t.window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(t.window), 0);
  BmpWin_FlushChar(t.window);
  BmpWin_ClearScreen(t.window);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(t.window));
  t.printed = TRUE;
}

// Wipes the bitmap and queues the text; nothing shows until TransferTexts finds the drawing
// finished. A null colour uses the font's own.
void PrintText(BtlRecSelWork *w, u32 n, u32 queue, s32 x, s32 y, const QJL_StrBuf *str, const u16 *colour) {
  TextWindow &t = w->texts[n];
  if (!t.window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(t.window), 0);
  if (colour) PrintQueue_PrintColor(w->queues[queue], BmpWin_GetBitmap(t.window), x, y, str, w->font, *colour);
  else PrintQueue_Print(w->queues[queue], BmpWin_GetBitmap(t.window), x, y, str, w->font);
  t.printed = FALSE;
}

void PrintTextMsg(BtlRecSelWork *w, u32 n, u32 queue, s32 x, s32 y, u32 id, const u16 *colour) {
  QJL_StrBuf *raw = QJL_StrBufCreate(256, HEAP);
  QJL_StrBuf *out = QJL_StrBufCreate(256, HEAP);
  QJL_MsgDataLoadStrbuf(w->msg, id, raw);
  QJL_WordSetFormatStrbuf(w->words, out, raw);
  PrintText(w, n, queue, x, y, out, colour);
  // Both buffers go as soon as the print is queued, so the queue must not need the string after
  // PrintText returns.
  QJL_StrBufFree(out);
  QJL_StrBufFree(raw);
}

// A window goes to the screen once its queue has drawn it.
void TransferTexts(BtlRecSelWork *w) {
  for (TextWindow &t : w->texts) {
    if (t.printed || !t.window) continue;
    BOOL pending = FALSE;
    // A window does not remember which queue draws it, so all four are asked. Sending it earlier
    // would show half-drawn text.
    for (PrintQueue *q : w->queues) pending |= PrintQueue_IsBitmapPending(q, BmpWin_GetBitmap(t.window));
    if (pending) continue;
    BmpWin_FlushChar(t.window);
    BmpWin_FlushMap(t.window);
    QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(t.window));
    t.printed = TRUE;
  }
}

// ---------------------------------------------------------------- the timer

void Timer_Start(Timer *t) {
  // Counts in the rate the game updates at, so the limit lasts equally long at 30 and at 60
  // updates a second.
  t->rate = GCTX_HIDGetUpdateRate() == 30 ? 30 : 60;
  // The extra second less one frame makes the display start at 60: at 60 updates the count is 60 *
  // 61 - 1 = 3659 and 3659 / 60 = 60. It falls below one second after 3600 steps, which is a full
  // minute.
  t->framesLeft = t->rate * (TIMER_SECONDS + 1) - 1;
  t->tailFrames = t->rate / 2;
  t->running = TRUE;
  // Held until ST_FADE_WAIT sees the first fade finish, so the player does not lose time to a dark
  // screen.
  t->paused = TRUE;
  t->timeout = FALSE;
  t->colourMode = 0xFF;
  t->secondsShown = -1;
}

// May be called again at no cost, since a timer that is not running returns at once. Several
// states use that and stop it without asking whether it was ever started.
void Timer_Stop(BtlRecSelWork *w) {
  Timer *t = &w->timer;
  if (!t->running) return;
  t->running = FALSE;
  ClearText(w, WIN_TIMER_LABEL);
  ClearText(w, WIN_TIMER_NUMBER);
  if (w->clearTimerBack) {
    QJL_BGSysClearScr(FRAME_BACK);
  }
}

void Timer_Print(BtlRecSelWork *w, s32 seconds) {
  Timer *t = &w->timer;
  const u32 mode = seconds > 10 ? 0 : 1;
  const u16 colour = mode == 0 ? (u16)TIMER_COLOUR : (u16)TIMER_COLOUR_LATE;
  // Timer_Start sets the mode to 0xFF, which matches neither 0 nor 1, so the first call prints
  // both label and number. Afterwards the label is printed again only when the colour changes at
  // ten seconds, and the number once per second.
  const BOOL newColour = mode != t->colourMode;
  if (newColour) PrintTextMsg(w, WIN_TIMER_LABEL, QUEUE_TIMER_LABEL, 4, 1, MSG_TIMER_LABEL, &colour);
  if (newColour || seconds != t->secondsShown) {
    WordSetNumber(w->words, 1, seconds, 2, NUMBER_SPACES, TRUE);
    PrintTextMsg(w, WIN_TIMER_NUMBER, QUEUE_TIMER_NUMBER, 2, 2, MSG_TIMER_NUMBER, &colour);
  }
  t->colourMode = mode;
  t->secondsShown = seconds;
}

// Runs from 60 down to 1, shows 0 for half a second; the time is out as 0 appears.
void Timer_Update(BtlRecSelWork *w) {
  Timer *t = &w->timer;
  if (!t->running || t->paused) return;
  if (t->framesLeft >= t->rate || t->tailFrames > 0) Timer_Print(w, t->framesLeft / t->rate);
  // The last stage: framesLeft stays put and tailFrames counts down the half second in which 0 is
  // shown. At 60 updates that is 30 calls, and the last of them clears the display.
  if (t->framesLeft < t->rate) {
    if (--t->tailFrames <= 0) Timer_Stop(w);
    return;
  }
  // At 60 updates the step from 60 to 59 sets timeout. The next call prints 59 / 60 = 0.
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
  // Reset here, so a caller that wants the message to stay up must set autoContinue after this
  // call.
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
    // The order decides how a message ends: first the delay runs out, then a key is needed if
    // keyAtEnd is set, and then the stream is deleted.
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

// The message window and its frame taken off the screen.
void EraseMessageWindow(BtlRecSelWork *w) {
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), 0);
  BmpWin_FlushChar(w->window);
  BmpWin_ClearScreen(w->window);
  BmpWin_ClearFrame(w->window, 0);
  QJL_BGSysQueueScrLoad(FRAME_MSG);
}

void OpenYesNo(BtlRecSelWork *w) {
  const ConfirmPlacement place = {FRAME_MSG, 24, 13, YESNO_PALETTE};
  w->yesNo = ShopUI_CreateConfirmDialog(&place, FRAME_CHAR, FRAME_PALETTE, 0, HEAP);
}

// Clearing the pointer makes a second call harmless, which FreeScreen relies on.
void CloseYesNo(BtlRecSelWork *w) {
  if (w->yesNo) ConfirmDialog_Free(w->yesNo);
  w->yesNo = nullptr;
}

// -1 while open; a timeout closes the window and answers -2.
s32 UpdateYesNo(BtlRecSelWork *w) {
  if (!w->yesNo) return -2;
  // The timeout is tested before the dialog is updated, so an answer given in the same frame no
  // longer counts.
  if (w->timer.timeout) {
    CloseYesNo(w);
    return -2;
  }
  const s32 r = ConfirmDialog_Update(w->yesNo);
  if (r != YESNO_OPEN) {
    // Dropping the pointer also keeps CloseYesNo from freeing the dialog a second time.
    w->yesNo = nullptr;  // the dialog freed itself on the answer
    GCTX_HIDSetUsingTouch(FALSE);
  }
  return r;
}

// Only notes what to ask; the caller still has to reach ST_ASK, either directly or as the state
// after a fade.
void Ask(BtlRecSelWork *w, u32 id, int state, BOOL clearTimerBack) {
  w->questionMsg = id;
  w->questionState = state;
  w->clearTimerBack = clearTimerBack;
}

// Notes the fade and sends the machine to ST_FADE; next is entered when the fade is over. For
// FADE_PALETTE a start of 0 means out and any other start means in, while screens, end and speed
// play no part.
void FadeTo(BtlRecSelWork *w, u32 kind, u32 screens, s32 start, s32 end, s32 speed, int next, int *seq) {
  w->fadeKind = kind;
  w->fadeScreens = screens;
  w->fadeStart = start;
  w->fadeEnd = end;
  w->fadeSpeed = speed;
  w->fadeNext = next;
  *seq = ST_FADE;
}

// ---------------------------------------------------------------- the palette fade

void PaletteFadeCreate(BtlRecSelWork *w) {
  w->fadeTaskMemory = QJL_HeapAlloc(HEAP, QJL_TCBMgrCalcAllocSize(PFADE_TASKS), FALSE);
  w->fadeTasks = QJL_TCBMgrCreate(PFADE_TASKS, w->fadeTaskMemory);
  w->fade = PaletteFade_Create(HEAP);
  for (u32 slot : {(u32)PFADE_MAIN_BG, (u32)PFADE_MAIN_OBJ}) {
    PaletteFade_AllocBuffer(w->fade, slot, PFADE_BYTES, HEAP);
    PaletteFade_LoadFromVRAM(w->fade, slot, 0, PFADE_BYTES);
  }
  w->fadeState = PF_SHOWN;
}

void PaletteFadeFree(BtlRecSelWork *w) {
  if (w->fade) {
    for (u32 slot : {(u32)PFADE_MAIN_BG, (u32)PFADE_MAIN_OBJ}) PaletteFade_FreeBuffer(w->fade, slot);
    PaletteFade_Free(w->fade);
  }
  w->fade = nullptr;
  if (w->fadeTasks) QJL_TCBMgrDelete(w->fadeTasks);
  w->fadeTasks = nullptr;
  // The task memory goes last because the task manager was created in it.
  if (w->fadeTaskMemory) QJL_HeapFree(w->fadeTaskMemory);
  w->fadeTaskMemory = nullptr;
}

// Moves the fade through its four states. PF_OUT takes only a request to fade in and PF_SHOWN only
// one to fade out; any other request stays waiting, and ST_FADE_WAIT with it. Fades out and in
// must therefore alternate.
void PaletteFadeUpdate(BtlRecSelWork *w) {
  if (!w->fade) return;
  QJL_TCBMgrUpdate(w->fadeTasks);
  // One bit per palette buffer, 1 << 0 and 1 << 2, so the mask is 5.
  const u32 slots = 1u << PFADE_MAIN_BG | 1u << PFADE_MAIN_OBJ;
  switch (w->fadeState) {
  case PF_OUT:
    if (w->fadeRequest != PF_REQUEST_IN) break;
    PaletteFade_StartFade(w->fade, slots, PFADE_LINES, -2, 16, 0, 0, w->fadeTasks);
    w->fadeRequest = PF_REQUEST_NONE;
    w->fadeState = PF_IN;
    break;
  case PF_SHOWN:
    if (w->fadeRequest != PF_REQUEST_OUT) break;
    PaletteFade_StartFade(w->fade, slots, PFADE_LINES, -2, 0, 16, 0, w->fadeTasks);
    w->fadeRequest = PF_REQUEST_NONE;
    w->fadeState = PF_OUTGOING;
    break;
  case PF_IN:
    if (PaletteFade_GetActiveMask(w->fade) == 0) w->fadeState = PF_SHOWN;
    break;
  default:
    if (PaletteFade_GetActiveMask(w->fade) == 0) w->fadeState = PF_OUT;
    break;
  }
}

// ---------------------------------------------------------------- the creature icons

void LoadIconShared(BtlRecSelWork *w, QJL_ArcTool *icons) {
  w->iconPalettes = ClActSys_LoadPltt(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, 0, HEAP);
  w->iconCells = ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), HEAP);
}

void FreeIconShared(BtlRecSelWork *w) {
  if (w->iconPalettes >= 0) ClActSys_FreePltt((u32)w->iconPalettes);
  if (w->iconCells >= 0) ClActSys_FreeCellAnims((u32)w->iconCells);
  w->iconPalettes = w->iconCells = -1;
}

// Needs the shared palette and cells. On a null return the character data may still be loaded; its
// index stays in slot->chars, where FreeIcon finds it.
ClActor *CreateIcon(BtlRecSelWork *w, QJL_ArcTool *icons, IconSlot *slot) {
  slot->chars =
      ClActSys_LoadChars(icons, VoskParty_GetIconIndex(slot->species, slot->form, slot->sex, 0), FALSE, CLACT_VRAM_MAIN,
                         HEAP);
  if (slot->chars < 0 || w->iconPalettes < 0 || w->iconCells < 0) return nullptr;
  const ClActorSetup at = {slot->x, slot->y, 0, slot->priority, 0};
  ClActor *a = ClActor_Create(BtlRecSelGraphic_GetClActUnit(w->graphic), (u16)slot->chars, (u16)w->iconPalettes,
                              (u16)w->iconCells, &at, CLACT_VRAM_MAIN, HEAP);
  if (a) ClActor_SetPalette(a, VoskIcon_GetPalette(slot->species, slot->form, slot->sex, 0), 0);
  return a;
}

// The actor goes before the characters it shows. Resetting both fields allows a repeated call, and
// FreeIcons does run on empty slots.
void FreeIcon(IconSlot *slot) {
  if (slot->actor) ClActor_Delete(slot->actor);
  if (slot->chars >= 0) ClActSys_FreeChars((u32)slot->chars);
  slot->actor = nullptr;
  slot->chars = -1;
}

void FreeIcons(BtlRecSelWork *w) {
  for (IconSlot &s : w->icons) FreeIcon(&s);
  FreeIconShared(w);
}

// Where header creature n stands: two sides of six, or four parties of three.
void PlaceIcon(IconSlot *slot, u32 n, BOOL fourParties) {
  const u32 j = fourParties ? n % 3 : n % 6;
  // Falls from 6 for the first icon of a row to 1 for the sixth, so neighbouring icons, which
  // stand 24 pixels apart, never share a priority.
  slot->priority = (u8)(6 - j);
  if (!fourParties) {
    slot->x = (s16)((n < 6 ? 36 : 100) + 24 * j);
    slot->y = (s16)(n < 6 ? 112 : 64);
    return;
  }
  static const s16 kLeft[4] = {36, 172, 36, 172}, kTop[4] = {88, 64, 112, 88};
  slot->x = (s16)(kLeft[n / 3] + 24 * j);
  slot->y = kTop[n / 3];
}

// The archive handle is needed only while loading and is freed here. If it cannot be opened, the
// recording is shown without icons.
void CreateIcons(BtlRecSelWork *w) {
  QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, (HeapID)((u32)HEAP | (u32)HEAPID_TAIL));
  if (!icons) return;
  LoadIconShared(w, icons);
  for (IconSlot &s : w->icons)
    if (s.species != 0) s.actor = CreateIcon(w, icons, &s);
  QJL_ArcToolFree(icons);
}

// A creature icon made and freed at once: its palette is in VRAM when the
// fade takes its copy.
void DummyIcon(BtlRecSelWork *w) {
  QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, (HeapID)((u32)HEAP | (u32)HEAPID_TAIL));
  if (!icons) return;
  LoadIconShared(w, icons);
  IconSlot dummy{};
  dummy.chars = -1;
  dummy.species = 1;
  dummy.actor = CreateIcon(w, icons, &dummy);
  FreeIcon(&dummy);
  FreeIconShared(w);
  QJL_ArcToolFree(icons);
}

// ---------------------------------------------------------------- the previous recording

void ShowBack(BtlRecSelWork *w, u32 file, s32 textY) {
  loadBGScrToVramByVarcNoReserve(ARC_BACK, file, FRAME_BACK, 0, w->backChars & 0xFFFF, 0, FALSE, HEAP);
  QJL_BGSysMoveBGReq(FRAME_TEXT, 3, textY);
}

// The slot's recording read into its own buffer only for what it shows.
BOOL ReadPrevious(BtlRecSelWork *w) {
  u32 result = 0;
  void *video = BattleRec_LoadVideo(GameData_GetSaveControl(w->param->gameData), HEAP, &result, OWN_SLOT);
  const BOOL ok = result == BATTLE_REC_LOAD_OK;
  if (ok) {
    const BattleRecHeader *h = BattleRec_GetVideoHeader(video);
    w->previousMode = (u32)BattleRec_GetHeaderValue(h, 3, 0);
    // The mode comes from saved data and is used as a table index, so a value past the last row
    // falls back to row 0.
    if (w->previousMode >= BATTLE_REC_MODES) w->previousMode = 0;
    w->modeRow = sModes[w->previousMode];
    // The index runs over icons, which has 2 * 6 = 12 places; BATTLE_REC_CREATURES must not exceed
    // that.
    for (u32 i = 0; i < BATTLE_REC_CREATURES; i++) {
      IconSlot &s = w->icons[i];
      s.species = (u16)BattleRec_GetHeaderValue(h, 0, i);
      s.form = s.species ? (u8)BattleRec_GetHeaderValue(h, 1, i) : 0;
      s.sex = s.species ? (u8)BattleRec_GetHeaderValue(h, 6, i) : 0;
      PlaceIcon(&s, i, w->modeRow.fourParties != 0);
    }
    PrintTextMsg(w, WIN_TITLE, QUEUE_PREVIOUS, 0, 0, MSG_PREVIOUS_TITLE, nullptr);
    PrintTextMsg(w, WIN_MODE, QUEUE_PREVIOUS, 0, 0, w->modeRow.nameMsg, nullptr);
    CreateIcons(w);
    ShowBack(w, w->modeRow.fourParties ? BACK_FOUR_PARTIES : BACK_TWO_SIDES, -8);
  }
  // Freed on both paths, and only after the last value has been read through the header pointer.
  BattleRec_FreeVideo(video);
  return ok;
}

// Undoes ReadPrevious, also behind faded palettes. Species are zeroed so the slots count as empty,
// and the question's text is wiped from the message window.
void HidePrevious(BtlRecSelWork *w) {
  ClearText(w, WIN_TITLE);
  ClearText(w, WIN_MODE);
  FreeIcons(w);
  for (IconSlot &s : w->icons) s.species = 0;
  QJL_BGSysClearScr(FRAME_BACK);
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), CLEAR_COLOUR);
  BmpWin_FlushChar(w->window);
}

// ---------------------------------------------------------------- the screen

void UploadTextColours(u32 line) {
  const u16 colours[3] = {TEXT_COLOUR_DARK, TEXT_COLOUR_LIGHT, TEXT_COLOUR_BACK};
  QJL_BGSysUploadStdPalette(FRAME_MSG, colours, sizeof colours, line * 32 + 13 * 2);
}

// Sets up everything the states draw with. The graphics set comes first because windows, tiles and
// icons all live on its layers, and the heap passed throughout is the one BtlRecSelProc_Exit
// deletes at the end.
void CreateScreen(BtlRecSelWork *w) {
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  w->graphic = BtlRecSelGraphic_Create(1, HEAP);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, HEAP);
  for (PrintQueue *&q : w->queues) q = PrintQueue_CreateDefault(HEAP);
  w->vblank = QJL_VBlankTCBAdd(BtlRecSel_VBlank, w, 0);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, HEAP);
  w->words = QJL_WordSetSystemCreateDefault(HEAP);
  w->text = QJL_StrBufCreate(1024, HEAP);

  // The backgrounds: the main screen's colours and frame 2's pictures, the
  // sub screen's by the player's sex.
  QJL_BGSysLoadVCLRDefault(ARC_BACK, BACK_PALETTES, G2DIO_PLTT_MAIN_BG, 0, BACK_PALETTE_BYTES, HEAP);
  // The return value holds two numbers, the first tile in the low half and the size in the high
  // half. ShowBack needs the tile, FreeScreen needs both.
  w->backChars = QJL_BGSysLoadVCGRDynamic(ARC_BACK, BACK_CHARS, FRAME_BACK, 0, FALSE, HEAP);
  QJL_BGSysClearScr(FRAME_BACK);
  G2S_BlendNone();
  GXS_SetVisibleWnd(0);
  GXS_DispOn();
  const AppGraphicBGSetup &sub = sBtlRecSelSubBGSetups[0];
  if (BtlRecSelLayerInRange(sub)) {
    QJL_BGSysCreateBG(sub.layer, &sub.header, sub.kind);
    QJL_BGSysClearBG(sub.layer);
    QJL_BGSysSetBGEnabled(sub.layer, TRUE);
    const u32 female = getTrainerGender(GetGameDataPlayerInfo(w->param->gameData)) == 1;
    QJL_BGSysLoadVCLRDefault(ARC_SUB, female ? 1 : 0, G2DIO_PLTT_SUB_BG, 0, 0, HEAP);
    QJL_BGSysLoadVCGRStatic(ARC_SUB, SUB_CHARS, sub.layer, 0, 0, FALSE, HEAP);
    loadBGScrToVramByVarcNoReserve(ARC_SUB, SUB_SCREEN, sub.layer, 0, 0, 0, FALSE, HEAP);
  }

  // The message window.
  UploadTextColours(TEXT_PALETTE);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, MSG_PALETTE * 32, 32, HEAP);
  w->blank = BmpWin_CreateDynamic(FRAME_MSG, 0, 0, 1, 1, TEXT_PALETTE, FALSE);
  w->window = BmpWin_CreateDynamic(FRAME_MSG, 1, 19, 30, 4, MSG_PALETTE, FALSE);
  LoadSysMsgBox(FRAME_MSG, FRAME_CHAR, FRAME_PALETTE, 0, HEAP);
  w->tasks = QJL_TCBExMgrCreate(HEAP, HEAP, 1, 4);
  BmpWin_DrawFrame(w->window, 0, FRAME_CHAR, FRAME_PALETTE);

  // The yes/no window's colours.
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, YESNO_PALETTE * 32, 32, HEAP);
  // Comes after the font palette, because that load fills the whole line and would undo these
  // three colours.
  UploadTextColours(YESNO_PALETTE);

  for (u32 i = 0; i < BTL_REC_SEL_TEXT_WINDOWS; i++) {
    const BtlRecSelWindowRow &r = sTextWindows[i];
    w->texts[i].printed = TRUE;
    // A row with no area or an unknown frame gets no window. The text functions test for that, so
    // such a row simply shows nothing.
    if (r.frame >= BG_LAYER_COUNT || r.width == 0 || r.height == 0) continue;
    w->texts[i].window = BmpWin_CreateDynamic(r.frame, r.x, r.y, r.width, r.height, TEXT_PALETTE, r.fromTail);
    QJL_BitmapFill(BmpWin_GetBitmap(w->texts[i].window), 0);
    BmpWin_FlushChar(w->texts[i].window);
  }

  // A lower number is nearer the viewer: the message window lies over the texts, and the texts
  // over the background picture.
  QJL_BGSysSetBGPriority(FRAME_BACK, 2);
  QJL_BGSysSetBGPriority(FRAME_TEXT, 1);
  QJL_BGSysSetBGPriority(FRAME_MSG, 0);
  for (u32 f : {(u32)FRAME_MSG, (u32)FRAME_BACK, (u32)FRAME_TEXT}) QJL_BGSysSetBGEnabled(f, TRUE);
  QJL_BGSysResetStdPalette(0, BACKDROP);
  QJL_BGSysResetStdPalette(4, BACKDROP);
}

// Users go before what they use: the wait icon and stream before the task manager, the icons and
// windows before the graphics set that carries them. Optional parts are tested for null, so
// leaving from any state is possible.
void FreeScreen(BtlRecSelWork *w) {
  CloseYesNo(w);
  if (w->waitIcon) WaitIcon_Free(w->waitIcon);
  if (w->stream) PrintStream_Delete(w->stream);
  FreeIcons(w);
  PaletteFadeFree(w);
  for (TextWindow &t : w->texts)
    if (t.window) BmpWin_Free(t.window);
  if (w->tasks) QJL_TCBExMgrFree(w->tasks);
  if (w->window) BmpWin_Free(w->window);
  if (w->blank) BmpWin_Free(w->blank);
  if (w->text) QJL_StrBufFree(w->text);
  // Splits the packed value again: 0x00400020 would be tile 0x20 with size 0x40.
  if (w->backChars) QJL_BGSysFreeCharMemory(FRAME_BACK, w->backChars & 0xFFFF, w->backChars >> 16);
  const AppGraphicBGSetup &sub = sBtlRecSelSubBGSetups[0];
  if (BtlRecSelLayerInRange(sub)) {
    QJL_BGSysSetBGEnabled(sub.layer, FALSE);
    QJL_BGSysReleaseBG(sub.layer);
  }
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->vblank) QJL_TCBRemove(w->vblank);
  for (PrintQueue *q : w->queues)
    if (q) PrintQueue_Free(q);
  if (w->font) QJL_FontFree(w->font);
  BtlRecSelGraphic_Free(w->graphic);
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
  // After the memset these would be 0, which the freeing functions take for a loaded resource; -1
  // means none.
  w->iconPalettes = w->iconCells = -1;
  for (IconSlot &s : w->icons) s.chars = -1;
  w->hasRecorder = BagSave_GetItemCountByID(GameData_GetBag(w->param->gameData), RECORDER_ITEM) >= 1;
  CreateScreen(w);
  // 16 matches the start value of the first fade, so the screen does not flash up before it
  // begins.
  GX_SetMasterBrightness(16);
  GXS_SetMasterBrightness(16);
  int first = ST_FADE;
  if (w->hasRecorder && Asks(w) && Allowed(w)) {
    FadeTo(w, FADE_BRIGHTNESS, FADE_BOTH, 16, 0, 2, ST_ASK, &first);
    Ask(w, MSG_SAVE, ST_SAVE_QUESTION, TRUE);
    // Only a link battle's question has its limit.
    if (IsLink(w)) {
      Timer_Start(&w->timer);
      ShowBack(w, BACK_TIMER, 0);
    }
  } else if (w->hasRecorder || IsLink(w)) {
    FadeTo(w, FADE_BRIGHTNESS, FADE_BOTH, 16, 0, 2, ST_CLOSE, &first);
  } else {
    // Without the recorder and outside a link battle there is nothing to say; Main goes straight
    // to its end.
    w->skip = TRUE;
  }
  // These two belong in this order, as the fade copies the palettes that the icon has just brought
  // into video memory.
  DummyIcon(w);
  PaletteFadeCreate(w);
  // The wireless signal, on the upper screen while the question runs.
  QJL_NetSetIconScreen(1, HEAP);
  return 1;
}

void EveryFrame(BtlRecSelWork *w) {
  if (w->tasks) {
    QJL_TCBExMgrUpdate(w->tasks);
    // At 30 updates a second the tasks run twice, so message printing and the wait icon keep their
    // usual pace.
    if (GCTX_HIDGetUpdateRate() == 30) QJL_TCBExMgrUpdate(w->tasks);
  }
  Timer_Update(w);
  // Runs before the queues draw, so text finished in this frame goes to the screen in the next
  // one.
  TransferTexts(w);
  PaletteFadeUpdate(w);
  for (PrintQueue *q : w->queues) PrintQueue_Main(q);
  BtlRecSelGraphic_Update(w->graphic);
  BtlRecSelGraphic_Begin3D(w->graphic);
  BtlRecSelGraphic_End3D(w->graphic);
}

// Takes one step of the state machine per call, then runs the shared frame work, and returns 0
// until the final state returns 1. Fades and questions are sub-steps: FadeTo and Ask note where to
// go on, and ST_FADE_WAIT and ST_ASK_WAIT jump there. A new state that needs either should set its
// follower the same way instead of waiting itself.
int BtlRecSelProc_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (BtlRecSelWork *)work;
  switch (*seq) {
  case ST_FADE:
    if (w->skip) {
      *seq = ST_DONE;
      break;
    }
    if (w->fadeKind == FADE_BRIGHTNESS) QJL_FadeSet(w->fadeScreens, w->fadeStart, w->fadeEnd, w->fadeSpeed);
    else w->fadeRequest = w->fadeStart != 0 ? PF_REQUEST_IN : PF_REQUEST_OUT;
    *seq = ST_FADE_WAIT;
    break;
  case ST_FADE_WAIT:
    if (w->fadeKind == FADE_BRIGHTNESS && QJL_FadeIsRunning()) break;
    // A palette fade is over only when its request has been taken and the state is at rest again.
    // Looking at the state alone would end the wait at once, because ST_FADE has only just left
    // the request.
    if (w->fadeKind == FADE_PALETTE &&
        (w->fadeRequest != PF_REQUEST_NONE || (w->fadeState != PF_OUT && w->fadeState != PF_SHOWN)))
      break;
    // Any finished fade lets the timer run again, both after the opening and after the one that
    // ST_SAVE_QUESTION paused it for.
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
    // A yes leads to the overwrite detour if the slot holds a valid recording, else directly to
    // saving. A timeout closes without saving, and a no asks whether the player is sure.
    const s32 r = UpdateYesNo(w);
    if (r == YESNO_OPEN) break;
    if (r == YESNO_YES) {
      u32 result = 0;
      if (BattleRec_IsSlotValid(GameData_GetSaveControl(w->param->gameData), HEAP, &result, OWN_SLOT)) {
        w->timer.paused = TRUE;
        FadeTo(w, FADE_PALETTE, 1, 0, 16, -2, ST_SHOW_PREVIOUS, seq);
      } else {
        Timer_Stop(w);
        *seq = ST_SAVING;
      }
    } else if (w->timer.timeout) {
      *seq = ST_CLOSE;
    } else {
      Ask(w, MSG_REALLY_NOT, ST_REALLY_NOT, w->clearTimerBack);
      *seq = ST_ASK;
    }
    break;
  }
  case ST_REALLY_NOT: {
    const s32 r = UpdateYesNo(w);
    if (r == YESNO_OPEN) break;
    if (r == YESNO_YES) {
      Timer_Stop(w);
      *seq = ST_CLOSE;
    } else if (w->timer.timeout) {
      *seq = ST_CLOSE;
    } else {
      // Goes back to the first question. The timer is not started again, so switching between the
      // two questions gains no time.
      Ask(w, MSG_SAVE, ST_SAVE_QUESTION, w->clearTimerBack);
      *seq = ST_ASK;
    }
    break;
  }
  case ST_OVERWRITE: {
    const s32 r = UpdateYesNo(w);
    if (r == YESNO_OPEN) break;
    // Only a yes given in time overwrites; a no and a timeout both leave the old recording in
    // place.
    w->afterHide = r == YESNO_YES && !w->timer.timeout ? ST_SAVING : ST_CLOSE;
    Timer_Stop(w);
    FadeTo(w, FADE_PALETTE, 1, 0, 16, -2, ST_HIDE_PREVIOUS, seq);
    break;
  }
  case ST_SHOW_PREVIOUS:
    // If the slot passed the earlier check but does not load now, there is nothing to show, so
    // saving follows without the overwrite question.
    if (ReadPrevious(w)) {
      // The FALSE matters: frame 2 now shows the previous recording, and Timer_Stop would
      // otherwise wipe that picture while it is still visible.
      Ask(w, MSG_OVERWRITE, ST_OVERWRITE, FALSE);
      FadeTo(w, FADE_PALETTE, 1, 16, 0, -2, ST_ASK, seq);
    } else {
      FadeTo(w, FADE_PALETTE, 1, 16, 0, -2, ST_SAVING, seq);
    }
    break;
  case ST_HIDE_PREVIOUS:
    HidePrevious(w);
    // In exactly this case no closing message follows, so the empty message box is removed before
    // the picture fades back in.
    if (w->afterHide == ST_CLOSE && w->hasRecorder && Allowed(w) && !IsLink(w)) EraseMessageWindow(w);
    Timer_Stop(w);
    FadeTo(w, FADE_PALETTE, 1, 16, 0, -2, w->afterHide, seq);
    break;
  case ST_SAVING:
    StartStream(w, MSG_SAVING, FALSE);
    *seq = ST_SAVING_PRINTED;
    break;
  case ST_SAVING_PRINTED:
    if (!UpdateStream(w)) break;
    w->waitIcon = WaitIcon_CreateTCBEx(w->tasks, w->window, CLEAR_COLOUR, 16, HEAP);
    // The two counters carry the save's progress from frame to frame, and zero starts it at the
    // beginning.
    w->saveStep = w->saveSubStep = 0;
    w->saveResult = 0;
    *seq = ST_SAVE_STEP;
    break;
  case ST_SAVE_STEP:
    // One slice of the save per frame keeps the wait icon moving. Once a final result is in, the
    // save is not called again.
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
    // Set after StartStream, which resets it. The outcome then stays for 120 further updates and
    // needs no key.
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
    // Only outside a link battle does the message wait for a key; a link battle moves on by itself
    // to the wait for the partner.
    StartStream(w, id, !IsLink(w));
    *seq = ST_CLOSE_PRINTED;
    break;
  }
  case ST_CLOSE_PRINTED:
    if (!UpdateStream(w)) break;
    // The handle is checked because the link may have ended during the question. The signal sent
    // here is the counterpart of the one ST_PARTNER waits for.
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
  EveryFrame(w);
  return 0;
}

// Reverses BtlRecSelProc_Init. The screen goes first, while the work area is still there to find
// its parts, and the heap can be deleted only after both.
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
