// The signature pad: the pen's samples of each frame are joined into
// lines stamped with the chosen brush on the canvas; the done button asks
// whether the signature is finished (yes: the score, a record, the fade
// out), "no" whether to start over; the exit keeps the canvas, one bit a
// pixel, in the trainer case block.
#include "f/signature.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/machine_mem.h"
#include "g2d/g2d_oam.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/font.h"
#include "f/game_records.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/pltt_transfer.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/varc.h"
#include "f/window_frame.h"
#include "f/yes_no_touch_menu.h"

namespace QZ_NS {

// Filled from the ROM: the done button's and the brushes' rectangles, the
// canvas's, the button's base animation, the sixteen brushes (4 x 4
// pixels in the first rows of a 4-bit tile), the modes, the five layers
// and the character transfer's set-up.
QZ_MACHDATA static TouchScreenHitTable sDoneTouchRect[SIGNATURE_BRUSHES + 1];
QZ_ASSET(QZ_GAME_CODE, "signature_sDoneTouchRect", sDoneTouchRect, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sSignatureTouchRect[2];
QZ_ASSET(QZ_GAME_CODE, "signature_sSignatureTouchRect", sSignatureTouchRect, "u8*4")
QZ_MACHDATA static u32 sDoneButtonSpriteData;
QZ_ASSET(QZ_GAME_CODE, "signature_sDoneButtonSpriteData", sDoneButtonSpriteData, "u32")
QZ_MACHDATA static u8 sBrushData[SIGNATURE_BRUSHES][16];
QZ_ASSET(QZ_GAME_CODE, "signature_sBrushData", sBrushData, "u8")
QZ_MACHDATA static GraphicsModes sSignatureGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "signature_sSignatureGraphicsModes", sSignatureGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sSignatureLayers[5];
QZ_ASSET(QZ_GAME_CODE, "signature_sSignatureLayers", sSignatureLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static CharTransferTemplate sSignatureCharTransfer;
QZ_ASSET(QZ_GAME_CODE, "signature_sSignatureCharTransfer", sSignatureCharTransfer, "u32*4")

namespace {

enum : u32 {
  HEAP = HEAP_SIGNATURE,
  HEAP_SIZE = 0x40000,
  MESSAGE_ARCHIVE = 26,
  SOUND_SCENE = 56,
  SE_DONE = 1501,
  SE_DRAW = 1690,
  MSG_TITLE = 9,
  MSG_DONE = 10,
  MSG_RESET = 11,
  MSG_BUTTON = 12,
  W_CANVAS = 5,
  W_MESSAGE = 6,
  W_BUTTON = 7,
  W_TITLE = 8,
  FRAME_TILE = 1,
  FRAME_PALETTE = 10,
  STANDARD_FRAME_TILE = 31,
  STANDARD_FRAME_PALETTE = 11,
  INDICATOR_PALETTE = 13,
  // Colour indices in the canvas's 4-bit pixels. The one-bit copy tests for INK alone, so a pixel
  // of any other value is kept as blank paper.
  PAPER = 2,
  INK = 1,
  // The canvas window's corner in screen pixels: AddWindows puts it at tile (4, 9), so 32 and 72.
  // If the window moves, these must move too, or strokes land beside the pen.
  CANVAS_X = 32,
  CANVAS_Y = 72,
  NO_TOUCH = 0xffff,
  RECORD_SIGNED = 114,
  SCORE_SIGNED = 4,
};

// SUB_DRAW goes to SUB_OPEN_DONE on the done button, then to SUB_ANSWER_DONE once the question is
// printed. A no leads through the three reset states back to SUB_DRAW; a yes leaves them all for
// MAIN_FADE_OUT.
enum SubState { SUB_NONE, SUB_DRAW, SUB_OPEN_DONE, SUB_ANSWER_DONE, SUB_RESET_PROMPT, SUB_OPEN_RESET, SUB_ANSWER_RESET };
enum MainState { MAIN_FADE_IN, MAIN_RUN, MAIN_FADE_OUT };

constexpr FX_fx32 ONE = 4096;
constexpr u8 LAYERS[5] = {0, 1, 2, 4, 5};
constexpr u8 PLANE_BG0 = 1, PLANE_BG1 = 2, PLANE_BG2 = 4, PLANE_OBJ = 16;

SignatureApp *App(ApplicationManager *manager) { return (SignatureApp *)ApplicationManager_Data(manager); }

// Runs at the vertical blank with the application as its data, so it may stay installed only while
// the application and its bgConfig live; SignatureApp_Exit removes it before freeing either.
void VBlank(void *data) {
  VramTransfer_Process();
  RenderOam_Transfer();
  Bg_RunScheduledUpdates(((SignatureApp *)data)->bgConfig);
}

// ---------------------------------------------------------------- the canvas

// One brush stamp with its top-left corner at (x, y) of the canvas; what
// falls outside the canvas is left out on every side.
void SignatureApp_BlitBitmapRect(u8 *canvas, u32 brush, s32 x, s32 y) {
  const u8 *pattern = sBrushData[brush % SIGNATURE_BRUSHES];
  for (s32 py = 0; py < 4; py++)
    for (s32 px = 0; px < 4; px++) {
      const u8 value = (u8)(pattern[py * 4 + px / 2] >> (4 * (px & 1)) & 0xF);
      const s32 cx = x + px, cy = y + py;
      if (value == 0 || cx < 0 || cy < 0 || cx >= (s32)SIGNATURE_CANVAS_WIDTH || cy >= (s32)SIGNATURE_CANVAS_HEIGHT)
        continue;
      // The canvas is stored tile by tile, 24 tiles to a row and 32 bytes to a tile, 4 bytes for
      // each pixel row. Pixel (10, 9) is in tile 25, row 1, column 2: 800 + 4 + 1 = byte 805, low
      // nibble.
      u8 &b = canvas[((cy / 8) * 24 + cx / 8) * 32 + (cy % 8) * 4 + (cx % 8) / 2];
      b = (u8)(cx & 1 ? (b & 0x0F) | value << 4 : (b & 0xF0) | value);
    }
}

// Bresenham: the longer axis (y when the deltas are equal) is walked from
// its smaller end, the other stepping towards its end.
void SignatureApp_DrawLine(u8 *canvas, u32 brush, s32 a, s32 b, s32 x, s32 y) {
  const bool alongX = std::abs(y - b) < std::abs(x - a);
  s32 u0 = alongX ? a : b, v0 = alongX ? b : a, u1 = alongX ? x : y, v1 = alongX ? y : x;
  if (u0 > u1) std::swap(u0, u1), std::swap(v0, v1);
  const s32 du = u1 - u0, dv = std::abs(v1 - v0), step = v1 > v0 ? 1 : -1;
  // From (0, 0) to (4, 2), walked along x, du = 4, dv = 2 and error starts at 2; v goes 0, 0, 1,
  // 1, 2. With dv = 0 the error never falls below zero, so the step of -1 chosen then is never
  // taken.
  s32 v = v0, error = du / 2;
  for (s32 u = u0; u <= u1; u++) {
    SignatureApp_BlitBitmapRect(canvas, brush, alongX ? u : v, alongX ? v : u);
    error -= dv;
    if (error < 0) v += step, error += du;
  }
}

// Each pen's new samples are joined to the point where its last frame ended. A first lone sample
// only sets the start of a stroke: nothing is stamped until a second sample gives it a line.
void SignatureApp_DrawSignature(Window *canvas, SignaturePen *pens, SignatureLastPoint *lastPoints, BOOL copyToVram) {
  u8 *pixels = (u8 *)canvas->pixels;
  bool drawn = false;
  for (u32 i = 0; i < SIGNATURE_PENS; i++) {
    SignaturePen &pen = pens[i];
    SignatureLastPoint &last = lastPoints[i];
    // The high nibble is the number of samples, the low one the brush: 0x32 is three samples with
    // brush 2.
    const u32 count = pen.countAndBrush >> 4, brush = pen.countAndBrush & 0xF;
    if (count == 0) {
      // A frame without samples means the pen was lifted; forgetting the last point keeps the next
      // stroke from being joined to this one.
      last.count = 0;
      continue;
    }
    bool joined = last.count != 0;
    s32 a = joined ? last.x - (s32)CANVAS_X : 0, b = joined ? last.y - (s32)CANVAS_Y : 0;
    for (u32 j = 0; j < count && j < SIGNATURE_SAMPLES; j++) {
      const s32 x = pen.x[j] - (s32)CANVAS_X, y = pen.y[j] - (s32)CANVAS_Y;
      if ((j > 0 || joined) && pixels) {
        SignatureApp_DrawLine(pixels, brush, a, b, x, y);
        drawn = true;
      }
      a = x, b = y;
    }
    last.count = (u16)count;
    last.x = pen.x[(count < SIGNATURE_SAMPLES ? count : SIGNATURE_SAMPLES) - 1];
    last.y = pen.y[(count < SIGNATURE_SAMPLES ? count : SIGNATURE_SAMPLES) - 1];
  }
  if (drawn && copyToVram) Window_CopyToVRAM(canvas);
  // The counts are cleared so that a later call does not draw the same samples again; the brushes
  // stay.
  for (u32 i = 0; i < SIGNATURE_PENS; i++) pens[i].countAndBrush &= 0x0F;
}

// ---------------------------------------------------------------- input

s8 Direction(s32 now, s32 before) { return now < before ? -1 : 1; }

// d[0] and d[1] are the last step's directions in x and y, d[2] and d[3] the new ones. The sound
// starts on the first step, while both old ones are still 0, and when an axis turns round: right
// then left gives 1 * -1 < 0. The new pair then becomes the old one.
void SignatureApp_PlayDrawingSoundEffect(s8 *d) {
  if (d[0] == 0 && d[1] == 0 && !Sound_IsEffectPlaying(SE_DRAW)) Sound_PlayEffect(SE_DRAW);
  if ((d[0] * d[2] < 0 || d[1] * d[3] < 0) && !Sound_IsEffectPlaying(SE_DRAW)) Sound_PlayEffect(SE_DRAW);
  d[0] = d[2], d[1] = d[3];
  d[2] = d[3] = 0;
}

void SignatureApp_HandleDrawingSoundEffects(SignatureApp *app) {
  const s32 x = gSystem.touchX, y = gSystem.touchY;
  if (x != (s32)NO_TOUCH && y != (s32)NO_TOUCH && app->prevTouchX != NO_TOUCH && app->prevTouchY != NO_TOUCH) {
    const s32 dx = std::abs(x - app->prevTouchX), dy = std::abs(y - app->prevTouchY);
    app->drawDirection[2] = Direction(x, app->prevTouchX);
    app->drawDirection[3] = Direction(y, app->prevTouchY);
    // Only a step whose larger part is 3 to 40 pixels counts: (1, 2) is too small and (50, 0) too
    // large.
    if ((dx >= 3 && dx <= 40 && dy <= 40) || (dx < 3 && dy >= 3 && dy <= 40))
      SignatureApp_PlayDrawingSoundEffect(app->drawDirection);
  }
  app->prevTouchX = (u16)x, app->prevTouchY = (u16)y;
}

void SignatureApp_PrintMessage(SignatureApp *app, u32 message) {
  Window *w = &app->windows[W_MESSAGE];
  Window_FillTilemap(w, 15);
  Window_DrawMessageBoxWithScrollCursor(w, FALSE, FRAME_TILE, FRAME_PALETTE);
  MessageLoader_GetString(app->messageLoader, message, app->message);
  // The printer's number is kept because RunSubState polls it through Printing, and opens the
  // yes/no menu only when the text is done.
  app->printerId = Text_AddPrinterWithParams(w, 1, app->message, 0, 0, Options_TextFrameDelay(app->options), nullptr);
  Window_ScheduleCopyToVRAM(w);
}

void SignatureApp_OpenYesNoMenu(SignatureApp *app) {
  const YesNoTouchMenuTemplate t = {app->bgConfig, 0, 180, 8, 25, 6};
  YesNoTouchMenu_InitWithParams(app->yesNoMenu, &t);
}

void SetButtonAnim(SignatureApp *app, u32 anim) {
  if (app->buttonSprite) Sprite_SetAnim(app->buttonSprite, anim);
}

// Rectangle 0 is the done button; the others choose the brush with their own number. Samples are
// gathered even in the frame that presses the button, so RunSubState still draws them before it
// moves on to the question.
void SignatureApp_HandleTouchInput(SignatureApp *app) {
  const s32 pressed = TouchScreen_CheckRectanglePressed(sDoneTouchRect);
  if (pressed == 0 && app->subState == SUB_DRAW) {
    SignatureApp_PrintMessage(app, MSG_DONE);
    app->subState = SUB_OPEN_DONE;
    SetButtonAnim(app, sDoneButtonSpriteData + 1);
    Sound_PlayEffect(SE_DONE);
  } else if (pressed >= 1 && pressed < (s32)SIGNATURE_BRUSHES) {
    app->brush = (u8)pressed;
    SetButtonAnim(app, sDoneButtonSpriteData);
  }
  if (TouchScreen_CheckRectangleHeld(sSignatureTouchRect) >= 0) SignatureApp_HandleDrawingSoundEffects(app);
  TouchPadDataBuffer samples;
  if (WriteAutoSamplingDataToBuffer(&samples, 0, 0) != TOUCHPAD_OK) return;
  // Only the pen's down samples are points of a stroke.
  u32 n = 0;
  for (u32 i = 0; i < samples.count && n < SIGNATURE_SAMPLES; i++) {
    if (samples.samples[i].touch != TP_TOUCH_ON) continue;
    app->localTouch.x[n] = (u8)samples.samples[i].x;
    app->localTouch.y[n] = (u8)samples.samples[i].y;
    n++;
  }
  app->localTouch.countAndBrush = (u8)(n << 4 | (app->brush & 0xF));
}

void EraseMessage(SignatureApp *app) {
  Window_EraseMessageBox(&app->windows[W_MESSAGE], FALSE);
  Window_ClearAndCopyToVRAM(&app->windows[W_MESSAGE]);
  YesNoTouchMenu_Reset(app->yesNoMenu);
}

bool Printing(const SignatureApp *app) { return Text_IsPrinterActive(app->printerId); }

// Pending samples of slot 0 drawn without copying the canvas.
void DrawPending(SignatureApp *app) { SignatureApp_DrawSignature(&app->windows[W_CANVAS], app->penSlots, app->lastPoints, FALSE); }

int RunSubState(SignatureApp *app, int state) {
  switch (app->subState) {
  case SUB_DRAW:
    SignatureApp_HandleTouchInput(app);
    // The local pen draws through slot 0. It gets a copy, and SignatureApp_DrawSignature clears
    // the count in the slot.
    app->penSlots[0] = app->localTouch;
    SignatureApp_DrawSignature(&app->windows[W_CANVAS], app->penSlots, app->lastPoints, TRUE);
    break;
  case SUB_OPEN_DONE:
    if (!Printing(app)) {
      SignatureApp_OpenYesNoMenu(app);
      app->subState = SUB_ANSWER_DONE;
    }
    // The slot's count was already cleared by the last SUB_DRAW frame, so this call forgets the
    // last point, and a stroke drawn after the questions starts afresh.
    DrawPending(app);
    break;
  case SUB_ANSWER_DONE: {
    const u32 answer = YesNoTouchMenu_ProcessInput(app->yesNoMenu);
    if (answer == TOUCH_MENU_YES) {
      // The main state changes in this same frame, so RunSubState is not called again and the
      // score and the record are raised once.
      GameRecords_IncrementTrainerScore(app->gameRecords, SCORE_SIGNED);
      GameRecords_IncrementRecordValue(app->gameRecords, RECORD_SIGNED);
      EraseMessage(app);
      StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 0, COLOR_BLACK, 16, 1, HEAP);
      return MAIN_FADE_OUT;
    }
    if (answer == TOUCH_MENU_NO) {
      app->subState = SUB_RESET_PROMPT;
      SetButtonAnim(app, 0);
      EraseMessage(app);
    }
    app->localTouch.countAndBrush &= 0x0F;
    DrawPending(app);
    break;
  }
  case SUB_RESET_PROMPT:
    SignatureApp_PrintMessage(app, MSG_RESET);
    app->subState = SUB_OPEN_RESET;
    DrawPending(app);
    break;
  case SUB_OPEN_RESET:
    if (!Printing(app)) {
      app->subState = SUB_ANSWER_RESET;
      SignatureApp_OpenYesNoMenu(app);
    }
    DrawPending(app);
    break;
  case SUB_ANSWER_RESET: {
    const u32 answer = YesNoTouchMenu_ProcessInput(app->yesNoMenu);
    // Any other result leaves the menu up. Both answers return to drawing, but only yes repaints
    // the canvas; after a no the signature can be added to.
    if (answer == TOUCH_MENU_YES || answer == TOUCH_MENU_NO) {
      app->subState = SUB_DRAW;
      EraseMessage(app);
      if (answer == TOUCH_MENU_YES) {
        Window_FillTilemap(&app->windows[W_CANVAS], PAPER);
        Window_CopyToVRAM(&app->windows[W_CANVAS]);
      }
    }
    break;
  }
  default: break;
  }
  return state;
}

void Glow(SignatureApp *app) {
  // Steps of 20 degrees: after 360 comes 380, which is turned into 0, so a cycle takes 19 frames.
  app->glowAngle = (u16)(app->glowAngle + 20);
  if (app->glowAngle > 360) app->glowAngle = 0;
  // The green part swings around 15: at 80 degrees the sine is about 4034, and 4034 * 10 / 4096 =
  // 9 gives 24; at 260 degrees it falls to 6.
  const u16 g = (u16)(15 + CalcSineDegrees(app->glowAngle) * 10 / ONE);
  // Red stays at 29 in the low five bits and blue at 0. The byte offset 2 * 12 below is entry 12
  // of the first sprite palette.
  const u16 colour = (u16)(29 | g << 5);
  GX_LoadOBJPltt(&colour, 2 * 12, sizeof colour);
}

// ---------------------------------------------------------------- start

void SetUpLayers(SignatureApp *app) {
  const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_B,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  SetAllGraphicsModes(&sSignatureGraphicsModes);
  for (u32 i = 0; i < 5; i++) Bg_InitFromTemplate(app->bgConfig, LAYERS[i], &sSignatureLayers[i], BG_KIND_TEXT);
  for (u8 layer : {(u8)0, (u8)1, (u8)4}) Bg_ClearTilemap(app->bgConfig, layer);
  // Tile 0, 32 bytes at four bits a pixel, is blanked because the cleared tilemaps point at it.
  Bg_ClearTilesRange(0, 32, 0, HEAP);
  Bg_ClearTilesRange(4, 32, 0, HEAP);
}

void LoadGraphics(SignatureApp *app, VARC *archive) {
  BgConfig *bg = app->bgConfig;
  Graphics_LoadPaletteFromOpenVARC(archive, 0, PAL_LOAD_MAIN_BG, 0, 96, HEAP);
  Graphics_LoadPaletteFromOpenVARC(archive, 2, PAL_LOAD_SUB_BG, 0, 64, HEAP);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_MAIN_BG, INDICATOR_PALETTE * 32, HEAP);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_SUB_BG, INDICATOR_PALETTE * 32, HEAP);
  // The frame's tiles start at 1, leaving tile 0 blank, and SignatureApp_PrintMessage draws the
  // box with the same tile and palette numbers. The player's chosen frame is read here, so the
  // options must be fetched before this call.
  LoadMessageBoxGraphics(bg, 0, FRAME_TILE, FRAME_PALETTE, (u8)(app->options ? Options_Frame(app->options) : 0), HEAP);
  LoadStandardWindowGraphics(bg, 0, STANDARD_FRAME_TILE, STANDARD_FRAME_PALETTE, 0, HEAP);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 3, bg, 2, 0, 0, FALSE, HEAP);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 5, bg, 2, 0, 0, FALSE, HEAP);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 4, bg, 5, 0, 0, FALSE, HEAP);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 6, bg, 5, 0, 0, FALSE, HEAP);
  Bg_ClearTilesRange(1, 32, 0, HEAP);
}

// The done button's resources, once for each screen (id 0 the main one's,
// 1 the sub one's); the button on the main screen.
void InitSprites(SignatureApp *app, VARC *archive) {
  CharTransferTemplate chars = sSignatureCharTransfer;
  chars.heapID = HEAP;
  CharTransfer_Init(&chars);
  PlttTransfer_Init(20, HEAP);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 126, 0, 32, 0, 126, 0, 32, HEAP);
  app->spriteList = SpriteList_InitRendering(50, &app->renderer, HEAP);
  SetSubScreenViewRect(&app->renderer, 0, 256 * ONE);
  // Slot n of collections and of resources[id] holds the same kind: 0 tiles, 1 palette, 2 cells, 3
  // animations. Each collection has room for 2, one resource for each screen.
  for (u32 type = 0; type < 4; type++) app->collections[type] = SpriteResourceCollection_New(2, type, HEAP);
  for (u32 id = 0; id < 2; id++) {
    const u32 vram = id == 0 ? G2D_VRAM_TYPE_2DMAIN : G2D_VRAM_TYPE_2DSUB;
    SpriteResource **r = app->resources[id];
    r[0] = SpriteResourceCollection_AddTilesFrom(app->collections[0], archive, 7, TRUE, (s32)id, vram, HEAP);
    r[1] = SpriteResourceCollection_AddPaletteFrom(app->collections[1], archive, 1, FALSE, (s32)id, vram, 3, HEAP);
    r[2] = SpriteResourceCollection_AddFrom(app->collections[2], archive, 8, TRUE, (s32)id, SPRITE_RESOURCE_CELL, HEAP);
    r[3] = SpriteResourceCollection_AddFrom(app->collections[3], archive, 9, TRUE, (s32)id, SPRITE_RESOURCE_ANIM, HEAP);
    if (r[0]) SpriteTransfer_RequestChar(r[0]);
    if (r[1]) SpriteTransfer_RequestPlttWholeRange(r[1]);
  }
  SpriteResource **r = app->resources[0];
  // The button needs all four resources of id 0. Without them buttonSprite stays null, and
  // SetButtonAnim does nothing.
  if (app->spriteList && r[0] && r[1] && r[2] && r[3]) {
    SpriteResourcesHeader header;
    SpriteResourcesHeader_Init(&header, 0, 0, 0, 0, -1, -1, FALSE, 1, app->collections[0], app->collections[1],
                               app->collections[2], app->collections[3], nullptr, nullptr);
    AffineSpriteSetup setup = {};
    setup.list = app->spriteList;
    setup.resources = &header;
    setup.position = {224 * ONE, 175 * ONE, 0};
    setup.affineScale = {ONE, ONE, ONE};
    setup.priority = 1;
    setup.vramType = G2D_VRAM_TYPE_2DMAIN;
    setup.heapID = HEAP;
    app->buttonSprite = SpriteList_AddAffine(&setup);
    if (app->buttonSprite) {
      Sprite_SetAnimateFlag(app->buttonSprite, TRUE);
      Sprite_SetAnim(app->buttonSprite, 0);
      Sprite_SetExplicitPalette(app->buttonSprite, 0);
      Sprite_SetExplicitPriority(app->buttonSprite, 2);
    }
  }
  GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
  GXLayers_EngineBToggleLayers(PLANE_OBJ, TRUE);
}

// A text of 100 pixels in a width of 224 starts at x = 62. A wider one starts at 0, as the
// unsigned difference would wrap. The printer does not copy to VRAM; that is left to the caller.
void PrintCentred(Window *w, u32 font, const String *text, u32 width, u32 y, u32 colour) {
  const u32 textWidth = Font_CalcStringWidth(font, text, 0);
  Text_AddPrinterWithParamsAndColor(w, font, text, textWidth < width ? (width - textWidth) / 2 : 0, y,
                                    TEXT_SPEED_NO_TRANSFER, colour, nullptr);
}

void AddWindows(SignatureApp *app) {
  BgConfig *bg = app->bgConfig;
  Window *w = app->windows;
  Window_Add(bg, &w[W_MESSAGE], 0, 2, 1, 27, 4, 13, 40);
  Window_FillTilemap(&w[W_MESSAGE], 15);
  // The tiles of layer 1 are shared out by hand and must not overlap: the canvas takes 24 * 8 =
  // 192 from tile 1, the button 16 from 193, the title 56 from 209. A window that grows pushes the
  // later ones along.
  Window_Add(bg, &w[W_CANVAS], 1, 4, 9, 24, 8, 1, 1);
  Window_FillTilemap(&w[W_CANVAS], PAPER);
  Window_CopyToVRAM(&w[W_CANVAS]);
  // The label printed into its window, then shown by the button sprite.
  Window_Add(bg, &w[W_BUTTON], 1, 26, 21, 8, 2, 2, 193);
  Window_FillTilemap(&w[W_BUTTON], 0);
  PrintCentred(&w[W_BUTTON], 2, app->buttonLabel, 64, 1, 14 << 16 | 7 << 8 | 2);
  static_assert(sizeof(SignatureApp::labelTiles) == 512, "two halves of 4 x 2 tiles");
  // The 8 x 2 label is cut into a left and a right block of 4 x 2 tiles, 8 * 32 = 256 bytes each,
  // loaded one after the other as sprite tiles.
  sub_02012C60(&w[W_BUTTON], 4, 2, 0, 0, app->labelTiles);
  sub_02012C60(&w[W_BUTTON], 4, 2, 4, 0, app->labelTiles + 256);
  GX_LoadOBJ(app->labelTiles, 0, 256);
  GX_LoadOBJ(app->labelTiles + 256, 256, 256);
  Window_Add(bg, &w[W_TITLE], 1, 2, 2, 28, 2, 13, 209);
  Window_FillTilemap(&w[W_TITLE], 0);
  PrintCentred(&w[W_TITLE], 1, app->title, 224, 0, 1 << 16 | 2 << 8 | 0);
  Window_CopyToVRAM(&w[W_TITLE]);
  for (u32 i = 0; i < SIGNATURE_PENS; i++) {
    Window_Add(bg, &w[i], 4, 5, (u8)(3 + 4 * i), 10, 2, 13, (u16)(1 + 20 * i));
    Window_FillTilemap(&w[i], 0);
  }
}

// The transfers are given up while their resources still exist; the collections that hold those
// come next, then the sprite list, and the managers last. The null checks cover a start in which
// something failed to load.
void FreeSprites(SignatureApp *app) {
  for (SpriteResource **r : app->resources) {
    if (r[0]) SpriteTransfer_ResetCharTransfer(r[0]);
    if (r[1]) SpriteTransfer_ResetPlttTransfer(r[1]);
  }
  for (SpriteResourceCollection *&c : app->collections)
    if (c) SpriteResourceCollection_Delete(c), c = nullptr;
  if (app->spriteList) SpriteList_Delete(app->spriteList);
  app->spriteList = nullptr;
  RenderOam_Free();
  CharTransfer_Free();
  PlttTransfer_Free();
}

}  // namespace

// Each pixel row of a tile, four bytes, becomes one byte with the leftmost pixel in bit 0; the
// tile order stays, so 24 x 8 tiles give 1536 bytes. Example: 0x12 0x22 0x22 0x21 has ink at
// pixels 1 and 6, giving 0x42.
void SignatureApp_ConvertSignature4BppTo1Bpp(const u8 *canvas, u8 *signature) {
  for (u32 row = 0; row < SIGNATURE_BYTES; row++) {
    u8 bits = 0;
    for (u32 px = 0; px < 8; px++) {
      const u8 b = canvas[row * 4 + px / 2];
      if ((px & 1 ? b >> 4 : b & 0xF) == INK) bits = (u8)(bits | 1 << px);
    }
    signature[row] = bits;
  }
}

// The first call sets everything up and returns 0 with the state at 1; the next only puts the
// state back to 0, the value SignatureApp_Main knows as MAIN_FADE_IN, and returns 1.
int SignatureApp_Init(ApplicationManager *manager, int *state) {
  if (*state == 1) {
    *state = 0;
    return 1;
  }
  SetScreenMasterBrightness(0, -16);
  SetScreenMasterBrightness(1, -16);
  GXLayers_ClearForApplication();
  Heap_Create(3, HEAP, HEAP_SIZE);
  SignatureApp *app = (SignatureApp *)ApplicationManager_NewData(manager, sizeof(SignatureApp), HEAP);
  // The zeros matter: they are the null pointers tested before use, the empty pen counts and last
  // points, and the drawing directions that mean no step yet.
  std::memset(app, 0, sizeof *app);
  app->bgConfig = BgConfig_New(HEAP);
  VARC *archive = VARC_ctor(SIGNATURE_ARCHIVE, HEAP);
  app->stringTemplate = StringTemplate_Default(HEAP);
  app->messageLoader = MessageLoader_Init(0, MESSAGE_ARCHIVE, SIGNATURE_MESSAGE_BANK, HEAP);
  SetAutorepeat(4, 8);
  SetUpLayers(app);
  StartScreenFade(SCREEN_FADE_MODE_BOTH, 1, 1, COLOR_BLACK, 16, 1, HEAP);
  SaveData *save = (SaveData *)ApplicationManager_Args(manager);
  // Kept for the whole run: SignatureApp_Exit writes the one-bit canvas through this pointer.
  app->signature = TrainerCaseSaveData_GetSignature(SaveData_GetTrainerCaseSaveData(save));
  app->gameRecords = SaveData_GetGameRecords(save);
  app->options = (Options *)SaveData_GetOptions(save);
  LoadGraphics(app, archive);
  EnableTouchPad();
  InitializeTouchPad(1);
  SetVBlankCallback(VBlank, app);
  Font_InitManager(2, HEAP);
  for (String *&name : app->penNames) name = String_Init(8, HEAP);
  app->buttonLabel = String_Init(20, HEAP);
  MessageLoader_GetString(app->messageLoader, MSG_BUTTON, app->buttonLabel);
  app->title = String_Init(40, HEAP);
  MessageLoader_GetString(app->messageLoader, MSG_TITLE, app->title);
  app->message = String_Init(80, HEAP);
  app->subState = SUB_DRAW;
  app->yesNoMenu = YesNoTouchMenu_New(HEAP);
  app->prevTouchX = app->prevTouchY = NO_TOUCH;
  VramTransfer_New(20, HEAP);
  InitSprites(app, archive);
  AddWindows(app);
  Sound_SetSceneAndPlayBGM(SOUND_SCENE, 0, 0);
  // Engine A, which shows the canvas and the button, goes to the lower screen, the one that takes
  // touches. SignatureApp_Exit sets the value back to 1.
  GX_SetDispSelect(0);
  GXLayers_EngineAToggleLayers(PLANE_BG0 | PLANE_BG1 | PLANE_BG2, TRUE);
  GXLayers_EngineBToggleLayers(PLANE_BG0 | PLANE_BG1, TRUE);
  VARC_dtor(archive);
  *state = 1;
  return 0;
}

int SignatureApp_Main(ApplicationManager *manager, int *state) {
  SignatureApp *app = App(manager);
  int done = 0;
  switch (*state) {
  case MAIN_FADE_IN:
    if (IsScreenFadeDone()) *state = MAIN_RUN;
    break;
  case MAIN_RUN:
    if (app->subState != SUB_NONE) *state = RunSubState(app, *state);
    Glow(app);
    break;
  case MAIN_FADE_OUT: done = IsScreenFadeDone(); break;
  default: done = 1; break;
  }
  if (app->spriteList) SpriteList_Update(app->spriteList);
  return done;
}

int SignatureApp_Exit(ApplicationManager *manager, int *) {
  SignatureApp *app = App(manager);
  // Done first, while the canvas window still holds its pixels; the window is removed further
  // down.
  if (app->windows[W_CANVAS].pixels && app->signature)
    SignatureApp_ConvertSignature4BppTo1Bpp((const u8 *)app->windows[W_CANVAS].pixels, app->signature);
  SetVBlankCallback(nullptr, nullptr);
  FreeSprites(app);
  VramTransfer_Free();
  for (u32 w : {0u, 1u, 2u, 3u, 4u, (u32)W_TITLE, (u32)W_BUTTON, (u32)W_CANVAS, (u32)W_MESSAGE})
    if (Window_IsInUse(&app->windows[w])) Window_Remove(&app->windows[w]);
  Font_Free(2);
  for (u8 layer : {(u8)5, (u8)4, (u8)2, (u8)1, (u8)0}) Bg_FreeTilemapBuffer(app->bgConfig, layer);
  Heap_Free(app->bgConfig);
  DisableTouchPad();
  MessageLoader_Free(app->messageLoader);
  StringTemplate_Free(app->stringTemplate);
  YesNoTouchMenu_Free(app->yesNoMenu);
  for (String *name : app->penNames) String_Free(name);
  for (String *str : {app->buttonLabel, app->title, app->message}) String_Free(str);
  // app is gone after this line, so whatever is reached through it is freed above. The heap goes
  // last, since the application's data was allocated in it.
  ApplicationManager_FreeData(manager);
  GX_SetDispSelect(1);
  Heap_Destroy(HEAP);
  return 1;
}

}  // namespace QZ_NS
