// The battle match screens' common kit: both screens' layers and the sprite
// unit, the shared resources and their colour pulse, the message box, the
// list menu, the task runner, the connection icon and the play records.
#include "m2/wifibattlematch_util.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/battle_box.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/shortcut_menu.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/record.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Brings up what the battle match screens share: layers, sprite unit, palettes, message box, list
// menu, link icon, step runner and play records. The graphics set has to exist first, because
// resources load into its layers and the box, menu and icon draw on it; they are freed before it.
// Text goes through a print queue into a window's bitmap and reaches video memory once the queue
// has finished with that bitmap, so boxes, menus and print windows need an update or flush call
// each frame. Layer offsets and palettes are state of the two screens that the cards share.
#define WBM_BG_ROW "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2"
#define WBM_CLACT_ROW "s16*4,u8*4,u32,u16*6"

// The tables start as zero and are tied to their data by name. The last argument describes the
// field widths in order, so it has to change together with the struct.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_util_sVRAMConfig", sVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_util_sLCDConfig", sLCDConfig, "s32")
QZ_MACHDATA static WifiBattleMatchBGSetup sBGSetups[WBM_BG_SETUPS] = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_util_sBGSetups", sBGSetups, WBM_BG_ROW)
QZ_MACHDATA static ClActSysSetup sClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_util_sClActSetup", sClActSetup, WBM_CLACT_ROW)

QZ_MACHDATA static WifiBattleMatchScreenTables sTables = {&sVRAMConfig, &sLCDConfig, sBGSetups, &sClActSetup};

// ---------------------------------------------------------------- graphics set

static void BlendAndWindowsOff() {
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

// Passes the frame's layer and sprite changes on during vertical blank. It ignores both arguments
// and works on the global background and sprite systems, so it must be removed before either is
// freed.
static void WifiBattleMatchGraphic_VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Brings the display up from a set of tables. Blending and windows go off first, banks and layout
// are set before the layers are used, and the background system is created before its layers.
// WifiBattleMatchGraphic_FreeFrom needs the same tables again, since it releases layers by the
// frame numbers in them.
WifiBattleMatchGraphic *WifiBattleMatchGraphic_CreateFrom(const WifiBattleMatchScreenTables *tables, u32 displayLayout,
                                                          HeapID heap) {
  auto *g = (WifiBattleMatchGraphic *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchGraphic), TRUE);
  std::memset(g, 0, sizeof *g);
  BlendAndWindowsOff();
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(tables->vram);
  QJL_BGSysSetDisplayLayout(displayLayout);
  QJL_BGSysEnableEngines();
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_TextRndInitColorIndexLUT();

  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(tables->lcd);
  // A layer is cleared before its shown flag is applied, so it does not come into view with
  // leftover contents.
  for (u32 i = 0; i < WBM_BG_SETUPS; i++) {
    const WifiBattleMatchBGSetup &row = tables->bg[i];
    QJL_BGSysCreateBG(row.frame, &row.header, row.mode);
    QJL_BGSysClearBG(row.frame);
    QJL_BGSysSetBGEnabled(row.frame, row.shown);
  }
  g->bg = 1;

  ClActSys_Create(tables->clact, tables->vram, heap);
  // The unit is made for WBM_UNIT_ACTORS actors, and everything that draws sprites through it
  // shares that number.
  g->unit = ClActUnit_Create(WBM_UNIT_ACTORS, 0, heap);
  ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);

  // Added last, when both systems that the callback touches exist.
  g->vblank = QJL_VBlankTCBAdd(WifiBattleMatchGraphic_VBlank, g, 0);
  return g;
}

// Undoes the creation in reverse. The vertical blank task goes first so that it cannot run against
// a freed system. Owners must delete their actors before this call, because the unit that holds
// them goes here. Null is accepted.
void WifiBattleMatchGraphic_FreeFrom(WifiBattleMatchGraphic *g, const WifiBattleMatchScreenTables *tables) {
  if (!g) return;
  if (g->vblank) QJL_TCBRemove(g->vblank);
  ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  for (u32 i = 0; i < WBM_BG_SETUPS; i++) QJL_BGSysReleaseBG(tables->bg[i].frame);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  BlendAndWindowsOff();
  QJL_HeapFree(g);
}

WifiBattleMatchGraphic *WifiBattleMatchGraphic_Create(u32 displayLayout, HeapID heap) {
  return WifiBattleMatchGraphic_CreateFrom(&sTables, displayLayout, heap);
}
void WifiBattleMatchGraphic_Free(WifiBattleMatchGraphic *graphic) { WifiBattleMatchGraphic_FreeFrom(graphic, &sTables); }
void WifiBattleMatchGraphic_Update(WifiBattleMatchGraphic *) { ClActSys_Draw(); }
ClActUnit *WifiBattleMatchGraphic_GetClActUnit(WifiBattleMatchGraphic *graphic) { return graphic->unit; }

// ---------------------------------------------------------------- resources

// The palette rows that pulse: BG row 0 on both screens, main sprite row 2.
QZ_MACHDATA static u8 sRows[2] = {};
// Element 0 is the background row and element 1 the sprite row. WifiBattleMatchRes_Update turns a
// row into a byte offset at 32 bytes a row.
QZ_ASSET(QZ_GAME_CODE, "WifiBattleMatchRes_Update.sRows", sRows, "u8")

enum : u32 {
  ARC_MATCH = 134,
  ARC_FONT_PALETTES = 23,
  FILE_BG_PALETTE = 0,
  FILE_OBJ_PALETTE = 1,
  FILE_BG_CHARS = 2,
  FILE_OBJ_CHARS = 3,
  FILE_OBJ_CELLS = 4,
  FILE_BASE_MAIN = 5,
  FILE_BASE_SUB = 6,
  FILE_CARD_RANDOM = 8,
  FILE_CARD = 10,
  FILE_OBJ_ANIMS = 11,
  FILE_WINDOW_PALETTE = 5,
  ROW_B_AT = 288,
  ROW_BYTES = 32,
  WINDOW_ROW_AT = 480,
  MENU_FRAME_CHAR = 1,
  MENU_FRAME_PALETTE = 13,
  MSG_FRAME_CHAR = 10,
  MSG_FRAME_PALETTE = 14,
  SCROLL_SET_X = 0,
  CARD_OFF_X = (u32)-256,
};

// Marks a heap id for short-lived blocks, such as the archive handle and the palette file that are
// released before their function returns.
static HeapID Temp(HeapID heap) { return (HeapID)(heap | 0x8000); }

// An offset of -256 puts a layer's picture one screen width to the right. Layers 1 and 2 on the
// main screen and 5 and 6 on the sub screen stay out of view until a slide brings the offset to 0.
static void CardLayersOffScreen() {
  for (u32 frame : {2u, 1u, 6u, 5u}) QJL_BGSysMoveBGReq(frame, SCROLL_SET_X, -256);
}

// Rows A and B of the match palette; a file too short for a row leaves it black.
static void ReadPulseRows(WifiBattleMatchRes *res, HeapID heap) {
  G2dPaletteData *pal = nullptr;
  void *file = QJL_G2DIOReadVCLR(ARC_MATCH, FILE_BG_PALETTE, &pal, Temp(heap));
  // Both rows are taken or neither. Row A is bytes 0 to 31 and row B bytes 288 to 319, so the file
  // must hold at least 320 bytes. The caller has zeroed both rows, which is why they are black on
  // failure.
  if (pal && pal->pRawData && pal->szByte >= ROW_B_AT + ROW_BYTES) {
    std::memcpy(res->rowA, pal->pRawData, ROW_BYTES);
    std::memcpy(res->rowB, (const u8 *)pal->pRawData + ROW_B_AT, ROW_BYTES);
  } else {
    std::fprintf(stderr, "qzport: match palette %u holds %u bytes, too few for its pulse rows\n", FILE_BG_PALETTE,
                 pal ? pal->szByte : 0);
  }
  // The palette data is reached through the loaded file, so the file is freed after the rows have
  // been copied out.
  if (file) QJL_HeapFree(file);
}

// Loads palettes, tiles and maps for both screens, then the sprite resources, and leaves the card
// layers off screen. The graphics set must exist already. The sprite ids belong to the result
// until WifiBattleMatchRes_Free.
WifiBattleMatchRes *WifiBattleMatchRes_Create(ClActUnit *, u32 bgKind, HeapID heap) {
  auto *res = (WifiBattleMatchRes *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchRes), TRUE);
  std::memset(res, 0, sizeof *res);
  const HeapID temp = Temp(heap);
  QJL_BGSysLoadVCLRDefault(ARC_MATCH, FILE_BG_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 0, temp);
  QJL_BGSysLoadVCLRDefault(ARC_MATCH, FILE_BG_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, temp);
  QJL_BGSysLoadVCGRStatic(ARC_MATCH, FILE_BG_CHARS, 3, 0, 0, FALSE, temp);
  QJL_BGSysLoadVCGRStatic(ARC_MATCH, FILE_BG_CHARS, 7, 0, 0, FALSE, temp);
  WifiBattleMatchRes_LoadBG(res, bgKind, heap);

  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_MATCH, temp);
  // The ids lie in pairs, main screen then sub screen: 0 and 1 are palettes, 2 and 3 characters, 4
  // and 5 cells with their animations. The sub screen's characters are therefore index 2 + 1 = 3.
  for (u32 screen = 0; screen < 2; screen++) {
    const u32 vram = screen ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
    res->ids[0 + screen] = (u32)ClActSys_LoadPltt(arc, FILE_OBJ_PALETTE, vram, 0, heap);
    res->ids[2 + screen] = (u32)ClActSys_LoadChars(arc, FILE_OBJ_CHARS, FALSE, vram, heap);
    res->ids[4 + screen] = (u32)ClActSys_LoadCellAnims(arc, FILE_OBJ_CELLS, FILE_OBJ_ANIMS, heap);
  }
  if (arc) QJL_ArcToolFree(arc);

  ReadPulseRows(res, heap);
  // Byte 480 is row 15, as 480 / 32 = 15, the row the card windows print with. It is loaded after
  // the match palette, which goes to the same memory from offset 0 and could otherwise overwrite
  // it.
  QJL_BGSysLoadVCLRDefault(ARC_FONT_PALETTES, FILE_WINDOW_PALETTE, G2DIO_PLTT_MAIN_BG, WINDOW_ROW_AT, ROW_BYTES, temp);
  QJL_BGSysLoadVCLRDefault(ARC_FONT_PALETTES, FILE_WINDOW_PALETTE, G2DIO_PLTT_SUB_BG, WINDOW_ROW_AT, ROW_BYTES, temp);
  // Tile 0 is claimed and blanked before the two frames put their tiles at 1 and 10.
  // WifiBattleMatchRes_Free gives it back.
  QJL_BGSysAllocCharAt(0, 0, 1);
  QJL_BGSysFillChar(0, 0, 1, 0);
  LoadSysMsgBox(0, MENU_FRAME_CHAR, MENU_FRAME_PALETTE, 0, heap);
  LoadSysMsgBox(0, MSG_FRAME_CHAR, MSG_FRAME_PALETTE, 0, heap);
  CardLayersOffScreen();
  return res;
}

// Loads the base pictures into layers 3 and 7, then picks the card by bgKind: 0 and 1 put
// FILE_CARD and 2 puts FILE_CARD_RANDOM on sub layer 6, while 3 puts FILE_CARD on main layer 2.
// Other values load no card. A later call can change the kind, but it also sends the card layers
// off screen.
void WifiBattleMatchRes_LoadBG(WifiBattleMatchRes *, u32 bgKind, HeapID heap) {
  const HeapID temp = Temp(heap);
  loadBGScrToVramByVarcNoReserve(ARC_MATCH, FILE_BASE_MAIN, 3, 0, 0, 0, FALSE, temp);
  loadBGScrToVramByVarcNoReserve(ARC_MATCH, FILE_BASE_SUB, 7, 0, 0, 0, FALSE, temp);
  switch (bgKind) {
    case 0:
    case 1: loadBGScrToVramByVarcNoReserve(ARC_MATCH, FILE_CARD, 6, 0, 0, 0, FALSE, temp); break;
    case 2: loadBGScrToVramByVarcNoReserve(ARC_MATCH, FILE_CARD_RANDOM, 6, 0, 0, 0, FALSE, temp); break;
    case 3: loadBGScrToVramByVarcNoReserve(ARC_MATCH, FILE_CARD, 2, 0, 0, 0, FALSE, temp); break;
    default: break;
  }
  CardLayersOffScreen();
}

// Actors made from these ids must be deleted first, the link icon and the cards' stars among them.
// Null is accepted.
void WifiBattleMatchRes_Free(WifiBattleMatchRes *res) {
  if (!res) return;
  for (u32 screen = 0; screen < 2; screen++) {
    ClActSys_FreePltt(res->ids[0 + screen]);
    ClActSys_FreeChars(res->ids[2 + screen]);
    ClActSys_FreeCellAnims(res->ids[4 + screen]);
  }
  QJL_BGSysFreeFilledChar(0, 1, 0);
  QJL_HeapFree(res);
}

// An index past the table gives 0, which callers cannot tell from a real id, so the index has to
// be below WBM_RES_IDS.
u32 WifiBattleMatchView_GetRes(const WifiBattleMatchRes *res, u32 index) {
  return index < WBM_RES_IDS ? res->ids[index] : 0;
}

// Mixes one 5-bit channel, with w from 0 (all a) to 4096 (all b). For a = 10, b = 20 and w = 2048
// the result is 10 + (10 * 2048 >> 12) = 15.
static u16 BlendChannel(u32 a, u32 b, s32 w) { return (u16)((s32)a + (((s32)b - (s32)a) * w >> 12)); }

// Call once per frame to keep the pulse running. The 16-bit phase gains 512 a call and wraps after
// 65536 / 512 = 128 calls, which is one full pulse.
void WifiBattleMatchRes_Update(WifiBattleMatchRes *res) {
  res->phase = (u16)(res->phase + 512);
  // The cosine runs from -4096 to 4096, so w runs from 0 to 4096. Phase 0 gives w = 4096, pure row
  // B, and phase 32768 gives w = 0, pure row A.
  const s32 w = ((s32)FX_CosIdx(res->phase) + 4096) / 2;
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) {
    const u16 a = res->rowA[i], b = res->rowB[i];
    u16 c = 0;
    for (u32 shift = 0; shift < 15; shift += 5)
      c |= (u16)((BlendChannel((a >> shift) & 31, (b >> shift) & 31, w) & 31) << shift);
    res->blended[i] = c;
    // The transfer is given the address of the colour, so it is kept in res and not in the local
    // c, which is gone when the loop moves on.
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, sRows[0] * 32 + i * 2, &res->blended[i], 2);
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, sRows[0] * 32 + i * 2, &res->blended[i], 2);
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_MAIN, sRows[1] * 32 + i * 2, &res->blended[i], 2);
  }
}

// ---------------------------------------------------------------- print windows

void WifiBattleMatchPrintWindow_Print(WifiBattleMatchPrintWindow *pw, PrintQueue *queue, s32 x, s32 y,
                                      const QJL_StrBuf *str, QJL_Font *font) {
  // This only queues the text. The printing flag stays set until the flush call finds the queue
  // finished with the bitmap.
  PrintQueue_Print(queue, BmpWin_GetBitmap(pw->window), x, y, str, font);
  pw->printing = TRUE;
}

void WifiBattleMatchPrintWindow_PrintColor(WifiBattleMatchPrintWindow *pw, PrintQueue *queue, s32 x, s32 y,
                                           const QJL_StrBuf *str, QJL_Font *font, u16 colour) {
  PrintQueue_PrintColor(queue, BmpWin_GetBitmap(pw->window), x, y, str, font, colour);
  pw->printing = TRUE;
}

// Returns TRUE while the window still waits for its text. The call that finds the queue finished
// sends the characters once, clears the flag and returns FALSE, so later calls cost nothing until
// the next print.
BOOL WifiBattleMatchPrintWindow_Flush(WifiBattleMatchPrintWindow *pw, PrintQueue *queue) {
  if (!pw->printing) return FALSE;
  if (PrintQueue_IsBitmapPending(queue, BmpWin_GetBitmap(pw->window))) return TRUE;
  BmpWin_FlushChar(pw->window);
  pw->printing = FALSE;
  return FALSE;
}

// ---------------------------------------------------------------- message box

enum : u32 { MSG_BACK = 15, MSG_X = 1, MSG_Y = 19, MSG_W = 30, MSG_H = 4, MSG_TASK_WORK = 32, ADVANCE_MODE = 2 };

// Builds a box that prints through a queue of its own, so clearing that queue for a new message
// leaves other windows' texts alone. The window is filled and flushed before the frame is drawn,
// and the box starts idle.
WifiBattleMatchMsgBox *WifiBattleMatchMsgBox_Create(u32 bgFrame, u32 palette, u32 framePalette, u32 frameChar,
                                                    PrintQueue *, QJL_Font *font, HeapID heap) {
  auto *box = (WifiBattleMatchMsgBox *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchMsgBox), TRUE);
  std::memset(box, 0, sizeof *box);
  box->backColour = MSG_BACK;
  box->font = font;
  box->queue = PrintQueue_CreateDefault(heap);
  box->mode = WBM_MSG_IDLE;
  box->heap = heap;
  box->text = QJL_StrBufCreate(WBM_MSG_CHARS, heap);
  box->window = BmpWin_CreateDynamic(bgFrame, MSG_X, MSG_Y, MSG_W, MSG_H, (u8)palette, FALSE);
  box->printWindow.window = box->window;
  QJL_BitmapFill(BmpWin_GetBitmap(box->window), (u8)box->backColour);
  BmpWin_FlushChar(box->window);
  BmpWin_FlushMap(box->window);
  box->tasks = QJL_TCBExMgrCreate(heap, heap, 1, MSG_TASK_WORK);
  BmpWin_DrawFrame(box->window, BMPWIN_FRAME_LOAD, (u16)frameChar, (u8)framePalette);
  return box;
}

static void FreeStream(WifiBattleMatchMsgBox *box) {
  if (box->stream) PrintStream_Delete(box->stream);
  box->stream = nullptr;
}

// Marks the message done and removes the wait icon if there is one. The window's map is written
// again only when an icon was removed.
void WifiBattleMatchUtil_MsgBoxStopWait(WifiBattleMatchMsgBox *box) {
  box->done = TRUE;
  if (box->waitIcon) {
    WaitIcon_Free(box->waitIcon);
    box->waitIcon = nullptr;
    BmpWin_FlushMap(box->window);
  }
}

// Serves both the instant and the wait message. The stored mode is WBM_MSG_INSTANT for both, so
// the update flushes the text and then sets done in the same way, while a wait icon stays until it
// is stopped.
static void QueueWhole(WifiBattleMatchMsgBox *box) {
  WifiBattleMatchPrintWindow_Print(&box->printWindow, box->queue, 0, 0, box->text, box->font);
  box->mode = WBM_MSG_INSTANT;
  box->done = FALSE;
}

// The stream gets box->tasks, which the box's update runs at its end, so text stops advancing if
// those updates stop.
static void StartStream(WifiBattleMatchMsgBox *box) {
  AppPrintsysCommon_Init((AppPrintsysCommon *)box->advance, ADVANCE_MODE);
  box->stream = PrintStream_Create(box->window, 0, 0, box->text, box->font, TextSpeed_GetCurrentWait(), box->tasks, 0,
                                   box->heap, (u8)box->backColour);
}

// Drops everything left from the previous message before starting the next: queued text, stream,
// key cursor and wait icon. Stopping the wait sets done, so each mode has to clear it again
// afterwards.
static void WifiBattleMatchUtil_MsgBoxStart(WifiBattleMatchMsgBox *box, u32 mode) {
  PrintQueue_Clear(box->queue);
  QJL_BitmapFill(BmpWin_GetBitmap(box->window), (u8)box->backColour);
  FreeStream(box);
  if (box->keyCursor) KeyCursor_Free(box->keyCursor);
  box->keyCursor = nullptr;
  WifiBattleMatchUtil_MsgBoxStopWait(box);
  switch (mode) {
    case WBM_MSG_INSTANT: QueueWhole(box); break;
    case WBM_MSG_STREAM:
      box->keyCursor = KeyCursor_Create((u8)box->backColour, TRUE, TRUE, box->heap);
      StartStream(box);
      box->mode = WBM_MSG_STREAM;
      box->done = FALSE;
      break;
    case WBM_MSG_WAIT:
      // The icon runs on the vertical blank task manager and not on box->tasks, so it needs its
      // own free call.
      box->waitIcon = WaitIcon_Create(QJL_VBlankGetTCBMgr(), box->window, (u8)box->backColour, 16, box->heap);
      QueueWhole(box);
      break;
    // No key cursor is made here. The update advances this mode only when one exists, so the
    // message waits for WifiBattleMatchMsgBox_EnableKeyCursor.
    case WBM_MSG_STREAM_NOKEY:
      StartStream(box);
      box->mode = WBM_MSG_STREAM_NOKEY;
      box->done = FALSE;
      break;
    default: box->done = FALSE; break;
  }
}

void WifiBattleMatchMsgBox_Print(WifiBattleMatchMsgBox *box, QJL_MsgData *msgData, u32 msgId, u32 mode) {
  QJL_MsgDataLoadStrbuf(msgData, msgId, box->text);
  WifiBattleMatchUtil_MsgBoxStart(box, mode);
}

void WifiBattleMatchMsgBox_PrintStr(WifiBattleMatchMsgBox *box, const QJL_StrBuf *string, u32 mode) {
  // A string longer than the buffer is not copied; the old text stays.
  if (QJL_StrBufGetCharCount(string) < WBM_MSG_CHARS) QJL_StrBufCopy(box->text, string);
  WifiBattleMatchUtil_MsgBoxStart(box, mode);
}

// Call once per frame. The queue runs first, so text that finishes in this call can be flushed and
// reported done at once; the stream's tasks run last.
void WifiBattleMatchMsgBox_Update(WifiBattleMatchMsgBox *box) {
  PrintQueue_Main(box->queue);
  auto *advance = (AppPrintsysCommon *)box->advance;
  switch (box->mode) {
    case WBM_MSG_INSTANT:
      if (!WifiBattleMatchPrintWindow_Flush(&box->printWindow, box->queue)) box->done = TRUE;
      break;
    case WBM_MSG_STREAM:
      if (box->stream) {
        if (box->keyCursor) KeyCursor_Update(box->keyCursor, box->stream, box->window);
        if (AppPrintsysCommon_Update(advance, box->stream)) box->done = TRUE;
      }
      break;
    case WBM_MSG_WAIT: WifiBattleMatchPrintWindow_Flush(&box->printWindow, box->queue); break;
    case WBM_MSG_STREAM_NOKEY:
      if (box->stream && box->keyCursor) {
        KeyCursor_Update(box->keyCursor, box->stream, box->window);
        if (AppPrintsysCommon_Update(advance, box->stream)) box->done = TRUE;
      }
      break;
    default: break;
  }
  QJL_TCBExMgrUpdate(box->tasks);
}

BOOL WifiBattleMatchMsgBox_IsDone(const WifiBattleMatchMsgBox *box) { return box->done; }

// Blanks the window's contents only. The frame, the stored text, the mode and the done flag stay
// as they were.
void WifiBattleMatchMsgBox_Clear(WifiBattleMatchMsgBox *box) {
  QJL_BitmapFill(BmpWin_GetBitmap(box->window), (u8)box->backColour);
  BmpWin_FlushChar(box->window);
}

// Has to follow the print call, because starting a message frees the cursor. Calling it again does
// nothing while a cursor exists.
void WifiBattleMatchMsgBox_EnableKeyCursor(WifiBattleMatchMsgBox *box) {
  if (!box->keyCursor) box->keyCursor = KeyCursor_Create((u8)box->backColour, TRUE, TRUE, box->heap);
}

// The stream goes before the task manager it was created on, and the frame is cleared while the
// window still exists. Null is accepted.
void WifiBattleMatchMsgBox_Free(WifiBattleMatchMsgBox *box) {
  if (!box) return;
  FreeStream(box);
  if (box->waitIcon) WaitIcon_Free(box->waitIcon);
  if (box->keyCursor) KeyCursor_Free(box->keyCursor);
  QJL_TCBExMgrFreeTasks(box->tasks);
  QJL_TCBExMgrFree(box->tasks);
  BmpWin_ClearFrame(box->window, BMPWIN_FRAME_LOAD);
  BmpWin_Free(box->window);
  QJL_StrBufFree(box->text);
  PrintQueue_Clear(box->queue);
  PrintQueue_Free(box->queue);
  QJL_HeapFree(box);
}

// ---------------------------------------------------------------- list menu

QZ_MACHDATA static ShortcutListHeaderRom sMenuListHeader = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_util_sMenuListHeader", sMenuListHeader,
         "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12")

enum : u32 { BOTTOM_RIGHT_X = 19, BOTTOM_RIGHT_W = 12, BOTTOM_ROW = 17 };

// Opens the window and fills the list with one option per message id. Options beyond
// WBM_MENU_OPTIONS are dropped. The list keeps using the options and the print window, so they
// live in the menu until it is freed.
WifiBattleMatchMenu *WifiBattleMatchMenu_Create(const WifiBattleMatchMenuSetup *setup, u32 x, u32 y, u32 width,
                                                u32 height, HeapID heap) {
  auto *m = (WifiBattleMatchMenu *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchMenu), TRUE);
  std::memset(m, 0, sizeof *m);
  m->queue = setup->printQueue;
  m->cancelValue = setup->cancelValue;
  m->window = BmpWin_CreateDynamic(setup->bgFrame, (u8)x, (u8)y, (u8)width, (u8)height, (u8)setup->palette, FALSE);
  BmpWin_DrawFrame(m->window, BMPWIN_FRAME_NONE, setup->frameChar, (u8)setup->framePalette);
  BmpWin_FlushChar(m->window);
  BmpWin_FlushMap(m->window);
  PrintWindow_Init(&m->printWindow, m->window);

  const u32 count = setup->count < WBM_MENU_OPTIONS ? setup->count : WBM_MENU_OPTIONS;
  m->options = ListMenuCore_CreateOptionList(count, heap);
  // An option's value is its index, so choosing the third entry makes the update return 2.
  for (u32 i = 0; i < count; i++) ListMenuCore_AppendMsgOption(m->options, setup->msgData, setup->msgIds[i], (s32)i, heap);

  // The stored header gives the layout, and the fields that depend on this menu are then replaced.
  // Count and shown rows are equal, so no option needs scrolling.
  const ShortcutListHeaderRom &r = sMenuListHeader;
  BmpMenuListHeader h{};
  ShortcutListHeaderRom_Unpack(r, &h);
  h.options = m->options;
  h.count = (u16)count;
  h.shownRows = (u16)count;
  h.printWindow = &m->printWindow;
  h.printQueue = setup->printQueue;
  h.font = setup->font;
  m->list = BmpMenuList_Create(&h, 0, setup->cursor, heap);
  BmpMenuList_LoadCursor(m->list, heap);
  BmpMenuList_SetCancelDisabled(m->list, setup->cancelAllowed ? 0 : 1);
  return m;
}

// Places the menu so that it ends just above row 17, with two rows for an option. Three options
// give a height of 6 and a top row of 17 - 6 = 11.
WifiBattleMatchMenu *WifiBattleMatchMenu_CreateBottomRight(const WifiBattleMatchMenuSetup *setup, HeapID heap) {
  const u32 height = 2 * setup->count;
  return WifiBattleMatchMenu_Create(setup, BOTTOM_RIGHT_X, BOTTOM_ROW - height, BOTTOM_RIGHT_W, height, heap);
}

// Call once per frame. Cancelling returns the setup's cancelValue, and other list results,
// including those that mean no choice yet, pass through unchanged.
s32 WifiBattleMatchMenu_Update(WifiBattleMatchMenu *menu) {
  PrintWindow_Flush(&menu->printWindow, menu->queue);
  const s32 r = BmpMenuList_Update(menu->list);
  return r == LISTMENU_CANCEL ? (s32)menu->cancelValue : r;
}

// The list is freed before the options it shows, and the frame and screen are cleared while the
// window still exists.
void WifiBattleMatchMenu_Free(WifiBattleMatchMenu *menu) {
  if (!menu) return;
  BmpMenuList_Free(menu->list, nullptr, nullptr);
  ListMenuCore_FreeOptionList(menu->options);
  BmpWin_ClearFrame(menu->window, BMPWIN_FRAME_LOAD);
  BmpWin_ClearScreen(menu->window);
  BmpWin_Free(menu->window);
  QJL_HeapFree(menu);
}

// ---------------------------------------------------------------- connection icon

enum : u32 { SE_LINK = 2060, SE_PLAYER_LINK = 2, ICON_X = 128, ICON_Y = 96 };

// Puts two animated actors at the same place, with different sequences and priorities. They use
// the main screen's ids 2, 0 and 4, so the icon must be freed before the resources and the unit.
WifiBattleMatchLinkIcon *WifiBattleMatchLinkIcon_Create(ClActUnit *unit, const WifiBattleMatchRes *res, HeapID heap) {
  auto *icon = (WifiBattleMatchLinkIcon *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchLinkIcon), TRUE);
  std::memset(icon, 0, sizeof *icon);
  const ClActorSetup first = {ICON_X, ICON_Y, 1, 1, 1}, second = {ICON_X, ICON_Y, 0, 0, 1};
  const ClActorSetup *setups[2] = {&first, &second};
  for (u32 i = 0; i < 2; i++) {
    icon->actors[i] = ClActor_Create(unit, (u16)WifiBattleMatchView_GetRes(res, 2), (u16)WifiBattleMatchView_GetRes(res, 0),
                                     (u16)WifiBattleMatchView_GetRes(res, 4), setups[i], 0, heap);
    if (icon->actors[i]) ClActor_SetAutoAnim(icon->actors[i], TRUE);
  }
  return icon;
}

// Pass exactly TRUE or FALSE: the sound starts only for the value 1, and other values stop its
// player.
void WifiBattleMatchLinkIcon_SetShown(WifiBattleMatchLinkIcon *icon, BOOL shown) {
  if (shown == 1) QJL_SndSEPlay(SE_LINK);
  else QJL_SndPlayerStop(SE_PLAYER_LINK);
  for (ClActor *a : icon->actors)
    if (a) ClActor_SetVisible(a, shown);
}

void WifiBattleMatchLinkIcon_Update(WifiBattleMatchLinkIcon *) {}

void WifiBattleMatchLinkIcon_Free(WifiBattleMatchLinkIcon *icon) {
  if (!icon) return;
  for (int i = 1; i >= 0; i--)
    if (icon->actors[i]) ClActor_Delete(icon->actors[i]);
  QJL_HeapFree(icon);
}

// ---------------------------------------------------------------- task runner

WifiBattleMatchTask *WifiBattleMatchTask_Create(void *work, WifiBattleMatchTaskFunc function, HeapID heap) {
  auto *t = (WifiBattleMatchTask *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchTask), TRUE);
  std::memset(t, 0, sizeof *t);
  t->work = work;
  t->function = function;
  return t;
}
// Restarts the step count, so the new function begins at step 0. A task function that calls this
// should not write its step pointer afterwards, or the next function starts at that step.
void WifiBattleMatchTask_SetFunc(WifiBattleMatchTask *task, WifiBattleMatchTaskFunc function) {
  task->function = function;
  task->seq = 0;
}
// Does nothing once the task has ended. The function moves itself on through the step pointer it
// is given.
void WifiBattleMatchTask_Run(WifiBattleMatchTask *task) {
  if (task->function) task->function(task, &task->seq, task->work);
}
BOOL WifiBattleMatchTask_IsEnded(const WifiBattleMatchTask *task) { return task->function == nullptr; }
void WifiBattleMatchTask_End(WifiBattleMatchTask *task) { WifiBattleMatchTask_SetFunc(task, nullptr); }
// The return step is a plain number that survives a change of function, so set it for the function
// that will use it.
void WifiBattleMatchTask_SetReturnSeq(WifiBattleMatchTask *task, u32 seq) { task->returnSeq = seq; }
void WifiBattleMatchTask_ReturnToSeq(WifiBattleMatchTask *task) { task->seq = task->returnSeq; }
// Frees the runner alone; the work pointer stays with whoever passed it in.
void WifiBattleMatchTask_Free(WifiBattleMatchTask *task) { QJL_HeapFree(task); }

// ---------------------------------------------------------------- play records

enum : u32 { REC_MATCHES = 17, REC_WINS = 18, REC_LOSSES = 19, REC_DRAWS = 20 };

// Results 0 and 3 count as losses, 1 and 4 as wins and 2 as a draw. Other values add to the number
// of matches alone, so the three counts need not add up to it.
void WifiBattleMatch_RecordResult(GameData *gameData, u32 result) {
  auto *records = (RecordBlock *)GameData_GetRecords(gameData);
  switch (result) {
    case 0:
    case 3: RecordAddOne(records, REC_LOSSES); break;
    case 2: RecordAddOne(records, REC_DRAWS); break;
    case 1:
    case 4: RecordAddOne(records, REC_WINS); break;
    default: break;
  }
  RecordAddOne(records, REC_MATCHES);
}

// The time is brought up to date for each result, but the game data counter is left alone for
// results 3 and 6.
void WifiBattleMatch_RecordBattleTime(GameData *gameData, u32 result) {
  RecordSave_UpdateMatchSeconds(getRecordBlkAddress(GameData_GetSaveControl(gameData)));
  if (result != 3 && result != 6) GameData_IncCounter(gameData);
}

} // namespace QZ_NS
