// Text printers: a string drawn glyph by glyph into a window, at once or as
// a print-queue task that draws one character every few frames, with the
// waits, scrolls, pauses, colours and indicator pictures its control codes
// ask for, sped up by A, B or the touch screen.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FontAttributes;
struct String;
struct SysTask;
struct Window;

enum : u8 {
  TEXT_SPEED_INSTANT = 0,
  TEXT_SPEED_NO_TRANSFER = 0xFF,
  TEXT_PRINTERS = 8,
  TEXT_PRINTER_NONE = 8,
  TEXT_PRINTER_NO_FONTS = 0xFF,
};

// What the renderer answers.
enum : u32 {
  RENDER_PRINT = 0,
  RENDER_FINISH = 1,
  RENDER_REPEAT = 2,
  RENDER_UPDATE = 3,
};

struct TextPrinterTemplate {
  const String *toPrint;
  Window *window;
  u8 dummy;
  u8 fontID;
  u8 x;
  u8 y;
  u16 currX;
  u16 currY;
  u16 letterSpacing;
  u16 lineSpacing;
  u8 fontExtra;
  u8 fgColor;
  u8 bgColor;
  u8 shadowColor;
  u16 glyphTable;
  u8 dummy2;
  u8 cacheColor;
};

typedef BOOL (*TextPrinterCallback)(TextPrinterTemplate *printerTemplate, u16 param);

// The render flags' word.
struct TextPrinterSubstruct {
  u16 glyphFont : 4;
  u16 hasSpedUp : 1;
  u16 unused : 3;
  u16 downArrowDelay : 5;
  u16 downArrowYPosIdx : 2;
  u16 hasGlyphFont : 1;
};
static_assert(sizeof(TextPrinterSubstruct) == 2);

struct TextPrinter {
  TextPrinterTemplate printerTemplate;
  const u16 *next;  // the code to handle next
  TextPrinterCallback callback;
  TextPrinterSubstruct substruct;
  u8 autoScrollDelay;
  u8 unused[4];
  u8 active;
  u8 state;
  u8 textSpeedBits;
  u8 delayCounter;
  u8 scrollDistance;
  u8 id;
  u8 callbackResult;
  u16 callbackParam;
  u8 *iconGfx;
};

void Text_SetFontAttributesPtr(FontAttributes *attributes);
void Text_ResetAllPrinters(void);
u8 Text_AddPrinterWithParams(Window *window, u32 fontID, const String *string, u32 x, u32 y, u32 speed,
                             TextPrinterCallback callback);
u8 Text_AddPrinterWithParamsAndColor(Window *window, u32 fontID, const String *string, u32 x, u32 y, u32 speed,
                                     u32 color, TextPrinterCallback callback);
u8 Text_AddPrinterWithParamsColorAndSpacing(Window *window, u32 fontID, const String *string, u32 x, u32 y,
                                            u32 speed, u32 color, u32 letterSpacing, u32 lineSpacing,
                                            TextPrinterCallback callback);
u8 Text_AddPrinter(const TextPrinterTemplate *printerTemplate, u32 speed, TextPrinterCallback callback);
BOOL Text_IsPrinterActive(u8 printerID);
void Text_RemovePrinter(u8 printerID);
void TextPrinter_SetScrollArrowBaseTile(u16 tile);
// One renderer step (Font_RenderText is the way in).
u32 RenderText(TextPrinter *printer);

void RenderControlFlags_SetCanABSpeedUpPrint(BOOL canSpeedUp);
void RenderControlFlags_SetAutoScrollFlags(u32 flags);
void RenderControlFlags_SetSpeedUpOnTouch(BOOL speedUp);
u8 RenderControlFlags_GetSpeedUpBattle(void);
void RenderControlFlags_ZeroSpeedUpBattle(void);
u8 RenderControlFlags_GetWaitBattle(void);
void RenderControlFlags_ZeroWaitBattle(void);

} // namespace QZ_NS
