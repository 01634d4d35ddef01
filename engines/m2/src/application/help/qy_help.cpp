// The hub's help pages. Everything is on the lower screen and read by touch
// alone: three buttons turn the pages or close the help, and a page's texts
// are revealed only once they have printed and the pressed button's flash
// has ended, so a page never shows half drawn.
#include "m2/qy_help.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/g2d_io.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"

namespace QZ_NS {

// By pose: bits 0-7 the animation sequence, bit 8 the figure (0 A, 1 B).
QZ_MACHDATA u16 qy_help_sPageAnimations[QY_HELP_POSES];
QZ_ASSET(QZ_GAME_CODE, "qy_help_sPageAnimations", qy_help_sPageAnimations, "u16")
// By page: the pose shown.
QZ_MACHDATA u32 qy_help_sPageAnimationIndex[QY_HELP_PAGES];
QZ_ASSET(QZ_GAME_CODE, "qy_help_sPageAnimationIndex", qy_help_sPageAnimationIndex, "u32")
// Touch rectangles: previous, next, close, then the end mark.
QZ_MACHDATA u8 qy_help_rects[16];
QZ_ASSET(QZ_GAME_CODE, "qy_help_rects", qy_help_rects, "u8")
QZ_MACHDATA QJL_BGSysVRAMBanks qy_help_sVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "qy_help_sVRAMConfig", qy_help_sVRAMConfig, "s32")
QZ_MACHDATA QJL_BGSysLCDConfig qy_help_sLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "qy_help_sLCDConfig", qy_help_sLCDConfig, "s32")
QZ_MACHDATA QJL_BGSysHeader qy_help_sBGSetupText;
QZ_ASSET(QZ_GAME_CODE, "qy_help_sBGSetupText", qy_help_sBGSetupText, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader qy_help_sBGSetupMessage;
QZ_ASSET(QZ_GAME_CODE, "qy_help_sBGSetupMessage", qy_help_sBGSetupMessage, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader qy_help_sBGSetupFrame;
QZ_ASSET(QZ_GAME_CODE, "qy_help_sBGSetupFrame", qy_help_sBGSetupFrame, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader qy_help_sBGSetupScrolling;
QZ_ASSET(QZ_GAME_CODE, "qy_help_sBGSetupScrolling", qy_help_sBGSetupScrolling, "s32*2,u32*2,u8*4,u32,u8*4,s32")

QZ_MACHDATA PROC_FUNCTIONS QY_HELP_PROC_FUNCTIONS = {QYHelp_Init, QYHelp_Main, QYHelp_Exit};

namespace {

enum : u32 {
  LAYER_TEXT = 4,
  LAYER_MESSAGE = 5,
  LAYER_FRAME = 6,
  LAYER_SCROLL = 7,
  GFX_ARCHIVE = 29,
  FIGURE_ARCHIVE = 287,
  MSG_ARCHIVE = 2,
  FONT_ARCHIVE = 23,
  FONT_PALETTE_FILE = 5,
  TITLE_FIRST = 0,
  // A page's body text is message 15 + page, its title message 0 + page.
  BODY_FIRST = 15,
  LAST_PAGE = QY_HELP_PAGES - 1,
  RECT_PREVIOUS = 0,
  RECT_NEXT = 1,
  RECT_CLOSE = 2,
  PALETTE_BYTES = 32,
  FIGURE_X = 32,
  FIGURE_Y = 48,
  SPRITES = 48,
  MOVE_SUB_Y = 5,
  FIGURE_BIT = 0x100,
};
// Packed as letter << 10 | shadow << 5 | background: 14 << 10 | 15 << 5 | 3 is 0x39E3.
enum : u16 {
  COLOUR_TEXT = 0x3C40,    // letter 15, shadow 2, background 0
  COLOUR_BUTTON = 0x39E3,  // letter 14, shadow 15, background 3
};

// Runs in the vertical blank. The check flag has to be set by hand, or code waiting for this
// interrupt would not see that it came.
void VBlank(QJL_TCB *, void *) {
  ClActSys_VBlank();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// The screen is cleared and loaded straight away, so the layer does not start with leftover tiles.
void CreateLayer(u32 layer, const QJL_BGSysHeader *setup) {
  QJL_BGSysCreateBG(layer, setup, BG_MODE_TEXT);
  QJL_BGSysSetBGEnabled(layer, TRUE);
  QJL_BGSysClearScr(layer);
  QJL_BGSysLoadScr(layer);
}

// Planes, windows and brightness are reset before the VRAM banks are assigned. The background
// system and window allocator must exist before the layers, and the actor system before its unit;
// Cleanup takes them down again.
void InitBGs(QYHelp *w) {
  const HeapID heap = w->heapId;
  GX_SetPower(0xFFFFFFFF);
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(0);
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  GX_SetDispSelect(1);
  QJL_BGSysSetVRAMBanks(&qy_help_sVRAMConfig);
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&qy_help_sLCDConfig);
  CreateLayer(LAYER_TEXT, &qy_help_sBGSetupText);
  CreateLayer(LAYER_MESSAGE, &qy_help_sBGSetupMessage);
  CreateLayer(LAYER_FRAME, &qy_help_sBGSetupFrame);
  CreateLayer(LAYER_SCROLL, &qy_help_sBGSetupScrolling);
  // Weights in sixteenths: BG2 keeps 15/16 of its colour and 4/16 of BG3 is added.
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 15, 4);
  // Room for the OAM and the resources the figures load; a zero record
  // would leave none, and the figures would never show.
  ClActSysSetup setup{};
  setup.oamMainCount = setup.oamSubCount = 128;
  setup.transferCount = 64;
  setup.charSlots = 2;
  setup.plttSlots = 1;
  setup.cellAnimSlots = 2;
  ClActSys_Create(&setup, &qy_help_sVRAMConfig, heap);
  w->actorUnit = ClActUnit_Create(SPRITES, 0, heap);
  ClActUnit_UseSystemRenderer(w->actorUnit);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// A missing archive leaves out its part of the picture and the help goes on without it.
void LoadGraphics(QYHelp *w) {
  const HeapID heap = w->heapId;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, heap)) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 4, LAYER_FRAME, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 10, LAYER_FRAME, 0, 0, 0, FALSE, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 4, LAYER_SCROLL, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 9, LAYER_SCROLL, 0, 0, 0, FALSE, heap);
    QJL_ArcToolFree(arc);
  }
  // 0xFFFFFFFF means not loaded. It is set before the archive is opened, so an early return leaves
  // Cleanup nothing to free; the zeros from Init would look like valid slot 0.
  w->figurePalettes = w->figureChars[0] = w->figureChars[1] = w->figureCells[0] = w->figureCells[1] = 0xFFFFFFFF;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FIGURE_ARCHIVE, heap);
  if (!arc) return;
  // One bit for the player's sex picks the palette, file 14 or 15. Both figures share it.
  const u32 sex = getTrainerGender(w->param->player) & 1;
  // A failed load gives a negative slot, which becomes the not-loaded mark tested below and in
  // Cleanup.
  auto res = [](s32 slot) { return slot < 0 ? 0xFFFFFFFF : (u32)slot; };
  w->figurePalettes = res(ClActSys_LoadPlttRange(arc, 14 + sex, CLACT_VRAM_SUB, 0, 0, 15, heap));
  w->figureChars[0] = res(ClActSys_LoadChars(arc, 16, FALSE, CLACT_VRAM_SUB, heap));
  w->figureCells[0] = res(ClActSys_LoadCellAnims(arc, 17, 18, heap));
  w->figureChars[1] = res(ClActSys_LoadChars(arc, 19, FALSE, CLACT_VRAM_SUB, heap));
  w->figureCells[1] = res(ClActSys_LoadCellAnims(arc, 29, 30, heap));
  QJL_ArcToolFree(arc);
  for (u32 f = 0; f < 2; f++) {
    // A figure needs its palette, characters and cells; if one is missing, its pointer stays null
    // and later code passes over it.
    if (w->figurePalettes == 0xFFFFFFFF || w->figureChars[f] == 0xFFFFFFFF || w->figureCells[f] == 0xFFFFFFFF) continue;
    ClActorSetup s{};
    s.x = FIGURE_X;
    s.y = FIGURE_Y;
    s.priority = (u8)f;
    w->figures[f] = ClActor_Create(w->actorUnit, (u16)w->figureChars[f], (u16)w->figurePalettes,
                                   (u16)w->figureCells[f], &s, CLACT_VRAM_SUB, heap);
    if (!w->figures[f]) continue;
    // Both start hidden; QYHelp_ShowAnimation shows the right one when the first page is revealed.
    ClActor_SetVisible(w->figures[f], FALSE);
    ClActor_SetAutoAnim(w->figures[f], FALSE);
  }
}

// Makes one button on tile row 21. The label belongs to this function and is freed once the window
// has been created.
AppTaskMenuWin *Button(QYHelp *w, u32 msg, s32 type, u8 x, u8 width) {
  AppTaskMenuItem item{};
  item.label = w->messages ? QJL_MsgDataLoadStrbufNew(w->messages, msg) : nullptr;
  // A missing message still gives an empty label, so the window is not created with a null one.
  if (!item.label) item.label = QJL_StrBufCreate(1, w->heapId);
  item.colour = COLOUR_BUTTON;
  item.type = type;
  AppTaskMenuWin *b = AppTaskMenuWin_Create(w->taskMenuRes, &item, x, 21, width, w->heapId);
  QJL_StrBufFree(item.label);
  return b;
}

void InitText(QYHelp *w) {
  const HeapID heap = w->heapId;
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, heap);
  // This colour setting is for the set-up down to the reset below; Cleanup resets it once more.
  QJL_TextRndUpdateColorIndexLUT(15, 2, 0);
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, QY_HELP_MSG_FILE, heap);
  // Goes to palette 15 of the lower screen, at byte 15 * 32 = 480, the palette both text windows
  // use.
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, 15 * PALETTE_BYTES, PALETTE_BYTES, heap);
  LoadSysMsgBox(LAYER_MESSAGE, 1, 13, 0, heap);
  QJL_TextRndResetColorIndexLUT();
  w->printQueue = PrintQueue_CreateDefault(heap);
  w->taskMenuRes = AppTaskMenuRes_Create(LAYER_TEXT, 11, w->font, w->printQueue, heap);
  // In tiles: the title takes rows 4 to 7 and the body rows 9 to 20, just above the buttons on row
  // 21.
  w->titleWindow = BmpWin_CreateDynamic(LAYER_MESSAGE, 2, 4, 28, 4, 15, 0);
  w->bodyWindow = BmpWin_CreateDynamic(LAYER_MESSAGE, 2, 9, 28, 12, 15, 0);
  if (w->titleWindow) {
    // The title is filled with colour 1, which is turned black at the end of this function; the
    // body is filled with 0, which is transparent.
    QJL_BitmapFill(BmpWin_GetBitmap(w->titleWindow), 1);
    BmpWin_FlushChar(w->titleWindow);
    BmpWin_FlushMap(w->titleWindow);
    BmpWin_MakeFrameScreen(w->titleWindow, 1, 14);
    QJL_BGSysQueueScrLoad(LAYER_MESSAGE);
  }
  if (w->bodyWindow) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->bodyWindow), 0);
    BmpWin_FlushChar(w->bodyWindow);
    BmpWin_FlushMap(w->bodyWindow);
  }
  QJL_BGSysLoadScr(LAYER_MESSAGE);
  QJL_BGSysLoadScr(LAYER_TEXT);
  w->pagePending = 0;
  // Previous covers columns 0 to 10, next 11 to 21 and close 22 to 31, so together they fill the
  // 32-tile row.
  w->nextButton = Button(w, QY_HELP_MSG_NEXT, APPTASKMENU_PLAIN, 11, 11);
  w->previousButton = Button(w, QY_HELP_MSG_PREVIOUS, APPTASKMENU_PLAIN, 0, 11);
  w->closeButton = Button(w, QY_HELP_MSG_CLOSE, APPTASKMENU_BACK, 22, 10);
  // Page 0 has no previous page.
  if (w->previousButton) AppTaskMenuWin_ClearScreen(w->previousButton);
  // The title window's background colour becomes black.
  const u16 black = 0;
  // Colour 1 of palette 15: 15 * 32 bytes for the palettes before it, plus 2 for its colour 0. It
  // must follow the font palette load, which would overwrite it.
  QJL_BGSysUploadStdPalette(LAYER_TEXT, &black, sizeof black, 15 * PALETTE_BYTES + 2);
}

void Transfer(BmpWin *b) {
  if (b) BmpWin_FlushChar(b);
}

// Shows or hides a button's tiles as the page allows, its flash ended.
void ShowButton(AppTaskMenuWin *b, BOOL shown) {
  if (!b) return;
  AppTaskMenuWin_ResetFlash(b);
  if (shown) AppTaskMenuWin_FlushMap(b);
  else AppTaskMenuWin_ClearScreen(b);
}

// A missing button counts as not ended, so a caller that must go on without one has to test for
// null itself, as the closing state does.
BOOL FlashEnded(const AppTaskMenuWin *b) { return b && AppTaskMenuWin_IsFlashFinished(b); }

// Puts the finished page on screen in one go: texts, figure and buttons change in the same update.
// Clearing pagePending also lets input through again.
void Reveal(QYHelp *w) {
  Transfer(w->bodyWindow);
  Transfer(w->titleWindow);
  w->pagePending = 0;
  w->firstDraw = 0;
  QYHelp_ShowAnimation(w, w->page);
  ShowButton(w->nextButton, w->page != LAST_PAGE);
  ShowButton(w->previousButton, w->page != 0);
}

// Shared by the close button, the low-battery test and the network error. It plays no sound; the
// touch branch adds its own.
void StartClose(QYHelp *w) {
  if (w->closeButton) AppTaskMenuWin_SetFlashing(w->closeButton, TRUE);
  w->state = QY_HELP_CLOSING;
}

// The page must be in range, which HandleInput checks. Drawing sets pagePending, so no second
// touch is read until Reveal; the flash started here is one of the things Reveal waits for.
void TurnTo(QYHelp *w, u32 page, AppTaskMenuWin *pressed) {
  w->page = (u8)page;
  QYHelp_DrawPage(w);
  if (pressed) AppTaskMenuWin_SetFlashing(pressed, TRUE);
  QJL_SndSEPlay(QY_HELP_SE_PAGE);
}

void HandleInput(QYHelp *w) {
  switch (QJL_HIDGetTouchPressedRect(qy_help_rects)) {
  case RECT_PREVIOUS:
    // The rectangle stays active when its button is hidden, so this test is what stops page 0 from
    // going below zero.
    if (w->page > 0) TurnTo(w, w->page - 1u, w->previousButton);
    break;
  case RECT_NEXT:
    if (w->page < LAST_PAGE) TurnTo(w, w->page + 1u, w->nextButton);
    break;
  case RECT_CLOSE:
    StartClose(w);
    QJL_SndSEPlay(QY_HELP_SE_CLOSE);
    break;
  default: break;
  }
  GameSystem *system = w->param->system;
  // Skipped when closing has already begun or there is no game system. As part of input handling,
  // it is not made while a page is pending.
  if (w->state != QY_HELP_CLOSING && system && GSYS_IsLowBatteryHaloxOff(system)) StartClose(w);
}

// Moves through fade in, input, closing and fade out, at most one state a call, and returns TRUE
// once the last wipe has finished.
BOOL StateStep(QYHelp *w) {
  switch (w->state) {
  case QY_HELP_FADE_IN:
    QJL_WipeSet(4, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 6, 1, w->heapId);
    w->state = QY_HELP_FADING_IN;
    break;
  case QY_HELP_FADING_IN:
    if (QJL_WipeIsFinished()) w->state = QY_HELP_INPUT;
    break;
  case QY_HELP_INPUT:
    // While a page is still printing or its button flashing, touches are ignored.
    if (!w->pagePending) HandleInput(w);
    break;
  case QY_HELP_CLOSING:
    // The fade out waits for the close button's flash. Without a button there is no flash to wait
    // for, so it starts at once.
    if (FlashEnded(w->closeButton) || !w->closeButton) {
      QJL_WipeSet(4, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, w->heapId);
      w->state = QY_HELP_FADING_OUT;
    }
    break;
  case QY_HELP_FADING_OUT:
    if (QJL_WipeIsFinished()) return TRUE;
    break;
  default: break;
  }
  return FALSE;
}

// The vblank task goes first, because its handler uses the actor system deleted below. After that
// users go before what they use: buttons before their shared resources, actors before their cells,
// characters and palette, windows before the allocator. Parts that were not created are passed
// over.
void Cleanup(QYHelp *w) {
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask), w->vblankTask = nullptr;
  if (w->nextButton) AppTaskMenuWin_Free(w->nextButton);
  if (w->previousButton) AppTaskMenuWin_Free(w->previousButton);
  if (w->closeButton) AppTaskMenuWin_Free(w->closeButton);
  if (w->taskMenuRes) AppTaskMenuRes_Free(w->taskMenuRes);
  if (w->printQueue) PrintQueue_Free(w->printQueue);
  if (w->bodyWindow) BmpWin_Free(w->bodyWindow);
  if (w->titleWindow) BmpWin_Free(w->titleWindow);
  if (w->messages) QJL_MsgDataFree(w->messages);
  if (w->font) QJL_FontFree(w->font);
  QJL_TextRndResetColorIndexLUT();
  for (ClActor *a : w->figures)
    if (a) ClActor_Delete(a);
  // Counts 1, then 0; the test comes before the decrement, so the unsigned index does not wrap
  // inside the loop.
  for (u32 f = 2; f-- > 0;) {
    if (w->figureCells[f] != 0xFFFFFFFF) ClActSys_FreeCellAnims(w->figureCells[f]);
    if (w->figureChars[f] != 0xFFFFFFFF) ClActSys_FreeChars(w->figureChars[f]);
  }
  if (w->figurePalettes != 0xFFFFFFFF) ClActSys_FreePltt(w->figurePalettes);
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit);
  ClActSys_Delete();
  for (u32 layer = LAYER_TEXT; layer <= LAYER_SCROLL; layer++) QJL_BGSysReleaseBG(layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

} // namespace

void QYHelp_DrawPage(QYHelp *w) {
  // This clears the bitmaps, not the tiles on screen, so the old page stays visible until Reveal
  // transfers the new one.
  if (w->titleWindow) QJL_BitmapFill(BmpWin_GetBitmap(w->titleWindow), 1);
  if (w->bodyWindow) QJL_BitmapFill(BmpWin_GetBitmap(w->bodyWindow), 0);
  if (w->messages) {
    // Page 3, for example, prints message 3 as its title and message 18 as its body.
    const struct {
      BmpWin *window;
      u32 msg;
      s32 x, y;
    } texts[2] = {{w->titleWindow, TITLE_FIRST + w->page, 40, 8}, {w->bodyWindow, BODY_FIRST + w->page, 0, 0}};
    for (const auto &t : texts) {
      if (!t.window) continue;
      QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(w->messages, t.msg);
      if (!s) continue;
      PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(t.window), t.x, t.y, s, w->font, COLOUR_TEXT);
      QJL_StrBufFree(s);
    }
  }
  // Set even when a text could not be loaded, so the figure and the buttons still change with the
  // page.
  w->pagePending = 1;
}

void QYHelp_ShowAnimation(QYHelp *w, u32 page) {
  if (page >= QY_HELP_PAGES) return;
  // The page gives a pose, and the pose an entry: 0x0103 would mean figure 1 with sequence 3.
  const u32 pose = qy_help_sPageAnimationIndex[page];
  // A pose number past the table shows no figure.
  const u16 entry = pose < QY_HELP_POSES ? qy_help_sPageAnimations[pose] : 0;
  // The value 2 matches neither figure in the loop below, so both are hidden.
  const u32 shown = pose < QY_HELP_POSES ? (entry & FIGURE_BIT ? 1u : 0u) : 2u;
  for (u32 f = 0; f < 2; f++) {
    if (!w->figures[f]) continue;
    if (f == shown) ClActor_SetSequence(w->figures[f], (u16)(entry & 0xFF));
    ClActor_SetVisible(w->figures[f], f == shown);
  }
}

// The state step comes first, so a page asked for in this update is queued before the print queue
// runs. The test for revealing comes after printing and flashing have moved on, and so sees their
// latest state.
BOOL QYHelp_Update(QYHelp *w) {
  const BOOL done = StateStep(w);
  PrintQueue_Main(w->printQueue);
  ClActSys_Draw();
  for (AppTaskMenuWin *b : {w->nextButton, w->previousButton, w->closeButton})
    if (b) AppTaskMenuWin_Update(b);
  // The first page is opened without a button press, so no flash would ever end; firstDraw stands
  // in for it until Reveal clears it.
  if (w->pagePending && PrintQueue_IsEmpty(w->printQueue) &&
      (FlashEnded(w->nextButton) || FlashEnded(w->previousButton) || w->firstDraw))
    Reveal(w);
  QJL_BGSysMoveBGReq(LAYER_SCROLL, MOVE_SUB_Y, 1);
  return done;
}

// Builds everything in the help's own child heap. The page is drawn last and is only queued here;
// QYHelp_Update prints and reveals it.
int QYHelp_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, QY_HELP_HEAP, QY_HELP_HEAP_SIZE);
  QYHelp *w = (QYHelp *)QJL_ProcInitSubsystem(proc, sizeof(QYHelp), QY_HELP_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = QY_HELP_HEAP;
  if (param) {
    w->param = (QYHelpParam *)param;
  } else {
    // Started without a caller: a player of the sex R chooses, and no game
    // system, so no low-battery test.
    w->param = (QYHelpParam *)QJL_HeapAlloc(QY_HELP_HEAP, sizeof(QYHelpParam), TRUE);
    w->param->player = PlayerInfo_Create(QY_HELP_HEAP);
    setTrainerGender(w->param->player, (GCTX_HIDGetHeldKeys() & KEY_R) ? 1 : 0);
    w->param->system = nullptr;
    // Tells QYHelp_Exit to free the player and the parameters; a caller's parameters are left
    // alone.
    w->ownParam = 1;
  }
  w->state = QY_HELP_FADE_IN;
  InitBGs(w);
  LoadGraphics(w);
  InitText(w);
  // Added after InitBGs, because the handler calls into the actor system created there.
  w->vblankTask = QJL_VBlankTCBAdd(VBlank, w, 8);
  w->page = 0;
  w->firstDraw = 1;
  QYHelp_DrawPage(w);
  QJL_NetSetIconScreen(0, QY_HELP_HEAP);
  return 1;
}

int QYHelp_Main(QJL_Proc *, int *, void *, void *work) {
  QYHelp *w = (QYHelp *)work;
  const BOOL done = QYHelp_Update(w);
  // Taken once only: a repeated StartClose would set the state back to closing on each call, and
  // the fade out could not finish.
  if (!w->netErrorSeen && QJL_NetErrCheck()) {
    w->netErrorSeen = 1;
    StartClose(w);
  }
  return done ? 1 : 0;
}

// The order matters: Cleanup and the parameter release read the work area, so it is given back
// after them, and the heap that holds it all is deleted last.
int QYHelp_Exit(QJL_Proc *proc, int *, void *, void *work) {
  QYHelp *w = (QYHelp *)work;
  Cleanup(w);
  if (w->ownParam) {
    // The player goes first, since its pointer is stored in the parameters freed next.
    QJL_HeapFree(w->param->player);
    QJL_HeapFree(w->param);
  }
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(QY_HELP_HEAP);
  return 1;
}

} // namespace QZ_NS
