// The capsule editor's screens: both engines' VRAM, modes and layers, the
// 3D set-up the preview's creature and particles draw with, the windows'
// frames and palettes, the background pictures, the fades, the vertical
// blank's transfers, and the overlays of the battle's ball effects, loaded
// with the editor's own.
#include <algorithm>
#include <cstring>

#include "f/application.h"
#include "f/char_transfer.h"
#include "f/easy3d.h"
#include "f/bg_config.h"
#include "f/capsule.h"
#include "f/font.h"
#include "f/font_manager.h"
#include "f/font_oam.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/palette.h"
#include "f/particle_system.h"
#include "f/screen_fade.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/voskel_sprite.h"
#include "f/window.h"
#include "f/window_frame.h"

#include "base/machine_mem.h"
#include "g2d/g2d_render.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "host/ovl.h"
#include "os/os_irq.h"

namespace QZ_NS {

// Filled from the ROM: the graphics modes and the templates of layers 1-7.
QZ_MACHDATA static GraphicsModes sCapsuleGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "capsule_sGraphicsModes", sCapsuleGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sCapsuleLayers[7];
QZ_ASSET(QZ_GAME_CODE, "capsule_sLayerTemplates", sCapsuleLayers, "s32*2,u32*2,u8*8,u32")

// Starting the editor's overlay loads the battle animations' two, whose
// ball throw and seal effect the preview plays.
QZ_OVLDATA(0076) static u8 VantorStaticInit_anchor = 1;
// Runs as the overlay's static initialiser, so both loads are requested before the editor's own
// functions are called.
static void VantorStaticInit(void) {
  Overlay_LoadByID(11, OVERLAY_LOAD_NO_INIT_ASYNC);
  Overlay_LoadByID(12, OVERLAY_LOAD_NO_INIT_ASYNC);
}
// The constructor runs before main and loads nothing itself; it just hands over the initialiser
// with its anchor.
__attribute__((constructor)) static void VantorStaticInit_register(void) {
  PortOvl_RegisterSinit(VantorStaticInit, &VantorStaticInit_anchor);
}

namespace {

enum : u32 {
  HEAP = HEAP_CAPSULE,
  ARCHIVE_CAPSULE = 91,
  ARCHIVE_FRAMES = 38,
  ARCHIVE_TEXT_PALETTE = 14,
  TEXT_PALETTE_MEMBER = 7,
  SUB_FRAME_PALETTE_MEMBER = 294,
  MESSAGE_TILE = 1,
  MESSAGE_PALETTE = 15,
  FRAME_TILE = 31,
  FRAME_PALETTE = 13,
  FILL = 15,
  TEX_VRAM = 0x8000,
  PLTT_VRAM = 128,
  FONT_LABELS = 2,
  BUTTON_LABELS = 2,
};

constexpr u8 PLANE_BG0 = 1, PLANE_OBJ = 16;

// Buffer positions count colours, sixteen to a palette: 192 is palette 12, which
// CapsuleGraphics_InitMessageWindow draws its frame with, and 208 is palette 13, equal to
// FRAME_PALETTE. Without palettes the function stops after the two graphics loads.
void LoadWindowFrames(BgConfig *bg, PaletteData *palettes, u32 frameStyle, u8 layer, u32 buffer) {
  LoadMessageBoxGraphics(bg, layer, MESSAGE_TILE, MESSAGE_PALETTE, (u8)frameStyle, HEAP);
  LoadStandardWindowGraphics(bg, layer, FRAME_TILE, FRAME_PALETTE, 0, HEAP);
  if (!palettes) return;
  PaletteData_LoadBufferFromFileStart(palettes, ARCHIVE_FRAMES, GetMessageBoxPaletteVARCMember(frameStyle), HEAP,
                                      buffer, 32, 192);
  PaletteData_LoadBufferFromFileStart(palettes, ARCHIVE_FRAMES, GetStandardWindowPaletteVARCMember(), HEAP, buffer,
                                      32, 208);
}

// One of the capsule archive's pictures: its tiles, its screen and its
// 64 bytes of colours at the start of the engine's background palettes.
void LoadPicture(CapsuleManager *record, VARC *archive, u8 layer, u32 tiles, u32 screen, u32 palette, u32 location) {
  if (!archive) return;
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, tiles, record->bgConfig, layer, 0, 0, FALSE, HEAP);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, screen, record->bgConfig, layer, 0, 0, FALSE, HEAP);
  // Colours go through the palette buffers when there are any, because the fades work on those
  // buffers and the vertical blank commits them. A direct load is the fallback. The 64 bytes are
  // 32 colours, palettes 0 and 1.
  if (record->paletteData)
    PaletteData_LoadBufferFromFileStart((PaletteData *)record->paletteData, ARCHIVE_CAPSULE, palette, HEAP,
                                        location == PAL_LOAD_MAIN_BG ? 0 : 1, 64, 0);
  else
    Graphics_LoadPaletteFromOpenVARC(archive, palette, location, 0, 64, HEAP);
}

}  // namespace

// Stops the callback and the horizontal blank before hiding the planes, so no transfer runs while
// the display is being set up again.
void CapsuleManager_InitGraphicsPlane(void) {
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
}

// No plane is named as first target, yet translucent sprites blend because the hardware counts
// them as one. They mix over layers 1 and 2 on the main engine (2 + 4 = 6) at 11/16 and 7/16, and
// over 1 to 3 on the sub engine (2 + 4 + 8 = 14) at 7/16 and 8/16.
void CapsuleManager_SetNormalAlpha(void) {
  G2_SetBlendAlpha(0, 6, 11, 7);
  G2S_SetBlendAlpha(0, 14, 7, 8);
}

void CapsuleGraphics_G3DSetupCB(void) { Easy3D_Setup(); }

G3DPipelineBuffers *CapsuleGraphics_PipelineInit(void) {
  return G3DPipeline_InitEx(HEAP, 0, 2, 0, 2, CapsuleGraphics_G3DSetupCB);
}

// Order matters: the banks are assigned, their memory is cleared, the modes are set, and then the
// layers are built on top. Clearing later would wipe what the layers had set up.
void CapsuleManager_InitBgConfig(BgConfig *bg) {
  GXLayers_DisableEngineALayers();
  const GXBanks banks = {GX_VRAM_A,    GX_VRAM_NONE, GX_VRAM_H,    GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_B | GX_VRAM_C, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  // Each clear takes the smaller of the region's size and the array's, so none writes past the end
  // of its array.
  std::memset(s_HW_BG_VRAM, 0, std::min<size_t>(0x80000, GX_BG_VRAM_SIZE));
  std::memset(s_HW_DB_BG_VRAM, 0, std::min<size_t>(0x20000, GX_DB_BG_VRAM_SIZE));
  std::memset(s_HW_OBJ_VRAM, 0, std::min<size_t>(0x40000, GX_OBJ_VRAM_SIZE));
  std::memset(s_HW_DB_OBJ_VRAM, 0, std::min<size_t>(0x20000, GX_DB_OBJ_VRAM_SIZE));
  SetAllGraphicsModes(&sCapsuleGraphicsModes);
  // Layers 1 to 3 belong to the main engine and 4 to 7 to the sub engine. Layer 0 has no template
  // because it carries the 3D picture, so template n - 1 serves layer n.
  for (u8 layer = 1; layer <= 7; layer++) {
    Bg_InitFromTemplate(bg, layer, &sCapsuleLayers[layer - 1], BG_KIND_TEXT);
    Bg_ClearTilemap(bg, layer);
    // Done once, after the main engine's last text layer: the 3D layer gets priority 1 and is
    // switched on.
    if (layer == 3) {
      Bg_SetPriority(0, 1);
      GXLayers_EngineAToggleLayers(PLANE_BG0, 1);
    }
  }
  // Hidden until editing starts; CapsuleManager_HandleCancelUpdateSeals shows it while the seals
  // are edited and hides it again.
  Bg_ToggleLayer(6, 0);
}

// The keys are not kept, only tested, a zero key meaning that the allocation failed. The particle
// systems are reset once this memory is reserved.
void CapsuleGraphics_AllocTexPlttVram(void) {
  const GfdTexKey tex = QVS_GfdAllocTexVram(TEX_VRAM, FALSE, 0);
  const GfdPlttKey pltt = QVS_GfdAllocPlttVram(PLTT_VRAM, FALSE, 0);
  if (!tex || !pltt) ErrorHandling_AssertFail();
  ParticleSystem_ZeroAll();
}

void CapsuleGraphics_LoadMainWindow(BgConfig *bg, PaletteData *palettes, u32 frameStyle) {
  LoadWindowFrames(bg, palettes, frameStyle, 1, 0);
  // Colour 224 is the start of palette 14, the one CapsuleGraphics_InitMessageWindow gives its
  // windows for text.
  if (palettes)
    PaletteData_LoadBufferFromFileStart(palettes, ARCHIVE_TEXT_PALETTE, TEXT_PALETTE_MEMBER, HEAP, 0, 32, 224);
}

// On the sub engine the extra colours go to palettes 3 (48 / 16) and 11 (176 / 16), both of which
// the cancel prompt's fade darkens.
void CapsuleGraphics_LoadSubWindow(BgConfig *bg, PaletteData *palettes, u32 frameStyle) {
  LoadWindowFrames(bg, palettes, frameStyle, 4, 1);
  if (!palettes) return;
  PaletteData_LoadBufferFromFileStart(palettes, ARCHIVE_TEXT_PALETTE, TEXT_PALETTE_MEMBER, HEAP, 1, 32, 48);
  PaletteData_LoadBufferFromFileStart(palettes, ARCHIVE_CAPSULE, SUB_FRAME_PALETTE_MEMBER, HEAP, 1, 32, 176);
}

// Expects the CapsuleManager as its data. The tests let it run while parts of the editor are not
// yet created or already freed. The flag set last is what a thread waiting for the vertical blank
// is woken by, so it follows the transfers.
void CapsuleManager_VBlankCallback(void *data) {
  auto *record = (CapsuleManager *)data;
  if (record->creatureSpriteManager)
    VoskelSpriteManager_UpdateCharAndPltt((VoskelSpriteManager *)record->creatureSpriteManager);
  VramTransfer_Process();
  if (record->sprites.system) RenderOam_Transfer();
  if (record->paletteData) PaletteData_CommitFadedBuffers((PaletteData *)record->paletteData);
  if (record->bgConfig) Bg_RunScheduledUpdates(record->bgConfig);
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

void CapsuleGraphics_InitFontOAMManager(CapsuleManager *record) {
  record->textSpriteManager = FontOAMManager_New(BUTTON_LABELS, HEAP);
  Font_InitManager(FONT_LABELS, HEAP);
}

// Labels and their character ranges go before the manager. Pointers and ranges are emptied along
// the way, and a label or range that was not made is skipped.
void CapsuleGraphics_FreeFonts(CapsuleManager *record) {
  Font_Free(FONT_LABELS);
  for (u32 i = 0; i < BUTTON_LABELS; i++) {
    if (record->buttonLabels[i]) FontOAM_Delete((FontOAM *)record->buttonLabels[i]);
    record->buttonLabels[i] = nullptr;
    if (record->labelRanges[i].size) CharTransfer_ClearRange(&record->labelRanges[i]);
    record->labelRanges[i] = {};
  }
  if (record->textSpriteManager) FontOAMManager_Free((FontOAMManager *)record->textSpriteManager);
  record->textSpriteManager = nullptr;
}

void CapsuleGraphics_SwapBuffers(void) {
  G3X_Reset();
  // When particles were drawn, the 3D state is reset and the sprite camera set again, so that
  // later software sprites do not inherit the particles' camera.
  if (ParticleSystem_DrawAll()) {
    G3X_Reset();
    QVS_G2dSetupSoftwareSpriteCamera();
  }
  // Moves the particles after drawing, so the picture shows their state from before this step. The
  // swap is requested once all drawing is done.
  ParticleSystem_UpdateAll();
  G3_RequestSwapBuffers(1, 0);
}

// The callback reads the manager through its data pointer, so this has to run before the manager
// is freed.
void CapsuleManager_Deinit(u32) {
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
}

void CapsuleGraphics_InitMessageWindow(BgConfig *bg, Window *window, u8 layer, u8 x, u8 y, u8 width, u8 height,
                                       u16 firstTile) {
  Window_Add(bg, window, layer, x, y, width, height, 14, firstTile);
  // If the window could not be added, nothing is drawn and it stays unused.
  if (!Window_IsInUse(window)) return;
  Window_DrawMessageBoxWithScrollCursor(window, TRUE, MESSAGE_TILE, 12);
  Window_FillTilemap(window, FILL);
  Window_CopyToVRAM(window);
}

void CapsuleGraphics_StartDisplay(void) {
  GXLayers_TurnBothDispOn();
  GXLayers_EngineAToggleLayers(PLANE_OBJ, 1);
  GXLayers_EngineBToggleLayers(PLANE_OBJ, 1);
}

// Both fades are merely started here; callers poll IsScreenFadeDone before they go on.
void CapsuleGraphics_FadeIn(void) { StartScreenFade(0, 1, 1, 0, 6, 1, HEAP); }

void CapsuleGraphics_FadeOut(void) { StartScreenFade(0, 0, 0, 0, 6, 1, HEAP); }

void CapsuleGraphics_LoadBgLayer2Tilemap(CapsuleManager *record, VARC *archive) {
  LoadPicture(record, archive, 2, 268, 284, 288, PAL_LOAD_MAIN_BG);
  // Layer 3 gets no palette of its own: it shares the main engine's background palettes, where the
  // layer 2 picture has just put its colours.
  if (archive) {
    Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 269, record->bgConfig, 3, 0, 0, FALSE, HEAP);
    Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 285, record->bgConfig, 3, 0, 0, FALSE, HEAP);
  }
}

void CapsuleGraphics_LoadBgLayer5Tilemap(CapsuleManager *record, VARC *archive) {
  LoadPicture(record, archive, 5, 267, 283, 287, PAL_LOAD_SUB_BG);
}

// Uses the same tiles and colours as layer 5 with a different screen, 282 in place of 283.
void CapsuleGraphics_LoadBgLayer7Tilemap(CapsuleManager *record, VARC *archive) {
  LoadPicture(record, archive, 7, 267, 282, 287, PAL_LOAD_SUB_BG);
}

}  // namespace QZ_NS
