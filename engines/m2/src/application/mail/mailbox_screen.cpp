// The mailbox's screens: the list of mail frames (two columns of five, ten
// to a page) with page arrows, cursor, return and close buttons below, a
// message window and menus, and the reading view above.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/main.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/mail.h"
#include "m2/mail_sys.h"
#include "m2/mailbox.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/qms_draw.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Builds, draws and tears down what the mailbox's states show. MailBox_StateInit makes a heap and
// fills one MailBoxScreen in it; MailBox_StateExit releases everything in an order that respects
// who uses whom. Text is drawn in two steps: printing queues it and marks the window, and
// MailBox_PerFrame sends the window once the queue is done with its bitmap. Missing archive
// members, windows or sprites are skipped, so the states run on without them. Layouts come from
// the asset tables below.
struct MailBoxWindowRow {
  u32 layer;
  u8 x, y, w, h, palette, pad[3];
};
static_assert(sizeof(MailBoxWindowRow) == 12, "a mailbox window row");

// chars, palette and cells are indices into the screen's resource arrays, not handles. The 52
// bytes match the table's layout string, whose last 20 bytes cover pad2, priority and pad3.
struct MailBoxActorRow {
  s16 x, y;
  u8 pad0[2];
  u16 anim;
  u8 pad1[8];
  u32 screen;
  u32 chars, palette, cells;
  u8 pad2[12];
  u8 priority;
  u8 pad3[7];
};
static_assert(sizeof(MailBoxActorRow) == 52, "a mailbox actor row");

QZ_MACHDATA QJL_BGSysVRAMBanks MailBox_VRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_MailBox_VRAMConfig", MailBox_VRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysHeader sMailBoxLayers[8] = {};
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_sMailBoxLayers", sMailBoxLayers, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static MailBoxWindowRow sWindowTemplates[MAILBOX_WINDOWS] = {};
// The string must match MailBoxWindowRow: one u32 and eight bytes, 12 in all. A row without width
// or height makes no window.
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_sWindowTemplates", sWindowTemplates, "u32,u8*8")
QZ_MACHDATA MailBoxActorRow mb_obj_sActorTemplate[MAILBOX_SPRITES] = {};
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_mb_obj_sActorTemplate", mb_obj_sActorTemplate,
         "s16*2,u8*2,u16,u8*8,u32*4,u8*20")
QZ_MACHDATA u8 mb_ui_sButtonRects[5][4] = {};
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_mb_ui_sButtonRects", mb_ui_sButtonRects, "u8")
QZ_MACHDATA u8 mb_ui_sReturnRects[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_mb_ui_sReturnRects", mb_ui_sReturnRects, "u8")
QZ_MACHDATA CursorMoveData mb_ui_sCursorData[11] = {};
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_mb_ui_sCursorData", mb_ui_sCursorData, "u8")
QZ_MACHDATA static ClActSysSetup sClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_sClActSetup", sClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA MailBoxMenuItemRow sMailBoxMenuItems[4] = {};
QZ_ASSET(QZ_GAME_CODE, "MailBox_CreateMenuResources.menuItems", sMailBoxMenuItems, "u32")
QZ_MACHDATA MailBoxMenuItemRow sMailBoxYesNoItems[2] = {};
QZ_ASSET(QZ_GAME_CODE, "MailBox_CreateMenuResources.yesNoItems", sMailBoxYesNoItems, "u32")

namespace {

// WIN_ numbers index the windows. Labels take 2 to 21, ten for each of two pages. SPRITE_ numbers
// must agree with those the states use.
enum : u32 {
  SYS_ARCHIVE = 23,
  SYS_WINDOW_PALETTE = 5,
  FRAME_CHARS = 994,
  FRAME_PALETTE = 13,
  WORK_CHARS = 1024,
  WIN_LABEL_FIRST = 2,
  WIN_SELECTED = 22,
  WIN_MESSAGE = 25,
  WIN_TITLE = 26,
  WIN_SENTENCE = 27,
  WIN_STAMP = 30,
  WIN_NAME = 31,
  MSG_TITLE = 0,
  MSG_WHAT = 9,
  // Message kinds 0 to 4 are added to this, which gives messages 10 to 14.
  MSG_KIND_FIRST = 10,
  FRAME_SELECTED = 10,
  SPRITE_PREV = 0,
  SPRITE_NEXT = 1,
  SPRITE_CURSOR = 2,
  SPRITE_RETURN = 3,
  SPRITE_CLOSE = 7,
  // RES_ numbers index spriteChars, while PAL_ numbers serve both spritePalettes and spriteCells.
  // The item symbol's three copies take characters 0 to 2.
  RES_MAIL = 3,
  RES_BAR = 4,
  PAL_ITEM = 0,
  PAL_MAIL = 1,
  PAL_BAR = 2,
  UI_PALETTE = 0,
  // Keeps the touch bar's palette clear of the mail sprites' palette, which is loaded at 0 in the
  // same memory.
  BAR_PALETTE_AT = 128,
  // A 16-colour character takes 32 bytes, so the ninth starts at 8 * 32 = 256.
  PATTERN_AT = 256,
};

MailBoxScreen *Scr(MailBoxWork *w) { return w->screen; }
u16 Colour(u32 l, u32 s, u32 b) { return QJL_TextRndPackColour(l, s, b); }
// A member of length 0 counts as absent; the loaders below ask this before touching the archive.
BOOL Has(QJL_ArcTool *arc, u32 m) { return arc && QJL_ArcToolGetDataLength(arc, m) != 0; }
BOOL LayerUp(u32 l) { return QJL_BGSysIsScrHeapExists(l) != nullptr; }

// Null for a missing screen, a number out of range or a sprite whose resources failed to load,
// which lets the MailBox_SetActor functions be called freely.
ClActor *Sprite(MailBoxWork *w, u32 n) { return Scr(w) && n < MAILBOX_SPRITES ? Scr(w)->sprites[n] : nullptr; }

void Flush(BmpWin *win) {
  if (!win) return;
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
}

// The queue may still be drawing into the bitmap, so the transfer is left to MailBox_PerFrame.
void Mark(MailBoxScreen *s, u32 i) {
  if (i < MAILBOX_WINDOWS) s->pending[i].pending = TRUE;
}

void Clear(MailBoxScreen *s, u32 win, u8 colour) {
  if (win < MAILBOX_WINDOWS && s->windows[win]) QJL_BitmapFill(BmpWin_GetBitmap(s->windows[win]), colour);
}

// The caller frees the buffer.
QJL_StrBuf *Name(const MailData *m) {
  QJL_StrBuf *b = QJL_StrBufCreate(16, MAILBOX_SCREEN_HEAP);
  QJL_StrBufLoadFixedString(b, m->name, MAIL_NAME_CHARS);
  return b;
}

// -1 stands for "not loaded", since 0 may be a real handle. The two loaders below keep to the same
// rule.
s32 Load(QJL_ArcTool *arc, u32 chars, BOOL compressed, u32 vram) {
  return Has(arc, chars) ? ClActSys_LoadChars(arc, chars, compressed, vram, MAILBOX_SCREEN_HEAP) : -1;
}

s32 LoadPalette(QJL_ArcTool *arc, u32 member, u32 vram, u32 at) {
  return Has(arc, member) ? ClActSys_LoadPltt(arc, member, vram, at, MAILBOX_SCREEN_HEAP) : -1;
}

s32 LoadCells(QJL_ArcTool *arc, u32 cells, u32 anims) {
  return Has(arc, cells) && Has(arc, anims) ? ClActSys_LoadCellAnims(arc, cells, anims, MAILBOX_SCREEN_HEAP) : -1;
}

// Bit 0 of control picks a layer (1) or a sprite (0), and bits 1 to 7 give its number. Bits 8 to
// 11 and 12 to 15 hold the two palettes MailBox_UpdatePaletteFx passes in.
void ApplyFlashPalette(MailBoxWork *w, u32 palette) {
  const MailBoxFlash &f = Scr(w)->flash;
  const u32 number = f.control >> 1 & 0x7F;
  if (f.control & 1) {
    if (LayerUp(number)) {
      QJL_BGSysSetScrPaletteNo(number, f.x, f.y, f.w, f.h, palette);
      QJL_BGSysQueueScrLoad(number);
    }
  } else if (ClActor *a = Sprite(w, number)) {
    ClActor_SetPalette(a, palette, 0);
  }
}

}  // namespace

// ---------------------------------------------------------------- texts and labels

// Alignment 1 puts the text's right end at x, 2 centres it on x, 0 starts it there.
static void MailBox_PrintString(MailBoxScreen *s, u32 win, s32 x, s32 y, const QJL_StrBuf *str, u16 colour, u32 align) {
  BmpWin *b = win < MAILBOX_WINDOWS ? s->windows[win] : nullptr;
  if (!b || !s->font || !s->printQueue) return;
  const s32 width = (s32)QJL_FontGetBlockWidth(str, s->font, 0);
  // A text 40 dots wide centred on 52 starts at 32.
  if (align == 1) x -= width;
  if (align == 2) x -= width / 2;
  PrintQueue_PrintColor(s->printQueue, BmpWin_GetBitmap(b), x, y, str, s->font, colour);
  Mark(s, win);
}

// The work string in the message window at the player's text speed.
static void MailBox_PrintMessage(MailBoxScreen *s) {
  BmpWin *b = s->windows[WIN_MESSAGE];
  if (!b) return;
  Clear(s, WIN_MESSAGE, 15);
  // The old stream goes before a new one is made in the same window, or both would write there.
  if (s->printer) PrintStream_Delete(s->printer), s->printer = nullptr;
  if (s->font && s->taskManager)
    s->printer = PrintStream_Create(b, 0, 0, s->workString, s->font, TextSpeed_GetCurrentWait(), s->taskManager, 0,
                                    MAILBOX_SCREEN_HEAP, 15);
  // Sends the blank fill and the map at once, so the old text is gone before the first new
  // character.
  Flush(b);
}

// The mail's writer on frame `frame`'s label window. The frame patterns laid
// along its first two rows are cleared with the rest, so only the fill shows.
static void MailBox_DrawMailFrame(MailBoxScreen *s, u32 frame, u32 win, const MailData *m) {
  if (win >= MAILBOX_WINDOWS || !s->windows[win]) return;
  // The fill is 4, the same value both name colours use as their background.
  Clear(s, win, 4);
  QJL_StrBuf *name = Name(m);
  const BOOL female = m->gender == 1;
  MailBox_PrintString(s, win, 0, 0, name, female ? Colour(7, 8, 4) : Colour(5, 6, 4), 0);
  QJL_StrBufFree(name);
  if (s->frames && frame < MAILBOX_FRAMES) BGWinFrame_WriteBmpWin(s->frames, frame, s->windows[win]);
}

// ---------------------------------------------------------------- building and tearing down

static void MailBox_SetVRAMBanks(void) { QJL_BGSysSetVRAMBanks(&MailBox_VRAMConfig); }

static void MailBox_InitBGs(void) {
  QJL_BGSysCreate(MAILBOX_SCREEN_HEAP);
  const QJL_BGSysLCDConfig none = {};
  QJL_BGSysSetLCDConfig(&none);
  // The order differs from the layer numbers, but each layer still takes its settings from the row
  // of its own number.
  for (u32 l : {4u, 5u, 6u, 7u, 0u, 1u, 2u, 3u}) {
    QJL_BGSysCreateBG(l, &sMailBoxLayers[l], 0);
    QJL_BGSysClearScr(l);
    // Layers 2, 3 and 7 get their own characters at 0 right away.
    if (l != 2 && l != 3 && l != 7) QJL_BGSysFillChar(l, 0, 1, 0);
  }
  QJL_BGSysSetEnabledBGsA(0x1F);
  QJL_BGSysSetEnabledBGsB(0x1F);
}

// The frame patterns are the ninth character of the list's characters.
static void MailBox_LoadFramePatterns(MailBoxScreen *s, QJL_ArcTool *arc) {
  if (!Has(arc, 38)) return;
  G2dCharacterData *c = nullptr;
  // Taken from the heap's tail, as the file is freed again below and should leave no gap among the
  // lasting blocks.
  void *file = QJL_G2DIOReadBGVCGRArc(arc, 38, FALSE, &c, (HeapID)((u32)MAILBOX_SCREEN_HEAP | (u32)HEAPID_TAIL));
  // The size test keeps the copies within the file. If it fails, the patterns stay zero from the
  // cleared screen.
  if (file && c && c->szByte >= PATTERN_AT + sizeof s->framePatternA) {
    std::memcpy(s->framePatternA, (const u8 *)c->pRawData + PATTERN_AT, sizeof s->framePatternA);
    std::memcpy(s->framePatternB, (const u8 *)c->pRawData + PATTERN_AT, sizeof s->framePatternB);
  }
  if (file) QJL_HeapFree(file);
}

// The layers must exist before their characters and screens are loaded, so this runs after
// MailBox_InitBGs.
static void MailBox_LoadBGGraphics(MailBoxScreen *s) {
  const HeapID heap = MAILBOX_SCREEN_HEAP;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MAIL_ARCHIVE, heap);
  if (Has(arc, 42) && LayerUp(7)) QJL_BGSysLoadArcVCGRStatic(arc, 42, 7, 0, 0, FALSE, heap);
  if (Has(arc, 41) && LayerUp(7)) loadBGScrToVramByFileNoReserveNegAlign(arc, 41, 7, 0, 0, FALSE, heap);
  if (Has(arc, 43)) QJL_G2DIOLoadArcVCLRDefault(arc, 43, G2DIO_PLTT_SUB_BG, 0, 0, heap);
  // Layer 1 gets the characters too: the middle frame lies there and uses the same screen data as
  // the list's frames.
  for (u32 l : {3u, 1u})
    if (Has(arc, 38) && LayerUp(l)) QJL_BGSysLoadArcVCGRStatic(arc, 38, l, 0, 0, FALSE, heap);
  if (Has(arc, 37) && LayerUp(3)) loadBGScrToVramByFileNoReserveNegAlign(arc, 37, 3, 0, 0, FALSE, heap);
  if (Has(arc, 39)) QJL_G2DIOLoadArcVCLRDefault(arc, 39, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
  MailBox_LoadFramePatterns(s, arc);
  if (arc) QJL_ArcToolFree(arc);
}

static void MailBox_LoadSystemPalettes(void) {
  const HeapID heap = MAILBOX_SCREEN_HEAP;
  if (LayerUp(0)) LoadSysMsgBox(0, FRAME_CHARS, FRAME_PALETTE, 0, heap);
  if (QJL_ArcSysGetDataLength(SYS_ARCHIVE, SYS_WINDOW_PALETTE)) {
    // A 16-colour palette is 32 bytes, so palette 14 starts at byte 448 and palette 15 at 480.
    QJL_BGSysLoadVCLRDefault(SYS_ARCHIVE, SYS_WINDOW_PALETTE, G2DIO_PLTT_MAIN_BG, 14 * 32, 32, heap);
    QJL_BGSysLoadVCLRDefault(SYS_ARCHIVE, SYS_WINDOW_PALETTE, G2DIO_PLTT_MAIN_BG, 15 * 32, 32, heap);
    QJL_BGSysLoadVCLRDefault(SYS_ARCHIVE, SYS_WINDOW_PALETTE, G2DIO_PLTT_SUB_BG, 15 * 32, 32, heap);
  }
}

// The font, task manager and print queue made first are used by the frames' labels, the reading
// view and the menus, so this precedes those steps.
static void MailBox_CreateWindows(MailBoxScreen *s) {
  const HeapID heap = MAILBOX_SCREEN_HEAP;
  s->font = QJL_FontCreate(SYS_ARCHIVE, 0, 0, FALSE, heap);
  s->taskManager = QJL_TCBExMgrCreate(heap, heap, 32, 32);
  s->printQueue = PrintQueue_CreateDefault(heap);
  BmpWin_InitAllocator(heap);
  for (u32 i = 0; i < MAILBOX_WINDOWS; i++) {
    const MailBoxWindowRow &r = sWindowTemplates[i];
    // A null window is allowed, and the code that prints or sends tests for it.
    s->windows[i] = r.w && r.h && r.layer < 8 ? BmpWin_CreateDynamic(r.layer, r.x, r.y, r.w, r.h, r.palette, TRUE)
                                              : nullptr;
    s->pending[i] = {s->windows[i], FALSE};
    // Windows 2 to 21 are the labels. Only their characters are sent, because their place on the
    // screen is written by the frame they belong to.
    if (i <= 21 && s->windows[i]) {
      Clear(s, i, 4);
      BmpWin_FlushChar(s->windows[i]);
    }
  }
  // These two stand outside the frames and need their map sent as well.
  for (u32 i = 0; i < 2; i++) Flush(s->windows[i]);
}

static void MailBox_CreateFrames(MailBoxScreen *s) {
  s->frames = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, MAILBOX_FRAMES, MAILBOX_SCREEN_HEAP);
  // Frames 0 to 9 share layer 2; frame 10, the chosen mail, gets layer 1 so that it can lie over
  // them.
  for (u32 j = 0; j < MAILBOX_FRAMES; j++) BGWinFrame_InitFrame(s->frames, j, j < 10 ? 2 : 1, 14, 4);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MAIL_ARCHIVE, MAILBOX_SCREEN_HEAP);
  if (Has(arc, 40)) BGWinFrame_LoadScreenArc(s->frames, 0, arc, 40, FALSE);
  if (arc) QJL_ArcToolFree(arc);
  // One loaded screen serves all the frames.
  for (u32 j = 1; j < MAILBOX_FRAMES; j++) BGWinFrame_SetScreen(s->frames, j, BGWinFrame_GetScreen(s->frames, 0));
  // The middle frame is placed when a mail is chosen; placing it here would draw it.
  for (u32 j = 0; j < 10; j++) BGWinFrame_Put(s->frames, j, (s8)(j % 2 ? 17 : 1), (s8)(4 * (j / 2)));
}

// The shared UI archive's item symbol (three character copies) and touch bar.
static void MailBox_LoadUiResources(MailBoxScreen *s, HeapID heap) {
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap);
  if (!ui) return;
  for (u32 i = 0; i < 3; i++) s->spriteChars[i] = Load(ui, AppMenuCommon_GetItemIconCharFile(), FALSE, CLACT_VRAM_SUB);
  s->spritePalettes[PAL_ITEM] = LoadPalette(ui, UI_PALETTE, CLACT_VRAM_SUB, 0);
  s->spriteCells[PAL_ITEM] = LoadCells(ui, AppMenuCommon_GetItemIconCellFile(0), AppMenuCommon_GetItemIconAnimFile(0));
  s->spriteChars[RES_BAR] = Load(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN);
  s->spritePalettes[PAL_BAR] = LoadPalette(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, BAR_PALETTE_AT);
  s->spriteCells[PAL_BAR] = LoadCells(ui, AppMenuCommon_GetTouchBarCellFile(0), AppMenuCommon_GetTouchBarAnimFile(0));
  QJL_ArcToolFree(ui);
}

// Relies on mailCount, so the mails must be loaded before. The sprite system comes first, then the
// resources, then the actors made from them.
static void MailBox_CreateOBJs(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  const HeapID heap = MAILBOX_SCREEN_HEAP;
  // The cleared screen holds zeros, which would pass for handles; -1 keeps MailBox_FreeOBJs from
  // freeing what was never loaded.
  for (u32 i = 0; i < MAILBOX_SPRITES; i++) s->spriteChars[i] = s->spritePalettes[i] = s->spriteCells[i] = -1;
  s->iconArchive = QJL_ArcSysCreateFileHandle(7, heap);
  ClActSys_Create(&sClActSetup, &MailBox_VRAMConfig, heap);
  s->clUnit = ClActUnit_Create(MAILBOX_SPRITES, 0, heap);
  ClActUnit_UseSystemRenderer(s->clUnit);
  MailBox_LoadUiResources(s, heap);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MAIL_ARCHIVE, heap)) {
    s->spriteChars[RES_MAIL] = Load(arc, 44, TRUE, CLACT_VRAM_MAIN);
    s->spritePalettes[PAL_MAIL] = LoadPalette(arc, 47, CLACT_VRAM_MAIN, 0);
    s->spriteCells[PAL_MAIL] = LoadCells(arc, 45, 46);
    QJL_ArcToolFree(arc);
  }
  for (u32 n = 0; n < MAILBOX_SPRITES; n++) {
    const MailBoxActorRow &t = mb_obj_sActorTemplate[n];
    // A table index outside the array is treated like a resource that failed to load.
    const s32 c = t.chars < MAILBOX_SPRITES ? s->spriteChars[t.chars] : -1;
    const s32 p = t.palette < MAILBOX_SPRITES ? s->spritePalettes[t.palette] : -1;
    const s32 e = t.cells < MAILBOX_SPRITES ? s->spriteCells[t.cells] : -1;
    // All three resources are needed; without one of them the sprite stays null.
    if (c < 0 || p < 0 || e < 0) continue;
    const ClActorSetup setup = {t.x, t.y, t.anim, 0, t.priority};
    s->sprites[n] = ClActor_Create(s->clUnit, (u16)c, (u16)p, (u16)e, &setup, (u16)t.screen, heap);
    if (s->sprites[n]) ClActor_SetAutoAnim(s->sprites[n], TRUE);
  }
  // The arrows appear from the eleventh mail on, one at a time.
  const BOOL twoPages = s->mailCount > MAILBOX_PAGE_MAILS;
  MailBox_SetActorVisible(w, SPRITE_PREV, twoPages && w->page != 0);
  MailBox_SetActorVisible(w, SPRITE_NEXT, twoPages && w->page == 0);
  for (u32 n = 4; n <= 6; n++) MailBox_SetActorVisible(w, n, FALSE);
}

// Actors go before the characters, palettes and cells they show, and the system after everything
// made in it.
static void MailBox_FreeOBJs(MailBoxScreen *s) {
  for (ClActor *&a : s->sprites)
    if (a) ClActor_Delete(a), a = nullptr;
  for (u32 i = 0; i < MAILBOX_SPRITES; i++) {
    if (s->spriteChars[i] >= 0) ClActSys_FreeChars((u32)s->spriteChars[i]);
    if (s->spritePalettes[i] >= 0) ClActSys_FreePltt((u32)s->spritePalettes[i]);
    if (s->spriteCells[i] >= 0) ClActSys_FreeCellAnims((u32)s->spriteCells[i]);
  }
  if (s->clUnit) ClActUnit_Delete(s->clUnit), s->clUnit = nullptr;
  ClActSys_Delete();
  if (s->iconArchive) QJL_ArcToolFree(s->iconArchive), s->iconArchive = nullptr;
}

// Borrows the font from MailBox_CreateWindows and the sprite system from MailBox_CreateOBJs, so
// both must have run. It has a queue of its own, which MailBox_PerFrame runs as well.
static void MailBox_CreateQMSDraw(MailBoxScreen *s) {
  s->qmsQueue = PrintQueue_CreateDefault(MAILBOX_SCREEN_HEAP);
  s->qmsUnit = ClActUnit_Create(8, 0, MAILBOX_SCREEN_HEAP);
  s->qmsDraw = QMSDraw_Create(s->qmsUnit, CLACT_VRAM_SUB, s->qmsQueue, s->font, 0, 4, MAILBOX_SCREEN_HEAP);
  if (s->qmsDraw) QMSDraw_SetBackColor(s->qmsDraw, 0);
}

// The drawer uses the unit and the queue, so it is deleted before them.
static void MailBox_FreeQMSDraw(MailBoxScreen *s) {
  if (s->qmsDraw) QMSDraw_Delete(s->qmsDraw), s->qmsDraw = nullptr;
  if (s->qmsUnit) ClActUnit_Delete(s->qmsUnit), s->qmsUnit = nullptr;
  if (s->qmsQueue) PrintQueue_Free(s->qmsQueue), s->qmsQueue = nullptr;
}

static void MailBox_CursorOn(void *work, u32, u32) {
  MailBox_SetActorVisible((MailBoxWork *)work, SPRITE_CURSOR, TRUE);
}
static void MailBox_CursorOff(void *work, u32, u32) {
  MailBox_SetActorVisible((MailBoxWork *)work, SPRITE_CURSOR, FALSE);
}
// The mover reports positions only; the sprite is placed here, from the same table the mover was
// given.
static void MailBox_CursorMoved(void *work, u32 pos, u32) { MailBox_UpdateCursor((MailBoxWork *)work, pos); }
static void MailBox_CursorTouched(void *work, u32 pos, u32) { MailBox_UpdateCursor((MailBoxWork *)work, pos); }

QZ_MACHDATA static CursorMoveCallbacks sMailBoxCursorCallbacks = {MailBox_CursorOn, MailBox_CursorOff,
                                                                  MailBox_CursorMoved, MailBox_CursorTouched};

static void MailBox_CreateCursor(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  // The screen is also rebuilt after a child, and the mails may be fewer by then: a page past the
  // last one becomes page 0.
  if (w->page > s->lastPage) w->page = s->lastPage, w->cursorPos = 0;
  s->cursorMover =
      CursorMove_Create(mb_ui_sCursorData, &sMailBoxCursorCallbacks, w, TRUE, w->cursorPos, MAILBOX_SCREEN_HEAP);
  MailBox_UpdateCursor(w, w->cursorPos);
}

static void MailBox_LoadMessages(MailBoxScreen *s) {
  s->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MAILBOX_MSG_FILE, MAILBOX_SCREEN_HEAP);
  s->wordSet = QJL_WordSetSystemCreateDefault(MAILBOX_SCREEN_HEAP);
  // Shared by the menu question and the messages, so each new text replaces the one before.
  s->workString = QJL_StrBufCreate(WORK_CHARS, MAILBOX_SCREEN_HEAP);
}

// The item texts are loaded once and kept until MailBox_StateExit; the menus opened later borrow
// them.
static void MailBox_CreateMenuResources(MailBoxScreen *s) {
  s->menuRes = AppTaskMenuRes_Create(0, 5, s->font, s->printQueue, MAILBOX_SCREEN_HEAP);
  auto fill = [s](MailBoxItem *items, const MailBoxMenuItemRow *rows, u32 n) {
    for (u32 i = 0; i < n; i++) {
      // Without message data an item still gets an empty buffer, so the menu has a string to show.
      items[i].string = s->msgData ? QJL_MsgDataLoadStrbufNew(s->msgData, rows[i].message)
                                   : QJL_StrBufCreate(1, MAILBOX_SCREEN_HEAP);
      items[i].colour = Colour(14, 15, 3);
      items[i].value = rows[i].value;
    }
  };
  fill(s->menuItems, sMailBoxMenuItems, 4);
  fill(s->yesNoItems, sMailBoxYesNoItems, 2);
}

static void MailBox_OpenMenu(MailBoxScreen *s, MailBoxItem *items, u8 n, u8 x, u8 y, u8 width) {
  // Room for four items, so n must not go above 4; the callers pass 4 and 2.
  AppTaskMenuItem menu[4];
  for (u32 i = 0; i < n; i++) menu[i] = {items[i].string, items[i].colour, (s32)items[i].value};
  AppTaskMenuInit init = {MAILBOX_SCREEN_HEAP, n, menu, 0, x, y, width, 3};
  // If no menu comes of this, s->menu stays null and MailBox_UpdateMenu answers 3, which the
  // states take as going back.
  if (s->menuRes) s->menu = AppTaskMenu_Create(&init, s->menuRes);
}

// ---------------------------------------------------------------- building and tearing down

void MailBox_VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Copies the slots and packs the numbers of the valid ones into the list: with mails in slots 0, 3
// and 7 it holds 0, 3, 7 and then end marks. Old copies must be freed first.
void MailBox_LoadMails(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  s->mailCount = 0;
  std::memset(s->list, MAILBOX_LIST_END, sizeof s->list);
  for (u32 n = 0; n < MAILBOX_MAILS; n++) {
    s->mails[n] = MailBox_CopyMail(w->mailBox, 0, n, MAILBOX_SCREEN_HEAP);
    if (MailData_IsValid(s->mails[n])) s->list[s->mailCount++] = (u8)n;
  }
  // 10 mails give 9 / 10 = 0 and 11 give 10 / 10 = 1. An empty mailbox is handled apart, as 0 - 1
  // would wrap.
  s->lastPage = s->mailCount ? (u16)((s->mailCount - 1) / MAILBOX_PAGE_MAILS) : 0;
}

void MailBox_FreeMails(MailBoxWork *w) {
  for (MailData *&m : Scr(w)->mails)
    if (m) QJL_HeapFree(m), m = nullptr;
}

// Builds the screen for the first time and again after a child. The steps depend on each other, so
// their order matters; nextState decides what follows.
u32 MailBox_StateInit(MailBoxWork *w) {
  // The callback must not run while the layers and sprites it sends are being made.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask), w->vblankTask = nullptr;
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetDisplayLayout(0);
  QJL_HeapCreateChild(1, MAILBOX_SCREEN_HEAP, MAILBOX_SCREEN_HEAP_SIZE);
  MailBoxScreen *s = (MailBoxScreen *)QJL_HeapAlloc(MAILBOX_SCREEN_HEAP, sizeof(MailBoxScreen), TRUE);
  std::memset(s, 0, sizeof *s);
  w->screen = s;
  // First of the contents: the arrows need mailCount, the cursor lastPage and the labels the
  // copies.
  MailBox_LoadMails(w);
  MailBox_SetVRAMBanks();
  MailBox_InitBGs();
  MailBox_LoadBGGraphics(s);
  MailBox_LoadSystemPalettes();
  MailBox_CreateWindows(s);
  MailBox_CreateFrames(s);
  MailBox_CreateOBJs(w);
  MailBox_CreateQMSDraw(s);
  MailBox_CreateCursor(w);
  // Comes before the title and the menu items, which read their texts from msgData.
  MailBox_LoadMessages(s);
  MailBox_PrintTitle(w);
  MailBox_UpdateMailList(w);
  MailBox_CreateMenuResources(s);
  // Added when everything the callback touches exists.
  w->vblankTask = QJL_VBlankTCBAdd(MailBox_VBlank, w, 1);
  QJL_NetSetIconScreen(0, MAILBOX_SCREEN_HEAP);
  return w->nextState;
}

// Undoes MailBox_StateInit roughly backwards and returns nextState, which is S_START_CHILD on the
// way to a child or MAILBOX_STATE_END on leaving. Without a screen it does nothing but return.
u32 MailBox_StateExit(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  if (!s) return w->nextState;
  // Removed before anything else, or the callback would reach systems already freed.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask), w->vblankTask = nullptr;
  // An open menu goes before its item strings and the resources it was made from.
  if (s->menu) AppTaskMenu_Free(s->menu), s->menu = nullptr;
  for (MailBoxItem &i : s->menuItems)
    if (i.string) QJL_StrBufFree(i.string), i.string = nullptr;
  for (MailBoxItem &i : s->yesNoItems)
    if (i.string) QJL_StrBufFree(i.string), i.string = nullptr;
  if (s->menuRes) AppTaskMenuRes_Free(s->menuRes);
  // The stream goes before the window, font and task manager it was created with.
  if (s->printer) PrintStream_Delete(s->printer);
  if (s->workString) QJL_StrBufFree(s->workString);
  if (s->wordSet) QJL_WordSetSystemFree(s->wordSet);
  if (s->msgData) QJL_MsgDataFree(s->msgData);
  if (s->cursorMover) CursorMove_Delete(s->cursorMover);
  // Its unit belongs to the sprite system, which MailBox_FreeOBJs deletes.
  MailBox_FreeQMSDraw(s);
  MailBox_FreeOBJs(s);
  if (s->frames) BGWinFrame_Delete(s->frames);
  // The windows go before their allocator and before the layers are released.
  for (BmpWin *&b : s->windows)
    if (b) BmpWin_Free(b), b = nullptr;
  BmpWin_FreeAllocator();
  if (s->printQueue) PrintQueue_Free(s->printQueue);
  if (s->taskManager) QJL_TCBExMgrFree(s->taskManager);
  if (s->font) QJL_FontFree(s->font);
  for (u32 l = 0; l < 8; l++) QJL_BGSysReleaseBG(l);
  QJL_BGSysFree();
  MailBox_FreeMails(w);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_HeapFree(s);
  // Null tells MailBox_Update and MailBox_Exit that there is nothing to draw or tear down.
  w->screen = nullptr;
  QJL_HeapDelete(MAILBOX_SCREEN_HEAP);
  return w->nextState;
}

// ---------------------------------------------------------------- the list

void MailBox_UpdateMailList(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  for (u32 i = 0; i < MAILBOX_PAGE_MAILS; i++) {
    const u32 entry = w->page * MAILBOX_PAGE_MAILS + i;
    const u8 slot = entry < 20 ? s->list[entry] : (u8)MAILBOX_LIST_END;
    if (slot == MAILBOX_LIST_END || slot >= MAILBOX_MAILS) {
      if (s->frames) BGWinFrame_Hide(s->frames, i);
      continue;
    }
    // Each page has its own ten label windows: on page 1, frame 3 shows entry 13 in window 2 + 10
    // + 3 = 15.
    MailBox_DrawMailFrame(s, i, WIN_LABEL_FIRST + 10 * (w->page & 1) + i, s->mails[slot]);
    if (s->frames) BGWinFrame_Show(s->frames, i);
  }
}

// Draws the chosen mail's label again in a window of its own, so the list beneath stays as it is.
void MailBox_ShowSelectedFrame(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  if (w->mailSlot >= MAILBOX_MAILS) return;
  MailBox_DrawMailFrame(s, FRAME_SELECTED, WIN_SELECTED, s->mails[w->mailSlot]);
  if (s->frames) BGWinFrame_Put(s->frames, FRAME_SELECTED, 4, 7), BGWinFrame_Show(s->frames, FRAME_SELECTED);
}

void MailBox_HideSelectedFrame(MailBoxWork *w) {
  if (Scr(w)->frames) BGWinFrame_Hide(Scr(w)->frames, FRAME_SELECTED);
}

void MailBox_CreateMainMenu(MailBoxWork *w) { MailBox_OpenMenu(Scr(w), Scr(w)->menuItems, 4, 20, 12, 12); }
void MailBox_CreateYesNoMenu(MailBoxWork *w) { MailBox_OpenMenu(Scr(w), Scr(w)->yesNoItems, 2, 21, 8, 10); }

// The chosen item once the menu's flash ended, else -1; the menu is freed.
s32 MailBox_UpdateMenu(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  // 3 is the last item of the main menu and counts as no in the yes/no menu, so a missing menu
  // can't hold up the states.
  if (!s->menu) return 3;
  AppTaskMenu_Update(s->menu);
  // Waiting for the flash lets the player see the choice before the menu disappears.
  if (!AppTaskMenu_IsDecided(s->menu) || !AppTaskMenu_IsFlashFinished(s->menu)) return -1;
  const s32 item = AppTaskMenu_GetCursorPos(s->menu);
  AppTaskMenu_Free(s->menu);
  s->menu = nullptr;
  return item;
}

// Positions 0 to 9 are the frames; 10 lies outside them and has its own cursor animation. Larger
// values are ignored.
void MailBox_UpdateCursor(MailBoxWork *w, u32 pos) {
  if (pos >= 11) return;
  MailBox_SetActorPos(w, SPRITE_CURSOR, mb_ui_sCursorData[pos].user[0], mb_ui_sCursorData[pos].user[1]);
  MailBox_SetActorAnim(w, SPRITE_CURSOR, pos < 10 ? 5 : 4);
}

// The mover keeps its own idea of visibility, so it is set along with the sprite.
void MailBox_SetCursorVisible(MailBoxWork *w, BOOL on) {
  if (Scr(w)->cursorMover) CursorMove_SetCursorVisible(Scr(w)->cursorMover, on);
  MailBox_SetActorVisible(w, SPRITE_CURSOR, on);
}

s32 MailBox_UpdateCursorMover(MailBoxWork *w) {
  return Scr(w)->cursorMover ? CursorMove_Update(Scr(w)->cursorMover) : CURSOR_MOVE_NONE;
}

// The result is the rectangle's index, and the cases 0 to 3 in MailBox_StateSelectMail follow the
// table's order.
s32 MailBox_GetTouch(void) { return QJL_HIDGetTouchPressedRect(&mb_ui_sButtonRects[0][0]); }
BOOL MailBox_IsReturnPressed(void) {
  return QJL_HIDGetTouchPressedRect(&mb_ui_sReturnRects[0][0]) >= 0 || (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B));
}
BOOL MailBox_IsCloseKeyPressed(void) { return (GCTX_HIDGetPressedKeys() & KEY_X) != 0; }

void MailBox_SetActorVisible(MailBoxWork *w, u32 n, BOOL on) {
  if (ClActor *a = Sprite(w, n)) ClActor_SetVisible(a, on);
}
void MailBox_SetActorAnim(MailBoxWork *w, u32 n, u32 anim) {
  if (ClActor *a = Sprite(w, n)) ClActor_SetSequence(a, (u16)anim);
}
BOOL MailBox_IsActorAnimating(MailBoxWork *w, u32 n) {
  ClActor *a = Sprite(w, n);
  return a && ClActor_IsAnimActive(a);
}
// The animation restarts at the new place, so the cursor begins its cycle from the first picture.
void MailBox_SetActorPos(MailBoxWork *w, u32 n, s16 x, s16 y) {
  if (ClActor *a = Sprite(w, n)) ClActor_SetPos(a, x, y), ClActor_SetAnimTime(a, 0);
}
// A translucent sprite blends as a first target of its own accord, so the plane settings below
// name only BG2.
void MailBox_SetActorBlend(MailBoxWork *w, u32 n, BOOL on) {
  if (ClActor *a = Sprite(w, n)) ClActor_SetObjMode(a, on ? GX_OAM_MODE_XLU : GX_OAM_MODE_NORMAL);
}

void MailBox_ShowReadCursor(MailBoxWork *w) {
  MailBox_SetActorPos(w, SPRITE_CURSOR, 224, 176);
  MailBox_SetActorAnim(w, SPRITE_CURSOR, 4);
}

// ---------------------------------------------------------------- texts

void MailBox_PrintTitle(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  Clear(s, WIN_TITLE, 0);
  if (!s->msgData) return;
  QJL_StrBuf *t = QJL_MsgDataLoadStrbufNew(s->msgData, MSG_TITLE);
  // Alignment 2 centres the title on x 52.
  MailBox_PrintString(s, WIN_TITLE, 52, 0, t, Colour(1, 2, 0), 2);
  QJL_StrBufFree(t);
}

// Leaves the message window empty when the slot is out of range or the texts are missing; the wait
// that follows then ends at once.
void MailBox_PrintWhatWouldYouLike(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  if (!s->msgData || !s->wordSet || w->mailSlot >= MAILBOX_MAILS) return;
  const MailData *m = s->mails[w->mailSlot];
  QJL_StrBuf *name = Name(m);
  // The name must be in the word set before the message is formatted into workString.
  QJL_WordSetSetStrbuf(s->wordSet, 0, name, m->gender, TRUE);
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(s->msgData, MSG_WHAT);
  QJL_WordSetFormatStrbuf(s->wordSet, s->workString, raw);
  QJL_StrBufFree(raw);
  QJL_StrBufFree(name);
  MailBox_PrintMessage(s);
}

void MailBox_ShowMessageWindow(MailBoxWork *w) {
  if (BmpWin *b = Scr(w)->windows[WIN_MESSAGE]) BmpWin_MakeFrameScreen(b, FRAME_CHARS, FRAME_PALETTE);
}

void MailBox_HideMessageWindow(MailBoxWork *w) {
  if (BmpWin *b = Scr(w)->windows[WIN_MESSAGE]) BmpWin_ClearScreen(b);
}

void MailBox_SetMessage(MailBoxWork *w, u32 kind) {
  MailBoxScreen *s = Scr(w);
  // Nothing is printed for an unknown kind.
  if (kind > 4) return;
  if (s->msgData) QJL_MsgDataLoadStrbuf(s->msgData, MSG_KIND_FIRST + kind, s->workString);
  MailBox_PrintMessage(s);
}

// Having no stream counts as done; otherwise a missing font or window would leave the states
// waiting for ever.
BOOL MailBox_IsMessageDone(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  return !s->printer || PrintStream_GetState(s->printer) == STREAM_DONE;
}

void MailBox_DeletePrinter(MailBoxWork *w) {
  if (Scr(w)->printer) PrintStream_Delete(Scr(w)->printer), Scr(w)->printer = nullptr;
}

// ---------------------------------------------------------------- the reading view

// Design, sentences, stamp and writer of the chosen mail on the upper screen.
static void MailBox_ShowMail(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  if (w->mailSlot >= MAILBOX_MAILS) return;
  MailData *m = s->mails[w->mailSlot];
  // An unknown design is shown as design 0.
  const u32 d = m->design < MAIL_DESIGNS ? m->design : 0;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MAIL_ARCHIVE, MAILBOX_SCREEN_HEAP)) {
    // Palettes start at member 0, characters at 12 and screens at 24: design 3 uses members 3, 15
    // and 27.
    if (Has(arc, 12 + d) && LayerUp(5)) QJL_BGSysLoadArcVCGRStatic(arc, 12 + d, 5, 0, 0, FALSE, MAILBOX_SCREEN_HEAP);
    if (Has(arc, 24 + d) && LayerUp(5))
      loadBGScrToVramByFileNoReserveNegAlign(arc, 24 + d, 5, 0, 0, FALSE, MAILBOX_SCREEN_HEAP);
    if (Has(arc, d)) QJL_G2DIOLoadArcVCLR(arc, d, G2DIO_PLTT_SUB_BG, 0, 0, 64, MAILBOX_SCREEN_HEAP);
    QJL_ArcToolFree(arc);
  }
  if (s->qmsDraw) {
    for (u32 i = 0; i < MAIL_SENTENCES; i++) {
      const QMSData *q = (const QMSData *)m->sentences[i];
      if (QMSData_IsNotEmpty(q) && s->windows[WIN_SENTENCE + i]) {
        // The last argument is the place MailBox_ClearMail clears again; the stamp takes place 3
        // after the sentences.
        QMSDraw_Print(s->qmsDraw, s->windows[WIN_SENTENCE + i], q, i);
        Mark(s, WIN_SENTENCE + i);
      }
    }
    // The mail stores just a word for the stamp, so a one-word sentence is built around it to be
    // printed like the others.
    QMSData_Clear(&s->stampSentence);
    QMSData_SetSentence(&s->stampSentence, MAIL_STAMP_TYPE, 0);
    QMSData_SetWord(&s->stampSentence, 0, m->stampWord);
    if (m->stampWord != 0 && s->windows[WIN_STAMP]) {
      QMSDraw_Print(s->qmsDraw, s->windows[WIN_STAMP], &s->stampSentence, 3);
      Mark(s, WIN_STAMP);
    }
  }
  Clear(s, WIN_NAME, 0);
  QJL_StrBuf *name = Name(m);
  MailBox_PrintString(s, WIN_NAME, 0, 2, name, Colour(1, 2, 0), 0);
  QJL_StrBufFree(name);
}

void MailBox_PrintMail(MailBoxWork *w) { MailBox_ShowMail(w); }

// Clears the places MailBox_ShowMail filled, by the same tests, so mailSlot must not have changed
// in between.
void MailBox_ClearMail(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  if (w->mailSlot < MAILBOX_MAILS && s->qmsDraw) {
    MailData *m = s->mails[w->mailSlot];
    for (u32 i = 0; i < MAIL_SENTENCES; i++)
      if (QMSData_IsNotEmpty((const QMSData *)m->sentences[i])) QMSDraw_Clear(s->qmsDraw, i, TRUE);
    if (m->stampWord != 0) QMSDraw_Clear(s->qmsDraw, 3, TRUE);
  }
  // Wipes the design's layer and the one beside it, so the next mail starts from empty screens.
  for (u32 l : {4u, 5u})
    if (LayerUp(l)) QJL_BGSysClearScr(l);
}

// BG2 counts 4/16 and BG3 12/16, so a brightness of 16 over 8 becomes 4 + 6 = 10. The arrows and
// buttons fade with the frames.
void MailBox_SetDimmed(MailBoxWork *w, BOOL on) {
  for (u32 n : {0u, 1u, 3u, 7u}) MailBox_SetActorBlend(w, n, on);
  if (on)
    G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 4, 12);
  else
    G2_BlendNone();
}

// Differs from MailBox_SetDimmed in the two buttons, which stay bright because they can be used
// while reading.
void MailBox_SetDimmedForReading(MailBoxWork *w) {
  for (u32 n : {0u, 1u}) MailBox_SetActorBlend(w, n, TRUE);
  for (u32 n : {3u, 7u}) MailBox_SetActorBlend(w, n, FALSE);
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 4, 12);
}

// ---------------------------------------------------------------- the palette flash

void MailBox_StartPageFx(MailBoxWork *w, u32 arrow) {
  Scr(w)->flash = {(u16)((arrow & 1) << 1 | 1 << 8 | 0 << 12), 0, 0, 0, 0, 0, 0};
}

// Position 7 gives x 17, y 12. The control value 0x1205 means layer 2, first in palette 2, then in
// palette 1.
void MailBox_StartFrameFx(MailBoxWork *w, u32 pos) {
  const u8 x = (u8)(pos % 2 ? 17 : 1), y = (u8)(4 * (pos / 2));
  Scr(w)->flash = {(u16)(1 | 2 << 1 | 2 << 8 | 1 << 12), 0, 0, x, y, 14, 4};
}

// The first call sets the first palette, the fifth sets the second, and the seventh returns TRUE.
// The phase is back at 0 then.
BOOL MailBox_UpdatePaletteFx(MailBoxWork *w) {
  MailBoxFlash &f = Scr(w)->flash;
  switch (f.phase) {
  case 0:
    ApplyFlashPalette(w, f.control >> 8 & 0xF);
    f.phase = 1, f.counter = 0;
    return FALSE;
  case 1:
    if (++f.counter < 4) return FALSE;
    ApplyFlashPalette(w, f.control >> 12 & 0xF);
    f.phase = 2, f.counter = 0;
    return FALSE;
  default:
    if (++f.counter < 2) return FALSE;
    f.phase = 0;
    return TRUE;
  }
}

// ---------------------------------------------------------------- every frame

void MailBox_PerFrame(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  if (s->frames) BGWinFrame_UpdateMoves(s->frames);
  ClActSys_Draw();
  if (s->printQueue) PrintQueue_Main(s->printQueue);
  for (u32 i = 0; i <= WIN_TITLE; i++) {
    MailBoxPending &p = s->pending[i];
    // A window with text still queued keeps its mark and is tried again next frame.
    if (!p.pending || !p.window || PrintQueue_IsBitmapPending(s->printQueue, BmpWin_GetBitmap(p.window))) continue;
    BmpWin_FlushChar(p.window);
    p.pending = FALSE;
  }
  // Drives the message text; without this call MailBox_IsMessageDone would not become true for a
  // running stream.
  if (s->taskManager) QJL_TCBExMgrUpdate(s->taskManager);
  if (s->qmsDraw) {
    QMSDraw_Main(s->qmsDraw);
    PrintQueue_Main(s->qmsQueue);
    for (u32 i = WIN_SENTENCE; i <= WIN_NAME; i++) {
      MailBoxPending &p = s->pending[i];
      if (!p.pending || !p.window) continue;
      const QJL_Bitmap *bm = BmpWin_GetBitmap(p.window);
      // Both queues are asked: sentences and stamp go through qmsQueue, the writer's name through
      // printQueue.
      if (PrintQueue_IsBitmapPending(s->qmsQueue, bm) || PrintQueue_IsBitmapPending(s->printQueue, bm)) continue;
      // The map goes along here, unlike in the loop above, because closing a mail clears screens
      // of the reading view.
      Flush(p.window);
      p.pending = FALSE;
    }
  }
}

void MailBox_Nop1(MailBoxWork *) {}
void MailBox_Nop2(MailBoxWork *) {}

} // namespace QZ_NS
