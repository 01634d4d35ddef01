// The mail screen's display: the stationery of the mail's design, its
// sentences and stamp word, the writer's name when viewing, and the finish
// and quit buttons with the pulsing highlight when writing.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/mail.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/mail_sys.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/qms_draw.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// Layers 0-4 of the mail screen.
QZ_MACHDATA QJL_BGSysHeader sMailViewLayers[5] = {};
QZ_ASSET(QZ_GAME_CODE, "mail_view_sMailViewLayers", sMailViewLayers, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysVRAMBanks MailSys_VRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "mail_view_MailSys_VRAMConfig", MailSys_VRAMConfig, "s32*12")

namespace {

// The WIN_ values are indices into kWindows. FADE_BYTES covers FADE_COLOURS at two bytes each: 112
// * 2 = 224, or seven palettes of 16 colours.
enum : u32 {
  MSG_ARCHIVE = 2,
  SYS_ARCHIVE = 23,
  SYS_PALETTE_A = 7,
  SYS_WINDOW_PALETTE = 5,
  WRITE_SCREEN = 36,
  WORK_CHARS = 128,
  FADE_BYTES = 224,
  FADE_COLOURS = 112,
  MSG_FINISH = 0,
  MSG_QUIT = 1,
  MSG_YES = 4,
  MSG_NO = 5,
  WIN_MESSAGE = 6,
  WIN_STAMP = 4,
  WIN_NAME = 5,
  FRAME_CHARS = 1,
  FRAME_PALETTE = 4,
  FRAME_B_CHARS = 13,
  FRAME_B_PALETTE = 6,
};

struct WindowRow {
  u8 layer, x, y, w, h, palette;
};
// Rows 1 to 3 are the sentences, 4 the stamp, 5 the writer's name and 6 the message, so the order
// must agree with the WIN_ values and with the 1 + i used when printing. The message sits on layer
// 0, apart from the mail text on layer 1.
const WindowRow kWindows[MAIL_VIEW_WINDOWS] = {{1, 0, 0, 1, 1, 5},  {1, 3, 3, 26, 4, 1},  {1, 3, 8, 26, 4, 1},
                                               {1, 3, 13, 26, 4, 1}, {1, 8, 19, 11, 2, 1}, {1, 21, 19, 8, 2, 1},
                                               {0, 2, 1, 28, 4, 5}};

// The sprite system over both engines' OAM whole.
const ClActSysSetup kClActSetup = {0, 0, 0, 192, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};

u16 Colour(u32 letter, u32 shadow, u32 back) { return QJL_TextRndPackColour(letter, shadow, back); }

// Also answers FALSE for a missing archive, which lets the loaders skip absent graphics without a
// test of their own.
BOOL Has(QJL_ArcTool *arc, u32 member) { return arc && QJL_ArcToolGetDataLength(arc, member) != 0; }

void LoadLayer(QJL_ArcTool *arc, u32 chars, u32 screen, u32 layer, HeapID heap) {
  // Tiles and map are loaded independently, so an empty member leaves out just its own half.
  if (!QJL_BGSysIsScrHeapExists(layer)) return;
  if (Has(arc, chars)) QJL_BGSysLoadArcVCGRStatic(arc, chars, layer, 0, 0, FALSE, heap);
  if (Has(arc, screen)) loadBGScrToVramByFileNoReserveNegAlign(arc, screen, layer, 0, 0, FALSE, heap);
}

void LoadFrameChars(u32 at, u32 style, HeapID heap) {
  if (QJL_BGSysIsScrHeapExists(0)) LoadSysMsgBoxBGChar(0, at, style, heap);
}

void LoadLayers(MailSysScreen *) {
  // The layers must be created before any graphics or windows are put on them. MailView_Unload
  // releases them and switches the layout back to 1.
  QJL_BGSysSetDisplayLayout(0);
  const QJL_BGSysLCDConfig none = {};
  QJL_BGSysSetLCDConfig(&none);
  for (u32 l = 0; l < 5; l++) {
    QJL_BGSysCreateBG(l, &sMailViewLayers[l], 0);
    QJL_BGSysClearScr(l);
  }
}

void MailView_LoadGraphics(MailSysScreen *s) {
  const HeapID heap = MAILSYS_SCREEN_HEAP;
  const u32 d = s->edit->design < MAIL_DESIGNS ? s->edit->design : 0;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MAIL_ARCHIVE, heap);
  // The archive is grouped by kind, twelve designs to a group: palettes from 0, tiles from 12,
  // maps from 24. Design 3 uses members 3, 15 and 27, and the writing screen follows at 36.
  LoadLayer(arc, 12 + d, 24 + d, 3, heap);
  LoadLayer(arc, 12 + d, 24 + d, 4, heap);
  // Layer 4 keeps the design's tiles, but its map is overwritten with a single entry, 1 | 2 << 12
  // = 0x2001, which is tile 1 in palette 2. This has to come after the layer is loaded.
  if (QJL_BGSysIsScrHeapExists(4)) QJL_BGSysFillScr(4, (u16)(1 | 2 << 12));
  s->fade = PaletteFade_Create(heap);
  // The main screen's palettes go through this buffer so that they can be faded, darkened and
  // pulsed. The design takes colours 0 to 47, and the later loads fill palettes 3 to 6 behind it.
  PaletteFade_AllocBuffer(s->fade, 0, FADE_BYTES, heap);
  if (Has(arc, d)) {
    PaletteFade_LoadArcVCLR(s->fade, arc, d, heap, 0, 96, 0);
    // The sub screen's copy goes straight to palette memory and so takes no part in blends of the
    // buffer.
    QJL_G2DIOLoadArcVCLRDefault(arc, d, G2DIO_PLTT_SUB_BG, 0, 0, heap);
  }
  if (QJL_ArcSysGetDataLength(SYS_ARCHIVE, SYS_PALETTE_A)) PaletteFade_LoadVCLR(s->fade, SYS_ARCHIVE, SYS_PALETTE_A, heap, 0, 32, 48);
  if (QJL_ArcSysGetDataLength(SYS_ARCHIVE, SYS_WINDOW_PALETTE)) {
    // Colour 80 is the start of palette 5, the one the message window uses. The direct load below
    // goes to the same palette, at byte 5 * 32 = 160.
    PaletteFade_LoadVCLR(s->fade, SYS_ARCHIVE, SYS_WINDOW_PALETTE, heap, 0, 32, 80);
    QJL_BGSysLoadVCLRDefault(SYS_ARCHIVE, SYS_WINDOW_PALETTE, G2DIO_PLTT_MAIN_BG, 5 * 32, 32, heap);
  }
  // The message window's frame: the two message-box styles side by side.
  for (u32 style = 0; style < 2; style++) {
    const u32 pal = GetSysMsgBoxPaletteDatID(style);
    if (QJL_ArcSysGetDataLength(SYSMSGBOX_ARCHIVE, pal))
      PaletteFade_LoadVCLR(s->fade, SYSMSGBOX_ARCHIVE, pal, heap, 0, 32, (style ? FRAME_B_PALETTE : FRAME_PALETTE) * 16);
  }
  LoadFrameChars(FRAME_CHARS, 0, heap);
  LoadFrameChars(FRAME_B_CHARS, 1, heap);
  // The saved phase is compared with a mode value, so the view and write phases must keep the same
  // numbers as the matching mail modes.
  if (s->savedPhase == MAIL_MODE_WRITE) {
    if (QJL_BGSysIsScrHeapExists(2) && Has(arc, WRITE_SCREEN))
      loadBGScrToVramByFileNoReserveNegAlign(arc, WRITE_SCREEN, 2, 0, 0, FALSE, heap);
    QJL_BGSysSetBGEnabled(2, TRUE);
    s->onKeyMode = MailSys_OnKeyMode;
    s->onTouchMode = MailSys_OnTouchMode;
  }
  // The archive handle is needed only during this step.
  if (arc) QJL_ArcToolFree(arc);
}

void CreateWindows(MailSysScreen *s) {
  // The allocator must be ready before the first window is created, and is freed only after the
  // last one.
  BmpWin_InitAllocator(MAILSYS_SCREEN_HEAP);
  for (u32 i = 0; i < MAIL_VIEW_WINDOWS; i++) {
    const WindowRow &r = kWindows[i];
    s->windows[i] = BmpWin_CreateDynamic(r.layer, r.x, r.y, r.w, r.h, r.palette, i == WIN_MESSAGE);
    // Cleared to colour 0 so that windows with nothing printed show no leftover pixels.
    if (s->windows[i]) QJL_BitmapFill(BmpWin_GetBitmap(s->windows[i]), 0);
  }
  s->queue = PrintQueue_CreateDefault(MAILSYS_SCREEN_HEAP);
}

// The text buffer is also stored through keep, because the item is a short-lived local while the
// buffer has to be freed later by the owner of that pointer. Without message data it is an empty
// buffer, so the caller always gets one.
AppTaskMenuItem Item(MailSysScreen *s, u32 id, QJL_StrBuf **keep) {
  *keep = s->msg ? QJL_MsgDataLoadStrbufNew(s->msg, id) : QJL_StrBufCreate(1, MAILSYS_SCREEN_HEAP);
  return {*keep, Colour(14, 15, 3), 0};
}

// Index 0 is finish and 1 is quit, as in the functions that flash and activate them. When viewing,
// the pointers stay null, and the button functions accept that.
void MailView_CreateButtons(MailSysScreen *s) {
  if (s->savedPhase != MAIL_MODE_WRITE || !s->menuRes) return;
  for (u32 b = 0; b < 2; b++) {
    const AppTaskMenuItem item = Item(s, b == 0 ? MSG_FINISH : MSG_QUIT, &s->buttonText[b]);
    s->buttons[b] = AppTaskMenuWin_Create(s->menuRes, &item, 21, b == 0 ? 18 : 21, 10, MAILSYS_SCREEN_HEAP);
  }
}

void MailView_InitFade(MailSysScreen *s) {
  // The whole buffer is blended to black and sent before the screen is shown, so the fade-in that
  // starts at strength 16 begins from the same picture.
  PaletteFade_BlendBuffer(s->fade, 0, 0, FADE_COLOURS, 16, 0x0000);
  PaletteFade_Transfer(s->fade);
  s->blinkCounter = s->blinkDown = 0;
  // The manager works in memory supplied by the caller, sized here for three tasks. That memory
  // must outlive it.
  const u32 size = QJL_TCBMgrCalcAllocSize(3);
  s->blinkMem = QJL_HeapAlloc(MAILSYS_SCREEN_HEAP, size, TRUE);
  s->blinkTasks = QJL_TCBMgrCreate(3, s->blinkMem);
  // From here on the highlight advances whenever MailView_PerFrame updates this manager.
  QJL_TCBMgrAddTask(
      s->blinkTasks, [](QJL_TCB *, void *w) { MailSys_UpdateBlink((MailSysScreen *)w); }, s, 0);
}

void MailView_CreateClAct(MailSysScreen *s) {
  const HeapID heap = MAILSYS_SCREEN_HEAP;
  // The sprite system comes first, as the units are created on top of it.
  ClActSys_Create(&kClActSetup, &MailSys_VRAMConfig, heap);
  s->unit = ClActUnit_Create(4, 0, heap);
  ClActUnit_UseSystemRenderer(s->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  QJL_NetSetIconScreen(0, heap);
}

void FreeMenu(MailSysScreen *s) {
  // The menu is freed before the texts its items point to. Clearing the pointers makes a second
  // call harmless, which matters because both the quit answer and the unload call this.
  if (s->menu) AppTaskMenu_Free(s->menu), s->menu = nullptr;
  for (QJL_StrBuf *&t : s->menuText)
    if (t) QJL_StrBufFree(t), t = nullptr;
}

void Flush(BmpWin *w) {
  if (!w) return;
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
}

} // namespace

// ---------------------------------------------------------------- loading

BOOL MailView_Load(MailSysScreen *s) {
  // Does one step per call and returns TRUE on the fourth. The steps build on each other: layers,
  // then graphics, then windows, then the sprites and printers that use them.
  const HeapID heap = MAILSYS_SCREEN_HEAP;
  switch (s->loadStep) {
  case 0:
    s->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MAIL_MSG_FILE, heap);
    s->work = QJL_StrBufCreate(WORK_CHARS, heap);
    LoadLayers(s);
    break;
  case 1: MailView_LoadGraphics(s); break;
  case 2: CreateWindows(s); break;
  default:
    MailView_CreateClAct(s);
    // The menu resources share the general print queue made with the windows, while the sentences
    // get a queue of their own. Both must exist before the mail is printed and the buttons are
    // created.
    s->menuRes = AppTaskMenuRes_Create(0, 8, s->font, s->queue, heap);
    s->qmsQueue = PrintQueue_CreateDefault(heap);
    s->qmsUnit = ClActUnit_Create(8, 0, heap);
    s->qmsDraw = QMSDraw_Create(s->qmsUnit, CLACT_VRAM_MAIN, s->qmsQueue, s->font, 0, 4, heap);
    MailView_PrintMail(s);
    MailView_CreateButtons(s);
    MailView_InitFade(s);
    s->subStep = 0;
    s->loadStep = 0;
    return TRUE;
  }
  s->loadStep++;
  return FALSE;
}

// Takes things down users first: the sentence drawer before its unit and queue, units before the
// sprite system, buttons before their resources, windows before their allocator and layers.
BOOL MailView_Unload(MailSysScreen *s) {
  if (s->qmsDraw) QMSDraw_Delete(s->qmsDraw), s->qmsDraw = nullptr;
  if (s->qmsUnit) ClActUnit_Delete(s->qmsUnit), s->qmsUnit = nullptr;
  if (s->qmsQueue) PrintQueue_Free(s->qmsQueue), s->qmsQueue = nullptr;
  if (s->unit) ClActUnit_Delete(s->unit), s->unit = nullptr;
  ClActSys_Delete();
  if (s->printer) PrintStream_Delete(s->printer), s->printer = nullptr;
  if (s->msg) QJL_MsgDataFree(s->msg), s->msg = nullptr;
  if (s->work) QJL_StrBufFree(s->work), s->work = nullptr;
  FreeMenu(s);
  for (u32 b = 0; b < 2; b++) {
    if (s->buttons[b]) AppTaskMenuWin_Free(s->buttons[b]), s->buttons[b] = nullptr;
    if (s->buttonText[b]) QJL_StrBufFree(s->buttonText[b]), s->buttonText[b] = nullptr;
  }
  if (s->menuRes) AppTaskMenuRes_Free(s->menuRes), s->menuRes = nullptr;
  if (s->queue) PrintQueue_Free(s->queue), s->queue = nullptr;
  for (BmpWin *&w : s->windows)
    if (w) BmpWin_ClearScreen(w), BmpWin_Free(w), w = nullptr;
  BmpWin_FreeAllocator();
  if (s->fade) PaletteFade_FreeBuffer(s->fade, 0), PaletteFade_Free(s->fade), s->fade = nullptr;
  // The manager is deleted before the memory it lives in.
  if (s->blinkTasks) QJL_TCBMgrDelete(s->blinkTasks), s->blinkTasks = nullptr;
  if (s->blinkMem) QJL_HeapFree(s->blinkMem), s->blinkMem = nullptr;
  G2_SetBlendAlpha(0, 0, 31, 0);
  for (s32 l = 4; l >= 0; l--) QJL_BGSysReleaseBG((u32)l);
  QJL_BGSysSetDisplayLayout(1);
  return TRUE;
}

// ---------------------------------------------------------------- printing

void MailView_PrintMail(MailSysScreen *s) {
  // Queues the text; it appears later, when MailView_PerFrame finds a pending window whose
  // printing has ended. Empty sentences and a missing stamp word are skipped and leave their
  // windows blank.
  MailSysEdit *e = s->edit;
  if (s->qmsDraw) {
    for (u32 i = 0; i < MAIL_SENTENCES; i++)
      if (QMSData_IsNotEmpty(&e->sentences[i]) && s->windows[1 + i]) {
        QMSDraw_Print(s->qmsDraw, s->windows[1 + i], &e->sentences[i], i);
        s->pending[1 + i] = TRUE;
      }
    if (e->stampWord != QMS_NONE && s->windows[WIN_STAMP]) {
      // The drawer prints sentences, not single words, so the stamp word is wrapped in a sentence
      // of the stamp type. It uses drawer slot 3, after the three sentences in slots 0 to 2.
      QMSData_Clear(&s->stamp);
      QMSData_SetSentence(&s->stamp, MAIL_STAMP_TYPE, 0);
      QMSData_SetWord(&s->stamp, 0, e->stampWord);
      QMSDraw_Print(s->qmsDraw, s->windows[WIN_STAMP], &s->stamp, 3);
      s->pending[WIN_STAMP] = TRUE;
    }
  }
  // The name window stays empty while writing, where the buttons are shown instead.
  if (s->savedPhase == MAIL_MODE_VIEW && s->windows[WIN_NAME] && s->queue && s->font) {
    PrintQueue_PrintColor(s->queue, BmpWin_GetBitmap(s->windows[WIN_NAME]), 0, 2, e->name, s->font, Colour(1, 2, 0));
    s->pending[WIN_NAME] = TRUE;
  }
}

// The print queues run before the window check, so text that completes in this frame can be shown
// in the same frame.
void MailView_PerFrame(MailSysScreen *s, BOOL sentences, BOOL buttons) {
  ClActSys_Draw();
  if (s->blinkTasks) QJL_TCBMgrUpdate(s->blinkTasks);
  if (s->tasks) QJL_TCBExMgrUpdate(s->tasks);
  if (s->queue) PrintQueue_Main(s->queue);
  if (s->qmsQueue) PrintQueue_Main(s->qmsQueue);
  if (sentences && s->qmsDraw) QMSDraw_Main(s->qmsDraw);
  if (buttons)
    for (AppTaskMenuWin *b : s->buttons)
      if (b) AppTaskMenuWin_Update(b);
  for (u32 i = 0; i < MAIL_VIEW_WINDOWS; i++) {
    if (!s->pending[i] || !s->windows[i]) continue;
    // A window is copied to the screen only once neither queue still holds its bitmap, so
    // half-printed text is not shown. Until then it stays pending and is tried again next frame.
    const QJL_Bitmap *bm = BmpWin_GetBitmap(s->windows[i]);
    if ((s->queue && PrintQueue_IsBitmapPending(s->queue, bm)) ||
        (s->qmsQueue && PrintQueue_IsBitmapPending(s->qmsQueue, bm)))
      continue;
    Flush(s->windows[i]);
    s->pending[i] = FALSE;
  }
}

void MailView_VBlank(MailSysScreen *s) {
  // Palette, background and sprite changes are sent during the vertical blank, so the picture does
  // not change partway through being drawn.
  if (s->fade) PaletteFade_Transfer(s->fade);
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// ---------------------------------------------------------------- buttons, messages and the quit menu

void MailView_SetButtonsActive(MailSysScreen *s, BOOL finish, BOOL quit) {
  if (s->buttons[0]) AppTaskMenuWin_SetActive(s->buttons[0], finish);
  if (s->buttons[1]) AppTaskMenuWin_SetActive(s->buttons[1], quit);
}

void MailView_FlashButton(MailSysScreen *s, u32 b) {
  if (b < 2 && s->buttons[b]) AppTaskMenuWin_SetFlashing(s->buttons[b], TRUE);
}

BOOL MailView_IsFlashDone(MailSysScreen *s, u32 b) {
  // A button that does not exist counts as done; otherwise the notice and cancel phases would wait
  // for it forever.
  if (b >= 2 || !s->buttons[b]) return TRUE;
  if (!AppTaskMenuWin_IsFlashFinished(s->buttons[b])) return FALSE;
  // The flash is reset as soon as its end is reported, so the button can flash again at the next
  // press.
  AppTaskMenuWin_ResetFlash(s->buttons[b]);
  return TRUE;
}

// Hiding takes the buttons off the screen map but keeps the objects, so showing them again needs
// no new setup.
void MailView_ShowButtons(MailSysScreen *s, BOOL shown) {
  for (AppTaskMenuWin *b : s->buttons) {
    if (!b) continue;
    if (shown)
      AppTaskMenuWin_FlushMap(b);
    else
      AppTaskMenuWin_ClearScreen(b);
  }
}

// The frame's 1 and 4 must match FRAME_CHARS and FRAME_PALETTE, where its tiles and colours were
// loaded. The window is filled with colour 15, which is passed to the text stream too.
void MailSys_ShowMessage(MailSysScreen *s, u32 id) {
  BmpWin *w = s->windows[WIN_MESSAGE];
  if (!w) return;
  BmpWin_MakeFrameScreen(w, 1, 4);
  QJL_BitmapFill(BmpWin_GetBitmap(w), 15);
  if (s->msg && s->work) QJL_MsgDataLoadStrbuf(s->msg, id, s->work);
  // The previous stream is deleted before a new one is made, or its pointer would be lost.
  if (s->printer) PrintStream_Delete(s->printer), s->printer = nullptr;
  if (s->font && s->tasks && s->work)
    s->printer = PrintStream_Create(w, 0, 0, s->work, s->font, (s32)s->textWait, s->tasks, 0, MAILSYS_SCREEN_HEAP, 15);
  Flush(w);
}

BOOL MailView_IsMessageDone(MailSysScreen *s) {
  // No stream means nothing to wait for. A finished stream is not deleted here; clearing the
  // message or opening the quit menu does that.
  if (!s->printer) return TRUE;
  if (PrintStream_GetState(s->printer) != STREAM_DONE) return FALSE;
  return TRUE;
}

void MailView_ClearMessage(MailSysScreen *s) {
  if (s->printer) PrintStream_Delete(s->printer), s->printer = nullptr;
  BmpWin *w = s->windows[WIN_MESSAGE];
  if (!w) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
  BmpWin_ClearScreen(w);
}

void MailView_OpenQuitMenu(MailSysScreen *s) {
  // The question has finished printing by now. Dropping the stream leaves its text in the window,
  // where it stays behind the menu.
  if (s->printer) PrintStream_Delete(s->printer), s->printer = nullptr;
  // Without menu resources no menu is made, and MailView_UpdateQuitMenu then answers no, which
  // returns the player to the mail.
  if (!s->menuRes) return;
  AppTaskMenuItem items[2];
  items[0] = Item(s, MSG_YES, &s->menuText[0]);
  items[1] = Item(s, MSG_NO, &s->menuText[1]);
  AppTaskMenuInit init = {MAILSYS_SCREEN_HEAP, 2, items, 0, 23, 6, 8, 3};
  s->menu = AppTaskMenu_Create(&init, s->menuRes);
}


// The quit menu's answer once its flash ended (0 yes, 1 no), else -1.
s32 MailView_UpdateQuitMenu(MailSysScreen *s) {
  if (!s->menu) return 1;
  AppTaskMenu_Update(s->menu);
  if (!AppTaskMenu_IsDecided(s->menu) || !AppTaskMenu_IsFlashFinished(s->menu)) return -1;
  // The cursor is read before FreeMenu, which destroys the menu holding it.
  const s32 answer = AppTaskMenu_GetCursorPos(s->menu) == 0 ? 0 : 1;
  FreeMenu(s);
  return answer;
}

void MailView_Darken(MailSysScreen *s, BOOL on) {
  if (!s->fade) return;
  // Covers colours 0 to 47, the design's own palettes, so the message and menu palettes behind
  // them stay bright. Strength 10 of 16 goes toward black, and 0 restores the loaded colours.
  PaletteFade_BlendBuffer(s->fade, 0, 0, 48, on ? 10 : 0, 0x0000);
}

void MailView_SetBlinkColour(MailSysScreen *s, u32 item, u32 strength) {
  // The cursor positions for the two buttons have no highlight colour, so they are ignored here
  // and the buttons show their active state instead.
  if (!s->fade || item > MAIL_ITEM_STAMP) return;
  // Each item has one colour in palette 2, starting at entry 1: sentence 0 uses 2 * 16 + 1 = 33
  // and the stamp uses 36. The strength moves that single colour toward white.
  PaletteFade_BlendBuffer(s->fade, 0, 33 + item, 1, (u8)strength, 0x7FFF);
}

} // namespace QZ_NS
