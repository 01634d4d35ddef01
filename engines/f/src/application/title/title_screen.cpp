// The title screen: the creature turning below, the logo and the blinking
// press-start line above. A or Start goes on to the save's notice, B,
// Select and Up held together to the erase, and 901 idle frames back to
// the opening.
#include "f/title.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/message_bank.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"

namespace QZ_NS {

// Its overlay word comes from the ROM.
QZ_MACHDATA ApplicationManagerTemplate gTitleScreenAppTemplate = {TitleScreen_Init, TitleScreen_Main, TitleScreen_Exit,
                                                                  0};
QZ_ASSET(QZ_GAME_CODE, "title_screen_gTitleScreenAppTemplate", gTitleScreenAppTemplate, "ptr*3,u32")

// Filled from the ROM: the graphics modes and the six layers' templates.
QZ_MACHDATA static GraphicsModes sTitleScreenModes;
// Entry i sets up layer kTitleLayers[i], so the two arrays must keep the same order; entry 3, for
// instance, belongs to layer 1.
QZ_MACHDATA static BgTemplate sTitleScreenLayers[6];
QZ_ASSET(QZ_GAME_CODE, "title_screen_sTitleScreenModes", sTitleScreenModes, "u32*4")
QZ_ASSET(QZ_GAME_CODE, "title_screen_sTitleScreenLayers", sTitleScreenLayers, "s32*2,u32*2,u8*8,u32")
// The layers made again for the confirm effect (sub BG0) and the upper
// backdrop (sub BG1), and the press-start line's window.
QZ_MACHDATA static BgTemplate sTitleBlurLayer;
QZ_MACHDATA static BgTemplate sTitleTopScreenLayer;
QZ_MACHDATA static WindowTemplate sPressStartWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "title_screen_sTitleBlurLayer", sTitleBlurLayer, "s32*2,u32*2,u8*8,u32")
QZ_ASSET(QZ_GAME_CODE, "title_screen_sTitleTopScreenLayer", sTitleTopScreenLayer, "s32*2,u32*2,u8*8,u32")
QZ_ASSET(QZ_GAME_CODE, "title_screen_sPressStartWindowTemplate", sPressStartWindowTemplate, "u8*6,u16")

namespace {

enum : u32 {
  CONFIRM_KEYS = PAD_BUTTON_A | PAD_BUTTON_START,
  ERASE_KEYS = PAD_BUTTON_B | PAD_BUTTON_SELECT | PAD_KEY_UP,
  PRESS_START_ARCHIVE = 26,
  PRESS_START_BANK = 609,
  PRESS_START_COLOUR = 0x010100,
  PRESS_START_RED = 0x0015,
  CRY_SPECIES = 487,
  CRY_FORM = 1,
  FADE_OUT = 0,
  FADE_IN = 1,
  STATE_LOAD = 0,
  STATE_INTRO = 1,
  STATE_MUSIC = 2,
  STATE_WAIT = 3,
  STATE_CONFIRM = 4,
  STATE_TIMEOUT = 5,
  STATE_LEAVE = 6,
};

// Layers 0 to 3 are the main engine's BG0 to BG3 and 4 to 7 the sub engine's. Layer 0 is left out
// because the main BG0 carries the 3D picture and needs no tilemap.
constexpr u8 kTitleLayers[6] = {4, 5, 6, 1, 3, 7};

// Every layer of both engines hidden, the registers with the masks.
void DisableAllLayers(void) {
  GXLayers_EngineASetLayers(0);
  GXLayers_EngineBSetLayers(0);
}

// The data pointer is the BgConfig that TitleScreen_Init registers, so the callback has to be
// cleared before that object is freed, as TitleScreen_Exit does.
void TitleScreen_VBlank(void *data) { Bg_RunScheduledUpdates((BgConfig *)data); }

void TitleScreen_InitBgs(TitleScreenApp *app) {
  app->bgConfig = BgConfig_New(app->heapId);
  SetAllGraphicsModes(&sTitleScreenModes);
  for (u32 i = 0; i < 6; i++) Bg_InitFromTemplate(app->bgConfig, kTitleLayers[i], &sTitleScreenLayers[i], BG_KIND_TEXT);
  DisableAllLayers();
  Bg_MaskPalette(BG_LAYER_MAIN_0, 0);
  Bg_MaskPalette(BG_LAYER_SUB_0, 0);
}

// The buffers go before the BgConfig that holds them. Layers 4 and 5 can be remade while the
// screen runs, but each remake frees the old buffer first, so one free per layer is enough here.
void TitleScreen_ReleaseBgs(TitleScreenApp *app) {
  DisableAllLayers();
  for (u8 layer : kTitleLayers) Bg_FreeTilemapBuffer(app->bgConfig, layer);
  Heap_Free(app->bgConfig);
  app->bgConfig = nullptr;
}

void FadeBoth(u32 kind, u16 colour, u32 heapId) {
  StartScreenFade(SCREEN_FADE_MODE_BOTH, kind, kind, colour, 6, 1, heapId);
}


// The waiting state; its next state, or STATE_WAIT to stay.
int TitleScreen_Wait(TitleScreenApp *app) {
  TitleGraphics *g = &app->graphics;
  // While the lockout runs, the title is drawn but keys aren't read and idle frames aren't
  // counted. A lockout of 3 covers three calls (3 to 2, 2 to 1, 1 to 0), and the fourth call reads
  // input.
  if (app->lockout != 0) {
    app->lockout--;
    g->pressStartBlinking = FALSE;
    TitleScreen_RenderMain(g, app->bgConfig, app->heapId);
    return STATE_WAIT;
  }
  g->pressStartBlinking = TRUE;
  TitleScreen_RenderMain(g, app->bgConfig, app->heapId);
  // Counted before the keys are looked at, and no key resets it, so the count runs from the end of
  // the lockout.
  app->idleFrames++;
  if (gSystem.pressedKeys & CONFIRM_KEYS) {
    app->exitReason = TITLE_EXIT_START;
    Sound_FadeOutBGM(0, 60);
    Sound_PlayVoskelCry(CRY_SPECIES, CRY_FORM);
    TitleScreen_ShowBlurEffect(app->bgConfig, app->heapId);
    return STATE_CONFIRM;
  }
  // Held keys, compared with the whole mask: two of the three keys leave a bit clear and do
  // nothing. The fade starts here, so STATE_LEAVE has one to wait for.
  if ((gSystem.heldKeys & ERASE_KEYS) == ERASE_KEYS) {
    app->exitReason = TITLE_EXIT_ERASE;
    FadeBoth(FADE_OUT, COLOR_BLACK, app->heapId);
    return STATE_LEAVE;
  }
  if (app->idleFrames > (s32)TITLE_IDLE_FRAMES) {
    app->exitReason = TITLE_EXIT_TIMEOUT;
    // Makes the next STATE_LOAD take the intro path again, since that path clears the flag when it
    // is used.
    gSystem.titleScreenFirstRun = 1;
    Bg_ToggleLayer(BG_LAYER_SUB_0, FALSE);
    Sound_FadeOutBGM(0, 60);
    return STATE_TIMEOUT;
  }
  return STATE_WAIT;
}

}  // namespace

// Fills the tilemapped layers from the two archives, then draws the press-start line as text into
// a window on its own layer. The extended palettes are set out in slots of 0x2000 bytes, one per
// background, so 0x2000 serves layer 5 (sub BG1) and 0x4000 layer 6 (sub BG2).
void TitleScreen_Load2DGfx(TitleGraphics *g, BgConfig *bg, u32 heapId) {
  Graphics_LoadTilesToBgLayer(TITLE_ARCHIVE, 5, bg, 1, 0, 0, FALSE, heapId);
  Graphics_LoadTilemapToBgLayer(TITLE_ARCHIVE, 3, bg, 1, 0, 0, FALSE, heapId);
  Graphics_LoadPalette(TITLE_ARCHIVE, 4, PAL_LOAD_MAIN_BG, 32, 96, heapId);
  Graphics_LoadTilesToBgLayer(TITLE_ARCHIVE, 26, bg, 3, 0, 0, FALSE, heapId);
  Graphics_LoadTilemapToBgLayer(TITLE_ARCHIVE, 27, bg, 3, 0, 0, FALSE, heapId);
  Graphics_LoadPalette(TITLE_ARCHIVE, 6, PAL_LOAD_MAIN_BG, 0, 0, heapId);
  Graphics_LoadTilesToBgLayer(OPENING_ARCHIVE, 14, bg, 5, 0, 0, FALSE, heapId);
  Graphics_LoadTilemapToBgLayer(OPENING_ARCHIVE, 12, bg, 5, 0, 0, FALSE, heapId);
  Graphics_LoadPalette(OPENING_ARCHIVE, 13, PAL_LOAD_SUB_BG_EXT, 0x2000, 0, heapId);
  Graphics_LoadTilesToBgLayer(TITLE_ARCHIVE, 12, bg, 6, 0, 0, FALSE, heapId);
  Graphics_LoadTilemapToBgLayer(TITLE_ARCHIVE, 22, bg, 6, 0, 0, FALSE, heapId);
  Graphics_LoadPalette(TITLE_ARCHIVE, 11, PAL_LOAD_SUB_BG_EXT, 0x4000, 0, heapId);
  Graphics_LoadTilesToBgLayer(TITLE_ARCHIVE, 23, bg, 7, 0, 0, FALSE, heapId);
  Graphics_LoadTilemapToBgLayer(TITLE_ARCHIVE, 24, bg, 7, 0, 0, FALSE, heapId);
  Graphics_LoadPalette(TITLE_ARCHIVE, 7, PAL_LOAD_SUB_BG, 0, 0, heapId);

  Bg_ClearTilesRange(BG_LAYER_SUB_0, 32, 0, heapId);
  Bg_MaskPalette(BG_LAYER_MAIN_0, 0);
  Bg_MaskPalette(BG_LAYER_SUB_0, 0);
  MessageLoader *loader = MessageLoader_Init(1, PRESS_START_ARCHIVE, PRESS_START_BANK, heapId);
  String *text = String_Init(64, heapId);
  MessageLoader_GetString(loader, 0, text);
  Window_AddFromTemplate(bg, &g->pressStartWindow, &sPressStartWindowTemplate);
  Window_FillRectWithColor(&g->pressStartWindow, 0, 0, 0, 224, 16);
  const u32 x = Font_CalcCenterAlignment(0, text, 1, g->pressStartWindow.width * 8u);
  Text_AddPrinterWithParamsColorAndSpacing(&g->pressStartWindow, 0, text, x, 0, TEXT_SPEED_INSTANT,
                                           PRESS_START_COLOUR, 1, 0, nullptr);
  String_Free(text);
  MessageLoader_Free(loader);
  const u16 red[2] = {PRESS_START_RED, PRESS_START_RED};
  Bg_LoadPalette(BG_LAYER_SUB_0, red, sizeof red, 66);
}

// Turns the press-start layer into a second copy of the logo. Layer 4 is remade and given tilemap
// 22, the one TitleScreen_Load2DGfx gave layer 6, while layer 6 is scrolled by one line. With both
// at priority 0 the lower-numbered background is in front, and layers 4 and 5 blend with 6 and 7.
void TitleScreen_ShowBlurEffect(BgConfig *bg, u32 heapId) {
  Bg_FreeTilemapBuffer(bg, 4);
  Bg_InitFromTemplate(bg, 4, &sTitleBlurLayer, BG_KIND_TEXT);
  Graphics_LoadTilemapToBgLayer(TITLE_ARCHIVE, 22, bg, 4, 0, 0, FALSE, heapId);
  Bg_SetPriority(4, 0);
  Bg_SetPriority(5, 1);
  Bg_SetPriority(6, 0);
  Bg_SetPriority(7, 2);
  Bg_SetOffset(bg, 6, BG_OP_SET_X, 0);
  Bg_SetOffset(bg, 6, BG_OP_SET_Y, 1);
  G2S_SetBlendAlpha(1 | 2, 4 | 8, 26, 10);
  TogglePressStartLayer(TRUE);
}

// Swaps layer 5's picture for the backdrop: the tiles are member 23, the same as layer 7's, but
// with tilemap 25. On the sub engine layer 5 then mixes evenly with layer 7, at 10 and 10. The
// layer is shown only after its tiles and map are in place.
void TitleScreen_LoadTopScreenBg(BgConfig *bg, u32 heapId) {
  Bg_FreeTilemapBuffer(bg, 5);
  Bg_InitFromTemplate(bg, 5, &sTitleTopScreenLayer, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(TITLE_ARCHIVE, 23, bg, 5, 0, 0, FALSE, heapId);
  Graphics_LoadTilemapToBgLayer(TITLE_ARCHIVE, 25, bg, 5, 0, 0, FALSE, heapId);
  G2_BlendNone();
  G2S_SetBlendAlpha(2, 8, 10, 10);
  ToggleLogoBg2Layer(TRUE);
}

// The layers' toggles: the title's names for one layer each.
void ToggleRikrukouthLayer(BOOL show) { GXLayers_EngineAToggleLayers(1, (u8)show); }
void ToggleNoticeLayer(BOOL show) { GXLayers_EngineAToggleLayers(2, (u8)show); }
void ToggleRikrukouthBgLayer(BOOL show) { GXLayers_EngineAToggleLayers(8, (u8)show); }
void TogglePressStartLayer(BOOL show) { GXLayers_EngineBToggleLayers(1, (u8)show); }
void ToggleLogoBg2Layer(BOOL show) { GXLayers_EngineBToggleLayers(2, (u8)show); }
void ToggleLogoLayer(BOOL show) { GXLayers_EngineBToggleLayers(4, (u8)show); }
void ToggleLogoBgLayer(BOOL show) { GXLayers_EngineBToggleLayers(8, (u8)show); }

// Does all its work in one call. The screens are blacked out and the callbacks removed before the
// video memory banks and layers change, and the VBlank callback goes in only once its BgConfig
// exists.
int TitleScreen_Init(ApplicationManager *manager, int *) {
  SetScreenColorBrightness(0, COLOR_BLACK);
  SetScreenColorBrightness(1, COLOR_BLACK);
  G2_BlendNone();
  G2S_BlendNone();
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  DisableAllLayers();
  SetAutorepeat(4, 8);
  // The title's own heap of 256 KiB; the application data, backgrounds and graphics are allocated
  // from it, and TitleScreen_Exit destroys it whole.
  Heap_Create(3, HEAP_TITLE, 0x40000);
  TitleScreenApp *app = (TitleScreenApp *)ApplicationManager_NewData(manager, sizeof(TitleScreenApp), HEAP_TITLE);
  std::memset(app, 0, sizeof *app);
  app->heapId = HEAP_TITLE;
  app->exitReason = TITLE_EXIT_NONE;
  app->idleFrames = 0;
  const GXBanks banks = {GX_VRAM_B,    GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_H, GX_VRAM_NONE,
                         GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_A, GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  TitleScreen_InitBgs(app);
  // 128 KiB of texture image and 32 KiB of texture palette.
  app->pipeline = G3DPipeline_InitEx(HEAP_TITLE, 0, 1, 0, 4, nullptr);
  G2_SetBG0Priority(1);
  SetVBlankCallback(TitleScreen_VBlank, app->bgConfig);
  GXLayers_TurnBothDispOn();
  return 1;
}

// Runs one state per call and returns 1 only from STATE_LEAVE. Start, erase and timeout all meet
// there, each having started its last fade beforehand.
int TitleScreen_Main(ApplicationManager *manager, int *state) {
  TitleScreenApp *app = (TitleScreenApp *)ApplicationManager_Data(manager);
  TitleGraphics *g = &app->graphics;
  switch (*state) {
  case STATE_LOAD:
    TitleScreen_LoadGfx(g, app->bgConfig, app->heapId);
    g->subState = 0;
    // A first run plays the intro and then starts the music. Otherwise the model is shown at once
    // and waiting begins directly, with input held off by the lockout.
    if (gSystem.titleScreenFirstRun) {
      gSystem.titleScreenFirstRun = 0;
      app->lockout = 0;
      g->showIntroGraphics = TRUE;
      *state = STATE_INTRO;
    } else {
      app->lockout = TITLE_LOCKOUT_FRAMES;
      g->showMainModel = TRUE;
      g->showIntroGraphics = FALSE;
      *state = STATE_WAIT;
    }
    break;
  case STATE_INTRO:
    if (TitleScreen_ShowIntro(g, app->bgConfig, app->heapId)) {
      g->subState = 0;
      *state = STATE_MUSIC;
    }
    break;
  case STATE_MUSIC:
    Sound_SetScene(0);
    Sound_SetSceneAndPlayBGM(1, TITLE_SEQUENCE, 1);
    *state = STATE_WAIT;
    break;
  case STATE_WAIT: *state = TitleScreen_Wait(app); break;
  case STATE_CONFIRM:
    g->pressStartBlinking = FALSE;
    TitleScreen_RenderMain(g, app->bgConfig, app->heapId);
    // The count is compared before it goes up, so the white fade starts on the tenth frame, when
    // it is 9, and leaves it at 10. The test for more than 9 below is needed because this fade
    // isn't running yet in the first nine frames, when IsScreenFadeDone could already hold.
    if (app->confirmFrames++ == 9) FadeBoth(FADE_OUT, COLOR_WHITE, app->heapId);
    if (!Sound_IsVoskelCryPlaying() && IsScreenFadeDone() && app->confirmFrames > 9) {
      Sound_StopBGM(TITLE_SEQUENCE, 0);
      // Done while the screens are white: the layers vanish unseen, and the fade back in shows
      // them empty. STATE_LEAVE waits for that second fade.
      DisableAllLayers();
      FadeBoth(FADE_IN, COLOR_WHITE, app->heapId);
      *state = STATE_LEAVE;
    }
    break;
  case STATE_TIMEOUT:
    g->pressStartBlinking = FALSE;
    TitleScreen_RenderMain(g, app->bgConfig, app->heapId);
    // The music fade was begun in TitleScreen_Wait; stopping the sequence before it ends would cut
    // it off.
    if (!Sound_IsFadeActive()) {
      Sound_StopBGM(TITLE_SEQUENCE, 0);
      FadeBoth(FADE_OUT, COLOR_WHITE, app->heapId);
      *state = STATE_LEAVE;
    }
    break;
  case STATE_LEAVE:
    if (IsScreenFadeDone() && TitleScreen_ReleaseGfx(g, app->bgConfig, app->heapId)) return 1;
    break;
  default: break;
  }
  return 0;
}

int TitleScreen_Exit(ApplicationManager *manager, int *) {
  TitleScreenApp *app = (TitleScreenApp *)ApplicationManager_Data(manager);
  const u32 heapId = app->heapId;
  const s16 reason = app->exitReason;
  // The callback goes first since it uses the BgConfig, and the heap last since the memory freed
  // before it came from there. The heap id and the reason were copied out above because the
  // application data is gone by the time they are used.
  SetVBlankCallback(nullptr, nullptr);
  G3DPipelineBuffers_Free(app->pipeline);
  TitleScreen_ReleaseBgs(app);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(heapId);
  switch (reason) {
  case TITLE_EXIT_ERASE: EnqueueApplication(-1, &gEraseSaveDataAppTemplate); break;
  case TITLE_EXIT_TIMEOUT:
    Sound_SetScene(0);
    EnqueueApplication(TITLE_OVERLAY, &gOpeningCutsceneAppTemplate);
    break;
  default: EnqueueApplication(-1, &gSaveStatusNoticeAppTemplate); break;
  }
  return 1;
}

}  // namespace QZ_NS
