// The account screen's display and message windows: the companion world's
// background with its palette cycle on both screens, the message, info, ID
// and caption windows, the waiting icon and the yes/no question.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/jorvix.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/vswacc.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Builds the screen's graphics and its text. The display half sets up the background and actor
// systems; it must exist before the message half, which opens windows on its layers, and be freed
// after it. Message text passes through shared buffers and is either drawn at once, for the info,
// ID and caption windows, or streamed by tasks that advance in VswAccMessage_Main while the caller
// polls for the end. Windows are opened on first use and kept for redrawing until they are
// cleared.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVswAccVramBanks;
QZ_ASSET(QZ_GAME_CODE, "vswacc_disp_sVswAccVramBanks", sVswAccVramBanks, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sVswAccLcdConfig;
QZ_ASSET(QZ_GAME_CODE, "vswacc_disp_sVswAccLcdConfig", sVswAccLcdConfig, "s32")
QZ_MACHDATA static QJL_BGSysHeader sVswAccLayers[8];
QZ_ASSET(QZ_GAME_CODE, "vswacc_disp_sVswAccLayers", sVswAccLayers, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  OVL_DISP = 139,
  ARC_COMPANION = 145,
  ARC_FONT = 23,
  FONT_FILE = 0,
  ARC_MESSAGES = 2,
  WINDOW_PALETTE_FILE = 5,
  WINDOW_PALETTE = 11,
  FRAME_PALETTE = 12,
  MENU_LAYER = 5,
  MENU_PALETTE = 9,
  FRAME_CHAR = 1,
  ITEM_YES = 4,
  ITEM_NO = 5,
  MSG_CAPTION = 10,
  COLOUR_ITEM = 0x39E0,
  COLOUR_TEXT = 0x3DE0,
  COLOUR_CAPTION = 0x3DE0 & ~0x1Fu,  // background colour 0
  CLEAR_COLOUR = 15,
  ICON_COLOUR = 15,
  ICON_FRAMES = 16,
  STREAM_TASKS = 2,
  STREAM_TASK_WORK = 4,
  BLEND_DIM = 8,
  PALETTE_BYTES = 32,
  SPRITES = 40,
  DISP_MAIN_ON_TOP = 1,
  ID_TAG = 0xF000,
  ID_TAG_KIND = 0xBD04,
};

void BlankLayer(u32 layer, BOOL withChar) {
  if (withChar) QJL_BGSysFillChar(layer, 0, 1, 0);
  QJL_BGSysFillScr(layer, 0);
  QJL_BGSysLoadScr(layer);
}

void LoadScreen(u32 file, u32 layer, HeapID heap) {
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(ARC_COMPANION, heap);
  if (!tool) return;
  QJL_G2DIOLoadVSCRSync(tool, file, layer, 0, 0, 0, FALSE, heap);
  QJL_ArcToolFree(tool);
}

void EndStream(VswAccMessage *m) {
  if (m->stream) PrintStream_Delete(m->stream);
  // VswAccMessage_IsPrintFinished takes a null stream as finished text, and a repeated call here
  // does nothing.
  m->stream = nullptr;
}

void FreeIcon(VswAccMessage *m) {
  if (m->waitIcon) WaitIcon_Free(m->waitIcon);
  m->waitIcon = nullptr;
}

// Position and size count only while the slot is empty. An open window is returned as it is, old
// contents included, so callers fill its bitmap before drawing.
BmpWin *Window(BmpWin **slot, u32 layer, u8 x, u8 y, u8 w, u8 h) {
  if (!*slot) *slot = BmpWin_CreateDynamic(layer, x, y, w, h, WINDOW_PALETTE, 0);
  return *slot;
}

void FreeWindow(BmpWin **slot) {
  if (!*slot) return;
  // The frame and the window's tiles are erased from the layer first, since both calls need the
  // window itself.
  BmpWin_ClearFrame(*slot, FALSE);
  BmpWin_ClearScreen(*slot);
  BmpWin_Free(*slot);
  *slot = nullptr;
}

// raw receives the message as stored and text the same message with the word set's words filled
// in. Each load overwrites both buffers; without message data they are left alone and the result
// is FALSE.
BOOL Load(VswAccMessage *m, u32 id) {
  if (!m->msgData) return FALSE;
  QJL_MsgDataLoadStrbuf(m->msgData, id, m->raw);
  QJL_WordSetFormatStrbuf(m->wordSet, m->text, m->raw);
  return TRUE;
}

} // namespace

// ---------------------------------------------------------------- the display

VswAccDisp *VswAccDisp_Create(HeapID heap) {
  QJL_OvlLoad(OVL_DISP);
  VswAccDisp *d = (VswAccDisp *)QJL_HeapAlloc(heap, sizeof(VswAccDisp), TRUE);
  d->heap = heap;
  // All planes stay off until the end of this function, so layers are not seen while they are
  // being filled.
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  G2_BlendNone();
  GX_SetDispSelect(DISP_MAIN_ON_TOP);
  GX_DispOn();
  GXS_DispOn();
  QJL_BGSysSetVRAMBanks(&sVswAccVramBanks);
  QJL_BGSysCreate(heap);
  QJL_BGSysSetLCDConfig(&sVswAccLcdConfig);
  ClActSysSetup setup{};
  setup.oamMainCount = setup.oamSubCount = 128;
  ClActSys_Create(&setup, &sVswAccVramBanks, heap);
  d->actors = ClActUnit_Create(SPRITES, 0, heap);
  for (u32 l = 0; l < 8; l++) QJL_BGSysCreateBG(l, &sVswAccLayers[l], BG_MODE_TEXT);
  // Layers 0 and 4 are left out because they receive the background's characters and screens
  // below.
  for (u32 l : {1u, 3u, 5u, 6u, 7u}) BlankLayer(l, TRUE);
  BlankLayer(2, FALSE);
  QJL_G2DIOLoadVCLR(ARC_COMPANION, 3, G2DIO_PLTT_SUB_BG, 0, 0, 0x200, heap);
  QJL_G2DIOLoadVCLR(ARC_COMPANION, 3, G2DIO_PLTT_MAIN_BG, 0, 0, 0x200, heap);
  QJL_BGSysLoadVCGRStatic(ARC_COMPANION, 4, 4, 0, 0, FALSE, heap);
  LoadScreen(6, 4, heap);
  QJL_BGSysLoadVCGRStatic(ARC_COMPANION, 4, 0, 0, 0, FALSE, heap);
  LoadScreen(5, 0, heap);
  LoadScreen(7, 3, heap);
  WifiLoginCycle_Start(&d->cycle, heap);
  // The weights are in sixteenths: BG0 is added at half strength, 8/16, to BG3 at full strength,
  // 16/16.
  G2_SetBlendAlpha(PLANE_BG0, PLANE_BG3, 8, 16);
  QJL_BGSysSetEnabledBGsA(PLANE_BG0 | PLANE_BG1 | PLANE_BG3 | PLANE_OBJ);
  QJL_BGSysSetEnabledBGsB(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ);
  return d;
}

void VswAccDisp_Main(VswAccDisp *d) {
  if (d) ClActSys_Draw();
}

void VswAccDisp_Free(VswAccDisp *d) {
  if (!d) return;
  // Taken down against the order of creation: the palette cycle and the actors go first, then the
  // layers, then the background system, and the overlay last.
  WifiLoginCycle_Stop(&d->cycle);
  if (d->actors) ClActUnit_Delete(d->actors);
  ClActSys_Delete();
  for (u32 l = 0; l < 8; l++) QJL_BGSysReleaseBG(l);
  QJL_BGSysFree();
  QJL_HeapFree(d);
  QJL_OvlUnload(OVL_DISP);
}

// ---------------------------------------------------------------- the messages

VswAccMessage *VswAccMessage_Create(HeapID heap, u32 bank) {
  VswAccMessage *m = (VswAccMessage *)QJL_HeapAlloc(heap, sizeof(VswAccMessage), TRUE);
  m->heap = heap;
  BmpWin_InitAllocator(heap);
  QJL_TextRndInitColorIndexLUT();
  // Two tasks are enough because at most one text stream and one waiting icon live at a time;
  // starting either one frees its predecessor.
  m->tasks = QJL_TCBExMgrCreate(heap, heap, STREAM_TASKS, STREAM_TASK_WORK);
  m->printQueue = PrintQueue_CreateDefault(heap);
  m->text = QJL_StrBufCreate(VSWACC_TEXT_CHARS, heap);
  m->raw = QJL_StrBufCreate(VSWACC_TEXT_CHARS, heap);
  m->font = QJL_FontCreate(ARC_FONT, FONT_FILE, FONT_STREAMED, FALSE, heap);
  m->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, bank, heap);
  m->wordSet = QJL_WordSetSystemCreateDefault(heap);
  m->menuRes = AppTaskMenuRes_Create(MENU_LAYER, MENU_PALETTE, m->font, m->printQueue, heap);
  for (u32 layer : {1u, 5u, 6u}) LoadSysMsgBoxBGChar(layer, FRAME_CHAR, 0, heap);
  // Layers 5 and 6 are both on the sub screen and share its palette, so layer 6 needs the frame's
  // characters but no palette load of its own.
  for (u32 layer : {1u, 5u}) LoadSysMsgBoxPalette(layer, FRAME_PALETTE, 0, heap);
  // Palette 11 starts at byte 11 * 32 = 352, and its 32 bytes hold 16 colours of two bytes each.
  // It is loaded for both screens because windows open on both.
  for (u32 type : {(u32)G2DIO_PLTT_MAIN_BG, (u32)G2DIO_PLTT_SUB_BG})
    QJL_BGSysLoadVCLRDefault(ARC_FONT, WINDOW_PALETTE_FILE, type, WINDOW_PALETTE * PALETTE_BYTES, PALETTE_BYTES, heap);
  return m;
}

void VswAccMessage_Main(VswAccMessage *m) {
  if (!m) return;
  // Streams and the waiting icon run as tasks of this manager, so without this call on each pass a
  // streamed text would never finish.
  QJL_TCBExMgrUpdate(m->tasks);
  PrintQueue_Main(m->printQueue);
}

void VswAccMessage_Free(VswAccMessage *m) {
  if (!m) return;
  // The icon and the stream work on the message window, so they must end before it is freed.
  FreeIcon(m);
  EndStream(m);
  FreeWindow(&m->messageWin);
  FreeWindow(&m->infoWin);
  VswAccMessage_ClearJorvixId(m);
  QJL_TextRndResetColorIndexLUT();
  QJL_WordSetSystemFree(m->wordSet);
  if (m->msgData) QJL_MsgDataFree(m->msgData);
  if (m->font) QJL_FontFree(m->font);
  QJL_StrBufFree(m->text);
  QJL_StrBufFree(m->raw);
  if (m->menuRes) AppTaskMenuRes_Free(m->menuRes);
  QJL_TCBExMgrFreeTasks(m->tasks);
  QJL_TCBExMgrFree(m->tasks);
  PrintQueue_Clear(m->printQueue);
  PrintQueue_Free(m->printQueue);
  // Comes after all four windows are gone, since they were created from this allocator.
  BmpWin_FreeAllocator();
  QJL_HeapFree(m);
}

void VswAccMessage_PrintStream(VswAccMessage *m, u32 id) {
  EndStream(m);
  // A flag left from the previous text would make the new one count as finished at once.
  m->streamEnded = 0;
  BmpWin *w = Window(&m->messageWin, 5, 1, 3, 30, 4);
  // On failure no stream exists, so VswAccMessage_IsPrintFinished answers TRUE and the waiting
  // state moves on instead of hanging.
  if (!w || !Load(m, id)) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), CLEAR_COLOUR);
  BmpWin_DrawFrame(w, FALSE, FRAME_CHAR, FRAME_PALETTE);
  m->stream = PrintStream_Create(w, 0, 0, m->text, m->font, TextSpeed_GetCurrentWait(), m->tasks, 0, m->heap,
                                 CLEAR_COLOUR);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
}

void VswAccMessage_StartWaitIcon(VswAccMessage *m) {
  FreeIcon(m);
  // The icon needs the message window, so before the first VswAccMessage_PrintStream, or after a
  // clear, no icon appears.
  if (m->messageWin) m->waitIcon = WaitIcon_CreateTCBEx(m->tasks, m->messageWin, ICON_COLOUR, ICON_FRAMES, m->heap);
}

// Meant to be polled: when a stream is done, that call returns FALSE, the next returns TRUE
// through the flag, and later ones return TRUE because the stream is null.
BOOL VswAccMessage_IsPrintFinished(VswAccMessage *m) {
  if (m->streamEnded) {
    m->streamEnded = 0;
    return TRUE;
  }
  if (!m->stream) return TRUE;
  switch (PrintStream_GetState(m->stream)) {
  case STREAM_WAITING:
    // The text goes on only if A is pressed during a poll, so a caller that stops polling leaves
    // it paused.
    if (GCTX_HIDGetPressedKeys() & KEY_A) PrintStream_Continue(m->stream);
    return FALSE;
  case STREAM_DONE:
    // Freed now, reported on the following call.
    EndStream(m);
    m->streamEnded = 1;
    return FALSE;
  default: return FALSE;
  }
}

void VswAccMessage_ClearMessage(VswAccMessage *m) {
  FreeIcon(m);
  EndStream(m);
  FreeWindow(&m->messageWin);
}

VswAccYesNo *VswAccMessage_CreateYesNo(VswAccMessage *m, u32 layout) {
  VswAccYesNo *q = (VswAccYesNo *)QJL_HeapAlloc(m->heap, sizeof(VswAccYesNo), TRUE);
  // Negative means undecided; VswAccMessage_UpdateYesNo later stores the cursor position, 0 for
  // yes or 1 for no.
  q->answer = -1;
  for (u32 i = 0; i < 2; i++)
    q->items[i] = m->msgData ? QJL_MsgDataLoadStrbufNew(m->msgData, i == 0 ? ITEM_YES : ITEM_NO) : nullptr;
  // An empty string stands in for a text that could not be loaded, so the menu gets two string
  // buffers in either case.
  for (QJL_StrBuf *&s : q->items)
    if (!s) s = QJL_StrBufCreate(2, m->heap);
  AppTaskMenuItem items[2] = {{q->items[0], COLOUR_ITEM, APPTASKMENU_PLAIN},
                              {q->items[1], COLOUR_ITEM, APPTASKMENU_PLAIN}};
  AppTaskMenuInit init{};
  init.heapId = m->heap;
  init.itemCount = 2;
  init.items = items;
  init.anchorBottomRight = 1;
  // The anchor is the bottom right corner, counted in tiles: 32 is the right edge of a 256-pixel
  // screen. Layout 0 puts the lower edge at row 14, any other at 24, the bottom of the screen.
  init.x = 32;
  init.y = layout == 0 ? 14 : 24;
  init.width = 13;
  init.height = 3;
  // Darkens the sub screen's background and actors by 8 of 16 steps. The menu is on layer 5, the
  // sub screen's BG1, and keeps its brightness.
  G2S_SetBlendBrightness(PLANE_BG0 | PLANE_OBJ, -(s32)BLEND_DIM);
  q->menu = AppTaskMenu_Create(&init, m->menuRes);
  return q;
}

void VswAccMessage_UpdateYesNo(VswAccYesNo *q) {
  if (!q || !q->menu || q->answer >= 0) return;
  AppTaskMenu_Update(q->menu);
  // The answer waits for the end of the chosen item's flash, because the caller frees the menu as
  // soon as it sees one.
  if (AppTaskMenu_IsDecided(q->menu) && AppTaskMenu_IsFlashFinished(q->menu))
    q->answer = AppTaskMenu_GetCursorPos(q->menu);
}

void VswAccMessage_FreeYesNo(VswAccYesNo *q) {
  if (!q) return;
  // The menu was built on the item strings, so it goes before them.
  if (q->menu) AppTaskMenu_Free(q->menu);
  G2S_BlendNone();
  for (QJL_StrBuf *s : q->items)
    if (s) QJL_StrBufFree(s);
  QJL_HeapFree(q);
}

// Draws the whole text in one go, without a stream, so callers need not poll
// VswAccMessage_IsPrintFinished afterwards.
void VswAccMessage_PrintInfo(VswAccMessage *m, u32 id) {
  BmpWin *w = Window(&m->infoWin, 6, 1, 3, 30, 16);
  if (!w || !Load(m, id)) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), CLEAR_COLOUR);
  BmpWin_DrawFrame(w, FALSE, FRAME_CHAR, FRAME_PALETTE);
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), 0, 0, m->text, m->font, COLOUR_TEXT);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
}

void VswAccMessage_ClearInfo(VswAccMessage *m) { FreeWindow(&m->infoWin); }

void VswAccMessage_ShowJorvixId(VswAccMessage *m, u32 profileId, u32) {
  u16 codes[VSWACC_ID_CHARS * 5 + 1];
  VswAcc_MakeJorvixId(profileId, codes);
  // VswAcc_MakeJorvixId writes no terminator; the array's one extra element is for it.
  codes[VSWACC_ID_CHARS * 5] = QJL_StrBufGetTerminator();
  QJL_StrBufLoadString(m->text, codes);
  if (BmpWin *w = Window(&m->idWin, 1, 1, 8, 30, 4)) {
    QJL_BitmapFill(BmpWin_GetBitmap(w), CLEAR_COLOUR);
    BmpWin_DrawFrame(w, FALSE, FRAME_CHAR, FRAME_PALETTE);
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), 0, 0, m->text, m->font, COLOUR_TEXT);
    BmpWin_FlushChar(w);
    BmpWin_FlushMap(w);
  }
  // The caption is drawn straight from raw, without the word set, which leaves the ID string in
  // text untouched.
  if (BmpWin *w = Window(&m->captionWin, 1, 3, 3, 22, 2); w && m->msgData) {
    QJL_MsgDataLoadStrbuf(m->msgData, MSG_CAPTION, m->raw);
    // Filled with colour 0, which is transparent, and given no frame, so the caption stands
    // directly on the background.
    QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), 0, 0, m->raw, m->font, COLOUR_CAPTION);
    BmpWin_FlushChar(w);
    BmpWin_FlushMap(w);
  }
}

void VswAccMessage_ClearJorvixId(VswAccMessage *m) {
  FreeWindow(&m->idWin);
  FreeWindow(&m->captionWin);
}

// Writes five codes for each ID character, so out needs room for 5 * VSWACC_ID_CHARS.
void VswAcc_MakeJorvixId(u32 profileId, u16 *out) {
  // The same value game sync shows: the id widened as a signed number under its checksum.
  const u64 v = JorvixMessage_IdValue(profileId);
  for (u32 i = 0; i < VSWACC_ID_CHARS; i++) {
    u16 *c = out + 5 * i;
    // Five bits choose a character, lowest bits first: a value of 100, which is 3 * 32 + 4, gives
    // entry 4 and then entry 3. The third character starts at out[10].
    c[0] = sVswAccIdChars[(v >> (5 * i)) & 31];
    c[1] = ID_TAG;
    c[2] = ID_TAG_KIND;
    c[3] = 1;
    c[4] = sVswAccIdTagParam;
  }
}

} // namespace QZ_NS
