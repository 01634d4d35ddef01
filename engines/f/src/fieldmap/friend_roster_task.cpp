// Adding the linked players to the friend roster after a local link.
#include "f/friend_roster_task.h"

#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag.h"
#include "f/battle_frontier.h"
#include "f/char_code.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Offers the new players of a local link for the friend roster, one after another, as a field task
// built around a state machine. A question takes two states in Step: one waits for the text and
// opens the yes/no menu, the next reads the answer. When the roster has no room, the user can pick
// a friend to delete, and the newcomer takes the last slot. All working data sits in one zeroed
// FriendRosterTask, which ov5_021EAF50 fills and the last state of Step frees together with
// everything it holds.
QZ_MACHDATA static WindowTemplate sYesNoWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "friend_roster_task_sYesNoWindowTemplate", sYesNoWindowTemplate, "u8*6,u16")
QZ_MACHDATA static ListMenuTemplateValues sDeletionListTemplate;
QZ_ASSET(QZ_GAME_CODE, "friend_roster_task_sDeletionListTemplate", sDeletionListTemplate, "u16,u8*12")

namespace {

enum : u32 {
  ARCHIVE = 26,
  LAYER = 3,
  STRING_CAPACITY = 110,
  BOX_TILE = 482,
  BOX_PALETTE = 10,
  FRAME_TILE = 985,
  FRAME_PALETTE = 11,
  LIST_X = 19,
  LIST_Y = 1,
  LIST_WIDTH = 12,
  LIST_HEIGHT = 10,
  LIST_PALETTE = 13,
  LIST_TILE = 427,
  LIST_ROWS = 5,
  SE_CURSOR = 1500,
  ASK_REGISTER = 57,
  ROSTER_FULL = 58,
  ASK_GIVE_UP = 59,
  ASK_DELETE = 60,
  LIST_CANCEL_ENTRY = 11,
  // FirstEmptySlot returns this for a full roster and Register refuses it, so the two can be
  // chained without a test between them.
  NO_SLOT = 0xFFFFFFFF,
};

enum : s32 { ANSWER_YES = 0 };

WiFiList *Roster(FriendRosterTask *t) { return SaveData_GetWiFiList(t->saveData); }
const Options *OptionsOf(FriendRosterTask *t) { return (const Options *)SaveData_GetOptions(t->saveData); }

u32 FirstEmptySlot(FriendRosterTask *t) {
  for (u32 i = 0; i < FRIEND_ROSTER_SLOTS; i++)
    if (!WiFiList_IsValidFriendData(Roster(t), i)) return i;
  return NO_SLOT;
}

// A linked player's name into slot 0, copied at most its field and ended.
void SetLinkedName(FriendRosterTask *t, s32 netId) {
  TrainerInfo named;
  TrainerInfo_Init(&named);
  // With no info for this player, the name stays as TrainerInfo_Init left it and the message is
  // still shown.
  if (const TrainerInfo *info = CommInfo_TrainerInfo(netId)) {
    std::memcpy(named.name, info->name, sizeof named.name);
    named.name[TRAINER_NAME_UNITS - 1] = CHAR_EOS;
  }
  StringTemplate_SetPlayerName(t->strTemplate, 0, &named);
}

// A roster friend's name into slot 0.
void SetFriendName(FriendRosterTask *t, s32 slot) {
  String_CopyChars(t->scratch, sub_0202AEF0(Roster(t), (u32)slot));
  StringTemplate_SetString(t->strTemplate, 0, t->scratch);
}

// The flag lets Show and the final state call this whether or not a window is up, and keeps one
// window from being removed twice.
void RemoveMessageWindow(FriendRosterTask *t) {
  if (!t->messageWindowUp) return;
  Window_Remove(&t->messageWindow);
  t->messageWindowUp = 0;
}

// Name slot 0 has to be filled before this call, because the template is expanded here: the raw
// line goes into scratch and the finished text into message. The window then stays up behind the
// yes/no menu until the next Show or the end of the task.
void Show(FriendRosterTask *t, u32 message) {
  RemoveMessageWindow(t);
  MessageLoader_GetString(t->loader, message, t->scratch);
  StringTemplate_Format(t->strTemplate, t->message, t->scratch);
  FieldMessage_AddWindow(t->fieldSystem->bgConfig, &t->messageWindow, LAYER);
  FieldMessage_DrawWindow(&t->messageWindow, OptionsOf(t));
  t->messageWindowUp = 1;
  t->printerId = FieldMessage_Print(&t->messageWindow, t->message, OptionsOf(t), TRUE);
}

// The yes/no menu once the message has printed; whether it opened.
bool Ask(FriendRosterTask *t) {
  if (Text_IsPrinterActive(t->printerId)) return false;
  t->yesNo = Menu_MakeYesNoChoice(t->fieldSystem->bgConfig, &sYesNoWindowTemplate, FRAME_TILE, FRAME_PALETTE,
                                  HEAP_FIELD_MAP);
  return true;
}

// -1 while nothing is chosen, else 1 for yes and 0 for anything else.
s32 Answer(FriendRosterTask *t) {
  const s32 answer = Menu_ProcessInputAndHandleExit(t->yesNo, HEAP_FIELD_MAP);
  if (answer == MENU_NOTHING_CHOSEN) return -1;
  t->yesNo = nullptr;
  return answer == ANSWER_YES ? 1 : 0;
}

bool Register(FriendRosterTask *t, u32 slot) {
  if (slot == NO_SLOT) return false;
  sub_02039298(t->saveData, t->current, (s32)slot, HEAP_FIELD_MAP, 0);
  return true;
}

void ListCursor(ListMenu *, u32, u8 onInit) {
  // A call with onInit set comes from setting up the list, not from a key press, so it stays
  // silent.
  if (!onInit) Sound_PlayEffect(SE_CURSOR);
}

void BuildList(FriendRosterTask *t) {
  // One entry more than the roster has slots, to leave room for the cancel row.
  t->names = StringList_New(FRIEND_ROSTER_SLOTS + 1, HEAP_FIELD_MAP);
  u16 count = 0;
  for (u32 i = 0; i < FRIEND_ROSTER_SLOTS; i++) {
    if (!WiFiList_IsValidFriendData(Roster(t), i)) continue;
    String_CopyChars(t->scratch, sub_0202AEF0(Roster(t), i));
    // The row carries its roster slot as its value, so the choice read in state 9 is a slot and
    // not a row number. With only slots 0 and 2 in use, the second row would yield 2.
    StringList_AddFromString(t->names, t->scratch, i);
    count++;
  }
  StringList_AddFromMessageBank(t->names, t->loader, LIST_CANCEL_ENTRY, (u32)LIST_CANCEL);
  count++;
  Window_Add(t->fieldSystem->bgConfig, &t->listWindow, LAYER, LIST_X, LIST_Y, LIST_WIDTH, LIST_HEIGHT, LIST_PALETTE,
             LIST_TILE);
  Window_DrawStandardFrame(&t->listWindow, FALSE, FRAME_TILE, FRAME_PALETTE);
  ListMenuTemplate list = ListMenu_TemplateFromValues(&sDeletionListTemplate);
  list.choices = t->names;
  list.window = &t->listWindow;
  list.count = count;
  list.maxDisplay = LIST_ROWS;
  list.cursorCallback = ListCursor;
  list.parent = t;
  t->listMenu = ListMenu_New(&list, 0, 0, HEAP_FIELD_MAP);
  Window_CopyToVRAM(&t->listWindow);
}

void FreeList(FriendRosterTask *t) {
  Window_EraseStandardFrame(&t->listWindow, FALSE);
  Window_Remove(&t->listWindow);
  // The menu goes before the names because its template points at them. Both pointers are cleared,
  // as a later newcomer can bring the task back to BuildList.
  if (t->listMenu) ListMenu_Free(t->listMenu, nullptr, nullptr);
  if (t->names) StringList_Free(t->names);
  t->listMenu = nullptr;
  t->names = nullptr;
}

void GiveUpQuestion(FriendRosterTask *t) {
  // The delete question may have left a roster friend's name in slot 0, so the linked player's
  // name is put back first.
  SetLinkedName(t, t->current);
  Show(t, ASK_GIVE_UP);
  t->state = 6;
}

// The next new player among the connected ones, or false.
bool NextNewPlayer(FriendRosterTask *t) {
  const s32 players = std::min<s32>(CommSys_ConnectedCount(), FRIEND_ROSTER_PLAYERS);
  for (s32 i = 0; i < players; i++) {
    if (t->statuses[i] != FRIEND_ROSTER_NEW) continue;
    // Marked before any question is asked, so a player is offered at most once whatever the
    // answer. The next search starts again at index 0 and passes over the marked ones.
    t->statuses[i] = FRIEND_ROSTER_KNOWN;
    t->current = i;
    return true;
  }
  return false;
}

BOOL Step(FieldTask *task) {
  auto *t = (FriendRosterTask *)FieldTask_GetEnv(task);
  switch (t->state) {
  case 0:
    if (!sub_020391DC(t->saveData, t->statuses, HEAP_FIELD_MAP)) {
      t->state = 12;
      break;
    }
    t->current = 0;
    // Both sets of frame graphics are loaded once here, ahead of the first message, yes/no menu or
    // list that draws with them.
    LoadMessageBoxGraphics(t->fieldSystem->bgConfig, LAYER, BOX_TILE, BOX_PALETTE, (u8)Options_Frame(OptionsOf(t)),
                           HEAP_FIELD_MAP);
    LoadStandardWindowGraphics(t->fieldSystem->bgConfig, LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP_FIELD_MAP);
    t->state = 1;
    break;
  case 1:
    if (!NextNewPlayer(t)) {
      t->state = 12;
      break;
    }
    // Without the item the player is registered with no question. The state stays 1, so the next
    // call goes on to the next player.
    if (Bag_GetItemQuantity(SaveData_GetBag(t->saveData), FRIEND_ROSTER_ITEM, HEAP_FIELD_MAP) >= 1) {
      SetLinkedName(t, t->current);
      Show(t, ASK_REGISTER);
      t->state = 2;
    } else {
      Register(t, FirstEmptySlot(t));  // a full roster takes no one
    }
    break;
  case 2:
  case 4:
  case 6:
  case 10:
    // An asking state is followed directly by its answering state, so one increment serves them
    // all: 2 to 3, 4 to 5, 6 to 7 and 10 to 11. A new question has to keep its two states
    // adjacent.
    if (Ask(t)) t->state++;
    break;
  case 3: {
    const s32 yes = Answer(t);
    if (yes < 0) break;
    // A no moves on to the next player. A yes with no empty slot leads to the full-roster
    // question, and slot 0 still holds the linked name set in state 1.
    if (yes && !Register(t, FirstEmptySlot(t))) {
      Show(t, ROSTER_FULL);
      t->state = 4;
      break;
    }
    t->state = 1;
    break;
  }
  case 5: {
    const s32 yes = Answer(t);
    if (yes < 0) break;
    if (yes) t->state = 8;
    else GiveUpQuestion(t);
    break;
  }
  case 7: {
    const s32 yes = Answer(t);
    if (yes < 0) break;
    if (yes) {
      // Giving up ends the whole task, so new players still waiting are not offered either. A no
      // returns to the full-roster question.
      t->state = 12;
    } else {
      Show(t, ROSTER_FULL);
      t->state = 4;
    }
    break;
  }
  case 8:
    BuildList(t);
    t->state = 9;
    break;
  case 9: {
    const s32 chosen = ListMenu_ProcessInput(t->listMenu);
    if (chosen == LIST_NOTHING_CHOSEN) break;
    Sound_PlayEffect(SE_CURSOR);
    FreeList(t);
    if (chosen == LIST_CANCEL) {
      GiveUpQuestion(t);
      break;
    }
    t->chosenSlot = chosen;
    SetFriendName(t, chosen);
    Show(t, ASK_DELETE);
    t->state = 10;
    break;
  }
  case 11: {
    const s32 yes = Answer(t);
    if (yes < 0) break;
    if (!yes) {
      GiveUpQuestion(t);
      break;
    }
    // Frontier records and roster are indexed by the same slot, so both calls take chosenSlot.
    // This state is reached only after a search found no empty slot; registering into the last one
    // relies on the removal closing the gap.
    BattleFrontierSave_ClearFriendStatsAndShift(SaveData_GetBattleFrontier(t->saveData), (u32)t->chosenSlot);
    sub_0202AFD4(Roster(t), (u32)t->chosenSlot);
    Register(t, FRIEND_ROSTER_SLOTS - 1);
    t->state = 1;
    break;
  }
  case 12:
  // An unexpected state also ends here. The message window lives inside the task, so it has to be
  // removed before the task's memory is freed.
  default:
    MessageLoader_Free(t->loader);
    StringTemplate_Free(t->strTemplate);
    String_Free(t->scratch);
    String_Free(t->message);
    RemoveMessageWindow(t);
    Heap_Free(t);
    FieldSystem_ResumeProcessing();
    return TRUE;
  }
  return FALSE;
}

} // namespace

void ov5_021EAF50(FieldSystem *fieldSystem) {
  auto *t = (FriendRosterTask *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(FriendRosterTask));
  if (!t) return;
  // Zeroing starts the machine in state 0 and marks the message window, menu and list as absent,
  // which RemoveMessageWindow and FreeList test for.
  std::memset(t, 0, sizeof *t);
  t->fieldSystem = fieldSystem;
  t->saveData = fieldSystem->saveData;
  t->scratch = String_Init(STRING_CAPACITY, HEAP_FIELD_MAP);
  t->message = String_Init(STRING_CAPACITY, HEAP_FIELD_MAP);
  t->strTemplate = StringTemplate_Default(HEAP_FIELD_MAP);
  t->loader = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, ARCHIVE, FRIEND_ROSTER_BANK, HEAP_FIELD_MAP);
  t->current = -1;
  Window_Init(&t->messageWindow);
  Window_Init(&t->listWindow);
  if (fieldSystem->task) FieldTask_InitCall(fieldSystem->task, Step, t);
  else FieldSystem_CreateTask(fieldSystem, Step, t);
}

} // namespace QZ_NS
