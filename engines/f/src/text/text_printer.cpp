// Text printers and the renderer. Control codes are read only up to the
// text's end code (a parameter a short code lacks reads 0), a skip code
// never steps over the end, and a task printer that finds no slot is freed
// again.
#include "f/text_printer.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/char_code.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/port_speed.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/window.h"

namespace QZ_NS {

namespace {
// Draws text into windows one character at a time, obeying the control codes in it. Adding a
// printer copies a template and then either runs the text to its end on the spot or hands it to a
// task in one of a few slots. RenderText is the state machine that takes one step, and its result
// tells the caller to go on at once, to copy the window, to wait for the next run or to finish.
// The font attributes must be set before a printer can be added, and the control flags are shared
// by all printers.
enum : u32 {
  HEAP_SYSTEM = 0,
  INSTANT_STEPS = 1024,
  PRINT_TASK_PRIORITY = 1,
  SPEED_TASK = 0x80,
  SPEED_DELAY = 0x7F,
  AUTO_WAIT_FRAMES = 100,
  ARROW_DELAY = 8,
  SE_TEXT_PRESS = 1500,
  INDICATOR_BYTES = 1536,
  INDICATOR_PICTURE = 384,
  INDICATOR_PICTURES = 4,
  SCROLL_STEP = 4,
};

// These stand in the text as single units without parameters, unlike the codes introduced by
// CHAR_FORMAT_ARG.
enum : u16 {
  CHAR_WAIT_CLEAR = 0x25BC,
  CHAR_WAIT_SCROLL = 0x25BD,
  CHAR_SKIP_NEXT = 0xF0FD,
};

// Holds both the type unit of a control code and the values its first parameter is compared with.
enum : u32 {
  CONTROL_INDICATOR = 0x0200,
  CONTROL_PAUSE = 0x0201,
  CONTROL_CALLBACK_PARAM = 0x0202,
  CONTROL_MOVE_X = 0x0203,
  CONTROL_MOVE_Y = 0x0204,
  CONTROL_PAGE = 0xFE06,
  CONTROL_COLOR = 0xFF00,
  CONTROL_SIZE = 0xFF01,
  PAGE_SCROLL = 0xFE00,
  PAGE_CLEAR = 0xFE01,
  COLOR_SWAP = 255,
  COLOR_CACHE_FIRST = 100,
  COLOR_NONE = 0xFF,
  SIZE_NORMAL = 100,
  SIZE_DOUBLE = 200,
  ROW_DOUBLING = 0xFFFC,
};

// The waits for a clear or a scroll lead back to STATE_HANDLE_CHAR, the second by way of
// STATE_SCROLL. Text is consumed only in STATE_HANDLE_CHAR.
enum : u8 {
  STATE_HANDLE_CHAR = 0,
  STATE_WAIT = 1,
  STATE_WAIT_CLEAR = 2,
  STATE_WAIT_SCROLL = 3,
  STATE_SCROLL = 4,
  STATE_NOOP = 5,
  STATE_PAUSE = 6,
};

// The first four are settings made by callers. The last two are reports raised while printing, and
// they stay set until a caller zeroes them.
enum : u8 {
  FLAG_AB_SPEED_UP = 1 << 0,
  FLAG_AUTO_SCROLL = 1 << 2,
  FLAG_TOUCH_SPEED_UP = 1 << 4,
  FLAG_AUTO_INPUT = 1 << 5,
  FLAG_SPEED_UP_BATTLE = 1 << 6,
  FLAG_WAIT_BATTLE = 1 << 7,
};
} // namespace

// The index is the printer id handed to callers, and null means the slot is free.
QZ_MACHBSS static SysTask *sTextPrinterTasks[TEXT_PRINTERS];
// Null until a caller provides the table; until then no printer can be added.
QZ_MACHBSS static FontAttributes *sFontAttributesPtr;
QZ_MACHBSS static u8 sRenderControlFlags;
QZ_MACHBSS static u16 sScrollArrowBaseTile;

// The four frames show pictures 0, 1, 2, 1, so the arrow moves back through the middle instead of
// jumping from the last picture to the first.
static u8 ArrowTileOffset(u32 frame) { return frame == 3 ? 1 : (u8)frame; }

// The attribute number is a byte offset into the font's record. A missing table or an unknown font
// reads as 0.
static u8 Attribute(u32 fontId, u32 attribute) {
  if (!sFontAttributesPtr || fontId >= FONT_COUNT) return 0;
  return ((const u8 *)&sFontAttributesPtr[fontId])[attribute];
}

// ---------------------------------------------------------------- the flags

void RenderControlFlags_SetCanABSpeedUpPrint(BOOL canSpeedUp) {
  sRenderControlFlags = (u8)((sRenderControlFlags & ~FLAG_AB_SPEED_UP) | (canSpeedUp ? FLAG_AB_SPEED_UP : 0));
}

// Bit 0 turns on timed waits and bit 1 lets a press cut them short, so 3 asks for both. Bit 1
// alone changes nothing, because WaitEnded looks at it only when timed waits are on.
void RenderControlFlags_SetAutoScrollFlags(u32 flags) {
  sRenderControlFlags = (u8)((sRenderControlFlags & ~(FLAG_AUTO_SCROLL | FLAG_AUTO_INPUT)) |
                             ((flags & 1) ? FLAG_AUTO_SCROLL : 0) | ((flags & 2) ? FLAG_AUTO_INPUT : 0));
}

void RenderControlFlags_SetSpeedUpOnTouch(BOOL speedUp) {
  sRenderControlFlags = (u8)((sRenderControlFlags & ~FLAG_TOUCH_SPEED_UP) | (speedUp ? FLAG_TOUCH_SPEED_UP : 0));
}

u8 RenderControlFlags_GetSpeedUpBattle(void) { return (sRenderControlFlags & FLAG_SPEED_UP_BATTLE) ? 1 : 0; }
void RenderControlFlags_ZeroSpeedUpBattle(void) { sRenderControlFlags &= (u8)~FLAG_SPEED_UP_BATTLE; }
u8 RenderControlFlags_GetWaitBattle(void) { return (sRenderControlFlags & FLAG_WAIT_BATTLE) ? 1 : 0; }
void RenderControlFlags_ZeroWaitBattle(void) { sRenderControlFlags &= (u8)~FLAG_WAIT_BATTLE; }

// ---------------------------------------------------------------- starting and ending

void Text_SetFontAttributesPtr(FontAttributes *attributes) { sFontAttributesPtr = attributes; }

// Only empties the table. No printer is freed and no task is ended here, so it is no substitute
// for Text_RemovePrinter.
void Text_ResetAllPrinters(void) {
  for (SysTask *&t : sTextPrinterTasks) t = nullptr;
}

void TextPrinter_SetScrollArrowBaseTile(u16 tile) { sScrollArrowBaseTile = tile; }

static void FreePrinter(TextPrinter *printer) {
  if (printer->iconGfx) Heap_Free(printer->iconGfx);
  Heap_Free(printer);
}

// The printer is reached through its task, so it must be fetched before the task is ended. This
// also runs from inside that very task when the text finishes, and nothing may touch the printer
// afterwards.
static void DestroyPrinter(u8 id) {
  SysTask *task = sTextPrinterTasks[id];
  FreePrinter((TextPrinter *)SysTask_GetParam(task));
  SysTask_Done(task);
  sTextPrinterTasks[id] = nullptr;
}

BOOL Text_IsPrinterActive(u8 printerID) {
  return printerID < TEXT_PRINTERS && sTextPrinterTasks[printerID] != nullptr;
}

// A printer that reaches its end empties its own slot, so removing it afterwards asserts. Ask
// Text_IsPrinterActive first.
void Text_RemovePrinter(u8 printerID) {
  if (printerID >= TEXT_PRINTERS || !sTextPrinterTasks[printerID]) {
    ErrorHandling_AssertFail();
    return;
  }
  DestroyPrinter(printerID);
}

// Goes on while a step asks to be repeated, so a code that only moves the cursor or changes a
// color doesn't end the step by itself.
static u32 TextPrinter_Render(TextPrinter *printer) {
  u32 result;
  do {
    result = Font_RenderText(printer->printerTemplate.fontID, printer);
  } while (result == RENDER_REPEAT);
  return result;
}

// The host's text speed: with instant text a frame prints up to the next
// wait, and copies the window once. The delay a new line leaves is no wait:
// the page goes on in the same frame.
static u32 PortTextSpeed_Render(TextPrinter *printer) {
  const int chars = PortSpeed4_TextChars();
  if (chars == 0) return TextPrinter_Render(printer);
  u32 result = RENDER_UPDATE;
  BOOL printed = FALSE;
  for (int i = 0; i < chars; i++) {
    // Dropping the delay lets several characters print in one run. It is done only in this state
    // because STATE_PAUSE uses the same counter for its own countdown.
    if (printer->state == STATE_HANDLE_CHAR) printer->delayCounter = 0;
    result = TextPrinter_Render(printer);
    // A wait or pause ends the burst, and so does a callback parameter, so that the callback sees
    // it before more text is handled.
    if (printer->state != STATE_HANDLE_CHAR || printer->callbackParam != 0) break;
    if (result == RENDER_PRINT) {
      printed = TRUE;
    } else if (result != RENDER_UPDATE) {
      break;
    }
  }
  // When the last result is RENDER_PRINT the task copies the window itself. After any other
  // result, such as the end of the text, the glyphs drawn earlier in this run would not be shown
  // without this copy.
  if (printed && result != RENDER_PRINT) Window_CopyToVRAM(printer->printerTemplate.window);
  return result;
}

static void SysTask_RunTextPrinter(SysTask *, void *param) {
  TextPrinter *printer = (TextPrinter *)param;
  // While the callback returns nonzero the text stands still, and the callback is asked again on
  // each run with the same parameter. Only the low byte of its result is kept.
  if (printer->callbackResult) {
    printer->callbackResult = (u8)printer->callback(&printer->printerTemplate, printer->callbackParam);
    return;
  }
  // Cleared before each step, so the callback gets a nonzero parameter only from a code read in
  // this step.
  printer->callbackParam = 0;
  const TextPrinterTemplate &t = printer->printerTemplate;
  // The lookup table is shared, and another printer may have set it to its own colors since the
  // last run.
  Text_GenerateFontHalfRowLookupTable(t.fgColor, t.bgColor, t.shadowColor);
  switch (PortTextSpeed_Render(printer)) {
  case RENDER_PRINT:
    Window_CopyToVRAM(printer->printerTemplate.window);
    [[fallthrough]];
  case RENDER_UPDATE:
    if (printer->callback)
      printer->callbackResult = (u8)printer->callback(&printer->printerTemplate, printer->callbackParam);
    break;
  // The printer is freed here, so the callback is not called for the final step.
  case RENDER_FINISH: DestroyPrinter(printer->id); break;
  default: break;
  }
}

// Returns a slot id only for text that a task prints. Text printed on the spot returns
// TEXT_PRINTER_NONE, the same value as a failed allocation, because no printer is left to refer
// to.
u8 Text_AddPrinter(const TextPrinterTemplate *printerTemplate, u32 speed, TextPrinterCallback callback) {
  if (!sFontAttributesPtr) return TEXT_PRINTER_NO_FONTS;
  TextPrinter *printer = (TextPrinter *)Heap_Alloc(HEAP_SYSTEM, sizeof(TextPrinter));
  if (!printer) return TEXT_PRINTER_NONE;
  // The icon pointer must start as null, since FreePrinter frees whatever it holds.
  std::memset(printer, 0, sizeof(*printer));
  printer->active = 1;
  printer->state = STATE_HANDLE_CHAR;
  printer->textSpeedBits = (u8)(speed & SPEED_DELAY);
  printer->printerTemplate = *printerTemplate;
  // Only a pointer to the text is kept, so with a task the string must stay alive and unchanged
  // until the printer is done.
  printer->next = String_GetData(printerTemplate->toPrint);
  printer->callback = callback;
  if (speed != TEXT_SPEED_INSTANT && speed != TEXT_SPEED_NO_TRANSFER) {
    // The delay is one less than the speed, because the run that prints counts too. Speed 4 stores
    // a delay of 3: three runs count down and the fourth prints.
    printer->textSpeedBits = (u8)(((speed - 1) & SPEED_DELAY) | SPEED_TASK);
    for (u8 id = 0; id < TEXT_PRINTERS; id++) {
      if (sTextPrinterTasks[id]) continue;
      SysTask *task = SysTask_CreateOnPrintQueue(SysTask_RunTextPrinter, printer, PRINT_TASK_PRIORITY);
      // Without a task the slot was never filled, so leaving the loop lets the code below free the
      // printer just as when no slot is free.
      if (!task) break;
      sTextPrinterTasks[id] = task;
      printer->id = id;
      return id;
    }
    FreePrinter(printer);
    return TEXT_PRINTER_NONE;
  }
  // Removes the delay and also the task bit, so an indicator in the text doesn't copy the window
  // halfway through.
  printer->textSpeedBits = 0;
  const TextPrinterTemplate &t = printer->printerTemplate;
  Text_GenerateFontHalfRowLookupTable(t.fgColor, t.bgColor, t.shadowColor);
  // The limit matters for text with a wait in it: input doesn't change inside this loop, so a wait
  // for a button might never end.
  for (u32 i = 0; i < INSTANT_STEPS; i++)
    if (TextPrinter_Render(printer) == RENDER_FINISH) break;
  // With TEXT_SPEED_NO_TRANSFER the window is drawn but not copied, which leaves the copy to the
  // caller.
  if (speed != TEXT_SPEED_NO_TRANSFER) Window_CopyToVRAM(t.window);
  FreePrinter(printer);
  return TEXT_PRINTER_NONE;
}

u8 Text_AddPrinterWithParamsColorAndSpacing(Window *window, u32 fontID, const String *string, u32 x, u32 y,
                                            u32 speed, u32 color, u32 letterSpacing, u32 lineSpacing,
                                            TextPrinterCallback callback) {
  if (!sFontAttributesPtr) return TEXT_PRINTER_NO_FONTS;
  if (fontID >= FONT_COUNT) {
    ErrorHandling_AssertFail();
    return TEXT_PRINTER_NONE;
  }
  TextPrinterTemplate t = {};
  t.toPrint = string;
  t.window = window;
  t.fontID = (u8)fontID;
  // Start positions are cut to 8 bits, so 256 becomes 0. x and y keep the start for later lines
  // and pages, while currX and currY move with the text.
  t.x = t.currX = (u8)x;
  t.y = t.currY = (u8)y;
  t.letterSpacing = (u16)letterSpacing;
  t.lineSpacing = (u16)lineSpacing;
  t.fontExtra = Attribute(fontID, FONTATTR_UNUSED);
  // The color packs three bytes: 0x010200 is foreground 1, shadow 2 and background 0.
  t.fgColor = (u8)(color >> 16);
  t.shadowColor = (u8)(color >> 8);
  t.bgColor = (u8)color;
  t.glyphTable = 0;
  // 255 lies outside the range a swap accepts, so a swap before any color has been stored only
  // stores the current one.
  t.cacheColor = COLOR_NONE;
  return Text_AddPrinter(&t, speed, callback);
}

u8 Text_AddPrinterWithParamsAndColor(Window *window, u32 fontID, const String *string, u32 x, u32 y, u32 speed,
                                     u32 color, TextPrinterCallback callback) {
  return Text_AddPrinterWithParamsColorAndSpacing(window, fontID, string, x, y, speed, color,
                                                  Attribute(fontID, FONTATTR_LETTER_SPACING),
                                                  Attribute(fontID, FONTATTR_LINE_SPACING), callback);
}

u8 Text_AddPrinterWithParams(Window *window, u32 fontID, const String *string, u32 x, u32 y, u32 speed,
                             TextPrinterCallback callback) {
  // Packs the font's own colors in the byte order that the function with all the parameters takes
  // apart again.
  const u32 color = (u32)Attribute(fontID, FONTATTR_FG_COLOR) << 16 | (u32)Attribute(fontID, FONTATTR_SHADOW_COLOR) << 8 |
                    Attribute(fontID, FONTATTR_BG_COLOR);
  return Text_AddPrinterWithParamsAndColor(window, fontID, string, x, y, speed, color, callback);
}

// ---------------------------------------------------------------- the renderer

static BOOL Pressed(void) {
  // Looks at new presses, not at held buttons, and a touch counts only when its flag is set.
  return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) ||
         (gSystem.touchPressed && (sRenderControlFlags & FLAG_TOUCH_SPEED_UP));
}

// Resets the counters the coming wait will use. A timed wait leaves its counter at the limit, so
// without this the next page's wait would end at once.
static void StartWait(TextPrinter *printer) {
  if (sRenderControlFlags & FLAG_AUTO_SCROLL) {
    printer->autoScrollDelay = 0;
  } else {
    printer->substruct.downArrowYPosIdx = 0;
    printer->substruct.downArrowDelay = 0;
  }
}

static void PutArrowTiles(TextPrinter *printer, u16 topLeft, u16 topRight, u16 bottomLeft, u16 bottomRight) {
  Window *w = printer->printerTemplate.window;
  // The arrow lies outside the window, one column beyond its right edge. For a window at column 2,
  // row 19 and 27 tiles wide, its top left tile is at column 30, row 21.
  const u8 x = (u8)(w->xPos + w->width + 1), y = (u8)(w->yPos + 2);
  BgConfig *config = w->bgConfig;
  Bg_FillTilemapRect(config, w->bgLayer, topLeft, x, y, 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
  Bg_FillTilemapRect(config, w->bgLayer, topRight, (u8)(x + 1), y, 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
  Bg_FillTilemapRect(config, w->bgLayer, bottomLeft, x, (u8)(y + 1), 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
  Bg_FillTilemapRect(config, w->bgLayer, bottomRight, (u8)(x + 1), (u8)(y + 1), 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
  Bg_CopyTilemapBufferToVRAM(config, w->bgLayer);
}

static void DrawArrow(TextPrinter *printer) {
  if (sRenderControlFlags & FLAG_AUTO_SCROLL) return;
  TextPrinterSubstruct &s = printer->substruct;
  // Counts down the 8 calls between two pictures; the ninth call draws the next one.
  if (s.downArrowDelay != 0) {
    s.downArrowDelay = (u16)(s.downArrowDelay - 1);
    return;
  }
  // Each picture takes four tiles, starting 18 after the base: picture 0 uses base + 18 to 21 and
  // picture 2 uses base + 26 to 29.
  const u16 t = (u16)(sScrollArrowBaseTile + ArrowTileOffset(s.downArrowYPosIdx) * 4 + 18);
  PutArrowTiles(printer, t, (u16)(t + 1), (u16)(t + 2), (u16)(t + 3));
  s.downArrowDelay = ARROW_DELAY;
  s.downArrowYPosIdx = (u16)((s.downArrowYPosIdx + 1) % 4);
}

static void ClearArrow(TextPrinter *printer) {
  if (sRenderControlFlags & FLAG_AUTO_SCROLL) return;
  // Puts the same two tiles in both rows over the arrow. Timed waits drew no arrow, so they return
  // before this.
  const u16 left = (u16)(sScrollArrowBaseTile + 10), right = (u16)(sScrollArrowBaseTile + 11);
  PutArrowTiles(printer, left, right, left, right);
}

static BOOL WaitEnded(TextPrinter *printer) {
  BOOL pressed = FALSE;
  if (sRenderControlFlags & FLAG_AUTO_SCROLL) {
    // When the time runs out the wait ends without the sound and without the report flag; both
    // belong to a press.
    if (printer->autoScrollDelay == AUTO_WAIT_FRAMES) return TRUE;
    printer->autoScrollDelay++;
    pressed = (sRenderControlFlags & FLAG_AUTO_INPUT) && Pressed();
  } else {
    pressed = Pressed();
  }
  if (!pressed) return FALSE;
  Sound_PlayEffect(SE_TEXT_PRESS);
  sRenderControlFlags |= FLAG_WAIT_BATTLE;
  return TRUE;
}

static void DrawIndicator(TextPrinter *printer, u32 picture) {
  Window *w = printer->printerTemplate.window;
  // The pictures are loaded at the first indicator code and kept until the printer is freed. If
  // loading fails, the next indicator code tries again.
  if (!printer->iconGfx) {
    u32 size = 0;
    u8 *gfx = (u8 *)LoadMemberFromVARC_OutFileSize(FONT_ARCHIVE, FONT_MEMBER_SCREEN_INDICATORS, FALSE, HEAP_SYSTEM,
                                                   FALSE, &size);
    // 1536 bytes are four pictures of 384 each. Anything shorter is dropped, so the picture
    // offsets below stay within the data.
    if (gfx && size < INDICATOR_BYTES) {
      Heap_Free(gfx);
      gfx = nullptr;
    }
    printer->iconGfx = gfx;
  }
  if (!printer->iconGfx || picture >= INDICATOR_PICTURES) return;
  // The picture fills the window's last three tile columns: in a window 27 tiles wide it starts at
  // pixel 192.
  Window_BlitBitmapRect(w, printer->iconGfx + picture * INDICATOR_PICTURE, 0, 0, 24, 32,
                        (u16)((w->width - 3) * 8), 0, 24, 32);
}

static void ApplyColor(TextPrinterTemplate *t, u32 color) {
  // Each color uses a pair of neighboring values: color 0 gives 1 and 2, color 3 gives 7 and 8.
  // The background stays, and the lookup table must be rebuilt before the next glyph.
  t->fgColor = (u8)(2 * color + 1);
  t->shadowColor = (u8)(2 * color + 2);
  Text_GenerateFontHalfRowLookupTable(t->fgColor, t->bgColor, t->shadowColor);
}

// One control code; `code` is its 0xFFFE.
static u32 HandleControl(TextPrinter *printer, const u16 *code) {
  TextPrinterTemplate *t = &printer->printerTemplate;
  // If the text ends right after the mark, the unit where the count would be lies past the end and
  // is not read.
  const u32 count = code[1] == CHAR_EOS ? 0 : code[2];
  u32 skip = 1;
  while (skip < 3u + count && code[skip] != CHAR_EOS) skip++;
  // Set before the type is looked at, so unknown or ignored codes are stepped over too. A complete
  // code with one parameter takes 4 units.
  printer->next = code + skip;
  const u32 type = skip > 1 ? code[1] : 0;
  const u32 param = skip > 3 ? code[3] : 0;
  switch (type) {
  case CONTROL_INDICATOR:
    DrawIndicator(printer, param);
    // This case returns RENDER_REPEAT, which brings no copy of its own. Without a task the copy at
    // the end of the text is enough.
    if (printer->textSpeedBits & SPEED_TASK) Window_CopyToVRAM(t->window);
    return RENDER_REPEAT;
  case CONTROL_PAUSE:
    // The counter holds 8 bits, so a pause of 300 would last 44.
    printer->delayCounter = (u8)param;
    printer->state = STATE_PAUSE;
    return RENDER_UPDATE;
  // Returns RENDER_UPDATE, not RENDER_REPEAT, so that the task reaches the callback before the
  // next character is handled.
  case CONTROL_CALLBACK_PARAM: printer->callbackParam = (u16)param; return RENDER_UPDATE;
  case CONTROL_MOVE_X: t->currX = (u16)param; return RENDER_REPEAT;
  case CONTROL_MOVE_Y: t->currY = (u16)param; return RENDER_REPEAT;
  case CONTROL_PAGE:
    if (param != PAGE_SCROLL && param != PAGE_CLEAR) return RENDER_REPEAT;
    printer->state = param == PAGE_SCROLL ? STATE_WAIT_SCROLL : STATE_WAIT_CLEAR;
    StartWait(printer);
    return RENDER_UPDATE;
  case CONTROL_COLOR:
    // Colors below 100 apply at once, 100 to 254 are only stored, and anything from 255 swaps the
    // current color with the stored one.
    if (param < COLOR_CACHE_FIRST) {
      ApplyColor(t, param);
    } else if (param < COLOR_SWAP) {
      t->cacheColor = (u8)param;
    } else {
      const u32 saved = t->cacheColor;
      // With foreground 1 and 103 stored, 100 is stored in its place and color 3 gives foreground
      // 7. A second swap stores 103 again and returns to foreground 1.
      t->cacheColor = (u8)(COLOR_CACHE_FIRST + (t->fgColor - 1) / 2);
      if (saved >= COLOR_CACHE_FIRST && saved <= COLOR_CACHE_FIRST + 6) ApplyColor(t, saved - COLOR_CACHE_FIRST);
    }
    return RENDER_REPEAT;
  case CONTROL_SIZE:
    if (param == SIZE_NORMAL) {
      t->glyphTable = 0;
    } else if (param == SIZE_DOUBLE) {
      t->glyphTable = ROW_DOUBLING;
      t->dummy2 = 0;
    }
    return RENDER_REPEAT;
  default: return RENDER_REPEAT;
  }
}

static u32 HandleChar(TextPrinter *printer) {
  TextPrinterTemplate *t = &printer->printerTemplate;
  TextPrinterSubstruct &s = printer->substruct;
  const u32 delay = printer->textSpeedBits & SPEED_DELAY;
  // Holding a button speeds up the text only after a fresh press during this printer's delay, so a
  // button still held from earlier has no effect.
  const BOOL held = (gSystem.heldKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) && s.hasSpedUp;
  if (held || (gSystem.touchHeld && (sRenderControlFlags & FLAG_TOUCH_SPEED_UP))) {
    printer->delayCounter = 0;
    if (delay != 0) sRenderControlFlags |= FLAG_SPEED_UP_BATTLE;
  }
  // No text is consumed while the delay runs. A press cuts it short if the flag allows, and the
  // next step then handles a character.
  if (printer->delayCounter != 0 && delay != 0) {
    printer->delayCounter--;
    if ((sRenderControlFlags & FLAG_AB_SPEED_UP) && Pressed()) {
      s.hasSpedUp = 1;
      printer->delayCounter = 0;
    }
    return RENDER_UPDATE;
  }
  // Reloaded before the character is handled, because a pause code puts its own value into this
  // counter afterwards.
  printer->delayCounter = (u8)delay;
  const u16 *at = printer->next;
  const u16 code = *at;
  // The end code is never stepped over, so another call would read it again and finish again.
  if (code != CHAR_EOS) printer->next = at + 1;
  switch (code) {
  case CHAR_EOS: return RENDER_FINISH;
  case CHAR_WAIT_CLEAR:
    printer->state = STATE_WAIT_CLEAR;
    StartWait(printer);
    return RENDER_UPDATE;
  case CHAR_WAIT_SCROLL:
    printer->state = STATE_WAIT_SCROLL;
    StartWait(printer);
    return RENDER_UPDATE;
  case CHAR_LINE_BREAK:
    t->currX = t->x;
    // With a letter height of 16 and no line spacing the next line starts 16 pixels lower, while x
    // returns to the start of the text.
    t->currY = (u16)(t->currY + Attribute(t->fontID, FONTATTR_MAX_LETTER_HEIGHT) + t->lineSpacing);
    return RENDER_REPEAT;
  case CHAR_SKIP_NEXT:
    // Drops the unit that follows, unless that is the end code, which must stay for the next step
    // to find.
    if (*printer->next != CHAR_EOS) printer->next++;
    return RENDER_REPEAT;
  case CHAR_FORMAT_ARG: return HandleControl(printer, at);
  case CHAR_TRAINER_NAME: ErrorHandling_AssertFail(); break;
  default: break;
  }
  const TextGlyph *glyph = Font_TryLoadGlyph(s.glyphFont, code);
  Window_CopyGlyph(t->window, glyph->gfx, glyph->width, glyph->height, t->currX, t->currY, t->glyphTable);
  // The glyph is drawn before the cursor moves. A glyph 6 wide with a letter spacing of 1 takes x
  // from 10 to 17.
  t->currX = (u16)(t->currX + glyph->width + t->letterSpacing);
  return RENDER_PRINT;
}

u32 RenderText(TextPrinter *printer) {
  TextPrinterTemplate *t = &printer->printerTemplate;
  switch (printer->state) {
  case STATE_HANDLE_CHAR: return HandleChar(printer);
  case STATE_WAIT:
    if (WaitEnded(printer)) {
      ClearArrow(printer);
      printer->state = STATE_HANDLE_CHAR;
    }
    return RENDER_UPDATE;
  case STATE_WAIT_CLEAR:
    // Drawn before the wait is tested, so that when a press ends the wait, ClearArrow comes last
    // and no arrow is left on the screen.
    DrawArrow(printer);
    if (WaitEnded(printer)) {
      ClearArrow(printer);
      // The cleared window is not copied here; it reaches the screen with the next copy, normally
      // when the new page's first glyph is drawn.
      Window_FillTilemap(t->window, t->bgColor);
      t->currX = t->x;
      t->currY = t->y;
      printer->state = STATE_HANDLE_CHAR;
    }
    return RENDER_UPDATE;
  case STATE_WAIT_SCROLL:
    DrawArrow(printer);
    if (WaitEnded(printer)) {
      ClearArrow(printer);
      // The same height a line break adds. y is left alone, because the text moves up by one line
      // and the new line takes the place of the last.
      printer->scrollDistance = (u8)(Attribute(t->fontID, FONTATTR_MAX_LETTER_HEIGHT) + t->lineSpacing);
      t->currX = t->x;
      printer->state = STATE_SCROLL;
    }
    return RENDER_UPDATE;
  case STATE_SCROLL:
    if (printer->scrollDistance != 0) {
      // Moves at most 4 pixels per run: a distance of 14 goes as 4, 4, 4 and 2.
      const u8 step = printer->scrollDistance < SCROLL_STEP ? printer->scrollDistance : (u8)SCROLL_STEP;
      // The fill byte holds two pixels, so the background color goes into both halves: 15 becomes
      // 0xFF.
      Window_Scroll(t->window, WINDOW_SCROLL_UP, step, (u8)(t->bgColor | t->bgColor << 4));
      printer->scrollDistance = (u8)(printer->scrollDistance - step);
      // The step returns RENDER_UPDATE, for which the task makes no copy, so each scroll step
      // shows itself.
      Window_CopyToVRAM(t->window);
    }
    if (printer->scrollDistance == 0) printer->state = STATE_HANDLE_CHAR;
    return RENDER_UPDATE;
  case STATE_NOOP: printer->state = STATE_HANDLE_CHAR; return RENDER_UPDATE;
  case STATE_PAUSE:
    // A pause of 2 counts down on two steps and leaves this state on the third. The counter is
    // then 0, so the next character follows without a further delay.
    if (printer->delayCounter != 0) {
      printer->delayCounter--;
    } else {
      printer->state = STATE_HANDLE_CHAR;
    }
    return RENDER_UPDATE;
  // An unknown state ends the printer, so its slot and memory are given back.
  default: return RENDER_FINISH;
  }
}

} // namespace QZ_NS
