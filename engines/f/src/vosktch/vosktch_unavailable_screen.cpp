// The lower screen while the player has no watch, or it is hidden: one
// still picture on layer 4 over heap 8, which goes with the screen.
#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

// Layer 4's template comes from the ROM.
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "vosktch_unavailable_screen_VosktchUnavailableScreen_Init.bgTemplate", bgTemplate,
         "s32*2,u32*2,u8*8,u32")

namespace {

enum : u32 {
  PARENT_HEAP = 3,
  HEAP_SIZE = 0x18000,
  LAYER = 4,
  MEMBER_TILES = 10,
  MEMBER_TILEMAP = 11,
  MEMBER_PALETTE = 12,
};

}  // namespace

void VosktchUnavailableScreen_Init(BgConfig *bgConfig) {
  if (!Heap_Create(PARENT_HEAP, VOSKTCH_APP_HEAP, HEAP_SIZE)) return;
  GXS_SetGraphicsMode(0);
  GX_SetBankForSubBG(GX_VRAM_H);
  GX_SetBankForSubOBJ(GX_VRAM_I);
  GXS_SetOBJVRamModeChar(0x10);  // 1D mapping, 32 KB reach
  Bg_InitFromTemplate(bgConfig, LAYER, &bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, bgConfig, LAYER, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, bgConfig, LAYER, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  Graphics_LoadPalette(VOSKTCH_ARCHIVE, MEMBER_PALETTE, PAL_LOAD_SUB_BG, 0, 32, VOSKTCH_APP_HEAP);
  GXS_SetVisibleWnd(0);
  GXLayers_EngineBSetLayers(0x01);
}

void VosktchUnavailableScreen_Exit(BgConfig *bgConfig) {
  Bg_FreeTilemapBuffer(bgConfig, LAYER);
  Heap_Destroy(VOSKTCH_APP_HEAP);
}

BOOL VosktchUnavailableScreen_IsDone(BgConfig *) { return TRUE; }

}  // namespace QZ_NS
