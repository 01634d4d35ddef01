// The bag screen's texts: the pocket names on the menu, a page of item
// names and counts with the page numbers, the chosen item's name, count
// and description, and the message box of a refusal.
#include <initializer_list>

#include "base/machine_mem.h"
#include "f/battle_bag.h"
#include "f/battle_system.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the message box, each screen's windows, and each
// pocket slot's name and count message.
QZ_MACHDATA static WindowTemplate sMessageBoxWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sMessageBoxWindowTemplate", sMessageBoxWindowTemplate, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sMenuScreenWindowTemplates[5];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sMenuScreenWindowTemplates", sMenuScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sPocketMenuScreenWindowTemplates[26];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sPocketMenuScreenWindowTemplates", sPocketMenuScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static WindowTemplate useItemScreenWindowTemplates[4];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_useItemScreenWindowTemplates", useItemScreenWindowTemplates, "u8*6,u16")
QZ_MACHDATA static u32 sPocketSlotTextIDs[BATTLE_BAG_ITEMS_PER_PAGE][2];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sPocketSlotTextIDs", sPocketSlotTextIDs, "u32")

namespace {

constexpr u32 kFontMenu = 2, kFontSmall = 0, kFontMessage = 1;
constexpr u32 kMenuColour = 0x030201, kSmallColour = 0x010200;
constexpr u32 kDescriptionChars = 130, kLineChars = 64, kCountDigits = 3, kPageDigits = 2;
constexpr u16 kFrameTile = 994;
constexpr u8 kFramePalette = 14, kMessageFill = 15, kItemLayer = 5, kItemRows = 19;
// A set is one name and one count window for each slot, and two sets come before the pocket name
// at 24. The numbering therefore fits at most six slots a page: 2 sets * 2 windows * 6 slots = 24.
constexpr u8 kItemWindows = 2 * BATTLE_BAG_ITEMS_PER_PAGE, kPocketNameWindow = 24, kPageWindow = 25;
// Stands in textPrinterId while no message is being printed.
constexpr u8 kNoPrinter = 0xFF;

// Message numbers in the bank. The pocket names run from 22 to 27, right up to the slash at 28, so
// another name line would need numbers elsewhere.
enum : u32 {
  MSG_LAST_USED = 8, MSG_USE_NAME = 9, MSG_POCKET_NAMES = 22, MSG_PAGE_SLASH = 28, MSG_PAGE_LAST = 29,
  MSG_PAGE_CURRENT = 30, MSG_USE = 31,
};

// A count of 0 marks a screen without windows, and BattleBagText_InitializeScreenWindows then
// makes nothing.
struct ScreenWindows {
  const WindowTemplate *templates;
  u8 count;
};

// The counts repeat the sizes of the template arrays above by hand. A larger count would read past
// the array, and a smaller one would leave the last windows unmade and their text silently
// undrawn.
ScreenWindows WindowsOf(u8 screen) {
  switch (screen) {
    case BATTLE_BAG_SCREEN_MENU: return {sMenuScreenWindowTemplates, 5};
    case BATTLE_BAG_SCREEN_POCKET: return {sPocketMenuScreenWindowTemplates, 26};
    case BATTLE_BAG_SCREEN_USE_ITEM: return {useItemScreenWindowTemplates, 4};
    default: return {nullptr, 0};
  }
}

// Null for a window that has not been made, for instance before the screen's windows exist. Begin,
// Show and PrintAt accept null, so the print functions below need no checks of their own and
// simply draw nothing.
Window *ScreenWindow(BattleBag *bb, u32 index) { return index < bb->numWindows ? &bb->windows[index] : nullptr; }

// Message `id` of the bank, through the template when `formatted`.
String *Message(BattleBag *bb, u32 id, bool formatted) {
  // The caller owns the returned string and must free it. The result is null when there is no
  // message bank or a string could not be made.
  if (!bb->messageLoader) return nullptr;
  String *raw = MessageLoader_GetNewString(bb->messageLoader, id);
  if (!raw || !formatted || !bb->stringTemplate) return raw;
  // Room for the longest text expected after the template's fields are filled in: 130 + 64 = 194
  // characters. If this allocation fails, the raw message is still freed below and the caller gets
  // null.
  String *out = String_Init(kDescriptionChars + kLineChars, bb->context->heapID);
  if (out) StringTemplate_Format(bb->stringTemplate, out, raw);
  String_Free(raw);
  return out;
}

// The window's width is held in tiles of 8 pixels, while the font functions measure in pixels.
u32 Width(const Window *w) { return (u32)w->width * 8; }

// `text` at (x, y), or centred across the window when `x` is negative.
void PrintAt(Window *w, u32 font, const String *text, s32 x, u32 y, u32 colour) {
  if (!w || !text) return;
  // An x of 0 is a real left edge, so just the negative values ask for centring.
  const u32 at = x >= 0 ? (u32)x : Font_CalcCenterAlignment(font, text, 0, Width(w));
  // The text is drawn into the window's own pixels here. It reaches the screen when Show schedules
  // the copy, which is why the callers run Begin, then their prints, then Show.
  Text_AddPrinterWithParamsAndColor(w, font, text, at, y, TEXT_SPEED_NO_TRANSFER, colour, nullptr);
}

void Print(BattleBag *bb, Window *w, u32 font, u32 id, s32 x, u32 y, u32 colour, bool formatted = false) {
  // The message is fetched, drawn and freed in one go, so nothing may keep this string after
  // PrintAt. When formatted is true, the template's field must already hold its value.
  String *text = Message(bb, id, formatted);
  PrintAt(w, font, text, x, y, colour);
  if (text) String_Free(text);
}

void Begin(Window *w) {
  if (w) Window_FillTilemap(w, 0);
}
void Show(Window *w) {
  if (w) Window_ScheduleCopyToVRAM(w);
}

// The item in a slot of the page now open in the current pocket, or null when the place is past
// the pocket's end or holds no item or a quantity of zero. With six slots a page, slot 3 of page 2
// is entry 2 * 6 + 3 = 15.
const BattleBagItem *Entry(BattleBag *bb, u32 slot) {
  // The remainder keeps the index inside the per-pocket arrays whatever currentPocket holds.
  const u8 pocket = bb->currentPocket % BATTLE_POCKET_COUNT;
  const u32 index = bb->context->pocketPage[pocket] * BATTLE_BAG_ITEMS_PER_PAGE + slot;
  if (index >= BATTLE_POCKET_ITEMS_MAX) return nullptr;
  const BattleBagItem *e = &bb->pocketItems[pocket][index];
  return e->item && e->quantity ? e : nullptr;
}

// Counts and item names both go into field 0 of the shared template. A value must be printed
// before the next one is set, or the later one replaces it.
void SetCount(BattleBag *bb, u32 value, u32 digits) {
  if (bb->stringTemplate) StringTemplate_SetNumber(bb->stringTemplate, 0, (s32)value, digits, PADDING_NONE, 1);
}
void SetItemName(BattleBag *bb, u32 item) {
  if (bb->stringTemplate) StringTemplate_SetItemName(bb->stringTemplate, 0, item);
}

// Two lines for each of the first two pockets, one for the others.
void PrintMenuScreen(BattleBag *bb) {
  // Message numbers of the lines by pocket, with -1 for no second line. The two lines stand 16
  // pixels apart, at y 8 and 24.
  const s32 lines[4][2] = {{0, 1}, {2, 3}, {7, -1}, {6, -1}};
  for (u32 pocket = 0; pocket < 4; pocket++) {
    Window *w = ScreenWindow(bb, pocket);
    Begin(w);
    for (u32 line = 0; line < 2; line++)
      if (lines[pocket][line] >= 0) Print(bb, w, kFontMenu, (u32)lines[pocket][line], -1, 8 + 16 * line, kMenuColour);
    Show(w);
  }
  Window *last = ScreenWindow(bb, 4);
  // Cleared and shown even when no item was used before, so that the window comes up blank instead
  // of holding old pixels.
  Begin(last);
  if (bb->context->lastUsedItem) Print(bb, last, kFontMenu, MSG_LAST_USED, 0, 6, kMenuColour);
  Show(last);
}

void PrintPocketName(BattleBag *bb) {
  Window *w = ScreenWindow(bb, kPocketNameWindow);
  Begin(w);
  const u32 first = MSG_POCKET_NAMES;
  switch (bb->currentPocket) {
    case BATTLE_POCKET_RECOVER_HP:
    case BATTLE_POCKET_RECOVER_STATUS:
      // Two messages a pocket, counted from 22: pocket 1 takes 22 + 2 = 24 and 25. The single-line
      // names follow at 26 and 27 and sit at y 12, halfway between the two lines at 4 and 20.
      Print(bb, w, kFontSmall, first + 2 * bb->currentPocket, -1, 4, kSmallColour);
      Print(bb, w, kFontSmall, first + 2 * bb->currentPocket + 1, -1, 20, kSmallColour);
      break;
    case BATTLE_POCKET_BALLS: Print(bb, w, kFontSmall, first + 4, -1, 12, kSmallColour); break;
    default: Print(bb, w, kFontSmall, first + 5, -1, 12, kSmallColour); break;
  }
  Show(w);
}

void PrintUseItemScreen(BattleBag *bb) {
  const u8 pocket = bb->currentPocket % BATTLE_POCKET_COUNT;
  // The chosen item is found from the page and slot remembered for this pocket, so both must be
  // set before the screen is printed.
  const BattleBagItem *e = Entry(bb, bb->context->pocketSlot[pocket]);
  Window *name = ScreenWindow(bb, 0), *count = ScreenWindow(bb, 1), *about = ScreenWindow(bb, 2);
  // Cleared before the entry is looked at: with nothing in the slot the three windows are shown
  // empty, and the use button below is still drawn.
  for (Window *w : {name, count, about}) Begin(w);
  if (e) {
    SetItemName(bb, e->item);
    Print(bb, name, kFontSmall, MSG_USE_NAME, 0, 0, kSmallColour, true);
    SetCount(bb, e->quantity, kCountDigits);
    // The count message of the first slot serves here for whichever slot was chosen, since the
    // number itself comes from the template.
    Print(bb, count, kFontSmall, sPocketSlotTextIDs[0][1], 0, 0, kSmallColour, true);
    if (String *text = String_Init(kDescriptionChars, bb->context->heapID)) {
      Item_LoadDescription(text, e->item, bb->context->heapID);
      PrintAt(about, kFontSmall, text, 4, 0, kSmallColour);
      String_Free(text);
    }
  }
  for (Window *w : {name, count, about}) Show(w);
  Window *use = ScreenWindow(bb, 3);
  Begin(use);
  Print(bb, use, kFontMenu, MSG_USE, -1, 6, kMenuColour);
  Show(use);
}

}  // namespace

void BattleBagText_InitializeWindows(BattleBag *battleBag) {
  // A second call changes nothing while the box exists, so the window is not made twice.
  if (!battleBag->bgConfig || battleBag->messageBoxWindow) return;
  battleBag->messageBoxWindow = Window_New(battleBag->context->heapID, 1);
  if (battleBag->messageBoxWindow)
    Window_AddFromTemplate(battleBag->bgConfig, battleBag->messageBoxWindow, &sMessageBoxWindowTemplate);
}

void BattleBagText_InitializeScreenWindows(BattleBag *battleBag, u8 screen) {
  const ScreenWindows w = WindowsOf(screen);
  // Windows of the previous screen must be cleared first. While they exist this returns early and
  // the old layout stays.
  if (!battleBag->bgConfig || !w.count || battleBag->windows) return;
  battleBag->windows = Window_New(battleBag->context->heapID, w.count);
  if (!battleBag->windows) return;
  // ScreenWindow checks against this count, so it has to match the array just made.
  battleBag->numWindows = w.count;
  for (u32 i = 0; i < w.count; i++) Window_AddFromTemplate(battleBag->bgConfig, &battleBag->windows[i], &w.templates[i]);
}

void BattleBagText_ClearScreenWindows(BattleBag *battleBag) {
  Windows_Delete(battleBag->windows, battleBag->numWindows);
  // The null pointer and the zero count go together: they let the next screen make its windows and
  // make ScreenWindow answer null until then.
  battleBag->windows = nullptr;
  battleBag->numWindows = 0;
}

void BattleBagText_ClearWindows(BattleBag *battleBag) {
  // A screen ended with its message still printing stops the printer
  // before its window goes.
  if (Text_IsPrinterActive(battleBag->textPrinterId)) Text_RemovePrinter(battleBag->textPrinterId);
  // The id is given up even when the printer had already finished, so that a later printer with
  // the same number is not taken for this one.
  battleBag->textPrinterId = kNoPrinter;
  BattleBagText_ClearScreenWindows(battleBag);
  if (!battleBag->messageBoxWindow) return;
  Window_Remove(battleBag->messageBoxWindow);
  Windows_Delete(battleBag->messageBoxWindow, 1);
  battleBag->messageBoxWindow = nullptr;
}

// Prints into windows that BattleBagText_InitializeScreenWindows must already have made for the
// same screen. An unknown screen prints nothing.
void BattleBagText_ChangeScreen(BattleBag *battleBag, u8 screen) {
  switch (screen) {
    case BATTLE_BAG_SCREEN_MENU: PrintMenuScreen(battleBag); break;
    case BATTLE_BAG_SCREEN_POCKET:
      BattleBagText_PrintAllPocketItemInfo(battleBag);
      PrintPocketName(battleBag);
      BattleBagText_PrintPocketPageNums(battleBag);
      break;
    case BATTLE_BAG_SCREEN_USE_ITEM: PrintUseItemScreen(battleBag); break;
    default: break;
  }
}

// The page goes into the set not shown, which then shows; the item
// windows of the other set stay off the layer.
void BattleBagText_PrintAllPocketItemInfo(BattleBag *battleBag) {
  if (BgConfig *bg = battleBag->bgConfig) {
    // Takes both sets of item windows off the layer, rows 0 to 18. Drawing a slot puts its windows
    // back, so slots skipped below stay empty on screen.
    Bg_FillTilemapRect(bg, kItemLayer, 0, 0, 0, 32, kItemRows, BG_TILEMAP_FILL_VALUE);
    Bg_ScheduleTilemapTransfer(bg, kItemLayer);
  }
  // windowSet names the set to be written now, which is the one not on screen. It is flipped at
  // the end for the next page.
  const u32 first = battleBag->windowSet ? kItemWindows : 0;
  for (u32 slot = 0; slot < BATTLE_BAG_ITEMS_PER_PAGE; slot++) {
    const BattleBagItem *e = Entry(battleBag, slot);
    // An empty slot is passed over without ending the loop, so a gap does not hide the items after
    // it.
    if (!e) continue;
    // A slot's name and count are neighbours. With six slots a page, slot 2 of the second set uses
    // windows 12 + 4 = 16 and 17.
    Window *name = ScreenWindow(battleBag, first + 2 * slot), *count = ScreenWindow(battleBag, first + 2 * slot + 1);
    Begin(name);
    SetItemName(battleBag, e->item);
    Print(battleBag, name, kFontMenu, sPocketSlotTextIDs[slot][0], -1, 8, kMenuColour, true);
    Show(name);
    Begin(count);
    SetCount(battleBag, e->quantity, kCountDigits);
    Print(battleBag, count, kFontSmall, sPocketSlotTextIDs[slot][1], 0, 4, kSmallColour, true);
    Show(count);
  }
  battleBag->windowSet ^= 1;
}

// "current / last": the slash centred, the last page after it, the
// current one right-aligned before it.
void BattleBagText_PrintPocketPageNums(BattleBag *battleBag) {
  Window *w = ScreenWindow(battleBag, kPageWindow);
  if (!w) return;
  const u8 pocket = battleBag->currentPocket % BATTLE_POCKET_COUNT;
  Begin(w);
  String *slash = Message(battleBag, MSG_PAGE_SLASH, false);
  // Both numbers are placed from the slash. In a window 64 pixels wide with a slash of 8, the
  // slash starts at 28, the last page at 36, and a current page 12 wide at 28 - 12 = 16. Without a
  // slash the middle of the window is used.
  const u32 middle = slash ? Font_CalcCenterAlignment(kFontSmall, slash, 0, Width(w)) : Width(w) / 2;
  const u32 slashWidth = slash ? Font_CalcStringWidth(kFontSmall, slash, 0) : 0;
  PrintAt(w, kFontSmall, slash, (s32)middle, 4, kSmallColour);
  // Pages are counted from 0 and shown from 1. The last page is printed before the current one is
  // set, as both use field 0.
  SetCount(battleBag, battleBag->pocketMaxPage[pocket] + 1u, kPageDigits);
  Print(battleBag, w, kFontSmall, MSG_PAGE_LAST, (s32)(middle + slashWidth), 4, kSmallColour, true);
  SetCount(battleBag, battleBag->context->pocketPage[pocket] + 1u, kPageDigits);
  if (String *current = Message(battleBag, MSG_PAGE_CURRENT, true)) {
    const u32 width = Font_CalcStringWidth(kFontSmall, current, 0);
    // A number too wide for the left half starts at 0. Subtracting regardless could give a
    // negative x, which PrintAt would take as a request to centre.
    PrintAt(w, kFontSmall, current, width < middle ? (s32)(middle - width) : 0, 4, kSmallColour);
    String_Free(current);
  }
  if (slash) String_Free(slash);
  Show(w);
}

void BattleBagText_DisplayMessage(BattleBag *battleBag) {
  Window *w = battleBag->messageBoxWindow;
  // Set before the checks, so that leaving early does not keep the id of an earlier message's
  // printer.
  battleBag->textPrinterId = kNoPrinter;
  if (!w || !w->pixels) return;
  Window_DrawMessageBoxWithScrollCursor(w, FALSE, kFrameTile, kFramePalette);
  Window_FillTilemap(w, kMessageFill);
  BattleBagText_PrintToMessageBox(battleBag);
}

void BattleBagText_PrintToMessageBox(BattleBag *battleBag) {
  Window *w = battleBag->messageBoxWindow;
  // Without a box or a string no printer is started, and textPrinterId keeps the value it had.
  if (!w || !battleBag->errorString) return;
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  // Unlike the other texts this one is printed at the player's text speed and goes on after the
  // call. The id is kept so that BattleBagText_ClearWindows can stop it, and errorString has to
  // last as long as the printer does.
  battleBag->textPrinterId = Text_AddPrinterWithParams(w, kFontMessage, battleBag->errorString, 0, 0,
                                                       BattleSystem_GetTextSpeed(battleBag->context->battleSystem),
                                                       nullptr);
  Window_ScheduleCopyToVRAM(w);
}

}  // namespace QZ_NS
