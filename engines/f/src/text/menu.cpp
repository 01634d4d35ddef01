// Choice menus, the yes/no box and the grid cursor. A menu reads only the
// entries its list holds: grid places past the list's end stay empty and
// are never chosen or moved onto.
#include "f/menu.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/char_code.h"
#include "f/colored_arrow.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {
// Lays out a grid of choices in a window, moves an arrow between them and turns keys or ready-made
// input codes into the chosen entry's index. Entries fill the grid column by column, and the
// drawing, moving and lookup code all rely on that order. Menu_New measures and prints, the input
// functions go through TryMovingCursor, and Menu_Free releases the menu but not its window or
// list. The yes/no box is built on the same menu, with a window and list of its own that
// Menu_DestroyForExit releases. The grid cursor at the end is separate and works from a caller's
// table.
enum : u32 {
  SE_MENU = 1500,
  MESSAGE_ARCHIVE = 26,
  BANK_COMMON = 361,
  ENTRY_YES = 41,
  ENTRY_NO = 42,
  CURSOR_BYTES = 8 * 16 / 2,
  CURSOR_WIDTH = 8,
};
} // namespace

// Eight by sixteen pixels at half a byte each make 64 bytes. Window_DrawMenuCursor draws from
// this; menus use their ColoredArrow instead.
QZ_MACHDATA static u8 sArrowCursorBitmap[CURSOR_BYTES];
QZ_ASSET(QZ_GAME_CODE, "menu_sArrowCursorBitmap", sArrowCursorBitmap, "u8")

// A list as long as its grid needs no end mark: nothing past the grid is read.
static u32 Entries(const Menu *menu) {
  const StringList *list = menu->menuTemplate.choices;
  // A zero in either size makes the grid, and so the menu, empty.
  const u32 grid = (u32)menu->menuTemplate.xSize * menu->menuTemplate.ySize;
  u32 n = 0;
  while (list && n < grid && list[n].text != (String *)(uintptr_t)STRING_LIST_END) n++;
  return n;
}

// The check also covers a cursor that stands on an empty place: choosing there gives
// MENU_NOTHING_CHOSEN.
static s32 IndexAt(const Menu *menu, u32 entry) {
  return entry < Entries(menu) ? (s32)menu->menuTemplate.choices[entry].index : MENU_NOTHING_CHOSEN;
}

static u8 Background(const Menu *menu) { return Font_GetAttribute(menu->menuTemplate.fontID, FONTATTR_BG_COLOR); }

// The widest text plus two column units of space: a width of 40 and a unit of 8 put the columns 56
// pixels apart.
static u32 ColumnStride(const Menu *menu) { return menu->width + 2u * menu->columnUnit; }
static u32 RowStride(const Menu *menu) { return menu->rowHeight + (u32)menu->menuTemplate.lineSpacing; }

// Entries run down a column first: with a ySize of 2, entry 3 is in column 1, row 1. The x leaves
// out xOffset, which moves the text alone and so makes room for the arrow on its left.
static void CursorAt(const Menu *menu, u32 entry, u32 *x, u32 *y) {
  // A ySize of 0 counts as 1 to keep the division valid.
  const u32 rows = menu->menuTemplate.ySize ? menu->menuTemplate.ySize : 1;
  *x = (entry / rows) * ColumnStride(menu);
  *y = (entry % rows) * RowStride(menu) + menu->yOffset;
}

static void DrawCursor(Menu *menu) {
  if (menu->menuTemplate.suppressCursor == 1) return;
  u32 x, y;
  CursorAt(menu, menu->cursorPos, &x, &y);
  ColoredArrow_Print(menu->cursor, menu->menuTemplate.window, x, y);
}

// Clears the place cursorPos names now, so it has to be called before cursorPos changes.
static void EraseCursor(Menu *menu) {
  if (menu->menuTemplate.suppressCursor == 1) return;
  u32 x, y;
  CursorAt(menu, menu->cursorPos, &x, &y);
  Window_FillRectWithColor(menu->menuTemplate.window, Background(menu), (u16)x, (u16)y, CURSOR_WIDTH, menu->rowHeight);
}

// Draws into the window but makes no explicit copy to VRAM; Menu_NewAndCopyToVRAM adds that. The
// template is copied, but the list and window behind its pointers must outlive the menu. Returns
// null when the menu can't be allocated.
Menu *Menu_New(const MenuTemplate *menuTemplate, u8 x, u8 y, u8 cursorPos, u8 heapID, u32 cancelKeys) {
  Menu *menu = (Menu *)Heap_Alloc(heapID, sizeof(Menu));
  if (!menu) return nullptr;
  std::memset(menu, 0, sizeof(*menu));
  menu->menuTemplate = *menuTemplate;
  menu->cursor = ColoredArrow_New(heapID);
  menu->cancelKeys = cancelKeys;
  menu->cursorPos = cursorPos;
  menu->heapID = heapID;
  menu->xOffset = x;
  menu->yOffset = y;
  const u8 font = menuTemplate->fontID;
  const u32 n = Entries(menu);
  u32 widest = 0;
  // A separate pass, because the column distance depends on the widest text and must be known
  // before any text is placed.
  for (u32 e = 0; e < n; e++) {
    const String *text = menuTemplate->choices[e].text;
    const u32 w = text ? Font_CalcStringWidth(font, text, 0) : 0;
    if (w > widest) widest = w;
  }
  // Kept in a byte, so texts should be no wider than 255 pixels.
  menu->width = (u8)widest;
  menu->columnUnit = (u8)(Font_GetAttribute(font, FONTATTR_MAX_LETTER_WIDTH) + Font_GetAttribute(font, FONTATTR_LETTER_SPACING));
  menu->rowHeight = (u8)(Font_GetAttribute(font, FONTATTR_MAX_LETTER_HEIGHT) + Font_GetAttribute(font, FONTATTR_LINE_SPACING));
  Window_FillTilemap(menuTemplate->window, Background(menu));
  const u32 rows = menuTemplate->ySize ? menuTemplate->ySize : 1;
  for (u32 e = 0; e < n; e++) {
    const String *text = menuTemplate->choices[e].text;
    // An entry without text leaves its place blank, but the arrow can still go there.
    if (!text) continue;
    Text_AddPrinterWithParams(menuTemplate->window, font, text, x + (e / rows) * ColumnStride(menu),
                              y + (e % rows) * RowStride(menu), TEXT_SPEED_NO_TRANSFER, nullptr);
  }
  DrawCursor(menu);
  return menu;
}

Menu *Menu_NewAndCopyToVRAM(const MenuTemplate *menuTemplate, u8 x, u8 y, u8 cursorPos, u8 heapID, u32 cancelKeys) {
  Menu *menu = Menu_New(menuTemplate, x, y, cursorPos, heapID, cancelKeys);
  if (menu) Window_CopyToVRAM(menuTemplate->window);
  return menu;
}

// Starts the text one letter width from the left edge, where the arrow is drawn, and lets B
// cancel.
Menu *Menu_NewSimple(const MenuTemplate *menuTemplate, u8 cursorPos, u8 heapID) {
  return Menu_NewAndCopyToVRAM(menuTemplate, Font_GetAttribute(menuTemplate->fontID, FONTATTR_MAX_LETTER_WIDTH), 0,
                               cursorPos, heapID, PAD_BUTTON_B);
}

// A null menu is accepted and leaves *outCursorPos untouched.
void Menu_Free(Menu *menu, u8 *outCursorPos) {
  if (!menu) return;
  if (outCursorPos) *outCursorPos = menu->cursorPos;
  if (menu->cursor) ColoredArrow_Free(menu->cursor);
  Heap_Free(menu);
}

// The new place in a direction (0 up, 1 down, 2 left, 3 right), or the
// current one when the move can't happen.
static u32 MoveTarget(const Menu *menu, u32 direction) {
  const u32 rows = menu->menuTemplate.ySize, cols = menu->menuTemplate.xSize, p = menu->cursorPos;
  const bool wrap = menu->menuTemplate.loopAround != 0;
  // Past this point both sizes are at least 1, so the remainders below are valid.
  if (rows == 0 || cols == 0) return p;
  switch (direction) {
  case 0:
    if (rows < 2) return p;
    // With 3 rows, wrapping up from 3, the top of column 1, gives 5, and wrapping down from 5
    // gives 3 again.
    if (p % rows == 0) return wrap ? p + rows - 1 : p;
    return p - 1;
  case 1:
    if (rows < 2) return p;
    if (p % rows == rows - 1) return wrap ? p - rows + 1 : p;
    return p + 1;
  case 2:
    if (cols < 2) return p;
    // A position below `rows` is in the first column. In a grid of 3 rows and 2 columns, wrapping
    // left from 1 gives 4, and wrapping right from 4 gives 1.
    if (p < rows) return wrap ? p + rows * (cols - 1) : p;
    return p - rows;
  default:
    if (cols < 2) return p;
    if (p >= rows * (cols - 1)) return wrap ? p % rows : p;
    return p + rows;
  }
}

// Refuses a move that stays put, leaves the list or lands on a header; a header blocks the way and
// isn't jumped over. With 5 entries in 3 rows and 2 columns, moving right from 2 would give 5,
// which holds no entry, so the arrow stays.
static BOOL TryMovingCursor(Menu *menu, u32 direction) {
  const u32 to = MoveTarget(menu, direction);
  if (to == menu->cursorPos || to >= Entries(menu) || IndexAt(menu, to) == MENU_HEADER) return FALSE;
  // Erase, change, draw: both drawing functions take their place from cursorPos.
  EraseCursor(menu);
  menu->cursorPos = (u8)to;
  DrawCursor(menu);
  return TRUE;
}

// `sound` is for moves; choosing and cancelling play SE_MENU. A is tested before the cancel keys,
// so it wins if both are pressed.
s32 Menu_ProcessInputWithSound(Menu *menu, u16 sound) {
  const u32 pressed = gSystem.pressedKeys;
  menu->lastAction = MENU_ACTION_NONE;
  if (pressed & PAD_BUTTON_A) {
    Sound_PlayEffect(SE_MENU);
    return IndexAt(menu, menu->cursorPos);
  }
  if (pressed & menu->cancelKeys) {
    Sound_PlayEffect(SE_MENU);
    return MENU_CANCELED;
  }
  // In the order of MoveTarget's directions and of the actions counted from MENU_ACTION_UP, so one
  // index serves all three.
  static constexpr u32 kKeys[4] = {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT};
  for (u32 d = 0; d < 4; d++) {
    if (!(pressed & kKeys[d])) continue;
    if (TryMovingCursor(menu, d)) {
      Sound_PlayEffect(sound);
      menu->lastAction = (u8)(MENU_ACTION_UP + d);
    }
    // The first pressed direction is the one tried, even if its move fails, so two keys at once
    // don't move diagonally.
    break;
  }
  return MENU_NOTHING_CHOSEN;
}

s32 Menu_ProcessInput(Menu *menu) { return Menu_ProcessInputWithSound(menu, SE_MENU); }

// The same results for input that is already decoded. It leaves lastAction alone.
s32 Menu_ProcessExternalInput(Menu *menu, u32 input) {
  switch (input) {
  case MENU_INPUT_CHOOSE: Sound_PlayEffect(SE_MENU); return IndexAt(menu, menu->cursorPos);
  case MENU_INPUT_CANCEL: Sound_PlayEffect(SE_MENU); return MENU_CANCELED;
  case MENU_INPUT_UP:
  case MENU_INPUT_DOWN:
  case MENU_INPUT_LEFT:
  case MENU_INPUT_RIGHT:
    // The subtraction gives directions 0 to 3, so the four move codes must stay consecutive in the
    // order up, down, left, right.
    if (TryMovingCursor(menu, input - MENU_INPUT_UP)) Sound_PlayEffect(SE_MENU);
    return MENU_NOTHING_CHOSEN;
  default: return MENU_NOTHING_CHOSEN;
  }
}

u8 Menu_GetCursorPos(const Menu *menu) { return menu->cursorPos; }
u8 Menu_GetLastAction(const Menu *menu) { return menu->lastAction; }

Menu *Menu_MakeYesNoChoice(BgConfig *bgConfig, const WindowTemplate *windowTemplate, u16 frameTile, u8 framePalette,
                           u32 heapID) {
  return Menu_MakeYesNoChoiceWithCursorAt(bgConfig, windowTemplate, frameTile, framePalette, 0, heapID);
}

// Returns a menu whose window and list were made here, or null. End it with Menu_DestroyForExit,
// since Menu_Free alone leaves both allocated.
Menu *Menu_MakeYesNoChoiceWithCursorAt(BgConfig *bgConfig, const WindowTemplate *windowTemplate, u16 frameTile,
                                       u8 framePalette, u8 cursorPos, u32 heapID) {
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, BANK_COMMON, heapID);
  StringList *list = StringList_New(2, heapID);
  if (!list) {
    if (loader) MessageLoader_Free(loader);
    return nullptr;
  }
  if (loader) {
    StringList_AddFromMessageBank(list, loader, ENTRY_YES, 0);
    // "No" carries the same value that a cancel returns, so the caller sees one result for both.
    StringList_AddFromMessageBank(list, loader, ENTRY_NO, (u32)MENU_CANCELED);
    MessageLoader_Free(loader);
  }
  Window *window = Window_New(heapID, 1);
  if (!window) {
    StringList_Free(list);
    return nullptr;
  }
  Window_AddFromTemplate(bgConfig, window, windowTemplate);
  Window_DrawStandardFrame(window, TRUE, frameTile, framePalette);
  MenuTemplate t = {};
  t.choices = list;
  t.window = window;
  t.fontID = FONT_SYSTEM;
  t.xSize = 1;
  t.ySize = 2;
  // The text starts at 8, just past the arrow's 8 pixels.
  Menu *menu = Menu_NewAndCopyToVRAM(&t, 8, 0, cursorPos, (u8)heapID, PAD_BUTTON_B);
  if (!menu) {
    // Window_Remove works on the window structure, so it comes before the structure is freed.
    Window_Remove(window);
    Heap_Free(window);
    StringList_Free(list);
  }
  return menu;
}

// Meant for menus whose window and list both came from the heap, as in the yes/no box. The menu
// goes last because the pointers to the other two are read from it.
void Menu_DestroyForExit(Menu *menu, u32 heapID) {
  Window *window = menu->menuTemplate.window;
  Window_EraseStandardFrame(window, FALSE);
  Window_Remove(window);
  Heap_FreeExplicit(heapID, window);
  StringList_Free(menu->menuTemplate.choices);
  Menu_Free(menu, nullptr);
}

// Any result other than MENU_NOTHING_CHOSEN means the menu has been freed, and the caller must
// drop its pointer.
s32 Menu_ProcessInputAndHandleExit(Menu *menu, u32 heapID) {
  const s32 result = Menu_ProcessInput(menu);
  if (result != MENU_NOTHING_CHOSEN) Menu_DestroyForExit(menu, heapID);
  return result;
}

// Frees the menu under the same condition as Menu_ProcessInputAndHandleExit.
s32 Menu_ProcessExternalInputAndHandleExit(Menu *menu, u32 input, u32 heapID) {
  const s32 result = Menu_ProcessExternalInput(menu, input);
  if (result != MENU_NOTHING_CHOSEN) Menu_DestroyForExit(menu, heapID);
  return result;
}

void Window_DrawMenuCursor(Window *window, u32 x, u32 y) {
  Window_BlitBitmapRect(window, sArrowCursorBitmap, 0, 0, 8, 16, (u16)x, (u16)y, 8, 16);
}

// ---------------------------------------------------------------- the grid cursor

void GridMenuCursor_GetFirstCoords(const GridMenuCursorPosition *position, u8 *x, u8 *y) {
  *x = position->firstX;
  *y = position->firstY;
}

void GridMenuCursor_GetSecondCoords(const GridMenuCursorPosition *position, u8 *x, u8 *y) {
  *x = position->secondX;
  *y = position->secondY;
}

// Looks up the neighbour of `current` and returns its table index; the caller stores it. The
// table's links must be valid indexes, and a place linked to itself blocks that direction.
u8 GridMenuCursor_CheckNavigation(const GridMenuCursorPosition *table, u8 *firstX, u8 *firstY, u8 *secondX,
                                  u8 *secondY, u8 current, u8 direction) {
  const GridMenuCursorPosition &at = table[current];
  u8 next = current;
  switch (direction) {
  case 0: next = at.up; break;
  case 1: next = at.down; break;
  case 2: next = at.left; break;
  case 3: next = at.right; break;
  // An unknown direction stays on `current`, and the coordinates written below are then that
  // place's own.
  default: break;
  }
  const GridMenuCursorPosition &to = table[next];
  if (firstX) *firstX = to.firstX;
  if (firstY) *firstY = to.firstY;
  if (secondX) *secondX = to.secondX;
  if (secondY) *secondY = to.secondY;
  return next;
}

} // namespace QZ_NS
