// The field's script menus: entries formatted from a message bank, shown
// in a framed window on the message layer, read by a task after a short
// delay; the choice or the cancel value goes to the script's variable and
// the manager frees itself.
#include "f/field_menu.h"

#include <cstdio>
#include <cstring>

#include "f/char_code.h"
#include "f/field_system.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/screen_fade.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MENU_ARCHIVE = 26,
  // Counted in runs of the menu's task, not in pixels or tiles; Waiting takes one off per run.
  START_DELAY = 3,
  WIDTH_MARGIN = 12,  // pixels beside the widest text: the cursor's
  WRAP_FROM = 4,      // entries from which the one-column cursor wraps
  SE_FIELD_MENU = 1500,
  FILL = 15,
};

// Sets the starting state on a manager that New has already zeroed. A loader passed in is borrowed
// and stays the caller's to free; without one the manager opens its own and notes that in its
// flags for the free paths.
void Init(FieldMenuManager *m, FieldSystem *fs, u8 x, u8 y, u8 cursorStart, u8 canCancel, u16 *responseVar,
          StringTemplate *strTemplate, Window *altTextWindow, MessageLoader *loader) {
  if (loader) {
    m->loader = loader;
    m->flags &= (u8)~FIELD_MENU_OWN_LOADER;
  } else {
    m->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MENU_ARCHIVE, FIELD_MENU_MESSAGE_BANK, HEAP_FIELD_MAP);
    m->flags |= FIELD_MENU_OWN_LOADER;
  }
  m->fieldSystem = fs;
  m->responseVar = responseVar;
  *responseVar = 0;
  m->listPosVar = m->cursorPosVar = nullptr;
  // Keeps the loader ownership bit decided above and takes just the cancel bit from canCancel.
  // Both anchor bits end up clear, so the anchor setters have to be called after New and before a
  // Show call.
  m->flags = (u8)((m->flags & FIELD_MENU_OWN_LOADER) | (canCancel & FIELD_MENU_CANCEL_ALLOWED));
  m->cursorStart = cursorStart;
  m->x = x, m->y = y;
  m->entryCount = 0;
  m->altTextWindow = altTextWindow;
  m->strTemplate = strTemplate;
  m->startDelay = START_DELAY;
  m->lastPos = cursorStart;
  for (u32 i = 0; i < FIELD_MENU_ENTRIES; i++) {
    m->menuEntries[i] = {nullptr, 0};
    m->listEntries[i] = {nullptr, 0};
    m->altTextIds[i] = FIELD_MENU_NO_ALT_TEXT;
  }
  // The end marker sits one past the last usable entry, so both tables need FIELD_MENU_ENTRIES + 1
  // slots.
  m->menuEntries[FIELD_MENU_ENTRIES] = m->listEntries[FIELD_MENU_ENTRIES] = {(String *)(uintptr_t)STRING_LIST_END, 0};
  // All entry strings are allocated up front, whatever number of entries follows, so the free
  // paths can release the whole array without looking at entryCount.
  for (String *&s : m->entryStrings) s = String_Init(FIELD_MENU_ENTRY_LENGTH, HEAP_FIELD_MAP);
  *responseVar = FIELD_MENU_BUILDING;
}

// Entry text number `entryCount` from the bank; none when all 28 are
// taken (a further entry would land past the tables).
String *AddText(FieldMenuManager *m, u32 messageId) {
  if (m->entryCount >= FIELD_MENU_ENTRIES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": field menu: entry %u past the %u entries is left out\n",
                 (unsigned)messageId, (unsigned)FIELD_MENU_ENTRIES);
    return nullptr;
  }
  // The raw message goes to a scratch string because the template expands it into the entry's own
  // string. The returned string belongs to the manager, and entryCount is left for the caller to
  // advance.
  String *scratch = String_Init(FIELD_MENU_ENTRY_LENGTH, HEAP_FIELD_MAP);
  MessageLoader_GetString(m->loader, messageId, scratch);
  String *text = m->entryStrings[m->entryCount];
  StringTemplate_Format(m->strTemplate, text, scratch);
  String_Free(scratch);
  return text;
}

// The widest entry in tiles, the cursor's margin included.
u8 WidthFromTexts(const StringList *entries) {
  u32 widest = 0;
  // Unused slots hold a null text and end the scan early. The bound matters when the table is
  // full, as the next slot is the end marker, which is no real string.
  for (u32 i = 0; i < FIELD_MENU_ENTRIES && entries[i].text; i++) {
    const u32 w = Font_CalcStringWidthWithCursorControl(FONT_SYSTEM, entries[i].text);
    if (w > widest) widest = w;
  }
  const u32 pixels = widest + WIDTH_MARGIN;
  // Rounds up to whole tiles: a widest text of 50 pixels gives 62 with the margin, so 7 tiles and
  // a remainder make 8. With no entries the margin alone gives 2.
  return (u8)(pixels / 8 + (pixels % 8 ? 1 : 0));
}

// False, with the menu answered as cancelled and freed, when the window
// can't be had: a layer without a tilemap (or a heap without room) refuses
// it, and drawing it would go through null.
bool AddFramedWindow(FieldMenuManager *m, u8 x, u8 y, u8 w, u8 h) {
  BgConfig *bg = m->fieldSystem->bgConfig;
  if (bg) Window_Add(bg, &m->window, FIELD_MENU_LAYER, x, y, w, h, FIELD_MENU_PALETTE, FIELD_MENU_TILES);
  // This one test covers both a refused window and a null bg, where Window_Add was skipped.
  if (!Window_IsInUse(&m->window)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the menu can't be put on its layer; it answers as cancelled\n");
    *m->responseVar = FIELD_MENU_CANCELED;
    // The manager is gone after this, so the answer is written first and a caller that gets false
    // must return without touching m.
    FieldMenuManager_FreeUnshown(m);
    return false;
  }
  LoadStandardWindowGraphics(bg, FIELD_MENU_LAYER, FIELD_MENU_FRAME_TILES, FIELD_MENU_FRAME_PALETTE, 0,
                             HEAP_FIELD_MAP);
  Window_DrawStandardFrame(&m->window, FALSE, FIELD_MENU_FRAME_TILES, FIELD_MENU_FRAME_PALETTE);
  return true;
}

// Teardown for a menu that was shown. The caller frees its Menu or ListMenu first, since those
// work on the window held inside the manager; the manager's own memory goes last because each step
// before reads from it.
void FreeCommon(FieldMenuManager *m) {
  if (m->owner) *m->owner = nullptr;
  Window_EraseStandardFrame(&m->window, FALSE);
  Window_Remove(&m->window);
  for (String *s : m->entryStrings) String_Free(s);
  if (m->flags & FIELD_MENU_OWN_LOADER) MessageLoader_Free(m->loader);
  SysTask_Done(m->task);
  Heap_Free(m);
}

// With a start delay of 3 the first three runs return TRUE while counting down to 0; from the
// fourth on only an unfinished screen fade holds input back.
BOOL Waiting(FieldMenuManager *m) {
  if (m->startDelay > 0) {
    m->startDelay--;
    return TRUE;
  }
  return !IsScreenFadeDone();
}

// Runs until an answer is stored, then frees the manager and this task with it, so nothing may use
// m after the delete.
void MenuTask(SysTask *, void *param) {
  FieldMenuManager *m = (FieldMenuManager *)param;
  if (Waiting(m)) return;
  const s32 result = Menu_ProcessInput(m->menu);
  if (result == MENU_NOTHING_CHOSEN) return;
  if (result == MENU_CANCELED) {
    // A cancel that isn't allowed is dropped: the variable stays as it was and the menu reads
    // input again on the next run.
    if (!(m->flags & FIELD_MENU_CANCEL_ALLOWED)) return;
    *m->responseVar = FIELD_MENU_CANCELED;
  } else {
    *m->responseVar = (u16)result;
  }
  FieldMenuManager_DeleteWithMenu(m);
}

// Expects the window to be framed already. The task starts last, and its non-null pointer is what
// later tells Close that the menu is on screen.
void StartMenu(FieldMenuManager *m, u8 columns, u8 rows, BOOL wrap) {
  m->menuTemplate.choices = m->menuEntries;
  m->menuTemplate.window = &m->window;
  m->menuTemplate.fontID = FONT_SYSTEM;
  m->menuTemplate.xSize = columns;
  m->menuTemplate.ySize = rows;
  m->menuTemplate.lineSpacing = 0;
  m->menuTemplate.suppressCursor = 0;
  m->menuTemplate.loopAround = wrap ? 1 : 0;
  m->menu = Menu_NewSimple(&m->menuTemplate, m->cursorStart, HEAP_FIELD_MAP);
  m->task = SysTask_Start(MenuTask, m, 0);
}

// The entry's index in the whole list: scroll offset plus cursor row, so a list scrolled by 5 with
// the cursor on row 2 gives 7.
u16 RowOf(FieldMenuManager *m) {
  u16 listPos, cursorPos;
  ListMenu_GetListAndCursorPos(m->listMenu, &listPos, &cursorPos);
  return (u16)(listPos + cursorPos);
}

// Prints the description of the entry under the cursor into the other window, if there is one. An
// entry without a description returns before the fill, which leaves the window's contents alone.
void ShowAltText(FieldMenuManager *m) {
  m->currentPos = RowOf(m);
  if (!m->altTextWindow || m->currentPos >= FIELD_MENU_ENTRIES) return;
  const u16 id = m->altTextIds[m->currentPos];
  if (id == FIELD_MENU_NO_ALT_TEXT) return;
  Window_FillTilemap(m->altTextWindow, FILL);
  String *raw = String_Init(FIELD_MENU_ENTRY_LENGTH, HEAP_FIELD_MAP);
  String *text = String_Init(FIELD_MENU_ENTRY_LENGTH, HEAP_FIELD_MAP);
  MessageLoader_GetString(m->loader, id, raw);
  StringTemplate_Format(m->strTemplate, text, raw);
  // Both strings are freed right after this call, so the printer must be finished with the text
  // when it returns; one still running would read freed memory.
  Text_AddPrinterWithParams(m->altTextWindow, FONT_MESSAGE, text, 0, 0, TEXT_SPEED_INSTANT, nullptr);
  String_Free(text);
  String_Free(raw);
}

void CloseList(FieldMenuManager *m) {
  Sound_PlayEffect(SE_FIELD_MENU);
  ListMenu_Free(m->listMenu, nullptr, nullptr);
  FreeCommon(m);
}

void ListTask(SysTask *, void *param) {
  FieldMenuManager *m = (FieldMenuManager *)param;
  if (Waiting(m)) return;
  const s32 result = ListMenu_ProcessInput(m->listMenu);
  // Read after the input is processed, to see the new position, and before CloseList can free the
  // list.
  const u16 row = RowOf(m);
  if (row != m->lastPos) Sound_PlayEffect(SE_FIELD_MENU);
  m->lastPos = row;
  // The description is redrawn on a direction key press or repeat, not on every run.
  if ((gSystem.pressedKeys | gSystem.repeatKeys) & (PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT | PAD_KEY_RIGHT))
    ShowAltText(m);
  if (result == LIST_NOTHING_CHOSEN) return;
  if (result == LIST_CANCEL) {
    if (!(m->flags & FIELD_MENU_CANCEL_ALLOWED)) return;
    *m->responseVar = FIELD_MENU_CANCELED;
  } else {
    *m->responseVar = (u16)result;
  }
  CloseList(m);
}

// Writes scroll and cursor row back to the caller's variables as the cursor moves. They are set
// only by ShowListMenuWithCursorPosition; other lists leave them null and this does nothing.
void ListCursorMoved(ListMenu *menu, u32, u8) {
  FieldMenuManager *m = (FieldMenuManager *)ListMenu_GetAttribute(menu, LIST_MENU_PARENT);
  if (!m || !m->listPosVar || !m->cursorPosVar) return;
  ListMenu_GetListAndCursorPos(menu, m->listPosVar, m->cursorPosVar);
}

// Headers were stored with the value LIST_HEADER, which is how they are told apart here; other
// rows get the same colours as the template.
void ListPrintRow(ListMenu *menu, u32 index, u8) {
  if ((s32)index == LIST_HEADER)
    ListMenu_SetAltTextColors(menu, 3, 15, 4);
  else
    ListMenu_SetAltTextColors(menu, 1, 15, 2);
}

void StartList(FieldMenuManager *m, u8 x, u8 y, u8 width, u16 listPos, u16 cursorPos) {
  // Each row is 2 tiles high, so 3 entries need 6 tiles; past FIELD_MENU_LIST_ROWS the height
  // stops growing and the list scrolls.
  const u8 height = (u8)(m->entryCount > FIELD_MENU_LIST_ROWS ? FIELD_MENU_LIST_ROWS * 2 : m->entryCount * 2);
  if (!AddFramedWindow(m, x, y, width, height)) return;
  ListMenuTemplate &t = m->listTemplate;
  t = {};
  t.choices = m->listEntries;
  t.cursorCallback = ListCursorMoved;
  t.printCallback = ListPrintRow;
  t.window = &m->window;
  t.count = m->entryCount;
  t.maxDisplay = FIELD_MENU_LIST_ROWS;
  t.headerXOffset = 1;
  t.textXOffset = 12;
  t.cursorXOffset = 2;
  t.yOffset = 1;
  t.textColorFg = 1, t.textColorBg = 15, t.textColorShadow = 2;
  t.letterSpacing = 0, t.lineSpacing = 0;
  t.pagerMode = PAGER_MODE_LEFT_RIGHT;
  t.fontID = FONT_SYSTEM;
  t.cursorType = 0;
  // Lets ListCursorMoved get from the list back to its manager.
  t.parent = m;
  m->listMenu = ListMenu_New(&t, listPos, cursorPos, HEAP_FIELD_MAP);
  // Needs the list to exist, since the row is asked from it; this shows the first description
  // before any key is pressed.
  ShowAltText(m);
  m->task = SysTask_Start(ListTask, m, 0);
}

}  // namespace

FieldMenuManager *FieldMenuManager_New(FieldSystem *fieldSystem, u8 x, u8 y, u8 cursorStart, u8 canCancel,
                                       u16 *responseVar, StringTemplate *strTemplate, Window *altTextWindow,
                                       MessageLoader *loader) {
  FieldMenuManager *m = (FieldMenuManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(FieldMenuManager));
  if (!m) return nullptr;
  // Init doesn't set owner, task, menu or listMenu, yet the free paths and Close test or use them,
  // so they must start as null.
  std::memset(m, 0, sizeof(*m));
  Init(m, fieldSystem, x, y, cursorStart, canCancel, responseVar, strTemplate, altTextWindow, loader);
  return m;
}

FieldMenuManager *FieldMenuManager_New2(FieldSystem *fieldSystem, u8 x, u8 y, u8 cursorStart, u8 canCancel,
                                        u16 *responseVar, StringTemplate *strTemplate, Window *altTextWindow,
                                        MessageLoader *loader) {
  return FieldMenuManager_New(fieldSystem, x, y, cursorStart, canCancel, responseVar, strTemplate, altTextWindow,
                              loader);
}

void FieldMenuManager_AddMenuEntry(FieldMenuManager *manager, u32 messageId, u32 value) {
  String *text = AddText(manager, messageId);
  if (!text) return;
  // The cast through s32 keeps the sign where intptr_t is wider: 0xFFFFFFFE is stored as -2, not
  // as a large positive number.
  manager->menuEntries[manager->entryCount] = {text, (intptr_t)(s32)value};
  manager->entryCount++;
}

// Text, value and description id share one index, so a row number from the list finds its
// description directly. The count goes up last, once the slot is filled.
void FieldMenuManager_AddListMenuEntry(FieldMenuManager *manager, u32 messageId, u32 altTextId, u32 value) {
  String *text = AddText(manager, messageId);
  if (!text) return;
  const s32 stored = value == FIELD_MENU_HEADER_VALUE ? LIST_HEADER : (s32)value;
  manager->listEntries[manager->entryCount] = {text, (intptr_t)stored};
  manager->altTextIds[manager->entryCount] = (u16)altTextId;
  manager->entryCount++;
}

void FieldMenuManager_ShowSingleColumnMenu(FieldMenuManager *manager) {
  FieldMenuManager *m = manager;
  const u8 w = WidthFromTexts(m->menuEntries);
  u8 x = m->x, y = m->y;
  // Anchored right, x names the window's right edge: x 30 and width 8 put the left edge at 22. The
  // bottom anchor does the same with the height.
  if (m->flags & FIELD_MENU_RIGHT_ANCHOR) x = (u8)(x - w);
  if (m->flags & FIELD_MENU_BOTTOM_ANCHOR) y = (u8)(y - m->entryCount * 2);
  if (!AddFramedWindow(m, x, y, w, (u8)(m->entryCount * 2))) return;
  StartMenu(m, 1, m->entryCount, m->entryCount >= WRAP_FROM);
}

void FieldMenuManager_ShowMultiColumnMenu(FieldMenuManager *manager, u8 columns) {
  FieldMenuManager *m = manager;
  if (columns == 0) columns = 1;  // no columns would divide by 0: one column
  const u8 w = WidthFromTexts(m->menuEntries);
  // Rounds up so a partly filled last row counts: 7 entries in 3 columns give 3 rows, 6 tiles
  // high. The anchors aren't applied here.
  const u8 rows = (u8)(m->entryCount / columns + (m->entryCount % columns ? 1 : 0));
  if (!AddFramedWindow(m, m->x, m->y, (u8)(columns * w), (u8)(rows * 2))) return;
  StartMenu(m, columns, rows, FALSE);
}

void FieldMenuManager_ShowListMenu(FieldMenuManager *manager) {
  FieldMenuManager *m = manager;
  const u8 w = WidthFromTexts(m->listEntries);
  // Unlike the single-column menu, the shifted position is stored in the manager, because
  // ShowListMenuWithWidth takes it from there.
  if (m->flags & FIELD_MENU_RIGHT_ANCHOR) m->x = (u8)(m->x - w);
  if (m->flags & FIELD_MENU_BOTTOM_ANCHOR)
    m->y = (u8)(m->y - (m->entryCount > FIELD_MENU_LIST_ROWS ? FIELD_MENU_LIST_ROWS * 2 : m->entryCount * 2));
  FieldMenuManager_ShowListMenuWithWidth(m, w);
}

// Uses the position as it stands, without applying anchors, and starts unscrolled with the cursor
// on cursorStart.
void FieldMenuManager_ShowListMenuWithWidth(FieldMenuManager *manager, u16 width) {
  StartList(manager, manager->x, manager->y, (u8)width, 0, manager->cursorStart);
}

void FieldMenuManager_ShowListMenuWithCursorPosition(FieldMenuManager *manager, u16 *listPosVar, u16 *cursorPosVar) {
  FieldMenuManager *m = manager;
  m->listPosVar = listPosVar;
  m->cursorPosVar = cursorPosVar;
  // Set to the starting row, say 4 + 2 = 6, so the first run of ListTask doesn't take it for a
  // move and play the sound. It has to come before StartList, which may free the manager.
  m->lastPos = (u16)(*listPosVar + *cursorPosVar);
  StartList(m, m->x, m->y, WidthFromTexts(m->listEntries), *listPosVar, *cursorPosVar);
}

void FieldMenuManager_SetHorizontalAnchor(FieldMenuManager *manager, u8 anchor) {
  if (anchor & 1)
    manager->flags |= FIELD_MENU_RIGHT_ANCHOR;
  else
    manager->flags &= (u8)~FIELD_MENU_RIGHT_ANCHOR;
}

// Compares the whole value with 1, where the horizontal setter tests only the lowest bit: 3 sets
// the right anchor but clears the bottom one.
void FieldMenuManager_SetVerticalAnchor(FieldMenuManager *manager, u8 anchor) {
  if (anchor == 1)
    manager->flags |= FIELD_MENU_BOTTOM_ANCHOR;
  else
    manager->flags &= (u8)~FIELD_MENU_BOTTOM_ANCHOR;
}

// Only for a manager shown through StartMenu; lists end through CloseList, which frees a ListMenu
// instead.
void FieldMenuManager_DeleteWithMenu(FieldMenuManager *manager) {
  Sound_PlayEffect(SE_FIELD_MENU);
  Menu_Free(manager->menu, nullptr);
  FreeCommon(manager);
}

// For a manager with no window, menu or task yet, so it leaves out the steps of FreeCommon that
// deal with them.
void FieldMenuManager_FreeUnshown(FieldMenuManager *manager) {
  if (manager->owner) *manager->owner = nullptr;
  for (String *s : manager->entryStrings) String_Free(s);
  if (manager->flags & FIELD_MENU_OWN_LOADER) MessageLoader_Free(manager->loader);
  Heap_Free(manager);
}

// Ends the menu from outside at any stage, without a sound and without writing an answer: the
// script's variable keeps what it held.
void FieldMenuManager_Close(FieldMenuManager *manager) {
  if (!manager->task) {
    FieldMenuManager_FreeUnshown(manager);
    return;
  }
  if (manager->listMenu)
    ListMenu_Free(manager->listMenu, nullptr, nullptr);
  else
    Menu_Free(manager->menu, nullptr);
  FreeCommon(manager);
}

}  // namespace QZ_NS
