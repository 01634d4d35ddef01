// The message after a lost battle: the text is drawn at once into one
// window on a black screen, faded in, and closed by A or B.
#include <cstring>

#include "gx/gx_g2.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/battle_lose_message.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btlv_input.h"
#include "m2/demo_graphic.h"
#include "m2/event_game_clear.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The screen's layout and its one layer, from the game's data.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "BattleLoseMessage_InitBGs.sVRAMConfig", sVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "BattleLoseMessage_InitBGs.sLCDConfig", sLCDConfig, "s32")
QZ_MACHDATA static DemoGraphicBGSetup sBGSetup = {};
QZ_ASSET(QZ_GAME_CODE, "BattleLoseMessage_InitBGs.sBGSetup", sBGSetup, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")

namespace {
enum : u32 {
  PARENT_HEAP = 1,
  UI_ARC = 23,
  UI_PALETTE_FILE = 7,
  BANK = 42,
  MSG_ARC = 2,
  MSG_HEALING_CENTRE = 2,
  MSG_ELSEWHERE = 3,
  LAYER_TEXT = 0,
  WINDOW_PALETTE = 13,
  TEXT_CHARS = 1024,
  KEYS_CLOSE = KEY_A | KEY_B,
};

// The layer system has to exist before it is configured, and the window allocator comes last;
// BattleLoseMessage_FreeBGs takes them down in reverse.
void BattleLoseMessage_InitBGs(HeapID heap) {
  QJL_BGSysCreate(heap);
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  QJL_BGSysSetLCDConfig(&sLCDConfig);
  QJL_BGSysCreateBG(LAYER_TEXT, &sBGSetup.header, 0);
  // A palette is 16 colours of 2 bytes, so number 13 starts at byte 13 * 32 = 416.
  QJL_BGSysLoadVCLRDefault(UI_ARC, UI_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, WINDOW_PALETTE * 32, 32, heap);
  QJL_BGSysResetStdPalette(LAYER_TEXT, 0);
  BmpWin_InitAllocator(heap);
}

void BattleLoseMessage_FreeBGs() {
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

void BattleLoseMessage_PrintMessage(BattleLoseMessageWork *w, u32 message, s32 x, s32 y) {
  if (!w->window) return;
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(w->window);
  QJL_BitmapFill(bitmap, 0);
  // The same colour 15 goes into the text colours below, so the window and the text's ground
  // match.
  QJL_BitmapFill(bitmap, 15);
  QJL_StrBuf *raw = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  // Without the message data or either buffer the window stays blank, but it is still flushed
  // below.
  if (w->msg && raw && text) {
    QJL_MsgDataLoadStrbuf(w->msg, message, raw);
    if (w->words) {
      // The name has to be in word slot 1 before the text is formatted from it.
      if (w->playerInfo) copyVarForText(w->words, 1, GetPlayerName(w->playerInfo));
      QJL_WordSetFormatStrbuf(w->words, text, raw);
    } else {
      QJL_StrBufCopy(text, raw);
    }
    if (w->font) QJL_TextRendererDrawToBitmapEx(bitmap, x, y, text, w->font, QJL_TextRndPackColour(1, 2, 15));
  }
  // Freed one by one, as either allocation may have failed alone.
  if (raw) QJL_StrBufFree(raw);
  if (text) QJL_StrBufFree(text);
  BmpWin_FlushChar(w->window);
  QJL_BGSysQueueScrLoad(LAYER_TEXT);
}
} // namespace

int BattleLoseMessage_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(PARENT_HEAP, BATTLE_LOSE_MESSAGE_HEAP, BATTLE_LOSE_MESSAGE_HEAP_SIZE);
  BattleLoseMessageWork *w =
      (BattleLoseMessageWork *)QJL_ProcInitSubsystem(proc, sizeof(BattleLoseMessageWork), BATTLE_LOSE_MESSAGE_HEAP);
  // Main's clean-up tests each pointer, so all have to start as null.
  std::memset(w, 0, sizeof *w);
  w->heap = BATTLE_LOSE_MESSAGE_HEAP;
  // With no parameter notLeague stays 0, which picks MSG_ELSEWHERE, and no name is filled in.
  if (const BattleLoseWork *p = (const BattleLoseWork *)param) {
    w->notLeague = (u32)p->notLeague;
    w->playerInfo = p->playerInfo;
  }
  return 1;
}

// Runs one step of *seq a call and returns 0 until the clean-up is done, then 1. All loading and
// drawing happens in step 0, before the fade shows anything.
int BattleLoseMessage_Main(QJL_Proc *, int *seq, void *, void *work) {
  BattleLoseMessageWork *w = (BattleLoseMessageWork *)work;
  switch (*seq) {
  case 0:
    QJL_BGSysInitVRAM(0);
    BattleLoseMessage_InitBGs(w->heap);
    w->font = QJL_FontCreate(UI_ARC, 0, 0, 0, w->heap);
    w->msg = QJL_MsgSysLoadData(0, MSG_ARC, BANK, w->heap);
    w->words = QJL_WordSetSystemCreateDefault(w->heap);
    w->window = BmpWin_CreateDynamic(LAYER_TEXT, 2, 7, 27, 15, WINDOW_PALETTE, 1);
    BattleLoseMessage_PrintMessage(w, w->notLeague ? MSG_HEALING_CENTRE : MSG_ELSEWHERE, 6, 0);
    if (w->window) {
      BmpWin_FlushChar(w->window);
      BmpWin_FlushMap(w->window);
    }
    QJL_BGSysLoadScr(LAYER_TEXT);
    QJL_NetSetIconScreen(1, w->heap);
    QJL_BGSysSetBGEnabledA(PLANE_OBJ, 1);
    *seq = 1;
    break;
  case 1:
    // The level runs from 16 down to 0 to show the screen; step 3 runs it back up to 16.
    QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 0);
    G2_BlendNone();
    *seq = 2;
    break;
  case 2:
    if (!QJL_FadeIsRunning()) *seq = 3;
    break;
  case 3:
    // Keys are read only in this step, so a press during the fade-in doesn't close the message.
    if (GCTX_HIDGetPressedKeys() & KEYS_CLOSE) {
      QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 0, 16, 0);
      *seq = 4;
    }
    break;
  case 4:
    // The window is emptied only once the fade-out has ended.
    if (!QJL_FadeIsRunning()) {
      if (w->window) QJL_BitmapFill(BmpWin_GetBitmap(w->window), 0);
      *seq = 5;
    }
    break;
  // Reached with *seq at 5. The window goes before BattleLoseMessage_FreeBGs, which frees the
  // allocator it came from, and the layer is released while its system still exists.
  default:
    if (w->window) {
      BmpWin_ClearScreen(w->window);
      BmpWin_Free(w->window);
      w->window = nullptr;
    }
    if (w->words) QJL_WordSetSystemFree(w->words), w->words = nullptr;
    if (w->msg) QJL_MsgDataFree(w->msg), w->msg = nullptr;
    QJL_BGSysReleaseBG(LAYER_TEXT);
    if (w->font) QJL_FontFree(w->font), w->font = nullptr;
    BattleLoseMessage_FreeBGs();
    return 1;
  }
  return 0;
}

int BattleLoseMessage_Exit(QJL_Proc *proc, int *, void *, void *) {
  // The work lies in the heap deleted next, so it has to be released first.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BATTLE_LOSE_MESSAGE_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS = {BattleLoseMessage_Init, BattleLoseMessage_Main,
                                                                 BattleLoseMessage_Exit};

} // namespace QZ_NS
