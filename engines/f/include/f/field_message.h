// The field's message box at the bottom of the screen and its signpost
// box: placed on the message layer or the lower screen's, framed, printed
// at the player's text speed.
#pragma once
#include "base/qz_types.h"

#include "f/player.h"

namespace QZ_NS {

struct BgConfig;
struct String;
struct Window;

enum : u32 {
  FIELD_MESSAGE_LAYER = 3,        // the main screen's; any other takes layer 7
  FIELD_MESSAGE_OTHER_LAYER = 7,
  FIELD_MESSAGE_TILES = 567,      // the window's tiles on layer 3
  FIELD_MESSAGE_OTHER_TILES = 404,
  FIELD_MESSAGE_FRAME_TILES = 994,
  FIELD_MESSAGE_FRAME_PALETTE = 10,
  FIELD_MESSAGE_PALETTE = 12,
  FIELD_SIGNPOST_TILES = 675,
  FIELD_SIGNPOST_PALETTE = 9,
  FIELD_TEXT_PALETTE_OFFSET = 416,
  FIELD_INDICATOR_PALETTE_OFFSET = 384,
};

void FieldMessage_LoadTextPalettes(u32 paletteTarget, BOOL resetPrinters);
void FieldMessage_AddWindow(BgConfig *bgConfig, Window *window, u32 layer);
void FieldMessage_DrawWindow(Window *window, const Options *options);
void FieldMessage_ClearWindow(Window *window);
u8 FieldMessage_Print(Window *window, const String *string, const Options *options, BOOL canSpeedUp);
u8 FieldMessage_PrintWithParams(Window *window, const String *string, u32 font, u32 frameDelay, BOOL canSpeedUp,
                                u32 autoScrollFlags);
BOOL FieldMessage_FinishedPrinting(u8 printerId);
void FieldMessage_AddSignpostWindow(BgConfig *bgConfig, Window *window, u32 signpostType, u32 layer);
void FieldMessage_LoadAndDrawSignpost(Window *window, u32 signpostType, u32 signpostNumber);

}  // namespace QZ_NS
