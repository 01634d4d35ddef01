// Dual-screen 3D: the main engine with the 3D layer alternates between the
// screens, its picture is captured into bank C or D, and the sub engine
// shows last frame's capture on the other screen. Screen textures read a
// captured screen straight from a texture slot.
#include "m1/g3d_dual.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "host/frame_hooks.h"

namespace QZ_NS {

static void *Alloc(HeapID heap, u32 size, BOOL clear) {
  return QJL_HeapAllocate(heap, size, clear, __FILE_NAME__, __LINE__);
}


enum : u32 {
  REG_LISTRAM_COUNT = 0x604,  // polygons in bits 0-11, vertices in bits 16-28
  SUB_OAM_FIRST = 928,        // entries 116-127
  SLOT_BYTES = 0x20000,
  CAPTURE_BYTES = 256 * 192 * 2,
  TEX_SLOTS = 4,
  FX_ONE = 4096,
};

struct CaptureBankInfo {
  u32 bank;
  u32 destination;
  u8 *lcdc;  // the program's: the bank's place in the LCDC image
};

QZ_MACHDATA static u8 CAPTURE_TEX_RESHEADER[QJL_G3D_CAPTURE_TEX_HEADER];
QZ_ASSET(QZ_GAME_CODE, "g3d_dual_CAPTURE_TEX_RESHEADER", CAPTURE_TEX_RESHEADER, "u8")
QZ_MACHDATA static CaptureBankInfo SCREEN_CAPTURE_BANK_INFO[TEX_SLOTS] = {
    {0, 0, s_HW_LCDC_VRAM},
    {0, 0, s_HW_LCDC_VRAM + SLOT_BYTES},
    {0, 0, s_HW_LCDC_VRAM + 2 * SLOT_BYTES},
    {0, 0, s_HW_LCDC_VRAM + 3 * SLOT_BYTES},
};
QZ_ASSET(QZ_GAME_CODE, "g3d_dual_SCREEN_CAPTURE_BANK_INFO", SCREEN_CAPTURE_BANK_INFO, "u32*2,ptr")
QZ_MACHDATA static VEC_Vec sHeadlessEye;
QZ_ASSET(QZ_GAME_CODE, "g3d_dual_sHeadlessEye", sHeadlessEye, "fx32*3")
QZ_MACHDATA static VEC_Vec sHeadlessUp;
QZ_ASSET(QZ_GAME_CODE, "g3d_dual_sHeadlessUp", sHeadlessUp, "fx32*3")

QZ_MACHBSS static QJL_G3DDual3D *sDual3D;

void QJL_G3DDual3DInit(HeapID heapId) {
  QJL_G3DDual3D *d = (QJL_G3DDual3D *)Alloc(heapId, sizeof(QJL_G3DDual3D), TRUE);
  sDual3D = d;
  d->heapId = heapId;
  d->renderDisp = 1;
  d->needRender = 0;
  GXS_SetOBJVRamModeBmp(0x20);
  u32 i = 0;
  for (s32 y = 0; y < 192; y += 64)
    for (s32 x = 0; x < 256; x += 64)
      G2_SetOBJAttr(&d->oam[i++], x, y, 0, GX_OAM_MODE_BITMAPOBJ, FALSE, GX_OAM_EFFECT_NONE, GX_OAM_SHAPE_64x64,
                    GX_OAM_COLORMODE_16, x / 8 + (y / 8) * 32, 15, 0);
  GXS_LoadOAM(d->oam, SUB_OAM_FIRST, sizeof d->oam);
}

void QJL_G3DDual3DFree(void) {
  GX_DisableBankForLCDC();
  GX_DisableBankForSubBG();
  GX_DisableBankForSubOBJ();
  QJL_HeapFree(sDual3D);
  sDual3D = nullptr;
}

u32 QJL_G3DDual3DGetRenderDisp(void) { return sDual3D->renderDisp; }

void QJL_G3DDual3DRaiseNeedRenderFlag(void) { sDual3D->needRender = 1; }

// The main engine to one screen and its capture into bank C (lower) or D
// (upper); the sub engine shows the other bank: as sprites over D on the
// upper screen, as a bitmap of C on the lower.
static void SetupScreen(bool lower) {
  GX_SetDispSelect(lower ? 0 : 1);
  if (lower) {
    GX_ResetBankForSubBG();
    GX_SetBankForSubOBJ(GX_VRAM_D);
    GX_SetBankForLCDC(GX_VRAM_C);
  } else {
    GX_ResetBankForSubOBJ();
    GX_SetBankForSubBG(GX_VRAM_C);
    GX_SetBankForLCDC(GX_VRAM_D);
  }
  GX_SetCapture(3, 0, 0, 0, lower ? 2 : 3, 16, 0);
  GX_SetGraphicsMode(1, 0, 1);
  GXS_SetGraphicsMode(5);
  GXS_SetVisiblePlane(lower ? 0x10 : 0x04);
  if (!lower) {
    G2S_SetBG2ControlDCBmp(1, 0, 0);
    G2S_BG2Mosaic(FALSE);
  }
}

void QJL_G3DDual3DExecVBlank(void) {
  QJL_G3DDual3D *d = sDual3D;
  if ((GXi_Reg32(REG_LISTRAM_COUNT) >> 16) != 0 || !d->needRender) return;
  SetupScreen(d->renderDisp == 1);
  d->needRender = 0;
  d->renderDisp ^= 1;
}

QJL_G3DRes *QJL_G3DScreenTexCreate(HeapID heapId, u32 slot) {
  void *file = Alloc(heapId, QJL_G3D_CAPTURE_TEX_HEADER, FALSE);
  std::memcpy(file, CAPTURE_TEX_RESHEADER, QJL_G3D_CAPTURE_TEX_HEADER);
  QJL_G3DRes *res = (QJL_G3DRes *)Alloc(heapId, sizeof(QJL_G3DRes), FALSE);
  QJL_G3DResBindData(res, QJL_G3D_RES_BIND_TEX, file);
  // The prototype names a texture block of its own: an image that isn't
  // there gives no block, and then no key.
  if (G3dTextureBlock *t = QJL_G3DResGetTexData(res)) {
    const u32 address = slot < TEX_SLOTS ? slot * SLOT_BYTES : 0;
    QVS_G3dTexSetTexKey(t, QVS_GfdMakeTexKey(address, QVS_G3dTexGetRequiredSize(t), FALSE), 0);
  }
  return res;
}

void QJL_G3DScreenTexCapture(u32 slot, u32 destSlot) {
  if (slot >= TEX_SLOTS) return;
  const CaptureBankInfo &from = SCREEN_CAPTURE_BANK_INFO[slot];
  const GX_Bank texBanks = GX_GetBankForTex();
  GX_SetBankForLCDC(from.bank);
  GX_SetCapture(3, 0, 0, 0, from.destination, 16, 0);
  PORT_WaitVBlankIntr();
  PORT_WaitVBlankIntr();
  GX_DisableBankForLCDC();
  GX_SetBankForTex(texBanks);
  if (destSlot == slot || destSlot >= TEX_SLOTS) return;
  const GX_Bank banks = GX_ResetBankForTex();
  std::memcpy(SCREEN_CAPTURE_BANK_INFO[destSlot].lcdc, from.lcdc, CAPTURE_BYTES);
  GX_DisableBankForLCDC();
  GX_SetBankForTex(banks);
}

void QJL_G3DAnmMdlDrawHeadless(QJL_G3DActor *actor) {
  QVS_G3dGlbPerspective(FX_SinIdx(0x0E38), FX_CosIdx(0x0E38), 0x1555, 0x1000, 0x400000);
  const VEC_Vec origin = {0, 0, 0};
  QVS_G3dGlbLookAt(&sHeadlessEye, &sHeadlessUp, &origin);
  QJL_G3DObjStatus pose;
  pose.trans = {0, 0, 0};
  pose.scale = {FX_ONE, FX_ONE, FX_ONE};
  MTX_RotX33_(&pose.rotate, FX_SinIdx(0x4000), FX_CosIdx(0x4000));
  QJL_G3DSysDrawObj(actor, &pose);
}

} // namespace QZ_NS
