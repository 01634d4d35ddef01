// The search screen's displays: VRAM, the eight frames and their pictures,
// the fades that leave the touch bar and the text lit, the sub screen's
// blend gradient, the sliding touch bar, the loading picture, and the
// conversions between criterion values and list positions.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/blink_pal_anm.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/voskzuv_search.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

QZ_MACHDATA static VoskzuvSearchVRAMConfig sVoskzuvSearchVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_main_sVoskzuvSearchVRAMConfig", sVoskzuvSearchVRAMConfig,
         "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static u16 sVoskzuvSearchTypeMsgs[VOSKZUV_SEARCH_TYPES];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_main_sVoskzuvSearchTypeMsgs", sVoskzuvSearchTypeMsgs, "u16")
QZ_MACHDATA static u8 sVoskzuvSearchShapeOrder[VOSKZUV_SEARCH_SHAPE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_main_sVoskzuvSearchShapeOrder", sVoskzuvSearchShapeOrder, "u8")

namespace {

enum : u32 {
  ARC_GRAPHICS = 157,
  ARC_FONT = 23,
  ARC_MSG = 2,
  MSG_BANK = 479,
  FONT_PALETTE = 5,
  BAR_PALETTE = 14,
  TEXT_PALETTE = 15,
  BAR_ROW = 21,
  BAR_ROWS = 3,
  BAR_HIDDEN_ROW = 27,
  // The slide is 48 lines, or 6 rows of 8, which is the distance between BAR_ROW 21 and
  // BAR_HIDDEN_ROW 27. Change these three together.
  SLIDE = 48,
  BG_SET_Y = 3,
  BG_ADD_Y = 4,
  LOADING_ROW = 17,
  LOADING_ROWS = 6,
  ACT_BACK = 2,
  ACT_CLOSE = 3,
  ACT_SHORTCUT = 4,
  ACT_LOADING = 8,
  FADE_SLOTS = 4,
};
constexpr HeapID kHeap = (HeapID)VOSKZUV_SEARCH_HEAP;

bool Registered(VoskzuvSearchWork *w) {
  return GameData_IsShortcutRegistered(w->param->gameData, VOSKZUV_SEARCH_SHORTCUT) != 0;
}

void VBlankTask(QJL_TCB *, void *arg) {
  auto *w = (VoskzuvSearchWork *)arg;
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  if (w->fade) PaletteFade_Transfer(w->fade);
  // A request is a single slot that lasts until the next VBlank: 1 shows the page's planes and 2
  // hides them. Later requests in the same frame replace earlier ones.
  if (w->bgRequest == 1 || w->bgRequest == 2) {
    const u32 on = w->bgRequest == 1;
    QJL_BGSysSetBGEnabledA(PLANE_BG1 | PLANE_BG3, on);
    QJL_BGSysSetBGEnabledB(PLANE_BG1, on);
  }
  w->bgRequest = 0;
}

// The list that goes on up the sub screen fades towards the top; the
// shape page's rows are 40 lines high, the others' 24.
void HBlankTask(QJL_TCB *, void *arg) {
  auto *w = (VoskzuvSearchWork *)arg;
  const s32 line = GX_GetVCount();
  u32 a, b;
  if (w->page == VOSKZUV_SEARCH_PAGE_SHAPE) {
    if (line < 32) a = 6, b = 10;
    else if (line < 72) a = 8, b = 8;
    else if (line < 112) a = 9, b = 7;
    else if (line < 152) a = 10, b = 6;
    else a = 11, b = 5;
  } else {
    if (line < 72) a = 4, b = 12;
    else if (line < 96) a = 6, b = 10;
    else if (line < 120) a = 8, b = 8;
    else if (line < 144) a = 9, b = 7;
    else if (line < 168) a = 10, b = 6;
    else a = 11, b = 5;
  }
  // Only the weights change here; the planes that blend are the ones chosen in
  // VoskzuvSearchMain_SetBlend.
  G2S_ChangeBlendAlpha(a, b);
}

// The move is relative to where the buttons are now, so they keep step with the bar only if each
// shift of the bar is matched by one call here.
void MoveBar(VoskzuvSearchWork *w, s32 dy) {
  for (u32 a : {(u32)ACT_BACK, (u32)ACT_CLOSE, (u32)ACT_SHORTCUT}) {
    s16 x, y;
    VoskzuvSearchObj_GetPos(w, a, &x, &y, 0);
    VoskzuvSearchObj_SetPos(w, a, x, (s16)(y + dy), 0);
  }
}

void LoadFrameScreen(QJL_ArcTool *arc, u32 member, u32 frame) {
  QJL_G2DIOLoadVSCRSync(arc, member, frame, 0, 0, 0, FALSE, kHeap);
}

void LoadPageScreen(u32 member, u32 frame) {
  // The archive is opened and closed for each page. If it can't be opened, the frame keeps the
  // screen it had.
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kHeap)) {
    LoadFrameScreen(arc, member, frame);
    QJL_ArcToolFree(arc);
  }
}

}  // namespace

// ---------------------------------------------------------------- tasks

void VoskzuvSearchMain_InitVBlank(VoskzuvSearchWork *work) { work->vblankTask = QJL_VBlankTCBAdd(VBlankTask, work, 0); }

void VoskzuvSearchMain_ExitVBlank(VoskzuvSearchWork *work) {
  if (work->vblankTask) QJL_TCBRemove(work->vblankTask);
  // Clearing the pointer lets the exit run twice, or without an init, and do nothing.
  work->vblankTask = nullptr;
}

void VoskzuvSearchMain_InitHBlank(VoskzuvSearchWork *work) { work->hblankTask = QJL_HBlankTCBAdd(HBlankTask, work, 0); }

void VoskzuvSearchMain_ExitHBlank(VoskzuvSearchWork *work) {
  if (work->hblankTask) QJL_TCBRemove(work->hblankTask);
  work->hblankTask = nullptr;
}

// ---------------------------------------------------------------- set-up

const VoskzuvSearchVRAMConfig *VoskzuvSearchMain_GetVRAMConfig(void) { return &sVoskzuvSearchVRAMConfig; }

void VoskzuvSearchMain_InitVRAM(void) { QJL_BGSysSetVRAMBanks(&sVoskzuvSearchVRAMConfig.banks); }

// The frame system has to exist before the screen settings and the frames that are built on it.
void VoskzuvSearchMain_InitBG(void) {
  QJL_BGSysCreate(kHeap);
  QJL_BGSysSetLCDConfig(&sVoskzuvSearchVRAMConfig.lcd);
  for (u32 f = 0; f < 8; f++) {
    if (!QJL_BGSysCreateBG(f, &sVoskzuvSearchVRAMConfig.frames[f], BG_MODE_TEXT)) continue;
    // The odd frames start out clear. The even ones get their contents in
    // VoskzuvSearchMain_LoadGraphics.
    if (f % 2 == 1) QJL_BGSysClearScr(f);
  }
  QJL_BGSysSetBGEnabledA(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, TRUE);
}

void VoskzuvSearchMain_LoadGraphics(void) {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kHeap)) {
    // Palette sizes and offsets are in bytes, 32 to a palette of 16 colours. These 192 bytes fill
    // palettes 0 to 5 and leave 14 and 15 free for the bar and the text.
    QJL_G2DIOLoadArcVCLR(arc, 75, G2DIO_PLTT_MAIN_BG, 0, 0, 192, kHeap);
    QJL_G2DIOLoadArcVCLR(arc, 76, G2DIO_PLTT_SUB_BG, 0, 0, 160, kHeap);
    QJL_BGSysLoadArcVCGRDynamic(arc, 83, 0, 0, FALSE, kHeap);
    for (u32 f : {1u, 3u, 5u}) QJL_BGSysLoadArcVCGRStatic(arc, 83, f, 0, 0, FALSE, kHeap);
    QJL_BGSysLoadArcVCGRStatic(arc, 81, 2, 0, 0, FALSE, kHeap);
    for (u32 f : {6u, 4u}) QJL_BGSysLoadArcVCGRStatic(arc, 82, f, 0, 0, FALSE, kHeap);
    LoadFrameScreen(arc, 97, 2);
    LoadFrameScreen(arc, 96, 4);
    LoadFrameScreen(arc, 98, 6);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), kHeap)) {
    // The place of the bar's characters in frame 0 is known only once they are loaded, so the
    // returned offset goes on to the screen load, whose entries must point at them.
    const u32 offset = QJL_BGSysLoadArcVCGRDynamic(ui, AppMenuCommon_GetBarBgCharFile(), 0, 0, FALSE, kHeap);
    QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_MAIN_BG, 0, BAR_PALETTE * 32, 32, kHeap);
    AppMenuCommon_LoadBarScreen(ui, 0, kHeap, offset, BAR_PALETTE);
    QJL_ArcToolFree(ui);
  }
  QJL_G2DIOLoadVCLR(ARC_FONT, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, TEXT_PALETTE * 32, 32, kHeap);
  // The text palette is loaded for both screens at the same slot, so text can use one palette
  // number on either.
  QJL_G2DIOLoadVCLR(ARC_FONT, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, TEXT_PALETTE * 32, 32, kHeap);
}

void VoskzuvSearchMain_InitMsg(VoskzuvSearchWork *work) {
  work->font = QJL_FontCreate(ARC_FONT, 0, FONT_STREAMED, FALSE, kHeap);
  work->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MSG, MSG_BANK, kHeap);
  work->wordSet = QJL_WordSetSystemCreateDefault(kHeap);
  work->strBuf = QJL_StrBufCreate(128, kHeap);
  work->printQueue = PrintQueue_CreateDefault(kHeap);
}

void VoskzuvSearchMain_ExitMsg(VoskzuvSearchWork *work) {
  // The parts are freed in the reverse of the order they were created in, starting with the print
  // queue. Each is tested for null, so a set-up that stopped half way can be undone too.
  if (work->printQueue) PrintQueue_Free(work->printQueue);
  if (work->strBuf) QJL_StrBufFree(work->strBuf);
  if (work->wordSet) QJL_WordSetSystemFree(work->wordSet);
  if (work->msg) QJL_MsgDataFree(work->msg);
  if (work->font) QJL_FontFree(work->font);
  work->printQueue = nullptr, work->strBuf = nullptr, work->wordSet = nullptr, work->msg = nullptr;
  work->font = nullptr;
}

// The cursor's look pulses between palettes 2 and 3 of the main page.
void VoskzuvSearchMain_InitBlinkAnm(VoskzuvSearchWork *work) {
  work->blink = BlinkPalAnm_Create(48, 16, 0, kHeap);
  if (!work->blink) return;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kHeap)) {
    // Positions count colours, 16 to a palette: 32 is the start of palette 2 and 48 the start of
    // palette 3, which is also where the animation writes.
    BlinkPalAnm_SetPalBufferArcTool(work->blink, arc, 75, 32, 48);
    QJL_ArcToolFree(arc);
  }
}

void VoskzuvSearchMain_ExitBlinkAnm(VoskzuvSearchWork *work) {
  if (work->blink) BlinkPalAnm_Free(work->blink);
  work->blink = nullptr;
}

// From here on the bar is drawn by the frame's piece alone.
void VoskzuvSearchMain_InitBGWinFrame(VoskzuvSearchWork *work) {
  work->barFrame = BGWinFrame_Create(0, 1, kHeap);
  if (!work->barFrame) return;
  BGWinFrame_InitFrame(work->barFrame, 0, 0, 32, BAR_ROWS);
  // The bar begins 21 * 32 = 672 entries into frame 0's screen. The frame must be given these rows
  // before the fill below clears them, and after VoskzuvSearchMain_LoadGraphics has drawn them.
  if (const u16 *screen = QJL_BGSysIsScrHeapExists(0)) BGWinFrame_SetScreen(work->barFrame, 0, screen + BAR_ROW * 32);
  QJL_BGSysFillScrArea(0, 0, 0, BAR_ROW, 32, BAR_ROWS, 0);
  QJL_BGSysQueueScrLoad(0);
}

void VoskzuvSearchMain_ExitBGWinFrame(VoskzuvSearchWork *work) {
  if (work->barFrame) BGWinFrame_Delete(work->barFrame);
  work->barFrame = nullptr;
}

// The bar starts out hidden: the two scrolled frames, the bar piece and the buttons are all put 48
// lines away from their resting place. A slide with a negative speed brings them back. The buttons
// are moved by an amount, not to a place, so a second call would push them a further 48 lines.
void VoskzuvSearchMain_InitFramePos(VoskzuvSearchWork *work) {
  QJL_BGSysMoveBGReq(4, BG_SET_Y, SLIDE);
  QJL_BGSysMoveBGReq(7, BG_SET_Y, SLIDE);
  if (work->barFrame) BGWinFrame_Put(work->barFrame, 0, 0, BAR_HIDDEN_ROW);
  MoveBar(work, SLIDE);
}

void VoskzuvSearchMain_InitPaletteFade(VoskzuvSearchWork *work) {
  work->fade = PaletteFade_Create(kHeap);
  if (!work->fade) return;
  for (u32 s = 0; s < FADE_SLOTS; s++) {
    PaletteFade_AllocBuffer(work->fade, s, 512, kHeap);
    // The fade works from colours copied out of VRAM, so the palettes must be loaded before this.
    // 512 bytes are 256 colours, or 16 palettes, for each slot.
    PaletteFade_LoadFromVRAM(work->fade, s, 0, 512);
  }
  // Start and end are the same level, so the screen is held at 16 until a real fade is started.
  VoskzuvSearchMain_StartFade(work, 16, 16);
}

void VoskzuvSearchMain_ExitPaletteFade(VoskzuvSearchWork *work) {
  if (!work->fade) return;
  // The buffers hang on the fade object, so they have to go before it does.
  for (u32 s = 0; s < FADE_SLOTS; s++) PaletteFade_FreeBuffer(work->fade, s);
  PaletteFade_Free(work->fade);
  work->fade = nullptr;
}

// The first six rows of the picture; a shorter screen leaves the rest clear.
void VoskzuvSearchMain_LoadLoadingScreen(VoskzuvSearchWork *work) {
  // The picture is cleared first, so a missing archive or file leaves it blank and not undefined.
  std::memset(work->loadingScreen, 0, sizeof work->loadingScreen);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kHeap);
  if (!arc) return;
  void *data = nullptr;
  // The data pointer leads into the file's buffer, so the size and the entries are copied out
  // before the file is freed.
  if (void *file = QJL_G2DIOReadVSCRArc(arc, 93, FALSE, &data, kHeap)) {
    if (data) {
      u32 size;
      std::memcpy(&size, (const u8 *)data + G2DIO_SCREEN_SIZE_AT, 4);
      // The copy stops at the smaller of the two sizes: a longer screen is cut off and can't run
      // past the array.
      const u32 bytes = size < sizeof work->loadingScreen ? size : (u32)sizeof work->loadingScreen;
      std::memcpy(work->loadingScreen, (const u8 *)data + G2DIO_SCREEN_ENTRIES_AT, bytes);
    }
    QJL_HeapFree(file);
  }
  QJL_ArcToolFree(arc);
}

// The picture lives inside the work itself, so there is nothing to release.
void VoskzuvSearchMain_FreeLoadingScreen(VoskzuvSearchWork *) {}

// The sub screen's marks and icons have window twins: layer 1 is cut out
// under them.
void VoskzuvSearchMain_InitWindow(void) {
  // The two plane sets differ in BG1 alone: it is left out inside the object window and shown
  // outside it. Both are set before the window is turned on.
  G2S_SetWndOBJInsidePlane(PLANE_BG0 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  G2S_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  GXS_SetVisibleWnd(4);
}

void VoskzuvSearchMain_ExitWindow(void) { GXS_SetVisibleWnd(0); }

void VoskzuvSearchMain_ExitBG(void) {
  // The planes are switched off before their frames are released, so the display isn't reading
  // memory that is being given back.
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  for (u32 f = 0; f < 8; f++)
    if (QJL_BGSysIsScrHeapExists(f)) QJL_BGSysReleaseBG(f);
  QJL_BGSysFree();
}

// ---------------------------------------------------------------- display control

// The touch bar, its buttons and the text palettes never darken.
void VoskzuvSearchMain_StartFade(VoskzuvSearchWork *work, u8 from, u8 to) {
  if (!work->fade) return;
  // Bit n stands for palette n, and a cleared bit keeps that palette out of the fade. 0xBFFF
  // spares 14, the bar's; 0x7FEF spares 4 and 15; 0xFE1F spares 5 to 8. A palette moved to another
  // slot needs its bit moved as well.
  static constexpr u16 kMasks[FADE_SLOTS] = {0xBFFF, 0x7FEF, 0xFE1F, 0xBFFF};
  for (u32 s = 0; s < FADE_SLOTS; s++)
    PaletteFade_StartFade(work->fade, 1u << s, kMasks[s], -14, from, to, 0, QJL_VBlankGetTCBMgr());
}

void VoskzuvSearchMain_SetBlend(u32 on) {
  if (on == 1) {
    G2_SetBlendAlpha(PLANE_BG3, PLANE_BG2, 16, 6);
    // The weights 6 and 10 are just a start: while the HBlank task runs it sets new ones down the
    // screen. Turning the blend off below touches the sub screen only.
    G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG1 | PLANE_BG2, 6, 10);
  } else {
    G2S_BlendNone();
  }
}

// A lower number is nearer the front, so frame 1 covers the bar's frame 0 here.
// VoskzuvSearchMain_SetListBGPriority swaps the two.
void VoskzuvSearchMain_SetMainBGPriority(void) {
  QJL_BGSysSetBGPriority(0, 1);
  QJL_BGSysSetBGPriority(1, 0);
}

void VoskzuvSearchMain_SetListBGPriority(void) {
  QJL_BGSysSetBGPriority(0, 0);
  QJL_BGSysSetBGPriority(1, 1);
}

// The main page also fills frame 0; the other pages replace only frame 3.
void VoskzuvSearchMain_LoadMainScreen(void) {
  LoadPageScreen(95, 0);
  LoadPageScreen(94, 3);
}
void VoskzuvSearchMain_LoadOrderScreen(void) { LoadPageScreen(91, 3); }
void VoskzuvSearchMain_LoadInitialScreen(void) { LoadPageScreen(90, 3); }
void VoskzuvSearchMain_LoadTypeScreen(void) { LoadPageScreen(92, 3); }
void VoskzuvSearchMain_LoadColorScreen(void) { LoadPageScreen(88, 3); }
void VoskzuvSearchMain_LoadShapeScreen(void) { LoadPageScreen(89, 3); }

// The buttons go grey and drop behind the picture while the search runs.
void VoskzuvSearchMain_ShowLoading(VoskzuvSearchWork *work) {
  // The picture takes rows 17 to 22 and so overlaps the bar, which begins at row 21. That is why
  // the buttons get priority 1 below: at 0 they would be drawn over it.
  QJL_BGSysLoadScrAreaAll(1, work->loadingScreen, 0, LOADING_ROW, 32, LOADING_ROWS);
  QJL_BGSysQueueScrLoad(1);
  VoskzuvSearchObj_SetAnm(work, ACT_BACK, 15);
  VoskzuvSearchObj_SetAnm(work, ACT_CLOSE, 14);
  // The shortcut button has a grey look for each state, so it still shows whether the search is
  // registered. VoskzuvSearchMain_HideLoading chooses between the two lit looks in the same way.
  VoskzuvSearchObj_SetAnm(work, ACT_SHORTCUT, Registered(work) ? 22 : 21);
  for (u32 a : {(u32)ACT_BACK, (u32)ACT_CLOSE, (u32)ACT_SHORTCUT}) VoskzuvSearchObj_SetBGPriority(work, a, 1);
}

void VoskzuvSearchMain_HideLoading(VoskzuvSearchWork *work) {
  VoskzuvSearchObj_SetVisible(work, ACT_LOADING, FALSE);
  // The same rows that VoskzuvSearchMain_ShowLoading filled are cleared, so a change to the
  // picture's place or height must reach both.
  QJL_BGSysFillScrArea(1, 0, 0, LOADING_ROW, 32, LOADING_ROWS, 0);
  QJL_BGSysQueueScrLoad(1);
  VoskzuvSearchObj_SetAnm(work, ACT_BACK, 1);
  VoskzuvSearchObj_SetAnm(work, ACT_CLOSE, 0);
  VoskzuvSearchObj_SetAnm(work, ACT_SHORTCUT, Registered(work) ? 7 : 6);
  for (u32 a : {(u32)ACT_BACK, (u32)ACT_CLOSE, (u32)ACT_SHORTCUT}) VoskzuvSearchObj_SetBGPriority(work, a, 0);
  VoskzuvSearchBmp_PutStart(work);
}

void VoskzuvSearchMain_RequestBGOn(VoskzuvSearchWork *work) { work->bgRequest = 1; }

// The planes go dark at the next VBlank, not at once. The caller draws the new page and then calls
// VoskzuvSearchMain_RequestBGOn; a request made before that VBlank replaces this one and the
// planes are never hidden.
void VoskzuvSearchMain_ClearPage(VoskzuvSearchWork *work) {
  work->bgRequest = 2;
  for (u32 f : {1u, 3u, 5u}) QJL_BGSysClearScr(f);
  // Only rows 0 to 20 are cleared, which leaves the bar's rows in frame 0 alone.
  QJL_BGSysFillScrArea(0, 0, 0, 0, 32, BAR_ROW, 0);
  QJL_BGSysQueueScrLoad(0);
  // The list frames go back to scroll 0, so the next page doesn't open at the last one's position.
  QJL_BGSysMoveBGReq(1, BG_SET_Y, 0);
  QJL_BGSysMoveBGReq(5, BG_SET_Y, 0);
}

// This only sets the slide up; VoskzuvSearchMain_UpdateFrameMove has to be called each frame to
// carry it out. A negative speed moves the bar up and a positive one moves it down.
void VoskzuvSearchMain_StartFrameMove(VoskzuvSearchWork *work, s16 speed) {
  work->frameMoveLeft = SLIDE;
  work->frameMoveSpeed = speed;
  const s32 step = speed < 0 ? -speed : speed;
  // The bar moves by whole rows. At a speed of 8 it gets 48 / 8 = 6 moves of one row, the same 48
  // lines the buttons travel; another speed changes the number of moves but not their size. The
  // test also keeps a speed of 0 out of the division.
  if (work->barFrame && step > 0)
    BGWinFrame_StartMove(work->barFrame, 0, 0, (s8)(speed < 0 ? -1 : 1), (u8)(SLIDE / step));
}

// The call that makes the last move still returns TRUE, and the next returns FALSE: a speed of 8
// gives six TRUE calls. The full speed is applied each time, so it should divide 48; a speed of 10
// would take five calls and travel 50 lines.
BOOL VoskzuvSearchMain_UpdateFrameMove(VoskzuvSearchWork *work) {
  if (work->frameMoveLeft == 0) return FALSE;
  const s16 speed = work->frameMoveSpeed;
  const u16 step = (u16)(speed < 0 ? -speed : speed);
  if (work->barFrame) BGWinFrame_UpdateMoves(work->barFrame);
  QJL_BGSysMoveBGReq(4, BG_ADD_Y, speed);
  QJL_BGSysMoveBGReq(7, BG_ADD_Y, speed);
  MoveBar(work, speed);
  // A speed of 0 would never end: the slide ends at once.
  work->frameMoveLeft = step == 0 || step >= work->frameMoveLeft ? 0 : (u16)(work->frameMoveLeft - step);
  return TRUE;
}

// ---------------------------------------------------------------- conversions

u32 VoskzuvSearchMain_ListPosToType(VoskzuvSearchWork *, u32 pos) { return pos; }
// Rows and types share the same numbers, so both directions pass the value through. A list in
// another order would need both changed, since VoskzuvSearchMain_GetTypeMsg finds its message by
// way of the row.
u32 VoskzuvSearchMain_TypeToListPos(VoskzuvSearchWork *, u32 type) { return type; }

// A position past the table has no message.
u32 VoskzuvSearchMain_GetListPosTypeMsg(VoskzuvSearchWork *, u32 pos) {
  return pos < VOSKZUV_SEARCH_TYPES ? sVoskzuvSearchTypeMsgs[pos] : 0;
}
u32 VoskzuvSearchMain_GetTypeMsg(VoskzuvSearchWork *work, u32 type) {
  return VoskzuvSearchMain_GetListPosTypeMsg(work, VoskzuvSearchMain_TypeToListPos(work, type));
}

// A shape that is in no row reads as none chosen.
void VoskzuvSearchMain_ShapeToListPos(VoskzuvSearchWork *work) {
  // The criterion is rewritten in place: if row 3 of the table holds shape 9, a 9 becomes 3. From
  // then on the field holds a row, so a second call would take that row for a shape.
  u8 &shape = work->param->criteria->shape;
  if (shape == VOSKZUV_SEARCH_NOT_SET) return;
  for (u32 p = 0; p < VOSKZUV_SEARCH_SHAPE_ROWS; p++)
    if (sVoskzuvSearchShapeOrder[p] == shape) {
      shape = (u8)p;
      return;
    }
  shape = VOSKZUV_SEARCH_NOT_SET;
}

// This undoes VoskzuvSearchMain_ShapeToListPos and must run before a search reads the criteria,
// because the engine compares the field with shape values and not with rows.
void VoskzuvSearchMain_ListPosToShape(VoskzuvSearchWork *work) {
  u8 &shape = work->param->criteria->shape;
  if (shape == VOSKZUV_SEARCH_NOT_SET) return;
  // A row past the table becomes no choice, so the table is never read beyond its end.
  shape = shape < VOSKZUV_SEARCH_SHAPE_ROWS ? sVoskzuvSearchShapeOrder[shape] : (u8)VOSKZUV_SEARCH_NOT_SET;
}

}  // namespace QZ_NS
