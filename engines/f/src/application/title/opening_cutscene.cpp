// The opening cut-scene: three scenes against one frame counter, then the
// title. Once scene 1's first picture has faded out, A or Start skips the
// rest and the title comes up without its intro. The random seed is 0
// inside, so every opening draws the same numbers, and given back after.
#include "f/title.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "host/frame_hooks.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/math_util.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sound_bgm.h"
#include "f/sys_task.h"
#include "f/system.h"

namespace QZ_NS {

namespace {

// Runs the opening as nested state machines: OpeningCutscene_Main picks the scene, the scene's Run
// function takes it through setup, loading, running and teardown, and its Update waits on fades
// and frame numbers. In scenes 1 and 3, setup, loading and teardown take a frame each and
// app->frame counts them too, so their frame numbers are measured from the first call of Main. A
// skip sends either scene straight to teardown. The opening's heap lasts until
// OpeningCutscene_Exit, which puts back the random seed and queues the title.
enum : u32 {
  PLANE_BG1 = 2,
  PLANE_BG2 = 4,
  PLANE_BG3 = 8,
  SKIP_KEYS = PAD_BUTTON_A | PAD_BUTTON_START,
  OUTER_SETUP = 0,
  OUTER_LOAD = 1,
  OUTER_RUN = 2,
  OUTER_TEARDOWN = 3,
};

}  // namespace

// Filled from the ROM: the scenes' graphics modes and layer templates.
QZ_MACHDATA static GraphicsModes sOpeningScene1Modes;
QZ_MACHDATA static BgTemplate sOpeningScene1Layers[6];
QZ_MACHDATA static GraphicsModes sOpeningScene3Modes;
QZ_MACHDATA static BgTemplate sOpeningScene3Layer;
QZ_ASSET(QZ_GAME_CODE, "opening_cutscene_sOpeningScene1Modes", sOpeningScene1Modes, "u32*4")
QZ_ASSET(QZ_GAME_CODE, "opening_cutscene_sOpeningScene1Layers", sOpeningScene1Layers, "s32*2,u32*2,u8*8,u32")
QZ_ASSET(QZ_GAME_CODE, "opening_cutscene_sOpeningScene3Modes", sOpeningScene3Modes, "u32*4")
QZ_ASSET(QZ_GAME_CODE, "opening_cutscene_sOpeningScene3Layer", sOpeningScene3Layer, "s32*2,u32*2,u8*8,u32")

namespace {

// Every layer of both engines hidden, the registers with the masks.
void HideAllLayers(void) {
  GXLayers_EngineASetLayers(0);
  GXLayers_EngineBSetLayers(0);
}

// Entry i goes with sOpeningScene1Layers[i], so the two orders must match. Layers 1 to 3 belong to
// the main engine, 5 to 7 to the sub engine.
constexpr u8 kScene1Layers[6] = {1, 2, 3, 5, 6, 7};
constexpr u8 kScene1FreeOrder[6] = {1, 2, 6, 3, 7, 5};

// ---------------------------------------------------------------- scene 1

void Scene1_VBlank(void *) { SpriteSystem_TransferOam(); }

void Scene1_Setup(OpeningCutsceneApp *app) {
  OpeningScene1 *s = &app->scene1;
  const GXBanks banks = {GX_VRAM_B, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_E | GX_VRAM_F,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_A, GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  s->bgConfig = BgConfig_New(app->heapId);
  SetAllGraphicsModes(&sOpeningScene1Modes);
  for (u32 i = 0; i < 6; i++) Bg_InitFromTemplate(s->bgConfig, kScene1Layers[i], &sOpeningScene1Layers[i], BG_KIND_TEXT);
  Bg_MaskPalette(BG_LAYER_MAIN_0, 0);
  Bg_MaskPalette(BG_LAYER_SUB_0, 0);
  s->sparkles = OpeningSparkles_New();
  // The callback is set once the sparkles exist, and Scene1_Teardown removes it before freeing
  // them, so no sprite transfer runs outside their lifetime.
  SetVBlankCallback(Scene1_VBlank, nullptr);
  s->setUp = TRUE;
}

void Scene1_LoadGraphics(OpeningCutsceneApp *app) {
  OpeningScene1 *s = &app->scene1;
  BgConfig *bg = s->bgConfig;
  const u32 heap = app->heapId;
  Graphics_LoadPalette(OPENING_ARCHIVE, 15, PAL_LOAD_MAIN_BG, 0, 0, heap);
  Graphics_LoadPalette(OPENING_ARCHIVE, 15, PAL_LOAD_SUB_BG, 0, 0, heap);
  Graphics_LoadTilesToBgLayer(TITLE_ARCHIVE, 15, bg, 1, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(TITLE_ARCHIVE, 13, bg, 1, 0, 0, FALSE, heap);
  // Goes to the same offset as the first main palette, so it has to come later: its 32 bytes, 16
  // colours of two bytes, replace the start.
  Graphics_LoadPalette(TITLE_ARCHIVE, 14, PAL_LOAD_MAIN_BG, 0, 32, heap);
  Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 16, bg, 2, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 17, bg, 2, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 19, bg, 3, 0, 0, FALSE, heap);
  Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 114, bg, 5, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 113, bg, 5, 0, 0, FALSE, heap);
  Graphics_LoadPalette(OPENING_ARCHIVE, 115, PAL_LOAD_SUB_BG, 0, 32, heap);
  Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 16, bg, 6, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 18, bg, 6, 0, 0, FALSE, heap);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 19, bg, 7, 0, 0, FALSE, heap);
  Bg_ToggleLayer(2, FALSE);
  Bg_ToggleLayer(6, FALSE);
  // Weight 0 keeps layer 1 invisible over layer 3 until FadeInBlendTask raises it; the sub engine
  // does the same with layers 5 and 7.
  G2_SetBlendAlpha(PLANE_BG1, PLANE_BG3, 0, 16);
  G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG3, 0, 16);
  PortKovat_WaitIrq(1, 1);
  // The white set in OpeningCutscene_Init covers the loading and is lifted now that the layers are
  // filled.
  ResetScreenMasterBrightness(0);
  ResetScreenMasterBrightness(1);
  GXLayers_TurnBothDispOn();
}

// One step of a blend task: the coefficient moves every `period` frames
// by `delta` until it reaches `end`.
BOOL BlendStep(OpeningScene1 *s, u32 period, s32 delta, u8 end) {
  if (++s->divider >= period) {
    s->divider = 0;
    s->coefficient = (u8)(s->coefficient + delta);
  }
  // The test is for equality, so steps of `delta` have to land on `end`; going past it would run
  // on until the byte wraps. Going from 0 to 16 by 1 takes 96 calls with a period of 6 and 64 with
  // a period of 4.
  return s->coefficient == end;
}

void FinishBlendTask(SysTask *task, OpeningScene1 *s) {
  s->taskDone = TRUE;
  s->blendTask = nullptr;
  SysTask_Done(task);
}

// Layer 3 keeps weight 16 while layer 1 rises, so the picture is added to a full background: at 8
// the screen shows half of layer 1 plus all of layer 3, capped at full brightness.
void FadeInBlendTask(SysTask *task, void *param) {
  OpeningScene1 *s = (OpeningScene1 *)param;
  const BOOL done = BlendStep(s, 6, 1, 16);
  G2_SetBlendAlpha(PLANE_BG1, PLANE_BG3, s->coefficient, 16);
  G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG3, s->coefficient, 16);
  if (done) FinishBlendTask(task, s);
}

// Going from 16 to 0 takes 64 calls, so with a start at frame 115 and one call a frame, skipping
// opens at about frame 179.
void FadeOutBlendTask(SysTask *task, void *param) {
  OpeningScene1 *s = (OpeningScene1 *)param;
  const BOOL done = BlendStep(s, 4, -1, 0);
  G2_SetBlendAlpha(PLANE_BG1, PLANE_BG3, s->coefficient, 16);
  G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG3, s->coefficient, 16);
  if (done) {
    *s->skippable = TRUE;
    FinishBlendTask(task, s);
  }
}

void MainBlendTask(SysTask *task, void *param) {
  OpeningScene1 *s = (OpeningScene1 *)param;
  const BOOL done = BlendStep(s, 4, 1, 16);
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3, s->coefficient, 16);
  if (done) FinishBlendTask(task, s);
}

// Shares the coefficient and divider with MainBlendTask, so the two cannot run together;
// Scene1_Update starts this one when the other has ended. The main engine's weight stays at 16
// meanwhile.
void SubBlendTask(SysTask *task, void *param) {
  OpeningScene1 *s = (OpeningScene1 *)param;
  const BOOL done = BlendStep(s, 4, 1, 16);
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, s->coefficient, 16);
  if (done) FinishBlendTask(task, s);
}

// The task before must have ended, since it works on the same fields and blendTask holds one
// handle. Clearing the divider gives the first step its full period.
void StartBlendTask(OpeningScene1 *s, SysTaskFunc task, u8 coefficient) {
  s->coefficient = coefficient;
  s->divider = 0;
  s->taskDone = FALSE;
  s->blendTask = SysTask_Start(task, s, 0);
}

// True when the scene has finished.
BOOL Scene1_Update(OpeningCutsceneApp *app) {
  OpeningScene1 *s = &app->scene1;
  OpeningSparkles_Update(s->sparkles, app->frame);
  switch (s->innerState) {
  case 0:
    StartBlendTask(s, FadeInBlendTask, 0);
    Sound_SetSceneAndPlayBGM(1, OPENING_SEQUENCE, 1);
    s->innerState = 1;
    break;
  case 1:
    // Both conditions have to hold, so a fade that runs late delays the next one and is not cut
    // off.
    if (s->taskDone && app->frame >= 115) {
      StartBlendTask(s, FadeOutBlendTask, 16);
      s->innerState = 2;
    }
    break;
  case 2:
    if (s->taskDone && app->frame >= 265) {
      Bg_ToggleLayer(1, FALSE);
      Bg_ToggleLayer(5, FALSE);
      // The new pair is set at weight 0 before layers 2 and 6 are switched on; under the old pair
      // they would show at full strength before their fade.
      G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 0, 16);
      G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 0, 16);
      Bg_ToggleLayer(2, TRUE);
      Bg_ToggleLayer(6, TRUE);
      StartBlendTask(s, MainBlendTask, 0);
      s->innerState = 3;
    }
    break;
  case 3:
    if (s->taskDone) {
      StartBlendTask(s, SubBlendTask, 0);
      s->innerState = 4;
    }
    break;
  case 4:
    if (s->taskDone && app->frame >= 490) {
      StartScreenFade(SCREEN_FADE_MODE_SUB_THEN_MAIN, 0, 0, COLOR_BLACK, 18, 1, app->heapId);
      s->innerState = 5;
    }
    break;
  case 5: return IsScreenFadeDone();
  default: break;
  }
  return FALSE;
}

void Scene1_Teardown(OpeningCutsceneApp *app) {
  OpeningScene1 *s = &app->scene1;
  SetVBlankCallback(nullptr, nullptr);
  if (s->setUp) {
    OpeningSparkles_Free(s->sparkles);
    s->sparkles = nullptr;
    for (u8 layer : kScene1FreeOrder) Bg_FreeTilemapBuffer(s->bgConfig, layer);
    Heap_Free(s->bgConfig);
    s->bgConfig = nullptr;
    s->setUp = FALSE;
  }
  // A task still runs only after a skip.
  if (s->blendTask) {
    // On the normal way out, state 4 has waited for SubBlendTask, so a task left without a skip is
    // an error. It has to be ended here because it works on the application's data.
    if (!app->skipped) ErrorHandling_AssertFail();
    SysTask_Done(s->blendTask);
    s->blendTask = nullptr;
  }
}

// ---------------------------------------------------------------- scene 3

void Scene3_Setup(OpeningCutsceneApp *app) {
  OpeningScene3 *s = &app->scene3;
  const GXBanks banks = {GX_VRAM_A | GX_VRAM_B, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_NONE,
                         GX_VRAM_NONE,          GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  s->bgConfig = BgConfig_New(app->heapId);
  SetAllGraphicsModes(&sOpeningScene3Modes);
  Bg_InitFromTemplate(s->bgConfig, 2, &sOpeningScene3Layer, BG_KIND_TEXT);
  Bg_MaskPalette(BG_LAYER_MAIN_0, 0);
  // White on both screens covers the change to this scene, and the first fade in Scene3_Update
  // starts from it.
  SetScreenColorBrightness(0, COLOR_WHITE);
  SetScreenColorBrightness(1, COLOR_WHITE);
  G2_BlendNone();
  s->setUp = TRUE;
}

void Scene3_LoadGraphics(OpeningCutsceneApp *app) {
  OpeningScene3 *s = &app->scene3;
  Graphics_LoadPalette(OPENING_ARCHIVE, 99, PAL_LOAD_MAIN_BG, 0, 0, app->heapId);
  Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 98, s->bgConfig, 2, 0, 0, FALSE, app->heapId);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 97, s->bgConfig, 2, 0, 0, FALSE, app->heapId);
  HideAllLayers();
  // Fixed point with 12 fraction bits: -0x18000 is -98304, or -24 dots, the same as the Y offset
  // set below.
  s->scroll = -0x18000;
  Bg_SetOffset(s->bgConfig, 2, BG_OP_SET_X, 0);
  Bg_SetOffset(s->bgConfig, 2, BG_OP_SET_Y, -24);
  s->graphicsLoaded = TRUE;
}

// True when the scene has finished.
BOOL Scene3_Update(OpeningCutsceneApp *app) {
  OpeningScene3 *s = &app->scene3;
  switch (s->innerState) {
  case 0:
    if (app->frame > 2204) {
      StartScreenFade(SCREEN_FADE_MODE_BOTH, 1, 1, COLOR_WHITE, 30, 1, app->heapId);
      s->innerState = 1;
    }
    break;
  case 1:
    if (IsScreenFadeDone()) {
      // The first fade uncovers a screen without this layer; it is switched on between the fades
      // and comes up out of black in the second.
      Bg_ToggleLayer(2, TRUE);
      StartScreenFade(SCREEN_FADE_MODE_BOTH, 1, 1, COLOR_BLACK, 90, 1, app->heapId);
      s->innerState = 2;
    }
    break;
  case 2:
    if (IsScreenFadeDone()) s->innerState = 3;
    break;
  case 3:
    if (app->frame >= 2420) {
      StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 0, COLOR_BLACK, 8, 1, app->heapId);
      s->innerState = 4;
    }
    break;
  case 4:
    if (IsScreenFadeDone()) return TRUE;
    break;
  default: break;
  }
  // Moves a quarter of a dot a frame, also while the layer is still hidden. The division rounds
  // towards zero: the first step gives -97280, which is -23.75, and the offset becomes -23.
  s->scroll += 1024;
  Bg_SetOffset(s->bgConfig, 2, BG_OP_SET_Y, s->scroll / 4096);
  return FALSE;
}

void Scene3_Teardown(OpeningCutsceneApp *app) {
  OpeningScene3 *s = &app->scene3;
  // A skip in the scene's first frame comes here before Scene3_Setup has run, with nothing to free
  // and setUp still FALSE.
  if (s->setUp) {
    Bg_FreeTilemapBuffer(s->bgConfig, 2);
    Heap_Free(s->bgConfig);
    s->bgConfig = nullptr;
  }
  s->setUp = FALSE;
  s->graphicsLoaded = FALSE;
}

}  // namespace

// ---------------------------------------------------------------- the scenes' drivers

BOOL OpeningScene1_Run(OpeningCutsceneApp *app) {
  OpeningScene1 *s = &app->scene1;
  // Overrides the step the scene had reached, so a skip tears it down in this same call. A scene
  // that ends by itself is torn down a frame later.
  if (app->skipped) s->state = OUTER_TEARDOWN;
  switch (s->state) {
  case OUTER_SETUP:
    Scene1_Setup(app);
    s->state = OUTER_LOAD;
    break;
  case OUTER_LOAD:
    Scene1_LoadGraphics(app);
    s->state = OUTER_RUN;
    break;
  case OUTER_RUN:
    if (Scene1_Update(app)) s->state = OUTER_TEARDOWN;
    break;
  case OUTER_TEARDOWN: Scene1_Teardown(app); return TRUE;
  default: break;
  }
  return FALSE;
}

BOOL OpeningScene3_Run(OpeningCutsceneApp *app) {
  OpeningScene3 *s = &app->scene3;
  if (app->skipped) s->state = OUTER_TEARDOWN;
  switch (s->state) {
  case OUTER_SETUP:
    Scene3_Setup(app);
    s->state = OUTER_LOAD;
    break;
  case OUTER_LOAD:
    Scene3_LoadGraphics(app);
    s->state = OUTER_RUN;
    break;
  case OUTER_RUN:
    if (Scene3_Update(app)) s->state = OUTER_TEARDOWN;
    break;
  case OUTER_TEARDOWN: Scene3_Teardown(app); return TRUE;
  default: break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the application

int OpeningCutscene_Init(ApplicationManager *manager, int *) {
  BrightnessController_ResetAllControllers();
  SetScreenColorBrightness(0, COLOR_WHITE);
  SetScreenColorBrightness(1, COLOR_WHITE);
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  HideAllLayers();
  SetAutorepeat(4, 8);
  // The application data and what is allocated with app->heapId come from this heap of 640 KB, so
  // it has to exist first.
  Heap_Create(3, HEAP_OPENING, 0xA0000);
  OpeningCutsceneApp *app =
      (OpeningCutsceneApp *)ApplicationManager_NewData(manager, sizeof(OpeningCutsceneApp), HEAP_OPENING);
  // Zero is the starting value the state machines rely on: OUTER_SETUP, innerState 0, frame 0 and
  // not yet skippable.
  std::memset(app, 0, sizeof *app);
  app->heapId = HEAP_OPENING;
  gSystem.mainScreenOnBottom = 0;
  GXLayers_SwapDisplay();
  app->savedSeed = LCRNG_GetSeed();
  LCRNG_SetSeed(0);
  return 1;
}

int OpeningCutscene_Main(ApplicationManager *manager, int *state) {
  OpeningCutsceneApp *app = (OpeningCutsceneApp *)ApplicationManager_Data(manager);
  if (app->skippable && (gSystem.pressedKeys & SKIP_KEYS)) {
    app->skipped = TRUE;
    gSystem.titleScreenFirstRun = 0;
    SetScreenColorBrightness(0, COLOR_BLACK);
    SetScreenColorBrightness(1, COLOR_BLACK);
  }
  switch (*state) {
  case 0:
    // FadeOutBlendTask sets app->skippable through this pointer, so it has to be in place before
    // scene 1 runs.
    app->scene1.skippable = &app->skippable;
    *state = 1;
    break;
  case 1:
    if (OpeningScene1_Run(app)) *state = 2;
    break;
  case 2:
    if (OpeningScene2_Run(app)) *state = 3;
    break;
  case 3:
    if (OpeningScene3_Run(app)) *state = 4;
    break;
  case 4:
    // Holds after scene 3 until the end frame, so a scene that finishes early does not bring the
    // title forward.
    if (app->frame >= (s32)OPENING_END_FRAME) return 1;
    break;
  default: ErrorHandling_AssertFail(); break;
  }
  // Tested after the switch, so that the current scene has had its call with `skipped` set before
  // the application ends.
  if (app->skipped) return 1;
  app->frame++;
  return 0;
}

int OpeningCutscene_Exit(ApplicationManager *manager, int *) {
  OpeningCutsceneApp *app = (OpeningCutsceneApp *)ApplicationManager_Data(manager);
  // A skip can fall in the middle of a fade that was started with the opening's heap, so the fade
  // is finished before that heap is destroyed.
  if (!IsScreenFadeDone()) FinishScreenFade();
  // The saved seed is part of the application data and has to be read before that is freed.
  LCRNG_SetSeed(app->savedSeed);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_OPENING);
  EnqueueApplication(TITLE_OVERLAY, &gTitleScreenAppTemplate);
  return 1;
}

}  // namespace QZ_NS
