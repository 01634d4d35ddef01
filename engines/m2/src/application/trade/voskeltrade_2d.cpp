// The trade screens' display set-up: VRAM banks, display modes, the cell-actor
// system, the background layers of both screens, and the 3D system with its
// camera and render state.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/win_frame.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"

namespace QZ_NS {

namespace {
enum : u32 {
  MAIN_LAYERS_FIRST = 1,
  LAYERS = 7,  // templates for layers 1 to 7
  SUB_PANEL = 5,
  SUB_LETTERS = 6,
  FOV_INDEX = 0xE38,
  ASPECT = 0x1555,
  NEAR_CLIP = 0x1000,
  FAR_CLIP = 0x400000,
  LIGHTS = 4,
  FRAME_PALETTE = 15,
};
} // namespace

QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sVRAMConfig", sVRAMConfig, "s32")
QZ_MACHDATA static ClActSysSetup sClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sClActSetup", sClActSetup, "s16*4,u8*4,u32,u16*6")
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

static void CreateLayer(u32 layer) { QJL_BGSysCreateBG(layer, &sBgTemplates[layer - MAIN_LAYERS_FIRST], 0); }

// Cleared first character, screen filled with tile 0 and transferred.
static void ClearedLayer(u32 layer, BOOL clearChar, BOOL transfer) {
  CreateLayer(layer);
  if (clearChar) QJL_BGSysFillChar(layer, 0, 1, 0);
  QJL_BGSysFillScr(layer, 0);
  if (transfer) QJL_BGSysLoadScr(layer);
}

void Vosktrade2D_SetDisplayConfig(VoskelTradeWork *, u32 config) { QJL_BGSysSetLCDConfig(&sLCDConfigs[config & 1]); }

void Vosktrade2D_InitDisplayAndClact(VoskelTradeWork *w) {
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  ClActSys_Create(&sClActSetup, &sVRAMConfig, w->heapId);
  Vosktrade2D_SetDisplayConfig(w, 0);
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
}

void Vosktrade2D_SetupMainBgs(VoskelTradeWork *) {
  ClearedLayer(3, TRUE, TRUE);
  ClearedLayer(2, TRUE, TRUE);
  ClearedLayer(1, FALSE, TRUE);
  QJL_BGSysSet3DBGPriority(0);
  QJL_BGSysSetBGPriority(0, 0);
  QJL_BGSysSetBGEnabled(0, TRUE);
}

void Vosktrade2D_SetupSubBgs(VoskelTradeWork *w) {
  ClearedLayer(4, FALSE, FALSE);
  ClearedLayer(SUB_PANEL, TRUE, TRUE);
  ClearedLayer(7, FALSE, TRUE);
  ClearedLayer(SUB_LETTERS, TRUE, TRUE);
  w->subBgsReady = 1;
}

void Vosktrade2D_ExitSubBgs(VoskelTradeWork *w) {
  if (!w->subBgsReady) return;
  QJL_BGSysFreeFilledChar(SUB_PANEL, 1, 0);
  QJL_BGSysFreeFilledChar(SUB_LETTERS, 1, 0);
  for (u32 layer = 4; layer <= 7; layer++) QJL_BGSysReleaseBG(layer);
  w->subBgsReady = 0;
}

// Semi-transparent icons show at half strength over the sub screen's layers.
void Vosktrade2D_SetupSubBlend(VoskelTradeWork *) {
  G2S_SetBlendAlpha(0, PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, 8, 8);
}

// The message-box frame at the free end of the message layer's characters.
void Vosktrade2D_CreateFontResource(VoskelTradeWork *w) {
  w->frameCharArea = LoadCursorImageEndOfHeap(SUB_LETTERS, FRAME_PALETTE, 0, w->heapId);
}

void Vosktrade2D_Setup3DRenderState(void) {
  QJL_BGSysSetBGEnabled(0, TRUE);
  G3X_SetShading(1);
  G3X_AntiAlias(TRUE);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(TRUE, 0, 0, 0);
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
  for (u32 i = 0; i < LIGHTS; i++) QJL_G3DSysLightSet((u8)i, &sLights[i]);
  QJL_BGSysSetBGPriority(0, 2);
}

void Vosktrade2D_InitG3DSystem(VoskelTradeWork *w) {
  QJL_G3DSysCreate(0, 1, 0, 1, 0, (u16)(w->heapId | HEAPID_TAIL), Vosktrade2D_Setup3DRenderState);
  w->camera = QJL_G3DCameraCreate(0, FX_SinIdx(FOV_INDEX), FX_CosIdx(FOV_INDEX), ASPECT, 0, NEAR_CLIP, FAR_CLIP, 0,
                                  &sCameraPos, &sCameraUp, &sCameraTarget, w->heapId);
  if (w->camera) QJL_G3DCameraFlush(w->camera);
  G3X_EdgeMarking(FALSE);
  QJL_G3DSysSetSwapBufferParams(0, 0);
}

} // namespace QZ_NS
