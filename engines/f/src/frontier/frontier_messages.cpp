// The frontier's message window, opponents' intros and the menu manager.
// One message window per script manager, opened by the first message and
// kept across messages; a menu manager lives from its creation until its
// task ends it, freeing everything it holds, itself included.
#include "f/frontier_messages.h"

#include <cstdio>
#include <cstring>

#include "f/battle_frontier_app.h"
#include "f/easy_chat.h"
#include "f/font.h"
#include "f/frontier_graphics.h"
#include "f/frontier_script.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// Shows the frontier's messages and menus. A message goes from its bank or an easy chat sentence
// into the manager's formatted string, then to a printer on the shared message window, whose id
// the paused script polls. A menu is created, given its entries and anchors, and then shown; from
// there a task reads the keys, writes the answer into the caller's result variable and frees the
// whole menu. Descriptions of menu entries are printed in the same message window, so that window
// should be open before a menu with descriptions is shown.
enum : u32 {
  MESSAGE_ARCHIVE = 26,
  LAZY_LOADER = 1,
  SENTENCE_HEAP = 32,
  MESSAGE_FONT = 1,
  MENU_FONT = 0,
  ENTRY_CHARS = 80,
  START_DELAY = 3,
  MENU_SOUND = 1500,
  LIST_ROWS = 8,
  LIST_HEADING_VALUE = 250,
  WRAP_FROM = 4,
  NO_PRINTER = 0xFF,
  KEYS_DIRECTION = PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT | PAD_KEY_RIGHT,
};

// Null when the script manager has no graphics; both users test for it before adding a window.
BgConfig *Layers(FrontierScriptManager *manager) {
  FrontierGraphics *graphics = FrontierScriptManager_GetGraphics(manager);
  return graphics ? graphics->bgConfig : nullptr;
}

void OpenMessageBox(FrontierScriptManager *manager) {
  if (manager->messageWindowOpen == 0) {
    BgConfig *layers = Layers(manager);
    if (!layers) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: no layers for the message window: nothing shown\n");
      return;
    }
    Window_Add(layers, &manager->messageWindow, 1, 2, 19, 27, 4, 13, 877);
    // If no window could be added, messageWindowOpen stays 0, so the next message tries again and
    // PrintMessage finds nothing to print on.
    if (!manager->messageWindow.pixels) return;
    Window_FillTilemap(&manager->messageWindow, 15);
    Window_DrawMessageBoxWithScrollCursor(&manager->messageWindow, FALSE, 994, 11);
    manager->messageWindowOpen = 1;
  } else {
    // The window is already on screen with its frame, so only the old text is wiped.
    Window_FillTilemap(&manager->messageWindow, 15);
  }
}

void GetMessage(FrontierScriptManager *manager, MessageLoader *loader, u32 id) {
  MessageLoader_GetString(loader, id, manager->message);
  // The raw text and the finished text need separate strings, as the template reads one while
  // writing the other. The template's slots have to be filled before this point.
  StringTemplate_Format(manager->strTemplate, manager->formatted, manager->message);
}

void PrintMessage(FrontierScriptManager *manager, u32 font, u32 speed, u8 canSpeedUp, u32 autoScroll) {
  // These settings are not tied to a printer, so they are set again for each message; otherwise
  // those of the last message would still apply.
  RenderControlFlags_SetCanABSpeedUpPrint(canSpeedUp);
  RenderControlFlags_SetAutoScrollFlags(autoScroll);
  RenderControlFlags_SetSpeedUpOnTouch(FALSE);
  if (!manager->messageWindow.pixels) {
    manager->printerId = NO_PRINTER;  // nothing to print on: done at once
    return;
  }
  manager->printerId = Text_AddPrinterWithParams(&manager->messageWindow, font, manager->formatted, 0, 0, speed, nullptr);
}

void GetStringFromSentence(String *dst, u16 kind, u16 id, u16 word0, u16 word1) {
  EasyChatSentence sentence;
  EasyChatSentence_Init(&sentence);
  EasyChatSentence_SetTypeAndID(&sentence, kind, id);
  EasyChatSentence_SetWord(&sentence, 0, word0);
  EasyChatSentence_SetWord(&sentence, 1, word1);
  // When the sentence gives no string, dst keeps whatever it held. The string that is returned
  // belongs to this function and is freed once copied.
  if (String *text = EasyChatSentence_ToString(&sentence, SENTENCE_HEAP)) {
    String_Copy(dst, text);
    String_Free(text);
  }
}

void ShowSentence(FrontierScriptManager *manager, u32 speed, u16 kind, u16 id, u16 word0, u16 word1, u8 canSpeedUp) {
  OpenMessageBox(manager);
  GetStringFromSentence(manager->formatted, kind, id, word0, word1);
  // A canSpeedUp of 255 forces speed 0 whatever the player's options say; any other value leaves
  // the speed as given.
  PrintMessage(manager, MESSAGE_FONT, canSpeedUp == 255 ? 0 : speed, canSpeedUp, 0);
}

BOOL WaitForFinishedPrinting(FrontierScriptContext *ctx) { return !Text_IsPrinterActive(ctx->manager->printerId); }

const Options *FieldOptions(FrontierScriptManager *manager) {
  FrontierFieldData *data = BattleFrontier_GetFieldData(manager->owner);
  return data ? (const Options *)data->options : nullptr;
}

}  // namespace

void FrontierShowMessage(FrontierScriptManager *manager, MessageLoader *loader, u16 id, u8 canSpeedUp,
                         const u8 *printSettings) {
  OpenMessageBox(manager);
  GetMessage(manager, loader, id);
  // The three bytes are the print speed, the auto-scroll flag and the font, in that order. Without
  // them the message font is used with the speed from the player's options, or 0 if there are
  // none.
  if (printSettings) {
    PrintMessage(manager, printSettings[2], printSettings[0], canSpeedUp, printSettings[1]);
  } else {
    const Options *options = FieldOptions(manager);
    PrintMessage(manager, MESSAGE_FONT, options ? Options_TextFrameDelay(options) : 0, canSpeedUp, 0);
  }
}

void Frontier_CloseMessage(FrontierScriptManager *manager) {
  // Closing a window that is not open is reported but does not return here; the pixels test below
  // decides whether there is anything to take down.
  if (manager->messageWindowOpen != 1) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: the message window is closed already\n");
  }
  // Nothing was added: nothing to erase.
  if (!manager->messageWindow.pixels) return;
  // The frame is erased while the window still exists, since removing it gives up the window that
  // the erase works on.
  Window_EraseMessageBox(&manager->messageWindow, 0);
  Window_Remove(&manager->messageWindow);
  manager->messageWindowOpen = 0;
}

void BattleFrontier_PrintNormalTrainerMessage(FrontierScriptContext *ctx, const EasyChatSentence *record) {
  BattleFrontier_PrintTrainerMessage(ctx, record, FRONTIER_TRAINER_MESSAGE_BANK);
}

void BattleFrontier_PrintTrainerMessage(FrontierScriptContext *ctx, const EasyChatSentence *record, u32 bank) {
  FrontierScriptManager *manager = ctx->manager;
  // A type of 0xFFFF marks a plain message whose id is looked up in the given bank. With any other
  // type the record is an easy chat sentence, built from its type, id and two words, and the bank
  // is not used.
  if (record->type == 0xFFFF) {
    MessageLoader *loader = MessageLoader_Init(LAZY_LOADER, MESSAGE_ARCHIVE, bank, SENTENCE_HEAP);
    FrontierShowMessage(manager, loader, record->id, 1, nullptr);
    // The loader can go while the text is still printing, because the message has already been
    // formatted into the manager's own string.
    MessageLoader_Free(loader);
  } else {
    FrontierFieldData *data = BattleFrontier_GetFieldData(manager->owner);
    const auto *options = data ? (const Options *)SaveData_GetOptions(data->saveData) : nullptr;
    ShowSentence(manager, options ? Options_TextFrameDelay(options) : 0, record->type, record->id, record->words[0],
                 record->words[1], 1);
  }
  // Set for both kinds of text, so a command that calls this only has to return and the script
  // goes on when the printer has finished.
  FrontierScriptContext_Pause(ctx, WaitForFinishedPrinting);
}

// ---------------------------------------------------------------- menus

namespace {

void FrontierMenuManager_Init(FrontierMenuManager *menu, FrontierScriptManager *manager, u8 x, u8 y, u8 cursor,
                              u8 bCancels, u16 *result, StringTemplate *strTemplate, MessageLoader *loader) {
  // A caller's loader is only borrowed and must outlive the menu; one opened here is marked as
  // owned, and EndManager frees it by that flag.
  if (!loader) {
    menu->loader = MessageLoader_Init(LAZY_LOADER, MESSAGE_ARCHIVE, FRONTIER_MENU_BANK, manager->heapId);
    menu->flags |= FRONTIER_MENU_OWN_LOADER;
  } else {
    menu->loader = loader;
    menu->flags &= (u8)~FRONTIER_MENU_OWN_LOADER;
  }
  menu->strTemplate = strTemplate;
  menu->scriptManager = manager;
  // The menu keeps this pointer and not a value, so the variable must stay valid for as long as
  // the menu exists. The tasks read it too: FRONTIER_MENU_CLOSED stored there from outside makes
  // them take the menu down.
  menu->result = result;
  *result = 0;
  // Only the low bit of bCancels counts; the other flags, such as loader ownership, are kept.
  menu->flags = (u8)((menu->flags & ~FRONTIER_MENU_B_CANCELS) | (bCancels & 1));
  menu->initialCursor = cursor;
  menu->soundCursor = cursor;
  menu->x = x;
  menu->y = y;
  menu->count = 0;
  // Borrowed from the script manager and possibly not open yet, which is why its pixels are tested
  // before a description is printed.
  menu->descriptionWindow = &manager->messageWindow;
  menu->startDelay = START_DELAY;
  for (u32 i = 0; i < FRONTIER_MENU_ENTRIES; i++) {
    menu->menuEntries[i] = {nullptr, 0};
    menu->listEntries[i] = {nullptr, 0};
    menu->descriptions[i] = FRONTIER_NO_DESCRIPTION;
    // A string is set aside for each possible entry now, whatever number is added later;
    // EndManager frees them all.
    menu->entryStrings[i] = String_Init(ENTRY_CHARS, manager->heapId);
  }
  *result = FRONTIER_MENU_WAITING;
}

FrontierMenuManager *NewManager(FrontierScriptManager *manager, u8 x, u8 y, u8 cursor, u8 bCancels, u16 *result,
                                StringTemplate *strTemplate, MessageLoader *loader) {
  auto *menu = (FrontierMenuManager *)Heap_Alloc(manager->heapId, sizeof(FrontierMenuManager));
  // The result variable has not been touched at this point, so a caller must check for null and
  // not wait on the result.
  if (!menu) return nullptr;
  // The zeroes matter: Init reads the flags before setting them, and the teardown takes null
  // pointers to mean parts that were never made.
  std::memset(menu, 0, sizeof *menu);
  FrontierMenuManager_Init(menu, manager, x, y, cursor, bCancels, result, strTemplate, loader);
  return menu;
}

// The entry's text formatted now, into the next entry string.
String *FormatEntry(FrontierMenuManager *menu, u32 message) {
  String *raw = String_Init(ENTRY_CHARS, menu->scriptManager->heapId);
  MessageLoader_GetString(menu->loader, message, raw);
  // Template slots are filled in when the entry is added, so changing them afterwards has no
  // effect on entries already in the menu.
  StringTemplate_Format(menu->strTemplate, menu->entryStrings[menu->count], raw);
  String_Free(raw);
  return menu->entryStrings[menu->count];
}

bool Full(FrontierMenuManager *menu) {
  if (menu->count < FRONTIER_MENU_ENTRIES) return false;
  ErrorHandling_AssertFail();
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: a menu holds %u entries: no more added\n",
               (unsigned)FRONTIER_MENU_ENTRIES);
  return true;
}

void AddMenuEntry(FrontierMenuManager *menu, u32 message, u32 description, u32 value) {
  if (Full(menu)) return;
  menu->menuEntries[menu->count] = {FormatEntry(menu, message), (intptr_t)value};
  menu->descriptions[menu->count] = (u16)description;
  // Raised last, because the string, the entry and the description above all use the old count as
  // their slot.
  menu->count++;
}

void AddListMenuEntry(FrontierMenuManager *menu, u32 message, u32 description, u32 value) {
  if (Full(menu)) return;
  // The value 250 is turned into LIST_HEADER, which SetListMenuItemAltColor recognises and colours
  // as a heading. It can therefore not serve as an ordinary answer in a list menu.
  const intptr_t stored = value == LIST_HEADING_VALUE ? (intptr_t)LIST_HEADER : (intptr_t)value;
  menu->listEntries[menu->count] = {FormatEntry(menu, message), stored};
  menu->descriptions[menu->count] = (u16)description;
  menu->count++;
}

u32 WidestTiles(const StringList *entries, u32 count) {
  u32 widest = 0;
  for (u32 i = 0; i < count && entries[i].text; i++) {
    const u32 w = Font_CalcStringWidth(MENU_FONT, entries[i].text, 0);
    if (w > widest) widest = w;
  }
  // Adds 12 pixels beside the text and rounds up to whole tiles of 8: a widest text of 50 pixels
  // gives 69 / 8, so 8 tiles.
  return (widest + 12 + 7) / 8;
}
u32 CalcMenuWidth(FrontierMenuManager *menu) { return WidestTiles(menu->menuEntries, menu->count); }
u32 CalcListMenuWidth(FrontierMenuManager *menu) { return WidestTiles(menu->listEntries, menu->count); }

void PrintListMenuAltText(FrontierMenuManager *menu, u16 description, u32 speed) {
  // With no description or no window, whatever the window shows is left as it is.
  if (description == FRONTIER_NO_DESCRIPTION || !menu->descriptionWindow->pixels) return;
  Window_FillTilemap(menu->descriptionWindow, 15);
  const u32 heap = menu->scriptManager->heapId;
  String *raw = String_Init(ENTRY_CHARS, heap), *text = String_Init(ENTRY_CHARS, heap);
  MessageLoader_GetString(menu->loader, description, raw);
  StringTemplate_Format(menu->strTemplate, text, raw);
  // The text is freed just below, so this relies on the printer being done with it when the call
  // returns. Both callers pass speed 0; a slower speed would need the string kept alive.
  Text_AddPrinterWithParams(menu->descriptionWindow, MESSAGE_FONT, text, 0, 0, speed, nullptr);
  String_Free(raw);
  String_Free(text);
}

void UpdateMenuAltText(FrontierMenuManager *menu) {
  const u8 at = Menu_GetCursorPos(menu->menu);
  if (at < FRONTIER_MENU_ENTRIES) PrintListMenuAltText(menu, menu->descriptions[at], 0);
}

void UpdateListMenuAltText(FrontierMenuManager *menu) {
  // The position counts scrolled entries as well, so it can index the descriptions directly.
  ListMenu_CalcTrueCursorPos(menu->listMenu, &menu->descriptionCursor);
  if (menu->descriptionCursor < FRONTIER_MENU_ENTRIES) PrintListMenuAltText(menu, menu->descriptions[menu->descriptionCursor], 0);
}

void SetupSingleColumnMenu(FrontierMenuManager *menu) {
  MenuTemplate *t = &menu->menuTemplate;
  // The template points into the manager, at its entries and its window, so the menu made from it
  // must be freed before the manager.
  t->choices = menu->menuEntries;
  t->window = &menu->window;
  t->fontID = MENU_FONT;
  t->xSize = 1;
  t->ySize = menu->count;
  t->lineSpacing = 0;
  t->suppressCursor = 0;
  // The cursor wraps round from four entries on; with three or fewer it stops at the ends.
  t->loopAround = menu->count >= WRAP_FROM ? 1 : 0;
}

void ListMenuDummyCursorCallback(ListMenu *, u32, u8) {}

// A heading (value -3) in the second colours, every other entry in the first.
void SetListMenuItemAltColor(ListMenu *list, u32 value, u8) {
  // The value arrives unsigned while LIST_HEADER is negative, so it is cast back before the
  // comparison.
  if ((s32)value == LIST_HEADER) ListMenu_SetAltTextColors(list, 3, 15, 4);
  else ListMenu_SetAltTextColors(list, 1, 15, 2);
}

void InitListMenuTemplate(FrontierMenuManager *menu) {
  ListMenuTemplate *t = &menu->listTemplate;
  std::memset(t, 0, sizeof *t);
  t->choices = menu->listEntries;
  t->cursorCallback = ListMenuDummyCursorCallback;
  t->printCallback = SetListMenuItemAltColor;
  t->window = &menu->window;
  t->count = menu->count;
  // Must agree with the height FrontierMenuManager_ShowListMenu gives the window, which is also
  // capped at LIST_ROWS entries of two tiles each.
  t->maxDisplay = LIST_ROWS;
  t->headerXOffset = 1;
  t->textXOffset = 12;
  t->cursorXOffset = 2;
  t->yOffset = 1;
  t->textColorFg = 1;
  t->textColorBg = 15;
  t->textColorShadow = 2;
  t->parent = menu;
}

// The last step of every teardown. The manager is freed at the end because its fields are needed
// until then, and the task is ended with it so that it cannot run again on freed memory. No caller
// may use the menu afterwards.
void EndManager(FrontierMenuManager *menu) {
  for (String *&s : menu->entryStrings)
    if (s) String_Free(s), s = nullptr;
  if (menu->flags & FRONTIER_MENU_OWN_LOADER) MessageLoader_Free(menu->loader);
  if (menu->task) SysTask_Done(menu->task);
  Heap_Free(menu);
}

// Whatever the manager shows is taken down and the manager freed.
void Release(FrontierMenuManager *menu) {
  // Each part is tested since a manager can be released before it was shown or after its window
  // failed. The menu or list goes first, as it refers to the window removed below.
  if (menu->menu) Menu_Free(menu->menu, nullptr);
  if (menu->listMenu) ListMenu_Free(menu->listMenu, nullptr, nullptr);
  if (menu->window.pixels) {
    Window_EraseStandardFrame(&menu->window, 0);
    Window_Remove(&menu->window);
  }
  EndManager(menu);
}

void FreeManagerWithMenu(FrontierMenuManager *menu) {
  Sound_PlayEffect(MENU_SOUND);
  Release(menu);
}

void FreeManagerWithListMenu(FrontierMenuManager *menu, bool withSound) {
  if (withSound) Sound_PlayEffect(MENU_SOUND);
  Release(menu);
}

bool Waiting(FrontierMenuManager *menu) {
  // The first three calls only count down; from the fourth on, input waits for the screen fade to
  // end.
  if (menu->startDelay > 0) {
    menu->startDelay--;
    return true;
  }
  return !IsScreenFadeDone();
}

bool DirectionThisFrame() { return ((gSystem.pressedKeys | gSystem.repeatKeys) & KEYS_DIRECTION) != 0; }

// Runs the plain menu each time the task is called: it takes input, refreshes the description on a
// direction key, then either goes on waiting or stores the answer and frees everything.
void MenuSysTaskCallback(SysTask *, void *param) {
  auto *menu = (FrontierMenuManager *)param;
  if (Waiting(menu)) return;
  const s32 r = Menu_ProcessInput(menu->menu);
  if (DirectionThisFrame()) UpdateMenuAltText(menu);
  // Tested before the player's choice, so a close asked for from outside wins and the variable
  // keeps FRONTIER_MENU_CLOSED.
  if (*menu->result == FRONTIER_MENU_CLOSED) {
    FreeManagerWithMenu(menu);
    return;
  }
  // A cancel counts for nothing unless the menu was created with bCancels set.
  if (r == MENU_NOTHING_CHOSEN || (r == MENU_CANCELED && !(menu->flags & FRONTIER_MENU_B_CANCELS))) return;
  *menu->result = r == MENU_CANCELED ? (u16)FRONTIER_MENU_CANCELLED : (u16)r;
  // The result is stored before this call because the pointer to it lives in the manager, which is
  // gone when it returns.
  FreeManagerWithMenu(menu);
}

void ListMenuSysTaskCallback(SysTask *, void *param) {
  auto *menu = (FrontierMenuManager *)param;
  if (Waiting(menu)) return;
  const s32 r = ListMenu_ProcessInput(menu->listMenu);
  // The cursor's position before and after the input is compared, so the sound plays only when the
  // cursor really moved.
  const u16 before = menu->soundCursor;
  ListMenu_CalcTrueCursorPos(menu->listMenu, &menu->soundCursor);
  if (menu->soundCursor != before) Sound_PlayEffect(MENU_SOUND);
  if (DirectionThisFrame()) UpdateListMenuAltText(menu);
  if (*menu->result == FRONTIER_MENU_CLOSED) {
    // A list closed from outside goes silently, unlike a plain menu, which plays its sound here
    // too.
    FreeManagerWithListMenu(menu, false);
    return;
  }
  if (r == LIST_NOTHING_CHOSEN || (r == LIST_CANCEL && !(menu->flags & FRONTIER_MENU_B_CANCELS))) return;
  Sound_PlayEffect(MENU_SOUND);
  *menu->result = r == LIST_CANCEL ? (u16)FRONTIER_MENU_CANCELLED : (u16)r;
  FreeManagerWithListMenu(menu, true);
}

// The window placed by its anchors, `rows` tiles high; false when no
// window could be added.
bool AddMenuWindow(FrontierMenuManager *menu, u32 width, u32 rows, u32 anchorRows) {
  // With the right or bottom anchor, the given position is the far edge: x 31 and a width of 8 put
  // the window at 23. The stored position itself is changed, so this may run only once for a menu.
  if (menu->flags & FRONTIER_MENU_RIGHT) menu->x = (u8)(menu->x - width);
  if (menu->flags & FRONTIER_MENU_BOTTOM) menu->y = (u8)(menu->y - anchorRows);
  BgConfig *layers = Layers(menu->scriptManager);
  // A menu without entries is treated like a missing layer, and the callers answer it as
  // cancelled.
  if (!layers || menu->count == 0) return false;
  Window_Add(layers, &menu->window, 1, menu->x, menu->y, (u8)width, (u8)rows, 14, 1);
  if (!menu->window.pixels) return false;
  Window_DrawStandardFrame(&menu->window, FALSE, 985, 12);
  return true;
}

}  // namespace

FrontierMenuManager *FrontierMenuManager_New(FrontierScriptManager *manager, u8 x, u8 y, u8 cursor, u8 bCancels,
                                             u16 *result, StringTemplate *strTemplate, MessageLoader *loader) {
  return NewManager(manager, x, y, cursor, bCancels, result, strTemplate, loader);
}

// Does the same as FrontierMenuManager_New, with the same arguments in the same order.
FrontierMenuManager *FrontierMenuManager_New2(FrontierScriptManager *manager, u8 x, u8 y, u8 cursor, u8 bCancels,
                                              u16 *result, StringTemplate *strTemplate, MessageLoader *loader) {
  return NewManager(manager, x, y, cursor, bCancels, result, strTemplate, loader);
}

void FrontierMenuManager_AddMenuEntry(FrontierMenuManager *menu, u32 message, u32 description, u32 value) {
  AddMenuEntry(menu, message, description, value);
}

void FrontierMenuManager_AddListMenuEntry(FrontierMenuManager *menu, u32 message, u32 description, u32 value) {
  AddListMenuEntry(menu, message, description, value);
}

void FrontierMenuManager_SetHorizontalAnchor(FrontierMenuManager *menu, u8 anchor) {
  // Only the low bit of anchor is used and moved to bit 6, so 1 anchors at the right and 0 at the
  // left. It takes effect when the window is added, so it must be set before the menu is shown.
  menu->flags = (u8)((menu->flags & ~FRONTIER_MENU_RIGHT) | (anchor & 1) << 6);
}

void FrontierMenuManager_SetVerticalAnchor(FrontierMenuManager *menu, u8 anchor) {
  // The same for bit 7: 1 makes y the bottom edge of the window, 0 the top.
  menu->flags = (u8)((menu->flags & ~FRONTIER_MENU_BOTTOM) | (anchor & 1) << 7);
}

void FrontierMenuManager_ShowMenu(FrontierMenuManager *menu) {
  // An entry is two tiles high, so three entries need six rows.
  const u32 rows = 2u * menu->count;
  if (!AddMenuWindow(menu, CalcMenuWidth(menu), rows, rows)) {
    // No layer to draw on: the menu is answered as cancelled.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: no window for a menu: cancelled\n");
    *menu->result = FRONTIER_MENU_CANCELLED;
    // The result has to be written before this, and the caller's menu pointer is no longer valid
    // once the function returns.
    Release(menu);
    return;
  }
  SetupSingleColumnMenu(menu);
  menu->menu = Menu_NewSimple(&menu->menuTemplate, menu->initialCursor, (u8)menu->scriptManager->heapId);
  // The task refreshes the description only on direction keys, so the one for the starting entry
  // is printed here.
  UpdateMenuAltText(menu);
  menu->task = SysTask_Start(MenuSysTaskCallback, menu, 0);
}

void FrontierMenuManager_ShowListMenu(FrontierMenuManager *menu) {
  // At most eight entries show at once: twelve entries give a window of 16 rows, and the list
  // scrolls through the rest.
  const u32 rows = menu->count > LIST_ROWS ? 2u * LIST_ROWS : 2u * menu->count;
  if (!AddMenuWindow(menu, CalcListMenuWidth(menu), rows, rows)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: no window for a list menu: cancelled\n");
    *menu->result = FRONTIER_MENU_CANCELLED;
    Release(menu);
    return;
  }
  InitListMenuTemplate(menu);
  menu->listMenu = ListMenu_New(&menu->listTemplate, 0, menu->initialCursor, (u8)menu->scriptManager->heapId);
  UpdateListMenuAltText(menu);
  menu->task = SysTask_Start(ListMenuSysTaskCallback, menu, 0);
}

// Takes a list menu down from outside, without a sound, and answers it as cancelled so that a
// script waiting on the result can go on.
void FrontierMenuManager_FreeListMenu(FrontierMenuManager *menu) {
  if (!menu) return;
  *menu->result = FRONTIER_MENU_CANCELLED;
  FreeManagerWithListMenu(menu, false);
}

// Leaves the result variable alone; a caller that ends a menu still being waited for must store an
// answer first, as FrontierScriptManager_FreeWindows does.
void FrontierMenuManager_Release(FrontierMenuManager *menu) {
  if (menu) Release(menu);
}

// Takes down whatever the script manager still has on screen. The pointers and the open flag are
// cleared as it goes, so a second call finds nothing left to free.
void FrontierScriptManager_FreeWindows(FrontierScriptManager *manager) {
  if (auto *menu = (FrontierMenuManager *)manager->menu) {
    // A menu still waited for is answered as cancelled.
    if (*menu->result == FRONTIER_MENU_WAITING) *menu->result = FRONTIER_MENU_CANCELLED;
    FrontierMenuManager_Release(menu);
  }
  manager->menu = nullptr;
  if (manager->yesNoMenu) {
    Menu_DestroyForExit((Menu *)manager->yesNoMenu, manager->heapId);
    manager->yesNoMenu = nullptr;
  }
  if (manager->savingIcon) DestroyWaitDial((WaitDial *)manager->savingIcon);
  manager->savingIcon = nullptr;
  // Removed without erasing its frame, unlike Frontier_CloseMessage, and only if a window was
  // really added.
  if (manager->messageWindowOpen && manager->messageWindow.pixels) Window_Remove(&manager->messageWindow);
  manager->messageWindowOpen = 0;
}

}  // namespace QZ_NS
