// The hall's record lookup: the species of one name group that hold a win
// record of the asked kind, listed by name with the closing entry last; the
// script waits for the choice and keeps the list's place in two variables.
#include "f/hall_record_selector.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_frontier.h"
#include "f/field_system.h"
#include "f/font.h"
#include "f/frontier_stats.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/screen_fade.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/varc.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Archive 75's member of each name group's species list, the ROM's.
QZ_MACHDATA static u16 sAlphabeticalSpeciesLists[HALL_SELECTOR_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_hall_record_selector_sAlphabeticalSpeciesLists", sAlphabeticalSpeciesLists, "u16")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  SPECIES_NAME_BANK = 412,
  MENU_BANK = 361,
  CLOSING_ENTRY = 12,
  SPECIES_LIST_ARCHIVE = 75,
  HEAP_SELECTOR = 4,
  HEAP_LOADERS = 32,
  HEAP_RECORDS = 11,
  START_DELAY = 3,
  HEADER_VALUE = 250,
  NO_ALT_TEXT = 255,
  SE_CURSOR = 1500,
  LAYER = 3,
  WIDTH = 11,
  ROWS = 8,
  PALETTE = 13,
  FIRST_TILE = 1,
  FRAME_TILES = 985,
  FRAME_PALETTE = 11,
  START_X = 20,
  START_Y = 1,
};

// Adds the first visible row and the cursor's row on the page: a list scrolled by 5 with the
// cursor on row 2 gives row 7.
u16 RowOf(const BattleHallRecordSelector *s) {
  u16 listPos, cursorRow;
  ListMenu_GetListAndCursorPos(s->listMenu, &listPos, &cursorRow);
  return (u16)(listPos + cursorRow);
}

// The result variable is set to HALL_SELECTOR_PENDING at the end;
// BattleHallRecordSelector_WaitForSelection holds the script for as long as that value stays.
void BattleHallRecordSelector_Init(BattleHallRecordSelector *s, FieldSystem *fieldSystem, u8 x, u8 y, u8 cursorStart,
                                   u8 bCancels, u16 *resultVar, StringTemplate *strTemplate, void *scriptWindow,
                                   MessageLoader *loader, u16 *listPosVar, u16 *cursorPosVar) {
  s->fieldSystem = fieldSystem;
  s->resultVar = resultVar;
  s->strTemplate = strTemplate;
  s->scriptWindow = scriptWindow;
  s->loader = loader;
  // The mask keeps the B-cancels bit alone, so no other bit a caller passes gets into the flags.
  s->flags = (u8)(bCancels & HALL_SELECTOR_B_CANCELS);  // the caller owns the loader
  s->cursorStart = cursorStart;
  s->x = x, s->y = y;
  s->startDelay = START_DELAY;
  s->listPosVar = listPosVar;
  s->cursorPosVar = cursorPosVar;
  // Every entry gets its string up front, used or not, which lets BattleHallRecordSelector_Free
  // release the whole array without a count.
  for (u32 i = 0; i < HALL_SELECTOR_ENTRIES; i++) {
    s->choices[i] = {nullptr, 0};
    s->altTextIds[i] = NO_ALT_TEXT;
    s->entryStrings[i] = String_Init(HALL_SELECTOR_ENTRY_LENGTH, HEAP_SELECTOR);
  }
  // The end mark sits one past the last entry, so choices needs one more element than there are
  // entries. It is a number cast to a pointer and must not be used as a string.
  s->choices[HALL_SELECTOR_ENTRIES] = {(String *)(uintptr_t)STRING_LIST_END, 0};
  *resultVar = HALL_SELECTOR_PENDING;
}

void BattleHallRecordSelector_AddToMenu(BattleHallRecordSelector *s, u32 messageEntry, u32 altText, u32 entryIndex) {
  // A full menu ignores further entries without a message.
  if (s->entryCount >= HALL_SELECTOR_ENTRIES) return;
  // Holds the raw message while the template expands it into the entry's own string. The loader is
  // used during this call alone, so it can be swapped or freed once the entry is added.
  String *scratch = String_Init(HALL_SELECTOR_ENTRY_LENGTH, HEAP_SELECTOR);
  MessageLoader_GetString(s->loader, messageEntry, scratch);
  String *text = s->entryStrings[s->entryCount];
  StringTemplate_Format(s->strTemplate, text, scratch);
  String_Free(scratch);
  const s32 stored = entryIndex == HEADER_VALUE ? LIST_HEADER : (s32)entryIndex;
  s->choices[s->entryCount] = {text, (intptr_t)stored};
  s->altTextIds[s->entryCount] = (u16)altText;
  s->entryCount++;
}

// Keeps the list's place in the script's two variables.
void UpdateListPosition(ListMenu *menu, u32, u8) {
  auto *s = (BattleHallRecordSelector *)ListMenu_GetAttribute(menu, LIST_MENU_PARENT);
  // Both variables are needed; if either is missing, neither is updated.
  if (!s || !s->listPosVar || !s->cursorPosVar) return;
  ListMenu_GetListAndCursorPos(menu, s->listPosVar, s->cursorPosVar);
}

void UpdateItemColor(ListMenu *menu, u32 index, u8) {
  // The index arrives unsigned, so it is cast back before it is compared with the signed header
  // value.
  if ((s32)index == LIST_HEADER)
    ListMenu_SetAltTextColors(menu, 3, 15, 4);
  else
    ListMenu_SetAltTextColors(menu, 1, 15, 2);
}

// Eight rows at a time, texts 12 pixels in (headers 1), the cursor at 2,
// one pixel down; left and right turn a page.
const ListMenuTemplateValues kListValues = {ROWS, 1, 2, 1, 1, 15, 2, 0, 0, PAGER_MODE_LEFT_RIGHT, FONT_SYSTEM, 0, 0};

// Copies the entry count into the template, so it has to run after the last entry is added.
void BattleHallRecordSelector_InitListMenuTemplate(BattleHallRecordSelector *s) {
  s->listTemplate = ListMenu_TemplateFromValues(&kListValues);
  s->listTemplate.choices = s->choices;
  s->listTemplate.cursorCallback = UpdateListPosition;
  s->listTemplate.printCallback = UpdateItemColor;
  s->listTemplate.window = &s->window;
  s->listTemplate.count = s->entryCount;
  s->listTemplate.textXOffset = 12;
  // Lets UpdateListPosition find its selector again from the list menu.
  s->listTemplate.parent = s;
}

// The order matters: the list goes before the window it draws in, and the selector goes last
// because each step above still reads it. Callers must not touch the selector afterwards.
void Close(BattleHallRecordSelector *s) {
  Sound_PlayEffect(SE_CURSOR);
  // The final place is not asked for here; UpdateListPosition keeps the script's variables up to
  // date.
  ListMenu_Free(s->listMenu, nullptr, nullptr);
  Window_EraseStandardFrame(&s->window, FALSE);
  Window_Remove(&s->window);
  SysTask_Done(s->task);
  BattleHallRecordSelector_Free(s);
}

// The remembered place, kept inside the list: a page past the list's
// end (another group's, or variables the script never set) would draw
// rows it does not have.
void ClampPlace(u16 count, u16 *listPos, u16 *cursorRow) {
  // With 20 entries a page has 8 rows and the list can start at 12 at most. With 3 entries, a
  // remembered place of 5 and 7 becomes 0 and 2. The count must be at least 1, which the closing
  // entry provides.
  const u16 rows = count < ROWS ? count : (u16)ROWS;
  if (*listPos > count - rows) *listPos = (u16)(count - rows);
  if (*cursorRow >= rows) *cursorRow = (u16)(rows - 1);
}

// The name group's species that hold a record of the challenge type's
// kind, by name; nothing when the records can't be read.
void AddRecordedSpecies(BattleHallRecordSelector *s, SaveData *save, u16 type, u16 group) {
  u32 status = 0;
  void *records = BattleHallWinRecords_Get(save, HEAP_RECORDS, &status);
  if (status == EXTRA_STATUS_GOOD) {
    if (group >= HALL_SELECTOR_GROUPS) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": hall records: name group %u is past the %u; none listed\n",
                   (unsigned)group, (unsigned)HALL_SELECTOR_GROUPS);
    } else {
      u32 count = 0;
      // The group was checked against HALL_SELECTOR_GROUPS above, as it indexes the table. When
      // the list is empty or can't be read, the count is 0 and the loop does nothing.
      u16 *species = BattleHallRecordSelector_GetSpeciesList(HEAP_LOADERS, sAlphabeticalSpeciesLists[group], &count);
      const u32 set = BattleFrontierStats_GetHallRecordStreakIndex((u8)type);
      u32 listed = 0;
      for (u32 i = 0; i < count; i++) {
        // A species without a record in this set is left out of the menu.
        if (!BattleHallWinRecords_GetRecordForSpecies(save, records, set, species[i])) continue;
        // Tested after a further species with a record is found, so a list that is exactly full
        // prints no message.
        if (listed == HALL_SELECTOR_SPECIES_MAX) {
          std::fprintf(stderr, "qzport: " QZ_NS_STR ": hall records: name group %u has more than %u species with records; the first %u are listed\n",
                       (unsigned)group, (unsigned)HALL_SELECTOR_SPECIES_MAX, (unsigned)HALL_SELECTOR_SPECIES_MAX);
          break;
        }
        // The species number serves twice, as the message entry of its name and as the value the
        // menu returns. The selector's loader must therefore hold the species names at this point.
        BattleHallRecordSelector_AddOption(s, species[i], NO_ALT_TEXT, species[i]);
        listed++;
      }
      if (species) Heap_Free(species);
    }
  }
  // Freed whatever the status was, since a buffer may have come back along with a bad one.
  if (records) Heap_Free(records);
}

}  // namespace

BattleHallRecordSelector *BattleHallRecordSelecter_New(FieldSystem *fieldSystem, u8 x, u8 y, u8 cursorStart,
                                                       u8 bCancels, u16 *resultVar, StringTemplate *strTemplate,
                                                       void *scriptWindow, MessageLoader *loader, u16 *listPosVar,
                                                       u16 *cursorPosVar) {
  auto *s = (BattleHallRecordSelector *)Heap_Alloc(HEAP_SELECTOR, sizeof(BattleHallRecordSelector));
  if (!s) return nullptr;
  // The entry count must start at 0, and Init does not set it.
  std::memset(s, 0, sizeof *s);
  BattleHallRecordSelector_Init(s, fieldSystem, x, y, cursorStart, bCancels, resultVar, strTemplate, scriptWindow,
                                loader, listPosVar, cursorPosVar);
  return s;
}

void BattleHallRecordSelector_AddOption(BattleHallRecordSelector *selector, u32 messageEntry, u32 altText,
                                        u32 entryIndex) {
  BattleHallRecordSelector_AddToMenu(selector, messageEntry, altText, entryIndex);
}

// Replaces the pointer and does not free the old loader; that stays with the caller.
void BattleHallRecordSelector_UpdateMessageLoader(BattleHallRecordSelector *selector, MessageLoader *loader) {
  selector->loader = loader;
}

void BattleHallRecordSelector_OpenMenu(BattleHallRecordSelector *selector) {
  BattleHallRecordSelector *s = selector;
  // Each row takes two units of window height: 3 entries give 6, and from 8 entries on it stays at
  // 16.
  const u8 height = (u8)(s->entryCount > ROWS ? ROWS * 2 : s->entryCount * 2);
  Window_Add(s->fieldSystem->bgConfig, &s->window, LAYER, s->x, s->y, WIDTH, height, PALETTE, FIRST_TILE);
  Window_DrawStandardFrame(&s->window, FALSE, FRAME_TILES, FRAME_PALETTE);
  BattleHallRecordSelector_InitListMenuTemplate(s);
  // The place comes from the script's variables where they exist; otherwise the list starts at the
  // top with the cursor on cursorStart.
  u16 listPos = s->listPosVar ? *s->listPosVar : 0;
  u16 cursorRow = s->cursorPosVar ? *s->cursorPosVar : s->cursorStart;
  ClampPlace(s->entryCount, &listPos, &cursorRow);
  // Set to the opening row so that the first pass of the process does not play the cursor sound.
  s->lastPos = (u16)(listPos + cursorRow);
  s->listMenu = ListMenu_New(&s->listTemplate, listPos, cursorRow, HEAP_SELECTOR);
  // Started last, because the process uses the list menu and the window made above.
  s->task = SysTask_Start(BattleHallRecordSelector_Process, s, 0);
}

void BattleHallRecordSelector_Process(SysTask *, void *param) {
  auto *s = (BattleHallRecordSelector *)param;
  // Input is ignored for the first three runs, and after that until the screen fade is done.
  if (s->startDelay) {
    s->startDelay--;
    return;
  }
  if (!IsScreenFadeDone()) return;
  const s32 result = ListMenu_ProcessInput(s->listMenu);
  // Read after the input was handled, so that a move made in this run is heard at once.
  const u16 row = RowOf(s);
  if (row != s->lastPos) {
    Sound_PlayEffect(SE_CURSOR);
    s->lastPos = row;
  }
  if (result == LIST_NOTHING_CHOSEN) return;
  if (result == LIST_CANCEL) {
    // If B may not cancel, the menu stays open and the result stays pending.
    if (!(s->flags & HALL_SELECTOR_B_CANCELS)) return;
    *s->resultVar = HALL_SELECTOR_CLOSED;
  } else {
    *s->resultVar = (u16)result;
  }
  Sound_PlayEffect(SE_CURSOR);
  // Frees the selector, so nothing may use it after this call.
  Close(s);
}

void BattleHallRecordSelector_Free(BattleHallRecordSelector *selector) {
  for (String *text : selector->entryStrings) String_Free(text);
  // Init does not set this bit, so the loaders the script command passes in stay its own to free.
  if (selector->flags & HALL_SELECTOR_OWN_LOADER) MessageLoader_Free(selector->loader);
  Heap_Free(selector);
}

// The id is in data[0], put there by the script command. A variable without storage ends the wait,
// since no answer could ever show up in it.
BOOL BattleHallRecordSelector_WaitForSelection(ScriptContext *context) {
  const u16 *result = FieldSystem_GetVarPointer(context->fieldSystem, (u16)context->data[0]);
  return !result || *result != HALL_SELECTOR_PENDING;
}

u16 *BattleHallRecordSelector_GetSpeciesList(u32 heapId, u32 member, u32 *count) {
  *count = VARC_GetMemberSizeByIndexPair(SPECIES_LIST_ARCHIVE, member) / 2;
  // The count is in 16-bit entries, so a member of 40 bytes holds 20. A null result goes with a
  // count of 0, and any other list is the caller's to free.
  if (!*count) return nullptr;
  auto *list = (u16 *)VARC_AllocAndReadWholeMemberByIndexPair(SPECIES_LIST_ARCHIVE, member, heapId);
  if (!list) *count = 0;
  return list;
}

BOOL ScrCmd_ShowBattleHallRecordVrenSelectionMenu(ScriptContext *context) {
  FieldSystem *fieldSystem = context->fieldSystem;
  const u16 type = ScriptContext_GetVar(context);
  const u16 group = ScriptContext_GetVar(context);
  // The last three operands are variable ids, not values: the menu writes to these variables, and
  // the wait looks the result up by its id.
  const u16 resultId = ScriptContext_ReadHalfWord(context);
  const u16 listPosId = ScriptContext_ReadHalfWord(context);
  const u16 cursorRowId = ScriptContext_ReadHalfWord(context);
  u16 *result = FieldSystem_GetVarPointer(fieldSystem, resultId);
  // Checked before anything is allocated, so there is nothing to clean up on this way out.
  if (!result) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: the hall record list's result variable 0x%X has no storage; not opened\n",
                 context->scriptId, (unsigned)resultId);
    return FALSE;
  }
  // BattleHallRecordSelector_WaitForSelection reads the result's id from here.
  context->data[0] = resultId;
  MessageLoader *names = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, MESSAGE_ARCHIVE, SPECIES_NAME_BANK, HEAP_LOADERS);
  auto **strTemplate = (StringTemplate **)FieldSystem_GetScriptMemberPtr(fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
  BattleHallRecordSelector *s = BattleHallRecordSelecter_New(
      fieldSystem, START_X, START_Y, 0, TRUE, result, strTemplate ? *strTemplate : nullptr,
      FieldSystem_GetScriptMemberPtr(fieldSystem, SCRIPT_MANAGER_WINDOW), names,
      FieldSystem_GetVarPointer(fieldSystem, listPosId), FieldSystem_GetVarPointer(fieldSystem, cursorRowId));
  if (!s) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: no room for the hall record list; it answers as closed\n",
                 context->scriptId);
    *result = HALL_SELECTOR_CLOSED;
    // No selector was made, so the loader is freed here, and the script goes on with the closed
    // answer.
    MessageLoader_Free(names);
    return FALSE;
  }
  // Runs while the selector still holds the species names, and before the closing entry, which has
  // to be last.
  AddRecordedSpecies(s, fieldSystem->saveData, type, group);
  MessageLoader *menu = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, MENU_BANK, HEAP_LOADERS);
  BattleHallRecordSelector_UpdateMessageLoader(s, menu);
  // Returns the same value as cancelling with B, so the script sees one answer for both.
  BattleHallRecordSelector_AddOption(s, CLOSING_ENTRY, NO_ALT_TEXT, HALL_SELECTOR_CLOSED);
  MessageLoader_Free(menu);
  // The menu loader is gone, so the selector must not keep pointing at it.
  BattleHallRecordSelector_UpdateMessageLoader(s, names);
  BattleHallRecordSelector_OpenMenu(s);
  ScriptContext_Pause(context, BattleHallRecordSelector_WaitForSelection);
  // The entry texts were expanded when they were added, so the open menu does not need the names
  // any more.
  MessageLoader_Free(names);
  return TRUE;
}

}  // namespace QZ_NS
