// The introduction's television lesson: a dimmed picture under a slowly
// scrolling scan-line overlay, its own music and one centred message that
// the player can dismiss only after four seconds.
#include "f/intro.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/screen_fade.h"
#include "f/sound_bgm.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"

namespace QZ_NS {

// Its overlay word comes from the ROM.
QZ_MACHDATA ApplicationManagerTemplate sTvApplicationTemplate = {PraeskIntroTv_Init, PraeskIntroTv_Main,
                                                                 PraeskIntroTv_Exit, 0};
// Filled from the ROM: the four layers' templates (2, 0, 1, 3) and the
// message window.
QZ_MACHDATA static BgTemplate sTvLayers[4];
QZ_MACHDATA static WindowTemplate sMessageWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "praesk_intro_tv_sTvApplicationTemplate", sTvApplicationTemplate, "ptr*3,u32")
QZ_ASSET(QZ_GAME_CODE, "praesk_intro_tv_sTvLayers", sTvLayers, "s32*2,u32*2,u8*8,u32")
QZ_ASSET(QZ_GAME_CODE, "praesk_intro_tv_sMessageWindowTemplate", sMessageWindowTemplate, "u8*6,u16")

namespace {

enum : u32 { TEXT_LENGTH = 1024, DISMISS_KEYS = PAD_BUTTON_A | PAD_BUTTON_B };

// The same fade runs on both screens; PraeskIntroTv_Main passes 1 to reveal the picture and 0 to
// leave it.
void FadeBoth(u32 kind) { StartScreenFade(SCREEN_FADE_MODE_BOTH, kind, kind, COLOR_BLACK, 6, 1, HEAP_INTRO_TV); }

void TvVBlank(void *data) { Bg_RunScheduledUpdates(((PraeskIntroTv *)data)->bgConfig); }

void InitGraphics(PraeskIntroTv *tv) {
  const GXBanks banks = {GX_VRAM_A | GX_VRAM_B, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE,
                         GX_VRAM_NONE,          GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  tv->bgConfig = BgConfig_New(tv->heapId);
  const GraphicsModes modes = {1, 0, 0, 0};
  SetAllGraphicsModes(&modes);
  // The templates are stored in this order, so the first one belongs to layer 2 and the second to
  // layer 0.
  const u8 order[4] = {2, 0, 1, 3};
  for (u32 i = 0; i < 4; i++) Bg_InitFromTemplate(tv->bgConfig, order[i], &sTvLayers[i], BG_KIND_TEXT);
  BgConfig *bg = tv->bgConfig;
  const u32 heap = tv->heapId;
  // Both arrays are indexed by layer. Layer 2 carries the message and has no picture, so its zeros
  // are placeholders that the loop skips.
  const u32 tiles[4] = {1, 2, 0, 8}, maps[4] = {4, 5, 0, 7};
  for (u8 layer = 0; layer < 4; layer++) {
    if (layer == 2) continue;
    Graphics_LoadTilesToBgLayer(INTRO_TV_ARCHIVE, tiles[layer], bg, layer, 0, 0, FALSE, heap);
    Graphics_LoadTilemapToBgLayer(INTRO_TV_ARCHIVE, maps[layer], bg, layer, 0, 0, FALSE, heap);
  }
  // One blank tile and an empty map keep the message layer clear until its window is drawn.
  Bg_ClearTilesRange(2, 32, 0, heap);
  Bg_ClearTilemap(bg, 2);
  Graphics_LoadPalette(INTRO_TV_ARCHIVE, 6, PAL_LOAD_MAIN_BG, 0, 0, heap);
  // Replaces bytes 64 to 511, palettes 2 to 15, and the text palette then goes to 1. The first
  // load comes before both, as it would otherwise overwrite them.
  Graphics_LoadPaletteWithSrcOffset(INTRO_TV_ARCHIVE, 9, PAL_LOAD_MAIN_BG, 64, 64, 448, heap);
  Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 32, heap);
  Bg_MaskPalette(BG_LAYER_MAIN_0, 0);
  Bg_MaskPalette(BG_LAYER_SUB_0, 0);
  // Layer 1, the overlay, counts 4 parts in 16 against 12 of layers 2 and 3, so the picture and
  // the message show through it.
  G2_SetBlendAlpha(2, 4 | 8, 4, 12);
}

void FreeGraphics(PraeskIntroTv *tv) {
  GXLayers_EngineASetLayers(0);
  GXLayers_EngineBSetLayers(0);
  G2_BlendNone();
  for (u8 layer : {3, 1, 0, 2}) Bg_FreeTilemapBuffer(tv->bgConfig, layer);
  Heap_Free(tv->bgConfig);
  tv->bgConfig = nullptr;
}

// Everything but the text (palette 1) dimmed 7/16 toward black.
void DimPicture(void) {
  // Works on what is already in the palette memory, so the palettes must have been loaded before
  // this is called.
  u16 *hw = (u16 *)GetHardwareMainBgPaletteAddress();
  u16 colours[256];
  std::memcpy(colours, hw, sizeof colours);
  // The mask has a bit for each palette. 0xFFFC clears bits 0 and 1, so palettes 0 and 1 keep
  // their colours and 2 to 15 are darkened.
  BlendPalettes(colours, colours, 0xFFFC, 7, 0);
  GX_LoadBGPltt(colours, 0, sizeof colours);
}

void ShiftCrtOverlay(PraeskIntroTv *tv) {
  // The scroll is kept in sixteenths of a pixel, so 4 a frame moves the overlay one pixel every
  // four frames.
  tv->scroll += 4;
  Bg_SetOffset(tv->bgConfig, 1, BG_OP_SET_Y, tv->scroll / 16);
}

// A state that waits for the timer: true once it has run out.
BOOL TimerDone(PraeskIntroTv *tv) {
  // A timer of 60 gives FALSE 60 times and TRUE on call 61, and stays TRUE until it is set again.
  if (tv->timer > 0) {
    tv->timer--;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// Shows one message from start to end; call it every frame until TRUE. It then returns to state 0,
// ready for another entry.
BOOL PraeskIntroTv_Run(PraeskIntroTv *tv, u32 entry) {
  switch (tv->messageState) {
  case 0: {
    // Layer 2 stays hidden until the finished window has been copied, so no half-drawn text is
    // seen.
    Bg_ToggleLayer(2, FALSE);
    String *text = String_Init(TEXT_LENGTH, tv->heapId);
    MessageLoader_GetString(tv->loader, entry, text);
    Window_AddFromTemplate(tv->bgConfig, &tv->messageWindow, &sMessageWindowTemplate);
    Window_FillRectWithColor(&tv->messageWindow, 0, 0, 0, 256, 192);
    const u32 width = Font_CalcMaxLineWidth(0, text, 0);
    const u32 x = width < 256 ? (256 - width) / 2 : 0;
    // Half of a 16-pixel line for each line of text: 4 lines start at 64. From 13 lines on the
    // result is negative and is replaced by 0 below.
    const s32 y = 96 - 8 * (s32)String_NumLines(text);
    Text_AddPrinterWithParamsAndColor(&tv->messageWindow, 0, text, x, y > 0 ? (u32)y : 0, TEXT_SPEED_INSTANT,
                                      0x0F0200, nullptr);
    String_Free(text);
    Window_CopyToVRAM(&tv->messageWindow);
    Bg_ToggleLayer(2, TRUE);
    tv->timer = 240;
    tv->messageState = 1;
    break;
  }
  case 1:
    if (TimerDone(tv)) tv->messageState = 2;
    break;
  case 2:
    // Keys are looked at in this state alone, so a press during the wait is lost and the player
    // has to press again.
    if (gSystem.pressedKeys & DISMISS_KEYS) tv->messageState = 3;
    break;
  case 3:
    Window_Remove(&tv->messageWindow);
    Bg_ClearTilemap(tv->bgConfig, 2);
    tv->messageState = 0;
    return TRUE;
  default: break;
  }
  return FALSE;
}

int PraeskIntroTv_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP_INTRO_TV, 0x40000);
  PraeskIntroTv *tv = (PraeskIntroTv *)ApplicationManager_NewData(manager, sizeof(PraeskIntroTv), HEAP_INTRO_TV);
  // Zeroing also sets the overlay's scroll and the message state to their starting values.
  std::memset(tv, 0, sizeof *tv);
  tv->heapId = HEAP_INTRO_TV;
  return 1;
}

int PraeskIntroTv_Main(ApplicationManager *manager, int *state) {
  PraeskIntroTv *tv = (PraeskIntroTv *)ApplicationManager_Data(manager);
  switch (*state) {
  case 0:
    PraeskIntro_ClearScreens();
    InitGraphics(tv);
    // The loader must exist before state 4, where PraeskIntroTv_Run reads its text from it.
    tv->loader = MessageLoader_Init(1, 26, INTRO_TV_MESSAGE_BANK, tv->heapId);
    Text_ResetAllPrinters();
    tv->messageState = 0;
    SetVBlankCallback(TvVBlank, tv);
    GXLayers_TurnBothDispOn();
    // Follows InitGraphics because it darkens the palettes loaded there, and precedes the fade-in
    // so the change is not seen.
    DimPicture();
    tv->timer = 60;
    *state = 1;
    break;
  case 1:
    if (!TimerDone(tv)) break;
    // The music starts after the first pause, and a second pause of 90 frames lets it play before
    // the picture appears.
    Sound_SetFieldBGM(INTRO_TV_SEQUENCE);
    Sound_SetSceneAndPlayBGM(4, INTRO_TV_SEQUENCE, 1);
    tv->timer = 90;
    *state = 2;
    break;
  case 2:
    if (!TimerDone(tv)) break;
    FadeBoth(1);
    *state = 3;
    break;
  case 3:
    // The overlay moves in this state and the next two, so it does not stand still during the
    // fades.
    ShiftCrtOverlay(tv);
    if (IsScreenFadeDone()) *state = 4;
    break;
  case 4:
    ShiftCrtOverlay(tv);
    if (PraeskIntroTv_Run(tv, 0)) {
      FadeBoth(0);
      *state = 5;
    }
    break;
  case 5:
    ShiftCrtOverlay(tv);
    // The graphics are taken down once the fade has finished, so their removal is not visible.
    // Returning 1 ends the main loop.
    if (IsScreenFadeDone()) {
      MessageLoader_Free(tv->loader);
      tv->loader = nullptr;
      FreeGraphics(tv);
      SetVBlankCallback(nullptr, nullptr);
      return 1;
    }
    break;
  default: break;
  }
  return 0;
}

int PraeskIntroTv_Exit(ApplicationManager *manager, int *) {
  // The data lies in the heap destroyed next, so it is released first.
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_INTRO_TV);
  return 1;
}

}  // namespace QZ_NS
