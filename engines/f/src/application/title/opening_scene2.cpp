// The opening's long middle scene: its layers, windows and V-blank, and the
// frame-exact timeline that drives the city, the sprites and the creature
// showcase. Everything it makes lives in the opening's heap and goes in the
// tear-down, which a skip reaches from any state.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/camera.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/title.h"

namespace QZ_NS {

namespace {

// The plane values are bits that combine into the masks the engine toggles, windows and blends
// take; PLANE_ALL is 1 + 2 + 4 + 8 + 16 + 32 = 63. They are not the layer numbers the Bg_ calls
// take. Those run 0 to 3 for the main engine and 4 to 7 for the sub one, so sub BG1 is PLANE_BG1
// to an engine call but layer 5 to a Bg_ call.
enum : u32 {
  PLANE_BG0 = 1,
  PLANE_BG1 = 2,
  PLANE_BG2 = 4,
  PLANE_BG3 = 8,
  PLANE_OBJ = 16,
  PLANE_BD = 32,
  PLANE_ALL = 63,
  OUTER_SETUP = 0,
  OUTER_LOAD = 1,
  OUTER_CITY = 2,
  OUTER_RUN = 3,
  OUTER_TEARDOWN = 4,
  FADE_OUT = 0,
  FADE_IN = 1,
  ARCHIVE_PANELS = 65,
  SPARKLE_POOL_SIZE = 16,
  TEX_RESERVED = 0x8000,
  PLTT_RESERVED = 128,
  PALETTE_BYTES = 512,
  PROJECTION_PERSPECTIVE = 0,
  POLYGON_MODULATE = 0,
  CULL_BACK = 2,
};

}  // namespace

// Filled from the ROM: the graphics modes and layer templates of the
// scene's three arrangements, and the city's lights.
QZ_MACHDATA static GraphicsModes sOpeningScene2Modes;
QZ_MACHDATA static BgTemplate sOpeningScene2Layers[7];
QZ_MACHDATA static BgTemplate sOpeningScene2PanelLayers[6];
QZ_MACHDATA static GraphicsModes sOpeningScene2FinalModes;
QZ_MACHDATA static BgTemplate sOpeningScene2FinalLayers[2];
QZ_MACHDATA static s32 sOpeningScene2LightDirections[4][3];
QZ_MACHDATA static u16 sOpeningScene2LightColors[4];
QZ_ASSET(QZ_GAME_CODE, "opening_scene2_sOpeningScene2Modes", sOpeningScene2Modes, "u32*4")
QZ_ASSET(QZ_GAME_CODE, "opening_scene2_sOpeningScene2Layers", sOpeningScene2Layers, "s32*2,u32*2,u8*8,u32")
QZ_ASSET(QZ_GAME_CODE, "opening_scene2_sOpeningScene2PanelLayers", sOpeningScene2PanelLayers, "s32*2,u32*2,u8*8,u32")
QZ_ASSET(QZ_GAME_CODE, "opening_scene2_sOpeningScene2FinalModes", sOpeningScene2FinalModes, "u32*4")
QZ_ASSET(QZ_GAME_CODE, "opening_scene2_sOpeningScene2FinalLayers", sOpeningScene2FinalLayers, "s32*2,u32*2,u8*8,u32")
QZ_ASSET(QZ_GAME_CODE, "opening_scene2_sOpeningScene2LightDirections", sOpeningScene2LightDirections, "s32")
QZ_ASSET(QZ_GAME_CODE, "opening_scene2_sOpeningScene2LightColors", sOpeningScene2LightColors, "u16")

namespace {

// Entry i names the layer that template i sets up, so each init list must keep the order of its
// template array. Layer 0 is missing here because BG0 shows the 3D picture until the final
// arrangement.
constexpr u8 kFirstLayers[7] = {1, 2, 3, 4, 5, 6, 7};
constexpr u8 kPanelLayers[6] = {3, 1, 2, 5, 6, 7};
// The free lists must cover exactly the layers that their arrangement has set up. The final one is
// the six panel layers plus 0 and 4, which OpeningScene2_InitFinalBgs adds.
constexpr u8 kFreeFirst[7] = {3, 1, 2, 4, 5, 6, 7};
constexpr u8 kFreeFinal[8] = {0, 3, 1, 2, 4, 5, 6, 7};

void Fade(u32 mode, u32 kind, u16 color, u32 steps, u32 heapId) {
  StartScreenFade(mode, kind, kind, color, steps, 1, heapId);
}

// Puts the main engine on the lower screen (1) or the upper one (0).
void PutMainOnBottom(u8 bottom) {
  gSystem.mainScreenOnBottom = bottom;
  GXLayers_SwapDisplay();
}

void Show(u8 layer, BOOL on) { Bg_ToggleLayer(layer, (u8)on); }

// Queues the position for the next Bg_RunScheduledUpdates in the V-blank, so a visible layer moves
// between frames. SetScroll is the direct form, used where layers are being rebuilt.
void ScheduleScroll(OpeningScene2 *s, u8 layer, s32 x, s32 y) {
  Bg_ScheduleScroll(s->bgConfig, layer, BG_OP_SET_X, x);
  Bg_ScheduleScroll(s->bgConfig, layer, BG_OP_SET_Y, y);
}

void SetScroll(OpeningScene2 *s, u8 layer, s32 x, s32 y) {
  Bg_SetOffset(s->bgConfig, layer, BG_OP_SET_X, x);
  Bg_SetOffset(s->bgConfig, layer, BG_OP_SET_Y, y);
}

void ClearBackdrops(void) {
  Bg_MaskPalette(BG_LAYER_MAIN_0, 0);
  Bg_MaskPalette(BG_LAYER_SUB_0, 0);
}

// Frees the tilemap buffers of whichever arrangement is current, so `arrangement` has to change
// only after the old buffers are gone and the new ones exist. With freeConfig FALSE the config
// itself survives, ready for the next set of templates.
void OpeningScene2_FreeBgs(OpeningScene2 *s, BOOL freeConfig) {
  if (!s->setUp || !s->bgConfig) return;
  switch (s->arrangement) {
  case 0:
    for (u8 layer : kFreeFirst) Bg_FreeTilemapBuffer(s->bgConfig, layer);
    break;
  case 1:
    for (u8 layer : kPanelLayers) Bg_FreeTilemapBuffer(s->bgConfig, layer);
    break;
  default:
    for (u8 layer : kFreeFinal) Bg_FreeTilemapBuffer(s->bgConfig, layer);
    break;
  }
  if (freeConfig) {
    Heap_Free(s->bgConfig);
    // The V-blank tests this pointer before it runs scheduled updates, and a second call returns
    // early on it.
    s->bgConfig = nullptr;
  }
}

void OpeningScene2_InitBgs(OpeningScene2 *s, u32 heapId) {
  s->bgConfig = BgConfig_New(heapId);
  SetAllGraphicsModes(&sOpeningScene2Modes);
  for (u32 i = 0; i < 7; i++) Bg_InitFromTemplate(s->bgConfig, kFirstLayers[i], &sOpeningScene2Layers[i], BG_KIND_TEXT);
  ClearBackdrops();
}

void OpeningScene2_Init3DPipeline(OpeningCutsceneApp *app) {
  // 128 KiB of texture image and 32 KiB of texture palette; the reserved
  // corners stay taken until the pipeline goes.
  app->pipeline = G3DPipeline_InitEx(app->heapId, 0, 1, 0, 4, OpeningScene2_Setup3DState);
  (void)QVS_GfdAllocTexVram(TEX_RESERVED, FALSE, 0);
  (void)QVS_GfdAllocPlttVram(PLTT_RESERVED, FALSE, 1);
}

// The city's lights, its materials and the polygon attributes every model
// is drawn with.
void SetupLights(void) {
  // The directions are stored as s32 triples and narrowed to FX_fx16, so each component has to fit
  // in 16 bits.
  for (u32 i = 0; i < 4; i++) {
    const s32 *d = sOpeningScene2LightDirections[i];
    QVS_G3dGlbLightVector(i, (FX_fx16)d[0], (FX_fx16)d[1], (FX_fx16)d[2]);
    QVS_G3dGlbLightColor(i, sOpeningScene2LightColors[i]);
  }
  QVS_G3dGlbMaterialColorDiffAmb(0x4210, 0x318A, FALSE);
  QVS_G3dGlbMaterialColorSpecEmi(0x4A52, 0x39CE, FALSE);
  QVS_G3dGlbPolygonAttr(13, POLYGON_MODULATE, CULL_BACK, 0, 31, 0x8000);
}

// Carries out what the timeline has asked for since the last V-blank: the screen swap, the layer
// masks and the window requests. Each request is cleared once served, so setting it once makes it
// happen once. Transfers of sprites and showcase data follow.
void OpeningScene2_VBlank(void *data) {
  OpeningCutsceneApp *app = (OpeningCutsceneApp *)data;
  OpeningScene2 *s = &app->scene2;
  // The swap to the city happens here so that the screens, the layers and the camera all change
  // between two frames. The main engine goes below with BG2 and BG3 off, while the sub engine
  // gains BG0 and its sprites.
  if (s->swapRequest == 1) {
    PutMainOnBottom(1);
    GXLayers_EngineBToggleLayers(PLANE_BG0, TRUE);
    GXLayers_EngineAToggleLayers(PLANE_BG2 | PLANE_BG3, FALSE);
    GXLayers_EngineBToggleLayers(PLANE_OBJ, TRUE);
    s->swapRequest = 0;
    if (s->cityCamera) {
      Camera_ComputeProjectionMatrix(PROJECTION_PERSPECTIVE, s->cityCamera);
      Camera_SetAsActive(s->cityCamera);
    }
  }
  if (s->bgConfig) Bg_RunScheduledUpdates(s->bgConfig);
  // Bit n of each mask stands for layer n. A hideMask of 1 << 1 | 1 << 5 = 34 turns off layers 1
  // and 5, and the eight shifts leave it at 0. When both masks name a layer, the hide comes second
  // and wins.
  for (u8 layer = 0; layer < 8; layer++) {
    if (s->showMask & 1) Show(layer, TRUE);
    if (s->hideMask & 1) Show(layer, FALSE);
    s->showMask >>= 1;
    s->hideMask >>= 1;
  }
  // Both rectangles are written again every V-blank, so a position set straight in the registers
  // lasts only until the next one unless mainWindow or subWindow holds it too.
  G2_SetWnd0Position((u32)s->mainWindow.x1, (u32)s->mainWindow.y1, (u32)s->mainWindow.x2, (u32)s->mainWindow.y2);
  G2S_SetWnd0Position((u32)s->subWindow.x1, (u32)s->subWindow.y1, (u32)s->subWindow.x2, (u32)s->subWindow.y2);
  if (s->windowsOnRequest) {
    G2_SetWnd0InsidePlane(PLANE_ALL, TRUE);
    G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_OBJ, TRUE);
    G2S_SetWnd0InsidePlane(PLANE_ALL, TRUE);
    G2S_SetWndOutsidePlane(PLANE_BG0 | PLANE_OBJ, TRUE);
    GX_SetVisibleWnd(1);
    GXS_SetVisibleWnd(1);
    s->windowsOnRequest = 0;
  }
  // Tested after the on request, so if both are pending the windows end up off.
  if (s->windowsOffRequest) {
    GX_SetVisibleWnd(0);
    GXS_SetVisibleWnd(0);
    s->windowsOffRequest = 0;
  }
  VramTransfer_Process();
  RenderOam_Transfer();
  if (s->showcase) OpeningShowcase_VBlank(s->showcase);
}

// Builds what the later states rely on: video memory banks, layers, the 3D pipeline and the
// scene's own objects. The V-blank callback goes in near the end, once the layers and the showcase
// it uses exist.
void OpeningScene2_Setup(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  const GXBanks banks = {GX_VRAM_B, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_F | GX_VRAM_G,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_A, GX_VRAM_E};
  GXLayers_SetBanks(&banks);
  OpeningScene2_InitBgs(s, app->heapId);
  OpeningScene2_Init3DPipeline(app);
  s->sprites = (OpeningSpriteData *)Heap_Alloc(app->heapId, sizeof(OpeningSpriteData));
  std::memset(s->sprites, 0, sizeof(OpeningSpriteData));
  s->sparkles = SparklePool_New(SPARKLE_POOL_SIZE);
  s->showcase = (OpeningShowcase *)Heap_Alloc(app->heapId, sizeof(OpeningShowcase));
  std::memset(s->showcase, 0, sizeof(OpeningShowcase));
  // Must stay above zero, since OpeningScene2_Update takes a remainder by it.
  s->sparkleInterval = 4;
  OpeningShowcase_Init(s->showcase);
  PutMainOnBottom(0);
  SetupLights();
  SetVBlankCallback(OpeningScene2_VBlank, app);
  // BG3 starts at -16, the same level from which the timeline's state 0 begins its transition to
  // 0.
  BrightnessController_SetScreenBrightness(-16, PLANE_BG3, BRIGHTNESS_MAIN_SCREEN);
  // Teardown and OpeningScene2_FreeBgs do their freeing only when this is set.
  s->setUp = 1;
}

void OpeningScene2_LoadGraphics(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  BgConfig *bg = s->bgConfig;
  const u32 heap = app->heapId;
  // This load and the next take 64 bytes each, at 384 and at 448. They sit side by side and end at
  // 512, the full size of the main background palette.
  Graphics_LoadPaletteWithSrcOffset(OPENING_ARCHIVE, 96, PAL_LOAD_MAIN_BG, 384, 384, 64, heap);
  Graphics_LoadPaletteWithSrcOffset(OPENING_ARCHIVE, 13, PAL_LOAD_MAIN_BG, 448, 448, 64, heap);
  Graphics_LoadTilesToBgLayer(ARCHIVE_PANELS, 56, bg, 1, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(ARCHIVE_PANELS, 57, bg, 1, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(ARCHIVE_PANELS, 57, bg, 1, 1024, 0, FALSE, heap);
  Graphics_LoadPalette(ARCHIVE_PANELS, 55, PAL_LOAD_MAIN_BG, 0, 32, heap);
  Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 14, bg, 2, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 12, bg, 2, 0, 0, FALSE, heap);
  Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 95, bg, 3, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 12, bg, 3, 0, 0, FALSE, heap);
  Graphics_LoadPalette(OPENING_ARCHIVE, 61, PAL_LOAD_SUB_BG, 0, 0, heap);
  Graphics_LoadPaletteWithSrcOffset(OPENING_ARCHIVE, 13, PAL_LOAD_SUB_BG, 448, 448, 64, heap);
  static const u32 kSub[4][2] = {{14, 12}, {59, 63}, {58, 62}, {60, 64}};
  // Row i holds the tile member and the tilemap member for sub layer 4 + i, so row 1 puts members
  // 59 and 63 on layer 5.
  for (u8 i = 0; i < 4; i++) {
    Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, kSub[i][0], bg, 4u + i, 0, 0, FALSE, heap);
    Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, kSub[i][1], bg, 4u + i, 0, 0, FALSE, heap);
  }
  OpeningSprites_Init(s->sprites);
  OpeningSprites_Create(s->sprites);
  OpeningSprites_CreatePoolSprites(s->sprites, s->sparkles);
  ClearBackdrops();
  // The layers are loaded but kept hidden; the timeline shows each one when its moment comes.
  GXLayers_EngineAToggleLayers(PLANE_BG1 | PLANE_BG2 | PLANE_BG3, FALSE);
  GXLayers_EngineBToggleLayers(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, FALSE);
  ResetScreenMasterBrightness(0);
  ResetScreenMasterBrightness(1);
  // Kept apart from setUp because a skip can come between the two states, when the sprite block
  // exists but its sprites have not been created.
  s->graphicsLoaded = 1;
}

// ---------------------------------------------------------------- the timeline's pieces

void OpeningScene2_ScrollBackLayers(OpeningScene2 *s) {
  Bg_ScheduleScroll(s->bgConfig, 3, BG_OP_ADD_X, 16);
  Bg_ScheduleScroll(s->bgConfig, 7, BG_OP_SUB_X, 16);
}

// Called every frame from state 6 on, but does nothing before frame 1860. That frame opens the
// windows, and later frames push layers 1 and 5 out in opposite directions.
void OpeningScene2_UpdateSlide(OpeningScene2 *s, s32 f) {
  if (f == 1860) {
    G2_SetWnd0InsidePlane(PLANE_ALL, TRUE);
    // BG1 is left out of the outside planes on both engines, so layers 1 and 5 show only inside
    // the windows.
    G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
    G2_SetWnd0Position(0, 0, 255, 136);
    G2S_SetWnd0InsidePlane(PLANE_ALL, TRUE);
    G2S_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
    G2S_SetWnd0Position(0, 0, 255, 136);
    // x1 past x2: the hardware takes the window as wrapping round the line.
    G2S_SetWnd1InsidePlane(PLANE_ALL, TRUE);
    G2S_SetWnd1Position(1, 0, 0, 136);
    GX_SetVisibleWnd(1);
    GXS_SetVisibleWnd(3);
    // Keeps the V-blank writing the same rectangle. The braces give both x values and then both y
    // values, unlike the position calls, which take x1, y1, x2, y2.
    s->mainWindow = {0, 255, 0, 136};
    s->subWindow = {0, 255, 0, 136};
  } else if (f > 1860) {
    // At 12 pixels a step from 0, the 22nd step reaches 264 and the layer is hidden before the map
    // can wrap back into view. The sub test mirrors it: below -255 means -256 or further.
    if (Bg_GetXOffset(s->bgConfig, 1) >= 256) s->hideMask |= 1 << 1;
    if (Bg_GetXOffset(s->bgConfig, 5) < -255) s->hideMask |= 1 << 5;
    Bg_ScheduleScroll(s->bgConfig, 1, BG_OP_ADD_X, 12);
    Bg_ScheduleScroll(s->bgConfig, 1, BG_OP_SUB_Y, 1);
    Bg_ScheduleScroll(s->bgConfig, 5, BG_OP_SUB_X, 12);
    Bg_ScheduleScroll(s->bgConfig, 5, BG_OP_SUB_Y, 1);
  }
}

// Both counters carry 12 fraction bits, so the layers move by less than a pixel a frame: 640 /
// 4096 is about 0.16 and 272 / 4096 about 0.07. Ten calls after parallaxA starts at 256 << 12 it
// has gained 6400, which shifts down to 257 and gives an offset of -257.
void OpeningScene2_ScrollParallax(OpeningScene2 *s) {
  s->parallaxA += 640;
  s->parallaxB += 272;
  Bg_SetOffset(s->bgConfig, 1, BG_OP_SET_Y, -(s->parallaxB >> 12));
  Bg_SetOffset(s->bgConfig, 5, BG_OP_SET_Y, -(s->parallaxB >> 12));
  Bg_SetOffset(s->bgConfig, 2, BG_OP_SET_Y, -(s->parallaxA >> 12));
  Bg_SetOffset(s->bgConfig, 6, BG_OP_SET_Y, -(s->parallaxA >> 12));
}

void OpeningScene2_LoadParallaxGraphics(OpeningScene2 *s, u32 heap) {
  BgConfig *bg = s->bgConfig;
  Bg_SetControlParam(bg, 2, 0, 0);
  Bg_SetControlParam(bg, 3, 0, 0);
  G2_SetBG0Priority(0);
  // A lower priority number is drawn in front, so the 3D layer at 0 covers layer 1 at 3.
  Bg_SetPriority(1, 3);
  Graphics_LoadPalette(OPENING_ARCHIVE, 68, PAL_LOAD_MAIN_BG, 0, 0, heap);
  static const u32 kMembers[3][2] = {{66, 70}, {65, 69}, {67, 71}};
  // Only main layers 1 to 3 get new tiles and maps; sub layers 5 to 7 still hold what
  // OpeningScene2_LoadGraphics gave them.
  for (u8 i = 0; i < 3; i++) {
    Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, kMembers[i][0], bg, 1u + i, 0, 0, FALSE, heap);
    Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, kMembers[i][1], bg, 1u + i, 0, 0, FALSE, heap);
  }
  ClearBackdrops();
  for (u8 layer : {1, 2, 3, 5, 6, 7}) Bg_SetOffset(bg, layer, BG_OP_SET_X, 0);
}

// Leaving state 4: the city goes, the parallax layers come.
void OpeningScene2_StartParallax(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  Show(4, FALSE);
  OpeningSprites_HidePoolSprites(s->sparkles);
  s->poolSpritesHidden = 1;
  OpeningScene2_LoadParallaxGraphics(s, app->heapId);
  OpeningSprites_SetVisible(s->sprites, 1, TRUE);
  OpeningSprites_SetVisible(s->sprites, 2, TRUE);
  // Each row is layer, x, y. This has to follow the graphics load, which sets the x of these
  // layers to 0.
  static const s16 kScroll[6][3] = {{1, 256, 0}, {2, 0, 256}, {3, 0, 0}, {5, 256, 0}, {6, 0, 256}, {7, 0, 0}};
  for (const auto &l : kScroll) {
    Show((u8)l[0], TRUE);
    SetScroll(s, (u8)l[0], l[1], l[2]);
  }
  // Agrees with the y of 256 given to layers 2 and 6: the scroll register keeps 9 bits, so the
  // first offsets near -256 continue from the same place without a jump.
  s->parallaxA = 256 << 12;
  s->mainWindow = {0, 255, 32, 159};
  s->subWindow = {0, 255, 32, 159};
  s->windowsOnRequest = 1;
  // From now on OpeningScene2_Run draws the showcase in place of the city.
  s->cityMode = 0;
  G2_BlendNone();
  G2S_BlendNone();
  Fade(SCREEN_FADE_MODE_BOTH, FADE_IN, COLOR_WHITE, 18, app->heapId);
}

// Swaps whatever arrangement is current for the six panel layers, keeping the same config. The
// free has to come first, while `arrangement` still tells which buffers exist. Layer 4 is not set
// up again, so it is hidden.
void OpeningScene2_InitPanelBgs(OpeningScene2 *s) {
  OpeningScene2_FreeBgs(s, FALSE);
  for (u32 i = 0; i < 6; i++)
    Bg_InitFromTemplate(s->bgConfig, kPanelLayers[i], &sOpeningScene2PanelLayers[i], BG_KIND_TEXT);
  ClearBackdrops();
  Show(4, FALSE);
  s->arrangement = 1;
}

void OpeningScene2_LoadPanels(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  const u32 heap = app->heapId;
  OpeningScene2_InitPanelBgs(s);
  Graphics_LoadPalette(OPENING_ARCHIVE, 72, PAL_LOAD_MAIN_BG, 0, 0, heap);
  Graphics_LoadPalette(OPENING_ARCHIVE, 72, PAL_LOAD_SUB_BG, 0, 0, heap);
  // State 11 blanks the hardware palette for the showcase and state 15 puts this copy back, so it
  // must be taken after the panel palette is loaded. Entry 0 is the backdrop colour, zeroed so
  // that the restored backdrop is black.
  s->savedMainBgPalette = (u16 *)Heap_Alloc(heap, PALETTE_BYTES);
  std::memcpy(s->savedMainBgPalette, GetHardwareMainBgPaletteAddress(), PALETTE_BYTES);
  s->savedMainBgPalette[0] = 0;
  for (u8 i = 0; i < 3; i++) {
    // The two engines get the same picture: for i = 0, layers 1 and 5 both take tiles 73 and map
    // 76.
    for (u8 layer : {(u8)(1 + i), (u8)(5 + i)}) {
      Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 73u + i, s->bgConfig, layer, 0, 0, FALSE, heap);
      Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 76u + i, s->bgConfig, layer, 0, 0, FALSE, heap);
    }
  }
  ClearBackdrops();
  // Starting positions for SlidePair, which needs main layers at or below 0 and sub layers at or
  // above it.
  static const s16 kX[6][2] = {{1, -128}, {2, -200}, {3, -152}, {5, 128}, {6, 192}, {7, 176}};
  for (const auto &l : kX) Bg_SetOffset(s->bgConfig, (u8)l[0], BG_OP_SET_X, l[1]);
}

// Gives the engine on the lower screen a y of 256 and the one on the upper screen a y of 0, so
// each screen keeps its own half of the panels whichever engine drives it. It reads the flag
// PutMainOnBottom sets, so it has to come after that call.
void OpeningScene2_ArrangePanels(OpeningScene2 *s) {
  const BOOL bottom = gSystem.mainScreenOnBottom != 0;
  for (u8 layer : {1, 2, 3}) Bg_SetOffset(s->bgConfig, layer, BG_OP_SET_Y, bottom ? 256 : 0);
  for (u8 layer : {5, 6, 7}) Bg_SetOffset(s->bgConfig, layer, BG_OP_SET_Y, bottom ? 0 : 256);
  static const u8 kPriority[6][2] = {{1, 1}, {2, 2}, {3, 0}, {5, 1}, {6, 2}, {7, 0}};
  for (const auto &p : kPriority) Bg_SetPriority(p[0], p[1]);
  OpeningSprites_PlaceBanners(s->sprites, 0);
}

// One pair of panels closing in by `step`: the main one from the left, the
// sub one from the right, each stopping at 0.
void SlidePair(OpeningScene2 *s, u8 a, u8 b, s32 step) {
  const s32 xa = Bg_GetXOffset(s->bgConfig, a) + step;
  const s32 xb = Bg_GetXOffset(s->bgConfig, b) - step;
  // Clamping makes further calls harmless: from -8 a step of 20 gives 12, which becomes 0, and
  // later calls leave it there. An offset already on the wrong side of 0 would jump straight to 0.
  Bg_ScheduleScroll(s->bgConfig, a, BG_OP_SET_X, xa <= 0 ? xa : 0);
  Bg_ScheduleScroll(s->bgConfig, b, BG_OP_SET_X, xb >= 0 ? xb : 0);
}

// The pairs start a few frames apart, at 1929, 1934 and 1940. Layer 1 needs 7 steps from -128, and
// layer 2 needs 10 from -200, so with one step a frame all are in place well before state 10 ends
// at 2010.
void OpeningScene2_SlidePanelsFast(OpeningScene2 *s, s32 f) {
  if (f > 1928) SlidePair(s, 1, 5, 20);
  if (f > 1933) SlidePair(s, 2, 6, 20);
  if (f >= 1940) SlidePair(s, 3, 7, 20);
}

// State 15 puts the panels 60 pixels out, so five steps of 12 close them.
void OpeningScene2_SlidePanelsSlow(OpeningScene2 *s) {
  for (u8 i = 0; i < 3; i++) SlidePair(s, (u8)(1 + i), (u8)(5 + i), 12);
}

// Rebuilds the panel layers and adds text layers 0 and 4. The city is freed first, and
// OpeningScene2_InitPanelBgs leaves `arrangement` at 1, so the 2 must be set last or layers 0 and
// 4 would not be freed.
void OpeningScene2_InitFinalBgs(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  OpeningScene2_FreeCity(app);
  OpeningScene2_InitPanelBgs(s);
  SetAllGraphicsModes(&sOpeningScene2FinalModes);
  for (u8 i = 0; i < 2; i++) {
    const u8 layer = (u8)(i * 4);
    Bg_InitFromTemplate(s->bgConfig, layer, &sOpeningScene2FinalLayers[i], BG_KIND_TEXT);
    SetScroll(s, layer, 0, 0);
  }
  // Layers 0 and 4 stay hidden until state 17 asks for them through showMask.
  GXLayers_EngineAToggleLayers(PLANE_BG0, FALSE);
  GXLayers_EngineBToggleLayers(PLANE_BG0, FALSE);
  GXLayers_EngineAToggleLayers(PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  GXLayers_EngineBToggleLayers(PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  s->arrangement = 2;
}

void OpeningScene2_LoadFinalGraphics(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  OpeningScene2_InitFinalBgs(app);
  Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 79, s->bgConfig, 0, 0, 0, FALSE, app->heapId);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 80, s->bgConfig, 0, 0, 0, FALSE, app->heapId);
  Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 81, s->bgConfig, 4, 0, 0, FALSE, app->heapId);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 82, s->bgConfig, 4, 0, 0, FALSE, app->heapId);
}

// True when the showcase may play: the fade is over.
BOOL FadeDone(void) { return IsScreenFadeDone(); }

// The timeline: returns TRUE once the scene is over.
BOOL OpeningScene2_Update(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  const s32 f = app->frame;
  const u32 heap = app->heapId;
  // With an interval of 4 the divider runs 0, 1, 2, 3, 0, so a pair is spawned on every fourth
  // call; state 2 raises the interval to 16.
  if (s->sparkleDivider == 0) SparklePool_SpawnPair(s->sparkles, s->poolSpritesHidden);
  s->sparkleDivider = (u8)((s->sparkleDivider + 1) % s->sparkleInterval);
  switch (s->innerState) {
  case 0:
    if (f >= 640) {
      Show(3, TRUE);
      BrightnessController_StartTransition(8, 0, -16, PLANE_BG3, BRIGHTNESS_MAIN_SCREEN);
      s->innerState = 1;
    }
    break;
  case 1:
    // The transition begun at frame 640 has to be over by frame 700 exactly, as this state has no
    // other way on.
    if (BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN_SCREEN) && f == 700) {
      Show(0, TRUE);
      for (u32 id : {9u, 10u, 11u}) OpeningShowcase_StartEmitter(s->showcase, id);
      G2_SetBlendAlpha(0, PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, 0, 0);
      s->drawParticles = 1;
      OpeningSprites_SetAnimated(s->sprites, TRUE);
      s->innerState = 2;
    }
    break;
  case 2:
    if (f == 785) Fade(SCREEN_FADE_MODE_MAIN_ONLY, FADE_OUT, COLOR_WHITE, 4, heap);
    if (f == 790) {
      // The fade begun at 785 must have covered the screen by now, because layer 2 replaces layer
      // 3 behind the white.
      if (!IsScreenFadeDone()) ErrorHandling_AssertFail();
      s->showMask |= 1 << 2;
      s->hideMask |= 1 << 3;
      Fade(SCREEN_FADE_MODE_MAIN_ONLY, FADE_IN, COLOR_WHITE, 4, heap);
    }
    if (f == 944) {
      Show(0, FALSE);
      s->swapRequest = 1;
      s->drawParticles = 0;
      s->drawCityModels = 1;
      ParticleSystem *particles = OpeningShowcase_GetParticleSystem(s->showcase);
      // The particles stop being drawn on this frame, so the emitters started at 700 must have run
      // out by now.
      if (particles && ParticleSystem_GetActiveEmitterCount(particles) != 0) ErrorHandling_AssertFail();
    }
    if (f == 945) GXLayers_EngineBToggleLayers(PLANE_OBJ, TRUE);
    if (f >= 975) {
      Show(0, TRUE);
      Fade(SCREEN_FADE_MODE_MAIN_ONLY, FADE_IN, COLOR_WHITE, 18, heap);
      s->sparkleInterval = 16;
      s->innerState = 3;
    }
    break;
  case 3:
  case 4:
    // City sets change only in state 3. In state 4 the camera and sprites keep moving under the
    // fade to white, so the picture doesn't freeze while it is still visible.
    if (s->innerState == 3) OpeningScene2_SwitchCitySet(app, s, f);
    OpeningScene2_UpdateCityCamera(s, f);
    OpeningSprites_Drift(s->sprites, f);
    OpeningSprites_SlideRight(s->sprites, f);
    OpeningSprites_SlideLeft(s->sprites, f);
    if (s->innerState == 3 && f >= 1576) {
      Fade(SCREEN_FADE_MODE_BOTH, FADE_OUT, COLOR_WHITE, 18, heap);
      // The 18-step fade from 1576 has time to finish before 1600, when the parallax layers are
      // loaded.
      s->innerState = 4;
    } else if (s->innerState == 4 && FadeDone() && f >= 1600) {
      OpeningScene2_StartParallax(app);
      s->innerState = 5;
    }
    break;
  case 5:
    OpeningScene2_ScrollParallax(s);
    OpeningSprites_SpreadPair(s->sprites);
    if (FadeDone() && f >= 1830) {
      ScheduleScroll(s, 3, 0, 256);
      ScheduleScroll(s, 7, 0, 256);
      ScheduleScroll(s, 2, 0, 0);
      ScheduleScroll(s, 6, 0, 0);
      s->hideMask |= 1 << 1 | 1 << 5;
      s->windowsOffRequest = 1;
      OpeningSprites_SetVisible(s->sprites, 1, FALSE);
      OpeningSprites_SetVisible(s->sprites, 2, FALSE);
      s->innerState = 6;
    }
    break;
  case 6:
    OpeningScene2_ScrollBackLayers(s);
    OpeningScene2_UpdateSlide(s, f);
    if (f == 1845) {
      Fade(SCREEN_FADE_MODE_BOTH, FADE_OUT, COLOR_BLACK, 4, heap);
      s->innerState = 7;
    }
    break;
  case 7:
    OpeningScene2_ScrollBackLayers(s);
    OpeningScene2_UpdateSlide(s, f);
    if (FadeDone()) {
      // Both screens are black here, which hides layers 1 and 5 taking over from 2 and 6.
      s->showMask |= 1 << 1 | 1 << 5;
      s->hideMask |= 1 << 2 | 1 << 6;
      ScheduleScroll(s, 1, 0, 0);
      ScheduleScroll(s, 5, 0, 0);
      Fade(SCREEN_FADE_MODE_BOTH, FADE_IN, COLOR_BLACK, 4, heap);
      s->innerState = 8;
    }
    break;
  case 8:
    OpeningScene2_ScrollBackLayers(s);
    OpeningScene2_UpdateSlide(s, f);
    OpeningSprites_SpinPair(s->sprites, f);
    // State 8 has to be reached by frame 1860. The two 4-step fades that start at 1845 leave room
    // for that.
    if (FadeDone() && f == 1860) {
      ScheduleScroll(s, 1, 0, 256);
      ScheduleScroll(s, 5, 0, 256);
      OpeningSprites_SetVisible(s->sprites, 11, TRUE);
      OpeningSprites_SetVisible(s->sprites, 12, TRUE);
    }
    if (FadeDone() && f > 1919) {
      Fade(SCREEN_FADE_MODE_BOTH, FADE_OUT, COLOR_WHITE, 4, heap);
      s->innerState = 9;
    }
    break;
  case 9:
    OpeningSprites_SpinPair(s->sprites, f);
    // The layers keep sliding until the screens are fully white; only then are they replaced by
    // the panels.
    if (!FadeDone()) {
      OpeningScene2_ScrollBackLayers(s);
      OpeningScene2_UpdateSlide(s, f);
      break;
    }
    Fade(SCREEN_FADE_MODE_BOTH, FADE_IN, COLOR_WHITE, 64, heap);
    OpeningSprites_SetVisible(s->sprites, 11, FALSE);
    OpeningSprites_SetVisible(s->sprites, 12, FALSE);
    for (u32 slot = 13; slot <= 16; slot++) OpeningSprites_SetVisible(s->sprites, slot, TRUE);
    OpeningSprites_PlaceBanners(s->sprites, 0);
    OpeningScene2_LoadPanels(app);
    PutMainOnBottom(0);
    OpeningScene2_ArrangePanels(s);
    s->windowsOffRequest = 1;
    s->innerState = 10;
    break;
  default:
    // From here the banners scroll every frame.
    OpeningSprites_ScrollBanners(s->sprites, 16);
    // States 10 and up share the banner scroll above. State 19 has no case, so it falls to the
    // default and ends the scene.
    switch (s->innerState) {
    case 10:
      OpeningScene2_SlidePanelsFast(s, f);
      if (FadeDone() && f >= 2010) {
        Fade(SCREEN_FADE_MODE_MAIN_ONLY, FADE_OUT, COLOR_BLACK, 4, heap);
        s->innerState = 11;
      }
      break;
    case 11:
      if (FadeDone()) {
        G2_SetBlendAlpha(0, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ | PLANE_BD, 0, 0);
        // Blanks the main background colours while the screen is black, so the panels on that
        // engine don't reappear when it fades back in for the showcase.
        std::memset(GetHardwareMainBgPaletteAddress(), 0, PALETTE_BYTES);
        Fade(SCREEN_FADE_MODE_MAIN_ONLY, FADE_IN, COLOR_BLACK, 4, heap);
        s->innerState = 12;
      }
      break;
    case 12:
      // The order of the test matters: OpeningShowcase_Play is not called until the fade-in is
      // over, and its TRUE moves the timeline on.
      if (FadeDone() && OpeningShowcase_Play(s->showcase, 0, f)) {
        Fade(SCREEN_FADE_MODE_BOTH, FADE_OUT, COLOR_BLACK, 4, heap);
        s->innerState = 13;
      }
      break;
    case 13:
      if (FadeDone()) {
        // The second showcase part plays with the main engine on the other screen, and the panels
        // are arranged again to match. All of it happens while both screens are black.
        PutMainOnBottom(1);
        OpeningScene2_ArrangePanels(s);
        Fade(SCREEN_FADE_MODE_BOTH, FADE_IN, COLOR_BLACK, 4, heap);
        s->innerState = 14;
      }
      break;
    case 14:
      if (FadeDone() && f >= 2130 && OpeningShowcase_Play(s->showcase, 1, f)) {
        Fade(SCREEN_FADE_MODE_BOTH, FADE_OUT, COLOR_BLACK, 4, heap);
        s->innerState = 15;
      }
      break;
    case 15:
      if (FadeDone()) {
        if (s->savedMainBgPalette) std::memcpy(GetHardwareMainBgPaletteAddress(), s->savedMainBgPalette, PALETTE_BYTES);
        PutMainOnBottom(0);
        OpeningScene2_LoadFinalGraphics(app);
        OpeningScene2_ArrangePanels(s);
        OpeningSprites_PlaceBanners(s->sprites, 1);
        // Comes after the final layers are set up, and leaves the panels 60 pixels apart from
        // their resting place for OpeningScene2_SlidePanelsSlow.
        for (u8 layer : {1, 2, 3}) Bg_ScheduleScroll(s->bgConfig, layer, BG_OP_SET_X, -60);
        for (u8 layer : {5, 6, 7}) Bg_ScheduleScroll(s->bgConfig, layer, BG_OP_SET_X, 60);
        // Only the main engine's screen returns here; the sub one stays black until state 16
        // brings it in.
        Fade(SCREEN_FADE_MODE_MAIN_ONLY, FADE_IN, COLOR_BLACK, 16, heap);
        s->innerState = 16;
      }
      break;
    case 16:
      if (FadeDone()) {
        Fade(SCREEN_FADE_MODE_SUB_ONLY, FADE_IN, COLOR_BLACK, 16, heap);
        s->innerState = 17;
      }
      break;
    case 17:
      // The slide starts at frame 2215 and goes on in state 18 beneath the fade to white, which
      // ends the scene.
      if (FadeDone() && f > 2214) OpeningScene2_SlidePanelsSlow(s);
      if (FadeDone() && f >= 2216) {
        s->showMask |= 1 << 0 | 1 << 4;
        Fade(SCREEN_FADE_MODE_BOTH, FADE_OUT, COLOR_WHITE, 6, heap);
        s->innerState = 18;
      }
      break;
    case 18:
      OpeningScene2_SlidePanelsSlow(s);
      if (FadeDone()) {
        PutMainOnBottom(1);
        s->innerState = 19;
      }
      break;
    default: return TRUE;
    }
    break;
  }
  return FALSE;
}

// Must work from any state, so the flags decide what there is to free. On a skip before setup,
// setUp and graphicsLoaded must still be zero; then the city call and the hardware resets are all
// that run.
void OpeningScene2_Teardown(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  GX_SetVisibleWnd(0);
  OpeningScene2_FreeCity(app);
  if (s->graphicsLoaded) {
    // The sprites go before the block that holds them, which is freed just below.
    OpeningSprites_Free(s->sprites);
    s->graphicsLoaded = 0;
  }
  if (s->setUp) {
    if (s->sparkles) SparklePool_Free(s->sparkles);
    if (s->sprites) Heap_Free(s->sprites);
    if (s->showcase) {
      OpeningShowcase_Free(s->showcase);
      Heap_Free(s->showcase);
    }
    s->sparkles = nullptr;
    s->sprites = nullptr;
    s->showcase = nullptr;
    // Has to run while setUp is still 1, or it would return without freeing anything.
    OpeningScene2_FreeBgs(s, TRUE);
    if (s->savedMainBgPalette) Heap_Free(s->savedMainBgPalette);
    s->savedMainBgPalette = nullptr;
    G3DPipelineBuffers_Free(app->pipeline);
    app->pipeline = nullptr;
    s->setUp = 0;
  }
  QVS_G3dGeFlushBuffer();
  G3X_SetFog(FALSE, 0, 0, 0);
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  SetVBlankCallback(nullptr, nullptr);
}

}  // namespace

// Runs one step of the outer sequence per call: set up, load graphics, wait for the first city
// set, play, tear down. It returns TRUE only from the call that tears down, and `state` then stays
// where it is, so the caller should stop calling. A skip overrides the state before anything else
// runs, so no more of the scene is built or drawn.
BOOL OpeningScene2_Run(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  if (app->skipped) s->state = OUTER_TEARDOWN;
  switch (s->state) {
  case OUTER_SETUP:
    OpeningScene2_Setup(app);
    s->state = OUTER_LOAD;
    break;
  case OUTER_LOAD:
    OpeningScene2_LoadGraphics(app);
    s->state = OUTER_CITY;
    break;
  case OUTER_CITY:
    // Called again each frame until it reports the set ready; the timeline does not start before
    // that.
    if (OpeningScene2_LoadCitySet(s, 0)) {
      s->cityMode = 1;
      s->state = OUTER_RUN;
    }
    break;
  case OUTER_RUN:
    if (OpeningScene2_Update(app)) {
      s->state = OUTER_TEARDOWN;
      break;
    }
    OpeningSprites_Update(s->sprites);
    // While a city set is still loading, neither the showcase nor the city is drawn.
    if (!s->cityMode) OpeningShowcase_Draw(s->showcase);
    else if (!s->cityLoading) OpeningScene2_DrawCity(s);
    break;
  case OUTER_TEARDOWN: OpeningScene2_Teardown(app); return TRUE;
  default: break;
  }
  return FALSE;
}

}  // namespace QZ_NS
