// The mailbox screen runs as a system task on a heap of its own, over the
// field map's layer 3; the script's task waits for its done word. Reading,
// writing and giving stop the field map for the mail application or the
// party menu and come back with the computer's boot-up animation.
#include "f/mailbox_screen.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag.h"
#include "f/bg_config.h"
#include "f/char_code.h"
#include "f/door_animation.h"
#include "f/field_app_launchers.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/list_menu.h"
#include "f/machine_animations.h"
#include "f/mail.h"
#include "f/mail_app.h"
#include "f/map_prop_animation.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/scroll_prompts.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// One action: its text's entry in the bank and its value.
struct MailboxAction {
  u32 entry;
  u32 value;
};

// Filled from the ROM: the windows, the list's values and the actions.
QZ_MACHDATA static WindowTemplate sMenuWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_sMenuWindowTemplate", sMenuWindowTemplate, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sTitleWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_sTitleWindowTemplate", sTitleWindowTemplate, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sActionWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_sActionWindowTemplate", sActionWindowTemplate, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sYesNoWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_sYesNoWindowTemplate", sYesNoWindowTemplate, "u8*6,u16")
QZ_MACHDATA static ListMenuTemplateValues sListTemplate;
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_sListTemplate", sListTemplate, "u16,u8*12")
QZ_MACHDATA static MailboxAction sActions[4];
QZ_ASSET(QZ_GAME_CODE, "mailbox_screen_sActions", sActions, "u32*2")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  MESSAGE_BANK = 408,
  TEXT_TITLE = 0,
  TEXT_CANCEL = 4,
  TEXT_MESSAGES = 6,
  // Bank entries 6 to 11 become messages 0 to 5, the numbers that Print takes.
  MESSAGE_COUNT = 6,
  LAYER = 3,
  MESSAGE_FRAME_TILE = 994,
  MESSAGE_FRAME_PALETTE = 10,
  WINDOW_FRAME_TILE = 985,
  WINDOW_FRAME_PALETTE = 11,
  MESSAGE_PALETTE = 12,
  // The message window is 27 by 4, so its 108 tiles fill 877 to 984 and end just below the window
  // frame at 985, which in turn has nine tiles before the message frame at 994. Enlarging the
  // window would overwrite the frame's tiles.
  MESSAGE_FIRST_TILE = 877,
  SOUND_CURSOR = 1500,
  PC_ANIMATION = 90,
  // Lies above any mailbox slot, so the cancel row cannot be taken for a mail.
  CANCEL_VALUE = 0xFFFF,
  // The party menu's slot value for no creature chosen; also used when the menu could not be
  // opened.
  NO_CREATURE = 7,
  PARTY_CONFIRMED = 6,
  MAILBOX_BOX = 0,
  LIST_ROWS = 7,
  NO_ENTRY = 255,
};
// Compared with the values the action list returns, which come from sActions, so the two must
// agree.
enum : u32 { ACTION_READ = 0, ACTION_PUT_AWAY = 1, ACTION_GIVE = 2, ACTION_CANCEL = 3 };
enum : u8 { MENU_LIST = 0, MENU_ACTIONS = 1 };

// The steps; each frame runs the current one.
enum Step : u32 {
  STEP_FIRST,
  STEP_LIST,
  STEP_LIST_INPUT,
  STEP_ACTIONS,
  STEP_ACTIONS_PRINT,
  STEP_ACTIONS_INPUT,
  STEP_PUT_AWAY,
  STEP_PUT_AWAY_ASK,
  STEP_WRITE_ASK,
  STEP_TO_BAG,
  STEP_MESSAGE_WAIT,
  STEP_LEAVE,
  STEP_READ,
  STEP_GIVE,
  STEP_GIVE_NONE,
  STEP_WRITE_AND_GIVE,
  STEP_COME_BACK,
  STEP_END,
};

}  // namespace

// One mailbox slot as the list shows it. prev and next are slot numbers that link the valid
// entries in a ring; in an invalid entry they are 0 and mean nothing. The name string is allocated
// once and reused, so clearing an entry keeps it.
struct MailboxEntry {
  u8 slot;
  u8 valid;
  u8 prev;
  u8 next;
  u8 gender;
  u8 mailType;
  u16 item;
  String *name;
};

// The whole state of the screen, living in its own heap. The list and the action menu share
// menuWindow, list and strings, so one must be freed before the other is built.
struct MailboxScreen {
  s32 heapId;
  // Points into the waiting task's record, outside this heap; setting it lets the script go on.
  s32 *done;
  SysTask *task;
  u32 step;
  // The step that follows once StepLeave or StepComeBack has finished.
  u32 nextStep;
  // Progress inside the current step. It is kept apart from transitionState and must be 0 when a
  // step that uses it begins.
  u16 stepState;
  u16 transitionState;
  u16 frameStyle;
  u8 textSpeed;
  u8 partySlot;
  u8 chosen;
  u8 lastLinked;
  u8 firstLinked;
  u8 count;
  MailboxEntry entries[MAILBOX_ENTRIES];
  MessageLoader *loader;
  StringTemplate *strTemplate;
  String *work;
  String *cancelText;
  String *title;
  String *messages[MESSAGE_COUNT];
  u8 printer;
  u8 eraseAfterPrint;
  // Scroll offset and row of the mail list, saved by FreeList and given back by BuildList so that
  // the player returns to the same place.
  u16 listPos;
  u16 cursor;
  u16 actionPos;
  u16 actionCursor;
  ListMenuTemplate listTemplate;
  u8 menuKind;
  // Set by RemoveEntry; tells the next BuildList to correct the saved position.
  u8 listChanged;
  u8 bagHadMailItem;
  ListMenu *list;
  StringList *strings;
  Menu *yesNo;
  FieldSystem *fieldSystem;
  BgConfig *bgConfig;
  Window menuWindow;
  Window titleWindow;
  Window messageWindow;
  ScrollPrompts *prompts;
  // Non-null from launch until MailVisit frees it, which is how MailVisit tells its first call
  // from the later ones.
  MailAppArgs *mailArgs;
  Mailbox *mailbox;
  Bag *bag;
  PartyMenuArgs *partyArgs;
  u8 messageBoxUp;
  // Set while the list or the action menu has its windows up, so that they are not removed twice.
  u8 windowsUp;
};

namespace {

const Options *OptionsOf(MailboxScreen *s) {
  return (const Options *)SaveData_GetOptions(s->fieldSystem->saveData);
}
u32 Pressed() { return gSystem.pressedKeys; }
MailboxEntry *Chosen(MailboxScreen *s) { return &s->entries[s->chosen]; }

void ResetEntry(MailboxEntry *e, u8 slot) {
  e->slot = slot;
  e->valid = 0;
  e->prev = e->next = 0;
  e->gender = e->mailType = 0;
  e->item = 0;
  String_Clear(e->name);
}

void LoadMailbox(MailboxScreen *s) {
  Mail *mail = (Mail *)Mail_New((u32)s->heapId);
  s->firstLinked = NO_ENTRY;
  s->count = 0;
  for (u8 i = 0; i < MAILBOX_ENTRIES; i++) {
    MailboxEntry *e = &s->entries[i];
    ResetEntry(e, i);
    // Without the work record every entry is still reset, and the list then holds just the cancel
    // row.
    if (!mail) continue;
    Mailbox_GetMailAtSlot(s->mailbox, MAILBOX_BOX, i, mail);
    u8 design = Mail_GetMailType(mail);
    if (design == MAIL_TYPE_NONE) continue;
    // A design past the table (a damaged save) reads as design 0.
    if (!Mail_IsValid(mail)) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": mailbox slot %u has mail design %u; read as design 0\n", i, design);
      design = 0;
    }
    e->valid = 1;
    e->gender = Mail_GetTrainerGender(mail);
    e->mailType = design;
    e->item = Item_ForMailType(e->mailType);
    String_CopyChars(e->name, Mail_GetTrainerName(mail));
    if (s->firstLinked == NO_ENTRY) {
      s->firstLinked = i;
    } else {
      e->prev = s->lastLinked;
      s->entries[s->lastLinked].next = i;
    }
    s->lastLinked = i;
    s->count++;
  }
  // Closes the ring. With mail in slots 2, 5 and 9, next runs 2, 5, 9, 2, and prev of 2 is 9; a
  // single mail links to itself.
  if (s->firstLinked != NO_ENTRY) {
    s->entries[s->firstLinked].prev = s->lastLinked;
    s->entries[s->lastLinked].next = s->firstLinked;
  }
  if (mail) Heap_Free(mail);
}

// Takes an entry out of the ring and the count, but does not touch the saved mailbox. An invalid
// entry is ignored, since its zero links would damage slot 0.
void RemoveEntry(MailboxScreen *s, MailboxEntry *e) {
  if (!e->valid) return;
  // The neighbours are joined first because ResetEntry wipes the links. Removing 5 from 2, 5, 9
  // leaves 2 and 9 pointing at each other.
  s->entries[e->prev].next = e->next;
  s->entries[e->next].prev = e->prev;
  // The count still includes this entry, so 1 means that it was the last one and the ring is now
  // empty.
  if (s->firstLinked == e->slot) s->firstLinked = s->count > 1 ? e->next : (u8)NO_ENTRY;
  if (s->lastLinked == e->slot) s->lastLinked = e->prev;
  s->count--;
  s->listChanged = 1;
  ResetEntry(e, e->slot);
}

// Needed at the start and again after each return, because StepLeave removes the window and the
// restarted field map supplies its own background config.
void SetUpMessageWindow(MailboxScreen *s) {
  LoadMessageBoxGraphics(s->bgConfig, LAYER, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE, (u8)s->frameStyle,
                         (u32)s->heapId);
  LoadStandardWindowGraphics(s->bgConfig, LAYER, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE, 0, (u32)s->heapId);
  FieldMessage_LoadTextPalettes(0, FALSE);  // text into palette 13, the indicators into 12
  Window_Add(s->bgConfig, &s->messageWindow, LAYER, 2, 19, 27, 4, MESSAGE_PALETTE, MESSAGE_FIRST_TILE);
  Window_FillTilemap(&s->messageWindow, 15);
  s->messageBoxUp = 0;
}

void RemoveMessageWindow(MailboxScreen *s) {
  if (s->messageBoxUp) Window_EraseMessageBox(&s->messageWindow, FALSE);
  s->messageBoxUp = 0;
  Window_Remove(&s->messageWindow);
}

// Starts printing and keeps the printer's id, which the steps poll to learn when the text is
// finished. The frame is drawn only if the box is not up, so one message can follow another in the
// same box.
void Print(MailboxScreen *s, u32 message, BOOL withName) {
  if (!s->messageBoxUp) {
    Window_DrawMessageBoxWithScrollCursor(&s->messageWindow, FALSE, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE);
    s->messageBoxUp = 1;
  }
  Window_FillTilemap(&s->messageWindow, 15);
  // The name is read from the chosen entry at this moment; after RemoveEntry it is empty, so
  // messages printed then pass FALSE.
  if (withName) StringTemplate_SetString(s->strTemplate, 0, Chosen(s)->name);
  StringTemplate_Format(s->strTemplate, s->work, s->messages[message]);
  s->printer = FieldMessage_Print(&s->messageWindow, s->work, OptionsOf(s), TRUE);
}

// Clears the box but keeps the window for the next Print, unlike RemoveMessageWindow, which gives
// the window up.
void EraseMessage(MailboxScreen *s) {
  if (s->messageBoxUp) Window_EraseMessageBox(&s->messageWindow, FALSE);
  s->messageBoxUp = 0;
  Window_ClearAndScheduleCopyToVRAM(&s->messageWindow);
}

void ListCursor(ListMenu *menu, u32, u8 onInit) {
  MailboxScreen *s = (MailboxScreen *)ListMenu_GetAttribute(menu, LIST_MENU_PARENT);
  // No sound when the list has just been set up, only when the cursor moves.
  if (!onInit) Sound_PlayEffect(SOUND_CURSOR);
  u16 pos = 0, cursor = 0;
  ListMenu_GetListAndCursorPos(menu, &pos, &cursor);
  // The extra item is the cancel row. With 9 mails there are 10 items: at offset 2 the down arrow
  // shows (9 < 10), at offset 3 the last row is visible and it goes.
  const u32 items = s->count + 1u;
  ScrollPrompts_SetDrawFlag(s->prompts, SCROLL_PROMPT_UP, pos != 0);
  ScrollPrompts_SetDrawFlag(s->prompts, SCROLL_PROMPT_DOWN, pos + LIST_ROWS < items);
}

void ListPrint(ListMenu *menu, u32 index, u8) {
  MailboxScreen *s = (MailboxScreen *)ListMenu_GetAttribute(menu, LIST_MENU_PARENT);
  // The index here is the row's value, a slot number or CANCEL_VALUE, not its place in the list.
  // The third colour is the next one up, giving 7 and 8, 3 and 4, or 1 and 2, and 15 matches the
  // window's fill.
  u8 colour = 7;
  if (index == CANCEL_VALUE) colour = 1;
  else if (index < MAILBOX_ENTRIES && s->entries[index].gender == 1) colour = 3;
  ListMenu_SetAltTextColors(menu, colour, 15, (u8)(colour + 1));
}

void ActionCursor(ListMenu *, u32, u8 onInit) {
  if (!onInit) Sound_PlayEffect(SOUND_CURSOR);
}

void BuildList(MailboxScreen *s) {
  // Made before the list, because ListCursor sets the arrows' flags through s->prompts.
  s->prompts = ScrollPrompts_New((u32)s->heapId);
  if (s->prompts) {
    ScrollPrompts_SetPosition(s->prompts, 200, 10, 138);
    ScrollPrompts_SetDrawFlag(s->prompts, SCROLL_PROMPT_UP, TRUE);
    ScrollPrompts_SetDrawFlag(s->prompts, SCROLL_PROMPT_DOWN, TRUE);
  }
  Window_AddFromTemplate(s->bgConfig, &s->menuWindow, &sMenuWindowTemplate);
  Window_AddFromTemplate(s->bgConfig, &s->titleWindow, &sTitleWindowTemplate);
  Window_FillTilemap(&s->menuWindow, 15);
  Window_FillTilemap(&s->titleWindow, 15);
  s->strings = StringList_New(s->count + 1u, (u32)s->heapId);
  for (u32 i = 0; i < MAILBOX_ENTRIES; i++)
    if (s->entries[i].valid) StringList_AddFromString(s->strings, s->entries[i].name, s->entries[i].slot);
  StringList_AddFromString(s->strings, s->cancelText, CANCEL_VALUE);
  s->listTemplate = ListMenu_TemplateFromValues(&sListTemplate);
  s->listTemplate.choices = s->strings;
  s->listTemplate.window = &s->menuWindow;
  s->listTemplate.parent = s;
  s->listTemplate.count = (u16)(s->count + 1);
  s->listTemplate.yOffset = 6;
  s->listTemplate.cursorCallback = ListCursor;
  s->listTemplate.printCallback = ListPrint;
  // A mail gone from the list: keep the cursor on a row that still exists.
  if (s->listChanged) {
    // Unscrolled: removing the fifth of five mails from row 4 leaves a count of 4, so the cursor
    // steps to row 3, the last mail, and not onto cancel. Scrolled: with ten mails and offset 4,
    // one removal leaves 10 items, 4 + 7 passes the end, and the offset becomes 3.
    if (s->listPos == 0 && s->cursor != 0 && s->cursor >= s->count) s->cursor--;
    else if (s->listPos != 0 && s->listPos + LIST_ROWS >= s->count + 1u) s->listPos--;
    s->listChanged = 0;
  }
  s->list = ListMenu_New(&s->listTemplate, s->listPos, s->cursor, (u8)s->heapId);
  Window_DrawStandardFrame(&s->menuWindow, FALSE, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE);
  Window_DrawStandardFrame(&s->titleWindow, FALSE, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE);
  Text_AddPrinterWithParams(&s->titleWindow, FONT_SYSTEM, s->title, 2, 0, TEXT_SPEED_INSTANT, nullptr);
  Window_ScheduleCopyToVRAM(&s->titleWindow);
  Bg_ScheduleTilemapTransfer(s->bgConfig, LAYER);
  s->menuKind = MENU_LIST;
  s->windowsUp = 1;
}

// Saves the offset and row before the list goes. The pointers are cleared because the action menu
// uses the same fields.
void FreeList(MailboxScreen *s) {
  if (s->list) ListMenu_Free(s->list, &s->listPos, &s->cursor);
  s->list = nullptr;
  if (s->strings) StringList_Free(s->strings);
  s->strings = nullptr;
  if (s->prompts) ScrollPrompts_Free(s->prompts);
  s->prompts = nullptr;
  Window_EraseStandardFrame(&s->menuWindow, FALSE);
  Window_EraseStandardFrame(&s->titleWindow, FALSE);
  Window_ClearAndCopyToVRAM(&s->menuWindow);
  Window_ClearAndCopyToVRAM(&s->titleWindow);
  Window_Remove(&s->menuWindow);
  Window_Remove(&s->titleWindow);
  s->windowsUp = 0;
}

// Opens the action menu in the shared window with the cursor on the given row. It starts from the
// mail list's template values, so what differs (count, visible rows, pager and callbacks) is
// overridden here.
void BuildActions(MailboxScreen *s, u16 cursor) {
  Window_AddFromTemplate(s->bgConfig, &s->menuWindow, &sActionWindowTemplate);
  Window_FillTilemap(&s->menuWindow, 15);
  s->strings = StringList_New(4, (u32)s->heapId);
  for (const MailboxAction &a : sActions) StringList_AddFromMessageBank(s->strings, s->loader, a.entry, a.value);
  s->listTemplate = ListMenu_TemplateFromValues(&sListTemplate);
  s->listTemplate.choices = s->strings;
  s->listTemplate.window = &s->menuWindow;
  s->listTemplate.parent = s;
  s->listTemplate.count = 4;
  s->listTemplate.maxDisplay = 4;
  s->listTemplate.pagerMode = 0;
  s->listTemplate.cursorCallback = ActionCursor;
  s->listTemplate.printCallback = nullptr;
  s->list = ListMenu_New(&s->listTemplate, 0, cursor, (u8)s->heapId);
  Window_DrawStandardFrame(&s->menuWindow, FALSE, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE);
  s->menuKind = MENU_ACTIONS;
  s->windowsUp = 1;
}

void FreeActions(MailboxScreen *s) {
  if (s->list) ListMenu_Free(s->list, &s->actionPos, &s->actionCursor);
  s->list = nullptr;
  if (s->strings) StringList_Free(s->strings);
  s->strings = nullptr;
  Window_EraseStandardFrame(&s->menuWindow, FALSE);
  Window_ClearAndCopyToVRAM(&s->menuWindow);
  Window_Remove(&s->menuWindow);
  s->windowsUp = 0;
}

// The action menu and the message box gone, back to the list.
void CloseActions(MailboxScreen *s) {
  FreeActions(s);
  EraseMessage(s);
  s->step = STEP_LIST;
}

void AskYesNo(MailboxScreen *s) {
  // The menu is kept in s->yesNo until YesNoAnswer has an answer.
  s->yesNo = Menu_MakeYesNoChoice(s->bgConfig, &sYesNoWindowTemplate, WINDOW_FRAME_TILE, WINDOW_FRAME_PALETTE,
                                  (u32)s->heapId);
}

// 1 yes, 0 no, -1 still asking.
s32 YesNoAnswer(MailboxScreen *s) {
  // A menu that could not be made counts as no, so the caller does not wait on it.
  if (!s->yesNo) return 0;
  const s32 answer = Menu_ProcessInputAndHandleExit(s->yesNo, (u32)s->heapId);
  if (answer == MENU_NOTHING_CHOSEN) return -1;
  // The pointer is dropped as soon as there is an answer, so a later call cannot process the old
  // menu. Result 0 is the yes row.
  s->yesNo = nullptr;
  return answer == 0 ? 1 : 0;
}

// Puts the chosen mail's item in the bag when it fits; the mail leaves the
// mailbox either way (a full bag loses it).
void PutInBag(MailboxScreen *s) {
  MailboxEntry *e = Chosen(s);
  // The item and slot are used before RemoveEntry, which clears the item.
  const BOOL fits = Bag_CanFitItem(s->bag, e->item, 1, (u32)s->heapId);
  if (fits) Bag_TryAddItem(s->bag, e->item, 1, (u32)s->heapId);
  Mailbox_ClearMailAtSlot(s->mailbox, MAILBOX_BOX, e->slot);
  RemoveEntry(s, e);
  // Printed without a name, as the entry's name is already gone.
  Print(s, fits ? 3 : 4, FALSE);
  s->step = STEP_MESSAGE_WAIT;
  s->stepState = 0;
}

// The field map stops for an application, then `next`.
void Leave(MailboxScreen *s, u32 next) {
  s->nextStep = next;
  s->transitionState = 0;
  s->step = STEP_LEAVE;
}

// The counterpart of Leave: StepComeBack restarts the field map and then goes to the given step.
void ComeBack(MailboxScreen *s, u32 next) {
  s->nextStep = next;
  s->transitionState = 0;
  s->step = STEP_COME_BACK;
}

// Fades out, asks the field map to stop and waits until its process is gone. Windows go first,
// while the background config they belong to still exists, and an application may be started only
// from the next step on.
BOOL StepLeave(MailboxScreen *s) {
  FieldSystem *fs = s->fieldSystem;
  switch (s->transitionState) {
    case 0:
      StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 0, 0, 6, 1, (u32)s->heapId);
      FieldSystem_UnloadAnimation(fs, PC_ANIMATION);
      // Any windows still up here are the action menu's: FreeList ran when the mail was chosen,
      // before an action could lead to Leave.
      if (s->windowsUp) FreeActions(s);
      RemoveMessageWindow(s);
      s->transitionState = 1;
      return FALSE;
    case 1:
      if (!IsScreenFadeDone()) return FALSE;
      FieldSystem_FlagNotRunningFieldMap(fs);
      s->transitionState = 2;
      return FALSE;
    default:
      if (FieldSystem_HasParentProcess(fs)) return FALSE;
      s->step = s->nextStep;
      s->stepState = 0;
      return TRUE;
  }
}

// A missing manager or a missing animation counts as finished, so the return cannot hang on an
// animation that is not there.
BOOL PCAnimationDone(FieldSystem *fs) {
  auto *m = (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan;
  return !m || !MapPropOneShotAnimationManager_GetCurrentAnimation(m, PC_ANIMATION) ||
         MapPropOneShotAnimationManager_IsAnimationLoopFinished(m, PC_ANIMATION);
}

void StepComeBack(MailboxScreen *s) {
  FieldSystem *fs = s->fieldSystem;
  switch (s->transitionState) {
    case 0:
      FieldSystem_StartFieldMap(fs);
      s->transitionState = 1;
      break;
    case 1:
      if (!FieldSystem_IsRunningFieldMap(fs)) break;
      // The config taken earlier belonged to the field map that was stopped; windows must be added
      // to the new one.
      s->bgConfig = FieldSystem_GetBgConfig(fs);
      FieldSystem_LoadPCAnimation(fs, PC_ANIMATION);
      FieldSystem_PlayPCBootUpAnimation(fs, PC_ANIMATION);
      s->transitionState = 2;
      break;
    case 2:
      // The screen stays dark until the boot-up animation has run, and only then fades in.
      if (!PCAnimationDone(fs)) break;
      StartScreenFade(SCREEN_FADE_MODE_BOTH, 1, 1, 0, 6, 1, (u32)s->heapId);
      s->transitionState = 3;
      break;
    default:
      if (!IsScreenFadeDone()) break;
      // StepLeave removed the message window, so it has to be back before the next step prints.
      SetUpMessageWindow(s);
      s->step = s->nextStep;
      s->stepState = 0;
      break;
  }
}

// The mail application on the chosen entry: it reads a valid one, else
// writes new mail for the chosen creature. 2 when mail was written (and
// copied into the slot), else 1; 0 while it runs.
u32 MailVisit(MailboxScreen *s) {
  FieldSystem *fs = s->fieldSystem;
  MailboxEntry *e = Chosen(s);
  // The first call launches and returns 0, and later calls poll. StepWriteAndGive sets valid to 0
  // beforehand to get the writing form for a mail that does exist. A launch that fails reports 1,
  // as if nothing had been written.
  if (!s->mailArgs) {
    s->mailArgs = e->valid ? FieldSystem_LaunchMailApp_Read(fs, 0, e->slot, HEAP_FIELD)
                           : FieldSystem_LaunchMailApp_Write(fs, 0, s->partySlot, e->mailType);
    return s->mailArgs ? 0 : 1;
  }
  if (FieldSystem_IsRunningApplication(fs)) return 0;
  u32 result = 1;
  if (MailApp_WasMailWritten(s->mailArgs)) {
    e->valid = 1;
    // The written mail is taken from the arguments, so this must come before they are freed.
    MailApp_CopyWrittenMailToMailboxSlot(s->mailArgs, MAILBOX_LOCATION_PC, e->slot);
    result = 2;
  }
  MailAppArgs_Free(s->mailArgs);
  s->mailArgs = nullptr;
  return result;
}

// Starts the party menu with the chosen mail's item. The arguments stay allocated while it runs,
// and PartyMenuDone frees them after reading the result.
PartyMenuArgs *OpenPartyMenu(MailboxScreen *s, u8 mode, u8 slot) {
  PartyMenuArgs *args = PartyMenu_New(HEAP_FIELD, s->fieldSystem, 0, mode);
  if (!args) return nullptr;
  args->item = Chosen(s)->item;
  args->slot = slot;
  FieldSystem_StartChildProcess(s->fieldSystem, &gVoskelPartyAppTemplate, args);
  return args;
}

// The party menu's slot once it has closed; 0xFF while it runs.
u8 PartyMenuDone(MailboxScreen *s, u8 *result) {
  if (FieldSystem_IsRunningApplication(s->fieldSystem)) return 0xFF;
  // If the menu was not opened there are no arguments, and the answer is NO_CREATURE with an exit
  // code of 0.
  const u8 slot = s->partyArgs ? s->partyArgs->slot : (u8)NO_CREATURE;
  if (result) *result = s->partyArgs ? s->partyArgs->exitCode : 0;
  if (s->partyArgs) Heap_Free(s->partyArgs);
  s->partyArgs = nullptr;
  return slot;
}

Voskel *Creature(MailboxScreen *s, u8 slot) {
  return Party_GetVoskelBySlotIndex(SaveData_GetParty(s->fieldSystem->saveData), slot);
}

// Picks a creature, writes the new mail, shows the party menu again and then hands the mail over.
// Giving up while choosing or writing leads to STEP_TO_BAG instead, where the mail's item goes to
// the bag.
void StepWriteAndGive(MailboxScreen *s) {
  MailboxEntry *e = Chosen(s);
  switch (s->stepState) {
    case 0:
      s->partyArgs = OpenPartyMenu(s, 9, 0);
      s->stepState = 1;
      break;
    case 1: {
      u8 result = 0;
      const u8 slot = PartyMenuDone(s, &result);
      if (slot == 0xFF) break;
      if (result != PARTY_CONFIRMED || slot == NO_CREATURE) {
        ComeBack(s, STEP_TO_BAG);
        break;
      }
      s->partySlot = slot;
      // Makes MailVisit write instead of read. The saved mail is not touched yet.
      e->valid = 0;
      s->stepState = 2;
      break;
    }
    case 2: {
      const u32 written = MailVisit(s);
      if (written == 0) break;
      if (written != 2) {
        // Nothing was written, so the old mail still stands; PutInBag's RemoveEntry would skip the
        // entry if it stayed invalid.
        e->valid = 1;
        ComeBack(s, STEP_TO_BAG);
        break;
      }
      s->partyArgs = OpenPartyMenu(s, 11, s->partySlot);
      s->stepState = 3;
      break;
    }
    default:
      // Only the closing of this second menu matters; the creature is the one remembered in
      // partySlot.
      if (PartyMenuDone(s, nullptr) == 0xFF) break;
      if (Voskel *creature = Creature(s, s->partySlot))
        Mail_TransferFromMailboxToVren(s->mailbox, e->slot, creature, (u32)s->heapId);
      // bagHadMailItem was noted before the visit, so this asks about the bag as it was before the
      // writing.
      if (s->bagHadMailItem && Bag_CanFitItem(s->bag, e->item, 1, (u32)s->heapId))
        Bag_TryAddItem(s->bag, e->item, 1, (u32)s->heapId);
      e->valid = 1;
      RemoveEntry(s, e);
      ComeBack(s, STEP_LIST);
      break;
  }
}

void Run(MailboxScreen *s) {
  switch (s->step) {
    case STEP_FIRST:
      SetUpMessageWindow(s);
      s->step = STEP_LIST;
      [[fallthrough]];
    case STEP_LIST:
      BuildList(s);
      s->step = STEP_LIST_INPUT;
      break;
    case STEP_LIST_INPUT: {
      const s32 input = ListMenu_ProcessInput(s->list);
      // The arrows are animated by hand each frame while the list waits for input.
      if (s->prompts) ScrollPrompts_UpdateAnim(s->prompts);
      if (input == LIST_NOTHING_CHOSEN) break;
      Sound_PlayEffect(SOUND_CURSOR);
      FreeList(s);
      // Cancel, or a value that is no slot, ends the screen. STEP_END is set nowhere else, so the
      // list is already freed and the message window exists when Free runs.
      if (input == LIST_CANCEL || input == (s32)CANCEL_VALUE || input < 0 || input >= (s32)MAILBOX_ENTRIES) {
        s->step = STEP_END;
        break;
      }
      // The list's values are slot numbers, so the choice indexes the entries directly even with
      // empty slots in between.
      s->chosen = (u8)input;
      s->actionCursor = 0;
      s->step = STEP_ACTIONS;
      break;
    }
    case STEP_ACTIONS:
      BuildActions(s, s->actionCursor);
      Print(s, 0, TRUE);
      s->step = STEP_ACTIONS_PRINT;
      break;
    case STEP_ACTIONS_PRINT:
      if (FieldMessage_FinishedPrinting(s->printer)) s->step = STEP_ACTIONS_INPUT;
      break;
    case STEP_ACTIONS_INPUT: {
      const s32 input = ListMenu_ProcessInput(s->list);
      if (input == LIST_NOTHING_CHOSEN) break;
      Sound_PlayEffect(SOUND_CURSOR);
      // Reading is the fallback for a value that is not one of the others. For reading and giving,
      // StepLeave takes down the menu and the message box.
      if (input == LIST_CANCEL || input == (s32)ACTION_CANCEL || input < 0) CloseActions(s);
      else if (input == (s32)ACTION_PUT_AWAY) s->step = STEP_PUT_AWAY, s->stepState = 0;
      else if (input == (s32)ACTION_GIVE) Leave(s, STEP_GIVE);
      else Leave(s, STEP_READ);
      break;
    }
    case STEP_PUT_AWAY:
      if (s->stepState == 0) {
        Print(s, 1, TRUE);
        s->stepState = 1;
      } else if (FieldMessage_FinishedPrinting(s->printer)) {
        // The question opens once the text has finished; the action menu stays up behind it.
        AskYesNo(s);
        s->step = STEP_PUT_AWAY_ASK;
      }
      break;
    case STEP_PUT_AWAY_ASK: {
      const s32 answer = YesNoAnswer(s);
      if (answer < 0) break;
      if (answer == 0) {
        CloseActions(s);
        break;
      }
      // Asks the second question in the box that is already up. No to it puts the item in the bag,
      // yes goes on to writing.
      Print(s, 2, TRUE);
      s->stepState = 0;
      s->step = STEP_WRITE_ASK;
      break;
    }
    case STEP_WRITE_ASK: {
      if (s->stepState == 0) {
        if (!FieldMessage_FinishedPrinting(s->printer)) break;
        AskYesNo(s);
        s->stepState = 1;
        break;
      }
      const s32 answer = YesNoAnswer(s);
      if (answer < 0) break;
      if (answer == 0) {
        PutInBag(s);
        break;
      }
      // Noted now because StepWriteAndGive needs the quantity from before the mail application
      // ran.
      s->bagHadMailItem = Bag_GetItemQuantity(s->bag, Chosen(s)->item, (u32)s->heapId) != 0;
      Leave(s, STEP_WRITE_AND_GIVE);
      break;
    }
    case STEP_TO_BAG:
      // Coming back leaves no menu up, so the action menu is rebuilt behind the message with the
      // cursor on row 1; STEP_MESSAGE_WAIT frees it.
      BuildActions(s, 1);
      PutInBag(s);
      break;
    case STEP_MESSAGE_WAIT:
      // Keys count only after the text has finished, so a press during printing does not close the
      // message.
      if (s->stepState == 0) {
        if (FieldMessage_FinishedPrinting(s->printer)) s->stepState = 1;
        break;
      }
      if (!(Pressed() & (PAD_BUTTON_A | PAD_BUTTON_B))) break;
      if (s->windowsUp) FreeActions(s);
      EraseMessage(s);
      s->step = STEP_LIST;
      break;
    case STEP_LEAVE: StepLeave(s); break;
    case STEP_READ:
      // Both results, read or not launched, lead back to the list.
      if (MailVisit(s) != 0) ComeBack(s, STEP_LIST);
      break;
    case STEP_GIVE: {
      if (s->stepState == 0) {
        s->partyArgs = OpenPartyMenu(s, 14, 0);
        s->stepState = 1;
        break;
      }
      const u8 slot = PartyMenuDone(s, nullptr);
      if (slot == 0xFF) break;
      // No creature was chosen: the mail stays where it is and message 5 is shown after the
      // return.
      if (slot == NO_CREATURE) {
        ComeBack(s, STEP_GIVE_NONE);
        break;
      }
      // The transfer comes before RemoveEntry, which takes the mail off the list and flags the
      // saved position for correction.
      if (Voskel *creature = Creature(s, slot))
        Mail_TransferFromMailboxToVren(s->mailbox, Chosen(s)->slot, creature, (u32)s->heapId);
      RemoveEntry(s, Chosen(s));
      ComeBack(s, STEP_LIST);
      break;
    }
    case STEP_GIVE_NONE:
      BuildActions(s, 2);
      Print(s, 5, FALSE);
      s->step = STEP_MESSAGE_WAIT;
      s->stepState = 0;
      break;
    case STEP_WRITE_AND_GIVE: StepWriteAndGive(s); break;
    case STEP_COME_BACK: StepComeBack(s); break;
    default: break;
  }
}

void Free(MailboxScreen *s) {
  *s->done = 1;
  for (String *m : s->messages)
    if (m) String_Free(m);
  if (s->title) String_Free(s->title);
  if (s->cancelText) String_Free(s->cancelText);
  if (s->work) String_Free(s->work);
  if (s->strTemplate) StringTemplate_Free(s->strTemplate);
  if (s->loader) MessageLoader_Free(s->loader);
  for (MailboxEntry &e : s->entries)
    if (e.name) String_Free(e.name);
  // The window is part of the screen's record, so it must be removed before the record is freed.
  // The heap goes last, since the strings and the record live in it.
  RemoveMessageWindow(s);
  Heap_Free(s);
  Heap_Destroy(MAILBOX_SCREEN_HEAP);
}

void MailboxScreen_Main(SysTask *task, void *param) {
  MailboxScreen *s = (MailboxScreen *)param;
  // Runs one step per call. After Free neither s nor its heap may be used, so nothing follows it.
  Run(s);
  if (s->step != STEP_END) return;
  SysTask_Done(task);
  Free(s);
}

// Allocated from the field heap, so the done word outlives the screen's own heap.
struct WaitEnv {
  s32 done;
  s32 state;
};

}  // namespace

MailboxScreen *MailboxScreen_New(FieldSystem *fieldSystem, s32 *done) {
  // Both failure paths set the done word, or the waiting task would never end.
  if (!Heap_Create(3, MAILBOX_SCREEN_HEAP, MAILBOX_SCREEN_HEAP_SIZE)) {
    *done = 1;
    return nullptr;
  }
  MailboxScreen *s = (MailboxScreen *)Heap_Alloc(MAILBOX_SCREEN_HEAP, sizeof(MailboxScreen));
  if (!s) {
    Heap_Destroy(MAILBOX_SCREEN_HEAP);
    *done = 1;
    return nullptr;
  }
  std::memset(s, 0, sizeof *s);
  s->heapId = (s32)MAILBOX_SCREEN_HEAP;
  s->done = done;
  s->fieldSystem = fieldSystem;
  s->bgConfig = FieldSystem_GetBgConfig(fieldSystem);
  const Options *options = (const Options *)SaveData_GetOptions(fieldSystem->saveData);
  s->frameStyle = (u16)Options_Frame(options);
  s->textSpeed = (u8)Options_TextFrameDelay(options);
  s->mailbox = SaveData_GetMailbox(fieldSystem->saveData);
  s->bag = SaveData_GetBag(fieldSystem->saveData);
  // Eight characters and the terminator. These must exist before LoadMailbox, which clears and
  // fills them.
  for (MailboxEntry &e : s->entries) e.name = String_Init(8 + 1, MAILBOX_SCREEN_HEAP);
  LoadMailbox(s);
  s->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, MESSAGE_BANK, MAILBOX_SCREEN_HEAP);
  // One replaceable part, index 0, which Print fills with the name.
  s->strTemplate = StringTemplate_New(1, 128, MAILBOX_SCREEN_HEAP);
  s->work = String_Init(128, MAILBOX_SCREEN_HEAP);
  s->cancelText = MessageLoader_GetNewString(s->loader, TEXT_CANCEL);
  s->title = MessageLoader_GetNewString(s->loader, TEXT_TITLE);
  for (u32 i = 0; i < MESSAGE_COUNT; i++) s->messages[i] = MessageLoader_GetNewString(s->loader, TEXT_MESSAGES + i);
  s->step = STEP_FIRST;
  s->task = SysTask_Start(MailboxScreen_Main, s, 0);
  return s;
}

BOOL MailboxScreen_Task(FieldTask *task) {
  WaitEnv *env = (WaitEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      // The result is not needed: the done word reports a failed start as well as a normal end.
      MailboxScreen_New(FieldTask_GetFieldSystem(task), &env->done);
      env->state = 1;
      return FALSE;
    default:
      if (!env->done) return FALSE;
      Heap_Free(env);
      return TRUE;
  }
}

void MailboxScreen_Start(FieldTask *task) {
  WaitEnv *env = (WaitEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(WaitEnv));
  // Without memory no wait is called, and the script's task goes on without the screen.
  if (!env) return;
  env->done = 0;
  env->state = 0;
  FieldTask_InitCall(task, MailboxScreen_Task, env);
}

}  // namespace QZ_NS
