// The dress-up overlay's 2D machinery: its archive, sprite system, layers,
// the sprites and sprite resources its pieces add by id, and the window
// that keeps a dragged picture inside the stage.
#include <cstring>

#include "g2d/g2d_oam.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/dress_up.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/pltt_transfer.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/varc.h"

namespace QZ_NS {

// Filled from the ROM: main BG1-BG3, sub BG0 and BG1.
QZ_MACHDATA static BgTemplate sDressUpLayers[DRESS_UP_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "dress_up_graphics_sDressUpLayers", sDressUpLayers, "s32*2,u32*2,u8*8,u32")
// Filled from the ROM: {maximum tasks, main size, sub size, heap}.
QZ_MACHDATA static CharTransferTemplate sDressUpCharTransfer;
QZ_ASSET(QZ_GAME_CODE, "dress_up_graphics_sDressUpCharTransfer", sDressUpCharTransfer, "s32,u32*3")
// Filled from the ROM: display mode, main and sub BG modes, BG0 in 3D.
QZ_MACHDATA static GraphicsModes sDressUpGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "dress_up_graphics_sDressUpGraphicsModes", sDressUpGraphicsModes, "u32*4")

namespace {

enum : u32 {
  OBJ_MAPPING_1D_32K = 0x10,
  PALETTE_SLOTS = 5,
  OAM_ENTRIES = 124,
  AFFINE_ENTRIES = 31,
  CHAR_RESOURCES = 8,
  PALETTE_RESOURCES = 5,
  TILE_BYTES = 32,
  FRAME_TEX_SLOTS = 2,
  FRAME_PLTT_BYTES = 0x4000,
  MAIN_LAYERS_SHOWN = 31,  // BG0-BG3 and objects
  SUB_LAYERS_SHOWN = 19,   // BG0, BG1 and objects
};

constexpr u8 kLayers[DRESS_UP_LAYERS] = {1, 2, 3, 4, 5};
constexpr s32 kResourceCapacity[4] = {CHAR_RESOURCES, PALETTE_RESOURCES, DRESS_UP_SPRITES, DRESS_UP_SPRITES};
constexpr FX_fx32 FX32_ONE = 4096;

void Remove(DressUpGraphics *gfx, u32 kind, s32 id) {
  SpriteResourceCollection *c = gfx->resources[kind];
  if (!c) return;
  if (SpriteResource *r = SpriteResourceCollection_Find(c, id)) SpriteResourceCollection_Remove(c, r);
}

}  // namespace

void DressUpGraphics_InitDisplay(void) {
  const GXBanks banks = {GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_H, GX_VRAM_NONE, GX_VRAM_F | GX_VRAM_G,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_A | GX_VRAM_B, GX_VRAM_E};
  GXLayers_SetBanks(&banks);
  QVS_G3dInit();
  G3X_InitMtxStack();
  GXLayers_EngineAToggleLayers(1, TRUE);
  Bg_SetPriority(0, 1);
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_SwapBuffers(0, 1);
  G3_ViewPort(0, 0, 255, 191);
  QVS_GfdInitFrmTexVramManager(FRAME_TEX_SLOTS, TRUE);
  QVS_GfdInitFrmPlttVramManager(FRAME_PLTT_BYTES, TRUE);
  SetAllGraphicsModes(&sDressUpGraphicsModes);
  GX_SetOBJVRamModeChar(OBJ_MAPPING_1D_32K);
  QVS_G2dInitOamManagerModule();
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  GXLayers_EngineAToggleLayers(MAIN_LAYERS_SHOWN, TRUE);
  GXLayers_EngineBToggleLayers(SUB_LAYERS_SHOWN, TRUE);
  // The main engine, which draws the stage, goes to the lower screen.
  gSystem.mainScreenOnBottom = 1;
  GXLayers_SwapDisplay();
}

void DressUpGraphics_FreeDisplay(void) {
  gSystem.mainScreenOnBottom = 0;
  GXLayers_SwapDisplay();
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  QVS_G2dInitOamManagerModule();
  QVS_GfdResetFrmTexVramState();
  QVS_GfdResetFrmPlttVramState();
  GX_DisableBankForTex();
  GX_DisableBankForTexPltt();
}

void DressUpGraphics_InitLayersOnly(DressUpGraphics *gfx) {
  gfx->archive = VARC_ctor(DRESS_UP_ARCHIVE, DRESS_UP_HEAP);
  CharTransfer_InitWithVramModes(&sDressUpCharTransfer, OBJ_MAPPING_1D_32K, OBJ_MAPPING_1D_32K);
  PlttTransfer_Init(PALETTE_SLOTS, DRESS_UP_HEAP);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, OAM_ENTRIES, 0, AFFINE_ENTRIES, 0, OAM_ENTRIES, 0, AFFINE_ENTRIES, DRESS_UP_HEAP);
  gfx->spriteList = SpriteList_InitRendering(DRESS_UP_SPRITES, &gfx->renderer, DRESS_UP_HEAP);
  SetSubScreenViewRect(&gfx->renderer, 0, DRESS_UP_SUB_SPRITE_Y * FX32_ONE);
  for (u32 k = 0; k < 4; k++) gfx->resources[k] = SpriteResourceCollection_New(kResourceCapacity[k], k, DRESS_UP_HEAP);
  gfx->bgConfig = BgConfig_New(DRESS_UP_HEAP);
  for (u32 i = 0; i < DRESS_UP_LAYERS; i++) {
    Bg_InitFromTemplate(gfx->bgConfig, kLayers[i], &sDressUpLayers[i], BG_KIND_TEXT);
    Bg_ClearTilesRange(kLayers[i], TILE_BYTES, 0, DRESS_UP_HEAP);
    Bg_ClearTilemap(gfx->bgConfig, kLayers[i]);
  }
}

void DressUpGraphics_FreeLayersOnly(DressUpGraphics *gfx) {
  if (gfx->bgConfig) {
    for (u8 layer : kLayers) Bg_FreeTilemapBuffer(gfx->bgConfig, layer);
    Heap_Free(gfx->bgConfig);
  }
  if (gfx->archive) VARC_dtor(gfx->archive);
  if (gfx->spriteList) SpriteList_Delete(gfx->spriteList);
  for (SpriteResourceCollection *&c : gfx->resources)
    if (c) SpriteResourceCollection_Delete(c), c = nullptr;
  CharTransfer_Free();
  PlttTransfer_Free();
  RenderOam_Free();
  gfx->bgConfig = nullptr;
  gfx->archive = nullptr;
  gfx->spriteList = nullptr;
}

void DressUpGraphics_VBlankLayersOnly(DressUpGraphics *gfx) {
  Bg_RunScheduledUpdates(gfx->bgConfig);
  RenderOam_Transfer();
}

void DressUpGraphics_UpdateSpriteList(DressUpGraphics *gfx) {
  if (gfx->spriteList) SpriteList_Update(gfx->spriteList);
}

Sprite *DressUpGraphics_AddSprite(DressUpGraphics *gfx, s32 id, s32 x, s32 y, u32 priority, u32 screen) {
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, id, id, id, id, -1, -1, FALSE, 0, gfx->resources[0], gfx->resources[1],
                             gfx->resources[2], gfx->resources[3], nullptr, nullptr);
  const SpriteSetup setup = {gfx->spriteList, &header, {x * FX32_ONE, y * FX32_ONE, 0}, priority, screen,
                             (s32)DRESS_UP_HEAP};
  return SpriteList_Add(&setup);
}

BOOL DressUpGraphics_AddCharResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed, u32 screen,
                                     s32 id) {
  SpriteResource *r =
      SpriteResourceCollection_AddTilesFrom(gfx->resources[0], archive, member, compressed, id, screen, DRESS_UP_HEAP);
  return r ? SpriteTransfer_RequestCharAtEnd(r) : FALSE;
}

BOOL DressUpGraphics_AddPaletteResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed,
                                        u32 screen, u32 paletteCount, s32 id) {
  SpriteResource *r = SpriteResourceCollection_AddPaletteFrom(gfx->resources[1], archive, member, compressed, id,
                                                              screen, paletteCount, DRESS_UP_HEAP);
  return r ? SpriteTransfer_RequestPlttFreeSpace(r) : FALSE;
}

SpriteResource *DressUpGraphics_AddCellResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed,
                                                s32 id) {
  return SpriteResourceCollection_AddFrom(gfx->resources[2], archive, member, compressed, id, SPRITE_RESOURCE_CELL,
                                          DRESS_UP_HEAP);
}

SpriteResource *DressUpGraphics_AddAnimResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed,
                                                s32 id) {
  return SpriteResourceCollection_AddFrom(gfx->resources[3], archive, member, compressed, id, SPRITE_RESOURCE_ANIM,
                                          DRESS_UP_HEAP);
}

void DressUpGraphics_RemoveCharResource(DressUpGraphics *gfx, s32 id) { Remove(gfx, 0, id); }
void DressUpGraphics_RemovePaletteResource(DressUpGraphics *gfx, s32 id) { Remove(gfx, 1, id); }
void DressUpGraphics_RemoveCellResource(DressUpGraphics *gfx, s32 id) { Remove(gfx, 2, id); }
void DressUpGraphics_RemoveAnimResource(DressUpGraphics *gfx, s32 id) { Remove(gfx, 3, id); }

void DressUpGraphics_EnableDragWindow(void) {
  GX_SetVisibleWnd(1);
  G2_SetWnd0InsidePlane(31, FALSE);
  G2_SetWndOutsidePlane(18, FALSE);
  G2_SetWnd0Position(10, 18, 246, 143);
  Bg_SetPriority(0, 0);
  Bg_SetPriority(1, 1);
}

void DressUpGraphics_DisableDragWindow(void) {
  GX_SetVisibleWnd(0);
  Bg_SetPriority(0, 1);
  Bg_SetPriority(1, 0);
}

}  // namespace QZ_NS
