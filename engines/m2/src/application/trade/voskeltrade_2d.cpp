// The trade screens' display set-up: VRAM banks, display modes, the cell-actor
// system, the background layers of both screens, the panels drawn on them,
// the darkening of palettes behind menus, deferred layer masks, and the 3D
// system with its camera and render state.
#include <cstdint>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/win_frame.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"

namespace QZ_NS {

namespace {
// Layers 0 to 3 belong to the main screen and 4 to 7 to the sub screen. The M_ values are member
// numbers inside the ARC_TRADE archive; the summary archives are addressed by plain numbers in
// Vosktrade2D_SetupSummaryBgs.
enum : u32 {
  MAIN_LAYERS_FIRST = 1,
  LAYERS = 7,  // templates for layers 1 to 7
  SUB_PANEL = 5,
  SUB_LETTERS = 6,
  // An angle index with 65536 steps to a full turn, so 0xE38 (3640) is about 20 degrees. The
  // camera takes its sine and cosine.
  FOV_INDEX = 0xE38,
  // Fixed point with 12 fraction bits: 0x1555 / 0x1000 is about 1.333, the 4:3 shape of the
  // screen. In the same way the near plane is at 1.0 and the far plane at 1024.0.
  ASPECT = 0x1555,
  NEAR_CLIP = 0x1000,
  FAR_CLIP = 0x400000,
  LIGHTS = 4,
  FRAME_PALETTE = 15,
  ARC_FONT = 23,
  ARC_TRADE = 103,
  ARC_SUMMARY_A = 104,
  ARC_SUMMARY_B = 105,
  WINDOW_PALETTE_MEMBER = 5,
  UI_WINDOW_PATCH_MEMBER = 31,
  PALETTE_PATCH_AT = 28,
  PALETTE_PATCH_BYTES = 4,
  PALETTE_BYTES = 32,
  PALETTE_MEMORY = 512,
  MAIN_SCENE = 1,
  MAIN_BG = 2,
  MAIN_CARDS = 3,
  SUB_BACK = 4,
  SUB_STRIP = 7,
  M_BG_PALETTE = 9,
  M_BG_CHARS = 10,
  M_BG_SCREEN = 11,
  M_BG_SCREEN_NEGO = 4,
  M_SUB_SCREEN = 12,
  M_PANEL_CHARS = 13,
  M_LETTER_SCREEN = 16,
  M_SUMMARY_MAIN = 29,
  M_VREN_LEFT = 5,
  M_VREN_RIGHT = 6,
  M_NEGO_BACK = 7,
  M_NEGO_STRIP = 8,
  SCROLL_X = 0,
  LETTERS = 26,
  LETTER_WINDOW_FIRST = 38,
  LETTER_MESSAGE_FIRST = 53,
  LETTER_PALETTE = 14,
  SCRIPT_ACTOR = 7,
  OFFER_WINDOWS = 8,
  FADE_LEVEL = 6,
  PLANE_TASK_PRIORITY = 10,
  // Bit n selects palette n, so 0xFFFE covers palettes 1 to 15 and leaves palette 0 alone.
  SUB_OBJ_ALL = 0xFFFE,
};
} // namespace

// In pixels: 128 is half the screen's width, and steps of 4 cover it in 32 calls.
constexpr s32 SLIDE_END = 128, SLIDE_STEP = 4;

// The cell-actor system is always created with this same bank layout, so the two must stay in
// agreement.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sVRAMConfig", sVRAMConfig, "s32")
QZ_MACHDATA static ClActSysSetup sClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sClActSetup", sClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static ClActSysSetup sDemoClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sDemoClActSetup", sDemoClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfigs[2] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sLCDConfigs", sLCDConfigs, "s32")
// Layer templates of layers 1 to 7.
QZ_MACHDATA static QJL_BGSysHeader sBgTemplates[LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sBgTemplates", sBgTemplates, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_G3DLightData sLights[LIGHTS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sLights", sLights, "s16*3,u16")
QZ_MACHDATA static VEC_Vec sCameraPos = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sCameraPos", sCameraPos, "s32")
QZ_MACHDATA static VEC_Vec sCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sCameraTarget", sCameraTarget, "s32")
QZ_MACHDATA static VEC_Vec sCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sCameraUp", sCameraUp, "s32")
// Tile position of each letter window on the letter layer.
struct InitialWindowPos {
  // Counted in tiles and cut to 8 bits when the window is created, so values must stay below 256.
  u32 x, y;
};
QZ_MACHDATA static InitialWindowPos voskeltrade_2d_sInitialWindowPos[LETTERS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sInitialWindowPos", voskeltrade_2d_sInitialWindowPos, "u32")
// Background screen members of summary page 0 and 1.
QZ_MACHDATA static u32 sSummaryPageScreens[2] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sSummaryPageScreens", sSummaryPageScreens, "u32")

static void CreateLayer(u32 layer) { QJL_BGSysCreateBG(layer, &sBgTemplates[layer - MAIN_LAYERS_FIRST], 0); }

// Cleared first character, screen filled with tile 0 and transferred.
static void ClearedLayer(u32 layer, BOOL clearChar, BOOL transfer) {
  // The layer must exist before its characters and screen can be filled. Without the transfer the
  // cleared screen stays in the layer's buffer until a later load sends it.
  CreateLayer(layer);
  if (clearChar) QJL_BGSysFillChar(layer, 0, 1, 0);
  QJL_BGSysFillScr(layer, 0);
  if (transfer) QJL_BGSysLoadScr(layer);
}

// A character area packs its offset in the low 16 bits and its size in the high 16. For example,
// 0x08000020 means offset 0x20 and size 0x800.
static u32 CharOffset(u32 area) { return area & 0xFFFF; }

// Just the lowest bit counts, so the index can't leave the two-entry table. Config 1 is the one
// used with the extended layer of the summary screens.
void Vosktrade2D_SetDisplayConfig(VoskelTradeWork *, u32 config) { QJL_BGSysSetLCDConfig(&sLCDConfigs[config & 1]); }

void Vosktrade2D_InitDisplayAndClact(VoskelTradeWork *w) {
  // The banks are assigned before the cell-actor system is created from the same layout. Both
  // screens then stay dark, with no layer enabled, until a caller turns layers on.
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  ClActSys_Create(&sClActSetup, &sVRAMConfig, w->heapId);
  Vosktrade2D_SetDisplayConfig(w, 0);
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
}

// This and the next method differ only in the setup table. The one below uses the same table as
// Vosktrade2D_InitDisplayAndClact, so it brings back the normal trade set-up.
void Vosktrade2D_InitClactSystemMain(VoskelTradeWork *w) { ClActSys_Create(&sDemoClActSetup, &sVRAMConfig, w->heapId); }
void Vosktrade2D_InitClactSystemSub(VoskelTradeWork *w) { ClActSys_Create(&sClActSetup, &sVRAMConfig, w->heapId); }

void Vosktrade2D_SetupMainBgs(VoskelTradeWork *) {
  ClearedLayer(3, TRUE, TRUE);
  ClearedLayer(2, TRUE, TRUE);
  ClearedLayer(1, FALSE, TRUE);
  // Layer 0 has no template because it shows the 3D picture. It gets priority 0, the front, until
  // Vosktrade2D_Setup3DRenderState or a later call changes it.
  QJL_BGSysSet3DBGPriority(0);
  QJL_BGSysSetBGPriority(0, 0);
  QJL_BGSysSetBGEnabled(0, TRUE);
}

void Vosktrade2D_SetupSubBgs(VoskelTradeWork *w) {
  // Layer 4 is neither given a blank character nor transferred here; its screen comes later from
  // the archive.
  ClearedLayer(4, FALSE, FALSE);
  ClearedLayer(SUB_PANEL, TRUE, TRUE);
  ClearedLayer(7, FALSE, TRUE);
  ClearedLayer(SUB_LETTERS, TRUE, TRUE);
  // Tells Vosktrade2D_ExitSubBgs that there is something to release.
  w->subBgsReady = 1;
}

void Vosktrade2D_ExitSubBgs(VoskelTradeWork *w) {
  // Makes a second call, or one without a set-up before it, do nothing.
  if (!w->subBgsReady) return;
  // Layers 5 and 6 are the two that were given a blank character at set-up. It is returned before
  // the layers themselves are released.
  QJL_BGSysFreeFilledChar(SUB_PANEL, 1, 0);
  QJL_BGSysFreeFilledChar(SUB_LETTERS, 1, 0);
  for (u32 layer = 4; layer <= 7; layer++) QJL_BGSysReleaseBG(layer);
  w->subBgsReady = 0;
}

// Semi-transparent icons show at half strength over the sub screen's layers.
void Vosktrade2D_SetupSubBlend(VoskelTradeWork *) {
  // With no layer as first target, only objects drawn in semi-transparent mode blend. The weights
  // are sixteenths: 8 + 8 = 16 keeps the overall brightness.
  G2S_SetBlendAlpha(0, PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, 8, 8);
}

// The message-box frame at the free end of the message layer's characters.
void Vosktrade2D_CreateFontResource(VoskelTradeWork *w) {
  // A non-zero value also tells Vosktrade2D_SetupCursorBg that the frame is already loaded.
  w->frameCharArea = LoadCursorImageEndOfHeap(SUB_LETTERS, FRAME_PALETTE, 0, w->heapId);
}

void Vosktrade2D_Setup3DRenderState(void) {
  // Handed to QJL_G3DSysCreate as the set-up callback, so it takes no work pointer and uses
  // nothing but constants and the light table.
  QJL_BGSysSetBGEnabled(0, TRUE);
  G3X_SetShading(1);
  G3X_AntiAlias(TRUE);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(TRUE, 0, 0, 0);
  // Clear alpha 0 leaves the empty parts of the 3D picture transparent, so the backgrounds behind
  // it show through. The depth is the farthest value.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
  for (u32 i = 0; i < LIGHTS; i++) QJL_G3DSysLightSet((u8)i, &sLights[i]);
  // Moves the 3D layer behind priorities 0 and 1. Vosktrade2D_SetupMainBgs sets the same layer to
  // 0, so whichever of the two runs last decides.
  QJL_BGSysSetBGPriority(0, 2);
}

void Vosktrade2D_InitG3DSystem(VoskelTradeWork *w) {
  QJL_G3DSysCreate(0, 1, 0, 1, 0, (u16)(w->heapId | HEAPID_TAIL), Vosktrade2D_Setup3DRenderState);
  w->camera = QJL_G3DCameraCreate(0, FX_SinIdx(FOV_INDEX), FX_CosIdx(FOV_INDEX), ASPECT, 0, NEAR_CLIP, FAR_CLIP, 0,
                                  &sCameraPos, &sCameraUp, &sCameraTarget, w->heapId);
  // Without a camera the rest of the system is still set up, so other users of w->camera must test
  // it as well.
  if (w->camera) QJL_G3DCameraFlush(w->camera);
  G3X_EdgeMarking(FALSE);
  QJL_G3DSysSetSwapBufferParams(0, 0);
}

// ---------------------------------------------------------------- the demos' lower screen

void Vosktrade2D_SetupSummaryBgs(VoskelTradeWork *w, u32 variant) {
  // The summary screens use layers 6 and 7, which Vosktrade2D_SetupSubBgs also creates, so the two
  // sets can't be up together. The display config is switched first because layer 7 is created in
  // extended mode below.
  Vosktrade2D_SetDisplayConfig(w, 1);
  w->demoBgsReady = 1;
  ClearedLayer(SUB_LETTERS, TRUE, TRUE);
  QJL_BGSysCreateBG(SUB_STRIP, &sBgTemplates[SUB_STRIP - MAIN_LAYERS_FIRST], BG_MODE_EXTENDED);
  const bool first = variant == 0;
  // Variant 0 reads members 4, 5 and 6 of the first archive; any other value reads members 0, 1
  // and 2 of the second. If the archive can't be opened the layers exist but stay without a
  // picture, and the exit method still releases them.
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(first ? ARC_SUMMARY_A : ARC_SUMMARY_B, w->heapId)) {
    // Extended palettes take 0x2000 bytes per background, so 0x6000 is the slot of the fourth sub
    // background, layer 7.
    QJL_G2DIOLoadArcVCLR(arc, first ? 5 : 1, G2DIO_PLTT_SUB_BG_EXT, 0, 0x6000, 0, w->heapId);
    QJL_BGSysLoadArcVCGRStatic(arc, first ? 4 : 0, SUB_STRIP, 0, 0, FALSE, w->heapId);
    QJL_G2DIOLoadVSCRSync(arc, first ? 6 : 2, SUB_STRIP, 0, 0, 0, FALSE, w->heapId);
    QJL_ArcToolFree(arc);
  }
  QJL_BGSysMoveBG(SUB_STRIP, SCROLL_X, 0);
}

void Vosktrade2D_ExitSummaryBgs(VoskelTradeWork *w) {
  // The flag is set by the set-up, so an exit without one, or a second exit, has no effect.
  if (!w->demoBgsReady) return;
  QJL_BGSysFreeFilledChar(SUB_LETTERS, 1, 0);
  QJL_BGSysReleaseBG(SUB_LETTERS);
  QJL_BGSysReleaseBG(SUB_STRIP);
  w->demoBgsReady = 0;
}

// ---------------------------------------------------------------- backgrounds of the trade screens

static void TradeScreen(VoskelTradeWork *w, u32 member, u32 layer, u32 charArea) {
  // Opens and closes the archive for this one screen. If that fails the layer keeps what it had.
  // The characters must have been loaded before, since their offset is passed on.
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TRADE, w->heapId)) {
    QJL_G2DIOLoadVSCRSync(arc, member, layer, 0, CharOffset(charArea), 0, FALSE, w->heapId);
    QJL_ArcToolFree(arc);
  }
}

void Vosktrade2D_LoadBackgroundGfx(VoskelTradeWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TRADE, w->heapId);
  if (!arc) return;
  QJL_G2DIOLoadArcVCLRDefault(arc, M_BG_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 0, w->heapId);
  // A second load reuses the area the first allocated.
  if (w->mainBgCharArea == 0)
    w->mainBgCharArea = QJL_BGSysLoadArcVCGRDynamic(arc, M_BG_CHARS, MAIN_BG, 0, FALSE, w->heapId);
  else
    QJL_BGSysLoadArcVCGRStatic(arc, M_BG_CHARS, MAIN_BG, CharOffset(w->mainBgCharArea), 0, FALSE, w->heapId);
  // Both screens draw on the same characters, so they are loaded once above and just the
  // arrangement differs.
  const u32 screen = VoskelTrade_IsNegoType(w) ? M_BG_SCREEN_NEGO : M_BG_SCREEN;
  QJL_G2DIOLoadVSCRSync(arc, screen, MAIN_BG, 0, CharOffset(w->mainBgCharArea), 0, FALSE, w->heapId);
  QJL_ArcToolFree(arc);
}

// Releases the background's characters, not a palette. Setting the area to 0 makes the next
// Vosktrade2D_LoadBackgroundGfx allocate a new one instead of writing into memory that was given
// back.
void Vosktrade2D_FreeBackgroundPalette(VoskelTradeWork *w) {
  if (w->mainBgCharArea) QJL_BGSysFreeCharMemory(MAIN_BG, CharOffset(w->mainBgCharArea), w->mainBgCharArea >> 16);
  w->mainBgCharArea = 0;
}

// Replaces the arrangement on layer 2 and loads no colours. It needs the character area from
// Vosktrade2D_LoadBackgroundGfx.
void Vosktrade2D_LoadMainPalette(VoskelTradeWork *w) { TradeScreen(w, M_SUMMARY_MAIN, MAIN_BG, w->mainBgCharArea); }

// Needs subPanelCharArea to be set already, since it loads a screen without characters.
void Vosktrade2D_LoadSubBackgroundGfx(VoskelTradeWork *w) { TradeScreen(w, M_SUB_SCREEN, SUB_BACK, w->subPanelCharArea); }

void Vosktrade2D_LoadSummaryBackground(VoskelTradeWork *w, u32 side, u32 page) {
  // Pages 0 and 1 each have a screen; higher numbers wrap by their lowest bit.
  TradeScreen(w, sSummaryPageScreens[page & 1], SUB_BACK, w->subPanelCharArea);
  // Side 1 scrolls the picture by 128 pixels, half a screen, which brings the panel to the other
  // half.
  QJL_BGSysMoveBG(SUB_BACK, SCROLL_X, side ? 128 : 0);
  if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, FALSE);
  QJL_BGSysSetBGEnabled(SUB_BACK, TRUE);
}

void Vosktrade2D_ClearSummaryBackground(VoskelTradeWork *w) {
  // The layer is turned off before the scroll and screen change, so the reset is not seen. The
  // scroll bar hidden by Vosktrade2D_LoadSummaryBackground is not shown again here.
  QJL_BGSysSetBGEnabled(SUB_BACK, FALSE);
  QJL_BGSysMoveBG(SUB_BACK, SCROLL_X, 0);
  Vosktrade2D_SetupSubBlend(w);
  QJL_BGSysClearScr(SUB_BACK);
  QJL_BGSysQueueScrLoad(SUB_BACK);
}

void Vosktrade2D_NoOp(VoskelTradeWork *) {}

// The half of the scene layer behind one side's creature.
void Vosktrade2D_LoadVrenPalette(VoskelTradeWork *w, BOOL right, PartyVsk *) {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TRADE, w->heapId)) {
    void *entries = nullptr;
    // The file is read into memory rather than straight to the layer, because its entries have to
    // be changed first.
    void *file = QJL_G2DIOReadVSCRArc(arc, right ? M_VREN_RIGHT : M_VREN_LEFT, FALSE, &entries, w->heapId);
    if (file && entries) {
      u8 *d = (u8 *)entries;
      u32 size = 0;
      std::memcpy(&size, d + G2DIO_SCREEN_SIZE_AT, 4);
      // The size is in bytes and an entry takes two. The count is held to 32 * 24 = 768, one full
      // screen.
      const u32 count = size / 2 < 32 * 24 ? size / 2 : 32 * 24;
      u16 *e = (u16 *)(d + G2DIO_SCREEN_ENTRIES_AT);
      // The stored tile numbers start at 0, so each entry is moved on to where the background's
      // characters were allocated. The sum must fit in the 10 bits of the tile number, or it would
      // spill into the flip and palette bits.
      for (u32 i = 0; i < count; i++) e[i] = (u16)(e[i] + CharOffset(w->mainBgCharArea));
      // A half-screen member is 16 tiles wide; only the rows it holds are written.
      const u32 across = count >= 32 * 24 ? 32 : 16, rows = count / across < 24 ? count / across : 24;
      // A half-screen member of 384 entries gives 16 across and 24 rows. The left side is written
      // from column 0 and the right from column 16, so loading one side leaves the other in place.
      if (rows) QJL_BGSysLoadScrArea(MAIN_SCENE, right ? 16 : 0, 0, 16, (u8)rows, e, 0, 0, (u8)across, (u8)rows);
    }
    QJL_HeapFree(file);
    QJL_ArcToolFree(arc);
  }
  // Sets the depth order even if the archive did not open: the 3D picture in front, then the scene
  // layer, then layer 3, with the background last.
  QJL_BGSysSetBGPriority(3, 2);
  QJL_BGSysSetBGPriority(MAIN_BG, 3);
  QJL_BGSysSetBGPriority(MAIN_SCENE, 1);
  QJL_BGSysSetBGPriority(0, 0);
  QJL_BGSysQueueScrLoad(MAIN_SCENE);
}

void Vosktrade2D_UploadWindowPalette(VoskelTradeWork *w, u32 palette, u32 type) {
  // Loads a whole 32-byte palette, then writes 4 bytes over its end, which are colours 14 and 15.
  // For palette 2 the first load goes to byte 64 and the patch to byte 92. The patch must come
  // second or it would be overwritten.
  QJL_G2DIOLoadVCLR(ARC_FONT, WINDOW_PALETTE_MEMBER, type, 0, palette * PALETTE_BYTES, PALETTE_BYTES, w->heapId);
  QJL_G2DIOLoadVCLR(getUIVarcIdx(), UI_WINDOW_PATCH_MEMBER, type, PALETTE_PATCH_AT,
                    palette * PALETTE_BYTES + PALETTE_PATCH_AT, PALETTE_PATCH_BYTES, w->heapId);
}

// ---------------------------------------------------------------- the initial-letter panel

void Vosktrade2D_LoadSubScreenGfx(VoskelTradeWork *w) {
  // Both layers are off while their contents change and come back on at the end, so a half-drawn
  // panel is never seen.
  QJL_BGSysSetBGEnabled(SUB_BACK, FALSE);
  QJL_BGSysSetBGEnabled(SUB_LETTERS, FALSE);
  TradeScreen(w, M_LETTER_SCREEN, SUB_BACK, w->subPanelCharArea);
  QJL_BGSysQueueScrLoad(SUB_BACK);
  // Panel and letters are shifted by the same 4 pixels, so the letters stay in their places on the
  // panel.
  QJL_BGSysMoveBG(SUB_BACK, SCROLL_X, -4);
  QJL_BGSysMoveBG(SUB_LETTERS, SCROLL_X, -4);
  // The text colours must be set before the loop, as the letters are drawn with them.
  QJL_TextRndUpdateColorIndexLUT(1, 2, 15);
  for (u32 i = 0; i < LETTERS; i++) {
    BmpWin *&win = w->windows[LETTER_WINDOW_FIRST + i];
    // A window left from an earlier load is released before its pointer is replaced, so the panel
    // can be loaded twice in a row.
    if (win) BmpWin_Free(win);
    const InitialWindowPos &at = voskeltrade_2d_sInitialWindowPos[i];
    win = BmpWin_CreateDynamic(SUB_LETTERS, (u8)at.x, (u8)at.y, 2, 2, LETTER_PALETTE, 0);
    // A window that could not be created stays null, and Vosktrade2D_ClearSubScreen passes over
    // it.
    if (!win) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
    if (w->msgData && w->strBuf && w->font) {
      // Window, position and message run in step: letter 0 is window 38 with message 53, letter 25
      // is window 63 with message 78.
      QJL_MsgDataLoadStrbuf(w->msgData, LETTER_MESSAGE_FIRST + i, w->strBuf);
      QJL_TextRendererDrawToBitmap(BmpWin_GetBitmap(win), 0, 0, w->strBuf, w->font);
    }
    BmpWin_FlushMap(win);
    BmpWin_FlushChar(win);
  }
  // One transfer after the loop covers the map entries of all the letters.
  QJL_BGSysQueueScrLoad(SUB_LETTERS);
  QJL_BGSysSetBGEnabled(SUB_BACK, TRUE);
  QJL_BGSysSetBGEnabled(SUB_LETTERS, TRUE);
}

void Vosktrade2D_ClearSubScreen(VoskelTradeWork *w) {
  // The panel layer goes off and stays off for the caller to turn on again. The letter layer stays
  // on and is emptied below.
  QJL_BGSysSetBGEnabled(SUB_BACK, FALSE);
  QJL_BGSysMoveBG(SUB_BACK, SCROLL_X, 0);
  QJL_BGSysMoveBG(SUB_LETTERS, SCROLL_X, 0);
  if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, TRUE);
  if (w->screenActors[SCRIPT_ACTOR]) ClActor_SetVisible(w->screenActors[SCRIPT_ACTOR], TRUE);
  for (u32 i = 0; i < LETTERS; i++) {
    BmpWin *&win = w->windows[LETTER_WINDOW_FIRST + i];
    if (!win) continue;
    // The window's place on the screen is cleared while the window still exists; once it is freed
    // its position is gone. The null below keeps later calls from using it again.
    BmpWin_ClearScreen(win);
    QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
    BmpWin_Free(win);
    win = nullptr;
  }
  QJL_BGSysQueueScrLoad(SUB_LETTERS);
}

// ---------------------------------------------------------------- the negotiation browse scene

void Vosktrade2D_SetupCursorBg(VoskelTradeWork *w) {
  if (!w->frameCharArea) Vosktrade2D_CreateFontResource(w);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TRADE, w->heapId)) {
    // The first call allocates the panel's characters, and later calls load into the same area.
    if (!w->subPanelCharArea)
      w->subPanelCharArea = QJL_BGSysLoadArcVCGRDynamic(arc, M_PANEL_CHARS, SUB_PANEL, 0, FALSE, w->heapId);
    else
      QJL_BGSysLoadArcVCGRStatic(arc, M_PANEL_CHARS, SUB_PANEL, CharOffset(w->subPanelCharArea), 0, FALSE, w->heapId);
    const u32 panel = CharOffset(w->subPanelCharArea);
    // The same picture goes on layers 4 and 5, because Vosktrade2D_StepCursorSlide moves the two
    // copies separately.
    QJL_G2DIOLoadVSCRSync(arc, M_NEGO_BACK, SUB_BACK, 0, panel, 0, FALSE, w->heapId);
    QJL_G2DIOLoadVSCRSync(arc, M_NEGO_BACK, SUB_PANEL, 0, panel, 0, FALSE, w->heapId);
    // Layer 7 is released and created again in its normal mode, whatever mode it had. Its screen
    // relies on subStripCharArea being set already.
    QJL_BGSysReleaseBG(SUB_STRIP);
    CreateLayer(SUB_STRIP);
    QJL_G2DIOLoadVSCRSync(arc, M_NEGO_STRIP, SUB_STRIP, 0, CharOffset(w->subStripCharArea), 0, FALSE, w->heapId);
    QJL_ArcToolFree(arc);
  }
  // Starts layer 4 half a screen to the side, which is where the slide takes it from.
  QJL_BGSysMoveBG(SUB_BACK, SCROLL_X, -128);
  QJL_BGSysMoveBG(SUB_STRIP, SCROLL_X, 0);
  QJL_BGSysSetBGPriority(SUB_BACK, 3);
  TradeScreen(w, M_BG_SCREEN, MAIN_BG, w->mainBgCharArea);
  Vosktrade2D_SetCursorSlidePositions(w);
  QJL_BGSysSetBGPriority(SUB_BACK, 2);
  // Final order: the sliding copy on layer 4 lies at priority 2, in front of the copy on layer 5
  // at 3. The actors given priority 3 by Vosktrade2D_SetCursorSlidePositions belong with layer 5.
  QJL_BGSysSetBGPriority(SUB_PANEL, 3);
  QJL_BGSysSetEnabledBGsB(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ);
}

static void MoveX(ClActor *actor, s32 dx) {
  // Moves relative to the present position, so the moves add up and have to be undone by equal
  // ones. A null actor is passed over.
  if (actor) ClActor_SetPosAxis(actor, 0, (s16)(ClActor_GetPosAxis(actor, 0) + dx));
}

void Vosktrade2D_SetCursorSlidePositions(VoskelTradeWork *w) {
  // Puts the first four windows and side 0's icons 128 pixels to the right of their places, and
  // the rest 128 to the left. The moves are relative, so a second call before the slide has
  // finished would add another 128.
  w->slideOffset = 0;
  for (u32 i = 0; i < OFFER_WINDOWS; i++) {
    ClActor *a = w->offerWindowActors[i];
    MoveX(a, i < 4 ? SLIDE_END : -SLIDE_END);
    if (a && i >= 4) ClActor_SetBgPriority(a, 3);
  }
  for (u32 side = 0; side < 2; side++)
    for (ClActor *icon : w->offerIcons[side]) {
      MoveX(icon, side == 0 ? SLIDE_END : -SLIDE_END);
      if (icon && side == 1) ClActor_SetBgPriority(icon, 3);
    }
}

BOOL Vosktrade2D_StepCursorSlide(VoskelTradeWork *w) {
  // Call it once a frame until it returns TRUE. Calls 1 to 32 move and return FALSE; the next
  // finds the offset at 128 and moves nothing.
  if (w->slideOffset >= SLIDE_END) return TRUE;
  w->slideOffset = (s16)(w->slideOffset + SLIDE_STEP);
  // Each step takes back 4 of the 128 pixels, so after 32 steps the actors stand exactly where
  // they were before.
  for (u32 i = 0; i < OFFER_WINDOWS; i++) MoveX(w->offerWindowActors[i], i < 4 ? -SLIDE_STEP : SLIDE_STEP);
  for (u32 side = 0; side < 2; side++)
    for (ClActor *icon : w->offerIcons[side]) MoveX(icon, side == 0 ? -SLIDE_STEP : SLIDE_STEP);
  // After the first step layer 5 is at -4 and layer 4 at -124; after the last they are at -128 and
  // 0. The layers keep pace with the actors that belong to them.
  QJL_BGSysMoveBG(SUB_PANEL, SCROLL_X, -w->slideOffset);
  QJL_BGSysMoveBG(SUB_BACK, SCROLL_X, w->slideOffset - SLIDE_END);
  return FALSE;
}

// ---------------------------------------------------------------- palette darkening

// Palette memory by kind: main BG, sub BG, main objects, sub objects.
static u8 *PaletteMemory(u32 kind) {
  // An unknown kind gives null, which Vosktrade2D_FadePaletteBank checks before reading.
  switch (kind) {
    case 0: return s_HW_BG_PLTT;
    case 1: return s_HW_DB_BG_PLTT;
    case 2: return s_HW_OBJ_PLTT;
    case 3: return s_HW_DB_OBJ_PLTT;
    default: return nullptr;
  }
}

static void WritePalette(u32 kind, const void *src, u32 offset, u32 size) {
  // Offset and size are in bytes. The kinds are numbered as in PaletteMemory, so both switches
  // must change together.
  switch (kind) {
    case 0: GX_LoadBGPltt(src, offset, size); break;
    case 1: GXS_LoadBGPltt(src, offset, size); break;
    case 2: GX_LoadOBJPltt(src, offset, size); break;
    case 3: GXS_LoadOBJPltt(src, offset, size); break;
    default: break;
  }
}

void Vosktrade2D_FadePaletteBank(VoskelTradeWork *w, u32 kind, u32 mask) {
  // Works from the colours now in palette memory, so calling it twice without a restore between
  // darkens them twice.
  const u8 *memory = PaletteMemory(kind);
  if (!memory) return;
  // One block of 1024 bytes holds two halves: a copy of the 256 present colours, then the darkened
  // result. If it can't be had, the colours stay as they are.
  auto *fade = (u16 *)QJL_HeapAlloc(w->heapId, 2 * PALETTE_MEMORY, FALSE);
  if (!fade) return;
  std::memcpy(fade, memory, PALETTE_MEMORY);
  u16 *dark = fade + PALETTE_MEMORY / 2;
  BlendColors(fade, dark, PALETTE_MEMORY / 2, FADE_LEVEL, 0);
  // Bit p of the mask picks palette p. For p = 3, bytes 96 to 127 are written; unpicked palettes
  // are not touched.
  for (u32 p = 0; p < 16; p++)
    if (mask & (1u << p)) WritePalette(kind, (const u8 *)dark + p * PALETTE_BYTES, p * PALETTE_BYTES, PALETTE_BYTES);
  QJL_HeapFree(fade);
}

void Vosktrade2D_FadePaletteCopy(VoskelTradeWork *w, BOOL on, u32 kind, u32 mask) {
  // Just the sub screen's kinds, 1 and 3, have a backup. For the main screen's kinds, turning the
  // fade off does nothing, so the caller must reload those colours.
  u8 *backup = kind == 3 ? w->paletteBufA : kind == 1 ? w->paletteBufB : nullptr;
  if (!on) {
    // Puts back all 512 bytes whatever the mask, so colours changed while the fade was on are
    // lost.
    if (backup) WritePalette(kind, backup, 0, PALETTE_MEMORY);
    return;
  }
  // The copy is taken before darkening. Turning the fade on again without turning it off would
  // store the darkened colours as the originals.
  if (backup) std::memcpy(backup, PaletteMemory(kind), PALETTE_MEMORY);
  Vosktrade2D_FadePaletteBank(w, kind, mask);
}

// Darkens the sub screen's objects except those using palette 0, which keep their full colours.
void Vosktrade2D_FadePaletteAll(VoskelTradeWork *w, BOOL on) { Vosktrade2D_FadePaletteCopy(w, on, 3, SUB_OBJ_ALL); }

// ---------------------------------------------------------------- deferred layer masks

static void SetMainPlanes(QJL_TCB *task, void *mask) {
  // The mask travels in the task's pointer argument, so no memory has to outlive the caller. The
  // task removes itself and so runs once.
  QJL_BGSysSetEnabledBGsA((u32)(uintptr_t)mask);
  QJL_TCBRemove(task);
}

static void SetSubPlanes(QJL_TCB *task, void *mask) {
  QJL_BGSysSetEnabledBGsB((u32)(uintptr_t)mask);
  QJL_TCBRemove(task);
}

void Vosktrade2D_ScheduleMainPlaneVisible(VoskelTradeWork *, u32 mask) {
  // Waiting for the vertical blank keeps layers from changing in the middle of a drawn frame. The
  // mask replaces the whole set of enabled planes, so it must also name those that are to stay on.
  QJL_VBlankTCBAdd(SetMainPlanes, (void *)(uintptr_t)mask, PLANE_TASK_PRIORITY);
}

void Vosktrade2D_ScheduleSubPlaneVisible(VoskelTradeWork *, u32 mask) {
  QJL_VBlankTCBAdd(SetSubPlanes, (void *)(uintptr_t)mask, PLANE_TASK_PRIORITY);
}

} // namespace QZ_NS
