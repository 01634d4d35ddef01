// Text printers. Control sequences are read only up to the text's end (an
// argument a short sequence lacks reads 0) and a skip never steps over the
// end. A record heap 0 can't give starts nothing; focus pictures past the
// four loaded draw nothing; with the host's instant text a page goes on
// across its line breaks and is copied to VRAM once, however many glyphs it
// held.
#include "e/text_printer.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/bg_config.h"
#include "e/font.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/port_speed.h"
#include "e/rom_table.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {

// A printer's speed byte holds SPEED_TASK as its top bit and the delay between glyphs in the low
// seven. FOCUS_BYTES is four pictures of 384 bytes, each 24 by 32 pixels at half a byte a pixel.
enum : u32 {
  PRINTER_HEAP = 0,
  INSTANT_STEPS = 1024,
  PRINT_TASK_PRIORITY = 1,
  SPEED_TASK = 0x80,
  SPEED_DELAY = 0x7F,
  AUTO_WAIT_FRAMES = 100,
  ARROW_DELAY = 8,
  ARROW_STEPS = 4,
  SE_CONTINUE = 1500,
  FOCUS_MEMBER = 6,
  FOCUS_BYTES = 1536,
  FOCUS_PICTURE_BYTES = 384,
  FOCUS_PICTURES = 4,
  SCROLL_STEP = 4,
  FONT_ATTR_HEIGHT = 1,
  FONT_ATTR_LETTER_SPACING = 2,
  FONT_ATTR_LINE_SPACING = 3,
  FONT_ATTR_4 = 4,
  FONT_ATTR_FG = 5,
  FONT_ATTR_BG = 6,
  FONT_ATTR_SHADOW = 7,
};

enum : u16 {
  CHAR_EOS = 0xFFFF,
  CHAR_WAIT_CLEAR = 0x25BC,
  CHAR_WAIT_SCROLL = 0x25BD,
  CHAR_SKIP_PAIR = 0xF0FD,
  CHAR_PACKED_NAME = 0xF100,
};

// Saved colours are kept as 100 plus the pair number, so 100 to 106 stand for pairs 0 to 6; 255 as
// a saved colour means none yet.
enum : u32 {
  CONTROL_FOCUS = 0x0200,
  CONTROL_PAUSE = 0x0201,
  CONTROL_CALLBACK_PARAM = 0x0202,
  CONTROL_X = 0x0203,
  CONTROL_Y = 0x0204,
  CONTROL_CENTRE = 0x0205,
  CONTROL_RIGHT = 0x0206,
  CONTROL_WAIT_CLEAR = 0x0207,
  CONTROL_WAIT_SCROLL = 0x0208,
  CONTROL_PAGE = 0xFE06,
  CONTROL_COLOUR = 0xFF00,
  CONTROL_SIZE = 0xFF01,
  PAGE_SCROLL = 0xFE00,
  PAGE_CLEAR = 0xFE01,
  COLOUR_SAVED_FIRST = 100,
  COLOUR_SAVED_LAST = 106,
  COLOUR_SWAP = 255,
  COLOUR_NONE = 255,
  SIZE_NORMAL = 100,
  SIZE_DOUBLE = 200,
  ROW_DOUBLING = 0xFFFC,
};

// A printer reads codes in STATE_HANDLE. The two clear waits lead straight back to it, the two
// scroll waits go through STATE_SCROLL first, and a pause returns when its delay runs out.
enum : u8 {
  STATE_HANDLE = 0,
  STATE_WAIT_CLEAR = 2,
  STATE_WAIT_SCROLL = 3,
  STATE_SCROLL = 4,
  STATE_PAUSE = 6,
  STATE_WAIT_CLEAR_CONTROL = 7,
  STATE_WAIT_SCROLL_CONTROL = 8,
};

enum : u16 {
  FLAG_AB_SPEED_UP = 1 << 0,
  FLAG_ALTERNATE_ARROW = 1 << 1,
  FLAG_AUTO = 1 << 2,
  FLAG_TOUCH = 1 << 4,
  FLAG_AUTO_INPUT = 1 << 5,
  FLAG_SPED_UP = 1 << 6,
  FLAG_CONTINUED = 1 << 7,
  FLAG_BY_TOUCH = 1 << 8,
  FLAG_TOUCH_HITBOX = 1 << 9,
};

constexpr TouchscreenHitbox kWholeScreen = {{0, 192, 0, 255}};

} // namespace

// The index is the printer's id, and a null entry is a free slot. The task's data is the printer
// record, which is freed along with it.
QZ_MACHBSS static SysTask *sTextPrinterTasks[TEXT_PRINTERS];
QZ_MACHBSS static const u8 (*sFonts)[8];
// One set of flags serves all printers, so a change affects those already running.
QZ_MACHBSS static u16 sTextFlags;
QZ_MACHBSS static u16 sDownArrowBaseTile;
QZ_MACHDATA static TouchscreenHitbox sTouchScreenHitbox = kWholeScreen;
QZ_MACHDATA static u8 sDownArrowTileOffsets[ARROW_STEPS];
VAZ_ROM_TABLE("text_printer_sDownArrowTileOffsets", sDownArrowTileOffsets, "u8")

static void SetFlag(u16 flag, BOOL on) { sTextFlags = (u16)(on ? sTextFlags | flag : sTextFlags & ~flag); }

// Gives 0 until SetFontsPointer has been called.
static u8 Attribute(u32 fontId, u32 attribute) { return sFonts ? GetFontAttribute(fontId, attribute) : 0; }

void SetFontsPointer(const u8 (*fontInfos)[8]) { sFonts = fontInfos; }

// ---------------------------------------------------------------- the flags

void TextFlags_SetCanABSpeedUpPrint(BOOL on) { SetFlag(FLAG_AB_SPEED_UP, on); }

// Bit 0 turns automatic paging on, bit 1 lets the player cut the wait short: 1 is the timed wait
// alone, 3 is both.
void TextFlags_SetAutoScrollParam(u32 parameter) {
  SetFlag(FLAG_AUTO, parameter & 1);
  SetFlag(FLAG_AUTO_INPUT, (parameter >> 1) & 1);
}

void TextFlags_SetCanTouchSpeedUpPrint(BOOL on) { SetFlag(FLAG_TOUCH, on); }
void TextFlags_SetAlternateDownArrow(BOOL on) { SetFlag(FLAG_ALTERNATE_ARROW, on); }
BOOL TextFlags_GetHasSpedUpInput(void) { return (sTextFlags & FLAG_SPED_UP) != 0; }
void TextFlags_ResetHasSpedUpInput(void) { SetFlag(FLAG_SPED_UP, FALSE); }
BOOL TextFlags_GetHasContinuedInput(void) { return (sTextFlags & FLAG_CONTINUED) != 0; }
void TextFlags_ResetHasContinuedInput(void) { SetFlag(FLAG_CONTINUED, FALSE); }

BOOL TextFlags_GetIsTouchSpeedingUpPrint(void) {
  return (sTextFlags & FLAG_TOUCH) && (sTextFlags & FLAG_BY_TOUCH);
}

void TextFlags_SetFastForwardTouchButtonHitbox(const TouchscreenHitbox *hitbox) {
  // Keeps a copy, so the caller's hitbox need not outlive the call.
  sTouchScreenHitbox = *hitbox;
  SetFlag(FLAG_TOUCH_HITBOX, TRUE);
}

void TextFlags_UnsetFastForwardTouchButtonHitbox(void) {
  SetFlag(FLAG_TOUCH_HITBOX, FALSE);
  sTouchScreenHitbox = kWholeScreen;
}

void TextFlags_BeginAutoScroll(BOOL noEarlyContinue) {
  TextFlags_SetCanABSpeedUpPrint(!noEarlyContinue);
  TextFlags_SetAutoScrollParam(noEarlyContinue ? 1 : 3);
  TextFlags_SetCanTouchSpeedUpPrint(!noEarlyContinue);
}

void TextFlags_EndAutoScroll(void) {
  TextFlags_SetCanABSpeedUpPrint(FALSE);
  TextFlags_SetAutoScrollParam(0);
  TextFlags_SetCanTouchSpeedUpPrint(FALSE);
}

// ---------------------------------------------------------------- the slots

void ResetAllTextPrinters(void) {
  // Just forgets the tasks: none is destroyed and no record is freed, so call it when no printer
  // is running.
  for (SysTask *&t : sTextPrinterTasks) t = nullptr;
}

void TextPrinter_SetDownArrowBaseTile(u16 baseTile) { sDownArrowBaseTile = baseTile; }

BOOL TextPrinterCheckActive(u8 printerId) { return printerId < TEXT_PRINTERS && sTextPrinterTasks[printerId]; }

// The pictures go first, because the pointer to them is in the record.
static void FreePrinter(TextPrinter *printer) {
  if (printer->focusPictures) Heap_Free(printer->focusPictures);
  Heap_Free(printer);
}

void RemoveTextPrinter(u8 printerId) {
  if (!TextPrinterCheckActive(printerId)) {
    std::fprintf(stderr, "qzport: vaz: text printer %u is not running\n", printerId);
    QJX_AssertFail();
    return;
  }
  // The record is reached through the task, so it must be fetched before the task is destroyed. A
  // printer that finishes is removed from inside its own task, and nothing may use the record
  // after that.
  SysTask *task = sTextPrinterTasks[printerId];
  FreePrinter(static_cast<TextPrinter *>(SysTask_GetData(task)));
  SysTask_Destroy(task);
  sTextPrinterTasks[printerId] = nullptr;
}

// ---------------------------------------------------------------- input

static BOOL TouchIn(BOOL held) {
  // With a hitbox set, touches outside it don't count; without one, a touch anywhere does.
  if (sTextFlags & FLAG_TOUCH_HITBOX)
    return held ? TouchscreenHitbox_TouchHeldIsIn(&sTouchScreenHitbox)
                : TouchscreenHitbox_TouchNewIsIn(&sTouchScreenHitbox);
  return held ? gSystem.touchHeld != 0 : gSystem.touchNew != 0;
}

static BOOL TextPrinter_ContinueInputHeld(TextPrinter *printer) {
  // Held buttons count only once hasSpedUp is set, which takes a fresh press while this printer
  // counts down a glyph delay. A button still held from before the text began doesn't hurry it.
  // Touch has no such condition.
  if ((gSystem.held & (PAD_BUTTON_A | PAD_BUTTON_B)) && printer->sub.hasSpedUp) {
    SetFlag(FLAG_BY_TOUCH, FALSE);
    return TRUE;
  }
  if ((sTextFlags & FLAG_TOUCH) && TouchIn(TRUE)) {
    SetFlag(FLAG_BY_TOUCH, TRUE);
    return TRUE;
  }
  return FALSE;
}

static BOOL TextPrinter_ContinueInputNew(void) {
  // Buttons are looked at first, so a press and a touch in the same frame count as a button.
  // FLAG_BY_TOUCH remembers which of the two it was.
  if (gSystem.newKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) {
    SetFlag(FLAG_BY_TOUCH, FALSE);
    return TRUE;
  }
  if ((sTextFlags & FLAG_TOUCH) && TouchIn(FALSE)) {
    SetFlag(FLAG_BY_TOUCH, TRUE);
    return TRUE;
  }
  return FALSE;
}

// Used for waits, where continuing plays a sound and sets the flag that callers can read.
// HandleCode calls TextPrinter_ContinueInputNew directly, so speeding up is silent.
static BOOL TextPrinter_Continue(void) {
  if (!TextPrinter_ContinueInputNew()) return FALSE;
  PlaySE(SE_CONTINUE);
  SetFlag(FLAG_CONTINUED, TRUE);
  return TRUE;
}

// ---------------------------------------------------------------- the arrow

static BOOL ArrowShown(void) { return !(sTextFlags & (FLAG_ALTERNATE_ARROW | FLAG_AUTO)); }

static void PutArrowTiles(TextPrinter *printer, u16 upperLeft, u16 upperRight, u16 lowerLeft, u16 lowerRight) {
  Window *w = printer->params.window;
  // The arrow is two tiles by two, one column clear of the window's right edge and level with its
  // two bottom rows. A window at x 2 and y 19, 27 wide and 4 high, has it at columns 30 and 31,
  // rows 21 and 22.
  const u8 x = (u8)(w->x + w->width + 1), y = (u8)(w->y + w->height - 2);
  FillBgTilemapRect(w->bgConfig, w->bgId, upperLeft, x, y, 1, 1, TILEMAP_FILL_KEEP_PALETTE);
  FillBgTilemapRect(w->bgConfig, w->bgId, upperRight, (u8)(x + 1), y, 1, 1, TILEMAP_FILL_KEEP_PALETTE);
  FillBgTilemapRect(w->bgConfig, w->bgId, lowerLeft, x, (u8)(y + 1), 1, 1, TILEMAP_FILL_KEEP_PALETTE);
  FillBgTilemapRect(w->bgConfig, w->bgId, lowerRight, (u8)(x + 1), (u8)(y + 1), 1, 1, TILEMAP_FILL_KEEP_PALETTE);
  BgCommitTilemapBufferToVram(w->bgConfig, w->bgId);
}

static void TextPrinter_InitDownArrowCounters(TextPrinter *printer) {
  if (sTextFlags & FLAG_AUTO) {
    printer->autoWaitFrames = 0;
  } else {
    printer->sub.downArrowStep = 0;
    printer->sub.downArrowDelay = 0;
  }
  if (ArrowShown()) LoadTextArrowTiles(printer->params.window, sDownArrowBaseTile);
}

static void TextPrinter_DrawDownArrow(TextPrinter *printer) {
  if (!ArrowShown()) return;
  TextPrinterSubFlags &s = printer->sub;
  // Drawing a step sets the delay to 8, so the next eight calls only count down and the ninth
  // draws: the four steps repeat every 36 calls.
  if (s.downArrowDelay != 0) {
    s.downArrowDelay = (u16)(s.downArrowDelay - 1);
    return;
  }
  // Each picture is four tiles in a row, and the offset table says which picture a step shows.
  const u16 t = (u16)(sDownArrowBaseTile + FRAME_ARROW_FIRST_TILE + 4 * sDownArrowTileOffsets[s.downArrowStep]);
  PutArrowTiles(printer, t, (u16)(t + 1), (u16)(t + 2), (u16)(t + 3));
  s.downArrowDelay = ARROW_DELAY;
  s.downArrowStep = (u16)((s.downArrowStep + 1) % ARROW_STEPS);
}

static void TextPrinter_ClearDownArrow(TextPrinter *printer) {
  if (!ArrowShown()) return;
  const u16 left = (u16)(sDownArrowBaseTile + 10), right = (u16)(sDownArrowBaseTile + 11);
  // One left and one right tile serve both rows.
  PutArrowTiles(printer, left, right, left, right);
}

static BOOL TextPrinter_WaitAutoMode(TextPrinter *printer) {
  // A hundred calls count up and the next one ends the wait. Input can end it sooner if
  // FLAG_AUTO_INPUT is set.
  if (printer->autoWaitFrames == AUTO_WAIT_FRAMES) return TRUE;
  printer->autoWaitFrames++;
  return (sTextFlags & FLAG_AUTO_INPUT) && TextPrinter_Continue();
}

static BOOL TextPrinter_WaitWithDownArrow(TextPrinter *printer) {
  if (sTextFlags & FLAG_AUTO) return TextPrinter_WaitAutoMode(printer);
  TextPrinter_DrawDownArrow(printer);
  return TextPrinter_Continue();
}

// ---------------------------------------------------------------- the focus pictures

static void LoadScreenFocusIndicatorGraphics(TextPrinter *printer) {
  u32 size = 0;
  void *block = QjxGfxLoader_LoadFromVarc_GetSizeOut(FONT_ARCHIVE, FOCUS_MEMBER, FALSE, PRINTER_HEAP, FALSE, &size);
  // A block too short for four pictures is freed and dropped, so drawing can index up to the last
  // picture without another size check. The pointer stays null and the next request tries again.
  if (block && size < FOCUS_BYTES) {
    std::fprintf(stderr, "qzport: vaz: the focus pictures hold %u bytes, not %u\n", size, (u32)FOCUS_BYTES);
    Heap_Free(block);
    block = nullptr;
  }
  printer->focusPictures = static_cast<u8 *>(block);
}

void RenderScreenFocusIndicatorTile(TextPrinter *printer, u32 picture) {
  if (picture >= FOCUS_PICTURES) return;
  // Loaded on first use and kept in the record until FreePrinter.
  if (!printer->focusPictures) LoadScreenFocusIndicatorGraphics(printer);
  if (!printer->focusPictures) return;
  Window *w = printer->params.window;
  // Picture 2 starts at byte 768. It is drawn in the window's last three tile columns: at x 192 in
  // a window 27 tiles wide.
  BlitBitmapRectToWindow(w, printer->focusPictures + picture * FOCUS_PICTURE_BYTES, 0, 0, 24, 32,
                         (u16)((w->width - 3) * 8), 0, 24, 32);
}

// ---------------------------------------------------------------- the codes

static void SetColourPair(TextPrinterParams *p, u32 pair) {
  // Pair 0 is colours 1 and 2, pair 3 is 7 and 8. The lookup table must be rebuilt at once, or the
  // glyphs that follow would keep the old colours.
  p->fgColor = (u8)(2 * pair + 1);
  p->shadowColor = (u8)(2 * pair + 2);
  GenerateFontHalfRowLookupTable(p->fgColor, p->bgColor, p->shadowColor);
}

static void EnterWait(TextPrinter *printer, u8 state) {
  printer->state = state;
  // The counters must start afresh for each wait: an automatic wait that began with the last
  // page's full count would end at once.
  TextPrinter_InitDownArrowCounters(printer);
}

// The rest of the line against the window's width.
static void Align(TextPrinter *printer, BOOL centre) {
  TextPrinterParams *p = &printer->params;
  // Measures from printer->next, so HandleControl must have moved it past the sequence already.
  const u32 width = FontID_FlatArray_GetWidthFirstLine(p->fontId, printer->next, p->letterSpacing);
  const u32 w = p->window->width * 8u;
  // For 100 pixels of text in a window of 216, centring starts at p->x + 58 and right alignment at
  // 116, where p->x plays no part. Text as wide as the window or wider starts at p->x.
  if (width < w) p->currX = (u16)(centre ? p->x + (w - width) / 2 : w - width);
  else p->currX = p->x;
}

// A control sequence at `at` (its 0xFFFE).
static u32 HandleControl(TextPrinter *printer, const u16 *at) {
  TextPrinterParams *p = &printer->params;
  u32 length = 1;
  // After the 0xFFFE come the code, the number of arguments and then the arguments, so one
  // argument makes a sequence four long. at[2] is not read when at[1] is already the end.
  const u32 count = at[1] != CHAR_EOS && at[2] != CHAR_EOS ? at[2] : 0;
  while (length < 3u + count && at[length] != CHAR_EOS) length++;
  printer->next = at + length;
  const u32 code = length > 1 ? at[1] : 0;
  const u32 arg = length > 3 ? at[3] : 0;
  switch (code) {
  case CONTROL_FOCUS:
    RenderScreenFocusIndicatorTile(printer, arg);
    // RENDER_REPEAT makes no copy to VRAM, so a running printer must show the picture here. Text
    // drawn at once is copied when it is done.
    if (printer->speed & SPEED_TASK) CopyWindowToVram(p->window);
    return RENDER_REPEAT;
  case CONTROL_PAUSE:
    // STATE_PAUSE counts this down to 0, so the first code after the pause is read without a
    // further glyph delay.
    printer->delay = (u8)arg;
    printer->state = STATE_PAUSE;
    return RENDER_UPDATE;
  // Returning RENDER_UPDATE ends the frame's work, so RunTextPrinter passes the value to the
  // callback before its next run sets it back to 0.
  case CONTROL_CALLBACK_PARAM: printer->callbackParam = (u16)arg; return RENDER_UPDATE;
  case CONTROL_X: p->currX = (u16)arg; return RENDER_REPEAT;
  case CONTROL_Y: p->currY = (u16)arg; return RENDER_REPEAT;
  case CONTROL_CENTRE: Align(printer, TRUE); return RENDER_REPEAT;
  case CONTROL_RIGHT: Align(printer, FALSE); return RENDER_REPEAT;
  case CONTROL_WAIT_CLEAR:
  case CONTROL_WAIT_SCROLL:
    // Ending the wait puts the cursor where the next line goes, so a line break right after the
    // sequence would leave an empty line.
    if (*printer->next == CHAR_LINE_BREAK) printer->next++;
    EnterWait(printer, code == CONTROL_WAIT_CLEAR ? STATE_WAIT_CLEAR_CONTROL : STATE_WAIT_SCROLL_CONTROL);
    return RENDER_UPDATE;
  case CONTROL_PAGE:
    if (arg == PAGE_SCROLL) EnterWait(printer, STATE_WAIT_SCROLL);
    else if (arg == PAGE_CLEAR) EnterWait(printer, STATE_WAIT_CLEAR);
    else return RENDER_REPEAT;
    return RENDER_UPDATE;
  case CONTROL_COLOUR:
    if (arg < COLOUR_SAVED_FIRST) {
      SetColourPair(p, arg);
    } else if (arg < COLOUR_SWAP) {
      // Changes nothing on screen yet: the colour is kept until a 255 asks for it.
      p->savedColor = (u8)arg;
    } else {
      const u32 saved = p->savedColor;
      // Swaps the current pair with the saved one. With 102 saved and foreground 7, 103 is saved
      // and pair 2 gives foreground 5 and shadow 6. With none saved, the colours stay and the
      // current pair is saved.
      p->savedColor = (u8)(COLOUR_SAVED_FIRST + (p->fgColor - 1) / 2);
      if (saved >= COLOUR_SAVED_FIRST && saved <= COLOUR_SAVED_LAST) SetColourPair(p, saved - COLOUR_SAVED_FIRST);
    }
    return RENDER_REPEAT;
  case CONTROL_SIZE:
    // A size other than 100 or 200 leaves the setting as it was.
    if (arg == SIZE_NORMAL) p->rowDoubling = 0;
    else if (arg == SIZE_DOUBLE) p->rowDoubling = (s16)ROW_DOUBLING;
    return RENDER_REPEAT;
  default: return RENDER_REPEAT;
  }
}

static u32 HandleCode(TextPrinter *printer) {
  TextPrinterParams *p = &printer->params;
  const u8 perGlyph = printer->speed & SPEED_DELAY;
  if (TextPrinter_ContinueInputHeld(printer)) {
    // Holding the input wipes out the delay at each call, so glyphs come without a pause between
    // them.
    printer->delay = 0;
    if (perGlyph) SetFlag(FLAG_SPED_UP, TRUE);
  }
  // A delay of 3 means three calls that only count down and a glyph on the fourth.
  if (printer->delay != 0 && perGlyph) {
    printer->delay--;
    if ((sTextFlags & FLAG_AB_SPEED_UP) && TextPrinter_ContinueInputNew()) {
      // From here on holding the button is enough. This call still ends without a glyph; the next
      // one draws it.
      printer->sub.hasSpedUp = 1;
      printer->delay = 0;
    }
    return RENDER_UPDATE;
  }
  // Set whatever the code turns out to be, so a code that returns RENDER_REPEAT is also followed
  // by a countdown when the printer has a delay.
  printer->delay = perGlyph;
  const u16 *at = printer->next;
  const u16 code = *at;
  // next stays on the end code, so rendering again after the end finishes again and reads no
  // further.
  if (code != CHAR_EOS) printer->next = at + 1;
  switch (code) {
  case CHAR_EOS: return RENDER_FINISH;
  case CHAR_LINE_BREAK:
    p->currX = p->x;
    p->currY = (u16)(p->currY + Attribute(p->fontId, FONT_ATTR_HEIGHT) + p->lineSpacing);
    return RENDER_REPEAT;
  case CHAR_WAIT_CLEAR: EnterWait(printer, STATE_WAIT_CLEAR); return RENDER_UPDATE;
  case CHAR_WAIT_SCROLL: EnterWait(printer, STATE_WAIT_SCROLL); return RENDER_UPDATE;
  case CHAR_SKIP_PAIR:
    if (*printer->next != CHAR_EOS) printer->next++;
    return RENDER_REPEAT;
  // Given the start of the sequence, HandleControl sets next itself.
  case CHAR_CONTROL: return HandleControl(printer, at);
  case CHAR_PACKED_NAME:
    std::fprintf(stderr, "qzport: vaz: a packed name reached the text printer\n");
    QJX_AssertFail();
    // After the report the code is drawn like an ordinary glyph.
    break;
  default: break;
  }
  // glyphFont is set by FontID_RenderText on the first call, so rendering has to come through
  // there.
  const Glyph *g = FontID_TryLoadGlyph(printer->sub.glyphFont, code);
  CopyGlyphToWindow(p->window, g->pixels, g->width, g->height, p->currX, p->currY, (u16)p->rowDoubling);
  p->currX = (u16)(p->currX + g->width + p->letterSpacing);
  return RENDER_PRINT;
}

static u32 EndWait(TextPrinter *printer) {
  TextPrinterParams *p = &printer->params;
  // Stays in the wait state, one call a frame, until the input or the automatic count ends it.
  if (!TextPrinter_WaitWithDownArrow(printer)) return RENDER_UPDATE;
  TextPrinter_ClearDownArrow(printer);
  if (printer->state == STATE_WAIT_CLEAR || printer->state == STATE_WAIT_CLEAR_CONTROL) {
    FillWindowPixelBuffer(p->window, p->bgColor);
    p->currX = p->x;
    p->currY = p->y;
    printer->state = STATE_HANDLE;
  } else {
    // currY is left alone: the window moves up by one line's height, so the next line is written
    // at the same y as the last.
    printer->scroll = (u8)(Attribute(p->fontId, FONT_ATTR_HEIGHT) + p->lineSpacing);
    p->currX = p->x;
    printer->state = STATE_SCROLL;
  }
  return RENDER_UPDATE;
}

u32 RenderText(TextPrinter *printer) {
  TextPrinterParams *p = &printer->params;
  switch (printer->state) {
  case STATE_HANDLE: return HandleCode(printer);
  case STATE_WAIT_CLEAR:
  case STATE_WAIT_SCROLL:
  case STATE_WAIT_CLEAR_CONTROL:
  case STATE_WAIT_SCROLL_CONTROL: return EndWait(printer);
  case STATE_SCROLL:
    if (printer->scroll != 0) {
      // A line of 18 pixels moves by 4, 4, 4, 4 and 2. One more call, with nothing left to scroll,
      // goes back to reading codes.
      const u8 step = printer->scroll < SCROLL_STEP ? printer->scroll : (u8)SCROLL_STEP;
      // The fill byte holds two pixels, so the background colour goes into both halves: 15 becomes
      // 0xFF.
      ScrollWindow(p->window, WINDOW_SCROLL_UP, step, (u8)((p->bgColor & 0xF) | (p->bgColor & 0xF) << 4));
      printer->scroll = (u8)(printer->scroll - step);
      CopyWindowToVram(p->window);
    } else {
      printer->state = STATE_HANDLE;
    }
    return RENDER_UPDATE;
  case STATE_PAUSE:
    if (printer->delay != 0) printer->delay--;
    else printer->state = STATE_HANDLE;
    return RENDER_UPDATE;
  default: return RENDER_FINISH;
  }
}

u32 FontID_RenderText(u32 fontId, TextPrinter *printer) {
  // The font is fixed at the first call; a later change to params.fontId does not change which
  // glyphs are loaded.
  if (!printer->sub.fontLatched) {
    printer->sub.glyphFont = (u16)(fontId & 0xF);
    printer->sub.fontLatched = 1;
  }
  return RenderText(printer);
}

static u32 RenderFont(TextPrinter *printer) {
  u32 result;
  // Colour, position and similar codes return RENDER_REPEAT, so they are worked through until a
  // glyph, a wait or the end is reached.
  do result = FontID_RenderText(printer->params.fontId, printer);
  while (result == RENDER_REPEAT);
  return result;
}

static u32 PortTextSpeed_Render(TextPrinter *printer) {
  int n = PortSpeed4_TextChars();
  // Zero leaves the normal pace, one render a frame.
  if (n == 0) return RenderFont(printer);
  u32 result, drawn = 0;
  for (;;) {
    // Only while reading codes: in STATE_PAUSE the same field holds what is left of the pause.
    if (printer->state == STATE_HANDLE) printer->delay = 0;
    result = RenderFont(printer);
    // A line break leaves the glyph delay behind it: no wait, the page goes on.
    const BOOL delayOnly = result == RENDER_UPDATE && printer->state == STATE_HANDLE && printer->callbackParam == 0;
    if (result != RENDER_PRINT && !delayOnly) break;
    if (result == RENDER_PRINT) drawn++;
    // Stops as soon as a wait, a pause or a callback value comes up, so that none of them is run
    // past. A line break followed by a delay uses up one of the count as well.
    if (--n == 0 || printer->state != STATE_HANDLE || printer->callbackParam != 0) break;
  }
  // RunTextPrinter copies the window for RENDER_PRINT alone. Glyphs drawn in this frame before a
  // wait or the end would otherwise not be shown.
  if (drawn != 0 && result != RENDER_PRINT) CopyWindowToVram(printer->params.window);
  return result;
}

static void RunTextPrinter(SysTask *, void *data) {
  TextPrinter *printer = static_cast<TextPrinter *>(data);
  // As long as the callback returns non-zero, the text stands still and the callback runs once a
  // frame with the same parameter.
  if (printer->callbackResult) {
    printer->callbackResult = printer->callback(printer, printer->callbackParam);
    return;
  }
  printer->callbackParam = 0;
  const TextPrinterParams &p = printer->params;
  // The table is shared, and another printer may have filled it with its own colours since the
  // last frame.
  GenerateFontHalfRowLookupTable(p.fgColor, p.bgColor, p.shadowColor);
  switch (PortTextSpeed_Render(printer)) {
  case RENDER_PRINT:
    CopyWindowToVram(p.window);
    [[fallthrough]];
  case RENDER_UPDATE:
    if (printer->callback) printer->callbackResult = printer->callback(printer, printer->callbackParam);
    break;
  // The record is gone after this, so neither printer nor p may be used. The callback is not
  // called for the end of the text.
  case RENDER_FINISH: RemoveTextPrinter(printer->id); break;
  default: break;
  }
}

// ---------------------------------------------------------------- starting

u8 AddTextPrinter(const TextPrinterParams *params, u32 speed, TextPrinterCallback callback) {
  if (!sFonts) return TEXT_PRINTER_NO_FONTS;
  auto *printer = static_cast<TextPrinter *>(Heap_Alloc(PRINTER_HEAP, sizeof(TextPrinter)));
  if (!printer) return TEXT_PRINTER_NONE;
  std::memset(printer, 0, sizeof *printer);
  printer->active = 1;
  printer->params = *params;
  // The parameters are copied but the codes are not: a printer that runs as a task reads them from
  // the String frame by frame, so the String must stay alive and unchanged until it finishes. A
  // String that fails its check gives null and prints as empty text.
  const u16 *codes = String_cstr(params->text);
  static const u16 kEmpty = CHAR_EOS;
  printer->next = codes ? codes : &kEmpty;
  printer->callback = callback;
  if (speed != TEXT_SPEED_INSTANT && speed != TEXT_SPEED_NO_COPY) {
    // The delay is one less than the speed: 1 draws a glyph every frame, 4 one every four frames.
    printer->speed = (u8)(((speed - 1) & SPEED_DELAY) | SPEED_TASK);
    // Takes the lowest free slot. If there is none, or no task can be made, the record is freed
    // and nothing is printed.
    for (u8 id = 0; id < TEXT_PRINTERS; id++) {
      if (sTextPrinterTasks[id]) continue;
      SysTask *task = SysTask_CreateOnPrintQueue(RunTextPrinter, printer, PRINT_TASK_PRIORITY);
      if (!task) break;
      sTextPrinterTasks[id] = task;
      printer->id = id;
      return id;
    }
    FreePrinter(printer);
    return TEXT_PRINTER_NONE;
  }
  const TextPrinterParams &p = printer->params;
  GenerateFontHalfRowLookupTable(p.fgColor, p.bgColor, p.shadowColor);
  // The limit makes sure the loop ends even when the text stops at a wait for input. The callback
  // is not called on this path.
  for (u32 i = 0; i < INSTANT_STEPS; i++)
    if (RenderFont(printer) == RENDER_FINISH) break;
  // With TEXT_SPEED_NO_COPY the glyphs stay in the window's buffer, and the caller copies them.
  if (speed == TEXT_SPEED_INSTANT) CopyWindowToVram(p.window);
  FreePrinter(printer);
  // Text drawn at once has no slot, so a success returns the same value as a failed start.
  return TEXT_PRINTER_NONE;
}

u8 AddTextPrinterParameterizedWithColorAndSpacing(Window *window, u32 fontId, const String *text, u32 x, u32 y,
                                                  u32 speed, u32 colour, u32 letterSpacing, u32 lineSpacing,
                                                  TextPrinterCallback callback) {
  if (!sFonts) return TEXT_PRINTER_NO_FONTS;
  TextPrinterParams p = {};
  p.text = text;
  p.window = window;
  p.fontId = (u8)fontId;
  p.x = (u8)x, p.currX = (u8)x;
  p.y = (u8)y, p.currY = (u8)y;
  p.letterSpacing = (u16)letterSpacing;
  p.lineSpacing = (u16)lineSpacing;
  p.attribute4 = Attribute(fontId, FONT_ATTR_4);
  // The colour is packed as foreground, shadow and background from the high byte down: 0x010200 is
  // foreground 1, shadow 2, background 0.
  p.fgColor = (u8)(colour >> 16);
  p.shadowColor = (u8)(colour >> 8);
  p.bgColor = (u8)colour;
  p.savedColor = COLOUR_NONE;
  return AddTextPrinter(&p, speed, callback);
}

u8 AddTextPrinterParameterizedWithColor(Window *window, u32 fontId, const String *text, u32 x, u32 y, u32 speed,
                                        u32 colour, TextPrinterCallback callback) {
  // Takes both spacings from the font's attributes.
  return AddTextPrinterParameterizedWithColorAndSpacing(window, fontId, text, x, y, speed, colour,
                                                        Attribute(fontId, FONT_ATTR_LETTER_SPACING),
                                                        Attribute(fontId, FONT_ATTR_LINE_SPACING), callback);
}

u8 AddTextPrinterParameterized(Window *window, u32 fontId, const String *text, u32 x, u32 y, u32 speed,
                               TextPrinterCallback callback) {
  // Packs the font's own colours in the byte order that the spacing version unpacks.
  const u32 colour = (u32)Attribute(fontId, FONT_ATTR_FG) << 16 | (u32)Attribute(fontId, FONT_ATTR_SHADOW) << 8 |
                     Attribute(fontId, FONT_ATTR_BG);
  return AddTextPrinterParameterizedWithColor(window, fontId, text, x, y, speed, colour, callback);
}

} // namespace QZ_NS
