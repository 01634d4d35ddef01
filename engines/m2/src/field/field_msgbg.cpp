// The field's message printer: its two layers, the window graphics, the
// print slots and the per-frame flush of what the print queue has drawn.
#include "m2/field_msgbg.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The layers' control headers: two-layer talk, two-layer system frame,
// one-layer talk, and the system frame rebuilt on request.
QZ_MACHDATA QJL_BGSysHeader sMsgBGLayerHeaders[4];
// The HEADER_ constants index this table, so the order of its entries must match them.
QZ_ASSET(QZ_GAME_CODE, "field_msgbg_sMsgBGLayerHeaders", sMsgBGLayerHeaders, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  HEADER_TALK = 0,
  HEADER_SYSFRAME = 1,
  HEADER_TALK_SINGLE = 2,
  HEADER_SYSFRAME_REBUILD = 3,
  WINDOW_GRAPHICS_FILE = 11,
  SYSFRAME_TILES_FILE = 9,
  TEXT_PALETTE_FILE = 5,
  SYSTEXT_PALETTE_FILE = 7,
  FONT_FILE = 0,
  SYSMSGBOX_STYLE = 0,
  SCREEN_TILES = 32,
  STREAM_TASK_WORK = 4,
  SETUP_TASK_PRIORITY = 0,
  ALPHA_FIRST = 4,    // layer 2
  ALPHA_SECOND = 27,  // layers 0, 1, 3 and sprites
  // The weights count in sixteenths: layer 2 shows at full strength and 4/16 of what lies behind
  // it is added on top.
  ALPHA_EV1 = 16,
  ALPHA_EV2 = 4,
  PALETTE_BYTES = 32,
  // Lies outside the 16 palette numbers 0 to 15, so it can't be mistaken for a real palette when a
  // map area is filled.
  FILL_AS_IS = 17,
  FILL_WHITE = 0xFF,
};

void SetAlphaBlend() { G2_SetBlendAlpha(ALPHA_FIRST, ALPHA_SECOND, ALPHA_EV1, ALPHA_EV2); }

// Fills the whole 32 by 32 map with tile 0 and then sends it to the screen. The layer looks empty
// only if tile 0 is blank, which PrepareLayer can see to.
void ClearLayer(u32 layer) {
  QJL_BGSysFillScrArea(layer, 0, 0, 0, SCREEN_TILES, SCREEN_TILES, FILL_AS_IS);
  QJL_BGSysLoadScr(layer);
}

void LoadTextPalettes(HeapID heap) {
  // A palette is 16 colours of 2 bytes, so palette n starts at byte n * 32; palette 2, for
  // instance, would start at byte 64.
  QJL_BGSysLoadVCLRDefault(MSGBG_TEXT_PALETTE_ARCHIVE, TEXT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG,
                           (u32)MSGBG_PAL_TEXT * PALETTE_BYTES, PALETTE_BYTES, heap);
  QJL_BGSysLoadVCLRDefault(MSGBG_TEXT_PALETTE_ARCHIVE, SYSTEXT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG,
                           (u32)MSGBG_PAL_SYSTEXT * PALETTE_BYTES, PALETTE_BYTES, heap);
}

void LoadMsgBox(u32 layer, HeapID heap) {
  LoadSysMsgBox(layer, MSGBG_CHAR_MSGBOX, MSGBG_PAL_SYSFRAME, SYSMSGBOX_STYLE, heap);
}

void LoadSysWindowFrameGraphics(u32 layer, HeapID heap) {
  QJL_BGSysLoadVCGRStatic(MSGBG_WINDOW_ARCHIVE, SYSFRAME_TILES_FILE, layer, MSGBG_CHAR_SYSFRAME, 0, FALSE, heap);
}

void CreateBalloons(MsgBGPrinter *p) {
  // A printer without a camera gets no balloons, and p->balloons stays null. Code that updates,
  // draws or frees them therefore tests the pointer first.
  if (!p->camera) return;
  TalkMsgWinSysSetup setup = {};
  setup.heapId = p->heapId;
  setup.camera = p->camera;
  setup.font = p->font;
  setup.frameCharBase = MSGBG_CHAR_BALLOON;
  setup.layer = MSGBG_TALK_LAYER;
  setup.framePalette = MSGBG_PAL_BALLOON;
  setup.textPalette = MSGBG_PAL_TEXT;
  p->balloons = TalkMsgWinSys_Create(&setup);
}

void FreeBalloons(MsgBGPrinter *p) {
  if (p->balloons) TalkMsgWinSys_Free(p->balloons);
  // Cleared so that a later call, or the per-frame update, does not touch the freed system.
  p->balloons = nullptr;
}

// Waits for a vertical blank without a card transfer before the balloons'
// textures go up.
void VblankTalkSysTask(QJL_TCB *task, void *work) {
  MsgBGPrinter *p = (MsgBGPrinter *)work;
  // Returning without removing the task leaves it registered, so it tries again at the next
  // vertical blank.
  if (QJL_IRQCartDataTransferIsEnabled()) return;
  if (p->balloons) loadTexture_wrapper(p->balloons);
  // This pointer doubles as the pending flag that MsgBGPrinter_IsSetupDone reads, so it is cleared
  // as soon as the work is done.
  p->setupTask = nullptr;
  QJL_TCBRemove(task);
}

void AddSetupTask(MsgBGPrinter *p) {
  // At most one setup task is registered at a time; a second request while one is waiting changes
  // nothing.
  if (!p->setupTask) p->setupTask = QJL_VBlankTCBAdd(VblankTalkSysTask, p, SETUP_TASK_PRIORITY);
}

void PrepareLayer(u32 layer, BOOL blankChar) {
  // Reserves and blanks one tile at position 0. The matching QJL_BGSysFreeFilledChar(layer, 1, 0)
  // must run before the layer is released or prepared again.
  if (blankChar) QJL_BGSysFillChar(layer, 0, 1, 0);
  ClearLayer(layer);
}

// With load set, the graphics and balloon textures go up at once. Without it the window graphics
// are left to MsgBGPrinter_LoadWindowGraphicsStep and the textures to the vertical blank task. If
// there are no balloons, no task is added and the setup counts as done straight away.
void InitBgTwoLayer(MsgBGPrinter *p, BOOL load) {
  p->talkLayer = MSGBG_TALK_LAYER;
  QJL_BGSysCreateBG(MSGBG_TALK_LAYER, &sMsgBGLayerHeaders[HEADER_TALK], BG_MODE_TEXT);
  p->sysFrameLayer = MSGBG_SYSFRAME_LAYER;
  QJL_BGSysCreateBG(MSGBG_SYSFRAME_LAYER, &sMsgBGLayerHeaders[HEADER_SYSFRAME], BG_MODE_TEXT);
  PrepareLayer(MSGBG_TALK_LAYER, TRUE);
  PrepareLayer(MSGBG_SYSFRAME_LAYER, FALSE);
  if (load) MsgBGPrinter_LoadWindowGraphics(p->talkLayer, p->heapId);
  CreateBalloons(p);
  if (p->balloons) {
    if (load) loadTexture_wrapper(p->balloons);
    else AddSetupTask(p);
  }
  SetAlphaBlend();
  QJL_BGSysSetBGEnabled(MSGBG_TALK_LAYER, TRUE);
  QJL_BGSysSetBGEnabled(MSGBG_SYSFRAME_LAYER, TRUE);
  p->windowPalette = MSGBG_PAL_SYSTEXT;
}

// Makes layer 2 a plain 16-colour text layer again after another user had
// it.
void SetupSysFrameBg(MsgBGPrinter *p) {
  // The layer is hidden while its control settings and map are changed, and shown again as the
  // last step.
  QJL_BGSysSetBGEnabled(MSGBG_SYSFRAME_LAYER, FALSE);
  // Sets a 256 by 256, 16-colour layer with screen base 31 and character base 4. Screen bases
  // count in 2 KB and character bases in 16 KB, so the map fills 0xF800 to 0xFFFF and the tiles
  // begin right after it at 0x10000.
  G2_SetBG2ControlText(0, 0, 31, 4);
  ClearLayer(MSGBG_SYSFRAME_LAYER);
  if (p->alphaBlend == 1) SetAlphaBlend();
  QJL_BGSysSetBGPriority(MSGBG_SYSFRAME_LAYER, 2);
  QJL_BGSysSetBGEnabled(MSGBG_SYSFRAME_LAYER, TRUE);
}

void FlushSlot(MsgBGPrintSlot *s) {
  // The window's tiles are sent once, after the queue has finished with its bitmap, and not while
  // text is still being drawn. The slot becomes idle in the same call.
  if (s->printWin.pending && !PrintQueue_IsBitmapPending(s->queue, BmpWin_GetBitmap(s->printWin.window))) {
    BmpWin_FlushChar(s->printWin.window);
    s->printWin.pending = 0;
  }
  s->idle = !s->printWin.pending;
}

} // namespace

MsgBGPrinter *CreateFieldMsgBGSystem(HeapID heap, QJL_G3DCamera *camera) {
  // A slot counts as free while its queue is null, so the block has to start out zeroed.
  MsgBGPrinter *p = (MsgBGPrinter *)QJL_HeapAlloc(heap, sizeof(MsgBGPrinter), TRUE);
  p->heapId = heap;
  // MSGBG_LAYER_NONE marks a layer that this printer does not hold. The release and delete
  // functions test for it, so they can be called before any layer was set up.
  p->talkLayer = MSGBG_LAYER_NONE;
  p->sysFrameLayer = MSGBG_LAYER_NONE;
  p->camera = camera;
  p->alphaBlend = 1;
  p->font = QJL_FontCreate(MSGBG_TEXT_PALETTE_ARCHIVE, FONT_FILE, FONT_STREAMED, FALSE, heap);
  p->printQueue = PrintQueue_CreateDefault(heap);
  p->streamTasks = QJL_TCBExMgrCreate(heap, heap, 1, STREAM_TASK_WORK);
  MsgBGInput_Init(&p->input);
  p->windowGraphics = QJL_G2DIOReadBGVCGR(MSGBG_WINDOW_ARCHIVE, WINDOW_GRAPHICS_FILE, TRUE, &p->cursorChars, heap);
  return p;
}

void MsgBGPrinter_SetupBg(MsgBGPrinter *printer) {
  if (printer) InitBgTwoLayer(printer, TRUE);
}

// Creates the layers without loading the window graphics, so the caller can spread those loads
// over several frames.
void MsgBGPrinter_SetupBgDelayed(MsgBGPrinter *printer) {
  if (printer) InitBgTwoLayer(printer, FALSE);
}

// Sets up the talk layer alone and leaves the system frame layer as it is. The window graphics
// load at once, but the balloon textures wait for the vertical blank task.
void MsgBGPrinter_SetupBgSingle(MsgBGPrinter *printer) {
  if (!printer) return;
  // Balloons from an earlier setup are freed first, because CreateBalloons overwrites the pointer.
  FreeBalloons(printer);
  printer->talkLayer = MSGBG_TALK_LAYER;
  QJL_BGSysCreateBG(MSGBG_TALK_LAYER, &sMsgBGLayerHeaders[HEADER_TALK_SINGLE], BG_MODE_TEXT);
  PrepareLayer(MSGBG_TALK_LAYER, TRUE);
  MsgBGPrinter_LoadWindowGraphics(printer->talkLayer, printer->heapId);
  CreateBalloons(printer);
  QJL_BGSysSetBGEnabled(MSGBG_TALK_LAYER, TRUE);
  printer->windowPalette = MSGBG_PAL_SYSTEXT;
  AddSetupTask(printer);
}

BOOL MsgBGPrinter_IsSetupDone(MsgBGPrinter *printer) { return !printer || printer->setupTask == nullptr; }

// Gives up the balloons and the talk layer; the system frame layer has its own release function.
// The balloons go even if the talk layer is not held.
void MsgBGPrinter_ReleaseBg(MsgBGPrinter *printer) {
  if (!printer) return;
  FreeBalloons(printer);
  if (printer->talkLayer == MSGBG_LAYER_NONE) return;
  QJL_BGSysFreeFilledChar(printer->talkLayer, 1, 0);
  QJL_BGSysReleaseBG(printer->talkLayer);
  printer->talkLayer = MSGBG_LAYER_NONE;
}

// TRUE means that the layer was held and has now been given up. FALSE means there was nothing to
// release.
BOOL MsgBGPrinter_ReleaseSysFrame(MsgBGPrinter *printer) {
  if (!printer || printer->sysFrameLayer == MSGBG_LAYER_NONE) return FALSE;
  QJL_BGSysReleaseBG(printer->sysFrameLayer);
  printer->sysFrameLayer = MSGBG_LAYER_NONE;
  return TRUE;
}

// Only notes the request; the layer is rebuilt when MsgBGPrinter_SetupSysFrame next runs.
void MsgBGPrinter_RequestSysFrame(MsgBGPrinter *printer) {
  if (printer) printer->sysFrameRequest = 1;
}

void MsgBGPrinter_LoadWindowGraphics(u32 talkLayer, HeapID heap) {
  LoadTextPalettes(heap);
  LoadMsgBox(talkLayer, heap);
  LoadSysWindowFrameGraphics(MSGBG_TALK_LAYER, heap);
}

// The three loads of MsgBGPrinter_LoadWindowGraphics, one for each of steps 0 to 2. Other step
// numbers do nothing.
void MsgBGPrinter_LoadWindowGraphicsStep(MsgBGPrinter *printer, u32 step) {
  if (!printer) return;
  switch (step) {
  case 0: LoadTextPalettes(printer->heapId); break;
  case 1: LoadMsgBox(printer->talkLayer, printer->heapId); break;
  case 2: LoadSysWindowFrameGraphics(MSGBG_TALK_LAYER, printer->heapId); break;
  default: break;
  }
}

void MsgBGPrinter_ReloadBg(MsgBGPrinter *printer) {
  if (!printer || printer->talkLayer == MSGBG_LAYER_NONE) return;
  // The blank tile is freed first because PrepareLayer reserves it again at the same position.
  QJL_BGSysFreeFilledChar(printer->talkLayer, 1, 0);
  PrepareLayer(printer->talkLayer, TRUE);
  MsgBGPrinter_LoadWindowGraphics(printer->talkLayer, printer->heapId);
  TalkMsgWin_ReloadFrameGraphics(printer->balloons);
}

void MsgBGPrinter_SetupSysFrame(MsgBGPrinter *printer) {
  if (!printer || !printer->sysFrameRequest) return;
  printer->sysFrameRequest = 0;
  // If the layer was given up, whatever stands on layer 2 is released and the layer is created
  // again from the rebuild header. If it is still held, only its settings and contents are reset.
  if (printer->sysFrameLayer == MSGBG_LAYER_NONE) {
    QJL_BGSysReleaseBG(MSGBG_SYSFRAME_LAYER);
    QJL_BGSysCreateBG(MSGBG_SYSFRAME_LAYER, &sMsgBGLayerHeaders[HEADER_SYSFRAME_REBUILD], BG_MODE_TEXT);
    printer->sysFrameLayer = MSGBG_SYSFRAME_LAYER;
  }
  SetupSysFrameBg(printer);
}

void MsgBGPrinter_Main(MsgBGPrinter *printer) {
  if (!printer) return;
  // The queue runs before the slots are checked, so text that finishes in this call is sent to the
  // screen and its slot turns idle in the same frame.
  PrintQueue_Main(printer->printQueue);
  for (MsgBGPrintSlot &s : printer->slots)
    if (s.queue) FlushSlot(&s);
  QJL_TCBExMgrUpdate(printer->streamTasks);
  if (printer->balloons) TalkMsgWinSys_Update(printer->balloons);
}

void MsgBGPrinter_DrawTalkSys(MsgBGPrinter *printer) {
  if (printer && printer->balloons) TalkMsgWinSys_Draw(printer->balloons);
}

void MsgBGPrinter_Delete(MsgBGPrinter *printer) {
  if (!printer) return;
  if (printer->windowGraphics) QJL_HeapFree(printer->windowGraphics);
  FreeBalloons(printer);
  // The waiting task holds a pointer to this printer, so it must be removed before the printer is
  // freed.
  if (printer->setupTask) QJL_TCBRemove(printer->setupTask);
  QJL_TCBExMgrFree(printer->streamTasks);
  if (printer->talkLayer != MSGBG_LAYER_NONE) {
    QJL_BGSysFreeFilledChar(printer->talkLayer, 1, 0);
    QJL_BGSysReleaseBG(printer->talkLayer);
  }
  if (printer->sysFrameLayer != MSGBG_LAYER_NONE) QJL_BGSysReleaseBG(printer->sysFrameLayer);
  // Slots that are still in use lose their string buffers here, so slot pointers held by callers
  // end with the printer.
  for (MsgBGPrintSlot &s : printer->slots)
    if (s.strBuf) QJL_StrBufFree(s.strBuf);
  PrintQueue_Free(printer->printQueue);
  QJL_FontFree(printer->font);
  QJL_HeapFree(printer);
}

QJL_Font *MsgBGPrinter_GetFont(MsgBGPrinter *printer) { return printer ? printer->font : nullptr; }

PrintQueue *MsgBGPrinter_GetPrintQue(MsgBGPrinter *printer) { return printer ? printer->printQueue : nullptr; }

void MsgBGPrinter_ClearPrintQue(MsgBGPrinter *printer) {
  if (printer) PrintQueue_Clear(printer->printQueue);
}

// A null printer has nothing left to print and counts as finished.
BOOL MsgBGPrinter_IsPrintQueFinished(MsgBGPrinter *printer) {
  return !printer || PrintQueue_IsEmpty(printer->printQueue);
}

// The data is loaded on the printer's heap and belongs to the caller, who gives it back with
// MsgBGPrinter_DeleteMsgData.
QJL_MsgData *MsgBGPrinter_CreateMsgData(MsgBGPrinter *printer, u32 file) {
  if (!printer) return nullptr;
  return QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, file, printer->heapId);
}

void MsgBGPrinter_DeleteMsgData(QJL_MsgData *msgData) {
  if (msgData) QJL_MsgDataFree(msgData);
}

void MsgBGPrinter_SetAutoMode(MsgBGPrinter *printer, BOOL on) {
  // Any non-zero value is stored as 1.
  if (printer) printer->input.autoMode = on ? 1 : 0;
}

void setAlphaBlend_wrapper(BOOL flag) {
  // Only the exact value 1 sets the blending; other non-zero values are ignored.
  if (flag == 1) SetAlphaBlend();
}

void loadPltt(MsgBGPrinter *printer) {
  if (printer) LoadSysMsgBoxPalette(MSGBG_TALK_LAYER, MSGBG_PAL_MSGBOX, SYSMSGBOX_STYLE, printer->heapId);
}

BmpWin *FieldMsgBG_CreateBmpWin(MsgBGPrinter *printer, u32 layer, u8 x, u8 y, u8 width, u8 height, u8 palette) {
  if (!printer) return nullptr;
  BmpWin *w = BmpWin_CreateDynamic(layer, x, y, width, height, palette, FALSE);
  if (!w) return nullptr;
  // The bitmap is filled before its tiles are sent, so the window first appears as a plain box.
  QJL_BitmapFill(BmpWin_GetBitmap(w), FILL_WHITE);
  BmpWin_FlushMap(w);
  BmpWin_FlushChar(w);
  QJL_BGSysLoadScr(layer);
  BmpWin_DrawFrame(w, BMPWIN_FRAME_LOAD, MSGBG_CHAR_MSGBOX,
                   printer->windowPalette == MSGBG_PAL_SYSTEXT ? MSGBG_PAL_SYSFRAME : MSGBG_PAL_MSGBOX);
  return w;
}

void MsgBGPrinter_DrawSysWindowFrame(u32 layer, u8 x, u8 y, u8 width, u8 height) {
  // The frame lies one tile outside the window. A window at 2, 3 of size 10 by 4 gives l = 1, t =
  // 2, r = 12 and b = 7. Both x and y must be at least 1, since 0 - 1 wraps to 255 in a u8.
  const u8 l = (u8)(x - 1), r = (u8)(x + width), t = (u8)(y - 1), b = (u8)(y + height);
  const struct {
    u16 tile;
    u8 x, y, w, h;
  } pieces[8] = {{36, l, t, 1, 1},     {37, x, t, width, 1}, {41, r, t, 1, 1},      {42, l, y, 1, height},
                 {47, r, y, 1, height}, {48, l, b, 1, 1},     {50, x, b, width, 1}, {53, r, b, 1, 1}};
  // The corners are single tiles, and the four edges repeat one tile along the width or height.
  for (const auto &p : pieces) QJL_BGSysFillScrArea(layer, p.tile, p.x, p.y, p.w, p.h, MSGBG_PAL_SYSFRAME);
  QJL_BGSysLoadScr(layer);
}

void MsgBGPrinter_ClearSysWindowFrame(u32 layer, u8 x, u8 y, u8 width, u8 height) {
  // Clears the window's inside along with the frame. For the window at 2, 3 of size 10 by 4 this
  // is 12 by 6 tiles from 1, 2, which ends at column 12 and row 7, where the drawn frame ends.
  QJL_BGSysFillScrArea(layer, 0, (u8)(x - 1), (u8)(y - 1), (u8)(width + 2), (u8)(height + 2), FILL_AS_IS);
  QJL_BGSysLoadScr(layer);
}

// Takes the first free slot, or returns null when all are in use. The slot lives inside the
// printer and borrows the font, queue, window and message data; the string buffer is the one thing
// it owns.
MsgBGPrintSlot *MsgBGPrinter_Create(MsgBGPrinter *printer, QJL_MsgData *msgData, BmpWin *bmpWin) {
  if (!printer) return nullptr;
  for (MsgBGPrintSlot &s : printer->slots) {
    if (s.queue) continue;
    s.owner = printer;
    s.bmpWin = bmpWin;
    s.idle = 1;
    s.font = printer->font;
    s.queue = printer->printQueue;
    s.strBuf = QJL_StrBufCreate(MSGBG_SLOT_CHARS, printer->heapId);
    s.msgData = msgData;
    s.printWin.window = bmpWin;
    s.printWin.pending = 0;
    return &s;
  }
  std::fprintf(stderr, "qzport: the field message printer's %u print slots are all in use; a window prints nothing\n",
               (unsigned)MSGBG_PRINT_SLOTS);
  return nullptr;
}

void MsgBGPrintSlot_PrintMsg(MsgBGPrintSlot *slot, u16 x, u16 y, u32 index) {
  if (!slot || !slot->msgData) return;
  QJL_MsgDataLoadStrbuf(slot->msgData, index, slot->strBuf);
  // The text is read into the slot's own buffer, so the next message printed through this slot
  // overwrites it.
  MsgBGPrintSlot_PrintStr(slot, x, y, slot->strBuf);
}

void MsgBGPrintSlot_PrintStr(MsgBGPrintSlot *slot, u16 x, u16 y, const QJL_StrBuf *string) {
  if (!slot) return;
  PrintQueue_Print(slot->queue, BmpWin_GetBitmap(slot->printWin.window), x, y, string, slot->font);
  // Printing only queues the text. The pending mark makes MsgBGPrinter_Main send the window's
  // tiles once the queue is done, and until then the slot is not idle.
  slot->printWin.pending = 1;
  slot->idle = 0;
}

void MsgBGPrintSlot_PrintStrColorFont(MsgBGPrintSlot *slot, u16 x, u16 y, const QJL_StrBuf *string, QJL_Font *font,
                                      u16 colour) {
  if (!slot) return;
  // The font and colour come from the caller instead of the slot; the flush afterwards works as in
  // MsgBGPrintSlot_PrintStr.
  PrintQueue_PrintColor(slot->queue, BmpWin_GetBitmap(slot->printWin.window), x, y, string, font, colour);
  slot->printWin.pending = 1;
  slot->idle = 0;
}

// The answer changes only when MsgBGPrinter_Main runs, so a loop that waits on it must keep
// calling that function. A null slot counts as idle.
BOOL MsgBGPrintSlot_IsIdle(const MsgBGPrintSlot *slot) { return !slot || slot->idle; }

void MsgBGPrintSlot_Free(MsgBGPrintSlot *slot) {
  if (!slot) return;
  if (slot->strBuf) QJL_StrBufFree(slot->strBuf);
  slot->strBuf = nullptr;
  slot->font = nullptr;
  // The null queue marks the slot as free for MsgBGPrinter_Create and makes MsgBGPrinter_Main skip
  // it. The window and the message data are not freed here and remain the caller's to release.
  slot->queue = nullptr;
  slot->msgData = nullptr;
}

} // namespace QZ_NS
