// The debug start menu the continue can queue before play: two-answer
// questions on the text mode, the player's gender and the touch hub, with a
// pulsing highlight on the chosen answer.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_disp.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/delete_save.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/config.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/new_game.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA static QJL_BGSysVRAMBanks sDebugVRAMConfig;
// The size strings in this group of tables count fields: three BG layers are set up the same way
// here, main 1 and 3 and lower 1, each from its own header.
QZ_ASSET(QZ_GAME_CODE, "debug_game_start_sDebugVRAMConfig", sDebugVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sDebugLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "debug_game_start_sDebugLCDConfig", sDebugLCDConfig, "s32*4")
QZ_MACHDATA static QJL_BGSysHeader sDebugBG3Setup;
QZ_ASSET(QZ_GAME_CODE, "debug_game_start_sDebugBG3Setup", sDebugBG3Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sDebugBG1Setup;
QZ_ASSET(QZ_GAME_CODE, "debug_game_start_sDebugBG1Setup", sDebugBG1Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sDebugBG5Setup;
QZ_ASSET(QZ_GAME_CODE, "debug_game_start_sDebugBG5Setup", sDebugBG5Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
// Two rectangles {top, bottom, left, right} on the lower screen.
QZ_MACHDATA static u8 sDebugTouchRects[2][4];
QZ_ASSET(QZ_GAME_CODE, "debug_game_start_sDebugTouchRects", sDebugTouchRects, "u8")

namespace {

// HIGHLIGHT_AT is a byte offset: 3 palettes of 16 two-byte colours are 96 bytes and 6 more colours
// are 12, which gives 108. Palette 3 is FRAME_PAL_ON, so the pulse shows on the chosen answer's
// frame and leaves the other frame, drawn with palette 4, alone.
enum : u32 {
  MSG_ARC = 2,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  MAIN_BG1 = 1,
  MAIN_BG3 = 3,
  SUB_BG1 = 5,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  BACKDROP = 0x7D8C,
  FRAME_CHAR_ON = 1,
  FRAME_PAL_ON = 3,
  FRAME_CHAR_OFF = 31,
  FRAME_PAL_OFF = 4,
  TITLE_FRAME_PAL = 1,
  HIGHLIGHT_AT = 108,  // palette 3, colour 6
  VRAM_MAIN_BG_PLTT = 15,
};

// The value also picks the texts: it is the title's message number, and the answers are message 5
// + 2 * value and the one after it, so Q_GENDER reads 7 and 8. Q_LEAVING has no texts and takes
// the default branch of DebugGameStart_Main.
enum : u32 { Q_TEXT_MODE = 0, Q_GENDER = 1, Q_TOUCH_HUB = 2, Q_LEAVING = 3 };

} // namespace

// DebugGameStart_Init zeroes it; a null window means not made or already freed. cursorColour is
// kept here, not on the stack, because its address goes to the palette transfer.
struct DebugGameStartWork {
  u8 choice;
  u32 question;
  QJL_Font *font;
  BmpWin *titleWindow;
  BmpWin *optionWindows[2];
  u16 colourAngle;
  u16 cursorColour;
};

QZ_MACHDATA PROC_FUNCTIONS DEBUG_GAME_START_PROC_FUNCTIONS = {DebugGameStart_Init, DebugGameStart_Main,
                                                              DebugGameStart_Exit};

u8 DebugGameStart_GetChoice(const DebugGameStartWork *w) { return w->choice; }
u32 DebugGameStart_GetQuestion(const DebugGameStartWork *w) { return w->question; }
u16 DebugGameStart_GetCursorColour(const DebugGameStartWork *w) { return w->cursorColour; }

// ---------------------------------------------------------------- screen

static void DebugGameStart_CreateBG(u32 layer, const QJL_BGSysHeader *setup) {
  QJL_BGSysCreateBG(layer, setup, 0);
  QJL_BGSysSetBGEnabled(layer, TRUE);
  QJL_BGSysClearScr(layer);
  QJL_BGSysLoadScr(layer);
}

static void DebugGameStart_InitBG(DebugGameStartWork *w) {
  // Both screens go black first, so nothing below is seen half built. The order matters: banks,
  // the BG system, its layers, and then the windows and frames that are drawn on those layers.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  QJL_BGSysSetVRAMBanks(&sDebugVRAMConfig);
  QJL_BGSysCreate(DEBUG_GAME_START_HEAP);
  QJL_BGSysSetLCDConfig(&sDebugLCDConfig);
  QJL_BGSysSetDisplayLayout(0);
  DebugGameStart_CreateBG(MAIN_BG3, &sDebugBG3Setup);
  DebugGameStart_CreateBG(MAIN_BG1, &sDebugBG1Setup);
  DebugGameStart_CreateBG(SUB_BG1, &sDebugBG5Setup);
  BmpWin_InitAllocator(DEBUG_GAME_START_HEAP);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 32, DEBUG_GAME_START_HEAP);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, 32, DEBUG_GAME_START_HEAP);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, DEBUG_GAME_START_HEAP);
  LoadSysMsgBox(MAIN_BG1, FRAME_CHAR_ON, FRAME_PAL_ON, 0, DEBUG_GAME_START_HEAP);
  LoadSysMsgBox(MAIN_BG1, FRAME_CHAR_OFF, FRAME_PAL_OFF, 0, DEBUG_GAME_START_HEAP);
  LoadSysMsgBox(SUB_BG1, FRAME_CHAR_ON, TITLE_FRAME_PAL, 0, DEBUG_GAME_START_HEAP);
  QJL_BGSysResetStdPalette(0, BACKDROP);
  QJL_BGSysResetStdPalette(4, BACKDROP);
  QJL_FadeSet(3, 16, 0, 0);
}

// ---------------------------------------------------------------- windows

static void DebugGameStart_DrawCursor(DebugGameStartWork *w) {
  for (u32 i = 0; i < 2; i++) {
    if (!w->optionWindows[i]) continue;
    const bool on = i == w->choice;
    BmpWin_DrawFrame(w->optionWindows[i], 0, on ? FRAME_CHAR_ON : FRAME_CHAR_OFF, on ? FRAME_PAL_ON : FRAME_PAL_OFF);
  }
}

// Paints the background and draws one message at once, so the string buffer is freed right after.
// Without the message data or the string the window stays blank.
static void DrawText(BmpWin *win, QJL_MsgData *msg, u32 id, QJL_Font *font) {
  if (!win) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win), 15);
  if (msg) {
    if (QJL_StrBuf *text = QJL_MsgDataLoadStrbufNew(msg, id)) {
      QJL_TextRendererDrawToBitmap(BmpWin_GetBitmap(win), 2, 2, text, font);
      QJL_StrBufFree(text);
    }
  }
}

// Builds the windows for the current question, so w->question must be set before the call. The
// choice goes back to the first answer here, and the cursor drawn at the end reads it.
static void DebugGameStart_CreateWindows(DebugGameStartWork *w) {
  w->choice = 0;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, DEBUG_GAME_START_MSG_FILE, DEBUG_GAME_START_HEAP);
  w->titleWindow = BmpWin_CreateDynamic(SUB_BG1, 1, 19, 29, 4, 0, FALSE);
  DrawText(w->titleWindow, msg, w->question, w->font);
  if (w->titleWindow) {
    BmpWin_DrawFrame(w->titleWindow, 0, FRAME_CHAR_ON, TITLE_FRAME_PAL);
    BmpWin_FlushMap(w->titleWindow);
  }
  for (u32 i = 0; i < 2; i++) {
    w->optionWindows[i] = BmpWin_CreateDynamic(MAIN_BG1, 6, (u8)(12 + 4 * i), 20, 2, 0, FALSE);
    DrawText(w->optionWindows[i], msg, 5 + 2 * w->question + i, w->font);
    if (w->optionWindows[i]) BmpWin_FlushMap(w->optionWindows[i]);
  }
  if (msg) QJL_MsgDataFree(msg);
  DebugGameStart_DrawCursor(w);
}

// Nulling the pointers lets NextQuestion and DebugGameStart_Exit both call this without freeing a
// window twice.
static void DebugGameStart_FreeWindows(DebugGameStartWork *w) {
  for (BmpWin *&win : w->optionWindows)
    if (win) BmpWin_Free(win), win = nullptr;
  if (w->titleWindow) BmpWin_Free(w->titleWindow), w->titleWindow = nullptr;
}

// ---------------------------------------------------------------- input and the highlight

// 0 nothing, 1 the first answer, 2 the second.
static u32 DebugGameStart_UpdateMenu(DebugGameStartWork *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  // With two answers either key flips the choice, so it wraps at both ends. A direction pressed
  // together with A counts first, and A then confirms the new choice.
  if (pressed & (KEY_UP | KEY_DOWN)) {
    w->choice ^= 1;
    DebugGameStart_DrawCursor(w);
    QJL_SndSEPlay(SE_CURSOR);
  }
  if (pressed & KEY_A) {
    QJL_SndSEPlay(SE_DECIDE);
    return (u32)w->choice + 1;
  }
  // The ROM's rows carry no end mark of their own.
  u8 table[3][4];
  std::memcpy(table, sDebugTouchRects, sizeof sDebugTouchRects);
  std::memset(table[2], 255, sizeof table[2]);
  // The touched row's index is itself the answer, so a touch decides at once, whatever the cursor
  // is on; row 0 returns 1.
  const int hit = QJL_HIDGetTouchPressedRect(&table[0][0]);
  if (hit == 0 || hit == 1) {
    QJL_SndSEPlay(SE_DECIDE);
    return (u32)hit + 1;
  }
  return 0;
}

// The angle has 16 bits and steps by 1024, so the pulse repeats after 64 calls. k runs from 0 to
// 4096 and blends two colours: k = 0 gives red 25, green 30, blue 29, and k = 4096 gives 5, 15,
// 21. At angle 16384 k is 2048 and the colour is 15, 22, 25, because the shift rounds -7.5 down to
// -8.
static void DebugGameStart_CycleCursorColor(DebugGameStartWork *w) {
  w->colourAngle = (u16)(w->colourAngle + 1024);
  const s32 k = (FX_CosIdx(w->colourAngle) + 4096) / 2;
  const s32 red = 25 + ((k * -20) >> 12);
  const s32 green = 30 + ((k * -15) >> 12);
  const s32 blue = 29 + ((k * -8) >> 12);
  w->cursorColour = (u16)(red + green * 32 + blue * 1024);
  QVS_GfdRegisterNewVramTransferTask(VRAM_MAIN_BG_PLTT, HIGHLIGHT_AT, &w->cursorColour, sizeof w->cursorColour);
}

// ---------------------------------------------------------------- the process

int DebugGameStart_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, DEBUG_GAME_START_HEAP, DEBUG_GAME_START_HEAP_SIZE);
  auto *w = (DebugGameStartWork *)QJL_ProcInitSubsystem(proc, sizeof(DebugGameStartWork), DEBUG_GAME_START_HEAP);
  std::memset(w, 0, sizeof *w);
  const auto *start = (const ContinueWork *)param;
  // A debugMode of 0 asks the three questions in turn; another value starts at the last one.
  w->question = start->debugMode == 0 ? Q_TEXT_MODE : Q_TOUCH_HUB;
  w->colourAngle = 0;
  DebugGameStart_InitBG(w);
  DebugGameStart_CreateWindows(w);
  return 1;
}

static void NextQuestion(DebugGameStartWork *w, u32 question) {
  DebugGameStart_FreeWindows(w);
  w->question = question;
  DebugGameStart_CreateWindows(w);
}

int DebugGameStart_Main(QJL_Proc *, int *, void *param, void *work) {
  auto *w = (DebugGameStartWork *)work;
  auto *start = (ContinueWork *)param;
  switch (w->question) {
  case Q_TEXT_MODE:
    if (const u32 r = DebugGameStart_UpdateMenu(w)) {
      Config_SetKanji(start->config, r == 1 ? 0 : 1);
      NextQuestion(w, Q_GENDER);
    }
    break;
  case Q_GENDER:
    if (const u32 r = DebugGameStart_UpdateMenu(w)) {
      // A continue has no player to set.
      if (start->playerInfo) setTrainerGender(start->playerInfo, r == 1 ? 0 : 1);
      NextQuestion(w, Q_TOUCH_HUB);
    }
    break;
  case Q_TOUCH_HUB:
    if (const u32 r = DebugGameStart_UpdateMenu(w)) {
      // Here the first answer stores 1, the reverse of the two questions above.
      Config_SetHaloxOn(start->config, r == 1 ? 1 : 0);
      QJL_WipeSet(0, 0, 0, 0, 12, 1, DEBUG_GAME_START_HEAP);
      // From here on no keys are read. The windows stay up under the wipe until
      // DebugGameStart_Exit frees them.
      w->question = Q_LEAVING;
    }
    break;
  default:
    // Returning here skips the colour cycle, so no transfer from the work is queued in the call
    // that ends the process.
    if (QJL_WipeIsFinished()) return 1;
    break;
  }
  DebugGameStart_CycleCursorColor(w);
  return 0;
}

// Windows go before their allocator, layers before the BG system, and the heap last, because the
// work itself lies in it.
int DebugGameStart_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (DebugGameStartWork *)work;
  DebugGameStart_FreeWindows(w);
  if (w->font) QJL_FontFree(w->font);
  BmpWin_FreeAllocator();
  QJL_BGSysReleaseBG(MAIN_BG3);
  QJL_BGSysReleaseBG(MAIN_BG1);
  QJL_BGSysReleaseBG(SUB_BG1);
  QJL_BGSysFree();
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(DEBUG_GAME_START_HEAP);
  return 1;
}

} // namespace QZ_NS
