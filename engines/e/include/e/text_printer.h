// Text printers: a text drawn glyph by glyph into a window, at once or as a
// task of the print queue, with pauses, waits under the continue arrow,
// clears and scrolls, colour and size controls and a callback; and the text
// flags that say how the player may hurry or continue a text.
#pragma once
#include "base/qz_types.h"

#include "e/string_util.h"
#include "e/touchscreen_hitbox.h"
#include "e/window.h"

namespace QZ_NS {

enum : u32 {
  TEXT_PRINTERS = 8,
  TEXT_PRINTER_NONE = 8,       // printed at once, or not started
  TEXT_PRINTER_NO_FONTS = 255,
  TEXT_SPEED_INSTANT = 0,
  TEXT_SPEED_NO_COPY = 255,
};

// What RenderText did in one step.
enum : u32 {
  RENDER_PRINT = 0,
  RENDER_FINISH = 1,
  RENDER_REPEAT = 2,
  RENDER_UPDATE = 3,
};

struct TextPrinterParams {
  const String *text;  // must outlive the printer
  Window *window;
  u8 fontId;
  u8 x, y;
  u16 currX, currY;
  u16 letterSpacing;
  u16 lineSpacing;
  u8 attribute4;
  u8 fgColor, bgColor, shadowColor;
  s16 rowDoubling;
  u8 savedColor;
};

struct TextPrinterSubFlags {
  u16 glyphFont : 4;
  u16 hasSpedUp : 1;
  u16 unused : 3;
  u16 downArrowDelay : 5;
  u16 downArrowStep : 2;
  u16 fontLatched : 1;
};

struct TextPrinter;
typedef u8 (*TextPrinterCallback)(TextPrinter *printer, u16 parameter);

struct TextPrinter {
  TextPrinterParams params;
  const u16 *next;  // the next code of the text
  TextPrinterCallback callback;
  TextPrinterSubFlags sub;
  u8 autoWaitFrames;
  u8 active;
  u8 state;
  u8 speed;  // bits 0-6 frames after each glyph, bit 7 a task
  u8 delay;
  u8 scroll;
  u8 id;
  u8 callbackResult;
  u16 callbackParam;
  u8 *focusPictures;
};

// Set by the font work area: the fonts' attributes, null until then.
void SetFontsPointer(const u8 (*fontInfos)[8]);

u8 AddTextPrinter(const TextPrinterParams *params, u32 speed, TextPrinterCallback callback);
u8 AddTextPrinterParameterized(Window *window, u32 fontId, const String *text, u32 x, u32 y, u32 speed,
                               TextPrinterCallback callback);
// colour = foreground << 16 | shadow << 8 | background
u8 AddTextPrinterParameterizedWithColor(Window *window, u32 fontId, const String *text, u32 x, u32 y, u32 speed,
                                        u32 colour, TextPrinterCallback callback);
u8 AddTextPrinterParameterizedWithColorAndSpacing(Window *window, u32 fontId, const String *text, u32 x, u32 y,
                                                  u32 speed, u32 colour, u32 letterSpacing, u32 lineSpacing,
                                                  TextPrinterCallback callback);
void RemoveTextPrinter(u8 printerId);
BOOL TextPrinterCheckActive(u8 printerId);
void ResetAllTextPrinters(void);
void TextPrinter_SetDownArrowBaseTile(u16 baseTile);
u32 RenderText(TextPrinter *printer);
u32 FontID_RenderText(u32 fontId, TextPrinter *printer);
void RenderScreenFocusIndicatorTile(TextPrinter *printer, u32 picture);

void TextFlags_SetCanABSpeedUpPrint(BOOL on);
void TextFlags_SetAutoScrollParam(u32 parameter);
void TextFlags_SetCanTouchSpeedUpPrint(BOOL on);
void TextFlags_SetAlternateDownArrow(BOOL on);
BOOL TextFlags_GetHasSpedUpInput(void);
void TextFlags_ResetHasSpedUpInput(void);
BOOL TextFlags_GetHasContinuedInput(void);
void TextFlags_ResetHasContinuedInput(void);
BOOL TextFlags_GetIsTouchSpeedingUpPrint(void);
void TextFlags_SetFastForwardTouchButtonHitbox(const TouchscreenHitbox *hitbox);
void TextFlags_UnsetFastForwardTouchButtonHitbox(void);
void TextFlags_BeginAutoScroll(BOOL noEarlyContinue);
void TextFlags_EndAutoScroll(void);

} // namespace QZ_NS
