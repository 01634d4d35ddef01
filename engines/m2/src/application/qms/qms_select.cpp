// The sentence select: the saved greeting sentences as plates on the lower
// screen, a new plate behind them, a scroll bar, a use/edit/back menu, and
// the sentence input run as a child process for a new or edited sentence.
#include "m2/qms_select.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/field_save.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/qms_data.h"
#include "m2/qms_draw.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/touch_bar.h"
#include "m2/ui_scene.h"
#include "m2/wordset.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

// One pulsing colour: palette and colour pick an entry of the main background palettes, and a and
// b are the two ends FadeColors blends between.
struct QMSSelectPlateFade {
  u16 palette, colour, a, b;
};
struct QMSSelectBGSetup {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
  u32 visible;
};

QZ_MACHDATA static QMSSelectPlateFade sQMSSelectPlateFades[3] = {};
QZ_ASSET(QZ_GAME_CODE, "qms_select_sQMSSelectPlateFades", sQMSSelectPlateFades, "u16")
QZ_MACHDATA static u8 sQMSSelectMenuMessages[3] = {};
QZ_ASSET(QZ_GAME_CODE, "qms_select_sQMSSelectMenuMessages", sQMSSelectMenuMessages, "u8")
QZ_MACHDATA static TouchBarItem sQMSSelectTouchBarItems[1] = {};
QZ_ASSET(QZ_GAME_CODE, "qms_select_sQMSSelectTouchBarItems", sQMSSelectTouchBarItems, "s32,s16*2,u16*8,s32*2")
QZ_MACHDATA static QJL_BGSysVRAMBanks sQMSSelectVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "qms_select_sQMSSelectVRAMConfig", sQMSSelectVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sQMSSelectLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "qms_select_sQMSSelectLCDConfig", sQMSSelectLCDConfig, "s32")
QZ_MACHDATA static QMSSelectBGSetup sQMSSelectBGSetups[6] = {};
// The layout string repeats one entry's field widths six times, so a change to QMSSelectBGSetup or
// to the array size has to be made here too.
QZ_ASSET(QZ_GAME_CODE, "qms_select_sQMSSelectBGSetups", sQMSSelectBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,"
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,"
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sQMSSelectClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "qms_select_sQMSSelectClActSetup", sQMSSelectClActSetup, "s16*4,u8*4,u32,u16*6")

namespace {

// Layers 0 to 3 lie on the main screen and 4 and 5 on the sub screen. PLATE_ROWS is a plate's
// height in tiles, and TEMPLATE_HEADER is a length in bytes.
enum : u32 {
  ARC = 42,
  FONT_ARC = 23,
  MSG_BANK = 159,
  MSG_NEW = 17,
  MSG_TITLE = 21,
  LAYER_MENU = 0,
  LAYER_BAR = 1,
  LAYER_PLATES = 2,
  LAYER_BACK = 3,
  LAYER_SUB_BACK = 4,
  LAYER_TITLE = 5,
  PLATE_ROWS = 6,
  TEMPLATE_HEADER = 12,
  PAL_NEW = 8,
  PAL_SELECTED = 7,
  KNOB_X = 240,
  KNOB_TOP = 16,
  KNOB_BOTTOM = 152,
  // The number of pixel positions from KNOB_TOP to KNOB_BOTTOM with both ends counted: 152 - 16 +
  // 1 = 137.
  KNOB_SPAN = 137,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  TEXT_CHARS = 64,
  ICON_RETURN = 1,
};

// The order matters: QMSSelect_Main runs PerFrame for values up to SEQ_INPUT_FADE_WAIT, so a step
// that needs the screen goes before that one and a step without it goes after.
enum : u32 {
  SEQ_START, SEQ_BAR, SEQ_FADE_IN, SEQ_FADE_IN_WAIT, SEQ_SELECT, SEQ_FADE_OUT, SEQ_FADE_OUT_WAIT, SEQ_BAR_OFF,
  SEQ_MENU_OPEN, SEQ_MENU, SEQ_MENU_CLOSE, SEQ_INPUT_FADE, SEQ_INPUT_FADE_WAIT, SEQ_RELEASE, SEQ_CALL_INPUT,
  SEQ_INPUT_RETURN, SEQ_END,
};

// These are the cursor positions of the task menu, so they must match the order in which
// CreateMenu fills its items.
enum : u32 { MENU_USE, MENU_EDIT, MENU_BACK };

}  // namespace

struct QMSSelectBG {
  // Character memory taken for LAYER_BACK: the offset in the low 16 bits and the size in the high
  // 16. Zero means there is nothing to give back.
  u32 bg3CharArea;
  void *plateScreenBuf;
  // Points into plateScreenBuf just past the header, so it is never freed by itself and is cleared
  // together with the buffer.
  const u16 *plateScreen;
  u32 plateWidth, plateHeight;
  // A full turn is 65536, so the u16 wraps by itself and the pulse repeats without a reset.
  u16 fadeAngle;
  // The colour transfers are registered with the address of these arrays, which is why they live
  // in the work and not on the stack.
  u16 fadeColors[3];
  u16 fixedColors[4];
  // Set once a plate is chosen. From then on SeqSelect ignores input and counts blinkCount up to
  // 16 before it leaves the list.
  u32 decided;
  u8 blinkCount;
  BmpWin *titleWin;
  u32 titlePending;
};

struct QMSSelectGraphicWork {
  u32 bg;
  ClActUnit *unit;
  QJL_TCB *vblank;
};

struct QMSSelectWork {
  QMSSelectParam *param;
  u16 heapId;
  ClActor *scrollKnob;
  UIObjRes knobRes;
  SaveControl *saveControl;
  QMSWordSave *wordSave;
  QMSSelectBG bg;
  QMSSelectGraphicWork *graphic;
  TouchBar *touchBar;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_MsgData *msgData;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  BmpWin *plateWin[QMSSELECT_ROWS];
  // Set when a row's bitmap has been redrawn. PerFrame clears it after sending the bitmap on.
  u32 plateTransferPending[QMSSELECT_ROWS];
  QMSDraw *qmsDraw;
  QMSIParam *inputParam;
  // Cursors count plates from the start of the list, not from the top of the view, and scrollTop
  // is the first plate in view. Bit 0 of flags means the knob is being dragged.
  u8 prevCursor, cursor, scrollTop, sentenceCount, plateCount, flags;
  // subSeq counts frames inside a step and nextSeq holds the step to enter after the current one.
  // usingTouch mirrors the system's touch flag while this screen runs.
  u32 subSeq, nextSeq, listInputEnabled, usingTouch;
  QJL_ProcMgr *procMgr;
  u32 menuChoice;
};

// ---------------------------------------------------------------- pure helpers

u16 QMSSelect_BlendColour(u16 a, u16 b, s32 t) {
  // Each 5-bit channel moves from a to b as t goes from 0 to 4096. With 0, 31 and t = 2048 the
  // channel becomes 31 x 2048 >> 12 = 15. Bit 15 of the inputs is dropped.
  u16 out = 0;
  for (u32 shift : {0u, 5u, 10u}) {
    const s32 ca = a >> shift & 31, cb = b >> shift & 31;
    out |= (u16)(((ca + (((cb - ca) * t) >> 12)) & 31) << shift);
  }
  return out;
}

// Position i owns y from 16 + i x 137 / n up to the next band's start; the
// first band takes everything above, the last everything below.
u32 QMSSelect_ScrollPosOfY(u32 y, u32 plateCount) {
  // Three plates fit in the view, so n plates give n - 2 scroll positions. Below three plates the
  // subtraction would wrap or leave no position.
  if (plateCount < 3) return 0;
  const u32 n = plateCount - 2;
  // The search runs from the last band down, so the first start at or above y wins. With 5 plates
  // the bands start at 16, 61 and 107, and y = 80 gives position 1.
  for (u32 i = n; i-- > 1;)
    if (y >= KNOB_TOP + i * KNOB_SPAN / n) return i;
  return 0;
}

// Gives the middle of a position's band, with the first and last positions pinned to the ends of
// the track. With 5 plates, position 1 gives 16 + 45 + 22 = 83, which QMSSelect_ScrollPosOfY maps
// back to 1.
u32 QMSSelect_KnobYOfPos(u32 pos, u32 plateCount) {
  if (plateCount < 3 || pos == 0) return KNOB_TOP;
  const u32 n = plateCount - 2;
  if (pos >= n - 1) return KNOB_BOTTOM;
  const u32 y = KNOB_TOP + pos * KNOB_SPAN / n + KNOB_SPAN / (2 * n);
  return y > KNOB_BOTTOM ? KNOB_BOTTOM : y;
}

// Returns the row within the view, not the plate's index, or -1. Plates start one tile down and
// are six tiles high, so y = 55 is row 0, y = 56 is row 1 and y = 152 is past the last row.
s32 QMSSelect_GetTouchedPlate(u32 x, u32 y, u32 plateCount) {
  if (x >= 232 || y < 8) return -1;
  const u32 row = (y / 8 - 1) / PLATE_ROWS;
  // The signed comparison matters for an empty list: a count of 0 gives -1, which turns every row
  // away, where an unsigned one would wrap and let them through.
  if (row >= 3 || (s32)row > (s32)plateCount - 1) return -1;
  return (s32)row;
}

namespace {

QMSSelectWork *Work(void *w) { return (QMSSelectWork *)w; }
HeapID Heap(QMSSelectWork *w) { return w->heapId; }
// A layer that was not created has no screen buffer, so loads and draws for it are skipped.
bool LayerUp(u32 l) { return QJL_BGSysIsScrHeapExists(l) != nullptr; }
bool Has(QJL_ArcTool *arc, u32 file) { return arc && file < QJL_ArcToolGetDataMax(arc); }

// Step changes go through here so that subSeq starts at 0, which SEQ_CALL_INPUT and
// SEQ_INPUT_RETURN use to tell their first frame.
void SetSeq(u32 seq, QMSSelectWork *w, int *state) {
  *state = (int)seq;
  w->subSeq = 0;
}

QMSData *Slot(QMSSelectWork *w, u32 i) { return QMSWordSave_GetSentence(w->wordSave, i); }
bool Complete(QMSSelectWork *w, u32 i) {
  QMSData *s = Slot(w, i);
  return s && QMSData_IsComplete(s, Heap(w));
}

// ---------------------------------------------------------------- graphics module

void GraphicVBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Builds the display from the bottom up: the background system before its layers, and the actor
// system before the unit that the knob, the touch bar and the sentence drawing share.
QMSSelectGraphicWork *GraphicCreate(HeapID heap) {
  auto *g = (QMSSelectGraphicWork *)QJL_HeapAlloc(heap, sizeof(QMSSelectGraphicWork), TRUE);
  std::memset(g, 0, sizeof *g);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sQMSSelectVRAMConfig);
  QJL_BGSysSetDisplayLayout(0);
  QJL_BGSysEnableEngines();
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sQMSSelectLCDConfig);
  for (const QMSSelectBGSetup &s : sQMSSelectBGSetups) {
    if (s.layer >= 8) continue;
    QJL_BGSysCreateBG(s.layer, &s.header, s.mode);
    QJL_BGSysClearScr(s.layer);
    QJL_BGSysSetBGEnabled(s.layer, s.visible != 0);
  }
  ClActSys_Create(&sQMSSelectClActSetup, &sQMSSelectVRAMConfig, heap);
  g->unit = ClActUnit_Create(128, 0, heap);
  ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // Added last, since the callback works on the background and actor systems created above.
  g->vblank = QJL_VBlankTCBAdd(GraphicVBlank, g, 0);
  return g;
}

// Undoes GraphicCreate. The blanking callback goes first so that it cannot run on systems that are
// already gone.
void GraphicDelete(QMSSelectGraphicWork *g) {
  if (g->vblank) QJL_TCBRemove(g->vblank);
  ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  for (const QMSSelectBGSetup &s : sQMSSelectBGSetups)
    if (s.layer < 8 && LayerUp(s.layer)) QJL_BGSysReleaseBG(s.layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_HeapFree(g);
}

// ---------------------------------------------------------------- backgrounds and plates

void BGLoad(QMSSelectWork *w) {
  const HeapID h = Heap(w);
  QMSSelectBG &bg = w->bg;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC, h)) {
    if (Has(arc, 0)) {
      // 288 bytes are nine 16-colour palettes, 0 to 8, which leaves palette 9 for the font colours
      // loaded further down.
      QJL_G2DIOLoadArcVCLR(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, 288, h);
      QJL_G2DIOLoadArcVCLR(arc, 0, G2DIO_PLTT_SUB_BG, 0, 0, 256, h);
    }
    if (Has(arc, 4)) QJL_G2DIOLoadArcVCLR(arc, 4, G2DIO_PLTT_SUB_BG, 128, 8 * 32, 32, h);
    auto layer = [&](u32 chars, u32 screen, u32 l) {
      if (!LayerUp(l)) return;
      if (Has(arc, chars)) QJL_BGSysLoadArcVCGRStatic(arc, chars, l, 0, 0, FALSE, h);
      if (screen != BG_NONE && Has(arc, screen)) QJL_G2DIOLoadVSCRSync(arc, screen, l, 0, 0, 0, FALSE, h);
    };
    layer(11, BG_NONE, LAYER_PLATES);
    if (LayerUp(LAYER_BACK) && Has(arc, 10)) {
      bg.bg3CharArea = QJL_BGSysLoadArcVCGRDynamic(arc, 10, LAYER_BACK, 0, FALSE, h);
      if (Has(arc, 22)) QJL_G2DIOLoadVSCRSync(arc, 22, LAYER_BACK, 0, bg.bg3CharArea & 0xFFFF, 0, FALSE, h);
    }
    layer(10, 21, LAYER_SUB_BACK);
    layer(18, 24, LAYER_TITLE);
    if (LayerUp(LAYER_TITLE)) QJL_BGSysSetScrPaletteNo(LAYER_TITLE, 0, 0, 32, 24, 8), QJL_BGSysQueueScrLoad(LAYER_TITLE);
    // The plate template: its cells are read only within the member.
    if (Has(arc, 23)) {
      // The header's first two values are the template's size in pixels. The width is capped at 32
      // tiles because CopyTemplate's cell buffer is that wide.
      u32 length = QJL_ArcToolGetDataLength(arc, 23);
      bg.plateScreenBuf = QJL_ArcToolReadHeapNew(arc, 23, h);
      const u16 *hdr = (const u16 *)bg.plateScreenBuf;
      if (hdr && length >= TEMPLATE_HEADER) {
        u32 wt = hdr[0] / 8, ht = hdr[1] / 8;
        if (wt > 32) wt = 32;
        // Cuts the height to the rows the member really holds. A 29 by 6 template needs 348 bytes;
        // with 300 after the header the height becomes 300 / 58 = 5, and CopyTemplate then refuses
        // a whole plate.
        if (wt * ht * 2 > length - TEMPLATE_HEADER) ht = wt ? (length - TEMPLATE_HEADER) / (2 * wt) : 0;
        bg.plateScreen = (const u16 *)((const u8 *)bg.plateScreenBuf + TEMPLATE_HEADER);
        bg.plateWidth = wt;
        bg.plateHeight = ht;
      }
    }
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_ARC, h)) {
    if (Has(font, 5)) QJL_G2DIOLoadArcVCLRDefault(font, 5, G2DIO_PLTT_MAIN_BG, 9 * 32, 32, h);
    QJL_ArcToolFree(font);
  }
  // The first two go to entries 13 and 14 of main palette 9, the backgrounds of plain and selected
  // plate text. The last two go to entries 14 and 15 of sub palette 8, which the title text uses.
  bg.fixedColors[0] = bg.fixedColors[1] = 0x7FFF;
  bg.fixedColors[2] = 10571;
  bg.fixedColors[3] = 22164;
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, (9 * 16 + 13) * 2, bg.fixedColors, 4);
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, (8 * 16 + 14) * 2, bg.fixedColors + 2, 4);
  if (LayerUp(LAYER_TITLE)) bg.titleWin = BmpWin_CreateDynamic(LAYER_TITLE, 3, 5, 26, 7, 8, 0);
  if (bg.titleWin && w->msgData) {
    QJL_BitmapFill(BmpWin_GetBitmap(bg.titleWin), 7);
    QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(w->msgData, MSG_TITLE);
    PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(bg.titleWin), 2, 4, s, w->font,
                          QJL_TextRndPackColour(14, 15, 7));
    QJL_StrBufFree(s);
    BmpWin_FlushMap(bg.titleWin);
    // The map is written now, but the pixels wait for PerFrame to see the print finished.
    bg.titlePending = 1;
  }
}

// An index past the stored sentences is the new plate. Stored ones take palette 2 plus their type,
// and Slot is not null there because SetupList counted them with Complete.
u32 KindPalette(QMSSelectWork *w, u32 i) {
  if (i >= w->sentenceCount) return PAL_NEW;
  return QMSData_GetType(Slot(w, i)) + 2;
}

// The template's rows [from, from + rows) to tile row y with the palette.
void CopyTemplate(QMSSelectWork *w, u32 from, u32 rows, u32 y, u32 palette) {
  const QMSSelectBG &bg = w->bg;
  // Rows beyond the template are refused as a whole. Callers pass at most PLATE_ROWS rows, the
  // height of the cell buffer.
  if (!bg.plateScreen || !LayerUp(LAYER_PLATES) || from + rows > bg.plateHeight) return;
  u16 cells[32 * PLATE_ROWS];
  // The top four bits of a screen cell are its palette and the rest are the tile and its flips, so
  // cell 0x1023 with palette 7 becomes 0x7023.
  for (u32 r = 0; r < rows; r++)
    for (u32 c = 0; c < bg.plateWidth; c++)
      cells[r * bg.plateWidth + c] = (u16)((bg.plateScreen[(from + r) * bg.plateWidth + c] & 0x0FFF) | palette << 12);
  QJL_BGSysLoadScrArea(LAYER_PLATES, 0, (u8)y, (u8)bg.plateWidth, (u8)rows, cells, 0, 0, (u8)bg.plateWidth, (u8)rows);
}

// Redraws the whole view from scrollTop and cursor. With wait set it does nothing while sentences
// are still printing, so the old picture stays.
void DrawListEx(QMSSelectWork *w, BOOL wait) {
  if (wait && w->qmsDraw && !QMSDraw_IsPrintEnd(w->qmsDraw)) return;
  if (LayerUp(LAYER_PLATES)) QJL_BGSysFillScrAsync(LAYER_PLATES, 0);
  // Tile row 0 lies above the first plate. Once the list is scrolled it shows the bottom edge of
  // the plate before, in that plate's own colour.
  if (w->scrollTop > 0) CopyTemplate(w, 5, 1, 0, KindPalette(w, w->scrollTop - 1u));
  for (u32 r = 0; r < QMSSELECT_ROWS; r++)
    if (w->qmsDraw && QMSDraw_IsDrawn(w->qmsDraw, r)) QMSDraw_Clear(w->qmsDraw, r, FALSE);
  for (u32 r = 0; r < QMSSELECT_ROWS; r++) {
    const u32 i = w->scrollTop + r;
    const bool stored = i < w->sentenceCount;
    // A full list has no new plate, so the rows after the last sentence stay empty.
    if (!stored && w->sentenceCount >= QMS_SAVED_SENTENCES) break;
    const bool selected = i == w->cursor;
    CopyTemplate(w, 0, PLATE_ROWS, 1 + PLATE_ROWS * r, selected ? PAL_SELECTED : KindPalette(w, i));
    BmpWin *win = w->plateWin[r];
    // The two backgrounds use different palette entries, so the selected plate's text can change
    // colour apart from the others.
    const u8 back = selected ? 14 : 13;
    if (win) QJL_BitmapFill(BmpWin_GetBitmap(win), back);
    if (stored) {
      if (w->qmsDraw && win) {
        QMSDraw_SetColor(w->qmsDraw, QJL_TextRndPackColour(1, 2, back));
        QMSDraw_SetBackColor(w->qmsDraw, back);
        QMSDraw_Print(w->qmsDraw, win, Slot(w, i), r);
      }
      w->plateTransferPending[r] = 1;
    } else {
      if (win && w->msgData) {
        QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(w->msgData, MSG_NEW);
        PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(win), 0, 0, s, w->font, QJL_TextRndPackColour(1, 2, back));
        QJL_StrBufFree(s);
        BmpWin_FlushMap(win);
      }
      w->plateTransferPending[r] = 1;
      // There is one new plate and it comes last: with 2 sentences and no scrolling, rows 0 and 1
      // are sentences and row 2 is the new plate.
      break;
    }
  }
}

void RedrawList(QMSSelectWork *w) {
  DrawListEx(w, TRUE);
  // Restarts the pulse, so a newly selected plate begins near colour b.
  w->bg.fadeAngle = 0;
}

// Runs once per frame of the list step. The angle grows by 0x400, which makes a pulse of 64
// frames.
void FadeColors(QMSSelectWork *w) {
  QMSSelectBG &bg = w->bg;
  if (bg.decided) {
    if (bg.blinkCount < 16) {
      // These angles allow for the step added below: 0x7C00 becomes 0x8000, where the blend is
      // fully a, and 0xFC00 wraps to 0, where it is fully b. Each holds for four frames, so 16
      // frames blink twice.
      bg.fadeAngle = (bg.blinkCount / 4) % 2 == 0 ? 0x7C00 : 0xFC00;
      bg.blinkCount++;
    } else {
      bg.fadeAngle = 0xFC00;
    }
  }
  bg.fadeAngle = (u16)(bg.fadeAngle + 0x400);
  // The cosine runs from -4096 to 4096, so this brings it to the 0 to 4096 that
  // QMSSelect_BlendColour expects.
  const s32 t = (FX_CosIdx(bg.fadeAngle) + 4096) / 2;
  for (u32 i = 0; i < 3; i++) {
    const QMSSelectPlateFade &f = sQMSSelectPlateFades[i];
    bg.fadeColors[i] = QMSSelect_BlendColour(f.a, f.b, t);
    if (f.palette < 16 && f.colour < 16)
      QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, f.palette * 32u + f.colour * 2u, &bg.fadeColors[i], 2);
  }
}

// ---------------------------------------------------------------- the knob

bool KnobShown(QMSSelectWork *w) { return w->scrollKnob && ClActor_IsVisible(w->scrollKnob); }

// Moves the knob to match scrollTop after a key press or a new setup.
void UpdateScrollBar(QMSSelectWork *w, BOOL force) {
  if (!KnobShown(w)) return;
  const u32 n = w->plateCount - 2u;
  if (!force) {
    const s32 y = ClActor_GetPosAxis(w->scrollKnob, 1);
    // A knob already inside the right band stays where the stylus left it. With 5 plates and
    // scrollTop 1, a knob at y = 70 is kept rather than moved to 83.
    if (QMSSelect_ScrollPosOfY((u32)(y < 0 ? 0 : y), w->plateCount) == w->scrollTop) return;
  }
  (void)n;
  ClActor_SetPosAxis(w->scrollKnob, 1, (s16)QMSSelect_KnobYOfPos(w->scrollTop, w->plateCount));
}

// Follows the stylus during a drag and returns whether scrollTop changed. Lifting the stylus ends
// the drag. The knob must exist, which ListInput checks before it starts one.
BOOL ScrollByTouch(QMSSelectWork *w) {
  u32 x, y;
  if (!QJL_HIDGetTouchHeldPoint(&x, &y)) {
    w->flags &= (u8)~1u;
    return FALSE;
  }
  const u32 pos = QMSSelect_ScrollPosOfY(y, w->plateCount);
  const BOOL changed = pos != w->scrollTop;
  w->scrollTop = (u8)pos;
  // The knob follows the stylus pixel by pixel within its track, while the list moves in whole
  // plates.
  ClActor_SetPosAxis(w->scrollKnob, 1, (s16)(y < KNOB_TOP ? KNOB_TOP : y > KNOB_BOTTOM ? KNOB_BOTTOM : y));
  return changed;
}

// ---------------------------------------------------------------- list input

BOOL ListInput(QMSSelectWork *w) {
  // Returns TRUE when a plate has been chosen, with cursor on it. The caller plays the decide
  // sound and starts the blink.
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  const bool drag = (w->flags & 1) != 0;
  // With the cursor hidden after touch use, the first key press just brings it back and does
  // nothing else. B is left out and passes through.
  if (!drag && w->cursor == QMSSELECT_NO_CURSOR && pressed && !(pressed & KEY_B)) {
    const bool inView = w->prevCursor != QMSSELECT_NO_CURSOR && w->scrollTop <= w->prevCursor &&
                        w->prevCursor < w->scrollTop + 3;
    // The old plate is taken up again if it is still among the three in view. With prevCursor 4
    // and scrollTop 1 the view ends at plate 3, so the cursor goes to plate 1.
    w->cursor = inView ? w->prevCursor : w->scrollTop;
    w->prevCursor = QMSSELECT_NO_CURSOR;
    w->usingTouch = 0;
    QJL_SndSEPlay(SE_CURSOR);
    RedrawList(w);
    return FALSE;
  }
  if (!drag && w->cursor != QMSSELECT_NO_CURSOR) {
    if (pressed & KEY_A) {
      w->usingTouch = 0;
      return TRUE;
    }
    if (typed & KEY_UP) {
      w->usingTouch = 0;
      if (w->cursor > 0) {
        w->prevCursor = w->cursor;
        w->cursor--;
        // Scrolls when the cursor has just stepped out above the view, so it stays on a visible
        // row.
        if (w->cursor + 1 == w->scrollTop) w->scrollTop--;
        UpdateScrollBar(w, FALSE);
        RedrawList(w);
        QJL_SndSEPlay(SE_CURSOR);
      }
      return FALSE;
    }
    if (typed & KEY_DOWN) {
      w->usingTouch = 0;
      if (w->cursor + 1 < w->plateCount) {
        w->prevCursor = w->cursor;
        w->cursor++;
        // From plate 2 to plate 3 with scrollTop 0, the cursor leaves the three visible rows and
        // scrollTop becomes 1.
        if (w->cursor == w->scrollTop + 3) w->scrollTop++;
        UpdateScrollBar(w, FALSE);
        RedrawList(w);
        QJL_SndSEPlay(SE_CURSOR);
      }
      return FALSE;
    }
    // Any other key press keeps touch from being handled in the same frame.
    if (pressed) return FALSE;
  }
  if (drag) {
    w->usingTouch = 1;
    if (ScrollByTouch(w)) {
      RedrawList(w);
      QJL_SndSEPlay(SE_CURSOR);
    }
    return FALSE;
  }
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  const s32 row = QMSSelect_GetTouchedPlate(x, y, w->plateCount);
  // The hit test knows nothing of scrolling, so the real index is checked against the list here.
  if (row >= 0 && w->scrollTop + (u32)row < w->plateCount) {
    w->usingTouch = 1;
    w->prevCursor = w->cursor;
    w->cursor = (u8)(w->scrollTop + row);
    RedrawList(w);
    return TRUE;
  }
  // The knob's track lies to the right of the plates' touch area, which ends at x = 231. Touching
  // it anywhere starts a drag and moves the knob there at once.
  if (KnobShown(w) && x >= 240 && x <= 247 && y >= 8 && y <= 159) {
    w->usingTouch = 1;
    w->flags |= 1;
    const u8 top = w->scrollTop;
    ScrollByTouch(w);
    if (top != w->scrollTop || w->cursor != QMSSELECT_NO_CURSOR) {
      // Remembers the last cursor for the next key press. If it was already hidden, the older
      // value is kept.
      if (w->cursor != QMSSELECT_NO_CURSOR) w->prevCursor = w->cursor;
      w->cursor = QMSSELECT_NO_CURSOR;
      RedrawList(w);
    }
    QJL_SndSEPlay(SE_CURSOR);
  }
  return FALSE;
}

// ---------------------------------------------------------------- screens

void SetupList(QMSSelectWork *w) {
  // Created before the first DrawListEx, which prints the sentences through it.
  w->qmsDraw = QMSDraw_Create(w->graphic->unit, CLACT_VRAM_MAIN, w->printQueue, w->font, 8, QMSSELECT_ROWS, Heap(w));
  // Counting stops at the first incomplete slot. With 3 sentences there are 4 plates, which is
  // enough to show the knob; at the save limit the extra plate is dropped.
  u32 n = 0;
  while (n < QMS_SAVED_SENTENCES && Complete(w, n)) n++;
  w->sentenceCount = (u8)n;
  w->plateCount = (u8)(n < QMS_SAVED_SENTENCES ? n + 1 : QMS_SAVED_SENTENCES);
  if (w->scrollKnob) ClActor_SetVisible(w->scrollKnob, w->plateCount > 3);
  if (LayerUp(LAYER_PLATES))
    for (u32 r = 0; r < QMSSELECT_ROWS; r++)
      w->plateWin[r] = BmpWin_CreateDynamic(LAYER_PLATES, 2, (u8)(2 + PLATE_ROWS * r), 25, 4, 9, 0);
  // Drawn without waiting because the drawing object is new, and the knob is forced because it was
  // created at the top while scrollTop may be kept from before.
  DrawListEx(w, FALSE);
  UpdateScrollBar(w, TRUE);
}

// Runs at the start and again after the sentence input. Cursor and scrollTop live in the work, so
// the list comes back where it was left.
void SetupScreen(QMSSelectWork *w) {
  const HeapID h = Heap(w);
  w->flags &= (u8)~1u;
  w->listInputEnabled = 1;
  w->usingTouch = GCTX_HIDIsUsingTouch() ? 1 : 0;
  // Kept before the cursor may be hidden for touch, so that a later key press can find the plate
  // again.
  w->prevCursor = w->cursor;
  if (w->cursor == QMSSELECT_NO_CURSOR) {
    if (!w->usingTouch) w->cursor = 0;
    w->scrollTop = 0;
  } else if (w->usingTouch) {
    w->cursor = QMSSELECT_NO_CURSOR;
  }
  w->graphic = GraphicCreate(h);
  const UIObjResDesc knob = {CLACT_VRAM_MAIN, 0, ARC, 7, 13, 35, 41, 0, 0, 5};
  UIObjRes_Load(&w->knobRes, &knob, w->graphic->unit, h);
  // A negative index means that resource was not loaded. The list then works without a knob, as
  // its users test for null.
  if (w->knobRes.chars >= 0 && w->knobRes.palette >= 0 && w->knobRes.cellAnims >= 0) {
    const ClActorSetup s = {KNOB_X, KNOB_TOP, 16, 0, 1};
    w->scrollKnob = ClActor_Create(w->graphic->unit, (u16)w->knobRes.chars, (u16)w->knobRes.palette,
                                   (u16)w->knobRes.cellAnims, &s, 0, h);
    if (w->scrollKnob) ClActor_SetAutoAnim(w->scrollKnob, TRUE);
  }
  BGLoad(w);
  w->bg.fadeAngle = 0;
  w->bg.decided = 0;
  w->bg.blinkCount = 0;
  const TouchBarSetup bar = {sQMSSelectTouchBarItems, 1, w->graphic->unit, LAYER_BAR, 14, 5, 1, 0};
  w->touchBar = TouchBar_Create(&bar, h);
  if (w->touchBar) TouchBar_SetIconBgPriority(w->touchBar, sQMSSelectTouchBarItems[0].id, 1);
  w->menuRes = AppTaskMenuRes_Create(LAYER_MENU, 12, w->font, w->printQueue, h);
  SetupList(w);
  QJL_NetSetIconScreen(1, h);
}

// Frees what SetupScreen made and clears the pointers, so that SetupScreen can run again on the
// same work.
void ReleaseScreen(QMSSelectWork *w) {
  // Queued prints write into the window bitmaps, so they are dropped before those are freed.
  PrintQueue_Clear(w->printQueue);
  for (u32 &p : w->plateTransferPending) p = 0;
  w->bg.titlePending = 0;
  if (w->scrollKnob) ClActor_Delete(w->scrollKnob), w->scrollKnob = nullptr;
  UIObjRes_Free(&w->knobRes);
  if (w->touchBar) TouchBar_Free(w->touchBar), w->touchBar = nullptr;
  if (w->menu) AppTaskMenu_Free(w->menu), w->menu = nullptr;
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes), w->menuRes = nullptr;
  if (w->qmsDraw) QMSDraw_Delete(w->qmsDraw), w->qmsDraw = nullptr;
  for (BmpWin *&b : w->plateWin)
    if (b) BmpWin_Free(b), b = nullptr;
  if (w->bg.titleWin) BmpWin_Free(w->bg.titleWin), w->bg.titleWin = nullptr;
  if (w->bg.bg3CharArea && LayerUp(LAYER_BACK))
    QJL_BGSysFreeCharMemory(LAYER_BACK, w->bg.bg3CharArea & 0xFFFF, w->bg.bg3CharArea >> 16);
  w->bg.bg3CharArea = 0;
  if (w->bg.plateScreenBuf) QJL_HeapFree(w->bg.plateScreenBuf);
  w->bg.plateScreenBuf = nullptr;
  w->bg.plateScreen = nullptr;
  // Comes after the windows, the actor and the character memory, because it takes down the systems
  // they belong to.
  if (w->graphic) GraphicDelete(w->graphic), w->graphic = nullptr;
  // Hands the input method on, so the sentence input and the next SetupScreen start with the same
  // one.
  GCTX_HIDSetUsingTouch(w->usingTouch != 0);
}

void Darken(BOOL on) {
  // Background 0 is left out, so the menu stays bright over the dimmed list.
  if (on) G2_SetBlendBrightness(PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, -8);
  else G2_BlendNone();
}

void Fade(s32 from, s32 to) { QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, from, to, 0); }

void CreateMenu(QMSSelectWork *w) {
  AppTaskMenuItem items[3];
  for (u32 i = 0; i < 3; i++)
    items[i] = {w->msgData ? QJL_MsgDataLoadStrbufNew(w->msgData, sQMSSelectMenuMessages[i]) : QJL_StrBufCreate(1, Heap(w)),
                QJL_TextRndPackColour(14, 15, 3), i == 2 ? APPTASKMENU_BACK : APPTASKMENU_PLAIN};
  AppTaskMenuInit init{};
  init.heapId = Heap(w);
  init.itemCount = 3;
  init.items = items;
  init.anchorBottomRight = 1;
  init.x = 32;
  init.y = 24;
  init.width = 13;
  init.height = 3;
  w->menu = w->menuRes ? AppTaskMenu_Create(&init, w->menuRes) : nullptr;
  for (AppTaskMenuItem &i : items) QJL_StrBufFree(i.label);
}

// ---------------------------------------------------------------- the list step

BOOL SeqSelect(QMSSelectWork *w) {
  // Returns TRUE when the list is to be left, with nextSeq already set.
  FadeColors(w);
  if (w->bg.decided) {
    if (w->bg.blinkCount < 16) return FALSE;
    // A stored sentence opens the menu, while the new plate goes straight to the input.
    w->nextSeq = Complete(w, w->cursor) && w->cursor < w->sentenceCount ? SEQ_MENU_OPEN : SEQ_INPUT_FADE;
    return TRUE;
  }
  s32 decided = TOUCHBAR_NONE;
  // The bar is not run during a drag, so a stylus sliding off the knob cannot press an icon.
  if (!(w->flags & 1) && w->touchBar) {
    // The bar works with the system's touch flag, so ours is written before it and read back after
    // it.
    GCTX_HIDSetUsingTouch(w->usingTouch != 0);
    TouchBar_Main(w->touchBar);
    // Touching the bar shuts off list input, and a decision turns it on again.
    if (TouchBar_IsTouching(w->touchBar)) w->listInputEnabled = 0;
    decided = TouchBar_GetDecided(w->touchBar);
    if (decided != TOUCHBAR_NONE) w->listInputEnabled = 1;
    w->usingTouch = GCTX_HIDIsUsingTouch() ? 1 : 0;
  }
  if (decided == (s32)ICON_RETURN) {
    w->param->cancel = 1;
    w->param->sentence = nullptr;
    w->nextSeq = SEQ_FADE_OUT;
    return TRUE;
  }
  if (w->listInputEnabled && ListInput(w)) {
    QJL_SndSEPlay(SE_DECIDE);
    w->bg.decided = 1;
  }
  return FALSE;
}

// Messages and sentences are printed by two separate objects, and both must be done.
BOOL IsPrintEnd(QMSSelectWork *w) {
  return PrintQueue_IsEmpty(w->printQueue) && (!w->qmsDraw || QMSDraw_IsPrintEnd(w->qmsDraw));
}

// Printing is advanced first. A window is then sent once its bitmap has left the queue, so
// half-printed text is not shown.
void PerFrame(QMSSelectWork *w) {
  PrintQueue_Main(w->printQueue);
  if (w->bg.titlePending && w->bg.titleWin &&
      !PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(w->bg.titleWin))) {
    BmpWin_Transfer(w->bg.titleWin);
    w->bg.titlePending = 0;
  }
  for (u32 r = 0; r < QMSSELECT_ROWS; r++) {
    BmpWin *win = w->plateWin[r];
    if (!w->plateTransferPending[r] || !win || PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(win)))
      continue;
    BmpWin_Transfer(win);
    w->plateTransferPending[r] = 0;
  }
  if (w->qmsDraw) QMSDraw_Main(w->qmsDraw);
  ClActSys_Draw();
}

}  // namespace

// ---------------------------------------------------------------- the process

int QMSSelect_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(QMSSELECT_OVERLAY);
  // Both screens are black before anything is built, and the fade in SEQ_FADE_IN brings the
  // picture up.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_HeapCreateChild(1, QMSSELECT_HEAP, QMSSELECT_HEAP_SIZE);
  auto *w = (QMSSelectWork *)QJL_ProcInitSubsystem(proc, sizeof(QMSSelectWork), QMSSELECT_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = QMSSELECT_HEAP;
  w->param = (QMSSelectParam *)param;
  w->saveControl = w->param->saveControl;
  w->wordSave = getZuvBlkAddress(w->saveControl);
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, QMSSELECT_HEAP);
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_BANK, QMSSELECT_HEAP);
  w->printQueue = PrintQueue_CreateDefault(QMSSELECT_HEAP);
  w->procMgr = QJL_ProcMgrCreate(QMSSELECT_HEAP);
  // No cursor yet: SetupScreen puts it on plate 0 for keys and leaves it hidden for touch.
  w->cursor = w->prevCursor = QMSSELECT_NO_CURSOR;
  SetupScreen(w);
  return 1;
}

int QMSSelect_Main(QJL_Proc *, int *seq, void *, void *work) {
  QMSSelectWork *w = Work(work);
  // While the sentence input runs as a child, this process does nothing, as its own screen has
  // been released.
  if (QJL_ProcMgrUpdate(w->procMgr)) return 0;
  switch ((u32)*seq) {
  case SEQ_START:
    // With no sentence saved, the list is skipped and the input opens for slot 0. The screen is
    // still black, so no fade is needed.
    if (!Complete(w, 0)) {
      w->cursor = 0;
      SetSeq(SEQ_RELEASE, w, seq);
    } else {
      SetSeq(SEQ_BAR, w, seq);
    }
    break;
  case SEQ_BAR:
    if (w->touchBar) TouchBar_SetVisible(w->touchBar, TRUE);
    SetSeq(SEQ_FADE_IN, w, seq);
    break;
  case SEQ_FADE_IN:
    Fade(16, 0);
    SetSeq(SEQ_FADE_IN_WAIT, w, seq);
    break;
  case SEQ_FADE_IN_WAIT:
    if (!QJL_FadeIsRunning()) SetSeq(SEQ_SELECT, w, seq);
    break;
  case SEQ_SELECT:
    // Input waits until printing is done, which also means that a redraw from here is not refused
    // by DrawListEx.
    if (IsPrintEnd(w) && SeqSelect(w)) SetSeq(w->nextSeq, w, seq);
    break;
  case SEQ_FADE_OUT:
    Fade(0, 16);
    SetSeq(SEQ_FADE_OUT_WAIT, w, seq);
    break;
  case SEQ_FADE_OUT_WAIT:
    if (!QJL_FadeIsRunning()) SetSeq(SEQ_BAR_OFF, w, seq);
    break;
  case SEQ_BAR_OFF:
    if (w->touchBar) TouchBar_SetVisible(w->touchBar, FALSE);
    SetSeq(SEQ_END, w, seq);
    break;
  case SEQ_MENU_OPEN:
    GCTX_HIDSetUsingTouch(w->usingTouch != 0);
    CreateMenu(w);
    Darken(TRUE);
    SetSeq(SEQ_MENU, w, seq);
    break;
  case SEQ_MENU:
    if (!w->menu) {
      // If the menu could not be created, this acts as if back had been chosen, so the list goes
      // on.
      w->menuChoice = MENU_BACK;
    } else {
      AppTaskMenu_Update(w->menu);
      if (!AppTaskMenu_IsFlashFinished(w->menu)) break;
      w->menuChoice = AppTaskMenu_GetCursorPos(w->menu);
    }
    if (w->menuChoice == MENU_USE) {
      // The caller receives the pointer that Slot returns, not a copy made here.
      w->param->sentence = Slot(w, w->cursor);
      w->param->cancel = 0;
      w->nextSeq = SEQ_FADE_OUT;
    } else {
      w->nextSeq = w->menuChoice == MENU_EDIT ? SEQ_INPUT_FADE : SEQ_SELECT;
    }
    SetSeq(SEQ_MENU_CLOSE, w, seq);
    break;
  case SEQ_MENU_CLOSE:
    if (w->menu) AppTaskMenu_Free(w->menu), w->menu = nullptr;
    w->usingTouch = GCTX_HIDIsUsingTouch() ? 1 : 0;
    // Going back is the one choice that undoes the dimming and the blink here. The other two fade
    // out dimmed, and GraphicDelete resets the blending.
    if (w->menuChoice == MENU_BACK) {
      Darken(FALSE);
      w->bg.fadeAngle = 0;
      w->bg.decided = 0;
      w->bg.blinkCount = 0;
      if (w->usingTouch) {
        w->prevCursor = w->cursor;
        w->cursor = QMSSELECT_NO_CURSOR;
        RedrawList(w);
      }
    }
    SetSeq(w->nextSeq, w, seq);
    break;
  case SEQ_INPUT_FADE:
    // A fade is not started over text that is still being printed.
    if (!IsPrintEnd(w)) break;
    Fade(0, 16);
    SetSeq(SEQ_INPUT_FADE_WAIT, w, seq);
    break;
  case SEQ_INPUT_FADE_WAIT:
    if (!QJL_FadeIsRunning()) SetSeq(SEQ_RELEASE, w, seq);
    break;
  case SEQ_RELEASE:
    ReleaseScreen(w);
    // Pairs with the load in QMSSelect_Init or SEQ_INPUT_RETURN, so the overlay is out while the
    // input runs.
    QJL_OvlUnload(QMSSELECT_OVERLAY);
    SetSeq(SEQ_CALL_INPUT, w, seq);
    return 0;
  case SEQ_CALL_INPUT:
    // Lets one frame pass between the release and the creation of the child.
    if (w->subSeq++ == 0) return 0;
    w->inputParam = QMSIParam_Create(QMSI_MODE_SENTENCE, 0, nullptr, TRUE, w->saveControl, QMSSELECT_HEAP);
    // For the new plate the cursor equals sentenceCount, so this is the first incomplete slot and
    // a saved result extends the list by one.
    QMSIParam_SetSentence(w->inputParam, Slot(w, w->cursor));
    QJL_ProcMgrQueueProc(w->procMgr, -1, &QMS_INPUT_PROC_FUNCTIONS, w->inputParam);
    SetSeq(SEQ_INPUT_RETURN, w, seq);
    return 0;
  case SEQ_INPUT_RETURN:
    // The first frame stores the result and frees the parameters, and the next rebuilds the
    // screen. This order matters, because SetupScreen may hide the cursor that names the slot.
    if (w->subSeq++ == 0) {
      if (QMSIParam_IsChanged(w->inputParam)) {
        QMSData s;
        QMSIParam_GetSentence(w->inputParam, &s);
        QMSWordSave_SetSentence(w->wordSave, w->cursor, &s);
      }
      QMSIParam_Free(w->inputParam);
      w->inputParam = nullptr;
      return 0;
    }
    QJL_OvlLoad(QMSSELECT_OVERLAY);
    SetupScreen(w);
    SetSeq(SEQ_BAR, w, seq);
    break;
  case SEQ_END:
    return 1;
  default:
    return 0;
  }
  // Tests the step after any change above, so nothing is drawn in the frame that moves on to
  // SEQ_RELEASE or SEQ_END.
  if ((u32)*seq <= SEQ_INPUT_FADE_WAIT || (u32)*seq == SEQ_BAR) PerFrame(w);
  return 0;
}

int QMSSelect_Exit(QJL_Proc *proc, int *, void *, void *work) {
  QMSSelectWork *w = Work(work);
  // The graphic pointer tells whether a screen is still up, as ReleaseScreen clears it.
  if (w->graphic) ReleaseScreen(w);
  QJL_ProcMgrFree(w->procMgr);
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  if (w->msgData) QJL_MsgDataFree(w->msgData);
  QJL_FontFree(w->font);
  QJL_ProcReleaseSubsystem(proc);
  // The work and the objects above were allocated from this heap, so it goes after them.
  QJL_HeapDelete(QMSSELECT_HEAP);
  QJL_OvlUnload(QMSSELECT_OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS QMS_SELECT_PROC_FUNCTIONS = {QMSSelect_Init, QMSSelect_Main, QMSSelect_Exit};

} // namespace QZ_NS
