// The online subway's screen: the companion world's background with its
// palette cycle, one message window on the upper screen, the waiting icon
// and the shared yes/no dialog.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/confirm_dialog.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/wifi_bsubway.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The three tables get their contents by name through QZ_ASSET, so the rows are not known here;
// setup and teardown both check a row's layer number before they use it.
QZ_MACHDATA u32 sWifiBSubwayVramBanks[12];
QZ_ASSET(QZ_GAME_CODE, "wifi_bsubway_sWifiBSubwayVramBanks", sWifiBSubwayVramBanks, "s32")
QZ_MACHDATA u32 sWifiBSubwayLcdConfig[4];
QZ_ASSET(QZ_GAME_CODE, "wifi_bsubway_sWifiBSubwayLcdConfig", sWifiBSubwayLcdConfig, "s32")
QZ_MACHDATA WifiBSubwayLayer sWifiBSubwayLayers[WIFI_BSUBWAY_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "wifi_bsubway_sWifiBSubwayLayers", sWifiBSubwayLayers, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")

namespace {

enum : u32 {
  ARC_COMPANION = 145,
  ARC_FONT = 23,
  FONT_FILE = 0,
  ARC_MESSAGES = 2,
  WINDOW_PALETTE_FILE = 5,
  WINDOW_PALETTE = 12,
  FRAME_PALETTE = 13,
  RESERVED_CHARS = 32,
  CLEAR_COLOUR = 15,
  ICON_COLOUR = 15,
  ICON_FRAMES = 16,
  TASKS = 4,
  TASK_WORK = 4,
  PALETTE_BYTES = 32,
  DISP_MAIN_ON_TOP = 1,
};

const QJL_BGSysVRAMBanks *Banks() { return (const QJL_BGSysVRAMBanks *)sWifiBSubwayVramBanks; }

void VBlank(QJL_TCB *, void *) { QJL_BGSysUpdate(); }

// Opens and closes the archive on its own for each screen. If it cannot be opened, the layer is
// left as it was.
void LoadScreen(u32 file, u32 layer, HeapID heap) {
  if (QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(ARC_COMPANION, heap)) {
    QJL_G2DIOLoadVSCRSync(tool, file, layer, 0, 0, 0, FALSE, heap);
    QJL_ArcToolFree(tool);
  }
}

// The pointer is cleared so that this can be called again at any time; WifiBSubwayView_WaitPrint
// takes a null stream as finished text.
void EndStream(WifiBSubwayView *v) {
  if (v->stream) PrintStream_Delete(v->stream);
  v->stream = nullptr;
}

} // namespace

// Builds the whole screen from nothing. The record is wiped without freeing what it held, so a
// view in use has to go through WifiBSubwayView_Free first.
void WifiBSubwayView_Init(WifiBSubwayView *v, HeapID heap) {
  std::memset(v, 0, sizeof *v);
  v->heapId = heap;
  // All planes stay off until everything is loaded, so that no half-built screen shows.
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  GX_SetDispSelect(DISP_MAIN_ON_TOP);
  QJL_BGSysSetVRAMBanks(Banks());
  QJL_BGSysCreate(heap);
  QJL_BGSysSetLCDConfig((const QJL_BGSysLCDConfig *)sWifiBSubwayLcdConfig);
  u32 shownA = 0, shownB = 0;
  for (const WifiBSubwayLayer &l : sWifiBSubwayLayers) {
    if (l.layer >= WIFI_BSUBWAY_LAYERS) continue;  // a row past the eight layers names none
    QJL_BGSysCreateBG(l.layer, &l.header, l.mode);
    // Layers 0 to 3 belong to the main screen and 4 to 7 to the sub screen, with one bit for each:
    // a visible layer 5 sets bit 1 of shownB, which is 2.
    if (l.visible) (l.layer < 4 ? shownA : shownB) |= 1u << (l.layer & 3);
  }
  v->vblank = QJL_VBlankTCBAdd(VBlank, v, 0);
  QJL_G2DIOLoadVCLR(ARC_COMPANION, 3, G2DIO_PLTT_SUB_BG, 0, 0, 0x200, heap);
  QJL_G2DIOLoadVCLR(ARC_COMPANION, 3, G2DIO_PLTT_MAIN_BG, 0, 0, 0x200, heap);
  QJL_BGSysLoadVCGRStatic(ARC_COMPANION, 4, 4, 0, 0, FALSE, heap);
  LoadScreen(6, 4, heap);
  QJL_BGSysLoadVCGRStatic(ARC_COMPANION, 4, 0, 0, 0, FALSE, heap);
  LoadScreen(5, 0, heap);
  LoadScreen(7, 3, heap);
  WifiLoginCycle_Start(&v->cycle, heap);
  G2_SetBlendAlpha(PLANE_BG0, PLANE_BG3, 8, 16);
  for (u32 i = 0; i < 2; i++) {
    v->frameChars[i] = RESERVED_CHARS;
    // The first 32 characters of layers 1 and 2 are set aside before the window is created, so
    // that its own characters do not land on the frame, which is loaded from character 1.
    QJL_BGSysAllocCharAt(1 + i, 0, RESERVED_CHARS);
    LoadSysMsgBox(1 + i, 1, FRAME_PALETTE, 0, heap);
  }
  // Palette 12 starts at byte 384, as each palette takes 32 bytes.
  QJL_BGSysLoadVCLRDefault(ARC_FONT, WINDOW_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, WINDOW_PALETTE * PALETTE_BYTES,
                           PALETTE_BYTES, heap);
  BmpWin_InitAllocator(heap);
  v->window = BmpWin_CreateDynamic(1, 1, 19, 30, 4, WINDOW_PALETTE, 0);
  // Without a window, printing does nothing and the print wait gives TRUE at once, so the jobs
  // still move on.
  if (v->window) {
    QJL_BitmapFill(BmpWin_GetBitmap(v->window), CLEAR_COLOUR);
    BmpWin_DrawFrame(v->window, FALSE, 1, FRAME_PALETTE);
    BmpWin_FlushChar(v->window);
    BmpWin_FlushMap(v->window);
  }
  QJL_TextRndInitColorIndexLUT();
  v->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, WIFI_BSUBWAY_MSG_BANK, heap);
  v->wordSet = QJL_WordSetSystemCreateDefault(heap);
  v->font = QJL_FontCreate(ARC_FONT, FONT_FILE, FONT_STREAMED, FALSE, heap);
  v->text = QJL_StrBufCreate(WIFI_BSUBWAY_TEXT_CHARS, heap);
  v->raw = QJL_StrBufCreate(WIFI_BSUBWAY_TEXT_CHARS, heap);
  // The printed text and the waiting icon both run as tasks of this manager.
  v->tasks = QJL_TCBExMgrCreate(heap, heap, TASKS, TASK_WORK);
  QJL_BGSysSetEnabledBGsA(shownA | PLANE_OBJ);
  QJL_BGSysSetEnabledBGsB(shownB | PLANE_OBJ);
  QJL_NetSetIconScreen(1, heap);
  v->active = 1;
}

// Takes the screen down, users before what they use: the stream and the icon go before their task
// manager, and the window before its allocator. The final wipe clears active, so a second call
// does nothing.
void WifiBSubwayView_Free(WifiBSubwayView *v) {
  if (!v->active) return;
  EndStream(v);
  WifiBSubwayView_StopWaitIcon(v);
  WifiLoginCycle_Stop(&v->cycle);
  G2_BlendNone();
  // A dialog is still here only if it was not answered; an answered one has freed itself and its
  // pointer is already null.
  if (v->dialog) ConfirmDialog_Free(v->dialog);
  if (v->window) BmpWin_Free(v->window);
  if (v->tasks) {
    QJL_TCBExMgrFreeTasks(v->tasks);
    QJL_TCBExMgrFree(v->tasks);
  }
  QJL_StrBufFree(v->text);
  QJL_StrBufFree(v->raw);
  if (v->font) QJL_FontFree(v->font);
  QJL_WordSetSystemFree(v->wordSet);
  if (v->msgData) QJL_MsgDataFree(v->msgData);
  QJL_TextRndResetColorIndexLUT();
  if (v->vblank) QJL_TCBRemove(v->vblank);
  BmpWin_FreeAllocator();
  for (const WifiBSubwayLayer &l : sWifiBSubwayLayers)
    if (l.layer < WIFI_BSUBWAY_LAYERS) QJL_BGSysReleaseBG(l.layer);
  QJL_BGSysFree();
  std::memset(v, 0, sizeof *v);
}

// Must run each frame, or the text and the icon stand still and WifiBSubwayView_WaitPrint does not
// come to an end.
void WifiBSubwayView_Update(WifiBSubwayView *v) {
  if (v->active && v->tasks) QJL_TCBExMgrUpdate(v->tasks);
}

// Starts a message and returns at once. The old stream is ended first, because it reads v->text
// and draws in the same window that are refilled here.
void WifiBSubwayView_Print(WifiBSubwayView *v, u32 id) {
  if (!v->active || !v->window || !v->msgData) return;
  EndStream(v);
  QJL_MsgDataLoadStrbuf(v->msgData, id, v->raw);
  QJL_WordSetFormatStrbuf(v->wordSet, v->text, v->raw);
  QJL_BitmapFill(BmpWin_GetBitmap(v->window), CLEAR_COLOUR);
  v->stream = PrintStream_Create(v->window, 0, 0, v->text, v->font, TextSpeed_GetCurrentWait(), v->tasks, 0,
                                 v->heapId, CLEAR_COLOUR);
}

// Works on the word set of the present view, so a number must be set again after the view has been
// rebuilt, and before the print that shows it.
void WifiBSubwayView_SetNumber(WifiBSubwayView *v, u32 slot, u32 value, u32 digits) {
  if (v->wordSet) WordSetNumber(v->wordSet, slot, (s32)value, digits, NUMBER_LEFT, TRUE);
}

// Polled once a frame. At a pause in the text, A or a touch lets it run on, but the answer is
// still FALSE in that frame; TRUE comes when the text is done.
BOOL WifiBSubwayView_WaitPrint(WifiBSubwayView *v) {
  if (!v->stream) return TRUE;
  switch (PrintStream_GetState(v->stream)) {
  case STREAM_WAITING:
    if ((GCTX_HIDGetPressedKeys() & KEY_A) || QJL_HIDIsTouchPressed()) PrintStream_Continue(v->stream);
    return FALSE;
  case STREAM_DONE:
    EndStream(v);
    return TRUE;
  default: return FALSE;
  }
}

// An icon already running is stopped first, so there are never two in the window.
void WifiBSubwayView_StartWaitIcon(WifiBSubwayView *v) {
  WifiBSubwayView_StopWaitIcon(v);
  if (v->active && v->window) v->waitIcon = WaitIcon_CreateTCBEx(v->tasks, v->window, ICON_COLOUR, ICON_FRAMES, v->heapId);
}

void WifiBSubwayView_StopWaitIcon(WifiBSubwayView *v) {
  if (v->waitIcon) WaitIcon_Free(v->waitIcon);
  v->waitIcon = nullptr;
}

// A second call while a dialog is open is ignored, which keeps the open one from being lost.
void WifiBSubwayView_StartYesNo(WifiBSubwayView *v) {
  if (!v->active || v->dialog) return;
  const ConfirmPlacement place{2, 23, 13, WINDOW_PALETTE};
  v->dialog = ShopUI_CreateConfirmDialog(&place, 1, FRAME_PALETTE, 0, v->heapId);
}

// Gives -2 without a dialog, -1 while the player is choosing, 0 for the first answer and 1 for any
// other. An answer is reported once; the call after it gives -2.
s32 WifiBSubwayView_UpdateYesNo(WifiBSubwayView *v) {
  if (!v->dialog) return -2;
  const s32 r = ConfirmDialog_Update(v->dialog);
  if (r == LISTMENU_NONE) return -1;
  v->dialog = nullptr;  // the dialog freed itself on the answer
  return r == 0 ? 0 : 1;
}

} // namespace QZ_NS
