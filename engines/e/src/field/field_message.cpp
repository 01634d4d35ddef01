// The field's text palettes: both font palettes into a layer's palette,
// after the text printers when asked; the standard dialog box.
#include "e/field_message.h"

#include "e/bg_config.h"
#include "e/field_map.h"
#include "e/font.h"
#include "e/player_data.h"
#include "e/text_printer.h"
#include "e/window.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {
constexpr u32 FONT_PALETTE_0_OFFSET = 416, FONT_PALETTE_1_OFFSET = 384;
constexpr u8 BOX_X = 2, BOX_Y = 19, BOX_WIDTH = 27, BOX_HEIGHT = 4, BOX_PALETTE = 12, FRAME_PALETTE = 10;
constexpr u8 LAYER_MAIN_TEXT = 3, LAYER_SUB_TEXT = 7, FONT_DIALOG = 1, BACKGROUND = 15;
constexpr u16 BOX_TILE_MAIN = 567, BOX_TILE_SUB = 404, FRAME_TILE = 994;
} // namespace

void FieldMessage_LoadTextPalettes(u32 layer, BOOL resetPrinters) {
  if (resetPrinters == TRUE) ResetAllTextPrinters();
  LoadFontPal0(layer, FONT_PALETTE_0_OFFSET, HEAP_FIELD_MAP);
  LoadFontPal1(layer, FONT_PALETTE_1_OFFSET, HEAP_FIELD_MAP);
}

void DialogBox_AddWindowToLayer3(BgConfig *bgConfig, Window *window, u32 layer) {
  const bool main = layer == LAYER_MAIN_TEXT;
  AddWindowParameterized(bgConfig, window, main ? LAYER_MAIN_TEXT : LAYER_SUB_TEXT, BOX_X, BOX_Y, BOX_WIDTH,
                         BOX_HEIGHT, BOX_PALETTE, main ? BOX_TILE_MAIN : BOX_TILE_SUB);
}

void DialogBox_LoadFrame(Window *window, const Options *options) {
  LoadUserFrameGfx2(window->bgConfig, window->bgId, FRAME_TILE, FRAME_PALETTE, Options_GetFrame(options),
                    HEAP_FIELD_MAP);
  DialogBox_Clear(window);
  DrawFrameAndWindow2(window, FALSE, FRAME_TILE, FRAME_PALETTE);
}

void DialogBox_Clear(Window *window) { FillWindowPixelBuffer(window, BACKGROUND); }

u8 DialogBox_PrintMessage(Window *window, const String *text, const Options *options, BOOL speedUpAllowed) {
  TextFlags_SetCanABSpeedUpPrint(speedUpAllowed);
  TextFlags_SetAutoScrollParam(0);
  TextFlags_SetCanTouchSpeedUpPrint(FALSE);
  return AddTextPrinterParameterized(window, FONT_DIALOG, text, 0, 0, Options_GetTextFrameDelay(options), nullptr);
}

BOOL DialogBox_IsPrintFinished(u8 printerId) { return !TextPrinterCheckActive(printerId); }

} // namespace QZ_NS
