// The field's message and signpost boxes: where they sit, their frames and
// palettes, and their text printed at the player's speed.
#include "f/field_message.h"

#include "f/field_system.h"
#include "f/font.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// Places, draws and prints into the field's text windows, with all frame graphics and palettes at
// fixed positions. A message window is added first, then drawn with the player's chosen frame,
// then printed to; the print call returns an id that FieldMessage_FinishedPrinting takes.
// Signposts follow the same path with their own graphics and a size that depends on their type.
// Both kinds share the choice of layer and first tile in LayerAndTiles.
constexpr u8 WINDOW_FILL = 15;

// The window's layer and first tile for the layer asked for.
void LayerAndTiles(u32 layer, u8 *bgLayer, u16 *baseTile) {
  // Any value but FIELD_MESSAGE_LAYER means the other layer; the number asked for is not itself
  // used.
  if (layer == FIELD_MESSAGE_LAYER) {
    *bgLayer = FIELD_MESSAGE_LAYER, *baseTile = FIELD_MESSAGE_TILES;
  } else {
    *bgLayer = FIELD_MESSAGE_OTHER_LAYER, *baseTile = FIELD_MESSAGE_OTHER_TILES;
  }
}

u8 PrintOn(Window *window, const String *string, u32 font, u32 frameDelay, BOOL canSpeedUp, u32 autoScrollFlags) {
  // These flags belong to the text system and not to one printer, so all three are set before each
  // print, or settings from the last one would carry over.
  RenderControlFlags_SetCanABSpeedUpPrint(canSpeedUp);
  RenderControlFlags_SetAutoScrollFlags(autoScrollFlags);
  RenderControlFlags_SetSpeedUpOnTouch(FALSE);
  return Text_AddPrinterWithParams(window, font, string, 0, 0, frameDelay, nullptr);
}

}  // namespace

void FieldMessage_LoadTextPalettes(u32 paletteTarget, BOOL resetPrinters) {
  // Only the exact value TRUE resets; another nonzero value doesn't.
  if (resetPrinters == TRUE) Text_ResetAllPrinters();
  Font_LoadTextPalette(paletteTarget, FIELD_TEXT_PALETTE_OFFSET, HEAP_FIELD_MAP);
  Font_LoadScreenIndicatorsPalette(paletteTarget, FIELD_INDICATOR_PALETTE_OFFSET, HEAP_FIELD_MAP);
}

void FieldMessage_AddWindow(BgConfig *bgConfig, Window *window, u32 layer) {
  u8 bgLayer;
  u16 baseTile;
  LayerAndTiles(layer, &bgLayer, &baseTile);
  // The box starts at column 2, row 19 and is 27 by 4 tiles, so it covers columns 2 to 28 and rows
  // 19 to 22.
  Window_Add(bgConfig, window, bgLayer, 2, 19, 27, 4, FIELD_MESSAGE_PALETTE, baseTile);
}

void FieldMessage_DrawWindow(Window *window, const Options *options) {
  // A window its layer refused (no tilemap, no room) has nothing to draw on.
  if (!Window_IsInUse(window)) return;
  // The frame's tiles must be in place before the last call here draws with them.
  LoadMessageBoxGraphics(window->bgConfig, window->bgLayer, FIELD_MESSAGE_FRAME_TILES, FIELD_MESSAGE_FRAME_PALETTE,
                         (u8)Options_Frame(options), HEAP_FIELD_MAP);
  Window_FillTilemap(window, WINDOW_FILL);
  Window_DrawMessageBoxWithScrollCursor(window, FALSE, FIELD_MESSAGE_FRAME_TILES, FIELD_MESSAGE_FRAME_PALETTE);
}

void FieldMessage_ClearWindow(Window *window) {
  // Only the text area is filled, so the frame around it stays for the next text.
  if (Window_IsInUse(window)) Window_FillTilemap(window, WINDOW_FILL);
}

u8 FieldMessage_Print(Window *window, const String *string, const Options *options, BOOL canSpeedUp) {
  return PrintOn(window, string, FONT_MESSAGE, Options_TextFrameDelay(options), canSpeedUp, 0);
}

u8 FieldMessage_PrintWithParams(Window *window, const String *string, u32 font, u32 frameDelay, BOOL canSpeedUp,
                                u32 autoScrollFlags) {
  return PrintOn(window, string, font, frameDelay, canSpeedUp, autoScrollFlags);
}

BOOL FieldMessage_FinishedPrinting(u8 printerId) { return !Text_IsPrinterActive(printerId); }

void FieldMessage_AddSignpostWindow(BgConfig *bgConfig, Window *window, u32 signpostType, u32 layer) {
  u8 bgLayer;
  u16 baseTile;
  LayerAndTiles(layer, &bgLayer, &baseTile);
  // Types 0 and 1 start 7 columns further right and are 7 narrower, which leaves room on the left.
  // The right edge stays the same: 9 + 20 and 2 + 27 are both 29.
  if (signpostType == 0 || signpostType == 1)
    Window_Add(bgConfig, window, bgLayer, 9, 19, 20, 4, FIELD_SIGNPOST_PALETTE, baseTile);
  else
    Window_Add(bgConfig, window, bgLayer, 2, 19, 27, 4, FIELD_SIGNPOST_PALETTE, baseTile);
}

void FieldMessage_LoadAndDrawSignpost(Window *window, u32 signpostType, u32 signpostNumber) {
  // The window must have been added already, as its own config and layer say where the graphics
  // go.
  LoadSignpostContentGraphics(window->bgConfig, window->bgLayer, FIELD_SIGNPOST_TILES, FIELD_SIGNPOST_PALETTE,
                              (u8)signpostType, (u16)signpostNumber, HEAP_FIELD_MAP);
  Window_FillTilemap(window, WINDOW_FILL);
  Window_DrawSignpost(window, FALSE, FIELD_SIGNPOST_TILES, FIELD_SIGNPOST_PALETTE, (u8)signpostType);
}

}  // namespace QZ_NS
